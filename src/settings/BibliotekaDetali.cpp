// Parts library layout, recent projects and the retrying file services.
#include "settings/Konfiguracja.h"

#include "project/PlikIni.h"
#include "project/CyklProjektu.h"
#include "project/ZapisBezpieczny.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString FolderPliku(const QString &sciezka)
{
    const qsizetype i = sciezka.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : sciezka.left(i + 1);
}

QString ZmienRozszerzenie(const QString &sciezka, const QString &rozszerzenie)
{
    const qsizetype kropka = sciezka.lastIndexOf(QLatin1Char('.'));
    const qsizetype ukosnik = sciezka.lastIndexOf(QLatin1Char('/'));
    if (kropka > ukosnik)
        return sciezka.left(kropka) + rozszerzenie;
    return sciezka + rozszerzenie;
}

QString DomyslnyKatalogDetali()
{
    if (MiejsceDanych() == mdFolderyUzytkownika)
        return ZUkosnikiem(QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)))
               + QStringLiteral("MERVO/");
    return FolderProgramu() + FOLDER_DETALI + QLatin1Char('/');
}

QString ProjektMERVO(const QString &Plik)
{
    if (Plik.isEmpty())
        return QString();
    // Extensions are matched without regard to letter case, as on Windows:
    // a project "X.MERVO" is that project, not a new empty "X.mervo".
    const QFileInfo plik(Plik);
    const QString rozsz = QLatin1Char('.') + plik.suffix().toLower();
    if (rozsz == ROZSZ_PROJEKTU && plik.isFile())
        return Plik;
    const QString kandydat = ZmienRozszerzenie(Plik, ROZSZ_PROJEKTU);
    if (!QFileInfo::exists(kandydat)) {
        const QString stary =
            rozsz == ROZSZ_PROJEKTU_STARE && plik.isFile() ? Plik : ZmienRozszerzenie(Plik, ROZSZ_PROJEKTU_STARE);
        if (QFileInfo(stary).isFile()) {
            if (!QFile::rename(stary, kandydat))
                return stary;
            UtrwalNazwe(kandydat);
        }
    }
    return kandydat;
}

QString ZnajdzRysunek(const QString &PlikProjektu, const QString &ZapisanaNazwa)
{
    if (PlikProjektu.isEmpty())
        return QString();
    // "RYSUNEK" names a file in the project's folder: a name carrying
    // folders or ".." from a file made elsewhere must not lead outside it.
    const QString nazwa = TylkoNazwaPliku(ZapisanaNazwa);
    if (!nazwa.isEmpty()) {
        const QString p = FolderPliku(PlikProjektu) + nazwa;
        if (QFileInfo(p).isFile())
            return p;
    }
    for (const char *rozsz : {".jpg", ".jpeg", ".pdf"}) {
        const QString p = ZmienRozszerzenie(PlikProjektu, QLatin1String(rozsz));
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}

QString ZnajdzRysunekProjektu(const QString &PlikProjektu, int &Strona)
{
    Strona = 1;
    if (PlikProjektu.isEmpty())
        return QString();
    QString nazwa;
    try {
        const TPlikIni ini(PlikProjektu);
        nazwa = ini.CzytajTekst(QStringLiteral("MAIN"), QStringLiteral("RYSUNEK")).trimmed();
        Strona = ini.CzytajCalkowita(QStringLiteral("MAIN"), QStringLiteral("STRONA"), 1);
    } catch (...) {
    }
    if (Strona < 1)
        Strona = 1;
    return ZnajdzRysunek(PlikProjektu, nazwa);
}

namespace {
struct TFolderPomiarow {
    QString Projekt, Folder;
};
TFolderPomiarow &FolderOtwartego()
{
    static TFolderPomiarow f;
    return f;
}

QString ZnajdzFolderPomiarow(const QString &PlikIni)
{
    const QString baza = FolderPliku(PlikIni);
    const QString wynik = baza + FOLDER_POMIAROW + QLatin1Char('/');
    if (QFileInfo(wynik).isDir())
        return wynik;
    for (const QString &stary : STARE_FOLDERY_POMIAROW)
        if (QFileInfo(baza + stary).isDir())
            return baza + stary + QLatin1Char('/');
    return wynik;
}
} // namespace

QString FolderPomiarowProjektu(const QString &PlikIni)
{
    const TFolderPomiarow &f = FolderOtwartego();
    return !PlikIni.isEmpty() && PlikIni == f.Projekt ? f.Folder : ZnajdzFolderPomiarow(PlikIni);
}

void UstalFolderPomiarow(const QString &PlikIni)
{
    FolderOtwartego() = {PlikIni, PlikIni.isEmpty() ? QString() : ZnajdzFolderPomiarow(PlikIni)};
}

QString NaprawSciezkeProjektu(const QString &S)
{
    if (S.isEmpty() || QFileInfo::exists(S))
        return S;
    const QString wzor = QLatin1Char('/') + FOLDER_DETALI + QLatin1Char('/');
    const qsizetype i = S.indexOf(wzor, 0, Qt::CaseInsensitive);
    if (i >= 0 && !KatalogDetali.isEmpty()) {
        const QString p = ZUkosnikiem(KatalogDetali) + S.mid(i + wzor.size());
        if (QFileInfo::exists(p))
            return p;
    }
    return S;
}

void DodajOstatniProjekt(const QString &PlikIni)
{
    if (PlikIni.isEmpty())
        return;
    // The ".ini" and ".mervo" paths of one project count as one entry.
    const QString bez = ZmienRozszerzenie(PlikIni, QString());
    for (qsizetype i = OstatnieProjekty.size() - 1; i >= 0; --i)
        if (ZmienRozszerzenie(OstatnieProjekty[i], QString()).compare(bez, Qt::CaseInsensitive) == 0)
            OstatnieProjekty.removeAt(i);
    OstatnieProjekty.prepend(PlikIni);
    while (OstatnieProjekty.size() > MAX_OSTATNICH)
        OstatnieProjekty.removeLast();
    ZapiszKonfiguracje();
}

QString BezpiecznaNazwaPliku(const QString &S)
{
    QString t = S.trimmed();
    const QString zakazane = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : t)
        if (zakazane.contains(c) || c.unicode() < 0x20) // control characters are refused by Windows too
            c = QLatin1Char('_');
    // Windows drops trailing blanks and full stops from names.
    while (t.endsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

bool KopiujPlik(const QString &Zrodlo, const QString &Cel)
{
    return ProbujWielokrotnie([&](QString *blad) {
        QFile z(Zrodlo);
        if (!z.open(QIODevice::ReadOnly)) {
            *blad = z.errorString();
            return false;
        }
        const QByteArray dane = z.readAll();
        if (z.error() != QFileDevice::NoError) {
            *blad = z.errorString();
            return false;
        }
        return ZapiszAtomowo(Cel, dane, blad);
    }, nullptr, true);
}

bool ZapiszTekst(const QString &Plik, const QString &Tekst, QString *Blad)
{
    QByteArray dane("\xEF\xBB\xBF");
    dane += Tekst.toUtf8();
    return ZapiszZPonowieniami(Plik, dane, Blad, true);
}
