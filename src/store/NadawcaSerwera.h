#pragma once
// Sends the station's queued results to the central server on a thread of
// its own: the GUI never waits on the network. While the server cannot be
// reached it tries again, more and more rarely but at least every 10 s;
// a new result wakes it at once. The status line gets its state as text.
// A renamed part takes its rows on the server along (told by the project
// lifecycle; kept in a file until the server has done it, so a server down
// at the time loses nothing).
// A result the server refuses for good is set aside (kept in the queue,
// counted, told) and the queue goes on; it is tried again with new
// settings, a new schema, a new start or on demand.
#include "store/SerwerWynikow.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class QTimer;

class TNadawcaSerwera : public QObject
{
    Q_OBJECT
public:
    // `PlikBazy`: the station's local database, opened anew on the thread.
    TNadawcaSerwera(const TUstawieniaSerwera &U, const QString &PlikBazy, QObject *Rodzic = nullptr);
    // Stops the thread (bounded, see Zatrzymaj).
    ~TNadawcaSerwera() override;

    void Start();
    // A new result is in the queue: try now. Any thread.
    void Obudz();
    // Asks the thread to end and waits for it, at most LimitZatrzymaniaMs:
    // a statement running is cancelled, and a server that does not answer
    // even that is left to the thread, which ends on its own without
    // touching anything more (what it was sending is sent at the next
    // start). Any thread but its own.
    void Zatrzymaj();
    // The last status sent. Any thread.
    QString Stan() const;
    // Results sent since the start. Any thread.
    int Wyslane() const;
    // What the object and its thread share (the thread may outlive it).
    struct TWspolne;

    // Results set aside as refused by the server. Any thread.
    int Odrzucone() const;
    // The refused results are tried again. Any thread.
    void PonowOdrzucone();

    // The longest pause between tries, ms (tests shorten it).
    int MaksPrzerwa = 10000;
    // The shortest one.
    int MinPrzerwa = 250;
    // How many results one pass takes from the queue.
    int Paczka = 100;
    // The server gives up a statement after this long, and the status
    // stops saying "połączono" once a statement has waited so long.
    int LimitZapytaniaMs = 30000;
    // How long Zatrzymaj waits for the thread.
    int LimitZatrzymaniaMs = 1000;

signals:
    // "serwer: połączono", "serwer niedostępny – N wyników czeka" (the count in its Polish form),
    // "serwer nie odpowiada – N wyników czeka", "serwer odrzucił N wynik…:
    // <powód>" or the error in Polish. Sent from the thread (or the
    // owner's, for a server that stopped answering): queued to receivers.
    void Status(const QString &Tekst);
    // A pass sent `Ile` results.
    void WyslanoWyniki(int Ile);

private:
    void Pilnuj();

    TUstawieniaSerwera FU;
    QString FPlikBazy;
    QThread *FWatek = nullptr;
    int FZatrzymanie = 0; // its stop among the program's workers
    QTimer *FStraz = nullptr;
    // Shared with the thread, which may outlive this object.
    std::shared_ptr<TWspolne> FW;
};

// Every sender running tries its refused results again (the settings
// window's check of the connection asks for it).
void PonowOdrzuconeWyniki();

// Where the renames of parts wait until the server has carried them out:
// beside the station's database.
QString PlikZmianNazw(const QString &PlikBazy);

// "1 wynik", "2 wyniki", "5 wyników".
QString LiczbaWynikow(int N);
