#include "project/BlokadaPliku.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace {
// A save holds the lock for milliseconds; a lock this old was left by a
// station that stopped (on another computer its process cannot be asked).
constexpr int WIEK_PORZUCONEJ_BLOKADY_MS = 10000;
constexpr int CZEKANIE_NA_BLOKADE_MS = 3000;
// A writer puts its owner into the lock file right after creating it; one
// still empty (or unreadable) after this long was killed in between. On
// another station the file's time comes from another clock, hence not less.
constexpr int CZAS_NA_WPISANIE_WLASCICIELA_MS = 1500;
constexpr int PRZERWA_MIEDZY_PROBAMI_MS = 20;

QString PlikUsuwaniaBlokady(const QString &blokada)
{
    // The name Qt's lock uses while it takes a stale lock away.
    return blokada + QStringLiteral(".rmlock");
}

// A lock file no writer will ever finish: no owner in it, and older than
// the moment its writer needs to put one in. One that names its owner is
// judged by Qt's lock (a dead process on this host, or its age).
bool BezWlasciciela(const QString &blokada)
{
    const QFileInfo info(blokada);
    if (!info.exists())
        return false;
    qint64 pid = 0;
    QString host, program;
    if (QLockFile(blokada).getLockInfo(&pid, &host, &program))
        return false;
    const qint64 wiek = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return wiek > CZAS_NA_WPISANIE_WLASCICIELA_MS;
}

// Takes away a lock (or the lock of its removal) left by a writer killed
// before it wrote its owner; true when one went. Qt's lock would wait for
// such a file to reach the age of an abandoned lock, failing every save
// until then.
bool UsunBezWlasciciela(const QString &blokada)
{
    const QString usuwanie = PlikUsuwaniaBlokady(blokada);
    // Held only while a stale lock is removed: nobody is ever inside it long.
    if (BezWlasciciela(usuwanie) && QFile::remove(usuwanie))
        return true;
    if (!BezWlasciciela(blokada))
        return false;
    // The same guard Qt's lock takes, so that two stations never both remove
    // a lock (the second one the lock the first has just made).
    QLockFile straz(usuwanie);
    if (!straz.tryLock(0))
        return false;
    return BezWlasciciela(blokada) && QFile::remove(blokada);
}
} // namespace

QString PlikBlokady(const QString &plik)
{
    return plik + QStringLiteral(".lock");
}

TBlokadaPliku::TBlokadaPliku(const QString &plik) : FPlik(std::make_unique<QLockFile>(PlikBlokady(plik)))
{
    FPlik->setStaleLockTime(WIEK_PORZUCONEJ_BLOKADY_MS);
    const QString blokada = PlikBlokady(plik);
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        if (FPlik->tryLock(0)) {
            FZalozona = true;
            return;
        }
        if (FPlik->error() != QLockFile::LockFailedError)
            return;
        if (UsunBezWlasciciela(blokada))
            continue;
        if (czas.elapsed() >= CZEKANIE_NA_BLOKADE_MS)
            return;
        QThread::msleep(PRZERWA_MIEDZY_PROBAMI_MS);
    }
}

TBlokadaPliku::~TBlokadaPliku()
{
    if (FZalozona)
        FPlik->unlock();
}

bool CzytajPlikWspolny(const QString &plik, QByteArray *dane, QString *blad)
{
    dane->clear();
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!QFileInfo(plik).isFile())
            return true;
        if (blad)
            *blad = f.errorString();
        return false;
    }
    *dane = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (blad)
            *blad = f.errorString();
        return false;
    }
    return true;
}

QByteArray OdciskTresci(const QByteArray &dane)
{
    return QCryptographicHash::hash(dane, QCryptographicHash::Sha1);
}
