#include "measuring/Wav.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
void Dopisz32(QByteArray &b, quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    b.append(t, 4);
}

void Dopisz16(QByteArray &b, quint16 v)
{
    char t[2];
    qToLittleEndian(v, t);
    b.append(t, 2);
}

quint32 Czytaj32(const QByteArray &b, qint64 poz)
{
    return qFromLittleEndian<quint32>(b.constData() + poz);
}

quint16 Czytaj16(const QByteArray &b, qint64 poz)
{
    return qFromLittleEndian<quint16>(b.constData() + poz);
}

constexpr quint16 FORMAT_PCM = 1;
constexpr quint16 FORMAT_ROZSZERZONY = 0xFFFE;

int budowOK = 0;
} // namespace

QByteArray ZrobWav(const QList<qint16> &Probki)
{
    const quint32 dane = quint32(Probki.size()) * 2;
    QByteArray b;
    b.reserve(int(44 + dane));
    b.append("RIFF", 4);
    Dopisz32(b, dane + 36);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    Dopisz32(b, 16);
    Dopisz16(b, 1);     // PCM
    Dopisz16(b, 1);     // mono
    Dopisz32(b, PROBKOWANIE);
    Dopisz32(b, PROBKOWANIE * 2);
    Dopisz16(b, 2);     // block align
    Dopisz16(b, 16);    // bits per sample
    b.append("data", 4);
    Dopisz32(b, dane);
    for (qint16 p : Probki)
        Dopisz16(b, quint16(p));
    return b;
}

double Obwiednia(double T, double Czas, double Narost, double Wygaszenie)
{
    if (T < Narost)
        return T / Narost;
    if (T <= Czas - Wygaszenie)
        return 1.0;
    return std::max(0.0, (Czas - T) / Wygaszenie);
}

QByteArray ZbudujOK()
{
    // 0.07 s x 22050 Hz = 1543.5 samples, rounded to even.
    const int n = int(std::nearbyint(OK_CZAS * PROBKOWANIE));
    QList<qint16> probki(n);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / PROBKOWANIE;
        const double v = Obwiednia(t, OK_CZAS, 0.004, 0.03) * std::sin(2 * M_PI * OK_TON * t)
                         * 0.5 * 32767;
        probki[i] = qint16(std::nearbyint(v));
    }
    return ZrobWav(probki);
}

const QByteArray &WavNOK()
{
    static const QByteArray wav = [] {
        QFile f(QString::fromLatin1(ZASOB_NOK));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return wav;
}

const QByteArray &WavOK()
{
    static const QByteArray wav = [] {
        ++budowOK;
        return ZbudujOK();
    }();
    return wav;
}

int LiczbaBudowOK()
{
    return budowOK;
}

bool CzytajWav(const QByteArray &Obraz, TDzwiekWav &Wynik)
{
    const qint64 rozmiar = Obraz.size();
    if (rozmiar < 12 || !Obraz.startsWith("RIFF") || Obraz.mid(8, 4) != "WAVE")
        return false;
    // The chunks end where RIFF says or with the file, whichever comes first:
    // writers often get the RIFF size wrong, while a chunk that claims more
    // than is there means the file was cut short.
    const qint64 koniec = std::min(qint64(Czytaj32(Obraz, 4)) + 8, rozmiar);
    if (koniec < 12)
        return false;

    bool jestFmt = false;
    quint16 format = 0, kanaly = 0, blok = 0, bity = 0;
    quint32 probkowanie = 0;
    qint64 poczatek = -1, dlugosc = 0;
    qint64 poz = 12;
    while (poz + 8 <= koniec) {
        const QByteArray id = Obraz.mid(poz, 4);
        const qint64 dl = Czytaj32(Obraz, poz + 4);
        const qint64 tresc = poz + 8;
        if (dl > koniec - tresc)
            return false;
        if (id == "fmt ") {
            if (jestFmt || dl < 16)
                return false;
            jestFmt = true;
            format = Czytaj16(Obraz, tresc);
            kanaly = Czytaj16(Obraz, tresc + 2);
            probkowanie = Czytaj32(Obraz, tresc + 4);
            blok = Czytaj16(Obraz, tresc + 12);
            bity = Czytaj16(Obraz, tresc + 14);
            if (format == FORMAT_ROZSZERZONY) {
                // Extensible header: plain PCM only when its sub-format says so.
                if (dl < 40 || Czytaj16(Obraz, tresc + 16) < 22
                    || Czytaj16(Obraz, tresc + 18) != bity || Czytaj16(Obraz, tresc + 24) != FORMAT_PCM)
                    return false;
                format = FORMAT_PCM;
            }
        } else if (id == "data") {
            if (poczatek >= 0)
                return false;
            poczatek = tresc;
            dlugosc = dl;
        }
        poz = tresc + dl + (dl & 1);
    }
    if (!jestFmt || poczatek < 0 || format != FORMAT_PCM)
        return false;
    if ((kanaly != 1 && kanaly != 2) || (bity != 8 && bity != 16))
        return false;
    if (blok != kanaly * bity / 8 || probkowanie < 4000 || probkowanie > 192000)
        return false;
    dlugosc -= dlugosc % blok;
    if (dlugosc <= 0)
        return false;

    Wynik.Obraz = Obraz;
    Wynik.Poczatek = poczatek;
    Wynik.Dlugosc = dlugosc;
    Wynik.Kanaly = kanaly;
    Wynik.Probkowanie = int(probkowanie);
    Wynik.Bity = bity;
    return true;
}

QByteArray NaInt16(const TDzwiekWav &D, int Kanaly, int Probkowanie)
{
    const qsizetype klatek = D.Dlugosc / (D.Kanaly * D.Bity / 8);
    const char *p = D.Obraz.constData() + D.Poczatek;
    auto probka = [&](qsizetype klatka, int kanal) -> double {
        const qsizetype i = klatka * D.Kanaly + std::min(kanal, D.Kanaly - 1);
        if (D.Bity == 8)
            return (static_cast<int>(static_cast<quint8>(p[i])) - 128) * 256.0;
        return qFromLittleEndian<qint16>(p + 2 * i);
    };
    auto wartosc = [&](qsizetype klatka, int kanal) -> double {
        // Stereo to mono: the mean of both channels.
        if (Kanaly == 1 && D.Kanaly == 2)
            return (probka(klatka, 0) + probka(klatka, 1)) / 2;
        return probka(klatka, kanal);
    };

    const qsizetype wyjscie =
        std::max<qsizetype>(1, qsizetype(double(klatek) * Probkowanie / D.Probkowanie));
    QByteArray b;
    b.resize(wyjscie * Kanaly * 2);
    char *w = b.data();
    const double krok = double(D.Probkowanie) / Probkowanie;
    for (qsizetype j = 0; j < wyjscie; ++j) {
        const double z = j * krok;
        const qsizetype a = std::min<qsizetype>(qsizetype(z), klatek - 1);
        const qsizetype c = std::min<qsizetype>(a + 1, klatek - 1);
        const double u = std::clamp(z - double(a), 0.0, 1.0);
        for (int k = 0; k < Kanaly; ++k) {
            const double v = wartosc(a, k) * (1 - u) + wartosc(c, k) * u;
            qToLittleEndian(qint16(std::clamp(std::lround(v), -32768L, 32767L)), w);
            w += 2;
        }
    }
    return b;
}

QByteArray Int16NaFloat(const QByteArray &Int16)
{
    const qsizetype n = Int16.size() / 2;
    QByteArray b;
    b.resize(n * qsizetype(sizeof(float)));
    for (qsizetype i = 0; i < n; ++i) {
        const float v = qFromLittleEndian<qint16>(Int16.constData() + 2 * i) / 32768.0f;
        qToLittleEndian(v, b.data() + i * qsizetype(sizeof(float)));
    }
    return b;
}

void UtnijDoCzasu(TDzwiekWav &D, double Sekundy)
{
    if (D.Kanaly <= 0 || D.Bity <= 0 || D.Probkowanie <= 0)
        return;
    const qsizetype blok = D.Kanaly * D.Bity / 8;
    const qsizetype najwiecej = qsizetype(Sekundy * D.Probkowanie) * blok;
    if (D.Dlugosc <= najwiecej)
        return;
    D.Dlugosc = std::max(blok, najwiecej);
    D.Obraz = D.Obraz.left(D.Poczatek + D.Dlugosc);
}

QByteArray ProbkiDlaWyjscia(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float)
{
    const QByteArray int16 = NaInt16(D, Kanaly, Probkowanie);
    return Float ? Int16NaFloat(int16) : int16;
}

const QByteArray &TPrzygotowaneDzwieki::Probki(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float)
{
    for (qsizetype i = 0; i < FWpisy.size(); ++i) {
        const TWpis &w = FWpisy[i];
        if (w.Zrodlo.constData() == D.Obraz.constData() && w.Zrodlo.size() == D.Obraz.size()
            && w.Poczatek == D.Poczatek && w.Dlugosc == D.Dlugosc && w.Kanaly == Kanaly
            && w.Probkowanie == Probkowanie && w.Float == Float) {
            if (i > 0)
                FWpisy.move(i, 0);
            return FWpisy.first().Wynik;
        }
    }
    ++FKonwersje;
    // The two built-in sounds and two user files: four cover them all.
    if (FWpisy.size() >= 4)
        FWpisy.removeLast();
    FWpisy.prepend({D.Obraz, D.Poczatek, D.Dlugosc, Kanaly, Probkowanie, Float,
                    ProbkiDlaWyjscia(D, Kanaly, Probkowanie, Float)});
    return FWpisy.first().Wynik;
}
