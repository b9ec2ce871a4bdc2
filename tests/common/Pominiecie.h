#pragma once
// A test whose tool or server is missing is skipped on a developer's
// machine, but fails in CI (CI=true): CTest counts a skipped program as
// passed, so CI could otherwise pass a test that never ran.
//
//   if (!K->Dziala())
//       POMIN_POZA_CI(QStringLiteral("PostgreSQL cannot run here: ") + K->Powod());
#include <QtTest>

inline bool WCi()
{
    return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

#define POMIN_POZA_CI(powod)                                                                       \
    do {                                                                                           \
        const QString powod_ = (powod);                                                            \
        if (WCi())                                                                                 \
            QFAIL(qPrintable(QStringLiteral("brak w CI: ") + powod_));                             \
        QSKIP(qPrintable(powod_));                                                                 \
    } while (false)
