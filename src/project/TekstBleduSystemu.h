#pragma once
// The system's and Qt's error texts are English on an English system. A
// message shows them as a Polish sentence: the cause in Polish where it is
// a known one, the system's own words after it in parentheses.
#include <QString>

// "Przyczyna: brak uprawnień do zapisu (Permission denied)." for a known
// cause, "System zgłosił błąd (…)." for any other; empty for an empty text.
QString ZdanieBleduSystemu(const QString &BladSystemu);
// A short error text ("serwer niedostępny") as a sentence of its own on a
// line of a message: a capital first letter and a full stop.
QString JakoZdanie(const QString &Tekst);
