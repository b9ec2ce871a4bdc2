// PDF engine module: any bytes either open as a document whose pages load,
// measure and render into a bitmap, or fail with an error code; everything
// the module hands out is released through its own entry points, so a leak
// report names the module (Qt PDF's own losses are suppressed, lsan.supp).
#define SILNIK_PDF_DEKLARACJE
#include "pdfium/SilnikPdf.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    FPDF_InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FPDF_DOCUMENT dok = FPDF_LoadMemDocument(data, int(size), nullptr);
    if (!dok) {
        const unsigned long blad = FPDF_GetLastError();
        if (blad < SILNIK_BLAD_NIEZNANY || blad > SILNIK_BLAD_STRONA)
            std::abort();
        return 0;
    }
    const int strony = FPDF_GetPageCount(dok);
    for (int i = -1; i <= strony && i < 3; ++i) {
        FPDF_PAGE strona = FPDF_LoadPage(dok, i);
        if (!strona) {
            if (i >= 0 && i < strony && FPDF_GetLastError() != SILNIK_BLAD_STRONA)
                std::abort();
            continue;
        }
        const double w = FPDF_GetPageWidth(strona), h = FPDF_GetPageHeight(strona);
        if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
            std::abort();
        FPDF_BITMAP bitmapa = FPDFBitmap_Create(48, 32, i & 1);
        if (bitmapa) {
            FPDFBitmap_FillRect(bitmapa, 0, 0, 48, 32, 0xFFFFFFFF);
            // A window of a page twice the bitmap's size, partly outside it.
            FPDF_RenderPageBitmap(bitmapa, strona, -20, -10, 96, 64, 0, SILNIK_FLAGA_ADNOTACJE);
            if (!FPDFBitmap_GetBuffer(bitmapa) || FPDFBitmap_GetStride(bitmapa) < 48 * 4)
                std::abort();
            FPDFBitmap_Destroy(bitmapa);
        }
        FPDF_ClosePage(strona);
    }
    FPDF_CloseDocument(dok);
    return 0;
}
