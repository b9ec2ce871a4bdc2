#pragma once
// `mervo-dane raport rysunek`: the part's drawing with its balloons as a PDF.
#include <QStringList>

class QTextStream;

// `argumenty` after "raport rysunek". 0 written, 2 bad arguments, 3 the
// project or its drawing cannot be read or the file cannot be written.
int PolecenieRaportRysunek(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy);
