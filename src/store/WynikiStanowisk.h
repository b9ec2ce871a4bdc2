#pragma once
// Every station's results of a part, for the archive and statistics
// windows: read from the server in the background, the answer delivered
// to the window (dropped when it is gone); the window never waits.
#include "archive/WynikiCzesci.h"
#include "project/Tlo.h"

#include <QString>
#include <QVector>

#include <functional>

// A results server is set up in the settings.
bool SerwerWynikowUstawiony();

// What a read of the server brought: Ok false with a Polish `Blad` when
// the server could not give it.
struct TOdczytStanowisk {
    bool Ok = false;
    QString Blad;
    TWynikiCzesci W;
};
using TGotoweStanowiska = std::function<void(TOdczytStanowisk)>;

// The window's text while the server is asked.
inline const QString TEKST_WCZYTYWANIA_SERWERA = QStringLiteral("Wczytywanie wyników z serwera…");

// The part's results of every station from the server, oldest first, the
// filter applied by the server; each with its station. Read on the
// background helper; Gotowe comes on Kontekst's thread.
TZadanieTla WczytajWszystkieStanowiska(QObject *Kontekst, const QString &Detal, const TFiltrWynikow &F,
                                       bool ZWymiarami, TGotoweStanowiska Gotowe);
// The message for a `Blad` of the above: what failed, then the cause.
QString KomunikatOdczytuStanowisk(const QString &Blad);

// Results of the list (the list above may hold headers only) with their
// dimensions: one of them read alone, several by one read of the filter
// and those it did not bring one by one. W holds those read; a failure of
// the first read is Ok false, of a later one `Blad` with Ok true.
struct TWynikStanowiska {
    QString Stanowisko, Plik;
};
TZadanieTla WczytajWynikiStanowisk(QObject *Kontekst, const QString &Detal, const TFiltrWynikow &F,
                                   const QVector<TWynikStanowiska> &Wyniki, TGotoweStanowiska Gotowe);

// The part a measurements folder belongs to, as the server names it: the
// name of the folder holding it (a library part "K/Measurements/" is "K").
QString DetalFolderu(const QString &FolderPomiarow);

// A result read from the server as the text of a result file (preview,
// print, the result grid), without the byte-order mark.
QString TekstWynikuZSerwera(const TWynikCzesci &W);
