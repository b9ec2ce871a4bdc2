#pragma once
// The picture of a sheet that OCR reads: a PDF page rendered through poppler
// (safe on a worker, unlike the program's PDF engine, which keeps to its own
// render thread), or a JPG/PNG loaded as the drawing view shows it.
#include <QImage>
#include <QString>

// Page `Strona` (from 1) of a PDF, or the picture of a JPG/PNG (Strona is
// ignored), as Format_Grayscale8 at `Dpi` for a PDF. A file that cannot be
// read, or a page out of range, raises EBladMervo with a Polish message.
QImage ArkuszDoOcr(const QString &Plik, int Strona = 1, int Dpi = 300);
