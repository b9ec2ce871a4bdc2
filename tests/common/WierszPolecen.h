#pragma once
// mervo-dane's commands run in the test's own process.
#include "cli/PolecenieDane.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// Runs the command (arguments without the program name); its standard
// output and error land in `wyjscie` and `bledy`. Returns the exit code.
inline int Cli(const QStringList &a, QString &wyjscie, QString &bledy)
{
    QTextStream o(&wyjscie), e(&bledy);
    const int kod = UruchomDane(a, o, e);
    o.flush();
    e.flush();
    return kod;
}
