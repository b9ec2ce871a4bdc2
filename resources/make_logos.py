#!/usr/bin/env python3
"""Draws the MERVO logo and writes logo_32.png, logo_40.png and logo_256.png.

Run once from this folder; the PNGs are kept in the repository. Only the
standard library is used. The images are opaque 8-bit RGB with the chunks
IHDR, IDAT and IEND only, so the logo keeps its own square background.
"""
import os
import struct
import zlib

BIALY = (255, 255, 255)
AKCENT = (0x00, 0x78, 0xD7)
AKCENT_CIEMNY = (0x00, 0x55, 0x9E)
OK = (0x2E, 0xB8, 0x44)

# Shapes in unit coordinates (0..1 across the square), painted in order.


def zaokraglony(x, y, l, t, r, b, promien):
    if x < l or x > r or y < t or y > b:
        return False
    cx = min(max(x, l + promien), r - promien)
    cy = min(max(y, t + promien), b - promien)
    return (x - cx) ** 2 + (y - cy) ** 2 <= promien ** 2


def wielokat(x, y, punkty):
    # Even-odd rule; works for the simple outlines used here.
    wewnatrz = False
    n = len(punkty)
    for i in range(n):
        x1, y1 = punkty[i]
        x2, y2 = punkty[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xp = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if x < xp:
                wewnatrz = not wewnatrz
    return wewnatrz


# A caliper seen from the front: beam, fixed jaw, sliding jaw with its body.
BELKA = (0.16, 0.22, 0.86, 0.33)
SZCZEKA_STALA = [(0.16, 0.22), (0.31, 0.22), (0.31, 0.60), (0.235, 0.80),
                 (0.16, 0.60)]
SUWAK = (0.47, 0.19, 0.66, 0.42)
SZCZEKA_RUCHOMA = [(0.47, 0.33), (0.57, 0.33), (0.57, 0.60), (0.52, 0.74),
                   (0.47, 0.60)]
# Check mark at the lower right: the reading is in tolerance.
HACZYK = [(0.60, 0.66), (0.67, 0.59), (0.72, 0.65), (0.82, 0.52),
          (0.89, 0.59), (0.72, 0.79)]
PODZIALKA = [(0.66 + 0.045 * i, 0.235, 0.66 + 0.045 * i + 0.012,
              0.235 + (0.07 if i % 2 == 0 else 0.045)) for i in range(5)]


def kolor(x, y):
    if not zaokraglony(x, y, 0.03, 0.03, 0.97, 0.97, 0.2):
        return BIALY
    if zaokraglony(x, y, *SUWAK, 0.02):
        return BIALY
    if wielokat(x, y, SZCZEKA_RUCHOMA):
        return BIALY
    for l, t, r, b in PODZIALKA:
        if l <= x <= r and t <= y <= b:
            return AKCENT_CIEMNY
    if zaokraglony(x, y, *BELKA, 0.015):
        return BIALY
    if wielokat(x, y, SZCZEKA_STALA):
        return BIALY
    if wielokat(x, y, HACZYK):
        return OK
    return AKCENT


def rysuj(rozmiar, probki=4):
    wiersze = []
    for py in range(rozmiar):
        wiersz = bytearray()
        for px in range(rozmiar):
            suma = [0, 0, 0]
            for sy in range(probki):
                for sx in range(probki):
                    x = (px + (sx + 0.5) / probki) / rozmiar
                    y = (py + (sy + 0.5) / probki) / rozmiar
                    k = kolor(x, y)
                    for c in range(3):
                        suma[c] += k[c]
            n = probki * probki
            wiersz.extend((s + n // 2) // n for s in suma)
        wiersze.append(bytes(wiersz))
    return wiersze


def blok(typ, dane):
    return (struct.pack(">I", len(dane)) + typ + dane
            + struct.pack(">I", zlib.crc32(typ + dane) & 0xFFFFFFFF))


def png(rozmiar, wiersze):
    # Filter "Sub" on every row: the flat areas then compress well.
    surowe = bytearray()
    for w in wiersze:
        surowe.append(1)
        for i, b in enumerate(w):
            surowe.append((b - (w[i - 3] if i >= 3 else 0)) & 0xFF)
    ihdr = struct.pack(">IIBBBBB", rozmiar, rozmiar, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + blok(b"IHDR", ihdr)
            + blok(b"IDAT", zlib.compress(bytes(surowe), 9))
            + blok(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for rozmiar in (32, 40, 256):
        dane = png(rozmiar, rysuj(rozmiar))
        with open(os.path.join(folder, "logo_%d.png" % rozmiar), "wb") as f:
            f.write(dane)
        print("logo_%d.png: %d bytes" % (rozmiar, len(dane)))


if __name__ == "__main__":
    main()
