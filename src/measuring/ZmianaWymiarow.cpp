/*
 * Decides what a change of the project's dimension count means for the part being measured. The
 * count is compared first, then whether the part has begun, and last whether the old dimensions
 * are unchanged, as that needs both projects read key by key.
 */
#include "measuring/ZmianaWymiarow.h"

#include "measuring/PlikPomiaru.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "tolerances/TolerancjeWymiaru.h"

namespace {
// What a dimension is judged and computed by (its place on the drawing aside).
bool TenSamWymiar(const TPlikIni &a, const TPlikIni &b, int Nr)
{
    const QString s = QString::number(Nr);
    for (const QString &k : KLUCZE_WYMIARU + QStringList{KLUCZ_PASOWANIA}) {
        if (k == QLatin1String("X") || k == QLatin1String("Y") || k == QLatin1String("L") || k == QLatin1String("T"))
            continue;
        // Presence is compared besides the text, so a key added with an empty value also counts as
        // a change.
        if (a.KluczIstnieje(s, k) != b.KluczIstnieje(s, k) || a.CzytajTekst(s, k) != b.CzytajTekst(s, k))
            return false;
    }
    return true;
}
} // namespace

int LiczbaWymiarow(const TPlikIni &Ini)
{
    int n = 0;
    // Counting stops at the first gap: with dimensions 1, 2 and 4 the result is 2.
    while (n < LIMIT_WYMIAROW && WymiarIstnieje(Ini, n + 1))
        ++n;
    return n;
}

bool CzescTrwa(const TDokument &d)
{
    if (!d.FWyniki.isEmpty() || !d.FPlikPomiaru.isEmpty())
        return true;
    for (int nr = 1; nr <= MAX_WYMIAROW; ++nr)
        if (d.Zmierzony[nr])
            return true;
    return false;
}

TZmianaWymiarow ZmianaWymiarow(const TDokument &d, const TPlikIni *Poprzedni, const TPlikIni &Nowy)
{
    const int n = LiczbaWymiarow(Nowy), bylo = d.pozycja_max;
    if (n == bylo)
        return TZmianaWymiarow::Brak;
    if (!CzescTrwa(d))
        return TZmianaWymiarow::Odbuduj;
    // The previous project is of use only if it has as many dimensions as the window; with none,
    // the answer is Wstrzymaj.
    bool dopisane = n > bylo && Poprzedni && LiczbaWymiarow(*Poprzedni) == bylo;
    for (int nr = 1; dopisane && nr <= bylo; ++nr)
        dopisane = TenSamWymiar(*Poprzedni, Nowy, nr);
    return dopisane ? TZmianaWymiarow::Dopisz : TZmianaWymiarow::Wstrzymaj;
}
