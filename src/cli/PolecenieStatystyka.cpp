#include "cli/PolecenieStatystyka.h"

#include "archive/WynikiCzesci.h"
#include "cli/PolecenieDane.h"
#include "cli/ZbiorWynikow.h"
#include "project/Liczby.h"
#include "settings/Konfiguracja.h"
#include "stats/Statystyka.h"

#include "cli/OpcjeIdentyfikacji.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane statystyka PROJEKT.mervo [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--json]\n"
    "                             [--zlecenie ZLECENIE] [--partia PARTIA] [--nr-detalu NR]\n"
    "  PROJEKT.mervo  plik projektu detalu; wyniki są w jego folderze pomiarów\n"
    "  --od, --do     pierwszy i ostatni dzień wyników (oba dni w całości)\n"
    "  --json         jeden obiekt JSON zamiast tekstu\n") + OPIS_OPCJI_IDENTYFIKACJI;

const QString FORMAT_CZASU = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString LiczbaJson(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("null");
    return QString::number(x, 'g', 12);
}

QString OpcJson(const TLiczbaOpc &o)
{
    return o.Jest ? LiczbaJson(o.Wartosc) : QStringLiteral("null");
}


QString Mm(double x)
{
    return FormatFloat(QStringLiteral("0.000#"), x, QLatin1Char(','));
}

QString Indeks(const TLiczbaOpc &o)
{
    return o.Jest ? FormatFloat(QStringLiteral("0.00"), o.Wartosc, QLatin1Char(',')) : QStringLiteral("—");
}

bool Data(const QString &t, QDate &d)
{
    d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d.isValid();
}

// The times of each dimension's rule breaks, beside TStatystykaCzesci::Wymiary.
using TCzasyNaruszen = QVector<QVector<QDateTime>>;

void Json(const TStatystykaCzesci &c, const TCzasyNaruszen &Czasy, QTextStream &o)
{
    o << "{\"part\": " << TekstJson(c.Detal) << ", \"results\": " << c.Wyniki << ", \"dimensions\": [";
    for (int k = 0; k < c.Wymiary.size(); ++k) {
        const TStatystykaWymiaru &s = c.Wymiary[k];
        const bool sa = s.L.N > 0;
        const bool rozrzut = s.L.N > 1;
        auto jesli = [](bool b, double x) { return b ? LiczbaJson(x) : QStringLiteral("null"); };
        o << (k ? ", " : "") << "{\"nr\": " << s.Nr << ", \"description\": " << TekstJson(s.Opis)
          << ", \"n\": " << s.L.N << ", \"skipped\": " << s.Pominiete << ", \"invalid\": " << s.Niepoprawne
          << ", \"mean\": " << jesli(sa, s.L.Srednia)
          << ", \"s\": " << jesli(rozrzut, s.L.S) << ", \"sigma_within\": " << jesli(rozrzut, s.L.SigmaW)
          << ", \"min\": " << jesli(sa, s.L.Min) << ", \"max\": " << jesli(sa, s.L.Max)
          << ", \"cp\": " << OpcJson(s.Indeksy.Cp) << ", \"cpk\": " << OpcJson(s.Indeksy.Cpk)
          << ", \"pp\": " << OpcJson(s.Indeksy.Pp) << ", \"ppk\": " << OpcJson(s.Indeksy.Ppk)
          << ", \"out_of_tolerance\": " << s.PozaTolerancja << ", \"violations\": [";
        for (int i = 0; i < s.Naruszenia.size(); ++i) {
            const TNaruszenie &n = s.Naruszenia[i];
            const QDateTime czas = Czasy[k][i];
            o << (i ? ", " : "") << "{\"rule\": " << n.Regula << ", \"index\": " << n.Indeks
              << ", \"time\": " << TekstJson(czas.toString(FORMAT_CZASU)) << "}";
        }
        o << "]}";
    }
    o << "]}\n";
}

void Tekst(const TStatystykaCzesci &c, const TCzasyNaruszen &Czasy, QTextStream &o)
{
    o << QStringLiteral("Detal: %1   wyników: %2").arg(c.Detal).arg(c.Wyniki);
    if (c.Nieczytelne > 0)
        o << QStringLiteral("   nieczytelnych plików: %1").arg(c.Nieczytelne);
    o << "\n";
    for (int k = 0; k < c.Wymiary.size(); ++k) {
        const TStatystykaWymiaru &s = c.Wymiary[k];
        o << "\nD" << s.Nr;
        if (!s.Opis.isEmpty())
            o << "  " << s.Opis;
        o << "\n";
        o << QStringLiteral("  n = %1   pominięte: %2   błędne: %3   poza tolerancją: %4\n")
                 .arg(s.L.N)
                 .arg(s.Pominiete)
                 .arg(s.Bledne)
                 .arg(s.PozaTolerancja);
        if (s.Niepoprawne > 0)
            o << QStringLiteral("  niepoprawne (nie liczby albo ponad 1 000 000 mm), pominięte: %1\n").arg(s.Niepoprawne);
        if (s.L.N == 0)
            continue;
        o << QStringLiteral("  x̄ = %1   s = %2   σ wewnątrzgrupowe = %3   min = %4   max = %5\n")
                 .arg(Mm(s.L.Srednia), s.L.N > 1 ? Mm(s.L.S) : QStringLiteral("—"),
                      s.L.N > 1 ? Mm(s.L.SigmaW) : QStringLiteral("—"), Mm(s.L.Min), Mm(s.L.Max));
        o << QStringLiteral("  Cp = %1   Cpk = %2   Pp = %3   Ppk = %4")
                 .arg(Indeks(s.Indeksy.Cp), Indeks(s.Indeksy.Cpk), Indeks(s.Indeksy.Pp), Indeks(s.Indeksy.Ppk));
        if (!s.Indeksy.Powod.isEmpty())
            o << "   (" << s.Indeksy.Powod << ")";
        o << "\n";
        o << QStringLiteral("  pole tolerancji: %1 … %2").arg(Mm(s.Dolna), Mm(s.Gorna));
        if (s.PoleZmienione)
            o << QStringLiteral("   (pole zmieniało się w tym okresie; wskaźniki według najnowszego)");
        o << "\n";
        if (s.MaGranice)
            o << QStringLiteral("  granice kontrolne: %1 … %2   MR̄ = %3\n")
                     .arg(Mm(s.DolnaKontrolna), Mm(s.GornaKontrolna), Mm(s.L.MRSr));
        for (int i = 0; i < s.Naruszenia.size(); ++i)
            o << QStringLiteral("  %1  reguła %2: %3\n")
                     .arg(Czasy[k][i].toString(FORMAT_CZASU))
                     .arg(s.Naruszenia[i].Regula)
                     .arg(OpisReguly(s.Naruszenia[i].Regula));
    }
}
} // namespace

int PolecenieStatystyka(const QStringList &a, QTextStream &wyjscie, QTextStream &bledy)
{
    QString projekt;
    TFiltrWynikow filtr;
    bool json = false;
    for (int i = 0; i < a.size(); ++i) {
        const QString &x = a[i];
        if (x == QLatin1String("--json")) {
            json = true;
        } else if (x == QLatin1String("--od") || x == QLatin1String("--do")) {
            QDate &d = x == QLatin1String("--od") ? filtr.Od : filtr.Do;
            if (i + 1 >= a.size() || !Data(a[i + 1], d)) {
                bledy << QStringLiteral("Po %1 podaj datę w postaci RRRR-MM-DD, np. 2026-03-01.\n").arg(x) << UZYCIE;
                return KOD_ZLYCH_DANYCH;
            }
            ++i;
        } else if (PoleOpcjiIdentyfikacji(x) >= 0) {
            if (i + 1 >= a.size()) {
                bledy << QStringLiteral("Brak wartości po %1.\n").arg(x) << UZYCIE;
                return KOD_ZLYCH_DANYCH;
            }
            filtr.Identyfikacja.Pola[PoleOpcjiIdentyfikacji(x)] = a[++i].trimmed();
        } else if (x.startsWith(QLatin1String("--")) || !projekt.isEmpty()) {
            bledy << QStringLiteral("Nieznany argument „%1”.\n").arg(x) << UZYCIE;
            return KOD_ZLYCH_DANYCH;
        } else {
            projekt = x;
        }
    }
    if (projekt.isEmpty()) {
        bledy << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    if (filtr.Od.isValid() && filtr.Do.isValid() && filtr.Od > filtr.Do) {
        bledy << QStringLiteral("Data --od jest późniejsza niż --do.\n") << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    QFile plik(projekt);
    if (!QFileInfo(projekt).isFile() || !plik.open(QIODevice::ReadOnly)) {
        bledy << QStringLiteral("Nie można odczytać pliku projektu: %1\n").arg(projekt);
        return KOD_NIECZYTELNEGO_PLIKU;
    }
    plik.close();

    // One result's text at a time; of each only the numbers the figures need.
    TZbiorWynikow zbior;
    TWynikiCzesci W;
    CzytajWynikiCzesci(FolderPomiarowProjektu(QFileInfo(projekt).absoluteFilePath()), filtr,
                       [&](TWynikCzesci &w) { zbior.Dodaj(w); }, W);
    zbior.Zakoncz(W);
    TStatystykaCzesci c;
    c.Wyniki = zbior.Ile();
    c.Nieczytelne = W.Nieczytelne.size();
    c.Detal = zbior.Detal();
    TCzasyNaruszen czasy;
    // One dimension's points at a time: its figures, its breaks' times, then
    // the points go.
    for (int nr : zbior.Numery()) {
        TStatystykaWymiaru s;
        s.Nr = nr;
        zbior.PrzegladajWymiar(nr, [&](const TWierszWyniku &r, int wynik) { DodajWiersz(s, r, wynik); });
        ObliczWymiar(s);
        QVector<QDateTime> t;
        for (const TNaruszenie &n : s.Naruszenia)
            t.append(zbior.Czas(s.Punkty[n.Indeks].Wynik));
        czasy.append(t);
        s.Punkty = {};
        s.X = {};
        c.Wymiary.append(std::move(s));
    }
    if (c.Detal.isEmpty())
        c.Detal = QFileInfo(projekt).completeBaseName();
    if (json)
        Json(c, czasy, wyjscie);
    else
        Tekst(c, czasy, wyjscie);
    // The figures of the readable files are given; the exit code tells
    // that some were left out.
    for (const QString &p : W.Nieczytelne)
        bledy << (W.Urwane.contains(p) ? QStringLiteral("Plik wyniku jest urwany (niekompletny), pominięty: %1\n")
                                       : QStringLiteral("Nie można odczytać pliku wyniku: %1\n"))
                     .arg(p);
    for (const TNiepoprawnaWartosc &n : W.Niepoprawne)
        bledy << QStringLiteral("Niepoprawna wartość D%1 pominięta: %2\n").arg(n.Nr).arg(n.Plik);
    return W.Nieczytelne.isEmpty() ? 0 : KOD_NIECZYTELNEGO_PLIKU;
}
