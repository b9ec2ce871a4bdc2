/*
 * Turns one page of a drawing into a grey picture for OCR. The file's first bytes choose between
 * the ordinary picture loader and poppler; for a PDF every check ends in a thrown EBladMervo, so a
 * returned sheet is complete.
 */
#include "recognition/ArkuszOcr.h"

#include "project/PlikIni.h"
#include "view/ObrazRysunku.h"

#include <QFile>
#include <QPainter>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace {

// Must not return: callers use the document or page right after the check that calls it.
[[noreturn]] void Blad(const QString &plik, const QString &opis)
{
    throw EBladMervo(QStringLiteral("Nie można otworzyć rysunku:\r\n") + plik + QStringLiteral("\r\n\r\n") + opis
                     + QStringLiteral("."));
}

bool JestPdf(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) && f.read(1024).contains("%PDF-");
}

} // namespace

QImage ArkuszDoOcr(const QString &Plik, int Strona, int Dpi)
{
    if (!JestPdf(Plik))
        return WczytajObrazRysunku(Plik);
    const std::unique_ptr<Poppler::Document> dok = Poppler::Document::load(Plik);
    if (!dok)
        Blad(Plik, QStringLiteral("Plik PDF jest uszkodzony"));
    if (dok->isLocked())
        Blad(Plik, QStringLiteral("Plik PDF jest chroniony hasłem"));
    if (Strona < 1 || Strona > dok->numPages())
        Blad(Plik, QStringLiteral("Rysunek nie ma strony %1").arg(Strona));
    const std::unique_ptr<Poppler::Page> strona = dok->page(Strona - 1);
    if (!strona)
        Blad(Plik, QStringLiteral("Nie można odczytać strony %1").arg(Strona));
    dok->setRenderHint(Poppler::Document::Antialiasing);
    dok->setRenderHint(Poppler::Document::TextAntialiasing);
    // Already turned by the page's /Rotate.
    const QSizeF pt = strona->pageSizeF();
    // Points are 1/72 inch, rounded up so no edge is cut: 612 x 792 pt at 300 dpi gives 2550 x
    // 3300 pixels.
    const int w = int(std::ceil(pt.width() * Dpi / 72.0));
    const int h = int(std::ceil(pt.height() * Dpi / 72.0));
    if (w <= 0 || h <= 0 || double(w) * h > 400e6)
        Blad(Plik, QStringLiteral("Strona %1 ma nieobsługiwany rozmiar").arg(Strona));
    QImage arkusz(w, h, QImage::Format_Grayscale8);
    if (arkusz.isNull())
        Blad(Plik, QStringLiteral("Za mało pamięci na stronę %1").arg(Strona));
    // In bands: a full colour copy of an A1 sheet would hold some 280 MB at once.
    const int pas = 2048;
    QPainter p(&arkusz);
    for (int y = 0; y < h; y += pas) {
        // The last band is cut to what remains: 3300 rows give bands of 2048 and 1252.
        const int wys = std::min(pas, h - y);
        const QImage kawalek = strona->renderToImage(Dpi, Dpi, 0, y, w, wys);
        if (kawalek.isNull())
            Blad(Plik, QStringLiteral("Nie można odczytać strony %1").arg(Strona));
        p.drawImage(0, y, kawalek.convertToFormat(QImage::Format_Grayscale8));
    }
    return arkusz;
}
