#include "app/KolorZnacznika.h"

#include "project/Dokument.h"

TKolorZnacznika KolorZnacznika(const TDokument &d, int Nr)
{
    const TWynik *w = nullptr;
    if (!d.edycja && Nr >= 1 && Nr <= MAX_WYMIAROW && d.Zmierzony[Nr]) {
        const int i = d.FWierszListy[Nr];
        if (i >= 0 && i < d.FWyniki.size())
            w = &d.FWyniki[i];
    }
    if (!w) {
        if (Nr >= 1 && Nr <= MAX_WYMIAROW && d.Obliczany[Nr])
            return {QColor(0xD2, 0xD2, 0xD2), QColor(0x50, 0x50, 0x50)};
        return {QColor(0x00, 0x78, 0xD7), Qt::white};
    }
    if (w->Pominiety)
        return {QColor(0xB4, 0xB4, 0xB4), Qt::white};
    if (w->OK)
        return {QColor(0x1E, 0x7D, 0x28), Qt::white};
    return {QColor(0xC8, 0x1E, 0x1E), Qt::white};
}
