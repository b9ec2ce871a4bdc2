// "LINIE": any section text gives lines inside the sheet with a valid arrow
// mode; writing them and reading them back is stable after one round.
#include "project/Linie.h"
#include "project/PlikIni.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
void Sprawdz(const QList<TLinia> &linie)
{
    for (const TLinia &l : linie) {
        for (double v : {l.X1, l.Y1, l.X2, l.Y2})
            if (!(v >= 0 && v <= 1))
                std::abort();
        if (l.Strzalki < 0 || l.Strzalki > 2)
            std::abort();
    }
}

bool Rowne(const QList<TLinia> &a, const QList<TLinia> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].X1 != b[i].X1 || a[i].Y1 != b[i].Y1 || a[i].X2 != b[i].X2 || a[i].Y2 != b[i].Y2
            || a[i].Strzalki != b[i].Strzalki)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Mostly the body of the section; an input starting with "[" is a whole file.
    QByteArray tekst(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!tekst.startsWith('['))
        tekst.prepend("[LINIE]\r\n");
    const QString plik = QStringLiteral("/nie-ma-takiego-folderu/fuzz.mervo");
    TPlikIni ini(plik, tekst);
    const QList<TLinia> linie = WczytajLinie(ini);
    Sprawdz(linie);
    if (linie.size() > ini.Klucze(QStringLiteral("LINIE")).size())
        std::abort();

    ZapiszLinie(ini, linie);
    const QList<TLinia> raz = WczytajLinie(TPlikIni(plik, ini.Tekst()));
    Sprawdz(raz);
    if (raz.size() != linie.size())
        std::abort();
    TPlikIni drugi(plik, ini.Tekst());
    ZapiszLinie(drugi, raz);
    if (!Rowne(WczytajLinie(TPlikIni(plik, drugi.Tekst())), raz))
        std::abort();
    ini.FZmieniony = false;
    drugi.FZmieniony = false;
    return 0;
}
