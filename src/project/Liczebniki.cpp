#include "project/Liczebniki.h"

QString FormaLiczebnika(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele)
{
    const qint64 a = n < 0 ? -n : n;
    if (a == 1)
        return Jeden;
    const qint64 j = a % 10, s = a % 100;
    return j >= 2 && j <= 4 && !(s >= 12 && s <= 14) ? Kilka : Wiele;
}

QString Liczebnik(qint64 n, const QString &Jeden, const QString &Kilka, const QString &Wiele)
{
    return QString::number(n) + QLatin1Char(' ') + FormaLiczebnika(n, Jeden, Kilka, Wiele);
}
