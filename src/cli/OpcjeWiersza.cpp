/*
 * Walks a command's argument list: Dalej loads one argument and splits off a value given after
 * "=", and Wartosc, called once after it, otherwise takes the argument that follows.
 */
#include "cli/OpcjeWiersza.h"

bool TOpcjeWiersza::Dalej()
{
    if (++I >= A.size())
        return false;
    Opcja = A[I];
    Tekst.clear();
    MaWartosc = false;
    // Split at the first "=": "--od=a=b" gives "--od" and "a=b"; "--od=" counts as an empty value
    // given.
    if (Opcja.startsWith(QLatin1String("--")) && Opcja.contains(QLatin1Char('='))) {
        Tekst = Opcja.mid(Opcja.indexOf(QLatin1Char('=')) + 1);
        Opcja = Opcja.left(Opcja.indexOf(QLatin1Char('=')));
        MaWartosc = true;
    }
    return true;
}

bool TOpcjeWiersza::Wartosc(QString &blad)
{
    if (MaWartosc)
        return true;
    if (I + 1 >= A.size()) {
        blad = QStringLiteral("Brak wartości po %1.").arg(Opcja);
        return false;
    }
    // Steps past the value, so the next Dalej doesn't read it as an option.
    Tekst = A[++I];
    return true;
}

bool DataOpcji(const QString &opcja, const QString &tekst, QDate &data, QString &blad)
{
    data = QDate::fromString(tekst, QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid())
        blad = QStringLiteral("Data %1 „%2” jest nieprawidłowa; podaj ją jako RRRR-MM-DD, np. 2025-03-01.")
                   .arg(opcja, tekst);
    return data.isValid();
}
