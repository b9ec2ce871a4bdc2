// The main window's side of the start screen: showing it from the menu and
// after start-up, and carrying out the choice.
#include "app/Unit1.h"
#include "start/StartOkno.h"

void TForm1::MenuEkranStartowyClick()
{
    PokazEkranStartowyOkno();
}

void TForm1::PokazStartAsync()
{
    PokazEkranStartowyOkno();
}

void TForm1::PokazEkranStartowyOkno()
{
    QString plik;
    switch (PokazEkranStartowy(plik, this)) {
    case wsOstatni:
        if (!plik.isEmpty())
            OtworzProjekt(plik, QString());
        break;
    case wsOtworz:
        Otwrz1Click();
        break;
    case wsNowy:
        Nowy1Click();
        break;
    case wsNic:
        break;
    }
}
