/*
 * Checks gauge capability studies: the crossed operator, part and trial study, the type 1 study,
 * the order of readings, the file format and the command line. Kostka fills a cube of readings,
 * Badanie turns it into a study, and Licz works the same cube out independently, with p-values
 * from numerical integration, so that the two results can be compared. Indices in the code start
 * at 0, while files and messages count from 1. The command line tests call Cli in the same process
 * on files written to temporary folders.
 */
#include "cli/PolecenieDane.h"
#include "common/WierszPolecen.h"
#include "msa/BadanieMsa.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

using TKostka = std::vector<std::vector<std::vector<double>>>; // [operator][part][trial]
// The grr and zdegenerowane tables carry a reading generator as a column, which QtTest can store
// only for a declared metatype.
Q_DECLARE_METATYPE(std::function<double(int, int, int)>)

namespace {
// The AIAG MSA manual's example (4th ed.): 3 operators × 10 parts × 3 trials,
// listed operator by operator, trial by trial.
const double PODRECZNIK[3][3][10] = {
    {{0.29, -0.56, 1.34, 0.47, -0.80, 0.02, 0.59, -0.31, 2.26, -1.36},
     {0.41, -0.68, 1.17, 0.50, -0.92, -0.11, 0.75, -0.20, 1.99, -1.25},
     {0.64, -0.58, 1.27, 0.64, -0.84, -0.21, 0.66, -0.17, 2.01, -1.31}},
    {{0.08, -0.47, 1.19, 0.01, -0.56, -0.20, 0.47, -0.63, 1.80, -1.68},
     {0.25, -1.22, 0.94, 1.03, -1.20, 0.22, 0.55, 0.08, 2.12, -1.62},
     {0.07, -0.68, 1.34, 0.20, -1.28, 0.06, 0.83, -0.34, 2.19, -1.50}},
    {{0.04, -1.38, 0.88, 0.14, -1.46, -0.29, 0.02, -0.46, 1.77, -1.49},
     {-0.11, -1.13, 1.09, 0.20, -1.07, -0.67, 0.01, -0.56, 1.45, -1.77},
     {-0.15, -0.96, 0.67, 0.11, -1.45, -0.49, 0.21, -0.49, 1.87, -2.16}}};

// A small fixed scatter, so that the figures do not hang on a generator.
double Szum(int o, int i, int t) { return 0.001 * (((o * 7 + i * 5 + t * 3) % 5) - 2); }

// Four significant digits.
bool Zgodne(double a, double b)
{
    // NaN matches only NaN, so a figure that cannot be computed must be missing on both sides.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The margin is relative to b, so the expected value belongs second. For 0.341667 it is about
    // 0.000017; the floor keeps it from reaching zero when b is 0.
    return std::fabs(a - b) <= 5e-5 * std::max(std::fabs(b), 1e-12);
}
// Must be used inside a void function, because QVERIFY2 returns on failure. The arguments are
// evaluated more than once, so they should have no side effects.
#define ZGODNE(a, b)                                                                                              \
    QVERIFY2(Zgodne((a), (b)), qPrintable(QStringLiteral("%1 = %2, oczekiwano %3").arg(#a).arg((a), 0, 'g', 10).arg((b), 0, 'g', 10)))

// A figure the manual prints, from its intermediate figures rounded to
// four digits (R̿ = 0,3417).
#define ZGODNE_DRUK(a, b)                                                                                         \
    QVERIFY2(std::fabs((a) - (b)) <= 5e-4 * std::fabs(b),                                                        \
             qPrintable(QStringLiteral("%1 = %2, w podręczniku %3").arg(#a).arg((a), 0, 'g', 10).arg((b), 0, 'g', 10)))

// Upper tails by Simpson's rule on the densities, over x = a + y/(1 − y).
double Ogon(const std::function<double(double)> &f, double a)
{
    // Simpson's rule needs an even number of intervals.
    const int n = 200000;
    const double h = 1.0 / n;
    double s = 0;
    // Stops before y = 1, where the substitution would divide by zero.
    for (int j = 0; j < n; ++j) { // y = 1 contributes 0
        const double y = j * h;
        // The substitution maps y from 0 up to 1 onto x from a to infinity; dividing by (1 - y)²
        // accounts for the change of variable.
        const double g = f(a + y / (1 - y)) / ((1 - y) * (1 - y));
        // Simpson weights: 1 for the first point, then 4 and 2 in turn. The last point's weight is
        // not needed because its value is 0.
        s += g * (j == 0 ? 1 : j % 2 ? 4 : 2);
    }
    return s * h / 3;
}
double OgonF(double F, int d1, int d2)
{
    // Logarithm of the beta function. Working in logarithms keeps the gamma values from
    // overflowing at large degrees of freedom.
    const double lb = std::lgamma(d1 / 2.0) + std::lgamma(d2 / 2.0) - std::lgamma((d1 + d2) / 2.0);
    return Ogon(
        [&](double x) {
            // x starts at F, so this is reached only when F is 0 or below; it keeps log() away
            // from such arguments.
            if (x <= 0)
                return 0.0;
            return std::exp(d1 / 2.0 * std::log(double(d1) / d2) + (d1 / 2.0 - 1) * std::log(x)
                            - (d1 + d2) / 2.0 * std::log1p(double(d1) * x / d2) - lb);
        },
        F);
}
double PDwustronneT(double t, int df)
{
    // Logarithm of the density's constant factor. The density is symmetric, so one tail beyond |t|
    // is doubled: t = 1.414214 and t = -1.414214 with 4 degrees of freedom both give about 0.2302.
    const double c = std::lgamma((df + 1) / 2.0) - std::lgamma(df / 2.0) - 0.5 * std::log(df * M_PI);
    return 2 * Ogon([&](double x) { return std::exp(c - (df + 1) / 2.0 * std::log1p(x * x / df)); }, std::fabs(t));
}

// The study worked out the long way, as on the manual's form.
struct TOdniesienie {
    // Average and range method: mean cell range, spread of the operator means, spread of the part
    // means, then the standard deviations derived from them.
    double RBis, XDiff, Rp, EV, AV, GRR, PV, TV;
    // Analysis of variance: sums of squares for parts, operators, interaction, repeatability and
    // total, followed by the F ratios and their p-values.
    double SSP, SSO, SSI, SSE, SST, FP, FO, FI, PP, PO, PI;
    // True when the interaction was not significant and has been merged into the error term.
    bool Polaczona;
    // Variance components in squared units, with negative estimates raised to 0.
    double VPowt, VOp, VInt, VCz;
};

// Expects a cube that is not empty and has equally many parts and trials throughout, since the
// sizes are read from its first cells.
TOdniesienie Licz(const TKostka &x, double T)
{
    // The tolerance only enters percentages that grr() works out from the result.
    Q_UNUSED(T);
    // The braces zero the structure, which matters because the sums of squares are accumulated
    // with +=.
    TOdniesienie w{};
    const int k = int(x.size()), n = int(x[0].size()), r = int(x[0][0].size());
    // These tables are indexed directly by the number of trials, operators and parts, so the
    // entries at 0 and 1 are padding. They end at 3 trials, 3 operators and 10 parts, and a larger
    // cube would read past them.
    const double K1[] = {0, 0, 0.8862, 0.5908};
    const double K2[] = {0, 0, 0.7071, 0.5231};
    const double K3[] = {0, 0, 0.7071, 0.5231, 0.4467, 0.4030, 0.3742, 0.3534, 0.3375, 0.3249, 0.3146};
    // Each operator's range and average per part, then the averages of those.
    double sumaRbar = 0;
    // xbarCz collects plain sums over operators and trials first and becomes averages only after
    // the main loop.
    std::vector<double> xbarOp(k), xbarCz(n, 0);
    std::vector<std::vector<double>> srKom(k, std::vector<double>(n));
    double g = 0;
    for (int o = 0; o < k; ++o) {
        double sumaR = 0, sumaOp = 0;
        for (int i = 0; i < n; ++i) {
            // Minimum and maximum start from the first trial, so the range is right for negative
            // readings too.
            double mn = x[o][i][0], mx = x[o][i][0], s = 0;
            for (int t = 0; t < r; ++t) {
                if (x[o][i][t] < mn)
                    mn = x[o][i][t];
                if (x[o][i][t] > mx)
                    mx = x[o][i][t];
                s += x[o][i][t];
            }
            sumaR += mx - mn;
            srKom[o][i] = s / r;
            sumaOp += s;
            xbarCz[i] += s;
            g += s;
        }
        // One operator's average range; the average over the operators is taken after the loop.
        sumaRbar += sumaR / n;
        xbarOp[o] = sumaOp / (n * r);
    }
    // Until here g is the sum of the readings; every later use needs the grand mean.
    g /= k * n * r;
    for (double &c : xbarCz)
        c /= k * r;
    w.RBis = sumaRbar / k;
    w.XDiff = *std::max_element(xbarOp.begin(), xbarOp.end()) - *std::min_element(xbarOp.begin(), xbarOp.end());
    w.Rp = *std::max_element(xbarCz.begin(), xbarCz.end()) - *std::min_element(xbarCz.begin(), xbarCz.end());
    w.EV = w.RBis * K1[r];
    // Operator means still contain some repeatability, so its share is taken out. For the manual's
    // data: (0.44467 * 0.5231)² - 0.20186² / 30 is about 0.0527, whose root is about 0.2297.
    const double av2 = std::pow(w.XDiff * K2[k], 2) - w.EV * w.EV / (n * r);
    // The subtraction can go below zero when the operators hardly differ; the variation is then 0
    // rather than the root of a negative number.
    w.AV = av2 > 0 ? std::sqrt(av2) : 0;
    w.GRR = std::sqrt(w.EV * w.EV + w.AV * w.AV);
    w.PV = w.Rp * K3[n];
    w.TV = std::sqrt(w.GRR * w.GRR + w.PV * w.PV);
    // Sums of squares term by term; the interaction straight from its cells.
    for (int i = 0; i < n; ++i)
        w.SSP += k * r * std::pow(xbarCz[i] - g, 2);
    // An operator's mean stands for n * r readings, so its squared deviation is weighted by that
    // number.
    for (int o = 0; o < k; ++o)
        w.SSO += n * r * std::pow(xbarOp[o] - g, 2);
    for (int o = 0; o < k; ++o)
        for (int i = 0; i < n; ++i) {
            // What is left of a cell's average after removing the part and operator effects. The
            // grand mean is added back because both subtracted averages contain it.
            w.SSI += r * std::pow(srKom[o][i] - xbarCz[i] - xbarOp[o] + g, 2);
            for (int t = 0; t < r; ++t) {
                w.SSE += std::pow(x[o][i][t] - srKom[o][i], 2);
                // Summed directly from the readings instead of adding up the other sums, so it
                // stays an independent check on the total.
                w.SST += std::pow(x[o][i][t] - g, 2);
            }
        }
    // For 3 operators, 10 parts and 3 trials these are 9, 2, 18 and 60, together 89, one less than
    // the 90 readings.
    const int dfP = n - 1, dfO = k - 1, dfI = (n - 1) * (k - 1), dfE = n * k * (r - 1);
    const double msP = w.SSP / dfP, msO = w.SSO / dfO, msI = w.SSI / dfI, msE = w.SSE / dfE;
    // The interaction is tested against repeatability first, because the outcome decides what the
    // parts and operators are tested against.
    w.FI = msI / msE;
    w.PI = OgonF(w.FI, dfI, dfE);
    w.Polaczona = w.PI >= 0.05;
    // Pooling adds both the sums and the degrees of freedom. For the manual's data the interaction
    // F is 0.01994 / 0.04598 = 0.4337, so the base becomes (0.35898 + 2.75893) / 78, about 0.0400.
    const double msB = w.Polaczona ? (w.SSI + w.SSE) / (dfI + dfE) : msI;
    const int dfB = w.Polaczona ? dfI + dfE : dfI;
    w.FP = msP / msB;
    w.FO = msO / msB;
    w.PP = OgonF(w.FP, dfP, dfB);
    w.PO = OgonF(w.FO, dfO, dfB);
    // After pooling, repeatability takes over the merged mean square and the interaction component
    // is 0, so nothing is counted twice.
    w.VPowt = w.Polaczona ? msB : msE;
    w.VInt = w.Polaczona ? 0 : std::max(0.0, (msI - msE) / r);
    // Each component is the excess over the base divided by the readings behind one mean, n * r
    // for an operator and k * r for a part.
    w.VOp = std::max(0.0, (msO - msB) / (n * r));
    w.VCz = std::max(0.0, (msP - msB) / (k * r));
    return w;
}

// Builds a cube of k operators, n parts and r trials by calling f with indices that start at 0.
TKostka Kostka(int k, int n, int r, const std::function<double(int, int, int)> &f)
{
    TKostka x(k, std::vector<std::vector<double>>(n, std::vector<double>(r)));
    for (int o = 0; o < k; ++o)
        for (int i = 0; i < n; ++i)
            for (int t = 0; t < r; ++t)
                x[o][i][t] = f(o, i, t);
    return x;
}

// Three names are enough for the cubes used here; Badanie takes as many from the front as the cube
// has operators.
const QStringList OPERATORZY = {"A", "B", "C"};

// Turns a cube into a complete study. Rodzaj keeps its default, which the command line reports as
// "grr".
TBadanieMsa Badanie(const TKostka &x, double T)
{
    TBadanieMsa b;
    b.Detal = "Wałek";
    b.Wymiar = 3;
    b.Nominal = 0;
    // T is the full width of the tolerance, split evenly: 5 becomes 2.5 on each side, both stored
    // as positive numbers.
    b.TolMinus = b.TolPlus = T / 2;
    // A fixed time keeps the test independent of the clock.
    b.Data = QDateTime(QDate(2027, 1, 3), QTime(10, 0));
    b.Operatorzy = OPERATORZY.mid(0, int(x.size()));
    b.Czesci = int(x[0].size());
    b.Proby = int(x[0][0].size());
    for (int o = 0; o < b.Operatorzy.size(); ++o)
        for (int i = 0; i < b.Czesci; ++i)
            for (int t = 0; t < b.Proby; ++t)
                b.Zapisz({o, i, t}, x[o][i][t]);
    return b;
}

// The printed table is ordered operator, trial, part, while the cube wants operator, part, trial,
// so the last two indices are swapped.
double Podrecznik(int o, int i, int t) { return PODRECZNIK[o][t][i]; }

// p-values: to four digits where they matter, and as good as 0 where tiny.
bool ZgodneP(double a, double b) { return std::fabs(a - b) <= std::max(5e-5 * b, 1e-12); }

} // namespace

// The class has no data members, so its tests share only the helpers above and can be run singly.
// Those with a _data twin run once for each row of its table.
class TstMsa : public QObject {
    Q_OBJECT
private slots:
    // Every figure of a crossed study against the same study worked out the
    // long way in the test.
    void grr_data()
    {
        // k, n and r are the numbers of operators, parts and trials, f gives a reading, and T is
        // the full tolerance width. The last column states whether the interaction should be
        // pooled.
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("r");
        QTest::addColumn<std::function<double(int, int, int)>>("f");
        QTest::addColumn<double>("T");
        QTest::addColumn<bool>("polaczona");
        // The manual's data, whose interaction F is below 1, so pooling is expected.
        QTest::newRow("podręcznik 3×10×3") << 3 << 10 << 3 << std::function<double(int, int, int)>(Podrecznik) << 5.0
                                           << true;
        // Operators A and B disagree in opposite directions along the parts.
        QTest::newRow("silna interakcja 3×5×2")
            << 3 << 5 << 2
            << std::function<double(int, int, int)>(
                   [](int o, int i, int t) { return 10 + 0.1 * i + (o == 0 ? 0.02 : o == 1 ? -0.02 : 0) * (i - 2) + Szum(o, i, t); })
            << 0.6 << false;
        // Every operator reads exactly what the others read.
        QTest::newRow("zerowa odtwarzalność 2×5×3")
            << 2 << 5 << 3
            << std::function<double(int, int, int)>([](int, int i, int t) { return 20 + 0.05 * i + Szum(0, i, t); })
            << 0.4 << true;
        // Operator B reads 0.004 more than A, above the largest scatter of 0.002, so the operator
        // variation comes out greater than zero.
        QTest::newRow("2×5×2 z przesunięciem operatora")
            << 2 << 5 << 2
            << std::function<double(int, int, int)>([](int o, int i, int t) { return 5 + 0.03 * i + 0.004 * o + Szum(o, i, t); })
            << 0.2 << true;
    }
    void grr()
    {
        QFETCH(int, k);
        QFETCH(int, n);
        QFETCH(int, r);
        QFETCH(std::function<double(int, int, int)>, f);
        QFETCH(double, T);
        QFETCH(bool, polaczona);
        const TKostka x = Kostka(k, n, r, f);
        const TOdniesienie o = Licz(x, T);
        const TWynikGrr w = Badanie(x, T).WynikGrr();
        // A refused study has no figures worth comparing, so its reason is reported first.
        QVERIFY2(w.Blad.isEmpty(), qPrintable(w.Blad));
        QVERIFY2(w.Uwagi.isEmpty(), qPrintable(w.Uwagi.join('\n')));
        ZGODNE(w.RBis, o.RBis);
        // In the row where the operators agree this is only rounding residue, and a relative
        // comparison of two residues would say nothing.
        if (o.XDiff > 1e-12)
            ZGODNE(w.XDiff, o.XDiff);
        ZGODNE(w.Rp, o.Rp);
        ZGODNE(w.Sk.EV, o.EV);
        // When the reference was raised to 0 the program has to give exactly 0 as well, not a tiny
        // residue or NaN.
        if (o.AV > 0)
            ZGODNE(w.Sk.AV, o.AV);
        else
            QCOMPARE(w.Sk.AV, 0.0);
        ZGODNE(w.Sk.GRR, o.GRR);
        ZGODNE(w.Sk.PV, o.PV);
        ZGODNE(w.Sk.TV, o.TV);
        ZGODNE(w.Sk.PctGRR, 100 * o.GRR / o.TV);
        ZGODNE(w.Sk.PctEV, 100 * o.EV / o.TV);
        ZGODNE(w.Sk.PctPV, 100 * o.PV / o.TV);
        // Six standard deviations against the full tolerance. For the manual's data this is 100 *
        // 6 * 0.30575 / 5, about 36.7.
        ZGODNE(w.Sk.PctTol, 100 * 6 * o.GRR / T);
        // Rounded down, not to the nearest: 1.41 * 1.10456 / 0.30575 is about 5.09 and gives 5.
        QCOMPARE(w.Sk.Ndc, int(std::floor(1.41 * o.PV / o.GRR)));

        const TAnovaGrr &a = w.Anova;
        ZGODNE(a.Czesci.SS, o.SSP);
        ZGODNE(a.Operatorzy.SS, o.SSO);
        ZGODNE(a.Powtarzalnosc.SS, o.SSE);
        ZGODNE(a.Razem.SS, o.SST);
        QCOMPARE(a.Czesci.DF, n - 1);
        QCOMPARE(a.Operatorzy.DF, k - 1);
        QCOMPARE(a.Interakcja.DF, (n - 1) * (k - 1));
        QCOMPARE(a.Powtarzalnosc.DF, n * k * (r - 1));
        QCOMPARE(a.Razem.DF, n * k * r - 1);
        // Both the program and the reference are held to the expected decision, so a row whose
        // data no longer reach the intended branch is noticed.
        QCOMPARE(a.Polaczona, polaczona);
        QCOMPARE(o.Polaczona, polaczona);
        // In Szum the part term i * 5 vanishes modulo 5, so the scatter alone causes no
        // interaction. The sum is then rounding residue in the rows with purely additive readings,
        // and its F and p are not worth comparing.
        if (o.SSI > 1e-9 * o.SST) {
            ZGODNE(a.Interakcja.SS, o.SSI);
            ZGODNE(a.Interakcja.F, o.FI);
            QVERIFY2(ZgodneP(a.Interakcja.P, o.PI), qPrintable(QString::number(a.Interakcja.P) + " " + QString::number(o.PI)));
        }
        ZGODNE(a.Czesci.F, o.FP);
        QVERIFY2(ZgodneP(a.Czesci.P, o.PP), qPrintable(QString::number(a.Czesci.P) + " " + QString::number(o.PP)));
        // The same precaution for operators: where they read identically, their sum of squares is
        // only residue.
        if (o.SSO > 1e-9 * o.SST) {
            ZGODNE(a.Operatorzy.F, o.FO);
            QVERIFY2(ZgodneP(a.Operatorzy.P, o.PO), qPrintable(QString::number(a.Operatorzy.P) + " " + QString::number(o.PO)));
        }
        ZGODNE(a.VarPowtarzalnosc, o.VPowt);
        ZGODNE(a.VarCzesc, o.VCz);
        if (o.VOp > 0)
            ZGODNE(a.VarOperator, o.VOp);
        else
            QCOMPARE(a.VarOperator, 0.0);
        if (o.VInt > 0)
            ZGODNE(a.VarInterakcja, o.VInt);
        else
            QCOMPARE(a.VarInterakcja, 0.0);
        // The total is the sum of the components after negative ones were raised to 0, so it need
        // not equal the total sum of squares over its degrees of freedom.
        const double tv = o.VPowt + o.VOp + o.VInt + o.VCz;
        ZGODNE(a.VarRazem, tv);
        // Variances are added first and the root taken afterwards, because standard deviations do
        // not add up.
        ZGODNE(a.Sk.PctGRR, 100 * std::sqrt((o.VPowt + o.VOp + o.VInt) / tv));
        ZGODNE(a.Sk.PctTol, 100 * 6 * std::sqrt(o.VPowt + o.VOp + o.VInt) / T);

        // Charts: the range chart's limit and the average chart's band.
        ZGODNE(w.GornaR, (r == 2 ? 3.267 : 2.574) * o.RBis);
        // Only the width of the band is checked here, not where its centre lies. The factor
        // depends on the number of trials, 1.880 for two and 1.023 for three.
        ZGODNE(w.GornaX - w.DolnaX, 2 * (r == 2 ? 1.880 : 1.023) * o.RBis);
        QCOMPARE(w.Rozstepy.size(), k);
        QCOMPARE(w.Srednie[0].size(), n);
    }

    // The manual's own printed figures for its example.
    void podrecznik()
    {
        // The tolerance of 5 affects only the percentage of tolerance, which this test does not
        // look at.
        const TWynikGrr w = Badanie(Kostka(3, 10, 3, Podrecznik), 5).WynikGrr();
        ZGODNE(w.RBis, 0.341667);
        ZGODNE(w.Rp, 3.51111);
        ZGODNE_DRUK(w.Sk.EV, 0.20188);
        ZGODNE_DRUK(w.Sk.AV, 0.22963);
        ZGODNE_DRUK(w.Sk.GRR, 0.30575);
        ZGODNE_DRUK(w.Sk.PV, 1.10456);
        ZGODNE_DRUK(w.Sk.TV, 1.14610);
        // The range method gives 5 categories, while the variance components below give 1.41 *
        // 1.0423 / 0.3024, about 4.86, and so 4. The two counts are not interchangeable.
        QCOMPARE(w.Sk.Ndc, 5);
        ZGODNE(w.Anova.Czesci.SS, 88.36193);
        ZGODNE(w.Anova.Operatorzy.SS, 3.16726);
        ZGODNE(w.Anova.Interakcja.SS, 0.35898);
        ZGODNE(w.Anova.Powtarzalnosc.SS, 2.75893);
        ZGODNE(w.Anova.Razem.SS, 94.64711);
        ZGODNE(w.Anova.Interakcja.F, 0.4337);
        QVERIFY(w.Anova.Polaczona);
        QCOMPARE(w.Anova.Sk.Ndc, 4);
        // The share of total variation is about 26.7 %, which falls into the conditional class.
        QCOMPARE(OcenaGrr(w.Sk.PctGRR), TOcenaGrr::Warunkowo);
    }

    // Readings that leave nothing to compute, or no study at all.
    void zdegenerowane_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("r");
        QTest::addColumn<std::function<double(int, int, int)>>("f");
        QTest::addColumn<QString>("uwaga");
        // Tells readings that are all equal, with no variation at all, from those where only the
        // gauge contributes none.
        QTest::addColumn<bool>("rowne");
        // 0,1 three times over does not average back to 0,1 exactly.
        QTest::newRow("wszystkie równe")
            << 3 << 5 << 3 << std::function<double(int, int, int)>([](int, int, int) { return 0.1; })
            << "Wszystkie odczyty są równe" << true;
        // Each part reads the same for both operators and in both trials, so the parts vary while
        // repeatability and reproducibility are 0.
        QTest::newRow("GRR zerowe, części różne")
            << 2 << 5 << 2 << std::function<double(int, int, int)>([](int, int i, int) { return 12 + 0.01 * i; })
            << "GRR = 0" << false;
    }
    void zdegenerowane()
    {
        QFETCH(int, k);
        QFETCH(int, n);
        QFETCH(int, r);
        QFETCH(std::function<double(int, int, int)>, f);
        QFETCH(QString, uwaga);
        QFETCH(bool, rowne);
        const TWynikGrr w = Badanie(Kostka(k, n, r, f), 0.1).WynikGrr();
        if (rowne) {
            // Compared with exactly 0, so rounding left over from averaging equal readings must
            // not leak into the result as variation.
            QCOMPARE(w.Sk.TV, 0.0);
            QCOMPARE(w.Anova.VarRazem, 0.0);
            QVERIFY(std::isnan(w.Sk.PctPV) && std::isnan(w.Anova.Sk.PctPV));
        }
        // Such a study is still valid: it brings no error, just one remark explaining what could
        // not be computed.
        QVERIFY(w.Blad.isEmpty());
        QCOMPARE(w.Uwagi.size(), 1);
        QVERIFY2(w.Uwagi[0].contains(uwaga), qPrintable(w.Uwagi[0]));
        QCOMPARE(w.Sk.GRR, 0.0);
        // -1 marks a number of categories that cannot be given, since the ratio would divide by a
        // GRR of 0.
        QCOMPARE(w.Sk.Ndc, -1);
        QCOMPARE(w.Anova.Sk.Ndc, -1);
        // The tolerance is not 0, so this share can still be computed and is 0 rather than NaN.
        QCOMPARE(w.Sk.PctTol, 0.0);
        QCOMPARE(w.Anova.VarPowtarzalnosc, 0.0);
        // NaN is allowed as "no value", but a division by zero must not come through as infinity.
        for (double x : {w.Anova.Czesci.F, w.Anova.Czesci.P, w.Anova.Interakcja.F, w.Anova.Sk.PctGRR})
            QVERIFY(!std::isinf(x));
        // JSON carries null, never nan or inf.
        QTemporaryDir tmp;
        const QString plik = tmp.filePath("b.csv");
        QVERIFY(Badanie(Kostka(k, n, r, f), 0.1).ZapiszPlik(plik));
        QString o, e;
        // The remark does not change the exit code. It goes to the error text, so the standard
        // output stays parseable JSON.
        QCOMPARE(Cli({"msa", plik, "--json"}, o, e), 0);
        QVERIFY2(!o.contains("nan") && !o.contains("inf"), qPrintable(o));
        QVERIFY(QJsonDocument::fromJson(o.toUtf8()).isObject());
        QVERIFY(e.contains(uwaga));
    }

    void plan_niepelny_data()
    {
        QTest::addColumn<int>("usun");   // index into the cells, −1 none
        QTest::addColumn<int>("dodaj");  // a reading outside the plan: 0 none, 1 part 6, 2 trial 3
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("blad");
        // Cells are stored by operator, then part, then trial. Index 1 * 5 * 2 + 3 * 2 + 1 = 17 is
        // therefore operator 1, part 3, trial 1, which the message counts from 1 as B, 4 and 2.
        QTest::newRow("brak komórki") << (1 * 5 * 2 + 3 * 2 + 1) << 0 << 2
                                      << "brak pomiaru operator B, część 4, próba 2";
        QTest::newRow("spoza planu: część") << -1 << 1 << 2 << "Pomiar spoza planu: operator A, część 6, próba 1";
        QTest::newRow("spoza planu: próba") << -1 << 2 << 2 << "Pomiar spoza planu: operator A, część 1, próba 3";
        QTest::newRow("jeden operator") << -1 << 0 << 1 << "2 lub 3 operatorów";
    }
    void plan_niepelny()
    {
        QFETCH(int, usun);
        QFETCH(int, dodaj);
        QFETCH(int, k);
        QFETCH(QString, blad);
        QVector<TOdczytMsa> odczyty;
        // The nesting of these loops fixes the order that the index in the first column relies on.
        for (int o = 0; o < k; ++o)
            for (int i = 0; i < 5; ++i)
                for (int t = 0; t < 2; ++t)
                    odczyty.append({o, i, t, 1 + 0.1 * i + Szum(o, i, t)});
        if (usun >= 0)
            odczyty.remove(usun);
        // Part index 5 is the sixth part, one beyond the five planned; likewise trial index 2
        // below is the third of two.
        if (dodaj == 1)
            odczyty.append({0, 5, 0, 1});
        if (dodaj == 2)
            odczyty.append({0, 0, 2, 1});
        // Calls the computation directly with a raw list, since TBadanieMsa::Zapisz refuses
        // readings outside the plan.
        const TWynikGrr w = ObliczGrr(OPERATORZY.mid(0, k), 5, 2, odczyty, 0.1);
        QVERIFY2(w.Blad.contains(blad), qPrintable(w.Blad));
    }

    // Type 1 against figures worked out by hand: five readings of 10,000
    // (mean 10,002, Σd² = 40 µm², s = √10 µm, t = √2, df 4).
    void typ1_data()
    {
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<double>("xm");
        QTest::addColumn<double>("T");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("cg");
        QTest::addColumn<double>("cgk");
        QTest::addColumn<bool>("zdolny");
        // With T = 0.1 the expected figures are 0.2 * 0.1 / (6 * 0.00316228) = 1.054 and (0.01 -
        // 0.002) / (3 * 0.00316228) = 0.843. The t value is 0.002 / (0.00316228 / √5) = 1.414.
        QTest::newRow("pięć odczytów") << QVector<double>{10.002, 10.004, 9.998, 10.000, 10.006} << 10.0 << 0.1
                                       << 0.00316228 << 1.414214 << 0.2302 << 1.054093 << 0.8432740 << false;
        // Mirrored: the bias changes sign, |bias| and the indices do not.
        QTest::newRow("odchylenie ujemne") << QVector<double>{9.998, 9.996, 10.002, 10.000, 9.994} << 10.0 << 0.1
                                           << 0.00316228 << -1.414214 << 0.2302 << 1.054093 << 0.8432740 << false;
        // Wider tolerance: both indices pass 1,33.
        QTest::newRow("zdolny") << QVector<double>{10.002, 10.004, 9.998, 10.000, 10.006} << 10.0 << 0.3
                                << 0.00316228 << 1.414214 << 0.2302 << 3.162278 << 2.951459 << true;
    }
    void typ1()
    {
        QFETCH(QVector<double>, x);
        QFETCH(double, xm);
        QFETCH(double, T);
        QFETCH(double, s);
        QFETCH(double, t);
        QFETCH(double, p);
        QFETCH(double, cg);
        QFETCH(double, cgk);
        QFETCH(bool, zdolny);
        const TWynikTyp1 w = ObliczTyp1(x, xm, T);
        QCOMPARE(w.N, x.size());
        ZGODNE(w.S, s);
        ZGODNE(w.BiasT, t);
        // The expected p is given to four decimals, hence an absolute margin. The next check holds
        // it more tightly against the integrated density.
        QVERIFY2(std::fabs(w.BiasP - p) < 5e-5, qPrintable(QString::number(w.BiasP)));
        QVERIFY2(std::fabs(w.BiasP - PDwustronneT(t, int(x.size()) - 1)) < 1e-5, "p poza zgodnością z całką gęstości");
        // With p near 0.23 the bias is not significant in these rows, even where the gauge is not
        // capable.
        QVERIFY(!w.BiasIstotny);
        ZGODNE(w.Cg, cg);
        ZGODNE(w.Cgk, cgk);
        QCOMPARE(w.Zdolny, zdolny);
        // The limits lie a tenth of the tolerance on either side of the reference: 10 ± 0.01 for T
        // = 0.1.
        ZGODNE(w.GranicaGorna, xm + 0.1 * T);
        ZGODNE(w.GranicaDolna, xm - 0.1 * T);
        QCOMPARE(w.Wartosci, x);
    }
    void typ1_odchylenie_istotne()
    {
        // 25 readings 0,010 above the reference with ±0,001 scatter.
        QVector<double> x;
        // The offsets cycle through -0.001, 0 and +0.001, so the spread is small against the bias
        // of 0.010.
        for (int i = 0; i < 25; ++i)
            x.append(20.010 + 0.001 * ((i % 3) - 1));
        const TWynikTyp1 w = ObliczTyp1(x, 20.0, 0.2);
        QVERIFY(w.BiasIstotny);
        QVERIFY(w.BiasP < 1e-10);
        // 25 readings are enough for the result to carry no remark; the command line test shows
        // one for five.
        QVERIFY(w.Uwagi.isEmpty());
        ZGODNE(w.BiasP, PDwustronneT(w.BiasT, 24));
    }
    void typ1_zdegenerowane_data()
    {
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QString>("uwaga");
        // Without any spread the indices would divide by zero, however many readings there are.
        QTest::newRow("równe") << QVector<double>(50, 12.01) << "Wszystkie odczyty są równe";
        QTest::newRow("jeden") << QVector<double>{12.01} << "Za mało pomiarów";
        QTest::newRow("żaden") << QVector<double>{} << "Za mało pomiarów";
    }
    void typ1_zdegenerowane()
    {
        QFETCH(QVector<double>, x);
        QFETCH(QString, uwaga);
        const TWynikTyp1 w = ObliczTyp1(x, 12.0, 0.1);
        QVERIFY2(w.Uwagi.join('\n').contains(uwaga), qPrintable(w.Uwagi.join('\n')));
        // What cannot be computed is NaN, and a study without indices must not count as capable.
        QVERIFY(std::isnan(w.Cg) && std::isnan(w.Cgk) && std::isnan(w.BiasP));
        QVERIFY(!w.Zdolny);
    }

    // The order a study is asked in: each cell once, trial by trial, each
    // operator's parts shuffled; the same order after the file is read back.
    void kolejnosc()
    {
        TBadanieMsa b = Badanie(Kostka(3, 10, 3, [](int, int, int) { return 0.0; }), 1);
        b = TBadanieMsa(b);
        // Has the same plan, part, dimension and date as b but no readings, so its steps can be
        // taken from the beginning.
        TBadanieMsa pusty;
        pusty.Operatorzy = b.Operatorzy;
        pusty.Czesci = 10;
        pusty.Proby = 3;
        pusty.Detal = b.Detal;
        pusty.Wymiar = b.Wymiar;
        pusty.Data = b.Data;
        const QVector<TKrokBadania> k = pusty.Kolejnosc();
        QCOMPARE(k.size(), 90);
        QSet<int> widziane;
        int naMiejscu = 0;
        for (int j = 0; j < k.size(); ++j) {
            // The trial changes every 30 steps and the operator every 10. Step 47 belongs to trial
            // index 1 and operator index (47 / 10) % 3 = 1.
            QCOMPARE(k[j].Proba, j / 30);
            QCOMPARE(k[j].Operator, (j / 10) % 3);
            // Counts parts left in their natural place. A random order leaves about one in ten,
            // some 9 of 90, so the limit of 30 below leaves ample room.
            naMiejscu += k[j].Czesc == j % 10;
            // Gives each cell its own number from 0 to 89, so a set of 90 numbers means that no
            // cell is missing or repeated.
            widziane.insert((k[j].Operator * 10 + k[j].Czesc) * 3 + k[j].Proba);
        }
        QCOMPARE(widziane.size(), 90);
        QVERIFY2(naMiejscu < 30, "kolejność części nie jest losowana");
        // Operator A's parts differ from trial 1 to trial 2.
        bool inne = false;
        // Steps 30 to 39 are operator A again, in the second trial.
        for (int j = 0; j < 10; ++j)
            inne = inne || k[j].Czesc != k[30 + j].Czesc;
        QVERIFY(inne);

        // Taking readings, a redo, and resuming from the file.
        TKrokBadania krok;
        // NastepnyKrok only reports the first step without a reading; storing a reading is what
        // moves the study on.
        QVERIFY(pusty.NastepnyKrok(krok));
        QCOMPARE(krok, k[0]);
        QVERIFY(pusty.Zapisz(krok, 1.5));
        QVERIFY(pusty.NastepnyKrok(krok));
        QCOMPARE(krok, k[1]);
        QVERIFY(pusty.Zapisz(krok, 1.6));
        QVERIFY(pusty.Zapisz(k[0], 1.45)); // redo
        // A repeated reading replaces the old one, so the count stays at 2.
        QCOMPARE(pusty.Wykonane(), 2);
        double v = 0;
        QVERIFY(pusty.MaOdczyt(k[0], &v));
        QCOMPARE(v, 1.45);
        // Indices start at 0, so 3 and 10 are the first ones outside this plan. NaN and readings
        // of absurd size are refused as well.
        QVERIFY(!pusty.Zapisz({3, 0, 0}, 1));
        QVERIFY(!pusty.Zapisz({0, 10, 0}, 1));
        QVERIFY(!pusty.Zapisz({0, 0, 0}, std::nan("")));
        QVERIFY(!pusty.Zapisz({0, 0, 0}, 1e7));
        TBadanieMsa wznowione;
        QString blad;
        QVERIFY2(TBadanieMsa::Czytaj(pusty.Tekst(), wznowione, &blad), qPrintable(blad));
        // The file text pinned down in plik() holds no order of steps, so the same shuffle has to
        // be derived again from the data that was read.
        QCOMPARE(wznowione.Kolejnosc(), k);
        QVERIFY(wznowione.NastepnyKrok(krok));
        QCOMPARE(krok, k[2]);
        // Deleting a reading reopens its step, and the earliest gap comes first, so the study
        // returns to the first step instead of going on with the third.
        QVERIFY(wznowione.Usun(k[0]));
        QVERIFY(wznowione.NastepnyKrok(krok));
        QCOMPARE(krok, k[0]);

        TKrokBadania b7{1, 6, 1};
        QCOMPARE(pusty.OpisKroku(b7), QStringLiteral("Operator B · część 7 · próba 2"));
        QVERIFY(b.Kompletne());
        QVERIFY(!pusty.Kompletne());
    }

    void plan_data()
    {
        QTest::addColumn<bool>("typ1");
        QTest::addColumn<QStringList>("operatorzy");
        QTest::addColumn<int>("czesci");
        QTest::addColumn<int>("proby");
        // An empty text stands for a plan that must be accepted.
        QTest::addColumn<QString>("blad");
        QTest::newRow("typ 1, 50") << true << QStringList{"Kowalski"} << 1 << 50 << "";
        QTest::newRow("typ 1, 25") << true << QStringList{"Kowalski"} << 1 << 25 << "";
        QTest::newRow("typ 1, 24") << true << QStringList{"Kowalski"} << 1 << 24 << "od 25 do 50 pomiarów";
        QTest::newRow("typ 1, 51") << true << QStringList{"Kowalski"} << 1 << 51 << "od 25 do 50 pomiarów";
        QTest::newRow("R&R 2×5×2") << false << QStringList{"A", "B"} << 5 << 2 << "";
        QTest::newRow("R&R 3×10×3") << false << QStringList{"A", "B", "C"} << 10 << 3 << "";
        QTest::newRow("R&R 4 części") << false << QStringList{"A", "B"} << 4 << 2 << "od 5 do 10 części";
        QTest::newRow("R&R 11 części") << false << QStringList{"A", "B"} << 11 << 2 << "od 5 do 10 części";
        QTest::newRow("R&R 4 operatorów") << false << QStringList{"A", "B", "C", "D"} << 10 << 2 << "2 lub 3 operatorów";
        QTest::newRow("R&R 1 próba") << false << QStringList{"A", "B"} << 10 << 1 << "2 lub 3 prób";
        // The name identifies the operator in the file rows, so equal names could not be told
        // apart.
        QTest::newRow("R&R ten sam operator") << false << QStringList{"A", "A"} << 10 << 2 << "różne, niepuste";
        // The semicolon separates the file's fields and would split the name in two.
        QTest::newRow("R&R średnik") << false << QStringList{"A;B", "C"} << 10 << 2 << "bez średnika";
    }
    void plan()
    {
        QFETCH(bool, typ1);
        QFETCH(QStringList, operatorzy);
        QFETCH(int, czesci);
        QFETCH(int, proby);
        QFETCH(QString, blad);
        TBadanieMsa b;
        // UstawTyp1 takes only the operator and the number of readings, so the parts column is not
        // used in these rows.
        if (typ1)
            b.UstawTyp1(operatorzy[0], proby);
        else {
            b.Operatorzy = operatorzy;
            b.Czesci = czesci;
            b.Proby = proby;
        }
        QString powod;
        QCOMPARE(b.PlanPoprawny(&powod), blad.isEmpty());
        // An accepted plan must leave the reason empty, not merely return true.
        QVERIFY2(blad.isEmpty() ? powod.isEmpty() : powod.contains(blad), qPrintable(powod));
        if (typ1) {
            // Holds for the refused sizes 24 and 51 too: a plan outside the limits still lists its
            // steps. Step index 6 is shown as reading 7.
            QCOMPARE(b.Wszystkie(), proby);
            QCOMPARE(b.OpisKroku(b.Kolejnosc().value(6)), QStringLiteral("pomiar 7 z %1").arg(proby));
        }
    }

    void plik()
    {
        TBadanieMsa b;
        b.Rodzaj = TRodzajBadania::Typ1;
        // The semicolon in the name would break the file's columns; the expected text shows it
        // written as a comma.
        b.Detal = "Wałek; fi 12";
        b.Wymiar = 3;
        b.Nominal = 12;
        b.TolMinus = 0.05;
        b.TolPlus = 0.1;
        b.Wzorzec = 12.002;
        b.Przyrzad = "Suwmiarka S-07";
        b.Data = QDateTime(QDate(2027, 1, 3), QTime(13, 5, 0));
        b.Operatorzy = {"A"};
        b.Czesci = 1;
        b.Proby = POMIARY_TYP1;
        // Only two of the 50 planned readings are stored, so this also covers saving a study that
        // is not finished.
        QVERIFY(b.Zapisz({0, 0, 0}, 12.013));
        QVERIFY(b.Zapisz({0, 0, 1}, 12.0105));
        const QByteArray t = b.Tekst();
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // B and a of "Badanie" would be read as part of the last byte.
        QVERIFY(t.startsWith("\xEF\xBB\xBF" "Badanie;typ1\r\n"));
        // Skips the three bytes of the byte order mark.
        const QString s = QString::fromUtf8(t.mid(3));
        // Numbers use a decimal comma and at least two decimals, with more only where the value
        // needs them: 12,00 but 12,002 and 12,0105.
        QCOMPARE(s, QStringLiteral("Badanie;typ1\r\nDetal;Wałek, fi 12\r\nWymiar;D3\r\nNominał;12,00\r\nTol-;0,05\r\n"
                                   "Tol+;0,10\r\nWzorzec;12,002\r\nPrzyrząd;Suwmiarka S-07\r\nData;2027-01-03 13:05:00\r\n"
                                   "Operatorzy;A\r\nCzęści;1\r\nPróby;50\r\n\r\nOperator;Część;Próba;Pomiar\r\n"
                                   "A;1;1;12,013\r\nA;1;2;12,0105\r\n"));
        QCOMPARE(b.NazwaPliku(), QStringLiteral("D3_typ1_2027-01-03_13-05-00.csv"));

        QTemporaryDir tmp;
        // The studies go into an MSA folder next to the project file. The test creates none of
        // these folders itself.
        const QString folder = FolderBadan(tmp.filePath("Parts/W7/W7.mervo"));
        QCOMPARE(folder, tmp.filePath("Parts/W7/MSA"));
        const QString p = folder + "/" + b.NazwaPliku();
        QString blad;
        QVERIFY2(b.ZapiszPlik(p, &blad), qPrintable(blad));
        TBadanieMsa c;
        QVERIFY2(TBadanieMsa::CzytajPlik(p, c, &blad), qPrintable(blad));
        // Writing the study again has to give the same bytes, which covers every field of the file
        // at once.
        QCOMPARE(c.Tekst(), t);
        QCOMPARE(c.Rodzaj, TRodzajBadania::Typ1);
        QCOMPARE(c.Wzorzec, 12.002);
        QCOMPARE(c.Proby, 50);
        QCOMPARE(c.Odczyty().size(), 2);

        // A decimal point, LF only, no mark and no plan lines: the readings give the plan.
        const QByteArray kropka = "Badanie;grr\nDetal;W\nWymiar;D1\nNomina\xC5\x82;1.5\nTol-;0.1\nTol+;0.1\n\n"
                                  "Operator;Cz\xC4\x99\xC5\x9B\xC4\x87;Pr\xC3\xB3" "ba;Pomiar\nA;1;1;1.51\nB;2;2;1,49\n";
        // c still holds the type 1 study, so reading must replace its contents completely,
        // including the plan of 50 trials.
        QVERIFY2(TBadanieMsa::Czytaj(kropka, c, &blad), qPrintable(blad));
        QCOMPARE(c.Rodzaj, TRodzajBadania::Grr);
        QCOMPARE(c.Nominal, 1.5);
        QCOMPARE(c.Operatorzy, QStringList({"A", "B"}));
        // Without plan lines the highest part and trial numbers among the rows set the plan,
        // although only two of the eight cells are filled.
        QCOMPARE(c.Czesci, 2);
        QCOMPARE(c.Proby, 2);
        QCOMPARE(c.Odczyty()[0].Wartosc, 1.51);
        QCOMPARE(c.Odczyty()[1].Wartosc, 1.49);
    }

    void plik_uszkodzony_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("blad");
        const QByteArray n = "Badanie;grr\r\nDetal;W\r\nWymiar;D1\r\nTol-;0,1\r\nTol+;0,1\r\nOperatorzy;A;B\r\n\r\n"
                             "Operator;Część;Próba;Pomiar\r\n";
        QTest::newRow("pusty") << QByteArray() << "To nie jest plik badania przyrządu";
        QTest::newRow("wynik pomiaru") << QByteArray("Detal;W\r\nNazwa;\r\n\r\nNr;Typ\r\n") << "To nie jest plik badania";
        QTest::newRow("inny rodzaj") << QByteArray("Badanie;typ3\r\n") << "wiersz 1";
        QTest::newRow("bez wzorca") << QByteArray("Badanie;typ1\r\nWymiar;D1\r\n\r\nOperator;Część;Próba;Pomiar\r\n")
                                    << "wartości wzorca";
        QTest::newRow("zły nominał") << QByteArray("Badanie;grr\r\nNominał;12,x\r\n") << "wiersz 2";
        QTest::newRow("zły wymiar") << QByteArray("Badanie;grr\r\nWymiar;3\r\n") << "wiersz 2";
        QTest::newRow("bez nagłówka wierszy") << QByteArray("Badanie;grr\r\n\r\nA;1;1;2\r\n") << "Operator;Część;Próba;Pomiar";
        QTest::newRow("urwany wiersz") << n + "A;1;1;1,0\r\nB;1" << "wiersz 10";
        QTest::newRow("nie liczba") << n + "A;1;1;abc\r\n" << "wiersz 9";
        // Too large for a double, so it must not slip through as infinity.
        QTest::newRow("nieskończoność") << n + "A;1;1;1e999\r\n" << "wiersz 9";
        // Finite as a double but far beyond the permitted size; its square would overflow in the
        // computation.
        QTest::newRow("ponad milion mm") << n + "A;1;1;-1,5e308\r\n" << "wiersz 9";
        QTest::newRow("nominał ponad milion") << QByteArray("Badanie;grr\r\nNominał;2000000\r\n") << "wiersz 2";
        QTest::newRow("część zero") << n + "A;0;1;1\r\n" << "wiersz 9";
        QTest::newRow("operator ze znakiem sterującym") << n + "A\r;1;1;1\r\n" << "wiersz 9";
        QTest::newRow("operator pusty w planie") << QByteArray("Badanie;grr\r\nOperatorzy;A;;B\r\n") << "wiersz 2";
        QTest::newRow("nieznany operator") << n + "C;1;1;1\r\n" << "operatora „C”";
        QTest::newRow("podwójny") << n + "A;1;1;1\r\nA;1;1;2\r\n" << "pomiar podwójny";
        QTest::newRow("poza planem") << QByteArray("Badanie;grr\r\nCzęści;2\r\n\r\nOperator;Część;Próba;Pomiar\r\nA;3;1;1\r\n")
                                     << "spoza planu";
        // The length is passed explicitly because the data begins with a zero byte, which would
        // otherwise end the string at once.
        QTest::newRow("śmieci") << QByteArray("\x00\xFF\xFE;;;\r\n\x01", 9) << "To nie jest plik badania";
    }
    void plik_uszkodzony()
    {
        QFETCH(QByteArray, dane);
        QFETCH(QString, blad);
        TBadanieMsa b;
        QString b2;
        QVERIFY(!TBadanieMsa::Czytaj(dane, b, &b2));
        QVERIFY2(b2.contains(blad), qPrintable(b2));
    }

    // A file far beyond any study is read (or refused) in a moment: the
    // rows are not each compared with all before them.
    void plik_duzy()
    {
        QByteArray d = "Badanie;grr\r\n\r\nOperator;Część;Próba;Pomiar\r\n";
        // 100 trials, 1000 parts and 3 operators make 300000 rows. Comparing each with all earlier
        // ones would take some 45 billion comparisons.
        for (int t = 1; t <= 100; ++t)
            for (int i = 1; i <= 1000; ++i)
                for (const char *o : {"A", "B", "C"})
                    d += QByteArray(o) + ';' + QByteArray::number(i) + ';' + QByteArray::number(t) + ";1,5\r\n";
        QElapsedTimer czas;
        czas.start();
        TBadanieMsa b;
        QString blad;
        QVERIFY2(TBadanieMsa::Czytaj(d, b, &blad), qPrintable(blad));
        QCOMPARE(b.Odczyty().size(), 300000);
        QCOMPARE(b.Czesci, 1000);
        // Reading accepts a plan of this size and only the computation refuses it. The computation
        // takes from 2 parts, whereas PlanPoprawny asks for at least 5.
        QVERIFY(b.WynikGrr().Blad.contains("od 2 do 10 części"));
        QVERIFY2(czas.elapsed() < 5000, qPrintable(QString::number(czas.elapsed())));
    }

    // mervo-dane msa: the keys the issue names, the manual's figures, exit codes.
    void cli()
    {
        QTemporaryDir tmp;
        const QString grr = tmp.filePath("MSA/D3_grr.csv");
        QVERIFY(Badanie(Kostka(3, 10, 3, Podrecznik), 5).ZapiszPlik(grr));
        QString o, e;
        QCOMPARE(Cli({"msa", grr, "--json"}, o, e), 0);
        QVERIFY2(e.isEmpty(), qPrintable(e));
        const QJsonObject j = QJsonDocument::fromJson(o.toUtf8()).object();
        QStringList klucze = {"study", "ev", "av", "grr", "pv", "tv", "pct_ev", "pct_av", "pct_grr",
                              "pct_pv", "pct_tol", "ndc", "anova"};
        // QJsonObject returns its keys sorted, so the expected list is sorted too. The comparison
        // is exact, and an extra key fails just like a missing one.
        klucze.sort();
        QCOMPARE(QStringList(j.keys()), klucze);
        QCOMPARE(j["study"].toString(), QStringLiteral("grr"));
        ZGODNE_DRUK(j["ev"].toDouble(), 0.20188);
        ZGODNE_DRUK(j["pv"].toDouble(), 1.10456);
        ZGODNE_DRUK(j["pct_tol"].toDouble(), 100 * 6 * 0.30575 / 5);
        QCOMPARE(j["ndc"].toInt(), 5);
        const QJsonObject a = j["anova"].toObject();
        QStringList ka = {"parts", "operators", "interaction", "repeatability", "pooled", "var", "pct_ev", "pct_av",
                          "pct_grr", "pct_pv", "pct_tol", "ndc"};
        ka.sort();
        QCOMPARE(QStringList(a.keys()), ka);
        QStringList kw = {"ss", "df", "ms", "f", "p"};
        kw.sort();
        // Each row of the table has the same five keys, even where a figure does not apply to it.
        for (const char *w : {"parts", "operators", "interaction", "repeatability"})
            QCOMPARE(QStringList(a[w].toObject().keys()), kw);
        QStringList kv = {"repeatability", "reproducibility", "operator", "interaction", "part", "total"};
        kv.sort();
        QCOMPARE(QStringList(a["var"].toObject().keys()), kv);
        QCOMPARE(a["pooled"].toBool(), true);
        ZGODNE(a["parts"].toObject()["ss"].toDouble(), 88.36193);
        // Stays 3 * 10 * 2 = 60 although the interaction is pooled: the table shows the row before
        // merging.
        QCOMPARE(a["repeatability"].toObject()["df"].toInt(), 60);
        // Repeatability is what the interaction is tested against and has no F ratio of its own,
        // so the key is present with null.
        QVERIFY(a["repeatability"].toObject()["f"].isNull());
        QCOMPARE(a["ndc"].toInt(), 4);

        // The text form, in Polish.
        o.clear();
        QCOMPARE(Cli({"msa", grr}, o, e), 0);
        // The share is 100 * 0.20188 / 1.14610, about 17.6 % of the total variation.
        QVERIFY2(o.contains("EV = 0,2019 mm (17,6 %)"), qPrintable(o));
        QVERIFY(o.contains("połączona z powtarzalnością"));
        QVERIFY(o.contains("warunkowo akceptowalny"));

        // Type 1.
        TBadanieMsa t;
        t.Rodzaj = TRodzajBadania::Typ1;
        t.Wymiar = 2;
        t.TolMinus = t.TolPlus = 0.05;
        t.Wzorzec = 10;
        t.Operatorzy = {"A"};
        t.Czesci = 1;
        // Fewer readings than PlanPoprawny allows. The study is computed all the same and comes
        // with a remark, which is checked below.
        t.Proby = 5;
        // The readings and the tolerance width of 0.1 match the first row of typ1_data, so the
        // same 0.8432740 is expected.
        const double x[] = {10.002, 10.004, 9.998, 10.000, 10.006};
        for (int i = 0; i < 5; ++i)
            t.Zapisz({0, 0, i}, x[i]);
        const QString typ1 = tmp.filePath("MSA/D2_typ1.csv");
        QVERIFY(t.ZapiszPlik(typ1));
        o.clear();
        e.clear();
        // Here the option stands before the file name; both orders have to work.
        QCOMPARE(Cli({"msa", "--json", typ1}, o, e), 0);
        const QJsonObject j1 = QJsonDocument::fromJson(o.toUtf8()).object();
        QStringList k1 = {"study", "n", "mean", "s", "bias", "bias_t", "bias_p", "cg", "cgk"};
        k1.sort();
        QCOMPARE(QStringList(j1.keys()), k1);
        QCOMPARE(j1["study"].toString(), QStringLiteral("typ1"));
        QCOMPARE(j1["n"].toInt(), 5);
        ZGODNE(j1["bias"].toDouble(), 0.002);
        ZGODNE(j1["cgk"].toDouble(), 0.8432740);
        QVERIFY(e.contains("Mniej niż 25"));
        o.clear();
        QCOMPARE(Cli({"msa", typ1}, o, e), 0);
        QVERIFY2(o.contains("s = 0,00316 mm") && o.contains("p = 0,2302") && o.contains("Cgk = 0,84")
                     && o.contains("przyrząd niezdolny"),
                 qPrintable(o));

        // Exit code 2: unreadable, damaged, not balanced.
        TBadanieMsa niepelne = Badanie(Kostka(3, 10, 3, Podrecznik), 5);
        // Operator B, part 7, trial 2 in the numbering of the messages. The study can still be
        // saved, but it can no longer be computed.
        niepelne.Usun({1, 6, 1});
        const QString np = tmp.filePath("MSA/niepelne.csv");
        QVERIFY(niepelne.ZapiszPlik(np));
        const QString zly = tmp.filePath("zly.csv");
        QFile f(zly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Badanie;grr\r\n\r\nOperator;Część;Próba;Pomiar\r\nA;1;x;1\r\n");
        // Closing writes out the buffered text, so the file is complete when Cli reads it.
        f.close();
        const QList<QPair<QStringList, QString>> zle = {
            {{"msa", np}, "brak pomiaru operator B, część 7, próba 2"},
            {{"msa", tmp.filePath("nie ma.csv"), "--json"}, "Nie można odczytać pliku badania"},
            {{"msa", tmp.path()}, "Nie można odczytać pliku badania"},
            {{"msa", zly}, "wiersz 4"},
            {{"msa"}, "Użycie: mervo-dane msa"},
            {{"msa", np, "--cos"}, "Użycie: mervo-dane msa"}};
        for (const auto &z : zle) {
            o.clear();
            e.clear();
            // Damaged data, unreadable paths and wrong usage share one exit code. The reason goes
            // to the error text and the output stays empty, even with --json.
            QCOMPARE(Cli(z.first, o, e), KOD_ZLYCH_DANYCH);
            QVERIFY2(e.contains(z.second), qPrintable(e));
            QVERIFY(o.isEmpty());
        }
    }
};

// Starts only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TstMsa)
#include "tst_msa.moc"
