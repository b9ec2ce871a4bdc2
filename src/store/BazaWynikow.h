#pragma once
// The station's local results database (SQLite, one file in the local data
// folder, never on a share). The result files stay the record of every
// part: the database indexes them (header and rows), remembers which files
// this station wrote, and keeps the queue of results still to be sent to
// the server. It can always be rebuilt from the files.
//
// One TBazaWynikow is one connection, used on the thread that made it.
#include "archive/WynikiCzesci.h"

#include <QHash>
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
    // Opens (creating when missing) the database file and its companion of
    // the station's own files. A damaged file is moved aside and a new one
    // is made (Nowa() then tells so of the index, Uwaga() of the companion).
    // `CzekanieMs`: how long a statement waits for another connection;
    // `CzekanieOtwarciaMs` (negative: the same) how long the opening does.
    explicit TBazaWynikow(const QString &Plik, int CzekanieMs = 10000, int CzekanieOtwarciaMs = -1);
    ~TBazaWynikow();
    TBazaWynikow(const TBazaWynikow &) = delete;
    TBazaWynikow &operator=(const TBazaWynikow &) = delete;

    // The index is open.
    bool Otwarta() const;
    // The index could not be opened (held by another program, say): tries
    // again. The marks of own files never wait for it.
    bool OtworzIndeks();
    // The companion of own files is open.
    bool WlasneOtwarte() const;
    QString Blad() const;
    // What the user is told once: the damaged companion set aside, and how
    // many marks it still gave. Empty: nothing to tell.
    QString Uwaga() const { return FUwaga; }
    // The connection the marks are written on (tests look at its settings).
    QString PolaczenieWlasnych() const { return FPolaczenieWlasnych; }
    QString Plik() const { return FPlik; }
    // The file was missing or damaged when opened: it starts empty.
    bool Nowa() const { return FNowa; }

    // A file this station wrote (it goes to the server). Durable when it
    // returns true (a synced commit), so it comes before the save is shown
    // as done. Cheap: one small insert into a file of its own that no long
    // update holds, and it needs no index.
    bool OznaczWlasny(const QString &Sciezka);
    // Brings the companion and the index's copy of it together: marks the
    // companion lost (made anew after damage) come back from the index,
    // and own files the index never took as own are queued. Returns how
    // many marks came back; -1 on error.
    int UzgodnijWlasne();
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
    // Order, batch, serial, operator and machine of the folder's records
    // that name any (path -> fields), as last indexed.
    bool IdentyfikacjeFolderu(const QString &Folder, QHash<QString, TIdentyfikacja> &Id);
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
    bool OtworzWlasne();
    bool Oznacz(const QStringList &Sciezki);

    QString FPlik, FPolaczenie, FPolaczenieWlasnych, FBlad, FUwaga;
    int FCzekanie, FCzekanieOtwarcia;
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
