// An engine module that lacks FPDF_RenderPageBitmap: the loader must reject it.
#include "pdfium/SilnikPdf.h"

extern "C" {
// The stubs share the signatures the engine header declares and do nothing useful, because
// modulBezFunkcji expects the module to be refused before a document is opened. Keep
// FPDF_RenderPageBitmap absent: the test compares the whole message, which names that function.
void SILNIK_WYWOLANIE FPDF_InitLibrary(void) {}
FPDF_DOCUMENT SILNIK_WYWOLANIE FPDF_LoadMemDocument(const void *, int, const char *) { return nullptr; }
// Matches FPDF_LoadMemDocument, which returns null for all input: a failed load comes with an
// unknown error.
unsigned long SILNIK_WYWOLANIE FPDF_GetLastError(void) { return SILNIK_BLAD_NIEZNANY; }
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
