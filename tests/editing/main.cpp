#include "common/UruchomTesty.h"

#include <QApplication>

QObject *NowyTestOperacjiWymiarow();
QObject *NowyTestTrybuEdycji();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    for (QObject *t : {NowyTestOperacjiWymiarow(), NowyTestTrybuEdycji()}) {
        wynik |= QTest::qExec(t, argc, argv);
        delete t;
    }
    return wynik;
}
