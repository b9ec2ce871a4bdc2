#pragma once
// The commands' options naming one order, batch or piece: "--zlecenie",
// "--partia", "--nr-detalu" (only the results that name it).
#include "traceability/IdentyfikacjaCzesci.h"

#include <QString>

// The field an option names, -1 for any other option.
inline int PoleOpcjiIdentyfikacji(const QString &Opcja)
{
    if (Opcja == QLatin1String("--zlecenie"))
        return piZlecenie;
    if (Opcja == QLatin1String("--partia"))
        return piPartia;
    if (Opcja == QLatin1String("--nr-detalu"))
        return piNrDetalu;
    return -1;
}

inline const QString OPIS_OPCJI_IDENTYFIKACJI =
    QStringLiteral("  --zlecenie, --partia, --nr-detalu\n"
                   "                 tylko pomiary tego zlecenia, partii albo detalu (wielkość liter bez znaczenia)\n");
