#pragma once
// Crash-safe writing with the retries that cloud sync and antivirus need.
#include <QByteArray>
#include <QString>
#include <functional>

constexpr int LICZBA_PROB = 20;
constexpr int ODSTEP_PROB = 250; // ms

// One attempt: temporary file beside the target, then an atomic replace.
// Missing folders of the path are created. On failure `blad` gets the
// system's error text and the old file is untouched. A success also removes
// the temporary files interrupted saves of this file left behind. Only when
// no temporary file can be created (a folder the user may not write) is an
// existing file overwritten in place instead.
bool ZapiszAtomowo(const QString &plik, const QByteArray &dane, QString *blad = nullptr);

// Runs `proba` up to LICZBA_PROB times, ODSTEP_PROB ms apart. Returns true
// on success; otherwise false with the last attempt's error in `blad`.
// With `pauzaPoOstatniej` the last failed attempt is followed by a pause too
// (the library's file services wait after every failure).
bool ProbujWielokrotnie(const std::function<bool(QString *)> &proba, QString *blad = nullptr,
                        bool pauzaPoOstatniej = false);
// ZapiszAtomowo inside the retry loop.
bool ZapiszZPonowieniami(const QString &plik, const QByteArray &dane, QString *blad = nullptr,
                         bool pauzaPoOstatniej = false);

// The pause between attempts; tests replace it so failures need no 5 s wait.
// An empty function restores the real sleep.
void UstawPauzeProb(std::function<void(int ms)> pauza);

// The message shown after the last failed attempt.
QString KomunikatBleduZapisu(const QString &plik, const QString &bladSystemu);
