/*
 * Turns a gauge study's readings into its figures. ObliczTyp1 takes a flat list against one
 * reference value. ObliczGrr first sorts the readings into an operator × part × trial table, stops
 * with a message in Blad if a cell is missing, doubled or outside the plan, and then computes the
 * average and range figures and the ANOVA from that same table. The cell, part and operator
 * averages of the first method are reused by the second, so their order matters. Both methods hand
 * EV, AV and PV to Udzialy for the shares. NaN stands for a figure that is not defined and passes
 * on through the later formulas.
 */
#include "msa/ObliczeniaMsa.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Also marks a free cell in the table of ObliczGrr, which is why a reading that is itself NaN has
// to be refused there.
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

// Constants of the AIAG MSA manual (4th ed.): K1 = 1/d2* by trials, K2 by
// operators (one range of operator averages), K3 by parts; D4 and A2 by the
// subgroup size (trials) for the range and average charts.
double K1(int r) { return r == 2 ? 0.8862 : r == 3 ? 0.5908 : NAN_; }
double K2(int k) { return k == 2 ? 0.7071 : k == 3 ? 0.5231 : NAN_; }
double K3(int n)
{
    // Index 0 belongs to two parts, so n = 10 reads k3[8] = 0.3146. The range check below keeps
    // the index inside the table.
    static const double k3[] = {0.7071, 0.5231, 0.4467, 0.4030, 0.3742, 0.3534, 0.3375, 0.3249, 0.3146};
    return n >= 2 && n <= 10 ? k3[n - 2] : NAN_;
}
double D4(int r) { return r == 2 ? 3.267 : r == 3 ? 2.574 : NAN_; }
double A2(int r) { return r == 2 ? 1.880 : r == 3 ? 1.023 : NAN_; }

// The comparison b > 0 is false for zero, a negative number and NaN alike, so a missing tolerance
// or a zero scatter gives NaN instead of infinity.
double Dziel(double a, double b) { return b > 0 && std::isfinite(a) ? a / b : NAN_; }

// Upper tail of F(d1, d2) at f; NaN where the test has no meaning.
double PF(double f, int d1, int d2)
{
    // Checked first because Boost reports a domain error for such arguments, by default as an
    // exception.
    if (!std::isfinite(f) || f < 0 || d1 <= 0 || d2 <= 0)
        return NAN_;
    // The complement gives the upper tail directly; 1 − cdf would lose the digits of a very small
    // p.
    return boost::math::cdf(boost::math::complement(boost::math::fisher_f(d1, d2), f));
}

// Needs w.MS and w.DF filled in already. A denominator of 0 makes F NaN, and PF then makes P NaN
// too.
void Test(TWierszAnovy &w, double MSMianownika, int DFMianownika)
{
    w.F = Dziel(w.MS, MSMianownika);
    w.P = PF(w.F, w.DF, DFMianownika);
}

// %EV … %tolerance and ndc from the σ's. In the 4th edition EV, AV, GRR,
// PV and TV are standard deviations (no 5,15), so the shares of TV are
// ratios of σ's and %tolerance is 6·GRR / T.
void Udzialy(TSkladowe &s, double T)
{
    // EV, AV and PV must be set before the call, and GRR comes before TV, which uses it. With EV =
    // 3, AV = 4, PV = 12: GRR = 5, TV = 13, %GRR = 38.5, %PV = 92.3. The shares are ratios of σ's,
    // so they do not add up to 100; ndc = 1.41 · 12 / 5 = 3.38, cut to 3.
    s.GRR = std::sqrt(s.EV * s.EV + s.AV * s.AV);
    s.TV = std::sqrt(s.GRR * s.GRR + s.PV * s.PV);
    s.PctEV = 100 * Dziel(s.EV, s.TV);
    s.PctAV = 100 * Dziel(s.AV, s.TV);
    s.PctGRR = 100 * Dziel(s.GRR, s.TV);
    s.PctPV = 100 * Dziel(s.PV, s.TV);
    s.PctTol = 100 * Dziel(6 * s.GRR, T);
    const double ndc = 1.41 * Dziel(s.PV, s.GRR);
    // The small addition keeps a quotient that rounding left just under a whole number from losing
    // a category. NaN is turned into -1 before the conversion, since converting it to int is
    // undefined.
    s.Ndc = std::isfinite(ndc) ? int(std::floor(ndc + 1e-9)) : -1;
}

double Srednia(const QVector<double> &x)
{
    double s = 0;
    for (double v : x)
        s += v;
    return x.isEmpty() ? NAN_ : s / x.size();
}
} // namespace

// The values, the limits and the mean are filled in before the early returns, so the run chart can
// be drawn even when the indices are not defined. Zdolny and BiasIstotny stay false on those
// returns.
TWynikTyp1 ObliczTyp1(const QVector<double> &x, double xm, double T)
{
    TWynikTyp1 w;
    w.N = x.size();
    w.Wzorzec = xm;
    w.Tolerancja = T;
    w.Wartosci = x;
    w.GranicaDolna = xm - 0.1 * T;
    w.GranicaGorna = xm + 0.1 * T;
    w.Srednia = Srednia(x);
    double ss = 0;
    for (double v : x)
        ss += (v - w.Srednia) * (v - w.Srednia);
    // The sample deviation with n − 1, so a single reading gives NaN rather than 0/0.
    w.S = w.N > 1 ? std::sqrt(ss / (w.N - 1)) : NAN_;
    w.Bias = w.Srednia - xm;
    if (w.N < 2) {
        w.BiasT = w.BiasP = w.Cg = w.Cgk = NAN_;
        w.Uwagi << QStringLiteral("Za mało pomiarów: badanie typu 1 potrzebuje co najmniej dwóch (zwykle 50).");
        return w;
    }
    // A remark only: the figures are still computed from 2 readings upwards.
    if (w.N < 25)
        w.Uwagi << QStringLiteral("Mniej niż 25 pomiarów: wynik jest orientacyjny (zwykle 50).");
    if (!(T > 0))
        w.Uwagi << QStringLiteral("Wymiar nie ma pola tolerancji: Cg i Cgk nie są określone.");
    // Readings of a caliper are rounded; a scatter below that is none at all.
    if (w.S <= 1e-9 * std::max(1.0, std::fabs(w.Srednia))) {
        // The limit is relative to the mean but at least 1e-9: at a mean of 12 mm it is 1.2e-8.
        // Setting S to 0 drops the rounding residue, and leaving here avoids dividing by it below.
        w.S = 0;
        w.BiasT = w.BiasP = w.Cg = w.Cgk = NAN_;
        w.Uwagi << QStringLiteral("Wszystkie odczyty są równe (s = 0): Cg, Cgk i test odchylenia nie są określone. "
                                  "Rozdzielczość przyrządu jest za mała dla tej tolerancji albo odczyty nie "
                                  "pochodzą z pomiarów.");
        return w;
    }
    // Bias over the standard error of the mean: a bias of 0.002 with s = 0.01 and 25 readings
    // gives 0.002 / (0.01 / 5) = 1.
    w.BiasT = w.Bias / (w.S / std::sqrt(double(w.N)));
    // Two-sided: twice the upper tail at |t|, with n − 1 degrees of freedom, so the sign of the
    // bias does not matter.
    w.BiasP = 2 * boost::math::cdf(boost::math::complement(boost::math::students_t(w.N - 1), std::fabs(w.BiasT)));
    w.BiasIstotny = w.BiasP < POZIOM_ISTOTNOSCI;
    // With T = 0.2 and s = 0.004, Cg = 0.04 / 0.024 = 1.67. A bias of 0.004 lowers Cgk to (0.02 −
    // 0.004) / 0.012 = 1.33. Cgk turns negative once the bias is larger than 0.1·T.
    w.Cg = T > 0 ? 0.2 * T / (6 * w.S) : NAN_;
    w.Cgk = T > 0 ? (0.1 * T - std::fabs(w.Bias)) / (3 * w.S) : NAN_;
    // Comparisons with NaN are false, so a dimension without tolerance is not reported as capable.
    w.Zdolny = w.Cg >= GRANICA_CG && w.Cgk >= GRANICA_CG;
    return w;
}

// Reports the first limit that is broken. On success *blad is overwritten with an empty text.
// ObliczGrr relies on these limits: inside them the K, D4 and A2 lookups have a value and no
// degrees of freedom are 0.
bool PlanGrrWZakresie(int k, int n, int r, QString *blad)
{
    QString b;
    if (k < 2 || k > 3)
        b = QStringLiteral("Badanie R&R wymaga 2 lub 3 operatorów (jest %1).").arg(k);
    else if (n < 2 || n > 10)
        b = QStringLiteral("Badanie R&R wymaga od 2 do 10 części, zwykle 10 (jest %1).").arg(n);
    else if (r < 2 || r > 3)
        b = QStringLiteral("Badanie R&R wymaga 2 lub 3 prób (jest %1).").arg(r);
    if (blad)
        *blad = b;
    return b.isEmpty();
}

TWynikGrr ObliczGrr(const QStringList &Operatorzy, int n, int r, const QVector<TOdczytMsa> &Odczyty, double T)
{
    TWynikGrr w;
    const int k = Operatorzy.size();
    w.K = k;
    w.N = n;
    w.R = r;
    if (!PlanGrrWZakresie(k, n, r, &w.Blad))
        return w;
    // x[o][i][t]: crossed and balanced means every cell once.
    QVector<QVector<QVector<double>>> x(k, QVector<QVector<double>>(n, QVector<double>(r, NAN_)));
    for (const TOdczytMsa &o : Odczyty) {
        // Must come before the indexing below. Numbers in the message count from 1; an operator
        // without a name is given by number.
        if (o.Operator < 0 || o.Operator >= k || o.Czesc < 0 || o.Czesc >= n || o.Proba < 0 || o.Proba >= r) {
            w.Blad = QStringLiteral("Pomiar spoza planu: operator %1, część %2, próba %3 (plan: %4 operatorów, %5 "
                                    "części, %6 prób).")
                         .arg(o.Operator >= 0 && o.Operator < k ? Operatorzy[o.Operator] : QString::number(o.Operator + 1))
                         .arg(o.Czesc + 1)
                         .arg(o.Proba + 1)
                         .arg(k)
                         .arg(n)
                         .arg(r);
            return w;
        }
        // A NaN let through would look like a free cell and hide a double or be reported as
        // missing.
        if (!std::isfinite(o.Wartosc)) {
            w.Blad = QStringLiteral("Pomiar nie jest liczbą: operator %1, część %2, próba %3.")
                         .arg(Operatorzy[o.Operator])
                         .arg(o.Czesc + 1)
                         .arg(o.Proba + 1);
            return w;
        }
        // A reference into the table: the assignment after the check fills the cell, so a second
        // reading for it is noticed.
        double &c = x[o.Operator][o.Czesc][o.Proba];
        if (!std::isnan(c)) {
            w.Blad = QStringLiteral("Pomiar podwójny: operator %1, część %2, próba %3.")
                         .arg(Operatorzy[o.Operator])
                         .arg(o.Czesc + 1)
                         .arg(o.Proba + 1);
            return w;
        }
        c = o.Wartosc;
    }
    for (int o = 0; o < k; ++o)
        for (int i = 0; i < n; ++i)
            for (int t = 0; t < r; ++t)
                if (std::isnan(x[o][i][t])) {
                    w.Blad = QStringLiteral("Badanie nie jest pełne: brak pomiaru operator %1, część %2, próba %3.")
                                 .arg(Operatorzy[o])
                                 .arg(i + 1)
                                 .arg(t + 1);
                    return w;
                }

    // All readings equal: every sum of squares is 0, whatever the grand
    // mean's last digit leaves in them.
    double najmniejszy = x[0][0][0], najwiekszy = najmniejszy;
    for (const auto &op : x)
        for (const auto &c : op)
            for (double v : c) {
                najmniejszy = std::min(najmniejszy, v);
                najwiekszy = std::max(najwiekszy, v);
            }
    const bool rowne = najmniejszy == najwiekszy;

    // Average and range.
    w.K1 = K1(r);
    w.K2 = K2(k);
    w.K3 = K3(n);
    w.Rozstepy = w.Srednie = QVector<QVector<double>>(k, QVector<double>(n));
    w.SrednieOperatorow = QVector<double>(k);
    w.SrednieCzesci = QVector<double>(n, 0.0);
    double sumaR = 0, suma = 0;
    for (int o = 0; o < k; ++o) {
        double so = 0;
        for (int i = 0; i < n; ++i) {
            const QVector<double> &c = x[o][i];
            const auto mm = std::minmax_element(c.begin(), c.end());
            w.Rozstepy[o][i] = *mm.second - *mm.first;
            w.Srednie[o][i] = Srednia(c);
            sumaR += w.Rozstepy[o][i];
            so += w.Srednie[o][i];
            // Averaging cell averages equals averaging the readings only because every cell holds
            // r of them; the same holds for xbis below.
            w.SrednieCzesci[i] += w.Srednie[o][i] / k;
        }
        w.SrednieOperatorow[o] = so / n;
        suma += so;
    }
    w.RBis = sumaR / (k * n);
    const double xbis = suma / (k * n);
    const auto mo = std::minmax_element(w.SrednieOperatorow.begin(), w.SrednieOperatorow.end());
    w.XDiff = *mo.second - *mo.first;
    const auto mc = std::minmax_element(w.SrednieCzesci.begin(), w.SrednieCzesci.end());
    w.Rp = *mc.second - *mc.first;
    w.GornaR = D4(r) * w.RBis;
    w.SrodekX = xbis;
    w.DolnaX = xbis - A2(r) * w.RBis;
    w.GornaX = xbis + A2(r) * w.RBis;
    w.Sk.EV = w.RBis * w.K1;
    // Operator averages also carry repeatability, so its part EV² / (n·r) is taken off. With XDiff
    // = 0.01, K2 = 0.5231, EV = 0.0118, n = 10, r = 3: 2.74e-5 − 0.46e-5 = 2.27e-5, so AV is about
    // 0.0048. A negative rest counts as no operator effect.
    const double av2 = std::pow(w.XDiff * w.K2, 2) - w.Sk.EV * w.Sk.EV / (n * r);
    w.Sk.AV = av2 > 0 ? std::sqrt(av2) : 0;
    w.Sk.PV = w.Rp * w.K3;
    Udzialy(w.Sk, T);

    // ANOVA, two-way with interaction; deviations from the grand mean keep
    // the sums exact for readings far from zero.
    TAnovaGrr &a = w.Anova;
    double ssRazem = 0, ssE = 0, ssKomorek = 0, ssC = 0, ssO = 0;
    for (int o = 0; o < k; ++o)
        for (int i = 0; i < n; ++i) {
            for (int t = 0; t < r; ++t) {
                ssRazem += std::pow(x[o][i][t] - xbis, 2);
                ssE += std::pow(x[o][i][t] - w.Srednie[o][i], 2);
            }
            // The scatter of the cell averages contains parts, operators and interaction together;
            // the interaction is what remains once the first two are subtracted.
            ssKomorek += r * std::pow(w.Srednie[o][i] - xbis, 2);
        }
    for (int i = 0; i < n; ++i)
        ssC += k * r * std::pow(w.SrednieCzesci[i] - xbis, 2);
    for (int o = 0; o < k; ++o)
        ssO += n * r * std::pow(w.SrednieOperatorow[o] - xbis, 2);
    if (rowne)
        ssRazem = ssE = ssKomorek = ssC = ssO = 0;
    double ssI = ssKomorek - ssC - ssO;
    // What subtraction leaves of an additive table is rounding, not interaction.
    if (ssI < 1e-12 * std::max(ssRazem, 1e-300))
        ssI = 0;
    // The values go in the field order SS, MS, F, P, DF. For 3 operators, 10 parts and 3 trials
    // the degrees of freedom are 9, 2, 18 and 60, together 89. The loop below fills in MS except
    // for the total, which keeps NaN.
    a.Czesci = {ssC, 0, 0, 0, n - 1};
    a.Operatorzy = {ssO, 0, 0, 0, k - 1};
    a.Interakcja = {ssI, 0, 0, 0, (n - 1) * (k - 1)};
    a.Powtarzalnosc = {ssE, 0, NAN_, NAN_, n * k * (r - 1)};
    a.Razem = {ssRazem, NAN_, NAN_, NAN_, n * k * r - 1};
    for (TWierszAnovy *wr : {&a.Czesci, &a.Operatorzy, &a.Interakcja, &a.Powtarzalnosc})
        wr->MS = wr->SS / wr->DF;
    // Tested first, because its p decides which error the parts and operators are tested against.
    Test(a.Interakcja, a.Powtarzalnosc.MS, a.Powtarzalnosc.DF);
    // No scatter within the cells: an interaction that is there cannot be
    // pooled; with none there is nothing to keep apart.
    if (std::isnan(a.Interakcja.P))
        a.Polaczona = !(a.Interakcja.MS > 0);
    else
        a.Polaczona = a.Interakcja.P >= POZIOM_ISTOTNOSCI;
    // Parts and operators are tested against the interaction; once it is
    // pooled, against the pooled error, as the table without interaction of
    // a statistics package gives them (the manual's printed table keeps the
    // interaction as the denominator: 492,3 and 79,41 for its example).
    double msBledu = a.Interakcja.MS;
    int dfBledu = a.Interakcja.DF;
    if (a.Polaczona) {
        // Pooling adds sums of squares and degrees of freedom, not mean squares: in the 3 × 10 × 3
        // study the error then has 18 + 60 = 78. The interaction and repeatability rows themselves
        // stay unchanged.
        msBledu = (ssI + ssE) / (a.Interakcja.DF + a.Powtarzalnosc.DF);
        dfBledu = a.Interakcja.DF + a.Powtarzalnosc.DF;
    }
    Test(a.Czesci, msBledu, dfBledu);
    Test(a.Operatorzy, msBledu, dfBledu);
    auto nieujemna = [](double v) { return v > 0 ? v : 0.0; };
    if (a.Polaczona) {
        a.VarPowtarzalnosc = msBledu;
        a.VarInterakcja = 0;
    } else {
        a.VarPowtarzalnosc = a.Powtarzalnosc.MS;
        a.VarInterakcja = nieujemna((a.Interakcja.MS - a.Powtarzalnosc.MS) / r);
    }
    // Each divisor is the number of readings behind one average: n·r for an operator, k·r for a
    // part. An estimate below zero becomes 0.
    a.VarOperator = nieujemna((a.Operatorzy.MS - msBledu) / (n * r));
    a.VarCzesc = nieujemna((a.Czesci.MS - msBledu) / (k * r));
    a.VarOdtwarzalnosc = a.VarOperator + a.VarInterakcja;
    a.VarRazem = a.VarPowtarzalnosc + a.VarOdtwarzalnosc + a.VarCzesc;
    a.Sk.EV = std::sqrt(a.VarPowtarzalnosc);
    a.Sk.AV = std::sqrt(a.VarOdtwarzalnosc);
    a.Sk.PV = std::sqrt(a.VarCzesc);
    Udzialy(a.Sk, T);

    if (rowne)
        w.Uwagi << QStringLiteral("Wszystkie odczyty są równe: zmienności nie ma, udziałów, F, p i ndc nie można "
                                  "policzyć. Rozdzielczość przyrządu jest za mała albo części nie różnią się.");
    else if (w.Sk.GRR == 0)
        w.Uwagi << QStringLiteral("Powtarzalność i odtwarzalność są zerowe (GRR = 0): ndc nie jest określone; "
                                  "sprawdź rozdzielczość przyrządu.");
    if (!(T > 0))
        w.Uwagi << QStringLiteral("Wymiar nie ma pola tolerancji: %GRR tolerancji nie jest określony.");
    return w;
}

TOcenaGrr OcenaGrr(double p)
{
    if (!std::isfinite(p))
        return TOcenaGrr::Nieokreslona;
    // Both limits belong to the middle band: exactly 10 and exactly 30 are conditional.
    if (p < 10)
        return TOcenaGrr::Akceptowalny;
    if (p <= 30)
        return TOcenaGrr::Warunkowo;
    return TOcenaGrr::Nieakceptowalny;
}

QString TekstOcenyGrr(TOcenaGrr o)
{
    // RysujWynikBadania picks the verdict's colour by searching for words in these texts, so a
    // changed wording must be changed there too.
    switch (o) {
    case TOcenaGrr::Akceptowalny:
        return QStringLiteral("system pomiarowy akceptowalny");
    case TOcenaGrr::Warunkowo:
        return QStringLiteral("system pomiarowy warunkowo akceptowalny");
    case TOcenaGrr::Nieakceptowalny:
        return QStringLiteral("system pomiarowy nieakceptowalny");
    case TOcenaGrr::Nieokreslona:
        break;
    }
    return QStringLiteral("nie do ustalenia");
}
