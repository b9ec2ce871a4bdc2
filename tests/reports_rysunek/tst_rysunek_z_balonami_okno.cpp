// The ballooned drawing from the main window: the edit-mode menu item and
// its save dialog, and pointing at a callout's place from a field's menu.
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "app/Unit1.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "reports/RysunekZBalonami.h"
#include "reports_rysunek/Piksele.h"
#include "reports/RysunekZBalonamiOkno.h"
#include "ui/Przelacznik.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <poppler-qt6.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

// Runs the main window through saving the drawing with balloons as a PDF and through pointing at
// the place on the sheet that a dimension's leader should reach. Each test gets a window from init
// and loses it in cleanup; in between it opens a project with Otworz and, where needed, turns edit
// mode on through Edycja. Whatever would block is prepared first: dialog answers are queued in
// TDialogiTestowe before the action is triggered, and a timer that handles the context menu starts
// before the event is sent. Results are read back from the project model, the saved PDF and the
// panel's pixels.
class TestOknaRysunkuZBalonami : public QObject, TOknoZProjektem {
    Q_OBJECT

    void Edycja()
    {
        // The switch is set and its change handler called by hand, so the window goes through its
        // own change of mode instead of having the flag written from outside.
        F->FPrzelTryb->SetWlaczony(true);
        F->PrzelTrybChange();
        QCoreApplication::processEvents();
        QVERIFY(Dokument().edycja);
    }
    QString Klucz(int nr, const QString &k) const
    {
        // The section is the dimension's number, so Klucz(2, k) reads key k of section "2". The
        // tests take an empty text to mean that no place is set.
        return ModelProjektu().Dla(Dokument().FPlikIni).CzytajTekst(QString::number(nr), k);
    }
    QAction *Pozycja() const { return F->findChild<QAction *>(QStringLiteral("menuRysunekZBalonami")); }
    // Opens the context menu of a widget and picks the item starting with `tekst`.
    void WybierzZMenu(QWidget *w, const QString &tekst)
    {
        bool wybrano = false;
        // Started before the event is sent, because a menu running its own event loop would keep
        // sendEvent from returning and only a timer could still reach it.
        QTimer::singleShot(50, this, [&] {
            auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!m)
                return;
            // The loop does not stop at a match, so `tekst` must be the beginning of one item
            // only; a prefix shared by two would trigger both.
            for (QAction *a : m->actions())
                if (a->text().startsWith(tekst)) {
                    wybrano = true;
                    m->setActiveAction(a);
                    a->trigger();
                }
            // Triggering an action from code does not close its menu; left open, it would keep the
            // wait for the popup below from succeeding.
            m->close();
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w, &e);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY2(wybrano, qPrintable(tekst));
    }

private slots:
    void init() { QVERIFY(ZrobOkno()); }
    void cleanup() { ZamknijOkno(); }

    void Menu_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("stron");
        QTest::newRow("sam arkusz") << "" << 1;
        QTest::newRow("z wykazem charakterystyk") << "wykaz" << 2;
    }
    void Menu()
    {
        QFETCH(QString, typ);
        QFETCH(int, stron);
        Otworz({W(), W(), W()});
        QAction *a = Pozycja();
        QVERIFY(a);
        // Beside the recognition tool, in its menu.
        auto *rozpoznaj = F->findChild<QAction *>(QStringLiteral("menuRozpoznaj"));
        QVERIFY(rozpoznaj);
        QMenu *menu = nullptr;
        // An action can sit in several menus and widgets; the first menu found is taken, and
        // `menu` ends as null when there is none.
        for (QObject *o : a->associatedObjects())
            if ((menu = qobject_cast<QMenu *>(o)))
                break;
        QVERIFY(menu);
        QCOMPARE(menu->actions().indexOf(a), menu->actions().indexOf(rozpoznaj) + 1);
        // The item's enabled state is expected to follow the mode when the menu is about to show,
        // so the signal is emitted by hand in both modes without opening the menu.
        emit menu->aboutToShow();
        QVERIFY(!a->isEnabled()); // measuring mode
        Edycja();
        emit menu->aboutToShow();
        QVERIFY(a->isEnabled());
        if (!FolderZrzutow().isEmpty()) {
            menu->popup(F->mapToGlobal(QPoint(40, 30)));
            QTest::qWait(100);
            ZapiszZrzut(menu, QStringLiteral("balony_menu.png"));
            menu->close();
        }

        // Given without an extension: the message and the file loaded below both end in ".pdf", so
        // the export has to add it.
        const QString plik = S->Program() + QStringLiteral("wynik");
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzZapisem(plik, typ).OczekujKomunikatu(QStringLiteral("Zapisano rysunek z balonami:\r\n") + plik
                                                              + QStringLiteral(".pdf"));
        a->trigger();
        // Two dialogs in this order: the save dialog at index 0, then the message that the file
        // was written.
        QTRY_COMPARE(dialogi.Zadane.size(), 2);
        QCOMPARE(dialogi.Zadane[0].Tekst, QStringLiteral("Rysunek z balonami (*.pdf);;Rysunek z balonami i wykaz "
                                                         "charakterystyk (*.pdf)"));
        // Proposed beside the project.
        QCOMPARE(dialogi.Zadane[0].Propozycja, S->Biblioteka() + QStringLiteral("Wałek/Wałek - balony.pdf"));
        const auto d = Poppler::Document::load(plik + QStringLiteral(".pdf"));
        QVERIFY(d);
        QCOMPARE(d->numPages(), stron);
        int balony = 0;
        // Counts the texts that are exactly 1, 2 or 3, one balloon for each of the three
        // dimensions. A lone digit printed elsewhere on the first page would push the count above
        // 3.
        for (const auto &w : d->page(0)->textList())
            balony += w->text() == QStringLiteral("1") || w->text() == QStringLiteral("2")
                      || w->text() == QStringLiteral("3");
        QCOMPARE(balony, 3);
    }

    void PozaEdycja()
    {
        Otworz({W()});
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("Rysunek z balonami powstaje w trybie edycji otwartego projektu."));
        // Called directly, as the menu item is disabled in this mode; the function has to refuse
        // by itself.
        ZapiszRysunekZBalonamiZOkna(*F);
    }

    void WskazanieMiejsca()
    {
        Otworz({W(), W(), W()});
        Edycja();
        F->WybierzWymiar(1); // a click on the sheet would move this one
        // Dimensions count from 1 and the end pointer is exclusive, so this copies the positions
        // of fields 1 to 3.
        const std::vector<double> przed(Dokument().PozX + 1, Dokument().PozX + 4);
        WybierzZMenu(F->label_pomiar[2], QStringLiteral("Wskaż miejsce wymiaru na rysunku"));
        QCOMPARE(WskazywanyWymiar(*F), 2);
        const TWidok &w = F->PanelRysunek->Widok;
        const QPoint p(w.PunktX(0.6), w.PunktY(0.7));
        QTest::mouseClick(F->PanelRysunek, Qt::LeftButton, {}, p);
        QCOMPARE(WskazywanyWymiar(*F), 0);
        double x = 0, y = 0;
        QVERIFY(CzytajOdnosnik(ModelProjektu().Dla(Dokument().FPlikIni), 2, x, y));
        // The click lands on a whole pixel, so the place read back may differ slightly from the
        // one aimed at. With FRysW at 1000 the tolerance in x is 0.002.
        QVERIFY2(std::fabs(x - 0.6) < 2.0 / w.FRysW && std::fabs(y - 0.7) < 2.0 / w.FRysH,
                 qPrintable(Klucz(2, KLUCZ_ODNOSNIKA)));
        // The click only pointed: no field moved to it.
        QCOMPARE(std::vector<double>(Dokument().PozX + 1, Dokument().PozX + 4), przed);
        QVERIFY(Klucz(1, KLUCZ_ODNOSNIKA).isEmpty());
        // The leader shows on the sheet, half-way from the field to the place.
        const QPointF pol((w.PunktX(Dokument().PozX[2]) + p.x()) / 2.0, (w.PunktY(Dokument().PozY[2]) + p.y()) / 2.0);
        QVERIFY(Niebieski(F->PanelRysunek->grab().toImage(), pol));
        ZapiszZrzut(F.get(), QStringLiteral("balony_odnosnik.png"));

        // Undone as any value of the dimension.
        F->CofnijEdycje();
        QVERIFY(Klucz(2, KLUCZ_ODNOSNIKA).isEmpty());
        // The same point as before the undo, which shows that the blue there came from the leader.
        QVERIFY(!Niebieski(F->PanelRysunek->grab().toImage(), pol));
        F->CofnijEdycje(); // nothing more to undo of it
        QVERIFY(Klucz(2, KLUCZ_ODNOSNIKA).isEmpty());

        // Escape gives up; the next click is the panel's own again.
        WskazMiejsceWymiaru(*F, 1);
        QCOMPARE(WskazywanyWymiar(*F), 1);
        QTest::keyClick(F.get(), Qt::Key_Escape);
        QCOMPARE(WskazywanyWymiar(*F), 0);
        // An override cursor holds for the whole application, so giving up has to remove it as
        // well as the pointing state.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(Klucz(1, KLUCZ_ODNOSNIKA).isEmpty());

        // A place set can be taken away from the same menu.
        WskazMiejsceWymiaru(*F, 3);
        QTest::mouseClick(F->PanelRysunek, Qt::LeftButton, {}, QPoint(w.PunktX(0.2), w.PunktY(0.9)));
        QVERIFY(!Klucz(3, KLUCZ_ODNOSNIKA).isEmpty());
        // Opened from the edit field, while the earlier pick used the label: both widgets have to
        // offer these items.
        WybierzZMenu(F->edit_pomiar[3], QStringLiteral("Usuń miejsce wymiaru"));
        QVERIFY(Klucz(3, KLUCZ_ODNOSNIKA).isEmpty());
    }

    void MenuTylkoWEdycji()
    {
        Otworz({W()});
        // Measuring mode: the field keeps its own menu, nothing of ours.
        bool nasze = false;
        QTimer::singleShot(50, this, [&] {
            if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : m->actions())
                    nasze = nasze || a->text().startsWith(QStringLiteral("Wskaż miejsce"));
                m->close();
            }
        });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), F->label_pomiar[1]->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(F->label_pomiar[1], &e);
        // Longer than the timer's 50 ms, so the menu has been looked through before `nasze` is
        // read and while the lambda's reference to it is still valid.
        QTest::qWait(100);
        QVERIFY(!nasze);
        QCOMPARE(WskazywanyWymiar(*F), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestOknaRysunkuZBalonami>(argc, argv);
}
#include "tst_rysunek_z_balonami_okno.moc"
