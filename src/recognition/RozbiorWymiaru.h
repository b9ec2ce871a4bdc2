#pragma once
// The text of one dimension callout read as a caliper dimension: its kind,
// nominal, limits, fit code and count. One function for the text layer and
// for OCR; no window, no page geometry.
#include <QString>
#include <QStringList>

enum class TRodzajWymiaru { Liniowy, Srednica, Promien, Gwint, Kat, Faza, Graniczny };

// What the text turned out to be.
enum class TWynikRozbioru {
    Wymiar,         // a dimension to propose
    NieDoSuwmiarki, // roughness, a geometric tolerance, a datum letter: listed apart
    Pominiety,      // anything else (a note, a title-block field, garbage)
};

// Where the limits come from.
enum class TZrodloGranic { Brak, Wymiar, Pasowanie, KlasaOgolna };

// The callout as printed: the main text and the small deviations stacked
// right of it (upper over lower); for limit dimensions the two limits are
// the upper and lower texts and the main text is empty or a symbol ("Ø").
struct TTekstWymiaru {
    QString Glowny;
    QString Gorny;
    QString Dolny;
};

struct TKontekstRozbioru {
    QChar KlasaOgolna;      // 'f', 'm', 'c', 'v' or null: the drawing's general class
    bool ZOcr = false;      // text read by OCR: misread symbols are mended
    double RamieKata = 0;   // shorter leg of an angle in mm, 0 when unknown
};

struct TWymiarRozpoznany {
    TWynikRozbioru Wynik = TWynikRozbioru::Pominiety;
    TRodzajWymiaru Rodzaj = TRodzajWymiaru::Liniowy;
    QString Tekst;          // as printed, symbols unified ("Ø20 H7", "45 +0,1/-0,2")
    double Nominal = 0;     // mm, or degrees for angles
    bool SaGranice = false;
    double Dolna = 0;       // absolute limits (mm or degrees)
    double Gorna = 0;
    TZrodloGranic ZrodloGranic = TZrodloGranic::Brak;
    QString Pasowanie;      // "H7", "h9"
    int Krotnosc = 1;       // "4x Ø6,6" gives 4
    double KatFazy = 0;     // chamfers: the angle in degrees
    double Skok = 0;        // threads: the pitch, 0 = coarse
    QString KlasaGwintu;    // threads: "6H"
    double Glebokosc = 0;   // "M6 gł. 12", "Ø8 ↧10": the depth, 0 = none
    bool Naprawiony = false; // a misread symbol was mended from context
    double Pewnosc = 0;     // 0..1
    QStringList Uwagi;      // why the confidence is lower, Polish
    QString Powod;          // for NieDoSuwmiarki/Pominiety: what it was, Polish
    bool CaloscInna = false; // the whole text is a scale, a date or a mass: none of its parts is a callout
};

// Reads one callout. Never throws; anything unreadable is Pominiety.
TWymiarRozpoznany RozbierzWymiar(const TTekstWymiaru &tekst, const TKontekstRozbioru &kontekst = {});
inline TWymiarRozpoznany RozbierzWymiar(const QString &glowny, const TKontekstRozbioru &kontekst = {})
{
    return RozbierzWymiar(TTekstWymiaru{glowny, {}, {}}, kontekst);
}

// The general tolerance class a note or title-block text names ("ISO
// 2768-mK", "PN-EN 22768-m", "tolerancje ogólne wg ISO 2768-f"): 'f', 'm',
// 'c', 'v', or null when the text names none.
QChar KlasaOgolnaZTekstu(const QString &tekst);

// The kind as the command line's JSON gives it: "linear", "diameter", ...
QString NazwaRodzaju(TRodzajWymiaru r);
