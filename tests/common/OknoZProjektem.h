#pragma once
// The real main window with a small project of its own, for tests that
// drive it as the operator does. A test class derives from it beside
// QObject, makes S and F in init() and frees them in cleanup():
//
//   void init() { QVERIFY(ZrobOkno()); }
//   void cleanup() { ZamknijOkno(); }
//   ... Otworz({W(), W("D1*2")}); Wpisz("10\n");
#include "app/Unit1.h"
#include "common/Projekt.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PolePomiarowe.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QLocale>
#include <QWindow>
#include <QtTest>
#include <memory>

class TOknoZProjektem {
protected:
    std::unique_ptr<TSrodowiskoTestowe> S;
    std::unique_ptr<TForm1> F;
    QString Projekt;

    // What the test waits for before it starts: nothing, the window shown,
    // the window holding the keyboard, or that in a normal 1600 × 900 window.
    enum TCzekanie { czNic, czPokazane, czAktywne, czDuze };

    // A fresh test environment and main window, as every test of the window
    // starts: Polish numbers, an empty document and the settings that tie a
    // test to timing off (measuring on its own, zoom to the focused field).
    [[nodiscard]] bool ZrobOkno(TCzekanie Czekanie = czAktywne)
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        S = std::make_unique<TSrodowiskoTestowe>();
        Dokument() = TDokument();
        F = std::make_unique<TForm1>();
        PomiarAutomatyczny = false;
        AutoPowiekszanie = false;
        switch (Czekanie) {
        case czNic:
            return true;
        case czPokazane:
            return QTest::qWaitForWindowExposed(F.get());
        case czDuze:
            F->showNormal();
            F->resize(1600, 900);
            [[fallthrough]];
        case czAktywne:
            F->activateWindow();
            return QTest::qWaitForWindowActive(F.get());
        }
        return false;
    }
    void ZamknijOkno()
    {
        F.reset();
        S.reset();
    }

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
