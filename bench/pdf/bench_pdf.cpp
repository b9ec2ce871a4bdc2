// Cost of TPdfRysunek::RenderujObszar against a bare Qt PDF render of the same
// window in the same run: a 1500 x 840 view of a heavy vector drawing at
// zoom 1, 2 and 8 (zoom 1 = the whole sheet fitted into the view).
// MERVO_BENCH_SMOKE=1: a couple of iterations only.
// MERVO_BENCH_PNG=<folder>: also saves the drawing and the rendered windows there.
#include "common/CiezkiRysunek.h"
#include "common/Mediana.h"
#include "view/PdfRender.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int BW = 1500;
constexpr int BH = 840;
constexpr int LICZBA_SCIEZEK = 30000;
constexpr int LICZBA_SCIEZEK_DYM = 2000; // smoke run: only that it works

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    const QString folderPng = qEnvironmentVariable("MERVO_BENCH_PNG");
    const int iteracje = dym ? 2 : 11;

    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const QString plik = temp.filePath(QStringLiteral("ciezki.pdf"));
    const int sciezki = UtworzCiezkiRysunek(plik, dym ? LICZBA_SCIEZEK_DYM : LICZBA_SCIEZEK);
    if (!folderPng.isEmpty())
        QFile::copy(plik, QDir(folderPng).filePath(QStringLiteral("ciezki.pdf")));

    TPdfRysunek rysunek;
    try {
        rysunek.Otworz(plik);
    } catch (const EPdfBlad &e) {
        std::fprintf(stderr, "%s\n", e.Komunikat.toLocal8Bit().constData());
        return 1;
    }
    QPdfDocument qt;
    qt.load(plik);
    if (qt.status() != QPdfDocument::Status::Ready)
        return 1;

    const double szer = rysunek.SzerokoscPt(), wys = rysunek.WysokoscPt();
    const double k = std::min(BW / szer, BH / wys);
    std::printf("Rysunek: %d ścieżek, %.0f x %.0f pt, %lld KiB; okno %d x %d; %d iteracji\n", sciezki, szer, wys,
                QFileInfo(plik).size() / 1024, BW, BH, iteracje);
    std::printf("%-6s %-13s %14s %14s %10s %9s\n", "zoom", "strona [px]", "RenderujObszar", "Qt PDF", "stosunek",
                "narzut");

    const QColor tlo(0xF1, 0xF1, 0xF1);
    for (int zoom : {1, 2, 8}) {
        const int w = qRound(szer * k * zoom), h = qRound(wys * k * zoom);
        const int x = (BW - w) / 2, y = (BH - h) / 2;
        // The same window, clipped to the bitmap, straight from Qt PDF.
        const int l = std::max(x, 0), t = std::max(y, 0);
        const int r = std::min(x + w, BW), b = std::min(y + h, BH);
        QPdfDocumentRenderOptions opcje;
        opcje.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
        opcje.setScaledSize(QSize(w, h));
        opcje.setScaledClipRect(QRect(l - x, t - y, r - l + 1, b - t + 1)); // as the module passes it

        QImage bmp, surowy;
        rysunek.RenderujObszar(bmp, BW, BH, x, y, w, h, tlo); // warm-up
        surowy = qt.render(0, QSize(r - l, b - t), opcje);
        std::vector<double> czasy, czasyQt;
        QElapsedTimer zegar;
        for (int i = 0; i < iteracje; ++i) {
            // Alternate the order so neither side always runs on a warm cache.
            for (int strona = 0; strona < 2; ++strona) {
                if ((strona == 0) == (i % 2 == 0)) {
                    zegar.start();
                    rysunek.RenderujObszar(bmp, BW, BH, x, y, w, h, tlo);
                    czasy.push_back(zegar.nsecsElapsed() / 1e6);
                } else {
                    zegar.start();
                    surowy = qt.render(0, QSize(r - l, b - t), opcje);
                    czasyQt.push_back(zegar.nsecsElapsed() / 1e6);
                }
            }
        }
        const double m = Mediana(czasy), mq = Mediana(czasyQt);
        // Overhead as the median of paired differences: steadier than the
        // difference of the medians on a busy machine.
        std::vector<double> roznice;
        for (size_t i = 0; i < czasy.size(); ++i)
            roznice.push_back(czasy[i] - czasyQt[i]);
        std::printf("%-6d %-13s %11.1f ms %11.1f ms %10.3f %6.1f ms\n", zoom,
                    QStringLiteral("%1 x %2").arg(w).arg(h).toLatin1().constData(), m, mq, m / mq, Mediana(roznice));
        if (!folderPng.isEmpty()) {
            bmp.save(QDir(folderPng).filePath(QStringLiteral("okno_zoom%1.png").arg(zoom)));
            surowy.save(QDir(folderPng).filePath(QStringLiteral("qt_zoom%1.png").arg(zoom)));
        }
    }
    return 0;
}
