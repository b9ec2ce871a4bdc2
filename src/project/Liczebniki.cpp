/*
 * Chooses the Polish noun form from the last two digits of the count's magnitude, so -2 takes the
 * same form as 2.
 */
#include "project/Liczebniki.h"

QString FormaLiczebnika(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele)
{
    // Unsigned, so that the smallest qint64 has a magnitude too.
    const quint64 a = n < 0 ? 0 - quint64(n) : quint64(n);
    if (a == 1)
        return Jeden;
    const quint64 j = a % 10, s = a % 100;
    // 22 gives Kilka, while 112 has s = 12 and gives Wiele.
    return j >= 2 && j <= 4 && !(s >= 12 && s <= 14) ? Kilka : Wiele;
}

QString Liczebnik(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele)
{
    return QString::number(n) + QLatin1Char(' ') + FormaLiczebnika(n, Jeden, Kilka, Wiele);
}
