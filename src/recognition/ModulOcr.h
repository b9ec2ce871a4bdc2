#pragma once
// Reading a drawing's callouts needs poppler (the PDF text layer) and
// Tesseract (OCR): both live in a module beside the program
// (libmervo_ocr_modul.so), loaded the first time "Rozpoznaj wymiary" runs,
// so that neither loads at every start.
#include "recognition/RozpoznawanieWymiarow.h"

// The module's one entry point: RozpoznajWymiary with OCR for pages
// without usable text.
using TRozpoznajWymiary = TWynikRozpoznania (*)(const QString &rysunek, int strona, const TPostepRozpoznania &postep,
                                                const std::atomic_bool *przerwij);
#define MERVO_FUNKCJA_ROZPOZNANIA "mervo_rozpoznaj_wymiary"

// Loads the module once; nullptr, with a Polish reason in `blad`, when it
// is missing or unusable. Safe from any thread (the window calls it on its
// worker).
TRozpoznajWymiary ModulRozpoznawania(QString *blad = nullptr);
