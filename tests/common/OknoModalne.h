#pragma once
// Driving a modal window from a test: the window's exec() blocks the test,
// so the steps run from the event loop once the window is up.
//
//   NaOknieModalnym<TOknoUstawien>([](TOknoUstawien *o) { ... });
//   F->MenuUstawienia->trigger();   // shows the window modally
#include "ui/Przycisk.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

// Runs `f` on the modal window of class Okno once it is shown (waiting for
// it up to 2 s); a window still open afterwards is rejected so a failing
// test cannot hang.
template <class Okno>
void NaOknieModalnym(std::function<void(Okno *)> f, int proby = 200)
{
    QTimer::singleShot(proby == 200 ? 0 : 10, [f, proby] {
        auto *okno = qobject_cast<Okno *>(QApplication::activeModalWidget());
        if (!okno && proby > 0)
            return NaOknieModalnym<Okno>(f, proby - 1);
        QVERIFY(okno);
        f(okno);
        if (okno->isVisible())
            QTimer::singleShot(0, okno, [okno] {
                if (okno->isVisible())
                    okno->reject();
            });
    });
}

// The `ktory`-th button (from 0) of the window with this caption.
inline TPrzycisk *Przycisk(QWidget *okno, const QString &tekst, int ktory = 0)
{
    for (TPrzycisk *p : okno->findChildren<TPrzycisk *>())
        if (p->text() == tekst && ktory-- == 0)
            return p;
    return nullptr;
}

// While it lives, no modal window stays open longer than `ms`: one that does
// is closed and fails the running test. A key that lands in the wrong place
// and opens a window then costs seconds, not the QtTest watchdog's 5 minutes.
class TStrazOkienModalnych {
public:
    explicit TStrazOkienModalnych(int ms = 3000) : FLimit(ms)
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Sprawdz(); });
        FTimer.start();
    }
    TStrazOkienModalnych(const TStrazOkienModalnych &) = delete;
    TStrazOkienModalnych &operator=(const TStrazOkienModalnych &) = delete;

private:
    void Sprawdz()
    {
        QWidget *okno = QApplication::activeModalWidget();
        if (okno != FOkno) {
            FOkno = okno;
            FCzas.start();
            return;
        }
        if (!okno || FCzas.elapsed() < FLimit)
            return;
        QTest::qFail(qPrintable(QStringLiteral("a modal window (%1, \"%2\") stayed open over %3 ms")
                                    .arg(QString::fromLatin1(okno->metaObject()->className()),
                                         okno->windowTitle())
                                    .arg(FLimit)),
                     __FILE__, __LINE__);
        FOkno = nullptr;
        if (auto *d = qobject_cast<QDialog *>(okno))
            d->reject();
        else
            okno->close();
    }

    QTimer FTimer;
    QPointer<QWidget> FOkno;
    QElapsedTimer FCzas;
    int FLimit;
};
