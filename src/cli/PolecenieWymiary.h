#pragma once
// `mervo-dane wymiary`: the dimensions read from a drawing, as proposals.
#include <QStringList>

class QTextStream;

// `argumenty` after the command's name. 0 found, 1 nothing found (the
// drawing needs OCR), 2 bad arguments or a drawing it cannot read.
int PolecenieWymiary(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy);
