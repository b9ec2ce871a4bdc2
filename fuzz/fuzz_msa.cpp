// Gauge study file reader: whatever the bytes, a file that reads gives a
// study whose own text reads back to the same text, and whose figures are
// computed without a crash; a crossed study's figures are numbers or NaN,
// never infinite.
#include "msa/BadanieMsa.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray dane(reinterpret_cast<const char *>(data), qsizetype(size));
    TBadanieMsa b;
    QString blad;
    if (!TBadanieMsa::Czytaj(dane, b, &blad)) {
        if (blad.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray tekst = b.Tekst();
    TBadanieMsa c;
    if (!TBadanieMsa::Czytaj(tekst, c, &blad) || c.Tekst() != tekst)
        std::abort();
    if (b.Rodzaj == TRodzajBadania::Typ1) {
        b.WynikTyp1();
        return 0;
    }
    const TWynikGrr w = b.WynikGrr();
    if (w.Blad.isEmpty())
        for (double x : {w.Sk.EV, w.Sk.AV, w.Sk.GRR, w.Sk.PV, w.Sk.TV, w.Sk.PctGRR, w.Anova.Sk.GRR,
                         w.Anova.Czesci.F, w.Anova.Czesci.P, w.Anova.Interakcja.P, w.Anova.VarRazem})
            if (std::isinf(x))
                std::abort();
    return 0;
}
