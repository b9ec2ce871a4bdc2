#include "common/UruchomTesty.h"

#include <QApplication>

QObject *NowyTestPrzeliczania();
QObject *NowyTestOdczytu();
QObject *NowyTestPolPomiarowych();
QObject *NowyTestSesjiPomiaru();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty(argc, argv, {NowyTestPrzeliczania, NowyTestOdczytu, NowyTestPolPomiarowych, NowyTestSesjiPomiaru});
}
