/*
 * Pairs the labels of a drawing with the proposals read from it and counts how well they agree.
 * Ocen gets one proposal index per label from Dopasuj, then compares the nominal, limits and kind
 * of each pair and keeps the texts of what was missed or false. The counts of several sheets add
 * up with +=, and the percentages are worked out from the counts when asked for, so they serve one
 * sheet or a whole set alike.
 */
#include "OcenaRozpoznania.h"

#include <algorithm>
#include <cmath>

namespace {

// Nothing to judge counts as 100 %: a sheet without labels has missed none.
double Procent(int a, int b) { return b > 0 ? 100.0 * a / b : 100.0; }



// The extra 1e-9 absorbs binary rounding, so values written exactly 0.0005 apart still agree.
bool Zgodne(double a, double b) { return std::fabs(a - b) <= ZGODNOSC_WARTOSCI + 1e-9; }

// A limit missing on one side only is a disagreement, even if the other side's value would be
// harmless.
bool ZgodneGranice(const std::optional<double> &a, const std::optional<double> &b)
{
    if (!a || !b)
        return !a && !b;
    return Zgodne(*a, *b);
}

bool NominalDobry(const TWymiarRysunku &e, const TWymiarRysunku &p)
{
    if (Zgodne(e.Nominal, p.Nominal))
        return true;
    // A limit dimension names no nominal: either limit or their middle is
    // as good a one.
    return e.Rodzaj == QLatin1String("limits")
        && ((e.Dolna && Zgodne(*e.Dolna, p.Nominal)) || (e.Gorna && Zgodne(*e.Gorna, p.Nominal)));
}

QString Granice(const TWymiarRysunku &w)
{
    auto liczba = [](const std::optional<double> &x) { return x ? QString::number(*x, 'f', 3) : QStringLiteral("—"); };
    return QStringLiteral("%1 [%2 … %3]").arg(w.Tekst, liczba(w.Dolna), liczba(w.Gorna));
}

} // namespace

QString Znormalizuj(QString t)
{
    t.replace(QChar(0x2300), QChar(0xD8)).replace(QChar(0xD7), QLatin1Char('x'))
        .replace(QChar(0x2212), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('.'));
    t.remove(QLatin1Char(' '));
    return t.toLower();
}

TOcena &TOcena::operator+=(const TOcena &o)
{
    Etykiet += o.Etykiet;
    Propozycji += o.Propozycji;
    Znalezione += o.Znalezione;
    NominalDobry += o.NominalDobry;
    GraniceDobre += o.GraniceDobre;
    RodzajDobry += o.RodzajDobry;
    Falszywe += o.Falszywe;
    Pominiete += o.Pominiete;
    Bledne += o.Bledne;
    ZleGranice += o.ZleGranice;
    // operator[] starts a kind not met before at 0, so a kind found on a single sheet still
    // reaches the total.
    for (auto i = o.EtykietRodzaju.cbegin(); i != o.EtykietRodzaju.cend(); ++i)
        EtykietRodzaju[i.key()] += i.value();
    for (auto i = o.ZnalezionychRodzaju.cbegin(); i != o.ZnalezionychRodzaju.cend(); ++i)
        ZnalezionychRodzaju[i.key()] += i.value();
    return *this;
}

double TOcena::ProcentZnalezionych() const { return Procent(Znalezione, Etykiet); }
double TOcena::ProcentNominalow() const { return Procent(NominalDobry, Znalezione); }
double TOcena::ProcentGranic() const { return Procent(GraniceDobre, Znalezione); }
double TOcena::ProcentFalszywych() const { return Propozycji > 0 ? 100.0 * Falszywe / Propozycji : 0.0; }

QVector<int> Dopasuj(const TEtykietyRysunku &etykiety, const TEtykietyRysunku &propozycje)
{
    // Without a size the sheet counts as square.
    const double w = etykiety.SzerokoscMm > 0 ? etykiety.SzerokoscMm : 1;
    const double h = etykiety.WysokoscMm > 0 ? etykiety.WysokoscMm : 1;
    // Positions are fractions, so they are scaled to millimetres first. On an A3 sheet of 420 ×
    // 297 the diagonal is 514.4 mm and the reach 10.3 mm.
    const double zasieg = ZASIEG_DOPASOWANIA * std::hypot(w, h);
    struct TPara { bool Niezgodne; double Odleglosc; int E, P; };
    QVector<TPara> pary;
    for (int i = 0; i < etykiety.Wymiary.size(); ++i) {
        const TWymiarRysunku &e = etykiety.Wymiary[i];
        for (int j = 0; j < propozycje.Wymiary.size(); ++j) {
            const TWymiarRysunku &p = propozycje.Wymiary[j];
            const double d = std::hypot((e.X - p.X) * w, (e.Y - p.Y) * h);
            if (d > zasieg)
                continue;
            const bool zgodne = e.Rodzaj == p.Rodzaj || Znormalizuj(e.Tekst) == Znormalizuj(p.Tekst);
            pary.append({!zgodne, d, i, j});
        }
    }
    // Agreeing pairs come first at whatever distance: one 8 mm away beats a disagreeing one at 1
    // mm. The indexes break ties, as std::sort alone would leave equal pairs in no fixed order.
    std::sort(pary.begin(), pary.end(), [](const TPara &a, const TPara &b) {
        if (a.Niezgodne != b.Niezgodne)
            return !a.Niezgodne;
        if (a.Odleglosc != b.Odleglosc)
            return a.Odleglosc < b.Odleglosc;
        return a.E != b.E ? a.E < b.E : a.P < b.P;
    });
    QVector<int> wynik(etykiety.Wymiary.size(), -1);
    QVector<bool> zajeta(propozycje.Wymiary.size(), false);
    // Greedy: a pair counts only while both its ends are free, and a pair once taken is not
    // undone.
    for (const TPara &p : pary) {
        if (wynik[p.E] >= 0 || zajeta[p.P])
            continue;
        wynik[p.E] = p.P;
        zajeta[p.P] = true;
    }
    return wynik;
}

TOcena Ocen(const TEtykietyRysunku &etykiety, const TEtykietyRysunku &propozycje)
{
    TOcena o;
    o.Etykiet = etykiety.Wymiary.size();
    o.Propozycji = propozycje.Wymiary.size();
    const QVector<int> pary = Dopasuj(etykiety, propozycje);
    QVector<bool> uzyta(propozycje.Wymiary.size(), false);
    for (int i = 0; i < pary.size(); ++i) {
        const TWymiarRysunku &e = etykiety.Wymiary[i];
        // Counted before the check for a miss, so the per-kind totals include the labels nobody
        // found.
        ++o.EtykietRodzaju[e.Rodzaj];
        if (pary[i] < 0) {
            o.Pominiete << e.Tekst;
            continue;
        }
        const TWymiarRysunku &p = propozycje.Wymiary[pary[i]];
        uzyta[pary[i]] = true;
        ++o.Znalezione;
        ++o.ZnalezionychRodzaju[e.Rodzaj];
        if (NominalDobry(e, p))
            ++o.NominalDobry;
        if (ZgodneGranice(e.Dolna, p.Dolna) && ZgodneGranice(e.Gorna, p.Gorna))
            ++o.GraniceDobre;
        else
            o.ZleGranice << Granice(e) + QStringLiteral(" ≠ ") + Granice(p);
        if (e.Rodzaj == p.Rodzaj)
            ++o.RodzajDobry;
    }
    // Whatever no label took is a false proposal, also a second reading of a callout already
    // matched.
    for (int j = 0; j < uzyta.size(); ++j)
        if (!uzyta[j]) {
            ++o.Falszywe;
            o.Bledne << propozycje.Wymiary[j].Tekst;
        }
    return o;
}
