// A first-article report of 999 characteristics: the project file and one
// result file written here, then read, laid out and written as PDF and as
// XLSX, as `mervo-dane raport fai` does. Also a PPAP of 6 pieces of 999.
#include "common/Mediana.h"
#include "reports/DaneFai.h"
#include "reports/DaneRaportu.h"
#include "reports/Raport.h"
#include "reports/ZapisRaportu.h"
#include "settings/Konfiguracja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Used for both the project and the result files, so that each characteristic has a row in each
// result.
constexpr int CECH = 999;

// QFile does not create folders, so the path is made first. A failure is only reported on stderr
// and the run goes on.
void Pisz(const QString &plik, const QByteArray &dane)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
}

// Writes the project and returns its path. The points lie on a grid of 37 columns, and i / 37 runs
// from 0 to 27, so X and Y stay between 0 and 1. Characteristic 38 falls in column 1, row 1:
// X=0.045946, Y=0.054286.
QString Projekt(const QString &folder)
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=W999.pdf\r\nNR_CZESCI=PN-999\r\nREWIZJA=A\r\n");
    for (int i = 1; i <= CECH; ++i) {
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4\r\nTOL_MINUS=0.05\r\nTOL_PLUS=0.1\r\n")
                 .arg(i)
                 .arg(0.02 + 0.96 * (i % 37) / 37.0, 0, 'f', 6)
                 .arg(0.02 + 0.96 * (i / 37) / 28.0, 0, 'f', 6)
                 .arg(10 + i % 90);
        // Every third characteristic has a fit, and its description repeats the nominal: number 3
        // has NOMINAL=13 and "Ø13 H7".
        if (i % 3 == 0)
            t += QStringLiteral("OPIS=Ø%1 H7\r\nPASOWANIE=H7\r\n").arg(10 + i % 90);
        if (i % 50 == 0)
            t += QStringLiteral("CECHA=K\r\nPRZYRZAD=SUW-0001\r\n");
    }
    const QString plik = folder + QStringLiteral("/W999/W999.mervo");
    Pisz(plik, t.toUtf8());
    return plik;
}

// sztuka must be a single digit, because it is placed after a literal 0 in the date, the file name
// and the readings. A different piece number gives a different file name, so the pieces don't
// overwrite each other.
QString Wynik(const QString &folder, int sztuka)
{
    QString t = QStringLiteral("Detal;W999\r\nNazwa;W999\r\nRysunek;W999.pdf\r\nData;2026-12-0%1 10:00:00\r\n"
                               "Wynik;OK\r\nNr detalu;S-%1\r\n\r\n"
                               "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n")
                    .arg(sztuka);
    // The piece number is also the deviation in hundredths: for piece 6, characteristic 3 reads
    // 13,06 against 13,000. Up to piece 9 this stays below the upper tolerance of 0,100, so the
    // fixed OK is true.
    for (int i = 1; i <= CECH; ++i)
        t += QStringLiteral("%1;pomiar;%2,000;0,050;0,100;%2,0%3;0,0%3;OK;;0,00\r\n").arg(i).arg(10 + i % 90).arg(sztuka);
    const QString plik = folder + QStringLiteral("/W999/Measurements/W999_2026-12-0%1_10-00-00.csv").arg(sztuka);
    Pisz(plik, t.toUtf8());
    return plik;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // A QLocale() created from here on uses Polish conventions, such as the decimal comma found in
    // the result files.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    // The folder and everything in it, reports included, are deleted when main ends.
    QTemporaryDir folder;
    const QString projekt = Projekt(folder.path());
    QStringList wyniki;
    for (int s = 1; s <= 6; ++s)
        wyniki << Wynik(folder.path(), s);
    const int powtorzen = smoke ? 1 : 5;

    // Each round starts from the files on disk, so the time covers reading, layout and writing
    // together. The inputs are shared by all rounds, and each round writes to the same output
    // path.
    const auto mierz = [&](const char *nazwa, const QStringList &pliki, bool fai, const QString &wyjscie) {
        std::vector<double> ms;
        qint64 rozmiar = 0;
        for (int i = 0; i < powtorzen; ++i) {
            QElapsedTimer t;
            t.start();
            TDaneRaportu d;
            CzytajDaneRaportu(projekt, pliki, d);
            const TRaport r = fai ? RaportFai(d, TDaneFai()) : RaportPpap(d);
            QString blad;
            // A failed write is reported, but its time still counts towards the median.
            if (!ZapiszRaport(wyjscie, r, &blad))
                std::fprintf(stderr, "%s\n", qPrintable(blad));
            // The time is taken before the file size is looked up, which keeps that lookup out of
            // the result.
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
            rozmiar = QFileInfo(wyjscie).size();
        }
        std::printf("%-34s %8.1f ms (median of %d), %lld kB\n", nazwa, Mediana(ms), powtorzen,
                    static_cast<long long>(rozmiar / 1024));
    };
    // FAI takes the first piece only and PPAP all six. Within each pair of calls only the output
    // path differs, so its ending is what selects PDF or XLSX.
    mierz("FAI 999 cech, 1 sztuka, PDF", {wyniki[0]}, true, folder.path() + QStringLiteral("/fai.pdf"));
    mierz("FAI 999 cech, 1 sztuka, XLSX", {wyniki[0]}, true, folder.path() + QStringLiteral("/fai.xlsx"));
    mierz("PPAP 999 cech, 6 sztuk, PDF", wyniki, false, folder.path() + QStringLiteral("/ppap.pdf"));
    mierz("PPAP 999 cech, 6 sztuk, XLSX", wyniki, false, folder.path() + QStringLiteral("/ppap.xlsx"));
    return 0;
}
