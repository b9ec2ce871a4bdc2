#include "formula/OdwolaniaWzoru.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"

namespace {

bool Cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool LiteraD(QChar c) { return c == QLatin1Char('D') || c == QLatin1Char('d'); }

// The run of digits at `i` without its leading zeros ("0" for all zeros);
// `i` moves past the run.
QString CzytajCyfry(const QString &t, int &i)
{
    const int start = i;
    while (i < t.size() && Cyfra(t.at(i)))
        ++i;
    int pierwsza = start;
    while (pierwsza < i - 1 && t.at(pierwsza) == QLatin1Char('0'))
        ++pierwsza;
    return t.mid(pierwsza, i - pierwsza);
}

// More significant digits than this would not fit in 64 bits with the change added.
constexpr int MAKS_CYFR = 17;

} // namespace

QList<int> OdwolaniaWzoru(const QString &Wzor)
{
    QList<int> wynik;
    int i = 0;
    while (i < Wzor.size()) {
        if (!LiteraD(Wzor.at(i))) {
            ++i;
            continue;
        }
        ++i;
        const QString cyfry = CzytajCyfry(Wzor, i);
        // Empty or too large reads as 0 and is not a reference.
        const int n = !cyfry.isEmpty() && cyfry.size() <= CYFRY_WYMIARU ? cyfry.toInt() : 0;
        if (n >= 1 && n <= MAX_WYMIAROW)
            wynik.append(n);
    }
    return wynik;
}

QString PrzenumerujWzor(const QString &Wzor, int Od, int Zmiana, int Usuniety)
{
    QString wynik;
    wynik.reserve(Wzor.size() + 8);
    int i = 0;
    while (i < Wzor.size()) {
        const QChar c = Wzor.at(i);
        if (!LiteraD(c) || i + 1 >= Wzor.size() || !Cyfra(Wzor.at(i + 1))) {
            wynik.append(c);
            ++i;
            continue;
        }
        wynik.append(c);
        ++i;
        const QString cyfry = CzytajCyfry(Wzor, i);
        if (cyfry.size() > MAKS_CYFR) {
            // No dimension has such a number; the formula stays as wrong as it was.
            wynik.append(cyfry);
            continue;
        }
        const qint64 n = cyfry.toLongLong();
        if (Usuniety > 0 && n == Usuniety)
            wynik.append(QLatin1Char('?'));
        else if (n >= Od)
            wynik.append(QString::number(n + Zmiana));
        else
            wynik.append(QString::number(n));
    }
    return wynik;
}

void PrzenumerujWzory(TPlikIni &store, int Ile, int Od, int Zmiana, int Usuniety)
{
    const QString klucz = QStringLiteral("CALC");
    for (int i = 1; i <= Ile; ++i) {
        const QString sekcja = QString::number(i);
        const QString stary = store.CzytajTekst(sekcja, klucz);
        if (stary.isEmpty())
            continue;
        const QString nowy = PrzenumerujWzor(stary, Od, Zmiana, Usuniety);
        if (nowy != stary)
            store.PiszTekst(sekcja, klucz, nowy);
    }
}
