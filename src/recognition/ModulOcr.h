#pragma once
// OCR lives in a module beside the program (libmervo_ocr_modul.so), loaded
// when a drawing first needs it: Tesseract and its language data would
// otherwise load at every start.
#include "recognition/RozpoznawanieWymiarow.h"

// The module's one entry point: the OCR reader as the recognition core takes it.
using TCzytajStroneOcr = TStronaSlow (*)(const QString &plik, int strona, const TPostepRozpoznania &postep,
                                         const std::atomic_bool *przerwij, QString *blad);
#define MERVO_FUNKCJA_OCR "mervo_czytaj_strone_ocr"

// Loads the module once and registers its reader in the recognition core;
// false, with a Polish reason in `blad`, when it is missing or unusable.
// Safe from any thread (the window calls it on its worker).
bool WlaczModulOcr(QString *blad = nullptr);
