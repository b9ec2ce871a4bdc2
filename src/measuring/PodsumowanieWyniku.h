#pragma once
// What the window at the end of a part says: the counts of a complete part
// and the texts built from them.
#include <QString>

struct TDokument;

struct TPodsumowanieWyniku {
    int IleOK = 0;
    int IleNOK = 0;
    int IlePominietych = 0;
    QString WymiaryNOK; // "D2, D5"
    // The first measured (not computed) dimension out of tolerance; 0 = none.
    int PierwszyNOK = 0;
    bool NOK() const { return IleNOK > 0; }
};

// Counts the rows of dimensions 1..pozycja_max that have a value.
TPodsumowanieWyniku PodsumujWynik(const TDokument &d);

// "Wynik NOK – 3 wymiary poza tolerancją", "Wynik OK – …".
QString NaglowekWyniku(bool NOK, int IleNOK);
// The NOK list (when NOK), the counts and the archive note, one per line
// ("\r\n"), with no blank lines around them. The note says so when the
// part's file could not be written (Zapisany false).
QString SzczegolyWyniku(bool NOK, int IleOK, int IleNOK, int IlePominietych,
                        const QString &WymiaryNOK, bool Zapisany = true);
inline const QString TEKST_POMIAR_W_ARCHIWUM = QStringLiteral("Pomiar zapisany w archiwum.");
inline const QString TEKST_POMIAR_NIE_W_ARCHIWUM = QStringLiteral("Nie udało się zapisać pomiaru w archiwum.");
