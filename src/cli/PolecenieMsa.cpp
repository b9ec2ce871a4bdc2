#include "cli/PolecenieMsa.h"

#include "cli/PolecenieDane.h"
#include "msa/BadanieMsa.h"
#include "project/Liczby.h"

#include <QTextStream>

#include <cmath>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane msa PLIK [--json]\n"
    "  PLIK    plik badania przyrządu (typ 1 albo R&R) z folderu MSA/ detalu\n"
    "  --json  jeden obiekt JSON zamiast tekstu\n");

QString J(double x) { return std::isfinite(x) ? QString::number(x, 'g', 12) : QStringLiteral("null"); }
QString JNdc(int n) { return n >= 0 ? QString::number(n) : QStringLiteral("null"); }

QString T(double x, int miejsca)
{
    if (!std::isfinite(x))
        return QStringLiteral("—");
    return FormatFloat(QStringLiteral("0.") + QString(miejsca, QLatin1Char('0')), x, QLatin1Char(','));
}
QString Mm(double x) { return T(x, 4); }
QString Pct(double x) { return std::isfinite(x) ? T(x, 1) + QStringLiteral(" %") : QStringLiteral("—"); }
QString P(double p) { return std::isfinite(p) && p < 0.0001 ? QStringLiteral("< 0,0001") : T(p, 4); }
QString Ndc(int n) { return n >= 0 ? QString::number(n) : QStringLiteral("—"); }

QString JsonWiersza(const TWierszAnovy &w)
{
    return QStringLiteral("{\"ss\": %1, \"df\": %2, \"ms\": %3, \"f\": %4, \"p\": %5}")
        .arg(J(w.SS))
        .arg(w.DF)
        .arg(J(w.MS), J(w.F), J(w.P));
}

QString JsonUdzialow(const TSkladowe &s)
{
    return QStringLiteral("\"pct_ev\": %1, \"pct_av\": %2, \"pct_grr\": %3, \"pct_pv\": %4, \"pct_tol\": %5, "
                          "\"ndc\": %6")
        .arg(J(s.PctEV), J(s.PctAV), J(s.PctGRR), J(s.PctPV), J(s.PctTol), JNdc(s.Ndc));
}

void JsonGrr(const TWynikGrr &w, QTextStream &o)
{
    const TAnovaGrr &a = w.Anova;
    o << "{\"study\": \"grr\", \"ev\": " << J(w.Sk.EV) << ", \"av\": " << J(w.Sk.AV) << ", \"grr\": " << J(w.Sk.GRR)
      << ", \"pv\": " << J(w.Sk.PV) << ", \"tv\": " << J(w.Sk.TV) << ", " << JsonUdzialow(w.Sk)
      << ", \"anova\": {\"parts\": " << JsonWiersza(a.Czesci) << ", \"operators\": " << JsonWiersza(a.Operatorzy)
      << ", \"interaction\": " << JsonWiersza(a.Interakcja) << ", \"repeatability\": "
      << JsonWiersza(a.Powtarzalnosc) << ", \"pooled\": " << (a.Polaczona ? "true" : "false")
      << ", \"var\": {\"repeatability\": " << J(a.VarPowtarzalnosc) << ", \"reproducibility\": "
      << J(a.VarOdtwarzalnosc) << ", \"operator\": " << J(a.VarOperator) << ", \"interaction\": "
      << J(a.VarInterakcja) << ", \"part\": " << J(a.VarCzesc) << ", \"total\": " << J(a.VarRazem) << "}, "
      << JsonUdzialow(a.Sk) << "}}\n";
}

void TekstSkladowych(const TSkladowe &s, QTextStream &o)
{
    o << QStringLiteral("  EV = %1 mm (%2)   AV = %3 mm (%4)   GRR = %5 mm (%6)\n")
             .arg(Mm(s.EV), Pct(s.PctEV), Mm(s.AV), Pct(s.PctAV), Mm(s.GRR), Pct(s.PctGRR));
    o << QStringLiteral("  PV = %1 mm (%2)   TV = %3 mm   %GRR tolerancji: %4   ndc = %5\n")
             .arg(Mm(s.PV), Pct(s.PctPV), Mm(s.TV), Pct(s.PctTol), Ndc(s.Ndc));
    o << QStringLiteral("  Ocena: %1 (według %GRR zmienności całkowitej), %2\n")
             .arg(TekstOcenyGrr(OcenaGrr(s.PctGRR)),
                  s.Ndc < 0 ? QStringLiteral("ndc nieokreślone")
                            : s.Ndc >= MIN_NDC ? QStringLiteral("ndc ≥ %1").arg(MIN_NDC)
                                               : QStringLiteral("ndc < %1 — za mało kategorii").arg(MIN_NDC));
}

// "Wałek, D3, " with what the file names.
QString Wymiar(const TBadanieMsa &b)
{
    QStringList t;
    if (!b.Detal.isEmpty())
        t << b.Detal;
    if (b.Wymiar > 0)
        t << QStringLiteral("D%1").arg(b.Wymiar);
    return t.isEmpty() ? QString() : t.join(QStringLiteral(", ")) + QStringLiteral(", ");
}

void TekstGrr(const TBadanieMsa &b, const TWynikGrr &w, QTextStream &o)
{
    o << QStringLiteral("Badanie R&R: %1operatorów %2, części %3, prób %4\n")
             .arg(Wymiar(b))
             .arg(w.K)
             .arg(w.N)
             .arg(w.R);
    o << QStringLiteral("\nMetoda średniej i rozstępu: R̿ = %1 mm   x̄diff = %2 mm   Rp = %3 mm\n")
             .arg(Mm(w.RBis), Mm(w.XDiff), Mm(w.Rp));
    TekstSkladowych(w.Sk, o);
    const TAnovaGrr &a = w.Anova;
    o << QStringLiteral("\nANOVA (źródło: SS, df, MS, F, p)\n");
    const QList<QPair<QString, const TWierszAnovy *>> wiersze = {{QStringLiteral("części"), &a.Czesci},
                                                                  {QStringLiteral("operatorzy"), &a.Operatorzy},
                                                                  {QStringLiteral("interakcja"), &a.Interakcja},
                                                                  {QStringLiteral("powtarzalność"), &a.Powtarzalnosc},
                                                                  {QStringLiteral("razem"), &a.Razem}};
    for (const auto &r : wiersze)
        o << QStringLiteral("  %1: %2   %3   %4   %5   %6\n")
                 .arg(r.first, T(r.second->SS, 6))
                 .arg(r.second->DF)
                 .arg(T(r.second->MS, 6), T(r.second->F, 3), P(r.second->P));
    if (!std::isfinite(a.Interakcja.P))
        o << (a.Polaczona ? QStringLiteral("  Interakcji nie ma: połączona z powtarzalnością.\n")
                          : QStringLiteral("  Interakcja bez rozrzutu powtórzeń: osobny składnik.\n"));
    else
        o << (a.Polaczona ? QStringLiteral("  Interakcja nieistotna (p ≥ 0,05): połączona z powtarzalnością.\n")
                          : QStringLiteral("  Interakcja istotna (p < 0,05): osobny składnik.\n"));
    TekstSkladowych(a.Sk, o);
}

void TekstTyp1(const TBadanieMsa &b, const TWynikTyp1 &w, QTextStream &o)
{
    o << QStringLiteral("Badanie typu 1: %1pomiarów %2\n").arg(Wymiar(b)).arg(w.N);
    o << QStringLiteral("  xm = %1 mm   T = %2 mm   x̄ = %3 mm   s = %4 mm\n")
             .arg(Mm(w.Wzorzec), Mm(w.Tolerancja), T(w.Srednia, 5), T(w.S, 5));
    o << QStringLiteral("  odchylenie x̄ − xm = %1 mm   t = %2   p = %3   %4\n")
             .arg(T(w.Bias, 5), T(w.BiasT, 3), P(w.BiasP),
                  !std::isfinite(w.BiasP) ? QStringLiteral("")
                  : w.BiasIstotny        ? QStringLiteral("(istotne na poziomie 5 %)")
                                         : QStringLiteral("(nieistotne na poziomie 5 %)"));
    o << QStringLiteral("  Cg = %1   Cgk = %2   %3\n")
             .arg(T(w.Cg, 2), T(w.Cgk, 2),
                  !std::isfinite(w.Cgk) ? QStringLiteral("ocena nieokreślona")
                  : w.Zdolny            ? QStringLiteral("przyrząd zdolny (Cg i Cgk ≥ 1,33)")
                                        : QStringLiteral("przyrząd niezdolny (Cg lub Cgk < 1,33)"));
}
} // namespace

int PolecenieMsa(const QStringList &a, QTextStream &wyjscie, QTextStream &bledy)
{
    QStringList reszta = a;
    const bool json = reszta.removeAll(QStringLiteral("--json")) > 0;
    if (reszta.size() != 1 || reszta[0].startsWith(QLatin1String("--"))) {
        bledy << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    TBadanieMsa b;
    QString blad;
    if (!TBadanieMsa::CzytajPlik(reszta[0], b, &blad)) {
        bledy << blad << QLatin1Char('\n');
        return KOD_ZLYCH_DANYCH;
    }
    QStringList uwagi;
    if (b.Rodzaj == TRodzajBadania::Typ1) {
        const TWynikTyp1 w = b.WynikTyp1();
        uwagi = w.Uwagi;
        if (json)
            wyjscie << "{\"study\": \"typ1\", \"n\": " << w.N << ", \"mean\": " << J(w.Srednia) << ", \"s\": " << J(w.S)
                    << ", \"bias\": " << J(w.Bias) << ", \"bias_t\": " << J(w.BiasT) << ", \"bias_p\": " << J(w.BiasP)
                    << ", \"cg\": " << J(w.Cg) << ", \"cgk\": " << J(w.Cgk) << "}\n";
        else
            TekstTyp1(b, w, wyjscie);
    } else {
        const TWynikGrr w = b.WynikGrr();
        if (!w.Blad.isEmpty()) {
            bledy << w.Blad << QLatin1Char('\n');
            return KOD_ZLYCH_DANYCH;
        }
        uwagi = w.Uwagi;
        if (json)
            JsonGrr(w, wyjscie);
        else
            TekstGrr(b, w, wyjscie);
    }
    for (const QString &u : uwagi)
        bledy << u << QLatin1Char('\n');
    return 0;
}
