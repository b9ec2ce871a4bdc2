#include "TestyWygladu.h"
#include "ui/Przelacznik.h"
#include "ui/Wyglad.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct Plansza {
    QWidget rodzic;
    TPrzelacznik *p;
    Plansza()
    {
        QPalette pal = rodzic.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        rodzic.setPalette(pal);
        rodzic.resize(260, 60);
        p = new TPrzelacznik(&rodzic);
        p->move(10, 10);
    }
    void Pokaz()
    {
        rodzic.show();
        QVERIFY(QTest::qWaitForWindowActive(&rodzic));
    }
};

enum Wyglad { Segmenty, WlWyl, DwaOpisy };

void UstawWyglad(TPrzelacznik *p, int w)
{
    p->SetSegment(w == Segmenty);
    p->SetTrybWlWyl(w == WlWyl);
}

// Left edge of the track: width of the left caption (bold in the two-caption
// look) plus the gap.
int LewyToru(const TPrzelacznik *p)
{
    QFont f = p->font();
    f.setBold(!p->TrybWlWyl());
    return QFontMetrics(f).horizontalAdvance(p->OpisLewy()) + TPrzelacznik::ODSTEP;
}

} // namespace

void TestPrzelacznik::domyslne()
{
    TPrzelacznik p;
    QCOMPARE(p.size(), QSize(150, 24));
    QCOMPARE(p.OpisLewy(), QStringLiteral("pomiar"));
    QCOMPARE(p.OpisPrawy(), QStringLiteral("wzór"));
    QVERIFY(!p.Wlaczony());
    QVERIFY(!p.Segment());
    QVERIFY(!p.TrybWlWyl());
    QCOMPARE(p.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(p.focusPolicy() & Qt::TabFocus);
}

void TestPrzelacznik::segmentKlik()
{
    Plansza pl;
    pl.p->resize(200, 30);
    pl.p->SetSegment(true);
    pl.p->SetOpisLewy(QStringLiteral("Pomiar"));
    pl.p->SetOpisPrawy(QStringLiteral("Edycja"));
    pl.Pokaz();
    QSignalSpy zmiana(pl.p, &TPrzelacznik::OnChange);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(150, 15));   // "Edycja"
    QVERIFY(pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 1);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(150, 15));   // again: nothing
    QVERIFY(pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 1);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(100, 15));   // x = W div 2 is the right half
    QCOMPARE(zmiana.count(), 1);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(99, 15));
    QVERIFY(!pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 2);
    // Released outside the control: no click.
    QTest::mousePress(pl.p, Qt::LeftButton, {}, QPoint(150, 15));
    QTest::mouseRelease(pl.p, Qt::LeftButton, {}, QPoint(250, 15));
    QVERIFY(!pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 2);
}

void TestPrzelacznik::zKoduBezOnChange()
{
    TPrzelacznik p;
    QSignalSpy zmiana(&p, &TPrzelacznik::OnChange);
    p.SetWlaczony(true);
    QVERIFY(p.Wlaczony());
    p.SetWlaczony(false);
    QCOMPARE(zmiana.count(), 0);
    p.Przelacz();
    QVERIFY(p.Wlaczony());
    QCOMPARE(zmiana.count(), 1);
}

void TestPrzelacznik::spacja_data()
{
    QTest::addColumn<int>("wyglad");
    QTest::newRow("segmenty") << int(Segmenty);
    QTest::newRow("wł./wył.") << int(WlWyl);
    QTest::newRow("dwa opisy") << int(DwaOpisy);
}

void TestPrzelacznik::spacja()
{
    QFETCH(int, wyglad);
    Plansza pl;
    UstawWyglad(pl.p, wyglad);
    pl.Pokaz();
    pl.p->setFocus();
    QSignalSpy zmiana(pl.p, &TPrzelacznik::OnChange);
    QTest::keyClick(pl.p, Qt::Key_Space);
    QVERIFY(pl.p->Wlaczony());
    QTest::keyClick(pl.p, Qt::Key_Space);
    QVERIFY(!pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 2);
    QTest::keyClick(pl.p, Qt::Key_Return);
    QCOMPARE(zmiana.count(), 2);
}

void TestPrzelacznik::klikWTorzeBierzeFokus()
{
    Plansza pl;
    UstawWyglad(pl.p, WlWyl);
    auto *pole = new QWidget(&pl.rodzic);
    pole->setFocusPolicy(Qt::StrongFocus);
    pole->setGeometry(200, 10, 40, 20);
    pl.Pokaz();
    pole->setFocus();
    QSignalSpy zmiana(pl.p, &TPrzelacznik::OnChange);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(5, 12));
    QVERIFY(pl.p->hasFocus());
    QVERIFY(pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 1);
}

void TestPrzelacznik::wylaczonyWlWyl()
{
    Plansza pl;
    UstawWyglad(pl.p, WlWyl);
    pl.p->SetOpisLewy(QStringLiteral("Dźwięk"));
    pl.p->setEnabled(false);
    pl.Pokaz();
    QSignalSpy zmiana(pl.p, &TPrzelacznik::OnChange);
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(5, 12));
    QTest::keyClick(pl.p, Qt::Key_Space);
    pl.p->Przelacz();
    QVERIFY(!pl.p->Wlaczony());
    QCOMPARE(zmiana.count(), 0);

    const QImage o = pl.p->grab().toImage();
    const int xt = LewyToru(pl.p), yt = (24 - 18) / 2;
    QCOMPARE(QColor(o.pixel(xt + 28, yt + 9)), QColor(0xE6, 0xE6, 0xE6));
    QCOMPARE(QColor(o.pixel(xt + 18, yt)), QColor(0xE6, 0xE6, 0xE6));
    QCOMPARE(QColor(o.pixel(xt + 9, yt + 9)), QColor(Qt::white));
    QVERIFY(Blisko(QColor(o.pixel(xt + 2, yt + 8)), QColor(0xD0, 0xD0, 0xD0), 6));
    QVERIFY(Blisko(QColor(o.pixel(xt + 9, yt + 2)), QColor(0xD0, 0xD0, 0xD0), 6));
    // The caption is greyed.
    bool szary = false;
    for (int y = 0; y < 24 && !szary; ++y)
        for (int x = 0; x < xt && !szary; ++x)
            szary = QColor(o.pixel(x, y)) == TPrzelacznik::KOLOR_NIEAKTYWNY;
    QVERIFY(szary);
}

void TestPrzelacznik::wygladSegmentu()
{
    Plansza pl;
    pl.p->resize(200, 30);
    pl.p->SetSegment(true);
    const QColor tloPigulki(0xEC, 0xED, 0xF0);
    QImage o = pl.p->grab().toImage();
    QCOMPARE(QColor(o.pixel(4, 15)), W_AKCENT);
    QCOMPARE(QColor(o.pixel(97, 15)), W_AKCENT);
    QCOMPARE(QColor(o.pixel(100, 15)), tloPigulki);
    QCOMPARE(QColor(o.pixel(195, 15)), tloPigulki);
    QCOMPARE(QColor(o.pixel(100, 0)), QColor(0xD6, 0xD6, 0xDA));
    pl.p->SetWlaczony(true);
    o = pl.p->grab().toImage();
    QCOMPARE(QColor(o.pixel(4, 15)), tloPigulki);
    QCOMPARE(QColor(o.pixel(97, 15)), tloPigulki);
    QCOMPARE(QColor(o.pixel(102, 15)), W_AKCENT);
    QCOMPARE(QColor(o.pixel(195, 15)), W_AKCENT);
    pl.p->setEnabled(false);
    o = pl.p->grab().toImage();
    QCOMPARE(QColor(o.pixel(195, 15)), QColor(0xC8, 0xC8, 0xC8));
}

void TestPrzelacznik::galkaToru_data()
{
    QTest::addColumn<int>("wyglad");
    QTest::addColumn<bool>("wlaczony");
    QTest::addColumn<QColor>("tor");
    QTest::newRow("wł./wył. wyłączony") << int(WlWyl) << false << QColor(0xD0, 0xD0, 0xD0);
    QTest::newRow("wł./wył. włączony") << int(WlWyl) << true << QColor(0x60, 0x60, 0x60);
    QTest::newRow("dwa opisy, lewy") << int(DwaOpisy) << false << QColor(0xA0, 0xA0, 0xA0);
    QTest::newRow("dwa opisy, prawy") << int(DwaOpisy) << true << QColor(0xA0, 0xA0, 0xA0);
}

void TestPrzelacznik::galkaToru()
{
    QFETCH(int, wyglad);
    QFETCH(bool, wlaczony);
    QFETCH(QColor, tor);
    Plansza pl;
    UstawWyglad(pl.p, wyglad);
    pl.p->SetWlaczony(wlaczony);
    const QImage o = pl.p->grab().toImage();
    const int xt = LewyToru(pl.p), yt = 3;
    const int srodekGalki = wlaczony ? xt + 27 : xt + 9;
    const int drugiKoniec = wlaczony ? xt + 9 : xt + 27;
    QCOMPARE(QColor(o.pixel(srodekGalki, yt + 9)), QColor(Qt::white));
    QCOMPARE(QColor(o.pixel(drugiKoniec, yt + 9)), tor);
    QCOMPARE(QColor(o.pixel(xt + 18, yt)), tor);
    QCOMPARE(QColor(o.pixel(xt + 18, yt + 17)), tor);
    QVERIFY(QColor(o.pixel(xt + 18, yt + 18)) != tor);
    if (wyglad == DwaOpisy) {
        // The right caption starts 42 px right of the track's left edge.
        bool prawy = false;
        for (int y = 0; y < 24 && !prawy; ++y)
            for (int x = xt + 42; x < xt + 50 && !prawy; ++x)
                prawy = QColor(o.pixel(x, y)) != QColor(Qt::white);
        QVERIFY(prawy);
        for (int y = 0; y < 24; ++y)
            for (int x = xt + 37; x < xt + 42; ++x)
                QCOMPARE(QColor(o.pixel(x, y)), QColor(Qt::white));
    }
}
