/*
 * Draws a made-up workshop drawing into a PDF and records what each labelled callout on it says
 * and where it lies. GenerujRysunek seeds one random source, draws the frame, title block and
 * notes, then fills a grid of cells with the views of TArkusz. A view builds its callouts as text
 * plus label and hands them to Wymiar, Odnosnik or Postaw; the label is stored in Postaw, after
 * the text found room and was drawn, so a callout that did not fit leaves no label. The views
 * share the list of occupied rectangles, so what is placed first has priority. They also share the
 * random source: one draw added or removed changes what follows it for the same seed.
 */
#include "GeneratorRysunku.h"

#include "tolerances/Pasowania.h"

#include <QFontDatabase>
#include <QHash>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>
#include <optional>
#include <random>

namespace {

// Also fixes the scale between millimetres and device units, 600 / 25.4 = 23.62 per mm, used both
// by TArkusz and by the painter set up in GenerujRysunek.
constexpr double ROZDZIELCZOSC = 600; // dpi of the writer's device units
// Postaw refuses further labelled callouts once a sheet holds this many; the views still draw
// their outlines.
constexpr int NAJWIECEJ_WYMIAROW = 60;

// The raw output of mt19937 is fixed by the C++ standard, while the results of the std
// distributions are not. Doing the arithmetic here keeps the draws of a seed the same with any
// standard library.
struct TLos {
    std::mt19937 G;
    explicit TLos(quint32 z) : G(z) {}
    // Both ends are included: Od(3, 5) adds a remainder of 0 to 2 to 3. Needs b >= a; with b = a -
    // 1 the remainder would be taken by zero.
    int Od(int a, int b) { return a + int(G() % quint32(b - a + 1)); }
    // The quotient runs from 0 to just under 1, so Szansa(0) is never true and Szansa(1) always
    // is.
    double R(double a, double b) { return a + (b - a) * (G() / 4294967296.0); }
    bool Szansa(double p) { return R(0, 1) < p; }
    // The list must not be empty, as Od(0, -1) has no range to draw from.
    template <class T> const T &Z(const QVector<T> &v) { return v[Od(0, v.size() - 1)]; }
};

// A callout as printed: the main text, and either deviations stacked after
// it in small text or, with no main text, two limits one over the other.
struct TGrupa {
    // Gorny and Dolny are set together; Uloz and Postaw look at Gorny alone to see whether there
    // is a pair.
    QString Glowny, Gorny, Dolny;
    // Has no position yet: Postaw works out X and Y and writes them into its own copy.
    TWymiarRysunku Etykieta;
};

// Millimetres from the left end of the main text's baseline, y downwards, so Gora is negative.
// XPary is where the stacked pair starts, HPary its text height, BGorny and BDolny its two
// baselines.
struct TUlozenie { double Szer, Gora, Dol, XPary, HPary, BGorny, BDolny; };

// Works in sheet millimetres on a painter the caller has already scaled. It keeps references, so
// the writer, the painter and the random source must outlive it. Arkusz and Obszar have to be set
// from outside before a view is drawn.
class TArkusz {
public:
    TArkusz(QPdfWriter &w, QPainter &p, TLos &los, const QString &rodzina, double h, double skala, bool przecinek,
            QChar klasa)
        : W(w), P(p), Los(los), Rodzina(rodzina), H(h), Skala(skala), Przecinek(przecinek), Klasa(klasa)
    {
        // Must equal the scale the caller puts on the painter, because Napis undoes that scale
        // with 1 / K.
        K = ROZDZIELCZOSC / 25.4;
        QFont f(Rodzina);
        f.setPixelSize(1000);
        UdzialWersalika = QFontMetricsF(f, &W).capHeight() / 1000.0;
        // Czcionka divides by this share, so a font reporting an implausible capital height, 0
        // among them, gets a usual value instead.
        if (UdzialWersalika < 0.5 || UdzialWersalika > 0.9)
            UdzialWersalika = 0.72;
    }

    QPdfWriter &W;
    QPainter &P;
    TLos &Los;
    QString Rodzina;
    double H;       // text height of callouts, mm
    double Skala;   // drawn mm per part mm
    bool Przecinek;
    QChar Klasa;    // general class or null
    double K = 1, UdzialWersalika = 0.72;
    // Null at first, and Wolne then refuses every place, so without it no callout would be drawn.
    QRectF Obszar;  // where callouts may lie
    // Upright boxes of text in millimetres, mostly with a margin. Part outlines are not entered,
    // so a callout may lie over the lines of a part but not over other text.
    QVector<QRectF> Zajete;
    QVector<TWymiarRysunku> Wymiary;
    // Size in millimetres; Postaw divides by it to turn a position into a fraction of the sheet.
    QSizeF Arkusz;

    // `h` is the height of a capital in mm, not the font size. With h = 3.5 and a share of 0.72
    // the font gets 3.5 * 23.62 / 0.72, about 115 pixels. The lower bound of 1 is there because Qt
    // refuses a pixel size of 0.
    QFont Czcionka(double h) const
    {
        QFont f(Rodzina);
        f.setPixelSize(std::max(1, int(std::lround(h * K / UdzialWersalika))));
        return f;
    }
    double Szer(const QString &t, double h) const
    {
        // Measured against the writer, in its device units, and brought back to mm, so that the
        // width reserved is that of the text as Napis prints it.
        return QFontMetricsF(Czcionka(h), &W).horizontalAdvance(t) / K;
    }
    // Text from its baseline's left end, in mm.
    void Napis(const QString &t, QPointF p, double h)
    {
        P.save();
        P.translate(p);
        // The font size is already in device units, so the millimetre scale is taken off here;
        // without this line the letters would come out 23.6 times too large. The shift stands
        // before it because `p` is in mm.
        P.scale(1 / K, 1 / K);
        P.setFont(Czcionka(h));
        P.drawText(QPointF(0, 0), t);
        P.restore();
    }

    // Each of the three pens stays set, with filling off, until the next one is chosen. Widths are
    // millimetres, as the painter is scaled.
    void Cienka() { P.setPen(QPen(Qt::black, 0.25, Qt::SolidLine, Qt::FlatCap)); P.setBrush(Qt::NoBrush); }
    void Gruba() { P.setPen(QPen(Qt::black, 0.5, Qt::SolidLine, Qt::SquareCap)); P.setBrush(Qt::NoBrush); }
    // Dash lengths count in pen widths: 24 * 0.25 is a 6 mm dash, then a 1 mm gap, a 0.5 mm dot
    // and a 1 mm gap.
    void Osiowa() { QPen p(Qt::black, 0.25); p.setDashPattern({24, 4, 2, 4}); P.setPen(p); P.setBrush(Qt::NoBrush); }

    void Strzalka(QPointF grot, QPointF kierunek)
    {
        const double d = std::hypot(kierunek.x(), kierunek.y());
        // The direction may have any length but zero, which would be divided by below.
        if (d <= 0)
            return;
        const QPointF u = kierunek / d, n(-u.y(), u.x());
        // The head lies behind its tip, 3 mm long and 1 mm wide, so the tip itself touches the
        // line or outline it points at.
        const QPointF baza = grot - u * 3.0;
        P.save();
        P.setPen(Qt::NoPen);
        P.setBrush(Qt::black);
        P.drawPolygon(QPolygonF({grot, baza + n * 0.5, baza - n * 0.5}));
        P.restore();
    }

    // --- numbers as a drawing prints them
    QString L(double v) const
    {
        // Three fixed decimals guarantee a decimal point, and the zeros are cut no further than
        // that: 20 goes from "20.000" through "20." to "20" and never to "2"; 10.5 ends as "10.5".
        QString t = QString::number(v, 'f', 3);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        // A tiny negative value such as -0.0001 prints as "-0.000" and is cut down to "-0".
        if (t == QLatin1String("-0"))
            t = QStringLiteral("0");
        if (Przecinek)
            t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    // The minus, diameter and times signs are drawn anew at each call, so two characters for the
    // same sign can stand on one sheet. The label keeps the character actually printed.
    QString Minus() { return Los.Szansa(0.5) ? QString(QChar(0x2212)) : QStringLiteral("-"); }
    QString Odchylka(double v)
    {
        // Zero is printed bare, and taking it out first also means that it draws no sign from Los.
        if (std::fabs(v) < 1e-9)
            return QStringLiteral("0");
        return (v > 0 ? QStringLiteral("+") : Minus()) + L(std::fabs(v));
    }
    QString Sredn() { return Los.Szansa(0.8) ? QString(QChar(0xD8)) : QString(QChar(0x2300)); }
    QString Razy() { return Los.Szansa(0.5) ? QString(QChar(0xD7)) : QStringLiteral("x"); }

    // ISO 2768-1's own table for radii and chamfer heights.
    std::optional<double> PromienOgolny(double r) const
    {
        // No class or a size under 0.5 gives no tolerance. The upper edge belongs to the smaller
        // band: 3 gets 0.2 in class m and 0.4 in class c, while 3.5 gets 0.5 and 1.
        if (Klasa.isNull() || r < 0.5)
            return std::nullopt;
        const bool drobna = Klasa == QLatin1Char('f') || Klasa == QLatin1Char('m');
        if (r <= 3)
            return drobna ? 0.2 : 0.4;
        if (r <= 6)
            return drobna ? 0.5 : 1.0;
        return drobna ? 1.0 : 2.0;
    }
    void Ogolne(TWymiarRysunku &w) const
    {
        // Without a class, or when the table has no entry for the size, both limits stay empty and
        // reach the JSON as null.
        if (Klasa.isNull())
            return;
        const TOdchylki o = OdchylkiKlasyOgolnej(w.Nominal, Klasa);
        if (o.Ok) {
            w.Dolna = w.Nominal + o.Dolna;
            w.Gorna = w.Nominal + o.Gorna;
        }
    }

    // --- callout forms
    TGrupa Liniowy(double n, bool srednica)
    {
        // One draw picks the form: plain up to 0.33, plus-minus up to 0.5, stacked deviations up
        // to 0.68, two limits up to 0.78, a fit above. A diameter never takes the limits form, so
        // its fits start at 0.68.
        TGrupa g;
        TWymiarRysunku &e = g.Etykieta;
        e.Nominal = n;
        e.Rodzaj = srednica ? QStringLiteral("diameter") : QStringLiteral("linear");
        const QString przed = srednica ? Sredn() : QString();
        const double r = Los.R(0, 1);
        if (r < 0.33) {
            g.Glowny = przed + L(n);
            Ogolne(e);
        } else if (r < 0.5) {
            static const QVector<double> tol{0.02, 0.05, 0.1, 0.2, 0.3};
            const double t = Los.Z(tol);
            g.Glowny = przed + L(n) + (Los.Szansa(0.5) ? QStringLiteral(" ") : QString()) + QChar(0xB1) + L(t);
            e.Dolna = n - t;
            e.Gorna = n + t;
        } else if (r < 0.68) {
            static const QVector<QPair<double, double>> pary{
                {0.2, -0.1}, {0, -0.1}, {0.05, 0.02}, {-0.02, -0.05}, {0.1, 0}, {0, -0.2}, {0.15, 0.05}};
            const auto p = Los.Z(pary);
            g.Glowny = przed + L(n);
            g.Gorny = Odchylka(p.first);
            g.Dolny = Odchylka(p.second);
            // Pairs hold the upper deviation first: n = 20 with {-0.02, -0.05} prints -0.02 over
            // -0.05 and is labelled 19.95 to 19.98. A new pair must keep that order or the limits
            // swap.
            e.Dolna = n + p.second;
            e.Gorna = n + p.first;
        } else if (r < 0.78 && !srednica) {
            static const QVector<QPair<double, double>> pary{{0.05, -0.05}, {0.1, 0}, {0, -0.1}, {0.2, 0.1}};
            const auto p = Los.Z(pary);
            g.Gorny = L(n + p.first);
            g.Dolny = L(n + p.second);
            e.Rodzaj = QStringLiteral("limits");
            e.Dolna = n + p.second;
            e.Gorna = n + p.first;
            // The print no longer shows n, so the label takes the middle of the two limits: n = 20
            // with {0.2, 0.1} prints 20.2 over 20.1 and gets the nominal 20.15.
            e.Nominal = (n + p.first + n + p.second) / 2;
        } else {
            static const QVector<QString> otwory{"H7", "H8", "H9", "H11", "G7", "F8", "JS9", "K7", "N7", "P7"};
            static const QVector<QString> walki{"h6", "h7", "h9", "h11", "g6", "f7", "js9", "k6", "m6", "p6", "e8"};
            const QString kod = Los.Szansa(0.5) ? Los.Z(otwory) : Los.Z(walki);
            const TOdchylki o = OdchylkiPasowania(n, kod);
            // When no deviations come back for this code and size, the code is not printed either;
            // the callout falls back to the plain form, so the label never claims a fit without
            // limits.
            if (!o.Ok) {
                g.Glowny = przed + L(n);
                Ogolne(e);
            } else {
                g.Glowny = przed + L(n) + QStringLiteral(" ") + kod;
                e.Pasowanie = kod;
                e.Dolna = n + o.Dolna;
                e.Gorna = n + o.Gorna;
            }
        }
        Opis(g);
        return g;
    }
    TGrupa Gwint(double d, int ilosc = 1)
    {
        // Fine pitches by thread size. Threads get no limits in their label, whatever class is
        // printed.
        static const QHash<int, double> drobne{{8, 1}, {10, 1.25}, {12, 1.5}, {16, 1.5}, {20, 1.5}, {24, 2}};
        static const QVector<QString> klasy{"6H", "6g", "7H"};
        TGrupa g;
        TWymiarRysunku &e = g.Etykieta;
        e.Rodzaj = QStringLiteral("thread");
        e.Nominal = d;
        e.Ilosc = ilosc;
        QString t = QStringLiteral("M") + L(d);
        const double r = Los.R(0, 1);
        // A size missing from the table, such as M6, goes on to the next test even when r is below
        // 0.3, so it carries a class for any r under 0.55. M10 with r = 0.2 becomes M10x1,25.
        if (r < 0.3 && drobne.contains(int(d)))
            t += Razy() + L(drobne.value(int(d)));
        else if (r < 0.55)
            t += QStringLiteral("-") + Los.Z(klasy);
        g.Glowny = (ilosc > 1 ? QString::number(ilosc) + Razy() + QStringLiteral(" ") : QString()) + t;
        Opis(g);
        return g;
    }
    TGrupa Otwory(int ilosc, double d)
    {
        TGrupa g = Liniowy(d, true);
        // Of the forms Liniowy gives a diameter, the stacked one is replaced here by the plain
        // size with its general tolerance; the one-line forms keep theirs.
        if (g.Etykieta.Rodzaj != QLatin1String("diameter") || !g.Gorny.isEmpty()) { // quantities stay one-line
            g = Nowa("diameter", d, Sredn() + L(d));
            Ogolne(g.Etykieta);
        }
        g.Glowny = QString::number(ilosc) + Razy() + QStringLiteral(" ") + g.Glowny;
        g.Etykieta.Ilosc = ilosc;
        // Needed a second time: Liniowy had joined the label's text before the quantity was put in
        // front.
        Opis(g);
        return g;
    }
    static TGrupa Nowa(const char *rodzaj, double n, const QString &tekst)
    {
        // Leaves the label's text empty, so a caller has to finish with Opis once the printed text
        // is final.
        TGrupa g;
        g.Etykieta.Rodzaj = QLatin1String(rodzaj);
        g.Etykieta.Nominal = n;
        g.Glowny = tekst;
        return g;
    }
    static void Symetryczne(TWymiarRysunku &e, std::optional<double> t)
    {
        // No tolerance leaves both limits empty rather than equal to the nominal.
        if (t) {
            e.Dolna = e.Nominal - *t;
            e.Gorna = e.Nominal + *t;
        }
    }
    TGrupa Promien(double r)
    {
        TGrupa g = Nowa("radius", r, QStringLiteral("R") + L(r));
        Symetryczne(g.Etykieta, PromienOgolny(r));
        Opis(g);
        return g;
    }
    TGrupa Kat(double a)
    {
        TGrupa g = Nowa("angle", a, L(a) + QChar(0xB0));
        // An angle printed without a tolerance keeps empty limits even on a sheet with a general
        // class. The printed 0°30' counts as half a degree, so 30° is labelled 29.5 to 30.5.
        if (Los.Szansa(0.45)) {
            const bool pol = Los.Szansa(0.6);
            g.Glowny += QStringLiteral(" ") + QChar(0xB1) + (pol ? QStringLiteral("0°30'") : QStringLiteral("1°"));
            Symetryczne(g.Etykieta, pol ? 0.5 : 1.0);
        }
        Opis(g);
        return g;
    }
    TGrupa Faza(double c)
    {
        // The nominal is the leg of the chamfer; its 45° stands in the text alone.
        TGrupa g = Nowa("chamfer", c, L(c) + Razy() + QStringLiteral("45°"));
        Symetryczne(g.Etykieta, PromienOgolny(c));
        Opis(g);
        return g;
    }
    static void Opis(TGrupa &g)
    {
        // Joins the parts in reading order, skipping empty ones: 20 with +0,1 over 0 gives "20
        // +0,1 0". Has to run after the last change to any of the three texts.
        QStringList c;
        for (const QString &t : {g.Glowny, g.Gorny, g.Dolny})
            if (!t.isEmpty())
                c << t;
        g.Etykieta.Tekst = c.join(QLatin1Char(' '));
    }

    TUlozenie Uloz(const TGrupa &g) const
    {
        TUlozenie u{};
        const double wm = g.Glowny.isEmpty() ? 0 : Szer(g.Glowny, H);
        u.Szer = wm;
        u.Gora = -H;
        u.Dol = 0;
        // A single line: the box is one capital high and stands on the baseline.
        if (g.Gorny.isEmpty())
            return u;
        const bool granice = g.Glowny.isEmpty();
        // Worked for H = 3.5: deviations are 2.1 high on baselines -1.925 and 0.525, so the box
        // runs from -4.025 to 0.525 with 0.35 mm between the two. Limits are 2.8 high on -2.275
        // and 1.225, 0.7 mm apart, and start at the left end since no main text precedes them.
        u.HPary = granice ? 0.8 * H : 0.6 * H;
        u.XPary = granice ? 0 : wm + 0.25 * H;
        u.BDolny = granice ? 0.35 * H : 0.15 * H;
        u.BGorny = granice ? -0.65 * H : -0.55 * H;
        u.Szer = u.XPary + std::max(Szer(g.Gorny, u.HPary), Szer(g.Dolny, u.HPary));
        u.Gora = u.BGorny - u.HPary;
        u.Dol = u.BDolny;
        return u;
    }

    // Puts the callout with its bottom centre 0,8 mm off `p` (or its centre
    // at `p`), turned by `kat` degrees; false when it would cover other text
    // or leave the drawing area, and then nothing is drawn.
    bool Postaw(const TGrupa &g, QPointF p, double kat, bool naSrodku = false, bool etykieta = true)
    {
        // The cap counts stored labels, so text placed with `etykieta` false is not held back by
        // it.
        if (etykieta && Wymiary.size() >= NAJWIECEJ_WYMIAROW)
            return false;
        const TUlozenie u = Uloz(g);
        const QTransform t = Uklad(u, p, kat, naSrodku);
        // The upright box around the turned text. For slanting text it is larger than the text,
        // which keeps neighbours further off than needed but makes the overlap test a plain
        // rectangle test.
        const QRectF ramka = t.mapRect(QRectF(QPointF(0, u.Gora), QPointF(u.Szer, u.Dol)));
        if (!Wolne(ramka))
            return false;
        // The margin is added to what is stored, not to what was tested, so two texts end up at
        // least 0.8 mm apart.
        Zajete << ramka.adjusted(-0.8, -0.8, 0.8, 0.8);
        P.save();
        // `true` puts the turn on top of the millimetre scale; replacing the transform would drop
        // that scale and the text would shrink towards the corner of the sheet.
        P.setTransform(t, true);
        if (!g.Glowny.isEmpty())
            Napis(g.Glowny, QPointF(0, 0), H);
        if (!g.Gorny.isEmpty()) {
            Napis(g.Gorny, QPointF(u.XPary, u.BGorny), u.HPary);
            Napis(g.Dolny, QPointF(u.XPary, u.BDolny), u.HPary);
        }
        P.restore();
        if (etykieta) {
            TWymiarRysunku e = g.Etykieta;
            // The middle of the whole box, pair included, carried through the same transform as
            // the text, so it is right at any angle. Dividing by the sheet size gives the
            // fractions the labels use.
            const QPointF s = t.map(QPointF(u.Szer / 2, (u.Gora + u.Dol) / 2));
            e.X = s.x() / Arkusz.width();
            e.Y = s.y() / Arkusz.height();
            Wymiary << e;
        }
        return true;
    }
    static QTransform Uklad(const TUlozenie &u, QPointF p, double kat, bool naSrodku)
    {
        // QTransform applies the last call first: the text is moved so that its bottom centre lies
        // 0.8 mm above the origin (or its middle on it), then turned, then carried to `p`. In
        // another order the 0.8 mm would not stay square to the text.
        QTransform t;
        t.translate(p.x(), p.y());
        t.rotate(kat);
        t.translate(-u.Szer / 2, naSrodku ? -(u.Gora + u.Dol) / 2 : -(u.Dol + 0.8));
        return t;
    }
    bool MiesciSie(const TGrupa &g, QPointF p, double kat) const
    {
        // The space test of Postaw without drawing or reserving, for text standing on a line;
        // Odnosnik needs the answer before it chooses a knee.
        const TUlozenie u = Uloz(g);
        return Wolne(Uklad(u, p, kat, false).mapRect(QRectF(QPointF(0, u.Gora), QPointF(u.Szer, u.Dol))));
    }
    // A line that would cross text already there.
    bool Przekresla(const QLineF &l) const
    {
        for (const QRectF &z : Zajete) {
            // A line lying wholly inside a box crosses none of its sides, so the ends are looked
            // at first.
            if (z.contains(l.p1()) || z.contains(l.p2()))
                return true;
            const QLineF boki[] = {{z.topLeft(), z.topRight()}, {z.topRight(), z.bottomRight()},
                                   {z.bottomRight(), z.bottomLeft()}, {z.bottomLeft(), z.topLeft()}};
            for (const QLineF &b : boki)
                if (l.intersects(b) == QLineF::BoundedIntersection)
                    return true;
        }
        return false;
    }
    bool Wolne(const QRectF &r) const
    {
        // The box must lie wholly inside the area. Boxes that merely share an edge do not count as
        // overlapping.
        if (!Obszar.contains(r))
            return false;
        for (const QRectF &z : Zajete)
            if (z.intersects(r))
                return false;
        return true;
    }
    // Plain text that is no callout (notes, roughness, frames): kept clear
    // of callouts all the same.
    void Tekst(const QString &t, QPointF baza, double h)
    {
        // Takes its space without asking whether it is free, so a caller that must not cover
        // anything asks Wolne first. The margin of 1 mm also takes in letters reaching below the
        // baseline.
        Zajete << QRectF(baza.x(), baza.y() - h, Szer(t, h), h).adjusted(-1, -1, 1, 1);
        Napis(t, baza, h);
    }

    // Readable angle of a line's text: from the bottom or from the right.
    static double KatCzytania(QPointF a, QPointF b)
    {
        // With y downwards, angles are folded so that text is never upside down: a line running
        // left (180) gives 0, one at 135 gives -45.
        double k = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI;
        if (k > 90.001)
            k -= 180;
        if (k <= -89.999)
            k += 180;
        // Vertical text always reads upwards, from the right of the sheet. A line drawn up starts
        // at -90, is lifted to 90 by the step above and comes back to -90 here; one drawn down
        // arrives at 90 directly.
        if (std::fabs(k - 90) < 0.01)
            k = -90;
        return k;
    }

    // A dimension between two points of the part, its line `odsuniecie` mm
    // along the unit `n` (extension lines from the points).
    bool Wymiar(QPointF a, QPointF b, QPointF n, double odsuniecie, const TGrupa &g, double przesuniecie = 0)
    {
        // The line through a's foot; b's extension line reaches it however
        // far b lies.
        const double wb = (a.x() - b.x()) * n.x() + (a.y() - b.y()) * n.y();
        // With n = (0, 1), a at y = 50, b at y = 40 and an offset of 20, wb is 10 and both ends
        // land on y = 70. Without wb the dimension line would slant whenever the two points lie at
        // different heights.
        const QPointF da = a + n * odsuniecie, db = b + n * (wb + odsuniecie);
        const double dl = std::hypot(db.x() - da.x(), db.y() - da.y());
        const double kat = KatCzytania(da, db);
        const QPointF u = (db - da) / dl;
        QPointF srodek = (da + db) / 2 + u * przesuniecie;
        // Text that does not fit the line, with 7 mm to spare for the two 3 mm arrowheads and a
        // little air, is given up before anything is drawn; the caller may try another form.
        if (Uloz(g).Szer + 7 > dl)
            return false;
        // The text goes first because it can be refused; lines drawn earlier would be left on the
        // sheet without a callout.
        if (!Postaw(g, srodek, kat))
            return false;
        Cienka();
        P.drawLine(da, db);
        // Extension lines start 1 mm off the part and end 2 mm past the dimension line.
        if (odsuniecie > 0.01) {
            P.drawLine(a + n * 1.0, da + n * 2.0);
            P.drawLine(b + n * 1.0, db + n * 2.0);
        }
        // (a dimension on the feature itself has no extension lines)
        Strzalka(da, da - db);
        Strzalka(db, db - da);
        return true;
    }
    // A diameter too narrow for its text: the line runs on past the outline
    // and carries the text there.
    bool SrednicaNaZewnatrz(QPointF dol, QPointF gora, const TGrupa &g)
    {
        // Expects a vertical diameter with `gora` above `dol`. The text begins 2 mm above the
        // outline and ends at w + 2, and the line below is drawn to w + 4, so it passes the text
        // by 2 mm.
        const double w = Uloz(g).Szer;
        if (!Postaw(g, QPointF(gora.x(), gora.y() - 2 - w / 2), -90))
            return false;
        Cienka();
        P.drawLine(dol, gora - QPointF(0, w + 4));
        Strzalka(dol, QPointF(0, 1));
        Strzalka(gora, QPointF(0, -1));
        return true;
    }
    // A leader from a point of a feature to a shelf carrying the text.
    // The knee as asked, else mirrored, where neither the text nor the
    // leader crosses other text.
    bool Odnosnik(QPointF grot, QPointF kolano, bool wPrawo, const TGrupa &g)
    {
        // The shelf is the text's width plus 1 mm at either end, since the text is centred on it.
        const double s = Uloz(g).Szer + 2;
        const QPointF d = kolano - grot;
        // In order: as asked, mirrored left to right, mirrored top to bottom, both. The first one
        // that fits wins, so the order is the preference. The shelf turns with the knee, so it
        // always leads away from the feature.
        const QPair<QPointF, bool> warianty[] = {{kolano, wPrawo},
                                                  {grot + QPointF(-d.x(), d.y()), !wPrawo},
                                                  {grot + QPointF(d.x(), -d.y()), wPrawo},
                                                  {grot - d, !wPrawo}};
        for (const auto &[k, prawo] : warianty) {
            const QPointF koniec = k + QPointF(prawo ? s : -s, 0);
            // Both strokes and the text are tested before anything is drawn; when no variant
            // passes, the sheet is unchanged and the caller gets false.
            if (Przekresla(QLineF(grot, k)) || Przekresla(QLineF(k, koniec)) || !MiesciSie(g, (k + koniec) / 2, 0))
                continue;
            Postaw(g, (k + koniec) / 2, 0);
            Cienka();
            P.drawLine(grot, k);
            P.drawLine(k, koniec);
            Strzalka(grot, grot - k);
            return true;
        }
        return false;
    }

    // --- what is not a callout
    void Chropowatosc(QPointF v, double kierunekDoGory, const QString &t)
    {
        // The symbol stands on the surface at v, its long leg up-right.
        const double h = H;
        Cienka();
        const QPointF a = v + QPointF(-0.8 * h, -1.4 * h * kierunekDoGory);
        const QPointF b = v + QPointF(1.6 * h, -2.8 * h * kierunekDoGory);
        const double sz = Szer(t, 0.8 * h);
        const QPointF baza = b + QPointF(0.6 * h, 1.1 * h * kierunekDoGory);
        // Tekst does not test its place, so symbol and text are tested here together. With no room
        // the mark is left out; its value was drawn by the caller beforehand, so the random
        // sequence goes on the same either way.
        if (!Wolne(QRectF(std::min(a.x(), baza.x()), b.y() - 0.5, b.x() + sz + 1 - a.x(), v.y() - b.y() + 1).normalized()))
            return;
        P.drawPolyline(QPolygonF({a, v, b, b + QPointF(sz + 1, 0)}));
        Tekst(t, baza, 0.8 * h);
    }
    // A geometric tolerance frame: symbol, value, datum letters.
    void Ramka(QPointF lg, int symbol, const QString &wartosc, const QStringList &bazy)
    {
        const double h = H, wys = 2 * h;
        // The symbol's cell is a square of the frame's height. The whole width is needed for the
        // space test, so it is summed up first, with the same 2.5 mm of padding as the drawing
        // loop below; the two must stay equal.
        double szer = wys;
        for (const QString &t : QStringList(wartosc) + bazy)
            szer += Szer(t, h) + 2.5;
        if (!Wolne(QRectF(lg.x(), lg.y(), szer, wys)))
            return;
        Cienka();
        double x = lg.x();
        const double y = lg.y();
        QRectF s(x, y, wys, wys);
        P.drawRect(s);
        const QPointF c = s.center();
        const double r = 0.32 * wys;
        if (symbol == 0) { // perpendicularity
            P.drawLine(c + QPointF(-r, r), c + QPointF(r, r));
            P.drawLine(c + QPointF(0, r), c + QPointF(0, -r));
        } else if (symbol == 1) { // parallelism
            P.drawLine(c + QPointF(-r * 0.6, r), c + QPointF(0, -r));
            P.drawLine(c + QPointF(0, r), c + QPointF(r * 0.6, -r));
        } else { // position
            P.drawEllipse(c, r * 0.6, r * 0.6);
            P.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
            P.drawLine(c + QPointF(0, -r), c + QPointF(0, r));
        }
        x += wys;
        for (const QString &t : QStringList(wartosc) + bazy) {
            const double w = Szer(t, h) + 2.5;
            P.drawRect(QRectF(x, y, w, wys));
            // Half the cell down plus half the text height puts the baseline where the capitals
            // are centred.
            Napis(t, QPointF(x + 1.25, y + wys / 2 + h / 2), h);
            x += w;
        }
        Zajete << QRectF(lg.x(), y, x - lg.x(), wys).adjusted(-1, -1, 1, 1);
    }
    void Baza(QPointF na, QPointF kierunek, const QString &litera)
    {
        const double h = H;
        // 2.6 mm of triangle and 3 mm of stem, so the letter's box starts 5.6 mm off the surface.
        // `kierunek` has to be a unit vector.
        const QPointF k = na + kierunek * 2.6 + kierunek * 3;
        const double w = Szer(litera, h) + 2.5, wys = 1.8 * h;
        const QRectF r(k.x() - w / 2, kierunek.y() < 0 ? k.y() - wys : k.y(), w, wys);
        // Tests the box together with a 3 mm square around the foot, and so the strip of the stem
        // between them.
        if (!Wolne(r.united(QRectF(na - QPointF(1.5, 1.5), QSizeF(3, 3)))))
            return;
        Cienka();
        const QPointF n(-kierunek.y(), kierunek.x());
        P.save();
        P.setBrush(Qt::black);
        P.drawPolygon(QPolygonF({na + n * 1.5, na - n * 1.5, na + kierunek * 2.6}));
        P.restore();
        P.drawLine(na + kierunek * 2.6, k);
        P.drawRect(r);
        Napis(litera, QPointF(r.left() + 1.25, r.center().y() + h / 2), h);
        Zajete << r.adjusted(-1, -1, 1, 1);
    }

    double Nominal(double rysowany, double krok) const
    {
        // Drawn mm to part mm, rounded to the step and never under one step: 37.3 at scale 0.5
        // with step 1 is 74.6, so 75. Views multiply the result by Skala again and draw 37.5,
        // which keeps the drawing true to its printed numbers.
        return std::max(krok, std::round(rysowany / Skala / krok) * krok);
    }

    // --- views
    void Walek(const QRectF &c)
    {
        // A stepped shaft. At least three steps are needed: the widest is picked between the end
        // ones below, and with two that range would be empty.
        const int n = Los.Od(3, 5);
        const double dlugosc = c.width() * Los.R(0.6, 0.75);
        QVector<double> udz;
        double suma = 0;
        for (int i = 0; i < n; ++i)
            suma += udz.emplace_back(Los.R(0.6, 1.4));
        const double dmax = std::min(c.height() * 0.34, dlugosc * 0.35);
        const int najw = Los.Od(1, n - 2);
        // x holds the step edges from the left end, one more than there are steps; d holds the
        // drawn diameters.
        QVector<double> x{0}, d;
        QVector<double> nomL, nomD;
        const bool gwint = Los.Szansa(0.55);
        for (int i = 0; i < n; ++i) {
            const double l = Nominal(dlugosc * udz[i] / suma, 0.5);
            nomL << l;
            x << x.back() + l * Skala;
            double dd = i == najw ? dmax : dmax * Los.R(0.45, 0.85);
            // Whole millimetres above 12 mm on the part, halves below.
            double nd = Nominal(dd, dd / Skala > 12 ? 1 : 0.5);
            if (i == n - 1 && gwint) {
                static const QVector<double> m{6, 8, 10, 12, 16, 20, 24};
                // The largest listed thread not over 1.15 times the planned width: 12 mm at scale
                // 1 allows 13.8 and gives M12. When even the smallest is too large, M6 is taken
                // all the same.
                nd = m[0];
                for (double v : m)
                    if (v * Skala <= dd * 1.15)
                        nd = v;
            }
            nomD << nd;
            d << nd * Skala;
        }
        const double x0 = c.left() + (c.width() - x.back()) / 2, y0 = c.top() + c.height() * 0.38;
        // In part mm, and `fr` below is the same as drawn. A last step of 20 mm at scale 1 asks
        // for 1.4, which rounds to 1.5.
        const double faza = Nominal(std::max(0.8, d.back() * 0.07), 0.5);
        const double fr = faza * Skala;
        // Outline, with the chamfer at the right end.
        Gruba();
        QPolygonF gora, dol;
        for (int i = 0; i < n; ++i) {
            const double xa = x0 + x[i], xb = x0 + x[i + 1], r = d[i] / 2;
            if (i == n - 1) {
                gora << QPointF(xa, y0 - r) << QPointF(xb - fr, y0 - r) << QPointF(xb, y0 - r + fr);
                dol << QPointF(xa, y0 + r) << QPointF(xb - fr, y0 + r) << QPointF(xb, y0 + r - fr);
            } else {
                gora << QPointF(xa, y0 - r) << QPointF(xb, y0 - r);
                dol << QPointF(xa, y0 + r) << QPointF(xb, y0 + r);
            }
        }
        QPolygonF obrys = gora;
        // Both halves were collected from left to right, so the lower one is added backwards;
        // otherwise the outline would cross itself.
        for (int i = dol.size() - 1; i >= 0; --i)
            obrys << dol[i];
        P.drawPolygon(obrys);
        for (int i = 1; i < n; ++i) {
            // The shoulder beyond the smaller diameter is already part of the outline.
            const double r = std::min(d[i - 1], d[i]) / 2;
            P.drawLine(QPointF(x0 + x[i], y0 - r), QPointF(x0 + x[i], y0 + r));
        }
        P.drawLine(QPointF(x0 + x.back() - fr, y0 - d.back() / 2), QPointF(x0 + x.back() - fr, y0 + d.back() / 2));
        if (gwint) { // the thread's root as a thin line
            Cienka();
            const double r = d.back() / 2 * 0.85;
            P.drawLine(QPointF(x0 + x[n - 1] + 1, y0 - r), QPointF(x0 + x.back(), y0 - r));
            P.drawLine(QPointF(x0 + x[n - 1] + 1, y0 + r), QPointF(x0 + x.back(), y0 + r));
        }
        Osiowa();
        P.drawLine(QPointF(x0 - 4, y0), QPointF(x0 + x.back() + 4, y0));

        // Diameters, on the steps, read from the right.
        for (int i = 0; i < n; ++i) {
            const double xm = x0 + (x[i] + x[i + 1]) / 2, r = d[i] / 2;
            // Steps drawn shorter than this, 9.7 mm for H = 3.5, get no diameter at all.
            if (x[i + 1] - x[i] < 2.2 * H + 2)
                continue;
            const TGrupa g = i == n - 1 && gwint ? Gwint(nomD[i]) : Liniowy(nomD[i], true);
            const double w = Uloz(g).Szer;
            // Off the axis line.
            const double s = w / 2 + 1.5;
            // The line runs from the bottom edge to the top, so the shift is upwards: a text 10 mm
            // wide is centred 6.5 mm above the axis and starts 1.5 mm clear of it. When that fails
            // the diameter is tried outside the outline.
            if (!Wymiar(QPointF(xm, y0 + r), QPointF(xm, y0 - r), QPointF(1, 0), 0, g, s))
                SrednicaNaZewnatrz(QPointF(xm, y0 + r), QPointF(xm, y0 - r), g);
        }
        // Lengths: a chain under the part, the whole length under it.
        const double yd = y0 + dmax / 2 + 7 + H;
        for (int i = 0; i < n; ++i) {
            // At a shoulder the edge reaches out to the larger of the two neighbours, so the
            // extension line has to start there.
            const double ra = std::max(i > 0 ? d[i - 1] : 0, d[i]) / 2;
            const double rb = std::max(i + 1 < n ? d[i + 1] : 0, d[i]) / 2;
            // From the part's edges: extension lines of unequal length.
            const QPointF a(x0 + x[i], y0 + ra), b(x0 + x[i + 1], y0 + rb);
            // The offset yd - a.y cancels the height of the starting point, which puts the whole
            // chain on one line at yd.
            Wymiar(a, b, QPointF(0, 1), yd - a.y(), Liniowy(nomL[i], false));
        }
        // Summed from the rounded steps, so the printed total agrees with the chain above it:
        // 20.5, 30 and 15 give 65.5.
        double calosc = 0;
        for (double l : nomL)
            calosc += l;
        const QPointF a(x0, y0 + d[0] / 2);
        Wymiar(a, QPointF(x0 + x.back(), y0 + d.back() / 2 - fr), QPointF(0, 1), yd + 2.2 * H + 3 - a.y(),
               Liniowy(calosc, false));
        // The chamfer, by a leader from the right end.
        {
            const QPointF grot(x0 + x.back() - fr / 2, y0 - d.back() / 2 + fr / 2);
            const QPointF kolano = grot + QPointF(7, -7);
            Odnosnik(grot, kolano, true, Faza(faza));
        }
        // The left end's chamfer, and the fillet at the widest step.
        {
            Cienka();
            const QPointF grot(x0 + 0.4, y0 - d[0] / 2 + 0.4);
            // The edge mark is drawn once its callout has found room. The leg is picked from a
            // list, so the 0.8 mm mark is not to scale.
            if (Odnosnik(grot, grot + QPointF(-6, -8), false, Faza(Los.Z(QVector<double>{0.5, 1, 1.5, 2})))) {
                Gruba();
                P.drawLine(QPointF(x0 + 0.8, y0 - d[0] / 2), QPointF(x0, y0 - d[0] / 2 + 0.8));
            }
            const QPointF naroze(x0 + x[najw], y0 - dmax / 2);
            Odnosnik(naroze + QPointF(0.5, 0.5), naroze + QPointF(-5, -9), false,
                     Promien(Los.Z(QVector<double>{0.5, 1, 1.6, 2, 2.5})));
        }
        // Roughness on the widest step, a datum on the first, a frame above.
        const double xs = x0 + (x[najw] + x[najw + 1]) / 2;
        // Roughness, datum and frame come after the callouts of this view because they give way:
        // each is left out where text already lies.
        Chropowatosc(QPointF(xs + H, y0 - dmax / 2), 1,
                     QStringLiteral("Ra ") + Los.Z(QVector<QString>{"0,8", "1,6", "3,2", "6,3"}));
        Baza(QPointF(x0 + (x[0] + x[1]) / 2, y0 - d[0] / 2), QPointF(0, -1), QStringLiteral("A"));
        if (Los.Szansa(0.7))
            Ramka(QPointF(x0 + x[najw], y0 - dmax / 2 - 6 * H), Los.Od(0, 1),
                  Przecinek ? QStringLiteral("0,02") : QStringLiteral("0.02"), {QStringLiteral("A")});
    }

    // A lever: a link between two bosses lying at an angle, dimensioned
    // along and across itself, its angle to the horizontal given.
    void Dzwignia(const QRectF &c)
    {
        const double beta = Los.Z(QVector<double>{15, 20, 25, 30, 35, 40});
        const double b = beta * M_PI / 180;
        const QPointF u(std::cos(b), -std::sin(b)), n(-std::sin(b), -std::cos(b)); // along, across (up-left)
        // The longest link whose width takes 0.62 of the cell and whose height takes half of it. A
        // cell of 180 x 120 at 30 degrees allows 128.9 by width and 120 by height, so 120. The
        // angles offered keep sine and cosine well off zero.
        const double dostepna = std::min(c.width() * 0.62 / std::cos(b), c.height() * 0.5 / std::sin(b));
        const double nl = Nominal(dostepna, 1), l = nl * Skala;
        const double nrb = Nominal(std::max(l * 0.12, 4.0), 1), rb = nrb * Skala;
        const double nd = Nominal(rb * 1.1, 1), d = nd * Skala;
        const double nw = Nominal(rb * 1.3, 1), w = nw * Skala;
        // y grows downwards, so the lower boss starts half the link's rise below the middle of the
        // cell, and the link is centred in it.
        const QPointF c1(c.left() + (c.width() - l * std::cos(b)) / 2, c.top() + c.height() * 0.5 + l * std::sin(b) / 2);
        const QPointF c2 = c1 + u * l;
        // Outline: the bosses and the link's two sides tangent to the width.
        Gruba();
        P.drawEllipse(c1, rb, rb);
        P.drawEllipse(c2, rb, rb);
        // How far along the axis the link's side meets the boss circle: rb = 10 and w = 13 give
        // the root of 100 - 42.25, about 7.6. The sides start and stop there instead of running
        // into the bosses.
        const double wz = std::sqrt(std::max(0.0, rb * rb - w * w / 4));
        for (const double s : {1.0, -1.0})
            P.drawLine(c1 + u * wz + n * (s * w / 2), c2 - u * wz + n * (s * w / 2));
        P.drawEllipse(c1, d / 2, d / 2);
        P.drawEllipse(c2, d / 2, d / 2);
        Osiowa();
        P.drawLine(c1 - u * (rb + 3), c2 + u * (rb + 3));
        for (const QPointF &k : {c1, c2})
            P.drawLine(k - n * (rb + 3), k + n * (rb + 3));
        // Centre distance along the link, above it.
        Wymiar(c1, c2, n, rb + 6 + H, Liniowy(nl, false));
        // The link's width across it, halfway.
        const QPointF m = (c1 + c2) / 2 - u * (l * 0.12);
        Wymiar(m - n * (w / 2), m + n * (w / 2), u, 0, Liniowy(nw, false), Uloz(Liniowy(nw, false)).Szer);
        // Its angle to the horizontal, from the lower boss.
        {
            const double r = l * 0.55;
            const TGrupa g = Kat(beta);
            const TUlozenie ul = Uloz(g);
            const double sr = b / 2;
            // The text is centred on the bisector of the angle, half its width plus 2 mm beyond
            // the arc, and stays level.
            const QPointF gdzie = c1 + (r + 2 + ul.Szer / 2) * QPointF(std::cos(sr), -std::sin(sr));
            if (Postaw(g, gdzie, 0, true)) {
                Cienka();
                P.drawLine(c1 + QPointF(rb + 1, 0), c1 + QPointF(r + 3, 0));
                // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 30
                // degrees is 480.
                P.drawArc(QRectF(c1.x() - r, c1.y() - r, 2 * r, 2 * r), 0, int(beta * 16));
                Strzalka(c1 + QPointF(r, 0), QPointF(0, 1));
                Strzalka(c1 + u * r, QPointF(std::sin(b), std::cos(b)));
            }
        }
        // Leaders: the bores, the bosses' radius.
        const double s45 = std::sqrt(0.5);
        Odnosnik(c2 + d / 2 * QPointF(s45, s45), c2 + QPointF(rb + 6, rb + 4), true, Otwory(2, nd));
        Odnosnik(c1 + rb * QPointF(-s45, -s45), c1 + QPointF(-rb - 4, -rb - 6), false, Promien(nrb));
        if (Los.Szansa(0.6))
            Ramka(c2 + QPointF(rb + 6, rb + 6 + 1.5), 1, Przecinek ? QStringLiteral("0,05") : QStringLiteral("0.05"),
                  {QStringLiteral("A")});
        // The view's name under it: no callout.
        const QString nazwa = Los.Z(QVector<QString>{"A-A", "Widok B", "C (2:1)", "Szczegół D (5:1)"});
        const QPointF pod(c.center().x() - Szer(nazwa, H) / 2, c.bottom() - 2);
        if (Wolne(QRectF(pod.x(), pod.y() - H, Szer(nazwa, H), H)))
            Tekst(nazwa, pod, H);
    }

    void Plyta(const QRectF &c)
    {
        const double w = c.width() * Los.R(0.42, 0.52), h = c.height() * Los.R(0.4, 0.52);
        const double nw = Nominal(w, 1), nh = Nominal(h, 1);
        const double pw = nw * Skala, ph = nh * Skala;
        // The part starts a fifth of the cell in and a little more down, which leaves the left and
        // the top free for dimensions and leaders.
        const double L0 = c.left() + c.width() * 0.2, T = c.top() + c.height() * 0.22;
        const double R0 = L0 + pw, B = T + ph;
        const double nr = Los.Z(QVector<double>{3, 4, 5, 6, 8, 10});
        const double rr = std::min(nr * Skala, ph * 0.2);
        // The radius may have been held back to a fifth of the plate's height, so the printed
        // value is taken from the drawn one: 10 asked on a plate 40 mm high at scale 1 gives 8.
        const double nrr = rr / Skala;
        static const QVector<double> katy{30, 45, 60};
        const double alfa = Los.Z(katy);
        const double tg = std::tan(alfa * M_PI / 180);
        // Besides a share of the width, the cut is limited so that its depth, cx times the
        // tangent, stays near 0.3 of the plate's height before rounding.
        const double ncx = Nominal(std::min(pw * Los.R(0.18, 0.26), ph * 0.3 / tg), 1);
        const double cx = ncx * Skala, cy = cx * tg;
        Gruba();
        QPainterPath o;
        o.moveTo(L0 + rr, T);
        o.lineTo(R0 - cx, T);
        o.lineTo(R0, T + cy);
        o.lineTo(R0, B);
        o.lineTo(L0, B);
        o.lineTo(L0, T + rr);
        // From the left side clockwise to the top, which ends on the starting point and closes the
        // outline.
        o.arcTo(QRectF(L0, T, 2 * rr, 2 * rr), 180, -90);
        P.drawPath(o);
        // Holes: four small ones in the corners, a bore, two tapped holes,
        // each as large as the plate leaves room for.
        const double mn = std::min(pw, ph);
        // Picks among the listed sizes whose drawn diameter stays within the share. At scale 1
        // with mn = 70 and 0.11 the bound is 7.7, so 5.5 or 6.6; with mn = 40 it is 4.4, nothing
        // fits, and the bound itself is rounded to 4.5.
        const auto rozmiar = [&](const QVector<double> &lista, double udzial) {
            QVector<double> pasuja;
            for (double v : lista)
                if (v * Skala <= mn * udzial)
                    pasuja << v;
            return pasuja.isEmpty() ? Nominal(mn * udzial, 0.5) : Los.Z(pasuja);
        };
        const double e = Nominal(mn * 0.16, 1) * Skala;
        const double nds = rozmiar({5.5, 6.6, 9, 11, 13.5}, 0.11);
        const double ds = nds * Skala;
        const double ndc = Nominal(mn * 0.3, 1), dc = ndc * Skala;
        const double nm = rozmiar({4, 5, 6, 8, 10, 12}, 0.11);
        const double dm = nm * Skala;
        const QPointF srodek(L0 + pw / 2, T + ph / 2);
        QVector<QPointF> male{{L0 + e, T + e}, {R0 - e, T + e}, {L0 + e, B - e}, {R0 - e, B - e}};
        const double ey = e;
        {
            // The top right hole moves left until the cut leaves it wall enough.
            const double dl = std::hypot(cx, cy);
            const QPointF q = male[1] - QPointF(R0 - cx, T);
            // Distance of the hole's centre from the cut, positive on the plate's side.
            const double odl = (q.x() * -cy + q.y() * cx) / dl;
            if (odl < ds / 2 + 1.5)
                male[1].rx() -= (ds / 2 + 1.5 - odl) * dl / cy;
        }
        for (const QPointF &m : male)
            P.drawEllipse(m, ds / 2, ds / 2);
        P.drawEllipse(srodek, dc / 2, dc / 2);
        const QVector<QPointF> gwinty{{srodek.x(), T + ey}, {srodek.x(), B - e}};
        for (const QPointF &g : gwinty) {
            // A tapped hole: a full circle at 0.84 of the thread's diameter and three quarters of
            // a thin circle at the full one. The heavy pen is put back for the next hole's circle.
            P.drawEllipse(g, dm * 0.42, dm * 0.42);
            Cienka();
            P.drawArc(QRectF(g.x() - dm / 2, g.y() - dm / 2, dm, dm), 0, 270 * 16);
            Gruba();
        }
        Osiowa();
        for (const QPointF &m : male + gwinty + QVector<QPointF>{srodek}) {
            const double r = (m == srodek ? dc : ds) / 2 + 2;
            P.drawLine(m - QPointF(r, 0), m + QPointF(r, 0));
            P.drawLine(m - QPointF(0, r), m + QPointF(0, r));
        }
        // Sizes: width and hole spacing under the plate, height and spacing left of it.
        const double nrozx = Nominal(male[3].x() - male[2].x(), 0.5);
        // Spacings are read off the bottom pair and the left pair; the top right hole, which may
        // have been moved, is in neither.
        const double nrozy = Nominal(male[2].y() - male[0].y(), 0.5);
        Wymiar(QPointF(L0, B), QPointF(R0, B), QPointF(0, 1), 8 + 2.2 * H, Liniowy(nw, false));
        Wymiar(male[2], male[3], QPointF(0, 1), B - male[2].y() + 7, Liniowy(nrozx, false));
        Wymiar(QPointF(L0, B), QPointF(L0, T + rr), QPointF(-1, 0), 8 + 2.2 * H, Liniowy(nh, false));
        Wymiar(male[2], male[0], QPointF(-1, 0), male[0].x() - L0 + 7, Liniowy(nrozy, false));
        Wymiar(QPointF(L0, T + rr), QPointF(srodek.x(), srodek.y() - dc / 2 - 2), QPointF(0, -1),
               srodek.y() - T + 6 + dc / 2, Liniowy(Nominal(pw / 2, 0.5), false));
        // The cut corner: its edge dimensioned along itself, and its angle.
        {
            const QPointF a(R0 - cx, T), b(R0, T + cy);
            const double dl = std::hypot(cx, cy);
            // Unit vector square to the cut, pointing up and right, away from the plate.
            const QPointF n(cy / dl, -cx / dl);
            Wymiar(a, b, n, 7, Liniowy(Nominal(dl, 0.5), false));
            // At least 10 mm, so that a small cut still gets a legible arc.
            const double r = std::max(cx * 0.7, 10.0);
            const QPointF k0 = a + QPointF(r, 0);
            const QPointF k1 = a + r * QPointF(std::cos(alfa * M_PI / 180), std::sin(alfa * M_PI / 180));
            const TGrupa g = Kat(alfa);
            const double sr = alfa / 2 * M_PI / 180;
            const TUlozenie u = Uloz(g);
            const QPointF gdzie = a + (r + 2 + u.Szer / 2) * QPointF(std::cos(sr), std::sin(sr));
            if (Postaw(g, gdzie, 0, true)) {
                Cienka();
                P.drawLine(a, a + QPointF(r + 3, 0));
                // A negative span runs clockwise on the sheet, down from the extended top edge to
                // the cut: 45 degrees is -720.
                P.drawArc(QRectF(a.x() - r, a.y() - r, 2 * r, 2 * r), 0, int(-alfa * 16));
                Strzalka(k0, QPointF(0, -1));
                Strzalka(k1, QPointF(std::sin(alfa * M_PI / 180), -std::cos(alfa * M_PI / 180)) * -1);
            }
        }
        Chropowatosc(QPointF(L0 + pw * 0.3, T), 1,
                     QStringLiteral("Ra ") + Los.Z(QVector<QString>{"1,6", "3,2", "6,3", "12,5"}));
        // Leaders: the corner radius, the holes, the bore, the tapped holes.
        const double s45 = std::sqrt(0.5);
        {
            const QPointF luk = QPointF(L0 + rr, T + rr) + rr * QPointF(-s45, -s45);
            Odnosnik(luk, luk + QPointF(-6, -6), false, Promien(nrr));
        }
        {
            const QPointF g = male[3] + ds / 2 * QPointF(s45, s45);
            Odnosnik(g, QPointF(R0 + 5, B - e + 9), true, Otwory(4, nds));
        }
        {
            const QPointF g = srodek + dc / 2 * QPointF(s45, -s45);
            // The knee goes up as far as it goes right, a leader at 45 degrees, to 5 mm past the
            // plate.
            const QPointF kolano(std::max(R0 + 5, g.x() + 4), g.y() - (R0 + 5 - g.x()));
            const TGrupa gr = Liniowy(ndc, true);
            // The chance is drawn only when the leader was placed. What follows in the random
            // sequence therefore depends on text widths, and so on the fonts installed.
            if (Odnosnik(g, kolano, true, gr) && Los.Szansa(0.6))
                Ramka(kolano + QPointF(1, 1.5), 2, Sredn() + (Przecinek ? QStringLiteral("0,1") : QStringLiteral("0.1")),
                      {QStringLiteral("A"), QStringLiteral("B")});
        }
        {
            const QPointF g = gwinty[0] + dm / 2 * QPointF(-s45, -s45);
            // One callout speaks for both tapped holes, through its quantity of 2.
            Odnosnik(g, QPointF(g.x() - 8, T - 10), false, Gwint(nm, 2));
        }
    }
};

// Kolumn and Wierszy divide the frame into zones; WidokowX and WidokowY are the grid of views.
struct TFormat { QPageSize::PageSizeId Id; bool Poziomo; int Kolumn, Wierszy, WidokowX, WidokowY; double H; };

TFormat Format(const QString &f)
{
    // A name other than A4 and A1 gets the A3 layout.
    if (f == QLatin1String("A4"))
        return {QPageSize::A4, false, 4, 6, 1, 3, 3.5};
    if (f == QLatin1String("A1"))
        return {QPageSize::A1, true, 16, 12, 3, 2, 5};
    return {QPageSize::A3, true, 8, 6, 2, 2, 3.5};
}

// The family as installed (fontconfig may add a foundry: "Nimbus Sans
// Narrow [urw]"), else DejaVu Sans.
QString DostepnaRodzina(const QString &r)
{
    // Falling back changes the text widths and with them which callouts find room, so a seed gives
    // the same sheet only where the same fonts are found.
    for (const QString &f : QFontDatabase::families())
        if (f == r || f.startsWith(r + QStringLiteral(" [")))
            return f;
    return QStringLiteral("DejaVu Sans");
}

} // namespace

bool GenerujRysunek(const QString &format, quint32 ziarno, const QString &sciezkaPdf, TEtykietyRysunku &etykiety,
                    QString *blad)
{
    const TFormat f = Format(format);
    // The digit of the format takes part, so one seed gives unrelated sheets in A3 and A4. The
    // name needs at least two characters. The product wraps at 32 bits, which is harmless for a
    // seed.
    TLos los(ziarno * 2654435761u + quint32(format.at(1).unicode()) * 7919u);
    QPdfWriter w(sciezkaPdf);
    w.setResolution(int(ROZDZIELCZOSC));
    w.setPageSize(QPageSize(f.Id));
    w.setPageOrientation(f.Poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Without margins the painter's origin is the corner of the paper, which the fractions in the
    // labels count from.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setCreator(QStringLiteral("MERVO rysunki testowe"));
    QSizeF mm = QPageSize(f.Id).size(QPageSize::Millimeter);
    // QPageSize gives the upright size, whatever orientation the writer has.
    if (f.Poziomo)
        mm.transpose();
    QPainter p;
    // Nothing has been written to `etykiety` yet, so a failure leaves the caller's labels alone.
    if (!p.begin(&w)) {
        if (blad)
            *blad = QStringLiteral("cannot write ") + sciezkaPdf;
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // From here on one unit is a millimetre.
    p.scale(ROZDZIELCZOSC / 25.4, ROZDZIELCZOSC / 25.4);

    static const QVector<QString> rodziny{"DejaVu Sans", "Liberation Sans", "Nimbus Sans Narrow", "DejaVu Sans Condensed"};
    const QString rodzina = DostepnaRodzina(los.Z(rodziny));
    static const QVector<QString> ogolne{"Tolerancje ogólne wg ISO 2768-m", "Tolerancje ogólne wg ISO 2768-mK",
                                        "Tolerancje ogólne wg PN-EN 22768-f", "ISO 2768-c", ""};
    const QString tolOgolne = los.Z(ogolne);
    QChar klasa;
    if (!tolOgolne.isEmpty()) {
        // Finds the class in both "ISO 2768-mK" and "PN-EN 22768-f": the letter right after the
        // dash, so m and f. The K of mK is not read.
        const int i = tolOgolne.indexOf(QLatin1String("768-"));
        klasa = tolOgolne.at(i + 4);
    }
    const QVector<QPair<QString, double>> skale = format == QLatin1String("A1")
        ? QVector<QPair<QString, double>>{{"1:1", 1}, {"1:2", 0.5}}
        : QVector<QPair<QString, double>>{{"1:1", 1}, {"2:1", 2}, {"1:2", 0.5}};
    const auto skala = los.Z(skale);
    // The repeated 3.5 makes it twice as likely as 2.5 on the smaller sheets.
    const double h = f.H == 5 ? los.Z(QVector<double>{3.5, 5}) : los.Z(QVector<double>{2.5, 3.5, 3.5});
    TArkusz a(w, p, los, rodzina, h, skala.second, los.Szansa(0.85), klasa);
    // The labels are fractions of this size, so it has to be there before the first view.
    a.Arkusz = mm;

    // Frame, zones.
    const QRectF rama(20, 10, mm.width() - 30, mm.height() - 20);
    a.Gruba();
    p.setPen(QPen(Qt::black, 0.7));
    p.drawRect(rama);
    a.Cienka();
    const double hs = 3.5;
    for (int i = 0; i < f.Kolumn; ++i) {
        const double x0 = rama.left() + rama.width() * i / f.Kolumn, x1 = rama.left() + rama.width() * (i + 1) / f.Kolumn;
        if (i > 0) {
            p.drawLine(QPointF(x0, rama.top()), QPointF(x0, rama.top() - 5));
            p.drawLine(QPointF(x0, rama.bottom()), QPointF(x0, rama.bottom() + 5));
        }
        const QString t = QString::number(i + 1);
        a.Napis(t, QPointF((x0 + x1) / 2 - a.Szer(t, hs) / 2, rama.top() - 3.2), hs);
        a.Napis(t, QPointF((x0 + x1) / 2 - a.Szer(t, hs) / 2, rama.bottom() + 3.2 + hs), hs);
    }
    for (int i = 0; i < f.Wierszy; ++i) {
        const double y0 = rama.top() + rama.height() * i / f.Wierszy, y1 = rama.top() + rama.height() * (i + 1) / f.Wierszy;
        if (i > 0) {
            p.drawLine(QPointF(rama.left(), y0), QPointF(rama.left() - 5, y0));
            p.drawLine(QPointF(rama.right(), y0), QPointF(rama.right() + 5, y0));
        }
        const QString t(QChar('A' + i));
        a.Napis(t, QPointF(rama.left() - 5 - a.Szer(t, hs) / 2, (y0 + y1) / 2 + hs / 2), hs);
        a.Napis(t, QPointF(rama.right() + 5 - a.Szer(t, hs) / 2, (y0 + y1) / 2 + hs / 2), hs);
    }

    // Title block.
    const QRectF tab(rama.right() - 180, rama.bottom() - 40, 180, 40);
    static const QVector<QString> nazwy{"Wałek pośredni", "Płyta mocująca", "Tuleja łożyskowa", "Korpus przekładni",
                                       "Wspornik silnika", "Pokrywa czołowa"};
    static const QVector<QString> ludzie{"J. Kowalski", "A. Nowak", "M. Wiśniewska", "P. Zieliński"};
    struct TPole { double x, y, w, hh; QString Nazwa, Wartosc; double H; };
    const QString nr = QStringLiteral("MRV-%1-%2").arg(los.Od(100, 9999), 4, 10, QLatin1Char('0')).arg(los.Od(1, 40), 2, 10, QLatin1Char('0'));
    // Drawn from the seed rather than read from the clock, so the sheet can be repeated; days stop
    // at 28 to be valid in any month.
    const QString data = QStringLiteral("2026-%1-%2").arg(los.Od(1, 12), 2, 10, QLatin1Char('0')).arg(los.Od(1, 28), 2, 10, QLatin1Char('0'));
    const QString masa = QStringLiteral("%1 kg").arg(QString::number(los.Od(5, 4800) / 100.0, 'f', 2).replace('.', ','));
    // The draws inside these braces run from left to right, so moving a row that draws changes the
    // values of a seed.
    const QVector<TPole> pola{
        {0, 0, 50, 10, "Narysował", los.Z(ludzie), 2.5},
        {0, 10, 50, 10, "Sprawdził", los.Z(ludzie), 2.5},
        {0, 20, 50, 10, "Data", data, 2.5},
        {0, 30, 50, 10, "Masa", masa, 2.5},
        {50, 0, 30, 10, "Skala", skala.first, 3.5},
        {50, 10, 30, 10, "Format", format, 3.5},
        {50, 20, 30, 10, "Arkusz", "1/1", 3.5},
        {50, 30, 30, 10, "Materiał", los.Z(QVector<QString>{"C45", "S355J2", "42CrMo4", "EN AW-6082"}), 2.5},
        {80, 0, 100, 20, "Nazwa", los.Z(nazwy), 5},
        {80, 20, 100, 10, "Nr rysunku", nr, 3.5},
        {80, 30, 100, 10, "", tolOgolne.isEmpty() ? QStringLiteral("MERVO Sp. z o.o.") : tolOgolne, 2.5},
    };
    p.setPen(QPen(Qt::black, 0.5));
    p.drawRect(tab);
    a.Cienka();
    for (const TPole &q : pola) {
        const QRectF r(tab.left() + q.x, tab.top() + q.y, q.w, q.hh);
        p.drawRect(r);
        if (!q.Nazwa.isEmpty())
            a.Napis(q.Nazwa, r.topLeft() + QPointF(1, 2.6), 1.8);
        // Centres the text in its cell and sets it 1.2 mm lower where a caption stands above it.
        a.Napis(q.Wartosc, QPointF(r.left() + 2, r.bottom() - (q.hh - q.H) / 2 + (q.Nazwa.isEmpty() ? 0 : 1.2)), q.H);
    }
    a.Zajete << tab.adjusted(-2, -2, 0, 0);

    // Notes left of the title block, or above it on a narrow sheet.
    static const QVector<QString> uwagi{"Krawędzie ostre stępić.", "Hartować indukcyjnie 50...55 HRC.",
                                       "Powierzchnie bez oznaczeń Ra 6,3.", "Cechować numerem rysunku.",
                                       "Zabezpieczyć antykorozyjnie."};
    QStringList tekstUwag{QStringLiteral("Uwagi:")};
    // Neighbouring entries from a start that depends on the seed: two to four out of five, so no
    // note comes twice.
    for (int i = 0, n = los.Od(2, 4); i < n; ++i)
        tekstUwag << QStringLiteral("%1. %2").arg(i + 1).arg(uwagi[(int(ziarno) + i) % uwagi.size()]);
    const double hu = 2.5, wu = 95;
    // On an A4 the frame is 180 mm wide and nothing is left beside the title block, so the notes
    // go above it; an A3 leaves 210 mm.
    const bool obok = rama.width() - 180 >= wu + 10;
    const QPointF lu = obok ? QPointF(tab.left() - wu - 5, tab.top() + 4)
                            : QPointF(tab.left() + 2, tab.top() - (tekstUwag.size()) * hu * 1.7 - 3);
    for (int i = 0; i < tekstUwag.size(); ++i)
        a.Tekst(tekstUwag[i], lu + QPointF(0, hu + i * hu * 1.7), hu);

    // Views in a grid over the rest.
    const double dolObszaru = obok ? tab.top() : lu.y() - 3;
    // Ends above the title block, or above the notes where they stand over it, across the whole
    // width. The views below cannot place a callout until this is set.
    a.Obszar = QRectF(rama.left() + 2, rama.top() + 2, rama.width() - 4, dolObszaru - rama.top() - 4);
    const QRectF widoki(rama.left() + 4, rama.top() + 4, rama.width() - 8, dolObszaru - rama.top() - 8);
    const bool plytaPierwsza = los.Szansa(0.5);
    // A lever in one cell of a larger sheet (an A4 needs its room for more callouts).
    const int dzwignia = f.WidokowX > 1 ? los.Od(0, f.WidokowX * f.WidokowY - 1) : -1;
    for (int j = 0; j < f.WidokowY; ++j)
        for (int i = 0; i < f.WidokowX; ++i) {
            const QRectF c(widoki.left() + widoki.width() * i / f.WidokowX, widoki.top() + widoki.height() * j / f.WidokowY,
                           widoki.width() / f.WidokowX, widoki.height() / f.WidokowY);
            // Plates and shafts alternate like a chessboard, and the draw above decides which
            // comes first. The lever replaces whatever its cell would have held.
            const bool plyta = ((i + j) % 2 == 0) == plytaPierwsza;
            if (j * f.WidokowX + i == dzwignia)
                a.Dzwignia(c);
            else if (plyta)
                a.Plyta(c);
            else
                a.Walek(c);
        }
    // Completes the PDF while the writer is still alive; the labels are handed over after it.
    p.end();

    // Clears what an earlier drawing may have left in the caller's struct.
    etykiety = TEtykietyRysunku();
    etykiety.Format = format;
    etykiety.SzerokoscMm = mm.width();
    etykiety.WysokoscMm = mm.height();
    if (!klasa.isNull())
        etykiety.Ogolne = QStringLiteral("2768-") + klasa;
    etykiety.Wymiary = a.Wymiary;
    return true;
}
