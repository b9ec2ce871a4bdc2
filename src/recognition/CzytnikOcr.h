#pragma once
// The OCR reader the recognition core calls for pages without usable text:
// the sheet rendered (or the picture loaded) and read by Tesseract, its
// words handed over as a page's words marked ZOcr.
#include "recognition/Ocr.h"
#include "recognition/RozpoznawanieWymiarow.h"

// The words OCR read, on a page of the sheet's pixels.
TStronaSlow StronaZOcr(const QList<TSlowoOcr> &slowa, QSize arkusz);

// The reader itself, as UstawCzytnikOcr takes it.
TStronaSlow CzytajStroneOcr(const QString &plik, int strona, const TPostepRozpoznania &postep,
                            const std::atomic_bool *przerwij, QString *blad);

// Registers CzytajStroneOcr in the recognition core.
void WlaczOcrRozpoznawania();
