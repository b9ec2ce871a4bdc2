// One caliper reading through the real main window: from the Enter key
// event on a measurement box of a complete 15-dimension part (drawing open)
// to the result file renamed into place and the focus in the next box.
// Painting happens between readings and is not timed.
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PolePomiarowe.h"
#include "project/Dokument.h"
#include "project/SystemPlikow.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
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
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const int n = smoke ? 20 : 1500;

    TSrodowiskoTestowe s(true);
    QByteArray projekt = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=W15.jpg\r\nNAZWA=Korpus łożyska\r\n";
    for (int nr = 1; nr <= 15; ++nr) {
        projekt += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4,5\r\nTOL_MINUS=0,05\r\nTOL_PLUS=0,1\r\n"
                                  "OPIS=Ø%1 otwór\r\n")
                       .arg(nr)
                       .arg(0.1 + 0.055 * nr)
                       .arg(0.2 + 0.04 * nr)
                       .arg(10 + nr)
                       .toUtf8();
        if (nr == 5)
            projekt += "OBLICZANY=1\r\nCALC=D1+D2-D3/2\r\n";
        if (nr == 12)
            projekt += "OBLICZANY=1\r\nCALC=D5+D11/10\r\n";
    }
    const QString plik = s.Plik("Parts/W15/W15.mervo", projekt);
    QImage rys(3000, 2100, QImage::Format_RGB32);
    rys.fill(Qt::white);
    rys.save(s.Biblioteka() + QStringLiteral("W15/W15.jpg"), "JPG");

    TDialogiTestowe dialogi; // any message box would be a failure
    TForm1 okno;
    PomiarAutomatyczny = false;
    AutoPowiekszanie = false;
    SygnalNOK = SygnalOK = false;
    okno.activateWindow();
    okno.OtworzProjekt(plik, QString());
    okno.PanelRysunek->PrzeskalujTeraz();
    QCoreApplication::processEvents();

    // Boxes 1..14 that take readings (5 and 12 are computed, 15 is the last).
    std::vector<int> pola;
    for (int nr = 1; nr <= 14; ++nr)
        if (!Dokument().Obliczany[nr])
            pola.push_back(nr);
    auto nastepne = [&](int nr) {
        for (int k = nr + 1; k <= 15; ++k)
            if (!Dokument().Obliczany[k])
                return k;
        return 0;
    };
    // A complete part first: every further Enter rewrites its file.
    for (int nr = 1; nr <= 15; ++nr)
        if (!Dokument().Obliczany[nr]) {
            okno.edit_pomiar[nr]->setFocus();
            Wpisz(okno.edit_pomiar[nr], QString::number(10 + nr) + QStringLiteral(",52"));
            Enter(okno.edit_pomiar[nr]);
        }
    const QString wynik = Dokument().FPlikPomiaru;
    if (wynik.isEmpty() || !QFileInfo::exists(wynik)) {
        std::printf("no result file\n");
        return 1;
    }

    // One run of n readings over the boxes; false when a step went wrong.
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
            || (zPlikiem && Dokument().FPlikPomiaru != wynik) || (!zPlikiem && !Dokument().FPlikPomiaru.isEmpty())) {
            std::printf("reading %d: focus or file wrong\n", i);
            return false;
        }
        czasy.push_back(ns);
        QCoreApplication::processEvents(); // painting, untimed
    }
    return true;
    };
    auto drukuj = [](const char *nazwa, const std::vector<qint64> &czasy) {
        std::printf("%-44s median %7.3f ms   p10 %7.3f ms   p90 %7.3f ms   max %7.3f ms   (n = %zu)\n", nazwa,
                    Percentyl(czasy, 0.5), Percentyl(czasy, 0.1), Percentyl(czasy, 0.9), Percentyl(czasy, 1.0),
                    czasy.size());
    };
    std::vector<qint64> calosc, bezSynchronizacjiFolderu, bezPliku;
    if (!przebieg(calosc, true))
        return 1;
    // The same with the folder left unsynced, as saves were before: what
    // making the new name survive a power cut costs.
    struct TBezSynchronizacjiFolderu : TSystemPlikow {
        bool SynchronizujFolder(const QString &, QString *) override { return true; }
    } bezFolderu;
    UstawSystemPlikow(&bezFolderu);
    const bool dobrze = przebieg(bezSynchronizacjiFolderu, true);
    UstawSystemPlikow(nullptr);
    if (!dobrze)
        return 1;
    // The same readings on an incomplete part: everything but the file write.
    okno.ZerujPomiar();
    if (!przebieg(bezPliku, false))
        return 1;
    std::printf("Enter on a box of a 15-dimension part, drawing open:\n");
    drukuj("  complete: file in place, focus in next box", calosc);
    drukuj("  complete, folder not synced (for comparison)", bezSynchronizacjiFolderu);
    drukuj("  incomplete part (no file written)", bezPliku);
    Dokument().FPlikIni.clear(); // nothing to ask at close
    return 0;
}
