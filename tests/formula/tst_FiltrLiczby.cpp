#include "TestyWzorow.h"
#include "formula/FiltrLiczby.h"
#include <QtTest>

// The expected character "" means the key is swallowed.
void TestFiltrLiczby::filtr_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selDlugosc");
    QTest::addColumn<int>("kursor");
    QTest::addColumn<QString>("znak");
    QTest::addColumn<bool>("zMinusem");
    QTest::addColumn<QString>("wynik");

    QTest::newRow("cyfra") << "12" << -1 << 0 << 2 << "7" << false << "7";
    QTest::newRow("backspace") << "12" << -1 << 0 << 2 << "\b" << false << "\b";
    QTest::newRow("enter") << "12" << -1 << 0 << 2 << "\r" << false << "\r";
    QTest::newRow("kropka w pustym polu") << "" << -1 << 0 << 0 << "." << false << ",";
    QTest::newRow("przecinek") << "12" << -1 << 0 << 2 << "," << false << ",";
    QTest::newRow("drugi przecinek") << "1,2" << -1 << 0 << 3 << "," << false << "";
    QTest::newRow("kropka po przecinku") << "1,2" << -1 << 0 << 3 << "." << false << "";
    QTest::newRow("przecinek po kropce") << "1.2" << -1 << 0 << 0 << "," << true << "";
    QTest::newRow("separator zastępuje zaznaczony") << "1,2" << 1 << 1 << 2 << "." << false << ",";
    QTest::newRow("separator gdy zaznaczenie go nie obejmuje") << "1,25" << 2 << 2 << 4 << "," << false << "";
    QTest::newRow("minus w tolerancji") << "" << -1 << 0 << 0 << "-" << false << "";
    QTest::newRow("minus na początku") << "5" << -1 << 0 << 0 << "-" << true << "-";
    QTest::newRow("minus nie na początku") << "5" << -1 << 0 << 1 << "-" << true << "";
    QTest::newRow("drugi minus") << "-5" << -1 << 0 << 0 << "-" << true << "";
    QTest::newRow("minus zastępuje zaznaczony minus") << "-5" << 0 << 1 << 1 << "-" << true << "-";
    QTest::newRow("minus z zaznaczeniem od początku") << "12" << 0 << 2 << 2 << "-" << true << "-";
    QTest::newRow("minus z zaznaczeniem dalej") << "12" << 1 << 1 << 2 << "-" << true << "";
    QTest::newRow("litera") << "1" << -1 << 0 << 1 << "a" << true << "";
    QTest::newRow("spacja") << "1" << -1 << 0 << 1 << " " << true << "";
    QTest::newRow("plus") << "" << -1 << 0 << 0 << "+" << true << "";
    QTest::newRow("cyfra arabska") << "" << -1 << 0 << 0 << QString(QChar(0x0663)) << true << "";
}

void TestFiltrLiczby::filtr()
{
    QFETCH(QString, tekst);
    QFETCH(int, selStart);
    QFETCH(int, selDlugosc);
    QFETCH(int, kursor);
    QFETCH(QString, znak);
    QFETCH(bool, zMinusem);
    QFETCH(QString, wynik);
    const QChar z = FiltrZnakuLiczby(tekst, selStart, selDlugosc, kursor, znak.at(0), zMinusem);
    QCOMPARE(z.isNull() ? QString() : QString(z), wynik);
}

void TestFiltrLiczby::pozaPolem_data()
{
    QTest::addColumn<QString>("znak");
    QTest::addColumn<bool>("przechodzi");
    QTest::newRow("backspace") << "\b" << true;
    QTest::newRow("enter") << "\r" << true;
    QTest::newRow("przecinek") << "," << true;
    QTest::newRow("cyfra") << "0" << true;
    QTest::newRow("kropka") << "." << false;
    QTest::newRow("minus") << "-" << false;
    QTest::newRow("tabulator") << "\t" << false;
    QTest::newRow("escape") << "\x1b" << false;
    QTest::newRow("litera") << "x" << false;
}

void TestFiltrLiczby::pozaPolem()
{
    QFETCH(QString, znak);
    QFETCH(bool, przechodzi);
    const QChar z = FiltrZnakuPozaPolem(znak.at(0));
    QCOMPARE(z, przechodzi ? znak.at(0) : QChar());
}
