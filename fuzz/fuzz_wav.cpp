// WAV header reader: whatever the bytes, a read that succeeds names samples
// that lie inside the image, in whole frames of a format the sound output
// takes, and converts them without reading past them. Samples taken from
// the input, wrapped by ZrobWav, read back unchanged.
#include "measuring/Wav.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace {
void SprawdzPrzeliczenie(const TDzwiekWav &D, int Kanaly, int Probkowanie)
{
    const qsizetype klatek = D.Dlugosc / (D.Kanaly * D.Bity / 8);
    const QByteArray b = NaInt16(D, Kanaly, Probkowanie);
    const qsizetype oczekiwane = std::max<qsizetype>(1, qsizetype(double(klatek) * Probkowanie / D.Probkowanie));
    if (b.size() != oczekiwane * Kanaly * 2)
        std::abort();
    if (Int16NaFloat(b).size() != b.size() / 2 * qsizetype(sizeof(float)))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray obraz(reinterpret_cast<const char *>(data), qsizetype(size));
    TDzwiekWav d;
    if (CzytajWav(obraz, d)) {
        if (d.Obraz != obraz)
            std::abort();
        // After "RIFF", its size, "WAVE" and the data chunk's own header.
        if (d.Poczatek < 20 || d.Dlugosc <= 0 || d.Poczatek > obraz.size() - d.Dlugosc)
            std::abort();
        if ((d.Kanaly != 1 && d.Kanaly != 2) || (d.Bity != 8 && d.Bity != 16))
            std::abort();
        if (d.Probkowanie < 4000 || d.Probkowanie > 192000)
            std::abort();
        if (d.Dlugosc % (d.Kanaly * d.Bity / 8) != 0)
            std::abort();
        if (d.Probki().size() != d.Dlugosc || d.Probki() != obraz.mid(d.Poczatek, d.Dlugosc))
            std::abort();
        if (obraz.mid(d.Poczatek - 8, 4) != "data"
            || qFromLittleEndian<quint32>(obraz.constData() + d.Poczatek - 4) < quint32(d.Dlugosc))
            std::abort();
        SprawdzPrzeliczenie(d, 1, PROBKOWANIE);
        SprawdzPrzeliczenie(d, 2, 48000);
    }

    // Samples of the input through ZrobWav and back.
    QList<qint16> probki(qsizetype(size / 2));
    for (qsizetype i = 0; i < probki.size(); ++i)
        probki[i] = qFromLittleEndian<qint16>(data + 2 * i);
    const QByteArray wav = ZrobWav(probki);
    TDzwiekWav z;
    if (!CzytajWav(wav, z)) {
        if (!probki.isEmpty())
            std::abort();
        return 0;
    }
    if (probki.isEmpty() || z.Kanaly != 1 || z.Bity != 16 || z.Probkowanie != PROBKOWANIE
        || z.Poczatek != 44 || z.Probki() != obraz.left(probki.size() * 2))
        std::abort();
    // At its own format the conversion is the identity.
    if (NaInt16(z, 1, PROBKOWANIE) != z.Probki())
        std::abort();
    return 0;
}
