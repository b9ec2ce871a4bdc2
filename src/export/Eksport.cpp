#include "export/Eksport.h"

#include "export/Cp1250.h"
#include "project/Liczebniki.h"
#include "project/Liczby.h"
#include "project/TekstBleduSystemu.h"
#include "project/ZapisBezpieczny.h"

#include <QDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

namespace {

const char *const CRLF = "\r\n";

// A judged value that is not set aside as invalid.
bool Eksportowana(const TWierszWyniku &r)
{
    return r.MaWartosc && !r.Pominiety && !WierszNiepoprawny(r);
}

bool Rozne(double a, double b)
{
    return std::fabs(a - b) > 1e-9;
}

// A value of one K line: a line break or tab inside would start a new key.
QString JednaLinia(const QString &t)
{
    QString w = t;
    for (QChar &c : w)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    return w.trimmed();
}

// A text cell of the table: no separator, no quote, no line break (the
// result files' rule for descriptions).
QString KomorkaTekstu(const QString &t)
{
    QString w = JednaLinia(t);
    w.replace(QLatin1Char(';'), QLatin1Char(','));
    w.replace(QLatin1Char('"'), QLatin1Char('\''));
    return w;
}

// "0.00#"-like text of x (minU..maxU decimals, as FormatFloat writes it),
// into `bufor`; returns its length. A value with no more decimals than maxU
// (every reading is rounded to 0.001) is written from its scaled integer:
// no rounding question arises, and a large export saves the general
// formatter's cost. Anything else goes through FormatFloat.
int Liczba(double x, int minU, int maxU, char sep, char (&bufor)[64])
{
    static const double SKALA[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    const double s = x * SKALA[maxU];
    const double r = std::nearbyint(s);
    if (std::fabs(x) < 1e6 && std::fabs(s - r) < 1e-3) {
        long long k = std::llabs((long long)r);
        const long long dzielnik = (long long)SKALA[maxU];
        long long ulamek = k % dzielnik;
        int cyfr = maxU;
        while (cyfr > minU && ulamek % 10 == 0) {
            ulamek /= 10;
            --cyfr;
        }
        int n = std::snprintf(bufor, sizeof bufor, "%s%lld", r < 0 ? "-" : "", k / dzielnik);
        if (cyfr > 0)
            n += std::snprintf(bufor + n, sizeof bufor - n, "%c%0*lld", sep, cyfr, ulamek);
        return n;
    }
    QString wzorzec = QStringLiteral("0.");
    wzorzec += QString(minU, QLatin1Char('0')) + QString(maxU - minU, QLatin1Char('#'));
    const QByteArray t = FormatFloat(wzorzec, x, QLatin1Char(sep)).toUtf8();
    const int n = int(std::min<qsizetype>(t.size(), sizeof bufor - 1));
    std::memcpy(bufor, t.constData(), n);
    bufor[n] = 0;
    return n;
}

class TPisarzDfq {
public:
    TPisarzDfq(QByteArray &cel, TKodowanieEksportu k) : C(cel), K(k) {}

    void Klucz(const char *klucz, int i = 0)
    {
        C.append(klucz);
        if (i > 0) {
            C.append('/');
            C.append(QByteArray::number(i));
        }
        C.append(' ');
    }
    void Tekst(const char *klucz, int i, const QString &t)
    {
        Klucz(klucz, i);
        if (K == keUtf8)
            C.append(JednaLinia(t).toUtf8());
        else
            DopiszCp1250(C, JednaLinia(t));
        C.append(CRLF);
    }
    void Liczba(const char *klucz, int i, double x)
    {
        if (!std::isfinite(x)) // no reader takes "inf" or "nan": the key is left out
            return;
        Klucz(klucz, i);
        C.append(LiczbaDfq(x));
        C.append(CRLF);
    }
    void Surowy(const char *klucz, int i, const QByteArray &b)
    {
        Klucz(klucz, i);
        C.append(b);
        C.append(CRLF);
    }

private:
    QByteArray &C;
    TKodowanieEksportu K;
};

} // namespace

QByteArray LiczbaDfq(double x)
{
    if (!std::isfinite(x))
        return QByteArray();
    char b[64];
    return QByteArray(b, Liczba(x, 0, 6, '.', b));
}

QChar SeparatorTabeli()
{
    const QString s = SeparatorDziesietny();
    return s.isEmpty() ? QLatin1Char('.') : s[0];
}

QString LiczbaTabeli(double x, QChar sep)
{
    if (!std::isfinite(x))
        return QString();
    if (sep.unicode() >= 0x80)
        return FormatFloat(QStringLiteral("0.00#"), x, sep);
    char b[64];
    return QString::fromLatin1(b, Liczba(x, 2, 3, char(sep.unicode()), b));
}

namespace {
// The vector's results as a walk.
TPrzegladWynikow Przeglad(const QVector<TWynikCzesci> &Wyniki)
{
    return [&Wyniki](const std::function<void(const TWynikCzesci &)> &f) {
        for (const TWynikCzesci &w : Wyniki)
            f(w);
    };
}

const TWynikCzesci *Najnowszy(const QVector<TWynikCzesci> &Wyniki)
{
    return Wyniki.isEmpty() ? nullptr : &Wyniki.last();
}

// The part's keys and the characteristics.
QByteArray NaglowekDfq(const QVector<TCechaEksportu> &cechy, const TWynikCzesci *najnowszy,
                       TKodowanieEksportu Kodowanie)
{
    QByteArray b;
    b.reserve(256 + cechy.size() * 200);
    TPisarzDfq p(b, Kodowanie);
    p.Surowy("K0100", 0, QByteArray::number(cechy.size()));
    if (najnowszy) {
        const std::pair<const char *, QString> czesc[] = {
            {"K1001", najnowszy->Detal}, {"K1002", najnowszy->Nazwa}, {"K1041", najnowszy->Rysunek}};
        for (const auto &[klucz, tekst] : czesc)
            if (!JednaLinia(tekst).isEmpty())
                p.Tekst(klucz, 0, tekst);
    }
    for (int i = 1; i <= cechy.size(); ++i) {
        const TCechaEksportu &c = cechy[i - 1];
        const QString nazwa = QStringLiteral("D") + QString::number(c.Nr);
        const QString opis = JednaLinia(c.Opis);
        p.Tekst("K2001", i, nazwa);
        p.Tekst("K2002", i, opis.isEmpty() ? nazwa : opis);
        p.Surowy("K2004", i, "0");
        p.Surowy("K2022", i, "3");
        p.Liczba("K2101", i, c.Nominal);
        p.Liczba("K2110", i, c.Nominal - c.TolMinus);
        p.Liczba("K2111", i, c.Nominal + c.TolPlus);
        p.Liczba("K2112", i, -c.TolMinus);
        p.Liczba("K2113", i, c.TolPlus);
        p.Surowy("K2142", i, "mm");
    }
    return b;
}

// A name fit for a catalogue-number key (I10): digits as a number writes
// them, so "0042" or "JK" never turn into another number.
bool NumerKatalogu(const QString &t)
{
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n >= 0 && n <= 2147483647 && QString::number(n) == t;
}

// The part's and the row's traceability keys after a value.
void DopiszSledzenieDfq(TPisarzDfq &p, int i, const TWynikCzesci &w, const TWierszWyniku &r)
{
    const TIdentyfikacja &id = w.Identyfikacja;
    if (r.Przyrzad.isEmpty() && id.Pusta()) // most results: nothing to write
        return;
    const std::pair<const char *, int> teksty[] = {{"K0006", piPartia}, {"K0014", piNrDetalu}, {"K0053", piZlecenie}};
    for (const auto &[klucz, pole] : teksty)
        if (!JednaLinia(id.Pola[pole]).isEmpty())
            p.Tekst(klucz, i, id.Pola[pole]);
    QStringList opis;
    const std::tuple<const char *, QString, QString> numery[] = {
        {"K0008", id.Pola[piOperator], NazwaPolaIdentyfikacji(piOperator)},
        {"K0010", id.Pola[piMaszyna], NazwaPolaIdentyfikacji(piMaszyna)},
        {"K0012", r.Przyrzad, QStringLiteral("Przyrząd")}};
    for (const auto &[klucz, wartosc, nazwa] : numery) {
        const QString t = JednaLinia(wartosc);
        if (t.isEmpty())
            continue;
        if (NumerKatalogu(t))
            p.Surowy(klucz, i, t.toLatin1());
        else
            opis << nazwa + QStringLiteral(": ") + t;
    }
    if (!opis.isEmpty())
        p.Tekst("K0009", i, opis.join(QStringLiteral("; ")));
}

// The values of one result with their time.
void DopiszWynikDfq(QByteArray &b, const QVector<TCechaEksportu> &cechy, const TWynikCzesci &w,
                    TKodowanieEksportu Kodowanie)
{
    TPisarzDfq p(b, Kodowanie);
    const QByteArray czas =
        w.Czas.isValid() ? w.Czas.toString(QStringLiteral("dd.MM.yyyy/HH:mm:ss")).toLatin1() : QByteArray();
    // Both lists ascend by number: one walk pairs rows with characteristics.
    int i = 0;
    for (const TWierszWyniku &r : w.Wiersze) {
        while (i < cechy.size() && cechy[i].Nr < r.Nr)
            ++i;
        if (i == cechy.size())
            break;
        if (cechy[i].Nr != r.Nr || !Eksportowana(r))
            continue;
        p.Liczba("K0001", i + 1, r.Wartosc);
        if (!czas.isEmpty())
            p.Surowy("K0004", i + 1, czas);
        DopiszSledzenieDfq(p, i + 1, w, r);
    }
}

// The table's last columns, as the first walk found them.
struct TKolumnySledzenia {
    bool Pole[LICZBA_POL_IDENTYFIKACJI] = {};
    bool Przyrzad = false;
};

TKolumnySledzenia KolumnySledzenia(const TCechyEksportu &c)
{
    TKolumnySledzenia k;
    std::copy(std::begin(c.JestPole), std::end(c.JestPole), std::begin(k.Pole));
    k.Przyrzad = c.JestPrzyrzad;
    return k;
}

// The distinct gauges of a result's rows, in row order.
QString PrzyrzadyWyniku(const TWynikCzesci &w)
{
    QStringList l;
    for (const TWierszWyniku &r : w.Wiersze) {
        const QString t = KomorkaTekstu(r.Przyrzad);
        if (!t.isEmpty() && !l.contains(t))
            l << t;
    }
    return l.join(QStringLiteral(", "));
}

// Three rows of limits and the column heading.
QString NaglowekTabeli(const QVector<TCechaEksportu> &cechy, const TKolumnySledzenia &k, QChar sep)
{
    QString t;
    const QString sr = QStringLiteral(";");
    const QString crlf = QString::fromLatin1(CRLF);
    const std::pair<QString, std::function<double(const TCechaEksportu &)>> granice[] = {
        {QStringLiteral("Nominał"), [](const TCechaEksportu &c) { return c.Nominal; }},
        {QStringLiteral("Dolna granica"), [](const TCechaEksportu &c) { return c.Nominal - c.TolMinus; }},
        {QStringLiteral("Górna granica"), [](const TCechaEksportu &c) { return c.Nominal + c.TolPlus; }}};
    for (const auto &[etykieta, wartosc] : granice) {
        t += etykieta + sr + sr;
        for (const TCechaEksportu &c : cechy)
            t += sr + LiczbaTabeli(wartosc(c), sep);
        t += crlf;
    }
    t += QStringLiteral("Data;Godzina;Wynik");
    for (const TCechaEksportu &c : cechy)
        t += QStringLiteral(";D") + QString::number(c.Nr);
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (k.Pole[i])
            t += sr + NazwaPolaIdentyfikacji(i);
    if (k.Przyrzad)
        t += QStringLiteral(";Przyrząd");
    t += crlf;
    return t;
}

void DopiszWierszTabeli(QString &t, const QVector<TCechaEksportu> &cechy, const TKolumnySledzenia &k,
                        const TWynikCzesci &w, QChar sep)
{
    const QString sr = QStringLiteral(";");
    if (w.Czas.isValid())
        t += w.Czas.toString(QStringLiteral("yyyy-MM-dd")) + sr + w.Czas.toString(QStringLiteral("HH:mm:ss"));
    else
        t += sr;
    t += sr + KomorkaTekstu(w.Werdykt);
    int j = 0;
    for (const TCechaEksportu &c : cechy) {
        t += sr;
        while (j < w.Wiersze.size() && w.Wiersze[j].Nr < c.Nr)
            ++j;
        if (j < w.Wiersze.size() && w.Wiersze[j].Nr == c.Nr && Eksportowana(w.Wiersze[j]))
            t += LiczbaTabeli(w.Wiersze[j].Wartosc, sep);
    }
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (k.Pole[i])
            t += sr + KomorkaTekstu(w.Identyfikacja.Pola[i]);
    if (k.Przyrzad)
        t += sr + PrzyrzadyWyniku(w);
    t += QString::fromLatin1(CRLF);
}

// The whole file, handed on in pieces of about a megabyte; false when `Pisz` failed.
bool PiszEksport(const TPrzegladWynikow &Przegladaj, const QVector<TCechaEksportu> &cechy,
                 const TKolumnySledzenia &kolumny, const TWynikCzesci *najnowszy, TFormatEksportu Format,
                 TKodowanieEksportu Kodowanie, const std::function<bool(const QByteArray &)> &Pisz)
{
    constexpr qsizetype KAWALEK = 1 << 20;
    bool ok = true;
    if (Format == feDfq) {
        QByteArray b = NaglowekDfq(cechy, najnowszy, Kodowanie);
        Przegladaj([&](const TWynikCzesci &w) {
            if (!ok)
                return;
            DopiszWynikDfq(b, cechy, w, Kodowanie);
            if (b.size() >= KAWALEK) {
                ok = Pisz(b);
                b.clear();
            }
        });
        return ok && Pisz(b);
    }
    const QChar sep = SeparatorTabeli();
    QString t = NaglowekTabeli(cechy, kolumny, sep);
    bool pierwszy = true;
    const auto oddaj = [&] {
        ok = Pisz((pierwszy ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + t.toUtf8());
        pierwszy = false;
        t.clear();
    };
    Przegladaj([&](const TWynikCzesci &w) {
        if (!ok)
            return;
        DopiszWierszTabeli(t, cechy, kolumny, w, sep);
        if (t.size() >= KAWALEK / 2)
            oddaj();
    });
    if (ok)
        oddaj();
    return ok;
}
} // namespace

void TCechyEksportu::Dodaj(const TWynikCzesci &w)
{
    // Cheap tests first: a million results pass here.
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        JestPole[i] = JestPole[i] || (!w.Identyfikacja.Pola[i].isEmpty() && !KomorkaTekstu(w.Identyfikacja.Pola[i]).isEmpty());
    for (const TWierszWyniku &r : w.Wiersze) {
        JestPrzyrzad = JestPrzyrzad || (!r.Przyrzad.isEmpty() && !KomorkaTekstu(r.Przyrzad).isEmpty());
        if (WierszNiepoprawny(r)) { // its limits are no limits either
            ++Niepoprawnych;
            continue;
        }
        auto [it, nowa] = FCechy.try_emplace(r.Nr);
        TCechaEksportu &c = it->second;
        if (!nowa && (Rozne(c.Nominal, r.Nominal) || Rozne(c.TolMinus, r.TolMinus) || Rozne(c.TolPlus, r.TolPlus)))
            c.Zmieniona = true;
        // Oldest first: the newest result's limits stay.
        c.Nr = r.Nr;
        c.Opis = r.Opis;
        c.Nominal = r.Nominal;
        c.TolMinus = r.TolMinus;
        c.TolPlus = r.TolPlus;
    }
}

QVector<TCechaEksportu> TCechyEksportu::Lista() const
{
    QVector<TCechaEksportu> v;
    v.reserve(int(FCechy.size()));
    for (const auto &[nr, c] : FCechy)
        v.append(c);
    return v;
}

QVector<TCechaEksportu> CechyWynikow(const QVector<TWynikCzesci> &Wyniki)
{
    TCechyEksportu c;
    for (const TWynikCzesci &w : Wyniki)
        c.Dodaj(w);
    return c.Lista();
}

namespace {
QByteArray TekstZWynikow(const QVector<TWynikCzesci> &Wyniki, TFormatEksportu Format, TKodowanieEksportu Kodowanie)
{
    TCechyEksportu c;
    for (const TWynikCzesci &w : Wyniki)
        c.Dodaj(w);
    QByteArray b;
    PiszEksport(Przeglad(Wyniki), c.Lista(), KolumnySledzenia(c), Najnowszy(Wyniki), Format, Kodowanie,
                [&](const QByteArray &k) { return b += k, true; });
    return b;
}
} // namespace

QByteArray TekstDfq(const QVector<TWynikCzesci> &Wyniki, TKodowanieEksportu Kodowanie)
{
    return TekstZWynikow(Wyniki, feDfq, Kodowanie);
}

QByteArray TekstTabeli(const QVector<TWynikCzesci> &Wyniki)
{
    return TekstZWynikow(Wyniki, feCsv, keUtf8);
}

QByteArray TekstEksportu(const QVector<TWynikCzesci> &Wyniki, TFormatEksportu Format, TKodowanieEksportu Kodowanie)
{
    return Format == feDfq ? TekstDfq(Wyniki, Kodowanie) : TekstTabeli(Wyniki);
}

QString RozszerzenieEksportu(TFormatEksportu Format)
{
    return Format == feDfq ? QStringLiteral("dfq") : QStringLiteral("csv");
}

TRaportEksportu ZapiszEksport(const QString &Plik, const TWynikiCzesci &Wyniki, TFormatEksportu Format,
                              TKodowanieEksportu Kodowanie)
{
    TDaneEksportu d;
    d.Przegladaj = Przeglad(Wyniki.Wyniki);
    if (!Wyniki.Wyniki.isEmpty())
        d.Najnowszy = Wyniki.Wyniki.last();
    d.Wynikow = int(Wyniki.Wyniki.size());
    d.Nieczytelnych = int(Wyniki.Nieczytelne.size());
    d.Urwanych = int(Wyniki.Urwane.size());
    return ZapiszEksport(Plik, d, Format, Kodowanie);
}

TRaportEksportu ZapiszEksport(const QString &Plik, const TDaneEksportu &Dane, TFormatEksportu Format,
                              TKodowanieEksportu Kodowanie)
{
    TRaportEksportu r;
    r.Wynikow = Dane.Wynikow;
    r.Nieczytelnych = Dane.Nieczytelnych;
    r.Urwanych = Dane.Urwanych;
    TCechyEksportu zbior;
    Dane.Przegladaj([&](const TWynikCzesci &w) { zbior.Dodaj(w); });
    r.Niepoprawnych = zbior.Niepoprawnych;
    const QVector<TCechaEksportu> cechy = zbior.Lista();
    for (const TCechaEksportu &c : cechy)
        if (c.Zmieniona)
            r.Zmienione.append(c.Nr);
    const TWynikCzesci *najnowszy = Dane.Wynikow > 0 ? &Dane.Najnowszy : nullptr;
    // Written as it is made: a million results never stand in memory as text.
    r.Zapisano = ZapiszStrumienZPonowieniami(
        Plik,
        [&](const std::function<bool(const QByteArray &)> &pisz) {
            return PiszEksport(Dane.Przegladaj, cechy, KolumnySledzenia(zbior), najnowszy, Format, Kodowanie, pisz);
        },
        &r.Blad);
    return r;
}

namespace {
// Dimensions as a reader takes them in: runs of three or more as "D4–D9",
// and past twenty names the rest counted, so a message box of a part of
// hundreds of dimensions still fits the screen.
QString SpisWymiarow(const QVector<int> &Nr)
{
    constexpr int NAJWIECEJ = 20;
    QStringList spis;
    int pokazane = 0;
    for (qsizetype i = 0; i < Nr.size() && spis.size() < NAJWIECEJ;) {
        qsizetype j = i;
        while (j + 1 < Nr.size() && Nr[j + 1] == Nr[j] + 1)
            ++j;
        if (j - i >= 2) {
            spis << QStringLiteral("D%1–D%2").arg(Nr[i]).arg(Nr[j]);
        } else {
            j = i;
            spis << QStringLiteral("D%1").arg(Nr[i]);
        }
        pokazane += int(j - i + 1);
        i = j + 1;
    }
    QString t = spis.join(QStringLiteral(", "));
    if (pokazane < Nr.size())
        t += QStringLiteral(" i ") + Liczebnik(Nr.size() - pokazane, QStringLiteral("inny"), QStringLiteral("inne"),
                                              QStringLiteral("innych"));
    return t;
}
} // namespace

QString OpisEksportu(const TRaportEksportu &Raport, const QString &Plik)
{
    const QString crlf = QString::fromLatin1(CRLF);
    QString t = QStringLiteral("Wyeksportowano pomiarów: ") + QString::number(Raport.Wynikow) + crlf
        + QStringLiteral("Plik: ") + QDir::toNativeSeparators(Plik);
    if (!Raport.Zmienione.isEmpty()) {
        t += crlf + crlf + QStringLiteral("Uwaga: w tym okresie zmienił się nominał lub tolerancje wymiarów: ")
            + SpisWymiarow(Raport.Zmienione) + QStringLiteral(".") + crlf
            + QStringLiteral("Granice w pliku pochodzą z najnowszego pomiaru; wartości wyeksportowano wszystkie.");
    }
    if (Raport.Nieczytelnych > 0) {
        t += crlf + crlf + QStringLiteral("Pominięto nieczytelne pliki wyników: ")
            + QString::number(Raport.Nieczytelnych) + QStringLiteral(".");
        if (Raport.Urwanych > 0)
            t += QStringLiteral(" Urwanych (niekompletnych) wśród nich: ") + QString::number(Raport.Urwanych)
                + QStringLiteral(".");
    }
    if (Raport.Niepoprawnych > 0)
        t += crlf + crlf + TekstNiepoprawnych(Raport.Niepoprawnych);
    return t;
}

QString TekstNiepoprawnych(int Ile)
{
    return QStringLiteral("Pominięto niepoprawne wartości (nie liczby albo ponad 1 000 000 mm): ") + QString::number(Ile)
        + QStringLiteral(".");
}

QString BladEksportu(const TRaportEksportu &Raport, const QString &Plik)
{
    QString t = QStringLiteral("Nie udało się zapisać pliku eksportu:\r\n") + QDir::toNativeSeparators(Plik);
    const QString zdanie = ZdanieBleduSystemu(Raport.Blad);
    if (!zdanie.isEmpty())
        t += QStringLiteral("\r\n\r\n") + zdanie;
    return t;
}
