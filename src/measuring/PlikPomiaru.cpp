#include "measuring/PlikPomiaru.h"

#include "app/Dialogi.h"
#include "measuring/Odczyt.h"
#include "measuring/PisarzWynikow.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/TekstBleduSystemu.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
std::function<QDateTime()> &Zegar()
{
    static std::function<QDateTime()> zegar;
    return zegar;
}

QDateTime Teraz()
{
    return Zegar() ? Zegar()() : QDateTime::currentDateTime();
}

// Which document's file failed last; cleared by its next successful save.
struct TNieudanyZapis {
    const TDokument *Dokument = nullptr;
    QString Plik;
    bool Nowy = false; // the file was never created: the next save creates it
};
TNieudanyZapis &Nieudany()
{
    static TNieudanyZapis n;
    return n;
}

// The part the status line last told was kept on the station, and what
// it says once the part is in its folder.
struct TNaStanowisku {
    QString Klucz;
    QString Tekst;
};
TNaStanowisku &OstatniNaStanowisku()
{
    static TNaStanowisku n;
    return n;
}

int OstatniWymiar(const TDokument &d)
{
    return std::clamp(d.pozycja_max, 0, MAX_WYMIAROW);
}

// The numbers of result rows, "0.00#" with the regional separator. A part
// of hundreds of dimensions is written again at each reading, nearly all
// of its numbers as they were: each is formatted once (per thread).
class TLiczbyWierszy {
public:
    TLiczbyWierszy()
    {
        const QString sep = SeparatorDziesietny();
        const QChar s = sep.isEmpty() ? QLatin1Char('.') : sep.at(0);
        if (s != FSeparator || FTeksty.size() > 100000) {
            FTeksty.clear();
            FSeparator = s;
        }
    }
    // A copy: a later insert may move the table's entries.
    QString operator()(double x)
    {
        quint64 bity;
        std::memcpy(&bity, &x, sizeof bity);
        auto i = FTeksty.find(bity);
        if (i == FTeksty.end())
            i = FTeksty.insert(bity, FormatFloat(QStringLiteral("0.00#"), x, FSeparator));
        return *i;
    }

    QChar Separator() const { return FSeparator; }

private:
    static thread_local QHash<quint64, QString> FTeksty;
    static thread_local QChar FSeparator;
};
thread_local QHash<quint64, QString> TLiczbyWierszy::FTeksty;
thread_local QChar TLiczbyWierszy::FSeparator;

// A row of a result file as written, around its description, and what it
// was written from.
struct TWierszPliku {
    TWynik Wynik;
    QChar Separator;
    QString Przed, Po;
};

bool TenSam(const TWynik &a, const TWynik &b)
{
    return a.Nr == b.Nr && a.Obliczany == b.Obliczany && a.Nominal == b.Nominal && a.TolMinus == b.TolMinus
        && a.TolPlus == b.TolPlus && a.Wartosc == b.Wartosc && a.Odchylka == b.Odchylka && a.Poza == b.Poza
        && a.OK == b.OK && a.Pominiety == b.Pominiety;
}

const QString CRLF = QStringLiteral("\r\n");
const QString TEKST_ODMOWY_FOLDERU =
    QStringLiteral("Nie udało się zapisać pomiaru do folderu części – wynik czeka na stanowisku: ");
} // namespace

bool PomiarKompletny(const TDokument &d)
{
    bool jest = false;
    for (int nr = 1; nr <= OstatniWymiar(d); ++nr) {
        if (d.Obliczany[nr])
            continue;
        if (!d.Zmierzony[nr])
            return false;
        jest = true;
    }
    return jest;
}

bool CosZmierzono(const TDokument &d)
{
    for (int nr = 1; nr <= OstatniWymiar(d); ++nr)
        if (!d.Obliczany[nr] && d.Zmierzony[nr])
            return true;
    return false;
}

int LiczbaPominietych(const TDokument &d)
{
    int n = 0;
    for (int nr = 1; nr <= OstatniWymiar(d); ++nr)
        if (d.Zmierzony[nr] && d.Pominiety[nr])
            ++n;
    return n;
}

QString WerdyktPomiaru(const TDokument &d)
{
    bool nok = false;
    for (int nr = 1; nr <= OstatniWymiar(d) && !nok; ++nr) {
        const int idx = d.FWierszListy[nr];
        nok = idx >= 0 && idx < d.FWyniki.size() && !d.FWyniki[idx].OK;
    }
    QString w = nok ? QStringLiteral("NOK") : PomiarKompletny(d) ? QStringLiteral("OK") : QStringLiteral("NIEKOMPLETNY");
    const int pominiete = LiczbaPominietych(d);
    if (pominiete > 0)
        w += QStringLiteral(" (pominięte: ") + QString::number(pominiete) + QLatin1Char(')');
    return w;
}

QString OczyscOpis(const QString &opis)
{
    QString t = opis.trimmed();
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    // One row per line: a line break would split the row.
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString NazwaDetalu(const QString &plikProjektu)
{
    return QFileInfo(plikProjektu).completeBaseName();
}

QString TekstPlikuWyniku(const TNaglowekWyniku &N, const QVector<TWynik> &Wiersze, const QStringList &Opisy)
{
    QString t;
    t.reserve(128 + 96 * Wiersze.size());
    t += QStringLiteral("Detal;") + N.Detal + CRLF;
    t += QStringLiteral("Nazwa;") + N.Nazwa + CRLF;
    t += QStringLiteral("Rysunek;") + N.Rysunek + CRLF;
    t += QStringLiteral("Data;") + N.Czas.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + CRLF;
    t += QStringLiteral("Wynik;") + N.Werdykt + CRLF;
    t += N.Identyfikacja;
    // The 11th field only where a gauge was named: other files stay as they were.
    bool przyrzady = false;
    QStringList uwagi;
    for (const TWynik &w : Wiersze) {
        przyrzady = przyrzady || !w.Przyrzad.isEmpty();
        if (!w.UwagaPrzyrzadu.isEmpty() && !uwagi.contains(w.UwagaPrzyrzadu))
            uwagi.append(w.UwagaPrzyrzadu);
    }
    if (!uwagi.isEmpty())
        t += QStringLiteral("Kalibracja;") + OczyscOpis(uwagi.join(QStringLiteral(", "))) + CRLF;
    t += CRLF;
    t += NAGLOWEK_KOLUMN_POMIARU + (przyrzady ? QStringLiteral(";Przyrząd") : QString()) + CRLF;
    const QChar sr = QLatin1Char(';');
    TLiczbyWierszy Liczba;
    // A reading changes one row; the others are taken as they were written.
    thread_local std::vector<TWierszPliku> wiersze;
    if (wiersze.size() < size_t(Wiersze.size()))
        wiersze.resize(size_t(Wiersze.size()));
    for (int i = 0; i < Wiersze.size(); ++i) {
        const TWynik &w = Wiersze[i];
        TWierszPliku &z = wiersze[size_t(i)];
        if (z.Przed.isEmpty() || z.Separator != Liczba.Separator() || !TenSam(z.Wynik, w)) {
            z.Przed = QString::number(w.Nr) + sr + (w.Obliczany ? QStringLiteral("wzór") : QStringLiteral("pomiar"))
                + sr + Liczba(w.Nominal) + sr + Liczba(w.TolMinus) + sr + Liczba(w.TolPlus) + sr;
            if (w.Pominiety) {
                z.Przed += QStringLiteral(";;POMINIĘTY;");
                z.Po = sr;
            } else {
                z.Przed += Liczba(w.Wartosc) + sr + Liczba(w.Odchylka) + sr
                    + (w.OK ? QStringLiteral("OK") : QStringLiteral("NOK")) + sr;
                z.Po = sr + Liczba(w.Poza);
            }
            z.Wynik = w;
            z.Separator = Liczba.Separator();
        }
        t += z.Przed;
        t += Opisy.value(i);
        t += z.Po;
        if (przyrzady)
            t += sr + OczyscOpis(w.Przyrzad);
        t += CRLF;
    }
    return t;
}

QString TekstPlikuPomiaru(const TDokument &d, const TPlikIni *projekt)
{
    QStringList opisy;
    opisy.reserve(d.FWyniki.size());
    for (const TWynik &w : d.FWyniki) {
        // A file away for a moment gives the descriptions last read.
        TWymiarZPliku wymiar;
        opisy.append(projekt && WymiarDoOceny(*projekt, w.Nr, wymiar) ? OczyscOpis(wymiar.Opis) : QString());
    }
    return TekstPlikuWyniku({NazwaDetalu(d.FPlikIni), d.FNazwaPrzyjazna, QFileInfo(d.nazwa_rysunku).fileName(),
                             d.FCzasPomiaru, WerdyktPomiaru(d), LinieNaglowka(IdentyfikacjaStanowiska())},
                            d.FWyniki, opisy);
}

namespace {
std::function<void(const QString &)> &PoZapisie()
{
    static std::function<void(const QString &)> f;
    return f;
}

QString BazaNazwyPomiaru(const QString &folder, const QString &detal, const QDateTime &czas)
{
    return folder + detal + QLatin1Char('_') + czas.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QString NazwaPomiaru(const QString &baza, int licznik)
{
    return licznik < 2 ? baza + QStringLiteral(".csv")
                       : baza + QLatin1Char('_') + QString::number(licznik) + QStringLiteral(".csv");
}

// So many parts in one second of one part is no real workshop.
constexpr int NAJWIECEJ_NAZW = 100000;
} // namespace

QString WolnaNazwaPlikuPomiaru(const QString &folder, const QString &detal, const QDateTime &czas)
{
    const QString baza = BazaNazwyPomiaru(folder, detal, czas);
    int licznik = 1;
    while (QFileInfo::exists(NazwaPomiaru(baza, licznik)))
        ++licznik;
    return NazwaPomiaru(baza, licznik);
}

bool UtworzPlikPomiaru(const QString &folder, const QString &detal, const QDateTime &czas, const QByteArray &dane,
                       QString *plik, QString *blad)
{
    const QString baza = BazaNazwyPomiaru(folder, detal, czas);
    for (int licznik = 1; licznik <= NAJWIECEJ_NAZW; ++licznik) {
        const QString nazwa = NazwaPomiaru(baza, licznik);
        if (QFileInfo::exists(nazwa))
            continue;
        bool zajety = false;
        if (UtworzAtomowo(nazwa, dane, blad, &zajety)) {
            *plik = nazwa;
            return true;
        }
        if (!zajety)
            return false;
    }
    return false;
}

QString NazwaPlikuPomiaru(const QString &folder, const QString &detal, const QDateTime &czas, int licznik)
{
    return NazwaPomiaru(BazaNazwyPomiaru(folder, detal, czas), licznik);
}

QString TekstZapisanegoPomiaru(bool pierwszy, const QTime &czas, const QString &werdykt)
{
    // Inside the brackets the verdict's own "(pominięte: n)" follows a comma.
    QString w = werdykt;
    const int nawias = w.indexOf(QStringLiteral(" ("));
    if (nawias > 0 && w.endsWith(QLatin1Char(')')))
        w = w.left(nawias) + QStringLiteral(", ") + w.mid(nawias + 2).chopped(1);
    return (pierwszy ? QStringLiteral("✓ Pomiar zapisany ") : QStringLiteral("✓ Pomiar zaktualizowany "))
        + czas.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("   (") + w + QLatin1Char(')');
}

void UstawPoZapisiePomiaru(std::function<void(const QString &)> Powiadom)
{
    PoZapisie() = std::move(Powiadom);
}

void PowiadomOZapisiePomiaru(const QString &Plik)
{
    if (PoZapisie())
        PoZapisie()(Plik);
}

TWynikZapisuPomiaru ZapiszPomiar(TDokument &d, IDialogi &dialogi, const TPokazStatusu &pokazStatus)
{
    if (d.FPlikIni.isEmpty() || d.nazwa_rysunku.isEmpty())
        return zpNic;

    const QString folder = FolderPomiarowProjektu(d.FPlikIni);
    const bool pierwszy = d.FPlikPomiaru.isEmpty();
    // A part whose file was never created creates it again, under a free
    // name: the name it was meant to have may be another station's by now.
    const bool nowy = pierwszy || (OstatniZapisPomiaruNieudany(d) && Nieudany().Nowy);
    const QDateTime czasPomiaru = pierwszy ? Teraz() : d.FCzasPomiaru;

    QString tekst;
    {
        // Descriptions as the open project holds them in memory (edits go
        // through it): the share is not read for a part.
        const QDateTime byl = d.FCzasPomiaru;
        d.FCzasPomiaru = czasPomiaru;
        tekst = TekstPlikuPomiaru(d, &ModelProjektu().Dla(d.FPlikIni));
        d.FCzasPomiaru = byl;
    }
    const QString werdykt = WerdyktPomiaru(d);
    QByteArray dane("\xEF\xBB\xBF");
    dane += tekst.toUtf8();

    // The writer's thread meets the share; this one waits a moment at most.
    const TOdpowiedzPisarza odp = PisarzWynikow().Zapisz(
        {nowy ? QString() : d.FPlikPomiaru, folder, NazwaDetalu(d.FPlikIni), czasPomiaru, dane},
        CzasOdpowiedziUdzialu());
    if (odp.Stan == szwBladFolderu) {
        dialogi.Komunikat(QStringLiteral("Nie można utworzyć folderu pomiarów:\n") + folder, rkBlad);
        return zpBladFolderu;
    }
    d.FCzasPomiaru = czasPomiaru;

    TStatusZapisu status;
    if (odp.Stan == szwWFolderze || odp.Stan == szwNaStanowisku) {
        d.FPlikPomiaru = odp.Plik;
        if (Nieudany().Dokument == &d)
            Nieudany() = TNieudanyZapis{};
        if (odp.Stan == szwWFolderze) {
            PowiadomOZapisiePomiaru(d.FPlikPomiaru);
            status.Tekst = TekstZapisanegoPomiaru(nowy, Teraz().time(), werdykt);
            status.Podpowiedz = d.FPlikPomiaru;
        } else {
            // Told to the results database when it reaches its folder.
            status.Tekst = TekstZapisuNaStanowisku(odp.Czekajace, odp.Wolny);
            status.Podpowiedz = odp.Oczekujacy;
            OstatniNaStanowisku() = {odp.Plik, TekstZapisanegoPomiaru(nowy, Teraz().time(), werdykt)};
        }
        if (pokazStatus)
            pokazStatus(status);
        return nowy ? zpZapisany : zpZaktualizowany;
    }

    if (nowy)
        d.FPlikPomiaru = odp.Stan == szwBladZapisu
            ? WolnaNazwaPlikuPomiaru(folder, NazwaDetalu(d.FPlikIni), czasPomiaru)
            : odp.Plik;
    Nieudany() = TNieudanyZapis{&d, d.FPlikPomiaru, nowy};
    status.Tekst = TEKST_BLAD_ZAPISU_POMIARU;
    status.Blad = true;
    status.Podpowiedz = d.FPlikPomiaru;
    if (pokazStatus)
        pokazStatus(status);
    // Neither the folder nor the station took it: the message names the file that refused.
    const QString plik = odp.Stan == szwBladStanowiska && !odp.Oczekujacy.isEmpty() ? odp.Oczekujacy : d.FPlikPomiaru;
    dialogi.Komunikat(QStringLiteral("Nie udało się zapisać pomiaru do pliku:\n") + plik + QLatin1Char('\n')
                          + QStringLiteral("Plik może być używany przez inny program."),
                      rkBlad);
    return zpBladZapisu;
}

TStatusZapisu StatusPoLosieCzesci(const TLosCzesci &Los, const QString &Biezacy)
{
    TStatusZapisu s;
    if (Los.Stan == szwWFolderze) {
        const TNaStanowisku &n = OstatniNaStanowisku();
        if (Los.BezPrzerwy && Los.Klucz == n.Klucz && Biezacy.startsWith(QStringLiteral("✓ Zapisany na stanowisku"))) {
            s.Tekst = n.Tekst;
            s.Podpowiedz = Los.Plik;
        } else if (Biezacy.startsWith(TEKST_ODMOWY_FOLDERU + QFileInfo(Los.Plik).fileName())) {
            // The refused part is in its folder after all.
            s.Tekst = TekstPoZmianieOczekujacych(QStringLiteral("✓ Zapisany na stanowisku"), Los.Czekajace);
            s.Podpowiedz = Los.Plik;
        }
        return s;
    }
    s.Tekst = TEKST_ODMOWY_FOLDERU + QFileInfo(Los.Plik).fileName() + (Los.Blad.isEmpty() ? QString() : QStringLiteral(". ") + ZdanieBleduSystemu(Los.Blad));
    s.Podpowiedz = Los.Plik;
    s.Blad = true;
    return s;
}

bool OstatniZapisPomiaruNieudany(const TDokument &d)
{
    return Nieudany().Dokument == &d && !d.FPlikPomiaru.isEmpty() && Nieudany().Plik == d.FPlikPomiaru;
}

bool PomiarNiezapisany(const TDokument &d)
{
    return OstatniZapisPomiaruNieudany(d) || (d.FPlikPomiaru.isEmpty() && PomiarKompletny(d));
}

bool ZakonczPomiar(TDokument &d, IDialogi &dialogi, const std::function<void()> &zerujPomiar,
                   const TPokazStatusu &pokazStatus)
{
    if (!CosZmierzono(d))
        return true;
    // A part whose file exists and is up to date may go; one whose last
    // save failed, or a complete one that never got a file, is not stored
    // and must not be dropped without asking.
    const bool niezapisany = PomiarNiezapisany(d);
    if (!d.FPlikPomiaru.isEmpty() && !niezapisany)
        return true;

    const QString pytanie = niezapisany
        ? QStringLiteral("Nie udało się zapisać pomiaru.\nSpróbować zapisać go ponownie?")
        : QStringLiteral("Pomiar nie jest kompletny.\nZapisać go w archiwum jako niekompletny?");
    switch (dialogi.PytanieTakNieAnuluj(pytanie)) {
    case odTak: {
        const TWynikZapisuPomiaru wynik = ZapiszPomiar(d, dialogi, pokazStatus);
        if (wynik == zpBladFolderu || wynik == zpBladZapisu)
            return false; // the values stay; the operator may try again or discard
        break;
    }
    case odNie:
        break;
    default:
        return false;
    }
    if (Nieudany().Dokument == &d)
        Nieudany() = TNieudanyZapis{};
    if (zerujPomiar)
        zerujPomiar();
    return true;
}

void UstawZegarPomiaru(std::function<QDateTime()> zegar)
{
    Zegar() = std::move(zegar);
}
