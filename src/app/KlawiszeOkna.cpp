#include "app/KlawiszeOkna.h"

TAkcjaKlawisza AkcjaKlawisza(const TStanKlawiatury &Stan, int Klawisz, Qt::KeyboardModifiers Shift)
{
    // The keypad flag only says where a key sits; Ctrl + keypad 0 is Ctrl 0.
    const Qt::KeyboardModifiers mod = Shift & ~Qt::KeypadModifier;
    const bool ctrl = mod & Qt::ControlModifier;

    if (Klawisz == Qt::Key_F1)
        return akPomoc;
    if ((Klawisz == Qt::Key_PageUp || Klawisz == Qt::Key_PageDown) && Stan.Fokus != fkListaWynikow
        && Stan.MaRysunek)
        return Klawisz == Qt::Key_PageUp ? akPowiekszKursor : akPomniejszKursor;
    if (ctrl) {
        switch (Klawisz) {
        case Qt::Key_0:
            return akCalosc;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return akPowieksz;
        case Qt::Key_Minus:
            return akPomniejsz;
        case Qt::Key_G:
            if (!Stan.Edycja && Stan.MaRysunek && !(mod & ~Qt::ControlModifier))
                return akSkokDoWymiaru;
            break;
        default:
            break;
        }
    }
    if (!Stan.Edycja && mod == Qt::NoModifier && Stan.Fokus == fkPolePomiaru) {
        if (Klawisz == Qt::Key_Left || Klawisz == Qt::Key_Up)
            return akPolePoprzednie;
        if (Klawisz == Qt::Key_Right || Klawisz == Qt::Key_Down)
            return akPoleNastepne;
    }
    if (Stan.Edycja && ctrl && (Klawisz == Qt::Key_Z || Klawisz == Qt::Key_Y)
        && (Stan.NarzedzieLinii || Stan.Fokus != fkPoleTekstu)) {
        // Ctrl+Shift+Z is redo as Ctrl+Y is, never one more undo.
        const bool shift = mod & Qt::ShiftModifier;
        if (Klawisz == Qt::Key_Z)
            return shift ? akPonow : akCofnij;
        return shift ? akNic : akPonow;
    }
    if (!Stan.Edycja && Stan.MaRysunek && mod == Qt::NoModifier && Klawisz >= Qt::Key_F5 && Klawisz <= Qt::Key_F9
        && Klawisz != Stan.KlawiszZapytania)
        return akDaneCzesci;
    if (Stan.Edycja && Klawisz == Qt::Key_Escape && Stan.RysujeLinie)
        return akPrzerwijLinie;
    return akNic;
}
