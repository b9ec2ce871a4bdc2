#!/usr/bin/env python3
"""Synthesises the built-in NOK warning clip and writes nok.wav.

Run once from this folder; the WAV is kept in the repository. Only the
standard library is used. The clip is a plain RIFF/WAVE file, PCM, mono,
22050 Hz, 16-bit, exactly 22712 bytes: two falling tones, a high one and a
low one, each with a soft start and end so that nothing clicks.
"""
import math
import struct

PROBKOWANIE = 22050
ROZMIAR = 22712
PROBEK = (ROZMIAR - 44) // 2  # 11334 samples, about 0.51 s

# (start s, duration s, frequency Hz)
TONY = [(0.000, 0.220, 880.0), (0.270, 0.240, 587.0)]
NAROST = 0.006
WYGASZENIE = 0.030
GLOSNOSC = 0.55


def obwiednia(t, czas):
    if t < NAROST:
        return t / NAROST
    if t <= czas - WYGASZENIE:
        return 1.0
    return max(0.0, (czas - t) / WYGASZENIE)


def probka(i):
    t = i / PROBKOWANIE
    for start, czas, ton in TONY:
        if start <= t < start + czas:
            u = t - start
            # A little of the third harmonic makes the tone carry on a
            # noisy shop floor without sounding harsh.
            fala = (math.sin(2 * math.pi * ton * u)
                    + 0.3 * math.sin(2 * math.pi * 3 * ton * u)) / 1.3
            return round(obwiednia(u, czas) * fala * GLOSNOSC * 32767)
    return 0


def main():
    dane = b"".join(struct.pack("<h", probka(i)) for i in range(PROBEK))
    naglowek = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", len(dane) + 36, b"WAVE",
                           b"fmt ", 16, 1, 1, PROBKOWANIE, PROBKOWANIE * 2, 2, 16,
                           b"data", len(dane))
    wav = naglowek + dane
    assert len(wav) == ROZMIAR
    with open("nok.wav", "wb") as f:
        f.write(wav)


if __name__ == "__main__":
    main()
