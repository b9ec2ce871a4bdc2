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
    // Reports draw pages (fonts, PDF): they need a GUI application, and a
    // command line has no display to give it.
    const bool rysuje = argc > 1 && std::strcmp(argv[1], "raport") == 0;
    if (rysuje)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(rysuje ? new QGuiApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
    WlaczOcrRozpoznawania();
    QTextStream wyjscie(stdout);
    QTextStream bledy(stderr);
    const int kod = UruchomDane(app->arguments().mid(1), wyjscie, bledy);
    wyjscie.flush();
    bledy.flush();
    return kod;
}
