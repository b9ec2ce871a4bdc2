#pragma once
// The system's audio output lives in a module beside the program
// (libmervo_dzwiek.so), loaded when first needed: Qt Multimedia and the
// sound libraries it pulls in would otherwise load at every start.
#include "measuring/Dzwieki.h"

// D's samples converted for an output: Kanaly channels at Probkowanie Hz,
// 16-bit or float. Valid until the next call.
using TPrzygotujProbki = const QByteArray &(*)(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float);
// The module's one entry point: a new output that converts through Przygotuj.
using TUtworzOdtwarzacz = IOdtwarzacz *(*)(TPrzygotujProbki Przygotuj);
#define MERVO_FUNKCJA_ODTWARZACZA "mervo_utworz_odtwarzacz"

// The module's entry point, loading it once; nullptr when it is missing or
// unusable (the program then stays silent). Safe from any thread.
TUtworzOdtwarzacz ModulDzwieku();
// Starts loading the module on a worker, so the first sound finds it ready.
void ZaladujModulDzwiekuWTle();
// Where the module is looked for (empty: the program's folder); for tests.
void UstawFolderModuluDzwieku(const QString &Folder);
