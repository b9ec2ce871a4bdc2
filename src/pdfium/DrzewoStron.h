#pragma once
// A look at a PDF's page tree before the engine gets the file: Qt PDF spins
// for ever on a tree whose /Kids lead back to a node on the way down (a
// crafted or damaged file). Only objects written out in the file are seen;
// a tree kept in compressed object streams is left to the engine.
#include <QByteArray>

// True when the page tree, as far as it can be read, points back at itself
// (or branches out to more nodes than any document has).
bool DrzewoStronZapetlone(const QByteArray &Dane);
