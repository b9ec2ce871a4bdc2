#pragma once
// Formulas of computed dimensions, e.g. D1/2+D2: a recursive-descent
// parser that checks and evaluates the text directly, every time.
#include "project/Dokument.h"
#include <QString>

// Deeper nesting of parentheses and signs than any real formula needs;
// beyond it the formula is rejected instead of exhausting the stack.
constexpr int MAKS_ZAGLEBIENIE = 200;

class TParserWzoru {
public:
    // `wymiary` is the value table 0..MAX_WARTOSCI the references read.
    explicit TParserWzoru(const double *wymiary = Dokument().wymiar);

    // True and the value when there is no error; otherwise false,
    // Wartosc = 0 and ABlad = the first message. ASkladnia: syntax only
    // (references are 1, division by zero is not reported).
    bool Oblicz(const QString &Wzor, double &Wartosc, QString &ABlad, bool ASkladnia);

    QString S;                 // the formula, untrimmed
    int P = 1;                 // 1-based position of the next character
    bool TylkoSkladnia = false;
    QString FBlad;             // first error; empty while none

private:
    double Wyrazenie();
    double Skladnik();
    double Czynnik();
    double Liczba();
    double Odwolanie();
    double Sprawdzony(double x);
    void Blad(const QString &komunikat);
    void PominOdstepy();
    bool Koniec() const { return P > S.size(); }
    QChar Znak() const { return Koniec() ? QChar() : S.at(P - 1); }
    QString CalyZnak() const;

    const double *FWymiary;
    int FGlebokosc = 0;
};

// Evaluation with the dimension values (Dokument().wymiar by default).
bool ObliczWzor(const QString &Wzor, double &Wartosc, QString &Opis,
                const double *wymiary = Dokument().wymiar);
// The syntax error of a formula; empty when it is correct or only spaces.
QString SprawdzWzor(const QString &Wzor);

// The message under the formula box of the edit panel. `wzorWlaczony`:
// the box is enabled (the dimension is computed).
QString KomunikatWzoruWPanelu(bool wzorWlaczony, const QString &tekst,
                              int pozycja_pomiaru, int pozycja_max);
