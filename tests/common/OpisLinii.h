#pragma once
// Lines as one comparable text: "X1,Y1,X2,Y2,arrows|…", so a failing
// comparison shows every line at once.
#include "project/Linie.h"

#include <QList>
#include <QString>
#include <QStringList>

inline QString Opis(const QList<TLinia> &linie)
{
    QStringList t;
    for (const TLinia &l : linie)
        t << QStringLiteral("%1,%2,%3,%4,%5").arg(l.X1).arg(l.Y1).arg(l.X2).arg(l.Y2).arg(l.Strzalki);
    return t.join('|');
}
