#pragma once
// The print preview: the protocol's pages as A4 images at 110 dpi, one at
// a time, with page buttons and printing.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QScrollArea;

class TPodgladWydruku : public QDialog {
    Q_OBJECT
public:
    // `L`: the file's lines, already read.
    TPodgladWydruku(const QString &Plik, const QStringList &L, QWidget *Rodzic = nullptr);

    void Pokaz();
    void PoprzClick();
    void NastClick();
    void DrukujClick();

    int Strona() const { return FStrona; }
    int LiczbaStron() const { return FLiczbaStron; }

    QScrollArea *Przewijanie = nullptr;
    QLabel *Kartka = nullptr;
    QLabel *LabelStrona = nullptr;
    QPushButton *BPoprz = nullptr, *BNast = nullptr, *BDrukuj = nullptr, *BZamknij = nullptr;

private:
    QString FPlik;
    QStringList FL;
    int FStrona = 1;
    int FLiczbaStron = 1;
};

// The preview of a result file, modal; a file that cannot be read is
// reported and no preview shown.
void PokazPodgladWydruku(const QString &Plik, QWidget *Rodzic = nullptr);
// Height of the preview window on a work area of that height.
int WysokoscPodgladu(int WysObszaru);
