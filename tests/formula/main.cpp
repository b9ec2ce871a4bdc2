#include "TestyWzorow.h"
#include "common/UruchomTesty.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return UruchomTesty<TestParserWzoru, TestFiltrLiczby, TestOdwolaniaWzoru, TestOdpornoscWzoru>(argc, argv);
}
