/*
 * Exercises TWidok, which places a drawing on a panel: fitting it to the card, zooming about a
 * point, limiting the pan and animating slides and zooms. The results are read from its public
 * fields FRysX, FRysY, FRysW, FRysH and FZoom. Animation steps receive the time as an argument, so
 * the tests pick exact moments and need no clock. The two easing functions and the image scaler
 * SkalujObszar are checked directly.
 */
#include "view/Widok.h"

#include <QtTest>

namespace {
// A 1600 x 900 window's drawing panel: 1016 x 818 client pixels.
TWidok Widok(double w, double h, int panelW = 1016, int panelH = 818)
{
    // The panel and drawing sizes must be known before PrzeskalujRysunek, which works out the
    // sheet's position and size from them.
    TWidok v;
    v.PanelW = panelW;
    v.PanelH = panelH;
    v.NowyRysunek(w, h);
    v.PrzeskalujRysunek();
    return v;
}
} // namespace

// Qt Test runs the private slots as test cases and calls a matching _data slot first to fill the
// rows. The slots build their own TWidok, so they do not depend on the order they run in.
class TstWidok : public QObject {
    Q_OBJECT
private slots:
    void dopasowanie_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<int>("panelW");
        QTest::addColumn<int>("panelH");
        QTest::addColumn<QRect>("arkusz");
        // Card: 12,12 .. panelW-6, panelH-12; available = card - 16.
        QTest::newRow("A4 poziomo") << 842.0 << 595.0 << 1016 << 818 << QRect(20, 62, 982, 694);
        QTest::newRow("A4 pionowo") << 595.0 << 842.0 << 1016 << 818 << QRect(236, 20, 550, 778);
        // A tiny drawing is enlarged without a cap and stays square: 778 x 778, centred at 12 +
        // (998 - 778) / 2 = 122.
        QTest::newRow("piksel 1x1") << 1.0 << 1.0 << 1016 << 818 << QRect(122, 20, 778, 778);
    }
    void dopasowanie()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(int, panelW);
        QFETCH(int, panelH);
        QFETCH(QRect, arkusz);
        const TWidok v = Widok(w, h, panelW, panelH);
        QCOMPARE(QRect(v.FRysX, v.FRysY, v.FRysW, v.FRysH), arkusz);
        // The limiting direction has an 8-pixel gap on both sides.
        const TProstokat k = v.ObszarKarty();
        const bool wszerz = arkusz.width() == k.Width() - 16;
        if (wszerz) {
            QCOMPARE(v.FRysX - k.Left, 8);
            QCOMPARE(k.Right - (v.FRysX + v.FRysW), 8);
        } else {
            QCOMPARE(v.FRysY - k.Top, 8);
        }
    }

    void zaMalyPanel()
    {
        // Card margins of 12 and 6 and two gaps of 8 leave 9 px for the sheet. That is too little,
        // so its width is 0 and rendering is refused.
        TWidok v = Widok(100, 100, 12 + 6 + 16 + 9, 500);
        QCOMPARE(v.FRysW, 0);
        QVERIFY(!v.MoznaRenderowac());
        QVERIFY(!Widok(0.5, 100).MoznaRenderowac()); // under 1 unit is no drawing
    }

    void przesuwanieOgraniczone_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("oczekX");
        QTest::addColumn<int>("oczekY");
        QTest::newRow("w lewo za daleko") << 100 << 0 << 20 << 0;
        // The sheet's right edge may not move left of 1010 - 8 = 1002. With a width of 3928 the
        // smallest FRysX is 1002 - 3928 = -2926; the largest is 12 + 8 = 20. The vertical limit
        // works the same way with 806 - 8 = 798.
        QTest::newRow("w prawo za daleko") << -100000 << 0 << 1002 - 3928 << 0;
        QTest::newRow("w srodku") << -1000 << -500 << -1000 << -500;
        QTest::newRow("w gore za daleko") << -1000 << -100000 << -1000 << 798 - 2776;
    }
    void przesuwanieOgraniczone()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, oczekX);
        QFETCH(int, oczekY);
        TWidok v = Widok(842, 595);
        // The point (508, 409) is the middle of the default panel. Four times the fitted 982 x 694
        // gives 3928 x 2776.
        QVERIFY(v.ZmienZoom(4, 508, 409));
        QCOMPARE(v.FRysW, 3928);
        QCOMPARE(v.FRysH, 2776);
        // Writing the position directly stands in for a drag; the limit is applied only by the
        // call that follows.
        v.FRysX = x;
        v.FRysY = y;
        v.OgraniczPrzesuniecie();
        QCOMPARE(v.FRysX, oczekX);
        // Rows with y = 0 test the horizontal limit alone.
        if (y != 0)
            QCOMPARE(v.FRysY, oczekY);
    }

    void zoomTrzymaPunktPodKursorem_data()
    {
        QTest::addColumn<double>("mnoznik");
        QTest::addColumn<int>("mx");
        QTest::addColumn<int>("my");
        QTest::newRow("kolko w gore") << 1.44 << 300 << 400;
        QTest::newRow("kolko -240") << 1 / 1.44 << 700 << 300;
        QTest::newRow("przycisk") << 1.25 << 508 << 409;
    }
    void zoomTrzymaPunktPodKursorem()
    {
        QFETCH(double, mnoznik);
        QFETCH(int, mx);
        QFETCH(int, my);
        TWidok v = Widok(842, 595);
        // Starting at 3 keeps the sheet larger than the card even after zooming out to 3 / 1.44 =
        // 2.08, so centring and pan limits do not move the point away from the cursor.
        QVERIFY(v.ZmienZoom(3, 508, 409));
        // The share of the sheet under the cursor before the zoom; PunktX and PunktY turn it back
        // into panel pixels afterwards. One pixel is allowed for rounding.
        const double u = double(mx - v.FRysX) / v.FRysW, w = double(my - v.FRysY) / v.FRysH;
        QVERIFY(v.ZmienZoom(v.FZoom * mnoznik, mx, my));
        QVERIFY(qAbs(v.PunktX(u) - mx) <= 1);
        QVERIFY(qAbs(v.PunktY(w) - my) <= 1);
    }

    void granieZoomu()
    {
        TWidok v = Widok(842, 595);
        // The zoom is limited to 1..8 before it is compared with the current one, and false means
        // nothing changed. Here 0.8 becomes 1, the value already set; further down 10 becomes 8.
        QVERIFY(!v.ZmienZoom(1 / 1.25, 500, 400)); // stays 1
        QCOMPARE(v.FZoom, 1.0);
        QVERIFY(!v.ZmienZoom(1.0005, 500, 400)); // within 0.001
        QVERIFY(v.ZmienZoom(100, 500, 400));
        QCOMPARE(v.FZoom, 8.0);
        QVERIFY(!v.ZmienZoom(8 * 1.25, 500, 400)); // stays 8, nothing to render
        TWidok pusty;
        // With no drawing loaded, a zoom change is refused.
        QVERIFY(!pusty.ZmienZoom(2, 0, 0));
    }

    void zmianaRozmiaruTrzymaSrodek()
    {
        TWidok v = Widok(842, 595);
        QVERIFY(v.ZmienZoom(4, 300, 300));
        // The share of the sheet in the middle of the panel. Multiplying by 0.5 keeps the
        // calculation in floating point.
        const double u = (v.PanelW * 0.5 - v.FRysX) / v.FRysW, w = (v.PanelH * 0.5 - v.FRysY) / v.FRysH;
        v.PanelW = 1400;
        v.PanelH = 1000;
        QVERIFY(v.PrzeskalujRysunek());
        // Two pixels of rounding, expressed as a share of the new sheet width.
        QVERIFY(qAbs((v.PanelW * 0.5 - v.FRysX) / v.FRysW - u) < 2.0 / v.FRysW);
        QVERIFY(qAbs((v.PanelH * 0.5 - v.FRysY) / v.FRysH - w) < 2.0 / v.FRysH);
    }

    void wygladzanie_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("wyjscie");
        QTest::addColumn<double>("weWy");
        QTest::newRow("0") << 0.0 << 0.0 << 0.0;
        // The first curve fits 1 - (1 - t)^3: 1 - 0.421875 = 0.578125. The second fits 4t^3 in the
        // first half, 4 * 0.015625 = 0.0625, and mirrors it in the second.
        QTest::newRow("0,25") << 0.25 << 0.578125 << 0.0625;
        QTest::newRow("0,5") << 0.5 << 0.875 << 0.5;
        QTest::newRow("0,75") << 0.75 << 0.984375 << 0.9375;
        QTest::newRow("1") << 1.0 << 1.0 << 1.0;
    }
    void wygladzanie()
    {
        QFETCH(double, t);
        QFETCH(double, wyjscie);
        QFETCH(double, weWy);
        QCOMPARE(WygladzenieWyjscia(t), wyjscie);
        QCOMPARE(WygladzenieWeWy(t), weWy);
    }

    void poslizgStrefaBrzegu_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("udzialKarty"); // field at this share of the card width
        QTest::addColumn<bool>("wymus");
        QTest::addColumn<bool>("jedzie");
        QTest::newRow("10 % od brzegu") << 4.0 << 0.10 << false << true;
        QTest::newRow("20 % od brzegu") << 4.0 << 0.20 << false << false;
        QTest::newRow("20 % wymuszony") << 4.0 << 0.20 << true << true;
        // An unzoomed sheet does not slide even when forced, and 1.001 still counts as unzoomed.
        QTest::newRow("bez powiekszenia") << 1.0 << 0.10 << true << false;
        QTest::newRow("1,001") << 1.001 << 0.10 << true << false;
    }
    void poslizgStrefaBrzegu()
    {
        QFETCH(double, zoom);
        QFETCH(double, udzialKarty);
        QFETCH(bool, wymus);
        QFETCH(bool, jedzie);
        TWidok v = Widok(842, 595);
        // The result is ignored because asking for 1.0 changes nothing and returns false.
        v.ZmienZoom(zoom, 508, 409);
        const TProstokat k = v.ObszarKarty();
        // The sheet point that stands at that share of the card, mid-height.
        const double u = (k.Left + k.Width() * udzialKarty - v.FRysX) / v.FRysW;
        const double w = (k.Top + k.Height() * 0.5 - v.FRysY) / v.FRysH;
        QCOMPARE(v.PokazPunktWWidoku(u, w, wymus, 1000), jedzie);
        if (!jedzie)
            return;
        const int startX = v.FRysX;
        // 150 ms is half of the slide, so the easing gives 0.875 and the sheet has covered 87.5%
        // of the way, rounded to whole pixels.
        QVERIFY(v.KrokAnimacji(1000 + 150, u, w));
        const double e = WygladzenieWyjscia(0.5);
        QCOMPARE(v.FRysX, startX + Zaokr((v.FAnimCelX - startX) * e));
        // A step past the end still reports a change, lands exactly on the target and clears
        // FAnimuje.
        QVERIFY(v.KrokAnimacji(1000 + 400, u, w));
        QVERIFY(!v.FAnimuje);
        QCOMPARE(v.FRysX, v.FAnimCelX);
    }

    void autoPowiekszenie()
    {
        TWidok v = Widok(842, 595);
        QVERIFY(v.AutoPowiekszenie(0.2, 0.3, 1000));
        QVERIFY(!v.PokazPunktWWidoku(0.9, 0.9, true, 1000)); // refused while it runs
        QVERIFY(!v.KrokAnimacji(1000 + 349, 0.2, 0.3));       // the delay
        QCOMPARE(v.FZoom, 1.0);
        // Halfway through the 900 ms that follow the 350 ms delay. The symmetric curve gives 0.5,
        // so the zoom is 1 + 0.5 = 1.5; the easing used for slides would give 1.875.
        QVERIFY(v.KrokAnimacji(1000 + 350 + 450, 0.2, 0.3));
        QCOMPARE(v.FZoom, 1.5);
        QVERIFY(v.KrokAnimacji(1000 + 350 + 900, 0.2, 0.3));
        QVERIFY(!v.FAnimuje);
        QCOMPARE(v.FZoom, 2.0);
        // Dimension 1's point ends at the card centre unless clamped.
        const TProstokat k = v.ObszarKarty();
        // The limit applies here: at 200% the sheet is 1964 wide, so centring 0.2 on column 511
        // needs FRysX = 511 - 393 = 118, which is held back to 12 + 8 = 20.
        QVERIFY(qAbs(v.PunktX(0.2) - (k.Left + k.Right) / 2) <= 1 || v.FRysX == k.Left + 8);
        QVERIFY(!v.AutoPowiekszenie(0.2, 0.3, 3000)); // already at 200 %
    }

    void skalowanieObszaru_data()
    {
        QTest::addColumn<QSize>("zrodlo");
        QTest::addColumn<QRect>("arkusz");
        QTest::addColumn<QPoint>("arkuszPunkt");
        QTest::addColumn<QPoint>("tloPunkt");
        QTest::newRow("caly") << QSize(40, 30) << QRect(10, 10, 80, 60) << QPoint(50, 40) << QPoint(5, 5);
        // The sheet covers 20..69, so (69, 69) is its last pixel and (70, 70) the first background
        // one. This catches an off-by-one at the far edge.
        QTest::newRow("piksel 1x1") << QSize(1, 1) << QRect(20, 20, 50, 50) << QPoint(69, 69) << QPoint(70, 70);
        // A coordinate of -1 means there is no such point to check: here the sheet covers the
        // whole target, and in the next row none of it.
        QTest::newRow("poza lewym") << QSize(100, 100) << QRect(-500, -500, 1000, 1000) << QPoint(0, 0) << QPoint(-1, -1);
        QTest::newRow("nic widocznego") << QSize(100, 100) << QRect(200, 0, 100, 100) << QPoint(-1, -1) << QPoint(99, 50);
    }
    void skalowanieObszaru()
    {
        QFETCH(QSize, zrodlo);
        QFETCH(QRect, arkusz);
        QFETCH(QPoint, arkuszPunkt);
        QFETCH(QPoint, tloPunkt);
        QImage src(zrodlo, QImage::Format_RGB32);
        // A uniform black source stays black under scaling, so an exact match at the edge also
        // shows that the background is not blended in.
        src.fill(Qt::black);
        QImage dst;
        SkalujObszar(src, dst, 100, 100, arkusz.x(), arkusz.y(), arkusz.width(), arkusz.height(), KOLOR_POZA_ARKUSZEM);
        QCOMPARE(dst.size(), QSize(100, 100));
        if (arkuszPunkt.x() >= 0)
            QCOMPARE(QColor(dst.pixel(arkuszPunkt)), QColor(Qt::black));
        if (tloPunkt.x() >= 0)
            QCOMPARE(QColor(dst.pixel(tloPunkt)), KOLOR_POZA_ARKUSZEM);
    }
};

// TWidok, QImage and QColor work without a window system, so a core application is enough. The moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstWidok)
#include "tst_widok.moc"
