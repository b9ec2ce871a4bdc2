#pragma once
// The benchmarks' project of many dimensions on one drawing.
#include <QByteArray>
#include <QString>

// A project of `ile` dimensions in rows of ten over the sheet (of forty
// in 25 rows past fifty); every seventh one is computed from the two
// before it.
inline QByteArray ProjektLaw(int ile, const QString &rysunek)
{
    QByteArray t = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=" + rysunek.toUtf8() + "\r\nNAZWA=Korpus łożyska\r\n";
    const bool gesto = ile > 50;
    for (int nr = 1; nr <= ile; ++nr) {
        const double x = gesto ? 0.02 + 0.024 * ((nr - 1) % 40) : 0.07 + 0.095 * ((nr - 1) % 10);
        const double y = gesto ? 0.03 + 0.039 * ((nr - 1) / 40) : 0.08 + 0.17 * ((nr - 1) / 10);
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4,5\r\nTOL_MINUS=0,05\r\nTOL_PLUS=0,1\r\n"
                            "OPIS=Ø%1 otwór\r\n")
                 .arg(nr)
                 .arg(x, 0, 'f', 6)
                 .arg(y, 0, 'f', 6)
                 .arg(10 + nr)
                 .toUtf8();
        if (nr % 7 == 5)
            t += QStringLiteral("OBLICZANY=1\r\nCALC=D%1+D%2/10\r\n").arg(nr - 1).arg(nr - 2).toUtf8();
    }
    return t;
}
