#pragma once
// The OK and NOK signals. Playback is asynchronous: nothing here waits for a
// sound, a new sound cuts off the one still playing, and a machine without
// sound output stays silent without complaint.
#include "measuring/Wav.h"

#include <QByteArray>
#include <QString>

// Plays the user's WAV file Plik, or the built-in NOK clip when it cannot.
void GrajNOK(const QString &Plik);
// Plays the user's WAV file Plik, or the built-in OK beep when it cannot.
void GrajOK(const QString &Plik);
// Starts playing a PCM WAV file; false when it is missing, not a PCM WAV or
// the output refuses it.
bool GrajPlik(const QString &Plik);
// The user's WAV file as it is played: read once (again only when it
// changes), at most its first MAX_CZAS_WAV seconds; nullptr when it is
// missing, too large or no PCM WAV. Valid until the next call.
const TDzwiekWav *WczytanyDzwiek(const QString &Plik);
// Plays a WAV image held in memory.
void Graj(const QByteArray &W);
// Stops whatever plays and releases the output (program end).
void ZatrzymajDzwieki();

// Where the sounds go. The program uses the system's audio output; tests put
// their own in its place.
class IOdtwarzacz {
public:
    virtual ~IOdtwarzacz() = default;
    // Starts D, replacing any sound still playing; false when it cannot.
    virtual bool Odtwarzaj(const TDzwiekWav &D) = 0;
    virtual void Zatrzymaj() = 0;
};

// Puts Nowy in place of the system's output (not owned; nullptr = the
// system's output again); returns the replacement it displaces, if any.
IOdtwarzacz *UstawOdtwarzacz(IOdtwarzacz *Nowy);
