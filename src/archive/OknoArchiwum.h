#pragma once
// The archive window: the stored results of one project listed by date with
// period and "tylko NOK" filters, the selected result as a table, and the
// folder, spreadsheet, preview and print actions.
#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QComboBox;
class QLabel;
class QTableView;
class QTemporaryDir;
class QWidget;
class TModelListy;
class TModelSiatki;
class TPrzycisk;

class TOknoArchiwum : public QDialog {
    Q_OBJECT
public:
    // Builds the window, reads the folder and shows the newest listed result.
    TOknoArchiwum(const QString &Folder, const QString &Nazwa, QWidget *Rodzic = nullptr);
    ~TOknoArchiwum() override;

    void WczytajPliki();
    void Filtruj();
    void PokazPomiar(const QString &Plik);
    QString ZaznaczonyPlik() const;
    // Selects the result of that file and shows it, widening the filters
    // when they hide it; false when the folder has no such result.
    bool ZaznaczPlik(const QString &Plik);

    void FiltrChange();
    // Every station's results (from the server) instead of this station's files.
    bool WszystkieStanowiska() const;
    void StanowiskaChange();
    void ListaSelection();
    void ZamknijClick();
    void OtworzFolderClick();
    void OtworzPlikClick();
    void PodgladClick();
    void DrukujClick();
    void StatystykaClick();
    void RaportClick();
    void EksportClick();

    const QStringList &Klucze() const { return FKlucze; }
    // Keys are still being read on a thread.
    bool Wczytywanie() const { return FOdczyt != nullptr; }
    // Every station's list is being read from the server.
    bool WczytywanieZSerwera() const { return FCzytaSerwer; }
    // The list came from the database and the folder is being checked.
    bool Sprawdzanie() const { return FSprawdzanie != 0; }
    const QStringList &PlikiListy() const { return FPlikiListy; }
    // The band's box of order, batch or serial (piZlecenie, piPartia,
    // piNrDetalu); the headers of listed files are still being read.
    QLineEdit *PoleFiltra(int Pole) const;
    bool SledzenieWczytywane() const;

    QString FFolder;
    QString FNazwa;
    QWidget *PanelGora = nullptr;
    QComboBox *ComboOkres = nullptr;
    QCheckBox *CheckNOK = nullptr;
    QComboBox *ComboStanowiska = nullptr;
    // The part's name on the server (the part folder's name unless set).
    QString FDetal;
    QLabel *LabelLiczba = nullptr;
    QTableView *Lista = nullptr;
    QTableView *Siatka = nullptr;
    QLabel *LabelNaglowek = nullptr;
    TPrzycisk *PrzFolder = nullptr, *PrzPlik = nullptr, *PrzPodglad = nullptr, *PrzDrukuj = nullptr,
              *PrzZamknij = nullptr, *PrzEksport = nullptr;
    TPrzycisk *PrzStatystyka = nullptr;

private:
    TPrzycisk *Przycisk(QWidget *Rodzic, const QString &Tekst, int Lewy, int Szer, int Rodzaj, const QString &Podpowiedz);
    // The selected path, or the message "Zaznacz pomiar na liście."; a
    // result of the server not here yet: false, Ponow once it is.
    bool WybranyPlik(QString &Plik, std::function<void()> Ponow);

    // Every station's results: read from the server for the filters; a
    // result becomes a file (in a folder of the window's own) when it is
    // shown, printed or handed on.
    // The list holds the headers only: a result's dimensions are read when
    // it is shown or handed on (all of them at once for a whole list).
    // Everything is read in the background, the window saying so; a
    // failure of the list is told and this station's files come back.
    void WczytajZSerwera();
    // True when the results of Pliki are here as files. Otherwise their
    // dimensions are asked for and Ponow runs once they came (not when
    // the list was read anew meanwhile, or the read failed: told to Blad,
    // else by a message). Results the server no longer has are left out.
    bool ZSerwera(const QStringList &Pliki, std::function<void()> Ponow,
                  std::function<void(const QString &)> Blad = {});
    void ZapiszZSerwera(const QString &Plik);
    QString SciezkaZSerwera(const TWynikCzesci &W) const;
    int FNrListySerwera = 0; // answers for an older list are dropped
    bool FCzytaSerwer = false;
    QSet<QString> FBrakNaSerwerze; // paths of the list the server no longer gave
    TFiltrWynikow FFiltrSerwera;
    QSet<QString> FZWymiarami; // paths whose dimensions are here
    std::unique_ptr<QTemporaryDir> FFolderSerwera;

    // A big folder the station's database is not in step with: read on a
    // thread, newest first, the list growing as the keys arrive.
    void WczytajWTle();
    void DolaczOdczytane(const QStringList &Nowe, bool Koniec);
    struct TOdczytWTle;
    std::unique_ptr<TOdczytWTle> FOdczyt;
    // Listed from the database, the folder changed since its last check:
    // checked on the store's worker, listed again when anything changed.
    void SprawdzZFolderem();
    int FSprawdzanie = 0; // the check under way (0: none)
    int FNrSprawdzenia = 0;
    // Refilters after the keys changed; the selected result stays selected.
    void OdswiezZaznaczenie();
    QHash<QString, TWynikCzesci> FZSerwera;
    QHash<QString, QString> FStanowiska; // path -> station

    // Order, batch and serial number (FiltrArchiwumOkno.cpp).
    struct TSledzenie;
    std::unique_ptr<TSledzenie> FSledzenie;
    void UtworzPasekSledzenia(QBoxLayout *Uklad);
    void SledzenieChange();
    void SledzenieZMagazynu();
    void UzupelnijSledzenie();
    void FiltrujSledzenie(TWynikFiltra &W);
    void PokazKolumnySledzenia();
    TIdentyfikacja FiltrSledzenia() const;
    QStringList ListaDoStatystyki() const;

    QStringList FKlucze;
    QStringList FPlikiListy;
    TModelListy *FModel = nullptr;
    TModelSiatki *FModelSiatki = nullptr;
};
