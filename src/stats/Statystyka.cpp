#include "stats/Statystyka.h"

#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// A value equal to a limit (up to rounding of the mean) is not beyond it.
double Luz(double Srodek)
{
    return 1e-9 * std::max(1.0, std::fabs(Srodek));
}

// Pattern bits: rule r upwards (or rising) is bit 2(r-1), downwards (or
// falling) bit 2(r-1)+1.
unsigned Wzorce(const QVector<double> &X, int i, double c, double s)
{
    if (i < 0 || i >= X.size() || !(s > 0))
        return 0;
    const double luz = Luz(c);
    auto ponad = [&](int j, double k) { return X[j] - c > k * s + luz; };
    auto ponizej = [&](int j, double k) { return c - X[j] > k * s + luz; };
    auto ile = [&](int od, double k, bool gora) {
        int n = 0;
        for (int j = std::max(0, od); j <= i; ++j)
            n += gora ? ponad(j, k) : ponizej(j, k);
        return n;
    };
    unsigned w = 0;
    auto ustaw = [&](int regula, bool gora) { w |= 1u << (2 * (regula - 1) + (gora ? 0 : 1)); };
    for (const bool gora : {true, false}) {
        auto poza = [&](int j, double k) { return gora ? ponad(j, k) : ponizej(j, k); };
        if (poza(i, 3))
            ustaw(1, gora);
        if (poza(i, 2) && ile(i - 2, 2, gora) >= 2)
            ustaw(2, gora);
        if (poza(i, 1) && ile(i - 4, 1, gora) >= 4)
            ustaw(3, gora);
        if (i >= 7 && ile(i - 7, 0, gora) == 8)
            ustaw(4, gora);
        if (i >= 5) {
            bool run = true;
            for (int j = i - 4; j <= i && run; ++j)
                run = gora ? X[j] > X[j - 1] : X[j] < X[j - 1];
            if (run)
                ustaw(5, gora);
        }
    }
    return w;
}

bool TenSamPunkt(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

TLiczbaOpc Opc(double x)
{
    TLiczbaOpc o;
    if (std::isfinite(x)) {
        o.Jest = true;
        o.Wartosc = x;
    }
    return o;
}

} // namespace

TLiczbySerii ObliczLiczby(const QVector<double> &X)
{
    TLiczbySerii L;
    L.N = X.size();
    if (L.N == 0)
        return L;
    double suma = 0;
    L.Min = L.Max = X[0];
    for (double x : X) {
        suma += x;
        L.Min = std::min(L.Min, x);
        L.Max = std::max(L.Max, x);
    }
    L.Srednia = suma / L.N;
    if (L.N < 2)
        return L;
    double kw = 0, mr = 0;
    for (int i = 0; i < L.N; ++i) {
        kw += (X[i] - L.Srednia) * (X[i] - L.Srednia);
        if (i > 0)
            mr += std::fabs(X[i] - X[i - 1]);
    }
    L.S = std::sqrt(kw / (L.N - 1));
    L.MRSr = mr / (L.N - 1);
    L.SigmaW = L.MRSr / D2_MR;
    // Equal values may leave rounding dust; that is no spread.
    if (L.S <= 1e-12 * std::max(1.0, std::fabs(L.Srednia)))
        L.S = 0;
    if (L.SigmaW <= 1e-12 * std::max(1.0, std::fabs(L.Srednia)))
        L.SigmaW = L.MRSr = 0;
    return L;
}

TIndeksy ObliczIndeksy(const TLiczbySerii &L, double Dolna, double Gorna)
{
    TIndeksy w;
    if (L.N < MIN_N_INDEKSOW) {
        w.Powod = QStringLiteral("za mało wartości: n = %1, potrzeba co najmniej %2").arg(L.N).arg(MIN_N_INDEKSOW);
        return w;
    }
    const double szer = Gorna - Dolna;
    if (!(szer > 1e-12)) {
        w.Powod = QStringLiteral("pole tolerancji o zerowej szerokości");
        return w;
    }
    const double odGornej = Gorna - L.Srednia, odDolnej = L.Srednia - Dolna;
    if (L.SigmaW > 0) {
        w.Cp = Opc(szer / (6 * L.SigmaW));
        w.Cpk = Opc(std::min(odGornej, odDolnej) / (3 * L.SigmaW));
    }
    if (L.S > 0) {
        w.Pp = Opc(szer / (6 * L.S));
        w.Ppk = Opc(std::min(odGornej, odDolnej) / (3 * L.S));
    }
    if (!w.Cp.Jest && !w.Pp.Jest)
        w.Powod = QStringLiteral("σ = 0: wszystkie wartości równe");
    else if (!w.Cp.Jest)
        w.Powod = QStringLiteral("σ wewnątrz = 0");
    return w;
}

unsigned RegulyWPunkcie(const QVector<double> &X, int i, double Srodek, double Sigma)
{
    const unsigned w = Wzorce(X, i, Srodek, Sigma);
    unsigned r = 0;
    for (int regula = 1; regula <= 5; ++regula)
        if (w & (3u << (2 * (regula - 1))))
            r |= 1u << (regula - 1);
    return r;
}

QVector<TNaruszenie> SprawdzReguly(const QVector<double> &X, double Srodek, double Sigma)
{
    QVector<TNaruszenie> n;
    if (!(Sigma > 0))
        return n;
    unsigned poprzednie = 0;
    for (int i = 0; i < X.size(); ++i) {
        const unsigned w = Wzorce(X, i, Srodek, Sigma);
        for (int regula = 1; regula <= 5; ++regula) {
            const unsigned bity = 3u << (2 * (regula - 1));
            // A point beyond 3 sigma stands alone; the other patterns are
            // runs, told once while they last.
            const unsigned nowe = regula == 1 ? (w & bity) : (w & bity & ~poprzednie);
            if (nowe)
                n.append({regula, i});
        }
        poprzednie = w;
    }
    return n;
}

QString OpisReguly(int Regula)
{
    switch (Regula) {
    case 1:
        return QStringLiteral("punkt poza 3σ");
    case 2:
        return QStringLiteral("2 z 3 punktów poza 2σ po jednej stronie");
    case 3:
        return QStringLiteral("4 z 5 punktów poza 1σ po jednej stronie");
    case 4:
        return QStringLiteral("8 punktów z rzędu po jednej stronie średniej");
    case 5:
        return QStringLiteral("6 punktów z rzędu rośnie albo maleje");
    }
    return QString();
}

void ObliczWymiar(TStatystykaWymiaru &S)
{
    S.X.resize(S.Punkty.size());
    S.PozaTolerancja = 0;
    for (int i = 0; i < S.Punkty.size(); ++i) {
        S.X[i] = S.Punkty[i].Wartosc;
        S.PozaTolerancja += S.Punkty[i].PozaTolerancja;
    }
    S.L = ObliczLiczby(S.X);
    S.MaPole = !S.Punkty.isEmpty();
    S.PoleZmienione = false;
    if (S.MaPole) {
        const TPunktStatystyki &ost = S.Punkty.last();
        S.Dolna = ost.Dolna;
        S.Gorna = ost.Gorna;
        for (const TPunktStatystyki &p : S.Punkty)
            if (!TenSamPunkt(p.Dolna, S.Dolna) || !TenSamPunkt(p.Gorna, S.Gorna))
                S.PoleZmienione = true;
    }
    S.Indeksy = S.MaPole ? ObliczIndeksy(S.L, S.Dolna, S.Gorna) : TIndeksy{};
    if (!S.MaPole)
        S.Indeksy.Powod = QStringLiteral("brak wartości");
    S.MaGranice = S.L.N >= 2;
    S.GornaKontrolna = S.L.Srednia + E2_MR * S.L.MRSr;
    S.DolnaKontrolna = S.L.Srednia - E2_MR * S.L.MRSr;
    S.GornaMR = D4_MR * S.L.MRSr;
    S.Naruszenia = SprawdzReguly(S.X, S.L.Srednia, S.L.SigmaW);
}

void DodajWiersz(TStatystykaWymiaru &s, const TWierszWyniku &w, int Wynik)
{
    s.Obliczany = w.Obliczany;
    if (!w.Opis.isEmpty())
        s.Opis = w.Opis.trimmed();
    if (WierszNiepoprawny(w)) {
        ++s.Niepoprawne;
    } else if (w.Pominiety) {
        ++s.Pominiete;
    } else if (w.MaWartosc) {
        TPunktStatystyki p;
        p.Wartosc = w.Wartosc;
        p.Wynik = Wynik;
        p.Dolna = std::min(w.Nominal - w.TolMinus, w.Nominal + w.TolPlus);
        p.Gorna = std::max(w.Nominal - w.TolMinus, w.Nominal + w.TolPlus);
        p.PozaTolerancja = w.Wartosc < p.Dolna - 1e-6 || w.Wartosc > p.Gorna + 1e-6;
        s.Nominal = w.Nominal;
        s.Punkty.append(p);
    } else {
        ++s.Bledne;
    }
}

namespace {
// The series of every dimension over results 0..Do, ascending Nr.
QVector<TStatystykaWymiaru> Serie(const TWynikiCzesci &W, int Do)
{
    QVector<TStatystykaWymiaru> serie;
    QHash<int, int> gdzie; // Nr -> index into serie
    for (int r = 0; r <= Do && r < W.Wyniki.size(); ++r) {
        for (const TWierszWyniku &w : W.Wyniki[r].Wiersze) {
            auto it = gdzie.find(w.Nr);
            if (it == gdzie.end()) {
                it = gdzie.insert(w.Nr, serie.size());
                serie.append(TStatystykaWymiaru());
                serie.last().Nr = w.Nr;
                serie.last().Punkty.reserve(W.Wyniki.size() - r);
            }
            DodajWiersz(serie[it.value()], w, r);
        }
    }
    std::sort(serie.begin(), serie.end(),
              [](const TStatystykaWymiaru &a, const TStatystykaWymiaru &b) { return a.Nr < b.Nr; });
    return serie;
}
} // namespace

TStatystykaCzesci ObliczStatystyke(const TWynikiCzesci &W)
{
    TStatystykaCzesci c;
    c.Wyniki = W.Wyniki.size();
    c.Nieczytelne = W.Nieczytelne.size();
    for (int r = W.Wyniki.size() - 1; r >= 0 && c.Detal.isEmpty(); --r)
        c.Detal = W.Wyniki[r].Detal;
    c.Wymiary = Serie(W, W.Wyniki.size() - 1);
    for (TStatystykaWymiaru &s : c.Wymiary)
        ObliczWymiar(s);
    return c;
}

QVector<TAlarmWymiaru> SprawdzAlarm(const TWynikiCzesci &W, const QString &Plik)
{
    QVector<TAlarmWymiaru> a;
    if (W.Wyniki.isEmpty())
        return a;
    int ost = W.Wyniki.size() - 1;
    for (int r = 0; r < W.Wyniki.size() && !Plik.isEmpty(); ++r)
        if (W.Wyniki[r].Plik == Plik)
            ost = r;
    const int od = std::max(0, ost - OKNO_ALARMU + 1);
    const QVector<TStatystykaWymiaru> serie = Serie(W, ost);
    for (const TStatystykaWymiaru &s : serie) {
        if (s.Punkty.isEmpty() || s.Punkty.last().Wynik != ost)
            continue; // no value in the part just stored
        QVector<double> x;
        for (const TPunktStatystyki &p : s.Punkty)
            if (p.Wynik >= od)
                x.append(p.Wartosc);
        const TLiczbySerii L = ObliczLiczby(x);
        const unsigned r = RegulyWPunkcie(x, x.size() - 1, L.Srednia, L.SigmaW);
        if (!r)
            continue;
        // One reason per dimension: wear first (a long trend ends beyond
        // 3 sigma too), then a lone far value, then the shifts.
        int regula = 0;
        for (int k : {5, 1, 2, 3, 4})
            if (r & (1u << (k - 1))) {
                regula = k;
                break;
            }
        TAlarmWymiaru al;
        al.Nr = s.Nr;
        al.Opis = s.Opis;
        al.Regula = regula;
        al.Rosnie = x.size() >= 2 && x.last() > x[x.size() - 2];
        a.append(al);
    }
    return a;
}

QString TekstAlarmu(const QVector<TAlarmWymiaru> &A)
{
    QStringList czesci;
    for (const TAlarmWymiaru &a : A) {
        QString t = QStringLiteral("D%1").arg(a.Nr);
        if (!a.Opis.isEmpty())
            t += QStringLiteral(" (") + a.Opis + QLatin1Char(')');
        t += QStringLiteral(": ");
        switch (a.Regula) {
        case 1:
            t += QStringLiteral("wynik daleko od pozostałych (ponad 3σ od średniej) – sprawdź detal i pomiar");
            break;
        case 2:
            t += QStringLiteral("2 z 3 ostatnich wyników daleko od średniej po jednej stronie – sprawdź ustawienie "
                                "maszyny");
            break;
        case 3:
            t += QStringLiteral("4 z 5 ostatnich wyników przesuniętych w jedną stronę – sprawdź ustawienie maszyny");
            break;
        case 4:
            t += QStringLiteral("8 wyników z rzędu po jednej stronie średniej – sprawdź ustawienie maszyny");
            break;
        default:
            t += a.Rosnie ? QStringLiteral("sześć wyników z rzędu rośnie – sprawdź narzędzie")
                          : QStringLiteral("sześć wyników z rzędu maleje – sprawdź narzędzie");
            break;
        }
        czesci.append(t);
    }
    if (czesci.isEmpty())
        return QString();
    return QStringLiteral("⚠ ") + czesci.join(QStringLiteral(";   ")) + QLatin1Char('.');
}

QStringList NajnowszePliki(const QString &Folder, int Ile)
{
    QDir dir(Folder);
    const QStringList nazwy =
        dir.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // "yyyy-MM-dd_HH-mm-ss" sorts as text; the name's own stamp is taken as
    // it stands, the file's time only when the name has none.
    QStringList klucze;
    klucze.reserve(nazwy.size());
    for (const QString &n : nazwy) {
        const QString sciezka = dir.filePath(n);
        QDateTime czas;
        QString stempel;
        if (CzasZNazwy(sciezka, czas))
            stempel = QFileInfo(n).completeBaseName().right(19);
        else
            stempel = QFileInfo(sciezka).lastModified().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        klucze.append(stempel + QLatin1Char('|') + sciezka);
    }
    std::sort(klucze.begin(), klucze.end());
    QStringList w;
    for (int i = std::max<qsizetype>(0, klucze.size() - Ile); i < klucze.size(); ++i)
        w.append(klucze[i].mid(20));
    return w;
}

QString AlarmPoZapisie(const QString &Folder, const QString &Plik)
{
    QStringList pliki = NajnowszePliki(Folder, OKNO_ALARMU);
    if (!Plik.isEmpty() && !pliki.contains(Plik)) {
        if (!pliki.isEmpty())
            pliki.removeFirst();
        pliki.append(Plik);
    }
    return TekstAlarmu(SprawdzAlarm(WczytajWynikiCzesci(pliki), Plik));
}
