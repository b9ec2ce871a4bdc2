// OCR of whole sheets at 300 dpi: an A3 sheet with 40 callouts and an A1
// sheet with 160, clean and as a tilted, noisy scan, on 1, 2 (the default;
// the target machine has 2 cores) and 4 worker threads. Prints
// the seconds and how many callouts were read right.
// MERVO_BENCH_SMOKE=1: one small sheet, once.
#include "recognition/Ocr.h"
#include "recognition_ocr/RysunekOcr.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QRandomGenerator>

#include <cstdio>
#include <ctime>

namespace {

// Napisy and Ramki are parallel lists: Zmierz looks for callout i inside Ramki[i], so both need
// the same length and order. The frames are in pixels of Obraz.
struct TArkusz {
    QImage Obraz;
    QList<TNapis> Napisy;
    QList<QRectF> Ramki;
};

// Callouts on a grid of cells, a quarter of them vertical, between outlines
// of parts and hatching.
TArkusz Rysuj(double mmSzer, double mmWys, int ile, quint32 ziarno)
{
    const int dpi = 300;
    // Millimetres to pixels through inches: 420 / 25.4 * 300 = 4960.6, rounded to 4961, and 297 mm
    // gives 3508.
    const QSize rozmiar(int(std::lround(mmSzer / 25.4 * dpi)), int(std::lround(mmWys / 25.4 * dpi)));
    // One seed gives the same cells and numbers on each run, so timings and hit counts can be
    // compared between runs.
    QRandomGenerator los(ziarno);
    const QStringList wzory{QStringLiteral("Ø%1 H7"), QStringLiteral("%1 ±0,1"), QStringLiteral("R%1"),
                            QStringLiteral("M%1x1,25"), QStringLiteral("%1°"), QStringLiteral("%1,5"),
                            QStringLiteral("%1 h9"), QStringLiteral("2x M%1")};
    // A cell is at least 600 x 420 pixels unless the sheet itself is smaller. A3 gives 4961 / 600
    // = 8 columns and 3508 / 420 = 8 rows, 64 cells; with 40 callouts, 24 cells are left for
    // shapes.
    const int kolumny = std::max(1, rozmiar.width() / 600), wiersze = std::max(1, rozmiar.height() / 420);
    QList<int> komorki;
    for (int i = 0; i < kolumny * wiersze; ++i)
        komorki.append(i);
    // A Fisher-Yates shuffle from the end. The bound i + 1 lets a cell stay where it is, which
    // keeps every order equally likely.
    for (int i = komorki.size() - 1; i > 0; --i)
        komorki.swapItemsAt(i, int(los.bounded(i + 1)));
    TArkusz a;
    // Callouts take the first cells of the shuffled list, one each, so no two share a cell. The
    // smaller count wins: the A6 sheet has 2 x 2 cells, so 4 of the 6 requested callouts are
    // placed.
    for (int i = 0; i < std::min<int>(ile, komorki.size()); ++i) {
        const int k = komorki[i];
        // k % kolumny is the column and k / kolumny the row; adding 0.5 moves to the middle of the
        // cell. On A3, k = 10 is column 2, row 1, with its centre at about (1550, 658).
        const QPointF srodek((k % kolumny + 0.5) * rozmiar.width() / kolumny,
                             (k / kolumny + 0.5) * rozmiar.height() / wiersze);
        // There are eight patterns and 4 divides 8, so the vertical callouts are always the
        // patterns at index 3 and 7. The font also follows the parity of i, while the choice by i
        // % 3 varies for each pattern. Adding or removing a pattern changes this pairing.
        const int kat = i % 4 == 3 ? 90 : 0;
        a.Napisy.append({wzory[i % wzory.size()].arg(6 + int(los.bounded(90))), srodek,
                         i % 3 == 0 ? 2.5 : 3.5, kat,
                         i % 2 ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans")});
    }
    a.Obraz = ArkuszZNapisami(rozmiar, a.Napisy, dpi, &a.Ramki);
    QPainter p(&a.Obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5));
    // Continues in the shuffled list where the callouts stopped, so shapes go only into cells
    // without a callout. With no cells left the loop draws nothing.
    for (int i = ile; i < komorki.size(); ++i) {
        const int k = komorki[i];
        // Leaves 60 pixels free on each side of the cell: an A3 cell of 620 x 438 holds a shape of
        // 500 x 318.
        const QRectF c((k % kolumny) * rozmiar.width() / kolumny + 60, (k / kolumny) * rozmiar.height() / wiersze + 60,
                       rozmiar.width() / kolumny - 120, rozmiar.height() / wiersze - 120);
        if (i % 3 == 0) {
            p.drawEllipse(c);
            continue;
        }
        p.drawRect(c);
        if (i % 3 == 1) {
            // The clip and the thinner pen must not reach the next shape, so both are undone by
            // restore().
            p.save();
            p.setClipRect(c);
            p.setPen(QPen(Qt::black, 2));
            // The lines rise at 45 degrees. Starting one height to the left of the frame covers
            // its upper left corner as well; the clip cuts off what sticks out.
            for (double x = c.left() - c.height(); x < c.right(); x += 30)
                p.drawLine(QPointF(x, c.bottom()), QPointF(x + c.height(), c.top()));
            p.restore();
        }
    }
    return a;
}

// On POSIX systems std::clock() adds up the processor time of all threads of the process, so with
// several workers it can exceed the elapsed seconds.
double Procesor()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

void Zmierz(const char *nazwa, const TArkusz &a, int watki, const QList<int> &katy = {0, 90, 270})
{
    TUstawieniaOcr u;
    u.Watki = watki;
    u.Katy = katy;
    // Both clocks enclose the recognition alone; matching the words to the callouts below is not
    // timed.
    const double p0 = Procesor();
    QElapsedTimer t;
    t.start();
    const TWynikOcr w = RozpoznajSlowaOcr(a.Obraz, u);
    const double s = t.nsecsElapsed() / 1e9, proc = Procesor() - p0;
    if (!w.Blad.isEmpty()) {
        std::printf("%s: %s\n", nazwa, qPrintable(w.Blad));
        return;
    }
    int dobre = 0;
    QStringList bledy;
    for (int i = 0; i < a.Napisy.size(); ++i) {
        // The frame is widened by 14 pixels, about 1.2 mm at 300 dpi, so words whose boxes stray
        // slightly past the drawn text can still be found.
        const TSlowaNapisu n =
            SlowaPrzy(w.Slowa, a.Obraz.size(), a.Ramki[i].adjusted(-14, -14, 14, 14), a.Napisy[i].Kat);
        // A callout counts only if WKierunku is set and the texts agree. Both sides go through
        // TekstBezSymboli, so whatever it drops can't cause a mismatch.
        if (n.WKierunku && TekstBezSymboli(n.Tekst) == TekstBezSymboli(a.Napisy[i].Tekst))
            ++dobre;
        else
            bledy << QStringLiteral("\"%1\" %2° read \"%3\"").arg(a.Napisy[i].Tekst).arg(a.Napisy[i].Kat).arg(n.Tekst);
    }
    std::printf("%s, %d threads: %.2f s (processor %.1f s), %d of %d callouts read right, %lld words\n", nazwa,
                watki, s, proc, dobre, int(a.Napisy.size()),
                qlonglong(w.Slowa.size()));
    if (!bledy.isEmpty())
        std::printf("  misread: %s\n", qPrintable(bledy.mid(0, 12).join(QStringLiteral(", "))));
    // Shows each result as soon as it is ready, even when the output goes to a pipe or a file,
    // since the large sheets may take long.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (FolderDanychOcr().isEmpty()) {
        std::fprintf(stderr, "no Tesseract language data\n");
        return 1;
    }
    std::printf("%d processor threads\n", QThread::idealThreadCount());
    if (qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE")) {
        Zmierz("A6 sheet", Rysuj(148, 105, 6, 1), 2);
        return 0;
    }
    const TArkusz a3 = Rysuj(420, 297, 40, 3);
    // The frames are left empty because the tilt moves the callouts; they are filled in below on a
    // copy.
    const TArkusz a3skan{JakSkan(a3.Obraz, 0.5, 5), a3.Napisy, {}};
    TArkusz a3s = a3skan;
    // The angle must equal the one given to JakSkan, otherwise the frames miss the text. Appending
    // in the order of a3.Ramki keeps frame i with callout i.
    for (const QRectF &r : a3.Ramki)
        a3s.Ramki.append(ObrotSkanu(a3.Obraz.size(), 0.5).mapRect(r));
    Zmierz("A3 sheet 4961 x 3508", a3, 1);
    Zmierz("A3 sheet 4961 x 3508", a3, 2);
    Zmierz("A3 sheet 4961 x 3508", a3, 4);
    Zmierz("A3 scan, 0.5 degree tilt, noise", a3s, 2);
    // Compared with the straight A3 sheet on 2 threads, this line shows what two more reading
    // angles cost.
    Zmierz("A3 sheet, also read at 30 and 330 degrees", a3, 2, {0, 90, 270, 30, 330});
    const TArkusz a1 = Rysuj(841, 594, 160, 4);
    Zmierz("A1 sheet 9933 x 7016", a1, 2);
    Zmierz("A1 sheet 9933 x 7016", a1, 4);
    return 0;
}
