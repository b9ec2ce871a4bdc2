/*
 * Turns grouped drawing dimensions into proposals, puts them in reading order and writes the
 * chosen ones into the project's ini data. ZrobPropozycje copies the parsed nominal and limits
 * into the proposal, and ZapiszPropozycje stores those copies, so a correction made in between is
 * what gets written. Positions are fractions of the sheet throughout. The new dimension count is
 * returned, not stored here.
 */
#include "recognition/PropozycjeWymiarow.h"

#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "reports/RysunekZBalonami.h"
#include "tolerances/TolerancjeWymiaru.h"

#include <algorithm>
#include <cmath>

QString RodzajPolski(TRodzajWymiaru r)
{
    switch (r) {
    case TRodzajWymiaru::Liniowy: return QStringLiteral("liniowy");
    case TRodzajWymiaru::Srednica: return QStringLiteral("średnica");
    case TRodzajWymiaru::Promien: return QStringLiteral("promień");
    case TRodzajWymiaru::Gwint: return QStringLiteral("gwint");
    case TRodzajWymiaru::Kat: return QStringLiteral("kąt");
    case TRodzajWymiaru::Faza: return QStringLiteral("fazka");
    case TRodzajWymiaru::Graniczny: return QStringLiteral("graniczny");
    }
    return {};
}

// A proposal near an existing field stays in the result, marked JuzJest, so index i here is still
// index i in w.Wymiary.
std::vector<TPropozycja> ZrobPropozycje(const TWynikGrupowania &w, const std::vector<QPointF> &istniejace)
{
    std::vector<TPropozycja> wynik;
    for (const TWymiarNaRysunku &x : w.Wymiary) {
        TPropozycja p;
        p.W = x;
        p.Nominal = x.Wymiar.Nominal;
        p.SaGranice = x.Wymiar.SaGranice;
        p.Dolna = x.Wymiar.Dolna;
        p.Gorna = x.Wymiar.Gorna;
        for (const QPointF &q : istniejace)
            if (std::hypot(q.x() - x.Srodek.x(), q.y() - x.Srodek.y()) <= ODLEGLOSC_ISTNIEJACEGO)
                p.Stan = TStanPropozycji::JuzJest;
        wynik.push_back(p);
    }
    return wynik;
}

std::vector<int> KolejnoscStref(const std::vector<TPropozycja> &p, double pasmo)
{
    std::vector<int> k(p.size());
    for (size_t i = 0; i < k.size(); ++i)
        k[i] = int(i);
    auto pas = [&](int i) { return int(std::floor(p[i].W.Srodek.y() / pasmo)); };
    // Comparing whole bands instead of "nearly the same height" keeps the ordering consistent,
    // which the sort requires. With pasmo 0.1, heights 0.12 and 0.19 share band 1 and go by x,
    // while 0.21 falls in band 2.
    std::stable_sort(k.begin(), k.end(), [&](int a, int b) {
        if (pas(a) != pas(b))
            return pas(a) < pas(b);
        return p[a].W.Srodek.x() < p[b].W.Srodek.x();
    });
    return k;
}

int ZapiszPropozycje(TPlikIni &ini, int Ile, const std::vector<const TPropozycja *> &p, QChar klasa, bool Rozwin,
                     std::vector<int> *Pierwsze)
{
    const QString MAIN = QStringLiteral("MAIN");
    // A class the part already has is kept. This runs before the loop, so the class is set even
    // when no proposal fits.
    if (!klasa.isNull() && KlasaOgolnaProjektu(ini).isEmpty())
        ini.PiszTekst(MAIN, KLUCZ_TOLERANCJI_OGOLNYCH, QString(klasa));
    int n = 0;
    for (const TPropozycja *x : p) {
        const int kopii = Rozwin ? std::max(1, x->W.Wymiar.Krotnosc) : 1;
        // Stopping instead of skipping keeps the written proposals an unbroken run from the start
        // of p, so the numbers added to Pierwsze match them by position. Four copies with three
        // places left write nothing.
        if (Ile + n + kopii > LIMIT_WYMIAROW)
            break;
        if (Pierwsze)
            Pierwsze->push_back(Ile + n + 1);
        for (int kopia = 0; kopia < kopii; ++kopia) {
            const QString s = QString::number(Ile + n + 1);
            // Keys left from an earlier dimension of this number, such as a fit code, would
            // otherwise mix with the new one.
            for (const QString &k : ini.Klucze(s))
                ini.UsunKlucz(s, k);
            ini.PiszTekst(s, QStringLiteral("X"),
                          LiczbaDoIni(std::clamp(x->W.Srodek.x() + kopia * KROK_ROZWINIETYCH, 0.0, 1.0)));
            ini.PiszTekst(s, QStringLiteral("Y"), LiczbaDoIni(std::clamp(x->W.Srodek.y(), 0.0, 1.0)));
            ini.PiszTekst(s, QStringLiteral("NOMINAL"), LiczbaDoIni(x->Nominal));
            // Plain lengths and diameters keep zero tolerances: the part's general
            // class judges them. Radii, chamfers and angles have tables of their
            // own, so their limits are stored.
            const TRodzajWymiaru r = x->W.Wymiar.Rodzaj;
            const bool zKlasy = x->W.Wymiar.ZrodloGranic == TZrodloGranic::KlasaOgolna
                                && (r == TRodzajWymiaru::Liniowy || r == TRodzajWymiaru::Srednica);
            // Both values are distances from the nominal: 20 with limits 19.9 and 20.2 stores 0.1
            // and 0.2. If both limits lie above the nominal, TOL_MINUS comes out negative.
            const double tm = x->SaGranice && !zKlasy ? x->Nominal - x->Dolna : 0;
            const double tp = x->SaGranice && !zKlasy ? x->Gorna - x->Nominal : 0;
            ini.PiszTekst(s, QStringLiteral("TOL_MINUS"), LiczbaDoIni(tm));
            ini.PiszTekst(s, QStringLiteral("TOL_PLUS"), LiczbaDoIni(tp));
            if (!x->W.Wymiar.Pasowanie.isEmpty())
                ini.PiszTekst(s, KLUCZ_PASOWANIA, x->W.Wymiar.Pasowanie);
            ini.PiszTekst(s, QStringLiteral("OPIS"),
                          kopii > 1 ? x->W.Wymiar.Tekst + QStringLiteral(" (%1/%2)").arg(kopia + 1).arg(kopii)
                                    : x->W.Wymiar.Tekst);
            // The balloon's leader points there once the field is moved aside.
            ini.PiszTekst(s, KLUCZ_ODNOSNIKA, TekstOdnosnika(std::clamp(x->W.Srodek.x(), 0.0, 1.0),
                                                              std::clamp(x->W.Srodek.y(), 0.0, 1.0)));
            ++n;
        }
    }
    // A section left behind just past the new end would become a dimension again.
    if (Ile + n + 1 <= LIMIT_WYMIAROW && WymiarIstnieje(ini, Ile + n + 1))
        ini.UsunSekcje(QString::number(Ile + n + 1));
    return n;
}
