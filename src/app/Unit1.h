#pragma once
// The main window: the drawing view on the left, the result list and the
// edit panel on the right, the top bar, the status bar and the menus. Its
// operations are spread over the subsystem folders that own them.
#include "project/Dokument.h"
#include "project/Linie.h"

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
class TPrzycisk;
class TPrzelacznik;
class TPolePomiarowe;
class TZnacznik;
class TKlientRenderu;
class QKeyEvent;
class QMouseEvent;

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
    void StanPaint(QPainter &C);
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
    TPanelMalowany *FStan = nullptr;
    TPanelRysunku *PanelRysunek = nullptr;
    TPanelMalowany *FNarzedzia = nullptr;
    TPrzycisk *FNarzWskaz = nullptr, *FNarzLinia = nullptr, *FNarzCofnij = nullptr;
    QLabel *FLabelZoom = nullptr;
    TPanelMalowany *PanelPrawy = nullptr;
    TPanelMalowany *FPasek = nullptr;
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
    TPrzycisk *FPrzDodaj = nullptr, *FPrzPoprzedni = nullptr, *FPrzNastepny = nullptr, *FPrzZmienNazwe = nullptr,
              *FPrzFi = nullptr, *FPrzUsun = nullptr, *FPrzCofnij = nullptr, *FPrzZakoncz = nullptr;
    TPrzycisk *FPrzNowyPomiar = nullptr, *FPrzArchiwum = nullptr, *FPrzPomoc = nullptr;
    TPrzycisk *FPrzMniej = nullptr, *FPrzWiecej = nullptr, *FPrzCalosc = nullptr;
    QLabel *FLabelProcent = nullptr;
    TPrzelacznik *FPrzelTryb = nullptr;

    // Menu items.
    QAction *MenuNowy = nullptr, *MenuOtworz = nullptr, *MenuEkranStartowy = nullptr, *MenuZamknij = nullptr;
    QAction *MenuArchiwum = nullptr, *MenuFolderPomiarow = nullptr;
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

    bool FUkladanie = false;
    qint64 FOstatniKlawisz = 0;

    // The window sees keys and the wheel before its controls.
    bool KlawiszWidoku(int Klawisz, Qt::KeyboardModifiers Shift);
    bool FormMouseWheel(int WheelDelta, const QPoint &MousePos);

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
    void UstawTrybEdycji(bool Wlacz);
};

// The one main window (null before it exists).
extern TForm1 *Form1;
