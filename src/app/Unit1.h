#pragma once
// The main window: the drawing view on the left, the result list and the
// edit panel on the right, the top bar, the status bar and the menus. Its
// operations are spread over the subsystem folders that own them.
#include "app/KlawiszeOkna.h"
#include "project/Dokument.h"
#include "project/Linie.h"
#include "editing/HistoriaEdycji.h"
#include "ui/PasekStanu.h"

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QString>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QCheckBox;
class TPanelMalowany;
class TPanelRysunku;
class TPanelTolerancji;
class TPasekIdentyfikacji;
class QScrollArea;
class TPrzycisk;
class TPrzelacznik;
class TPolePomiarowe;
class TZnacznik;
class TOknoPomocy;
class TKlientRenderu;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class TPlikIni;
struct TMyszRysunku;

inline const QColor KOLOR_AKCENTU = QColor(0x00, 0x78, 0xD7);
inline const QColor KOLOR_NAGLOWKA = QColor(0x96, 0x96, 0x96);
constexpr int WYS_PASKA = 132;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up, shut-down and caption.
    void FormCreate();
    void FormDestroy();
    bool FormCloseQuery();
    void amknij1Click();
    void UstawTytul();

    // Project lifecycle.
    void Nowy1Click();
    void Otwrz1Click();
    void NowyDetal(const QString &Rysunek);
    void NowyProjekt(const QString &Rysunek);
    void OtworzProjekt(const QString &Plik, const QString &Rysunek);
    void ZmienNazweDetaluClick();
    void EditNazwaExit();
    void EditOpisExit();
    QString PlikIni() const;
    QString NazwaDetalu() const;
    QString OpisDetalu() const;
    QString FolderPomiarow() const;

    // Archive: the stored results of the open project.
    void MenuArchiwumClick();
    void MenuFolderPomiarowClick();

    // Measurement.
    bool ZakonczPomiar();
    void ZerujPomiar();

    // Measuring: the entry boxes on the drawing and the caliper flow.
    void UtworzPomiar(); // wiring of the measuring controls, once at start-up
    void UtworzPolePomiarowe(int Nr);
    void UlozPole(int Nr);
    void UlozWszystkiePola();
    void UsunPolaPomiarowe();
    void OznaczBiezace();
    void UstawWygladPola(int Nr);
    bool Edit5KeyPress(TPolePomiarowe *Sender, QKeyEvent *Key);
    void PolePomiaroweEnter(TPolePomiarowe *Sender);
    void NastepnePole();
    // A reading from an instrument that is no keyboard: typed into the
    // focused entry box and ended with Enter, as a caliper's keys are.
    // Empty when taken, else why not (for the status line).
    QString WpiszOdczyt(const QString &Wartosc);
    void PrzejdzDoPola(int Kierunek);
    void ButtonPoprzedniClick();
    void ButtonNastepnyClick();
    void UstawFokusNaPierwszymPolu();
    void FokusPierwszegoPolaAsync();
    int BiezacyNr() const;
    void Button4Click();
    void MenuPomijanieClick();
    void MenuPomiarAutomatycznyClick();
    void TimerPrzypomnieniaTimer();
    void PokazWynikAsync();
    void PrzeliczWzory();

    // Markers beside the boxes and placing boxes with the mouse.
    int SzerokoscPola() const;
    void EtykietaMouseDown(TZnacznik *Sender, QMouseEvent *E);
    void EtykietaMouseMove(TZnacznik *Sender, QMouseEvent *E);
    void EtykietaMouseUp(TZnacznik *Sender, QMouseEvent *E);
    void UstawPoleWPunkcie(int X, int Y);
    void ZastosujRozmiarPol();
    void MenuZnacznikiClick(QAction *Pozycja);

    // Measurement panel: the current-dimension bar, progress and status line.
    void OdswiezPasek();
    void UstawWidocznoscPaska();
    void PasekPaint(QPainter &C);
    void PostepPaint(QPainter &C);
    // The status line's guidance and hints follow the window's state.
    void OdswiezStan();
    QString TekstStanu() const;
    void OdswiezListeWynikow();

    TPolePomiarowe *edit_pomiar[MAX_WYMIAROW + 1] = {};
    TZnacznik *label_pomiar[MAX_WYMIAROW + 1] = {};
    int FPrzeciagany = 0;
    QPoint FStartMysz;
    double FStartX = 0, FStartY = 0;
    int FBlyskNr = 0;
    qint64 FBlyskStart = 0;
    int FLupaNr = -1;
    QImage FLupa;
    int FPasekNr = 0;
    QString FPasekOpis, FPasekWzor;
    double FPasekNom = 0, FPasekTolP = 0, FPasekTolM = 0;
    // Posted result-window calls that have run (tests watch it).
    int FWynikAsyncWywolan = 0;

    // Edit mode: the mode switch, choosing a dimension, adding, inserting and
    // deleting dimensions, and committing the edit panel's boxes.
    void UtworzEdycje(); // wiring of the edit panel, once at start-up
    void PrzelTrybChange();
    void CheckBox1Click();
    void ZakonczEdycjeClick();
    void WybierzWymiar(int Nr);
    void ZatwierdzEdycje();
    void Button1Click();
    void WstawWymiarPo(int Nr);
    void Button7Click();
    void PrzelacznikChange();
    void PokazWartosci(const QString &Nom, const QString &TolPlus, const QString &TolMinus, bool Wzor);
    void WczytajParametry(const TPlikIni &Ini);
    void ZapiszParametr(const QString &Klucz, const QString &Wartosc);
    void Edit1Exit();
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();
    void EditNomWExit();
    void EditTolPlusWExit();
    void EditTolMinusWExit();
    void Edit4Change();
    void WartoscChange();
    bool FiltrujLiczbe(QLineEdit *Pole, QKeyEvent *Key);
    bool TolGornaKeyDown(QLineEdit *Pole, QKeyEvent *Key);
    bool Edit4KeyPress(QKeyEvent *Key);
    void NastepnePolePanelu(QWidget *Od);
    void WstawFiClick();
    void PokazGranice();
    void SprawdzWzorWPanelu();
    void FokusNominalAsync();

    // Edit panel, chips, tool bar and the drawn result list.
    void PanelEdycjiPaint(QPainter &C);
    void UstawKolumne(bool Wzor);
    int IleWierszyChipow(int W) const;
    QRect ProstokatChipa(int Nr) const;
    void ChipyPaint(QPainter &C);
    void ChipyMouseUp(QMouseEvent *E);
    void OdswiezNarzedzia();
    void NarzWskazClick();
    void NarzLiniaClick();
    void NarzedziaPaint(QPainter &C);
    int OdswiezListeWymiarow(TPlikIni &Ini);
    void ListBox1DrawItem(QPainter &C, int Index, const QRect &ARect);
    int FYDetal = 0, FYWymiar = 0, FYRodzaj = 0, FYWartosci = 0, FYWzor = 0, FYLinie = 0, FYDodaj = 0;
    int FChipyWiersze = 1;

    // Edit undo history.
    void ZapamietajWymiar(const TPlikIni &Ini, int Nr);
    void WyczyscHistorieWymiarow();
    void CofnijEdycje();
    void PonowEdycje();
    bool FCofanieWymiaru = false;
    // Current-dimension highlight on the drawing and the bar's magnifier.
    void UtworzPodswietlenie(); // wiring, once at start-up
    void PodswietlBiezace();
    void RysujPodswietlenie(QPainter &C);
    void TimerBlyskuTimer();
    void StartBlysku(int Nr);
    qint64 TerazBlysku() const;
    void BudujLupe(int LW, int LH);
    void MenuPokazujBiezacyClick();
    TKlientRenderu *FKlientLupy = nullptr; // the magnifier's renders
    int FLupaBudowy = 0;                   // magnifier builds (tests)

    // View.
    void MenuPowiekszClick();
    void MenuPomniejszClick();
    void MenuDopasujClick();
    void MenuAutoPowiekszanieClick();
    void PokazInfoZoom();
    void AutoPowiekszenieAsync();

    // Start screen and settings window.
    void MenuEkranStartowyClick();
    void PokazStartAsync();
    void PokazEkranStartowyOkno();
    void MenuUstawieniaClick();
    // The program's own start-up shows the start screen once the window is
    // up; windows made by tests leave it out unless they ask for it.
    inline static bool EkranStartowyPrzyStarcie = false;

    // Layout of the top bar and of the edit panel.
    void GoraResize();
    void GoraPaint(QPainter &C);
    void UlozPanel(bool Wlacz);
    void UlozPrawyPanel();
    void PokazKontrolkiEdycji(bool Wlacz);

    // Areas and controls.
    TPanelMalowany *FTlo = nullptr;
    TPanelMalowany *FGora = nullptr;
    TPasekStanu *FStan = nullptr;
    TPanelRysunku *PanelRysunek = nullptr;
    TPanelMalowany *FNarzedzia = nullptr;
    TPrzycisk *FNarzWskaz = nullptr, *FNarzLinia = nullptr, *FNarzCofnij = nullptr;
    QLabel *FLabelZoom = nullptr;
    TPanelMalowany *PanelPrawy = nullptr;
    TPanelMalowany *FPasek = nullptr;
    TPasekIdentyfikacji *FIdentyfikacja = nullptr; // order, batch, serial… above the bar
    QListWidget *ListBox1 = nullptr;
    TPanelMalowany *FPostep = nullptr;
    TPanelMalowany *PanelEdycji = nullptr;
    TPrzelacznik *FPrzelacznik = nullptr;
    QLabel *FLabelPomoc = nullptr, *FLabelWzor = nullptr, *FLabelZapis = nullptr, *FLabelGranice = nullptr;
    QLabel *Label2 = nullptr; // the current dimension ("D1")
    QLineEdit *EditOpis = nullptr, *EditNazwa = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QLineEdit *EditNomW = nullptr, *EditTolMinusW = nullptr, *EditTolPlusW = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TPanelMalowany *FChipy = nullptr;
    QScrollArea *FPrzewijanieChipow = nullptr;
    TPanelTolerancji *FPanelTolerancji = nullptr;
    TPrzycisk *FPrzDodaj = nullptr, *FPrzPoprzedni = nullptr, *FPrzNastepny = nullptr, *FPrzZmienNazwe = nullptr,
              *FPrzFi = nullptr, *FPrzUsun = nullptr, *FPrzCofnij = nullptr, *FPrzZakoncz = nullptr;
    TPrzycisk *FPrzNowyPomiar = nullptr, *FPrzArchiwum = nullptr, *FPrzPomoc = nullptr;
    TPrzycisk *FPrzMniej = nullptr, *FPrzWiecej = nullptr, *FPrzCalosc = nullptr;
    QLabel *FLabelProcent = nullptr;
    TPrzelacznik *FPrzelTryb = nullptr;

    // Menu items.
    QAction *MenuNowy = nullptr, *MenuOtworz = nullptr, *MenuEkranStartowy = nullptr, *MenuZamknij = nullptr;
    QAction *MenuArchiwum = nullptr, *MenuFolderPomiarow = nullptr, *MenuBadaniePrzyrzadu = nullptr;
    QAction *MenuWymaganeDane = nullptr; // edit mode: fields a part needs before it is measured
    QAction *MenuPomijanie = nullptr, *MenuNiePowtarzaj = nullptr, *MenuAutomatyczny = nullptr;
    QAction *MenuPowieksz = nullptr, *MenuPomniejsz = nullptr, *MenuDopasuj = nullptr;
    QAction *MenuAutoPowiekszanie = nullptr, *MenuPokazujBiezacy = nullptr;
    QAction *MenuZnacznikD = nullptr, *MenuZnacznikProsty = nullptr;
    QActionGroup *GrupaZnacznikow = nullptr;
    QAction *MenuUstawienia = nullptr, *MenuPomoc = nullptr, *MenuOProgramie = nullptr;

    // Timers (the rescale and animation timers belong to the drawing panel).
    QTimer *FTimerBlysku = nullptr;
    QTimer *FTimerPrzypomnienia = nullptr;

    QList<TLinia> FLinie; // dimension lines, in drawing order

    // Dimension steps and the counter shared with the line steps.
    void PrzywrocWymiar(const TKrokWymiaru &Krok);
    QList<TKrokWymiaru> FHistoriaWymiarow; // oldest first, at most 100
    qint64 FLicznikOperacji = 0;
    TPonowienia FPonowienia;

    // Dimension lines: drawing over the sheet and the line tool.
    void UtworzLinie(); // wiring, once at start-up
    void RysujLinie(QPainter &C);
    void RysujLinieWymiarowa(QPainter &C, const TLinia &L, bool Podswietlona);
    int ZnajdzLinie(int X, int Y) const;
    void WstawLinie(int Idx, const TLinia &L, bool ZHistoria);
    void UsunLinie(int Idx, bool ZHistoria);
    void PrzelaczStrzalki(int Idx);
    void UstawKoniecLinii(int X, int Y, bool Prosto);
    void Cofnij();
    void ToggleLiniaChange();
    bool LiniaMyszWcisnieta(const TMyszRysunku &M);
    bool LiniaMyszRuch(const TMyszRysunku &M);
    bool LiniaMyszPuszczona(const TMyszRysunku &M);
    void LiniaMyszOpuszcza();
    TLinia FNowaLinia;
    bool FRysujeLinie = false;
    int FPodswietlona = -1;              // line under the mouse
    QList<TOperacjaLinii> FHistoria;     // line steps, no limit

    bool FUkladanie = false;
    qint64 FOstatniKlawisz = 0;

    // The window sees keys and the wheel before its controls.
    bool FormKeyDown(int Klawisz, Qt::KeyboardModifiers Shift); // true = handled, consumed
    bool FormMouseWheel(int WheelDelta, const QPoint &MousePos);

    // Help overlay and the watch on every key and click of the program.
    void LabelPomocClick(); // toggles the overlay
    void MenuPomocClick();
    void UkryjPomoc();
    bool PomocWidoczna() const;
    void KlikniecieWProgramie(QObject *Sender, QEvent *Message);
    void OdzyskajAktywacje(); // after a modal window has closed
    TOknoPomocy *FPomoc = nullptr;

    // Marker colours by result; menu item "O programie MERVO…".
    void OdswiezEtykiety();
    void MenuOProgramieClick();

    // Measuring or edit mode (the switch in the top bar).
    void UstawTrybEdycji(bool Wlacz);

signals:
    // A project was opened (its results are about to be measured).
    void ProjektOtwarty();
    // The file of the part being measured was written (first time or again).
    void CzescZapisana(const QString &Plik);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void UtworzMenu();
    void UtworzGore();
    void UtworzPanelPrawy();
    void UtworzPanelEdycji();
    void UlozObszary();
    void UstawZnacznikiMenu();
    bool WczytajRysunekZKomunikatem(const QString &Plik, int Strona);
    void WyczyscProjekt();
    void UtworzPomoc();
    TFokusKlawisza FokusKlawisza(int &Nr) const;
    void ZoomKlawiszem(double Krok);
};

// The one main window (null before it exists).
extern TForm1 *Form1;
