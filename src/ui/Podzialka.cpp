/*
 * Picks a round step for a value axis, lists the multiples of that step inside the range, and
 * reads from the gap between the first two ticks how many decimals their labels need.
 */
#include "ui/Podzialka.h"

#include <cmath>

QVector<double> PodzialkaOsi(double Od, double Do, int Najwiecej)
{
    QVector<double> w;
    if (!std::isfinite(Od) || !std::isfinite(Do) || Najwiecej < 2)
        return w;
    if (Do < Od)
        std::swap(Od, Do);
    const double zakres = Do - Od;
    if (zakres < 1e-12) {
        w << Od;
        return w;
    }
    // For 0 to 7 with Najwiecej 6 this is 1.4; the power is 1, the first multiplier to reach 1.4
    // is 2, and the ticks are 0, 2, 4, 6.
    const double surowy = zakres / (Najwiecej - 1);
    const double potega = std::pow(10.0, std::floor(std::log10(surowy)));
    double krok = potega * 10;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * potega >= surowy * (1 - 1e-9)) {
            krok = m * potega;
            break;
        }
    // Counted in whole steps, so that 0,1 + 0,2 never drifts off the tick.
    const double pierwszy = std::ceil(Od / krok - 1e-9);
    const double ostatni = std::floor(Do / krok + 1e-9);
    // The ceil above can yield -0.0; a plain 0.0 keeps a minus sign off the zero label.
    for (double i = pierwszy; i <= ostatni && w.size() < Najwiecej + 1; ++i)
        w << (std::abs(i) < 1e-12 ? 0.0 : i * krok);
    return w;
}

int MiejscaPodzialki(const QVector<double> &Podzialka)
{
    if (Podzialka.size() < 2)
        return 3;
    const double krok = std::abs(Podzialka[1] - Podzialka[0]);
    for (int m = 0; m < 6; ++m)
        if (std::abs(krok * std::pow(10.0, m) - std::round(krok * std::pow(10.0, m))) < 1e-6)
            return m;
    return 6;
}
