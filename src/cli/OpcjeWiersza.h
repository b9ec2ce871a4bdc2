#pragma once
// The commands' arguments one option at a time: "--od=2025-03-01" as well
// as "--od 2025-03-01".
#include <QDate>
#include <QString>
#include <QStringList>

class TOpcjeWiersza {
public:
    explicit TOpcjeWiersza(const QStringList &Argumenty, int Od = 0) : A(Argumenty), I(Od - 1) {}
    // Moves to the next argument; false past the last.
    bool Dalej();
    // The option's value, after "=" or as the argument that follows; false
    // with `blad` when there is none.
    bool Wartosc(QString &blad);
    // The argument as given (a file name, or an option for a message).
    const QString &Argument() const { return A[I]; }

    const QStringList &A;
    int I;
    QString Opcja, Tekst; // the option's name and its value
    bool MaWartosc = false; // given after "="
};

// "RRRR-MM-DD" given to option `opcja`; false with `blad` when it is not a date.
bool DataOpcji(const QString &opcja, const QString &tekst, QDate &data, QString &blad);
