// The main window's menu item "Ustawienia…".
#include "app/Unit1.h"
#include "settings/OknoUstawien.h"
#include "view/PanelRysunku.h"
#include "app/Panele.h"

void TForm1::MenuUstawieniaClick()
{
    // The listen buttons play through the signal players once they are wired here.
    if (!PokazUstawienia(this, {}, {}))
        return;
    UstawZnacznikiMenu();
    PanelRysunek->OdswiezObraz();
    FPasek->update();
}
