#pragma once
// Which window-wide action a key press means. The main window sees every
// key before its controls; this decides, from the window's state, whether a
// key is the window's or is left to the focused control.
#include <Qt>

// Where the keyboard focus is, as far as the window keys care.
enum TFokusKlawisza {
    fkInny,          // anything else (or nothing)
    fkPolePomiaru,   // a dimension's entry box on the drawing
    fkListaWynikow,  // the result list (it pages with PgUp / PgDn itself)
    fkPoleTekstu,    // part name, description or formula: they undo their own typing
};

struct TStanKlawiatury {
    bool Edycja = false;
    bool MaRysunek = false;
    TFokusKlawisza Fokus = fkInny;
    bool NarzedzieLinii = false; // the dimension-line tool is on
    bool RysujeLinie = false;    // a new dimension line is being dragged
    int KlawiszZapytania = 0;    // the caliper's query key while a port is set: it stays the caliper's
};

enum TAkcjaKlawisza {
    akNic,            // not the window's: the focused control gets it
    akPomoc,          // toggle the help overlay
    akPowiekszKursor, // zoom in by one step around the pointer (PgUp)
    akPomniejszKursor,
    akCalosc,         // whole drawing
    akPowieksz,       // zoom in (Ctrl +)
    akPomniejsz,
    akPolePoprzednie, // measuring: the previous entry box
    akPoleNastepne,
    akCofnij,         // edit mode: undo the last edit step
    akPonow,          // edit mode: redo the last undone step
    akPrzerwijLinie,  // edit mode: drop the line being drawn
    akDaneCzesci,     // measuring: F5 … F9 focus the order, batch, serial, operator, machine
    akSkokDoWymiaru,  // measuring: Ctrl+G, the "Idź do D" box
};

TAkcjaKlawisza AkcjaKlawisza(const TStanKlawiatury &Stan, int Klawisz, Qt::KeyboardModifiers Shift);
