#pragma once
// Technical-drawing-like test sheets with their labels: a frame with zones,
// a title block, part views (shafts, plates) dimensioned in the forms a
// drawing uses, and what a reader must leave alone (roughness, geometric
// tolerance frames, datums, notes, title-block fields).
#include "Etykiety.h"

// "A4" (portrait), "A3" or "A1" (landscape). The same seed draws the same
// sheet. False with `blad` set when the file cannot be written.
bool GenerujRysunek(const QString &format, quint32 ziarno, const QString &sciezkaPdf, TEtykietyRysunku &etykiety,
                    QString *blad = nullptr);
