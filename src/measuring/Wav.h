#pragma once
// WAV images in memory: the synthesised OK beep, the built-in NOK clip and a
// small reader of PCM WAV files. Nothing here touches the sound output.
#include <QByteArray>
#include <QList>

constexpr int PROBKOWANIE = 22050; // sample rate of the synthesised beep (Hz)
constexpr int OK_TON = 1320;       // frequency of the OK beep (Hz)
constexpr double OK_CZAS = 0.07;   // duration of the OK beep (s)
constexpr int NOK_WAV = 22712;     // size of the built-in NOK clip (bytes)
// Where the built-in NOK clip lives among the program's resources.
inline constexpr const char *ZASOB_NOK = ":/dzwieki/nok.wav";
// A signal lasts a moment; a larger user file is refused rather than read
// whole into memory on every reading.
constexpr qint64 MAX_PLIK_WAV = 16 * 1024 * 1024;
// Of a user file only this start is played (seconds): a signal is a moment,
// and what is kept and converted for the output stays small.
constexpr double MAX_CZAS_WAV = 5.0;

// Wraps signed 16-bit mono samples at PROBKOWANIE into a complete WAV image.
QByteArray ZrobWav(const QList<qint16> &Probki);
// Linear attack over Narost, hold, linear release over the last Wygaszenie
// seconds of Czas; never below 0.
double Obwiednia(double T, double Czas, double Narost, double Wygaszenie);
// The OK beep: 1544 samples of 1320 Hz at half of full scale.
QByteArray ZbudujOK();

// The two built-in sounds, made once and kept for the program's lifetime.
const QByteArray &WavNOK();
const QByteArray &WavOK();
// How many times WavOK has made its beep (once at most).
int LiczbaBudowOK();

// A PCM WAV image as the sound output needs it. The samples are the bytes
// [Poczatek, Poczatek + Dlugosc) of Obraz, a whole number of frames.
struct TDzwiekWav {
    QByteArray Obraz;
    qsizetype Poczatek = 0;
    qsizetype Dlugosc = 0;
    int Kanaly = 0;      // 1 or 2
    int Probkowanie = 0; // Hz
    int Bity = 0;        // 8 (unsigned) or 16 (signed)

    QByteArray Probki() const
    {
        return QByteArray::fromRawData(Obraz.constData() + Poczatek, Dlugosc);
    }
};

// Reads a RIFF/WAVE image: PCM 8 or 16 bits, mono or stereo, 4000..192000 Hz.
// Every length is checked against the image's size; anything else (float,
// ADPCM, cut short, not a WAV, no samples) gives false.
bool CzytajWav(const QByteArray &Obraz, TDzwiekWav &Wynik);

// The samples as signed 16-bit with Kanaly channels at Probkowanie Hz, for
// an output that does not take the file's own format (linear resampling,
// stereo mixed down or mono doubled).
QByteArray NaInt16(const TDzwiekWav &D, int Kanaly, int Probkowanie);
// Keeps only the first Sekundy of the sound; the image then holds no more
// than the header and those samples.
void UtnijDoCzasu(TDzwiekWav &D, double Sekundy);

// The samples of D in the format an output takes: 16-bit (or 32-bit float)
// with Kanaly channels at Probkowanie Hz.
QByteArray ProbkiDlaWyjscia(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float);

// The last few sounds converted for the output, so that a signal repeated
// after every reading is converted once, not each time.
class TPrzygotowaneDzwieki {
public:
    const QByteArray &Probki(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float);
    int LiczbaKonwersji() const { return FKonwersje; }

private:
    struct TWpis {
        QByteArray Zrodlo; // held, so that its address names it
        qsizetype Poczatek, Dlugosc;
        int Kanaly, Probkowanie;
        bool Float;
        QByteArray Wynik;
    };
    QList<TWpis> FWpisy; // the latest first
    int FKonwersje = 0;
};

// Signed 16-bit samples as 32-bit floats in -1..1, for outputs that mix in
// floating point only.
QByteArray Int16NaFloat(const QByteArray &Int16);
