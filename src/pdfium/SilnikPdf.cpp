// The PDF engine module over Qt PDF. Only the fifteen entry points leave this
// library; everything else has hidden visibility.
#include "SilnikPdf.h"

#include "DrzewoStron.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QRect>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

struct TSilnikDokument {
    // The caller keeps the bytes alive while the document is open, so the
    // buffer reads them in place. Pdf is declared last: it goes first.
    QByteArray Dane;
    QBuffer Bufor;
    QPdfDocument Pdf;
};

struct TSilnikStrona {
    TSilnikDokument *Dok = nullptr;
    int Indeks = 0;
    QSizeF Rozmiar;
};

struct TSilnikBitmapa {
    QImage Obraz;
};

namespace {

// Like the engine it stands in for: one code for the whole process.
unsigned long OstatniBlad = SILNIK_BLAD_BRAK;

// The view asks for a bitmap of the same size on every step; keeping the
// last one spares allocating and touching fresh pages each time.
QImage Zapasowy;
constexpr qsizetype NAJWIEKSZY_ZAPASOWY = 64 * 1024 * 1024;

unsigned long KodBleduQt(QPdfDocument::Error blad)
{
    switch (blad) {
    case QPdfDocument::Error::FileNotFound:
        return SILNIK_BLAD_PLIK;
    case QPdfDocument::Error::InvalidFileFormat:
        return SILNIK_BLAD_FORMAT;
    case QPdfDocument::Error::IncorrectPassword:
        return SILNIK_BLAD_HASLO;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return SILNIK_BLAD_ZABEZPIECZENIE;
    default:
        return SILNIK_BLAD_NIEZNANY;
    }
}

inline uint8_t Mieszaj(uint32_t zrodlo, uint32_t cel, int przesuniecie, uint32_t alfa)
{
    const uint32_t z = (zrodlo >> przesuniecie) & 0xFF;
    const uint32_t c = (cel >> przesuniecie) & 0xFF;
    return uint8_t((z * alfa + c * (255 - alfa) + 127) / 255);
}

// Qt PDF leaves the page background transparent (unpremultiplied ARGB);
// the page is laid over what the bitmap already holds.
void NalozNaBitmape(const QImage &strona, QImage &cel, int x0, int y0)
{
    if (cel.format() != QImage::Format_RGB32) {
        QPainter p(&cel);
        p.drawImage(x0, y0, strona);
        return;
    }
    const int w = strona.width();
    for (int y = 0; y < strona.height(); ++y) {
        const auto *z = reinterpret_cast<const uint32_t *>(strona.constScanLine(y));
        auto *c = reinterpret_cast<uint32_t *>(cel.scanLine(y0 + y)) + x0;
        for (int x = 0; x < w; ++x) {
            const uint32_t s = z[x];
            const uint32_t a = s >> 24;
            if (a == 255) {
                c[x] = s;
            } else if (a != 0) {
                const uint32_t d = c[x];
                c[x] = 0xFF000000u | (uint32_t(Mieszaj(s, d, 16, a)) << 16) | (uint32_t(Mieszaj(s, d, 8, a)) << 8)
                       | Mieszaj(s, d, 0, a);
            }
        }
    }
}

// The work of FPDF_RenderPageBitmap.
void RenderujStrone(QImage &obraz, const TSilnikStrona &zrodlo, int start_x, int start_y, int size_x, int size_y,
                    int flags)
{
    // Only the part of the scaled page that falls inside the bitmap is drawn.
    const int64_t l = std::max<int64_t>(start_x, 0);
    const int64_t t = std::max<int64_t>(start_y, 0);
    const int64_t r = std::min<int64_t>(int64_t(start_x) + size_x, obraz.width());
    const int64_t b = std::min<int64_t>(int64_t(start_y) + size_y, obraz.height());
    if (r <= l || b <= t)
        return;
    const int w = int(r - l);
    const int h = int(b - t);

    QPdfDocumentRenderOptions opcje;
    if (flags & SILNIK_FLAGA_ADNOTACJE)
        opcje.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    opcje.setScaledSize(QSize(size_x, size_y));
    // Qt PDF scales a clipped render by (right - left) / width of the clip
    // rectangle, i.e. one pixel short; one extra pixel keeps the scale exact
    // (the tests compare a window with the same part of a whole-page render).
    opcje.setScaledClipRect(QRect(int(l - start_x), int(t - start_y), w + 1, h + 1));
    const QImage strona = zrodlo.Dok->Pdf.render(zrodlo.Indeks, QSize(w, h), opcje);
    if (strona.isNull() || strona.size() != QSize(w, h))
        return;
    NalozNaBitmape(strona.format() == QImage::Format_ARGB32 ? strona : strona.convertToFormat(QImage::Format_ARGB32),
                   obraz, int(l), int(t));
}

} // namespace

extern "C" {

void SILNIK_WYWOLANIE FPDF_InitLibrary(void)
{
    // Qt PDF initialises its engine with the first document.
}

// Every entry point owns what it creates through a unique_ptr until it hands
// it out, and lets no exception cross the C boundary: a failure at any step
// frees everything made so far.
FPDF_DOCUMENT SILNIK_WYWOLANIE FPDF_LoadMemDocument(const void *data_buf, int size, const char *password)
{
    if (!data_buf || size <= 0) {
        OstatniBlad = SILNIK_BLAD_FORMAT;
        return nullptr;
    }
    try {
        std::unique_ptr<TSilnikDokument> dok(new (std::nothrow) TSilnikDokument);
        if (!dok) {
            OstatniBlad = SILNIK_BLAD_NIEZNANY;
            return nullptr;
        }
        dok->Dane = QByteArray::fromRawData(static_cast<const char *>(data_buf), size);
        // Qt PDF would never come back from such a file.
        if (DrzewoStronZapetlone(dok->Dane)) {
            OstatniBlad = SILNIK_BLAD_FORMAT;
            return nullptr;
        }
        dok->Bufor.setBuffer(&dok->Dane);
        if (!dok->Bufor.open(QIODevice::ReadOnly)) {
            OstatniBlad = SILNIK_BLAD_NIEZNANY;
            return nullptr;
        }
        if (password)
            dok->Pdf.setPassword(QString::fromUtf8(password));
        dok->Pdf.load(&dok->Bufor);
        // Qt reports an error status also for a readable document whose first
        // pages are missing (none at all, for one); the page calls tell those apart.
        const QPdfDocument::Error blad = dok->Pdf.error();
        if (blad != QPdfDocument::Error::None
            || (dok->Pdf.status() != QPdfDocument::Status::Ready && dok->Pdf.status() != QPdfDocument::Status::Error)) {
            OstatniBlad = blad != QPdfDocument::Error::None ? KodBleduQt(blad) : SILNIK_BLAD_NIEZNANY;
            // Closed before the buffer and the bytes it reads go.
            dok->Pdf.close();
            return nullptr;
        }
        OstatniBlad = SILNIK_BLAD_BRAK;
        return dok.release();
    } catch (...) {
        OstatniBlad = SILNIK_BLAD_NIEZNANY;
        return nullptr;
    }
}

unsigned long SILNIK_WYWOLANIE FPDF_GetLastError(void)
{
    return OstatniBlad;
}

int SILNIK_WYWOLANIE FPDF_GetPageCount(FPDF_DOCUMENT document)
{
    return document ? document->Pdf.pageCount() : 0;
}

FPDF_PAGE SILNIK_WYWOLANIE FPDF_LoadPage(FPDF_DOCUMENT document, int page_index)
{
    try {
        if (!document || page_index < 0 || page_index >= document->Pdf.pageCount()) {
            OstatniBlad = SILNIK_BLAD_STRONA;
            return nullptr;
        }
        // A damaged page box can read as infinite: no view could place it.
        const QSizeF rozmiar = document->Pdf.pagePointSize(page_index);
        if (!rozmiar.isValid() || rozmiar.isEmpty() || !std::isfinite(rozmiar.width())
            || !std::isfinite(rozmiar.height())) {
            OstatniBlad = SILNIK_BLAD_STRONA;
            return nullptr;
        }
        std::unique_ptr<TSilnikStrona> strona(new (std::nothrow) TSilnikStrona);
        if (!strona) {
            OstatniBlad = SILNIK_BLAD_NIEZNANY;
            return nullptr;
        }
        strona->Dok = document;
        strona->Indeks = page_index;
        strona->Rozmiar = rozmiar;
        return strona.release();
    } catch (...) {
        OstatniBlad = SILNIK_BLAD_NIEZNANY;
        return nullptr;
    }
}

double SILNIK_WYWOLANIE FPDF_GetPageWidth(FPDF_PAGE page)
{
    return page ? page->Rozmiar.width() : 0.0;
}

double SILNIK_WYWOLANIE FPDF_GetPageHeight(FPDF_PAGE page)
{
    return page ? page->Rozmiar.height() : 0.0;
}

void SILNIK_WYWOLANIE FPDF_ClosePage(FPDF_PAGE page)
{
    delete page;
}

void SILNIK_WYWOLANIE FPDF_CloseDocument(FPDF_DOCUMENT document)
{
    delete document;
}

FPDF_BITMAP SILNIK_WYWOLANIE FPDFBitmap_Create(int width, int height, int alpha)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    try {
        std::unique_ptr<TSilnikBitmapa> bitmapa(new (std::nothrow) TSilnikBitmapa);
        if (!bitmapa)
            return nullptr;
        const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        if (Zapasowy.width() == width && Zapasowy.height() == height && Zapasowy.format() == format)
            bitmapa->Obraz.swap(Zapasowy);
        else
            bitmapa->Obraz = QImage(width, height, format);
        if (bitmapa->Obraz.isNull())
            return nullptr;
        return bitmapa.release();
    } catch (...) {
        return nullptr;
    }
}

int SILNIK_WYWOLANIE FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height,
                                         unsigned long color)
{
    if (!bitmap)
        return 0;
    QImage &obraz = bitmap->Obraz;
    const int64_t l = std::max<int64_t>(left, 0);
    const int64_t t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(int64_t(left) + width, obraz.width());
    const int64_t b = std::min<int64_t>(int64_t(top) + height, obraz.height());
    if (r <= l || b <= t)
        return 1;
    uint32_t wartosc = uint32_t(color);
    if (obraz.format() == QImage::Format_RGB32)
        wartosc |= 0xFF000000u;
    for (int64_t y = t; y < b; ++y) {
        auto *wiersz = reinterpret_cast<uint32_t *>(obraz.scanLine(int(y)));
        std::fill(wiersz + l, wiersz + r, wartosc);
    }
    return 1;
}

void SILNIK_WYWOLANIE FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x,
                                            int size_y, int rotate, int flags)
{
    Q_UNUSED(rotate); // the program always passes 0
    if (!bitmap || !page || size_x <= 0 || size_y <= 0)
        return;
    try {
        RenderujStrone(bitmap->Obraz, *page, start_x, start_y, size_x, size_y, flags);
    } catch (...) {
        // Out of memory inside Qt PDF: the bitmap keeps what it held.
    }
}
void *SILNIK_WYWOLANIE FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap)
{
    return bitmap ? static_cast<void *>(bitmap->Obraz.bits()) : nullptr;
}

int SILNIK_WYWOLANIE FPDFBitmap_GetStride(FPDF_BITMAP bitmap)
{
    return bitmap ? int(bitmap->Obraz.bytesPerLine()) : 0;
}

void SILNIK_WYWOLANIE FPDFBitmap_Destroy(FPDF_BITMAP bitmap)
{
    if (!bitmap)
        return;
    if (bitmap->Obraz.sizeInBytes() <= NAJWIEKSZY_ZAPASOWY)
        Zapasowy.swap(bitmap->Obraz);
    delete bitmap;
}

} // extern "C"
