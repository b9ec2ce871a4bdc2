#pragma once
// The archive list by order, batch and serial number: which listed results
// belong to them, which of the five fields the list shows as columns, and
// the fields of files whose list came without them.
#include "archive/Archiwum.h"
#include "traceability/IdentyfikacjaCzesci.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// Keeps of `W` (FiltrujKlucze's list over `Klucze`) the results whose
// fields in `Id` (path -> fields; a path not there names none) match every
// field `Filtr` sets (PasujeIdentyfikacja); the counts follow. An empty
// filter keeps all.
void FiltrujIdentyfikacje(TWynikFiltra &W, const QStringList &Klucze, const TIdentyfikacja &Filtr,
                          const QHash<QString, TIdentyfikacja> &Id);
// The fields any of `Pliki` names, in the strip's order.
QVector<int> PolaDoPokazania(const QStringList &Pliki, const QHash<QString, TIdentyfikacja> &Id);
// The header fields of result files (only the header is read), for those
// that name any; unreadable files are left out.
bool IdentyfikacjaPliku(const QString &Plik, TIdentyfikacja &Id);
QHash<QString, TIdentyfikacja> IdentyfikacjePlikow(const QStringList &Pliki);
