// Proposals matched to the labels of a drawing and the figures they give.
#include "Etykiety.h"
#include "OcenaRozpoznania.h"

#include <QtTest>

#include <functional>

namespace {

// Only the arguments given here are set; other fields, such as the fit and count that json()
// checks, keep their defaults. An empty limit means the callout states none. The text is a QString
// since it holds signs such as Ø, while the kind goes through QLatin1String and has to stay plain
// ASCII.
TWymiarRysunku W(double x, double y, const QString &tekst, const char *rodzaj, double nominal,
                 std::optional<double> dolna, std::optional<double> gorna)
{
    TWymiarRysunku w;
    w.X = x;
    w.Y = y;
    w.Tekst = tekst;
    w.Rodzaj = QLatin1String(rodzaj);
    w.Nominal = nominal;
    w.Dolna = dolna;
    w.Gorna = gorna;
    return w;
}

// An A3 sheet (420 × 297 mm: reach 2 % of 514,4 = 10,29 mm) with five
// callouts far apart and two 5 mm apart.
TEtykietyRysunku Etykiety()
{
    TEtykietyRysunku e;
    e.Format = QStringLiteral("A3");
    e.SzerokoscMm = 420;
    e.WysokoscMm = 297;
    e.Ogolne = QStringLiteral("2768-m");
    // The order is relied on: the rows of ocena_data() change callouts by index, so [0] must stay
    // the Ø20 H7, [1] the plain 45, [4] the limit dimension, [5] and [6] the close pair. Add new
    // callouts at the end, and raise the sevens in the expected counts with them.
    e.Wymiary = {
        W(0.20, 0.20, QStringLiteral("Ø20 H7"), "diameter", 20, 20, 20.021),
        W(0.50, 0.20, QStringLiteral("45"), "linear", 45, 44.7, 45.3),
        W(0.80, 0.20, QStringLiteral("R5"), "radius", 5, 4.5, 5.5),
        W(0.20, 0.60, QStringLiteral("M10x1,25"), "thread", 10, std::nullopt, std::nullopt),
        W(0.50, 0.60, QStringLiteral("45,1 44,9"), "limits", 45, 44.9, 45.1),
        W(0.80, 0.60, QStringLiteral("30°"), "angle", 30, std::nullopt, std::nullopt),
        W(0.80 + 5.0 / 420, 0.60, QStringLiteral("1x45°"), "chamfer", 1, 0.8, 1.2),
    };
    return e;
}

using TZmiana = std::function<void(QVector<TWymiarRysunku> &)>;

} // namespace

// Lets a std::function travel through a test column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TZmiana)

class TestOcenaRozpoznania : public QObject {
    Q_OBJECT
private slots:
    void ocena_data();
    void ocena();
    void obrot_data();
    void obrot();
    void json();
};

// Each row holds a change made to a perfect copy of the labels, then the counts expected after it:
// found, right nominal, right limits, right kind, false.
void TestOcenaRozpoznania::ocena_data()
{
    QTest::addColumn<TZmiana>("zmiana");
    QTest::addColumn<int>("znalezione");
    QTest::addColumn<int>("nominal");
    QTest::addColumn<int>("granice");
    QTest::addColumn<int>("rodzaj");
    QTest::addColumn<int>("falszywe");

    // Limits score 7 although the thread and the angle have none: missing on both sides counts as
    // agreement.
    QTest::newRow("the labels themselves") << TZmiana([](auto &) {}) << 7 << 7 << 7 << 7 << 0;
    QTest::newRow("nothing proposed") << TZmiana([](auto &p) { p.clear(); }) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("one left out") << TZmiana([](auto &p) { p.removeAt(1); }) << 6 << 6 << 6 << 6 << 0;
    // Reach is measured in millimetres: on a landscape sheet a fraction of
    // the height is shorter than the same fraction of the width.
    QTest::newRow("9,5 mm down: found") << TZmiana([](auto &p) { p[1].Y += 0.032; }) << 7 << 7 << 7 << 7 << 0;
    // 0.026 × 420 = 10,92 mm is past the reach of 10,29 mm, so one shifted callout costs twice:
    // its label is missed and the proposal is false.
    QTest::newRow("10,9 mm right: missed and false") << TZmiana([](auto &p) { p[1].X += 0.026; })
                                                     << 6 << 6 << 6 << 6 << 1;
    // The distance is the straight line: √(7,2² + 7,1²) = 10,11 mm is within reach, though the two
    // shifts add up to 14,3 mm.
    QTest::newRow("10,1 mm aslant: found")
        << TZmiana([](auto &p) { p[1].X += 7.2 / 420; p[1].Y += 7.1 / 297; }) << 7 << 7 << 7 << 7 << 0;
    // A wrong nominal does not undo the match; only its own figure drops.
    QTest::newRow("207 read for 20 H7") << TZmiana([](auto &p) { p[0].Nominal = 207; }) << 7 << 6 << 7 << 7 << 0;
    QTest::newRow("a limit off by 0,001") << TZmiana([](auto &p) { *p[0].Gorna += 0.001; }) << 7 << 7 << 6 << 7 << 0;
    // 19,9996 still passes for 20, while the row above fails at 0,001: the tolerance on limits
    // lies between the two.
    QTest::newRow("a limit off by 0,0004") << TZmiana([](auto &p) { *p[0].Dolna -= 0.0004; }) << 7 << 7 << 7 << 7 << 0;
    QTest::newRow("a limit missing") << TZmiana([](auto &p) { p[1].Dolna.reset(); }) << 7 << 7 << 6 << 7 << 0;
    QTest::newRow("limits where none apply") << TZmiana([](auto &p) { p[5].Dolna = 29; p[5].Gorna = 31; })
                                             << 7 << 7 << 6 << 7 << 0;
    QTest::newRow("wrong kind, still found") << TZmiana([](auto &p) { p[2].Rodzaj = QStringLiteral("linear"); })
                                             << 7 << 7 << 7 << 6 << 0;
    // The nearest labels are some 87 mm away, so the extra proposal finds no partner.
    QTest::newRow("roughness proposed")
        << TZmiana([](auto &p) { p << W(0.35, 0.40, QStringLiteral("Ra 1,6"), "linear", 1.6, {}, {}); })
        << 7 << 7 << 7 << 7 << 1;
    // The copy lies 0,84 mm from its twin and well within reach, but a label takes one proposal
    // only, so the second is false.
    QTest::newRow("one callout proposed twice") << TZmiana([](auto &p) { p << p[3]; p.back().X += 0.002; })
                                                << 7 << 7 << 7 << 7 << 1;
    // Two callouts 5 mm apart, each proposal nearer the other's label: the
    // kind pairs them, not the distance.
    QTest::newRow("close neighbours crossed")
        << TZmiana([](auto &p) { p[5].X += 4.0 / 420; p[6].X -= 4.0 / 420; }) << 7 << 7 << 7 << 7 << 0;
    // A limit dimension names no nominal: either limit or their middle.
    QTest::newRow("limits: the lower limit as nominal") << TZmiana([](auto &p) { p[4].Nominal = 44.9; })
                                                        << 7 << 7 << 7 << 7 << 0;
    QTest::newRow("limits: the upper limit as nominal") << TZmiana([](auto &p) { p[4].Nominal = 45.1; })
                                                        << 7 << 7 << 7 << 7 << 0;
    // Lying between the limits is not enough: 45,05 is neither 44,9, 45,1 nor their middle, 45.
    QTest::newRow("limits: another nominal") << TZmiana([](auto &p) { p[4].Nominal = 45.05; })
                                             << 7 << 6 << 7 << 7 << 0;
    QTest::newRow("a linear callout takes no limit as nominal") << TZmiana([](auto &p) { p[1].Nominal = 44.7; })
                                                                << 7 << 6 << 7 << 7 << 0;
    // The shift is 89,1 mm. The upper row lands at 0.5 of the height, still 29,7 mm short of the
    // lower row's labels, so no proposal meets another callout's label by chance.
    QTest::newRow("everything elsewhere") << TZmiana([](auto &p) {
        for (auto &w : p)
            w.Y += 0.3;
    }) << 0 << 0 << 0 << 0 << 7;
}

// Starts from the labels themselves, so whatever differs in the figures comes from the row's
// change alone. With the size cleared in the proposals, the reach can only come from the labels'
// sheet.
void TestOcenaRozpoznania::ocena()
{
    QFETCH(TZmiana, zmiana);
    const TEtykietyRysunku e = Etykiety();
    TEtykietyRysunku p = e;
    p.Format.clear(); // the program's answer gives no sheet size
    p.SzerokoscMm = p.WysokoscMm = 0;
    zmiana(p.Wymiary);
    const TOcena o = Ocen(e, p);
    QCOMPARE(o.Etykiet, 7);
    QCOMPARE(o.Propozycji, p.Wymiary.size());
    QTEST(o.Znalezione, "znalezione");
    QTEST(o.NominalDobry, "nominal");
    QTEST(o.GraniceDobre, "granice");
    QTEST(o.RodzajDobry, "rodzaj");
    QTEST(o.Falszywe, "falszywe");
    // The lists of missed and false callouts must agree with the counts: with one left out, 7 − 6
    // = 1 missed.
    QCOMPARE(o.Pominiete.size(), o.Etykiet - o.Znalezione);
    QCOMPARE(o.Bledne.size(), o.Falszywe);
    int poRodzajach = 0;
    for (int n : o.ZnalezionychRodzaju)
        poRodzajach += n;
    QCOMPARE(poRodzajach, o.Znalezione);
    // Kinds are counted by the label, not the proposal: only the 45 is linear, even in the rows
    // that propose R5 or a roughness as linear.
    QCOMPARE(o.EtykietRodzaju.value(QStringLiteral("linear")), 1);
}

void TestOcenaRozpoznania::obrot_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("kat");
    QTest::addColumn<double>("xPo");
    QTest::addColumn<double>("yPo");
    // A3 landscape; clockwise as the picture shows it (y down).
    QTest::newRow("the centre stays") << 0.5 << 0.5 << 0.8 << 0.5 << 0.5;
    // The turn is made in millimetres, not in fractions of the sheet: the edge lies 210 mm from
    // the centre, so 1° lowers it by 3,67 mm, and y becomes 0.5 + 3,67 / 297 ≈ 0.5123.
    QTest::newRow("right edge goes down") << 1.0 << 0.5 << 1.0 << 0.5 + 210 * std::cos(M_PI / 180) / 420
                                          << 0.5 + 210 * std::sin(M_PI / 180) / 297;
    QTest::newRow("top edge goes right") << 0.5 << 0.0 << 0.5 << 0.5 + 148.5 * std::sin(0.5 * M_PI / 180) / 420
                                         << 0.5 - 148.5 * std::cos(0.5 * M_PI / 180) / 297;
    QTest::newRow("anticlockwise") << 1.0 << 0.5 << -0.3 << 0.5 + 210 * std::cos(0.3 * M_PI / 180) / 420
                                   << 0.5 - 210 * std::sin(0.3 * M_PI / 180) / 297;
}

void TestOcenaRozpoznania::obrot()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, kat);
    QFETCH(double, xPo);
    QFETCH(double, yPo);
    TEtykietyRysunku e;
    e.SzerokoscMm = 420;
    e.WysokoscMm = 297;
    e.Wymiary = {W(x, y, QStringLiteral("45"), "linear", 45, {}, {})};
    Obroc(e, kat);
    // A tolerance, as the expected values are worked out by another route and may differ in the
    // last bits.
    QVERIFY(std::fabs(e.Wymiary[0].X - xPo) < 1e-9);
    QVERIFY(std::fabs(e.Wymiary[0].Y - yPo) < 1e-9);
}

void TestOcenaRozpoznania::json()
{
    // What the program prints reads back, nulls as missing.
    const QByteArray cli = R"({"general": null, "callouts": [
        {"x": 0.31, "y": 0.62, "text": "Ø20 H7", "kind": "diameter", "nominal": 20.0, "lower": 20.0,
         "upper": 20.021, "fit": "H7", "count": 1, "confidence": 0.93, "source": "text"},
        {"x": 0.5, "y": 0.5, "text": "2x M8", "kind": "thread", "nominal": 8, "lower": null, "upper": null,
         "fit": null, "count": 2, "confidence": 0.7, "source": "ocr"}]})";
    TEtykietyRysunku e;
    QVERIFY(ZJson(cli, e));
    QVERIFY(e.Ogolne.isEmpty());
    QCOMPARE(e.Wymiary.size(), 2);
    QCOMPARE(e.Wymiary[0].Tekst, QStringLiteral("Ø20 H7"));
    QCOMPARE(*e.Wymiary[0].Gorna, 20.021);
    QCOMPARE(e.Wymiary[0].Pasowanie, QStringLiteral("H7"));
    // A null limit has to come back as missing, not as 0, which would be a limit of its own.
    QVERIFY(!e.Wymiary[1].Dolna && !e.Wymiary[1].Gorna);
    QCOMPARE(e.Wymiary[1].Ilosc, 2);
    // Labels written and read back are the same labels.
    const TEtykietyRysunku a = Etykiety();
    TEtykietyRysunku b;
    QVERIFY(ZJson(DoJson(a), b));
    // Comparing the written forms shows only what DoJson writes, so the sheet width and a missing
    // limit are also checked directly below.
    QCOMPARE(DoJson(b), DoJson(a));
    QCOMPARE(b.SzerokoscMm, 420.0);
    QVERIFY(!b.Wymiary[3].Dolna);
    // Anything else is no answer.
    QString blad;
    QVERIFY(!ZJson("Nieznane polecenie", e, &blad));
    QVERIFY(!blad.isEmpty());
    // Valid JSON without the list of callouts is refused too, and not taken for a drawing with
    // none.
    QVERIFY(!ZJson(R"({"general": null})", e, &blad));
}

QTEST_GUILESS_MAIN(TestOcenaRozpoznania)
#include "tst_ocena_rozpoznania.moc"
