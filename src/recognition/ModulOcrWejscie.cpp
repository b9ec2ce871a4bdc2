// The recognition module's entry point (built only into libmervo_ocr_modul.so).
#include "recognition/CzytnikOcr.h"
#include "recognition/ModulOcr.h"

#include <mutex>

extern "C" Q_DECL_EXPORT TWynikRozpoznania mervo_rozpoznaj_wymiary(const QString &rysunek, int strona,
                                                                   const TPostepRozpoznania &postep,
                                                                   const std::atomic_bool *przerwij)
{
    static std::once_flag ocr;
    std::call_once(ocr, [] { WlaczOcrRozpoznawania(); });
    return RozpoznajWymiary(rysunek, strona, postep, przerwij);
}

// The loader's type and this function's must stay one.
static_assert(std::is_same_v<decltype(&mervo_rozpoznaj_wymiary), TRozpoznajWymiary>);
