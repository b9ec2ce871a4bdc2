/*
 * Peels the typed text down step by step (blanks, one leading D, leading zeros) and then checks
 * the number against the document's range, so the result carries a number or a message, or neither
 * for empty text.
 */
#include "measuring/SkokDoWymiaru.h"

#include "project/Dokument.h"

#include <algorithm>

TSkok SkokDoWymiaru(const QString &Tekst, const TDokument &d)
{
    TSkok s;
    QString t = Tekst.trimmed();
    if (t.isEmpty())
        return s;
    if (t.startsWith(QLatin1Char('D')) || t.startsWith(QLatin1Char('d')))
        t = t.mid(1).trimmed();
    const bool cyfry = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!cyfry) {
        s.Blad = QStringLiteral("wpisz numer wymiaru, np. 12");
        return s;
    }
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    const int ostatni = std::clamp(d.pozycja_max, 0, MAX_WYMIAROW);
    // Five or more digits count as too large without converting, so toInt gets at most 9999 and
    // cannot overflow.
    const int n = t.size() <= 4 ? t.toInt() : MAX_WYMIAROW + 1;
    if (ostatni < 1)
        s.Blad = QStringLiteral("projekt nie ma wymiarów");
    else if (n < 1 || n > ostatni)
        s.Blad = QStringLiteral("nie ma wymiaru D") + t + QStringLiteral(" – ostatni to D") + QString::number(ostatni);
    else
        s.Nr = n;
    return s;
}
