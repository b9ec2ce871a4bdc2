#pragma once
// The station's local results database (SQLite, one file in the local data
// folder, never on a share). The result files stay the record of every
// part: the database indexes them (header and rows), remembers which files
// this station wrote, and keeps the queue of results still to be sent to
// the server. It can always be rebuilt from the files.
//
// One TBazaWynikow is one connection, used on the thread that made it.
#include "archive/WynikiCzesci.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One indexed result file.
struct TRekordWyniku {
    QString Id;        // uuid of the file, kept across rewrites
    QString Sciezka;   // full path
    QString Plik;      // file name without its folder
    qint64 Wersja = 0; // grows with every rewrite seen (queue entries carry it)
    TWynikCzesci W;    // header and rows as read from the file
};

class TBazaWynikow
{
public:
    // Opens (creating when missing) the database file. A damaged file is
    // moved aside and a new one is made (Nowa() then tells so).
    explicit TBazaWynikow(const QString &Plik);
    ~TBazaWynikow();
    TBazaWynikow(const TBazaWynikow &) = delete;
    TBazaWynikow &operator=(const TBazaWynikow &) = delete;

    bool Otwarta() const;
    QString Blad() const;
    QString Plik() const { return FPlik; }
    // The file was missing or damaged when opened: it starts empty.
    bool Nowa() const { return FNowa; }

    // A file this station wrote (it goes to the server). Cheap: one small
    // insert into a file only the main thread writes, so it never waits
    // for another connection's long update.
    bool OznaczWlasny(const QString &Sciezka);
    // Reads the file and stores its header and rows; a file of this station
    // joins the send queue. A missing file removes its record.
    bool Zapisz(const QString &Sciezka);

    // Archive keys of a folder ("yyyymmddhhnnss|verdict|path", sorted as
    // the archive keeps them) when the database is in step with it: the
    // same file names, sizes and modification times. False otherwise;
    // `Roznice` then tells how many files differ (-1: not known).
    bool KluczeFolderu(const QString &Folder, QStringList &Klucze, int *Roznice = nullptr);
    // The keys the database holds for a folder, sorted, with no look at
    // its files: only the folder's own stamp is read. `Pewne` when the
    // folder has not changed since its records were last found in step
    // with it. False when they never were (or the folder is gone).
    bool KluczeZBazy(const QString &Folder, QStringList &Klucze, bool &Pewne);
    // Brings a folder in step: new and changed files are read, vanished
    // ones removed. Returns how many records changed; -1 on error.
    int Uzgodnij(const QString &Folder);
    // Every folder with records.
    QStringList Foldery();
    // Empties the index and reads the given folders again. What this
    // station wrote is kept and queued again (the server takes a result
    // sent twice as the same row).
    bool Odbuduj(const QStringList &Foldery);

    // Indexed result files.
    int LiczbaWynikow();

    // ---- Send queue ----
    int IleCzeka();
    // At most Najwiecej waiting results, oldest first.
    QVector<TRekordWyniku> DoWyslania(int Najwiecej);
    // Sent: leaves the queue unless it was rewritten (a newer Wersja) since.
    bool Wyslano(const QString &Id, qint64 Wersja);

private:
    QString FPlik, FPolaczenie, FBlad;
    bool FNowa = false;
};

// Where the station's database lives: FolderDanychLokalnych() + "wyniki.sqlite".
QString PlikBazyWynikow();
// The folder's own stamp (device, inode, modification time): making,
// renaming or removing a file in it changes it. Empty when it is no folder.
// `Swiezy` when the folder changed in the last moments, so a change in the
// same tick could still follow unseen.
QString StempelFolderu(const QString &Folder, bool *Swiezy = nullptr);
// Its companion holding the station's own files: "wyniki-wlasne.sqlite".
QString PlikWlasnych(const QString &PlikBazy);
