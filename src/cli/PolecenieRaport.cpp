#include "cli/PolecenieRaport.h"

#include "cli/OpcjeWiersza.h"
#include "cli/PolecenieDane.h"
#include "cli/PolecenieEksport.h"
#include "reports/DaneFai.h"
#include "reports/Raport.h"
#include "reports/ZapisRaportu.h"
#include "settings/Konfiguracja.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

enum class TRodzajRaportu { Fai, Ppap };

struct TArgumenty {
    TRodzajRaportu Rodzaj = TRodzajRaportu::Fai;
    QString Projekt, Plik;
    QStringList Wyniki;
    TFiltrWynikow Filtr;
};

bool Czytaj(const QStringList &a, TArgumenty &w, QString &blad)
{
    if (a.isEmpty()) {
        blad = QStringLiteral("Podaj rodzaj raportu: fai albo ppap.");
        return false;
    }
    if (a[0] == QLatin1String("fai"))
        w.Rodzaj = TRodzajRaportu::Fai;
    else if (a[0] == QLatin1String("ppap"))
        w.Rodzaj = TRodzajRaportu::Ppap;
    else {
        blad = QStringLiteral("Nieznany rodzaj raportu „%1”; do wyboru: fai, ppap.").arg(a[0]);
        return false;
    }
    for (TOpcjeWiersza o(a, 1); o.Dalej();) {
        const QString &opcja = o.Opcja;
        const QString &wartosc = o.Tekst;
        if (opcja == QLatin1String("-o")) {
            if (!o.Wartosc(blad))
                return false;
            w.Plik = wartosc;
        } else if (opcja == QLatin1String("--wynik")) {
            if (!o.Wartosc(blad))
                return false;
            w.Wyniki << wartosc;
            // "--wynik A.csv B.csv": the result files that follow belong to it.
            while (!o.MaWartosc && o.I + 1 < a.size() && !a[o.I + 1].startsWith(QLatin1Char('-'))
                   && a[o.I + 1].endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
                w.Wyniki << a[++o.I];
        } else if (opcja == QLatin1String("--od") || opcja == QLatin1String("--do")) {
            if (!o.Wartosc(blad) || !DataOpcji(opcja, wartosc, opcja == QLatin1String("--od") ? w.Filtr.Od : w.Filtr.Do, blad))
                return false;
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
    if (w.Projekt.isEmpty() || w.Plik.isEmpty()) {
        blad = QStringLiteral("Podaj plik projektu i -o.");
        return false;
    }
    if (FormatPlikuRaportu(w.Plik) == TFormatRaportu::Nieznany) {
        blad = QStringLiteral("Plik -o „%1” musi mieć rozszerzenie .pdf albo .xlsx.").arg(w.Plik);
        return false;
    }
    if (!w.Wyniki.isEmpty() && (w.Filtr.Od.isValid() || w.Filtr.Do.isValid())) {
        blad = QStringLiteral("Podaj pliki --wynik albo okres --od/--do, nie jedno i drugie.");
        return false;
    }
    if (w.Filtr.Od.isValid() && w.Filtr.Do.isValid() && w.Filtr.Od > w.Filtr.Do) {
        blad = QStringLiteral("Data --od jest późniejsza niż --do.");
        return false;
    }
    return true;
}

} // namespace

QString UzycieRaportu()
{
    return QStringLiteral(
        "Użycie: mervo-dane raport fai|ppap PROJEKT.mervo [--wynik PLIK.csv …] [--od RRRR-MM-DD] [--do RRRR-MM-DD]\n"
        "                          -o PLIK.pdf|PLIK.xlsx\n"
        "  fai       raport pierwszej sztuki AS9102 (formularze 1, 2 i 3)\n"
        "  ppap      wyniki wymiarowe PPAP\n"
        "  --wynik   pliki wyników do raportu (można podać kilka); bez nich pomiary z okresu:\n"
        "            dla fai najnowszy, dla ppap wszystkie\n"
        "  --od, --do  okres (dni włącznie); bez nich wszystkie pomiary\n"
        "  -o        plik raportu; format według rozszerzenia (.pdf albo .xlsx)\n"
        "Kod wyjścia: 0 zapisano, 1 brak pomiarów, 2 błędne argumenty,\n"
        "             3 nie można odczytać projektu albo zapisać pliku.\n");
}

int PolecenieRaport(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy)
{
    TArgumenty a;
    QString blad;
    if (!Czytaj(argumenty, a, blad)) {
        bledy << blad << QLatin1Char('\n') << UzycieRaportu();
        return KOD_ZLYCH_DANYCH;
    }
    // Text is laid out with the system's fonts, which need the GUI's half of Qt.
    if (FormatPlikuRaportu(a.Plik) == TFormatRaportu::Pdf && !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        bledy << QStringLiteral("Raport PDF nie może powstać w tym procesie.\n");
        return KOD_BLEDU_PLIKU;
    }
    WczytajKonfiguracje();
    TDaneRaportu d;
    const bool ok = a.Wyniki.isEmpty() ? CzytajDaneRaportu(a.Projekt, a.Filtr, d, &blad)
                                       : CzytajDaneRaportu(a.Projekt, a.Wyniki, d, &blad);
    if (!ok) {
        bledy << blad << QLatin1Char('\n');
        return KOD_BLEDU_PLIKU;
    }
    if (!a.Wyniki.isEmpty() && !d.Nieczytelne.isEmpty()) {
        bledy << QStringLiteral("Nie można odczytać pliku wyników: %1\n").arg(d.Nieczytelne.join(QStringLiteral(", ")));
        return KOD_BLEDU_PLIKU;
    }
    if (d.Sztuki.isEmpty()) {
        bledy << QStringLiteral("Brak pomiarów do raportu. Plik nie został zapisany.\n");
        return KOD_BRAK_WYNIKOW;
    }
    // A first article is one piece unless the pieces are named.
    if (a.Rodzaj == TRodzajRaportu::Fai && a.Wyniki.isEmpty())
        d.Sztuki = {d.Sztuki.last()};
    TRaport r;
    if (a.Rodzaj == TRodzajRaportu::Fai) {
        TDaneFai fai;
        if (!CzytajDaneFai(PlikDanychFai(QFileInfo(a.Projekt).absoluteFilePath()), fai, &blad)) {
            bledy << blad.replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << QLatin1Char('\n');
            return KOD_BLEDU_PLIKU;
        }
        r = RaportFai(d, fai);
    } else {
        r = RaportPpap(d);
    }
    const QString plik = QFileInfo(a.Plik).absoluteFilePath();
    if (!ZapiszRaport(plik, r, &blad)) {
        bledy << blad.replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << QLatin1Char('\n');
        return KOD_BLEDU_PLIKU;
    }
    wyjscie << QStringLiteral("Zapisano raport: %1 (cech: %2, sztuk: %3)\n")
                   .arg(plik)
                   .arg(d.Cechy.size())
                   .arg(d.Sztuki.size());
    return 0;
}
