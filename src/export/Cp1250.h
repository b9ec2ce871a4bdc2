#pragma once
// Windows-1250, the code page that Polish installations of quality systems
// read. Written by hand: the Qt build need not carry a codec for it.
#include <QByteArray>
#include <QString>

// A character the code page lacks never becomes "?" (a reader cannot tell
// it from a question mark): "Ø", "ø", "⌀" and "∅" become "fi " ("Ø20" ->
// "fi 20"), "≤" "<=", "≥" ">=", "≠" "<>", "≈" "~", the minus sign "-", "²"
// "2", "³" "3", "½" "1/2", Greek "μ" "u"; a letter with a mark the page
// lacks its letter ("ñ" -> "n"); anything else one ZNAK_ZASTEPCZY (a
// character outside the Basic Multilingual Plane too, not one per half).
// "±", "°", "µ", "×" and the Polish letters are in the code page.
constexpr char ZNAK_ZASTEPCZY = '_';
void DopiszCp1250(QByteArray &Cel, const QString &Tekst);
QByteArray KodujCp1250(const QString &Tekst);
