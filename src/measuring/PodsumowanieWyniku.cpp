#include "measuring/PodsumowanieWyniku.h"

#include "project/Dokument.h"
#include "project/Liczebniki.h"

#include <algorithm>

TPodsumowanieWyniku PodsumujWynik(const TDokument &d)
{
    TPodsumowanieWyniku p;
    const int ostatni = std::clamp(d.pozycja_max, 0, MAX_WYMIAROW);
    for (int nr = 1; nr <= ostatni; ++nr) {
        const int idx = d.FWierszListy[nr];
        if (!d.Zmierzony[nr] || idx < 0 || idx >= d.FWyniki.size())
            continue;
        const TWynik &w = d.FWyniki[idx];
        if (w.Pominiety) {
            ++p.IlePominietych;
        } else if (w.OK) {
            ++p.IleOK;
        } else {
            ++p.IleNOK;
            if (!p.WymiaryNOK.isEmpty())
                p.WymiaryNOK += QStringLiteral(", ");
            p.WymiaryNOK += QStringLiteral("D") + QString::number(nr);
            if (p.PierwszyNOK == 0 && !d.Obliczany[nr])
                p.PierwszyNOK = nr;
        }
    }
    return p;
}

QString NaglowekWyniku(bool NOK, int IleNOK)
{
    if (!NOK)
        return QStringLiteral("Wynik OK – wszystkie wymiary w tolerancji");
    return QStringLiteral("Wynik NOK – ")
        + Liczebnik(IleNOK, QStringLiteral("wymiar"), QStringLiteral("wymiary"), QStringLiteral("wymiarów"))
        + QStringLiteral(" poza tolerancją");
}

QString SzczegolyWyniku(bool NOK, int IleOK, int IleNOK, int IlePominietych,
                        const QString &WymiaryNOK, bool Zapisany)
{
    QString t = NOK ? QStringLiteral("Poza tolerancją: ") + WymiaryNOK : QString();
    t += QStringLiteral("\r\n")
         + QStringLiteral("OK: %1   ·   NOK: %2   ·   pominięte: %3")
               .arg(IleOK)
               .arg(IleNOK)
               .arg(IlePominietych)
         + QStringLiteral("\r\n") + (Zapisany ? TEKST_POMIAR_W_ARCHIWUM : TEKST_POMIAR_NIE_W_ARCHIWUM);
    return t.trimmed();
}
