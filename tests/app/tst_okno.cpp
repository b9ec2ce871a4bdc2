// The main window as built: areas, controls, menus with their check marks,
// the top-bar layout, closing through the measurement question.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "common/CzekanieWidoku.h"

#include <QLineEdit>
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"
#include "view/Widok.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>

class TstOkno : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;

    QStringList Pozycje(QMenu *m)
    {
        QStringList wynik;
        for (QAction *a : m->actions())
            wynik << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return wynik;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        S = std::make_unique<TSrodowiskoTestowe>();
        Dokument() = TDokument();
    }
    void cleanup() { S.reset(); }

    void menuIZnaczniki_data()
    {
        QTest::addColumn<bool>("wlaczone");
        QTest::newRow("domyslne") << false;
        QTest::newRow("odwrocone") << true;
    }
    void menuIZnaczniki()
    {
        QFETCH(bool, wlaczone);
        if (wlaczone) {
            PomijaniePomiarow = !PomijaniePomiarow;
            ZapisujPowtorzone = !ZapisujPowtorzone;
            PomiarAutomatyczny = !PomiarAutomatyczny;
            AutoPowiekszanie = !AutoPowiekszanie;
            PokazujBiezacy = !PokazujBiezacy;
            ZnacznikiZWcieciem = !ZnacznikiZWcieciem;
            QVERIFY(ZapiszKonfiguracje());
        }
        const bool pom = PomijaniePomiarow, powt = ZapisujPowtorzone, aut = PomiarAutomatyczny,
                   zoom = AutoPowiekszanie, biez = PokazujBiezacy, wc = ZnacznikiZWcieciem;
        TForm1 f;
        QList<QMenu *> menu;
        QStringList paski;
        for (QAction *a : f.menuBar()->actions()) {
            paski << a->text();
            if (a->menu())
                menu << a->menu();
        }
        QCOMPARE(paski, QStringList({"Plik", "Pomiary", "Widok", "Ustawienia…", "Pomoc"}));
        QCOMPARE(Pozycje(menu[0]), QStringList({"Nowy detal…", "Otwórz…", "Ekran startowy…", "-", "Zamknij"}));
        QCOMPARE(Pozycje(menu[1]).mid(0, 5), QStringList({"Archiwum pomiarów…", "Otwórz folder pomiarów",
                                                          "Statystyka…", "Badanie przyrządu…", "-"}));
        QCOMPARE(Pozycje(menu[3]), QStringList({"Pomoc                  (F1)", "-", "O programie MERVO…"}));
        QCOMPARE(f.MenuPomijanie->isChecked(), pom);
        QCOMPARE(f.MenuNiePowtarzaj->isChecked(), !powt);
        QCOMPARE(f.MenuAutomatyczny->isChecked(), aut);
        QCOMPARE(f.MenuAutoPowiekszanie->isChecked(), zoom);
        QCOMPARE(f.MenuPokazujBiezacy->isChecked(), biez);
        QCOMPARE(f.MenuZnacznikD->isChecked(), wc);
        QCOMPARE(f.MenuZnacznikProsty->isChecked(), !wc);
        // Ticking an item stores the setting at once.
        f.MenuNiePowtarzaj->trigger();
        QCOMPARE(ZapisujPowtorzone, !powt);
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(ZapisujPowtorzone, !powt);
        f.MenuZnacznikProsty->trigger();
        f.MenuZnacznikD->trigger();
        QVERIFY(ZnacznikiZWcieciem);
    }

    // Restored, the window keeps 1600 x 900 where the screen has room; on a
    // smaller screen it and its minimum fit the screen, frame included.
    void rozmiarPoczatkowy()
    {
        TForm1 f;
        f.showNormal();
        QTest::qWait(10);
        const QSize ekran = f.screen()->availableGeometry().size();
        const QSize ramka = f.frameGeometry().size() - f.size();
        QCOMPARE(f.size(), QSize(1600, 900).boundedTo(ekran - ramka));
        QCOMPARE(f.minimumSize(), QSize(1100, 720).boundedTo(ekran - ramka));
    }

    void ukladObszarow()
    {
        TForm1 f;
        f.showNormal();
        f.resize(1600, 900);
        QTest::qWait(10);
        const int w = f.centralWidget()->width(), h = f.centralWidget()->height();
        QCOMPARE(f.FGora->geometry(), QRect(0, 0, w, 56));
        QCOMPARE(f.FStan->geometry(), QRect(0, h - 26, w, 26));
        QCOMPARE(f.PanelPrawy->geometry(), QRect(w - 584, 56, 584, h - 82));
        QCOMPARE(f.PanelRysunek->geometry(), QRect(0, 56, w - 584, h - 82));
        QCOMPARE(f.FPrzelTryb->geometry(), QRect(w / 2 - 100, 10, 200, 36));
        QCOMPARE(f.FPrzCalosc->geometry(), QRect(w - 88, 12, 72, 32));
        QCOMPARE(f.FPrzNowyPomiar->geometry(), QRect(w - 590, 12, 150, 32));
        QCOMPARE(f.FLabelProcent->text(), QString("100 %"));
        QCOMPARE(f.FPrzNowyPomiar->toolTip(), QString("Zakończ pomiar tego detalu i zacznij następny"));
        QCOMPARE(f.FPrzelTryb->OpisLewy(), QString("Pomiar"));
        QCOMPARE(f.FPrzelTryb->OpisPrawy(), QString("Edycja"));
        QCOMPARE(f.FNarzLinia->geometry(), QRect(164, 4, 168, 30));
        QVERIFY(!f.FNarzedzia->isVisible()); // measuring mode
        QVERIFY(f.ListBox1->isVisible());
        QVERIFY(f.FPrzPoprzedni->isVisible());
        QCOMPARE(f.FTimerPrzypomnienia->interval(), 500);
        QVERIFY(f.FTimerPrzypomnienia->isActive());
        QVERIFY(!f.FTimerBlysku->isActive());
        QCOMPARE(f.windowTitle(), QString("MERVO"));
        ZapiszZrzut(&f, "okno_glowne.png");
        // With a drawing: the sheet fitted into the card of the drawing panel.
        const QString rys = S->Biblioteka() + "K/K.pdf";
        QDir().mkpath(S->Biblioteka() + "K");
        {
            QPdfWriter pdf(rys);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageOrientation(QPageLayout::Landscape);
            QPainter p(&pdf);
            p.setPen(QPen(Qt::black, 8));
            p.drawRect(200, 200, pdf.width() - 400, pdf.height() - 400);
            p.drawEllipse(QPoint(pdf.width() / 2, pdf.height() / 2), 1500, 1500);
        }
        S->Plik("Parts/K/K.mervo", "[MAIN]\r\nRYSUNEK=K.pdf\r\nNAZWA=Korpus\r\n\r\n[1]\r\nX=0.5\r\nY=0.5\r\n");
        f.OtworzProjekt(S->Biblioteka() + "K/K.mervo", QString());
        f.PanelRysunek->PrzeskalujTeraz();
        QCOMPARE(f.windowTitle(), QString("MERVO - Korpus  [K]"));
        // Until the first image comes, the sheet says it is loading.
        QVERIFY(ZaczekajNaOstry(*f.PanelRysunek));
        const QImage obraz = f.grab().toImage();
        ZapiszZrzut(obraz, "okno_glowne_rysunek.png");
        // Desk at the panel's corner, white sheet away from the marker (its
        // reminder halo pulses and may cover points near it).
        const QPoint naPanelu = f.PanelRysunek->mapTo(&f, QPoint(3, 3));
        QCOMPARE(QColor(obraz.pixel(naPanelu)), KOLOR_PULPITU);
        const QPoint srodek = f.PanelRysunek->mapTo(&f, f.PanelRysunek->rect().center() + QPoint(-200, 150));
        QCOMPARE(QColor(obraz.pixel(srodek)), QColor(Qt::white));
    }

    // Narrow bars: the mode switch gives way to "Nowy pomiar"; from 1600 px
    // on every control is where the centred layout puts it.
    void ukladGory_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("xTryb");
        for (int w : {1100, 1280, 1366, 1440, 1600, 1920}) {
            const int srodek = w / 2 > 429 ? w / 2 - 100 : 330;
            const int xTryb = std::min(srodek, w - 590 - 16 - 200);
            QTest::addRow("%d px", w) << w << xTryb;
        }
        // Below the window's minimum (a maximised window on a small screen).
        QTest::addRow("800 px") << 800 << 330;
        QTest::addRow("858 px") << 858 << 330;
    }
    void ukladGory()
    {
        QFETCH(int, w);
        QFETCH(int, xTryb);
        Dokument().FPlikIni = S->Program() + "x.mervo";
        Dokument().nazwa_rysunku = S->Program() + "x.pdf";
        Dokument().FNazwaPrzyjazna = QString(60, QChar('W'));
        TForm1 f;
        f.showNormal();
        QCoreApplication::processEvents();
        if (w < 1100)
            f.setMinimumSize(0, 0); // as a screen smaller than the window's minimum leaves it
        f.resize(w, 900);
        QTest::qWait(10);
        QCOMPARE(f.FGora->width(), w);
        if (w < 1100) {
            // Too narrow for everything: the switch keeps its fixed place,
            // whole on the bar and clear of the logo.
            QCOMPARE(f.FPrzelTryb->geometry(), QRect(xTryb, 10, 200, 36));
            QCOMPARE(f.FPrzNowyPomiar->geometry(), QRect(w - 590, 12, 150, 32));
            return;
        }
        if (w == 1100)
            QCOMPARE(xTryb, 294);
        if (w >= 1600)
            QCOMPARE(xTryb, w / 2 - 100);
        QCOMPARE(f.FPrzelTryb->geometry(), QRect(xTryb, 10, 200, 36));
        const QList<std::pair<QWidget *, QRect>> oczekiwane = {
            {f.FPrzCalosc, QRect(w - 88, 12, 72, 32)},      {f.FPrzWiecej, QRect(w - 126, 12, 34, 32)},
            {f.FLabelProcent, QRect(w - 188, 12, 60, 32)},  {f.FPrzMniej, QRect(w - 224, 12, 34, 32)},
            {f.FPrzPomoc, QRect(w - 316, 12, 80, 32)},      {f.FPrzArchiwum, QRect(w - 428, 12, 100, 32)},
            {f.FPrzNowyPomiar, QRect(w - 590, 12, 150, 32)}, {f.FPrzelTryb, QRect(xTryb, 10, 200, 36)}};
        for (const auto &[kontrolka, r] : oczekiwane)
            QCOMPARE(kontrolka->geometry(), r);
        for (int i = 0; i < oczekiwane.size(); ++i)
            for (int j = i + 1; j < oczekiwane.size(); ++j)
                QVERIFY2(!oczekiwane[i].first->geometry().intersects(oczekiwane[j].first->geometry()),
                         qPrintable(QString("%1 / %2").arg(i).arg(j)));
        QVERIFY(f.FPrzelTryb->x() + 200 + 16 <= f.FPrzNowyPomiar->x());
        // The long title is cut before the switch: the 16 px gap stays white.
        f.UstawTytul();
        const QImage gora = f.FGora->grab().toImage();
        ZapiszZrzut(gora, QString("gora_%1.png").arg(w));
        for (int x = xTryb - 16; x < xTryb; ++x)
            for (int y = 4; y < 50; ++y)
                QCOMPARE(QColor(gora.pixel(x, y)), QColor(Qt::white));
        bool tekstPrzedPrzerwa = false;
        for (int x = xTryb - 60; x < xTryb - 16; ++x)
            for (int y = 8; y < 30; ++y)
                tekstPrzedPrzerwa |= QColor(gora.pixel(x, y)) != QColor(Qt::white);
        QVERIFY(tekstPrzedPrzerwa);
    }

    void klawiszeZoomu_data()
    {
        QTest::addColumn<QList<int>>("klawisze"); // key | modifiers
        QTest::addColumn<QString>("procent");
        QTest::newRow("PgUp") << QList<int>{Qt::Key_PageUp} << "125 %";
        QTest::newRow("PgUp PgUp PgDn") << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown} << "125 %";
        QTest::newRow("PgDn przy 100 %") << QList<int>{Qt::Key_PageDown} << "100 %";
        QTest::newRow("Ctrl +") << QList<int>{int(Qt::Key_Plus | Qt::ControlModifier)} << "125 %";
        QTest::newRow("Ctrl =") << QList<int>{int(Qt::Key_Equal | Qt::ControlModifier)} << "125 %";
        QTest::newRow("Ctrl + Ctrl -") << QList<int>{int(Qt::Key_Plus | Qt::ControlModifier),
                                                     int(Qt::Key_Minus | Qt::ControlModifier)} << "100 %";
        QTest::newRow("Ctrl 0") << QList<int>{Qt::Key_PageUp, Qt::Key_PageUp, int(Qt::Key_0 | Qt::ControlModifier)}
                                << "100 %";
    }
    void klawiszeZoomu()
    {
        QFETCH(QList<int>, klawisze);
        QFETCH(QString, procent);
        TForm1 f;
        f.showNormal();
        f.resize(1600, 900);
        QDir().mkpath(S->Biblioteka() + "J");
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(S->Biblioteka() + "J/J.jpg"));
        S->Plik("Parts/J/J.mervo", "[MAIN]\r\nRYSUNEK=J.jpg\r\n");
        f.OtworzProjekt(S->Biblioteka() + "J/J.mervo", QString());
        f.PanelRysunek->PrzeskalujTeraz();
        for (int k : klawisze)
            QTest::keyClick(&f, Qt::Key(k & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(k & Qt::KeyboardModifierMask));
        QCOMPARE(f.FLabelProcent->text(), procent);
    }

    void zamkniecieZPytaniem()
    {
        TForm1 f;
        TDokument &d = Dokument();
        d.nazwa_rysunku = S->Program() + "x.jpg";
        d.FPlikIni = S->Program() + "x.mervo";
        d.pozycja_max = 2;
        d.Zmierzony[1] = true;
        d.wymiar[1] = 5;
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTakNieAnuluj(odAnuluj);
        QVERIFY(!f.close());
        QVERIFY(d.Zmierzony[1]); // nothing lost
        dialogi.OdpowiedzTakNieAnuluj(odNie);
        QVERIFY(f.close());
    }
};

QTEST_MAIN(TstOkno)
#include "tst_okno.moc"
