/*
 * Checks the drawing helpers by painting into a plain image and comparing pixels with positions
 * and colours worked out by hand. The pattern is the same in the pixel tests: fill an image with a
 * known background, draw inside a block so the painter is finished, then read single pixels or
 * measure how far a shape reaches. Expected text widths come from QFontMetrics with a font built
 * to match the one the helper uses, so they follow the machine's fonts. The colour mixing test
 * comes first because the expected shadow rings are computed with MieszajKolory itself.
 */
#include "TestyWygladu.h"
#include "ui/Wyglad.h"

#include <QPainter>
#include <QtTest>

namespace {

// QColor built from a packed pixel drops the alpha and is opaque RGB, so comparisons with the
// opaque palette colours depend on the colour channels alone.
QColor Piksel(const QImage &o, int x, int y)
{
    return QColor(o.pixel(x, y));
}

// First and last column of row y whose colour differs from `tlo`.
QPair<int, int> ZasiegWiersza(const QImage &o, int y, const QColor &tlo)
{
    // Both stay -1 when the whole row is background. Gaps do not show: differing pixels at 3, 4
    // and 7 give {3, 7}.
    int l = -1, p = -1;
    for (int x = 0; x < o.width(); ++x)
        if (Piksel(o, x, y) != tlo) {
            if (l < 0)
                l = x;
            p = x;
        }
    return {l, p};
}

// The same measurement down a column: first and last row that differ from tlo, or {-1, -1} if none
// does.
QPair<int, int> ZasiegKolumny(const QImage &o, int x, const QColor &tlo)
{
    int g = -1, d = -1;
    for (int y = 0; y < o.height(); ++y)
        if (Piksel(o, x, y) != tlo) {
            if (g < 0)
                g = y;
            d = y;
        }
    return {g, d};
}

// Has to match the font RysujPlakietke measures with, since the expected badge widths are
// calculated from it. Family and style come from the application's default font.
QFont CzcionkaPlakietki()
{
    QFont f;
    f.setBold(true);
    f.setPixelSize(11);
    return f;
}

} // namespace

void TestWyglad::mieszajKolory_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("udzial");
    QTest::addColumn<QColor>("wynik");
    QTest::newRow("0 daje A") << W_AKCENT << QColor(Qt::white) << 0.0 << W_AKCENT;
    QTest::newRow("1 daje B") << W_AKCENT << QColor(Qt::white) << 1.0 << QColor(Qt::white);
    // Three ties at once: 1.5 goes up to 2, 2.5 goes down to 2 and 127.5 goes up to 128. Ordinary
    // half-up rounding would give 3 for green.
    QTest::newRow("połowa, remis do parzystej")
        << QColor(1, 2, 0) << QColor(2, 3, 255) << 0.5 << QColor(2, 2, 128);
    QTest::newRow("główny wyłączony 55%")
        << W_AKCENT << QColor(Qt::white) << 0.55 << QColor(140, 194, 237);
    QTest::newRow("cień 1,8%") << W_PULPIT << QColor(Qt::black) << 0.018 << QColor(222, 224, 228);
    // A share of 0 returns the first colour, but it must still be converted from HSV.
    QTest::newRow("kolor HSV zamieniony na RGB")
        << QColor::fromHsv(0, 255, 255) << QColor(Qt::black) << 0.0 << QColor(255, 0, 0);
}

void TestWyglad::mieszajKolory()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, udzial);
    QFETCH(QColor, wynik);
    const QColor m = MieszajKolory(a, b, udzial);
    QCOMPARE(m, m.toRgb()); // an RGB colour, whatever came in
    // Compares packed values, so the way the expected colour was specified does not matter.
    QCOMPARE(m.rgb(), wynik.rgb());
}

void TestWyglad::cienKarty()
{
    // Card (50,50)-(150,110): six rings, 1 px right and 2 px down.
    QImage o = NowyObraz(220, 180, W_PULPIT);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter c(&o);
        RysujKarteW(c, QRect(50, 50, 100, 60), W_PULPIT, 8);
    }
    // Ring 1, next to the card, is the darkest at 6 * 0.018 = 10.8% black, and ring 6 the faintest
    // at 1.8%. Where rings overlap, the expected colour is that of the innermost one.
    auto pierscien = [](int i) { return MieszajKolory(W_PULPIT, Qt::black, (7 - i) * 0.018); };
    // Left: columns 45..49 are rings 6..2.
    QCOMPARE(Piksel(o, 44, 80), W_PULPIT);
    // The shift of 1 px to the right hides ring 1 behind the card on this side: column 49 shows
    // ring 2 and column 45 ring 6.
    for (int x = 45; x <= 49; ++x)
        QCOMPARE(Piksel(o, x, 80), pierscien(50 - x + 1));
    QCOMPARE(Piksel(o, 50, 80), W_RAMKA);
    QCOMPARE(Piksel(o, 51, 80), W_KARTA);
    // Right: the border ends at 149, rings 1..6 fill 150..155.
    QCOMPARE(Piksel(o, 149, 80), W_RAMKA);
    for (int x = 150; x <= 155; ++x)
        QCOMPARE(Piksel(o, x, 80), pierscien(x - 150 + 1));
    QCOMPARE(Piksel(o, 156, 80), W_PULPIT);
    // Top: rows 46..49 are rings 6..3.
    QCOMPARE(Piksel(o, 100, 45), W_PULPIT);
    // Shifted 2 px down, rings 1 and 2 are hidden at the top: row 49 shows ring 3 and row 46 ring
    // 6.
    for (int y = 46; y <= 49; ++y)
        QCOMPARE(Piksel(o, 100, y), pierscien(50 - y + 2));
    QCOMPARE(Piksel(o, 100, 50), W_RAMKA);
    // Bottom: border on 109, ring 1 on 110..111, then rings 2..6 down to 116.
    QCOMPARE(Piksel(o, 100, 109), W_RAMKA);
    QCOMPARE(Piksel(o, 100, 110), pierscien(1));
    for (int y = 111; y <= 116; ++y)
        QCOMPARE(Piksel(o, 100, y), pierscien(y - 110));
    QCOMPARE(Piksel(o, 100, 117), W_PULPIT);
}

void TestWyglad::plakietka_data()
{
    QTest::addColumn<bool>("nok");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("szerokosc");
    const QFontMetrics fm(CzcionkaPlakietki());
    // Guards the fixed 40 in the next row: the text plus 16 px of padding must not exceed the
    // minimum width, so the advance may be at most 24.
    QVERIFY(fm.horizontalAdvance(QStringLiteral("OK")) <= 24);
    QTest::newRow("OK ma 40 px") << false << QString() << 40;
    // The wider of the minimum and text plus padding. An advance of 20 would give 36 and be raised
    // to 40, one of 30 would give 46.
    QTest::newRow("NOK") << true << QString()
                         << qMax(40, fm.horizontalAdvance(QStringLiteral("NOK")) + 16);
    const QString dlugi = QStringLiteral("Pominięty wymiar");
    QVERIFY(fm.horizontalAdvance(dlugi) > 24);
    QTest::newRow("długi tekst") << true << dlugi << fm.horizontalAdvance(dlugi) + 16;
}

void TestWyglad::plakietka()
{
    QFETCH(bool, nok);
    QFETCH(QString, tekst);
    QFETCH(int, szerokosc);
    const QColor tlo(Qt::magenta);
    QImage o = NowyObraz(240, 50, tlo);
    // The odd height of 41 makes the centring round down: (41 - 20) / 2 = 10, so the badge starts
    // at row 15. A 40-pixel badge starts at column 11 + 90 = 101 and ends at 140.
    const QRect r(11, 5, 220, 41);
    {
        QPainter c(&o);
        // Resets the painter to the default font, so the family matches the one CzcionkaPlakietki
        // measures.
        c.setFont(QFont());
        RysujPlakietke(c, r, nok, tekst);
    }
    const int x = r.left() + (r.width() - szerokosc) / 2;
    const int y = r.top() + (r.height() - 20) / 2;
    // Measured through the middle of the badge, where rounded corners do not shorten the extent.
    QCOMPARE(ZasiegWiersza(o, y + 10, tlo), qMakePair(x, x + szerokosc - 1));
    QCOMPARE(ZasiegKolumny(o, x + szerokosc / 2, tlo), qMakePair(y, y + 19));
    // The padding leaves about 8 px on each side of the caption, so 4 px in is plain badge fill.
    QCOMPARE(Piksel(o, x + 4, y + 10), nok ? W_NOK : W_OK_TLO);
    // The caption is drawn in the badge's text colour.
    const QColor tekstKolor = nok ? QColor(Qt::white) : W_OK_TEKST;
    bool jest = false;
    for (int yy = y; yy < y + 20 && !jest; ++yy)
        for (int xx = x; xx < x + szerokosc && !jest; ++xx)
            jest = Piksel(o, xx, yy) == tekstKolor;
    QVERIFY(jest);
}

void TestWyglad::pasekOK_data()
{
    QTest::addColumn<double>("polozenie");
    QTest::addColumn<int>("px");
    // R = (20,0)-(220,20): centre 120, reach (100 - 5) = 95.
    QTest::newRow("środek") << 0.0 << 120;
    // 0.5 * 95 = 47.5 rounds to the even 48, giving 120 + 48 = 168; the negative row mirrors it to
    // 120 - 48 = 72.
    QTest::newRow("połowa, 47,5 do parzystej") << 0.5 << 168;
    QTest::newRow("minus połowa") << -0.5 << 72;
    QTest::newRow("dolna granica") << -1.0 << 25;
    QTest::newRow("3 obcięte do 1") << 3.0 << 215;
    QTest::newRow("-3 obcięte do -1") << -3.0 << 25;
}

void TestWyglad::pasekOK()
{
    QFETCH(double, polozenie);
    QFETCH(int, px);
    QImage o = NowyObraz(240, 20, Qt::white);
    {
        QPainter c(&o);
        RysujPasekTolerancji(c, QRect(20, 0, 200, 20), polozenie, false);
    }
    const int y = 10;
    // An 11-px dot centred on px.
    for (int x = px - 4; x <= px + 4; ++x)
        QCOMPARE(Piksel(o, x, y), W_OK);
    for (int d = -4; d <= 4; ++d)
        QCOMPARE(Piksel(o, px, y + d), W_OK);
    // Its anti-aliased rim spans px-5..px+5, symmetric about px.
    auto zielony = [&](int x) { const QColor k = Piksel(o, x, y); return k.green() - k.red() > 40; };
    QVERIFY(zielony(px - 5));
    QVERIFY(zielony(px + 5));
    QVERIFY(!zielony(px - 6));
    if (px + 6 < o.width())
        QVERIFY(!zielony(px + 6));
    QVERIFY(Blisko(Piksel(o, px - 5, y), Piksel(o, px + 5, y), 4));
    // No arrow outside R.
    QCOMPARE(Piksel(o, 14, y), QColor(Qt::white));
    QCOMPARE(Piksel(o, 226, y), QColor(Qt::white));
}

void TestWyglad::pasekNOK_data()
{
    QTest::addColumn<double>("polozenie");
    QTest::addColumn<bool>("wPrawo");
    // The sign alone picks the side and zero counts as right. The distance has no effect, as 0 and
    // 7.5 expect the same pixels.
    QTest::newRow("zero w prawo") << 0.0 << true;
    QTest::newRow("daleko w prawo") << 7.5 << true;
    QTest::newRow("w lewo") << -0.01 << false;
    QTest::newRow("daleko w lewo") << -4.0 << false;
}

void TestWyglad::pasekNOK()
{
    QFETCH(double, polozenie);
    QFETCH(bool, wPrawo);
    QImage o = NowyObraz(240, 20, Qt::white);
    {
        QPainter c(&o);
        RysujPasekTolerancji(c, QRect(20, 0, 200, 20), polozenie, true);
    }
    const int y = 10;
    // The tip 8 px outside R, the base 2 px outside.
    const int podstawa = wPrawo ? 222 : 17;
    const int czubek = wPrawo ? 228 : 12;
    QCOMPARE(Piksel(o, podstawa, y), W_NOK);
    QCOMPARE(Piksel(o, podstawa, y - 5), W_NOK);
    QCOMPARE(Piksel(o, podstawa, y + 5), W_NOK);
    // The tip is narrow and anti-aliased, hence the wide tolerance of 100; the base must match
    // exactly.
    QVERIFY(Blisko(Piksel(o, czubek, y), W_NOK, 100));
    QCOMPARE(Piksel(o, wPrawo ? czubek + 2 : czubek - 2, y), QColor(Qt::white));
    // Nothing on the other side and no dot.
    QCOMPARE(Piksel(o, wPrawo ? 14 : 226, y), QColor(Qt::white));
    for (int x = 0; x < o.width(); ++x)
        QVERIFY(Piksel(o, x, y) != W_OK);
}

void TestWyglad::torIKreskaPaska()
{
    QImage o = NowyObraz(240, 20, Qt::white);
    {
        QPainter c(&o);
        // Out of tolerance at 1.0 there is no dot and the arrow goes right, which leaves the
        // track, the tick and the left end uncovered.
        RysujPasekTolerancji(c, QRect(20, 0, 200, 20), 1.0, true);
    }
    const QColor tor(0xE8, 0xE8, 0xEB), kreska(0xBE, 0xBE, 0xBE);
    // Track rows y-3..y+2, columns 20..218 (filled without outline).
    QCOMPARE(ZasiegKolumny(o, 60, Qt::white), qMakePair(7, 12));
    QCOMPARE(Piksel(o, 60, 7), tor);
    QCOMPARE(Piksel(o, 60, 12), tor);
    // The row's last column is not used, because the arrow right of the track would be measured
    // too.
    QCOMPARE(ZasiegWiersza(o, 10, Qt::white).first, 20);
    QCOMPARE(Piksel(o, 215, 10), tor);
    // The rounded end is blended here, so the pixel is just required not to be white.
    QVERIFY(Piksel(o, 218, 10) != QColor(Qt::white));
    QCOMPARE(Piksel(o, 219, 10), QColor(Qt::white));
    // Centre tick rows 5..15 at x = 120.
    QCOMPARE(ZasiegKolumny(o, 120, Qt::white), qMakePair(5, 15));
    QCOMPARE(Piksel(o, 120, 5), kreska);
    QCOMPARE(Piksel(o, 120, 15), kreska);
    // Tick colour in the middle of the track shows that the tick is drawn over it.
    QCOMPARE(Piksel(o, 120, 10), kreska);
}

void TestWyglad::sekcja()
{
    QImage o = NowyObraz(260, 40, Qt::white);
    QFont f;
    f.setBold(true);
    f.setPixelSize(11);
    const int tw = QFontMetrics(f).horizontalAdvance(QStringLiteral("POMIAR"));
    {
        QPainter c(&o);
        // The 200 is the right end of the rule, not its length: the last painted column is 199.
        // The rule is one pixel high, 7 px below the given top, and starts 8 px after the heading.
        RysujSekcje(c, 10, 12, 200, QStringLiteral("POMIAR"));
    }
    const int y = 12 + 7;
    QCOMPARE(Piksel(o, 10 + tw + 8, y), W_LINIA);
    QCOMPARE(Piksel(o, 199, y), W_LINIA);
    QCOMPARE(Piksel(o, 200, y), QColor(Qt::white));
    QCOMPARE(Piksel(o, 199, y - 1), QColor(Qt::white));
    QCOMPARE(Piksel(o, 199, y + 1), QColor(Qt::white));
    // Only heading grey (or its anti-aliased edges) left of the rule.
    bool naglowek = false;
    for (int yy = 0; yy < o.height(); ++yy)
        for (int x = 0; x < 10 + tw + 8; ++x) {
            const QColor k = Piksel(o, x, yy);
            // Equal channels hold for white, grey and grey anti-aliasing; coloured subpixel
            // smoothing would fail here.
            QVERIFY(k.red() == k.green() && k.green() == k.blue());
            naglowek |= k == W_NAGLOWEK;
        }
    QVERIFY(naglowek);
}

void TestWyglad::nazwaProgramu()
{
    QImage o = NowyObraz(400, 80, Qt::white);
    QFont f(CzcionkaZnaku());
    f.setPixelSize(52);
    f.setBold(true);
    // The first two letters are accent blue and the rest text colour, so their measured width
    // gives the column where the colours change.
    const int granica = 10 + QFontMetrics(f).horizontalAdvance(QStringLiteral("ME"));
    {
        QPainter c(&o);
        RysujNazweProgramu(c, 10, 10, -52);
        QCOMPARE(c.brush().style(), Qt::NoBrush);
    }
    int niebieskie = 0, czarne = 0;
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x) {
            const QColor k = Piksel(o, x, y);
            if (k == W_AKCENT) {
                ++niebieskie;
                QVERIFY2(x < granica, qPrintable(QString::number(x)));
            } else if (k == W_TEKST) {
                ++czarne;
                // The 2 px of slack allow for a black glyph that reaches slightly left of its
                // origin.
                QVERIFY2(x >= granica - 2, qPrintable(QString::number(x)));
            }
        }
    // A minimum of 100 pixels shows that both parts were really drawn, not that a stray edge pixel
    // happened to match.
    QVERIFY(niebieskie > 100);
    QVERIFY(czarne > 100);
    QVERIFY(!CzcionkaZnaku().isEmpty());
}

void TestWyglad::stanPioraIPedzla()
{
    QImage o = NowyObraz(100, 60, Qt::white);
    QPainter c(&o);
    // The helpers change the caller's pen and brush and do not restore them. Clearing the brush
    // before each call ensures that a solid one can come only from the call just made. No pixels
    // are read, so the painter may stay open.
    c.setPen(Qt::NoPen);
    c.setBrush(Qt::NoBrush);
    RysujPlakietke(c, QRect(0, 0, 100, 30), true);
    QCOMPARE(c.pen().style(), Qt::SolidLine);
    QCOMPARE(c.brush().style(), Qt::SolidPattern);
    c.setBrush(Qt::NoBrush);
    RysujKarteW(c, QRect(10, 10, 50, 30), Qt::white, 8);
    QCOMPARE(c.brush().style(), Qt::SolidPattern);
    c.setBrush(Qt::NoBrush);
    RysujSekcje(c, 0, 0, 90, QStringLiteral("A"));
    QCOMPARE(c.brush().style(), Qt::SolidPattern);
}
