#pragma once
// Program settings (the settings file beside the program, or in the user's
// configuration folder when the program's own folder is read-only), the
// parts library layout, the recent-projects list and the retrying file
// services. Folder paths end with "/".
#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QString NAZWA_PLIKU_USTAWIEN = QStringLiteral("MERVO.cfg");
inline const QString NAZWA_PLIKU_USTAWIEN_STARA = QStringLiteral("MERVO.ini");
inline const QString ZNACZNIK_PROGRAMU = QStringLiteral("%PROGRAM%");
inline const QString SEKCJA_USTAWIEN = QStringLiteral("USTAWIENIA");
inline const QString SEKCJA_OSTATNICH = QStringLiteral("OSTATNIE");
constexpr int MAX_OSTATNICH = 10;
constexpr int KOLOR_LINII_DOMYSLNY = 12583104; // #C000C0 as 0x00BBGGRR
constexpr int ROZMIAR_CZCIONKI_MIN = 8;
constexpr int ROZMIAR_CZCIONKI_MAX = 20;
constexpr int ROZMIAR_CZCIONKI_DOMYSLNY = 9;
constexpr int PAMIEC_RYSUNKOW_MB_DOMYSLNA = 256;
constexpr int PAMIEC_RYSUNKOW_MB_MAX = 8192;

inline const QString FOLDER_DETALI = QStringLiteral("Parts");
inline const QString FOLDER_POMIAROW = QStringLiteral("Measurements");
// Older result folders, in order of preference.
inline const QStringList STARE_FOLDERY_POMIAROW = {QStringLiteral("Dimensions"), QStringLiteral("Pomiary")};

// Settings variables, in the order they are written.
extern QString KatalogDetali;     // library root, with a trailing "/"
extern bool ZapisujPowtorzone;    // every reading keeps its own row
extern bool PomijaniePomiarow;    // a reading of 0..0,02 means skipped
extern bool PokazujBiezacy;       // current-dimension bar
extern bool SygnalNOK;
extern bool SygnalOK;
extern QString PlikNOK;           // own WAV; empty = built-in
extern QString PlikOK;
extern bool PomiarAutomatyczny;   // result window after the last dimension
extern int RozmiarCzcionkiPol;    // 8..20
extern bool AutoPowiekszanie;
extern bool ZnacznikiZWcieciem;
extern int KolorLinii;            // 0x00BBGGRR
extern int PamiecRysunkowMB;      // disk cache of sheet images; 0 = off
// Instrument on a serial port; written only when they differ from the
// defaults, so a station without one keeps its file as it was.
extern QString PortSuwmiarki;     // device path or a link to it; empty = none
extern int PredkoscPortu;         // bits per second
extern QString FormatPortu;       // data bits, parity, stop bits: "8N1"
extern QString ZapytaniePortu;    // sent to ask for a reading ("\r" etc.); empty = none
extern QString KlawiszZapytania;  // the key that sends it: "F2" ... "F12"
inline const QString KLAWISZ_ZAPYTANIA_DOMYSLNY = QStringLiteral("F2");
inline const QStringList KLAWISZE_ZAPYTANIA = {
    QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),  QStringLiteral("F5"),
    QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("F8"),  QStringLiteral("F9"),
    QStringLiteral("F10"), QStringLiteral("F11"), QStringLiteral("F12")};
extern bool OstrzezeniaTrendu;    // trend warning at the machine after each stored part
// Encoding of AQDEF exports, "cp1250" or "utf8"; written only when not the
// default, so a settings file of an older version reads the same.
extern QString KodowanieEksportu;
inline const QString KODOWANIE_EKSPORTU_DOMYSLNE = QStringLiteral("cp1250");
// The central results server; an empty host means none. Written only
// when not the defaults. No password here: the database client reads it
// from the user's password file or the environment.
extern QString SerwerBazy;
extern int PortBazy;
extern QString NazwaBazy;
extern QString UzytkownikBazy;
extern QString SslBazy;           // "disable", "prefer", "require", "verify-ca" or "verify-full"
extern QString CertyfikatBazy;    // the server's root certificate file; empty: libpq's default
inline const QString SSL_BAZY_DOMYSLNY = QStringLiteral("prefer");
extern QString Stanowisko;        // this station's name on the server
extern QString Organizacja;       // the shop's name on customer reports; written only when set
// The computer's name: the station's name unless one is set.
QString StanowiskoDomyslne();
// Recent project files, most recent first, at most MAX_OSTATNICH.
extern QStringList OstatnieProjekty;

// The executable's folder with a trailing "/".
QString FolderProgramu();
// Makes `folder` the program folder (tests); an empty text restores the
// executable's folder. Where the data live is decided again for it.
void UstawFolderProgramu(const QString &folder);

// Where the settings file, the default parts library and the local data
// live. Beside the program while its folder takes new files (a portable
// copy, the build folder); otherwise, as for a program installed
// system-wide, in the user's folders: the settings in "MERVO" in the
// configuration folder, the library in "MERVO" in the documents, the
// local data in "MERVO" in the data folder (~/.local/share/MERVO/).
enum TMiejsceDanych { mdFolderProgramu, mdFolderyUzytkownika };
// Decided once for the program folder, on first use (the program decides
// at start, before anything is read).
TMiejsceDanych MiejsceDanych();
// The settings file's folder; not created here.
QString FolderUstawien();
// The folder of the program's local data (databases); not created here.
QString FolderDanychLokalnych();

// FolderUstawien + "MERVO.cfg"; an older "MERVO.ini" there is renamed to
// it first.
QString PlikKonfiguracji();
// Every variable to its default, the recent list emptied.
void UstawDomyslneUstawienia();
// Loads all settings; a missing or damaged file gives the defaults, silently.
void WczytajKonfiguracje();
// The settings file as it is written.
QByteArray TekstKonfiguracji();
// Writes all settings; on failure tells the user (Dialogi()) and returns
// false, the settings staying in effect.
bool ZapiszKonfiguracje();
// Writes `Tekst` unchanged to `Plik`, crash-safely, with retries; on
// failure `Blad` gets the system's error text.
bool ZapiszPlikProby(const QString &Plik, const QByteArray &Tekst, QString &Blad);
// Paths inside the program folder are stored as "%PROGRAM%/...".
QString DoZapisu(const QString &Sciezka);
QString ZOdczytu(const QString &S);

// Parts library.
// Program folder + "Parts/", or "MERVO/" in the user's documents when the
// data live in the user's folders.
QString DomyslnyKatalogDetali();
// The project file for a drawing or project path (".mervo"); a lone ".ini"
// project is renamed to ".mervo" first, or used as is when that fails.
QString ProjektMERVO(const QString &Plik);
// The project's drawing: its folder + `ZapisanaNazwa`, else the project
// path with ".jpg", ".jpeg", ".pdf"; empty when none exists.
QString ZnajdzRysunek(const QString &PlikProjektu, const QString &ZapisanaNazwa);
// Reads "RYSUNEK" and "STRONA" (default 1) of "MAIN", then ZnajdzRysunek.
QString ZnajdzRysunekProjektu(const QString &PlikProjektu, int &Strona);
// The project's results folder ("Measurements/", or an older one that
// exists when it does not), with a trailing "/"; not created here.
// The open project's, as found when it opened (a share is not asked again).
QString FolderPomiarowProjektu(const QString &PlikIni);
// Finds the results folder of the project that opens and keeps it.
void UstalFolderPomiarow(const QString &PlikIni);
// A recent-project path moved along with the library, when that file exists.
QString NaprawSciezkeProjektu(const QString &S);
// Puts a project at the head of the recent list and saves the settings.
void DodajOstatniProjekt(const QString &PlikIni);
// A name usable as a file and folder name on every system; may be empty.
QString BezpiecznaNazwaPliku(const QString &S);
// Copies a file, crash-safely, with retries; every failed attempt, the
// last one included, is followed by a pause.
bool KopiujPlik(const QString &Zrodlo, const QString &Cel);
// Writes UTF-8 text with a byte-order mark, crash-safely, with retries
// paused as KopiujPlik's.
bool ZapiszTekst(const QString &Plik, const QString &Tekst, QString *Blad = nullptr);

// Path helpers.
// `sciezka` with a trailing "/" (an empty path stays empty).
QString ZUkosnikiem(const QString &sciezka);
// The folder part of a path including its last "/" (empty when none).
QString FolderPliku(const QString &sciezka);
// The path with the extension of its file name replaced (or added).
QString ZmienRozszerzenie(const QString &sciezka, const QString &rozszerzenie);
