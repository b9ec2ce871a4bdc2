#pragma once
// What the status line of the main window says about the results server.
// Written on the main thread from the sender's reports, read by the line.
#include <QString>

struct TStanSerwera {
    QString Tekst; // "serwer: połączono", "serwer niedostępny – 3 wyniki czekają", …; empty without a server
    bool Blad = false;
};

inline TStanSerwera &StanSerwera()
{
    static TStanSerwera stan;
    return stan;
}
