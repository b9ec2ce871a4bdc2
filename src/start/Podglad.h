#pragma once
// What the start screen shows of a recent project: its display name, a
// thumbnail of its drawing and how many results are stored for it.
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

// The file name without folder and extension; with a "NAZWA" in the
// project's "MAIN" section: that name, "  [", the file name, "]".
QString NazwaProjektu(const QString &PlikIni);

// Number of result files ("*.csv") in the project's results folder and the
// latest modification time among them (invalid when there are none).
void StatystykaPomiarow(const QString &PlikIni, qint32 &Ile, QDateTime &Ostatni);

// A thumbnail of a PDF or picture drawing fitting W x H with the drawing's
// aspect ratio (Format_RGB32); a null image when there is none to make:
// a size below 10 px, a missing or unreadable file, no PDF engine. Never
// raises. `Strona` is the PDF page (out of range: page 1). A PDF renders on
// the render thread and this waits for it; the start screen asks the render
// thread without waiting instead.
QImage Miniatura(const QString &Rysunek, int Strona, int W, int H);

// Whether the drawing is a PDF (by its extension, any case).
bool RysunekPdf(const QString &Rysunek);
// A drawing of Szer x Wys fitted into W x H, each side at least 1 px.
QSize RozmiarMiniatury(double Szer, double Wys, int W, int H);

// The two lines under the preview: the drawing's name (or that none was
// found) and the stored results.
QString OpisPodgladu(const QString &Rysunek, qint32 Ile, const QDateTime &Ostatni);

// Deletes from the recent list every entry naming `Plik` (letter case
// ignored) and saves the settings. No file is touched.
void UsunZOstatnich(const QString &Plik);
