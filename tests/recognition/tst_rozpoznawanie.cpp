/*
 * Checks the path from drawing text to dimension callouts at three depths: one callout string
 * parsed into numbers, positioned words grouped into callouts, and whole PDF files run through
 * recognition and the command line. The first two work on hand-made input, with word boxes given
 * in points and stored as fractions of the sheet. The last group draws its own PDFs into a
 * temporary directory and compares what comes back with what was drawn. Helpers look callouts up
 * by their normalised text, compare numbers within a tolerance and list the found texts in failure
 * messages. The slots share no state apart from the default locale set before the first of them.
 */
#include "cli/PolecenieDane.h"
#include "common/Rysunki.h"
#include "recognition/GrupowanieWymiarow.h"
#include "recognition/RozbiorWymiaru.h"
#include "recognition/RozpoznawanieWymiarow.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>

namespace {
// Marks "no limits expected" in the tables. NaN is not equal even to itself, so the tests ask
// std::isnan and compare limits only when they exist.
const double BRAK = qQNaN();

// An A3 landscape sheet in points, as the PDF fixtures below.
constexpr double SZER = 1191, WYS = 842;

// Takes the box in points from the top-left corner and stores fractions of the sheet: x = 110
// becomes 110 / 1191, about 0.092. Widths divide by the sheet width and heights by its height, so
// a square box in points is not square in fractions.
TSlowo Slowo(const QString &tekst, double x, double y, double w, double h, double kat = 0)
{
    TSlowo s;
    s.Tekst = tekst;
    s.Ramka = QRectF(x / SZER, y / WYS, w / SZER, h / WYS);
    s.Kat = kat;
    // A single character is handed over with its angle marked unknown, so the grouping has to find
    // the direction of "R" or "°" from the neighbours.
    s.KatZnany = tekst.size() > 1;
    return s;
}

// Keeps the sheet size in points beside words held in fractions; multiplying the two gives back
// the distances in points that the word lists below are written in.
TStronaSlow Strona(const std::vector<TSlowo> &slowa)
{
    TStronaSlow s;
    s.Szerokosc = SZER;
    s.Wysokosc = WYS;
    s.Slowa = slowa;
    return s;
}

// Returns the first callout with exactly this text, or nullptr. The pointer leads into g.Wymiary,
// so g must outlive it and stay unchanged. Callers check it first, or have already compared the
// whole list of texts.
const TWymiarNaRysunku *Znajdz(const TWynikGrupowania &g, const QString &tekst)
{
    for (const TWymiarNaRysunku &w : g.Wymiary)
        if (w.Wymiar.Tekst == tekst)
            return &w;
    return nullptr;
}

// Joins the texts in the order of the vector, so a comparison with one string checks the number,
// the content and the order of callouts at once. The same string serves as the failure message
// when one is not found.
QString Teksty(const std::vector<TWymiarNaRysunku> &w)
{
    QStringList t;
    for (const TWymiarNaRysunku &x : w)
        t << x.Wymiar.Tekst;
    return t.join(QStringLiteral(" | "));
}

// The tolerance is absolute and inclusive: 1e-6 suits limits in millimetres, while places as page
// fractions pass their own, wider one. With NaN on either side the answer is false, so BRAK must
// not be passed here.
bool Blisko(double a, double b, double o = 1e-6) { return std::fabs(a - b) <= o; }

// What a callout drawn on a PDF sheet should give.
struct TRysowany {
    QString Tekst;      // expected callout text
    QPointF Srodek;     // expected centre, fractions
    // Limits in the callout's own unit; BRAK in Dolna means that the callout must come back
    // without limits.
    double Dolna, Gorna;
};
} // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one with the same name plus
// _data, once per row. A failed QVERIFY or QCOMPARE leaves the slot at once, so a check placed
// first guards the lines after it.
class TestRozpoznawanie : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the other slots. Code that formats with the default QLocale then writes a
    // decimal comma, as in the "20,021 mm" expected further down, whatever the settings of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // Every callout form, both decimal marks, and what is not proposed.
    void rozbior_data()
    {
        QTest::addColumn<QString>("glowny");
        QTest::addColumn<QString>("gorny");
        QTest::addColumn<QString>("dolny");
        // One letter of the general tolerance class, or empty for a drawing that states none.
        QTest::addColumn<QString>("klasa");
        QTest::addColumn<bool>("ocr");
        QTest::addColumn<int>("wynik"); // TWynikRozbioru
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("dolna");
        QTest::addColumn<double>("gorna");
        QTest::addColumn<QString>("pasowanie");
        QTest::addColumn<int>("sztuk");
        QTest::addColumn<bool>("naprawiony");
        // Highest confidence allowed. Below 1 it is a ceiling, and the result must also carry a
        // remark; exactly 1.0 demands full confidence, so a row left at the default also proves
        // that nothing was doubted.
        QTest::addColumn<double>("pewnoscNajwyzej");
        // Three outcomes: a dimension, a marking that is recognised but not meant for a caliper
        // (roughness, geometrical tolerances, datums), and text that is passed over. The last two
        // must give a reason.
        const int W = int(TWynikRozbioru::Wymiar), N = int(TWynikRozbioru::NieDoSuwmiarki),
                  P = int(TWynikRozbioru::Pominiety);
        // The order of the streamed values must follow the order of the columns above, since Qt
        // Test matches them by position. For rows that are not dimensions only the outcome is
        // compared, so their 0 and BRAK are fillers.
        auto wiersz = [](const char *nazwa, const QString &g, const QString &gor, const QString &dol,
                         const QString &klasa, bool ocr, int wynik, const QString &rodzaj, double nominal,
                         double dolna, double gorna, const QString &pas = QString(), int sztuk = 1,
                         bool naprawiony = false, double pewnosc = 1.0) {
            QTest::newRow(nazwa) << g << gor << dol << klasa << ocr << wynik << rodzaj << nominal << dolna << gorna
                                 << pas << sztuk << naprawiony << pewnosc;
        };
        // With neither deviations nor a class the size stands alone, and no limits may be invented
        // for it.
        wiersz("45", "45", "", "", "", false, W, "linear", 45, BRAK, BRAK);
        wiersz("120,5", "120,5", "", "", "", false, W, "linear", 120.5, BRAK, BRAK);
        wiersz("120.5", "120.5", "", "", "", false, W, "linear", 120.5, BRAK, BRAK);
        wiersz("45 ±0,1", "45 ±0,1", "", "", "", false, W, "linear", 45, 44.9, 45.1);
        wiersz("45±0.1", "45±0.1", "", "", "", false, W, "linear", 45, 44.9, 45.1);
        wiersz("45 +/-0,1", "45 +/-0,1", "", "", "", false, W, "linear", 45, 44.9, 45.1);
        // Each deviation is added with its own sign: 45 + 0.1 = 45.1 above and 45 - 0.2 = 44.8
        // below.
        wiersz("w linii +0,1/-0,2", "45 +0,1/-0,2", "", "", "", false, W, "linear", 45, 44.8, 45.1);
        wiersz("pietrowe +0,1 -0,2", "45", "+0,1", "-0,2", "", false, W, "linear", 45, 44.8, 45.1);
        // The typographic minus U+2212 must count as a hyphen does; the pair 0 over -0.1 gives
        // 44.9 to 45.
        wiersz("pietrowe 0 nad minus", "45", "0", "\u22120,1", "", false, W, "linear", 45, 44.9, 45);
        // Both deviations are positive, so the whole range 45.02 to 45.05 lies above the nominal
        // size. The nominal need not be inside the limits.
        wiersz("pietrowe kropka", "45", "+0.05", "+0.02", "", false, W, "linear", 45, 45.02, 45.05);
        // Written deviations win over the general class. Class m alone would give 45 a range from
        // 44.7 to 45.3.
        wiersz("pietrowe wygrywa z klasa", "45", "+0,1", "-0,2", "m", false, W, "linear", 45, 44.8, 45.1);
        // A lone upper deviation has the lower one taken as 0, giving 45 to 45.1, but this is a
        // guess and must lower the confidence to 0.7 or less.
        wiersz("pietrowe jedna", "45", "+0,1", "", "", false, W, "linear", 45, 45, 45.1, "", 1, false, 0.7);
        // An empty main text with two numbers means limits written out directly, the larger above.
        // The nominal is then derived: 20 here, and also 20 for 19.993 over 19.980, where it lies
        // outside both limits.
        wiersz("graniczne", "", "20,021", "20,000", "", false, W, "limits", 20, 20, 20.021);
        wiersz("graniczne kropka Ø", "Ø", "20.021", "20.000", "", false, W, "limits", 20, 20, 20.021);
        wiersz("graniczne g6", "", "19,993", "19,980", "", false, W, "limits", 20, 19.98, 19.993);
        // Two stacked numbers as far apart as 45 and 20 cannot be the limits of one size, so the
        // text is passed over.
        wiersz("graniczne za daleko", "", "45", "20", "", false, P, "", 0, BRAK, BRAK);
        // The fit code wins over class m: h9 puts the upper limit at the nominal and the lower one
        // 0.062 under it, at 44.938.
        wiersz("45 h9", "45 h9", "", "", "m", false, W, "linear", 45, 44.938, 45, "h9");
        wiersz("Ø20 H7", "Ø20 H7", "", "", "", false, W, "diameter", 20, 20, 20.021, "H7");
        wiersz("⌀20 H7", "\u230020 H7", "", "", "", false, W, "diameter", 20, 20, 20.021, "H7");
        wiersz("Ø20H7", "Ø20H7", "", "", "", false, W, "diameter", 20, 20, 20.021, "H7");
        wiersz("Ø20 H7 z odchylkami", "Ø20 H7", "+0,021", "0", "", false, W, "diameter", 20, 20, 20.021, "H7");
        wiersz("Ø20 H7 odchylki w nawiasach", "Ø20 H7", "(+0,021)", "(0)", "", false, W, "diameter", 20, 20, 20.021,
               "H7");
        wiersz("Ø20 H7 (+0,021/0)", "Ø20 H7 (+0,021/0)", "", "", "", false, W, "diameter", 20, 20, 20.021, "H7");
        // The written +0.05 disagrees with the +0.021 that H7 gives at 20 mm. The written value
        // sets the limits, the fit code is still reported, and the confidence falls to 0.6 or
        // less.
        wiersz("Ø20 H7 sprzeczne", "Ø20 H7", "+0,05", "0", "", false, W, "diameter", 20, 20, 20.05, "H7", 1, false,
               0.6);
        // For g6 both deviations are negative: 20.5 - 0.007 = 20.493 and 20.5 - 0.020 = 20.480, so
        // the part is smaller than its nominal throughout.
        wiersz("Ø20 g6 kropka", "Ø20.5 g6", "", "", "", false, W, "diameter", 20.5, 20.48, 20.493, "g6");
        wiersz("Ø12 klasa m", "Ø12", "", "", "m", false, W, "diameter", 12, 11.8, 12.2);
        wiersz("Ø12 bez klasy", "Ø12", "", "", "", false, W, "diameter", 12, BRAK, BRAK);
        // Radii have their own general tolerances. Class m gives R5 a spread of ±0.5, while the
        // larger Ø12 gets only ±0.2, so the kind must be settled before the class is applied.
        wiersz("R5 klasa m", "R5", "", "", "m", false, W, "radius", 5, 4.5, 5.5);
        wiersz("R5 klasa c", "R5", "", "", "c", false, W, "radius", 5, 4, 6);
        wiersz("R2,5 klasa f", "R2,5", "", "", "f", false, W, "radius", 2.5, 2.3, 2.7);
        wiersz("R10 ±0,1", "R10 ±0,1", "", "", "m", false, W, "radius", 10, 9.9, 10.1);
        wiersz("SR10 klasa v", "SR10", "", "", "v", false, W, "radius", 10, 8, 12);
        // A thread stays without limits even when a class is known, and this does not lower the
        // confidence.
        wiersz("M8", "M8", "", "", "m", false, W, "thread", 8, BRAK, BRAK);
        wiersz("M10x1,25", "M10x1,25", "", "", "", false, W, "thread", 10, BRAK, BRAK);
        wiersz("M10x1.25-6g", "M10x1.25-6g", "", "", "", false, W, "thread", 10, BRAK, BRAK);
        wiersz("M6-6H", "M6-6H", "", "", "", false, W, "thread", 6, BRAK, BRAK);
        // The leading count goes to its own field and must not be taken for the size. Later rows
        // expect the same from "4×", a trailing "(4x)" and "4 otw.".
        wiersz("2x M8", "2x M8", "", "", "", false, W, "thread", 8, BRAK, BRAK, "", 2);
        wiersz("2X M8", "2X M8", "", "", "", false, W, "thread", 8, BRAK, BRAK, "", 2);
        wiersz("4× Ø6,6 klasa m", "4× Ø6,6", "", "", "m", false, W, "diameter", 6.6, 6.4, 6.8, "", 4);
        wiersz("Ø6,6 (4x)", "Ø6,6 (4x)", "", "", "", false, W, "diameter", 6.6, BRAK, BRAK, "", 4);
        wiersz("4x M6 gl. 12", "4x M6 gł. 12", "", "", "", false, W, "thread", 6, BRAK, BRAK, "", 4);
        // The depth after the fit must not disturb it: H7 at 8 mm still gives 8 to 8.015.
        wiersz("Ø8 H7 ↧10", "Ø8 H7 ↧10", "", "", "", false, W, "diameter", 8, 8, 8.015, "H7");
        wiersz("R3 TYP", "R3 TYP", "", "", "m", false, W, "radius", 3, 2.8, 3.2);
        wiersz("4 otw. Ø9", "4 otw. Ø9", "", "", "", false, W, "diameter", 9, BRAK, BRAK, "", 4);
        wiersz("30°", "30°", "", "", "", false, W, "angle", 30, BRAK, BRAK);
        // General tolerances of angles depend on the length of the shorter arm, which the text
        // does not tell. The angle is therefore kept without limits and with lowered confidence.
        wiersz("30° klasa bez ramienia", "30°", "", "", "m", false, W, "angle", 30, BRAK, BRAK, "", 1, false, 0.7);
        // Minutes are turned into degrees: 0°30' is 0.5°, which gives 44.5 to 45.5. A deviation
        // with no unit, as in "30° ±1", is read in degrees.
        wiersz("45° ±0°30'", "45° ±0°30'", "", "", "", false, W, "angle", 45, 44.5, 45.5);
        wiersz("45°±30′", "45°±30\u2032", "", "", "", false, W, "angle", 45, 44.5, 45.5);
        wiersz("30° ±1", "30° ±1", "", "", "", false, W, "angle", 30, 29, 31);
        wiersz("12,5° ±0,5°", "12,5° ±0,5°", "", "", "", false, W, "angle", 12.5, 12, 13);
        // The leg of the chamfer is the measured size, not the angle, so class m works on 1 mm and
        // gives 0.8 to 1.2.
        wiersz("1x45° klasa m", "1x45°", "", "", "m", false, W, "chamfer", 1, 0.8, 1.2);
        wiersz("0,5×45°", "0,5\u00D745°", "", "", "", false, W, "chamfer", 0.5, BRAK, BRAK);
        wiersz("2.5x30° klasa c", "2.5x30°", "", "", "c", false, W, "chamfer", 2.5, 2.1, 2.9);
        // Not proposed.
        wiersz("Ra 1,6", "Ra 1,6", "", "", "m", false, N, "", 0, BRAK, BRAK);
        wiersz("Rz 6,3", "Rz 6,3", "", "", "m", false, N, "", 0, BRAK, BRAK);
        wiersz("pozycja", "⌖ 0,05 A", "", "", "m", false, N, "", 0, BRAK, BRAK);
        wiersz("rownoleglosc", "// 0,02 B", "", "", "m", false, N, "", 0, BRAK, BRAK);
        // a frame's symbol drawn as lines leaves the value and the datum letters
        wiersz("ramka bez znaku", "0,02 A", "", "", "m", false, N, "", 0, BRAK, BRAK);
        // This begins just like a diameter callout; the datum letters after the value are what
        // tell it from a hole of 0.1 mm.
        wiersz("ramka Ø z bazami", "⌀0,1 A B", "", "", "m", false, N, "", 0, BRAK, BRAK);
        wiersz("ramka z modyfikatorem", "Ø0.05 Ⓜ A B Ⓜ", "", "", "m", false, N, "", 0, BRAK, BRAK);
        wiersz("baza", "A", "", "", "m", false, N, "", 0, BRAK, BRAK);
        // From here the text holds numbers that look like sizes but belong to the sheet: scale,
        // date, mass, sheet number. Proposing any of them would send the user to measure something
        // that does not exist.
        wiersz("skala", "1:2", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("skala M", "M 1:5", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("data", "2024-05-12", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("data z kropkami", "12.05.2024", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("masa", "0,45 kg", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("arkusz", "1/1", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("numer rysunku", "RYS-001-23", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("notatka", "Krawędzie stępić", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("klasa ogolna", "ISO 2768-m", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("zero", "0", "", "", "m", false, P, "", 0, BRAK, BRAK);
        // Two plain numbers in one text leave no way to tell which is the size, so neither is
        // chosen.
        wiersz("dwie liczby", "45 20", "", "", "m", false, P, "", 0, BRAK, BRAK);
        // Two fits describe a hole and a shaft together, hence no single pair of limits applies.
        wiersz("pasowanie zlozenia", "Ø20 H7/g6", "", "", "m", false, P, "", 0, BRAK, BRAK);
        wiersz("nieznany kod", "Ø20 Q7", "", "", "m", false, P, "", 0, BRAK, BRAK);
        // The lower limit would be 2 - 5 = -3, impossible for a length, so the callout is refused
        // as a whole.
        wiersz("odchylka wieksza od wymiaru", "2 ±5", "", "", "", false, P, "", 0, BRAK, BRAK);
        // Symbols OCR misreads, mended only for OCR text.
        wiersz("ocr @20 H7", "@20 H7", "", "", "", true, W, "diameter", 20, 20, 20.021, "H7", 1, true, 0.8);
        // A leading zero directly before a digit is taken for a misread Ø. In "0,5" a decimal mark
        // follows the zero, so that one must stay a plain 0.5.
        wiersz("ocr 020 H7", "020 H7", "", "", "", true, W, "diameter", 20, 20, 20.021, "H7", 1, true, 0.8);
        wiersz("ocr O20 H7", "O20 H7", "", "", "", true, W, "diameter", 20, 20, 20.021, "H7", 1, true, 0.8);
        wiersz("ocr 4x @6,6", "4x @6,6", "", "", "", true, W, "diameter", 6.6, BRAK, BRAK, "", 4, true, 0.8);
        // OCR easily loses the lower bar of ±, so a lone plus is read as ±0.1 and gives 44.9 to
        // 45.1. The same text from a text layer, a few rows below, is believed as written and
        // gives 45 to 45.1.
        wiersz("ocr 45 +0,1", "45 +0,1", "", "", "", true, W, "linear", 45, 44.9, 45.1, "", 1, true, 0.8);
        wiersz("ocr 0,5 zostaje", "0,5", "", "", "", true, W, "linear", 0.5, BRAK, BRAK);
        // A slash between digits is mended to 7, but one before a sign separates two deviations
        // and stays, as the next row checks with full confidence.
        wiersz("ocr 2/8 to 278", "2/8", "", "", "", true, W, "linear", 278, BRAK, BRAK, "", 1, true, 0.8);
        wiersz("ocr ukośnik przed znakiem zostaje", "45 +0,1/-0,2", "", "", "", true, W, "linear", 45, 44.8, 45.1);
        wiersz("tekst 45 +0,1", "45 +0,1", "", "", "", false, W, "linear", 45, 45, 45.1, "", 1, false, 0.7);
        // Text that did not come from OCR is not mended: the zero is simply dropped in reading the
        // number, and the result is a linear 20 rather than a diameter.
        wiersz("tekst 020 bez naprawy", "020", "", "", "", false, W, "linear", 20, BRAK, BRAK);
        wiersz("tekst @20 bez naprawy", "@20", "", "", "", false, P, "", 0, BRAK, BRAK);
        wiersz("tekst O20 bez naprawy", "O20", "", "", "", false, P, "", 0, BRAK, BRAK);
    }
    void rozbior()
    {
        QFETCH(QString, glowny);
        QFETCH(QString, gorny);
        QFETCH(QString, dolny);
        QFETCH(QString, klasa);
        QFETCH(bool, ocr);
        QFETCH(int, wynik);
        QFETCH(QString, rodzaj);
        QFETCH(double, nominal);
        QFETCH(double, dolna);
        QFETCH(double, gorna);
        QFETCH(QString, pasowanie);
        QFETCH(int, sztuk);
        QFETCH(bool, naprawiony);
        QFETCH(double, pewnoscNajwyzej);
        TKontekstRozbioru k;
        // A null QChar stands for "no class". Testing for empty first matters, because klasa[0] on
        // an empty string reads past its end.
        k.KlasaOgolna = klasa.isEmpty() ? QChar() : klasa[0];
        k.ZOcr = ocr;
        const TWymiarRozpoznany w = RozbierzWymiar(TTekstWymiaru{glowny, gorny, dolny}, k);
        QCOMPARE(int(w.Wynik), wynik);
        // For text that is not a dimension only the reason is checked. The numeric fields carry no
        // promise then, so the test ends here.
        if (wynik != int(TWynikRozbioru::Wymiar)) {
            QVERIFY(!w.Powod.isEmpty());
            return;
        }
        QCOMPARE(NazwaRodzaju(w.Rodzaj), rodzaj);
        QVERIFY2(Blisko(w.Nominal, nominal), qPrintable(QString::number(w.Nominal)));
        // Compared in both directions: missing limits fail, and so do limits where the row expects
        // none. Only after this may Dolna and Gorna be read.
        QCOMPARE(w.SaGranice, !std::isnan(dolna));
        if (w.SaGranice) {
            QVERIFY2(Blisko(w.Dolna, dolna) && Blisko(w.Gorna, gorna),
                     qPrintable(QStringLiteral("%1 … %2").arg(w.Dolna, 0, 'g', 10).arg(w.Gorna, 0, 'g', 10)));
        }
        QCOMPARE(w.Pasowanie, pasowanie);
        QCOMPARE(w.Krotnosc, sztuk);
        QCOMPARE(w.Naprawiony, naprawiony);
        QVERIFY2(w.Pewnosc <= pewnoscNajwyzej + 1e-9 && w.Pewnosc > 0, qPrintable(QString::number(w.Pewnosc)));
        if (pewnoscNajwyzej < 1)
            QVERIFY(!w.Uwagi.isEmpty()); // a lowered confidence always says why
        else
            QCOMPARE(w.Pewnosc, 1.0);
    }

    // Pitch, class and depth of a thread stay beside the major diameter; a chamfer keeps its angle.
    void opisGwintuIFazy()
    {
        // The short form takes one string for a callout without stacked parts. Tekst must keep the
        // pitch and class even though they are also split into fields of their own.
        const TWymiarRozpoznany g = RozbierzWymiar(QStringLiteral("M10x1,25-6g"));
        QCOMPARE(g.Skok, 1.25);
        QCOMPARE(g.KlasaGwintu, QStringLiteral("6g"));
        QCOMPARE(g.Tekst, QStringLiteral("M10x1,25-6g"));
        QCOMPARE(RozbierzWymiar(QStringLiteral("M6-6H gł. 12,5")).Glebokosc, 12.5);
        // Spaces around the multiplication sign must not matter. The leg goes to Nominal and the
        // angle to KatFazy, so the two cannot be confused by a caller.
        const TWymiarRozpoznany f = RozbierzWymiar(QStringLiteral("1,5 × 30°"));
        QCOMPARE(f.Nominal, 1.5);
        QCOMPARE(f.KatFazy, 30.0);
    }

    void klasaOgolna_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("klasa");
        QTest::newRow("ISO 2768-m") << "ISO 2768-m" << "m";
        // The second, capital letter is the class of geometrical tolerances; only the first one
        // counts here.
        QTest::newRow("ISO 2768-mK") << "ISO 2768-mK" << "m";
        QTest::newRow("ISO 2768-fH") << "Tolerancje: ISO 2768-fH" << "f";
        QTest::newRow("PN-EN 22768-m") << "PN-EN 22768-m" << "m";
        QTest::newRow("zdanie") << "tolerancje ogólne wg ISO 2768-f" << "f";
        // The digit after the hyphen is the part of the standard, not a class, so the search has
        // to go on past it to "c".
        QTest::newRow("czesc 1") << "ISO 2768-1 c" << "c";
        QTest::newRow("wielka litera i pauza") << "ISO 2768 \u2013 V" << "v";
        QTest::newRow("bez klasy") << "ISO 2768" << "";
        QTest::newRow("czesc 1 bez klasy") << "ISO 2768-1" << "";
        // Part 2 covers geometrical tolerances only, so K must not be returned as a class for
        // sizes.
        QTest::newRow("tylko geometryczna") << "ISO 2768-2-K" << "";
        QTest::newRow("inna norma") << "ISO 8015" << "";
        // The digits 2768 sit inside a longer number. Without a check of what surrounds them a
        // part number could set the tolerances of the whole sheet.
        QTest::newRow("liczba zawiera") << "127681" << "";
        QTest::newRow("slowo po klasie") << "ISO 2768-mama" << "";
    }
    void klasaOgolna()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, klasa);
        const QChar k = KlasaOgolnaZTekstu(tekst);
        // A null character is turned into an empty string first, since QString(QChar()) has length
        // 1 and would not equal "".
        QCOMPARE(k.isNull() ? QString() : QString(k), klasa);
    }

    // Neighbouring words on one baseline are one callout; far apart they are two.
    void grupowanieLinii()
    {
        // "Ø20" ends at 134.7 and "H7" starts at 138.5, a gap of 3.8 points beside letters 14
        // high, so they join. "±0,1" ends at 158.2 and "30" starts at 400 on the same baseline, so
        // they do not.
        const TWynikGrupowania g = GrupujWymiary(Strona({
            Slowo("Ø20", 110, 98.9, 24.7, 14), Slowo("H7", 138.5, 98.9, 16.6, 14),
            Slowo("45", 110, 148.9, 15.3, 14), Slowo("±0,1", 129.1, 148.9, 29.1, 14),
            Slowo("30", 400, 148.9, 15.3, 14),
        }));
        QCOMPARE(Teksty(g.Wymiary), QStringLiteral("Ø20 H7 | 45 ±0,1 | 30"));
        const TWymiarNaRysunku *d = Znajdz(g, QStringLiteral("Ø20 H7"));
        QVERIFY(Blisko(d->Wymiar.Gorna, 20.021));
        // The centre is that of the joined box, from 110 to 138.5 + 16.6 = 155.1, not of the first
        // word. The tolerance of 1e-4 is about a tenth of a point on this sheet.
        QVERIFY(Blisko(d->Srodek.x(), (110 + 155.1) / 2 / SZER, 1e-4));
        QVERIFY(Blisko(d->Srodek.y(), (98.9 + 7) / WYS, 1e-4));
        QCOMPARE(d->Wymiar.Pewnosc, 1.0);
    }

    // Small texts right of a number, one above its middle and one below, are its
    // deviations; one at its height is the rest of its text.
    void grupowaniePietrowe()
    {
        // The middle of a word's height against the middle of the number decides. For the first 45
        // that is 205.9: "+0,1" has its middle at 201.55, above, and "-0,2" at 209.55, below. For
        // text turned by 90 degrees the reading goes up the page, so "right of" means a smaller y
        // and "above" a smaller x.
        const TWynikGrupowania g = GrupujWymiary(Strona({
            Slowo("45", 110, 198.9, 15.3, 14), Slowo("+0,1", 126, 197.5, 17, 8.1), Slowo("-0,2", 126, 205.5, 13.6, 8.1),
            // vertical, read from the right: the same stacked on its own frame
            Slowo("60", 300, 400, 14, 15.3, 90), Slowo("0", 299, 385, 8.1, 6, 90), Slowo("-0,1", 307, 380, 8.1, 17, 90),
            // one deviation only
            Slowo("80", 600, 198.9, 15.3, 14), Slowo("+0,2", 616, 197.5, 17, 8.1),
            // deviations as tall as the size, as CAD programs give them by default
            Slowo("120", 500, 400, 23, 14), Slowo("+0,05", 524, 392, 30, 14), Slowo("0", 524, 406, 7.7, 14),
            // smaller letters at the size's own height: "±0,1" in the middle, a fit code on the baseline
            Slowo("45", 110, 300, 15.3, 14), Slowo("±0,1", 126.5, 303, 17, 8.1),
            Slowo("Ø20", 300, 300, 24.7, 14), Slowo("H7", 326, 305, 10, 8.1),
            // vertical: poppler glues the two stacked deviations into one word, two lines tall
            Slowo("⌀72", 702.3, 520.3, 22.9, 29.8, 90), Slowo("0-0,1", 700, 500, 26, 16.8, 90),
        }));
        // Twenty-odd pieces give seven callouts; a higher number would mean that some deviation
        // was left over as a dimension of its own.
        QCOMPARE(g.Wymiary.size(), size_t(7));
        // The glued word "0-0,1" has to be split at the sign into 0 and -0,1. The text also comes
        // back with Ø in place of the ⌀ that went in.
        const TWymiarNaRysunku *p = Znajdz(g, QStringLiteral("Ø72 0/-0,1"));
        QVERIFY2(p, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(p->Wymiar.Dolna, 71.9) && Blisko(p->Wymiar.Gorna, 72));
        const TWymiarNaRysunku *r = Znajdz(g, QStringLiteral("120 +0,05/0"));
        QVERIFY2(r, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(r->Wymiar.Dolna, 120) && Blisko(r->Wymiar.Gorna, 120.05));
        // The middle of "±0,1" is at 307.05 and that of the number at 307, so despite its smaller
        // letters it continues the line. The height of letters alone is not enough to call
        // something a deviation.
        const TWymiarNaRysunku *s = Znajdz(g, QStringLiteral("45 ±0,1"));
        QVERIFY2(s, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(s->Wymiar.Dolna, 44.9) && Blisko(s->Wymiar.Gorna, 45.1));
        const TWymiarNaRysunku *h = Znajdz(g, QStringLiteral("Ø20 H7"));
        QVERIFY2(h, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(h->Wymiar.Gorna, 20.021));
        const TWymiarNaRysunku *a = Znajdz(g, QStringLiteral("45 +0,1/-0,2"));
        QVERIFY2(a, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(a->Wymiar.Dolna, 44.8) && Blisko(a->Wymiar.Gorna, 45.1));
        const TWymiarNaRysunku *b = Znajdz(g, QStringLiteral("60 0/-0,1"));
        QVERIFY2(b, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(Blisko(b->Wymiar.Dolna, 59.9) && Blisko(b->Wymiar.Gorna, 60));
        QCOMPARE(b->Kat, 90.0);
        // The slash with nothing after it shows that the lower deviation was not found. The
        // callout is still proposed, but with a remark and less than full confidence.
        const TWymiarNaRysunku *c = Znajdz(g, QStringLiteral("80 +0,2/"));
        QVERIFY2(c, qPrintable(Teksty(g.Wymiary)));
        QVERIFY(c->Wymiar.Pewnosc < 1);
        QVERIFY(!c->Wymiar.Uwagi.isEmpty());
    }

    // Rotated text as poppler gives it ("R5 30°" at 30°): fragments on a slant, in
    // reverse order, a fragment of two characters boxed taller by their rise.
    void grupowanieUkosne()
    {
        // From "R" to "5" the step is 7.2 right and 4.2 up, a slope of about 30 degrees. All words
        // come in with angle 0, so this slope has to be worked out from their places; trusting the
        // given angle would leave four loose fragments.
        const TWynikGrupowania g = GrupujWymiary(Strona({
            Slowo("°", 440.3, 281.4, 5.2, 14), Slowo("30", 427.1, 285.2, 13.2, 17.8), Slowo("5", 417.2, 294.7, 6.6, 14),
            Slowo("R", 410, 298.9, 7.2, 14),
        }));
        // The two callouts lie close together on one slant and must still stay apart. The one
        // higher on the sheet comes first.
        QCOMPARE(Teksty(g.Wymiary), QStringLiteral("30° | R5"));
        for (const TWymiarNaRysunku &w : g.Wymiary)
            QVERIFY2(w.Kat > 25 && w.Kat < 35, qPrintable(QString::number(w.Kat)));
    }

    // Two close numbers of one size one over the other are a limit dimension.
    void grupowanieGraniczne()
    {
        // The first pair and the pair 20 and 80 have the same gap of 2 points and the same letter
        // height. Only the closeness of the values makes the first a limit dimension and leaves
        // the second as two sizes.
        const TWynikGrupowania g = GrupujWymiary(Strona({
            Slowo("20,021", 500, 300, 40, 14), Slowo("20,000", 500, 316, 40, 14),
            // far apart, different sizes: two dimensions
            Slowo("20", 700, 300, 15, 14), Slowo("80", 700, 316, 15, 14),
            // set close, the boxes overlapping by a third (vertical, read from the right)
            Slowo("46,5", 900, 600, 25.3, 21.5), Slowo("46,4", 900, 614.2, 25.3, 21.5),
            Slowo("262,2", 300, 600, 21.5, 32.5, 90), Slowo("262,1", 314.2, 600, 21.5, 32.5, 90),
        }));
        QCOMPARE(g.Wymiary.size(), size_t(5));
        for (const char *t : {"46,5/46,4", "262,2/262,1"})
            QVERIFY2(Znajdz(g, QString::fromUtf8(t)), qPrintable(Teksty(g.Wymiary)));
        const TWymiarNaRysunku *w = Znajdz(g, QStringLiteral("20,021/20,000"));
        QVERIFY2(w, qPrintable(Teksty(g.Wymiary)));
        QCOMPARE(w->Wymiar.Rodzaj, TRodzajWymiaru::Graniczny);
        QVERIFY(Blisko(w->Wymiar.Dolna, 20) && Blisko(w->Wymiar.Gorna, 20.021));
        // Pairing by place is an inference, so it costs some confidence here, although the parser
        // alone gives 1.0 to the same two numbers when told that they are stacked.
        QVERIFY(w->Wymiar.Pewnosc < 1);
    }

    // A general-class note sets the class; notes, the title block and zone marks give nothing.
    void grupowanieNotatekITabliczki()
    {
        // Place and context decide as much as the words do. The chamfer "0,5x45°" ends an
        // instruction line and goes with it, "4711" sits under a title-block name, and "3" and "B"
        // lie within about 20 points of the sheet edge, while the same kind of letter inside the
        // drawing, "A", is a datum.
        const TWynikGrupowania g = GrupujWymiary(Strona({
            Slowo("Tolerancje", 60, 700, 60, 10), Slowo("ogólne", 123, 700, 36, 10), Slowo("wg", 162, 700, 14, 10),
            Slowo("ISO", 179, 700, 20, 10), Slowo("2768-m", 202, 700, 38, 10),
            Slowo("Krawędzie", 60, 720, 55, 10), Slowo("stępić", 118, 720, 34, 10), Slowo("0,5x45°", 155, 720, 40, 10),
            Slowo("Skala", 900, 760, 30, 10), Slowo("1:2", 900, 775, 18, 10), Slowo("Masa", 960, 760, 28, 10),
            Slowo("0,45", 960, 775, 22, 10), Slowo("kg", 985, 775, 12, 10), Slowo("Arkusz", 1020, 760, 36, 10),
            Slowo("1", 1020, 775, 6, 10), Slowo("Nr", 1070, 760, 14, 10), Slowo("4711", 1070, 775, 24, 10),
            // a value right of the last names, and a mass outside the block
            Slowo("0,82", 1110, 775, 22, 10), Slowo("kg", 1135, 775, 12, 10),
            Slowo("2,5", 300, 600, 16, 10), Slowo("kg", 318, 600, 12, 10),
            Slowo("3", 400, 10, 6, 10), Slowo("B", 8, 300, 7, 10), Slowo("A", 300, 300, 8, 14),
            Slowo("Ra", 500, 500, 14, 10), Slowo("1,6", 516, 500, 16, 10),
            Slowo("45", 600, 400, 15.3, 14), Slowo("R5", 650, 400, 15.3, 14),
            // the words a callout may carry are no note
            Slowo("M6", 800, 400, 15.3, 14), Slowo("głęb.", 818, 400, 30, 14), Slowo("12", 851, 400, 12, 14),
        }));
        QCOMPARE(g.KlasaOgolna, QChar('m'));
        QCOMPARE(Teksty(g.Wymiary), QStringLiteral("45 | R5 | M6 głęb. 12"));
        // Proves that the class from the note reaches the callouts: 45 - 0.3 = 44.7 and R5 + 0.5 =
        // 5.5. The note stands below both of them, so its position on the page must not matter.
        QVERIFY(Blisko(Znajdz(g, "45")->Wymiar.Dolna, 44.7));
        QVERIFY(Blisko(Znajdz(g, "R5")->Wymiar.Gorna, 5.5));
        QCOMPARE(Teksty(g.NieDoSuwmiarki), QStringLiteral("A | Ra 1,6"));
    }

    // Bad input never crashes: empty words, zero boxes, a page without size.
    void grupowanieZlychDanych()
    {
        TStronaSlow s = Strona({Slowo("", 0, 0, 0, 0), Slowo("45", 10, 10, 0, 0), Slowo("Ø", 5, 5, 1e-9, 1e-9)});
        // Only has to return; what it makes of such words is left open.
        GrupujWymiary(s);
        // With no width, fractions cannot be turned into distances, so the page must give an empty
        // result.
        s.Szerokosc = 0;
        QVERIFY(GrupujWymiary(s).Wymiary.empty());
        // The flag is set before the call, so the test does not depend on timing. An interrupted
        // result has to say so, or it would look like a page without dimensions.
        std::atomic_bool przerwij{true};
        QVERIFY(GrupujWymiary(Strona({Slowo("45", 10, 10, 15, 14)}), &przerwij).Przerwano);
    }

    // A sheet drawn with QPdfWriter has a text layer: callouts with their places and limits.
    void pdfOdPoczatkuDoKonca()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rysunek.pdf"));
        std::vector<TRysowany> oczekiwane;
        {
            // The block ends the painter and then the writer, which completes the file on disk.
            // Reading it while they are still alive would meet an unfinished PDF.
            QPdfWriter w(pdf);
            UstawArkusz(w);
            QPainter p(&w);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(12);
            QFont maly = f;
            maly.setPixelSize(7);
            const QSizeF strona(w.width(), w.height());
            // Draws the text and returns where its middle should be found, as page fractions. The
            // angle is negated because Qt turns clockwise for positive values while the recognised
            // angles run counter-clockwise. The metrics are taken for the PDF device, so that they
            // match its resolution.
            auto pisz = [&](const QString &t, QPointF gdzie, double kat, const QFont &czcionka) {
                p.save();
                p.setFont(czcionka);
                p.translate(gdzie);
                p.rotate(-kat);
                p.drawText(QPointF(0, 0), t);
                const QRectF r = QFontMetricsF(czcionka, &w).tightBoundingRect(t);
                // The transform has to be read before restore(), which brings back the unturned
                // one; the centre would otherwise land near the page corner.
                const QPointF c = p.transform().map(r.center());
                p.restore();
                return QPointF(c.x() / strona.width(), c.y() / strona.height());
            };
            oczekiwane.push_back({"Ø20 H7", pisz("Ø20 H7", {200, 150}, 0, f), 20, 20.021});
            // The limits come from the note drawn later: class m gives ±0.5 at 120.5, hence 120 to
            // 121. The radius, the chamfer and the 6.6 holes rely on the same note.
            oczekiwane.push_back({"120,5", pisz("120,5", {400, 400}, 90, f), 120, 121});
            oczekiwane.push_back({"R5", pisz("R5", {600, 300}, 30, f), 4.5, 5.5});
            // The small deviations have baselines at 244 and 252 around the number's 250. The
            // expected place is the middle of the number alone; the tolerance of the later
            // comparison absorbs the shift caused by the deviations.
            const QPointF c45 = pisz("45", {200, 250}, 0, f);
            pisz("+0,1", {216, 244}, 0, maly);
            pisz("-0,2", {216, 252}, 0, maly);
            oczekiwane.push_back({"45 +0,1/-0,2", c45, 44.8, 45.1});
            oczekiwane.push_back({"2x M8", pisz("2x M8", {800, 200}, 0, f), BRAK, BRAK});
            oczekiwane.push_back({"1x45°", pisz("1x45°", {800, 500}, 0, f), 0.8, 1.2});
            oczekiwane.push_back({"M10x1,25", pisz("M10x1,25", {900, 350}, 45, f), BRAK, BRAK});
            // Drawn with the multiplication sign but expected with a plain "x", because the text
            // of a callout is normalised.
            oczekiwane.push_back({"4x Ø6,6", pisz("4× Ø6,6", {1000, 650}, 60, f), 6.4, 6.8});
            // read from the right, falling: poppler boxes such text top to bottom
            oczekiwane.push_back({"Ø35 h9", pisz("Ø35 h9", {700, 450}, -60, f), 34.938, 35});
            pisz("Tolerancje ogólne wg ISO 2768-m", {60, 760}, 0, f);
            pisz("Ra 1,6", {600, 600}, 0, f);
            p.drawRect(QRectF(20, 20, strona.width() - 40, strona.height() - 40));
        }
        // The window's call: progress rising to 100; a set cancel flag stops it.
        std::vector<int> postep;
        // The page index counts from 0 here, whereas the --strona option of the command line
        // counts from 1.
        const TWynikRozpoznania r = RozpoznajWymiary(pdf, 0, [&](int p) { postep.push_back(p); });
        QCOMPARE(int(r.Stan), int(TStanRozpoznania::Gotowe));
        QVERIFY(!postep.empty() && std::is_sorted(postep.begin(), postep.end()) && postep.back() == 100);
        std::atomic_bool przerwij{true};
        QCOMPARE(int(RozpoznajWymiary(pdf, 0, {}, &przerwij).Stan), int(TStanRozpoznania::Przerwano));
        QCOMPARE(r.Wymiary.KlasaOgolna, QChar('m'));
        // The equal count rules out extra callouts, and the loop below finds each expected one by
        // text. Either check alone would let an error through.
        QCOMPARE(r.Wymiary.Wymiary.size(), oczekiwane.size());
        for (const TRysowany &o : oczekiwane) {
            const TWymiarNaRysunku *w = Znajdz(r.Wymiary, o.Tekst);
            QVERIFY2(w, qPrintable(o.Tekst + " in " + Teksty(r.Wymiary.Wymiary)));
            // One hundredth of the page is about 12 points across and 8 points down on A3, enough
            // for the difference between a tight text box and the boxes of a PDF reader.
            QVERIFY2(Blisko(w->Srodek.x(), o.Srodek.x(), 0.01) && Blisko(w->Srodek.y(), o.Srodek.y(), 0.01),
                     qPrintable(QStringLiteral("%1: %2 %3, expected %4 %5")
                                    .arg(o.Tekst)
                                    .arg(w->Srodek.x())
                                    .arg(w->Srodek.y())
                                    .arg(o.Srodek.x())
                                    .arg(o.Srodek.y())));
            QCOMPARE(w->Wymiar.SaGranice, !std::isnan(o.Dolna));
            if (w->Wymiar.SaGranice)
                QVERIFY2(Blisko(w->Wymiar.Dolna, o.Dolna) && Blisko(w->Wymiar.Gorna, o.Gorna), qPrintable(o.Tekst));
            QVERIFY(!w->ZOcr);
        }
        QCOMPARE(Teksty(r.Wymiary.NieDoSuwmiarki), QStringLiteral("Ra 1,6"));

        // The command line gives the same, as one JSON object.
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane({QStringLiteral("wymiary"), pdf, QStringLiteral("--json")}, o, e), 0);
        // A QTextStream buffers its output, so the string may be incomplete until the stream is
        // flushed.
        o.flush();
        const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(j.value("general").toString(), QStringLiteral("2768-m"));
        const QJsonArray c = j.value("callouts").toArray();
        QCOMPARE(c.size(), int(oczekiwane.size()));
        // The loop skips all other callouts, so without this flag a missing "Ø20 H7" would pass
        // with nothing checked.
        bool jest = false;
        for (const QJsonValue &v : c) {
            const QJsonObject x = v.toObject();
            if (x.value("text").toString() != QStringLiteral("Ø20 H7"))
                continue;
            jest = true;
            QCOMPARE(x.value("kind").toString(), QStringLiteral("diameter"));
            QCOMPARE(x.value("nominal").toDouble(), 20.0);
            QCOMPARE(x.value("lower").toDouble(), 20.0);
            QCOMPARE(x.value("upper").toDouble(), 20.021);
            QCOMPARE(x.value("fit").toString(), QStringLiteral("H7"));
            QCOMPARE(x.value("count").toInt(), 1);
            QCOMPARE(x.value("source").toString(), QStringLiteral("text"));
            QVERIFY(x.value("confidence").toDouble() > 0.9);
            QVERIFY(Blisko(x.value("x").toDouble(), oczekiwane[0].Srodek.x(), 0.01));
            QVERIFY(Blisko(x.value("y").toDouble(), oczekiwane[0].Srodek.y(), 0.01));
        }
        QVERIFY(jest);
        // And for people: one line per callout.
        QString tekst;
        // A second stream keeps the readable text apart from the JSON written before.
        QTextStream ot(&tekst);
        QCOMPARE(UruchomDane({QStringLiteral("wymiary"), pdf}, ot, e), 0);
        ot.flush();
        QVERIFY2(tekst.startsWith(QStringLiteral("Tolerancje ogólne: ISO 2768-m\n")), qPrintable(tekst));
        // The pattern starts at the dot, which leaves the beginning of the line free, and stops
        // before the coordinates, which depend on the font.
        QVERIFY2(tekst.contains(QStringLiteral(". Ø20 H7 — średnica, nominał 20 mm, granice 20,000 mm … 20,021 mm (H7), "
                                               "miejsce x ")),
                 qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral(". 2x M8 — gwint, nominał 8 mm, bez granic, 2 szt.")), qPrintable(tekst));
        QVERIFY2(tekst.contains(QStringLiteral("Nie do suwmiarki:\n  Ra 1,6 (chropowatość powierzchni)\n")), qPrintable(tekst));
        for (const QJsonValue &v : c) {
            if (v.toObject().value("text").toString() == QStringLiteral("2x M8")) {
                // isNull() is true for an explicit null but not for an absent key, so "lower" must
                // be written even when there are no limits.
                QVERIFY(v.toObject().value("lower").isNull());
                QCOMPARE(v.toObject().value("count").toInt(), 2);
            }
        }
    }

    // The page asked for, and places on a page the PDF turns (/Rotate) as the program shows it.
    void stronyIObrot()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("dwie.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            // Zero margins and 72 dots per inch make painter units equal to points counted from
            // the corner of the page.
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            w.setResolution(72);
            QPainter p(&w);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            p.drawText(QPointF(100, 200), QStringLiteral("Ø20 H7"));
            w.newPage();
            p.drawText(QPointF(400, 700), QStringLiteral("R5"));
        }
        // Index 1 is the second page. Finding only "R5" shows that the first page was not mixed
        // in, while Stron still counts the whole document.
        TWynikRozpoznania r = RozpoznajWymiary(pdf, 1);
        QCOMPARE(int(r.Stan), int(TStanRozpoznania::Gotowe));
        QCOMPARE(r.Stron, 2);
        QCOMPARE(Teksty(r.Wymiary.Wymiary), QStringLiteral("R5"));
        // Copied out, because r is overwritten by the result for the turned file.
        const QPointF prosto = r.Wymiary.Wymiary[0].Srodek;

        const QString obrocony = dir.filePath(QStringLiteral("obrocony.pdf"));
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90"), pdf, obrocony});
        // A missing program also makes waitForFinished() return false, so on a machine without
        // qpdf the rest is skipped rather than failed.
        if (!qpdf.waitForFinished(30000) || qpdf.exitCode() != 0)
            QSKIP("qpdf is needed to turn a page");
        r = RozpoznajWymiary(obrocony, 1);
        QCOMPARE(Teksty(r.Wymiary.Wymiary), QStringLiteral("R5"));
        // Turned a quarter clockwise: the top-left corner goes to the top right.
        const QPointF c = r.Wymiary.Wymiary[0].Srodek;
        // A quarter turn clockwise takes (x, y) to (1 - y, x). The text near (0.67, 0.83) should
        // therefore appear near (0.17, 0.67).
        QVERIFY2(Blisko(c.x(), 1 - prosto.y(), 0.005) && Blisko(c.y(), prosto.x(), 0.005),
                 qPrintable(QStringLiteral("%1 %2 from %3 %4").arg(c.x()).arg(c.y()).arg(prosto.x()).arg(prosto.y())));
        QCOMPARE(Orientacja(r.Wymiary.Wymiary[0].Kat), TOrientacja::Pionowa);
    }

    // Exit codes: 2 for what cannot be read, 1 for nothing found or a drawing that needs OCR.
    void wierszPolecen_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QStringList>("dodatkowe");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("blad");
        // The path is passed but no file is created under it.
        QTest::newRow("brak pliku") << "brak" << QStringList{} << 2 << QString::fromUtf8("Nie można otworzyć");
        QTest::newRow("nie PDF") << "tekst" << QStringList{} << 2 << QString::fromUtf8("nie jest rysunkiem");
        QTest::newRow("uszkodzony PDF") << "uszkodzony" << QStringList{} << 2 << QString::fromUtf8("Nie można odczytać");
        QTest::newRow("JPG") << "jpg" << QStringList{} << 1 << QString::fromUtf8("(OCR)");
        QTest::newRow("PDF bez tekstu") << "linie" << QStringList{} << 1 << QString::fromUtf8("(OCR)");
        QTest::newRow("tekst jako krzywe") << "kontury" << QStringList{"--json"} << 1
                                           << QString::fromUtf8("nie ma warstwy tekstowej");
        // The page has text, including the number 4 in a note, so the advice must differ from that
        // for a page with no text layer.
        QTest::newRow("PDF bez wymiarow") << "notatka" << QStringList{"--json"} << 1
                                          << QString::fromUtf8("nie ma wymiarów (mogą być narysowane jako krzywe)");
        // The file has one page, so page 2 does not exist. This must be reported with code 2
        // before the lack of text gives code 1.
        QTest::newRow("strona poza") << "linie" << QStringList{"--strona", "2"} << 2 << QString::fromUtf8("nie ma strony 2");
        QTest::newRow("strona nie liczba") << "linie" << QStringList{"--strona", "x"} << 2
                                           << QString::fromUtf8("Numer strony");
        QTest::newRow("bez rysunku") << "" << QStringList{} << 2 << QString::fromUtf8("Użycie");
    }
    void wierszPolecen()
    {
        QFETCH(QString, rodzaj);
        QFETCH(QStringList, dodatkowe);
        QFETCH(int, kod);
        QFETCH(QString, blad);
        QTemporaryDir dir;
        // Used by all kinds except the image. For "brak" nothing is written there, which is the
        // point of that row.
        QString plik = dir.filePath(QStringLiteral("rysunek.pdf"));
        if (rodzaj == QLatin1String("jpg")) {
            plik = dir.filePath(QStringLiteral("rysunek.jpg"));
            QImage obraz(200, 100, QImage::Format_RGB32);
            obraz.fill(Qt::white);
            QVERIFY(obraz.save(plik, "JPG"));
        } else if (rodzaj == QLatin1String("tekst") || rodzaj == QLatin1String("uszkodzony")) {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Both files bear the .pdf name. One has no PDF header at all, the other starts
            // properly and breaks off inside an object, and each needs its own message.
            f.write(rodzaj == QLatin1String("tekst") ? "zwykły tekst\n" : "%PDF-1.4\n1 0 obj <<\n");
        } else if (rodzaj == QLatin1String("linie") || rodzaj == QLatin1String("notatka")
                   || rodzaj == QLatin1String("kontury")) {
            // Outlining takes two files: the text is drawn into a separate source, and Ghostscript
            // writes the converted page to the path under test.
            const QString zrodlo = rodzaj == QLatin1String("kontury") ? dir.filePath(QStringLiteral("tekst.pdf")) : plik;
            {
                QPdfWriter w(zrodlo);
                w.setResolution(72);
                QPainter p(&w);
                // Gives the page some content, so that it is a drawing without text and not a
                // blank sheet.
                p.drawLine(10, 10, 300, 300);
                p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
                if (rodzaj == QLatin1String("notatka"))
                    p.drawText(QPointF(50, 50), QStringLiteral("Rysunek 4 bez wymiarów"));
                if (rodzaj == QLatin1String("kontury"))
                    p.drawText(QPointF(50, 50), QStringLiteral("Ø20 H7"));
            }
            if (rodzaj == QLatin1String("kontury")) {
                // The text turned into outlines, as CAD exports often give it.
                QProcess gs;
                // With -dNoOutputFonts the letters are written as filled shapes. The page looks
                // the same but holds no text to read.
                gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                                "-dNoOutputFonts", "-sOutputFile=" + plik, zrodlo});
                if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
                    QSKIP("Ghostscript is needed to outline the text");
            }
        }
        QStringList a{QStringLiteral("wymiary")};
        // The empty kind leaves the command without a path, which should bring up the usage text.
        if (!rodzaj.isEmpty())
            a << plik;
        a << dodatkowe;
        QString out, err;
        QTextStream o(&out), e(&err);
        // The exit code is compared before the message, so a wrong code is reported as such,
        // whatever was written to the error stream.
        QCOMPARE(UruchomDane(a, o, e), kod);
        e.flush();
        QVERIFY2(err.contains(blad, Qt::CaseInsensitive), qPrintable(err));
    }
};

QTEST_MAIN(TestRozpoznawanie)
#include "tst_rozpoznawanie.moc"
