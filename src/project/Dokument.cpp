#include "project/Dokument.h"

#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "tolerances/TolerancjeWymiaru.h"

#include <algorithm>
#include <cmath>

TDokument::TDokument()
{
    std::fill(std::begin(FWierszListy), std::end(FWierszListy), -1);
}

void TDokument::WyczyscWartosci()
{
    std::fill(std::begin(wymiar), std::end(wymiar), 0.0);
    std::fill(std::begin(Zmierzony), std::end(Zmierzony), false);
    std::fill(std::begin(Pominiety), std::end(Pominiety), false);
}

TDokument &Dokument()
{
    static TDokument dokument;
    return dokument;
}

namespace {
double DoPrzedzialu01(double v)
{
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

void WczytajPozycje(TDokument &d, const TPlikIni &ini, int nr)
{
    if (nr < 1 || nr > MAX_WYMIAROW)
        return;
    const QString s = QString::number(nr);
    // Fields without a stored position are laid out in rows of ten.
    const double x = CzytajFloat(ini, s, QStringLiteral("X"), 0.05 + 0.09 * ((nr - 1) % 10));
    const double y = CzytajFloat(ini, s, QStringLiteral("Y"), 0.05 + 0.08 * ((nr - 1) / 10));
    d.PozX[nr] = DoPrzedzialu01(x);
    d.PozY[nr] = DoPrzedzialu01(y);
    d.Obliczany[nr] = JestObliczany(ini, nr);
}

void ZapiszPozycje(const TDokument &d, int nr)
{
    if (nr < 1 || nr > MAX_WYMIAROW || d.nazwa_rysunku.isEmpty() || d.FPlikIni.isEmpty())
        return;
    TEdycjaProjektu ini(d.FPlikIni);
    const QString s = QString::number(nr);
    ini.PiszTekst(s, QStringLiteral("X"), LiczbaDoIni(d.PozX[nr]));
    ini.PiszTekst(s, QStringLiteral("Y"), LiczbaDoIni(d.PozY[nr]));
    if (ini.KluczIstnieje(s, QStringLiteral("L")))
        ini.UsunKlucz(s, QStringLiteral("L"));
    if (ini.KluczIstnieje(s, QStringLiteral("T")))
        ini.UsunKlucz(s, QStringLiteral("T"));
    ModelProjektu().Zapisz(ini);
}

bool InnaWartosc(const QString &klucz, const QString &stara, const QString &nowa)
{
    const bool liczbowy = klucz.compare(QLatin1String("NOMINAL"), Qt::CaseInsensitive) == 0
        || klucz.compare(QLatin1String("TOL_MINUS"), Qt::CaseInsensitive) == 0
        || klucz.compare(QLatin1String("TOL_PLUS"), Qt::CaseInsensitive) == 0;
    const QString a = stara.trimmed(), b = nowa.trimmed();
    if (!liczbowy)
        return a != b;
    double va = 0, vb = 0;
    if (!a.isEmpty() && !ProbujTekstNaLiczbe(a, va))
        return true;
    if (!b.isEmpty() && !ProbujTekstNaLiczbe(b, vb))
        return true;
    return std::fabs(va - vb) > 1e-9;
}

void KopiujSekcjeWymiaru(TPlikIni &ini, int z, int doNr)
{
    const QString zs = QString::number(z), ds = QString::number(doNr);
    for (const QString &k : KLUCZE_WYMIARU) {
        if (ini.KluczIstnieje(zs, k))
            ini.PiszTekst(ds, k, ini.CzytajTekst(zs, k));
        else
            ini.UsunKlucz(ds, k);
    }
    // The fit code travels with the tolerances it gave, the place of the
    // callout ("ODNOSNIK", the balloon's leader) with its dimension.
    for (const QString &k : {KLUCZ_PASOWANIA, QStringLiteral("ODNOSNIK")}) {
        if (ini.KluczIstnieje(zs, k))
            ini.PiszTekst(ds, k, ini.CzytajTekst(zs, k));
        else
            ini.UsunKlucz(ds, k);
    }
}
