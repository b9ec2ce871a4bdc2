#include "tolerances/TolerancjeWymiaru.h"

#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "tolerances/Pasowania.h"

#include <cmath>

TTolerancjaWymiaru CzytajTolerancjeWymiaru(const TPlikIni &ini, int nr)
{
    const QString s = QString::number(nr);
    TTolerancjaWymiaru t;
    t.Nominal = CzytajFloat(ini, s, QStringLiteral("NOMINAL"), 0);
    t.TolMinus = CzytajFloat(ini, s, QStringLiteral("TOL_MINUS"), 0);
    t.TolPlus = CzytajFloat(ini, s, QStringLiteral("TOL_PLUS"), 0);
    const QString kod = ini.CzytajTekst(s, KLUCZ_PASOWANIA).trimmed();
    if (!kod.isEmpty()) {
        t.Zrodlo = TZrodloTolerancji::Pasowanie;
        t.Kod = kod;
        return t;
    }
    if (t.TolMinus != 0 || t.TolPlus != 0)
        return t;
    const QString klasa = KlasaOgolnaProjektu(ini);
    if (klasa.isEmpty())
        return t;
    const TOdchylki o = OdchylkiKlasyOgolnej(t.Nominal, klasa[0]);
    if (!o.Ok) {
        t.Uwaga = o.Blad;
        return t;
    }
    t.TolMinus = -o.Dolna;
    t.TolPlus = o.Gorna;
    t.Zrodlo = TZrodloTolerancji::KlasaOgolna;
    t.Kod = klasa;
    return t;
}

QString OpisZrodlaTolerancji(const TTolerancjaWymiaru &t)
{
    switch (t.Zrodlo) {
    case TZrodloTolerancji::Pasowanie:
        return QStringLiteral("  (") + t.Kod + QLatin1Char(')');
    case TZrodloTolerancji::KlasaOgolna:
        return QStringLiteral("  (ISO 2768-") + t.Kod + QLatin1Char(')');
    default:
        return QString();
    }
}

QString KlasaOgolnaProjektu(const TPlikIni &ini)
{
    const QString k = ini.CzytajTekst(QStringLiteral("MAIN"), KLUCZ_TOLERANCJI_OGOLNYCH).trimmed().toLower();
    if (k == QLatin1String("f") || k == QLatin1String("m") || k == QLatin1String("c") || k == QLatin1String("v"))
        return k;
    return QString();
}

bool PoleOdwrocone(double tolMinus, double tolPlus)
{
    // nominal - tolMinus > nominal + tolPlus, with room for the typed digits
    return tolMinus + tolPlus < -1e-9;
}

bool PotrzebnyMikrometr(double tolMinus, double tolPlus)
{
    return RozdzielczoscZaGruba(NAJWEZSZE_POLE_SUWMIARKI / REGULA_DZIESIECIU, tolMinus, tolPlus);
}

bool RozdzielczoscZaGruba(double rozdzielczosc, double tolMinus, double tolPlus)
{
    const double szerokosc = tolMinus + tolPlus;
    return szerokosc < REGULA_DZIESIECIU * rozdzielczosc - 1e-9;
}

namespace {
QString Znakowana(const QString &wzorzec, double odchylka)
{
    const QString liczba = FormatFloat(wzorzec, std::fabs(odchylka));
    return (odchylka < 0 ? QStringLiteral("-") : QStringLiteral("+")) + liczba;
}
} // namespace

QString TekstTolerancjiDolnej(const QString &wzorzec, double tolMinus)
{
    // A zero or a plain lower tolerance keeps the old "-0,10" look.
    if (tolMinus >= 0)
        return QStringLiteral("-") + FormatFloat(wzorzec, tolMinus);
    return Znakowana(wzorzec, -tolMinus);
}

QString TekstTolerancjiGornej(const QString &wzorzec, double tolPlus)
{
    if (tolPlus >= 0)
        return QStringLiteral("+") + FormatFloat(wzorzec, tolPlus);
    return Znakowana(wzorzec, tolPlus);
}

QString TekstPolaTolerancji(double x)
{
    return FormatFloat(QStringLiteral("##0.00##"), x);
}
