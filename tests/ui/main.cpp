#include "TestyWygladu.h"
#include "common/UruchomTesty.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestWyglad, TestPrzycisk, TestPrzelacznik, TestPasekStanu, TestPodzialka>(argc, argv);
}
