#include "formula/ParserWzoru.h"
#include "formula/OdwolaniaWzoru.h"
#include "project/Liczby.h"
#include <cmath>

namespace {

bool Cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool ZnakLiczby(QChar c) { return Cyfra(c) || c == QLatin1Char(',') || c == QLatin1Char('.'); }
bool Odstep(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
QString WCudzyslowie(const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

bool TylkoSpacje(const QString &t)
{
    for (QChar c : t)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

TParserWzoru::TParserWzoru(const double *wymiary) : FWymiary(wymiary) {}

bool TParserWzoru::Oblicz(const QString &Wzor, double &Wartosc, QString &ABlad, bool ASkladnia)
{
    S = Wzor;
    P = 1;
    TylkoSkladnia = ASkladnia;
    FBlad.clear();
    FGlebokosc = 0;
    Wartosc = 0;

    PominOdstepy();
    if (Koniec()) {
        Blad(QStringLiteral("pusty wzór"));
    } else {
        double w = Wyrazenie();
        PominOdstepy();
        if (!Koniec()) {
            if (Znak() == QLatin1Char(')'))
                Blad(QStringLiteral("nadmiarowy nawias ") + WCudzyslowie(QStringLiteral(")")));
            else
                Blad(QStringLiteral("niedozwolony znak ") + WCudzyslowie(CalyZnak()));
        }
        if (FBlad.isEmpty())
            w = Sprawdzony(w);
        if (FBlad.isEmpty())
            Wartosc = w;
    }
    ABlad = FBlad;
    return FBlad.isEmpty();
}

void TParserWzoru::Blad(const QString &komunikat)
{
    if (FBlad.isEmpty())
        FBlad = komunikat;
    P = S.size() + 1; // stops the parse
}

void TParserWzoru::PominOdstepy()
{
    while (!Koniec() && Odstep(Znak()))
        ++P;
}

// The character at P as the user sees it: a surrogate pair stays whole.
QString TParserWzoru::CalyZnak() const
{
    const QChar c = Znak();
    if (c.isHighSurrogate() && P < S.size() && S.at(P).isLowSurrogate())
        return S.mid(P - 1, 2);
    return QString(c);
}

// A value out of the range of doubles is an error only when evaluating.
double TParserWzoru::Sprawdzony(double x)
{
    if (!TylkoSkladnia && FBlad.isEmpty() && !std::isfinite(x)) {
        Blad(QStringLiteral("wynik poza zakresem liczb"));
        return 0;
    }
    return x;
}

double TParserWzoru::Wyrazenie()
{
    double w = Skladnik();
    for (;;) {
        PominOdstepy();
        const QChar op = Znak();
        if (op != QLatin1Char('+') && op != QLatin1Char('-'))
            return w;
        ++P;
        const double b = Skladnik();
        w = Sprawdzony(op == QLatin1Char('+') ? w + b : w - b);
    }
}

double TParserWzoru::Skladnik()
{
    double w = Czynnik();
    for (;;) {
        PominOdstepy();
        const QChar op = Znak();
        if (op != QLatin1Char('*') && op != QLatin1Char('/'))
            return w;
        ++P;
        double b = Czynnik();
        if (op == QLatin1Char('*')) {
            w = Sprawdzony(w * b);
            continue;
        }
        if (b == 0 && FBlad.isEmpty() && !TylkoSkladnia)
            Blad(QStringLiteral("dzielenie przez zero"));
        if (b == 0 || !FBlad.isEmpty())
            b = 1;
        w = Sprawdzony(w / b);
    }
}

double TParserWzoru::Czynnik()
{
    PominOdstepy();
    if (Koniec()) {
        Blad(QStringLiteral("wzór kończy się za wcześnie"));
        return 0;
    }
    if (FGlebokosc >= MAKS_ZAGLEBIENIE) {
        Blad(QStringLiteral("wzór jest zbyt głęboko zagnieżdżony"));
        return 0;
    }
    struct Poziom {
        int &g;
        explicit Poziom(int &x) : g(x) { ++g; }
        ~Poziom() { --g; }
    } poziom(FGlebokosc);

    const QChar c = Znak();
    if (c == QLatin1Char('(')) {
        ++P;
        const double w = Wyrazenie();
        PominOdstepy();
        if (Znak() == QLatin1Char(')'))
            ++P;
        else
            Blad(QStringLiteral("brak nawiasu zamykającego ") + WCudzyslowie(QStringLiteral(")")));
        return w;
    }
    if (c == QLatin1Char('+')) {
        ++P;
        return Czynnik();
    }
    if (c == QLatin1Char('-')) {
        ++P;
        return -Czynnik();
    }
    if (ZnakLiczby(c))
        return Liczba();
    if (c == QLatin1Char('D') || c == QLatin1Char('d'))
        return Odwolanie();
    Blad(QStringLiteral("niedozwolony znak ") + WCudzyslowie(CalyZnak()));
    return 0;
}

double TParserWzoru::Liczba()
{
    const int start = P;
    while (!Koniec() && ZnakLiczby(Znak()))
        ++P;
    const QString ciag = S.mid(start - 1, P - start);
    double w = 0;
    if (!ProbujTekstNaLiczbe(ciag, w) || !std::isfinite(w)) {
        Blad(QStringLiteral("niepoprawna liczba ") + WCudzyslowie(ciag));
        return 0;
    }
    return w;
}

double TParserWzoru::Odwolanie()
{
    ++P; // the letter D
    const int start = P;
    while (!Koniec() && Cyfra(Znak()))
        ++P;
    if (P == start) {
        Blad(QStringLiteral("po literze D musi być numer wymiaru, np. D1"));
        return 0;
    }
    // The number in plain decimal; a run of any length never overflows.
    QString numer = S.mid(start - 1, P - start);
    while (numer.size() > 1 && numer.at(0) == QLatin1Char('0'))
        numer.remove(0, 1);
    const int n = numer.size() <= CYFRY_WYMIARU ? numer.toInt() : MAX_WYMIAROW + 1;
    if (n < 1 || n > MAX_WYMIAROW) {
        Blad(QStringLiteral("nie ma wymiaru D") + numer);
        return 0;
    }
    return TylkoSkladnia ? 1.0 : FWymiary[n];
}

bool ObliczWzor(const QString &Wzor, double &Wartosc, QString &Opis, const double *wymiary)
{
    TParserWzoru parser(wymiary);
    return parser.Oblicz(Wzor, Wartosc, Opis, false);
}

QString SprawdzWzor(const QString &Wzor)
{
    if (TylkoSpacje(Wzor))
        return QString();
    TParserWzoru parser;
    double w;
    QString blad;
    parser.Oblicz(Wzor, w, blad, true);
    return blad;
}

QString KomunikatWzoruWPanelu(bool wzorWlaczony, const QString &tekst,
                              int pozycja_pomiaru, int pozycja_max)
{
    if (!wzorWlaczony)
        return QString();
    if (TylkoSpacje(tekst))
        return QStringLiteral("wpisz wzór, np. D1/2+D2");
    QString komunikat = SprawdzWzor(tekst);
    if (!komunikat.isEmpty())
        return komunikat;
    for (int r : OdwolaniaWzoru(tekst)) {
        if (r == pozycja_pomiaru)
            return QStringLiteral("wzór nie może używać własnego wymiaru D") + QString::number(r);
        if (r > pozycja_max)
            return QStringLiteral("nie ma wymiaru D") + QString::number(r);
    }
    return QString();
}
