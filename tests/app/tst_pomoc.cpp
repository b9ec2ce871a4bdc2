// The real main window: window-wide keys in both modes, the help overlay
// (toggle, text, place, hide on a click elsewhere), the input watch, marker
// colours after readings, and the menu commands that open other windows.
#include "app/OknoPomocy.h"
#include "app/Panele.h"
#include "app/TekstyPomocy.h"
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Zrzuty.h"
#include "measuring/PolePomiarowe.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Records the class of the next modal window and closes it.
void ZamknijModalne(QString *Klasa, int Proby = 200)
{
    QTimer::singleShot(Proby == 200 ? 0 : 10, [Klasa, Proby] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m && Proby > 0)
            return ZamknijModalne(Klasa, Proby - 1);
        if (!m)
            return;
        *Klasa = QString::fromLatin1(m->metaObject()->className());
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    });
}
} // namespace

class TstPomoc : public QObject, TOknoZProjektem {
    Q_OBJECT

    void Klawisz(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(F->windowHandle(), Qt::Key(k), m);
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno(czDuze));
    }
    void cleanup() { ZamknijOkno(); }

    // The window keys through the real window, in both modes.
    void klawiszeOkna_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<QList<int>>("klawisze"); // key | modifiers
        QTest::addColumn<QString>("procent");
        QTest::addColumn<int>("fokus");  // entry box with the focus afterwards (-1: not checked)
        QTest::addColumn<bool>("pomoc");
        const int C = int(Qt::ControlModifier), N = int(Qt::KeypadModifier);
        for (bool e : {false, true}) {
            const QByteArray t = e ? "edycja: " : "pomiar: ";
            QTest::newRow(t + "F1") << e << QList<int>{Qt::Key_F1} << "100 %" << 1 << true;
            QTest::newRow(t + "F1 F1") << e << QList<int>{Qt::Key_F1, Qt::Key_F1} << "100 %" << 1 << false;
            QTest::newRow(t + "PgUp") << e << QList<int>{Qt::Key_PageUp} << "125 %" << 1 << false;
            QTest::newRow(t + "PgUp PgUp PgDn")
                << e << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown} << "125 %" << 1 << false;
            QTest::newRow(t + "Ctrl + Ctrl = Ctrl -")
                << e << QList<int>{Qt::Key_Plus | C, Qt::Key_Equal | C, Qt::Key_Minus | C} << "125 %" << 1 << false;
            QTest::newRow(t + "Ctrl num + , Ctrl num 0")
                << e << QList<int>{Qt::Key_Plus | C | N, Qt::Key_0 | C | N} << "100 %" << 1 << false;
            QTest::newRow(t + "Ctrl Z") << e << QList<int>{Qt::Key_Z | C} << "100 %" << 1 << false;
        }
        QTest::newRow("pomiar: Prawo") << false << QList<int>{Qt::Key_Right} << "100 %" << 3 << false;
        QTest::newRow("pomiar: Dol Dol") << false << QList<int>{Qt::Key_Down, Qt::Key_Down} << "100 %" << 4 << false;
        QTest::newRow("pomiar: Prawo Lewo") << false << QList<int>{Qt::Key_Right, Qt::Key_Left} << "100 %" << 1
                                            << false;
        QTest::newRow("pomiar: Gora z pierwszego") << false << QList<int>{Qt::Key_Up} << "100 %" << 1 << false;
        QTest::newRow("pomiar: num Prawo") << false << QList<int>{Qt::Key_Right | N} << "100 %" << 3 << false;
        QTest::newRow("edycja: Prawo") << true << QList<int>{Qt::Key_Right} << "100 %" << 1 << false;
    }
    void klawiszeOkna()
    {
        QFETCH(bool, edycja);
        QFETCH(QList<int>, klawisze);
        QFETCH(QString, procent);
        QFETCH(int, fokus);
        QFETCH(bool, pomoc);
        Otworz({W(), W(QStringLiteral("D1*2"), 20), W(), W()});
        F->MenuDopasujClick();
        if (edycja) {
            F->UstawTrybEdycji(true);
            QCoreApplication::processEvents(); // the posted focus on the nominal box
        }
        // A box has the focus in both modes, so nothing the box would not see.
        F->edit_pomiar[1]->setFocus();
        QCOMPARE(Fokus(), 1);
        const qint64 przed = F->FOstatniKlawisz = 0;
        for (int k : klawisze)
            Klawisz(k & ~Qt::KeyboardModifierMask, Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
        QVERIFY(F->FOstatniKlawisz > przed);
        QCOMPARE(F->FLabelProcent->text(), procent);
        if (fokus >= 0)
            QCOMPARE(Fokus(), fokus);
        QCOMPARE(F->PomocWidoczna(), pomoc);
        QCOMPARE(Dokument().edycja, edycja);
    }

    // A reading typed at full speed reaches the box whole, help shown or not,
    // and an arrow moves one box (the box does not step again on its own).
    void odczytNieJestPrzechwytywany()
    {
        Otworz({W(), W(), W()});
        QCOMPARE(Fokus(), 1);
        Klawisz(Qt::Key_F1);
        QVERIFY(F->PomocWidoczna());
        QCOMPARE(Fokus(), 1); // the overlay does not take the focus
        QTest::keyClick(F->windowHandle(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("-"));
        Klawisz(Qt::Key_Backspace);
        QCOMPARE(F->edit_pomiar[1]->text(), QString());
        Wpisz(QStringLiteral("-1"));
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("-1"));
        Klawisz(Qt::Key_Backspace);
        Klawisz(Qt::Key_Backspace);
        // A letter is no part of a number: it stays for Enter to warn of.
        Wpisz(QStringLiteral("1x0,05"));
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("1x0,05"));
        F->edit_pomiar[1]->selectAll();
        Wpisz(QStringLiteral("10,05"));
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("10,05"));
        Klawisz(Qt::Key_Return);
        QCOMPARE(Fokus(), 2);
        QVERIFY(Dokument().Zmierzony[1]);
        QCOMPARE(Dokument().wymiar[1], 10.05);
        Wpisz(QStringLiteral("10."));
        QTest::keyClick(F->windowHandle(), Qt::Key_1, Qt::KeypadModifier);
        QTest::keyClick(F->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Dokument().wymiar[2], 10.1);
        QCOMPARE(Fokus(), 3);
        Klawisz(Qt::Key_Left);
        QCOMPARE(Fokus(), 2);
        QVERIFY(F->PomocWidoczna()); // keys never hide it
    }

    // After a modal window the main window is active again, so the box the
    // next reading moves to becomes the current field (no window manager is
    // needed for that: the offscreen platform has none either).
    void poOknieModalnymPolaDzialaja()
    {
        Otworz({W(), W(), W()});
        QCOMPARE(Fokus(), 1);
        QString klasa;
        ZamknijModalne(&klasa);
        F->MenuOProgramieClick();
        QCOMPARE(klasa, QStringLiteral("TOknoOProgramie"));
        QTRY_COMPARE(QApplication::activeWindow(), F.get());
        Wpisz(QStringLiteral("10\n"));
        QCOMPARE(Fokus(), 2);
        QCOMPARE(Dokument().FBiezacePole, 2);
    }

    void pgDnWLiscieWynikow()
    {
        Otworz({W(), W()});
        // Not a tab stop, but a click takes the focus from the entry box.
        QVERIFY(!(F->ListBox1->focusPolicy() & Qt::TabFocus));
        QTest::mouseClick(F->ListBox1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(QApplication::focusWidget(), F->ListBox1);
        Klawisz(Qt::Key_PageUp);
        Klawisz(Qt::Key_PageDown);
        Klawisz(Qt::Key_PageDown);
        QCOMPARE(F->FLabelProcent->text(), QStringLiteral("100 %"));
    }

    // F1, the top-bar button, the menu item and the edit panel's link all
    // toggle; the text follows the mode at the moment it is shown.
    void pomocPrzelacza_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::newRow("F1") << "F1";
        QTest::newRow("przycisk") << "przycisk";
        QTest::newRow("menu") << "menu";
        QTest::newRow("link") << "link";
    }
    void pomocPrzelacza()
    {
        QFETCH(QString, sposob);
        Otworz({W(), W()});
        auto przelacz = [&] {
            if (sposob == "F1")
                Klawisz(Qt::Key_F1);
            else if (sposob == "przycisk")
                QTest::mouseClick(F->FPrzPomoc, Qt::LeftButton, {}, QPoint(10, 10));
            else if (sposob == "menu")
                F->MenuPomoc->trigger();
            else {
                F->FLabelPomoc->show();
                QTest::mouseClick(F->FLabelPomoc, Qt::LeftButton, {}, QPoint(5, 5));
            }
        };
        przelacz();
        QVERIFY(F->PomocWidoczna());
        QCOMPARE(F->FPomoc->Tekst(), TekstPomocyPomiaru());
        if (sposob != "menu") { // the menu bar's own click hides it first, the item shows it again
            przelacz();
            QVERIFY(!F->PomocWidoczna());
        } else {
            F->UkryjPomoc();
        }
        F->UstawTrybEdycji(true);
        przelacz();
        QVERIFY(F->PomocWidoczna());
        QCOMPARE(F->FPomoc->Tekst(), TekstPomocyEdycji());
        // A mode change leaves it up with the text it was shown with.
        F->UstawTrybEdycji(false);
        QVERIFY(F->PomocWidoczna());
        QCOMPARE(F->FPomoc->Tekst(), TekstPomocyEdycji());
    }

    void polozeniePomocy()
    {
        Klawisz(Qt::Key_F1);
        QVERIFY(F->PomocWidoczna());
        const QRect p(F->FPrzPomoc->mapToGlobal(QPoint(0, 0)), F->FPrzPomoc->size());
        const QRect o = F->FPomoc->frameGeometry();
        QCOMPARE(o.top(), p.bottom() + 1 + 4);
        QCOMPARE(o.right(), p.right());
        QVERIFY(F->FPomoc->width() <= TOknoPomocy::MAKS_SZEROKOSC + 2 * TOknoPomocy::MARGINES);
        QVERIFY(F->FPomoc->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(F->FPomoc->isWindow());
        ZapiszZrzut(F->FPomoc, "pomoc_pomiar.png");
        Klawisz(Qt::Key_F1);
        F->UstawTrybEdycji(true);
        Klawisz(Qt::Key_F1);
        ZapiszZrzut(F->FPomoc, "pomoc_edycja.png");
        ZapiszZrzut(F.get(), "okno_z_pomoca.png");
    }

    void polozenieNaPulpicie_data()
    {
        QTest::addColumn<QRect>("przycisk");
        QTest::addColumn<QRect>("oczekiwane");
        const QRect pulpit(0, 0, 1920, 1080);
        QTest::newRow("pod przyciskiem") << QRect(1200, 60, 80, 32) << QRect(1280 - 600, 96, 600, 700);
        QTest::newRow("za nisko: w gore") << QRect(1200, 600, 80, 32) << QRect(680, 380, 600, 700);
        QTest::newRow("za daleko w lewo: w prawo") << QRect(100, 60, 80, 32) << QRect(0, 96, 600, 700);
        QTest::newRow("wyzej niz pulpit: w dol") << QRect(1200, -200, 80, 32) << QRect(680, 0, 600, 700);
    }
    void polozenieNaPulpicie()
    {
        QFETCH(QRect, przycisk);
        QFETCH(QRect, oczekiwane);
        QCOMPARE(PolozeniePomocy(przycisk, QSize(600, 700), QRect(0, 0, 1920, 1080)), oczekiwane);
    }

    // A left click anywhere else in the program hides the overlay; inside it
    // or on the button that toggles it, the click leaves it.
    void klikniecieUkrywa_data()
    {
        QTest::addColumn<QString>("gdzie");
        QTest::addColumn<bool>("zostaje");
        QTest::newRow("rysunek") << "rysunek" << false;
        QTest::newRow("pole") << "pole" << false;
        QTest::newRow("gorny pasek") << "gora" << false;
        QTest::newRow("inne okno") << "okno" << false;
        QTest::newRow("w pomocy") << "pomoc" << true;
        QTest::newRow("prawy przycisk") << "prawy" << true;
    }
    void klikniecieUkrywa()
    {
        QFETCH(QString, gdzie);
        QFETCH(bool, zostaje);
        Otworz({W(), W()});
        Klawisz(Qt::Key_F1);
        QVERIFY(F->PomocWidoczna());
        QLineEdit inne;
        if (gdzie == "rysunek")
            QTest::mouseClick(F->PanelRysunek, Qt::LeftButton, {}, QPoint(300, 500));
        else if (gdzie == "pole")
            QTest::mouseClick(F->edit_pomiar[2], Qt::LeftButton, {}, QPoint(5, 5));
        else if (gdzie == "gora")
            QTest::mouseClick(F->FGora, Qt::LeftButton, {}, QPoint(100, 20));
        else if (gdzie == "okno") {
            inne.show();
            QTest::mouseClick(&inne, Qt::LeftButton, {}, QPoint(5, 5));
        } else if (gdzie == "pomoc")
            QTest::mouseClick(F->FPomoc, Qt::LeftButton, {}, QPoint(20, 20));
        else
            QTest::mouseClick(F->PanelRysunek, Qt::RightButton, {}, QPoint(300, 500));
        QCOMPARE(F->PomocWidoczna(), zostaje);
    }

    // Keys typed into any window of the program count as activity.
    void klawiszWInnymOknie()
    {
        QLineEdit inne;
        inne.show();
        inne.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inne));
        F->FOstatniKlawisz = 0;
        QTest::keyClick(&inne, Qt::Key_5);
        QVERIFY(F->FOstatniKlawisz > 0);
        QCOMPARE(inne.text(), QStringLiteral("5"));
        // The main window's keys stay in the main window.
        QTest::keyClick(&inne, Qt::Key_F1);
        QVERIFY(!F->PomocWidoczna());
    }

    void kolorZnacznikow()
    {
        PomijaniePomiarow = true;
        Otworz({W(), W(QStringLiteral("D1*2"), 20), W(), W()});
        TZnacznik *const *z = F->label_pomiar;
        const QColor akcent(0x00, 0x78, 0xD7), szary(0xD2, 0xD2, 0xD2), ok(0x1E, 0x7D, 0x28), nok(0xC8, 0x1E, 0x1E),
            pom(0xB4, 0xB4, 0xB4);
        QCOMPARE(z[1]->Kolor, akcent);
        QCOMPARE(z[1]->KolorTekstu, QColor(Qt::white));
        QCOMPARE(z[2]->Kolor, szary);
        QCOMPARE(z[2]->KolorTekstu, QColor(0x50, 0x50, 0x50));
        Wpisz(QStringLiteral("10\n")); // D1 OK, D2 = 20 OK
        QCOMPARE(Fokus(), 3);
        Wpisz(QStringLiteral("11\n")); // D3 NOK
        Wpisz(QStringLiteral("0,01\n")); // D4 skipped
        QCOMPARE(z[1]->Kolor, ok);
        QCOMPARE(z[2]->Kolor, ok);
        QCOMPARE(z[3]->Kolor, nok);
        QCOMPARE(z[4]->Kolor, pom);
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(z[n]->KolorTekstu, QColor(Qt::white));
        // The marker paints what it was given.
        const QImage obraz = z[3]->grab().toImage();
        QCOMPARE(QColor(obraz.pixel(obraz.width() - 3, 2)), nok);
        ZapiszZrzut(F->PanelRysunek, "znaczniki.png");
        // Edit mode shows kinds, not results; leaving it starts a new part.
        F->UstawTrybEdycji(true);
        QCOMPARE(z[1]->Kolor, akcent);
        QCOMPARE(z[2]->Kolor, szary);
        QCOMPARE(z[3]->Kolor, akcent);
        F->UstawTrybEdycji(false);
        QCoreApplication::processEvents();
        QCOMPARE(z[3]->Kolor, akcent);
        QCOMPARE(z[2]->Kolor, szary);
        // D1 read again out of tolerance: D1 and the computed D2 turn red.
        F->edit_pomiar[1]->setFocus();
        Wpisz(QStringLiteral("12\n"));
        QCOMPARE(z[1]->Kolor, nok);
        QCOMPARE(z[2]->Kolor, nok);
        // A new part starts blue again.
        TDialogiTestowe dialogi;
        F->ZerujPomiar();
        QCOMPARE(z[1]->Kolor, akcent);
        QCOMPARE(z[2]->Kolor, szary);
        QCOMPARE(z[4]->Kolor, akcent);
    }

    void gornyPasek()
    {
        ZapiszZrzut(F->FGora, "gora_bez_projektu.png");
        Otworz({W(), W(), W()});
        QCOMPARE(F->FPrzPomoc->toolTip(), QString());
        ZapiszZrzut(F->FGora, "gora_z_projektem.png");
        F->resize(1100, 720);
        ZapiszZrzut(F->FGora, "gora_waska.png");
    }

    // Every menu command that opens another window is wired.
    void menuOtwieraOkna_data()
    {
        QTest::addColumn<QString>("polecenie");
        QTest::addColumn<bool>("projekt");
        QTest::addColumn<QString>("okno"); // class of the modal window; empty: none
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("archiwum bez projektu") << "archiwum" << false << "" << "Najpierw otwórz projekt detalu.";
        QTest::newRow("przycisk archiwum bez projektu") << "przycisk archiwum" << false << ""
                                                        << "Najpierw otwórz projekt detalu.";
        QTest::newRow("folder bez projektu") << "folder" << false << "" << "Najpierw otwórz projekt detalu.";
        QTest::newRow("archiwum") << "archiwum" << true << "TOknoArchiwum" << "";
        QTest::newRow("przycisk archiwum") << "przycisk archiwum" << true << "TOknoArchiwum" << "";
        QTest::newRow("ustawienia") << "ustawienia" << false << "TOknoUstawien" << "";
        QTest::newRow("ekran startowy") << "start" << false << "TOknoStartowe" << "";
        QTest::newRow("o programie") << "o programie" << false << "TOknoOProgramie" << "";
    }
    void menuOtwieraOkna()
    {
        QFETCH(QString, polecenie);
        QFETCH(bool, projekt);
        QFETCH(QString, okno);
        QFETCH(QString, komunikat);
        if (projekt) {
            Otworz({W(), W()});
            F->MenuPomniejszClick();
            QTest::keyClick(F->windowHandle(), Qt::Key_Right); // focus away from the first box
        }
        TDialogiTestowe dialogi;
        if (!komunikat.isEmpty())
            dialogi.OczekujKomunikatu(komunikat);
        QString klasa;
        if (!okno.isEmpty())
            ZamknijModalne(&klasa);
        if (polecenie == "archiwum")
            F->MenuArchiwum->trigger();
        else if (polecenie == "przycisk archiwum")
            QTest::mouseClick(F->FPrzArchiwum, Qt::LeftButton, {}, QPoint(10, 10));
        else if (polecenie == "folder")
            F->MenuFolderPomiarow->trigger();
        else if (polecenie == "ustawienia")
            F->MenuUstawienia->trigger();
        else if (polecenie == "start")
            F->MenuEkranStartowy->trigger();
        else
            F->MenuOProgramie->trigger();
        QCOMPARE(klasa, okno);
        if (projekt) // back from the archive, the first box has the focus again
            QCOMPARE(qobject_cast<TPolePomiarowe *>(F->focusWidget()), F->edit_pomiar[1]);
    }

    void zamknij()
    {
        QVERIFY(F->isVisible());
        F->MenuZamknij->trigger();
        QVERIFY(!F->isVisible());
    }
};

QTEST_MAIN(TstPomoc)
#include "tst_pomoc.moc"
