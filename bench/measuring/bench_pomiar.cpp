// One caliper reading through the real main window: from the Enter key
// event on a measurement box of a complete part (drawing open) to the
// result file renamed into place and the focus in the next box, for parts
// of 15, 50 and 999 dimensions. Painting happens between readings and is
// not timed. Then the 15-dimension part with no stored results and with
// 20,000 of them in its folder: a reading must cost the same whatever the
// part's history. Then the same on a part whose library is on a network
// share (a seam below the file system standing in): local, slow (2 ms a
// call, 40 ms a sync) and gone (every call hangs), and how long the waiting
// parts take to reach the folder once it is back; the same on a real share
// (a FUSE pass-through, every call of the program meeting it) where one can
// be mounted. Last, projects of 15, 50 and 999 dimensions on a heavy A1
// drawing: how long opening it keeps the window busy, against when the
// sharp drawing arrives.
#include "app/Unit1.h"
#include "common/CzekanieWidoku.h"
#include "common/DialogiTestowe.h"
#include "common/ProjektLaw.h"
#include "common/SrodowiskoTestowe.h"
#include "common/SystemUdzialu.h"
#include "common/UdzialFuse.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/PolePomiarowe.h"
#include "project/Dokument.h"
#include "project/SystemPlikow.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"
#include "view/RysunekSegmentow.h"
#include "view/WatekRenderu.h"
#include "stats/MonitorAlarmu.h"
#include "stats/StatystykaForm1.h"
#include "store/MagazynWynikow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

namespace {
double Percentyl(std::vector<qint64> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))] / 1e6;
}

void Wpisz(QWidget *pole, const QString &tekst)
{
    for (QChar c : tekst) {
        QKeyEvent k(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(pole, &k);
    }
}

void Enter(QWidget *pole)
{
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(pole, &k);
}

void Drukuj(const char *nazwa, const std::vector<qint64> &czasy)
{
    std::printf("%-44s median %7.3f ms   p10 %7.3f ms   p90 %7.3f ms   max %7.3f ms   (n = %zu)\n", nazwa,
                Percentyl(czasy, 0.5), Percentyl(czasy, 0.1), Percentyl(czasy, 0.9), Percentyl(czasy, 1.0),
                czasy.size());
}

// `Ile` results of the part `Plik` stored a minute apart before today, as
// the program writes them.
bool Historia(const QString &Plik, int Ile)
{
    const QString folder = FolderPomiarowProjektu(Plik);
    if (!QDir().mkpath(folder))
        return false;
    QDateTime czas = QDateTime::currentDateTime().addSecs(-60LL * Ile - 86400);
    for (int k = 0; k < Ile; ++k) {
        czas = czas.addSecs(60);
        QVector<TWynik> w;
        QStringList opisy;
        for (int nr = 1; nr <= 15; ++nr) {
            TWynik r;
            r.Nr = nr;
            r.Nominal = 10.5 + nr;
            r.TolMinus = 0.05;
            r.TolPlus = 0.1;
            r.Wartosc = r.Nominal + 0.001 * (k % 7);
            r.OK = true;
            w.append(r);
            opisy.append(QStringLiteral("Ø%1 otwór").arg(nr));
        }
        const QString tekst = TekstPlikuWyniku({NazwaDetalu(Plik), QString(), QString(), czas, "OK"}, w, opisy);
        QFile f(WolnaNazwaPlikuPomiaru(folder, NazwaDetalu(Plik), czas));
        if (!f.open(QIODevice::WriteOnly) || f.write("\xEF\xBB\xBF" + tekst.toUtf8()) < 0)
            return false;
    }
    return true;
}

// Readings on a part of `ile` dimensions; false when a step went wrong.
// `ZBaza`: the results database runs as in the program, with a server
// set that never answers (a blackholed address). `Wyniki`: results of the
// part already in its folder. `NaUdziale`: the library on a share, `Fuse`
// a real one.
bool Pomiary(int ile, int n, bool ZBaza = false, int Wyniki = -1, bool NaUdziale = false, bool Fuse = false)
{
    Dokument() = TDokument();
    TSrodowiskoTestowe s(true);
    std::unique_ptr<TUdzialFuse> fuse;
    if (Fuse) {
        fuse = std::make_unique<TUdzialFuse>(s.Program() + QStringLiteral("serwer/"), s.Biblioteka());
        if (!fuse->Dziala()) {
            std::printf("FUSE share not measured: %s\n", qPrintable(fuse->Powod()));
            return true;
        }
    }
    const QString nazwa = QStringLiteral("W%1").arg(ile);
    const QString plik = s.Plik(QStringLiteral("Parts/%1/%1.mervo").arg(nazwa), ProjektLaw(ile, nazwa + ".jpg"));
    QImage rys(3000, 2100, QImage::Format_RGB32);
    rys.fill(Qt::white);
    rys.save(s.Biblioteka() + nazwa + QLatin1Char('/') + nazwa + QStringLiteral(".jpg"), "JPG");
    if (Wyniki > 0 && !Historia(plik, Wyniki)) {
        std::printf("stored results not made\n");
        return false;
    }

    std::unique_ptr<TSystemUdzialu> udzial;
    if (NaUdziale) {
        if (!fuse)
            udzial = std::make_unique<TSystemUdzialu>(s.Biblioteka());
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS); // as in the program
    }
    auto spowolnij = [&](int wywolanie, int synchronizacja) {
        return fuse ? fuse->Spowolnij(wywolanie, synchronizacja) : (udzial->Spowolnij(wywolanie, synchronizacja), true);
    };
    auto odlacz = [&](int ms) { return fuse ? fuse->Odlacz(ms) : (udzial->Odlacz(ms), true); };
    auto przywroc = [&] { return fuse ? fuse->Przywroc() : (udzial->Przywroc(), true); };
    TDialogiTestowe dialogi; // any message box would be a failure
    TForm1 okno;
    PomiarAutomatyczny = false;
    AutoPowiekszanie = false;
    SygnalNOK = SygnalOK = false;
    okno.resize(1100, 700);
    okno.activateWindow();
    if (ZBaza) {
        SerwerBazy = QStringLiteral("10.255.255.1");
        NazwaBazy = UzytkownikBazy = QStringLiteral("mervo");
        UruchomMagazynWynikow(s.Program() + QStringLiteral("dane/wyniki.sqlite"));
    }
    struct TKoniec {
        bool Baza;
        ~TKoniec()
        {
            if (Baza)
                ZatrzymajMagazynWynikow();
        }
    } koniec{ZBaza};
    okno.OtworzProjekt(plik, QString());
    okno.PanelRysunek->PrzeskalujTeraz();
    QCoreApplication::processEvents();
    // The newest results are read on a worker as the project opens.
    if (TMonitorAlarmu *m = MonitorAlarmu(okno); m && !m->Zaczekaj(60000)) {
        std::printf("stored results not read\n");
        return false;
    }
    if (Dokument().pozycja_max != ile) {
        std::printf("%d dimensions loaded of %d\n", Dokument().pozycja_max, ile);
        return false;
    }

    // Boxes that take readings, all but the last measured one, which would
    // send the focus out of the boxes.
    std::vector<int> pola;
    for (int nr = 1; nr <= ile; ++nr)
        if (!Dokument().Obliczany[nr])
            pola.push_back(nr);
    pola.pop_back();
    auto nastepne = [&](int nr) {
        for (int k = nr + 1; k <= ile; ++k)
            if (!Dokument().Obliczany[k])
                return k;
        return 0;
    };
    // A complete part first: every further Enter rewrites its file.
    for (int nr = 1; nr <= ile; ++nr)
        if (!Dokument().Obliczany[nr]) {
            okno.edit_pomiar[nr]->setFocus();
            Wpisz(okno.edit_pomiar[nr], QString::number(10 + nr) + QStringLiteral(",52"));
            Enter(okno.edit_pomiar[nr]);
        }
    const QString wynik = Dokument().FPlikPomiaru;
    if (wynik.isEmpty() || !QFileInfo::exists(wynik)) {
        std::printf("no result file\n");
        return false;
    }

    // One run of n readings over the boxes.
    auto przebieg = [&](std::vector<qint64> &czasy, bool zPlikiem) {
        czasy.reserve(n);
        QElapsedTimer t;
        for (int i = 0; i < n; ++i) {
            const int nr = pola[size_t(i) % pola.size()];
            TPolePomiarowe *pole = okno.edit_pomiar[nr];
            pole->setFocus();
            QCoreApplication::processEvents();
            Wpisz(pole, QString::number(10 + nr) + (i % 3 == 0 ? QStringLiteral(",7") : QStringLiteral(",51")));
            t.start();
            Enter(pole);
            const qint64 ns = t.nsecsElapsed();
            if (QApplication::focusWidget() != okno.edit_pomiar[nastepne(nr)]
                || (zPlikiem && Dokument().FPlikPomiaru != wynik)
                || (!zPlikiem && !Dokument().FPlikPomiaru.isEmpty())) {
                std::printf("reading %d: focus or file wrong\n", i);
                return false;
            }
            czasy.push_back(ns);
            QCoreApplication::processEvents(); // painting, untimed
        }
        return true;
    };
    std::vector<qint64> calosc, bezSynchronizacjiFolderu, bezSynchronizacji, bezPliku;
    if (!przebieg(calosc, true))
        return false;
    if (NaUdziale) {
        std::vector<qint64> wolny, nieobecny;
        bool dobrze = spowolnij(2, 40);
        dobrze = dobrze && przebieg(wolny, true);
        dobrze = przywroc() && dobrze;
        dobrze = dobrze && PisarzWynikow().ZaczekajNaOproznienie(60000);
        dobrze = dobrze && odlacz(600000);
        dobrze = dobrze && przebieg(nieobecny, true);
        const int czekajace = PisarzWynikow().Czekajace();
        QElapsedTimer t;
        t.start();
        dobrze = przywroc() && dobrze;
        dobrze = dobrze && PisarzWynikow().ZaczekajNaOproznienie(60000);
        const double wyslane = t.nsecsElapsed() / 1e6;
        udzial.reset();
        if (!dobrze) {
            std::printf("a save on the share went wrong\n");
            return false;
        }
        std::printf("Enter on a box of a %d-dimension part, its library on a %s, window 1100 x 700:\n", ile,
                    fuse ? "FUSE share" : "share (seam below the file system)");
        Drukuj("  share local", calosc);
        Drukuj("  share slow (2 ms a call, 40 ms a sync)", wolny);
        Drukuj("  share gone (every call hangs)", nieobecny);
        std::printf("  %d waiting part(s) in the folder %.1f ms after the share is back\n", czekajace, wyslane);
        Dokument().FPlikIni.clear();
        return true;
    }
    // The same with the folder left unsynced, as saves were before: what
    // making the new name survive a power cut costs.
    struct TBezSynchronizacjiFolderu : TSystemPlikow {
        bool SynchronizujFolder(const QString &, QString *) override { return true; }
    } bezFolderu;
    UstawSystemPlikow(&bezFolderu);
    bool dobrze = przebieg(bezSynchronizacjiFolderu, true);
    // And with no sync at all: the program's own work, the file written
    // into the page cache; what is left of the first figure is the disk.
    struct TBezSynchronizacji : TBezSynchronizacjiFolderu {
        bool SynchronizujDane(int, QString *) override { return true; }
    } bezDysku;
    UstawSystemPlikow(&bezDysku);
    dobrze = dobrze && przebieg(bezSynchronizacji, true);
    UstawSystemPlikow(nullptr);
    if (!dobrze)
        return false;
    // The same readings on an incomplete part: everything but the file write.
    okno.ZerujPomiar();
    if (!przebieg(bezPliku, false))
        return false;
    std::printf("Enter on a box of a %d-dimension part, drawing open, window 1100 x 700%s%s:\n", ile,
                ZBaza ? ", results database on, server not answering" : "",
                Wyniki < 0 ? "" : qPrintable(QStringLiteral(", %1 stored results of the part").arg(Wyniki)));
    Drukuj("  complete: file in place, focus in next box", calosc);
    Drukuj("  complete, folder not synced (for comparison)", bezSynchronizacjiFolderu);
    Drukuj("  complete, nothing synced (program's own work)", bezSynchronizacji);
    Drukuj("  incomplete part (no file written)", bezPliku);
    Dokument().FPlikIni.clear(); // nothing to ask at close
    return true;
}

// Opening a project of `ile` dimensions whose drawing is a heavy A1 sheet:
// the window is usable (fields made, focus in D1) when OtworzProjekt
// returns; the sharp drawing comes later from the render thread.
bool Otwarcie(bool smoke, int ile)
{
    Dokument() = TDokument();
    TSrodowiskoTestowe s(true);
    const QString plik = s.Plik(QStringLiteral("Parts/A1/A1.mervo"), ProjektLaw(ile, QStringLiteral("A1.pdf")));
    const long long segmenty = UtworzRysunekSegmentow(s.Biblioteka() + QStringLiteral("A1/A1.pdf"),
                                                      smoke ? 20000 : 200000);
    TDialogiTestowe dialogi;
    TForm1 okno;
    AutoPowiekszanie = false;
    okno.resize(1100, 700);
    okno.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    okno.OtworzProjekt(plik, QString());
    const double otwarte = t.nsecsElapsed() / 1e6;
    const bool gotowe = Dokument().pozycja_max == ile && okno.edit_pomiar[ile]
        && QApplication::focusWidget() == okno.edit_pomiar[1] && !okno.PanelRysunek->Ostry();
    okno.PanelRysunek->PrzeskalujTeraz();
    QCoreApplication::processEvents();
    const double pierwszaKlatka = t.nsecsElapsed() / 1e6;
    const bool ostry = ZaczekajNaOstry(*okno.PanelRysunek, 120000);
    const double ostryPo = t.nsecsElapsed() / 1e6;
    ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 120000);
    std::printf("Opening a %d-dimension project on an A1 sheet of %lld path segments, window 1100 x 700:\n", ile,
                segmenty);
    std::printf("  OtworzProjekt returned (fields, focus in D1)   %8.1f ms%s\n", otwarte,
                gotowe ? "" : "   (drawing already sharp or fields missing!)");
    std::printf("  first frame composed (window busy until here)  %8.1f ms\n", pierwszaKlatka);
    std::printf("  sharp drawing from the render thread           %8.1f ms%s\n", ostryPo, ostry ? "" : " (timed out)");
    Dokument().FPlikIni.clear();
    return gotowe && ostry;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const int n = smoke ? 20 : 1500;
    // MERVO_BENCH_WYMIARY=999: the readings on a part of that size alone.
    if (const int tylko = qEnvironmentVariableIntValue("MERVO_BENCH_WYMIARY"); tylko > 0)
        return Pomiary(std::min(tylko, LIMIT_WYMIAROW), smoke ? 20 : 400) ? 0 : 1;
    for (int ile : {15, 50, 999})
        if (!Pomiary(ile, ile > 50 && !smoke ? 400 : n))
            return 1;
    if (!Pomiary(15, n, true))
        return 1;
    // Each reading of a complete part rewrites its file and is judged for
    // the trend alarm.
    for (int wyniki : {0, smoke ? 2000 : 20000})
        if (!Pomiary(15, smoke ? 20 : 300, false, wyniki))
            return 1;
    for (bool fuse : {false, true})
        if (!Pomiary(15, smoke ? 20 : 300, false, -1, true, fuse))
            return 1;
    for (int ile : {15, 50, 999})
        if (!Otwarcie(smoke, ile))
            return 1;
    return 0;
}
