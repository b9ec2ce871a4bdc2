#include "settings/Konfiguracja.h"

#include "app/Dialogi.h"
#include "project/PlikIni.h"
#include "project/ZapisBezpieczny.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
QStringList OstatnieProjekty;

namespace {
QString &FolderUstawiony()
{
    static QString folder;
    return folder;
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
} // namespace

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
}

QString PlikKonfiguracji()
{
    const QString cfg = FolderProgramu() + NAZWA_PLIKU_USTAWIEN;
    if (!QFileInfo::exists(cfg)) {
        const QString stary = FolderProgramu() + NAZWA_PLIKU_USTAWIEN_STARA;
        if (QFileInfo(stary).isFile())
            QFile::rename(stary, cfg); // a failure leaves the defaults in use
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
    OstatnieProjekty.clear();
}

void WczytajKonfiguracje()
{
    UstawDomyslneUstawienia();
    try {
        const TPlikIni ini(PlikKonfiguracji());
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
    if (!QFileInfo(KatalogDetali).isDir())
        QDir().mkpath(KatalogDetali);
}

QByteArray TekstKonfiguracji()
{
    // Built afresh: keys the program does not know are not carried over.
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    auto wpis = [&](const QString &klucz, const QString &wartosc) {
        // A value ends at its line.
        QString w = wartosc;
        w.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        t += klucz + QLatin1Char('=') + w.trimmed() + crlf;
    };
    t += QLatin1Char('[') + SEKCJA_USTAWIEN + QLatin1Char(']') + crlf;
    const bool domyslny = KatalogDetali.isEmpty() || TaSamaSciezka(KatalogDetali, DomyslnyKatalogDetali());
    wpis(QStringLiteral("KatalogDetali"), domyslny ? QString() : DoZapisu(ZUkosnikiem(KatalogDetali)));
    wpis(QStringLiteral("ZapisujPowtorzone"), Przelacznik(ZapisujPowtorzone));
    wpis(QStringLiteral("PomijaniePomiarow"), Przelacznik(PomijaniePomiarow));
    wpis(QStringLiteral("PokazujBiezacy"), Przelacznik(PokazujBiezacy));
    wpis(QStringLiteral("SygnalNOK"), Przelacznik(SygnalNOK));
    wpis(QStringLiteral("SygnalOK"), Przelacznik(SygnalOK));
    wpis(QStringLiteral("PlikNOK"), DoZapisu(PlikNOK));
    wpis(QStringLiteral("PlikOK"), DoZapisu(PlikOK));
    wpis(QStringLiteral("PomiarAutomatyczny"), Przelacznik(PomiarAutomatyczny));
    wpis(QStringLiteral("RozmiarCzcionkiPol"), QString::number(RozmiarCzcionkiPol));
    wpis(QStringLiteral("AutoPowiekszanie"), Przelacznik(AutoPowiekszanie));
    wpis(QStringLiteral("ZnacznikiZWcieciem"), Przelacznik(ZnacznikiZWcieciem));
    wpis(QStringLiteral("KolorLinii"), QString::number(KolorLinii));
    if (!OstatnieProjekty.isEmpty()) {
        t += crlf + QLatin1Char('[') + SEKCJA_OSTATNICH + QLatin1Char(']') + crlf;
        for (int i = 0; i < OstatnieProjekty.size(); ++i)
            wpis(QString::number(i + 1), DoZapisu(OstatnieProjekty[i]));
    }
    return t.toUtf8();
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
    if (ZapiszPlikProby(plik, TekstKonfiguracji(), blad))
        return true;
    Dialogi().Komunikat(QStringLiteral("Nie udało się zapisać ustawień programu w pliku:") + QLatin1Char('\n') + plik
                        + QStringLiteral("\n\n")
                        + QStringLiteral("Plik jest zablokowany przez inny program - najczęściej przez ")
                        + QStringLiteral("synchronizację folderu (Synology Drive, OneDrive) albo antywirus. ")
                        + QStringLiteral("Ustawienia zapiszą się przy następnej zmianie.") + QStringLiteral("\n\n")
                        + blad);
    return false;
}
