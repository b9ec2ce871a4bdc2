#pragma once
// References of formulas (D1, d12) and their renumbering when dimensions
// are inserted or deleted. Works on the text only; nothing is evaluated.
#include "project/Dokument.h"
#include <QList>
#include <QString>

class TPlikIni;

// Digits of the highest dimension number: a longer run (leading zeros
// aside) is no dimension and is not read as a number at all.
constexpr int CyfryNumeru(int n) { return n < 10 ? 1 : 1 + CyfryNumeru(n / 10); }
constexpr int CYFRY_WYMIARU = CyfryNumeru(MAX_WYMIAROW);

// The dimension numbers 1..MAX_WYMIAROW a formula refers to, in order of
// appearance, duplicates kept.
QList<int> OdwolaniaWzoru(const QString &Wzor);

// References n >= Od become n + Zmiana; a reference to Usuniety (> 0)
// becomes "D?". Numbers are rewritten in plain decimal (D07 -> D7).
QString PrzenumerujWzor(const QString &Wzor, int Od, int Zmiana, int Usuniety);

// Renumbers "CALC" of sections 1..Ile; writes only changed texts, does not save.
void PrzenumerujWzory(TPlikIni &store, int Ile, int Od, int Zmiana, int Usuniety);
