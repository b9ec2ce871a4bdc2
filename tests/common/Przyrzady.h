#pragma once
// A gauge of the register for the tests: a caliper 0–150 mm calibrated a
// year before its due date.
#include "traceability/RejestrPrzyrzadow.h"

inline TPrzyrzad Przyrzad(const QString &id, const QDate &termin, bool wycofany = false, double rozdzielczosc = 0.01)
{
    TPrzyrzad p;
    p.Id = id;
    p.Nazwa = QStringLiteral("Suwmiarka ") + id;
    p.Typ = QStringLiteral("suwmiarka");
    p.ZakresDo = 150;
    p.Rozdzielczosc = rozdzielczosc;
    p.Kalibracja = termin.isValid() ? termin.addYears(-1) : QDate();
    p.Termin = termin;
    p.Wycofany = wycofany;
    return p;
}
