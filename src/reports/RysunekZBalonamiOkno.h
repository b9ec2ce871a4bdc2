#pragma once
// The ballooned drawing in edit mode: the menu item "Rysunek z balonami…"
// beside the recognition tool, and on a field's context menu "Wskaż miejsce
// wymiaru na rysunku": the next click on the sheet sets where its balloon's
// leader points.
class TForm1;

void PodlaczRysunekZBalonami(TForm1 &F);

// Asks where to write the PDF (the type chosen says whether the table
// follows the sheet) and writes it off the GUI thread; the outcome is told
// in a message.
void ZapiszRysunekZBalonamiZOkna(TForm1 &F);

// Dimension Nr waits for its callout's place: the next left click on the
// sheet gives it (Escape or a right click gives up).
void WskazMiejsceWymiaru(TForm1 &F, int Nr);
// The dimension waiting for its place, 0 when none.
int WskazywanyWymiar(const TForm1 &F);
