// Edit undo history of dimension values: placeholders until the history
// itself lands; the edit operations already call them where steps belong.
#include "app/Unit1.h"

void TForm1::ZapamietajWymiar(TPlikIni &, int) {}

void TForm1::WyczyscHistorieWymiarow() {}

void TForm1::CofnijEdycje() {}
