// Stand-in engine modules for the loader's tests. As it is, it lacks
// FPDF_RenderPageBitmap: the loader must reject it. With SILNIK_ZAWIESZONY it
// has every entry point and takes 7 s over every file (as Qt PDF over a file
// it never comes back from), then finds it damaged: the program must not wait.
#include "pdfium/SilnikPdf.h"

#ifdef SILNIK_ZAWIESZONY
#include <chrono>
#include <thread>
#endif

extern "C" {
void SILNIK_WYWOLANIE FPDF_InitLibrary(void) {}
#ifdef SILNIK_ZAWIESZONY
FPDF_DOCUMENT SILNIK_WYWOLANIE FPDF_LoadMemDocument(const void *, int, const char *)
{
    std::this_thread::sleep_for(std::chrono::seconds(7));
    return nullptr;
}
unsigned long SILNIK_WYWOLANIE FPDF_GetLastError(void) { return SILNIK_BLAD_FORMAT; }
void SILNIK_WYWOLANIE FPDF_RenderPageBitmap(FPDF_BITMAP, FPDF_PAGE, int, int, int, int, int, int) {}
#else
FPDF_DOCUMENT SILNIK_WYWOLANIE FPDF_LoadMemDocument(const void *, int, const char *) { return nullptr; }
unsigned long SILNIK_WYWOLANIE FPDF_GetLastError(void) { return SILNIK_BLAD_NIEZNANY; }
#endif
int SILNIK_WYWOLANIE FPDF_GetPageCount(FPDF_DOCUMENT) { return 0; }
FPDF_PAGE SILNIK_WYWOLANIE FPDF_LoadPage(FPDF_DOCUMENT, int) { return nullptr; }
double SILNIK_WYWOLANIE FPDF_GetPageWidth(FPDF_PAGE) { return 0; }
double SILNIK_WYWOLANIE FPDF_GetPageHeight(FPDF_PAGE) { return 0; }
void SILNIK_WYWOLANIE FPDF_ClosePage(FPDF_PAGE) {}
void SILNIK_WYWOLANIE FPDF_CloseDocument(FPDF_DOCUMENT) {}
FPDF_BITMAP SILNIK_WYWOLANIE FPDFBitmap_Create(int, int, int) { return nullptr; }
int SILNIK_WYWOLANIE FPDFBitmap_FillRect(FPDF_BITMAP, int, int, int, int, unsigned long) { return 0; }
void *SILNIK_WYWOLANIE FPDFBitmap_GetBuffer(FPDF_BITMAP) { return nullptr; }
int SILNIK_WYWOLANIE FPDFBitmap_GetStride(FPDF_BITMAP) { return 0; }
void SILNIK_WYWOLANIE FPDFBitmap_Destroy(FPDF_BITMAP) {}
}
