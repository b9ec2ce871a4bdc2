#include "measuring/Dzwieki.h"

// Placeholder until the sound player lands; the measuring flow already calls these.
void GrajNOK(const QString &) {}
void GrajOK(const QString &) {}
