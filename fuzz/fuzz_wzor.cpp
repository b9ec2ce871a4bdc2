// Formula parser: a formula that evaluates has correct syntax and a finite
// value; renumbering its references for an inserted or deleted dimension,
// with the values moved the same way, keeps the value.
#include "formula/OdwolaniaWzoru.h"
#include "formula/ParserWzoru.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the dimension inserted or deleted and which.
    const int wybor = data[0];
    const QString wzor = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    double wartosci[MAX_WARTOSCI + 1];
    for (int n = 0; n <= MAX_WARTOSCI; ++n)
        wartosci[n] = n * 1.25 - 7 + (n % 3 ? 0.001 * n : 0); // distinct, some negative, one zero-ish
    double v = 0;
    QString blad;
    TParserWzoru parser(wartosci);
    if (!parser.Oblicz(wzor, v, blad, false))
        return 0;
    if (!std::isfinite(v))
        std::abort();
    if (!SprawdzWzor(wzor).isEmpty())
        std::abort();

    const int k = 1 + (wybor >> 1) % MAX_WYMIAROW;
    const bool wstawienie = wybor & 1;
    double przesuniete[MAX_WARTOSCI + 1];
    std::memcpy(przesuniete, wartosci, sizeof wartosci);
    QString nowy;
    if (wstawienie) {
        // A dimension inserted at k: D(k..) move up by one.
        for (int n = MAX_WARTOSCI; n > k; --n)
            przesuniete[n] = wartosci[n - 1];
        przesuniete[k] = 1e9;
        nowy = PrzenumerujWzor(wzor, k, +1, 0);
    } else {
        // Dimension k deleted: D(k+1..) move down by one, Dk becomes "D?".
        for (int n = k; n < MAX_WARTOSCI; ++n)
            przesuniete[n] = wartosci[n + 1];
        nowy = PrzenumerujWzor(wzor, k + 1, -1, k);
    }
    const QList<int> odwolania = OdwolaniaWzoru(wzor);
    const bool doUsunietego = !wstawienie && odwolania.contains(k);
    const bool pozaZakresem = wstawienie && odwolania.contains(MAX_WYMIAROW) && k <= MAX_WYMIAROW;
    double w2 = 0;
    QString blad2;
    TParserWzoru drugi(przesuniete);
    const bool ok = drugi.Oblicz(nowy, w2, blad2, false);
    if (doUsunietego || pozaZakresem) {
        if (doUsunietego && ok)
            std::abort(); // a reference to a deleted dimension must not survive
        return 0;
    }
    if (!ok || w2 != v)
        std::abort();
    return 0;
}
