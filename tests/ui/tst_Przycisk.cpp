/*
 * Checks TPrzycisk from the outside: its look by grabbing it into an image and comparing single
 * pixels, its behaviour by sending mouse and key events while a QSignalSpy counts clicked.
 * Functions ending in _data fill a table, and the partner of the same name runs once per row. The
 * tests share no widgets: they build a fresh Plansza, or a bare parent with a TLicznikMalowania
 * when repaints are counted. The appearance test works on a hidden window, while the tests that
 * need focus or real painting first wait until the window is active or exposed.
 */
#include "TestyWygladu.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A colour unlike the button's own expected fills and borders, so a corner pixel that matches it
// must come from the parent's background.
const QColor TLO_RODZICA(0x12, 0x34, 0x56);

// The button is a child of rodzic, which deletes it, so p must not be deleted separately. At
// (20,20) with its expected size of 100 x 32 it covers columns 20..119 of the 200-pixel parent,
// which leaves free room on the right for a drag target or a second widget.
struct Plansza {
    QWidget rodzic;
    TPrzycisk *p;
    Plansza()
    {
        QPalette pal = rodzic.palette();
        pal.setColor(QPalette::Window, TLO_RODZICA);
        rodzic.setPalette(pal);
        rodzic.resize(200, 80);
        p = new TPrzycisk(QStringLiteral("Dalej"), &rodzic);
        p->move(20, 20);
    }
};

// Counts paint events so a test can tell whether a setter scheduled a repaint. The base paintEvent
// still runs, so the widget paints as usual.
class TLicznikMalowania : public TPrzycisk
{
public:
    using TPrzycisk::TPrzycisk;
    int Malowania = 0;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++Malowania;
        TPrzycisk::paintEvent(e);
    }
};

// Delivers the enter event directly and synchronously, so hovering works without a shown window or
// a real cursor. The same point is given in widget, window and global coordinates, as the event
// constructor requires.
void Najedz(QWidget *w)
{
    QEnterEvent e(QPointF(10, 10), w->mapTo(w->window(), QPointF(10, 10)),
                  w->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

void TestPrzycisk::wyglad_data()
{
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<bool>("wlaczony");
    QTest::addColumn<bool>("najechany");
    QTest::addColumn<bool>("nacisniety");
    QTest::addColumn<bool>("wcisniety");
    QTest::addColumn<QColor>("tlo");
    QTest::addColumn<QColor>("ramka");

    const QColor bialy(Qt::white);
    QTest::newRow("zwykły") << int(rpZwykly) << true << false << false << false << bialy << W_RAMKA_POLA;
    QTest::newRow("zwykły najechany")
        << int(rpZwykly) << true << true << false << false << QColor(0xF5, 0xF5, 0xF7)
        << QColor(0xA2, 0xA2, 0xA8);
    QTest::newRow("zwykły naciśnięty")
        << int(rpZwykly) << true << true << true << false << QColor(0xEA, 0xEA, 0xEE)
        << QColor(0xA2, 0xA2, 0xA8);
    QTest::newRow("zwykły wyłączony")
        << int(rpZwykly) << false << false << false << false << bialy << QColor(0xDC, 0xDC, 0xDC);
    QTest::newRow("główny") << int(rpGlowny) << true << false << false << false << W_AKCENT << W_AKCENT;
    QTest::newRow("główny najechany")
        << int(rpGlowny) << true << true << false << false << W_AKCENT_CIEMNY << W_AKCENT_CIEMNY;
    QTest::newRow("główny naciśnięty")
        << int(rpGlowny) << true << true << true << false << W_AKCENT_CIEMNY << W_AKCENT_CIEMNY;
    // The expected colour is W_AKCENT mixed 55% towards white, the same result that the
    // MieszajKolory test checks.
    QTest::newRow("główny wyłączony: 55% do bieli")
        << int(rpGlowny) << false << false << false << false << QColor(140, 194, 237)
        << QColor(140, 194, 237);
    // Without a frame the border pixels must equal the fill, so both columns hold the same colour.
    // The hovered and pressed tool rows work the same way.
    QTest::newRow("narzędzie bez ramki") << int(rpNarzedzie) << true << false << false << false << bialy << bialy;
    QTest::newRow("narzędzie najechane: tylko tło")
        << int(rpNarzedzie) << true << true << false << false << QColor(0xF2, 0xF2, 0xF4)
        << QColor(0xF2, 0xF2, 0xF4);
    QTest::newRow("narzędzie naciskane bez zmiany")
        << int(rpNarzedzie) << true << true << true << false << QColor(0xF2, 0xF2, 0xF4)
        << QColor(0xF2, 0xF2, 0xF4);
    QTest::newRow("narzędzie wciśnięte")
        << int(rpNarzedzie) << true << false << false << true << W_AKCENT_JASNY << W_AKCENT_RAMKA;
    // A checked tool button keeps its fill and border when disabled; the difference is in the text
    // colour, which the test body works out.
    QTest::newRow("narzędzie wciśnięte wyłączone")
        << int(rpNarzedzie) << false << false << false << true << W_AKCENT_JASNY << W_AKCENT_RAMKA;
}

void TestPrzycisk::wyglad()
{
    QFETCH(int, rodzaj);
    QFETCH(bool, wlaczony);
    QFETCH(bool, najechany);
    QFETCH(bool, nacisniety);
    QFETCH(bool, wcisniety);
    QFETCH(QColor, tlo);
    QFETCH(QColor, ramka);

    Plansza pl;
    pl.p->SetRodzaj(TRodzajPrzycisku(rodzaj));
    pl.p->SetWcisniety(wcisniety);
    // Hover and press are sent while the button is still enabled, because Qt does not deliver
    // mouse input to disabled widgets. Disabling therefore comes last.
    if (najechany)
        Najedz(pl.p);
    if (nacisniety)
        QTest::mousePress(pl.p, Qt::LeftButton, {}, QPoint(10, 10));
    pl.p->setEnabled(wlaczony);
    QCOMPARE(pl.p->PodKursorem(), najechany);

    const QImage o = pl.p->grab().toImage();
    // Pixel positions below rely on this size: the last column is 99 and the last row 31. A screen
    // scale other than 1 would enlarge the grabbed image and fail here first.
    QCOMPARE(o.size(), QSize(100, 32));
    QCOMPARE(QColor(o.pixel(0, 0)), TLO_RODZICA);     // corner blends into the parent
    // Six pixels in from the left is past the border but still before the caption.
    QCOMPARE(QColor(o.pixel(6, 16)), tlo);
    QCOMPARE(QColor(o.pixel(50, 0)), ramka);
    QCOMPARE(QColor(o.pixel(50, 31)), ramka);
    QCOMPARE(QColor(o.pixel(0, 16)), ramka);
    QCOMPARE(QColor(o.pixel(99, 16)), ramka);

    // The order of these cases matters: the main button stays white even when disabled, and a
    // disabled tool button is grey even when checked, so the disabled case must precede the
    // checked one.
    QColor tekst = W_TEKST;
    if (rodzaj == rpGlowny)
        tekst = Qt::white;
    else if (!wlaczony)
        tekst = W_NIEAKTYWNY;
    else if (rodzaj == rpNarzedzie && wcisniety)
        tekst = W_AKCENT;
    // One exact match within columns 20..79 and rows 8..23 is enough. Anti-aliased glyph edges
    // have mixed colours, so the search needs a fully covered pixel and does not depend on the
    // glyph shapes.
    bool jestTekst = false;
    for (int y = 8; y < 24 && !jestTekst; ++y)
        for (int x = 20; x < 80 && !jestTekst; ++x)
            jestTekst = QColor(o.pixel(x, y)) == tekst;
    QVERIFY(jestTekst);
    // Pairs the earlier press, so no button is left held when the next row starts.
    if (nacisniety)
        QTest::mouseRelease(pl.p, Qt::LeftButton, {}, QPoint(10, 10));
}

void TestPrzycisk::pierscienFokusu_data()
{
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<bool>("wlaczony");
    QTest::addColumn<QColor>("pierscien");
    QTest::addColumn<QColor>("wnetrze"); // just inside the ring: the fill
    const QColor bialy(Qt::white);
    QTest::newRow("zwykły") << int(rpZwykly) << true << W_AKCENT << bialy;
    QTest::newRow("narzędzie") << int(rpNarzedzie) << true << W_AKCENT << bialy;
    QTest::newRow("główny: biały") << int(rpGlowny) << true << bialy << W_AKCENT;
    // With no ring expected, the ring pixel and the one inside it both show the disabled fill.
    QTest::newRow("główny wyłączony: brak") << int(rpGlowny) << false << QColor(140, 194, 237)
                                            << QColor(140, 194, 237);
}

void TestPrzycisk::pierscienFokusu()
{
    QFETCH(int, rodzaj);
    QFETCH(bool, wlaczony);
    QFETCH(QColor, pierscien);
    QFETCH(QColor, wnetrze);
    Plansza pl;
    pl.p->SetRodzaj(TRodzajPrzycisku(rodzaj));
    pl.rodzic.show();
    QVERIFY(QTest::qWaitForWindowActive(&pl.rodzic));
    // Focus has to be set before disabling, since a disabled widget cannot take it, and hasFocus
    // holds only in an active window.
    pl.p->setFocus();
    QVERIFY(pl.p->hasFocus());
    pl.p->setEnabled(wlaczony);
    const QImage o = pl.p->grab().toImage();
    // The ring lies two pixels in from each edge: column 2 and 99 - 2 = 97, row 2 and 31 - 2 = 29.
    QCOMPARE(QColor(o.pixel(50, 2)), pierscien);
    QCOMPARE(QColor(o.pixel(2, 16)), pierscien);
    QCOMPARE(QColor(o.pixel(97, 16)), pierscien);
    QCOMPARE(QColor(o.pixel(50, 29)), pierscien);
    // A ring, not a filled frame: the fill shows right inside it.
    QCOMPARE(QColor(o.pixel(50, 3)), wnetrze);
    QCOMPARE(QColor(o.pixel(3, 16)), wnetrze);
}

void TestPrzycisk::klikMysza()
{
    Plansza pl;
    pl.rodzic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pl.rodzic));
    QSignalSpy klik(pl.p, &TPrzycisk::clicked);
    QTest::mousePress(pl.p, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(pl.p->Naciskany());
    QCOMPARE(klik.count(), 0);
    // Released at another point that is still inside the button, so a small movement during the
    // press must not cancel the click.
    QTest::mouseRelease(pl.p, Qt::LeftButton, {}, QPoint(40, 12));
    QVERIFY(!pl.p->Naciskany());
    QCOMPARE(klik.count(), 1);
    // The right button neither presses nor clicks.
    QTest::mouseClick(pl.p, Qt::RightButton, {}, QPoint(30, 10));
    QCOMPARE(klik.count(), 1);
}

void TestPrzycisk::zjazdZPrzyciskuBezKliku()
{
    Plansza pl;
    pl.rodzic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pl.rodzic));
    QSignalSpy klik(pl.p, &TPrzycisk::clicked);
    QTest::mouseMove(pl.p, QPoint(30, 10));
    QTest::mousePress(pl.p, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(pl.p->Naciskany());
    // Confirms the pressed fill first, so the white pixel after the drag proves a real change of
    // look.
    QCOMPARE(QColor(pl.p->grab().toImage().pixel(6, 16)), QColor(0xEA, 0xEA, 0xEE));
    // Dragged off with the button held: back to the normal look.
    QTest::mouseMove(pl.p, QPoint(150, 10));
    QVERIFY(!pl.p->Naciskany());
    QVERIFY(!pl.p->PodKursorem());
    const QImage o = pl.p->grab().toImage();
    QCOMPARE(QColor(o.pixel(6, 16)), QColor(Qt::white));
    QCOMPARE(QColor(o.pixel(50, 0)), W_RAMKA_POLA);
    // Column 150 is beyond the button's last column, 99, so this release must not count as a
    // click.
    QTest::mouseRelease(pl.p, Qt::LeftButton, {}, QPoint(150, 10));
    QCOMPARE(klik.count(), 0);
}

void TestPrzycisk::klawisze_data()
{
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<bool>("wlaczony");
    QTest::addColumn<int>("klikniecia");
    QTest::newRow("spacja") << int(Qt::Key_Space) << true << 1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true << 1;
    QTest::newRow("Enter numeryczny") << int(Qt::Key_Enter) << true << 1;
    QTest::newRow("inny klawisz") << int(Qt::Key_A) << true << 0;
    QTest::newRow("spacja na wyłączonym") << int(Qt::Key_Space) << false << 0;
    QTest::newRow("Enter na wyłączonym") << int(Qt::Key_Return) << false << 0;
}

void TestPrzycisk::klawisze()
{
    QFETCH(int, klawisz);
    QFETCH(bool, wlaczony);
    QFETCH(int, klikniecia);
    Plansza pl;
    pl.rodzic.show();
    QVERIFY(QTest::qWaitForWindowActive(&pl.rodzic));
    pl.p->setFocus();
    pl.p->setEnabled(wlaczony);
    QSignalSpy klik(pl.p, &TPrzycisk::clicked);
    // keyClick sends a press and a release, so a count of 1 also shows that the button does not
    // emit on both halves.
    QTest::keyClick(pl.p, Qt::Key(klawisz));
    QCOMPARE(klik.count(), klikniecia);
}

void TestPrzycisk::klikNieZabieraFokusu()
{
    Plansza pl;
    auto *pole = new QWidget(&pl.rodzic);
    pole->setFocusPolicy(Qt::StrongFocus);
    // Starts at column 150, clear of the button's 20..119, so the click below cannot land on this
    // widget.
    pole->setGeometry(150, 20, 40, 20);
    pl.rodzic.show();
    QVERIFY(QTest::qWaitForWindowActive(&pl.rodzic));
    pole->setFocus();
    QTest::mouseClick(pl.p, Qt::LeftButton, {}, QPoint(30, 10));
    QVERIFY(pole->hasFocus());
    // Tab focus without click focus is what lets the button be used by mouse while an input field
    // keeps the keyboard.
    QCOMPARE(pl.p->focusPolicy(), Qt::TabFocus);
}

void TestPrzycisk::wcisnietyBezZmianyNieMaluje()
{
    QWidget rodzic;
    auto *p = new TLicznikMalowania(&rodzic);
    p->SetRodzaj(rpNarzedzie);
    rodzic.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rodzic));
    // The first paint arrives some time after the window is exposed. It has to be awaited and the
    // queue emptied before the counter is reset, or a late first paint would be counted against
    // the setter.
    QTRY_VERIFY(p->Malowania > 0);
    QCoreApplication::processEvents();
    p->Malowania = 0;
    p->SetWcisniety(false);
    QCoreApplication::processEvents();
    QCOMPARE(p->Malowania, 0);
    p->SetWcisniety(true);
    // A real change gives one repaint; repeating the same value afterwards must leave the count at
    // 1.
    QTRY_COMPARE(p->Malowania, 1);
    p->SetWcisniety(true);
    QCoreApplication::processEvents();
    QCOMPARE(p->Malowania, 1);
}
