// The OCR module's entry point (built only into libmervo_ocr_modul.so).
#include "recognition/CzytnikOcr.h"
#include "recognition/ModulOcr.h"

extern "C" Q_DECL_EXPORT TStronaSlow mervo_czytaj_strone_ocr(const QString &plik, int strona,
                                                             const TPostepRozpoznania &postep,
                                                             const std::atomic_bool *przerwij, QString *blad)
{
    return CzytajStroneOcr(plik, strona, postep, przerwij, blad);
}

// The loader's type and this function's must stay one.
static_assert(std::is_same_v<decltype(&mervo_czytaj_strone_ocr), TCzytajStroneOcr>);
