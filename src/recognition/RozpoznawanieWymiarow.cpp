/*
 * Picks a route from the first bytes of the drawing: a PDF goes through its text layer, and falls
 * back to the OCR reader when those words are unusable or give no callout, while a picture goes
 * straight to OCR. Both routes end in GrupujWymiary, and each exit returns a result whose state
 * names the outcome. The reader is one object shared by the whole process, so UstawCzytnikOcr has
 * to run before the call that should use it.
 */
#include "recognition/RozpoznawanieWymiarow.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace {
TWynikRozpoznania Stan(TStanRozpoznania s, const QString &opis)
{
    TWynikRozpoznania w;
    w.Stan = s;
    w.Opis = opis;
    return w;
}

QString PotrzebaOcr(const QString &nazwa)
{
    return QStringLiteral("Rysunek „%1” nie ma warstwy tekstowej, z której można odczytać wymiary. Ten rysunek "
                          "wymaga rozpoznawania tekstu (OCR).")
        .arg(nazwa);
}
// Czytnik() takes no lock itself, so reach it only through CzytnikOcr and UstawCzytnikOcr, which
// do.
std::mutex MutexCzytnika;
TCzytnikOcr &Czytnik()
{
    static TCzytnikOcr c;
    return c;
}

// Returns a copy, so the lock is held only while copying: a long OCR run does not block the
// setter, and a reader replaced meanwhile does not affect that run.
TCzytnikOcr CzytnikOcr()
{
    std::lock_guard<std::mutex> l(MutexCzytnika);
    return Czytnik();
}

// The page read by OCR and grouped; the progress from `od` to 100.
TWynikRozpoznania PrzezOcr(const TCzytnikOcr &czytnik, const QString &rysunek, int strona, int stron, int od,
                           const TPostepRozpoznania &postep, const std::atomic_bool *przerwij)
{
    QString blad;
    const TPostepRozpoznania czesc = [&](int p) {
        // The reader's 0..100 fills nine tenths of the span from `od`, the rest being left for
        // grouping. With od = 60, p = 50 gives 60 + 40 * 50 * 9 / 1000 = 78 and p = 100 gives 96.
        // Multiplying first keeps the integer division from dropping the fraction early.
        if (postep)
            postep(od + (100 - od) * std::clamp(p, 0, 100) * 9 / 1000);
    };
    TStronaSlow slowa = czytnik(rysunek, strona, czesc, przerwij, &blad);
    // Tested before `blad`, so a cancelled run counts as Przerwano even if the reader also left a
    // message.
    if (przerwij && przerwij->load())
        return Stan(TStanRozpoznania::Przerwano, QStringLiteral("Przerwano."));
    if (!blad.isEmpty())
        return Stan(TStanRozpoznania::BladPliku, blad);
    slowa.ZOcr = true;
    TWynikRozpoznania w;
    w.Stron = stron;
    w.Wymiary = GrupujWymiary(slowa, przerwij);
    if (w.Wymiary.Przerwano)
        return Stan(TStanRozpoznania::Przerwano, QStringLiteral("Przerwano."));
    w.Stan = TStanRozpoznania::Gotowe;
    if (postep)
        postep(100);
    return w;
}
} // namespace

void UstawCzytnikOcr(TCzytnikOcr czytnik)
{
    std::lock_guard<std::mutex> l(MutexCzytnika);
    Czytnik() = std::move(czytnik);
}

// Spaces are not counted. Of 10 characters, 8 readable ones pass and 7 do not, and at least one
// must be a digit, since a dimension needs a number. A page without words has no digit and so
// gives false.
bool UzytecznyTekst(const TStronaSlow &strona)
{
    int czytelne = 0, wszystkie = 0, cyfry = 0;
    for (const TSlowo &s : strona.Slowa) {
        for (QChar c : s.Tekst) {
            if (c.isSpace())
                continue;
            ++wszystkie;
            if (c.isLetterOrNumber() || QStringLiteral("±°Ø⌀,.+-−x×()/:'\"").contains(c))
                ++czytelne;
            if (c.isDigit())
                ++cyfry;
        }
    }
    return cyfry > 0 && czytelne >= 0.8 * wszystkie;
}

TWynikRozpoznania RozpoznajWymiary(const QString &rysunek, int strona, const TPostepRozpoznania &postep,
                                   const std::atomic_bool *przerwij)
{
    const QFileInfo info(rysunek);
    const QString nazwa = info.fileName();
    QFile plik(rysunek);
    if (!info.isFile() || !plik.open(QIODevice::ReadOnly))
        return Stan(TStanRozpoznania::BladPliku, QStringLiteral("Nie można otworzyć rysunku „%1”.").arg(rysunek));
    // The PDF mark is searched for within the first 1024 bytes, as other bytes may precede it.
    // Content wins over the name: a PDF called .jpg is still read as a PDF, and the suffix matters
    // only once the mark is absent.
    const QByteArray poczatek = plik.read(1024);
    plik.close();
    if (!poczatek.contains("%PDF-")) {
        const QString roz = info.suffix().toLower();
        if (poczatek.startsWith("\xFF\xD8\xFF") || poczatek.startsWith("\x89PNG") || roz == QLatin1String("jpg")
            || roz == QLatin1String("jpeg") || roz == QLatin1String("png")) {
            if (const TCzytnikOcr czytnik = CzytnikOcr())
                return PrzezOcr(czytnik, rysunek, strona, 1, 0, postep, przerwij);
            return Stan(TStanRozpoznania::PotrzebaOcr,
                        QStringLiteral("Rysunek „%1” jest obrazem: wymiary można z niego odczytać tylko "
                                       "rozpoznawaniem tekstu (OCR).")
                            .arg(nazwa));
        }
        return Stan(TStanRozpoznania::BladPliku,
                    QStringLiteral("Plik „%1” nie jest rysunkiem PDF ani JPG.").arg(nazwa));
    }
    if (postep)
        postep(5);
    TWynikSlow slowa = SlowaZPdf(rysunek, strona, przerwij);
    if (slowa.Blad == TBladSlow::Przerwano)
        return Stan(TStanRozpoznania::Przerwano, slowa.Opis);
    if (slowa.Blad != TBladSlow::Brak)
        return Stan(TStanRozpoznania::BladPliku, slowa.Opis);
    if (postep)
        postep(60);
    // Fetched once, so both OCR fallbacks below decide on and call the same reader.
    const TCzytnikOcr czytnik = CzytnikOcr();
    if (!UzytecznyTekst(slowa.Strona)) {
        // Starts at 60, the value just reported, so the progress does not jump back.
        if (czytnik)
            return PrzezOcr(czytnik, rysunek, strona, slowa.Stron, 60, postep, przerwij);
        TWynikRozpoznania w = Stan(TStanRozpoznania::PotrzebaOcr, PotrzebaOcr(nazwa));
        w.Stron = slowa.Stron;
        return w;
    }
    TWynikRozpoznania w;
    w.Stron = slowa.Stron;
    w.Wymiary = GrupujWymiary(slowa.Strona, przerwij);
    if (w.Wymiary.Przerwano)
        return Stan(TStanRozpoznania::Przerwano, QStringLiteral("Przerwano."));
    // Text without a single callout: the title block and notes are live text,
    // the dimensions drawn as outlines (CAD exports often do this).
    if (w.Wymiary.Wymiary.empty() && czytnik)
        return PrzezOcr(czytnik, rysunek, strona, slowa.Stron, 60, postep, przerwij);
    // An empty list gets here only when no reader is set; with one, the OCR branch above has
    // already returned.
    w.Stan = w.Wymiary.Wymiary.empty() ? TStanRozpoznania::PotrzebaOcr : TStanRozpoznania::Gotowe;
    if (w.Wymiary.Wymiary.empty())
        w.Opis = QStringLiteral("W warstwie tekstowej rysunku „%1” nie ma wymiarów (mogą być narysowane jako "
                                "krzywe). Ten rysunek wymaga rozpoznawania tekstu (OCR).")
                     .arg(nazwa);
    if (postep)
        postep(100);
    return w;
}
