// The project lifecycle of the main window: new part, new project, open,
// rename, and the part name and description boxes.
#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "measuring/Odczyt.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Linie.h"
#include "project/Parametry.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/SystemPlikow.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"
#include "ui/Przelacznik.h"
#include "view/PanelRysunku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>

namespace {
const QString FILTR_RYSUNKOW = QStringLiteral(
    "Rysunki techniczne (*.pdf, *.jpg)|*.pdf;*.jpg;*.jpeg|PDF (*.pdf)|*.pdf|JPG (*.jpg)|*.jpg;*.jpeg");
const QString FILTR_OTWIERANIA = QStringLiteral(
    "Projekty i rysunki (*.mervo, *.pdf, *.jpg)|*.mervo;*.ini;*.pdf;*.jpg;*.jpeg|Projekty MERVO (*.mervo)|"
    "*.mervo;*.ini|Rysunki (*.pdf, *.jpg)|*.pdf;*.jpg;*.jpeg");
const QString MAIN = QStringLiteral("MAIN");

QString KatalogStartowy()
{
    return QFileInfo(KatalogDetali).isDir() ? KatalogDetali : QString();
}

// What the window shows follows the document: caption, top bar, current
// dimension bar, progress, zoom read-out and status line.
void OdswiezCalosc(TForm1 &F)
{
    F.ZerujPomiar();
    F.UstawTytul();
    F.PokazInfoZoom();
    F.PanelPrawy->update();
    F.OdswiezStan();
}

// A drawing that could not be loaded is gone from the view already; the
// project it belongs to closes with it, so nothing (caption, bar, archive,
// edit mode) acts on a part whose drawing is not there.
void BezProjektu(TForm1 &F)
{
    TDokument &d = Dokument();
    d.nazwa_rysunku.clear();
    d.FPlikIni.clear();
    d.FNazwaPrzyjazna.clear();
    OdswiezCalosc(F);
}
} // namespace

QString TForm1::PlikIni() const
{
    return Dokument().FPlikIni;
}

QString TForm1::NazwaDetalu() const
{
    return ::NazwaDetalu(Dokument().FPlikIni);
}

QString TForm1::OpisDetalu() const
{
    const QString nazwa = NazwaDetalu();
    const QString przyjazna = Dokument().FNazwaPrzyjazna;
    return przyjazna.isEmpty() ? nazwa : przyjazna + QStringLiteral("  [") + nazwa + QLatin1Char(']');
}

QString TForm1::FolderPomiarow() const
{
    return FolderPomiarowProjektu(Dokument().FPlikIni);
}

void TForm1::Nowy1Click()
{
    const QString plik = Dialogi().WybierzPlik(QStringLiteral("Nowy detal"), KatalogStartowy(),
                                               FiltrDialogu(FILTR_RYSUNKOW));
    if (!plik.isEmpty())
        NowyDetal(plik);
}

void TForm1::Otwrz1Click()
{
    const QString plik = Dialogi().WybierzPlik(QStringLiteral("Otwórz"), KatalogStartowy(),
                                               FiltrDialogu(FILTR_OTWIERANIA));
    if (plik.isEmpty())
        return;
    const QString rozsz = QLatin1Char('.') + QFileInfo(plik).suffix().toLower();
    if (rozsz == ROZSZ_PROJEKTU || rozsz == ROZSZ_PROJEKTU_STARE)
        OtworzProjekt(plik, QString());
    else if (QFileInfo::exists(ZmienRozszerzenie(plik, ROZSZ_PROJEKTU))
             || QFileInfo::exists(ZmienRozszerzenie(plik, ROZSZ_PROJEKTU_STARE)))
        OtworzProjekt(ProjektMERVO(plik), plik);
    else
        NowyDetal(plik);
}

void TForm1::NowyDetal(const QString &Rysunek)
{
    if (!ZakonczPomiar())
        return;
    QString odpowiedz = QFileInfo(Rysunek).completeBaseName();
    if (!Dialogi().WprowadzTekst(QStringLiteral("Nowy detal"), QStringLiteral("Nazwa detalu:"), odpowiedz))
        return;
    const QString n = BezpiecznaNazwaPliku(odpowiedz);
    if (n.isEmpty())
        return;
    // Refused before anything is made: a folder without its project would stay behind.
    if (NazwaDetaluZaDluga(n)) {
        Dialogi().Komunikat(TEKST_NAZWA_ZA_DLUGA);
        return;
    }
    const QString folder = ZUkosnikiem(KatalogDetali) + n + QLatin1Char('/');
    const QString projekt = folder + n + ROZSZ_PROJEKTU;
    if (QFileInfo::exists(projekt) || QFileInfo::exists(folder + n + ROZSZ_PROJEKTU_STARE)) {
        if (Dialogi().PytanieTakNie(QStringLiteral("Detal „") + n + QStringLiteral("” już istnieje w bibliotece.\n")
                                    + QStringLiteral("Otworzyć istniejący projekt?")))
            OtworzProjekt(ProjektMERVO(projekt), QString());
        return;
    }
    const QString cel = folder + n + QLatin1Char('.') + QFileInfo(Rysunek).suffix().toLower();
    // A part that is not made leaves nothing of this attempt behind; what
    // was there before stays.
    const bool bylFolder = QFileInfo(folder).isDir();
    const bool bylRysunek = QFileInfo::exists(cel);
    auto sprzatnij = [&] {
        if (!bylRysunek)
            QFile::remove(cel);
        if (!bylFolder)
            QDir().rmdir(folder); // only while empty
    };
    if (!UtworzFolderTrwale(folder)) {
        Dialogi().Komunikat(QStringLiteral("Nie można utworzyć folderu:\n") + folder);
        sprzatnij();
        return;
    }
    // Only the file system knows whether "W1.JPG" and "W1.jpg" are one file.
    if (!TenSamPlik(cel, Rysunek) && !KopiujPlik(Rysunek, cel)) {
        Dialogi().Komunikat(QStringLiteral("Nie udało się skopiować rysunku do:\n") + cel);
        sprzatnij();
        return;
    }
    NowyProjekt(cel);
    if (!TenSamPlik(Dokument().FPlikIni, projekt))
        sprzatnij();
}

void TForm1::WyczyscProjekt()
{
    TDokument &d = Dokument();
    if (d.edycja)
        UstawTrybEdycji(false);
    CheckBox1->setChecked(false);
    UsunPolaPomiarowe();
    ListBox1->clear();
    ZapomnijWierszeListy(d);
    d.pozycja_max = 0;
    d.pozycja_pomiaru = 0;
    FLinie.clear();
    // A new project starts with no gesture and empty undo histories.
    FRysujeLinie = false;
    FPodswietlona = -1;
    FHistoria.clear();
    WyczyscHistorieWymiarow();
}

bool TForm1::WczytajRysunekZKomunikatem(const QString &Plik, int Strona)
{
    // A drawing in the sheet cache shows at once and finishes loading in the
    // background. When it turns out unreadable then, the project closes as
    // it does when the load fails here; when it opens, the magnifier (built
    // from the cached sheet meanwhile) is built again from the drawing.
    PanelRysunek->OnWczytanyWTle = [this](const QString &Blad) {
        if (Blad.isEmpty()) {
            FLupaNr = -1;
            if (FPasek)
                FPasek->update();
            return;
        }
        Dialogi().Komunikat(Blad, rkBlad);
        WyczyscProjekt();
        BezProjektu(*this);
    };
    return ZKomunikatem([&] { PanelRysunek->WczytajRysunek(Plik, Strona); });
}

void TForm1::NowyProjekt(const QString &Rysunek)
{
    if (!ZakonczPomiar())
        return;
    TDokument &d = Dokument();
    WyczyscProjekt();
    d.nazwa_rysunku.clear();
    // Its page count is asked and its project file written next: the
    // drawing must be open, not just shown from the cache.
    if (!ZKomunikatem([&] { PanelRysunek->WczytajRysunek(Rysunek, 1, true); })) {
        BezProjektu(*this);
        return;
    }
    d.nazwa_rysunku = Rysunek;
    d.FNazwaPrzyjazna.clear();
    d.FPlikIni = ProjektMERVO(Rysunek);

    int strona = 1;
    const int strony = PanelRysunek->LiczbaStron();
    if (strony > 1) {
        QString odp = QStringLiteral("1");
        if (Dialogi().WprowadzTekst(QStringLiteral("Strona rysunku"),
                                    QStringLiteral("Plik ma ") + QString::number(strony)
                                        + QStringLiteral(" stron(y). Którą stronę wyświetlić?"),
                                    odp)) {
            bool ok = false;
            strona = odp.trimmed().toInt(&ok);
            strona = ok ? std::clamp(strona, 1, strony) : 1;
        }
        if (strona != 1)
            ZKomunikatem([&] { PanelRysunek->UstawStrone(strona); });
    }

    const bool zapisany = ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        if (ini.KluczIstnieje(MAIN, QStringLiteral("FILENAME")))
            ini.UsunKlucz(MAIN, QStringLiteral("FILENAME"));
        ini.PiszCalkowita(MAIN, QStringLiteral("WERSJA"), 4);
        ini.PiszTekst(MAIN, QStringLiteral("RYSUNEK"), QFileInfo(Rysunek).fileName());
        ini.PiszCalkowita(MAIN, QStringLiteral("STRONA"), strona);
        ModelProjektu().Zapisz(ini);
    });
    if (!zapisany) {
        // The user has been told; a project whose file could not be made is
        // neither open for editing nor listed among the recent ones.
        BezProjektu(*this);
        return;
    }
    UstalFolderPomiarow(d.FPlikIni);
    ZerujPomiar();
    DodajOstatniProjekt(d.FPlikIni);
    UstawTytul();
}

// How long opening a project waits for its file before telling the share is away.
constexpr int CZAS_OTWARCIA_Z_UDZIALU_MS = 1500;

void TForm1::OtworzProjekt(const QString &Plik, const QString &Rysunek)
{
    if (!ZakonczPomiar())
        return;
    TDokument &d = Dokument();
    QString projekt = Plik;
    {
        // A share gone away hangs every call: the project and its drawing
        // are read on a thread of its own while the window paints on, a
        // folder that does not answer in time is told, and what is open
        // stays. Read once, they answer again a moment later.
        const auto nazwa = std::make_shared<QString>();
        const bool odpowiada = WykonajZGranica(
            [nazwa, Plik, rysunek = Rysunek] {
                const QString projekt = ProjektMERVO(Plik);
                QByteArray tresc;
                QString plik = rysunek;
                if (SystemPlikow().Czytaj(projekt, &tresc, nullptr) && plik.isEmpty())
                    plik = ZnajdzRysunek(projekt, TPlikIni(projekt, tresc).CzytajTekst(MAIN, QStringLiteral("RYSUNEK")));
                if (!plik.isEmpty())
                    SystemPlikow().Czytaj(plik, &tresc, nullptr);
                *nazwa = projekt;
            },
            CZAS_OTWARCIA_Z_UDZIALU_MS);
        if (odpowiada)
            projekt = *nazwa;
        else {
            Dialogi().Komunikat(QStringLiteral("Nie można otworzyć projektu – folder jest niedostępny (udział "
                                               "sieciowy nie odpowiada):\n")
                                    + projekt + QStringLiteral("\nSprawdź połączenie z serwerem i spróbuj ponownie."),
                                rkBlad);
            return;
        }
    }
    WyczyscProjekt();
    QString zapisany, przyjazna;
    int strona = 1;
    {
        // The project is read here, once; what follows reads it from memory.
        ModelProjektu().Otworz(projekt);
        UstalFolderPomiarow(projekt);
        const TPlikIni &ini = ModelProjektu().Ini();
        zapisany = TylkoNazwaPliku(ini.CzytajTekst(MAIN, QStringLiteral("RYSUNEK")));
        strona = ini.CzytajCalkowita(MAIN, QStringLiteral("STRONA"), 1);
        przyjazna = ini.CzytajTekst(MAIN, QStringLiteral("NAZWA")).trimmed();
    }
    QString rysunek = Rysunek;
    if (!rysunek.isEmpty()) {
        if (QFileInfo(rysunek).fileName().compare(zapisany, Qt::CaseInsensitive) != 0)
            strona = 1;
    } else {
        rysunek = ZnajdzRysunek(projekt, zapisany);
    }
    if (rysunek.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Nie znaleziono rysunku do projektu ") + projekt + QStringLiteral(".\n")
                            + QStringLiteral("Rysunek (PDF lub JPG) powinien leżeć w tym samym folderze co plik "
                                             "projektu .mervo."));
        // The previous project stays selected, now without its dimensions.
        OdswiezCalosc(*this);
        return;
    }
    d.nazwa_rysunku.clear();
    if (!WczytajRysunekZKomunikatem(rysunek, strona)) {
        BezProjektu(*this);
        return;
    }
    d.nazwa_rysunku = rysunek;
    d.FPlikIni = projekt;
    d.FNazwaPrzyjazna = przyjazna;

    int n = 0;
    {
        const TPlikIni &ini = ModelProjektu().Dla(projekt);
        while (n < LIMIT_WYMIAROW && WymiarIstnieje(ini, n + 1)) {
            ++n;
            WczytajPozycje(d, ini, n);
            UtworzPolePomiarowe(n);
        }
        ZapamietajWymiary(ini, n);
        FLinie = WczytajLinie(ini);
    }
    d.pozycja_max = n;
    d.pozycja_pomiaru = n;
    PanelRysunek->OdswiezObraz();
    ZerujPomiar();
    DodajOstatniProjekt(projekt);
    emit ProjektOtwarty();
    UstawTytul();
    UstawFokusNaPierwszymPolu();
    if (AutoPowiekszanie)
        QMetaObject::invokeMethod(this, [this] { AutoPowiekszenieAsync(); }, Qt::QueuedConnection);
}

void TForm1::ZmienNazweDetaluClick()
{
    TDokument &d = Dokument();
    if (!d.edycja || d.FPlikIni.isEmpty())
        return;
    // What is being typed in the panel belongs to the part before it moves.
    ZatwierdzEdycje();
    const QString stara = NazwaDetalu();
    QString odp = stara;
    if (!Dialogi().WprowadzTekst(QStringLiteral("Zmień nazwę pliku detalu"),
                                 QStringLiteral("Nowa nazwa folderu i plików detalu (np. BU-6050-01):"), odp))
        return;
    const QString nowa = BezpiecznaNazwaPliku(odp.trimmed());
    if (nowa.isEmpty() || nowa == stara)
        return;
    if (NazwaDetaluZaDluga(nowa)) {
        Dialogi().Komunikat(TEKST_NAZWA_ZA_DLUGA);
        return;
    }

    const QString folder = FolderPliku(d.FPlikIni);
    const QString rodzic = FolderPliku(folder.left(folder.size() - 1));
    // Only a part's own folder follows its name: one named after the part or
    // standing in the library. A project kept in some other folder (the
    // desktop, documents) must not carry that folder away.
    const bool folderDetalu = QFileInfo(folder.left(folder.size() - 1)).fileName().compare(stara, Qt::CaseInsensitive) == 0
        || TenSamPlik(rodzic, KatalogDetali);
    const bool zmienFolder =
        folderDetalu && !TenSamPlik(folder, KatalogDetali) && !TenSamPlik(folder, FolderProgramu());
    const QString nowyFolder = zmienFolder ? rodzic + nowa + QLatin1Char('/') : folder;
    if (zmienFolder && QFileInfo::exists(nowyFolder) && !TenSamPlik(nowyFolder, folder)) {
        Dialogi().Komunikat(QStringLiteral("Folder „") + nowa + QStringLiteral("” już istnieje:\n") + nowyFolder);
        return;
    }
    if (QFileInfo::exists(folder + nowa + ROZSZ_PROJEKTU) && nowa.compare(stara, Qt::CaseInsensitive) != 0) {
        Dialogi().Komunikat(QStringLiteral("Plik „") + nowa + ROZSZ_PROJEKTU
                            + QStringLiteral("” już istnieje w folderze detalu."));
        return;
    }
    const QFileInfo rys(d.nazwa_rysunku);
    const bool zmienRysunek = rys.completeBaseName().compare(stara, Qt::CaseInsensitive) == 0;
    const QString nowyRysunek =
        zmienRysunek ? folder + nowa + QLatin1Char('.') + rys.suffix().toLower() : d.nazwa_rysunku;

    PanelRysunek->ZwolnijPdf();
    const QString staryProjekt = d.FPlikIni;
    QString projekt = folder + nowa + ROZSZ_PROJEKTU;
    if (!QFile::rename(staryProjekt, projekt)) {
        Dialogi().Komunikat(QStringLiteral("Nie udało się zmienić nazwy pliku projektu.\n")
                            + QStringLiteral("Może jest otwarty w innym programie albo synchronizowany."));
        OtworzProjekt(staryProjekt, QString());
        return;
    }
    QString raport;
    QString rysunek = d.nazwa_rysunku;
    if (zmienRysunek && rysunek != nowyRysunek) {
        if (QFile::rename(rysunek, nowyRysunek))
            rysunek = nowyRysunek;
        else
            raport += QStringLiteral("\n• rysunek ma starą nazwę (nie udało się jej zmienić)");
    }
    ZKomunikatem([&] {
        TEdycjaProjektu ini(projekt);
        ini.PiszTekst(MAIN, QStringLiteral("RYSUNEK"), QFileInfo(rysunek).fileName());
        ModelProjektu().Zapisz(ini);
    });
    if (zmienFolder && nowyFolder != folder) {
        if (QDir().rename(folder.left(folder.size() - 1), nowyFolder.left(nowyFolder.size() - 1))) {
            UtrwalNazwe(nowyFolder.left(nowyFolder.size() - 1));
            projekt = nowyFolder + nowa + ROZSZ_PROJEKTU;
        }
        else
            raport += QStringLiteral("\n• folder ma starą nazwę (może jest otwarty w Eksploratorze)");
    }
    for (int i = OstatnieProjekty.size() - 1; i >= 0; --i)
        if (TaSamaSciezkaBezWielkosci(OstatnieProjekty[i], staryProjekt))
            OstatnieProjekty.removeAt(i);
    PowiadomOZmianieNazwyDetalu(stara, nowa);
    // The measurement was ended before renaming; nothing is left to ask.
    d.FPlikIni = projekt;
    OtworzProjekt(projekt, QString());
    UstawTrybEdycji(true);
    if (!raport.isEmpty())
        Dialogi().Komunikat(QStringLiteral("Nazwa zmieniona na „") + nowa + QStringLiteral("”, ale:") + raport);
}

void TForm1::EditNazwaExit()
{
    TDokument &d = Dokument();
    if (!d.edycja || d.FPlikIni.isEmpty() || d.nazwa_rysunku.isEmpty())
        return;
    const QString nazwa = EditNazwa->text().trimmed();
    if (nazwa == d.FNazwaPrzyjazna)
        return;
    if (ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            ini.PiszTekst(MAIN, QStringLiteral("NAZWA"), nazwa);
            ModelProjektu().Zapisz(ini);
        })) {
        d.FNazwaPrzyjazna = nazwa;
        UstawTytul();
    }
}

void TForm1::EditOpisExit()
{
    TDokument &d = Dokument();
    if (!d.edycja || d.pozycja_pomiaru <= 0)
        return;
    const QString opis = EditOpis->text().trimmed();
    if (EditOpis->text() != opis)
        EditOpis->setText(opis);
    ZapiszParametr(QStringLiteral("OPIS"), opis);
}
