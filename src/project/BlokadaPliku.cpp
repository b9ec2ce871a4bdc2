#include "project/BlokadaPliku.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {
// A save holds the lock for milliseconds; a lock this old was left by a
// station that stopped (on another computer its process cannot be asked).
constexpr int WIEK_PORZUCONEJ_BLOKADY_MS = 10000;
constexpr int CZEKANIE_NA_BLOKADE_MS = 3000;
} // namespace

QString PlikBlokady(const QString &plik)
{
    return plik + QStringLiteral(".lock");
}

TBlokadaPliku::TBlokadaPliku(const QString &plik) : FPlik(std::make_unique<QLockFile>(PlikBlokady(plik)))
{
    FPlik->setStaleLockTime(WIEK_PORZUCONEJ_BLOKADY_MS);
    FZalozona = FPlik->tryLock(CZEKANIE_NA_BLOKADE_MS);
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
