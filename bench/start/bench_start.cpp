// The start screen with ten recent projects whose drawings are heavy PDFs:
// how long until the window is up and the list answers, what asking for a
// thumbnail costs the window (it is made on the render thread), how long
// until it is on screen, the longest pause of the event loop meanwhile, and
// for comparison what making it while waiting (Miniatura) costs.
// MERVO_BENCH_SMOKE=1: a couple of iterations and a lighter PDF.
#include "common/CiezkiRysunek.h"
#include "common/Mediana.h"
#include "settings/Konfiguracja.h"
#include "start/StartOkno.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {
double Ms(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Window made, filled and shown, its first frame painted.
void Pokaz(TOknoStartowe &okno)
{
    okno.PokazPodglad();
    okno.show();
    okno.grab(); // the first frame, as the screen would get it
    QCoreApplication::processEvents();
}

// Runs the event loop until the thumbnail is on screen; Przerwa gets the
// longest gap between two 5-ms timer ticks meanwhile (how long the window
// stood still). The loop sleeps between events as the program's does.
// Returns false after 60 s.
bool CzekajNaMiniature(TOknoStartowe &okno, double &Przerwa)
{
    QElapsedTimer t, krok;
    t.start();
    krok.start();
    Przerwa = 0;
    QEventLoop petla;
    QTimer tyk;
    tyk.setInterval(5);
    QObject::connect(&tyk, &QTimer::timeout, [&] {
        Przerwa = std::max(Przerwa, krok.nsecsElapsed() / 1e6);
        krok.restart();
        if (!okno.Podglad->pixmap().isNull() || t.elapsed() > 60000)
            petla.quit();
    });
    tyk.start();
    if (okno.Podglad->pixmap().isNull())
        petla.exec();
    return !okno.Podglad->pixmap().isNull();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    const int iteracje = dym ? 2 : 15;
    const int sciezki = dym ? 2000 : 40000;

    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    UstawFolderProgramu(temp.path());
    UstawDomyslneUstawienia();
    const QString wzor = temp.filePath(QStringLiteral("ciezki.pdf"));
    UtworzCiezkiRysunek(wzor, sciezki);
    for (int i = 1; i <= MAX_OSTATNICH; ++i) {
        const QString n = QStringLiteral("D%1").arg(i);
        const QString folder = DomyslnyKatalogDetali() + n + QLatin1Char('/');
        QDir().mkpath(folder + QStringLiteral("Measurements"));
        QFile::copy(wzor, folder + n + QStringLiteral(".pdf"));
        QFile p(folder + n + QStringLiteral(".mervo"));
        if (!p.open(QIODevice::WriteOnly))
            return 1;
        p.write("[MAIN]\r\nRYSUNEK=" + n.toUtf8() + ".pdf\r\nNAZWA=Detal " + QByteArray::number(i) + "\r\n");
        p.close();
        for (int k = 0; k < 20; ++k)
            QFile(folder + QStringLiteral("Measurements/%1.csv").arg(k)).open(QIODevice::WriteOnly);
        OstatnieProjekty.append(folder + n + QStringLiteral(".mervo"));
    }

    std::vector<double> otwarcie, zlecenie, gotowa, przerwa, strzalka, synchronicznie;
    TWatekRenderu &watek = TWatekRenderu::Wspolny();
    for (int i = 0; i < iteracje; ++i) {
        {
            TOknoStartowe okno;
            otwarcie.push_back(Ms([&] { Pokaz(okno); }));
            double p = 0;
            QElapsedTimer t;
            t.start();
            zlecenie.push_back(Ms([&] { okno.RysujMiniature(); }));
            if (!CzekajNaMiniature(okno, p))
                return 2;
            gotowa.push_back(t.nsecsElapsed() / 1e6);
            przerwa.push_back(p);
            strzalka.push_back(Ms([&] { QTest::keyClick(okno.Lista, Qt::Key_Down); }));
            if (!okno.Podglad->pixmap().isNull() || !okno.MiniaturaOczekuje())
                return 2; // the arrow must leave the thumbnail for later
        }
        watek.ZaczekajNaBezczynnosc(60000);
        synchronicznie.push_back(Ms([&] {
            if (Miniatura(wzor, 1, 480, 360).isNull())
                std::exit(3);
        }));
    }
    std::printf("Ekran startowy, %d ostatnich projektów z ciężkim PDF (%d ścieżek, A3), %d iteracji, mediany:\n",
                MAX_OSTATNICH, sciezki, iteracje);
    std::printf("  okno pokazane (lista, opis, pierwsza klatka)    %8.2f ms\n", Mediana(otwarcie));
    std::printf("  zlecenie miniatury 480 x 360 (okno nie czeka)   %8.2f ms\n", Mediana(zlecenie));
    std::printf("  miniatura na ekranie po zleceniu (wątek renderu) %7.2f ms\n", Mediana(gotowa));
    std::printf("  najdłuższy przestój okna w tym czasie           %8.2f ms\n", Mediana(przerwa));
    std::printf("  strzałka w liście (zaznaczenie i opis)          %8.2f ms\n", Mediana(strzalka));
    std::printf("  dla porównania: miniatura z czekaniem (Miniatura) %6.2f ms\n", Mediana(synchronicznie));

    // A scanned drawing: decoded at about the thumbnail's size.
    const QSize skan = dym ? QSize(2000, 1400) : QSize(7800, 5200);
    const QString jpg = temp.filePath(QStringLiteral("skan.jpg"));
    {
        QImage o(skan, QImage::Format_RGB32);
        o.fill(QColor(250, 249, 244));
        QPainter p(&o);
        p.setPen(QPen(Qt::black, 6));
        for (int x = 100; x < skan.width(); x += 150)
            p.drawLine(x, 0, skan.width() - x, skan.height());
        p.end();
        if (!o.save(jpg, "JPG", 85))
            return 1;
    }
    std::vector<double> jpgMs;
    for (int i = 0; i < iteracje; ++i)
        jpgMs.push_back(Ms([&] {
            if (Miniatura(jpg, 1, 480, 360).isNull())
                std::exit(3);
        }));
    std::printf("  miniatura skanu JPG %d x %d                  %8.2f ms\n", skan.width(), skan.height(),
                Mediana(jpgMs));
    UstawFolderProgramu(QString());
    return 0;
}
