/*
 * Names and sweeps the temporary files of saves, and overwrites existing files in place under
 * cover of a redo copy. An in-place write keeps a fixed order: the copy goes to the redo folder,
 * the target is overwritten and synced, then the copy is removed. A copy still present at the next
 * start is replayed by DokonczPrzerwaneZapisy through the same NadpiszIstniejacy. Both look in
 * FolderPonowien, so a different folder has to be set before either runs.
 */
#include "project/PlikiTymczasowe.h"

#include "project/SystemPlikow.h"
#include "project/ZapisBezpieczny.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {
// Written by NazwaTymczasowa and matched by JestPlikiemTymczasowym; after a change here, leftovers
// with the old marker are no longer recognised or removed.
const QString ZNACZNIK = QStringLiteral(".mervo-tmp-");
constexpr int DLUGOSC_PRZYROSTKA = 6;
// Names longer than this many bytes are refused by most file systems.
constexpr int NAJDLUZSZA_NAZWA = 255;

// A copy is this line, the target's absolute path, a newline and the new bytes. Replay deletes
// copies that start differently, so changing the text discards writes still waiting to be
// finished.
const QByteArray NAGLOWEK_KOPII = "MERVO-PONOWIENIE 1\n";
const QString ROZSZ_KOPII = QStringLiteral(".ponow");

// ASCII only, matching the alphabet of NazwaTymczasowa; QChar::isLetterOrNumber would also accept
// letters such as "ł".
bool ZnakPrzyrostka(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

QString &FolderUstawiony()
{
    static QString folder;
    return folder;
}

// When each folder was last cleaned: a folder of thousands of results is
// not listed on every save.
QHash<QString, qint64> &OstatnieSprzatanie()
{
    static QHash<QString, qint64> czasy;
    return czasy;
}
QMutex &ZamekSprzatania()
{
    static QMutex m;
    return m;
}

// Hashing the absolute path gives a flat name of fixed length for a target at any depth, and the
// same path maps to the same copy, so a repeated write replaces it.
QString PlikKopii(const QString &plik)
{
    const QString sciezka = QFileInfo(plik).absoluteFilePath();
    return FolderPonowien() + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(sciezka.toUtf8(), QCryptographicHash::Sha1).toHex())
        + ROZSZ_KOPII;
}

// Writes, cuts to size and syncs an existing file in place.
bool NadpiszIstniejacy(const QString &plik, const QByteArray &dane, QString *blad)
{
    TSystemPlikow &sys = SystemPlikow();
    const int u = sys.OtworzIstniejacy(plik, blad);
    if (u < 0)
        return false;
    // The cut follows the write so that no old tail survives: 100 bytes over a file of 150 end at
    // 100. The first failing step stops the chain.
    const bool ok = sys.Zapisz(u, dane, blad) && sys.Przytnij(u, dane.size(), blad) && sys.SynchronizujDane(u, blad);
    // The handle is closed even after a failure, but then without `blad`, so that a second error
    // cannot replace the first reason.
    return sys.Zamknij(u, ok ? blad : nullptr) && ok;
}
} // namespace

QString NazwaTymczasowa(const QString &cel)
{
    QString przedrostek = cel;
    const int zapas = int(ZNACZNIK.size()) + DLUGOSC_PRZYROSTKA;
    // The limit counts encoded bytes, not characters. Marker and suffix take 11 + 6 = 17, leaving
    // 238: an ASCII name of 250 characters loses its last 12.
    while (!przedrostek.isEmpty() && QFile::encodeName(przedrostek).size() + zapas > NAJDLUZSZA_NAZWA)
        przedrostek.chop(1);
    static const char znaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString przyrostek;
    // `sizeof` counts the closing zero and `bounded` excludes its limit, so the index runs from 0
    // to 61.
    for (int i = 0; i < DLUGOSC_PRZYROSTKA; ++i)
        przyrostek += QLatin1Char(znaki[QRandomGenerator::global()->bounded(int(sizeof znaki) - 1)]);
    return przedrostek + ZNACZNIK + przyrostek;
}

bool JestPlikiemTymczasowym(const QString &nazwa)
{
    // "x.csv.mervo-tmp-Ab3dE9" has 22 characters, so the marker must start at 5. Shorter names
    // give zero or less and return before `sliced`, which needs a valid range.
    const qsizetype poczatek = nazwa.size() - DLUGOSC_PRZYROSTKA - ZNACZNIK.size();
    if (poczatek < 1 || QStringView(nazwa).sliced(poczatek, ZNACZNIK.size()) != ZNACZNIK)
        return false;
    for (qsizetype i = nazwa.size() - DLUGOSC_PRZYROSTKA; i < nazwa.size(); ++i)
        if (!ZnakPrzyrostka(nazwa[i]))
            return false;
    return true;
}

int UsunPozostalosciZapisu(const QString &folder)
{
    const QString klucz = QDir::cleanPath(folder);
    const qint64 teraz = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker zamek(&ZamekSprzatania());
        const auto it = OstatnieSprzatanie().constFind(klucz);
        // A negative difference means the clock was set back; without that check the folder would
        // go unswept until the clock caught up.
        if (it != OstatnieSprzatanie().cend() && teraz - it.value() >= 0 && teraz - it.value() < WIEK_POZOSTALOSCI_MS)
            return 0;
        // Noted under the lock before the listing starts, so a second thread skips this folder
        // while the lock is already free for others.
        OstatnieSprzatanie().insert(klucz, teraz);
    }
    int usuniete = 0;
    QDirIterator it(folder, {QStringLiteral("*") + ZNACZNIK + QStringLiteral("*")},
                    QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (!JestPlikiemTymczasowym(it.fileName()))
            continue;
        // A younger one may be another writer's save in flight.
        const QDateTime zmiana = it.fileInfo().lastModified();
        // A modification time in the future gives a negative age and counts as too young.
        if (!zmiana.isValid() || zmiana.msecsTo(QDateTime::currentDateTime()) < WIEK_POZOSTALOSCI_MS)
            continue;
        if (SystemPlikow().Usun(it.filePath()))
            ++usuniete;
    }
    return usuniete;
}

bool ZapiszWMiejscu(const QString &plik, const QByteArray &dane, QString *blad)
{
    const QString folder = FolderPonowien();
    if (folder.isEmpty()) {
        if (blad)
            *blad = QStringLiteral("folder jest tylko do odczytu, a nie ma gdzie zapisać kopii zabezpieczającej");
        return false;
    }
    // First the redo copy, synced: a crash in the middle of the in-place
    // write is repaired from it at the next start.
    const QByteArray kopia = NAGLOWEK_KOPII + QFileInfo(plik).absoluteFilePath().toUtf8() + '\n' + dane;
    const QString plikKopii = PlikKopii(plik);
    QString bladKopii;
    // The target stays untouched until both steps succeed; from then on the new text can be
    // recovered from the copy.
    if (!UtworzFolderTrwale(folder, &bladKopii) || !ZapiszAtomowo(plikKopii, kopia, &bladKopii)) {
        if (blad)
            *blad = QStringLiteral("folder jest tylko do odczytu, a kopii zabezpieczającej nie można zapisać w ")
                + folder + QStringLiteral(": ") + bladKopii;
        return false;
    }
    if (!NadpiszIstniejacy(plik, dane, blad))
        return false; // the copy stays: the next start finishes the write
    // Reached only once the target is synced; removing the copy earlier could leave a half-written
    // target with nothing to repair it from.
    SystemPlikow().Usun(plikKopii);
    SystemPlikow().SynchronizujFolder(folder, nullptr);
    return true;
}

int DokonczPrzerwaneZapisy()
{
    const QString folder = FolderPonowien();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    int zapisane = 0;
    QDirIterator it(folder, {QStringLiteral("*") + ROZSZ_KOPII}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString plikKopii = it.next();
        QFile f(plikKopii);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray tresc = f.readAll();
        f.close();
        // The search starts past the header, whose own newline would otherwise be taken for the
        // end of the path. Later newlines belong to the data.
        const qsizetype koniecSciezki = tresc.indexOf('\n', NAGLOWEK_KOPII.size());
        if (!tresc.startsWith(NAGLOWEK_KOPII) || koniecSciezki < 0) {
            SystemPlikow().Usun(plikKopii); // not a copy this program can use
            continue;
        }
        const QString cel = QString::fromUtf8(tresc.mid(NAGLOWEK_KOPII.size(), koniecSciezki - NAGLOWEK_KOPII.size()));
        // A target gone since (removed or renamed by the user) is not brought back.
        if (QFileInfo(cel).isFile()) {
            if (!NadpiszIstniejacy(cel, tresc.mid(koniecSciezki + 1), nullptr))
                continue; // tried again at the next start
            ++zapisane;
        }
        // Also reached when the target is gone, so its copy is not examined again at each start.
        SystemPlikow().Usun(plikKopii);
    }
    SystemPlikow().SynchronizujFolder(folder, nullptr);
    return zapisane;
}

void UstawFolderPonowien(const QString &folder)
{
    FolderUstawiony() = folder;
}

QString FolderPonowien()
{
    if (!FolderUstawiony().isEmpty())
        return FolderUstawiony();
    const QString dane = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return dane.isEmpty() ? QString() : dane + QStringLiteral("/ponowienia");
}
