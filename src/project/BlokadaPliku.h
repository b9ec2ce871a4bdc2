#pragma once
// A lock file beside a file that several stations (or windows) rewrite: held
// while one of them re-reads the file and writes its change over it.
#include <QString>

#include <memory>

class QLockFile;

class TBlokadaPliku {
public:
    // Waits a moment for the lock. A lock left by a station that died is
    // taken over; one that cannot be made at all (a read-only folder) is
    // gone without: the save itself must not fail for it.
    explicit TBlokadaPliku(const QString &plik);
    ~TBlokadaPliku();
    TBlokadaPliku(const TBlokadaPliku &) = delete;
    TBlokadaPliku &operator=(const TBlokadaPliku &) = delete;
    bool Zalozona() const { return FZalozona; }

private:
    std::unique_ptr<QLockFile> FPlik;
    bool FZalozona = false;
};

// The lock file's name for `plik`.
QString PlikBlokady(const QString &plik);

// Reads a whole file; false (with the reason) when it exists but cannot be
// read. A missing file reads as empty.
bool CzytajPlikWspolny(const QString &plik, QByteArray *dane, QString *blad);
// A short fingerprint of a file's content: tells whether another station
// wrote it since.
QByteArray OdciskTresci(const QByteArray &dane);
