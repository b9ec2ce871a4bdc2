#pragma once
// The OK and NOK signals: the user's WAV file, or the built-in clip for NOK.
#include <QString>

void GrajNOK(const QString &Plik);
void GrajOK(const QString &Plik);
