#pragma once
// Polish forms of a noun after a number: 1 wynik, 2 wyniki, 5 wyników,
// 22 wyniki, 112 wyników. Every count the program prints in a sentence goes
// through here.
#include <QString>

// The form for `n`: `Jeden` for 1, `Kilka` when n ends in 2, 3 or 4 (but
// not 12, 13, 14), `Wiele` otherwise (0, 5…21, 25…).
QString FormaLiczebnika(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele);
// The number and its form: "2 wyniki".
QString Liczebnik(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele);
