#pragma once
// "Idź do D…": with hundreds of fields on a sheet the operator types a
// dimension's number instead of walking the boxes to it.
#include <QString>

struct TDokument;
class QWidget;
class TForm1;

// Where a typed "12", "D12" or "d012" leads: the dimension, or (Nr = 0)
// why not. An empty text leads nowhere and says nothing.
struct TSkok {
    int Nr = 0;
    QString Blad;
};
TSkok SkokDoWymiaru(const QString &Tekst, const TDokument &d);

// The box on the measuring strip (made by the window, in measuring mode
// only); Ctrl+G puts the keyboard into it.
constexpr int SZEROKOSC_SKOKU = 132;
// Makes the box on the strip `Pasek`.
void UtworzSkokDoWymiaru(TForm1 &F, QWidget *Pasek);
// Places it at the right end of the strip's status row (width W of the
// strip) and shows it when `Widoczny`.
void UlozSkokDoWymiaru(QWidget *Pasek, int W, bool Widoczny);
// The keyboard into the box; false when there is none to take it.
bool SkupSkokDoWymiaru(QWidget *Pasek);
// The reading box of Nr takes the keyboard and the view glides to it.
void SkoczDoWymiaru(TForm1 &F, int Nr);
