#pragma once
// PDF drawings: the engine module bound at run time (once per process), one
// open PDF page that renders any window of itself at any scale, and the
// floating-point guard around every engine call.
#include "project/PlikIni.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QtGlobal>

// The engine module's file name on this platform.
extern const QString NAZWA_BIBLIOTEKI;
// Render flag that draws annotations.
constexpr int FPDF_ANNOT = 1;
// Largest page side the format allows without a user unit: 200 in. in points.
constexpr double NAJWIEKSZA_STRONA_PT = 200 * 72;

// Every failure of PDF work; Komunikat is the text shown to the user.
class EPdfBlad : public EBladMervo {
public:
    using EBladMervo::EBladMervo;
};

// Binds the engine if not tried yet; true when it is usable. Never raises.
bool Zaladuj();
// The same for callers outside this unit (thumbnails check it first).
bool PdfDostepny();
// One exported entry point of the bound module; EPdfBlad when it is missing.
void *Funkcja(const QString &Nazwa);
// Polish description of an engine error code.
QString OpisBledu(quint32 Kod);
// The message of a file the engine cannot open as a PDF document.
QString KomunikatUszkodzonegoPdf(const QString &Plik);

// Nestable guard: every engine call runs with all six floating-point
// exceptions masked; the outermost leave clears the flags and restores the
// caller's mask. Always paired, the leave on every path (see TStrazFPU).
void WylaczWyjatkiFPU();
void PrzywrocWyjatkiFPU();
int GlebokoscMaski();

class TStrazFPU {
public:
    TStrazFPU() { WylaczWyjatkiFPU(); }
    ~TStrazFPU() { PrzywrocWyjatkiFPU(); }
    TStrazFPU(const TStrazFPU &) = delete;
    TStrazFPU &operator=(const TStrazFPU &) = delete;
};

// The folder searched first for the module; empty means the program's folder.
void UstawFolderBiblioteki(const QString &folder);
QString FolderBiblioteki();
// Tests only: forgets the binding so the next call tries again. A bound
// module stays loaded; no document may be open.
void ResetujPowiazanie();

// One open PDF document with one selected page. Not for two threads: the
// program opens, renders and closes every document on the render thread
// (TWatekRenderu); other threads only read its page count and size.
class TPdfRysunek {
public:
    TPdfRysunek() = default;
    virtual ~TPdfRysunek();
    TPdfRysunek(const TPdfRysunek &) = delete;
    TPdfRysunek &operator=(const TPdfRysunek &) = delete;

    // Opens the file and selects page 1; on failure the object is closed.
    void Otworz(const QString &Plik);
    void Zamknij();
    // 1-based; a number out of range selects page 1. Nothing when closed.
    void UstawStrone(int Nr);
    // The whole page at W x H pixels.
    void Renderuj(QImage &Bmp, int W, int H);
    // Bmp becomes BW x BH (Format_RGB32) showing the page scaled to W x H
    // with its top-left corner at (X, Y); pixels off the sheet get Tlo, the
    // sheet itself is white under the drawing. Only the bitmap area is
    // rendered, so the cost follows BW x BH, not the zoom.
    void RenderujObszar(QImage &Bmp, int BW, int BH, int X, int Y, int W, int H, const QColor &Tlo);

    int NrStrony() const { return FNrStrony; }
    int LiczbaStron() const { return FLiczbaStron; }
    double SzerokoscPt() const { return FSzerPt; }
    double WysokoscPt() const { return FWysPt; }

private:
    // Loads page Nr; false (and no page) when its size is one no drawing has.
    bool ZaladujStrone(int Nr);

    QByteArray FDane;
    void *FDok = nullptr;
    void *FStrona = nullptr;
    int FNrStrony = 0;
    int FLiczbaStron = 0;
    double FSzerPt = 0;
    double FWysPt = 0;
};
