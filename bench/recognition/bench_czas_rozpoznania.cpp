// Time to read the dimensions of an A3 sheet with a text layer: loading the
// PDF, poppler's words, grouping and parsing, as `mervo-dane wymiary` does.
// The sheet: a frame with zone marks, a title block, notes and N callouts
// of every form (a third vertical, a tenth on a slant, some stacked), each
// with its dimension line, over 20 000 lines of the part; the scores compare
// the proposals with the callouts drawn. `bench_czas_rozpoznania [callouts]`: tried in 400 cells by default.
// MERVO_BENCH_SMOKE=1: a couple of iterations only.
#include "common/Mediana.h"
#include "recognition/RozpoznawanieWymiarow.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Stands for "no limits" in FORMY. The scoring compares it with ==, so it has to be passed on
// unchanged.
constexpr double BRAK = -1e9;

// A form, what it reads as under ISO 2768-m, and whether deviations may stand beside it.
struct TForma {
    // The text goes on the sheet as it stands; the numbers beside it are the expected reading, in
    // mm or degrees. For "45" the general tolerance of ±0,3 gives 44.7 to 45.3.
    QString Tekst;
    double Nominal, Dolna, Gorna;
    bool Pietrowe;
};
// Callout i takes form i % 16, so the forms take turns over the grid and the order of this table
// decides which form gets which angle.
const std::vector<TForma> FORMY = {
    {"Ø20 H7", 20, 20, 20.021, false},   {"45", 45, 44.7, 45.3, true},        {"120,5", 120.5, 120, 121, true},
    {"45 ±0,1", 45, 44.9, 45.1, false},  {"R5", 5, 4.5, 5.5, false},          {"M8", 8, BRAK, BRAK, false},
    {"2x M8", 8, BRAK, BRAK, false},     {"4× Ø6,6", 6.6, 6.4, 6.8, false},   {"30°", 30, BRAK, BRAK, false},
    {"1x45°", 1, 0.8, 1.2, false},       {"Ø12", 12, 11.8, 12.2, true},       {"M10x1,25", 10, BRAK, BRAK, false},
    {"80", 80, 79.7, 80.3, true},        {"Ø35 h9", 35, 34.938, 35, false},   {"45° ±0°30'", 45, 44.5, 45.5, false},
    {"160", 160, 159.5, 160.5, true},
};

// What the scoring expects of one callout: where its ink is centred and the values it should read
// as.
struct TNarysowany {
    QPointF Srodek; // fractions of the sheet
    double Nominal, Dolna, Gorna;
};

std::vector<TNarysowany> Rysuj(const QString &plik, int wymiarow)
{
    // Holds only callouts really put on the sheet, so it can be shorter than the number asked for.
    std::vector<TNarysowany> narysowane;
    QPdfWriter w(plik);
    w.setPageSize(QPageSize(QPageSize::A3));
    w.setPageOrientation(QPageLayout::Landscape);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dpi one unit is one PDF point, so the offsets and pixel sizes below are points. The
    // page set-up stands before the painter, which takes its size from it.
    w.setResolution(72);
    QPainter p(&w);
    const double W = w.width(), H = w.height();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    QFont maly = f;
    maly.setPixelSize(6);
    p.setFont(f);
    p.drawRect(QRectF(28, 14, W - 42, H - 28));
    // The part's own lines: text extraction still reads past every one of them.
    QRandomGenerator geometria(7);
    for (int i = 0; i < 20000; ++i) {
        // Lines start inside the frame and run up to 20 points each way. They have a generator of
        // their own, so changing their number leaves the angles of the callouts as they were.
        const QPointF a(30 + geometria.bounded(W - 60), 16 + geometria.bounded(H - 32));
        p.drawLine(a, a + QPointF(geometria.bounded(40.0) - 20, geometria.bounded(40.0) - 20));
    }
    // Zone marks sit outside the frame: 1 to 8 along the top, A to H down the left side. They are
    // text a reader should not take for dimensions.
    for (int i = 0; i < 8; ++i) {
        p.drawText(QPointF(28 + (i + 0.5) * (W - 42) / 8, 11), QString::number(i + 1));
        p.drawText(QPointF(4, 14 + (i + 0.5) * (H - 28) / 8), QString(QChar('A' + i)));
    }
    const QStringList tabliczka = {"Nazwa", "Wałek", "Nr", "RYS-2027-041", "Skala", "1:1", "Masa", "0,82 kg",
                                   "Arkusz", "1/1", "Data", "2027-01-03", "Materiał", "C45", "Rysował", "J. Nowak"};
    for (int i = 0; i < tabliczka.size(); ++i)
        p.drawText(QPointF(W - 330 + (i % 4) * 80, H - 90 + (i / 4) * 18), tabliczka[i]);
    // These notes carry numbers that are not callouts, and the first names the general tolerance
    // class that the limits of plain forms such as "45" rest on.
    p.drawText(QPointF(40, H - 60), QStringLiteral("Tolerancje ogólne wg ISO 2768-mK"));
    p.drawText(QPointF(40, H - 45), QStringLiteral("Krawędzie stępić 0,5x45°, nie oznaczone promienie R1"));
    p.drawText(QPointF(40, H - 30), QStringLiteral("Chropowatość powierzchni Ra 3,2 o ile nie podano inaczej"));
    // Callouts in cells of a grid above the notes; one whose box would touch
    // another's is left out, as no drawing prints callouts over each other.
    const int kolumn = 15, wierszy = std::max(1, (wymiarow + kolumn - 1) / kolumn);
    // Rows are rounded up, so 400 callouts in 15 columns make 27 rows. More callouts squeeze the
    // rows, and more of them are then left out for touching.
    const double kx = (W - 120) / kolumn, ky = (H - 150) / wierszy;
    QRandomGenerator los(41);
    std::vector<QPolygonF> zajete;
    for (int i = 0; i < wymiarow; ++i) {
        const TForma &forma = FORMY[i % FORMY.size()];
        // The slant is tested first: i = 9 and i = 29 are slanted by 15 to 74 degrees either way,
        // though 29 % 3 is 2. Of the others, i = 2, 5 and 8 stand upright and the rest lie flat.
        const double kat = i % 10 == 9 ? (los.bounded(2) ? 1 : -1) * (15 + los.bounded(60)) : i % 3 == 2 ? 90 : 0;
        // Upright callouts move half a cell to the right, away from the start of the flat text
        // above and below them.
        const QPointF gdzie(60 + (i % kolumn) * kx + (kat == 90 ? kx / 2 : 0), 40 + (i / kolumn + 0.7) * ky);
        QTransform m;
        m.translate(gdzie.x(), gdzie.y());
        // Qt turns clockwise for positive angles with y pointing down, so the minus makes an
        // upright callout read from bottom to top.
        m.rotate(-kat);
        // The room a callout needs, turned with it: from 4 points before the text to 30 past its
        // end, which leaves space for stacked deviations whether or not they are drawn.
        const QPolygonF obrys = m.map(QPolygonF(QRectF(-4, -12, 12 + QFontMetricsF(f, &w).horizontalAdvance(forma.Tekst) + 22, 17)));
        if (std::any_of(zajete.begin(), zajete.end(),
                        [&](const QPolygonF &z) { return !z.intersected(obrys).isEmpty(); }))
            continue;
        zajete.push_back(obrys);
        p.save();
        p.setTransform(m);
        // From here on coordinates are the callout's own, with the text starting at (0, 0): the
        // dimension line runs under it with a tick at each end.
        p.drawLine(QPointF(-30, 3), QPointF(70, 3));
        p.drawLine(QPointF(-30, -8), QPointF(-30, 8));
        p.drawLine(QPointF(70, -8), QPointF(70, 8));
        p.setFont(f);
        p.drawText(QPointF(0, 0), forma.Tekst);
        QRectF r = QFontMetricsF(f, &w).tightBoundingRect(forma.Tekst);
        TNarysowany n{{}, forma.Nominal, forma.Dolna, forma.Gorna};
        // Stacked deviations replace the general tolerance. Callout 1 is "45" lying flat, so it is
        // expected as 44.8 to 45.1 and not as 44.7 to 45.3.
        if (forma.Pietrowe && i % 4 == 1 && kat == 0) {
            const double x = QFontMetricsF(f, &w).horizontalAdvance(forma.Tekst) + 1;
            p.setFont(maly);
            p.drawText(QPointF(x, -5), QStringLiteral("+0,1"));
            p.drawText(QPointF(x, 1.5), QStringLiteral("-0,2"));
            const QFontMetricsF m(maly, &w);
            // The deviations widen the box, which moves the centre that a proposal for the whole
            // callout is measured from.
            r = r.united(m.tightBoundingRect(QStringLiteral("+0,1")).translated(x, -5))
                    .united(m.tightBoundingRect(QStringLiteral("-0,2")).translated(x, 1.5));
            n.Dolna = n.Nominal - 0.2;
            n.Gorna = n.Nominal + 0.1;
        }
        // Has to be mapped before restore() drops the callout's transform; after it the centre
        // would land near the sheet's corner.
        const QPointF c = p.transform().map(r.center());
        n.Srodek = QPointF(c.x() / W, c.y() / H);
        narysowane.push_back(n);
        p.restore();
    }
    // The painter and the writer end as they go out of scope, which completes the PDF before the
    // caller reads it.
    return narysowane;
}

// Limits such as 45 - 0.2 are computed, so they are compared with a small margin.
bool Rowne(double a, double b) { return std::fabs(a - b) < 1e-6; }
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool dym = qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE") == 1;
    // Text that is not a number gives 0 from atoi and is raised to 1, so at least one callout is
    // drawn and the percentages below never divide by zero.
    const int wymiarow = argc > 1 ? std::max(1, atoi(argv[1])) : 400;
    const int iteracje = dym ? 2 : 11;
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    const QString plik = temp.filePath(QStringLiteral("a3.pdf"));
    const std::vector<TNarysowany> narysowane = Rysuj(plik, wymiarow);

    std::vector<double> calosc, slowa;
    TWynikRozpoznania w;
    size_t ileSlow = 0;
    for (int i = 0; i < iteracje; ++i) {
        QElapsedTimer t;
        t.start();
        // The words alone are timed first, then the whole recognition from the file again, so the
        // second figure stands by itself and is not to be added to the first.
        const TWynikSlow s = SlowaZPdf(plik, 0);
        slowa.push_back(t.nsecsElapsed() / 1e6);
        ileSlow = s.Strona.Slowa.size();
        t.restart();
        w = RozpoznajWymiary(plik, 0);
        calosc.push_back(t.nsecsElapsed() / 1e6);
        // Checked after the clock is read; a failed run ends the benchmark, since its time would
        // say nothing.
        if (w.Stan != TStanRozpoznania::Gotowe) {
            std::fprintf(stderr, "%s\n", w.Opis.toLocal8Bit().constData());
            return 1;
        }
    }
    std::printf("Arkusz A3 z warstwą tekstową: %zu wymiarów narysowanych, %zu słów; %d iteracji\n", narysowane.size(), ileSlow,
                iteracje);
    std::printf("słowa (poppler):            %8.1f ms (mediana)\n", Mediana(slowa));
    std::printf("rozpoznanie całe:           %8.1f ms (mediana, cel ≤ 1000 ms)\n", Mediana(calosc));
    // Scores against what was drawn: a proposal within 1,5 % of the sheet of a callout's centre finds it.
    // MERVO_BENCH_BLEDY=1 names every miss.
    const bool bledy = qEnvironmentVariableIntValue("MERVO_BENCH_BLEDY") == 1;
    int znalezione = 0, nominalne = 0, granice = 0;
    std::vector<bool> uzyta(w.Wymiary.Wymiary.size(), false);
    for (size_t i = 0; i < narysowane.size(); ++i) {
        const TNarysowany &n = narysowane[i];
        bool jest = false;
        for (size_t j = 0; j < w.Wymiary.Wymiary.size(); ++j) {
            const TWymiarNaRysunku &d = w.Wymiary.Wymiary[j];
            // Takes the first free proposal within reach. The distance is in fractions, so on A3
            // the reach is 6.3 mm across but about 4.5 mm down.
            if (uzyta[j] || std::hypot(d.Srodek.x() - n.Srodek.x(), d.Srodek.y() - n.Srodek.y()) > 0.015)
                continue;
            uzyta[j] = true;
            ++znalezione;
            nominalne += Rowne(d.Wymiar.Nominal, n.Nominal);
            // A form without limits, such as "M8", is right only when the proposal has none
            // either; otherwise both limits have to match.
            const bool dobre = n.Dolna == BRAK
                ? !d.Wymiar.SaGranice
                : d.Wymiar.SaGranice && Rowne(d.Wymiar.Dolna, n.Dolna) && Rowne(d.Wymiar.Gorna, n.Gorna);
            granice += dobre;
            if (bledy && (!dobre || !Rowne(d.Wymiar.Nominal, n.Nominal)))
                std::printf("  źle: %s (narysowano %s)\n", qPrintable(d.Wymiar.Tekst), qPrintable(FORMY[i % FORMY.size()].Tekst));
            jest = true;
            break;
        }
        if (bledy && !jest)
            std::printf("  brak: %s w %.3f %.3f\n", qPrintable(FORMY[i % FORMY.size()].Tekst), n.Srodek.x(), n.Srodek.y());
    }
    for (size_t j = 0; bledy && j < uzyta.size(); ++j)
        if (!uzyta[j])
            std::printf("  fałszywa: %s w %.3f %.3f\n", qPrintable(w.Wymiary.Wymiary[j].Wymiar.Tekst),
                        w.Wymiary.Wymiary[j].Srodek.x(), w.Wymiary.Wymiary[j].Srodek.y());
    // Proposals that no drawn callout took.
    const int falszywe = int(std::count(uzyta.begin(), uzyta.end(), false));
    // Found is a share of the callouts drawn; nominal and limits are shares of those found, so a
    // missed callout lowers only the first figure.
    std::printf("znalezione: %.1f %% (%d z %zu); nominał dobry: %.1f %%; obie granice dobre: %.1f %%; fałszywe "
                "propozycje: %d z %zu\n",
                100.0 * znalezione / narysowane.size(), znalezione, narysowane.size(),
                znalezione ? 100.0 * nominalne / znalezione : 0.0, znalezione ? 100.0 * granice / znalezione : 0.0,
                falszywe, w.Wymiary.Wymiary.size());
    std::printf("nie do suwmiarki: %zu; tolerancje ogólne: %s\n", w.Wymiary.NieDoSuwmiarki.size(),
                w.Wymiary.KlasaOgolna.isNull() ? "brak" : qPrintable(QString(w.Wymiary.KlasaOgolna)));
    // Fails only when nothing at all was read. Slow times and poor scores are printed but do not
    // change the exit code.
    return w.Wymiary.Wymiary.empty() ? 1 : 0;
}
