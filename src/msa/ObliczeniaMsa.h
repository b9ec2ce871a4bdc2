#pragma once
// The figures of gauge studies: type 1 (gauge capability Cg, Cgk) and the
// crossed gauge R&R by average and range and by ANOVA (AIAG MSA, 4th ed.).
// A figure that cannot be computed is NaN, never a division by zero; the
// result's notes say why in Polish.
#include <QString>
#include <QStringList>
#include <QVector>

// The verdict limit of Cg and Cgk.
constexpr double GRANICA_CG = 1.33;
// The significance level of the bias t-test and of the interaction.
constexpr double POZIOM_ISTOTNOSCI = 0.05;

struct TWynikTyp1 {
    int N = 0;
    double Srednia = 0, S = 0, Wzorzec = 0, Tolerancja = 0;
    double Bias = 0, BiasT = 0, BiasP = 0; // x̄ − xm, its t statistic, two-sided p
    bool BiasIstotny = false;              // p < 0,05
    double Cg = 0, Cgk = 0;
    bool Zdolny = false; // Cg and Cgk both ≥ 1,33
    // The run chart: the values in order and xm ± 0,1·T.
    QVector<double> Wartosci;
    double GranicaDolna = 0, GranicaGorna = 0;
    QStringList Uwagi;
};
TWynikTyp1 ObliczTyp1(const QVector<double> &Wartosci, double Wzorzec, double Tolerancja);

// One reading of a crossed study; all indices from 0.
struct TOdczytMsa {
    int Operator = 0, Czesc = 0, Proba = 0;
    double Wartosc = 0;
};

struct TWierszAnovy {
    double SS = 0, MS = 0, F = 0, P = 0; // F and P NaN where the row has none
    int DF = 0;
};

// The σ's of the study (mm) and their shares.
struct TSkladowe {
    double EV = 0, AV = 0, GRR = 0, PV = 0, TV = 0;
    double PctEV = 0, PctAV = 0, PctGRR = 0, PctPV = 0, PctTol = 0; // per cent
    int Ndc = -1; // -1: not defined (GRR = 0 or nothing varies)
};

struct TAnovaGrr {
    TWierszAnovy Czesci, Operatorzy, Interakcja, Powtarzalnosc, Razem;
    // The interaction's p ≥ 0,05: it is pooled into repeatability and the
    // parts and operators are tested against the pooled error.
    bool Polaczona = false;
    // Variance components σ², mm²; negative estimates are 0.
    double VarPowtarzalnosc = 0, VarOdtwarzalnosc = 0, VarOperator = 0, VarInterakcja = 0, VarCzesc = 0,
           VarRazem = 0;
    TSkladowe Sk;
};

struct TWynikGrr {
    // Empty when the design is crossed and balanced; otherwise why not (which
    // cell is missing or doubled) and nothing else is filled in.
    QString Blad;
    int K = 0, N = 0, R = 0; // operators, parts, trials
    // Average and range.
    double K1 = 0, K2 = 0, K3 = 0;
    double RBis = 0, XDiff = 0, Rp = 0;
    TSkladowe Sk;
    TAnovaGrr Anova;
    // Charts: [operator][part] ranges and averages over the trials, the range
    // chart's UCL = D4·R̿, the average chart's x̄̄ ± A2·R̿, the part averages.
    QVector<QVector<double>> Rozstepy, Srednie;
    QVector<double> SrednieOperatorow, SrednieCzesci;
    double GornaR = 0, SrodekX = 0, DolnaX = 0, GornaX = 0;
    QStringList Uwagi;
};

// Plan limits the constants cover.
bool PlanGrrWZakresie(int Operatorzy, int Czesci, int Proby, QString *blad);
// `Operatorzy` names the operators (for the messages); `Tolerancja` is the
// tolerance width T (≤ 0: no %tolerance).
TWynikGrr ObliczGrr(const QStringList &Operatorzy, int Czesci, int Proby, const QVector<TOdczytMsa> &Odczyty,
                    double Tolerancja);

// Verdict bands of %GRR: < 10 % acceptable, 10–30 % conditionally, > 30 % not.
enum class TOcenaGrr { Nieokreslona, Akceptowalny, Warunkowo, Nieakceptowalny };
TOcenaGrr OcenaGrr(double PctGrr);
QString TekstOcenyGrr(TOcenaGrr o);
// The minimum number of distinct categories.
constexpr int MIN_NDC = 5;
