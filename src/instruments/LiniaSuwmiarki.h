#pragma once
// Lines of text from an instrument on a serial port: framing the bytes into
// lines and cleaning one line down to the number it carries.
#include <QByteArray>
#include <QList>
#include <QString>

// Longer lines carry no reading; only this much of one is kept.
constexpr int MAX_DLUGOSC_LINII = 64;

// One framed line.
struct TLiniaPortu {
    QByteArray Tekst;      // without its end; at most MAX_DLUGOSC_LINII bytes
    bool ZaDluga = false;  // more came before its end and was dropped
};

// Splits the bytes of a port into lines ended by CR, LF or CR LF, however the
// bytes are cut into writes. Lines of blanks alone are left out.
class TDzielnikLinii {
public:
    QList<TLiniaPortu> Dodaj(const QByteArray &Dane);
    // A new connection: a line cut by an unplug is not finished by the next one.
    void Wyczysc();

private:
    QByteArray FBufor;
    bool FZaDluga = false;
};

// What a line says.
struct TOdczytLinii {
    bool Liczba = false;
    QString Wartosc; // the number as the keys would type it ("12.34", "-0,5")
    QString Pokaz;   // the line for a message: printable, shortened
};

// Blanks, a leading "+", unit letters at the end ("mm") and a channel label
// ("A:", "01:") are dropped; what remains must be a number with a point or a
// comma.
TOdczytLinii OczyscLinie(const TLiniaPortu &Linia);

// Data bits, parity and stop bits written as "8N1", "7E1", "8N2", "7O1.5".
struct TFormatPortu {
    int BityDanych = 8;
    char Parzystosc = 'N'; // N, E, O, M (mark), S (space)
    int BityStopu10 = 10;  // stop bits times ten: 10, 15, 20
};
inline const QString FORMAT_PORTU_DOMYSLNY = QStringLiteral("8N1");
constexpr int PREDKOSC_PORTU_DOMYSLNA = 9600;
// False for a text that is no such format.
bool CzytajFormatPortu(const QString &Tekst, TFormatPortu &Format);

// The request text as stored, with "\r", "\n", "\t", "\\" and "\xHH" for
// bytes that cannot be typed, as the bytes to send.
QByteArray BajtyZapytania(const QString &Tekst);
