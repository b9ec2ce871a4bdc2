/*
 * Reads the text of one drawing callout into a kind, nominal, limits and confidence, or refuses it
 * with a reason. RozbierzWymiar passes the text to Rozbierz, which unifies the symbols, repairs
 * OCR slips when asked, sorts out what is not a dimension, and then strips the depth, count and
 * symbol until a size with its deviations remains. The order of these tests matters, since a later
 * pattern would misread what an earlier one removes. Limits come from the written deviations
 * first, then from the fit code, and last from the drawing's general class. Doubts are collected
 * as remarks and lower the confidence.
 */
#include "recognition/RozbiorWymiaru.h"

#include "tolerances/Pasowania.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// A number as drawings print it: decimal comma or point.
const QString N = QStringLiteral("(\\d+(?:[.,]\\d+)?)");

// Callers pass text captured by N, so the conversion has only the decimal comma to deal with.
double Liczba(const QString &t)
{
    QString s = t;
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

// Anchors the pattern at both ends, so a match means the whole text was understood. An alternation
// in w has to sit in its own group, or each anchor would bind to one branch only.
QRegularExpression Wzor(const QString &w)
{
    return QRegularExpression(QStringLiteral("^") + w + QStringLiteral("$"),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// One spelling for each symbol, so the patterns below need only one.
QString Ujednolic(const QString &t)
{
    QString s;
    s.reserve(t.size());
    for (QChar c : t) {
        switch (c.unicode()) {
        case 0x2212: case 0x2012: case 0x2013: case 0x2014: case 0x2010:
            s += QLatin1Char('-');
            break;
        case 0x2300: case 0x2205: case 0x00F8: case 0x03C6: case 0x03D5: case 0x03A6:
            s += QChar(0x00D8); // Ø
            break;
        case 0x00D7:
            s += QLatin1Char('x');
            break;
        case 0x00BA: case 0x02DA:
            s += QChar(0x00B0); // °
            break;
        case 0x2032: case 0x2019: case 0x00B4:
            s += QLatin1Char('\'');
            break;
        case 0x2033: case 0x201D:
            s += QLatin1Char('"');
            break;
        case 0x00A0: case 0x2009: case 0x202F: case 0x2002: case 0x2003: case 0x0009:
            s += QLatin1Char(' ');
            break;
        default:
            s += c;
        }
    }
    // Comes after the character loop, so "+/−" typed with a Unicode minus is already "+/-" here
    // and is caught as well.
    s.replace(QStringLiteral("+/-"), QStringLiteral("±"));
    s.replace(QStringLiteral("+-"), QStringLiteral("±"));
    // "2X M8", "1X45°": the multiplication sign as a capital.
    static const QRegularExpression X(QStringLiteral("(\\d)\\s*X(?=\\s*[\\dØMR])"));
    // The lookahead leaves the following character in place and relies on the diameter signs being
    // unified above. "2X M8" becomes "2x M8", and an X before other letters stays.
    s.replace(X, QStringLiteral("\\1x"));
    return s.simplified();
}

// Symbols OCR misreads, put right where the rest of the callout tells.
QString NaprawOcr(const QString &t, TWymiarRozpoznany &w)
{
    // Each repair sets Naprawiony, which RozbierzWymiar later turns into a remark and a lower
    // confidence. Only the main text passes through here; the stacked deviations are read as they
    // came.
    QString s = t;
    // "@20", "x @6,6", "O20": the diameter sign read as an at sign or a letter O.
    static const QRegularExpression MALPA(QStringLiteral("(^|\\s|x)[@O]\\s*(?=\\d)"));
    if (s.contains(MALPA)) {
        s.replace(MALPA, QStringLiteral("\\1Ø"));
        w.Naprawiony = true;
    }
    // "020 H7": a size never starts with a zero followed by a digit.
    static const QRegularExpression ZERO(QStringLiteral("(^|\\s|x)0(?=[1-9])"));
    // "020 H7" becomes "Ø20 H7", while "0,5" is left alone because a comma follows its zero.
    if (s.contains(ZERO)) {
        s.replace(ZERO, QStringLiteral("\\1Ø"));
        w.Naprawiony = true;
    }
    // "2/8": a 7 read as a slash; a callout's slash stands before a sign
    // ("+0,1/-0,2"), never between two digits.
    static const QRegularExpression UKOSNIK(QStringLiteral("(?<=\\d)/(?=\\d)"));
    // Needs a digit on both sides, so "2/8" becomes "278" but the slash in "+0,1/-0,2" or "H7/g6"
    // stays.
    if (s.contains(UKOSNIK)) {
        s.replace(UKOSNIK, QStringLiteral("7"));
        w.Naprawiony = true;
    }
    return s;
}

const QString ZNAKI_GEOMETRYCZNE = QStringLiteral("⏤⏥○⌭⌒⌓⟂⊥∠∥⌯⌖◎↗⌰⌱⏊⊕");

bool CzyTolerancjaGeometryczna(const QString &s)
{
    for (QChar c : s)
        if (ZNAKI_GEOMETRYCZNE.contains(c))
            return true;
    // Two slashes at the start count as a geometric symbol too.
    return s.startsWith(QLatin1String("//"));
}

// Deviations are signed offsets from the nominal, so the limits are found by adding them. Jest
// tells a written pair of zeros from no deviations at all.
struct TOdchylkiTekstu {
    bool Jest = false;
    double Dolna = 0;
    double Gorna = 0;
    bool Niepewne = false; // one deviation only: the other taken as 0
};

// A signed deviation "+0,1", "-0,02", "0", also in parentheses.
bool CzytajOdchylke(const QString &t, double &x, QChar &znak)
{
    static const QRegularExpression W = Wzor(QStringLiteral("\\(?\\s*([+\\-±]?)\\s*") + N + QStringLiteral("\\s*\\)?"));
    const auto m = W.match(t);
    if (!m.hasMatch())
        return false;
    // A null znak means no sign was written. With "±" the value stays positive, and
    // OdchylkiPietrowe makes it symmetric.
    znak = m.captured(1).isEmpty() ? QChar() : m.captured(1)[0];
    x = Liczba(m.captured(2));
    if (znak == QLatin1Char('-'))
        x = -x;
    return true;
}

// The deviations written after the nominal on its own line.
bool OdchylkiWLinii(const QString &reszta, bool ocr, TOdchylkiTekstu &o, TWymiarRozpoznany &w)
{
    // Nothing after the size is a success with Jest left false. A false result means there was
    // text that is not a deviation, and Rozbierz then refuses the whole callout.
    if (reszta.isEmpty())
        return true;
    static const QRegularExpression SYM = Wzor(QStringLiteral("±\\s*") + N);
    auto m = SYM.match(reszta);
    if (m.hasMatch()) {
        o.Jest = true;
        o.Gorna = Liczba(m.captured(1));
        o.Dolna = -o.Gorna;
        return true;
    }
    // A slash or space between the numbers is required; without it "+0,15" could be split into 0,1
    // and 5.
    static const QRegularExpression DWIE =
        Wzor(QStringLiteral("([+\\-]?)\\s*") + N + QStringLiteral("(?:\\s*/\\s*|\\s+)([+\\-]?)\\s*") + N);
    m = DWIE.match(reszta);
    if (m.hasMatch()) {
        double a = Liczba(m.captured(2));
        double b = Liczba(m.captured(4));
        // Deviations carry a sign; two bare numbers are two sizes.
        if (m.captured(1).isEmpty() && m.captured(3).isEmpty())
            return false;
        if (m.captured(1) == QLatin1String("-"))
            a = -a;
        if (m.captured(3) == QLatin1String("-"))
            b = -b;
        // The order on the drawing does not matter: "-0,05/-0,02" gives an upper deviation of
        // -0.02 and a lower one of -0.05.
        o.Jest = true;
        o.Gorna = std::max(a, b);
        o.Dolna = std::min(a, b);
        return true;
    }
    static const QRegularExpression JEDNA = Wzor(QStringLiteral("([+\\-])\\s*") + N);
    m = JEDNA.match(reszta);
    if (m.hasMatch()) {
        const double x = Liczba(m.captured(2));
        o.Jest = true;
        // From OCR "+0,1" becomes -0.1 to +0.1 and counts as repaired. From any other source it
        // stays 0 to +0.1 and is marked Niepewne. A lone minus is never widened this way.
        if (m.captured(1) == QLatin1String("+") && ocr) {
            // OCR reads "±" as "+" far more often than a drawing gives one deviation.
            o.Gorna = x;
            o.Dolna = -x;
            w.Naprawiony = true;
            return true;
        }
        o.Niepewne = true;
        if (m.captured(1) == QLatin1String("+"))
            o.Gorna = x;
        else
            o.Dolna = -x;
        return true;
    }
    return false;
}

// The small deviations stacked right of the nominal.
bool OdchylkiPietrowe(const QString &gorny, const QString &dolny, TOdchylkiTekstu &o, TWymiarRozpoznany &w)
{
    if (gorny.isEmpty() && dolny.isEmpty())
        return true;
    double g = 0, d = 0;
    QChar zg, zd;
    if (!gorny.isEmpty() && !CzytajOdchylke(gorny, g, zg))
        return false;
    if (!dolny.isEmpty() && !CzytajOdchylke(dolny, d, zd))
        return false;
    o.Jest = true;
    // One "±" on either line is enough, and the number beside it decides both deviations; the
    // other line is ignored.
    if (zg == QChar(0x00B1) || zd == QChar(0x00B1)) {
        const double x = std::fabs(zg == QChar(0x00B1) ? g : d);
        o.Gorna = x;
        o.Dolna = -x;
        return true;
    }
    // The missing line keeps its initial 0, so a lone "-0,1" below gives -0.1 to 0.
    if (gorny.isEmpty() || dolny.isEmpty()) {
        o.Niepewne = true;
        w.Uwagi << QStringLiteral("podana jedna odchyłka, druga przyjęta jako 0");
    }
    if (g < d)
        w.Uwagi << QStringLiteral("odchyłka górna mniejsza od dolnej: zamienione");
    o.Gorna = std::max(g, d);
    o.Dolna = std::min(g, d);
    return true;
}

// "30°", "12°30'", "0°30'", "30'": degrees.
bool CzytajKat(const QString &t, double &stopnie)
{
    static const QRegularExpression W =
        Wzor(QStringLiteral("(?:") + N + QStringLiteral("\\s*°)?\\s*(?:(\\d+)\\s*')?\\s*(?:(\\d+)\\s*\")?"));
    const auto m = W.match(t);
    // Every part of the pattern is optional, so an empty text would match; degrees or minutes must
    // be present. A bare "12" fails because it has no unit mark.
    if (!m.hasMatch() || t.isEmpty() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return false;
    // "12°30'36\"" is 12 + 0.5 + 0.01 = 12.51 degrees.
    stopnie = (m.captured(1).isEmpty() ? 0 : Liczba(m.captured(1))) + m.captured(2).toDouble() / 60.0
        + m.captured(3).toDouble() / 3600.0;
    return true;
}

// Takes w by value and returns it, so the text and details read so far stay with the refusal.
// Pewnosc drops to 0.
TWymiarRozpoznany Pominiety(TWymiarRozpoznany w, const QString &powod)
{
    w.Wynik = TWynikRozbioru::Pominiety;
    w.Powod = powod;
    w.Pewnosc = 0;
    return w;
}

// Same handling as Pominiety, but the separate result lets roughness, geometric tolerances and
// datum letters be listed apart.
TWymiarRozpoznany NieDoSuwmiarki(TWymiarRozpoznany w, const QString &powod)
{
    w.Wynik = TWynikRozbioru::NieDoSuwmiarki;
    w.Powod = powod;
    w.Pewnosc = 0;
    return w;
}

void UstawGranice(TWymiarRozpoznany &w, double dolna, double gorna, TZrodloGranic z)
{
    w.SaGranice = true;
    w.Dolna = dolna;
    w.Gorna = gorna;
    w.ZrodloGranic = z;
}

// A plain callout takes the drawing's general class.
void KlasaOgolna(TWymiarRozpoznany &w, const TKontekstRozbioru &k)
{
    if (w.Rodzaj == TRodzajWymiaru::Gwint)
        return;
    if (k.KlasaOgolna.isNull()) {
        w.Uwagi << QStringLiteral("bez tolerancji: rysunek nie podaje klasy ogólnej");
        return;
    }
    TOdchylki o;
    if (w.Rodzaj == TRodzajWymiaru::Kat) {
        // The general angle tolerance depends on the shorter arm, which the callout does not give.
        // Without it the angle remains a dimension, but has no limits and at most 0.7 confidence.
        if (!(k.RamieKata > 0)) {
            w.Uwagi << QStringLiteral("tolerancja ogólna kąta zależy od krótszego ramienia: podaj ją");
            w.Pewnosc = std::min(w.Pewnosc, 0.7);
            return;
        }
        o = OdchylkiKataKlasyOgolnej(k.RamieKata, k.KlasaOgolna);
    } else if (w.Rodzaj == TRodzajWymiaru::Promien || w.Rodzaj == TRodzajWymiaru::Faza) {
        o = OdchylkiPromieniaKlasyOgolnej(w.Nominal, k.KlasaOgolna);
    } else {
        o = OdchylkiKlasyOgolnej(w.Nominal, k.KlasaOgolna);
    }
    // When the class gives no deviation for this size, the reason becomes a remark and the
    // dimension is kept without limits.
    if (!o.Ok) {
        w.Uwagi << o.Blad;
        return;
    }
    UstawGranice(w, w.Nominal + o.Dolna, w.Nominal + o.Gorna, TZrodloGranic::KlasaOgolna);
}

// The round size nearest the middle of a limit dimension: what the
// technologist would type as its nominal.
double NominalGranic(double dolna, double gorna)
{
    const double srodek = (dolna + gorna) / 2;
    // The allowed distance is the width of the tolerance, but at least 0.05. For 12.42 to 12.48
    // the middle is 12.45 and the allowance 0.06: 12 is too far, 12.5 is accepted. The nominal may
    // therefore lie just outside its own limits.
    const double zapas = std::max(gorna - dolna, 0.05);
    for (double krok : {1.0, 0.5, 0.1, 0.05, 0.01}) {
        const double c = std::round(srodek / krok) * krok;
        // Rounding to three decimals removes the binary noise left by multiplying with a step such
        // as 0.1.
        if (std::fabs(c - srodek) <= zapas)
            return std::round(c * 1000) / 1000;
    }
    return srodek;
}

TWymiarRozpoznany Graniczny(TWymiarRozpoznany w, const QString &symbol, const QString &gorny, const QString &dolny)
{
    static const QRegularExpression W = Wzor(N);
    const auto a = W.match(gorny);
    const auto b = W.match(dolny);
    if (!a.hasMatch() || !b.hasMatch())
        return Pominiety(w, QStringLiteral("nieczytelne wymiary graniczne"));
    const double x = Liczba(a.captured(1));
    const double y = Liczba(b.captured(1));
    // Limits of one size lie close together, so a gap above a tenth of the larger number means two
    // separate sizes. 20,021 over 20 passes; 20 over 17 differs by 3, more than 2, and is refused.
    // Zero is refused too.
    if (!(std::min(x, y) > 0) || std::fabs(x - y) > 0.1 * std::max(x, y))
        return Pominiety(w, QStringLiteral("dwie liczby, które nie są wymiarami granicznymi"));
    if (x < y)
        w.Uwagi << QStringLiteral("wymiar górny mniejszy od dolnego: zamienione");
    w.Wynik = TWynikRozbioru::Wymiar;
    w.Rodzaj = TRodzajWymiaru::Graniczny;
    UstawGranice(w, std::min(x, y), std::max(x, y), TZrodloGranic::Wymiar);
    w.Nominal = NominalGranic(w.Dolna, w.Gorna);
    if (!symbol.isEmpty())
        w.Uwagi << QStringLiteral("wymiary graniczne ze znakiem %1").arg(symbol);
    return w;
}
} // namespace

// English words, where RodzajPolski gives Polish ones. A new kind needs a case in both, or its
// name comes back empty.
QString NazwaRodzaju(TRodzajWymiaru r)
{
    switch (r) {
    case TRodzajWymiaru::Liniowy: return QStringLiteral("linear");
    case TRodzajWymiaru::Srednica: return QStringLiteral("diameter");
    case TRodzajWymiaru::Promien: return QStringLiteral("radius");
    case TRodzajWymiaru::Gwint: return QStringLiteral("thread");
    case TRodzajWymiaru::Kat: return QStringLiteral("angle");
    case TRodzajWymiaru::Faza: return QStringLiteral("chamfer");
    case TRodzajWymiaru::Graniczny: return QStringLiteral("limits");
    }
    return QString();
}

// Returns the class letter in lower case, or a null QChar when the text names none, which
// KlasaOgolna treats as no class. The number may not follow another digit, so "12768" is no match,
// and the letter may not begin a longer word.
QChar KlasaOgolnaZTekstu(const QString &tekst)
{
    // "ISO 2768-mK", "PN-EN 22768-m", "ISO 2768-1 m", "2768 - f": the class
    // letter after the standard's number, a geometric class letter may follow.
    static const QRegularExpression W(QStringLiteral("(?:^|[^\\d])2?2768(?:\\s*-\\s*1)?\\s*[-–−:]?\\s*([fmcvFMCV])"
                                                     "(?:[HKLhkl])?(?![A-Za-z])"));
    const auto m = W.match(Ujednolic(tekst));
    if (!m.hasMatch())
        return QChar();
    return m.captured(1)[0].toLower();
}

namespace {
// Everything is unified before the first test, because the patterns know one spelling of each
// symbol. From then on g stays the full text, while r is the shrinking remainder that is parsed.
TWymiarRozpoznany Rozbierz(const TTekstWymiaru &tekst, const TKontekstRozbioru &k)
{
    TWymiarRozpoznany w;
    QString g = Ujednolic(tekst.Glowny);
    const QString gorny = Ujednolic(tekst.Gorny);
    const QString dolny = Ujednolic(tekst.Dolny);
    if (k.ZOcr)
        g = NaprawOcr(g, w);
    w.Tekst = g;
    // The slash is added even when one line is empty: "Ø20" with "+0,021" over "0" reads "Ø20
    // +0,021/0", and without the lower line "Ø20 +0,021/".
    if (!gorny.isEmpty() || !dolny.isEmpty())
        w.Tekst += (g.isEmpty() ? QString() : QStringLiteral(" ")) + gorny + QLatin1Char('/') + dolny;
    // Starts at full confidence; each doubt below lowers it with std::min, so the worst one
    // decides, not their sum.
    w.Pewnosc = 1;
    if (g.isEmpty() && gorny.isEmpty() && dolny.isEmpty())
        return Pominiety(w, QStringLiteral("pusty tekst"));
    if (g.size() > 40)
        return Pominiety(w, QStringLiteral("tekst za długi na wymiar"));

    // Not a caliper's job, but worth listing apart.
    static const QRegularExpression CHROPOWATOSC(QStringLiteral("^(?:√\\s*)?(?:Ra|Rz|Rq|Rt|Rmax)\\s*\\d"));
    if (g.contains(CHROPOWATOSC) || g.contains(QChar(0x221A)))
        return NieDoSuwmiarki(w, QStringLiteral("chropowatość powierzchni"));
    if (CzyTolerancjaGeometryczna(g))
        return NieDoSuwmiarki(w, QStringLiteral("tolerancja geometryczna"));
    // A frame whose symbol is drawn, not written: its value and the datum
    // letters in the cells after it are all the text it leaves.
    static const QRegularExpression RAMKA
        = Wzor(QStringLiteral("(?:Ø\\s*)?") + N + QStringLiteral("(?:\\s*[ⓂⓁⓅⓈⒻ])?(?:\\s+[A-Z](?:\\s*[ⓂⓁ])?){1,3}"));
    // "0,05 A B" is taken as a frame. "20 H7" is not, because a digit follows the letter, so fits
    // get through to the size parser. Stacked lines rule out both a frame and a datum letter.
    if (gorny.isEmpty() && dolny.isEmpty() && RAMKA.match(g).hasMatch())
        return NieDoSuwmiarki(w, QStringLiteral("tolerancja geometryczna"));
    static const QRegularExpression BAZA = Wzor(QStringLiteral("[A-Z]"));
    if (gorny.isEmpty() && dolny.isEmpty() && BAZA.match(g).hasMatch())
        return NieDoSuwmiarki(w, QStringLiteral("litera bazy"));

    // Title-block fields and notes.
    static const QRegularExpression SKALA(QStringLiteral("^(?:M\\s*)?\\d+\\s*:\\s*\\d+$"));
    // Has to come before the thread branch, which would report "M 1:5" as an unreadable thread.
    // Scales, dates and masses match as a whole text and also set CaloscInna, which other refusals
    // leave alone.
    if (g.contains(SKALA)) {
        w.CaloscInna = true;
        return Pominiety(w, QStringLiteral("skala"));
    }
    static const QRegularExpression DATA(QStringLiteral("^\\d{1,4}[.\\-/]\\d{1,2}[.\\-/]\\d{1,4}$"));
    // Three groups of digits are needed, so "12.05" alone still counts as a size.
    if (g.contains(DATA)) {
        w.CaloscInna = true;
        return Pominiety(w, QStringLiteral("data lub numer"));
    }
    static const QRegularExpression MASA(QStringLiteral("^\\d+(?:[.,]\\d+)?\\s*(?:kg|g)$"));
    if (g.contains(MASA)) {
        w.CaloscInna = true;
        return Pominiety(w, QStringLiteral("masa"));
    }

    // With no number in the main text the two stacked lines are sizes, not deviations: "Ø" beside
    // 20,021 over 20 is a limit dimension. This has to be settled before r is searched for a size
    // it does not have.
    if (!gorny.isEmpty() && !dolny.isEmpty()
        && (g.isEmpty() || g == QStringLiteral("Ø") || g == QStringLiteral("R"))) {
        w = Graniczny(w, g, gorny, dolny);
        if (w.Wynik == TWynikRozbioru::Wymiar && g == QStringLiteral("Ø"))
            w.Uwagi.clear();
        return w;
    }

    QString r = g;
    // The depth of a hole or thread and "TYP" after the callout belong to it
    // but not to its size.
    static const QRegularExpression GLEBOKOSC(QStringLiteral("\\s*(?:gł\\.?|głęb\\.?|↧)\\s*") + N + QStringLiteral("$"));
    static const QRegularExpression TYP(QStringLiteral("\\s+(?:TYP|typ)\\.?$"));
    // Removed first, because the depth is looked for at the very end: "Ø6 gł. 10 TYP" then gives
    // depth 10 and leaves "Ø6".
    r.remove(TYP);
    const auto gl = GLEBOKOSC.match(r);
    // A depth with nothing before it is not split off; there would be no callout left for it to
    // belong to.
    if (gl.hasMatch() && gl.capturedStart() > 0) {
        w.Glebokosc = Liczba(gl.captured(1));
        r = r.left(gl.capturedStart()).trimmed();
    }
    // The count: "2x M8", "4x Ø6,6", "4 otw. Ø6,6"; a chamfer "1x45°" is no count.
    static const QRegularExpression FAZA = Wzor(N + QStringLiteral("\\s*x\\s*") + N + QStringLiteral("\\s*°"));
    static const QRegularExpression FAZA_ODWROTNA = Wzor(N + QStringLiteral("\\s*°\\s*x\\s*") + N);
    static const QRegularExpression KROTNOSC(QStringLiteral("^(\\d{1,3})\\s*(?:x|otw\\.?|otwory)\\s*(?=\\S)"));
    static const QRegularExpression KROTNOSC_ZA(QStringLiteral("\\s*\\(?(\\d{1,3})\\s*x\\)?$"));
    // Without this test "1x45°" would lose its "1x" as a count and become an angle. "2x 1x45°"
    // does not match as a whole, so the 2 is taken and the chamfer remains.
    if (!FAZA.match(r).hasMatch()) {
        const auto m = KROTNOSC.match(r);
        if (m.hasMatch()) {
            w.Krotnosc = m.captured(1).toInt();
            r = r.mid(m.capturedLength()).trimmed();
        } else if (r.startsWith(QChar(0x00D8)) || r.startsWith(QLatin1Char('M')) || r.startsWith(QLatin1Char('R'))) {
            const auto z = KROTNOSC_ZA.match(r);
            // A trailing count needs something between it and the symbol: "Ø6,6 (4x)" gives 4 and
            // "Ø6,6", while in "Ø4x" the 4 is not taken away from the symbol.
            if (z.hasMatch() && z.capturedStart() > 1) {
                w.Krotnosc = z.captured(1).toInt();
                r = r.left(z.capturedStart()).trimmed();
            }
        }
        if (w.Krotnosc < 1)
            return Pominiety(w, QStringLiteral("liczba sztuk 0"));
    }

    // Chamfers: a length and an angle.
    auto f = FAZA.match(r);
    const bool odwrotna = !f.hasMatch();
    if (odwrotna)
        f = FAZA_ODWROTNA.match(r);
    if (f.hasMatch()) {
        // The reversed form swaps the groups: in "45°x2" the length is group 2. The length becomes
        // the nominal and the angle goes to KatFazy.
        const double dl = Liczba(f.captured(odwrotna ? 2 : 1));
        const double kat = Liczba(f.captured(odwrotna ? 1 : 2));
        if (!(dl > 0) || !(kat > 0) || kat >= 90)
            return Pominiety(w, QStringLiteral("nieczytelna faza"));
        w.Wynik = TWynikRozbioru::Wymiar;
        w.Rodzaj = TRodzajWymiaru::Faza;
        w.Nominal = dl;
        w.KatFazy = kat;
        if (gorny.isEmpty() && dolny.isEmpty())
            KlasaOgolna(w, k);
        return w;
    }

    // The symbol before the size.
    if (r.startsWith(QStringLiteral("SØ")) || r.startsWith(QChar(0x00D8))) {
        w.Rodzaj = TRodzajWymiaru::Srednica;
        r = r.mid(r.startsWith(QLatin1Char('S')) ? 2 : 1).trimmed();
    } else if (r.startsWith(QStringLiteral("SR")) || r.startsWith(QLatin1Char('R'))) {
        w.Rodzaj = TRodzajWymiaru::Promien;
        r = r.mid(r.startsWith(QLatin1Char('S')) ? 2 : 1).trimmed();
    } else if (r.startsWith(QLatin1Char('M'))) {
        // Threads: the major diameter is the nominal; pitch and class stay in the text.
        static const QRegularExpression GWINT = Wzor(QStringLiteral("M\\s*") + N + QStringLiteral("(?:\\s*x\\s*") + N
                                                     + QStringLiteral(")?(?:\\s*-\\s*(\\d[a-hA-H](?:\\d[a-hA-H])?))?"
                                                                      "(?:\\s*-?\\s*LH)?"));
        const auto m = GWINT.match(r);
        if (!m.hasMatch())
            return Pominiety(w, QStringLiteral("nieczytelny gwint"));
        w.Wynik = TWynikRozbioru::Wymiar;
        w.Rodzaj = TRodzajWymiaru::Gwint;
        // "M8x1,25-6H" gives nominal 8, pitch 1.25 and class 6H; a pitch of 0 means none was
        // written. The branch returns before any tolerance step, so a thread has no limits.
        w.Nominal = Liczba(m.captured(1));
        w.Skok = m.captured(2).isEmpty() ? 0 : Liczba(m.captured(2));
        w.KlasaGwintu = m.captured(3);
        if (!(w.Nominal > 0) || w.Nominal > 1000)
            return Pominiety(w, QStringLiteral("nieczytelny gwint"));
        return w;
    } else if (r.startsWith(QChar(0x25A1))) {
        r = r.mid(1).trimmed(); // a square's side is a linear size
    }

    // Angles.
    static const QRegularExpression KAT(QStringLiteral("^") + N + QStringLiteral("\\s*°(?:\\s*\\d+\\s*')?(?:\\s*\\d+\\s*\")?"));
    const auto ka = KAT.match(r);
    if (ka.hasMatch()) {
        double nominal = 0;
        // The result needs no check, since whatever KAT captured also fits the pattern in
        // CzytajKat.
        CzytajKat(ka.captured(0).trimmed(), nominal);
        const QString reszta = r.mid(ka.capturedLength()).trimmed();
        // A symbol read earlier has already changed Rodzaj, so "Ø30°" is refused here instead of
        // turning into an angle.
        if (!(nominal > 0) || nominal > 360 || w.Rodzaj != TRodzajWymiaru::Liniowy)
            return Pominiety(w, QStringLiteral("nieczytelny kąt"));
        w.Wynik = TWynikRozbioru::Wymiar;
        w.Rodzaj = TRodzajWymiaru::Kat;
        w.Nominal = nominal;
        if (reszta.startsWith(QChar(0x00B1))) {
            double tol = 0;
            static const QRegularExpression GOLA = Wzor(N);
            const QString t = reszta.mid(1).trimmed();
            // "30° ±1": a bare number after a degree sign is in degrees too.
            if (GOLA.match(t).hasMatch())
                tol = Liczba(t);
            else if (!CzytajKat(t, tol))
                return Pominiety(w, QStringLiteral("nieczytelna tolerancja kąta"));
            // "30° ±30'" has a tolerance of 0.5 and so limits of 29.5 and 30.5.
            UstawGranice(w, nominal - tol, nominal + tol, TZrodloGranic::Wymiar);
        } else if (!reszta.isEmpty()) {
            return Pominiety(w, QStringLiteral("nieczytelna tolerancja kąta"));
        } else if (gorny.isEmpty() && dolny.isEmpty()) {
            KlasaOgolna(w, k);
        } else {
            // CzytajKat knows no signs, so they are stripped for reading and applied afterwards.
            // Both lines must be readable and carry a unit mark: "+30'" over "-15'" at 30° gives
            // 29.75 to 30.5.
            double a = 0, b = 0;
            if (!CzytajKat(QString(gorny).remove(QRegularExpression(QStringLiteral("^[+\\-±]\\s*"))), a)
                || !CzytajKat(QString(dolny).remove(QRegularExpression(QStringLiteral("^[+\\-±]\\s*"))), b))
                return Pominiety(w, QStringLiteral("nieczytelna tolerancja kąta"));
            if (gorny.startsWith(QLatin1Char('-')))
                a = -a;
            if (dolny.startsWith(QLatin1Char('-')))
                b = -b;
            UstawGranice(w, nominal + std::min(a, b), nominal + std::max(a, b), TZrodloGranic::Wymiar);
        }
        return w;
    }

    // The size, then a fit code and deviations.
    static const QRegularExpression ROZMIAR(QStringLiteral("^") + N);
    const auto m = ROZMIAR.match(r);
    if (!m.hasMatch())
        return Pominiety(w, QStringLiteral("tekst, nie wymiar"));
    w.Nominal = Liczba(m.captured(1));
    if (!(w.Nominal > 0) || w.Nominal > 10000)
        return Pominiety(w, QStringLiteral("liczba, która nie jest wymiarem"));
    QString reszta = r.mid(m.capturedLength()).trimmed();
    static const QRegularExpression PASOWANIE(QStringLiteral("^([A-Za-z]{1,2}\\d{1,2})(?![\\d.,])"));
    // The code may not run on into more digits or a decimal, so "H125" is not cut to H12. A code
    // of the right shape that ZnanyKodPasowania does not know refuses the whole callout.
    const auto p = PASOWANIE.match(reszta);
    if (p.hasMatch()) {
        if (!ZnanyKodPasowania(p.captured(1)))
            return Pominiety(w, QStringLiteral("nieznany kod pasowania %1").arg(p.captured(1)));
        w.Pasowanie = p.captured(1);
        reszta = reszta.mid(p.capturedLength()).trimmed();
        // "H7/g6" names the fit of a hole and a shaft together, so it gives no limits for a single
        // part.
        if (reszta.startsWith(QLatin1Char('/')))
            return Pominiety(w, QStringLiteral("pasowanie złożenia"));
        // "Ø20 H7 (+0,021/0)": the deviations the drawing prints beside the code.
        if (reszta.startsWith(QLatin1Char('(')) && reszta.endsWith(QLatin1Char(')')))
            reszta = reszta.mid(1, reszta.size() - 2).trimmed();
    }
    TOdchylki oPas;
    if (!w.Pasowanie.isEmpty()) {
        oPas = OdchylkiPasowania(w.Nominal, w.Pasowanie);
        // A fit that yields no deviations for this size refuses the callout; falling back to the
        // general class would hide a much tighter demand.
        if (!oPas.Ok)
            return Pominiety(w, oPas.Blad);
    }
    TOdchylkiTekstu wLinii, pietrowe;
    if (!OdchylkiWLinii(reszta, k.ZOcr, wLinii, w))
        return Pominiety(w, QStringLiteral("tekst, nie wymiar"));
    if (!OdchylkiPietrowe(gorny, dolny, pietrowe, w))
        return Pominiety(w, QStringLiteral("nieczytelne odchyłki"));
    // Both places are read before choosing, so the conflict can be reported. The stacked pair
    // wins, with confidence at most 0.6.
    if (wLinii.Jest && pietrowe.Jest) {
        w.Uwagi << QStringLiteral("odchyłki w linii i nad sobą: wzięte te nad sobą");
        w.Pewnosc = std::min(w.Pewnosc, 0.6);
    }
    const TOdchylkiTekstu &o = pietrowe.Jest ? pietrowe : wLinii;
    if (o.Niepewne) {
        // OdchylkiPietrowe has already added this remark for a stacked deviation, so it is added
        // here only for one on the line.
        if (!pietrowe.Jest)
            w.Uwagi << QStringLiteral("podana jedna odchyłka, druga przyjęta jako 0");
        w.Pewnosc = std::min(w.Pewnosc, 0.7);
    }
    // A deviation as large as the size would let a limit reach zero or below: "5 -6" would go down
    // to -1. Such numbers were not deviations of this size.
    if (o.Jest && (std::fabs(o.Dolna) >= w.Nominal || std::fabs(o.Gorna) >= w.Nominal))
        return Pominiety(w, QStringLiteral("odchyłki większe od wymiaru"));
    w.Wynik = TWynikRozbioru::Wymiar;
    if (o.Jest) {
        UstawGranice(w, w.Nominal + o.Dolna, w.Nominal + o.Gorna, TZrodloGranic::Wymiar);
        // Written deviations win over the fit code, which then serves as a check. The 0.0005
        // margin absorbs rounding to three decimals; if H7 on 20 gives +0.021, a printed +0,025 is
        // off by 0.004 and lowers the confidence to 0.6.
        if (oPas.Ok && (std::fabs(o.Dolna - oPas.Dolna) > 0.0005 || std::fabs(o.Gorna - oPas.Gorna) > 0.0005)) {
            w.Uwagi << QStringLiteral("odchyłki nie zgadzają się z pasowaniem %1").arg(w.Pasowanie);
            w.Pewnosc = std::min(w.Pewnosc, 0.6);
        }
    } else if (oPas.Ok) {
        UstawGranice(w, w.Nominal + oPas.Dolna, w.Nominal + oPas.Gorna, TZrodloGranic::Pasowanie);
    } else {
        // Reached only when the callout gives neither deviations nor a fit code.
        KlasaOgolna(w, k);
    }
    return w;
}
} // namespace

TWymiarRozpoznany RozbierzWymiar(const TTekstWymiaru &tekst, const TKontekstRozbioru &kontekst)
{
    TWymiarRozpoznany w = Rozbierz(tekst, kontekst);
    // Only accepted dimensions get the remark; a refused text keeps its own reason and confidence
    // 0. The cap of 0.8 leaves a lower confidence from another doubt as it is.
    if (w.Wynik == TWynikRozbioru::Wymiar && w.Naprawiony) {
        w.Uwagi << QStringLiteral("znak odczytany przez OCR poprawiony z kontekstu");
        w.Pewnosc = std::min(w.Pewnosc, 0.8);
    }
    return w;
}
