#include "stats/Statystyka.h"

#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"
#include "project/PlikIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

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
        w.Powod = QStringLiteral("σ wewnątrzgrupowe = 0");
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

void ObliczWymiar(TStatystykaWymiaru &S, const TGraniceStale *G)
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
    S.GraniceStale = G && G->N >= 2;
    S.NOdniesienia = S.GraniceStale ? G->N : 0;
    S.Srodek = S.GraniceStale ? G->Srednia : S.L.Srednia;
    S.MRSrodek = S.GraniceStale ? G->MRSr : S.L.MRSr;
    S.Sigma = S.GraniceStale ? G->MRSr / D2_MR : S.L.SigmaW;
    S.MaGranice = S.GraniceStale || S.L.N >= 2;
    S.GornaKontrolna = S.Srodek + E2_MR * S.MRSrodek;
    S.DolnaKontrolna = S.Srodek - E2_MR * S.MRSrodek;
    S.GornaMR = D4_MR * S.MRSrodek;
    // After a machine correction the rules start afresh: no run reaches
    // back over it.
    S.Naruszenia.clear();
    int od = 0;
    for (int i = 1; i <= S.X.size(); ++i) {
        if (i < S.X.size() && !S.Punkty[i].Korekta)
            continue;
        const QVector<TNaruszenie> n =
            od == 0 && i == S.X.size() ? SprawdzReguly(S.X, S.Srodek, S.Sigma)
                                       : SprawdzReguly(S.X.mid(od, i - od), S.Srodek, S.Sigma);
        for (TNaruszenie x : n) {
            x.Indeks += od;
            S.Naruszenia.append(x);
        }
        od = i;
    }
}

bool DodajWiersz(TStatystykaWymiaru &s, const TWierszWyniku &w, int Wynik)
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
        return true;
    } else {
        ++s.Bledne;
    }
    return false;
}

namespace {
// "yyyy-MM-dd_HH-mm-ss" at the end of S, by its shape.
bool StempelNaKoncu(QStringView S)
{
    static const char wzor[] = "dddd-dd-dd_dd-dd-dd";
    if (S.size() < 19)
        return false;
    S = S.right(19);
    for (int i = 0; i < 19; ++i)
        if (wzor[i] == 'd' ? !S[i].isDigit() : S[i] != QLatin1Char(wzor[i]))
            return false;
    return true;
}

// Parts stored in one second share its name, the later ones with "_2",
// "_3", …: 1 for the first, 0 for a name without a time stamp.
int NumerWSekundzie(const QString &Plik)
{
    QStringView n(Plik);
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype kropka = n.lastIndexOf(QLatin1Char('.'));
    if (kropka >= 0)
        n = n.left(kropka);
    if (StempelNaKoncu(n))
        return 1;
    const qsizetype p = n.lastIndexOf(QLatin1Char('_'));
    bool ok = false;
    const int k = p > 0 ? n.mid(p + 1).toInt(&ok) : 0;
    return ok && k >= 2 && StempelNaKoncu(n.left(p)) ? k : 0;
}

// The results in the order they were stored: by time, and in one second
// by the number of the name ("_10" after "_9", not before "_2").
QVector<int> Kolejnosc(const TWynikiCzesci &W)
{
    QVector<int> k(W.Wyniki.size());
    for (int i = 0; i < k.size(); ++i)
        k[i] = i;
    auto czas = [&](int i) -> const QDateTime & { return W.Wyniki[i].Czas; };
    if (!std::is_sorted(k.begin(), k.end(), [&](int a, int b) { return czas(a) < czas(b); }))
        std::stable_sort(k.begin(), k.end(), [&](int a, int b) { return czas(a) < czas(b); });
    // Only results of one second need their names' numbers.
    for (int od = 0; od < k.size();) {
        int doo = od + 1;
        while (doo < k.size() && czas(k[doo]) == czas(k[od]))
            ++doo;
        if (doo - od > 1)
            std::stable_sort(k.begin() + od, k.begin() + doo, [&](int a, int b) {
                return NumerWSekundzie(W.Wyniki[a].Plik) < NumerWSekundzie(W.Wyniki[b].Plik);
            });
        od = doo;
    }
    return k;
}

// The series of every dimension over the results at places 0..Do of
// `Porzadek`, ascending Nr.
QVector<TStatystykaWymiaru> Serie(const TWynikiCzesci &W, const QVector<int> &Porzadek, int Do,
                                  const TUstawieniaKart *U = nullptr)
{
    QVector<TStatystykaWymiaru> serie;
    QHash<int, int> gdzie; // Nr -> index into serie
    // Corrections passed so far, and per series how many its last value had seen.
    int korekty = 0;
    QVector<int> widziane;
    const bool saKorekty = U && !U->Korekty.isEmpty();
    for (int m = 0; m <= Do && m < Porzadek.size(); ++m) {
        const int r = Porzadek[m];
        // Rows come in the same order result after result: the series after
        // the last one is nearly always the next row's.
        int k = -1;
        for (const TWierszWyniku &w : W.Wyniki[r].Wiersze) {
            if (k + 1 < serie.size() && serie[k + 1].Nr == w.Nr) {
                ++k;
            } else {
                auto it = gdzie.find(w.Nr);
                if (it == gdzie.end()) {
                    it = gdzie.insert(w.Nr, serie.size());
                    widziane.append(korekty);
                    serie.append(TStatystykaWymiaru());
                    serie.last().Nr = w.Nr;
                    serie.last().Punkty.reserve(Porzadek.size() - m);
                }
                k = it.value();
            }
            TStatystykaWymiaru &s = serie[k];
            if (DodajWiersz(s, w, r)) {
                s.Punkty.last().Korekta = widziane[k] < korekty;
                widziane[k] = korekty;
            }
        }
        if (saKorekty && U->Korekta(W.Wyniki[r].Plik))
            ++korekty;
    }
    std::sort(serie.begin(), serie.end(),
              [](const TStatystykaWymiaru &a, const TStatystykaWymiaru &b) { return a.Nr < b.Nr; });
    return serie;
}
} // namespace

QVector<int> KolejnoscWynikow(const TWynikiCzesci &W)
{
    return Kolejnosc(W);
}

TStatystykaCzesci ObliczStatystyke(const TWynikiCzesci &W, const TUstawieniaKart &U)
{
    TStatystykaCzesci c;
    c.Wyniki = W.Wyniki.size();
    c.Nieczytelne = W.Nieczytelne.size();
    for (int r = W.Wyniki.size() - 1; r >= 0 && c.Detal.isEmpty(); --r)
        c.Detal = W.Wyniki[r].Detal;
    c.Wymiary = Serie(W, Kolejnosc(W), W.Wyniki.size() - 1, &U);
    // Dimensions apart from each other: hundreds of them on all cores.
    std::atomic<int> nastepny{0};
    auto praca = [&] {
        for (int i; (i = nastepny++) < c.Wymiary.size();)
            ObliczWymiar(c.Wymiary[i], U.GraniceWymiaru(c.Wymiary[i].Nr));
    };
    std::vector<std::thread> pomocnicy;
    const int watki = std::clamp(QThread::idealThreadCount(), 1, 8);
    for (int k = 1; k < std::min<qsizetype>(watki, c.Wymiary.size() / 16); ++k)
        pomocnicy.emplace_back(praca);
    praca();
    for (std::thread &t : pomocnicy)
        t.join();
    return c;
}

QVector<TAlarmWymiaru> SprawdzAlarm(const TWynikiCzesci &W, const QString &Plik, const TUstawieniaKart &U)
{
    QVector<TAlarmWymiaru> a;
    if (W.Wyniki.isEmpty())
        return a;
    const QVector<int> porzadek = Kolejnosc(W);
    QVector<int> miejsce(porzadek.size());
    int ost = porzadek.size() - 1;
    for (int m = 0; m < porzadek.size(); ++m) {
        miejsce[porzadek[m]] = m;
        if (!Plik.isEmpty() && W.Wyniki[porzadek[m]].Plik == Plik)
            ost = m;
    }
    int od = std::max(0, ost - OKNO_ALARMU + 1);
    for (int m = ost - 1; m >= od && !U.Korekty.isEmpty(); --m)
        if (U.Korekta(W.Wyniki[porzadek[m]].Plik)) {
            od = m + 1;
            break;
        }
    const QVector<TStatystykaWymiaru> serie = Serie(W, porzadek, ost);
    for (const TStatystykaWymiaru &s : serie) {
        if (s.Punkty.isEmpty() || s.Punkty.last().Wynik != porzadek[ost])
            continue; // no value in the part just stored
        QVector<double> x;
        for (const TPunktStatystyki &p : s.Punkty)
            if (miejsce[p.Wynik] >= od)
                x.append(p.Wartosc);
        const TGraniceStale *g = U.GraniceWymiaru(s.Nr);
        unsigned r;
        if (g && g->N >= 2) {
            r = RegulyWPunkcie(x, x.size() - 1, g->Srednia, g->MRSr / D2_MR);
        } else {
            const TLiczbySerii L = ObliczLiczby(x);
            r = RegulyWPunkcie(x, x.size() - 1, L.Srednia, L.SigmaW);
        }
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

namespace {
std::atomic<int> &Listowania()
{
    static std::atomic<int> n{0};
    return n;
}
} // namespace

int ListowaniaWWatkuOkna()
{
    return Listowania().load();
}

QStringList NajnowszePliki(const QString &Folder, int Ile)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        ++Listowania();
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
        // In one second, "_10" after "_9".
        klucze.append(stempel + QLatin1Char('#') + QStringLiteral("%1").arg(NumerWSekundzie(n), 6, 10, QLatin1Char('0'))
                      + QLatin1Char('|') + sciezka);
    }
    std::sort(klucze.begin(), klucze.end());
    QStringList w;
    for (int i = std::max<qsizetype>(0, klucze.size() - Ile); i < klucze.size(); ++i)
        w.append(klucze[i].mid(27));
    return w;
}

QString AlarmPoZapisie(const QString &Folder, const QString &Plik)
{
    QStringList pliki = NajnowszePliki(Folder, OKNO_ALARMU);
    if (!Plik.isEmpty() && !pliki.contains(Plik)) {
        // The part just stored, under another spelling of its folder, must
        // not be read twice: two equal values end any rise.
        const QString nazwa = QFileInfo(Plik).fileName();
        const auto jest = std::find_if(pliki.begin(), pliki.end(),
                                       [&](const QString &p) { return QFileInfo(p).fileName() == nazwa; });
        if (jest != pliki.end()) {
            *jest = Plik;
        } else {
            if (!pliki.isEmpty())
                pliki.removeFirst();
            pliki.append(Plik);
        }
    }
    return TekstAlarmu(SprawdzAlarm(WczytajWynikiCzesci(pliki), Plik, WczytajUstawieniaKart(Folder)));
}

const TGraniceStale *TUstawieniaKart::GraniceWymiaru(int Nr) const
{
    if (!MaGranice())
        return nullptr;
    for (const TGraniceStale &g : Granice)
        if (g.Nr == Nr)
            return &g;
    return nullptr;
}

bool TUstawieniaKart::Korekta(const QString &Plik) const
{
    return !Korekty.isEmpty() && Korekty.contains(QFileInfo(Plik).fileName());
}

void TUstawieniaKart::UstawKorekte(const QString &Plik, bool Jest)
{
    const QString n = QFileInfo(Plik).fileName();
    Korekty.removeAll(n);
    if (Jest)
        Korekty.append(n);
}

namespace {
const QString SEKCJA_KART = QStringLiteral("KARTY");
const QString SEKCJA_KOREKT = QStringLiteral("KOREKTY");
const QString FORMAT_OKRESU = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString SciezkaKart(const QString &FolderPomiarow)
{
    return QDir(FolderPomiarow).filePath(PLIK_KART);
}

struct TZapisaneKarty {
    QMutex Blokada;
    std::atomic<quint64> Wersja{0};
    QHash<QString, QPair<quint64, TUstawieniaKart>> Foldery; // by the clean path of the folder
};
TZapisaneKarty &ZapisaneKarty()
{
    static TZapisaneKarty z;
    return z;
}

// Numbers as the C locale writes them: the file means the same on every station.
bool LiczbaKart(const TPlikIni &P, const QString &Sekcja, const QString &Klucz, double &X)
{
    bool ok = false;
    X = P.CzytajTekst(Sekcja, Klucz).trimmed().toDouble(&ok);
    return ok && std::isfinite(X);
}
} // namespace

TUstawieniaKart WczytajUstawieniaKart(const QString &FolderPomiarow)
{
    TUstawieniaKart u;
    if (FolderPomiarow.isEmpty() || !QFileInfo(SciezkaKart(FolderPomiarow)).isFile())
        return u;
    const TPlikIni p(SciezkaKart(FolderPomiarow));
    u.OkresOd = QDateTime::fromString(p.CzytajTekst(SEKCJA_KART, QStringLiteral("OKRES_OD")).trimmed(), FORMAT_OKRESU);
    u.OkresDo = QDateTime::fromString(p.CzytajTekst(SEKCJA_KART, QStringLiteral("OKRES_DO")).trimmed(), FORMAT_OKRESU);
    if (!u.OkresOd.isValid() || !u.OkresDo.isValid())
        u.OkresOd = u.OkresDo = QDateTime();
    for (const QString &sekcja : p.Sekcje()) {
        if (!sekcja.startsWith(QLatin1Char('D')) || !u.MaGranice())
            continue;
        bool ok = false;
        TGraniceStale g;
        g.Nr = sekcja.mid(1).toInt(&ok);
        g.N = p.CzytajCalkowita(sekcja, QStringLiteral("N"), 0);
        if (ok && g.Nr > 0 && g.N >= 2 && LiczbaKart(p, sekcja, QStringLiteral("SREDNIA"), g.Srednia)
            && LiczbaKart(p, sekcja, QStringLiteral("MR"), g.MRSr) && g.MRSr >= 0)
            u.Granice.append(g);
    }
    for (const QString &k : p.Klucze(SEKCJA_KOREKT)) {
        const QString n = p.CzytajTekst(SEKCJA_KOREKT, k).trimmed();
        if (!n.isEmpty() && !u.Korekty.contains(n))
            u.Korekty.append(n);
    }
    return u;
}

bool ZapiszUstawieniaKart(const QString &FolderPomiarow, const TUstawieniaKart &U, QString *Blad)
{
    try {
        TPlikIni p(SciezkaKart(FolderPomiarow));
        for (const QString &sekcja : p.Sekcje())
            p.UsunKazdaSekcje(sekcja);
        if (U.MaGranice()) {
            p.PiszTekst(SEKCJA_KART, QStringLiteral("OKRES_OD"), U.OkresOd.toString(FORMAT_OKRESU));
            p.PiszTekst(SEKCJA_KART, QStringLiteral("OKRES_DO"), U.OkresDo.toString(FORMAT_OKRESU));
            for (const TGraniceStale &g : U.Granice) {
                const QString sekcja = QStringLiteral("D%1").arg(g.Nr);
                p.PiszTekst(sekcja, QStringLiteral("SREDNIA"), QString::number(g.Srednia, 'g', 17));
                p.PiszTekst(sekcja, QStringLiteral("MR"), QString::number(g.MRSr, 'g', 17));
                p.PiszCalkowita(sekcja, QStringLiteral("N"), g.N);
            }
        }
        for (int i = 0; i < U.Korekty.size(); ++i)
            p.PiszTekst(SEKCJA_KOREKT, QString::number(i + 1), U.Korekty[i]);
        p.FZmieniony = true;
        p.Zapisz();
        TZapisaneKarty &z = ZapisaneKarty();
        QMutexLocker l(&z.Blokada);
        z.Foldery.insert(QDir::cleanPath(FolderPomiarow), {++z.Wersja, U});
        return true;
    } catch (const EBladMervo &e) {
        if (Blad)
            *Blad = e.Komunikat;
        return false;
    }
}

quint64 WersjaUstawienKart()
{
    return ZapisaneKarty().Wersja.load();
}

bool ZapisaneUstawieniaKart(const QString &FolderPomiarow, TUstawieniaKart &U, quint64 *Wersja)
{
    TZapisaneKarty &z = ZapisaneKarty();
    QMutexLocker l(&z.Blokada);
    const auto it = z.Foldery.constFind(QDir::cleanPath(FolderPomiarow));
    if (it == z.Foldery.constEnd())
        return false;
    if (Wersja)
        *Wersja = it.value().first;
    U = it.value().second;
    return true;
}

void UstalGranice(TUstawieniaKart &U, const TWynikiCzesci &W, const QDateTime &Od, const QDateTime &Do)
{
    U.OkresOd = Od;
    U.OkresDo = Do;
    U.Granice.clear();
    const QVector<int> porzadek = Kolejnosc(W);
    for (const TStatystykaWymiaru &s : Serie(W, porzadek, porzadek.size() - 1)) {
        QVector<double> x;
        for (const TPunktStatystyki &p : s.Punkty) {
            const QDateTime &c = W.Wyniki[p.Wynik].Czas;
            if (c >= Od && c <= Do)
                x.append(p.Wartosc);
        }
        const TLiczbySerii L = ObliczLiczby(x);
        if (L.N >= 2)
            U.Granice.append({s.Nr, L.Srednia, L.MRSr, L.N});
    }
}
