#pragma once
// Tests and benchmarks wait for the drawing here: the events are processed
// by the waiting test, never by the program itself.
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Processes events until Gotowe() holds (with `Dwakroc` also after one
// more round of events: the last answer delivered), or Ms elapse; true
// when it held.
inline bool CzekajNaWidok(const std::function<bool()> &Gotowe, int Ms, bool Dwakroc)
{
    QElapsedTimer zegar;
    zegar.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (Gotowe()) {
            if (!Dwakroc)
                return true;
            QCoreApplication::processEvents();
            if (Gotowe())
                return true;
        }
        if (zegar.elapsed() > Ms)
            return false;
        QThread::msleep(1);
    }
}

// The render thread has nothing running or waiting, its answers delivered.
inline bool ZaczekajNaBezczynnosc(TWatekRenderu &Watek, int Ms)
{
    return CzekajNaWidok([&Watek] { return Watek.Bezczynny(); }, Ms, true);
}

// The panel shows the drawing sharp.
inline bool ZaczekajNaOstry(TPanelRysunku &Panel, int Ms = 10000)
{
    return CzekajNaWidok([&Panel] { return Panel.Ostry(); }, Ms, false);
}
