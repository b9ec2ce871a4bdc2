#pragma once
// Raster drawings: loading a picture as an image viewer shows it, and the
// halved copies that keep a large scan quick to show at low zoom.
#include "project/PlikIni.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Largest decoded picture accepted, in MiB (Qt's own default is 128 MiB,
// which refuses a 40-megapixel scan).
constexpr int LIMIT_OBRAZU_MB = 1024;

// Loads a raster drawing: the format is taken from the content, EXIF
// orientation is applied, CMYK, greyscale and progressive JPGs are accepted,
// transparency lands on white. The result is Format_RGB32. A missing,
// unreadable, damaged or truncated file raises EBladMervo naming the file.
QImage WczytajObrazRysunku(const QString &Plik);

// Whether the JPEG data runs up to its end-of-image marker (a file cut short
// is decoded by libjpeg with grey padding and a warning only).
bool JpgKompletny(const QByteArray &Dane);

// The marker segments of JPEG data before its image data: `Segment` gets
// each marker, the offset of its data and the length its header gives
// (which may run past the data), and says whether to go on. Nothing for
// data that are no JPEG; the walk ends at a byte that is no marker.
void SegmentyJpg(const QByteArray &Dane, const std::function<bool(uchar Znacznik, qsizetype Od, int Dlugosc)> &Segment);

// Whether the JPEG data is large enough for the picture its frame header
// claims: Huffman coding spends at least one bit on every 8 x 8 block of
// every component. Checked before decoding, so that a damaged file claiming
// a huge size is refused before the decoder allocates the whole picture.
// Data without a readable frame header passes (the decoder refuses it).
bool JpgMiesciObraz(const QByteArray &Dane);

// The same for PNG: the IDAT data, inflated at deflate's best ratio
// (1032 : 1), must be able to hold the pixels the header claims. Data
// without a readable header passes (the decoder refuses it).
bool PngMiesciObraz(const QByteArray &Dane);

// Half the size in each direction (odd sizes round up), every pixel the mean
// of its 2 x 2 source block: area averaging, as a halftone stretch does.
QImage PomniejszDwukrotnie(const QImage &Zrodlo);
