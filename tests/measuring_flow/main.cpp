#include "common/UruchomTesty.h"

#include <QApplication>

QObject *NowyTestPrzeliczania();
QObject *NowyTestOdczytu();
QObject *NowyTestPolPomiarowych();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    for (QObject *t : {NowyTestPrzeliczania(), NowyTestOdczytu(), NowyTestPolPomiarowych()}) {
        wynik |= QTest::qExec(t, argc, argv);
        delete t;
    }
    return wynik;
}
