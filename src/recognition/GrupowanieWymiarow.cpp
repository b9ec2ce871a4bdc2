/*
 * Finds the dimensions on a page from its separate words. Words become pieces in page units, text
 * broken up by rotation is repaired, and pieces on one baseline are joined into lines. Passes over
 * the lines then run from the most certain grouping to the least: class and title block, sizes
 * with deviations, stacked limits, and last each line alone. A line marked `Zuzyta` is passed over
 * by the later searches, so the order of the passes decides which reading wins. Results go back to
 * fractions of the page.
 */
#include "recognition/GrupowanieWymiarow.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>


// Folds the angle into half a turn, so opposite reading directions count alike, with about 2
// degrees of tolerance: 178.5 is horizontal, -91 folds to 91 and is vertical, 45 is slanted.
TOrientacja Orientacja(double kat)
{
    double k = std::fmod(std::fabs(kat), 180.0);
    if (k < 2 || k > 178)
        return TOrientacja::Pozioma;
    if (std::fabs(k - 90) < 2)
        return TOrientacja::Pionowa;
    return TOrientacja::Ukosna;
}

namespace {
constexpr double STOPIEN = M_PI / 180.0;

// A piece of text in page units, in its own reading frame.
struct TKawalek {
    QString Tekst;
    double Kat = 0;
    bool KatZnany = true;
    QPointF Srodek;
    double Dlugosc = 0;  // along the reading direction
    double Wysokosc = 0; // across it
    QRectF Ramka;        // axis-aligned, page units
    double Pewnosc = 1;
};

// Page y grows downwards while angles count counter-clockwise, hence the minus: 90 degrees gives
// (0, -1), up the page. Together with Gora it forms a right-angled frame of unit vectors, so
// Iloczyn with either one gives a position along or across the text.
QPointF Kierunek(double kat) { return {std::cos(kat * STOPIEN), -std::sin(kat * STOPIEN)}; }
// Towards the top of the letters.
QPointF Gora(double kat) { return {-std::sin(kat * STOPIEN), -std::cos(kat * STOPIEN)}; }
double Iloczyn(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

bool TenSamKat(double a, double b, double tolerancja = 3)
{
    // Measured round the circle: 359 and 1 differ by 358, which the next line turns into 2.
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d) <= tolerancja;
}

// One character's box tells its axis, not which way it reads.
bool TaSamaOs(const TKawalek &a, const TKawalek &b)
{
    if (a.KatZnany && b.KatZnany)
        return TenSamKat(a.Kat, b.Kat);
    return TenSamKat(std::fmod(a.Kat + 360, 180), std::fmod(b.Kat + 360, 180));
}

// Reading direction of a line from `a` to `b`: drawings are read from the
// bottom or from the right, so the direction points to the right (straight
// up for vertical text).
double KatCzytania(QPointF a, QPointF b)
{
    // The y difference is negated because page y grows downwards. The angle is then turned by half
    // a turn where needed to fall within -90 to 90: a line towards 135 degrees is read as -45.
    double k = std::atan2(-(b.y() - a.y()), b.x() - a.x()) / STOPIEN;
    if (k <= -90 || k > 90)
        k = k > 0 ? k - 180 : k + 180;
    // A nearly vertical line must read upwards even when its slope falls just on the other side:
    // -89.8 becomes 90.2.
    if (k <= -89.5)
        k += 180;
    return k;
}

// Scales the word's box from fractions of the page to page units and works out the text's own
// length and height from it. All later distances rely on these units, since fractions would
// stretch x and y differently on a page that is not square.
TKawalek ZeSlowa(const TSlowo &s, double W, double H)
{
    TKawalek k;
    k.Tekst = s.Tekst.trimmed();
    k.Kat = s.Kat;
    k.KatZnany = s.KatZnany;
    k.Ramka = QRectF(s.Ramka.x() * W, s.Ramka.y() * H, s.Ramka.width() * W, s.Ramka.height() * H);
    k.Srodek = k.Ramka.center();
    k.Pewnosc = s.Pewnosc;
    const double c = std::fabs(std::cos(s.Kat * STOPIEN));
    const double sn = std::fabs(std::sin(s.Kat * STOPIEN));
    const TOrientacja o = Orientacja(s.Kat);
    k.Wysokosc = s.Wysokosc > 0 ? s.Wysokosc : (o == TOrientacja::Pionowa ? k.Ramka.width() : k.Ramka.height());
    // A slanted text of length L and height h fills a box L*cos + h*sin wide, so L is solved from
    // that, or from the box's height when the sine is larger, which keeps the divisor well away
    // from zero. At 30 degrees with h = 10, a box 91.6 wide gives (91.6 - 5) / 0.866 = 100.
    if (o == TOrientacja::Pozioma)
        k.Dlugosc = k.Ramka.width();
    else if (o == TOrientacja::Pionowa)
        k.Dlugosc = k.Ramka.height();
    else
        k.Dlugosc = c >= sn ? (k.Ramka.width() - k.Wysokosc * sn) / c : (k.Ramka.height() - k.Wysokosc * c) / sn;
    // The subtraction above can go to zero or below when the height is large for the box; the
    // floor keeps the length positive.
    k.Dlugosc = std::max(k.Dlugosc, k.Wysokosc * 0.3);
    return k;
}

// Disjoint sets over the indices 0 to n-1: pieces joined pair by pair end up in one set, even if
// the first and the last were never compared.
struct TZbiory {
    std::vector<int> Rodzic;
    explicit TZbiory(int n) : Rodzic(n) { std::iota(Rodzic.begin(), Rodzic.end(), 0); }
    // Points each visited member straight at its root, so later searches of the same chain are
    // short.
    int Szukaj(int x) { return Rodzic[x] == x ? x : Rodzic[x] = Szukaj(Rodzic[x]); }
    void Polacz(int a, int b) { Rodzic[Szukaj(a)] = Szukaj(b); }
};

// Pieces in groups of `zbiory`, each group with at least `najmniej` members.
std::vector<std::vector<int>> Grupy(TZbiory &zbiory, int n, int najmniej)
{
    // Filled in index order, so the members of each group come out ascending, not in reading
    // order; callers that need reading order sort them.
    std::vector<std::vector<int>> g(n);
    for (int i = 0; i < n; ++i)
        g[zbiory.Szukaj(i)].push_back(i);
    std::vector<std::vector<int>> w;
    for (auto &x : g)
        if (int(x.size()) >= najmniej)
            w.push_back(std::move(x));
    return w;
}

// For each item, the others whose centres lie within the sum of both reaches
// in x and in y; a sweep over x keeps large pages from costing the square.
std::vector<std::vector<int>> Sasiedzi(const std::vector<QPointF> &srodki, const std::vector<double> &zasieg)
{
    const int n = int(srodki.size());
    std::vector<std::vector<int>> w(n);
    std::vector<int> kolej(n);
    std::iota(kolej.begin(), kolej.end(), 0);
    std::sort(kolej.begin(), kolej.end(), [&](int a, int b) { return srodki[a].x() < srodki[b].x(); });
    // The sweep may stop only where even the widest reach cannot touch. With reaches 10, 5 and 20
    // at x = 0, 25 and 28, the second item is too far from the first, but the third is within 10 +
    // 20, so stopping at the second would lose it.
    const double najwiekszy = zasieg.empty() ? 0 : *std::max_element(zasieg.begin(), zasieg.end());
    for (int a = 0; a < n; ++a) {
        const int i = kolej[a];
        for (int b = a + 1; b < n; ++b) {
            const int j = kolej[b];
            const double dx = srodki[j].x() - srodki[i].x();
            if (dx > zasieg[i] + najwiekszy)
                break;
            const double z = zasieg[i] + zasieg[j];
            if (dx <= z && std::fabs(srodki[j].y() - srodki[i].y()) <= z) {
                w[i].push_back(j);
                w[j].push_back(i);
            }
        }
    }
    // The sweep adds neighbours in order of x; sorting by index gives the callers, some of which
    // take the first match, a fixed order.
    for (auto &x : w)
        std::sort(x.begin(), x.end());
    return w;
}

std::vector<std::vector<int>> SasiedziKawalkow(const std::vector<TKawalek> &k)
{
    std::vector<QPointF> c;
    std::vector<double> z;
    for (const TKawalek &a : k) {
        c.push_back(a.Srodek);
        // Two such reaches add up to at least both lengths plus twice the larger height, the
        // widest limit per axis that ZlozUkosne and Linie test, so this first selection loses no
        // pair they would accept.
        z.push_back(a.Dlugosc + 2 * a.Wysokosc);
    }
    return Sasiedzi(c, z);
}

// Poppler keeps words in four directions only: rotated text comes as
// fragments side by side on a slant, each boxed in its own direction (the
// box across a fragment of n characters is the font's height plus the rise
// over n - 1 of them). Fragments whose boxes abut along and are shifted
// across, both edges the same way, are put back into words on one slant.
std::vector<TKawalek> ZlozUkosne(std::vector<TKawalek> k)
{
    const int n = int(k.size());
    TZbiory z(n);
    bool jest = false;
    const auto sasiedzi = SasiedziKawalkow(k);
    for (int i = 0; i < n; ++i) {
        for (int j : sasiedzi[i]) {
            if (j < i)
                continue;
            const TKawalek &a = k[i], &b = k[j];
            // Only fragments boxed along the same upright axis qualify; a piece that already has a
            // slanted angle needs no repair.
            if (!TenSamKat(std::fmod(a.Kat + 360, 180), std::fmod(b.Kat + 360, 180))
                || Orientacja(a.Kat) == TOrientacja::Ukosna)
                continue;
            const double t = std::max(a.Wysokosc, b.Wysokosc), tmin = std::min(a.Wysokosc, b.Wysokosc);
            // Looser than the height test in Linie, because the box height of a fragment here also
            // grows with its number of characters.
            if (tmin < 0.55 * t)
                continue;
            const QPointF d = b.Srodek - a.Srodek;
            if (std::fabs(d.x()) > a.Dlugosc + b.Dlugosc + t || std::fabs(d.y()) > a.Dlugosc + b.Dlugosc + t)
                continue;
            const QPointF kier = Kierunek(a.Kat), gora = Gora(a.Kat);
            // The distance is taken without its sign, as either fragment may come first. A small
            // overlap is allowed, up to half the smaller height.
            const double przerwa = std::fabs(Iloczyn(d, kier)) - (a.Dlugosc + b.Dlugosc) / 2;
            if (przerwa < -0.5 * tmin || przerwa > 0.6 * t)
                continue;
            const double va = Iloczyn(a.Srodek, gora), vb = Iloczyn(b.Srodek, gora);
            const double dol = (vb - b.Wysokosc / 2) - (va - a.Wysokosc / 2);
            const double gor = (vb + b.Wysokosc / 2) - (va + a.Wysokosc / 2);
            // Both edges must move the same way. Boxes spanning 0 to 10 and 4 to 16 shift by 4 and
            // 6, so they lie on a slant; 0 to 10 and 0 to 12 share a baseline and are only of
            // different height. The overlap test below keeps separate rows apart.
            const bool przesuniete = (dol > 0.03 * tmin && gor > 0.03 * tmin) || (dol < -0.03 * tmin && gor < -0.03 * tmin);
            const bool zachodza = vb - b.Wysokosc / 2 < va + a.Wysokosc / 2 && va - a.Wysokosc / 2 < vb + b.Wysokosc / 2;
            if (przesuniete && zachodza) {
                z.Polacz(i, j);
                jest = true;
            }
        }
    }
    if (!jest)
        return k;
    std::vector<TKawalek> wynik;
    std::vector<bool> wzieto(n, false);
    for (auto &g : Grupy(z, n, 2)) {
        // The slant from the two pieces farthest apart.
        int p = g[0], q = g[1];
        // Starting below zero lets the first pair win even if all centres coincide. The farthest
        // pair is used because an error in a centre turns a long line less than a short one.
        double naj = -1;
        for (int a : g)
            for (int b : g) {
                const QPointF d = k[b].Srodek - k[a].Srodek;
                const double dd = Iloczyn(d, d);
                if (dd > naj) {
                    naj = dd;
                    p = a;
                    q = b;
                }
            }
        const double kat = KatCzytania(k[p].Srodek, k[q].Srodek);
        // A group that turns out upright is left alone; its pieces are not marked in `wzieto`, so
        // the loop at the end returns them unchanged. The two later refusals work the same way.
        if (Orientacja(kat) != TOrientacja::Ukosna)
            continue;
        const QPointF kier = Kierunek(kat), gora = Gora(kat);
        // Each fragment's own length along the slant and the font's height;
        // all of one text share the height and lie on the line.
        std::vector<double> dl(g.size()), wys(g.size());
        double tmin = 1e300, tmax = 0;
        for (size_t i = 0; i < g.size(); ++i) {
            const TKawalek &a = k[g[i]];
            const double rozn = (kat - a.Kat) * STOPIEN;
            const double znakow = std::max<qsizetype>(1, a.Tekst.size());
            // Takes the rise of the characters off the box height. Five characters in a box 50
            // long and 33.1 high, on a slant 30 degrees from it, give 33.1 - 50 * 4/5 * 0.577 =
            // 10; the length becomes 50 / 0.866 = 57.7. The lower bound of 0.3 on the cosine keeps
            // that length finite.
            wys[i] = a.Wysokosc - a.Dlugosc * (znakow - 1) / znakow * std::fabs(std::tan(rozn));
            dl[i] = a.Dlugosc / std::max(0.3, std::fabs(std::cos(rozn)));
            tmin = std::min(tmin, wys[i]);
            tmax = std::max(tmax, wys[i]);
        }
        // Also refuses a group where a corrected height came out zero or negative, since `tmax`
        // starts at 0.
        if (!(tmin > 0.8 * tmax))
            continue;
        bool prosta = true;
        // Distance is measured across the slant from one end of the group; a centre further off
        // than 0.4 of the height means the pieces do not form one straight line.
        for (int a : g)
            if (std::fabs(Iloczyn(k[a].Srodek - k[p].Srodek, gora)) > 0.4 * tmax)
                prosta = false;
        if (!prosta)
            continue;
        std::vector<size_t> kolej(g.size());
        std::iota(kolej.begin(), kolej.end(), 0);
        std::sort(kolej.begin(), kolej.end(), [&](size_t a, size_t b) {
            return Iloczyn(k[g[a]].Srodek, kier) < Iloczyn(k[g[b]].Srodek, kier);
        });
        // One piece per word: the spaces are where the fragments stand apart.
        const double v = Iloczyn(k[p].Srodek, gora);
        TKawalek w;
        double u0 = 0, u1 = 0;
        // Closes the current word. Its centre is rebuilt from the position along and across the
        // slant, with the same `v` for every word, so that words of one text lie exactly on one
        // line when Linie compares them.
        auto zamknij = [&] {
            w.Dlugosc = u1 - u0;
            w.Srodek = kier * ((u0 + u1) / 2) + gora * v;
            wynik.push_back(w);
        };
        for (size_t i = 0; i < kolej.size(); ++i) {
            const TKawalek &a = k[g[kolej[i]]];
            const double au = Iloczyn(a.Srodek, kier);
            // With a height of 10, a gap above 1.5 starts a new word; a smaller one glues the
            // texts together without a space.
            const bool nowy = i == 0 || au - dl[kolej[i]] / 2 - u1 > 0.15 * tmax;
            if (nowy) {
                if (i > 0)
                    zamknij();
                w = TKawalek();
                w.Kat = kat;
                w.Wysokosc = tmax;
                w.Ramka = a.Ramka;
                u0 = au - dl[kolej[i]] / 2;
            }
            w.Tekst += a.Tekst;
            w.Ramka = w.Ramka.united(a.Ramka);
            w.Pewnosc = std::min(w.Pewnosc, a.Pewnosc);
            u1 = au + dl[kolej[i]] / 2;
            wzieto[g[kolej[i]]] = true;
        }
        // The loop closes a word only when the next one starts, so the last is still open here.
        zamknij();
    }
    // Pieces that were put back into words are replaced by them; all the others pass through,
    // which keeps any text from being lost.
    for (int i = 0; i < n; ++i)
        if (!wzieto[i])
            wynik.push_back(k[i]);
    return wynik;
}

// Poppler glues deviations stacked in rotated text into one word ("0-0,1"):
// a word of two signed numbers, boxed across as two lines of its letters, is
// put back as the two, the upper deviation (the larger) on top.
std::vector<TKawalek> RozdzielPietrowe(std::vector<TKawalek> k)
{
    static const QRegularExpression DWIE(
        QStringLiteral("^([+\\-−]?\\d+(?:[.,]\\d+)?)([+\\-−]\\d+(?:[.,]\\d+)?)$"));
    // Fixed before the loop because the second halves are appended to the same vector and need no
    // look of their own.
    const size_t n = k.size();
    for (size_t i = 0; i < n; ++i) {
        const auto m = DWIE.match(k[i].Tekst);
        if (!m.hasMatch())
            continue;
        const QString a = m.captured(1), b = m.captured(2);
        // A first number without a sign, other than 0, is taken as a size: "20-0,1" stays whole,
        // while "0-0,1" and "+0,2-0,1" go on.
        if (!(a == QLatin1String("0") || !a[0].isDigit()))
            continue;
        // Two rows make the box tall for its average character: "0-0,1" with a length of 15 has 3
        // per character, so it is split only from a height of 10.5.
        if (k[i].Wysokosc < 3.5 * k[i].Dlugosc / k[i].Tekst.size())
            continue;
        auto wartosc = [](QString t) {
            t.replace(QChar(0x2212), QLatin1Char('-')).replace(QLatin1Char(','), QLatin1Char('.'));
            return t.toDouble();
        };
        const bool aGora = wartosc(a) >= wartosc(b);
        const QPointF gora = Gora(k[i].Kat);
        TKawalek d = k[i];
        TKawalek &g = k[i];
        g.Tekst = aGora ? a : b;
        d.Tekst = aGora ? b : a;
        // Each half keeps the full length and gets half the height: a box 20 high gives two of 10,
        // with centres 5 above and 5 below the old one.
        g.Wysokosc = d.Wysokosc = k[i].Wysokosc / 2;
        g.Srodek += gora * (g.Wysokosc / 2);
        d.Srodek -= gora * (d.Wysokosc / 2);
        const QRectF r = g.Ramka;
        QRectF rg = r, rd = r;
        // The direction of the letters' tops tells which way to cut the box. Text read upwards has
        // its tops to the left, so the upper number gets the left half; in the opposite direction
        // the halves are swapped.
        if (std::fabs(gora.x()) > std::fabs(gora.y())) {
            rg.setWidth(r.width() / 2);
            rd.setLeft(r.center().x());
            if (gora.x() > 0)
                std::swap(rg, rd);
        } else {
            rg.setHeight(r.height() / 2);
            rd.setTop(r.center().y());
            if (gora.y() > 0)
                std::swap(rg, rd);
        }
        g.Ramka = rg;
        d.Ramka = rd;
        // May move the vector's storage, so the reference `g` must not be used after this.
        k.push_back(d);
    }
    return k;
}

// A line: pieces on one baseline in one direction, close along it.
struct TLinia {
    std::vector<TKawalek> Kawalki; // in reading order
    QString Tekst;
    double Kat = 0;
    double Wysokosc = 0;
    double U0 = 0, U1 = 0, V = 0; // extent along and the baseline's place across, in its frame
    QRectF Ramka;
    // Set once the line has been read as part of a dimension or ruled out as something else.
    bool Zuzyta = false;
};

// Rebuilds the text, extent and box from `Kawalki`. The list must not be empty, since the mean at
// the end divides by its size, and must be in reading order with `Kat` already set, or the gaps
// and the text come out wrong.
void Opisz(TLinia &l)
{
    const QPointF kier = Kierunek(l.Kat), gora = Gora(l.Kat);
    l.Tekst.clear();
    l.Wysokosc = 0;
    double v = 0;
    for (size_t i = 0; i < l.Kawalki.size(); ++i) {
        const TKawalek &a = l.Kawalki[i];
        l.Wysokosc = std::max(l.Wysokosc, a.Wysokosc);
        v += Iloczyn(a.Srodek, gora);
        const double u0 = Iloczyn(a.Srodek, kier) - a.Dlugosc / 2, u1 = u0 + a.Dlugosc;
        if (i == 0) {
            l.U0 = u0;
            l.U1 = u1;
            l.Ramka = a.Ramka;
        } else {
            const TKawalek &b = l.Kawalki[i - 1];
            const double przerwa = u0 - (Iloczyn(b.Srodek, kier) + b.Dlugosc / 2);
            // Pieces of one word may touch or stand slightly apart: at a height of 10, a gap of 1
            // adds nothing and a gap of 1.5 adds a space.
            if (przerwa > 0.12 * a.Wysokosc)
                l.Tekst += QLatin1Char(' ');
            l.U0 = std::min(l.U0, u0);
            l.U1 = std::max(l.U1, u1);
            l.Ramka = l.Ramka.united(a.Ramka);
        }
        l.Tekst += a.Tekst;
    }
    l.V = v / double(l.Kawalki.size());
}

// Joins pieces pairwise into chains and makes one line of each chain; a piece without a partner
// becomes a line too. Each pair is looked at from both sides, because the gap is signed and passes
// where `b` follows `a` in its reading direction.
std::vector<TLinia> Linie(const std::vector<TKawalek> &k)
{
    const int n = int(k.size());
    TZbiory z(n);
    const auto sasiedzi = SasiedziKawalkow(k);
    for (int i = 0; i < n; ++i) {
        for (int j : sasiedzi[i]) {
            const TKawalek &a = k[i], &b = k[j];
            if (!TaSamaOs(a, b))
                continue;
            const double t = std::max(a.Wysokosc, b.Wysokosc);
            // Keeps small deviations out of the size's own line: 2.5 beside 3.5 is a ratio of
            // 0.71, so they stay separate and GrupujWymiary can pair them by position.
            if (std::min(a.Wysokosc, b.Wysokosc) < 0.75 * t)
                continue;
            const QPointF d = b.Srodek - a.Srodek;
            if (std::fabs(d.x()) > a.Dlugosc + b.Dlugosc + 2 * t || std::fabs(d.y()) > a.Dlugosc + b.Dlugosc + 2 * t)
                continue;
            const QPointF kier = Kierunek(a.Kat);
            const double dv = std::fabs(Iloczyn(d, Gora(a.Kat)));
            const double przerwa = Iloczyn(d, kier) - (a.Dlugosc + b.Dlugosc) / 2;
            // For a height of 10: centres at most 2.5 apart across the line, and a gap between an
            // overlap of 3 and a space of 10.
            if (dv <= 0.25 * t && przerwa >= -0.3 * t && przerwa <= 1.0 * t)
                z.Polacz(i, j);
        }
    }
    std::vector<TLinia> wynik;
    for (auto &g : Grupy(z, n, 1)) {
        TLinia l;
        // A single character may know only its axis, so the first piece with a known direction
        // decides; the first piece's angle stands only if none has one.
        l.Kat = k[g[0]].Kat;
        for (int i : g)
            if (k[i].KatZnany) {
                l.Kat = k[i].Kat;
                break;
            }
        const QPointF kier = Kierunek(l.Kat);
        std::sort(g.begin(), g.end(),
                  [&](int a, int b) { return Iloczyn(k[a].Srodek, kier) < Iloczyn(k[b].Srodek, kier); });
        for (int i : g)
            l.Kawalki.push_back(k[i]);
        Opisz(l);
        wynik.push_back(std::move(l));
    }
    return wynik;
}

// Lets "Skala:" and "Ark." match the plain lower-case words in the lists.
QString BezZnakow(const QString &t)
{
    QString s = t.toLower();
    s.remove(QRegularExpression(QStringLiteral("[:.]")));
    return s;
}

// Words that name title-block fields.
bool EtykietaTabliczki(const QString &t)
{
    static const QSet<QString> ETYKIETY = {
        QStringLiteral("skala"),     QStringLiteral("scale"),     QStringLiteral("masa"),
        QStringLiteral("waga"),      QStringLiteral("weight"),    QStringLiteral("arkusz"),
        QStringLiteral("ark"),       QStringLiteral("sheet"),     QStringLiteral("rysował"),
        QStringLiteral("sprawdził"), QStringLiteral("zatwierdził"), QStringLiteral("data"),
        QStringLiteral("date"),      QStringLiteral("materiał"),  QStringLiteral("material"),
        QStringLiteral("format"),    QStringLiteral("drawn"),     QStringLiteral("checked"),
        QStringLiteral("approved"),  QStringLiteral("tytuł"),     QStringLiteral("title"),
        QStringLiteral("rewizja"),   QStringLiteral("rev"),       QStringLiteral("nazwa"),
        QStringLiteral("nr"),        QStringLiteral("numer"),     QStringLiteral("rysunku"),
        QStringLiteral("opracował"), QStringLiteral("norma"),     QStringLiteral("detal")};
    return ETYKIETY.contains(BezZnakow(t));
}

// A note: a word of three letters or more that no callout has.
bool Notatka(const TLinia &l)
{
    // Words of three letters or more that do belong to callouts. The run of letters is compared,
    // not the whole word, so "4otwory" is still accepted.
    static const QSet<QString> WOLNO = {QStringLiteral("otw"), QStringLiteral("otwory"), QStringLiteral("typ"),
                                        QStringLiteral("lh"), QStringLiteral("głęb")};
    static const QRegularExpression LITERY(QStringLiteral("\\p{L}{3,}"));
    for (const QString &s : l.Tekst.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto m = LITERY.match(s);
        if (m.hasMatch() && !WOLNO.contains(BezZnakow(m.captured(0))))
            return true;
    }
    return false;
}

// A number without a sign, the form that stacked limits must have.
const QRegularExpression &LiczbaSama()
{
    static const QRegularExpression W(QStringLiteral("^Ø?\\s*\\d+(?:[.,]\\d+)?$"));
    return W;
}

// The sign is optional, because a deviation may be a bare 0. A plain size fits as well, so a match
// counts only together with the text's place and height.
const QRegularExpression &OdchylkaSama()
{
    static const QRegularExpression W(QStringLiteral("^[+\\-−±]?\\s*\\d+(?:[.,]\\d+)?$"));
    return W;
}

// "Ø 25,4" gives 25.4. Text that is no number gives 0, which the limit search refuses.
double Liczba(const QString &t)
{
    QString s = t;
    s.remove(QChar(0x00D8));
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

// The reverse of ZeSlowa's scaling. The result's confidence is the lower of what the parser and
// the source text allow.
TWymiarNaRysunku Umiesc(const TWymiarRozpoznany &w, const QRectF &ramka, double kat, double W, double H,
                        double pewnosc, bool ocr)
{
    TWymiarNaRysunku r;
    r.Wymiar = w;
    r.Wymiar.Pewnosc = std::min(r.Wymiar.Pewnosc, pewnosc);
    r.Ramka = QRectF(ramka.x() / W, ramka.y() / H, ramka.width() / W, ramka.height() / H);
    r.Srodek = r.Ramka.center();
    r.Kat = kat;
    r.ZOcr = ocr;
    return r;
}

// A line is as certain as its least certain piece, since one misread character can change the
// size.
double PewnoscZrodla(const TLinia &l)
{
    double p = 1;
    for (const TKawalek &k : l.Kawalki)
        p = std::min(p, k.Pewnosc);
    return p;
}
} // namespace

TWynikGrupowania GrupujWymiary(const TStronaSlow &strona, const std::atomic_bool *przerwij)
{
    TWynikGrupowania wynik;
    const double W = strona.Szerokosc, H = strona.Wysokosc;
    // Written as a negation so that a NaN size is refused too; both values are divisors in Umiesc.
    if (!(W > 0) || !(H > 0))
        return wynik;
    auto przerwane = [&] { return przerwij && przerwij->load(); };
    std::vector<TKawalek> k;
    k.reserve(strona.Slowa.size());
    // A valid box has a positive width and height, so the piece heights that later tests are
    // scaled by do not become zero.
    for (const TSlowo &s : strona.Slowa)
        if (!s.Tekst.trimmed().isEmpty() && s.Ramka.isValid())
            k.push_back(ZeSlowa(s, W, H));
    // These repairs undo how poppler cuts and glues rotated text, so words from OCR skip them.
    // Slanted fragments are joined first, then stacked deviations are split.
    if (!strona.ZOcr)
        k = RozdzielPietrowe(ZlozUkosne(std::move(k)));
    if (przerwane()) {
        wynik.Przerwano = true;
        return wynik;
    }
    std::vector<TLinia> linie = Linie(k);
    if (przerwane()) {
        wynik.Przerwano = true;
        return wynik;
    }

    // The general class, wherever it is written.
    for (TLinia &l : linie) {
        // If several lines give a class, the last one stands. This runs before `kontekst` is
        // built, because every later parse uses the class.
        const QChar klasa = KlasaOgolnaZTekstu(l.Tekst);
        if (!klasa.isNull()) {
            wynik.KlasaOgolna = klasa;
            l.Zuzyta = true;
        }
    }
    // The title block: where its field names lie in the lower half, with a
    // margin wide enough for the values right of the last names.
    QRectF tabliczka;
    int etykiet = 0;
    for (const TLinia &l : linie) {
        for (const TKawalek &a : l.Kawalki) {
            if (a.Srodek.y() > H / 2 && EtykietaTabliczki(a.Tekst)) {
                tabliczka = etykiet == 0 ? a.Ramka : tabliczka.united(a.Ramka);
                ++etykiet;
            }
        }
    }
    // One such word alone could be part of a note, so two are needed. On a page of 420 x 297 the
    // margin `m` is 12.6: the box grows by 12.6 to the left, 34 to the right and 6.3 above and
    // below. Otherwise the rectangle is reset, and isValid turns the test off.
    if (etykiet >= 2) {
        const double m = 0.03 * std::max(W, H);
        tabliczka.adjust(-m, -m / 2, 2.7 * m, m / 2);
    } else {
        tabliczka = QRectF();
    }
    // On a page 297 wide or high at its shorter side, the strip is 14.85 deep. A lone capital or a
    // number of one or two digits with its centre there is not read as a size.
    const double brzeg = 0.05 * std::min(W, H);
    static const QRegularExpression STREFA(QStringLiteral("^(?:[A-Z]|\\d{1,2})$"));
    for (TLinia &l : linie) {
        if (l.Zuzyta)
            continue;
        const QPointF c = l.Ramka.center();
        if (Notatka(l) || (tabliczka.isValid() && tabliczka.contains(c)))
            l.Zuzyta = true;
        else if ((c.x() < brzeg || c.y() < brzeg || c.x() > W - brzeg || c.y() > H - brzeg)
                 && STREFA.match(l.Tekst).hasMatch())
            l.Zuzyta = true; // the frame's zone letters and numbers
    }
    const TKontekstRozbioru kontekst{wynik.KlasaOgolna, strona.ZOcr, 0};

    const int n = int(linie.size());
    std::vector<QPointF> srodki;
    std::vector<double> zasiegi;
    std::vector<bool> liczba(n), odchylkaTekst(n), dopisekTekst(n), znakOdchylki(n);
    for (int i = 0; i < n; ++i) {
        const TLinia &l = linie[i];
        srodki.push_back(l.Ramka.center());
        // Neighbours are found from the line's length plus three heights, enough to cover both
        // deviations beside a size and limits one over the other.
        zasiegi.push_back((l.U1 - l.U0) + 3 * l.Wysokosc);
    }
    const auto sasiedzi = Sasiedzi(srodki, zasiegi);
    // These hold indices into `linie`, with -1 for none, so the vector must not be resized or
    // reordered from here on. `odchylka` marks a line already claimed, so that no later size takes
    // it too.
    std::vector<int> gorna(n, -1), dolna(n, -1), dopisek(n, -1);
    std::vector<bool> odchylka(n, false);
    // A fit code, "±0,1" or "(+0,021/0)" in smaller letters right after the size, at its height.
    static const QRegularExpression DOPISEK(
        QStringLiteral("^(?:±\\s*\\d+(?:[.,]\\d+)?|[A-Za-z]{1,2}\\d{1,2}|\\(.*\\))$"));
    for (int i = 0; i < n; ++i) {
        const QString &t = linie[i].Tekst;
        liczba[i] = LiczbaSama().match(t).hasMatch();
        // A "±" value stands beside the size rather than above or below it, so it is handled with
        // the fit codes.
        odchylkaTekst[i] = OdchylkaSama().match(t).hasMatch() && !t.startsWith(QChar(0x00B1));
        dopisekTekst[i] = DOPISEK.match(t).hasMatch();
        // A zero or a sign marks a deviation clearly enough to allow letters as tall as the
        // size's: beside a height of 5, a signed text may be 5.25 high, an unsigned one 4.25.
        znakOdchylki[i] = odchylkaTekst[i] && (t == QLatin1String("0") || !t[0].isDigit());
    }
    // Deviations: small texts right of a line, above and below its middle.
    for (int i = 0; i < n; ++i) {
        const TLinia &m = linie[i];
        if (m.Zuzyta)
            continue;
        double najG = 1e300, najD = 1e300;
        for (int j : sasiedzi[i]) {
            const TLinia &s = linie[j];
            // Deviations are smaller, or (a CAD program's default) of the
            // size's own height when they carry a sign.
            if (s.Zuzyta || odchylka[j] || !TenSamKat(m.Kat, s.Kat)
                || s.Wysokosc > (znakOdchylki[j] ? 1.05 : 0.85) * m.Wysokosc)
                continue;
            const bool odch = odchylkaTekst[j];
            if (!odch && !dopisekTekst[j])
                continue;
            const QPointF kier = Kierunek(m.Kat);
            const double t = m.Wysokosc;
            const double su0 = Iloczyn(s.Kawalki.front().Srodek, kier) - s.Kawalki.front().Dlugosc / 2;
            const double przerwa = su0 - m.U1;
            const double dv = s.V - m.V;
            // For a size 10 high, the text must start between 2 before and 8 after its end, and
            // lie within 9 of its middle line.
            if (przerwa < -0.2 * t || przerwa > 0.8 * t || std::fabs(dv) > 0.9 * t)
                continue;
            if (!odch) {
                // A fit code must be level with the size, and the first one found is kept.
                if (std::fabs(dv) <= 0.3 * t && dopisek[i] < 0)
                    dopisek[i] = j;
                continue;
            }
            // A bare number level with the size is neither an upper nor a lower deviation. Of
            // those clearly above or below, the nearest on each side wins.
            if (std::fabs(dv) < 0.1 * t)
                continue;
            if (dv > 0 && przerwa < najG) {
                najG = przerwa;
                gorna[i] = j;
            } else if (dv < 0 && przerwa < najD) {
                najD = przerwa;
                dolna[i] = j;
            }
        }
        if (gorna[i] >= 0)
            odchylka[gorna[i]] = true;
        if (dolna[i] >= 0)
            odchylka[dolna[i]] = true;
        if (dopisek[i] >= 0)
            odchylka[dopisek[i]] = true;
    }
    // Files a reading by its result; any result other than these two is dropped here, so callers
    // may pass on whatever the parser gave.
    auto dodaj = [&](const TWymiarRozpoznany &w, const QRectF &ramka, double kat, double pewnosc) {
        if (w.Wynik == TWynikRozbioru::Wymiar)
            wynik.Wymiary.push_back(Umiesc(w, ramka, kat, W, H, pewnosc, strona.ZOcr));
        else if (w.Wynik == TWynikRozbioru::NieDoSuwmiarki)
            wynik.NieDoSuwmiarki.push_back(Umiesc(w, ramka, kat, W, H, pewnosc, strona.ZOcr));
    };
    for (int i = 0; i < n; ++i) {
        if (gorna[i] < 0 && dolna[i] < 0 && dopisek[i] < 0)
            continue;
        TLinia &m = linie[i];
        TTekstWymiaru t{m.Tekst, gorna[i] >= 0 ? linie[gorna[i]].Tekst : QString(),
                        dolna[i] >= 0 ? linie[dolna[i]].Tekst : QString()};
        // The parser gets the fit as part of the main text: "Ø20" with "H7" beside it is read as
        // "Ø20 H7".
        if (dopisek[i] >= 0)
            t.Glowny += QLatin1Char(' ') + linie[dopisek[i]].Tekst;
        QRectF r = m.Ramka;
        double p = PewnoscZrodla(m);
        // The dimension's box covers all its parts and its confidence is that of the weakest. The
        // parts are used up whatever the parser says, so a deviation is not read again as a size.
        for (int j : {gorna[i], dolna[i], dopisek[i]}) {
            if (j >= 0) {
                r = r.united(linie[j].Ramka);
                p = std::min(p, PewnoscZrodla(linie[j]));
                linie[j].Zuzyta = true;
            }
        }
        m.Zuzyta = true;
        dodaj(RozbierzWymiar(t, kontekst), r, m.Kat, p);
    }
    // Limit dimensions: two close numbers of one size, one over the other.
    for (int i = 0; i < n; ++i) {
        TLinia &a = linie[i];
        if (a.Zuzyta || !liczba[i])
            continue;
        for (int j : sasiedzi[i]) {
            TLinia &b = linie[j];
            if (b.Zuzyta || !TenSamKat(a.Kat, b.Kat) || !liczba[j])
                continue;
            const double t = std::max(a.Wysokosc, b.Wysokosc);
            if (std::min(a.Wysokosc, b.Wysokosc) < 0.8 * t)
                continue;
            // Each pair comes up in both orders, but only the one with `a` above gives a positive
            // distance. At a height of 10 the middles must be 5.5 to 18 apart, and the extents
            // must share half of the shorter one.
            const double dv = a.V - b.V; // a above b
            const double zachodzi = std::min(a.U1, b.U1) - std::max(a.U0, b.U0);
            if (dv < 0.55 * t || dv > 1.8 * t || zachodzi < 0.5 * std::min(a.U1 - a.U0, b.U1 - b.U0))
                continue;
            const double x = Liczba(a.Tekst), y = Liczba(b.Tekst);
            // Limits of one size lie close together: 25,4 over 25,1 differs by 0.3 where 2.54 is
            // allowed, while 35 over 20 differs by 15 where 3.5 is allowed. Equal numbers and
            // zeros are refused.
            if (x == y || !(std::min(x, y) > 0) || std::fabs(x - y) > 0.1 * std::max(x, y))
                continue;
            const bool srednica = a.Tekst.contains(QChar(0x00D8)) || b.Tekst.contains(QChar(0x00D8));
            QString ga = a.Tekst, db = b.Tekst;
            ga.remove(QChar(0x00D8));
            db.remove(QChar(0x00D8));
            // The numbers go in as the upper and lower text, with the main text empty or just "Ø";
            // a sign on either one counts for both.
            TWymiarRozpoznany w = RozbierzWymiar(
                TTekstWymiaru{srednica ? QStringLiteral("Ø") : QString(), ga.trimmed(), db.trimmed()}, kontekst);
            w.Uwagi << QStringLiteral("dwie liczby nad sobą odczytane jako wymiary graniczne");
            // Only their position ties the two numbers together, so the confidence is capped.
            w.Pewnosc = std::min(w.Pewnosc, 0.85);
            a.Zuzyta = b.Zuzyta = true;
            dodaj(w, a.Ramka.united(b.Ramka), a.Kat, std::min(PewnoscZrodla(a), PewnoscZrodla(b)));
            break;
        }
    }
    // Each remaining line on its own; one that reads as nothing is read word
    // by word from the left, each time the longest run that reads as something.
    auto czytaj = [&](const std::vector<TKawalek> &kawalki, double kat) {
        // Describes a run of pieces as a line of its own, so that its text, spaces and box cover
        // just that run. `l` keeps the last run tried, which is the one passed to `dodaj`.
        auto odczyt = [&](size_t od, size_t ile, TLinia &l) {
            l = TLinia();
            l.Kat = kat;
            l.Kawalki.assign(kawalki.begin() + od, kawalki.begin() + od + ile);
            Opisz(l);
            return RozbierzWymiar(l.Tekst, kontekst);
        };
        TLinia l;
        const TWymiarRozpoznany calosc = odczyt(0, kawalki.size(), l);
        // The split below is for lines of several pieces that the parser skipped without setting
        // `CaloscInna`; that flag keeps the line whole.
        if (calosc.Wynik != TWynikRozbioru::Pominiety || calosc.CaloscInna || kawalki.size() < 2) {
            dodaj(calosc, l.Ramka, kat, PewnoscZrodla(l));
            return;
        }
        for (size_t i = 0; i < kawalki.size();) {
            // Tries at most 6 pieces, longest run first, so a size is not cut off from the fit or
            // deviation after it.
            size_t ile = std::min<size_t>(kawalki.size() - i, 6);
            for (; ile > 0; --ile) {
                TWymiarRozpoznany w = odczyt(i, ile, l);
                if (w.Wynik == TWynikRozbioru::Pominiety)
                    continue;
                if (w.Wynik == TWynikRozbioru::Wymiar) {
                    w.Uwagi << QStringLiteral("wydzielone z dłuższego tekstu");
                    w.Pewnosc = std::min(w.Pewnosc, 0.8);
                }
                dodaj(w, l.Ramka, kat, PewnoscZrodla(l));
                break;
            }
            // Goes on behind the run that was read. If none was, `ile` is 0 and one piece is
            // passed over; without that minimum the loop would not end.
            i += std::max<size_t>(ile, 1);
        }
    };
    for (TLinia &l : linie) {
        if (przerwane()) {
            // The dimensions found so far are returned with the flag set, but not yet in reading
            // order.
            wynik.Przerwano = true;
            return wynik;
        }
        if (!l.Zuzyta)
            czytaj(l.Kawalki, l.Kat);
    }
    // Reading order: top to bottom, then left to right.
    auto porzadek = [](const TWymiarNaRysunku &a, const TWymiarNaRysunku &b) {
        if (std::fabs(a.Srodek.y() - b.Srodek.y()) > 0.005)
            return a.Srodek.y() < b.Srodek.y();
        return a.Srodek.x() < b.Srodek.x();
    };
    std::sort(wynik.Wymiary.begin(), wynik.Wymiary.end(), porzadek);
    std::sort(wynik.NieDoSuwmiarki.begin(), wynik.NieDoSuwmiarki.end(), porzadek);
    return wynik;
}
