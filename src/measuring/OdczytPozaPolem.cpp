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
    QString k = QStringLiteral("Odczyt „") + FZnaki + QStringLiteral("” nie został przyjęty (otwarte okno)");
    if (Nr > 0)
        k += QStringLiteral(" – zmierz D") + QString::number(Nr) + QStringLiteral(" jeszcze raz");
    Ustaw(k);
    return true;
}

void TOdczytPozaPolem::Odrzucony(const QString &Komunikat)
{
    FZnaki.clear();
    Ustaw(Komunikat);
}

void TOdczytPozaPolem::Wyczysc()
{
    FZnaki.clear();
    Ustaw(QString());
}

void TOdczytPozaPolem::Ustaw(const QString &Komunikat)
{
    if (FKomunikat == Komunikat)
        return;
    FKomunikat = Komunikat;
    emit Zmieniony(FKomunikat);
}

TOdczytPozaPolem &OdczytPozaPolem()
{
    static TOdczytPozaPolem o;
    return o;
}
