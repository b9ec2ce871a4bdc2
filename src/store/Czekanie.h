#pragma once
// The window waits for a thread's work in a loop of its own, responsive.
#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs a local event loop until Gotowe() holds, looking every few
// milliseconds: a call posted from another thread was seen to wait, in a
// loop nested inside a dialog's, until the dialog closed.
inline void CzekajAz(const std::function<bool()> &Gotowe,
                     QEventLoop::ProcessEventsFlags Flagi = QEventLoop::AllEvents)
{
    if (Gotowe())
        return;
    QEventLoop petla;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, &petla, [&] {
        if (Gotowe())
            petla.quit();
    });
    zegar.start(5);
    petla.exec(Flagi);
}
