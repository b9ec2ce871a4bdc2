#pragma once
// Stores the result files of measured parts on a thread of its own, so that
// a slow or vanished share never holds up a reading. A version the share
// does not take within a short bound is kept durable on the station's own
// disk (the waiting results) and goes to its folder when the share is back;
// what waits is replayed by the next writer, after a crash too.
#include "project/SystemPlikow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One version of a part's result file.
struct TZapisWyniku {
    QString Klucz;  // the part's file as the window knows it; empty: a part never stored
    QString Folder; // its results folder, with a trailing "/"
    QString Detal;  // the part's name, for the file's name
    QDateTime Czas; // the part's first-save time, for the file's name
    QByteArray Dane;
};

enum TStanZapisuWyniku {
    szwWFolderze,      // in its results folder
    szwBladFolderu,    // the share answered: the results folder could not be made
    szwBladZapisu,     // the share answered: the file was refused after all attempts
    szwNaStanowisku,   // durable among the station's waiting results
    szwBladStanowiska, // neither the share nor the station's disk took it
    szwNieosiagalny    // (the writer's own) the share has gone away
};

struct TOdpowiedzPisarza {
    TStanZapisuWyniku Stan = szwBladZapisu;
    QString Plik;        // the part's file: its name in the folder, or the one it is meant to get
    QString Oczekujacy;  // its copy among the waiting results (szwNaStanowisku)
    int Czekajace = 0;   // parts waiting for their folder
    // Kept on the station because its folder answers slower than the bound
    // (not because it is away).
    bool Wolny = false;
};

class TPisarzWynikow {
public:
    // `FolderOczekujacych`: where waiting results are kept (with a trailing
    // "/"); what it holds is sent at once. `Powiadom` hears, on the thread
    // that makes the writer, of every file that reached its folder from there.
    explicit TPisarzWynikow(const QString &FolderOczekujacych, std::function<void(const QString &Plik)> Powiadom = {});
    // Stops the thread, waiting for it at most 2 s (a call hanging on a
    // share is left behind); the waiting results stay for the next writer.
    ~TPisarzWynikow();
    TPisarzWynikow(const TPisarzWynikow &) = delete;
    TPisarzWynikow &operator=(const TPisarzWynikow &) = delete;

    // Hands a version over and waits at most `CzekajMs` for the share (not
    // at all while the part's folder is known to be away); what the share
    // has not taken by then is stored among the waiting results.
    TOdpowiedzPisarza Zapisz(const TZapisWyniku &Zapis, int CzekajMs);
    // Parts waiting for their folder.
    int Czekajace() const;
    // How many saves waited for the share at all (the rest went straight to
    // the station's copy: a folder away, or answering slower than the bound).
    int CzekaniaNaUdzial() const;
    QString FolderOczekujacych() const;
    // The pauses between probes of an absent share: the first, doubled up to
    // the longest (tests shorten them).
    void UstawOdstepySondy(int PierwszyMs, int NajdluzszyMs);
    // Until nothing waits, at most `ms`; true when nothing does.
    bool ZaczekajNaOproznienie(int ms) const;

    struct TStan;

private:
    std::shared_ptr<TStan> S;
};

// The station's waiting results for one results folder, as the archive,
// the statistics and the results database list them beside the folder's
// files: the copies' paths (read with DaneOczekujacegoWyniku), and the
// folder's files they stand in for (the station's own older version of a
// part waiting anew; clean paths). One already in its folder byte for byte
// is not among them, so that no result is listed twice.
struct TOczekujaceFolderu {
    QStringList Kopie, Zastapione;
};
TOczekujaceFolderu OczekujaceFolderu(const QString &FolderPomiarow);
// Whether `Plik` is a waiting copy (by its name; nothing is read).
bool JestOczekujacymWynikiem(const QString &Plik);
// The result file a waiting copy carries; false when `Tekst` is none.
bool DaneOczekujacegoWyniku(const QByteArray &Tekst, QByteArray *Dane);

// "✓ Zapisany na stanowisku – folder części niedostępny, 2 wyniki czekają";
// `Wolny`: the folder answers, only slowly ("… odpowiada wolno, …").
QString TekstZapisuNaStanowisku(int Czekajace, bool Wolny = false);

// What the status line says once the waiting parts changed in the
// background: the new count, or that all are in their folders; empty when
// `Biezacy` (what it says now) is not about waiting parts.
QString TekstPoZmianieOczekujacych(const QString &Biezacy, int Czekajace);
// Told (on the GUI thread, while `Kontekst` lives) how many parts still wait
// after some reached their folders in the background.
void UstawPoZmianieOczekujacych(QObject *Kontekst, std::function<void(int Czekajace)> Powiadom);

// What became of a part the window left waiting: in its folder (`BezPrzerwy`:
// on the first attempt, the share only slow), or refused after all attempts
// (`Blad`: the system's words) and still waiting on the station.
struct TLosCzesci {
    QString Klucz, Plik, Blad;
    TStanZapisuWyniku Stan = szwWFolderze;
    bool BezPrzerwy = false;
    int Czekajace = 0; // parts still waiting after this one
};
// Told on the GUI thread, while `Kontekst` lives.
void UstawPoLosieCzesci(QObject *Kontekst, std::function<void(const TLosCzesci &)> Powiadom);

// How long a reading waits for the share: CzasOdpowiedziUdzialu() in
// project/SystemPlikow.h (project edits wait no longer).

// The program's writer, its waiting results in the local data folder; made
// on first use and again when that folder changes (tests). Started at
// start-up so that what waits from the last run goes out at once.
TPisarzWynikow &PisarzWynikow();
void UruchomPisarzaWynikow();
void ZatrzymajPisarzaWynikow();
// A writer the tests made; nullptr returns to the program's.
void UstawPisarzaWynikow(TPisarzWynikow *Pisarz);
