#include "common/UruchomTesty.h"

#include <QApplication>

QObject *NowyTestOperacjiWymiarow();
QObject *NowyTestTrybuEdycji();

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty(argc, argv, {NowyTestOperacjiWymiarow, NowyTestTrybuEdycji});
}
