#include "TestyArchiwum.h"
#include "common/UruchomTesty.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestCzytnik, TestProtokol, TestWydruk, TestOknoArchiwum, TestMenuArchiwum>(argc, argv);
}
