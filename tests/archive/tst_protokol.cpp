// The protocol layout on page images.
#include "TestyArchiwum.h"
#include "archive/Archiwum.h"
#include "archive/Protokol.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QStringList Linie(const QStringList &Wiersze, const QString &Wynik = "OK")
{
    return LinieTekstu(TekstWyniku("W-1", "Wałek", "2024-03-05 14:07:09", Wynik, Wiersze));
}

QImage Strona(const QStringList &L, int Strona, int LiczbaStron, int *Stron = nullptr)
{
    QImage obraz(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter C(&obraz);
    const int n = RysujProtokol(C, L, "/m/W-1_2024-03-05_14-07-09.csv", SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU,
                                DPI_PODGLADU, Strona, LiczbaStron);
    if (Stron)
        *Stron = n;
    return obraz;
}

bool Biala(const QImage &obraz, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (obraz.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Mean x of the pixels of exactly that colour inside the band; -1 when none.
double SrodekKoloru(const QImage &obraz, int x0, int x1, QRgb kolor)
{
    double suma = 0;
    int ile = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(obraz.width(), x1); ++x)
            if (obraz.pixel(x, y) == kolor) {
                suma += x;
                ++ile;
            }
    return ile ? suma / ile : -1;
}

} // namespace

void TestProtokol::init()
{
    UstawZegarProtokolu([] { return QDateTime(QDate(2024, 3, 6), QTime(10, 0)); });
}

void TestProtokol::cleanup()
{
    UstawZegarProtokolu({});
}

void TestProtokol::marginesyIKolumny()
{
    const TMarginesy m = MarginesyProtokolu(4960, 7016, 600, 600);
    QCOMPARE(m.Lewy, 354);
    QCOMPARE(4960 - m.Prawy, 354);
    QCOMPARE(m.Gora, 354);
    QCOMPARE(7016 - m.Dol, 283);

    const int bez[10] = {6, 0, 11, 9, 9, 11, 12, 12, 9, 21};
    const int z[10] = {5, 17, 9, 7, 7, 9, 10, 10, 8, 18};
    for (bool opis : {false, true}) {
        int k[11];
        KolumnyProtokolu(m.Lewy, m.Prawy, opis, k);
        QCOMPARE(k[0], m.Lewy);
        QCOMPARE(k[10], m.Prawy);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(k[i + 1] - k[i], qRound((m.Prawy - m.Lewy) * (opis ? z : bez)[i] / 100.0));
    }
}

void TestProtokol::liczenieStron()
{
    int n = 0;
    const QImage pusta = Strona(Linie(WierszeWyniku(5)), 0, 0, &n);
    QCOMPARE(n, 1);
    QVERIFY(Biala(pusta, pusta.rect())); // counting draws nothing

    Strona(Linie(WierszeWyniku(120)), 0, 0, &n);
    QVERIFY2(n >= 3, qPrintable(QString::number(n)));
    int m = 0;
    const QImage zaDaleko = Strona(Linie(WierszeWyniku(120)), n + 1, n, &m);
    QCOMPARE(m, n);
    QVERIFY(Biala(zaDaleko, zaDaleko.rect()));

    // One row less than a page break needs gives one page less.
    int wierszy = 1;
    Strona(Linie(WierszeWyniku(wierszy)), 0, 0, &m);
    while (m == 1) {
        ++wierszy;
        Strona(Linie(WierszeWyniku(wierszy)), 0, 0, &m);
    }
    QCOMPARE(m, 2);
    Strona(Linie(WierszeWyniku(wierszy - 1)), 0, 0, &m);
    QCOMPARE(m, 1);
    // Empty lines between rows are no rows.
    QStringList zPustymi = Linie(WierszeWyniku(wierszy - 1));
    zPustymi.insert(PoczatekTabeli(zPustymi) + 1, "  ");
    Strona(zPustymi, 0, 0, &m);
    QCOMPARE(m, 1);
}

void TestProtokol::tylkoZadanaStrona()
{
    const QStringList L = Linie(WierszeWyniku(120));
    int n = 0;
    Strona(L, 0, 0, &n);
    const TMarginesy m = MarginesyProtokolu(SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU);
    const int logo = MMnaPiksele(14, DPI_PODGLADU);
    const QRect obszarLogo(m.Prawy - logo, m.Gora, logo, logo);
    const QImage p1 = Strona(L, 1, n);
    const QImage p2 = Strona(L, 2, n);
    QVERIFY(!Biala(p1, obszarLogo));
    QVERIFY(!Biala(p2, QRect(m.Lewy, m.Gora, m.Prawy - m.Lewy, 40))); // the table heading at the top
    QVERIFY(p1 != p2);
    // The header block is on page 1 only: other header values change page 1 alone.
    const QStringList inne = LinieTekstu(TekstWyniku("X-9", "Inny", "2025-01-01 00:00:00", "NOK", WierszeWyniku(120)));
    QVERIFY(Strona(inne, 1, n) != p1);
    QCOMPARE(Strona(inne, 2, n), p2);
    // Same input, same page.
    QCOMPARE(Strona(L, 2, n), p2);
}

void TestProtokol::wskaznikOdchylki_data()
{
    QTest::addColumn<QString>("wiersz");
    QTest::addColumn<QString>("gdzie"); // "pol" half way right, "srodek", "prawo", "lewo", "brak"

    QTest::newRow("10.05 in 10 ±0.1") << "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;0,00" << "pol";
    QTest::newRow("0/0 on the nominal") << "1;pomiar;10,00;0,00;0,00;10,00;0,00;OK;;0,00" << "srodek";
    QTest::newRow("10.2 NOK") << "1;pomiar;10,00;0,10;0,10;10,20;0,20;NOK;;0,10" << "prawo";
    QTest::newRow("9.8 NOK") << "1;pomiar;10,00;0,10;0,10;9,80;-0,20;NOK;;-0,10" << "lewo";
    QTest::newRow("NOK inside follows the sign") << "1;pomiar;10,00;0,10;0,10;10,01;0,01;NOK;;0,00" << "prawo";
    QTest::newRow("skipped") << "1;pomiar;10,00;0,10;0,10;;;POMINIĘTY;;" << "brak";
    QTest::newRow("unreadable") << "1;pomiar;10,00;x;0,10;10,05;0,05;OK;;" << "brak";
    QTest::newRow("seven fields") << "1;pomiar;10,00;0,10;0,10;10,05;0,05" << "brak";
}

void TestProtokol::wskaznikOdchylki()
{
    QFETCH(QString, wiersz);
    QFETCH(QString, gdzie);
    const QImage p = Strona(Linie({wiersz}, "NIEKOMPLETNY"), 1, 1);
    const TMarginesy m = MarginesyProtokolu(SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU);
    int k[11];
    KolumnyProtokolu(m.Lewy, m.Prawy, false, k);
    const int XA = k[9] + MMnaPiksele(4, DPI_PODGLADU), XB = k[10] - MMnaPiksele(5, DPI_PODGLADU);
    const int XS = (XA + XB) / 2;
    const double zielony = SrodekKoloru(p, k[9], k[10] + 1, qRgb(0x1E, 0x7D, 0x28));
    const double czerwony = SrodekKoloru(p, k[9], k[10] + 1, qRgb(0xFF, 0x00, 0x00));
    // The verdict "NIEKOMPLETNY" is green too, but left of the table's last column.
    if (gdzie == "pol")
        QVERIFY2(qAbs(zielony - (XS + (XB - XA) / 2 / 2.0 + 0.5)) <= 1.0, qPrintable(QString::number(zielony)));
    else if (gdzie == "srodek")
        QVERIFY2(qAbs(zielony - (XS + 0.5)) <= 1.0, qPrintable(QString::number(zielony)));
    else if (gdzie == "prawo")
        QVERIFY(czerwony > XB && zielony < 0);
    else if (gdzie == "lewo")
        QVERIFY(czerwony >= 0 && czerwony < XA && zielony < 0);
    else
        QVERIFY(zielony < 0 && czerwony < 0);
}

void TestProtokol::bezTabeli()
{
    const QStringList L = LinieTekstu("Detal;W\r\nWynik;OK\r\n\r\n1;pomiar;10,00\r\n");
    int n = 0;
    const QImage p = Strona(L, 1, 1, &n);
    QCOMPARE(n, 1);
    QVERIFY(!Biala(p, p.rect()));
    QPainter bezUrzadzenia;
    QCOMPARE(RysujProtokol(bezUrzadzenia, L, "x", 0, 0, 0, 0, 0, 0), 1); // no resolution: no crash
}

void TestProtokol::skracanieOpisu_data()
{
    QTest::addColumn<QString>("opis");
    QTest::addColumn<int>("miejsce");

    const QString dlugi = "Bardzo długi opis cechy, który na pewno nie zmieści się w kolumnie opisu protokołu";
    for (int m : {0, 5, 30, 120, 300, 2000})
        QTest::newRow(qPrintable(QString("long, %1 px").arg(m))) << dlugi << m;
    QTest::newRow("one letter, no room") << "W" << 3;
    QTest::newRow("two letters, no room") << "Wz" << 3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("fits") << "fazka" << 300;
}

// The same text as cutting one character at a time.
void TestProtokol::skracanieOpisu()
{
    QFETCH(QString, opis);
    QFETCH(int, miejsce);
    QImage obraz(10, 10, QImage::Format_RGB32);
    QPainter C(&obraz);
    QFont f("Arial");
    f.setPixelSize(15);
    C.setFont(f);
    QString wzor = opis;
    while (!wzor.isEmpty() && wzor != "…" && C.fontMetrics().horizontalAdvance(wzor) > miejsce)
        wzor = wzor.left(std::max<qsizetype>(0, wzor.size() - 2)) + "…";
    QCOMPARE(SkrocDoSzerokosci(C, opis, miejsce), wzor);
}

// A header value or a field of millions of characters (a foreign file) is
// laid out only as far as it can be seen: a header value ends in "…" at the
// page's edge, and nothing is drawn beyond the right margin.
void TestProtokol::ogromneTeksty_data()
{
    QTest::addColumn<QString>("klucz"); // empty: a row field
    QTest::newRow("Detal") << "Detal";
    QTest::newRow("Nazwa") << "Nazwa";
    QTest::newRow("Wynik") << "Wynik";
    QTest::newRow("opis w wierszu") << "";
}

void TestProtokol::ogromneTeksty()
{
    QFETCH(QString, klucz);
    const QString ogromny = "NOK " + QString(2 * 1000 * 1000, 'W');
    QStringList L = Linie({"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;" + (klucz.isEmpty() ? ogromny : "opis")});
    for (QString &l : L)
        if (!klucz.isEmpty() && l.startsWith(klucz + ";"))
            l = klucz + ";" + ogromny;
    if (klucz == "Nazwa")
        L.prepend("Nazwa;" + ogromny);
    const QImage p = Strona(L, 1, 1);
    const TMarginesy m = MarginesyProtokolu(SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU);
    QVERIFY(Biala(p, QRect(m.Prawy + 1, 0, SZER_PODGLADU - m.Prawy - 1, WYS_PODGLADU)));
    // Something was drawn up to the margin: the value is there, cut.
    QVERIFY(!Biala(p, QRect(m.Prawy - 30, m.Gora + 60, 30, 200)));

    QPainter C(const_cast<QImage *>(&p));
    QFont f("Arial");
    f.setPixelSize(15);
    C.setFont(f);
    const QString s = SkrocDoSzerokosci(C, ogromny, 300);
    QVERIFY(s.endsWith("…"));
    QVERIFY(C.fontMetrics().horizontalAdvance(s) <= 300);
    // The same as for a text just too long to fit.
    QCOMPARE(s, SkrocDoSzerokosci(C, ogromny.left(200), 300));
}
