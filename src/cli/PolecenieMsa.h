#pragma once
// `mervo-dane msa`: the figures of a gauge study file.
#include <QStringList>

class QTextStream;

// `argumenty` after the command's name.
int PolecenieMsa(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy);
