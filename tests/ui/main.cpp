#include "TestyWygladu.h"

#include <QApplication>
#include <QLocale>
#include <QtTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    {
        TestWyglad t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    {
        TestPrzycisk t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    {
        TestPrzelacznik t;
        wynik |= QTest::qExec(&t, argc, argv);
    }
    return wynik;
}
