#include "cli/PolecenieEksport.h"

#include "archive/WynikiCzesci.h"
#include "cli/OpcjeIdentyfikacji.h"
#include "cli/OpcjeWiersza.h"
#include "cli/PolecenieDane.h"
#include "cli/ZbiorWynikow.h"
#include "export/Eksport.h"
#include "settings/Konfiguracja.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

struct TArgumenty {
    QString Projekt, Plik;
    TFormatEksportu Format = feDfq;
    bool JestFormat = false;
    TKodowanieEksportu Kodowanie = keCp1250;
    TFiltrWynikow Filtr;
};

// False with `blad` set (empty: only the usage is shown).
bool Czytaj(const QStringList &a, TArgumenty &w, QString &blad)
{
    for (TOpcjeWiersza o(a, 0); o.Dalej();) {
        const QString &opcja = o.Opcja;
        const QString &wartosc = o.Tekst;
        if (opcja == QLatin1String("--tylko-nok") && !o.MaWartosc) {
            w.Filtr.TylkoNOK = true;
        } else if (opcja == QLatin1String("--format")) {
            if (!o.Wartosc(blad))
                return false;
            if (wartosc == QLatin1String("dfq"))
                w.Format = feDfq;
            else if (wartosc == QLatin1String("csv"))
                w.Format = feCsv;
            else {
                blad = QStringLiteral("Nieznany format „%1”; do wyboru: dfq, csv.").arg(wartosc);
                return false;
            }
            w.JestFormat = true;
        } else if (opcja == QLatin1String("-o")) {
            if (!o.Wartosc(blad))
                return false;
            w.Plik = wartosc;
        } else if (opcja == QLatin1String("--od") || opcja == QLatin1String("--do")) {
            if (!o.Wartosc(blad) || !DataOpcji(opcja, wartosc, opcja == QLatin1String("--od") ? w.Filtr.Od : w.Filtr.Do, blad))
                return false;
        } else if (PoleOpcjiIdentyfikacji(opcja) >= 0) {
            if (!o.Wartosc(blad))
                return false;
            w.Filtr.Identyfikacja.Pola[PoleOpcjiIdentyfikacji(opcja)] = wartosc.trimmed();
        } else if (opcja == QLatin1String("--kodowanie")) {
            if (!o.Wartosc(blad))
                return false;
            if (wartosc == QLatin1String("cp1250"))
                w.Kodowanie = keCp1250;
            else if (wartosc == QLatin1String("utf8"))
                w.Kodowanie = keUtf8;
            else {
                blad = QStringLiteral("Nieznane kodowanie „%1”; do wyboru: cp1250, utf8.").arg(wartosc);
                return false;
            }
        } else if (opcja.startsWith(QLatin1Char('-')) && opcja.size() > 1) {
            blad = QStringLiteral("Nieznana opcja „%1”.").arg(o.Argument());
            return false;
        } else if (w.Projekt.isEmpty()) {
            w.Projekt = o.Argument();
        } else {
            blad = QStringLiteral("Podaj jeden plik projektu (nadmiarowy argument „%1”).").arg(o.Argument());
            return false;
        }
    }
    if (w.Projekt.isEmpty() || w.Plik.isEmpty() || !w.JestFormat) {
        blad = QStringLiteral("Podaj plik projektu, --format i -o.");
        return false;
    }
    if (w.Filtr.Od.isValid() && w.Filtr.Do.isValid() && w.Filtr.Od > w.Filtr.Do) {
        blad = QStringLiteral("Data --od jest późniejsza niż --do.");
        return false;
    }
    return true;
}

QString Wiersze(QString t)
{
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QLatin1Char('\n');
}

} // namespace

QString UzycieEksportu()
{
    return QStringLiteral(
        "Użycie: mervo-dane eksport PROJEKT.mervo --format dfq|csv -o PLIK [--od RRRR-MM-DD] [--do RRRR-MM-DD]\n"
        "                          [--tylko-nok] [--kodowanie cp1250|utf8]\n"
        "                          [--zlecenie ZLECENIE] [--partia PARTIA] [--nr-detalu NR]\n"
        "  --format      dfq: AQDEF (Q-DAS) dla programów SPC, csv: jedna tabela dla arkusza\n"
        "  --od, --do    okres (dni włącznie); bez nich wszystkie pomiary\n"
        "  --tylko-nok   tylko pomiary z wynikiem NOK\n"
        "  --kodowanie   znaki pliku dfq: cp1250 (domyślnie, Windows-1250) albo utf8\n")
        + OPIS_OPCJI_IDENTYFIKACJI
        + QStringLiteral(
        "Kod wyjścia: 0 zapisano, 1 brak pomiarów w okresie, 2 błędne argumenty,\n"
        "             3 nie można odczytać projektu albo zapisać pliku.\n");
}

int PolecenieEksport(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy)
{
    TArgumenty a;
    QString blad;
    if (!Czytaj(argumenty, a, blad)) {
        bledy << blad << QLatin1Char('\n') << UzycieEksportu();
        return KOD_ZLYCH_DANYCH;
    }
    const QFileInfo projekt(a.Projekt);
    QFile f(projekt.absoluteFilePath());
    if (!projekt.isFile() || !f.open(QIODevice::ReadOnly)) {
        bledy << QStringLiteral("Nie można odczytać pliku projektu: %1\n").arg(a.Projekt);
        return KOD_BLEDU_PLIKU;
    }
    f.close();
    // One result's text at a time; of each only the numbers the file needs.
    TZbiorWynikow zbior;
    TWynikiCzesci wyniki;
    CzytajWynikiCzesci(FolderPomiarowProjektu(projekt.absoluteFilePath()), a.Filtr,
                       [&](TWynikCzesci &w) { zbior.Dodaj(w); }, wyniki);
    zbior.Zakoncz(wyniki);
    if (zbior.Ile() == 0) {
        bledy << QStringLiteral("Brak pomiarów do eksportu w wybranym okresie. Plik nie został zapisany.\n");
        if (!wyniki.Nieczytelne.isEmpty())
            bledy << QStringLiteral("Pominięto nieczytelne pliki wyników: %1.\n").arg(wyniki.Nieczytelne.size());
        return KOD_BRAK_WYNIKOW;
    }
    const QString plik = QFileInfo(a.Plik).absoluteFilePath();
    TDaneEksportu dane;
    dane.Przegladaj = [&zbior](const std::function<void(const TWynikCzesci &)> &f) { zbior.Przegladaj(f); };
    dane.Najnowszy = zbior.Najnowszy();
    dane.Wynikow = zbior.Ile();
    dane.Nieczytelnych = int(wyniki.Nieczytelne.size());
    dane.Urwanych = int(wyniki.Urwane.size());
    const TRaportEksportu r = ZapiszEksport(plik, dane, a.Format, a.Kodowanie);
    if (!r.Zapisano) {
        bledy << Wiersze(BladEksportu(r, plik));
        return KOD_BLEDU_PLIKU;
    }
    wyjscie << Wiersze(OpisEksportu(r, plik));
    return 0;
}
