#pragma once
// The office's copy of the gauge register on the results server: a table
// of its own ("przyrzady"), each gauge upserted when the register changes.
// The sender's thread does it between results; the GUI thread only hands
// the list over and never waits.
#include "traceability/RejestrPrzyrzadow.h"

#include <QList>
#include <QString>
#include <functional>

class TPolaczenieSerwera;

// The register to be sent (it replaces one still waiting). Any thread.
void ZglosPrzyrzadyDoSerwera(const QList<TPrzyrzad> &Przyrzady);
// Woken when a register waits (the store sets its sender's); any thread.
void UstawBudzikPrzyrzadow(std::function<void()> Budzik);
// On the sender's thread: the register waiting goes up; false when it
// could not (it waits for the next pass). True with nothing waiting.
bool WyslijZgloszonePrzyrzady(TPolaczenieSerwera &S, const QString &Stanowisko);
// Creates the table when missing and upserts every gauge in one
// transaction; a gauge unchanged keeps its row's time.
bool WyslijPrzyrzady(TPolaczenieSerwera &S, const QList<TPrzyrzad> &Przyrzady, const QString &Stanowisko,
                     QString *Blad = nullptr);
