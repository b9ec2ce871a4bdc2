#include "cli/PolecenieDane.h"
#include "recognition/CzytnikOcr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    // Reports lay text out with the system's fonts: the GUI's half of Qt,
    // without a display whatever platform the environment names (a command
    // line never shows a window).
    const bool raport = argc > 1 && std::strcmp(argv[1], "raport") == 0;
    if (raport)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(raport ? new QGuiApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
    WlaczOcrRozpoznawania();
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    const int kod = UruchomDane(app->arguments().mid(1), wyjscie, bledy);
    wyjscie.flush();
    bledy.flush();
    return kod;
}
