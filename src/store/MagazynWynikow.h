#pragma once
// The station's results database while the program runs: one worker
// thread owns the writing connection, so a reading never waits on it. The
// result file is written first (as always), then the worker indexes it; a
// stop between the two is caught up at the next start, when the worker
// brings every known folder in step with its files.
//
// The program starts it after its window shows; tests and tools leave it
// off unless they start it.
#include "traceability/IdentyfikacjaCzesci.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TMagazynWynikow : public QObject
{
    Q_OBJECT
public:
    // Null while the store is off.
    static TMagazynWynikow *Instancja();

signals:
    // What the status line says of the server; empty: nothing to say.
    void StatusSerwera(const QString &Tekst, bool Blad);
};

// Starts the worker on the database file (empty: PlikBazyWynikow()) and
// asks every saved result file to be indexed from now on; with a server
// set up, the sender too.
void UruchomMagazynWynikow(const QString &PlikBazy = QString());
// The server settings changed: the sender starts anew with them (or stops
// when no server is set).
void ZastosujUstawieniaSerwera();
// Waits for the work in hand and closes the database.
void ZatrzymajMagazynWynikow();
bool MagazynWynikowWlaczony();
// The database file of the running store; empty while it is off.
QString PlikMagazynuWynikow();

// Archive keys of a folder from the database when it is in step with the
// files; a few changed files are caught up first (waiting a short while at
// most). False: the caller reads the files (the folder is then brought in
// step in the background for the next time).
// Given `Sprawdzic`, a folder checked before but changed since is listed
// from the database at once and `*Sprawdzic` set: the caller then has it
// checked with UzgodnijWTle and lists it again with the keys it gives.
bool KluczeZMagazynu(const QString &Folder, QStringList &Klucze, bool *Sprawdzic = nullptr);
// Order, batch, serial, operator and machine of a folder's results (path ->
// fields, only those naming any) from the database, after KluczeZMagazynu
// listed the folder from it. False when the store cannot say.
bool IdentyfikacjeZMagazynu(const QString &Folder, QHash<QString, TIdentyfikacja> &Id);
// Brings the folder in step on the worker; then, on the main thread and
// only while `Odbiorca` lives, Gotowe(done, the folder's keys as the
// database now has them). `Odbiorca` lives on the main thread.
void UzgodnijWTle(const QString &Folder, QObject *Odbiorca, std::function<void(bool, const QStringList &)> Gotowe);

// Empties the database and reads the result files again, on the worker:
// the folders it knew and every part folder of the library. Then, on the
// main thread and only while `Odbiorca` lives, Gotowe(done, the Polish
// error, the number of result files read).
using TOdbudowano = std::function<void(bool Ok, const QString &Blad, int Ile)>;
void OdbudujBazeWynikow(QObject *Odbiorca, TOdbudowano Gotowe);

// Waits until the worker has done everything asked so far, at most
// `LimitMs` (tests). False when the time ran out.
bool ZaczekajNaMagazyn(int LimitMs = 10000);
