// INI reader: whatever the bytes, reading gives a document; the text it
// writes reads back into the same document and writes the same text again.
#include "project/PlikIni.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray wejscie(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString plik = QStringLiteral("/nie-ma-takiego-folderu/fuzz.mervo");
    TPlikIni pierwszy(plik, wejscie);
    const QByteArray tekst = pierwszy.Tekst();
    TPlikIni drugi(plik, tekst);
    if (drugi.Tekst() != tekst)
        std::abort();
    if (drugi.Sekcje() != pierwszy.Sekcje())
        std::abort();
    for (const QString &s : pierwszy.Sekcje()) {
        if (!drugi.SekcjaIstnieje(s) || drugi.Klucze(s) != pierwszy.Klucze(s))
            std::abort();
        for (const QString &k : pierwszy.Klucze(s))
            if (drugi.CzytajTekst(s, k) != pierwszy.CzytajTekst(s, k))
                std::abort();
    }
    // Erasing every key of a section leaves it empty; a written key reads
    // back, also after another round trip through the text.
    if (!pierwszy.Sekcje().isEmpty()) {
        const QString s = pierwszy.Sekcje().constFirst();
        for (const QString &k : pierwszy.Klucze(s))
            drugi.UsunKlucz(s, k);
        if (!drugi.Klucze(s).isEmpty())
            std::abort();
    }
    drugi.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("WERSJA"), QStringLiteral(" 4\r\n5 "));
    if (drugi.CzytajTekst(QStringLiteral("main"), QStringLiteral("wersja")) != QStringLiteral("4  5"))
        std::abort();
    TPlikIni trzeci(plik, drugi.Tekst());
    if (trzeci.CzytajTekst(QStringLiteral("main"), QStringLiteral("wersja")) != QStringLiteral("4  5"))
        std::abort();
    drugi.FZmieniony = false;
    return 0;
}
