#include "formula/FiltrLiczby.h"

namespace {
bool Cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

QChar FiltrZnakuLiczby(const QString &tekst, int selStart, int selDlugosc, int kursor,
                       QChar Key, bool ZMinusem)
{
    if (Key.unicode() < 32 || Cyfra(Key))
        return Key;

    // Typing replaces the selection, so judge the text without it.
    QString t = tekst;
    int pozycja = kursor;
    if (selStart >= 0 && selDlugosc > 0 && selStart < t.size()) {
        t.remove(selStart, selDlugosc);
        pozycja = selStart;
    }

    if (Key == QLatin1Char(',') || Key == QLatin1Char('.')) {
        if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.')))
            return QChar();
        return QLatin1Char(',');
    }
    if (Key == QLatin1Char('-')) {
        if (ZMinusem && pozycja == 0 && !t.contains(QLatin1Char('-')))
            return Key;
        return QChar();
    }
    return QChar();
}

QChar FiltrZnakuPozaPolem(QChar Key)
{
    if (Key == QLatin1Char('\b') || Key == QLatin1Char('\r') || Key == QLatin1Char(',') || Cyfra(Key))
        return Key;
    return QChar();
}
