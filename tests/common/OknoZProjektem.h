#pragma once
// The real main window with a small project of its own, for tests that
// drive it as the operator does. A test class derives from it beside
// QObject, creates S and F in init() and frees them in cleanup():
//
//   class TestX : public QObject, TOknoZProjektem { ... Otworz({W(), W("D1*2")}); Wpisz("10\n"); }
#include "app/Unit1.h"
#include "common/Projekt.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PolePomiarowe.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QWindow>
#include <QtTest>
#include <memory>

class TOknoZProjektem {
protected:
    std::unique_ptr<TSrodowiskoTestowe> S;
    std::unique_ptr<TForm1> F;
    QString Projekt;

    // Writes the part "Wałek" with these dimensions and opens it in F.
    void Otworz(const QList<TWymiarTestowy> &wymiary)
    {
        Projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), wymiary);
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QVERIFY(wymiary.isEmpty() || F->edit_pomiar[1]);
    }
    // Types like a keyboard into the window: "\n" is the main Enter, "\r"
    // the keypad Enter; the keys reach whichever box has the focus.
    void Wpisz(const QString &tekst)
    {
        QWindow *okno = F->windowHandle();
        for (QChar c : tekst) {
            if (c == QLatin1Char('\n'))
                QTest::keyClick(okno, Qt::Key_Return);
            else if (c == QLatin1Char('\r'))
                QTest::keyClick(okno, Qt::Key_Enter, Qt::KeypadModifier);
            else
                QTest::keyClick(okno, c.toLatin1());
        }
    }
    // The number of the entry box that has the focus, 0 for none.
    static int Fokus()
    {
        auto *p = qobject_cast<TPolePomiarowe *>(QApplication::focusWidget());
        return p ? p->Tag : 0;
    }
};
