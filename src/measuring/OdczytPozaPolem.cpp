#include "measuring/OdczytPozaPolem.h"

bool TOdczytPozaPolem::Klawisz(const QString &Tekst, bool Enter, int Nr)
{
    if (Enter) {
        FZnaki.clear();
        return false;
    }
    if (Tekst.size() != 1)
        return false;
    const QChar z = Tekst.at(0);
    if (!z.isDigit() && z != QLatin1Char(',') && z != QLatin1Char('.') && z != QLatin1Char('-'))
        return false;
    FZnaki += z == QLatin1Char('.') ? QLatin1Char(',') : z;
    FKomunikat = QStringLiteral("Odczyt „") + FZnaki + QStringLiteral("” nie został przyjęty (otwarte okno)");
    if (Nr > 0)
        FKomunikat += QStringLiteral(" – zmierz D") + QString::number(Nr) + QStringLiteral(" jeszcze raz");
    return true;
}

void TOdczytPozaPolem::Odrzucony(const QString &Komunikat)
{
    FZnaki.clear();
    FKomunikat = Komunikat;
}

void TOdczytPozaPolem::Wyczysc()
{
    FZnaki.clear();
    FKomunikat.clear();
}

TOdczytPozaPolem &OdczytPozaPolem()
{
    static TOdczytPozaPolem o;
    return o;
}
