#pragma once
// Crash-safe writing with the retries that cloud sync and antivirus need.
#include <QByteArray>
#include <QString>
#include <functional>

constexpr int LICZBA_PROB = 20;
constexpr int ODSTEP_PROB = 250; // ms

// One attempt: the data go to a temporary file beside the target and are
// synced, the file replaces the target atomically, and the folder is synced
// so that the replace survives a power cut. Missing folders of the path are
// created (and their parents synced). On failure `blad` gets the reason and
// the old file is untouched. Only when no temporary file can be created (a
// folder the user may not write) is an existing file written in place,
// through a redo copy (ZapiszWMiejscu).
bool ZapiszAtomowo(const QString &plik, const QByteArray &dane, QString *blad = nullptr);

// One attempt at storing a new file under a name nobody has: as
// ZapiszAtomowo, but the file is published only if the name is still free,
// so that two stations never overwrite each other's file. When it is taken,
// false with `zajety` set.
bool UtworzAtomowo(const QString &plik, const QByteArray &dane, QString *blad, bool *zajety);

// Creates the folder and its missing parents, syncing each new folder's
// parent, so that a file stored in it counts as stored after a power cut.
bool UtworzFolderTrwale(const QString &folder, QString *blad = nullptr);

// Makes a rename that published `sciezka` (a file or folder) survive a
// power cut: syncs the folder that holds it.
bool UtrwalNazwe(const QString &sciezka);

// Runs `proba` up to LICZBA_PROB times, ODSTEP_PROB ms apart. Returns true
// on success; otherwise false with the last attempt's error in `blad`.
// With `pauzaPoOstatniej` the last failed attempt is followed by a pause too
// (the library's file services wait after every failure).
bool ProbujWielokrotnie(const std::function<bool(QString *)> &proba, QString *blad = nullptr,
                        bool pauzaPoOstatniej = false);
// ZapiszAtomowo inside the retry loop.
bool ZapiszZPonowieniami(const QString &plik, const QByteArray &dane, QString *blad = nullptr,
                         bool pauzaPoOstatniej = false);

// Data too large to hold at once: the source hands its pieces in order to
// the function it gets (which says false when a write failed) and returns
// false when it cannot give them all. Each attempt calls it afresh.
using TZrodloDanych = std::function<bool(const std::function<bool(const QByteArray &)> &Pisz)>;
// ZapiszZPonowieniami with the data from `zrodlo`, written as they come.
bool ZapiszStrumienZPonowieniami(const QString &plik, const TZrodloDanych &zrodlo, QString *blad = nullptr);

// The pause between attempts; tests replace it so failures need no 5 s wait.
// An empty function restores the real sleep.
void UstawPauzeProb(std::function<void(int ms)> pauza);

// The message shown after the last failed attempt.
QString KomunikatBleduZapisu(const QString &plik, const QString &bladSystemu);
