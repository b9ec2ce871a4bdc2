#pragma once
// The PDF engine's C interface: the fifteen entry points the program binds at
// run time from the engine module, by name. The module in this folder provides
// them over Qt PDF; a PDFium build with the same exports can replace it.
// Handles are opaque; all integers are 32-bit as the program passes them.

#if defined(_WIN32) && (defined(_M_IX86) || defined(__i386__))
#define SILNIK_WYWOLANIE __stdcall
#else
#define SILNIK_WYWOLANIE
#endif

#if defined(SILNIK_PDF_BUDOWA)
#if defined(_WIN32)
#define SILNIK_EKSPORT __declspec(dllexport)
#else
#define SILNIK_EKSPORT __attribute__((visibility("default")))
#endif
#else
#define SILNIK_EKSPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

struct TSilnikDokument;
struct TSilnikStrona;
struct TSilnikBitmapa;
typedef struct TSilnikDokument *FPDF_DOCUMENT;
typedef struct TSilnikStrona *FPDF_PAGE;
typedef struct TSilnikBitmapa *FPDF_BITMAP;

// Error codes of FPDF_GetLastError.
enum {
    SILNIK_BLAD_BRAK = 0,
    SILNIK_BLAD_NIEZNANY = 1,
    SILNIK_BLAD_PLIK = 2,
    SILNIK_BLAD_FORMAT = 3,
    SILNIK_BLAD_HASLO = 4,
    SILNIK_BLAD_ZABEZPIECZENIE = 5,
    SILNIK_BLAD_STRONA = 6
};

// Render flag: draw annotations too.
enum { SILNIK_FLAGA_ADNOTACJE = 1 };

#if defined(SILNIK_PDF_BUDOWA) || defined(SILNIK_PDF_DEKLARACJE)
SILNIK_EKSPORT void SILNIK_WYWOLANIE FPDF_InitLibrary(void);
SILNIK_EKSPORT FPDF_DOCUMENT SILNIK_WYWOLANIE FPDF_LoadMemDocument(const void *data_buf, int size, const char *password);
SILNIK_EKSPORT unsigned long SILNIK_WYWOLANIE FPDF_GetLastError(void);
SILNIK_EKSPORT int SILNIK_WYWOLANIE FPDF_GetPageCount(FPDF_DOCUMENT document);
SILNIK_EKSPORT FPDF_PAGE SILNIK_WYWOLANIE FPDF_LoadPage(FPDF_DOCUMENT document, int page_index);
SILNIK_EKSPORT double SILNIK_WYWOLANIE FPDF_GetPageWidth(FPDF_PAGE page);
SILNIK_EKSPORT double SILNIK_WYWOLANIE FPDF_GetPageHeight(FPDF_PAGE page);
SILNIK_EKSPORT void SILNIK_WYWOLANIE FPDF_ClosePage(FPDF_PAGE page);
SILNIK_EKSPORT void SILNIK_WYWOLANIE FPDF_CloseDocument(FPDF_DOCUMENT document);
SILNIK_EKSPORT FPDF_BITMAP SILNIK_WYWOLANIE FPDFBitmap_Create(int width, int height, int alpha);
SILNIK_EKSPORT int SILNIK_WYWOLANIE FPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height,
                                                        unsigned long color);
SILNIK_EKSPORT void SILNIK_WYWOLANIE FPDF_RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y,
                                                           int size_x, int size_y, int rotate, int flags);
SILNIK_EKSPORT void *SILNIK_WYWOLANIE FPDFBitmap_GetBuffer(FPDF_BITMAP bitmap);
SILNIK_EKSPORT int SILNIK_WYWOLANIE FPDFBitmap_GetStride(FPDF_BITMAP bitmap);
SILNIK_EKSPORT void SILNIK_WYWOLANIE FPDFBitmap_Destroy(FPDF_BITMAP bitmap);
#endif

// The same entry points as the loader holds them.
typedef void(SILNIK_WYWOLANIE *TFPDF_InitLibrary)(void);
typedef FPDF_DOCUMENT(SILNIK_WYWOLANIE *TFPDF_LoadMemDocument)(const void *, int, const char *);
typedef unsigned long(SILNIK_WYWOLANIE *TFPDF_GetLastError)(void);
typedef int(SILNIK_WYWOLANIE *TFPDF_GetPageCount)(FPDF_DOCUMENT);
typedef FPDF_PAGE(SILNIK_WYWOLANIE *TFPDF_LoadPage)(FPDF_DOCUMENT, int);
typedef double(SILNIK_WYWOLANIE *TFPDF_GetPageWidth)(FPDF_PAGE);
typedef double(SILNIK_WYWOLANIE *TFPDF_GetPageHeight)(FPDF_PAGE);
typedef void(SILNIK_WYWOLANIE *TFPDF_ClosePage)(FPDF_PAGE);
typedef void(SILNIK_WYWOLANIE *TFPDF_CloseDocument)(FPDF_DOCUMENT);
typedef FPDF_BITMAP(SILNIK_WYWOLANIE *TFPDFBitmap_Create)(int, int, int);
typedef int(SILNIK_WYWOLANIE *TFPDFBitmap_FillRect)(FPDF_BITMAP, int, int, int, int, unsigned long);
typedef void(SILNIK_WYWOLANIE *TFPDF_RenderPageBitmap)(FPDF_BITMAP, FPDF_PAGE, int, int, int, int, int, int);
typedef void *(SILNIK_WYWOLANIE *TFPDFBitmap_GetBuffer)(FPDF_BITMAP);
typedef int(SILNIK_WYWOLANIE *TFPDFBitmap_GetStride)(FPDF_BITMAP);
typedef void(SILNIK_WYWOLANIE *TFPDFBitmap_Destroy)(FPDF_BITMAP);

#ifdef __cplusplus
}
#endif
