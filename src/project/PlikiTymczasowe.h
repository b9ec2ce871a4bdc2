#pragma once
// The two edges of a crash-safe write: the temporary files a killed save
// leaves beside its target, and the in-place write for a folder that takes
// no new files.
#include <QByteArray>
#include <QString>

// Whether `nazwa` (a bare file name) is a temporary file of a save of the
// file named `cel`: the target's name, ".", and six ASCII letters.
bool JestPlikiemTymczasowym(const QString &nazwa, const QString &cel);

// Removes the temporary files that earlier, interrupted saves of `plik` left
// in its folder; nothing else. Returns how many were removed.
int UsunPozostalosciZapisu(const QString &plik);

// Overwrites an existing file in place (no temporary file). Not crash-safe:
// only for when a temporary file cannot be created beside it.
bool ZapiszWMiejscu(const QString &plik, const QByteArray &dane, QString *blad = nullptr);
