#include "measuring/Odczyt.h"

#include "formula/FiltrLiczby.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"

#include <QHash>

#include <algorithm>

namespace {
// A dimension as last read, and the stamp of the document it was read from.
struct TZapamietany {
    TWymiarZPliku Wymiar;
    quint64 Stempel = 0;
};

// Per project file, its dimensions as last read.
QHash<QString, QHash<int, TZapamietany>> &Zapamietane()
{
    static QHash<QString, QHash<int, TZapamietany>> z;
    return z;
}

TWymiarZPliku CzytajWymiar(const TPlikIni &projekt, int Nr)
{
    const QString s = QString::number(Nr);
    return {CzytajTolerancjeWymiaru(projekt, Nr), projekt.CzytajTekst(s, QStringLiteral("OPIS")).trimmed(),
            projekt.CzytajTekst(s, QStringLiteral("CALC")).trimmed()};
}

int Ostatni(const TDokument &d)
{
    return std::clamp(d.pozycja_max, 0, MAX_WYMIAROW);
}

bool Mierzone(const TDokument &d, int nr, const TMaPole &maPole)
{
    return !d.Obliczany[nr] && (!maPole || maPole(nr));
}
} // namespace

bool OdczytPominiety(double odczyt, bool PomijaniePomiarow)
{
    return PomijaniePomiarow && odczyt >= 0 && odczyt <= PROG_POMINIECIA + EPS_POMINIECIA;
}

QString TekstNiepoprawnejWartosci(const QString &tekst, int Nr)
{
    return QStringLiteral("Wartość „") + tekst.trimmed() + QStringLiteral("” w polu ") + QString::number(Nr)
        + QStringLiteral(" nie jest liczbą.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Wpisz liczbę, np. 12,35 (separator: przecinek lub kropka).");
}

bool WymiarDoOceny(const TPlikIni &projekt, int Nr, TWymiarZPliku &w)
{
    // Read once per change of the document: a reading of a large part asks
    // for hundreds of dimensions.
    QHash<int, TZapamietany> &plik = Zapamietane()[projekt.NazwaPliku()];
    const auto z = plik.constFind(Nr);
    if (z != plik.constEnd() && z->Stempel == projekt.Stempel()) {
        w = z->Wymiar;
        return true;
    }
    // A dimension has its section; without one the file was not read (or
    // another station has just taken the dimension away).
    if (projekt.SekcjaIstnieje(QString::number(Nr))) {
        w = CzytajWymiar(projekt, Nr);
        plik.insert(Nr, {w, projekt.Stempel()});
        return true;
    }
    if (z == plik.constEnd())
        return false;
    w = z->Wymiar;
    return true;
}

bool WymiarProjektu(const QString &plik, int Nr, TWymiarZPliku &w)
{
    TModelProjektu &m = ModelProjektu();
    if (WymiarDoOceny(m.Dla(plik), Nr, w))
        return true;
    return m.Odswiez() && WymiarDoOceny(m.Ini(), Nr, w);
}

void ZapamietajWymiary(const TPlikIni &projekt, int ile)
{
    QHash<int, TZapamietany> &z = Zapamietane()[projekt.NazwaPliku()];
    z.clear();
    for (int nr = 1; nr <= ile; ++nr)
        z.insert(nr, {CzytajWymiar(projekt, nr), projekt.Stempel()});
}

void ZapomnijWymiary()
{
    Zapamietane().clear();
    ModelProjektu().Zapomnij();
}

QString TekstOdczytuBezWymiaru(const QString &tekst, int Nr)
{
    return QStringLiteral("Odczyt „") + tekst.trimmed()
        + QStringLiteral("” nie został przyjęty (nie można odczytać pliku projektu) – zmierz D") + QString::number(Nr)
        + QStringLiteral(" jeszcze raz");
}

QChar ZnakPolaPomiaru(const QString &tekst, int selStart, int selDlugosc, int kursor, QChar Key)
{
    const QChar z = FiltrZnakuLiczby(tekst, selStart, selDlugosc, kursor, Key, true);
    if (!z.isNull() || Key.isSpace())
        return z;
    const bool zastapi = selStart >= 0 && selDlugosc > 0 && selStart < tekst.size();
    if (Key == QLatin1Char('+') && (zastapi ? selStart : kursor) == 0)
        return QChar();
    return Key == QLatin1Char('.') ? QLatin1Char(',') : Key;
}

bool PrzyjmijOdczyt(TDokument &d, int Nr, double wartosc, const TTolerancjaWymiaru &t, bool PomijaniePomiarow,
                    bool ZapisujPowtorzone)
{
    d.pozycja_pomiaru = Nr;
    d.odczyt = Zaokraglij(wartosc, 3);
    d.wymiar[Nr] = d.odczyt;
    d.Zmierzony[Nr] = true;
    const bool pominiety = OdczytPominiety(d.odczyt, PomijaniePomiarow);
    d.Pominiety[Nr] = pominiety;
    d.nominal = t.Nominal;
    d.tol_minus = t.TolMinus;
    d.tol_plus = t.TolPlus;
    if (pominiety) {
        ZapiszPominiecie(d, Nr, t, ZapisujPowtorzone);
        d.kolor = KOLOR_WYNIKU_POMINIETY;
    } else {
        pomiar(d, d.nominal, d.tol_minus, d.tol_plus, ZapisujPowtorzone);
    }
    return pominiety;
}

int PierwszePole(const TDokument &d, const TMaPole &maPole)
{
    for (int nr = 1; nr <= Ostatni(d); ++nr)
        if (Mierzone(d, nr, maPole))
            return nr;
    return 0;
}

int SasiedniePole(const TDokument &d, int Biezace, int Kierunek, const TMaPole &maPole)
{
    for (int nr = Biezace + Kierunek; nr >= 1 && nr <= Ostatni(d); nr += Kierunek)
        if (Mierzone(d, nr, maPole))
            return nr;
    return Biezace;
}

TPozostale PozostaleWymiary(const TDokument &d, int Nr, const TMaPole &maPole)
{
    TPozostale p;
    for (int nr = 1; nr <= Ostatni(d); ++nr) {
        if (!Mierzone(d, nr, maPole))
            continue;
        ++p.Wszystkie;
        if (!d.Zmierzony[nr])
            ++p.Niezmierzone;
        if (nr > Nr && p.Nastepny == 0)
            p.Nastepny = nr;
    }
    return p;
}

QString TekstStopki(const TPozostale &p)
{
    if (p.Niezmierzone == 0)
        return QStringLiteral("wszystkie wymiary zmierzone (") + QString::number(p.Wszystkie) + QLatin1Char(')');
    const QString gdzie = p.Nastepny == 0 ? QStringLiteral("ostatni wymiar")
                                          : QStringLiteral("następny: D") + QString::number(p.Nastepny);
    return gdzie + QStringLiteral("   ·   zostało ") + QString::number(p.Niezmierzone) + QStringLiteral(" z ")
        + QString::number(p.Wszystkie);
}

TPostep PostepPomiaru(const TDokument &d)
{
    TPostep p;
    for (int nr = 1; nr <= Ostatni(d); ++nr) {
        if (!d.Obliczany[nr]) {
            ++p.Mierzone;
            if (d.Zmierzony[nr])
                ++p.Zmierzone;
        }
        if (!d.Zmierzony[nr])
            continue;
        const int idx = d.FWierszListy[nr];
        if (idx < 0 || idx >= d.FWyniki.size())
            continue;
        const TWynik &w = d.FWyniki[idx];
        if (w.Pominiety)
            ++p.Pominiete;
        else if (w.OK)
            ++p.OK;
        else
            ++p.NOK;
    }
    return p;
}

QString TekstStanuPomiaru(const TDokument &d, bool NarzedzieLinii, int Nr)
{
    if (d.nazwa_rysunku.isEmpty())
        return QStringLiteral("Otwórz projekt (Plik → Otwórz) albo wybierz go na ekranie startowym");
    if (d.edycja && NarzedzieLinii)
        return QStringLiteral("Linia wymiarowa: przeciągnij na rysunku  ·  Esc – przerwij  ·  Ctrl+Z – cofnij");
    if (d.edycja && Nr > 0)
        return QStringLiteral("Edycja D") + QString::number(Nr)
            + QStringLiteral(": kliknij na rysunku, aby przenieść pole  ·  przeciągnij kwadrat z numerem");
    if (d.edycja)
        return QStringLiteral("Edycja: dodaj wymiar przyciskiem „+ Dodaj wymiar”");
    if (d.pozycja_max <= 0)
        return QStringLiteral("Projekt nie ma wymiarów – przełącz na „Edycja” i dodaj wymiary");
    if (PomiarKompletny(d))
        return PomiarNiezapisany(d) ? TEKST_STANU_NIEZAPISANY
                                    : QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal");
    if (Nr > 0)
        return QStringLiteral("Suwmiarka: czekam na odczyt pola D") + QString::number(Nr);
    return QStringLiteral("Kliknij pole wymiaru na rysunku, aby zacząć pomiar");
}
