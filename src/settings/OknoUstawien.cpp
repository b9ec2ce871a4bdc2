#include "settings/OknoUstawien.h"

#include "app/Dialogi.h"
#include "instruments/PortSuwmiarki.h"
#include "project/CyklProjektu.h"
#include "project/Liczebniki.h"
#include "project/Liczby.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "store/MagazynWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/SerwerWynikow.h"
#include "traceability/OknoPrzyrzadow.h"
#include "traceability/UstawieniaSkanera.h"
#include "ui/Przelacznik.h"
#include "ui/Ekran.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"
#include "view/PamiecArkuszy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryFile>

#include <algorithm>

namespace {
// The results server has a column of its own on the right; still within a
// 1366 x 768 screen.
constexpr int SZER_OKNA = 1340;
constexpr int X_SERWERA = 1024;
// The functions' column starts here; on a screen narrower than the window
// the server's column takes its place, so that what is set here shows
// first and the functions' states are scrolled to.
constexpr int X_FUNKCJI = 664;
constexpr int SZER_SERWERA = 296;
// Room below the field font size for the serial port row; still within a
// 1366 x 768 screen.
constexpr int WYS_OKNA = 712;
constexpr int Y_PORTU = 554;
constexpr int Y_PAMIECI = 630;
// The band of the closing buttons below a scrolled page.
constexpr int WYS_PASKA = 66;
const int PREDKOSCI[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
const QStringList FORMATY = {QStringLiteral("8N1"), QStringLiteral("8E1"), QStringLiteral("8O1"),
                             QStringLiteral("8N2"), QStringLiteral("7E1"), QStringLiteral("7O1"),
                             QStringLiteral("7E2"), QStringLiteral("7N2")};
const QString FOLDER_DZWIEKOW = QStringLiteral("C:\\Windows\\Media");

// A flat shape painted by its owner: the colour sample and the colour dots.
class TKsztalt : public QWidget {
public:
    TKsztalt(QWidget *Rodzic, std::function<void(QPainter &)> Rysuj, std::function<void()> Klik = {})
        : QWidget(Rodzic), FRysuj(std::move(Rysuj)), FKlik(std::move(Klik))
    {
        if (FKlik)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter C(this);
        FRysuj(C);
    }
    void mousePressEvent(QMouseEvent *) override
    {
        if (FKlik)
            FKlik();
    }

private:
    std::function<void(QPainter &)> FRysuj;
    std::function<void()> FKlik;
};

// The folder takes a new file: probed with a temporary file that is removed again.
bool FolderZapisywalny(const QString &Folder)
{
    QTemporaryFile proba(ZUkosnikiem(Folder) + QStringLiteral("mervo_XXXXXX.tmp"));
    return proba.open();
}

int SzerokoscPodgladu(int Rozmiar)
{
    return int(ZaokraglijDoParzystej(Rozmiar * 50.0 / 9.0));
}

TOdbudowaBazyWynikow &OdbudowaBazy()
{
    static TOdbudowaBazyWynikow f;
    return f;
}
} // namespace

void UstawOdbudoweBazyWynikow(const TOdbudowaBazyWynikow &F)
{
    OdbudowaBazy() = F;
}

QColor KolorZBGR(int Wartosc)
{
    return QColor(Wartosc & 0xFF, (Wartosc >> 8) & 0xFF, (Wartosc >> 16) & 0xFF);
}

int BGRZKoloru(const QColor &Kolor)
{
    const QColor k = Kolor.toRgb();
    return k.red() | (k.green() << 8) | (k.blue() << 16);
}

TOknoUstawien::TOknoUstawien(QWidget *Rodzic)
    : QDialog(Rodzic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Ustawienia"));
    UstawStalyRozmiar(this, QSize(SZER_OKNA, WYS_OKNA));
    // Wider than a small screen: kept inside it rather than centred past its edge.
    UmiescOkno(this, Rodzic);
    // The controls keep their places on a page of the full size; a screen
    // smaller than that scrolls the page above the closing buttons.
    Przewijanie = new QScrollArea(this);
    Przewijanie->setFrameShape(QFrame::NoFrame);
    Tresc = new TKsztalt(nullptr, [this](QPainter &C) { RysujTresc(C); });
    Tresc->setFixedSize(SZER_OKNA, WYS_OKNA);
    Przewijanie->setWidget(Tresc);
    if (width() < SZER_OKNA) {
        FXSerwera = X_FUNKCJI;
        FXFunkcji = X_FUNKCJI + SZER_SERWERA + 44;
    }
    FKolor = KolorZBGR(KOLOR_LINII_DOMYSLNY);
    QPalette tlo = palette();
    tlo.setColor(QPalette::Window, W_KARTA);
    setPalette(tlo);

    // Parts library.
    Etykieta(QStringLiteral("Folder z detalami"), QRect(20, 96, 600, 18), W_TEKST_2);
    EditKatalog = new QLineEdit(Tresc);
    EditKatalog->setGeometry(20, 116, 380, 30);
    QFont f = EditKatalog->font();
    UstawWysokoscCzcionki(f, -13);
    EditKatalog->setFont(f);
    Przycisk(QStringLiteral("Wybierz…"), 410, 115, 100, &TOknoUstawien::WybierzClick);
    Przycisk(QStringLiteral("Domyślny"), 518, 115, 102, &TOknoUstawien::DomyslnyClick)
        ->setToolTip(QStringLiteral("Domyślnie: ") + QDir::toNativeSeparators(DomyslnyKatalogDetali()));
    QLabel *opis = Etykieta(QStringLiteral("Każdy nowy detal dostaje tu własny folder: rysunek (PDF/JPG), projekt .mervo "
                                           "oraz podfolder Measurements z wynikami. Projekty utworzone wcześniej zostają "
                                           "tam, gdzie są."),
                            QRect(20, 152, 600, 36), W_NAGLOWEK, -11);
    opis->setWordWrap(true);

    // Dimension lines.
    Etykieta(QStringLiteral("Kolor linii wymiarowych i strzałek"), QRect(20, 222, 600, 18), W_TEKST_2);
    ProbkaKoloru = new TKsztalt(Tresc, [this](QPainter &C) {
        PedzelPelny(C, FKolor);
        Pioro(C, W_RAMKA_POLA);
        ZaokraglonyProstokat(C, 0, 0, ProbkaKoloru->width(), ProbkaKoloru->height(), 8);
        PioroIPedzelPelne(C);
    });
    ProbkaKoloru->setGeometry(20, 246, 60, 32);
    for (int i = 0; i < 6; ++i) {
        Kropki[i] = new TKsztalt(
            Tresc,
            [i](QPainter &C) {
                PedzelPelny(C, GOTOWE[i]);
                Pioro(C, W_RAMKA_POLA);
                Elipsa(C, 0, 0, 22, 22);
                PioroIPedzelPelne(C);
            },
            [this, i] { KolorGotowyMouseDown(i); });
        Kropki[i]->setGeometry(98 + 32 * i, 251, 22, 22);
    }
    Przycisk(QStringLiteral("Inny…"), 300, 246, 90, &TOknoUstawien::KolorInnyClick);
    Przycisk(QStringLiteral("Domyślny"), 398, 246, 102, &TOknoUstawien::KolorDomyslnyClick);

    // Sounds.
    CheckNOK = new QCheckBox(QStringLiteral("Sygnał przy wyniku NOK  (wbudowany, dwa opadające tony)"), Tresc);
    CheckNOK->setGeometry(20, 330, 420, 22);
    Przycisk(QStringLiteral("▶  Odsłuchaj"), 470, 325, 150, &TOknoUstawien::SluchajNOKClick);
    EditPlikNOK = PolePliku(362);
    Przycisk(QStringLiteral("Plik WAV…"), 378, 360, 100, &TOknoUstawien::WybierzWavNOKClick);
    Przycisk(QStringLiteral("Wbudowany"), 486, 360, 134, &TOknoUstawien::WbudowanyNOKClick)
        ->setToolTip(QStringLiteral("Wróć do dźwięku wbudowanego w program"));
    CheckOK = new QCheckBox(QStringLiteral("Sygnał przy wyniku OK  (krótki, wysoki „pip”)"), Tresc);
    CheckOK->setGeometry(20, 414, 420, 22);
    CheckOK->setToolTip(QStringLiteral("Przy wielu pomiarach pod rząd może męczyć - domyślnie wyłączony."));
    Przycisk(QStringLiteral("▶  Odsłuchaj"), 470, 409, 150, &TOknoUstawien::SluchajOKClick);
    EditPlikOK = PolePliku(446);
    Przycisk(QStringLiteral("Plik WAV…"), 378, 444, 100, &TOknoUstawien::WybierzWavOKClick);
    Przycisk(QStringLiteral("Wbudowany"), 486, 444, 134, &TOknoUstawien::WbudowanyOKClick)
        ->setToolTip(QStringLiteral("Wróć do dźwięku wbudowanego w program"));

    // Measurement fields.
    Etykieta(QStringLiteral("Rozmiar czcionki"), QRect(20, 522, 140, 18), W_TEKST_2);
    ComboCzcionka = new QComboBox(Tresc);
    ComboCzcionka->setGeometry(160, 518, 100, 26);
    for (int r = ROZMIAR_CZCIONKI_MIN; r <= ROZMIAR_CZCIONKI_MAX; ++r)
        ComboCzcionka->addItem(QString::number(r) + QStringLiteral(" pt"));
    connect(ComboCzcionka, &QComboBox::currentIndexChanged, this, [this] { CzcionkaChange(); });
    PodgladPola = new QLineEdit(QStringLiteral("12,34"), Tresc);
    PodgladPola->setReadOnly(true);
    PodgladPola->setAlignment(Qt::AlignCenter);
    PodgladPola->setFocusPolicy(Qt::NoFocus);
    PodgladPola->move(290, 514);

    // Caliper on a serial port: one row under its heading.
    const int yl = Y_PORTU + 16, yk = Y_PORTU + 32;
    Etykieta(QStringLiteral("Port"), QRect(20, yl, 156, 16), W_TEKST_2, -11);
    ComboPort = new QComboBox(Tresc);
    ComboPort->setEditable(true);
    ComboPort->setInsertPolicy(QComboBox::NoInsert);
    ComboPort->setGeometry(20, yk, 156, 28);
    ComboPort->lineEdit()->setPlaceholderText(QStringLiteral("brak (tylko klawiatura)"));
    ComboPort->setToolTip(QStringLiteral("Port szeregowy suwmiarki albo jej odbiornika radiowego (np. /dev/ttyUSB0, "
                                         "COM3).\nŁącze /dev/serial/by-id/… działa także po ponownym podłączeniu "
                                         "kabla.\nPuste pole – odczyty tylko z klawiatury."));
    Etykieta(QStringLiteral("Prędkość"), QRect(182, yl, 80, 16), W_TEKST_2, -11);
    ComboPredkosc = new QComboBox(Tresc);
    ComboPredkosc->setGeometry(182, yk, 80, 28);
    for (int p : PREDKOSCI)
        ComboPredkosc->addItem(QString::number(p), p);
    ComboPredkosc->setToolTip(QStringLiteral("Bity na sekundę, jak w instrukcji przyrządu (zwykle 9600)"));
    Etykieta(QStringLiteral("Format"), QRect(268, yl, 64, 16), W_TEKST_2, -11);
    ComboFormat = new QComboBox(Tresc);
    ComboFormat->setGeometry(268, yk, 64, 28);
    ComboFormat->addItems(FORMATY);
    ComboFormat->setToolTip(QStringLiteral("Bity danych, parzystość (N – brak, E – parzysta, O – nieparzysta) "
                                           "i bity stopu"));
    Etykieta(QStringLiteral("Wyślij, aby odczytać"), QRect(338, yl, 116, 16), W_TEKST_2, -11);
    EditZapytanie = new QLineEdit(Tresc);
    EditZapytanie->setGeometry(338, yk, 110, 28);
    EditZapytanie->setPlaceholderText(QStringLiteral("nic"));
    EditZapytanie->setToolTip(QStringLiteral("Tekst, o który prosi niektóre przyrządy przed odczytem, np. ? albo \\r "
                                             "(\\r – CR, \\n – LF, \\xHH – bajt).\nWysyłany klawiszem obok; "
                                             "puste pole – nic nie jest wysyłane."));
    Etykieta(QStringLiteral("Klawiszem"), QRect(454, yl, 66, 16), W_TEKST_2, -11);
    ComboKlawisz = new QComboBox(Tresc);
    ComboKlawisz->setGeometry(454, yk, 66, 28);
    ComboKlawisz->addItems(KLAWISZE_ZAPYTANIA);
    // The port's gauge closes the row; the scanner's prefixes go under the functions.
    Skaner = new TUstawieniaSkanera(Tresc, QRect(526, yl, 94, 44), QRect(FXFunkcji, 574, 326, 64));

    // Disk cache of drawings: a drawing opened before shows at once.
    Etykieta(QStringLiteral("Pamięć podręczna rysunków"), QRect(20, Y_PAMIECI + 4, 180, 18), W_TEKST_2);
    ComboPamieci = new QComboBox(Tresc);
    ComboPamieci->setGeometry(200, Y_PAMIECI, 120, 26);
    ComboPamieci->addItem(QStringLiteral("wyłączona"), 0);
    for (int mb : {64, 128, 256, 512, 1024, 2048})
        ComboPamieci->addItem(QString::number(mb) + QStringLiteral(" MB"), mb);
    ComboPamieci->setToolTip(QStringLiteral("Obrazy arkuszy otwieranych rysunków zapisane na dysku: rysunek otwierany "
                                            "ponownie pojawia się od razu.\nNajdawniej używane usuwane są po "
                                            "przekroczeniu rozmiaru."));
    Przycisk(QStringLiteral("Wyczyść pamięć podręczną rysunków"), 330, Y_PAMIECI - 3, 290,
             &TOknoUstawien::WyczyscPamiecClick)
        ->setToolTip(QDir::toNativeSeparators(FolderPamieciArkuszy()));

    // The central results server: the fields, the check and the local rebuild.
    {
        const int x = FXSerwera, w = SZER_SERWERA;
        auto pole = [&](const QString &Etyk, int X, int Y, int W, QWidget *Pole) {
            Etykieta(Etyk, QRect(X, Y, W, 16), W_TEKST_2, -11);
            Pole->setGeometry(X, Y + 16, W, 28);
        };
        EditSerwer = new QLineEdit(Tresc);
        EditSerwer->setPlaceholderText(QStringLiteral("brak (wyniki tylko tutaj)"));
        EditSerwer->setToolTip(QStringLiteral("Nazwa albo adres komputera z bazą PostgreSQL, do której stanowiska "
                                              "wysyłają wyniki.\nPuste pole – bez serwera."));
        pole(QStringLiteral("Serwer"), x, 96, 206, EditSerwer);
        SpinPortBazy = new QSpinBox(Tresc);
        SpinPortBazy->setRange(1, 65535);
        SpinPortBazy->setButtonSymbols(QAbstractSpinBox::NoButtons);
        pole(QStringLiteral("Port"), x + 214, 96, w - 214, SpinPortBazy);
        EditNazwaBazy = new QLineEdit(Tresc);
        pole(QStringLiteral("Baza danych"), x, 148, 144, EditNazwaBazy);
        EditUzytkownikBazy = new QLineEdit(Tresc);
        EditUzytkownikBazy->setToolTip(QStringLiteral("Hasło nie jest zapisywane w ustawieniach: program bierze je z "
                                                      "pliku haseł PostgreSQL\n(~/.pgpass, %APPDATA%\\postgresql\\"
                                                      "pgpass.conf) albo ze zmiennej PGPASSWORD."));
        pole(QStringLiteral("Użytkownik"), x + 152, 148, w - 152, EditUzytkownikBazy);
        ComboSsl = new QComboBox(Tresc);
        ComboSsl->addItems(TRYBY_SSL);
        ComboSsl->setToolTip(QStringLiteral("disable – bez szyfrowania, prefer – szyfrowane, gdy serwer pozwala, "
                                            "require – tylko szyfrowane,\nverify-ca – szyfrowane, a certyfikat "
                                            "serwera potwierdzony certyfikatem głównym, verify-full – także nazwa "
                                            "serwera zgodna z certyfikatem"));
        pole(QStringLiteral("SSL"), x, 200, 100, ComboSsl);
        EditStanowisko = new QLineEdit(Tresc);
        EditStanowisko->setPlaceholderText(StanowiskoDomyslne());
        EditStanowisko->setToolTip(QStringLiteral("Nazwa tego stanowiska w bazie (domyślnie nazwa komputera)"));
        pole(QStringLiteral("Stanowisko"), x + 108, 200, w - 108, EditStanowisko);
        EditCertyfikat = new QLineEdit(Tresc);
        EditCertyfikat->setPlaceholderText(QStringLiteral("domyślny (~/.postgresql/root.crt)"));
        EditCertyfikat->setToolTip(QStringLiteral("Plik PEM z certyfikatem głównym (CA), którym podpisano certyfikat "
                                                  "serwera; dla verify-ca i verify-full"));
        pole(QStringLiteral("Certyfikat główny serwera (CA)"), x, 252, w - 58, EditCertyfikat);
        Przycisk(QStringLiteral("…"), x + w - 50, 267, 50, &TOknoUstawien::WybierzCertyfikatClick)
            ->setToolTip(QStringLiteral("Wybierz plik certyfikatu"));
        QLabel *haslo = Etykieta(QStringLiteral("Hasło nie jest zapisywane: program bierze je z pliku .pgpass "
                                                "albo zmiennej PGPASSWORD."),
                                 QRect(x, 304, w, 32), W_NAGLOWEK, -11);
        haslo->setWordWrap(true);
        QLabel *jawne = Etykieta(QStringLiteral("Przy disable i prefer (serwer bez SSL) hasło może pójść siecią "
                                                "jawnym tekstem. Przy require, verify-ca i verify-full tylko przez "
                                                "SCRAM z powiązaniem kanału."),
                                 QRect(x, 336, w, 46), W_NAGLOWEK, -11);
        jawne->setWordWrap(true);
        PrzyciskSprawdz = Przycisk(QStringLiteral("Sprawdź połączenie"), x, 388, w, &TOknoUstawien::SprawdzSerwerClick);
        PrzyciskSprawdz->setToolTip(QStringLiteral("Sprawdza ustawienia i wysyła ponownie wyniki, które serwer "
                                                   "odrzucił"));
        LabelSerwera = Etykieta(QString(), QRect(x, 426, w, 52), W_TEKST_2, -11);
        LabelSerwera->setWordWrap(true);
        LabelSerwera->setTextInteractionFlags(Qt::TextSelectableByMouse);

        PrzyciskOdbuduj = Przycisk(QStringLiteral("Odbuduj bazę wyników"), x, 512, w, &TOknoUstawien::OdbudujBazeClick);
        PrzyciskOdbuduj->setEnabled(OdbudowaBazy() || MagazynWynikowWlaczony());
        QLabel *opisBazy = Etykieta(QStringLiteral("Baza wyników tego stanowiska odczytana od nowa z plików wyników "
                                                   "(pliki zostają bez zmian)."),
                                    QRect(x, 550, w, 32), W_NAGLOWEK, -11);
        opisBazy->setWordWrap(true);
        Przycisk(QStringLiteral("Przyrządy pomiarowe…"), x, 596, w, &TOknoUstawien::PrzyrzadyClick)
            ->setToolTip(QStringLiteral("Rejestr przyrządów biblioteki detali: terminy kalibracji, stan"));
    }
    // Under the functions' column and the scan prefixes: the shop's name on customer reports.
    Etykieta(QStringLiteral("Organizacja w raportach dla klienta"), QRect(FXFunkcji + 6, 648, 320, 16), W_TEKST_2, -11);
    EditOrganizacja = new QLineEdit(Tresc);
    EditOrganizacja->setGeometry(FXFunkcji + 6, 664, 320, 28);
    EditOrganizacja->setPlaceholderText(QStringLiteral("nazwa zakładu"));
    EditOrganizacja->setToolTip(QStringLiteral("Nazwa zakładu w nagłówku raportu pierwszej sztuki (AS9102) i "
                                               "wyników wymiarowych PPAP"));

    // Closing buttons.
    PrzyciskZapisz = Przycisk(QStringLiteral("Zapisz"), 0, 0, 110, &TOknoUstawien::OKClick, true);
    PrzyciskZapisz->setToolTip(QStringLiteral("Enter"));
    PrzyciskAnuluj = Przycisk(QStringLiteral("Anuluj"), 0, 0, 110, &TOknoUstawien::AnulujClick);
    PrzyciskAnuluj->setToolTip(QStringLiteral("Esc"));
    // Always in view, whatever part of the page is scrolled to.
    for (TPrzycisk *p : {PrzyciskZapisz, PrzyciskAnuluj})
        p->setParent(this);
    UlozOkno();

    // Planned functions. Those the program has show their state instead:
    // on, in plain colours, still not a switch to click.
    enum TStanFunkcji { sfPlanowana, sfPrzelacznik, sfJest, sfSerwer, sfBaza };
    struct TFunkcja {
        const char *Nazwa, *Opis;
        TStanFunkcji Stan;
        const char *Gdzie;
    };
    const TFunkcja przyszle[] = {
        {"Praca w sieci", "Wspólne dane dla wielu stanowisk", sfSerwer,
         "Serwer wyników PostgreSQL (kolumna „Serwer wyników”): włączona, gdy podano serwer."},
        {"Baza SQL", "Archiwum pomiarów w bazie danych", sfBaza,
         "Baza wyników tego stanowiska i serwer wyników: archiwum i statystyka czytają z bazy."},
        {"Synchronizacja z licznikiem maszyny", "Pomiar co n-ty detal", sfPlanowana, nullptr},
        {"Tolerancje z norm ISO", "Pasowania ISO 286, tolerancje ISO 2768", sfJest,
         "W trybie edycji: pole „Pasowanie” (np. H7, g6) i „Tolerancje ogólne” (ISO 2768)."},
        {"Statystyka SPC", "Ostrzeżenia o trendzie przy pomiarze", sfPrzelacznik, nullptr},
        {"Wymiary krytyczne", "Wyróżnienie i mocniejszy alarm NOK", sfPlanowana, nullptr},
        {"Wiele przyrządów", "Mikrometr, czujnik, wysokościomierz", sfPlanowana, nullptr},
        {"Zestawienie partii", "Wiele pomiarów w jednym raporcie", sfJest,
         "Archiwum → pole „Partia” i „Raport…”: wyniki wymiarowe PPAP zaznaczonych pomiarów."},
        {"Protokół PDF", "Zapis bez drukarki PDF", sfJest,
         "Archiwum → „Drukuj protokół…”: w oknie drukowania wydruk do pliku PDF."},
        {"Kalibracja przyrządów", "Przypomnienie o terminie kalibracji", sfJest,
         "„Przyrządy pomiarowe…”: rejestr i terminy; przy pomiarze ostrzeżenie 14 dni przed terminem."},
        {"Role i hasła", "Operator mierzy, technolog edytuje", sfPlanowana, nullptr},
        {"Wymiary z rysunku PDF", "Pola wymiarów rozpoznane z rysunku", sfJest,
         "W trybie edycji: „Rozpoznaj wymiary” – propozycje z rysunku PDF albo JPG (OCR)."},
        {"999 wymiarów na detal", "Maksymalna liczba wymiarów w projekcie", sfJest,
         "Projekt mieści do 999 wymiarów (D1…D999)."},
    };
    for (int k = 0; k < int(std::size(przyszle)); ++k) {
        const TFunkcja &fn = przyszle[k];
        TPrzelacznik *p = Przyszly(78 + 38 * k, QString::fromUtf8(fn.Nazwa), QString::fromUtf8(fn.Opis),
                                   fn.Stan != sfPlanowana, QString::fromUtf8(fn.Gdzie));
        if (fn.Stan == sfPrzelacznik) {
            PrzelacznikTrendu = p;
            continue;
        }
        if (fn.Stan == sfPlanowana)
            continue;
        Funkcje.append(p);
        if (fn.Stan == sfSerwer)
            PrzelacznikSieci = p;
        else if (fn.Stan == sfBaza)
            PrzelacznikBazy = p;
        else
            p->SetWlaczony(true);
    }
    connect(EditSerwer, &QLineEdit::textChanged, this, [this] { PokazStanFunkcji(); });
    PokazStanFunkcji();
    PrzelacznikTrendu->setToolTip(
        QStringLiteral("Po zapisaniu detalu sprawdza ostatnie 25 wyników każdego wymiaru (np. sześć wyników z "
                       "rzędu rośnie – zużycie narzędzia)\ni pokazuje ostrzeżenie w oknie wyniku i w pasku stanu. "
                       "Karty kontrolne i Cp / Cpk: Pomiary → Statystyka…"));

    CzcionkaChange();
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    EditKatalog->setFocus();
}

QLabel *TOknoUstawien::Etykieta(const QString &Tekst, const QRect &R, const QColor &Kolor, int Wys, bool Pogrubiona)
{
    auto *l = new QLabel(Tekst, Tresc);
    l->setGeometry(R);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Kolor);
    l->setPalette(p);
    QFont f = l->font();
    if (Wys != 0)
        UstawWysokoscCzcionki(f, Wys);
    f.setBold(Pogrubiona);
    l->setFont(f);
    return l;
}

TPrzycisk *TOknoUstawien::Przycisk(const QString &ACaption, int X, int Y, int W, void (TOknoUstawien::*AKlik)(),
                                   bool Glowny)
{
    auto *p = new TPrzycisk(ACaption, Tresc);
    p->SetRodzaj(Glowny ? rpGlowny : rpZwykly);
    p->setGeometry(X, Y, W, 32);
    p->setFocusPolicy(Qt::NoFocus);
    connect(p, &TPrzycisk::clicked, this, [this, AKlik] { (this->*AKlik)(); });
    return p;
}

QLineEdit *TOknoUstawien::PolePliku(int Y)
{
    auto *e = new QLineEdit(Tresc);
    e->setGeometry(40, Y, 330, 28);
    e->setPlaceholderText(QStringLiteral("dźwięk wbudowany"));
    e->setToolTip(QStringLiteral("Własny dźwięk: plik .wav (np. z folderu C:\\Windows\\Media)"));
    return e;
}

TPrzelacznik *TOknoUstawien::Przyszly(int Y, const QString &Nazwa, const QString &Opis, bool Dziala,
                                      const QString &Podpowiedz)
{
    auto *p = new TPrzelacznik(Tresc);
    p->SetTrybWlWyl(true);
    p->SetOpisLewy(QString()); // the name stands beside it
    p->SetOpisPrawy(QString());
    p->SetWlaczony(false);
    p->setEnabled(Dziala);
    p->setFocusPolicy(Qt::NoFocus);
    p->setGeometry(FXFunkcji, Y + 2, 46, 24);
    const int x = FXFunkcji + 56;
    Etykieta(Nazwa, QRect(x, Y, 280, 18), Dziala ? W_TEKST : W_NIEAKTYWNY, 0, true)->setToolTip(Podpowiedz);
    Etykieta(Opis, QRect(x, Y + 18, 280, 16), Dziala ? W_TEKST_2 : W_NIEAKTYWNY, -11)->setToolTip(Podpowiedz);
    return p;
}

void TOknoUstawien::PokazStanFunkcji()
{
    const bool serwer = !EditSerwer->text().trimmed().isEmpty();
    PrzelacznikSieci->SetWlaczony(serwer);
    PrzelacznikBazy->SetWlaczony(serwer || MagazynWynikowWlaczony());
}

void TOknoUstawien::UstawKolorProbki(const QColor &Kolor)
{
    FKolor = Kolor.toRgb();
    ProbkaKoloru->update();
}

void TOknoUstawien::Wczytaj()
{
    EditKatalog->setText(QDir::toNativeSeparators(KatalogDetali));
    UstawKolorProbki(KolorZBGR(KolorLinii));
    CheckNOK->setChecked(SygnalNOK);
    CheckOK->setChecked(SygnalOK);
    EditPlikNOK->setText(PlikNOK);
    EditPlikOK->setText(PlikOK);
    ComboCzcionka->setCurrentIndex(std::clamp(RozmiarCzcionkiPol, ROZMIAR_CZCIONKI_MIN, ROZMIAR_CZCIONKI_MAX)
                                   - ROZMIAR_CZCIONKI_MIN);
    CzcionkaChange();
    int i = ComboPamieci->findData(PamiecRysunkowMB);
    if (i < 0) { // a size typed into the settings file by hand
        ComboPamieci->addItem(QString::number(PamiecRysunkowMB) + QStringLiteral(" MB"), PamiecRysunkowMB);
        i = ComboPamieci->count() - 1;
    }
    ComboPamieci->setCurrentIndex(i);

    OdswiezPorty();
    ComboPort->setEditText(PortSuwmiarki);
    // A speed or format written into the file by hand stays as it is.
    if (ComboPredkosc->findData(PredkoscPortu) < 0)
        ComboPredkosc->addItem(QString::number(PredkoscPortu), PredkoscPortu);
    ComboPredkosc->setCurrentIndex(ComboPredkosc->findData(PredkoscPortu));
    if (ComboFormat->findText(FormatPortu) < 0)
        ComboFormat->addItem(FormatPortu);
    ComboFormat->setCurrentIndex(ComboFormat->findText(FormatPortu));
    EditZapytanie->setText(ZapytaniePortu);
    ComboKlawisz->setCurrentIndex(std::max(0, ComboKlawisz->findText(KlawiszZapytania)));
    Skaner->Wczytaj();
    PrzelacznikTrendu->SetWlaczony(OstrzezeniaTrendu);
    EditSerwer->setText(SerwerBazy);
    SpinPortBazy->setValue(PortBazy);
    EditNazwaBazy->setText(NazwaBazy);
    EditUzytkownikBazy->setText(UzytkownikBazy);
    ComboSsl->setCurrentIndex(std::max<int>(0, TRYBY_SSL.indexOf(SslBazy)));
    EditCertyfikat->setText(CertyfikatBazy);
    // The computer's name shows as the hint while it is the station's name.
    EditStanowisko->setText(Stanowisko == StanowiskoDomyslne() ? QString() : Stanowisko);
    EditOrganizacja->setText(Organizacja);
}

void TOknoUstawien::WybierzCertyfikatClick()
{
    const QString plik = Dialogi().WybierzPlik(QStringLiteral("Certyfikat główny serwera"),
                                               QFileInfo(EditCertyfikat->text().trimmed()).path(),
                                               QStringLiteral("Certyfikaty (*.crt *.pem *.cer);;Wszystkie pliki (*)"));
    if (!plik.isEmpty())
        EditCertyfikat->setText(QDir::toNativeSeparators(plik));
}

void TOknoUstawien::SprawdzSerwerClick()
{
    TUstawieniaSerwera u;
    u.Host = EditSerwer->text().trimmed();
    u.Port = SpinPortBazy->value();
    u.Baza = EditNazwaBazy->text().trimmed();
    u.Uzytkownik = EditUzytkownikBazy->text().trimmed();
    u.Ssl = ComboSsl->currentText();
    u.CertyfikatCA = EditCertyfikat->text().trimmed();
    // Whoever checks the server has likely put it right: what it refused
    // is tried again.
    PonowOdrzuconeWyniki();
    if (!u.Jest()) {
        LabelSerwera->setText(SprawdzPolaczenie(u));
        return;
    }
    LabelSerwera->setText(QStringLiteral("Łączenie z serwerem…"));
    PrzyciskSprawdz->setEnabled(false);
    // The network may take seconds: the window keeps working meanwhile,
    // and may be closed before the answer comes. A connect cannot be
    // interrupted: the program's exit does not wait for it.
    UruchomWTle(
        this, QStringLiteral("sprawdzenie połączenia z serwerem wyników"), [u] { return SprawdzPolaczenie(u); },
        [this](const QString &odp) {
            LabelSerwera->setText(odp);
            PrzyciskSprawdz->setEnabled(true);
        },
        twNieCzekaj);
}

void TOknoUstawien::OdbudujBazeClick()
{
    if (!OdbudowaBazy() && !MagazynWynikowWlaczony())
        return;
    // The window stays responsive meanwhile: no second click.
    PrzyciskOdbuduj->setEnabled(false);
    auto gotowe = [this](bool ok, const QString &blad, int ile) {
        PrzyciskOdbuduj->setEnabled(true);
        if (ok)
            Dialogi().Komunikat(QStringLiteral("Baza wyników tego stanowiska została odbudowana z plików wyników")
                                    + (ile >= 0 ? QStringLiteral(" (") + Liczebnik(ile, QStringLiteral("wynik"),
                                                                                    QStringLiteral("wyniki"),
                                                                                    QStringLiteral("wyników"))
                                                      + QStringLiteral(").")
                                                : QStringLiteral(".")),
                                rkInformacja);
        else
            Dialogi().Komunikat(blad.isEmpty() ? QStringLiteral("Nie udało się odbudować bazy wyników.") : blad,
                                rkOstrzezenie);
    };
    if (OdbudowaBazy()) {
        QString blad;
        const bool ok = OdbudowaBazy()(blad);
        gotowe(ok, blad, -1);
        return;
    }
    OdbudujBazeWynikow(this, gotowe);
}

void TOknoUstawien::PrzyrzadyClick()
{
    PokazPrzyrzady(this);
}

void TOknoUstawien::WyczyscPamiecClick()
{
    const qint64 bajty = RozmiarPamieciArkuszy();
    if (WyczyscPamiecArkuszy())
        Dialogi().Komunikat(QStringLiteral("Pamięć podręczna rysunków została wyczyszczona (zwolniono %1 MB).")
                                .arg(QString::number(double(bajty) / (1024 * 1024), 'f', 1).replace(
                                    QLatin1Char('.'), QLatin1Char(','))),
                            rkInformacja);
    else
        Dialogi().Komunikat(QStringLiteral("Nie udało się usunąć wszystkich plików pamięci podręcznej rysunków "
                                           "z folderu:\n")
                                + QDir::toNativeSeparators(FolderPamieciArkuszy())
                                + QStringLiteral("\n\nSprawdź uprawnienia do folderu."),
                            rkOstrzezenie);
}

void TOknoUstawien::OdswiezPorty()
{
    const QString wpisany = ComboPort->currentText();
    ComboPort->clear();
    ComboPort->addItems(PortyObecne());
    ComboPort->setEditText(wpisany);
}

TOknoUstawien::TWynikZapisu TOknoUstawien::Zastosuj()
{
    if (const QString b = Skaner->Blad(); !b.isEmpty()) {
        Dialogi().Komunikat(b + QStringLiteral("\n\nUstawienia nie zostały jeszcze zapisane."), rkOstrzezenie);
        return wzPopraw;
    }
    QString folder = QDir::fromNativeSeparators(EditKatalog->text().trimmed());
    if (folder.isEmpty())
        folder = DomyslnyKatalogDetali();
    // A relative folder is taken inside the program folder, as the default is.
    const QString wpisany = QDir::toNativeSeparators(QDir(FolderProgramu()).absoluteFilePath(folder));
    const QString bezUkosnika = QDir::cleanPath(QDir(FolderProgramu()).absoluteFilePath(folder));
    folder = ZUkosnikiem(bezUkosnika);
    const QString nazwa = QDir::toNativeSeparators(folder);
    const QString dotychczasowy = QDir::toNativeSeparators(KatalogDetali);

    // The program folder itself is refused when the settings are read back,
    // so it is not stored either.
    if (QDir::cleanPath(bezUkosnika) == QDir::cleanPath(FolderProgramu())) {
        Dialogi().Komunikat(QStringLiteral("Folder programu nie może być folderem z detalami:\n") + nazwa
                            + QStringLiteral("\n\nWybierz inny folder (np. przyciskiem „Domyślny”). Ustawienia nie "
                                             "zostały jeszcze zapisane; zostaje dotychczasowy folder:\n")
                            + dotychczasowy);
        return wzPopraw;
    }
    if (!QFileInfo(bezUkosnika).isDir()) {
        if (QFileInfo::exists(bezUkosnika)) {
            Dialogi().Komunikat(QStringLiteral("Podana ścieżka jest plikiem, a nie folderem:\n") + nazwa
                                + QStringLiteral("\n\nWybierz inny folder z detalami. Ustawienia nie zostały jeszcze "
                                                 "zapisane; zostaje dotychczasowy folder:\n")
                                + dotychczasowy);
            return wzPopraw;
        }
        // The folder as the user wrote it.
        if (!Dialogi().PytanieTakNie(QStringLiteral("Folder nie istnieje:\r\n") + wpisany + QStringLiteral("\r\n")
                                     + QStringLiteral("Utworzyć go?")))
            return wzPorzucono;
        if (!QDir().mkpath(folder)) {
            Dialogi().Komunikat(QStringLiteral("Nie udało się utworzyć folderu z detalami:\n") + nazwa
                                + QStringLiteral("\n\nSprawdź ścieżkę i uprawnienia albo wybierz inny folder. "
                                                 "Ustawienia nie zostały jeszcze zapisane; zostaje dotychczasowy "
                                                 "folder:\n")
                                + dotychczasowy);
            return wzPopraw;
        }
    }
    // A new library must take the part folders it is chosen for.
    if (!TaSamaSciezkaBezWielkosci(folder, KatalogDetali) && !FolderZapisywalny(folder)) {
        Dialogi().Komunikat(QStringLiteral("Nie można zapisywać w folderze z detalami:\n") + nazwa
                            + QStringLiteral("\n\nSprawdź uprawnienia do folderu albo wybierz inny. Ustawienia nie "
                                             "zostały jeszcze zapisane; zostaje dotychczasowy folder:\n")
                            + dotychczasowy);
        return wzPopraw;
    }

    RozmiarCzcionkiPol = std::max(ComboCzcionka->currentIndex(), 0) + ROZMIAR_CZCIONKI_MIN;
    PlikNOK = EditPlikNOK->text().trimmed();
    PlikOK = EditPlikOK->text().trimmed();
    KolorLinii = BGRZKoloru(FKolor);
    PamiecRysunkowMB = ComboPamieci->currentData().toInt();
    UstawLimitPamieciArkuszyMB(PamiecRysunkowMB);
    SygnalNOK = CheckNOK->isChecked();
    SygnalOK = CheckOK->isChecked();
    OstrzezeniaTrendu = PrzelacznikTrendu->Wlaczony();
    KatalogDetali = folder;
    PortSuwmiarki = ComboPort->currentText().trimmed();
    PredkoscPortu = ComboPredkosc->currentData().toInt();
    FormatPortu = ComboFormat->currentText();
    ZapytaniePortu = EditZapytanie->text();
    KlawiszZapytania = ComboKlawisz->currentText();
    Skaner->Zastosuj();
    SerwerBazy = EditSerwer->text().trimmed();
    PortBazy = SpinPortBazy->value();
    NazwaBazy = EditNazwaBazy->text().trimmed();
    UzytkownikBazy = EditUzytkownikBazy->text().trimmed();
    SslBazy = ComboSsl->currentText();
    CertyfikatBazy = EditCertyfikat->text().trimmed();
    Stanowisko = EditStanowisko->text().trimmed().isEmpty() ? StanowiskoDomyslne() : EditStanowisko->text().trimmed();
    Organizacja = EditOrganizacja->text().simplified();
    ZapiszKonfiguracje(); // a locked file is reported there; the settings stay in effect
    return wzZapisano;
}

bool TOknoUstawien::KlawiszOkna(int Klawisz)
{
    switch (Klawisz) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(ZAPISZ);
        return true;
    case Qt::Key_Escape:
        done(ANULUJ);
        return true;
    default:
        return false;
    }
}

void TOknoUstawien::keyPressEvent(QKeyEvent *e)
{
    if (KlawiszOkna(e->key()))
        e->accept();
    else
        QDialog::keyPressEvent(e);
}

bool TOknoUstawien::eventFilter(QObject *o, QEvent *e)
{
    // The window sees keys first, so Enter saves from any control. The
    // combo box's open list is a window of its own and keeps its keys.
    if (e->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->window() == this && KlawiszOkna(static_cast<QKeyEvent *>(e)->key()))
            return true;
    }
    // On a scrolled page the control taking the focus comes into view.
    if (e->type() == QEvent::FocusIn) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && Tresc->isAncestorOf(w))
            Przewijanie->ensureWidgetVisible(w, 20, 20);
    }
    // A row showing a state is no switch: clicks on it do nothing.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease
         || e->type() == QEvent::MouseButtonDblClick)
        && Funkcje.contains(qobject_cast<TPrzelacznik *>(o)))
        return true;
    return QDialog::eventFilter(o, e);
}

void TOknoUstawien::OKClick()
{
    done(ZAPISZ);
}

void TOknoUstawien::AnulujClick()
{
    done(ANULUJ);
}

void TOknoUstawien::WybierzClick()
{
    const QString teraz = QDir::fromNativeSeparators(EditKatalog->text().trimmed());
    const QString wybrany = Dialogi().WybierzFolder(QStringLiteral("Folder z detalami"),
                                                    QFileInfo(teraz).isDir() ? teraz : QString());
    if (!wybrany.isEmpty())
        EditKatalog->setText(QDir::toNativeSeparators(ZUkosnikiem(QDir::fromNativeSeparators(wybrany))));
}

void TOknoUstawien::DomyslnyClick()
{
    EditKatalog->setText(QDir::toNativeSeparators(DomyslnyKatalogDetali()));
}

void TOknoUstawien::KolorGotowyMouseDown(int Nr)
{
    if (Nr >= 0 && Nr < 6)
        UstawKolorProbki(GOTOWE[Nr]);
}

void TOknoUstawien::KolorInnyClick()
{
    QColor k = FKolor;
    if (Dialogi().WybierzKolor(QStringLiteral("Kolor linii wymiarowych i strzałek"), k))
        UstawKolorProbki(k);
}

void TOknoUstawien::KolorDomyslnyClick()
{
    UstawKolorProbki(KolorZBGR(KOLOR_LINII_DOMYSLNY));
}

void TOknoUstawien::Graj(const TGrajDzwiek &Gracz, const QString &Plik)
{
    if (Gracz)
        Gracz(Plik);
}

void TOknoUstawien::SluchajNOKClick()
{
    Graj(GrajNOK, EditPlikNOK->text().trimmed());
}

void TOknoUstawien::SluchajOKClick()
{
    Graj(GrajOK, EditPlikOK->text().trimmed());
}

void TOknoUstawien::WybierzWav(QLineEdit *E)
{
    const QString teraz = E->text().trimmed();
    QString start;
    if (!teraz.isEmpty())
        start = QFileInfo(teraz).absolutePath();
    else if (QFileInfo(FOLDER_DZWIEKOW).isDir())
        start = FOLDER_DZWIEKOW;
    const QString plik = Dialogi().WybierzPlik(QStringLiteral("Wybierz dźwięk"), start,
                                               FiltrDialogu(QStringLiteral("Dźwięk WAV (*.wav)|*.wav")));
    if (plik.isEmpty())
        return;
    E->setText(plik);
    Graj(E == EditPlikNOK ? GrajNOK : GrajOK, plik);
}

void TOknoUstawien::WybierzWavNOKClick()
{
    WybierzWav(EditPlikNOK);
}

void TOknoUstawien::WybierzWavOKClick()
{
    WybierzWav(EditPlikOK);
}

void TOknoUstawien::WbudowanyNOKClick()
{
    EditPlikNOK->clear();
    Graj(GrajNOK, QString());
}

void TOknoUstawien::WbudowanyOKClick()
{
    EditPlikOK->clear();
    Graj(GrajOK, QString());
}

void TOknoUstawien::CzcionkaChange()
{
    const int rozmiar = std::max(ComboCzcionka->currentIndex(), 0) + ROZMIAR_CZCIONKI_MIN;
    QFont f = PodgladPola->font();
    f.setPointSize(rozmiar);
    PodgladPola->setFont(f);
    PodgladPola->resize(SzerokoscPodgladu(rozmiar), PodgladPola->sizeHint().height());
}

void TOknoUstawien::UlozOkno()
{
    const int w = width(), h = height();
    const bool miesci = w >= SZER_OKNA && h >= WYS_OKNA;
    Przewijanie->setGeometry(0, 0, w, miesci ? h : h - WYS_PASKA);
    PrzyciskZapisz->move(w - 248, h - 50);
    PrzyciskAnuluj->move(w - 130, h - 50);
    for (TPrzycisk *p : {PrzyciskZapisz, PrzyciskAnuluj})
        p->raise();
}

void TOknoUstawien::resizeEvent(QResizeEvent *)
{
    UlozOkno();
}

void TOknoUstawien::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    C.fillRect(rect(), W_KARTA);
    Pioro(C, W_LINIA);
    Linia(C, 20, height() - WYS_PASKA, width() - 20, height() - WYS_PASKA);
    PioroIPedzelPelne(C);
}

void TOknoUstawien::RysujTresc(QPainter &C)
{
    const int w = Tresc->width(), h = Tresc->height();
    C.fillRect(Tresc->rect(), W_KARTA);
    C.fillRect(0, 0, w, 60, Qt::white);
    Pioro(C, W_RAMKA);
    Linia(C, 0, 60, w, 60);

    QFont f = font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -17);
    C.setFont(f);
    TekstXY(C, 20, 10, QStringLiteral("Ustawienia"), W_TEKST);
    f.setBold(false);
    UstawWysokoscCzcionki(f, -12);
    C.setFont(f);
    TekstXY(C, 20, 36, QStringLiteral("Ustawienia programu – wspólne dla wszystkich detali"), W_NAGLOWEK);

    const std::pair<int, const char *> sekcje[] = {
        {74, "BIBLIOTEKA DETALI"}, {200, "LINIE WYMIAROWE"}, {300, "DŹWIĘKI"}, {494, "POLA POMIAROWE NA RYSUNKU"},
        {Y_PORTU, "Suwmiarka na porcie szeregowym"}};
    for (const auto &[y, tekst] : sekcje) {
        C.setFont(font());
        RysujSekcje(C, 20, y, 620, QString::fromUtf8(tekst));
    }
    C.setFont(font());
    RysujSekcje(C, FXSerwera, 74, FXSerwera + SZER_SERWERA, QStringLiteral("SERWER WYNIKÓW"));
    C.setFont(font());
    RysujSekcje(C, FXSerwera, 490, FXSerwera + SZER_SERWERA, QStringLiteral("BAZA WYNIKÓW STANOWISKA"));
    Pioro(C, W_LINIA);
    Linia(C, 642, 76, 642, h - 80);
    const int x2 = std::max(FXSerwera, FXFunkcji) - 20;
    Linia(C, x2, 76, x2, h - 80);
    Linia(C, 20, h - 66, w - 20, h - 66);
    PioroIPedzelPelne(C);
}

bool PokazUstawienia(QWidget *Rodzic, const TGrajDzwiek &GrajNOK, const TGrajDzwiek &GrajOK)
{
    TOknoUstawien okno(Rodzic);
    okno.GrajNOK = GrajNOK;
    okno.GrajOK = GrajOK;
    okno.Wczytaj();
    // An unusable folder brings the window back with the entries as they are.
    while (okno.exec() == TOknoUstawien::ZAPISZ) {
        switch (okno.Zastosuj()) {
        case TOknoUstawien::wzZapisano:
            return true;
        case TOknoUstawien::wzPorzucono:
            return false;
        case TOknoUstawien::wzPopraw:
            okno.EditKatalog->setFocus();
            break;
        }
    }
    return false;
}
