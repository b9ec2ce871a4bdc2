#pragma once
// The settings window: parts-library folder, line colour, NOK / OK signals,
// the field font size and the caliper on a serial port, the results server,
// plus a column of functions: the planned ones disabled, the present ones
// with their state.
#include <QColor>
#include <QList>
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QScrollArea;
class TPrzycisk;
class TPrzelacznik;
class TUstawieniaSkanera;

class QSpinBox;

// Plays a signal: the WAV file given, or the built-in sound for an empty path.
using TGrajDzwiek = std::function<void(const QString &Plik)>;

// Line colours offered as dots, the first being the default.
inline const QColor GOTOWE[6] = {QColor(0xC0, 0x00, 0xC0), QColor(0xE0, 0x00, 0x00), QColor(0x00, 0x60, 0xE0),
                                 QColor(0x00, 0x90, 0x00), QColor(0xFF, 0x80, 0x00), QColor(0x00, 0x00, 0x00)};

// Replaces the rebuild of the station's results database behind the
// window's button (tests); false with the message in `Blad`. Empty: the
// results database's own rebuild, the button disabled while it is off.
using TOdbudowaBazyWynikow = std::function<bool(QString &Blad)>;
void UstawOdbudoweBazyWynikow(const TOdbudowaBazyWynikow &F);

// The line colour as stored (0x00BBGGRR) and back.
QColor KolorZBGR(int Wartosc);
int BGRZKoloru(const QColor &Kolor);

class TOknoUstawien : public QDialog {
    Q_OBJECT
public:
    // Results of the window: "Zapisz" and "Anuluj" (closing it gives 0).
    enum { ZAPISZ = 1, ANULUJ = 2 };

    explicit TOknoUstawien(QWidget *Rodzic = nullptr);

    // Copies the settings into the controls.
    void Wczytaj();
    // What became of "Zapisz": saved; left unchanged at the user's word;
    // or the folder was unusable (the user has been told) and the window
    // should be shown again with the entries as they are.
    enum TWynikZapisu { wzZapisano, wzPorzucono, wzPopraw };
    // Checks the library folder, copies the controls back and saves.
    TWynikZapisu Zastosuj();

    QColor KolorProbki() const { return FKolor; }
    void UstawKolorProbki(const QColor &Kolor);

    // Handlers.
    bool KlawiszOkna(int Klawisz);
    void OKClick();
    void AnulujClick();
    void WybierzClick();
    void DomyslnyClick();
    void KolorGotowyMouseDown(int Nr);
    void KolorInnyClick();
    void KolorDomyslnyClick();
    void SluchajNOKClick();
    void SluchajOKClick();
    void WybierzWav(QLineEdit *E);
    void WybierzWavNOKClick();
    void WybierzWavOKClick();
    void WbudowanyNOKClick();
    void WbudowanyOKClick();
    void CzcionkaChange();
    void WyczyscPamiecClick();
    // The port list as the system has it now, the typed text kept.
    void OdswiezPorty();
    // Tries the server fields as they stand, off this thread; the answer
    // shows in LabelSerwera.
    void SprawdzSerwerClick();
    void WybierzCertyfikatClick();
    void OdbudujBazeClick();
    // The gauge register of the parts library.
    void PrzyrzadyClick();

    QLineEdit *EditKatalog = nullptr;
    QWidget *ProbkaKoloru = nullptr;
    QCheckBox *CheckNOK = nullptr;
    QCheckBox *CheckOK = nullptr;
    QLineEdit *EditPlikNOK = nullptr;
    QLineEdit *EditPlikOK = nullptr;
    QComboBox *ComboCzcionka = nullptr;
    QComboBox *ComboPamieci = nullptr; // disk cache of drawings, MB (0 = off)
    QLineEdit *PodgladPola = nullptr;
    // The instrument on a serial port.
    QComboBox *ComboPort = nullptr;      // the ports present, or any path typed
    QComboBox *ComboPredkosc = nullptr;
    QComboBox *ComboFormat = nullptr;
    QLineEdit *EditZapytanie = nullptr;
    QComboBox *ComboKlawisz = nullptr;
    // The port's gauge and the scanner's prefixes.
    TUstawieniaSkanera *Skaner = nullptr;
    // The central results server.
    QLineEdit *EditSerwer = nullptr;
    QSpinBox *SpinPortBazy = nullptr;
    QLineEdit *EditNazwaBazy = nullptr;
    QLineEdit *EditUzytkownikBazy = nullptr;
    QComboBox *ComboSsl = nullptr;
    QLineEdit *EditCertyfikat = nullptr;
    QLineEdit *EditStanowisko = nullptr;
    QLineEdit *EditOrganizacja = nullptr; // the shop's name on customer reports
    QLabel *LabelSerwera = nullptr; // the answer of "Sprawdź połączenie"
    TPrzycisk *PrzyciskSprawdz = nullptr;
    TPrzycisk *PrzyciskOdbuduj = nullptr;
    QWidget *Kropki[6] = {};
    // The one live switch of the planned-functions column: trend warnings.
    TPrzelacznik *PrzelacznikTrendu = nullptr;
    // The rows of functions the program has, shown on or off as they stand
    // (networking follows the server field); none of them is clicked.
    QList<TPrzelacznik *> Funkcje;
    TPrzelacznik *PrzelacznikSieci = nullptr;
    TPrzelacznik *PrzelacznikBazy = nullptr;
    void PokazStanFunkcji();
    // The signal players; empty ones stay silent.
    TGrajDzwiek GrajNOK;
    TGrajDzwiek GrajOK;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TPrzycisk *Przycisk(const QString &ACaption, int X, int Y, int W, void (TOknoUstawien::*AKlik)(),
                        bool Glowny = false);
    QLineEdit *PolePliku(int Y);
    TPrzelacznik *Przyszly(int Y, const QString &Nazwa, const QString &Opis, bool Dziala = false,
                           const QString &Podpowiedz = QString());
    QLabel *Etykieta(const QString &Tekst, const QRect &R, const QColor &Kolor, int Wys = 0, bool Pogrubiona = false);
    void Graj(const TGrajDzwiek &Gracz, const QString &Plik);
    // The page of controls, its headings and rules, and the closing buttons below it.
    void RysujTresc(QPainter &C);
    void UlozOkno();

    QScrollArea *Przewijanie = nullptr;
    QWidget *Tresc = nullptr;
    TPrzycisk *PrzyciskZapisz = nullptr;
    TPrzycisk *PrzyciskAnuluj = nullptr;
    // Left edges of the server's and the functions' columns.
    int FXSerwera = 1024;
    int FXFunkcji = 664;

    QColor FKolor;
};

// Shows the settings window with the current settings; on "Zapisz" copies
// them back and saves the settings file. True when they were changed and
// saved (the caller re-applies them).
bool PokazUstawienia(QWidget *Rodzic = nullptr, const TGrajDzwiek &GrajNOK = {}, const TGrajDzwiek &GrajOK = {});
