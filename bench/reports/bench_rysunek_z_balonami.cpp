// The ballooned drawing of the heavy A1 sheet (200,000 path segments) with
// 50 dimensions, each with a leader: time to write it and how much larger
// than the original it is; the same with the table of characteristics.
// MERVO_BENCH_SMOKE=1: a small sheet and two rounds only.
#include "common/Mediana.h"
#include "reports/RysunekZBalonami.h"
#include "view/RysunekSegmentow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Returns only the text of the project; main writes it to disk.
QString Projekt(int wymiarow)
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=A1.pdf\r\nSTRONA=1\r\nNAZWA=Korpus A1\r\n");
    for (int nr = 1; nr <= wymiarow; ++nr) {
        // Ten balloons to a row: number 50 is in column 9, row 4, at (0.852, 0.78). Above 60
        // dimensions Y would pass 1, so a larger count needs a closer grid.
        const double x = 0.06 + 0.088 * ((nr - 1) % 10), y = 0.1 + 0.17 * ((nr - 1) / 10);
        // Each leader point lies 0.03 to the right and 0.05 further in Y, so all leaders have the
        // same length and direction; for number 50 it is (0.882, 0.83).
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4\r\nTOL_MINUS=0.1\r\nTOL_PLUS=0.1\r\n"
                            "ODNOSNIK=%5\r\n")
                 .arg(nr)
                 .arg(x, 0, 'f', 6)
                 .arg(y, 0, 'f', 6)
                 .arg(10 + nr)
                 .arg(TekstOdnosnika(x + 0.03, y + 0.05));
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Only the value 1 shortens the run; with 0 or a word the full sheet is measured.
    const bool smoke = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    QTemporaryDir folder;
    const QString rysunek = folder.filePath(QStringLiteral("A1.pdf"));
    // The returned count, not the requested one, goes into the heading.
    const long long segmenty = UtworzRysunekSegmentow(rysunek, smoke ? 20000 : 200000);
    const int wymiarow = 50;
    const QString projekt = folder.filePath(QStringLiteral("A1.mervo"));
    {
        // The inner block ends the life of f, which flushes and closes the project before it is
        // read by its path below.
        QFile f(projekt);
        if (!f.open(QIODevice::WriteOnly) || f.write(Projekt(wymiarow).toUtf8()) <= 0)
            return 1;
    }
    const qint64 oryginal = QFileInfo(rysunek).size();
    std::printf("Ballooned drawing of an A1 sheet of %lld path segments (%.1f KiB), %d balloons with leaders:\n",
                segmenty, oryginal / 1024.0, wymiarow);
    const int rundy = smoke ? 2 : 9;
    for (bool tabela : {false, true}) {
        const QString wynik = folder.filePath(tabela ? QStringLiteral("z_tabela.pdf") : QStringLiteral("balony.pdf"));
        std::vector<double> czasy;
        for (int i = 0; i < rundy; ++i) {
            QElapsedTimer t;
            t.start();
            QString blad;
            // One failure ends the whole run with code 1, so a printed median always rests on
            // complete rounds.
            if (!ZapiszRysunekZBalonami(projekt, wynik, tabela, &blad)) {
                std::printf("  failed: %s\n", qPrintable(blad));
                return 1;
            }
            czasy.push_back(t.nsecsElapsed() / 1e6);
        }
        const qint64 rozmiar = QFileInfo(wynik).size();
        // The growth is shared out over all balloons: 102400 extra bytes over 50 balloons is 2.00
        // KiB each. In the second pass the table's bytes are included in this figure.
        const double naBalon = double(rozmiar - oryginal) / wymiarow / 1024.0;
        std::printf("  %-22s median %7.1f ms (budget 2000 ms), file %.1f KiB = original + %.1f KiB (%.2f KiB a balloon)\n",
                    tabela ? "with the table" : "sheet only", Mediana(czasy), rozmiar / 1024.0,
                    (rozmiar - oryginal) / 1024.0, naBalon);
        // Names a folder where the finished drawings are kept, since the temporary one is removed
        // at exit. QFile::copy does not overwrite, so a file of the same name already there stays
        // as it is.
        const QString kopia = qEnvironmentVariable("MERVO_BENCH_PDF");
        if (!kopia.isEmpty())
            QFile::copy(wynik, kopia + QLatin1Char('/') + QFileInfo(wynik).fileName());
    }
    return 0;
}
