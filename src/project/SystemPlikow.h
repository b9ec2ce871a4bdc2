#pragma once
// The few file-system calls a crash-safe save is made of, behind one seam:
// the program uses the system's, tests put a recording or failing one in
// between. The only place with platform calls for saving.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class TSystemPlikow {
public:
    virtual ~TSystemPlikow() = default;

    // Creates a new file that must not exist yet; returns its handle, or -1
    // with the system's text in `blad`. `wzor` is a file whose permissions
    // the new one takes (empty: the defaults).
    virtual int Utworz(const QString &plik, const QString &wzor, QString *blad);
    // Opens an existing file for writing in place (no truncation).
    virtual int OtworzIstniejacy(const QString &plik, QString *blad);
    virtual bool Zapisz(int uchwyt, const QByteArray &dane, QString *blad);
    // Cuts or extends the file to `rozmiar` bytes.
    virtual bool Przytnij(int uchwyt, qint64 rozmiar, QString *blad);
    // The data reach the disk before anything that depends on them.
    virtual bool SynchronizujDane(int uchwyt, QString *blad);
    virtual bool Zamknij(int uchwyt, QString *blad);
    // Renames `z` over `na`, replacing it atomically.
    virtual bool Zamien(const QString &z, const QString &na, QString *blad);
    // Gives the file `z` the second name `na`, failing with `istnieje` set
    // when that name is taken; `nieobslugiwane` when the file system has no
    // links (the caller then reserves the name another way).
    virtual bool Dowiaz(const QString &z, const QString &na, QString *blad, bool *istnieje, bool *nieobslugiwane);
    virtual bool Usun(const QString &plik);
    // Makes the folder's entries (a rename, a link, a new file or folder in
    // it) survive a power cut.
    virtual bool SynchronizujFolder(const QString &folder, QString *blad);
    // Creates one folder (its parent exists).
    virtual bool UtworzFolder(const QString &folder, QString *blad);
    // Reads a whole file.
    virtual bool Czytaj(const QString &plik, QByteArray *dane, QString *blad);
};

// The seam in use; the system's unless a test set another.
TSystemPlikow &SystemPlikow();
// nullptr restores the system's. The caller keeps ownership.
void UstawSystemPlikow(TSystemPlikow *system);

// How long a reading (and a project edit) waits for the share before its
// part or edit is kept on the station (a share that answers at once still
// shows it in its folder; the test environment waits longer, so that a
// loaded machine does not turn a slow disk into an absent share).
constexpr int CZAS_ODPOWIEDZI_UDZIALU_MS = 25;
int CzasOdpowiedziUdzialu();
void UstawCzasOdpowiedziUdzialu(int ms);

// Reads a whole file on a thread of its own, waiting at most `ms`: 1 read,
// 0 refused (`blad` says why), -1 no answer in time (a share gone away;
// the read is left behind).
int CzytajZGranica(const QString &plik, QByteArray *dane, QString *blad, int ms);

// Runs `praca` on a thread of its own (a share gone away may hang it for
// minutes: no pool thread is held) and waits at most `ms`; false when it
// has not ended by then (it is left behind, so it owns what it touches).
// Waiting on the GUI thread, the windows go on painting after a moment;
// the user's keys and clicks wait for them.
bool WykonajZGranica(std::function<void()> praca, int ms);

// Runs `praca` on a thread of its own; the closure it returns runs on the
// GUI thread while `kontekst` lives: before this returns when the work ends
// within `odRazuMs`, else when it ends. `poGranicy` runs once (on the GUI
// thread) when no answer came in `granicaMs`; a late answer still follows.
void WTleZGranica(QObject *kontekst, std::function<std::function<void()>()> praca, int odRazuMs, int granicaMs,
                  std::function<void()> poGranicy);
