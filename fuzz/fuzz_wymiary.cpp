// Callout parser and grouping: whatever the text and the boxes, a proposal
// has a finite positive nominal, ordered finite limits, a count of at least
// one, a confidence in (0, 1] and a place on the sheet.
#include "recognition/GrupowanieWymiarow.h"
#include "recognition/RozbiorWymiaru.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
void Sprawdz(const TWymiarRozpoznany &w)
{
    if (w.Wynik != TWynikRozbioru::Wymiar)
        return;
    if (!std::isfinite(w.Nominal) || !(w.Nominal > 0) || w.Krotnosc < 1 || !(w.Pewnosc > 0) || w.Pewnosc > 1)
        std::abort();
    if (w.SaGranice && (!std::isfinite(w.Dolna) || !std::isfinite(w.Gorna) || w.Dolna > w.Gorna))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte: the general class, OCR or not; the rest "main\nupper\nlower".
    const uint8_t wybor = data[0];
    const QString tekst = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QStringList czesci = tekst.split(QLatin1Char('\n'));
    TKontekstRozbioru k;
    static const char KLASY[] = {0, 'f', 'm', 'c', 'v'};
    k.KlasaOgolna = KLASY[wybor % 5] ? QChar(KLASY[wybor % 5]) : QChar();
    k.ZOcr = wybor & 0x08;
    k.RamieKata = (wybor & 0x10) ? 25 : 0;
    Sprawdz(RozbierzWymiar(TTekstWymiaru{czesci.value(0), czesci.value(1), czesci.value(2)}, k));
    KlasaOgolnaZTekstu(tekst);

    // The same lines as words on a page, their boxes from the bytes.
    TStronaSlow strona;
    strona.Szerokosc = 1191;
    strona.Wysokosc = 842;
    strona.ZOcr = k.ZOcr;
    for (int i = 0; i < czesci.size() && i < 64; ++i) {
        const uint8_t b = data[(size_t(i) * 7 + 1) % size];
        TSlowo s;
        s.Tekst = czesci[i];
        s.Ramka = QRectF((b % 16) / 16.0, ((b >> 4) % 16) / 16.0, 0.01 + (i % 5) * 0.01, 0.012 + (b % 3) * 0.004);
        s.Kat = (b % 7 == 0) ? 90 : (b % 11 == 0) ? b % 90 : 0;
        s.KatZnany = s.Tekst.size() > 1;
        strona.Slowa.push_back(s);
    }
    const TWynikGrupowania g = GrupujWymiary(strona);
    for (const TWymiarNaRysunku &w : g.Wymiary) {
        Sprawdz(w.Wymiar);
        if (!(w.Srodek.x() >= -0.5 && w.Srodek.x() <= 1.5 && w.Srodek.y() >= -0.5 && w.Srodek.y() <= 1.5))
            std::abort();
    }
    return 0;
}
