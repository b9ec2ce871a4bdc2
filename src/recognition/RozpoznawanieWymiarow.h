#pragma once
// Dimensions read from one drawing page: the one call the edit window makes
// on a worker and the command line makes directly.
#include "recognition/GrupowanieWymiarow.h"

#include <QString>

#include <atomic>
#include <functional>

enum class TStanRozpoznania {
    Gotowe,      // the page was read (callouts may still be none)
    PotrzebaOcr, // a JPG, a page with no usable text layer, or one whose text has no callout
                 // (Wymiary then holds what the text gave: the general class)
    BladPliku,   // cannot be read, no such page, a password
    Przerwano,
};

struct TWynikRozpoznania {
    TStanRozpoznania Stan = TStanRozpoznania::BladPliku;
    QString Opis;                 // Polish, for the user, when not Gotowe
    TWynikGrupowania Wymiary;
    int Stron = 0;
};

// Progress 0..100.
using TPostepRozpoznania = std::function<void(int)>;

// Reads the words of page `strona` (from 0) of a PDF, or of a picture, by OCR;
// `blad` gets a Polish message when it cannot (words then none). Set by the
// programs that link the OCR library; unset, such pages stay PotrzebaOcr.
using TCzytnikOcr = std::function<TStronaSlow(const QString &plik, int strona, const TPostepRozpoznania &postep,
                                              const std::atomic_bool *przerwij, QString *blad)>;
void UstawCzytnikOcr(TCzytnikOcr czytnik);

// Page `strona` counts from 0. Safe to call on any thread; `przerwij`, when
// given and set, stops the work soon (Przerwano).
TWynikRozpoznania RozpoznajWymiary(const QString &rysunek, int strona, const TPostepRozpoznania &postep = {},
                                   const std::atomic_bool *przerwij = nullptr);

// Whether the words are a text layer worth reading: enough readable
// characters, not the junk a font without a character map gives.
bool UzytecznyTekst(const TStronaSlow &strona);
