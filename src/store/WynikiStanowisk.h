#pragma once
// Every station's results of a part, for the archive and statistics
// windows: read from the server in the background while the window
// waits, responsive.
#include "archive/WynikiCzesci.h"

#include <QString>

// A results server is set up in the settings.
bool SerwerWynikowUstawiony();

// The part's results of every station from the server, oldest first, the
// filter applied by the server; each with its station. False with a Polish
// `Blad` when the server cannot give them.
bool WczytajWszystkieStanowiska(const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami, TWynikiCzesci &W,
                                QString &Blad);
// The message for a `Blad` of the above: what failed, then the cause.
QString KomunikatOdczytuStanowisk(const QString &Blad);

// One station's result of the part, with its dimensions (the list above
// may hold headers only).
bool WczytajWynikStanowiska(const QString &Detal, const QString &Stanowisko, const QString &Plik, TWynikCzesci &W,
                            QString &Blad);

// The part a measurements folder belongs to, as the server names it: the
// name of the folder holding it (a library part "K/Measurements/" is "K").
QString DetalFolderu(const QString &FolderPomiarow);

// A result read from the server as the text of a result file (preview,
// print, the result grid), without the byte-order mark.
QString TekstWynikuZSerwera(const TWynikCzesci &W);
