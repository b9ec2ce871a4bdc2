#include "settings/Konfiguracja.h"

#include "app/Dialogi.h"
#include "instruments/LiniaSuwmiarki.h"
#include "project/BlokadaPliku.h"
#include "project/PlikIni.h"
#include "project/TekstBleduSystemu.h"
#include "project/ZapisBezpieczny.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <optional>

QString KatalogDetali;
bool ZapisujPowtorzone = false;
bool PomijaniePomiarow = true;
bool PokazujBiezacy = true;
bool SygnalNOK = true;
bool SygnalOK = true;
QString PlikNOK;
QString PlikOK;
bool PomiarAutomatyczny = true;
int RozmiarCzcionkiPol = ROZMIAR_CZCIONKI_DOMYSLNY;
bool AutoPowiekszanie = true;
bool ZnacznikiZWcieciem = true;
int KolorLinii = KOLOR_LINII_DOMYSLNY;
int PamiecRysunkowMB = PAMIEC_RYSUNKOW_MB_DOMYSLNA;
QString PortSuwmiarki;
int PredkoscPortu = PREDKOSC_PORTU_DOMYSLNA;
QString FormatPortu = FORMAT_PORTU_DOMYSLNY;
QString ZapytaniePortu;
QString KlawiszZapytania = KLAWISZ_ZAPYTANIA_DOMYSLNY;
bool OstrzezeniaTrendu = true;
QString KodowanieEksportu = KODOWANIE_EKSPORTU_DOMYSLNE;
QString Organizacja;
QString SerwerBazy;
int PortBazy = 5432;
QString NazwaBazy;
QString UzytkownikBazy;
QString SslBazy = SSL_BAZY_DOMYSLNY;
QString CertyfikatBazy;
QString Stanowisko = StanowiskoDomyslne();
QStringList OstatnieProjekty;

namespace {
QString &FolderUstawiony()
{
    static QString folder;
    return folder;
}

std::optional<TMiejsceDanych> &MiejsceUstalone()
{
    static std::optional<TMiejsceDanych> miejsce;
    return miejsce;
}

// Only a real new file tells: permissions, ACLs, a read-only mount and
// Windows' protected program folders all answer the same way here.
bool FolderPrzyjmujePliki(const QString &folder)
{
    QTemporaryFile proba(folder + QStringLiteral(".mervo-proba-XXXXXX"));
    return proba.open();
}

// A standard folder of the user + "MERVO/".
QString FolderMervoUzytkownika(QStandardPaths::StandardLocation rodzaj)
{
    return ZUkosnikiem(QDir::fromNativeSeparators(QStandardPaths::writableLocation(rodzaj)))
           + QStringLiteral("MERVO/");
}

// A missing or empty value keeps the default; "0" is false, anything else true.
bool CzytajPrzelacznik(const TPlikIni &ini, const QString &klucz, bool domyslna)
{
    const QString t = ini.CzytajTekst(SEKCJA_USTAWIEN, klucz).trimmed();
    if (t.isEmpty())
        return domyslna;
    return t != QLatin1String("0");
}

int CzytajLiczbeCalkowita(const TPlikIni &ini, const QString &klucz, int domyslna)
{
    bool ok = false;
    const int v = ini.CzytajTekst(SEKCJA_USTAWIEN, klucz).trimmed().toInt(&ok);
    return ok ? v : domyslna;
}

QString Przelacznik(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool TaSamaSciezka(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

struct TWpisUstawien {
    QString Sekcja, Klucz, Wartosc;
    // Left out of the file while it holds this value.
    bool Opcjonalny = false;
    QString Domyslna;
    bool operator==(const TWpisUstawien &o) const
    {
        return Sekcja == o.Sekcja && Klucz == o.Klucz && Wartosc == o.Wartosc;
    }
};

// This window's last read or write of the settings file: the entries as
// its variables were then (what differs from them now is this window's
// change), the text that stood for the file then (after a merge it holds
// other windows' changes that the variables never took), and the file's
// fingerprint (a different one means another window wrote since).
struct TStanUstawien {
    bool Znany = false;
    QList<TWpisUstawien> Wpisy;
    QByteArray Tekst;
    QByteArray Odcisk;
};
TStanUstawien &Stan()
{
    static TStanUstawien stan;
    return stan;
}

QList<TWpisUstawien> WpisyKonfiguracji()
{
    QList<TWpisUstawien> w;
    auto wpis = [&](const QString &sekcja, const QString &klucz, const QString &wartosc) {
        // A value ends at its line.
        QString t = wartosc;
        t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        w.append({sekcja, klucz, t.trimmed()});
    };
    const QString &s = SEKCJA_USTAWIEN;
    const bool domyslny = KatalogDetali.isEmpty() || TaSamaSciezka(KatalogDetali, DomyslnyKatalogDetali());
    wpis(s, QStringLiteral("KatalogDetali"), domyslny ? QString() : DoZapisu(ZUkosnikiem(KatalogDetali)));
    wpis(s, QStringLiteral("ZapisujPowtorzone"), Przelacznik(ZapisujPowtorzone));
    wpis(s, QStringLiteral("PomijaniePomiarow"), Przelacznik(PomijaniePomiarow));
    wpis(s, QStringLiteral("PokazujBiezacy"), Przelacznik(PokazujBiezacy));
    wpis(s, QStringLiteral("SygnalNOK"), Przelacznik(SygnalNOK));
    wpis(s, QStringLiteral("SygnalOK"), Przelacznik(SygnalOK));
    wpis(s, QStringLiteral("PlikNOK"), DoZapisu(PlikNOK));
    wpis(s, QStringLiteral("PlikOK"), DoZapisu(PlikOK));
    wpis(s, QStringLiteral("PomiarAutomatyczny"), Przelacznik(PomiarAutomatyczny));
    wpis(s, QStringLiteral("RozmiarCzcionkiPol"), QString::number(RozmiarCzcionkiPol));
    wpis(s, QStringLiteral("AutoPowiekszanie"), Przelacznik(AutoPowiekszanie));
    wpis(s, QStringLiteral("ZnacznikiZWcieciem"), Przelacznik(ZnacznikiZWcieciem));
    wpis(s, QStringLiteral("KolorLinii"), QString::number(KolorLinii));
    auto opcjonalny = [&](const QString &klucz, const QString &wartosc, const QString &domyslna) {
        wpis(s, klucz, wartosc);
        w.back().Opcjonalny = true;
        w.back().Domyslna = domyslna;
    };
    opcjonalny(QStringLiteral("PortSuwmiarki"), PortSuwmiarki, QString());
    opcjonalny(QStringLiteral("PredkoscPortu"), QString::number(PredkoscPortu),
               QString::number(PREDKOSC_PORTU_DOMYSLNA));
    opcjonalny(QStringLiteral("FormatPortu"), FormatPortu, FORMAT_PORTU_DOMYSLNY);
    opcjonalny(QStringLiteral("ZapytaniePortu"), ZapytaniePortu, QString());
    opcjonalny(QStringLiteral("KlawiszZapytania"), KlawiszZapytania, KLAWISZ_ZAPYTANIA_DOMYSLNY);
    opcjonalny(QStringLiteral("PamiecRysunkowMB"), QString::number(PamiecRysunkowMB),
               QString::number(PAMIEC_RYSUNKOW_MB_DOMYSLNA));
    opcjonalny(QStringLiteral("OstrzezeniaTrendu"), Przelacznik(OstrzezeniaTrendu), Przelacznik(true));
    opcjonalny(QStringLiteral("KodowanieEksportu"), KodowanieEksportu, KODOWANIE_EKSPORTU_DOMYSLNE);
    opcjonalny(QStringLiteral("SerwerBazy"), SerwerBazy, QString());
    opcjonalny(QStringLiteral("PortBazy"), QString::number(PortBazy), QStringLiteral("5432"));
    opcjonalny(QStringLiteral("NazwaBazy"), NazwaBazy, QString());
    opcjonalny(QStringLiteral("UzytkownikBazy"), UzytkownikBazy, QString());
    opcjonalny(QStringLiteral("SslBazy"), SslBazy, SSL_BAZY_DOMYSLNY);
    opcjonalny(QStringLiteral("CertyfikatBazy"), CertyfikatBazy, QString());
    opcjonalny(QStringLiteral("Stanowisko"), Stanowisko, StanowiskoDomyslne());
    opcjonalny(QStringLiteral("Organizacja"), Organizacja, QString());
    for (const TKluczIdentyfikacji &k : KluczeUstawienIdentyfikacji())
        opcjonalny(k.Klucz, k.Wartosc, k.Domyslna);
    for (int i = 0; i < OstatnieProjekty.size(); ++i)
        wpis(SEKCJA_OSTATNICH, QString::number(i + 1), DoZapisu(OstatnieProjekty[i]));
    return w;
}

QByteArray TekstZWpisow(const QList<TWpisUstawien> &wpisy)
{
    // Built afresh: keys the program does not know are not carried over.
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    QString sekcja;
    for (const TWpisUstawien &w : wpisy) {
        if (w.Opcjonalny && w.Wartosc == w.Domyslna)
            continue;
        if (w.Sekcja != sekcja) {
            if (!sekcja.isEmpty())
                t += crlf;
            sekcja = w.Sekcja;
            t += QLatin1Char('[') + sekcja + QLatin1Char(']') + crlf;
        }
        t += w.Klucz + QLatin1Char('=') + w.Wartosc + crlf;
    }
    return t.toUtf8();
}

QList<TWpisUstawien> Sekcja(const QList<TWpisUstawien> &wpisy, const QString &sekcja)
{
    QList<TWpisUstawien> w;
    for (const TWpisUstawien &x : wpisy)
        if (x.Sekcja == sekcja)
            w.append(x);
    return w;
}

// This window's entries over the file another window wrote since: what this
// window did not change since it last read or wrote keeps the other's value.
QList<TWpisUstawien> Scal(const QList<TWpisUstawien> &nasze, const QList<TWpisUstawien> &znane, const TPlikIni &dysk)
{
    QList<TWpisUstawien> wynik;
    for (TWpisUstawien w : Sekcja(nasze, SEKCJA_USTAWIEN)) {
        const auto z = std::find_if(znane.begin(), znane.end(), [&](const TWpisUstawien &x) {
            return x.Sekcja == w.Sekcja && x.Klucz == w.Klucz;
        });
        if (z != znane.end() && z->Wartosc == w.Wartosc && dysk.KluczIstnieje(w.Sekcja, w.Klucz))
            w.Wartosc = dysk.CzytajTekst(w.Sekcja, w.Klucz);
        wynik.append(w);
    }
    // The recent list is one value: whole from whoever changed it last.
    const QList<TWpisUstawien> nasza = Sekcja(nasze, SEKCJA_OSTATNICH);
    if (nasza != Sekcja(znane, SEKCJA_OSTATNICH)) {
        wynik += nasza;
    } else {
        int n = 0;
        for (int i = 1; i <= MAX_OSTATNICH; ++i) {
            const QString p = dysk.CzytajTekst(SEKCJA_OSTATNICH, QString::number(i)).trimmed();
            if (!p.isEmpty())
                wynik.append({SEKCJA_OSTATNICH, QString::number(++n), p});
        }
    }
    return wynik;
}
} // namespace

QString StanowiskoDomyslne()
{
    const QString n = QSysInfo::machineHostName();
    return n.isEmpty() ? QStringLiteral("stanowisko") : n;
}

QString ZUkosnikiem(const QString &sciezka)
{
    if (sciezka.isEmpty() || sciezka.endsWith(QLatin1Char('/')))
        return sciezka;
    return sciezka + QLatin1Char('/');
}

QString FolderProgramu()
{
    if (!FolderUstawiony().isEmpty())
        return FolderUstawiony();
    return ZUkosnikiem(QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()));
}

void UstawFolderProgramu(const QString &folder)
{
    FolderUstawiony() = ZUkosnikiem(QDir::fromNativeSeparators(folder));
    MiejsceUstalone().reset();
}

TMiejsceDanych MiejsceDanych()
{
    if (!MiejsceUstalone())
        MiejsceUstalone() = FolderPrzyjmujePliki(FolderProgramu()) ? mdFolderProgramu : mdFolderyUzytkownika;
    return *MiejsceUstalone();
}

QString FolderUstawien()
{
    if (MiejsceDanych() == mdFolderProgramu)
        return FolderProgramu();
    return FolderMervoUzytkownika(QStandardPaths::GenericConfigLocation);
}

QString FolderDanychLokalnych()
{
    if (MiejsceDanych() == mdFolderProgramu)
        return FolderProgramu();
    // Named here, not after the executable: mervo-dane finds the same data.
    return FolderMervoUzytkownika(QStandardPaths::GenericDataLocation);
}

QString PlikKonfiguracji()
{
    const QString folder = FolderUstawien();
    const QString cfg = folder + NAZWA_PLIKU_USTAWIEN;
    if (!QFileInfo::exists(cfg)) {
        const QString stary = folder + NAZWA_PLIKU_USTAWIEN_STARA;
        if (QFileInfo(stary).isFile())
            if (QFile::rename(stary, cfg)) // a failure leaves the defaults in use
                UtrwalNazwe(cfg);
    }
    return cfg;
}

QString DoZapisu(const QString &Sciezka)
{
    const QString folder = FolderProgramu();
    if (folder.isEmpty() || !Sciezka.startsWith(folder, Qt::CaseInsensitive))
        return Sciezka;
    return ZNACZNIK_PROGRAMU + QLatin1Char('/') + Sciezka.mid(folder.size());
}

QString ZOdczytu(const QString &S)
{
    if (S.size() < ZNACZNIK_PROGRAMU.size()
        || S.left(ZNACZNIK_PROGRAMU.size()).compare(ZNACZNIK_PROGRAMU, Qt::CaseInsensitive) != 0)
        return S;
    // The separator after the marker is dropped: the program folder has its own.
    return FolderProgramu() + S.mid(ZNACZNIK_PROGRAMU.size() + 1);
}

void UstawDomyslneUstawienia()
{
    KatalogDetali = DomyslnyKatalogDetali();
    ZapisujPowtorzone = false;
    PomijaniePomiarow = true;
    PokazujBiezacy = true;
    SygnalNOK = true;
    SygnalOK = true;
    PlikNOK.clear();
    PlikOK.clear();
    PomiarAutomatyczny = true;
    RozmiarCzcionkiPol = ROZMIAR_CZCIONKI_DOMYSLNY;
    AutoPowiekszanie = true;
    ZnacznikiZWcieciem = true;
    KolorLinii = KOLOR_LINII_DOMYSLNY;
    PamiecRysunkowMB = PAMIEC_RYSUNKOW_MB_DOMYSLNA;
    PortSuwmiarki.clear();
    PredkoscPortu = PREDKOSC_PORTU_DOMYSLNA;
    FormatPortu = FORMAT_PORTU_DOMYSLNY;
    ZapytaniePortu.clear();
    KlawiszZapytania = KLAWISZ_ZAPYTANIA_DOMYSLNY;
    OstrzezeniaTrendu = true;
    KodowanieEksportu = KODOWANIE_EKSPORTU_DOMYSLNE;
    Organizacja.clear();
    SerwerBazy.clear();
    PortBazy = 5432;
    NazwaBazy.clear();
    UzytkownikBazy.clear();
    SslBazy = SSL_BAZY_DOMYSLNY;
    CertyfikatBazy.clear();
    Stanowisko = StanowiskoDomyslne();
    UstawDomyslnaIdentyfikacje();
    OstatnieProjekty.clear();
}

void WczytajKonfiguracje()
{
    UstawDomyslneUstawienia();
    QByteArray dane;
    try {
        CzytajPlikWspolny(PlikKonfiguracji(), &dane, nullptr);
        const TPlikIni ini(PlikKonfiguracji(), dane);
        const QString &s = SEKCJA_USTAWIEN;

        const QString katalog = ZOdczytu(ini.CzytajTekst(s, QStringLiteral("KatalogDetali")).trimmed());
        if (!katalog.isEmpty() && QFileInfo(katalog).isDir() && !TaSamaSciezka(katalog, FolderProgramu()))
            KatalogDetali = ZUkosnikiem(katalog);

        ZapisujPowtorzone = CzytajPrzelacznik(ini, QStringLiteral("ZapisujPowtorzone"), ZapisujPowtorzone);
        PomijaniePomiarow = CzytajPrzelacznik(ini, QStringLiteral("PomijaniePomiarow"), PomijaniePomiarow);
        PokazujBiezacy = CzytajPrzelacznik(ini, QStringLiteral("PokazujBiezacy"), PokazujBiezacy);
        SygnalNOK = CzytajPrzelacznik(ini, QStringLiteral("SygnalNOK"), SygnalNOK);
        SygnalOK = CzytajPrzelacznik(ini, QStringLiteral("SygnalOK"), SygnalOK);
        PlikNOK = ZOdczytu(ini.CzytajTekst(s, QStringLiteral("PlikNOK")).trimmed());
        PlikOK = ZOdczytu(ini.CzytajTekst(s, QStringLiteral("PlikOK")).trimmed());
        PomiarAutomatyczny = CzytajPrzelacznik(ini, QStringLiteral("PomiarAutomatyczny"), PomiarAutomatyczny);
        RozmiarCzcionkiPol = std::clamp(
            CzytajLiczbeCalkowita(ini, QStringLiteral("RozmiarCzcionkiPol"), ROZMIAR_CZCIONKI_DOMYSLNY),
            ROZMIAR_CZCIONKI_MIN, ROZMIAR_CZCIONKI_MAX);
        AutoPowiekszanie = CzytajPrzelacznik(ini, QStringLiteral("AutoPowiekszanie"), AutoPowiekszanie);
        ZnacznikiZWcieciem = CzytajPrzelacznik(ini, QStringLiteral("ZnacznikiZWcieciem"), ZnacznikiZWcieciem);
        KolorLinii = CzytajLiczbeCalkowita(ini, QStringLiteral("KolorLinii"), KOLOR_LINII_DOMYSLNY);
        PamiecRysunkowMB = std::clamp(
            CzytajLiczbeCalkowita(ini, QStringLiteral("PamiecRysunkowMB"), PAMIEC_RYSUNKOW_MB_DOMYSLNA), 0,
            PAMIEC_RYSUNKOW_MB_MAX);

        PortSuwmiarki = ini.CzytajTekst(s, QStringLiteral("PortSuwmiarki")).trimmed();
        const int predkosc = CzytajLiczbeCalkowita(ini, QStringLiteral("PredkoscPortu"), PREDKOSC_PORTU_DOMYSLNA);
        PredkoscPortu = predkosc > 0 ? predkosc : PREDKOSC_PORTU_DOMYSLNA;
        TFormatPortu format;
        const QString f = ini.CzytajTekst(s, QStringLiteral("FormatPortu")).trimmed().toUpper();
        if (CzytajFormatPortu(f, format))
            FormatPortu = f;
        ZapytaniePortu = ini.CzytajTekst(s, QStringLiteral("ZapytaniePortu"));
        const QString klawisz = ini.CzytajTekst(s, QStringLiteral("KlawiszZapytania")).trimmed().toUpper();
        if (KLAWISZE_ZAPYTANIA.contains(klawisz))
            KlawiszZapytania = klawisz;
        OstrzezeniaTrendu = CzytajPrzelacznik(ini, QStringLiteral("OstrzezeniaTrendu"), OstrzezeniaTrendu);
        // The two known names; anything else is the default.
        if (ini.CzytajTekst(s, QStringLiteral("KodowanieEksportu")).trimmed().compare(QStringLiteral("utf8"),
                                                                                         Qt::CaseInsensitive)
            == 0)
            KodowanieEksportu = QStringLiteral("utf8");
        SerwerBazy = ini.CzytajTekst(s, QStringLiteral("SerwerBazy")).trimmed();
        const int port = CzytajLiczbeCalkowita(ini, QStringLiteral("PortBazy"), 5432);
        PortBazy = port > 0 && port < 65536 ? port : 5432;
        NazwaBazy = ini.CzytajTekst(s, QStringLiteral("NazwaBazy")).trimmed();
        UzytkownikBazy = ini.CzytajTekst(s, QStringLiteral("UzytkownikBazy")).trimmed();
        // The modes offered; anything else is the default.
        const QString ssl = ini.CzytajTekst(s, QStringLiteral("SslBazy")).trimmed().toLower();
        if (ssl == QLatin1String("disable") || ssl == QLatin1String("prefer") || ssl == QLatin1String("require")
            || ssl == QLatin1String("verify-ca") || ssl == QLatin1String("verify-full"))
            SslBazy = ssl;
        CertyfikatBazy = ini.CzytajTekst(s, QStringLiteral("CertyfikatBazy")).trimmed();
        const QString stanowisko = ini.CzytajTekst(s, QStringLiteral("Stanowisko")).trimmed();
        if (!stanowisko.isEmpty())
            Stanowisko = stanowisko;
        Organizacja = ini.CzytajTekst(s, QStringLiteral("Organizacja")).trimmed();
        CzytajUstawieniaIdentyfikacji([&](const QString &klucz) { return ini.CzytajTekst(s, klucz); });

        for (int i = 1; i <= MAX_OSTATNICH; ++i) {
            const QString klucz = QString::number(i);
            if (!ini.KluczIstnieje(SEKCJA_OSTATNICH, klucz))
                continue;
            const QString p = ProjektMERVO(
                NaprawSciezkeProjektu(ZOdczytu(ini.CzytajTekst(SEKCJA_OSTATNICH, klucz).trimmed())));
            if (p.isEmpty() || !QFileInfo(p).isFile() || OstatnieProjekty.contains(p, Qt::CaseInsensitive))
                continue;
            OstatnieProjekty.append(p);
        }
    } catch (...) {
        // What was read so far stays; the rest keeps its defaults.
    }
    // What loading dropped or corrected goes at the next save.
    Stan() = TStanUstawien{true, WpisyKonfiguracji(), TekstKonfiguracji(), OdciskTresci(dane)};
    if (!QFileInfo(KatalogDetali).isDir())
        QDir().mkpath(KatalogDetali);
}

QByteArray TekstKonfiguracji()
{
    return TekstZWpisow(WpisyKonfiguracji());
}

bool ZapiszPlikProby(const QString &Plik, const QByteArray &Tekst, QString &Blad)
{
    Blad.clear();
    return ZapiszZPonowieniami(Plik, Tekst, &Blad);
}

bool ZapiszKonfiguracje()
{
    const QString plik = PlikKonfiguracji();
    QString blad;
    const QList<TWpisUstawien> nasze = WpisyKonfiguracji();
    const bool zapisany = ProbujWielokrotnie([&](QString *b) {
        // The user's configuration folder may not exist yet.
        if (!QFileInfo(FolderUstawien()).isDir() && !UtworzFolderTrwale(FolderUstawien(), b))
            return false;
        // Under the lock, only what this window changed goes over the
        // file; the rest is as another window wrote it since, or else as
        // this window's last save left it.
        TBlokadaPliku blokada(plik);
        QByteArray tekst = TekstZWpisow(nasze);
        if (Stan().Znany) {
            QByteArray naDysku;
            if (!CzytajPlikWspolny(plik, &naDysku, nullptr) || naDysku.isEmpty()
                || OdciskTresci(naDysku) == Stan().Odcisk)
                naDysku = Stan().Tekst;
            tekst = TekstZWpisow(Scal(nasze, Stan().Wpisy, TPlikIni(plik, naDysku)));
        }
        if (!ZapiszAtomowo(plik, tekst, b))
            return false;
        Stan() = TStanUstawien{true, nasze, tekst, OdciskTresci(tekst)};
        return true;
    }, &blad);
    if (zapisany)
        return true;
    Dialogi().Komunikat(QStringLiteral("Nie udało się zapisać ustawień programu w pliku:") + QLatin1Char('\n') + plik
                        + QStringLiteral("\n\n")
                        + QStringLiteral("Plik jest zablokowany przez inny program - najczęściej przez ")
                        + QStringLiteral("synchronizację folderu (Synology Drive, OneDrive) albo antywirus. ")
                        + QStringLiteral("Ustawienia zapiszą się przy następnej zmianie.") + QStringLiteral("\n\n")
                        + ZdanieBleduSystemu(blad));
    return false;
}
