/*
 * Connects the sheet picture and the OCR engine to the recognition core. A sheet is loaded, its
 * words are read, and they are copied into a page measured in pixels; a failure at either step
 * gives an empty page with the reason in `blad`, if the caller passed one.
 */
#include "recognition/CzytnikOcr.h"

#include "project/PlikIni.h"
#include "recognition/ArkuszOcr.h"

#include <cmath>

TStronaSlow StronaZOcr(const QList<TSlowoOcr> &slowa, QSize arkusz)
{
    TStronaSlow s;
    s.Szerokosc = arkusz.width();
    s.Wysokosc = arkusz.height();
    s.ZOcr = true;
    s.Slowa.reserve(slowa.size());
    for (const TSlowoOcr &o : slowa) {
        TSlowo w;
        w.Tekst = o.Tekst;
        w.Ramka = o.Ramka;
        // Both count counter-clockwise from left to right, 90 read bottom to top.
        w.Kat = o.Kat;
        w.Pewnosc = o.Pewnosc;
        s.Slowa.push_back(w);
    }
    return s;
}

TStronaSlow CzytajStroneOcr(const QString &plik, int strona, const TPostepRozpoznania &postep,
                            const std::atomic_bool *przerwij, QString *blad)
{
    QImage arkusz;
    TUstawieniaOcr u;
    try {
        // Pages count from 0 here and from 1 in ArkuszDoOcr.
        arkusz = ArkuszDoOcr(plik, strona + 1, u.Dpi);
    } catch (const EBladMervo &e) {
        if (blad)
            *blad = e.Komunikat;
        return {};
    }
    // A scan says its resolution; a picture that does not is taken as 300 dpi.
    const double dpi = arkusz.dotsPerMeterX() * 0.0254;
    // Resolutions outside 100 to 1200 dpi are ignored and the default stays. Rounding matters:
    // 11811 dots per metre come to 299.9994, which becomes 300.
    if (!plik.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) && dpi >= 100 && dpi <= 1200)
        u.Dpi = int(std::lround(dpi));
    const TWynikOcr w = RozpoznajSlowaOcr(arkusz, u,
                                          [&](int zrobione, int wszystkie) {
                                              if (postep && wszystkie > 0)
                                                  postep(100 * zrobione / wszystkie);
                                          },
                                          przerwij);
    if (!w.Blad.isEmpty()) {
        if (blad)
            *blad = w.Blad;
        return {};
    }
    return StronaZOcr(w.Slowa, arkusz.size());
}

void WlaczOcrRozpoznawania()
{
    UstawCzytnikOcr(&CzytajStroneOcr);
}
