/*
 * Opens a PDF with Poppler and turns the text boxes of one page into words with a frame, a
 * direction and a letter height. The checks run from the document to the page, and a failure at
 * any of them returns through Blad with no words. Frames are fractions of the page, while page
 * size and letter height stay in Poppler's points.
 */
#include "recognition/SlowaRysunku.h"

#include <poppler-qt6.h>

#include <QFileInfo>

#include <cmath>

namespace {
// Poppler hands its abort callback only a QVariant, so the flag's address travels as a quintptr;
// packing and unpacking must use that same type. A null pointer arrives as 0 and never aborts.
bool CzyPrzerwac(const QVariant &zamkniecie)
{
    const auto *flaga = reinterpret_cast<const std::atomic_bool *>(zamkniecie.value<quintptr>());
    return flaga && flaga->load();
}

// Page y grows downwards, hence the minus: going from (0, 10) up to (0, 0) gives 90, not -90.
double KatStopnie(QPointF od, QPointF doo)
{
    return std::atan2(-(doo.y() - od.y()), doo.x() - od.x()) * 180.0 / M_PI;
}

TWynikSlow Blad(TBladSlow b, const QString &opis)
{
    TWynikSlow w;
    w.Blad = b;
    w.Opis = opis;
    return w;
}
} // namespace

TWynikSlow SlowaZPdf(const QString &plik, int strona, const std::atomic_bool *przerwij)
{
    // Poppler's complaints about a damaged file would go to standard error;
    // the caller gets its own message.
    static const bool cicho = [] {
        // The handler is global to the process; the static initialiser installs it once, even with
        // several threads calling.
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        return true;
    }();
    (void)cicho;
    const QString nazwa = QFileInfo(plik).fileName();
    std::unique_ptr<Poppler::Document> dok = Poppler::Document::load(plik);
    if (!dok)
        return Blad(TBladSlow::Plik, QStringLiteral("Nie można odczytać rysunku „%1” jako pliku PDF.").arg(nazwa));
    // A password-protected file still loads, so a non-null document is not enough to go on.
    if (dok->isLocked())
        return Blad(TBladSlow::Haslo, QStringLiteral("Rysunek „%1” jest chroniony hasłem.").arg(nazwa));
    const int stron = dok->numPages();
    if (stron <= 0)
        return Blad(TBladSlow::Plik, QStringLiteral("Nie można odczytać rysunku „%1” jako pliku PDF.").arg(nazwa));
    if (strona < 0 || strona >= stron)
        return Blad(TBladSlow::Strona, QStringLiteral("Rysunek „%1” nie ma strony %2 (stron: %3).")
                                           .arg(nazwa)
                                           .arg(strona + 1)
                                           .arg(stron));
    std::unique_ptr<Poppler::Page> p = dok->page(strona);
    if (!p)
        return Blad(TBladSlow::Strona, QStringLiteral("Nie można odczytać strony %1 rysunku „%2”.").arg(strona + 1).arg(nazwa));
    TWynikSlow w;
    w.Stron = stron;
    const QSizeF rozmiar = p->pageSizeF();
    w.Strona.Szerokosc = rozmiar.width();
    w.Strona.Wysokosc = rozmiar.height();
    // Written as a negation so that NaN fails too; `ramka` divides by both sizes.
    if (!(rozmiar.width() > 0) || !(rozmiar.height() > 0))
        return Blad(TBladSlow::Strona, QStringLiteral("Strona %1 rysunku „%2” ma zerowy rozmiar.").arg(strona + 1).arg(nazwa));
    const auto slowa = p->textList(Poppler::Page::Rotate0, CzyPrzerwac,
                                   QVariant::fromValue(reinterpret_cast<quintptr>(przerwij)));
    // An aborted textList gives a list that looks like a complete one, so the flag is read again.
    if (przerwij && przerwij->load())
        return Blad(TBladSlow::Przerwano, QStringLiteral("Przerwano."));
    w.Strona.Slowa.reserve(slowa.size());
    for (const auto &s : slowa) {
        const QString t = s->text();
        const QRectF r = s->boundingBox();
        if (t.trimmed().isEmpty() || !r.isValid())
            continue;
        auto ramka = [&](const QRectF &x) {
            return QRectF(x.x() / rozmiar.width(), x.y() / rozmiar.height(), x.width() / rozmiar.width(),
                          x.height() / rozmiar.height());
        };
        TSlowo sl;
        sl.Tekst = t;
        sl.Ramka = ramka(r);
        if (t.size() >= 2) {
            // Poppler keeps a word in one of four directions; its characters
            // tell which. Text on a slant comes as several such words, the
            // grouping puts it back together.
            const double k = KatStopnie(s->charBoundingBox(0).center(), s->charBoundingBox(t.size() - 1).center());
            // Snaps to a quarter turn in 0..270: 88 becomes 90, and -90 becomes -90 + 360 = 270.
            // Without the added 360, fmod would keep the minus sign.
            sl.Kat = std::fmod(std::round(k / 90.0) * 90.0 + 360.0, 360.0);
            // Letter height is measured across the line of text, which for a vertical word is the
            // width of its box.
            sl.Wysokosc = Orientacja(sl.Kat) == TOrientacja::Pionowa ? r.width() : r.height();
            w.Strona.Slowa.push_back(sl);
            continue;
        }
        // One character: a box wider than tall lies across.
        sl.KatZnany = false;
        // Only a guess, as one box shows no reading direction. A 30 x 20 box gives 90 with height
        // 30; an 11 x 10 one stays at 0, within the 1.15 margin.
        sl.Kat = r.width() > 1.15 * r.height() ? 90 : 0;
        sl.Wysokosc = sl.Kat == 90 ? r.width() : r.height();
        w.Strona.Slowa.push_back(sl);
    }
    return w;
}
