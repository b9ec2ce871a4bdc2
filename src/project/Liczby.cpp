#include "project/Liczby.h"

#include <QLocale>
#include <cmath>

double ZaokraglijDoParzystej(double x)
{
    if (!std::isfinite(x))
        return x;
    const double dol = std::floor(x);
    const double reszta = x - dol;
    if (reszta > 0.5)
        return dol + 1;
    if (reszta < 0.5)
        return dol;
    return std::fmod(dol, 2.0) == 0 ? dol : dol + 1;
}

double Zaokraglij(double x, int miejsca)
{
    const double krok = std::pow(10.0, -miejsca);
    return ZaokraglijDoParzystej(x / krok) * krok;
}

QString SeparatorDziesietny()
{
    return QLocale().decimalPoint();
}

namespace {

// Decimal digits of |x| to 15 significant places, rounded ties-to-even at
// `miejsca` decimals. Returns the integer and fraction digit strings.
void CyfryDziesietne(double x, int miejsca, QString &calkowite, QString &ulamek)
{
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde+XX
    const int poz = e.indexOf(QLatin1Char('e'));
    QString cyfry = e.left(poz).remove(QLatin1Char('.'));
    const int wykladnik = e.mid(poz + 1).toInt();
    // value = 0.cyfry * 10^(wykladnik + 1)
    int przecinek = wykladnik + 1;
    int zostaje = przecinek + miejsca; // digits kept
    if (zostaje < cyfry.size()) {
        bool wGore = false;
        if (zostaje >= 0) {
            const int c = cyfry[zostaje].digitValue();
            bool resztaNiezerowa = false;
            for (int i = zostaje + 1; i < cyfry.size(); ++i)
                if (cyfry[i] != QLatin1Char('0')) { resztaNiezerowa = true; break; }
            const int poprzednia = zostaje > 0 ? cyfry[zostaje - 1].digitValue() : 0;
            wGore = c > 5 || (c == 5 && (resztaNiezerowa || poprzednia % 2 == 1));
        }
        if (zostaje <= 0) {
            cyfry = wGore ? QStringLiteral("1") : QString();
            if (wGore)
                przecinek = 1 - miejsca; // "1" stands at the last kept place
        } else {
            cyfry.truncate(zostaje);
            int i = zostaje - 1;
            while (wGore && i >= 0) {
                const int c = cyfry[i].digitValue() + 1;
                cyfry[i] = QLatin1Char(char('0' + c % 10));
                wGore = c == 10;
                --i;
            }
            if (wGore) {
                cyfry.prepend(QLatin1Char('1'));
                ++przecinek;
            }
        }
    }
    // Place the decimal point.
    if (przecinek <= 0) {
        cyfry.prepend(QString(-przecinek, QLatin1Char('0')));
        przecinek = 0;
    }
    if (cyfry.size() < przecinek)
        cyfry.append(QString(przecinek - cyfry.size(), QLatin1Char('0')));
    calkowite = cyfry.left(przecinek);
    ulamek = cyfry.mid(przecinek);
    while (calkowite.size() > 1 && calkowite.startsWith(QLatin1Char('0')))
        calkowite.remove(0, 1);
}

} // namespace

QString FormatFloat(const QString &wzorzec, double x, QChar separator)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const int kropka = wzorzec.indexOf(QLatin1Char('.'));
    const QString czescC = kropka < 0 ? wzorzec : wzorzec.left(kropka);
    const QString czescU = kropka < 0 ? QString() : wzorzec.mid(kropka + 1);
    const int minCalk = int(czescC.count(QLatin1Char('0')));
    const int minUlam = int(czescU.count(QLatin1Char('0')));
    const int maxUlam = minUlam + int(czescU.count(QLatin1Char('#')));

    QString calk, ulam;
    CyfryDziesietne(x, maxUlam, calk, ulam);
    if (ulam.size() > maxUlam)
        ulam.truncate(maxUlam);
    while (ulam.size() < minUlam)
        ulam.append(QLatin1Char('0'));
    while (ulam.size() > minUlam && ulam.endsWith(QLatin1Char('0')))
        ulam.chop(1);
    if (calk == QLatin1String("0") && minCalk == 0)
        calk.clear();
    while (calk.size() < minCalk)
        calk.prepend(QLatin1Char('0'));

    bool zero = true;
    for (QChar c : calk + ulam)
        if (c != QLatin1Char('0')) { zero = false; break; }
    QString wynik = calk;
    if (!ulam.isEmpty())
        wynik += separator + ulam;
    if (x < 0 && !zero)
        wynik.prepend(QLatin1Char('-'));
    return wynik;
}

QString FormatFloat(const QString &wzorzec, double x)
{
    const QString sep = SeparatorDziesietny();
    return FormatFloat(wzorzec, x, sep.isEmpty() ? QLatin1Char('.') : sep.at(0));
}

namespace {
// [+-] digits [. digits] [e [+-] digits], or [+-] . digits [e ...]: what the
// reader accepts, checked by hand (a regular expression per number made
// reading the lines of a large project slow).
bool PostacLiczby(const QString &t)
{
    const auto cyfra = [&](qsizetype i) { return i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); };
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype calkowite = 0, ulamkowe = 0;
    while (cyfra(i))
        ++i, ++calkowite;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (cyfra(i))
            ++i, ++ulamkowe;
    }
    if (calkowite == 0 && ulamkowe == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (!cyfra(i))
            return false;
        while (cyfra(i))
            ++i;
    }
    return i == t.size();
}
} // namespace

bool ProbujTekstNaLiczbe(const QString &tekst, double &wartosc)
{
    wartosc = 0;
    QString t = tekst.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.size() > 400 || !PostacLiczby(t))
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    wartosc = v;
    return true;
}

double TekstIniNaLiczbe(const QString &tekst, double domyslna)
{
    double v;
    return ProbujTekstNaLiczbe(tekst, v) ? v : domyslna;
}

QString LiczbaDoIni(double x)
{
    return FormatFloat(QStringLiteral("0.000000"), x, QLatin1Char('.'));
}
