#include "TestyWzorow.h"
#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    {
        TestParserWzoru t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    {
        TestFiltrLiczby t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOdwolaniaWzoru t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    {
        TestOdpornoscWzoru t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    return wynik;
}
