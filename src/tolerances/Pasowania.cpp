#include "tolerances/Pasowania.h"

#include "project/Liczby.h"

#include <QStringList>

#include <cmath>

namespace {
constexpr int ZAKRESOW = 13;
// Size ranges "over the previous limit up to this one", in millimetres.
constexpr double GRANICE[ZAKRESOW] = {3, 6, 10, 18, 30, 50, 80, 120, 180, 250, 315, 400, 500};

// Standard tolerance grades IT1..IT16 in micrometres, one row per grade.
constexpr double IT[16][ZAKRESOW] = {
    {0.8, 1, 1, 1.2, 1.5, 1.5, 2, 2.5, 3.5, 4.5, 6, 7, 8},
    {1.2, 1.5, 1.5, 2, 2.5, 2.5, 3, 4, 5, 7, 8, 9, 10},
    {2, 2.5, 2.5, 3, 4, 4, 5, 6, 8, 10, 12, 13, 15},
    {3, 4, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20},
    {4, 5, 6, 8, 9, 11, 13, 15, 18, 20, 23, 25, 27},
    {6, 8, 9, 11, 13, 16, 19, 22, 25, 29, 32, 36, 40},
    {10, 12, 15, 18, 21, 25, 30, 35, 40, 46, 52, 57, 63},
    {14, 18, 22, 27, 33, 39, 46, 54, 63, 72, 81, 89, 97},
    {25, 30, 36, 43, 52, 62, 74, 87, 100, 115, 130, 140, 155},
    {40, 48, 58, 70, 84, 100, 120, 140, 160, 185, 210, 230, 250},
    {60, 75, 90, 110, 130, 160, 190, 220, 250, 290, 320, 360, 400},
    {100, 120, 150, 180, 210, 250, 300, 350, 400, 460, 520, 570, 630},
    {140, 180, 220, 270, 330, 390, 460, 540, 630, 720, 810, 890, 970},
    {250, 300, 360, 430, 520, 620, 740, 870, 1000, 1150, 1300, 1400, 1550},
    {400, 480, 580, 700, 840, 1000, 1200, 1400, 1600, 1850, 2100, 2300, 2500},
    {600, 750, 900, 1100, 1300, 1600, 1900, 2200, 2500, 2900, 3200, 3600, 4000},
};

// Fundamental deviations of shafts, magnitudes in micrometres: the upper
// deviation is minus this for d, e, f, g; the lower one is plus this for
// k (grades 4 to 7 only), m, n, p. Holes mirror them.
constexpr double D_[ZAKRESOW] = {20, 30, 40, 50, 65, 80, 100, 120, 145, 170, 190, 210, 230};
constexpr double E_[ZAKRESOW] = {14, 20, 25, 32, 40, 50, 60, 72, 85, 100, 110, 125, 135};
constexpr double F_[ZAKRESOW] = {6, 10, 13, 16, 20, 25, 30, 36, 43, 50, 56, 62, 68};
constexpr double G_[ZAKRESOW] = {2, 4, 5, 6, 7, 9, 10, 12, 14, 15, 17, 18, 20};
constexpr double K_[ZAKRESOW] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 5};
constexpr double M_[ZAKRESOW] = {2, 4, 6, 7, 8, 9, 11, 13, 15, 17, 20, 21, 23};
constexpr double N_[ZAKRESOW] = {4, 8, 10, 12, 15, 17, 20, 23, 27, 31, 34, 37, 40};
constexpr double P_[ZAKRESOW] = {6, 12, 15, 18, 22, 26, 32, 37, 43, 50, 56, 62, 68};

int Zakres(double nominal)
{
    if (!(nominal > 0))
        return -1;
    for (int i = 0; i < ZAKRESOW; ++i)
        if (nominal <= GRANICE[i])
            return i;
    return -1;
}

struct TKod {
    QString Litery;
    int Klasa = 0;
    bool Otwor = false;
};

bool CzytajKod(const QString &tekst, TKod &kod)
{
    const QString t = tekst.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isLetter())
        ++i;
    const QString litery = t.left(i);
    const QString cyfry = t.mid(i);
    if (litery.isEmpty() || cyfry.isEmpty() || cyfry.size() > 2)
        return false;
    for (QChar c : cyfry)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    if (cyfry.startsWith(QLatin1Char('0')))
        return false;
    static const QStringList OTWORY = {"D", "E", "F", "G", "H", "JS", "K", "M", "N", "P"};
    static const QStringList WALKI = {"d", "e", "f", "g", "h", "js", "k", "m", "n", "p"};
    kod.Otwor = OTWORY.contains(litery);
    if (!kod.Otwor && !WALKI.contains(litery))
        return false;
    kod.Litery = litery.toLower();
    kod.Klasa = cyfry.toInt();
    if (kod.Klasa < 1 || kod.Klasa > 16)
        return false;
    // The mirrored holes K, M, N, P need the difference to the grade below,
    // which the table gives from grade 3 on.
    if (kod.Otwor && kod.Klasa < 3 && QStringLiteral("kmnp").contains(kod.Litery))
        return false;
    return true;
}

QString Liczba(double x)
{
    return FormatFloat(QStringLiteral("0.###"), x);
}

TOdchylki Blad(const QString &tekst)
{
    TOdchylki o;
    o.Blad = tekst;
    return o;
}

TOdchylki Odchylki(double dolnaUm, double gornaUm)
{
    TOdchylki o;
    o.Ok = true;
    // A hundredth of a micrometre is the finest step the table gives: half
    // of a grade such as 2,5 µm in js3.
    o.Dolna = Zaokraglij(dolnaUm / 1000.0, 5);
    o.Gorna = Zaokraglij(gornaUm / 1000.0, 5);
    return o;
}

// Half of a js/JS field: odd grades 7 to 11 drop to the even value below.
double PolowaJs(int klasa, double it)
{
    if (klasa >= 7 && klasa <= 11 && std::fmod(it, 2.0) == 1.0)
        return (it - 1) / 2;
    return it / 2;
}
} // namespace

double TolerancjaNormalnaUm(int it, double nominal)
{
    const int z = Zakres(nominal);
    if (z < 0 || it < 1 || it > 16)
        return -1;
    return IT[it - 1][z];
}

bool ZnanyKodPasowania(const QString &kod)
{
    TKod k;
    return CzytajKod(kod, k);
}

TOdchylki OdchylkiPasowania(double nominal, const QString &tekst)
{
    TKod k;
    if (!CzytajKod(tekst, k))
        return Blad(QStringLiteral("Nieznany kod pasowania „%1”. Program zna otwory D, E, F, G, H, JS, K, M, N, P "
                                   "i wałki d, e, f, g, h, js, k, m, n, p w klasach od 1 do 16 (np. H7, g6).")
                        .arg(tekst.trimmed()));
    const int z = Zakres(nominal);
    if (z < 0)
        return Blad(QStringLiteral("Pasowanie %1 jest określone dla wymiarów powyżej 0 do 500 mm, a wymiar "
                                   "nominalny wynosi %2.")
                        .arg(tekst.trimmed(), Liczba(nominal)));
    const double it = IT[k.Klasa - 1][z];
    const QString &l = k.Litery;
    if (l == QLatin1String("h"))
        return k.Otwor ? Odchylki(0, it) : Odchylki(-it, 0);
    if (l == QLatin1String("js")) {
        const double p = PolowaJs(k.Klasa, it);
        return Odchylki(-p, p);
    }
    const double *gora = l == QLatin1String("d") ? D_
        : l == QLatin1String("e")                ? E_
        : l == QLatin1String("f")                ? F_
        : l == QLatin1String("g")                ? G_
                                                 : nullptr;
    if (gora) {
        // Clearance letters: holes above the nominal, shafts below it.
        return k.Otwor ? Odchylki(gora[z], gora[z] + it) : Odchylki(-gora[z] - it, -gora[z]);
    }
    if (!k.Otwor) {
        double ei = 0;
        if (l == QLatin1String("k"))
            ei = (k.Klasa >= 4 && k.Klasa <= 7) ? K_[z] : 0;
        else if (l == QLatin1String("m"))
            ei = M_[z];
        else if (l == QLatin1String("n"))
            ei = N_[z];
        else
            ei = P_[z];
        return Odchylki(ei, ei + it);
    }
    // Holes K, M, N, P: the shaft's deviation mirrored, raised by
    // delta = IT(n) - IT(n-1) in the finer grades; up to 3 mm delta is 0.
    const double delta = z == 0 ? 0 : it - IT[k.Klasa - 2][z];
    double es = 0;
    if (l == QLatin1String("k")) {
        es = k.Klasa <= 8 ? -K_[z] + delta : 0;
    } else if (l == QLatin1String("m")) {
        es = k.Klasa <= 8 ? -M_[z] + delta : -M_[z];
        if (k.Klasa == 6 && z == 10)
            es = -9; // the table's own exception for M6 over 250 up to 315
    } else if (l == QLatin1String("n")) {
        if (k.Klasa > 8 && nominal <= 1)
            return Blad(QStringLiteral("Pasowanie %1 nie jest stosowane dla wymiarów do 1 mm.").arg(tekst.trimmed()));
        es = k.Klasa <= 8 ? -N_[z] + delta : (z == 0 ? -N_[z] : 0);
    } else {
        es = k.Klasa <= 7 ? -P_[z] + delta : -P_[z];
    }
    return Odchylki(es - it, es);
}

TOdchylki OdchylkiKlasyOgolnej(double nominal, QChar klasa)
{
    // Ranges 0,5-3, 3-6, 6-30, 30-120, 120-400, 400-1000, 1000-2000,
    // 2000-4000 mm; a negative entry gives no value.
    static constexpr double GORNE[8] = {3, 6, 30, 120, 400, 1000, 2000, 4000};
    static constexpr double f[8] = {0.05, 0.05, 0.1, 0.15, 0.2, 0.3, 0.5, -1};
    static constexpr double m[8] = {0.1, 0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 2};
    static constexpr double c[8] = {0.2, 0.3, 0.5, 0.8, 1.2, 2, 3, 4};
    static constexpr double v[8] = {-1, 0.5, 1, 1.5, 2.5, 4, 6, 8};
    const QChar k = klasa.toLower();
    const double *wiersz = k == QLatin1Char('f') ? f
        : k == QLatin1Char('m')                  ? m
        : k == QLatin1Char('c')                  ? c
        : k == QLatin1Char('v')                  ? v
                                                 : nullptr;
    if (!wiersz)
        return Blad(QStringLiteral("Nieznana klasa tolerancji ogólnych „%1” (znane: f, m, c, v).").arg(klasa));
    if (!(nominal >= 0.5))
        return Blad(QStringLiteral("Tolerancje ogólne nie obejmują wymiarów poniżej 0,5 mm."));
    for (int i = 0; i < 8; ++i) {
        if (nominal <= GORNE[i]) {
            if (wiersz[i] < 0)
                break;
            TOdchylki o;
            o.Ok = true;
            o.Dolna = -wiersz[i];
            o.Gorna = wiersz[i];
            return o;
        }
    }
    return Blad(QStringLiteral("Klasa tolerancji ogólnych %1 nie podaje odchyłki dla wymiaru %2 mm.")
                    .arg(k, Liczba(nominal)));
}

namespace {
// The row of a general class: 0 for f and m, 1 for c, 2 for v, -1 unknown.
int WierszKlasy(QChar klasa)
{
    const QChar k = klasa.toLower();
    if (k == QLatin1Char('f') || k == QLatin1Char('m'))
        return 0;
    if (k == QLatin1Char('c'))
        return 1;
    if (k == QLatin1Char('v'))
        return 2;
    return -1;
}

TOdchylki Symetryczne(double x)
{
    TOdchylki o;
    o.Ok = true;
    o.Dolna = -x;
    o.Gorna = x;
    return o;
}

TOdchylki NieznanaKlasa(QChar klasa)
{
    return Blad(QStringLiteral("Nieznana klasa tolerancji ogólnych „%1” (znane: f, m, c, v).").arg(klasa));
}
} // namespace

TOdchylki OdchylkiPromieniaKlasyOgolnej(double nominal, QChar klasa)
{
    // The table has f with m and c with v in one row each.
    static constexpr double ODCHYLKI[2][3] = {{0.2, 0.5, 1}, {0.4, 1, 2}};
    const int w = WierszKlasy(klasa);
    if (w < 0)
        return NieznanaKlasa(klasa);
    if (!(nominal >= 0.5) || !std::isfinite(nominal))
        return Blad(QStringLiteral("Tolerancje ogólne promieni i fazek nie obejmują wymiarów poniżej 0,5 mm."));
    const int z = nominal <= 3 ? 0 : nominal <= 6 ? 1 : 2;
    return Symetryczne(ODCHYLKI[w == 0 ? 0 : 1][z]);
}

TOdchylki OdchylkiKataKlasyOgolnej(double ramie, QChar klasa)
{
    // Shorter leg up to 10, over 10 up to 50, up to 120, up to 400, over 400 mm;
    // minutes of arc.
    static constexpr double GORNE[4] = {10, 50, 120, 400};
    static constexpr double MINUTY[3][5] = {{60, 30, 20, 10, 5}, {90, 60, 30, 15, 10}, {180, 120, 60, 30, 20}};
    const int w = WierszKlasy(klasa);
    if (w < 0)
        return NieznanaKlasa(klasa);
    if (!(ramie > 0) || !std::isfinite(ramie))
        return Blad(QStringLiteral("Tolerancja ogólna kąta zależy od długości krótszego ramienia, której nie podano."));
    int z = 4;
    for (int i = 0; i < 4; ++i) {
        if (ramie <= GORNE[i]) {
            z = i;
            break;
        }
    }
    return Symetryczne(Zaokraglij(MINUTY[w][z] / 60.0, 6));
}

TOdchylki OdchylkiKodu(double nominal, const QString &kod)
{
    const QString t = kod.trimmed();
    if (t.startsWith(QLatin1String("2768-"))) {
        if (t.size() != 6)
            return Blad(QStringLiteral("Nieznana klasa tolerancji ogólnych „%1” (znane: 2768-f, 2768-m, 2768-c, "
                                       "2768-v).")
                            .arg(t));
        return OdchylkiKlasyOgolnej(nominal, t[5]);
    }
    return OdchylkiPasowania(nominal, t);
}
