#include "cli/PolecenieDane.h"
#include "recognition/CzytnikOcr.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    WlaczOcrRozpoznawania();
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    const int kod = UruchomDane(app.arguments().mid(1), wyjscie, bledy);
    wyjscie.flush();
    bledy.flush();
    return kod;
}
