// Start-up of the program itself: from the exec of build/mervo until its
// first window is mapped on an X server (Xvfb, MapNotify seen by a client
// watching the root window), median of 7 after one warm-up run. Timed in
// turn with a bare Qt window (bench_start_okno), the floor on this machine,
// and with MERVO_BENCH_POROWNAJ=<another build's mervo> beside it if given.
// Then the start screen with ten recent projects whose drawings are heavy PDFs:
// how long until the window is up and the list answers, what asking for a
// thumbnail costs the window (it is made on the render thread), how long
// until it is on screen, the longest pause of the event loop meanwhile, and
// for comparison what making it while waiting (Miniatura) costs.
// MERVO_BENCH_SMOKE=1: a couple of iterations and a lighter PDF.
#include "common/CiezkiRysunek.h"
#include "common/CzekanieWidoku.h"
#include "common/Mediana.h"
#include "settings/Konfiguracja.h"
#include "start/StartOkno.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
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

#ifdef MERVO_BENCH_XCB
#include <poll.h>
#include <xcb/xcb.h>
#endif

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
#ifdef MERVO_BENCH_XCB
// Milliseconds from the exec of the program until a top-level window of the
// X server is mapped; negative on failure. The program runs in its own
// folder (settings beside it) with no arguments, as started from the menu.
double CzasDoOkna(xcb_connection_t *x, const QString &program, const QProcessEnvironment &env)
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(x))
        free(e); // left from an earlier run
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    double wynik = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (wynik < 0 && t.elapsed() < 20000) {
        xcb_generic_event_t *e = xcb_poll_for_event(x);
        if (!e) {
            if (xcb_connection_has_error(x))
                break;
            poll(&fd, 1, 50);
            continue;
        }
        if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY)
            wynik = t.nsecsElapsed() / 1e6;
        free(e);
    }
    p.kill();
    p.waitForFinished(10000);
    return wynik;
}

// Starts Xvfb and measures; prints why not when it cannot.
void ZmierzStartProgramu(bool Dym)
{
    const QString build = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || !QFile::exists(build + "mervo")) {
        std::printf("Start programu: pominięty (brak Xvfb albo programu mervo)\n");
        return;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return;
    const QString program = folder.filePath(QStringLiteral("mervo"));
    for (const char *plik : {"mervo", "libpdfium.so", "libmervo_dzwiek.so"})
        QFile::copy(build + plik, folder.filePath(QString::fromLatin1(plik)));
    QFile::setPermissions(program, QFile::permissions(build + "mervo"));

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    QString ekran;
    QElapsedTimer t;
    t.start();
    while (ekran.isEmpty() && t.elapsed() < 10000 && xvfb.state() != QProcess::NotRunning) {
        xvfb.waitForReadyRead(100);
        ekran = QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed();
    }
    if (ekran.isEmpty()) {
        std::printf("Start programu: pominięty (Xvfb nie wystartował)\n");
        return;
    }
    ekran.prepend(QLatin1Char(':'));
    xcb_connection_t *x = xcb_connect(ekran.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(x)) {
        std::printf("Start programu: pominięty (brak połączenia z %s)\n", qPrintable(ekran));
        xcb_disconnect(x);
        return;
    }
    const xcb_window_t korzen = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, korzen, XCB_CW_EVENT_MASK, &maska);
    xcb_flush(x);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), ekran);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), folder.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    QDir().mkpath(folder.filePath(QStringLiteral("run")));
    QFile::setPermissions(folder.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("run")));
    struct TProgram {
        const char *Opis;
        QString Sciezka;
        std::vector<double> Czasy;
    };
    std::vector<TProgram> programy{{"Start programu", program, {}},
                                   {"Gołe okno Qt (podłoga)", build + QStringLiteral("bench_start_okno"), {}}};
    const QString inny = qEnvironmentVariable("MERVO_BENCH_POROWNAJ");
    if (!inny.isEmpty())
        programy.push_back({"Program do porównania", inny, {}});
    const int rundy = Dym ? 1 : 7;
    for (TProgram &p : programy)
        if (QFile::exists(p.Sciezka))
            CzasDoOkna(x, p.Sciezka, env); // warm-up: files in the page cache, settings made
    // In turn, so that a change in the machine's load falls on each alike.
    for (int i = 0; i < rundy; ++i)
        for (TProgram &p : programy) {
            if (!QFile::exists(p.Sciezka))
                continue;
            const double ms = CzasDoOkna(x, p.Sciezka, env);
            if (ms >= 0)
                p.Czasy.push_back(ms);
        }
    for (const TProgram &p : programy) {
        if (p.Czasy.empty()) {
            std::printf("%s: okno się nie pokazało\n", p.Opis);
            continue;
        }
        std::printf("%s (exec → pierwsze okno zmapowane, Xvfb, mediana z %d): %8.2f ms (min %.2f, max %.2f)\n", p.Opis,
                    int(p.Czasy.size()), Mediana(p.Czasy), *std::min_element(p.Czasy.begin(), p.Czasy.end()),
                    *std::max_element(p.Czasy.begin(), p.Czasy.end()));
    }
    xcb_disconnect(x);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}
#else
void ZmierzStartProgramu(bool)
{
    std::printf("Start programu: pominięty (zbudowany bez xcb)\n");
}
#endif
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
    ZmierzStartProgramu(dym);
    if (qEnvironmentVariableIntValue("MERVO_BENCH_TYLKO_START") == 1)
        return 0;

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
        ZaczekajNaBezczynnosc(watek, 60000);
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
