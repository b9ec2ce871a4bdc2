/*
 * Loads the PDFium library at run time, resolves its functions into file-level pointers and draws
 * pages of one open document into a QImage. A document's path is Otworz, which binds the engine
 * through Zaladuj, reads the whole file into memory and selects page 1; then RenderujObszar draws
 * a window of the selected page into an engine bitmap and copies it out row by row. The function
 * pointers are process-wide and stay null until Zaladuj succeeds, so engine calls must come after
 * it. The methods that call the engine hold a TStrazFPU, whose nesting depth and saved
 * floating-point state belong to the thread.
 */
#include "view/PdfRender.h"

#include "pdfium/SilnikPdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <cfenv>
#include <cstdint>
#include <memory>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#define MERVO_SSE 1
#endif

#if defined(Q_OS_WIN)
// A namespace-scope const normally has internal linkage; the extern declaration in the header,
// included above, is what lets other units link to it.
const QString NAZWA_BIBLIOTEKI = QStringLiteral("pdfium.dll");
#elif defined(Q_OS_MACOS)
const QString NAZWA_BIBLIOTEKI = QStringLiteral("libpdfium.dylib");
#else
const QString NAZWA_BIBLIOTEKI = QStringLiteral("libpdfium.so");
#endif

namespace {

const QString NOWA_LINIA = QStringLiteral("\r\n");

// The binding: tried once per process, never unloaded once usable.
QLibrary *Biblioteka = nullptr;
// Set by the first attempt, successful or not, so a failed load is not repeated; Biblioteka then
// tells which of the two it was.
bool ProbaLadowania = false;
QString BladLadowania;
QString FolderSzukania;

TFPDF_InitLibrary pFPDF_InitLibrary = nullptr;
TFPDF_LoadMemDocument pFPDF_LoadMemDocument = nullptr;
TFPDF_GetLastError pFPDF_GetLastError = nullptr;
TFPDF_GetPageCount pFPDF_GetPageCount = nullptr;
TFPDF_LoadPage pFPDF_LoadPage = nullptr;
TFPDF_GetPageWidth pFPDF_GetPageWidth = nullptr;
TFPDF_GetPageHeight pFPDF_GetPageHeight = nullptr;
TFPDF_ClosePage pFPDF_ClosePage = nullptr;
TFPDF_CloseDocument pFPDF_CloseDocument = nullptr;
TFPDFBitmap_Create pFPDFBitmap_Create = nullptr;
TFPDFBitmap_FillRect pFPDFBitmap_FillRect = nullptr;
TFPDF_RenderPageBitmap pFPDF_RenderPageBitmap = nullptr;
TFPDFBitmap_GetBuffer pFPDFBitmap_GetBuffer = nullptr;
TFPDFBitmap_GetStride pFPDFBitmap_GetStride = nullptr;
TFPDFBitmap_Destroy pFPDFBitmap_Destroy = nullptr;

// Used when binding fails half way and when the binding is reset, so no pointer into an abandoned
// binding is left behind.
void WyczyscWskazniki()
{
    pFPDF_InitLibrary = nullptr;
    pFPDF_LoadMemDocument = nullptr;
    pFPDF_GetLastError = nullptr;
    pFPDF_GetPageCount = nullptr;
    pFPDF_LoadPage = nullptr;
    pFPDF_GetPageWidth = nullptr;
    pFPDF_GetPageHeight = nullptr;
    pFPDF_ClosePage = nullptr;
    pFPDF_CloseDocument = nullptr;
    pFPDFBitmap_Create = nullptr;
    pFPDFBitmap_FillRect = nullptr;
    pFPDF_RenderPageBitmap = nullptr;
    pFPDFBitmap_GetBuffer = nullptr;
    pFPDFBitmap_GetStride = nullptr;
    pFPDFBitmap_Destroy = nullptr;
}

template <typename T> void Powiaz(T &wskaznik, const char *nazwa)
{
    // Funkcja throws for a missing name, so the pointer is assigned only when the entry point was
    // found and the remaining bindings are skipped.
    wskaznik = reinterpret_cast<T>(Funkcja(QString::fromLatin1(nazwa)));
}

// In the order of the engine's table: the first missing one is named.
void PowiazWszystkie()
{
    Powiaz(pFPDF_InitLibrary, "FPDF_InitLibrary");
    Powiaz(pFPDF_LoadMemDocument, "FPDF_LoadMemDocument");
    Powiaz(pFPDF_GetLastError, "FPDF_GetLastError");
    Powiaz(pFPDF_GetPageCount, "FPDF_GetPageCount");
    Powiaz(pFPDF_LoadPage, "FPDF_LoadPage");
    Powiaz(pFPDF_GetPageWidth, "FPDF_GetPageWidth");
    Powiaz(pFPDF_GetPageHeight, "FPDF_GetPageHeight");
    Powiaz(pFPDF_ClosePage, "FPDF_ClosePage");
    Powiaz(pFPDF_CloseDocument, "FPDF_CloseDocument");
    Powiaz(pFPDFBitmap_Create, "FPDFBitmap_Create");
    Powiaz(pFPDFBitmap_FillRect, "FPDFBitmap_FillRect");
    Powiaz(pFPDF_RenderPageBitmap, "FPDF_RenderPageBitmap");
    Powiaz(pFPDFBitmap_GetBuffer, "FPDFBitmap_GetBuffer");
    Powiaz(pFPDFBitmap_GetStride, "FPDFBitmap_GetStride");
    Powiaz(pFPDFBitmap_Destroy, "FPDFBitmap_Destroy");
}

// The module is built and installed with the program, so the only true
// advice is to put the program back in one piece.
QString KomunikatBrakuBiblioteki()
{
    return QStringLiteral("Do otwierania plików PDF potrzebny jest plik ") + NAZWA_BIBLIOTEKI
           + QStringLiteral(" w folderze programu.") + NOWA_LINIA + NOWA_LINIA
           + QStringLiteral("Ten moduł jest budowany i instalowany razem z programem; "
                            "ponowna instalacja albo ponowne zbudowanie programu go przywróci.");
}

// Puts the path on its own line and a blank line before the reason. OpisBledu returns text without
// a full stop, which is added here.
QString KomunikatOtwarcia(const QString &plik, quint32 kod)
{
    return QStringLiteral("Nie można otworzyć pliku PDF:") + NOWA_LINIA + plik + NOWA_LINIA + NOWA_LINIA
           + OpisBledu(kod) + QStringLiteral(".");
}

// Floating-point guard state.
struct TMaskaFPU {
    std::fenv_t Srodowisko;
#ifdef MERVO_SSE
    unsigned int Mxcsr = 0;
#endif
};
// Per thread: the mask is the thread's own (renders run on the render thread).
thread_local TMaskaFPU ZapisanaMaska;
// Number of guards open on this thread. Only the step from 0 to 1 saves the state and only the
// step from 1 to 0 restores it; Otworz, for instance, holds one guard while Zamknij and
// ZaladujStrone open a second inside it.
thread_local int Glebokosc = 0;

#ifdef MERVO_SSE
// MXCSR: the six exception flags and the six mask bits.
constexpr unsigned int FLAGI_SSE = 0x003F;
// Bits 7 to 12 of the register. OR-ing them in masks the exceptions and leaves the rounding mode,
// in bits 13 and 14, as the caller had it.
constexpr unsigned int MASKI_SSE = 0x1F80;
#endif

} // namespace

// The mutex makes a second caller wait until the first attempt has finished, so it never sees a
// half-bound engine. Later calls return the remembered outcome.
bool Zaladuj()
{
    // The render thread opens documents while the start screen may ask too.
    static std::mutex zamek;
    std::lock_guard<std::mutex> blokada(zamek);
    if (ProbaLadowania)
        return Biblioteka != nullptr;
    ProbaLadowania = true;

    // The configured folder is tried first. The bare file name below leaves the search to the
    // system's loader.
    auto biblioteka = std::make_unique<QLibrary>(QDir(FolderBiblioteki()).filePath(NAZWA_BIBLIOTEKI));
    if (!biblioteka->load()) {
        biblioteka->setFileName(NAZWA_BIBLIOTEKI);
        if (!biblioteka->load()) {
            BladLadowania = KomunikatBrakuBiblioteki();
            return false;
        }
    }
    // Biblioteka must be set before binding, because Funkcja resolves names through it.
    Biblioteka = biblioteka.release();
    try {
        PowiazWszystkie();
    } catch (const EPdfBlad &e) {
        // One missing entry point makes the whole module unusable: the message is kept for Otworz
        // to throw, and the module and the pointers already bound are dropped.
        BladLadowania = e.Komunikat;
        Biblioteka->unload();
        delete Biblioteka;
        Biblioteka = nullptr;
        WyczyscWskazniki();
        return false;
    }
    // The engine is initialised once its table is complete, and inside the guard because this is
    // already an engine call.
    TStrazFPU straz;
    pFPDF_InitLibrary();
    return true;
}

QString KomunikatUszkodzonegoPdf(const QString &Plik)
{
    return KomunikatOtwarcia(Plik, SILNIK_BLAD_FORMAT);
}

bool PdfDostepny()
{
    return Zaladuj();
}

// Also throws when no library is bound, so a caller never receives a null pointer.
void *Funkcja(const QString &Nazwa)
{
    QFunctionPointer wskaznik = Biblioteka ? Biblioteka->resolve(Nazwa.toLatin1().constData()) : nullptr;
    if (!wskaznik)
        throw EPdfBlad(QStringLiteral("W pliku ") + NAZWA_BIBLIOTEKI + QStringLiteral(" brakuje funkcji ") + Nazwa
                       + QStringLiteral(". Pobierz aktualną wersję biblioteki."));
    return reinterpret_cast<void *>(wskaznik);
}

// Returns a fragment to be placed inside a sentence. A code outside 2 to 6 keeps its number in the
// text: 7 gives "nieznany błąd (kod 7)".
QString OpisBledu(quint32 Kod)
{
    switch (Kod) {
    case 2:
        return QStringLiteral("nie można odczytać pliku");
    case 3:
        return QStringLiteral("plik nie jest poprawnym dokumentem PDF albo jest uszkodzony");
    case 4:
        return QStringLiteral("plik jest zabezpieczony hasłem");
    case 5:
        return QStringLiteral("nieobsługiwane zabezpieczenie dokumentu");
    case 6:
        return QStringLiteral("strona nie istnieje albo jest uszkodzona");
    default:
        return QStringLiteral("nieznany błąd (kod ") + QString::number(Kod) + QStringLiteral(")");
    }
}

// Saves the caller's state at depth 0 and then masks; a nested call only raises the depth. Saving
// again at depth 1 would overwrite the caller's mask with the masked state.
void WylaczWyjatkiFPU()
{
    if (Glebokosc == 0) {
        // Flags are clean when the guard is left, so the saved state starts clean.
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fegetenv(&ZapisanaMaska.Srodowisko);
#ifdef MERVO_SSE
        ZapisanaMaska.Mxcsr = _mm_getcsr() & ~FLAGI_SSE;
#endif
        // Receives a copy of the environment that is not used again; feholdexcept is called for
        // its effect of switching to non-stop mode.
        std::fenv_t bezZatrzyman;
        std::feholdexcept(&bezZatrzyman);
#ifdef MERVO_SSE
        // <cfenv> knows no denormal exception; the SSE control word masks it too.
        _mm_setcsr((_mm_getcsr() | MASKI_SSE) & ~FLAGI_SSE);
#endif
    }
    ++Glebokosc;
}

void PrzywrocWyjatkiFPU()
{
    // A leave without a matching enter is ignored, so the depth cannot go negative and
    // ZapisanaMaska is not restored before it was filled.
    if (Glebokosc <= 0)
        return;
    if (--Glebokosc == 0) {
        // Flags left by the engine are cleared before the caller's mask returns, so they cannot
        // show up as the caller's own exceptions.
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetenv(&ZapisanaMaska.Srodowisko);
#ifdef MERVO_SSE
        // Written after fesetenv, which may itself change this register, so the saved word is the
        // one that stays.
        _mm_setcsr(ZapisanaMaska.Mxcsr);
#endif
    }
}

int GlebokoscMaski()
{
    return Glebokosc;
}

// Takes effect at the next load attempt: once Zaladuj has run, a new folder changes nothing until
// ResetujPowiazanie.
void UstawFolderBiblioteki(const QString &folder)
{
    FolderSzukania = folder;
}

QString FolderBiblioteki()
{
    return FolderSzukania.isEmpty() ? QCoreApplication::applicationDirPath() : FolderSzukania;
}

void ResetujPowiazanie()
{
    // A usable module stays mapped: its entry points may still be referenced.
    delete Biblioteka;
    // Deleting a QLibrary does not unload its module. With the pointer and the attempt flag
    // cleared, the next Zaladuj resolves everything again.
    Biblioteka = nullptr;
    ProbaLadowania = false;
    BladLadowania.clear();
    WyczyscWskazniki();
}

TPdfRysunek::~TPdfRysunek()
{
    Zamknij();
}

void TPdfRysunek::Otworz(const QString &Plik)
{
    TStrazFPU straz;
    // Comes before Zaladuj, so the previous document is closed even if this opening fails. With
    // nothing open it makes no engine call, so it also works while the engine pointers are null.
    Zamknij();
    if (!Zaladuj())
        throw EPdfBlad(BladLadowania);

    QFile plik(Plik);
    // The engine takes the length as an int, hence the upper limit on the size.
    if (!plik.open(QIODevice::ReadOnly) || plik.size() > INT32_MAX)
        throw EPdfBlad(KomunikatOtwarcia(Plik, SILNIK_BLAD_PLIK));
    // readAll reports a failure only through error(), so the bytes may be incomplete until that is
    // checked.
    FDane = plik.readAll();
    if (plik.error() != QFileDevice::NoError) {
        FDane = QByteArray();
        throw EPdfBlad(KomunikatOtwarcia(Plik, SILNIK_BLAD_PLIK));
    }
    plik.close();

    // The engine reads from this buffer for as long as the document is open and makes no copy, so
    // FDane must stay unchanged until FPDF_CloseDocument.
    FDok = pFPDF_LoadMemDocument(FDane.constData(), int(FDane.size()), nullptr);
    if (!FDok) {
        // Read at once, before another engine call can replace the last error.
        const quint32 kod = quint32(pFPDF_GetLastError());
        Zamknij();
        throw EPdfBlad(KomunikatOtwarcia(Plik, kod));
    }
    FLiczbaStron = pFPDF_GetPageCount(static_cast<FPDF_DOCUMENT>(FDok));
    if (FLiczbaStron < 1) {
        Zamknij();
        throw EPdfBlad(QStringLiteral("Plik PDF nie zawiera żadnej strony."));
    }
    try {
        // False means a page of impossible size, reported with code 3 as a damaged document. That
        // throw also passes through the handler below, where the second Zamknij finds nothing left
        // to close.
        if (!ZaladujStrone(1)) {
            Zamknij();
            throw EPdfBlad(KomunikatOtwarcia(Plik, 3));
        }
    } catch (...) {
        // Without its first page the document is of no use.
        Zamknij();
        throw;
    }
}

// Closes in dependency order: the page, then its document, then the bytes the document reads from.
// Handles are nulled as they go, so repeated calls and the destructor do no harm.
void TPdfRysunek::Zamknij()
{
    TStrazFPU straz;
    if (FStrona) {
        pFPDF_ClosePage(static_cast<FPDF_PAGE>(FStrona));
        FStrona = nullptr;
    }
    if (FDok) {
        pFPDF_CloseDocument(static_cast<FPDF_DOCUMENT>(FDok));
        FDok = nullptr;
    }
    FDane = QByteArray();
    FLiczbaStron = 0;
    FNrStrony = 0;
}

void TPdfRysunek::UstawStrone(int Nr)
{
    if (!FDok)
        return;
    if (Nr < 1 || Nr > FLiczbaStron)
        Nr = 1;
    if (!ZaladujStrone(Nr))
        throw EPdfBlad(QStringLiteral("Nie można wczytać strony ") + QString::number(Nr) + QStringLiteral(": ")
                       + OpisBledu(6) + QStringLiteral("."));
}

bool TPdfRysunek::ZaladujStrone(int Nr)
{
    TStrazFPU straz;
    // The old page is closed before the new one is loaded, so after a failure no page is selected
    // and RenderujObszar throws.
    if (FStrona) {
        pFPDF_ClosePage(static_cast<FPDF_PAGE>(FStrona));
        FStrona = nullptr;
    }
    // Page numbers are 1-based here and 0-based in the engine: page 1 is index 0.
    FStrona = pFPDF_LoadPage(static_cast<FPDF_DOCUMENT>(FDok), Nr - 1);
    if (!FStrona)
        throw EPdfBlad(QStringLiteral("Nie można wczytać strony ") + QString::number(Nr) + QStringLiteral(": ")
                       + OpisBledu(quint32(pFPDF_GetLastError())) + QStringLiteral("."));
    const double szer = pFPDF_GetPageWidth(static_cast<FPDF_PAGE>(FStrona));
    const double wys = pFPDF_GetPageHeight(static_cast<FPDF_PAGE>(FStrona));
    // Without a user unit a page is at most 200 in. a side; a larger box is
    // damage, not a drawing.
    auto mozliwy = [](double pt) { return pt > 0 && pt <= NAJWIEKSZA_STRONA_PT; };
    // The limit is 200 * 72 = 14400 points and is itself accepted. Zero, negative and NaN sizes
    // fail the comparisons too.
    if (!mozliwy(szer) || !mozliwy(wys)) {
        pFPDF_ClosePage(static_cast<FPDF_PAGE>(FStrona));
        FStrona = nullptr;
        FNrStrony = 0;
        FSzerPt = FWysPt = 0;
        return false;
    }
    FNrStrony = Nr;
    FSzerPt = szer;
    FWysPt = wys;
    return true;
}

// The window is exactly the sheet, placed at (0, 0), so the white passed as Tlo is fully covered
// by it.
void TPdfRysunek::Renderuj(QImage &Bmp, int W, int H)
{
    RenderujObszar(Bmp, W, H, 0, 0, W, H, QColor(0xFF, 0xFF, 0xFF));
}

void TPdfRysunek::RenderujObszar(QImage &Bmp, int BW, int BH, int X, int Y, int W, int H, const QColor &Tlo)
{
    TStrazFPU straz;
    if (!FStrona)
        throw EPdfBlad(QStringLiteral("Brak otwartej strony PDF."));
    // A window of no area (a minimised view) shows nothing; it is no lack of memory.
    if (BW <= 0 || BH <= 0) {
        Bmp = QImage();
        return;
    }

    // The last argument, 0, asks for a bitmap without alpha, at four bytes per pixel.
    FPDF_BITMAP pb = pFPDFBitmap_Create(BW, BH, 0);
    if (!pb)
        throw EPdfBlad(QStringLiteral("Za mało pamięci do wyświetlenia strony PDF."));
    // Frees the bitmap on return and on each throw below. Declared after straz, it is destroyed
    // first, so FPDFBitmap_Destroy still runs under the guard.
    struct TZwolnij {
        FPDF_BITMAP b;
        ~TZwolnij() { pFPDFBitmap_Destroy(b); }
    } zwolnij{pb};

    // Packs the background as opaque 0xAARRGGBB: red 0x20, green 0x40, blue 0x80 give 0xFF204080.
    const QRgb rgb = Tlo.toRgb().rgb();
    const unsigned long kolorTla = 0xFF000000ul | (unsigned long)(qRed(rgb)) << 16 | (unsigned long)(qGreen(rgb)) << 8
                                   | (unsigned long)(qBlue(rgb));
    pFPDFBitmap_FillRect(pb, 0, 0, BW, BH, kolorTla);

    // The sheet is white even where the page paints no background.
    const int64_t l = qMax<int64_t>(X, 0);
    // The white fill is the sheet cut to the bitmap. With BW = 800, X = -100 and W = 1000, it runs
    // from 0 to min(900, 800) = 800; with X = 900 the left edge passes the right one and nothing
    // is filled. The sums use 64 bits because X + W can exceed an int at high zoom.
    const int64_t t = qMax<int64_t>(Y, 0);
    const int64_t r = qMin<int64_t>(int64_t(X) + W, BW);
    const int64_t b = qMin<int64_t>(int64_t(Y) + H, BH);
    if (r > l && b > t)
        pFPDFBitmap_FillRect(pb, int(l), int(t), int(r - l), int(b - t), 0xFFFFFFFFul);

    // The engine gets the uncut rectangle, since that sets the scale and position; it clips to the
    // bitmap itself.
    pFPDF_RenderPageBitmap(pb, static_cast<FPDF_PAGE>(FStrona), X, Y, W, H, 0, FPDF_ANNOT);

    const auto *bufor = static_cast<const uchar *>(pFPDFBitmap_GetBuffer(pb));
    const int krok = pFPDFBitmap_GetStride(pb);
    if (!bufor || krok < BW * 4)
        throw EPdfBlad(QStringLiteral("Za mało pamięci do wyświetlenia strony PDF."));

    // An image that already has the right size and format is reused, which spares an allocation
    // when the same window is drawn again.
    if (Bmp.width() != BW || Bmp.height() != BH || Bmp.format() != QImage::Format_RGB32)
        Bmp = QImage(BW, BH, QImage::Format_RGB32);
    // QImage signals a failed allocation by being null, not by throwing.
    if (Bmp.isNull())
        throw EPdfBlad(QStringLiteral("Za mało pamięci do wyświetlenia strony PDF."));
    // The engine's rows may be padded: copied one by one.
    // The fourth byte means nothing to the engine; Format_RGB32 wants it opaque.
    for (int wiersz = 0; wiersz < BH; ++wiersz) {
        // The offset is computed in size_t: at 120000 bytes per row, row 19999 starts at
        // 2399880000, beyond a 32-bit int.
        const auto *zrodlo = reinterpret_cast<const quint32 *>(bufor + size_t(wiersz) * size_t(krok));
        // scanLine detaches a shared image, so other copies of Bmp keep their old pixels.
        auto *cel = reinterpret_cast<quint32 *>(Bmp.scanLine(wiersz));
        for (int x = 0; x < BW; ++x)
            cel[x] = zrodlo[x] | 0xFF000000u;
    }
}
