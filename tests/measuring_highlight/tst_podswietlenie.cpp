// The current field's highlight and the bar's magnifier: the drawing of the
// frame and the flash, the magnifier's geometry, and through the real window
// that the flash repaints from held images (no page render per frame) and
// that the magnifier renders once per field change.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "common/CzekanieWidoku.h"
#include "common/OknoZProjektem.h"
#include "common/SrodowiskoTestowe.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/Podswietlenie.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "ui/Wyglad.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"
#include "view_panel/Fixtury.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
int Roznica(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

#define PIKSEL(obraz, x, y, oczekiwany, tolerancja)                                                            \
    QVERIFY2(Roznica((obraz).pixel((x), (y)), QColor(oczekiwany).rgb()) <= (tolerancja),                       \
             qPrintable(QStringLiteral("(%1, %2): %3, oczekiwano %4")                                            \
                            .arg(x)                                                                            \
                            .arg(y)                                                                            \
                            .arg(QColor((obraz).pixel((x), (y))).name(), QColor(oczekiwany).name())))

QColor KuBieli(double u)
{
    return MieszajKolory(W_AKCENT, Qt::white, u);
}

const QColor POZA(0xF1, 0xF1, 0xF1);
} // namespace

// ---- Painting without a window ----

class TestRysowaniaPodswietlenia : public QObject {
    Q_OBJECT
private slots:
    void prostokat_data()
    {
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("znacznik");
        QTest::addColumn<QRect>("wynik"); // left, top, right, bottom
        QTest::newRow("bez znacznika") << 100 << 50 << 50 << 20 << 0 << QRect(QPoint(72, 37), QPoint(128, 63));
        QTest::newRow("ze znacznikiem") << 100 << 50 << 50 << 20 << 24 << QRect(QPoint(48, 37), QPoint(128, 63));
        QTest::newRow("nieparzyste") << 10 << 10 << 51 << 21 << 0 << QRect(QPoint(-18, -3), QPoint(39, 24));
    }
    void prostokat()
    {
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, znacznik);
        QFETCH(QRect, wynik);
        const TProstokat R = ProstokatPodswietlenia(cx, cy, w, h, znacznik);
        QCOMPARE(QRect(QPoint(R.Left, R.Top), QPoint(R.Right, R.Bottom)), wynik);
    }

    void faza()
    {
        QCOMPARE(FazaBlysku(1000, 1000), 0.0);
        QCOMPARE(FazaBlysku(1300, 1000), 0.5);
        QCOMPARE(FazaBlysku(1600, 1000), 1.0);
        QCOMPARE(FazaBlysku(5000, 1000), 1.0);
        QCOMPARE(FazaBlysku(900, 1000), 0.0); // a clock going back never gives a negative phase
    }

    // Field R = (77, 37)-(123, 63) on white.
    void ramkaIBlysk_data()
    {
        QTest::addColumn<bool>("blysk");
        QTest::addColumn<double>("faza");
        QTest::addColumn<QColor>("wnetrze");
        QTest::addColumn<int>("xPierscienia"); // 0 = no ring
        QTest::addColumn<QColor>("pierscien");
        QTest::newRow("spoczynek") << false << 1.0 << QColor(Qt::white) << 0 << QColor();
        QTest::newRow("początek") << true << 0.0 << KuBieli(0.72) << 0 << QColor();
        QTest::newRow("połowa") << true << 0.5 << KuBieli(0.86) << 62 << KuBieli(0.575);
        QTest::newRow("koniec") << true << 1.0 << QColor(Qt::white) << 51 << KuBieli(1.0);
    }
    void ramkaIBlysk()
    {
        QFETCH(bool, blysk);
        QFETCH(double, faza);
        QFETCH(QColor, wnetrze);
        QFETCH(int, xPierscienia);
        QFETCH(QColor, pierscien);
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            RysujRamkePodswietlenia(p, ProstokatPodswietlenia(100, 50, 40, 20, 0), blysk, faza);
        }
        PIKSEL(img, 100, 50, wnetrze, 3);
        PIKSEL(img, 77, 50, W_AKCENT, 12);  // the frame
        PIKSEL(img, 100, 37, W_AKCENT, 12);
        PIKSEL(img, 71, 50, KuBieli(0.91), 12); // the outer glow ring
        if (xPierscienia)
            PIKSEL(img, xPierscienia, 50, pierscien, 12);
        PIKSEL(img, 2, 2, Qt::white, 0);
    }

    void geometriaLupy_data()
    {
        QTest::addColumn<int>("LW");
        QTest::addColumn<int>("LH");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<int>>("wynik"); // WF, HF, CX, CY, MW, MH
        QTest::newRow("środek") << 170 << 112 << 0.5 << 0.5 << true << QList<int>{1417, 1063, -623, -476, 142, 68};
        QTest::newRow("róg arkusza") << 170 << 112 << 0.0 << 0.0 << true << QList<int>{1417, 1063, 85, 56, 142, 68};
        QTest::newRow("wąska") << 9 << 112 << 0.5 << 0.5 << false << QList<int>();
        QTest::newRow("niska") << 170 << 9 << 0.5 << 0.5 << false << QList<int>();
    }
    void geometriaLupy()
    {
        QFETCH(int, LW);
        QFETCH(int, LH);
        QFETCH(double, u);
        QFETCH(double, v);
        QFETCH(bool, ok);
        QFETCH(QList<int>, wynik);
        // A 400 x 300 sheet shown 500 px wide, a 50 x 24 entry box.
        const TGeometriaLupy G = ObliczLupe(LW, LH, 400, 300, u, v, 50, 24, 500);
        QCOMPARE(G.Ok, ok);
        if (ok)
            QCOMPARE((QList<int>{G.WF, G.HF, G.CX, G.CY, G.MW, G.MH}), wynik);
        QCOMPARE(ObliczLupe(LW, LH, 0, 300, u, v, 50, 24, 500).Ok, false); // no drawing size
    }

    void wykonczenieLupy()
    {
        const TGeometriaLupy G = ObliczLupe(170, 112, 400, 300, 0.5, 0.5, 50, 24, 500);
        QImage lupa = PustaLupa(170, 112);
        PIKSEL(lupa, 85, 56, POZA, 0);
        // A flat line through the middle with arrows at both ends.
        WykonczLupe(lupa, G, {TLinia{0.4, 0.5, 0.6, 0.5, 0}}, Qt::red);
        PIKSEL(lupa, 85, 55, Qt::red, 40); // the line is centred on y = 55.5
        // The field's outline: (85 - 71 - 3, ...) on its left edge.
        PIKSEL(lupa, 11, 40, W_AKCENT, 20);
        PIKSEL(lupa, 2, 2, POZA, 0);
        QCOMPARE(KolorZUstawienia(0x0000FF).rgb(), QColor(Qt::red).rgb());
        QCOMPARE(KolorZUstawienia(0xFF0000).rgb(), QColor(Qt::blue).rgb());
    }
};

// ---- Through the main window ----

class TestPodswietleniaOkna : public QObject, TOknoZProjektem {
    Q_OBJECT
    qint64 T = 100000; // the panel's clock

    // Sheet 400 x 300 pt: D1 on the blue box, D2 on the red one, D3 in the
    // sheet's top-left corner.
    void OtworzPdf()
    {
        const QString folder = S->Folder(QStringLiteral("Parts/Plan"));
        fixtury::PdfTrzyStrony(folder + QStringLiteral("Plan.pdf"));
        Otworz(QStringLiteral("Plan.pdf"));
    }
    void OtworzJpg()
    {
        const QString folder = S->Folder(QStringLiteral("Parts/Plan"));
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.save(folder + QStringLiteral("Plan.jpg"), "JPG");
        Otworz(QStringLiteral("Plan.jpg"));
    }
    void Otworz(const QString &rysunek)
    {
        QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=") + rysunek + QStringLiteral("\r\n");
        const double poz[3][2] = {{0.375, 0.416667}, {0.85, 0.8}, {0.0, 0.0}};
        for (int i = 0; i < 3; ++i)
            t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=10\r\nTOL_MINUS=0.1\r\nTOL_PLUS=0.1\r\n")
                     .arg(i + 1)
                     .arg(poz[i][0], 0, 'f', 6)
                     .arg(poz[i][1], 0, 'f', 6);
        const QString projekt = S->Plik(QStringLiteral("Parts/Plan/Plan.mervo"), t.toUtf8());
        F->OtworzProjekt(projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QVERIFY(F->edit_pomiar[3]);
        Uspokoj();
        QTRY_COMPARE(Fokus(), 1);
        Uspokoj();
    }
    // Every render asked so far has come and the bar is painted.
    void Uspokoj()
    {
        for (int i = 0; i < 3; ++i) {
            QVERIFY(ZaczekajNaOstry(*F->PanelRysunek, 10000));
            QVERIFY(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 10000));
            if (F->FPasek->isVisible())
                F->FPasek->repaint();
            QCoreApplication::processEvents();
        }
    }
    int Fokus() const
    {
        auto *p = qobject_cast<TPolePomiarowe *>(QApplication::focusWidget());
        return p ? p->Tag : 0;
    }
    quint64 Rendery() const { return TWatekRenderu::Wspolny().LiczbaRenderow(); }
    // The panel image just above the entry box: inside the highlight, under
    // the frame and outside the box itself.
    QRgb NadPolem(int nr) const
    {
        const QRect e = F->edit_pomiar[nr]->geometry();
        return F->PanelRysunek->Obraz.pixel(e.center().x(), e.top() - 1);
    }
    QRgb NaRamce(int nr) const
    {
        const QRect e = F->edit_pomiar[nr]->geometry();
        return F->PanelRysunek->Obraz.pixel(e.center().x(), e.top() - 3);
    }
    QRgb SrodekLupy() const { return F->FLupa.pixel(F->FLupa.width() / 2, F->FLupa.height() / 2); }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        PokazujBiezacy = true;
        F->PanelRysunek->Zegar = [this] { return T; };
    }
    void cleanup() { ZamknijOkno(); }

    void blyskPrzyZmianieWymiaru()
    {
        OtworzPdf();
        QCOMPARE(F->FBlyskNr, 1);
        QVERIFY(F->FTimerBlysku->isActive());
        QCOMPARE(F->FTimerBlysku->interval(), 30);
        QCOMPARE(F->FBlyskStart, T);
        F->FTimerBlysku->stop();

        // Focus coming back to the same field does not flash again.
        T += 1000;
        F->edit_pomiar[3]->setFocus(Qt::MouseFocusReason);
        F->FTimerBlysku->stop();
        F->edit_pomiar[1]->setFocus(Qt::MouseFocusReason);
        QCOMPARE(F->FBlyskStart, T);
        F->FTimerBlysku->stop();
        T += 1000;
        F->PodswietlBiezace();
        QVERIFY(!F->FTimerBlysku->isActive());

        // D1 -> D2 flashes once; the flash ends after 600 ms on the clock.
        T += 1000;
        F->edit_pomiar[2]->setFocus(Qt::TabFocusReason);
        QCOMPARE(F->FBlyskNr, 2);
        QVERIFY(F->FTimerBlysku->isActive());
        const qint64 start = T;
        F->TimerBlyskuTimer();
        QVERIFY(Roznica(NadPolem(2), KuBieli(0.72).rgb()) <= 12);
        ZapiszZrzut(F.get(), QStringLiteral("blysk_poczatek.png"));
        T = start + 300;
        F->TimerBlyskuTimer();
        QVERIFY(F->FTimerBlysku->isActive());
        QVERIFY(Roznica(NadPolem(2), KuBieli(0.86).rgb()) <= 12);
        T = start + 599;
        F->TimerBlyskuTimer();
        QVERIFY(F->FTimerBlysku->isActive());
        T = start + 600;
        F->TimerBlyskuTimer();
        QVERIFY(!F->FTimerBlysku->isActive());
        // At rest: the frame stays, the fill is gone (the red box shows).
        QVERIFY(Roznica(NaRamce(2), W_AKCENT.rgb()) <= 20);
        QVERIFY(Roznica(NadPolem(2), qRgb(255, 0, 0)) <= 12);
    }

    void blyskBezRenderowaniaStrony()
    {
        OtworzPdf();
        const quint64 przed = Rendery();
        const int budowy = F->FLupaBudowy;
        F->StartBlysku(1);
        for (int i = 0; i < 25; ++i) {
            T += 30;
            F->TimerBlyskuTimer();
            F->FPasek->repaint();
            QCoreApplication::processEvents();
        }
        QVERIFY(!F->FTimerBlysku->isActive());
        QVERIFY(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 10000));
        QCOMPARE(Rendery(), przed);
        QCOMPARE(F->FLupaBudowy, budowy);
        QVERIFY(F->PanelRysunek->Ostry());
    }

    void przypomnienieBlyska()
    {
        OtworzPdf();
        F->FTimerBlysku->stop();
        T += 10000;
        F->FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch() - 5000;
        F->TimerPrzypomnieniaTimer();
        QVERIFY(F->FTimerBlysku->isActive());
        QCOMPARE(F->FBlyskStart, T); // on the same clock as the ticks
        T += 600;
        F->TimerBlyskuTimer();
        QVERIFY(!F->FTimerBlysku->isActive());
    }

    void lupaRazNaZmianePola()
    {
        // A workstation's window: the sheet wide enough for the field's outline to fit the magnifier.
        F->showNormal();
        F->resize(1900, 1000);
        OtworzPdf();
        const QRect e = F->edit_pomiar[1]->geometry();
        const int mw = qRound(double(e.width()) * qRound(F->FLupa.width() / 0.12) / F->PanelRysunek->Widok.FRysW);
        QVERIFY(mw < F->FLupa.width() - 8);
        QCOMPARE(F->FPasekNr, 1);
        QCOMPARE(F->FLupaNr, 1);
        QVERIFY(!F->FLupa.isNull());
        QVERIFY2(Roznica(SrodekLupy(), qRgb(0, 0, 255)) <= 20, qPrintable(QColor(SrodekLupy()).name()));
        ZapiszZrzut(F->FPasek, QStringLiteral("pasek_lupa_pdf.png"));

        // Repaints of the bar reuse the image.
        const int budowy = F->FLupaBudowy;
        const quint64 rendery = Rendery();
        for (int i = 0; i < 5; ++i)
            F->FPasek->repaint();
        Uspokoj();
        QCOMPARE(F->FLupaBudowy, budowy);
        QCOMPARE(Rendery(), rendery);

        // Another field: one build, one small render. The dimension lines show in it.
        F->FLinie = {TLinia{0.78, 0.84, 0.92, 0.84, 0}};
        F->edit_pomiar[2]->setFocus(Qt::TabFocusReason);
        Uspokoj();
        QCOMPARE(F->FLupaBudowy, budowy + 1);
        QCOMPARE(Rendery(), rendery + 1);
        QVERIFY2(Roznica(SrodekLupy(), qRgb(255, 0, 0)) <= 20, qPrintable(QColor(SrodekLupy()).name()));
        ZapiszZrzut(F->FPasek, QStringLiteral("pasek_lupa_linia.png"));

        // Near the sheet's corner the off-sheet colour shows round it, the field still centred.
        F->edit_pomiar[3]->setFocus(Qt::TabFocusReason);
        Uspokoj();
        QCOMPARE(F->FLupaNr, 3);
        PIKSEL(F->FLupa, 2, 2, POZA, 2);
        PIKSEL(F->FLupa, F->FLupa.width() - 3, F->FLupa.height() - 3, Qt::white, 8);
        PIKSEL(F->FLupa, F->FLupa.width() / 2 + 2, F->FLupa.height() / 2 + 2, Qt::white, 8);
        PIKSEL(F->FLupa, F->FLupa.width() / 2 - 4, F->FLupa.height() / 2 - 4, POZA, 2);
        // The field's outline, centred.
        PIKSEL(F->FLupa, F->FLupa.width() / 2 - mw / 2 - 3, F->FLupa.height() / 2, W_AKCENT, 24);
        ZapiszZrzut(F->FPasek, QStringLiteral("pasek_lupa_rog.png"));

        // A box too narrow stays plain.
        F->BudujLupe(9, 60);
        QCOMPARE(F->FLupa.size(), QSize(9, 60));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 9; ++x)
                QCOMPARE(F->FLupa.pixel(x, y), POZA.rgb());
    }

    void lupaRastra()
    {
        OtworzJpg();
        const quint64 rendery = Rendery();
        F->edit_pomiar[2]->setFocus(Qt::TabFocusReason);
        F->FPasek->repaint();
        QCOMPARE(F->FLupaNr, 2);
        QCOMPARE(Rendery(), rendery); // a raster is scaled here, at once
        PIKSEL(F->FLupa, 2, 2, Qt::white, 8);
        PIKSEL(F->FLupa, F->FLupa.width() / 2, F->FLupa.height() / 2, Qt::white, 8);
        F->edit_pomiar[3]->setFocus(Qt::TabFocusReason);
        F->FPasek->repaint();
        PIKSEL(F->FLupa, 2, 2, POZA, 2);
    }

    void menuPokazujBiezacy()
    {
        OtworzPdf();
        QVERIFY(F->MenuPokazujBiezacy->isChecked());
        QVERIFY(F->FPasek->isVisible());
        F->MenuPokazujBiezacy->trigger();
        QCOMPARE(PokazujBiezacy, false);
        QCOMPARE(TPlikIni(PlikKonfiguracji()).CzytajTekst(SEKCJA_USTAWIEN, QStringLiteral("PokazujBiezacy")),
                 QStringLiteral("0"));
        QVERIFY(!F->FPasek->isVisible());
        // The highlight on the drawing stays.
        F->PodswietlBiezace();
        QVERIFY(Roznica(NaRamce(1), W_AKCENT.rgb()) <= 20);
        F->MenuPokazujBiezacy->trigger();
        QCOMPARE(PokazujBiezacy, true);
        QCOMPARE(TPlikIni(PlikKonfiguracji()).CzytajTekst(SEKCJA_USTAWIEN, QStringLiteral("PokazujBiezacy")),
                 QStringLiteral("1"));
        QVERIFY(F->FPasek->isVisible());
        QCOMPARE(F->FLupaNr, -1); // rebuilt when the bar shows again
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestRysowaniaPodswietlenia, TestPodswietleniaOkna>(argc, argv);
}

#include "tst_podswietlenie.moc"
