// Customer reports read back: the workbook's sheets and cells, the PDF's
// text page by page, the zones of the drawing's grid, the command's exit
// codes.
#include "archive/OknoArchiwum.h"
#include "cli/PolecenieDane.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/Rysunki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "app/Unit1.h"
#include "common/Projekt.h"
#include "app/Panele.h"
#include "ui/Przelacznik.h"
#include "view/PanelRysunku.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "reports/DaneCzesci.h"
#include "reports/DaneFai.h"
#include "reports/DaneRaportu.h"
#include "reports/OknoDanychCzesci.h"
#include "reports/OknoRaportu.h"
#include "reports/Raport.h"
#include "reports/StrefyRysunku.h"
#include "reports/ZapisRaportu.h"
#include "settings/Konfiguracja.h"
#include "traceability/RejestrPrzyrzadow.h"
#include "ui/Przycisk.h"

#include <QLocale>
#include <QMap>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QComboBox>
#include <QLabel>
#include <QTextStream>
#include <QtTest>

namespace {

// X and Y are fractions of the sheet's width and height, not millimetres: strefyZRysunku writes 30
// mm from the left edge as 30 / width. The limits are Nominal - TolMinus and Nominal + TolPlus, so
// TolMinus is positive for a limit below the nominal and TolPlus may be negative, as for the shaft
// g6.
struct TWymiar {
    double X, Y, Nominal, TolMinus, TolPlus;
    QString Dodatki; // further lines of the section, "KEY=value\r\n"
};

// Builds a project file in memory: [MAIN] first, then a section per dimension numbered from 1, so
// w[0] becomes [1]. `glowne` is put straight after RYSUNEK and so still belongs to [MAIN]; its
// lines have to end with "\r\n" or the next section's blank line would be lost.
QString TekstProjektu(const QString &rysunek, const QList<TWymiar> &w, const QString &glowne = QString())
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=") + rysunek + QStringLiteral("\r\n") + glowne;
    // Dodatki is appended after TOL_PLUS and before the next section's heading, so its keys fall
    // into the section of their own dimension. The coordinates get six fixed decimals; nominal and
    // tolerances use the default number format with up to six significant digits, so 12.35 is
    // written as 12.35 and 0.021 as 0.021.
    for (int i = 0; i < w.size(); ++i)
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4\r\nTOL_MINUS=%5\r\nTOL_PLUS=%6\r\n")
                 .arg(i + 1)
                 .arg(w[i].X, 0, 'f', 6)
                 .arg(w[i].Y, 0, 'f', 6)
                 .arg(w[i].Nominal)
                 .arg(w[i].TolMinus)
                 .arg(w[i].TolPlus)
            + w[i].Dodatki;
    return t;
}

// A result file as the measuring side writes it; rows "nr;typ;…;ocena;opis".
QByteArray TekstWyniku(const QString &data, const QString &wynik, const QString &nrDetalu, const QStringList &wiersze,
                       const QString &naglowek = QString())
{
    // The head is a list of "name;value" lines. The optional lines have to come before the blank
    // line that precedes the table's heading, which is why the part number and `naglowek` are
    // added first and the rows last.
    QString t = QStringLiteral("Detal;Wałek\r\nNazwa;Wałek\r\nRysunek;Wałek.pdf\r\nData;") + data
        + QStringLiteral("\r\nWynik;") + wynik + QStringLiteral("\r\n");
    // An empty number leaves the whole line out rather than writing a line with an empty value.
    if (!nrDetalu.isEmpty())
        t += QStringLiteral("Nr detalu;") + nrDetalu + QStringLiteral("\r\n");
    t += naglowek;
    t += QStringLiteral("\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n");
    for (const QString &w : wiersze)
        t += w + QStringLiteral("\r\n");
    // The text begins with the UTF-8 byte order mark, so a reader of the result has to get past it
    // before the first name, "Detal".
    return QByteArray("\xEF\xBB\xBF") + t.toUtf8();
}

// Makes one result row with decimal commas and three places. The verdict is what the caller says
// and is not worked out from the limits, so a test has to keep the two in step. Wiersz(2, 12.35,
// 0.05, 0.1, 12.5, false) gives "2;pomiar;12,350;0,050;0,100;12,500;0,150;NOK;;0,00", with the
// deviation 12.5 - 12.35 and an empty description.
QString Wiersz(int nr, double nominal, double tm, double tp, double wartosc, bool ok, const QString &typ = "pomiar")
{
    const auto l = [](double x) { return QString::number(x, 'f', 3).replace('.', ','); };
    // The row number fills %1 on its own; the call with seven texts then fills %2 to %8 in one
    // pass, so a "%" in one of these texts is not taken for a further place to fill.
    return QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;;0,00")
        .arg(nr)
        .arg(typ, l(nominal), l(tm), l(tp), l(wartosc), l(wartosc - nominal), ok ? "OK" : "NOK");
}

// An A-sheet PDF drawing with one word at its centre.
void ZrobArkusz(const QString &plik, QPageSize::PageSizeId rozmiar)
{
    // QPdfWriter does not create folders, so the path is made first.
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QPdfWriter w(plik);
    // The sheet is set before the painter starts, because the first page takes its size at that
    // moment. The painter is declared after the writer and is therefore destroyed first, which
    // finishes the document before the writer goes.
    UstawArkusz(w, rozmiar, QPageLayout::Landscape);
    QPainter p(&w);
    p.drawText(w.width() / 2, w.height() / 2, QStringLiteral("RYSUNEK"));
}

// Returns the standard output as UTF-8 text. A program that does not start or does not finish
// within a minute gives an empty string, and the exit code is not looked at, so callers have to
// check the text they get.
QString Uruchom(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of one sheet of a workbook: "E12" -> text or number.
struct TKomorka {
    QString Tekst;
    // True when the cell is stored as a number, without a type attribute. The default also serves
    // K() for an address that is not there: empty text and not a number.
    bool Liczba = false;
};
// Komorki is filled by CzytajSkoroszyt with the cells that have a value; an empty cell that merely
// carries formatting is left out and reads the same as a missing one.
struct TArkusz {
    QMap<QString, TKomorka> Komorki;
    int Wierszy = 0;
    // The row (1-based) whose column `kol` holds `tekst`, 0 when none.
    int WierszZ(const QString &kol, const QString &tekst) const
    {
        // The rest of the key after `kol` must be a number, so "A" finds A12 but not AA12. The map
        // is sorted as text, A10 before A2, so for a text that stands in several rows of the
        // column the result need not be the topmost one; the tests look for headings and field
        // labels.
        for (auto it = Komorki.cbegin(); it != Komorki.cend(); ++it)
            if (it.key().startsWith(kol) && it.key().mid(kol.size()).toInt() > 0 && it->Tekst == tekst)
                return it.key().mid(kol.size()).toInt();
        return 0;
    }
    TKomorka K(const QString &adres) const { return Komorki.value(adres); }
};

// `unzip -p` writes the entry to standard output. An entry that does not exist gives an empty
// text, which CzytajSkoroszyt turns into no sheets or no cells, and the test then fails at its
// first look for a heading.
QString Rozpakuj(const QString &zip, const QString &plik)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, plik});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString BezEncji(QString t)
{
    // "&amp;" has to be replaced last. The escaped text "&amp;lt;" stands for "&lt;"; with the
    // ampersand first it would become "&lt;" and then wrongly "<".
    return t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
}

// Sheet names in order, and the sheets by name.
QMap<QString, TArkusz> CzytajSkoroszyt(const QString &zip, QStringList *nazwy = nullptr)
{
    // A text cell of a workbook holds an index into the table of shared strings, so that table is
    // read before the sheets. Then the sheets are taken in the order of workbook.xml and put into
    // the map by name; since the map is sorted by name, the order itself is handed back through
    // `nazwy`.
    QMap<QString, TArkusz> w;
    const QString ksiega = Rozpakuj(zip, QStringLiteral("xl/workbook.xml"));
    QStringList wspolne;
    const QString ss = Rozpakuj(zip, QStringLiteral("xl/sharedStrings.xml"));
    // The dot has to match line breaks too, as a cell's text may run over several lines.
    static const QRegularExpression reSi(QStringLiteral("<si>(.*?)</si>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression reT(QStringLiteral("<t[^>]*>(.*?)</t>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto m = reSi.globalMatch(ss); m.hasNext();) {
        QString t;
        const QString si = m.next().captured(1);
        // One shared string may be split into several <t> runs, for example when part of it is
        // formatted differently; together they make the cell's text.
        for (auto n = reT.globalMatch(si); n.hasNext();)
            t += n.next().captured(1);
        // An item without text is added as well. Leaving it out would shift the indices of the
        // strings after it.
        wspolne << BezEncji(t);
    }
    static const QRegularExpression reArk(QStringLiteral("<sheet name=\"([^\"]*)\""));
    int i = 0;
    for (auto m = reArk.globalMatch(ksiega); m.hasNext();) {
        const QString nazwa = BezEncji(m.next().captured(1));
        if (nazwy)
            *nazwy << nazwa;
        // The sheet's file is found by its position: the first name in workbook.xml is read from
        // sheet1.xml, the second from sheet2.xml.
        const QString xml = Rozpakuj(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(++i));
        TArkusz a;
        // The "/>" alternative is for empty cells closed at once. Without it the match for such a
        // cell would run on to the next "</c>" and take the neighbour's value under the wrong
        // address.
        static const QRegularExpression reC(QStringLiteral("<c r=\"([A-Z]+\\d+)\"([^>]*?)(?:/>|>(.*?)</c>)"));
        static const QRegularExpression reV(QStringLiteral("<v>(.*?)</v>"));
        for (auto c = reC.globalMatch(xml); c.hasNext();) {
            const QRegularExpressionMatch k = c.next();
            const QRegularExpressionMatch v = reV.match(k.captured(3));
            if (!v.hasMatch())
                continue;
            TKomorka x;
            // With t="s" the value is an index into the shared strings; value() gives an empty
            // text for an index outside the list. Otherwise the value is taken as written, and the
            // cell counts as a number when it has no t attribute, since number is the format's
            // default type.
            if (k.captured(2).contains(QStringLiteral("t=\"s\""))) {
                x.Tekst = wspolne.value(v.captured(1).toInt());
            } else {
                x.Tekst = v.captured(1);
                x.Liczba = !k.captured(2).contains(QStringLiteral("t="));
            }
            a.Komorki.insert(k.captured(1), x);
        }
        static const QRegularExpression reRow(QStringLiteral("<row "));
        a.Wierszy = int(xml.count(reRow));
        w.insert(nazwa, a);
    }
    return w;
}

// The column letter for a zero-based index, 0 for A and 8 for I. It gives one letter, so it holds
// for 0 to 25.
QString Kolumna(int k)
{
    return QString(QChar('A' + k));
}

// Runs the command inside the test process with its output streams on strings, so that the exit
// code and both texts can be compared without starting a program. programRaportu covers the real
// executable.
int KodPolecenia(const QStringList &a, QString *wyjscie = nullptr, QString *bledy = nullptr)
{
    QString o, e;
    QTextStream so(&o), se(&e);
    const int kod = UruchomDane(a, so, se);
    so.flush();
    se.flush();
    if (wyjscie)
        *wyjscie = o;
    if (bledy)
        *bledy = e;
    return kod;
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase first; a slot
// ending in _data is not a test but supplies the rows for the slot of the same name. QObject has
// to stay the first base, as moc requires. Organizacja and ModelProjektu() are shared by the
// tests, so one that sets or opens them puts them back.
class TestRaporty : public QObject, TOknoZProjektem {
    Q_OBJECT
private slots:
    void initTestCase();
    void strefy_data();
    void strefy();
    void siatka_data();
    void siatka();
    void wymaganie_data();
    void wymaganie();
    void kluczeCzesci();
    void strefyZRysunku_data();
    void strefyZRysunku();
    void faiSkoroszyt();
    void faiPdfPowtarzaNaglowek();
    void ppapKilkuSztuk();
    void danePolaFai();
    void polecenie_data();
    void polecenie();
    void programRaportu();
    void oknoRaportuZArchiwum();
    void organizacjaWUstawieniach();
    void oznaczenieWPaneluEdycji();
    void ogromnyOpis();
    void oknoDanychCzesci();
};

void TestRaporty::initTestCase()
{
    // Fixes the default locale for the whole run, so that what is formatted with it does not
    // depend on the machine. The expected texts below have decimal commas.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

void TestRaporty::strefy_data()
{
    // `mm` is measured from the sheet's top left corner. The expected zones follow from counting
    // 50 mm fields from the sheet's axes: on A3 the column borders are at 60, 110, 160, 210 and so
    // on up to 360 mm, the row borders at 48,5, 98,5, 148,5, 198,5 and 248,5 mm.
    QTest::addColumn<QSizeF>("arkusz");
    QTest::addColumn<QString>("siatka"); // empty: the standard's
    QTest::addColumn<QPointF>("mm");
    QTest::addColumn<QString>("strefa");
    const QSizeF A3(420, 297), A1(841, 594), A4p(210, 297);
    QTest::newRow("A3 lewy górny róg ramki") << A3 << "" << QPointF(25, 15) << "A1";
    // The axes of A3 cross at 210 / 148,5 mm. The point 215 / 150 is just past both, in the fifth
    // column and the fourth row, D5; 205 / 147 in the next row is just before both, C4.
    QTest::newRow("A3 tuż za środkiem") << A3 << "" << QPointF(215, 150) << "D5";
    QTest::newRow("A3 tuż przed środkiem") << A3 << "" << QPointF(205, 147) << "C4";
    QTest::newRow("A3 prawy dolny róg") << A3 << "" << QPointF(405, 285) << "F8";
    // Fields are 50 mm from the sheet's axis: the first ends at 60 mm, not
    // where an even division of the frame would end it (68,75 mm).
    QTest::newRow("A3 przed granicą 60 mm") << A3 << "" << QPointF(59, 100) << "C1";
    QTest::newRow("A3 za granicą 60 mm") << A3 << "" << QPointF(61, 100) << "C2";
    // A point in the margin is not an error: it gets the nearest zone of the grid.
    QTest::newRow("A3 poza ramką") << A3 << "" << QPointF(3, 4) << "A1";
    QTest::newRow("A1 lewy górny") << A1 << "" << QPointF(30, 20) << "A1";
    QTest::newRow("A1 prawy dolny") << A1 << "" << QPointF(800, 580) << "M16";
    QTest::newRow("A1 środek") << A1 << "" << QPointF(425, 300) << "G9";
    // Half the width of A1 is 420,5 mm. Seven whole fields left of the axis take 350 mm, so the
    // first column ends at 70,5 mm; the points at 70 and 71 mm lie on either side of that border.
    QTest::newRow("A1 przed granicą 70,5 mm") << A1 << "" << QPointF(70, 250) << "F1";
    QTest::newRow("A1 za granicą 70,5 mm") << A1 << "" << QPointF(71, 250) << "F2";
    // The outer field takes what is left past the last whole one.
    QTest::newRow("A1 skrajne pole 60,5 mm") << A1 << "" << QPointF(830, 15) << "A16";
    QTest::newRow("A4 pionowo") << A4p << "" << QPointF(190, 280) << "F4";
    // A project's own grid divides the frame evenly: 97,5 × 92,33 mm.
    QTest::newRow("własna 4x3, pierwsze pole") << A3 << "4x3" << QPointF(117, 102) << "A1";
    // The frame starts at 20 / 10 mm, so the first borders are at 20 + 97,5 = 117,5 mm and 10 +
    // 92,33 = 102,33 mm. The point 117 / 102 is before both and 118 / 103 past both, which moves
    // the row and the column together from A1 to B2.
    QTest::newRow("własna 4x3, drugie pole") << A3 << "4x3" << QPointF(118, 103) << "B2";
}

void TestRaporty::strefy()
{
    QFETCH(QSizeF, arkusz);
    QFETCH(QString, siatka);
    QFETCH(QPointF, mm);
    QFETCH(QString, strefa);
    const TSiatkaStref s = siatka.isEmpty() ? SiatkaNormowa(arkusz) : CzytajSiatke(siatka);
    // StrefaPunktu takes the position as fractions of the sheet, the way a project stores it,
    // together with the sheet's size in millimetres.
    QCOMPARE(StrefaPunktu(mm.x() / arkusz.width(), mm.y() / arkusz.height(), arkusz, s), strefa);
}

void TestRaporty::siatka_data()
{
    // The counts belong to the sheet as it lies: A2 upright is 420 mm wide and gets 8 columns, as
    // A3 on its side does, and its height of 594 mm gives 12 rows.
    QTest::addColumn<QSizeF>("arkusz");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kolumny");
    QTest::addColumn<int>("wiersze");
    QTest::newRow("A0") << QSizeF(1189, 841) << "A0" << 24 << 16;
    QTest::newRow("A1") << QSizeF(841, 594) << "A1" << 16 << 12;
    QTest::newRow("A2 pionowo") << QSizeF(420, 594) << "A2" << 8 << 12;
    QTest::newRow("A3") << QSizeF(420, 297) << "A3" << 8 << 6;
    QTest::newRow("A4 pionowo") << QSizeF(210, 297) << "A4" << 4 << 6;
    // PDF points round a little.
    QTest::newRow("A3 z PDF") << QSizeF(419.9, 297.0) << "A3" << 8 << 6;
    // Another sheet: whole 50 mm fields each side of the axes.
    QTest::newRow("Letter") << QSizeF(279.4, 215.9) << "" << 4 << 4;
    // Half of B2 is 353,5 × 250 mm, which holds 7 and 5 whole fields, so 14 × 10. Letter in the
    // same way: 139,7 × 107,95 mm holds 2 and 2, so 4 × 4. The A sheets do not follow this count:
    // half the height of A3, 148,5 mm, holds two whole fields, yet three rows are expected on each
    // side, the outer one shorter.
    QTest::newRow("B2") << QSizeF(707, 500) << "" << 14 << 10;
}

void TestRaporty::siatka()
{
    QFETCH(QSizeF, arkusz);
    QFETCH(QString, format);
    QFETCH(int, kolumny);
    QFETCH(int, wiersze);
    QCOMPARE(FormatArkusza(arkusz), format);
    const TSiatkaStref s = SiatkaNormowa(arkusz);
    QCOMPARE(s.Kolumny, kolumny);
    QCOMPARE(s.Wiersze, wiersze);
    // The index of a row letter starts at 0, so 7 is H, and the skipped letters move what follows:
    // 8 is J and 13 is P. These checks do not depend on the row of data and are repeated with each
    // one.
    QCOMPARE(LiteraWiersza(7), QStringLiteral("H"));
    QCOMPARE(LiteraWiersza(8), QStringLiteral("J")); // no I
    QCOMPARE(LiteraWiersza(13), QStringLiteral("P")); // no O
    // A grid that cannot be used is reported as an empty one: a count of zero, a single number
    // without a separator, and 51 columns. Spaces and the sign × are accepted in place of a bare
    // x.
    QVERIFY(CzytajSiatke(QStringLiteral("0x6")).Pusta());
    QVERIFY(CzytajSiatke(QStringLiteral("8")).Pusta());
    QVERIFY(CzytajSiatke(QStringLiteral("51x2")).Pusta());
    QCOMPARE(CzytajSiatke(QStringLiteral(" 12 × 8 ")).Kolumny, 12);
}

void TestRaporty::wymaganie_data()
{
    // The text in brackets is the pair of limits, nominal - tm and nominal + tp. The part before
    // it comes from the description when that reads as a dimension, otherwise from the nominal
    // with the fit, the general class or the deviations.
    QTest::addColumn<QString>("opis");
    QTest::addColumn<double>("nominal");
    QTest::addColumn<double>("tm");
    QTest::addColumn<double>("tp");
    QTest::addColumn<QString>("kod");
    QTest::addColumn<bool>("klasa");
    QTest::addColumn<QString>("wymaganie");
    QTest::newRow("odczytany opis wymiaru") << "Ø20 H7" << 20.0 << 0.0 << 0.021 << "H7" << false
                                            << "Ø20 H7 (20,000–20,021)";
    QTest::newRow("pasowanie bez opisu") << "" << 20.0 << 0.0 << 0.021 << "H7" << false << "20 H7 (20,000–20,021)";
    // Both limits of a g6 shaft lie below the nominal, so tp is negative here: 20 - 0,020 = 19,980
    // and 20 + (-0,007) = 19,993. Taking tp as a magnitude would give 20,007.
    QTest::newRow("wałek g6") << "" << 20.0 << 0.020 << -0.007 << "g6" << false << "20 g6 (19,980–19,993)";
    // "czop" is not a dimension, so the text is built from the numbers, with the upper deviation
    // written first although tm is passed before tp.
    QTest::newRow("opis nie będący wymiarem") << "czop" << 12.35 << 0.05 << 0.10 << "" << false
                                              << "12,35 +0,10/-0,05 (12,30–12,45)";
    QTest::newRow("symetryczna") << "" << 10.0 << 0.1 << 0.1 << "" << false << "10 ±0,10 (9,90–10,10)";
    QTest::newRow("klasa ogólna") << "" << 10.0 << 0.2 << 0.2 << "m" << true << "10 ISO 2768-m (9,80–10,20)";
    // A deviation of 0,005 does not fit in two places, so deviations and limits go to three; the
    // rows with 0,05 and 0,10 stay at two. The nominal keeps no trailing zeros in either case.
    QTest::newRow("tysięczne") << "" << 5.0 << 0.005 << 0.015 << "" << false << "5 +0,015/-0,005 (4,995–5,015)";
    QTest::newRow("bez tolerancji") << "" << 7.5 << 0.0 << 0.0 << "" << false << "7,5 (7,50–7,50)";
}

void TestRaporty::wymaganie()
{
    QFETCH(QString, opis);
    QFETCH(double, nominal);
    QFETCH(double, tm);
    QFETCH(double, tp);
    QFETCH(QString, kod);
    QFETCH(bool, klasa);
    QFETCH(QString, wymaganie);
    QCOMPARE(TekstWymagania(opis, nominal, tm, tp, kod, klasa), wymaganie);
}

void TestRaporty::kluczeCzesci()
{
    TSrodowiskoTestowe s;
    // A project without the keys reads as before and is not changed by
    // setting nothing.
    const QByteArray stary = TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}}).toUtf8();
    // The folder, the project file and the drawing all bear the same name, so the fallback for the
    // part number checked below does not show which of them it was taken from.
    const QString plik = s.Plik("Parts/Wałek/Wałek.mervo", stary);
    {
        TPlikIni ini(plik);
        TDaneRaportu d;
        CzytajCechy(ini, {}, QString(), d);
        QCOMPARE(d.NrCzesci, QStringLiteral("Wałek"));
        QCOMPARE(d.NazwaCzesci, QStringLiteral("Wałek"));
        QVERIFY(d.NrRysunku.isEmpty() && d.Rewizja.isEmpty());
        QCOMPARE(d.Cechy.size(), 1);
        QVERIFY(d.Cechy[0].Oznaczenie.isEmpty() && d.Cechy[0].Strefa.isEmpty());
        // Setting empty data and an empty designator where there are no such keys must not count
        // as a change; FZmieniony stays false although both calls were made.
        QVERIFY(UstawDaneCzesci(ini, {}));
        UstawOznaczenieCechy(ini, 1, QString());
        QVERIFY(!ini.FZmieniony);
        ini.Zapisz();
    }
    // Compared byte for byte, so a change of line ends, of the order of keys or of number formats
    // would show as well, not just an added key.
    QCOMPARE(CzytajBajty(plik), stary);
    {
        TPlikIni ini(plik);
        QString blad;
        // The zones are checked before anything is stored: one bad field refuses the whole set, so
        // PN-1 is not written either and the file still counts as unchanged.
        QVERIFY(!UstawDaneCzesci(ini, {"PN-1", "RYS-7", "C", "8 na 6"}, &blad));
        QVERIFY(blad.contains("kolumny x wiersze"));
        QVERIFY(!ini.FZmieniony);
        // On the way in the values are put in order: the spaces around PN-1 are cut, "8×6" is
        // stored as "8x6", and the designator "k" becomes "K". The next block reads the file anew,
        // so it sees what was saved and not what this object holds.
        QVERIFY(UstawDaneCzesci(ini, {" PN-1 ", "RYS-7", "C", "8×6"}));
        UstawOznaczenieCechy(ini, 1, "k");
        ini.Zapisz();
    }
    {
        TPlikIni ini(plik);
        QCOMPARE(ini.CzytajTekst("MAIN", "NR_CZESCI"), QStringLiteral("PN-1"));
        QCOMPARE(ini.CzytajTekst("MAIN", "STREFY"), QStringLiteral("8x6"));
        QCOMPARE(ini.CzytajTekst("1", "CECHA"), QStringLiteral("K"));
        TDaneRaportu d;
        CzytajCechy(ini, {}, QString(), d);
        QCOMPARE(d.NrCzesci, QStringLiteral("PN-1"));
        QCOMPARE(d.Rewizja, QStringLiteral("C"));
        QCOMPARE(d.Cechy[0].Oznaczenie, QStringLiteral("K"));
        // Cleared again: the keys go.
        QVERIFY(UstawDaneCzesci(ini, {}));
        // "x" is not a designator the program knows, and setting it removes the key just as an
        // empty one would. That is why the file can end up identical to the first one.
        UstawOznaczenieCechy(ini, 1, "x");
        ini.Zapisz();
    }
    QCOMPARE(CzytajBajty(plik), stary);
}

void TestRaporty::strefyZRysunku_data()
{
    // The page size travels as an int and is cast back to QPageSize::PageSizeId in the test.
    QTest::addColumn<int>("rozmiar");
    QTest::addColumn<QString>("glowne");
    QTest::addColumn<QStringList>("strefy");
    // Fields at 30/20 mm, the centre, 800/580 mm of the sheet's size.
    QTest::newRow("A3") << int(QPageSize::A3) << "" << QStringList{"A1", "D5", "F8"};
    QTest::newRow("A1") << int(QPageSize::A1) << "" << QStringList{"A1", "G9", "M16"};
    // The project's own grid divides the frame of 811 × 574 mm into fields of 162,2 × 287 mm. The
    // middle point at 425,5 / 300 mm is in the third column, which runs from 344,4 to 506,6 mm,
    // and just past the row border at 297 mm: B3 instead of G9.
    QTest::newRow("A1, siatka projektu") << int(QPageSize::A1) << "STREFY=5x2\r\n" << QStringList{"A1", "B3", "B5"};
}

void TestRaporty::strefyZRysunku()
{
    QFETCH(int, rozmiar);
    QFETCH(QString, glowne);
    QFETCH(QStringList, strefy);
    TSrodowiskoTestowe s;
    const QString folder = s.Folder("Parts/Wałek");
    ZrobArkusz(folder + "Wałek.pdf", QPageSize::PageSizeId(rozmiar));
    // QPageSize gives the size upright while ZrobArkusz lays the sheet on its side, hence the swap
    // of width and height.
    const QSizeF mm = QPageSize(QPageSize::PageSizeId(rozmiar)).size(QPageSize::Millimeter).transposed();
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf",
                                                 {{30 / mm.width(), 20 / mm.height(), 10, 0.1, 0.1, {}},
                                                  {0.5 + 5 / mm.width(), 0.5 + 3 / mm.height(), 10, 0.1, 0.1, {}},
                                                  {1 - 41 / mm.width(), 1 - 14 / mm.height(), 10, 0.1, 0.1, {}}},
                                                 glowne)
                                       .toUtf8());
    TDaneRaportu d;
    QVERIFY(CzytajDaneRaportu(projekt, QStringList(), d));
    // The size has to come from the drawing's PDF, as the project does not name it. A PDF page is
    // measured in points, so it is compared to within a millimetre.
    QVERIFY2(std::abs(d.Arkusz.width() - mm.width()) < 1, qPrintable(QString::number(d.Arkusz.width())));
    QStringList w;
    for (const TCechaRaportu &c : d.Cechy)
        w << c.Strefa;
    QCOMPARE(w, strefy);
    // The same in form 3's column as the workbook holds it.
    const QString xlsx = s.Program() + "fai.xlsx";
    QVERIFY(ZapiszRaport(xlsx, RaportFai(d, {})));
    const TArkusz f3 = CzytajSkoroszyt(xlsx).value("Formularz 3");
    // WierszZ gives 0 when the heading is missing; the check after it keeps the loop from reading
    // rows counted from nothing. The characteristics follow directly below the heading, one per
    // row.
    const int naglowek = f3.WierszZ("A", "5. Nr cechy / Char. No.");
    QVERIFY(naglowek > 0);
    for (int i = 0; i < strefy.size(); ++i)
        QCOMPARE(f3.K(QStringLiteral("B%1").arg(naglowek + 1 + i)).Tekst, strefy[i]);
}

void TestRaporty::faiSkoroszyt()
{
    TSrodowiskoTestowe s;
    Organizacja = QStringLiteral("Zakład Mechaniczny Sp. z o.o.");
    const QString folder = s.Folder("Parts/Wałek");
    ZrobArkusz(folder + "Wałek.pdf", QPageSize::A3);
    {
        // The gauge register has to be on disk before the report's data are read, since the
        // project names a gauge by its number alone and the name comes from here.
        TRejestrPrzyrzadow r(PlikRejestruPrzyrzadow(s.Biblioteka()));
        QVERIFY(r.Wczytaj());
        TPrzyrzad p;
        p.Id = "SUW-0042";
        p.Nazwa = "Suwmiarka 150";
        QVERIFY(r.Ustaw(p, true));
        QVERIFY(r.Zapisz());
    }
    // Four kinds of dimension: one with a fit, a description, a designator and a gauge; one whose
    // description is a plain word; one with nothing added; and one calculated as D1+D2, whose
    // nominal 32,35 is 20 + 12,35.
    const QString projekt = s.Plik(
        "Parts/Wałek/Wałek.mervo",
        TekstProjektu("Wałek.pdf",
                      {{0.1, 0.1, 20, 0, 0.021, "PASOWANIE=H7\r\nOPIS=Ø20 H7\r\nCECHA=K\r\nPRZYRZAD=SUW-0042\r\n"},
                       {0.5, 0.5, 12.35, 0.05, 0.1, "OPIS=czop\r\nCECHA=C\r\n"},
                       {0.6, 0.5, 5, 0.1, 0.1, {}},
                       {0.9, 0.9, 32.35, 0.1, 0.1, "OBLICZANY=1\r\nCALC=D1+D2\r\n"}},
                      "NR_CZESCI=PN-100\r\nNR_RYSUNKU=RYS-100\r\nREWIZJA=B\r\n")
            .toUtf8());
    // Row 2 has one field more than the heading, the gauge used for that measurement. Row 3 was
    // skipped and has neither value nor deviation. The values match their verdicts: 12,5 is over
    // the limit 12,45, and 32,51 is over 32,45.
    const QString wynik = s.Plik("Parts/Wałek/Measurements/Wałek_2026-12-01_10-00-00.csv",
                                 TekstWyniku("2026-12-01 10:00:00", "NOK (pominięte: 1)", "S-0001",
                                             {Wiersz(1, 20, 0, 0.021, 20.010, true),
                                              Wiersz(2, 12.35, 0.05, 0.1, 12.5, false) + ";MIK-7",
                                              "3;pomiar;5,000;0,100;0,100;;;POMINIĘTY;;",
                                              Wiersz(4, 32.35, 0.1, 0.1, 32.51, false, "wzór")},
                                             "Operator;J. Nowak\r\n"));
    TDaneFai fai;
    // The key is the dimension's number as in the project's sections, not its position in a list.
    fai.Niezgodnosci.insert(2, "NC-77");
    TDaneRaportu d;
    QVERIFY(CzytajDaneRaportu(projekt, QStringList{wynik}, d));
    const QString xlsx = s.Program() + "raport/fai.xlsx";
    QVERIFY(ZapiszRaport(xlsx, RaportFai(d, fai)));
    QStringList nazwy;
    const QMap<QString, TArkusz> k = CzytajSkoroszyt(xlsx, &nazwy);
    // The inner brackets are needed: without them the preprocessor would split the list at its
    // commas into further arguments of the macro.
    QCOMPARE(nazwy, (QStringList{"Formularz 1", "Formularz 2", "Formularz 3"}));

    // Form 1: the fields in the standard's order, values from the project,
    // the settings and the result.
    const TArkusz f1 = k.value("Formularz 1");
    const QStringList pola1 = {"1. Numer części / Part Number", "2. Nazwa części / Part Name",
                               "3. Numer seryjny / Serial Number", "4. Nr raportu FAI / FAI Report Number",
                               "5. Rewizja części / Part Revision Level", "6. Nr rysunku / Drawing Number",
                               "7. Rewizja rysunku / Drawing Revision Level"};
    // The labels of form 1 are in column A and the values in column C. The other rows are counted
    // from the first label, so the loop also proves that the seven fields follow each other
    // without a gap.
    const int p1 = f1.WierszZ("A", pola1[0]);
    QVERIFY(p1 > 0);
    for (int i = 0; i < pola1.size(); ++i)
        QCOMPARE(f1.K(QStringLiteral("A%1").arg(p1 + i)).Tekst, pola1[i]);
    QCOMPARE(f1.K(QStringLiteral("C%1").arg(p1)).Tekst, QStringLiteral("PN-100"));
    QCOMPARE(f1.K(QStringLiteral("C%1").arg(p1 + 2)).Tekst, QStringLiteral("S-0001"));
    // The report's number is made of the part number and the time of the measurement, so
    // 2026-12-01 10:00:00 gives 20261201-100000.
    QCOMPARE(f1.K(QStringLiteral("C%1").arg(p1 + 3)).Tekst, QStringLiteral("PN-100-20261201-100000"));
    QCOMPARE(f1.K(QStringLiteral("C%1").arg(p1 + 5)).Tekst, QStringLiteral("RYS-100"));
    const int org = f1.WierszZ("A", "10. Organizacja / Organization Name");
    QCOMPARE(f1.K(QStringLiteral("C%1").arg(org)).Tekst, QStringLiteral("Zakład Mechaniczny Sp. z o.o."));

    // Form 3: a row per dimension, the values as numbers.
    const TArkusz f3 = k.value("Formularz 3");
    const int n = f3.WierszZ("A", "5. Nr cechy / Char. No.");
    QVERIFY(n > 0);
    const QStringList kolumny = {"5. Nr cechy / Char. No.", "6. Strefa / Reference Location",
                                 "7. Oznaczenie / Characteristic Designator", "8. Wymaganie / Requirement",
                                 "9. Wynik / Results", "10. Oprzyrządowanie / Designed / Qualified Tooling",
                                 "11. Nr niezgodności / Nonconformance Number",
                                 "12. Uwagi / Additional Data / Comments"};
    for (int i = 0; i < kolumny.size(); ++i)
        QCOMPARE(f3.K(Kolumna(i) + QString::number(n)).Tekst, kolumny[i]);
    // Addresses a cell by the row below the heading: K(1, "D") is the requirement of the first
    // dimension.
    const auto K = [&](int wiersz, const char *kol) { return f3.K(QString::fromLatin1(kol) + QString::number(n + wiersz)); };
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(K(i, "A").Liczba);
        QCOMPARE(K(i, "A").Tekst, QString::number(i));
    }
    // A fifth row would mean a dimension counted twice or one too many.
    QVERIFY(K(5, "A").Tekst.isEmpty());
    QCOMPARE(K(1, "C").Tekst, QStringLiteral("K"));
    QCOMPARE(K(2, "C").Tekst, QStringLiteral("C"));
    QCOMPARE(K(1, "D").Tekst, QStringLiteral("Ø20 H7 (20,000–20,021)"));
    QCOMPARE(K(2, "D").Tekst, QStringLiteral("12,35 +0,10/-0,05 (12,30–12,45)"));
    QVERIFY(K(1, "E").Liczba);
    QCOMPARE(K(1, "E").Tekst.toDouble(), 20.01);
    QVERIFY(K(2, "E").Liczba);
    QCOMPARE(K(2, "E").Tekst.toDouble(), 12.5);
    QCOMPARE(K(3, "E").Tekst, QStringLiteral("POMINIĘTY"));
    // The mark of a skipped dimension is stored as text, so that a spreadsheet does not count it
    // among the numbers.
    QVERIFY(!K(3, "E").Liczba);
    // Dimension 1 has no gauge in its result row, so the project's one is shown with its name from
    // the register. MIK-7 in the next check comes from the result and is not in the register, so
    // the number stands alone.
    QCOMPARE(K(1, "F").Tekst, QStringLiteral("SUW-0042 Suwmiarka 150"));
    QCOMPARE(K(2, "F").Tekst, QStringLiteral("MIK-7")); // the gauge the row was measured with
    QCOMPARE(K(2, "G").Tekst, QStringLiteral("NC-77"));
    QCOMPARE(K(2, "H").Tekst, QStringLiteral("czop"));
    QCOMPARE(K(3, "H").Tekst, QStringLiteral("wymiar pominięty"));
    QCOMPARE(K(4, "H").Tekst, QStringLiteral("wymiar wyliczony ze wzoru"));
    // The position 0.1 / 0.1 on the A3 sheet is 42 / 29,7 mm, before the first borders at 60 and
    // 48,5 mm.
    QCOMPARE(K(1, "B").Tekst, QStringLiteral("A1"));
    QCOMPARE(f3.K(QStringLiteral("C%1").arg(f3.WierszZ("A", "13. Przygotował / Prepared By"))).Tekst,
             QStringLiteral("J. Nowak"));
    QCOMPARE(f3.K(QStringLiteral("C%1").arg(f3.WierszZ("A", "14. Data / Date"))).Tekst, QStringLiteral("2026-12-01"));
    // The name is shared by the whole program; organizacjaWUstawieniach starts from an unset one.
    Organizacja.clear();
}

void TestRaporty::faiPdfPowtarzaNaglowek()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // A missing tool fails the test instead of skipping it, so that the PDF check cannot drop out
    // unnoticed.
    if (pdftotext.isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the report back");
    TSrodowiskoTestowe s;
    QList<TWymiar> w;
    QStringList wiersze;
    // Enough dimensions to run over several pages. The nominals go from 11 to 130, so that a row
    // can be told by its requirement, and dimensions 40, 80 and 120 are 0,3 off and therefore NOK.
    for (int i = 1; i <= 120; ++i) {
        w.append({0.05 + 0.007 * i, 0.5, 10.0 + i, 0.1, 0.1, {}});
        wiersze << Wiersz(i, 10 + i, 0.1, 0.1, 10 + i + (i % 40 == 0 ? 0.3 : 0.02), i % 40 != 0);
    }
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo", TekstProjektu("Wałek.pdf", w).toUtf8());
    const QString wynik = s.Plik("Parts/Wałek/Measurements/Wałek_2026-12-01_10-00-00.csv",
                                 TekstWyniku("2026-12-01 10:00:00", "NOK", "S-0042", wiersze));
    TDaneRaportu d;
    QVERIFY(CzytajDaneRaportu(projekt, QStringList{wynik}, d));
    const QString pdf = s.Program() + "fai.pdf";
    QVERIFY(ZapiszRaport(pdf, RaportFai(d, {})));
    // -layout keeps the columns of a row on one line of text, and the final "-" sends the text to
    // standard output, where Uruchom picks it up.
    const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
    // pdftotext ends each page with a form feed, so the empty part behind the last one has to be
    // dropped for the page count to be right.
    const QStringList strony = tekst.split(QChar('\f'), Qt::SkipEmptyParts);
    // Forms 1 and 2 a page each, form 3's 120 rows on several.
    QVERIFY2(strony.size() >= 5, qPrintable(QString::number(strony.size())));
    int stronyF3 = 0;
    qsizetype od = 0;
    // The number of the next row expected. It lives outside the loop over the pages, so each page
    // of form 3 must go on exactly where the previous one stopped.
    int wiersz = 1;
    for (int i = 0; i < strony.size(); ++i) {
        const QString &t = strony[i];
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("strona %1 z %2").arg(i + 1).arg(strony.size()))),
                 qPrintable(QString::number(i)));
        QVERIFY(t.contains("1. Numer części / Part Number"));
        QVERIFY(t.contains("4. Nr raportu FAI / FAI Report Number"));
        QVERIFY(t.contains("S-0042"));
        if (!t.contains("AS9102 Formularz 3"))
            continue;
        ++stronyF3;
        // The table's head on every page of it.
        QVERIFY2(t.contains("8. Wymaganie / Requirement"), qPrintable(QString::number(i)));
        Q_UNUSED(od);
        // The rows in order, each once, across the pages.
        for (;; ++wiersz) {
            // Row 1 is looked for as "11 ±0,10", which is also the end of "111 ±0,10" in row 101.
            // The count of one below holds because rows a hundred apart do not share a page. A
            // requirement that is not found ends the page, and the next page starts with the same
            // row.
            const QString wym = QStringLiteral("%1 ±0,10").arg(10 + wiersz);
            if (!t.contains(wym))
                break;
            QCOMPARE(t.count(wym), 1);
        }
    }
    // One past the last row: all 120 were met in order. A row missing in the middle would stop the
    // counter there for good.
    QCOMPARE(wiersz, 121);
    QVERIFY(stronyF3 >= 3);
    // Of form 1 the first page holds the whole head.
    QVERIFY(strony[0].contains("14. Pełny czy częściowy / Full or Partial FAI"));
    QVERIFY(!strony.last().contains("14. Pełny czy częściowy"));
}

void TestRaporty::ppapKilkuSztuk()
{
    TSrodowiskoTestowe s;
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.1, 0.1, 20, 0, 0.021, "PASOWANIE=H7\r\n"},
                                                               {0.5, 0.5, 12.35, 0.05, 0.1, {}}})
                                       .toUtf8());
    QStringList pliki;
    // Piece 3 is the one out of tolerance: 12,6 against the limit 12,45. The others run from 12,36
    // to 12,40, and the first dimension from 20,002 to 20,010, a different value per piece, so
    // that a mixed-up column would show.
    for (int i = 1; i <= 5; ++i)
        pliki << s.Plik(QStringLiteral("Parts/Wałek/Measurements/Wałek_2026-12-0%1_10-00-00.csv").arg(i),
                        TekstWyniku(QStringLiteral("2026-12-0%1 10:00:00").arg(i), i == 3 ? "NOK" : "OK",
                                    QStringLiteral("S-%1").arg(i, 4, 10, QChar('0')),
                                    {Wiersz(1, 20, 0, 0.021, 20 + 0.002 * i, true),
                                     Wiersz(2, 12.35, 0.05, 0.1, i == 3 ? 12.6 : 12.35 + 0.01 * i, i != 3)},
                                    QStringLiteral("Zlecenie;ZL-9\r\nOperator;%1\r\n").arg(i <= 2 ? "Nowak" : "Kowal")));
    // Given newest first: the report goes by time.
    std::reverse(pliki.begin(), pliki.end());
    TDaneRaportu d;
    QVERIFY(CzytajDaneRaportu(projekt, pliki, d));
    QCOMPARE(d.Sztuki.size(), 5);
    const QString xlsx = s.Program() + "ppap.xlsx";
    QVERIFY(ZapiszRaport(xlsx, RaportPpap(d)));
    QStringList nazwy;
    const TArkusz a = CzytajSkoroszyt(xlsx, &nazwy).value("PPAP");
    QCOMPARE(nazwy, QStringList{"PPAP"});
    const int n = a.WierszZ("A", "Poz. / Item");
    QVERIFY(n > 0);
    // Columns A to D describe the dimension, with its limits in C and D. The pieces begin at E, so
    // five of them end at I, and the verdict moves to the next column, J.
    QCOMPARE(a.K(QStringLiteral("E%1").arg(n)).Tekst, QStringLiteral("Szt. 1 / Pc. 1: S-0001"));
    QCOMPARE(a.K(QStringLiteral("I%1").arg(n)).Tekst, QStringLiteral("Szt. 5 / Pc. 5: S-0005"));
    QCOMPARE(a.K(QStringLiteral("J%1").arg(n)).Tekst, QStringLiteral("OK / NOK"));
    QCOMPARE(a.K(QStringLiteral("C%1").arg(n + 1)).Tekst.toDouble(), 20.0);
    QVERIFY(a.K(QStringLiteral("C%1").arg(n + 1)).Liczba);
    QCOMPARE(a.K(QStringLiteral("D%1").arg(n + 1)).Tekst.toDouble(), 20.021);
    for (int i = 1; i <= 5; ++i) {
        // Piece 1 is in column E, index 4, hence 3 + i.
        const TKomorka c = a.K(Kolumna(3 + i) + QString::number(n + 1));
        QVERIFY(c.Liczba);
        QCOMPARE(c.Tekst.toDouble(), 20 + 0.002 * i);
    }
    // Column G is the third piece, the one that makes the second dimension's verdict NOK although
    // the other four pieces are good.
    QCOMPARE(a.K(QStringLiteral("G%1").arg(n + 2)).Tekst.toDouble(), 12.6);
    QCOMPARE(a.K(QStringLiteral("J%1").arg(n + 1)).Tekst, QStringLiteral("OK"));
    QCOMPARE(a.K(QStringLiteral("J%1").arg(n + 2)).Tekst, QStringLiteral("NOK"));
    // The identification lines of the results, each value once.
    QCOMPARE(a.K(QStringLiteral("C%1").arg(a.WierszZ("A", "Zlecenie / Order"))).Tekst, QStringLiteral("ZL-9"));
    // Two pieces were checked by Nowak and three by Kowal. The names appear once and in the order
    // of time, although the files were handed over newest first.
    QCOMPARE(a.K(QStringLiteral("C%1").arg(a.WierszZ("A", "Kontrolował / Inspected By"))).Tekst,
             QStringLiteral("Nowak, Kowal"));
    QVERIFY(a.K(QStringLiteral("C%1").arg(a.WierszZ("A", "Partia / Batch"))).Tekst.isEmpty());

    // The PDF holds the same rows.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the report back");
    const QString pdf = s.Program() + "ppap.pdf";
    QVERIFY(ZapiszRaport(pdf, RaportPpap(d)));
    const QString t = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
    // The row is checked as a whole: requirement, both limits, the five values in order and the
    // verdict, with nothing but white space between them. The second pattern begins at piece 3 of
    // the other row, so 12,60 is followed by 12,39 and 12,40.
    QVERIFY(t.contains(QRegularExpression(
        "20 H7 \\(20,000–20,021\\)\\s+20,000\\s+20,021\\s+20,002\\s+20,004\\s+20,006\\s+20,008\\s+20,010\\s+OK")));
    QVERIFY(t.contains(QRegularExpression("12,60\\s+12,39\\s+12,40\\s+NOK")));
}

void TestRaporty::danePolaFai()
{
    TSrodowiskoTestowe s;
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo", TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}}).toUtf8());
    const QString plik = PlikDanychFai(projekt);
    // The data typed in for a first article lie beside the project, under its name with the
    // extension .fai.
    QCOMPARE(plik, s.Biblioteka() + "Wałek/Wałek.fai");
    TDaneFai d;
    // A file that does not exist yet is not an error: the reading succeeds and the data stay
    // empty.
    QVERIFY(CzytajDaneFai(plik, d)); // none yet
    QVERIFY(d.Materialy.isEmpty());
    // The line break is there on purpose. A value comes back as one line, with the break turned
    // into a single space.
    d.NrZamowienia = "PO-5\r\n17";
    d.Materialy = {{"Stal 42CrMo4", "EN 10083-3", "", "", "Tak", "CoC-1"}, {}, {"Azotowanie", "AMS 2759/10", "", "HT-3", "Tak", "CoC-2"}};
    d.Testy = {{"PT-11", "AR-9"}};
    d.Niezgodnosci.insert(1, "NC-1");
    d.UwagiCech.insert(1, "zmierzono dwa razy");
    QVERIFY(ZapiszDaneFai(plik, d));
    TDaneFai r;
    QVERIFY(CzytajDaneFai(plik, r));
    QCOMPARE(r.NrZamowienia, QStringLiteral("PO-5 17"));
    QCOMPARE(r.Materialy.size(), 2); // the empty row is not kept
    QCOMPARE(r.Materialy[1].Nazwa, QStringLiteral("Azotowanie"));
    QCOMPARE(r.Materialy[1].Dostawca, QStringLiteral("HT-3"));
    QCOMPARE(r.Testy.size(), 1);
    QCOMPARE(r.Niezgodnosci.value(1), QStringLiteral("NC-1"));
    QCOMPARE(r.UwagiCech.value(1), QStringLiteral("zmierzono dwa razy"));
    // Rows taken away are gone from the file.
    r.Materialy.removeFirst();
    // Saving fewer rows than the file holds has to remove the old ones. The text of the file is
    // searched as well, because a leftover that the reader passes over would not show in r2.
    QVERIFY(ZapiszDaneFai(plik, r));
    TDaneFai r2;
    QVERIFY(CzytajDaneFai(plik, r2));
    QCOMPARE(r2.Materialy.size(), 1);
    QVERIFY(!QString::fromUtf8(CzytajBajty(plik)).contains("42CrMo4"));

    // Form 2 holds the rows the user filled in.
    TDaneRaportu dr;
    // No results are given: form 2 depends on the typed data, so it can be made before anything is
    // measured.
    QVERIFY(CzytajDaneRaportu(projekt, QStringList(), dr));
    const QString xlsx = s.Program() + "fai.xlsx";
    QVERIFY(ZapiszRaport(xlsx, RaportFai(dr, r2)));
    const TArkusz f2 = CzytajSkoroszyt(xlsx).value("Formularz 2");
    const int n = f2.WierszZ("A", "5. Materiał lub proces / Material or Process Name");
    QVERIFY(n > 0);
    QCOMPARE(f2.K(QStringLiteral("A%1").arg(n + 1)).Tekst, QStringLiteral("Azotowanie"));
    QCOMPARE(f2.K(QStringLiteral("F%1").arg(n + 1)).Tekst, QStringLiteral("CoC-2"));
    const int t = f2.WierszZ("A", "11. Nr procedury badania / Functional Test Procedure Number");
    // The table of functional tests stands below the materials, so its heading must come later
    // than theirs.
    QVERIFY(t > n);
    QCOMPARE(f2.K(QStringLiteral("B%1").arg(t + 1)).Tekst, QStringLiteral("AR-9"));

    // A file that cannot be written: the reason, the old file kept.
    const QByteArray przed = CzytajBajty(plik);
    // A plain file takes the place of the folder, so nothing can be created below it. Unlike a
    // read-only folder this also holds when the tests are run by an administrator.
    s.Plik("Parts/Wałek/zablokowany");
    QString blad;
    QVERIFY(!ZapiszDaneFai(s.Biblioteka() + "Wałek/zablokowany/Wałek.fai", r, &blad));
    QVERIFY(!blad.isEmpty());
    QCOMPARE(CzytajBajty(plik), przed);
}

void TestRaporty::polecenie_data()
{
    // The codes checked here: 0 for a report written, 1 when the period holds no measurements, 2
    // for a wrong command line, 3 when a file cannot be read or written.
    QTest::addColumn<QStringList>("argumenty"); // %P project, %W result, %O folder for outputs
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("plik"); // written when not empty
    QTest::addColumn<QString>("blad"); // in the error output
    QTest::newRow("bez rodzaju") << QStringList{"raport"} << 2 << "" << "Podaj rodzaj raportu";
    QTest::newRow("nieznany rodzaj") << QStringList{"raport", "8d", "%P", "-o", "%O/a.pdf"} << 2 << ""
                                     << "Nieznany rodzaj raportu „8d”";
    QTest::newRow("bez -o") << QStringList{"raport", "fai", "%P"} << 2 << "" << "Podaj plik projektu i -o.";
    QTest::newRow("złe rozszerzenie") << QStringList{"raport", "fai", "%P", "-o", "%O/a.docx"} << 2 << ""
                                      << "rozszerzenie .pdf albo .xlsx";
    QTest::newRow("zła data") << QStringList{"raport", "ppap", "%P", "--od", "1.12.2026", "-o", "%O/a.pdf"} << 2
                              << "" << "RRRR-MM-DD";
    QTest::newRow("wyniki i okres") << QStringList{"raport", "ppap", "%P", "--wynik", "%W", "--od", "2026-12-01",
                                                   "-o", "%O/a.pdf"}
                                    << 2 << "" << "nie jedno i drugie";
    QTest::newRow("brak projektu") << QStringList{"raport", "fai", "%O/nie-ma.mervo", "-o", "%O/a.pdf"} << 3 << ""
                                   << "Nie można odczytać pliku projektu";
    QTest::newRow("nieczytelny wynik") << QStringList{"raport", "fai", "%P", "--wynik", "%O/nie-ma.csv", "-o",
                                                      "%O/a.pdf"}
                                       << 3 << "" << "Nie można odczytać pliku wyników";
    QTest::newRow("brak pomiarów w okresie") << QStringList{"raport", "ppap", "%P", "--od", "2027-01-01", "-o",
                                                            "%O/a.xlsx"}
                                             << 1 << "" << "Brak pomiarów do raportu";
    // polecenie() creates "plik" as an ordinary file, so "a.pdf" below it cannot be saved.
    QTest::newRow("nie da się zapisać") << QStringList{"raport", "fai", "%P", "-o", "%O/plik/a.pdf"} << 3 << ""
                                        << "a.pdf";
    QTest::newRow("fai pdf") << QStringList{"raport", "fai", "%P", "-o", "%O/r.pdf"} << 0 << "r.pdf" << "";
    // An option's value is accepted both after "=" and as the next argument. In the PPAP row
    // below, --wynik takes several files in a row, up to the next option.
    QTest::newRow("fai z okresu, xlsx") << QStringList{"raport", "fai", "%P", "--od=2026-12-01", "--do",
                                                       "2026-12-31", "-o", "%O/r.xlsx"}
                                        << 0 << "r.xlsx" << "";
    QTest::newRow("ppap z plikami") << QStringList{"raport", "ppap", "%P", "--wynik", "%W", "%W2", "-o", "%O/p.xlsx"}
                                    << 0 << "p.xlsx" << "";
}

void TestRaporty::polecenie()
{
    QFETCH(QStringList, argumenty);
    QFETCH(int, kod);
    QFETCH(QString, plik);
    QFETCH(QString, blad);
    TSrodowiskoTestowe s;
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}}).toUtf8());
    const QString w1 = s.Plik("Parts/Wałek/Measurements/Wałek_2026-12-01_10-00-00.csv",
                              TekstWyniku("2026-12-01 10:00:00", "OK", "S-1", {Wiersz(1, 10, 0.1, 0.1, 10.01, true)}));
    const QString w2 = s.Plik("Parts/Wałek/Measurements/Wałek_2026-12-02_10-00-00.csv",
                              TekstWyniku("2026-12-02 10:00:00", "OK", "S-2", {Wiersz(1, 10, 0.1, 0.1, 10.02, true)}));
    const QString wyjscia = s.Folder("wyjscia");
    s.Plik("wyjscia/plik", "nie folder");
    // %W2 has to be replaced before %W; otherwise the first part of it would become the path of
    // the first result with a "2" behind. The slash belongs to the placeholder %O/ because the
    // folder's path already ends with one.
    for (QString &a : argumenty)
        a.replace("%P", projekt).replace("%W2", w2).replace("%W", w1).replace("%O/", wyjscia);
    QString out, err;
    QCOMPARE(KodPolecenia(argumenty, &out, &err), kod);
    if (!blad.isEmpty())
        QVERIFY2(err.contains(blad), qPrintable(err));
    if (!plik.isEmpty()) {
        QVERIFY2(QFileInfo(wyjscia + plik).size() > 0, qPrintable(err));
        QVERIFY(out.contains(wyjscia + plik));
    } else {
        // A refused or failed command leaves no report behind. The rows that expect an error name
        // their output a.pdf, a.xlsx or a.docx.
        QVERIFY(!QFileInfo::exists(wyjscia + "a.pdf") && !QFileInfo::exists(wyjscia + "a.xlsx"));
    }
    if (plik == "p.xlsx") {
        const TArkusz a = CzytajSkoroszyt(wyjscia + plik).value("PPAP");
        const int n = a.WierszZ("A", "Poz. / Item");
        // The two files given with --wynik become two pieces, in columns E and F.
        QCOMPARE(a.K(QStringLiteral("E%1").arg(n + 1)).Tekst.toDouble(), 10.01);
        QCOMPARE(a.K(QStringLiteral("F%1").arg(n + 1)).Tekst.toDouble(), 10.02);
    }
    if (plik == "r.xlsx") { // a first article without files: the newest piece alone
        const TArkusz a = CzytajSkoroszyt(wyjscia + plik).value("Formularz 3");
        const int n = a.WierszZ("A", "5. Nr cechy / Char. No.");
        // The period holds both results, 10,01 and 10,02. The later one is in column E, and column
        // F is already field 10, so there is no column for a second piece.
        QCOMPARE(a.K(QStringLiteral("E%1").arg(n + 1)).Tekst.toDouble(), 10.02);
        QVERIFY(a.K(QStringLiteral("F%1").arg(n)).Tekst.startsWith("10."));
    }
}

void TestRaporty::programRaportu()
{
    // The real mervo-dane, with no display: a PDF all the same.
    TSrodowiskoTestowe s;
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}}).toUtf8());
    s.Plik("Parts/Wałek/Measurements/Wałek_2026-12-01_10-00-00.csv",
           TekstWyniku("2026-12-01 10:00:00", "OK", "S-1", {Wiersz(1, 10, 0.1, 0.1, 10.01, true)}));
    QProcess p;
    // A copy of the whole environment with two variables taken out, so that the program still
    // finds its libraries and settings but gets neither a display nor the platform chosen for the
    // tests.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove("QT_QPA_PLATFORM");
    e.remove("DISPLAY");
    p.setProcessEnvironment(e);
    const QString pdf = s.Program() + "r.pdf";
    p.start(QCoreApplication::applicationDirPath() + "/mervo-dane", {"raport", "fai", projekt, "-o", pdf});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(CzytajBajty(pdf).startsWith("%PDF"));
    // The same QProcess can be started again because the first run has finished. An extension that
    // is neither .pdf nor .xlsx is a mistake in the command line, hence code 2.
    p.start(QCoreApplication::applicationDirPath() + "/mervo-dane", {"raport", "ppap", projekt, "-o", s.Program() + "r.odt"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
}

void TestRaporty::oknoRaportuZArchiwum()
{
    TSrodowiskoTestowe s;
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}, {0.6, 0.5, 20, 0.1, 0.1, {}}},
                                                 "NR_CZESCI=PN-7\r\n")
                                       .toUtf8());
    // The results are dated three, two and one hour before now, so S-1 is the oldest. S-2 is the
    // one with a dimension out of tolerance, 20,5 against 20,1.
    const QDateTime teraz = QDateTime::currentDateTime();
    for (int i = 0; i < 3; ++i) {
        const QDateTime c = teraz.addSecs(-3600 * (3 - i));
        s.Plik("Parts/Wałek/Measurements/Wałek_" + c.toString("yyyy-MM-dd_HH-mm-ss") + ".csv",
               TekstWyniku(c.toString("yyyy-MM-dd HH:mm:ss"), i == 1 ? "NOK" : "OK", QStringLiteral("S-%1").arg(i + 1),
                           {Wiersz(1, 10, 0.1, 0.1, 10 + 0.01 * (i + 1), true),
                            Wiersz(2, 20, 0.1, 0.1, i == 1 ? 20.5 : 20.01, i != 1)}));
    }
    ModelProjektu().Otworz(projekt);
    TOknoArchiwum w(FolderPomiarowProjektu(projekt), "Wałek");
    w.show();
    // The archive fills its list while the event loop runs, so the test waits for the end of
    // loading before it counts or selects anything.
    QTRY_VERIFY(!w.Wczytywanie());
    QCOMPARE(w.PlikiListy().size(), 3);
    auto *raport = w.findChild<TPrzycisk *>("PrzRaport");
    QVERIFY(raport);
    // The two older pieces, chosen together (the list is newest first).
    QItemSelectionModel *z = w.Lista->selectionModel();
    // Row 0 is S-3, so rows 1 and 2 are S-2 and S-1. The first call clears what was selected
    // before, the second one adds to it.
    z->select(w.Lista->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    z->select(w.Lista->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    const QString ppap = s.Program() + "ppap.xlsx";
    {
        TDialogiTestowe d;
        // The name is given without an extension, and the workbook is then looked for as
        // ppap.xlsx: the chosen filter has to supply it.
        d.OdpowiedzZapisem(s.Program() + "ppap", "Skoroszyt Excel (*.xlsx)");
        d.OczekujKomunikatu("Zapisano raport");
        bool widziane = false;
        // The handler is set up before the click, because the click does not return until the
        // modal window has closed. A failed check inside leaves just the lambda, and if the window
        // never came nothing in it would run; `widziane` catches that.
        NaOknieModalnym<TOknoRaportu>([&](TOknoRaportu *o) {
            widziane = true;
            QCOMPARE(o->LabelPomiary->text(), QStringLiteral("2 pomiary części PN-7"));
            QVERIFY(o->Zakladki->isVisible()); // the first article's data
            ZapiszZrzut(o, QStringLiteral("okno_raportu.png"));
            o->ComboRodzaj->setCurrentIndex(1);
            QVERIFY(!o->Zakladki->isVisible());
            emit o->PrzZapisz->clicked();
        });
        emit raport->clicked();
        QVERIFY(widziane);
    }
    const TArkusz a = CzytajSkoroszyt(ppap).value("PPAP");
    const int n = a.WierszZ("A", "Poz. / Item");
    QVERIFY(n > 0);
    QCOMPARE(a.K(QStringLiteral("E%1").arg(n)).Tekst, QStringLiteral("Szt. 1 / Pc. 1: S-1"));
    // The newer of the two pieces comes second in the report, the reverse of the list. With two
    // pieces the verdict moves to column G.
    QCOMPARE(a.K(QStringLiteral("F%1").arg(n)).Tekst, QStringLiteral("Szt. 2 / Pc. 2: S-2"));
    QVERIFY(a.K(QStringLiteral("G%1").arg(n)).Tekst.startsWith("OK"));
    QCOMPARE(a.K(QStringLiteral("G%1").arg(n + 2)).Tekst, QStringLiteral("NOK"));

    // A first article of the NOK piece: its non-conformance number and a
    // material row typed in the window are kept beside the project.
    z->select(w.Lista->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QString fai = s.Program() + "fai.pdf";
    {
        TDialogiTestowe d;
        d.OdpowiedzZapisem(fai, "Dokument PDF (*.pdf)");
        d.OczekujKomunikatu("Zapisano raport");
        NaOknieModalnym<TOknoRaportu>([&](TOknoRaportu *o) {
            // The window itself finds the dimensions out of tolerance: S-2 has one, number 2,
            // given in the first column. The non-conformance number goes into the third column.
            // The table takes over the items passed to setItem.
            QCOMPARE(o->TabelaNiezgodnosci->rowCount(), 1);
            QCOMPARE(o->TabelaNiezgodnosci->item(0, 0)->text(), QStringLiteral("2"));
            o->TabelaNiezgodnosci->setItem(0, 2, new QTableWidgetItem("NC-5"));
            o->TabelaMaterialow->insertRow(0);
            o->TabelaMaterialow->setItem(0, 0, new QTableWidgetItem("Stal C45"));
            emit o->PrzZapisz->clicked();
        });
        emit raport->clicked();
    }
    QVERIFY(CzytajBajty(fai).startsWith("%PDF"));

    // The ballooned drawing of the part, with its characteristics.
    ZrobPdf(s.Program() + "Parts/Wałek/Wałek.pdf", 1);
    const QString balony = s.Program() + "balony.pdf";
    {
        TDialogiTestowe d;
        d.OdpowiedzZapisem(balony, "Rysunek z balonami i wykaz charakterystyk (*.pdf)");
        d.OczekujKomunikatu("Zapisano raport");
        NaOknieModalnym<TOknoRaportu>([&](TOknoRaportu *o) {
            // The kind is looked up by its text, so this step does not depend on its place in the
            // list. The tabs must be hidden, since the drawing takes nothing from the first
            // article's data.
            const int i = o->ComboRodzaj->findText(QStringLiteral("Rysunek z balonami"));
            QVERIFY(i >= 0);
            o->ComboRodzaj->setCurrentIndex(i);
            QVERIFY(!o->Zakladki->isVisible());
            emit o->PrzZapisz->clicked();
        });
        emit raport->clicked();
    }
    QVERIFY(CzytajBajty(balony).startsWith("%PDF"));
    // Read from disk after the drawing's report as well, so this also shows that a report without
    // those tabs leaves the typed data as they were.
    TDaneFai zapisane;
    QVERIFY(CzytajDaneFai(PlikDanychFai(projekt), zapisane));
    QCOMPARE(zapisane.Niezgodnosci.value(2), QStringLiteral("NC-5"));
    QCOMPARE(zapisane.Materialy.size(), 1);
    QCOMPARE(zapisane.Materialy[0].Nazwa, QStringLiteral("Stal C45"));

    // Printed as the protocol is: the print dialog's PDF file holds the forms.
    const QString druk = s.Program() + "druk.pdf";
    {
        TDialogiTestowe d;
        d.OdpowiedzDrukarka(druk);
        NaOknieModalnym<TOknoRaportu>([&](TOknoRaportu *o) {
            QVERIFY(o->PrzDrukuj->isEnabled());
            emit o->PrzDrukuj->clicked();
        });
        emit raport->clicked();
    }
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the report back");
    const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", druk, "-"});
    QVERIFY(tekst.contains("AS9102 Formularz 3"));
    // This window was opened anew, so NC-5 comes from the stored file. Between the result and that
    // number is the empty tooling column, which leaves only white space in the page's text.
    QVERIFY(tekst.contains(QRegularExpression("20 ±0,10 \\(19,90–20,10\\)\\s+20,50\\s+NC-5")));

    // Nothing chosen: told so, no window.
    z->clearSelection();
    {
        TDialogiTestowe d;
        d.OczekujKomunikatu("Zaznacz pomiar na liście.");
        emit raport->clicked();
    }
    // The model is shared by the whole program, so the project is closed before the environment
    // with its files goes.
    ModelProjektu().Zamknij();
}

void TestRaporty::organizacjaWUstawieniach()
{
    TSrodowiskoTestowe s;
    // Unset, the settings file does not name it.
    QVERIFY(!QString::fromUtf8(TekstKonfiguracji()).contains("Organizacja"));
    Organizacja = QStringLiteral("Zakład Ślusarski");
    QVERIFY(ZapiszKonfiguracje());
    // The name is cleared between saving and loading; otherwise the check would pass even if
    // nothing had been read from the file. The defaults set at the end must empty it again.
    Organizacja.clear();
    WczytajKonfiguracje();
    QCOMPARE(Organizacja, QStringLiteral("Zakład Ślusarski"));
    UstawDomyslneUstawienia();
    QVERIFY(Organizacja.isEmpty());
}

void TestRaporty::oznaczenieWPaneluEdycji()
{
    QVERIFY(ZrobOkno());
    Otworz({W(), W(), W()});
    F->FPrzelTryb->SetWlaczony(true);
    F->PrzelTrybChange();
    // Lets the panel be shown and laid out, as the checks below depend on its visibility and on
    // the position of its controls.
    QCoreApplication::processEvents();
    auto *c = F->PanelEdycji->findChild<QComboBox *>("ComboOznaczenieCechy");
    QVERIFY(c);
    QVERIFY(c->isVisible());
    QVERIFY(!c->geometry().intersects(F->FPrzelacznik->geometry()));
    F->WybierzWymiar(2);
    QCOMPARE(c->currentText(), QStringLiteral("—"));
    // QComboBox emits activated() when the user picks an item, not on setCurrentIndex(), so the
    // test sends it itself. The stored key is then read through a new TPlikIni, which shows that
    // the choice reached the file at once.
    c->setCurrentIndex(1);
    emit c->activated(1);
    QCOMPARE(TPlikIni(Projekt).CzytajTekst("2", "CECHA"), QStringLiteral("K"));
    // Another dimension shows its own; back on D2 the stored one.
    F->WybierzWymiar(3);
    QCOMPARE(c->currentText(), QStringLiteral("—"));
    F->WybierzWymiar(2);
    QCOMPARE(c->currentText(), QStringLiteral("K"));
    // None again: the key goes, the section is as it was.
    c->setCurrentIndex(0);
    emit c->activated(0);
    QVERIFY(!TPlikIni(Projekt).KluczIstnieje("2", "CECHA"));
    // Measuring hides it with the panel.
    F->FPrzelTryb->SetWlaczony(false);
    F->PrzelTrybChange();
    QCoreApplication::processEvents();
    QVERIFY(!c->isVisible());
    ZamknijOkno();
}

void TestRaporty::ogromnyOpis()
{
    // A damaged project's description of 200 000 characters: the row is
    // there, cut to what a cell holds, and the PDF is made in no time.
    TSrodowiskoTestowe s;
    const QString opis = QString(200000, QChar('x'));
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, "OPIS=" + opis + "\r\n"}}).toUtf8());
    TDaneRaportu d;
    QVERIFY(CzytajDaneRaportu(projekt, QStringList(), d));
    // The timer covers the writing of both reports, not the reading of the project nor the
    // unpacking below.
    QElapsedTimer t;
    t.start();
    const QString xlsx = s.Program() + "fai.xlsx", pdf = s.Program() + "fai.pdf";
    QVERIFY(ZapiszRaport(xlsx, RaportFai(d, {})));
    QVERIFY(ZapiszRaport(pdf, RaportFai(d, {})));
    QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    const TArkusz f3 = CzytajSkoroszyt(xlsx).value("Formularz 3");
    const int n = f3.WierszZ("A", "5. Nr cechy / Char. No.");
    // 32767 characters is the most an Excel cell holds. The description goes to the comments in
    // column H, while the requirement in D is built from the numbers, since a row of x is not a
    // dimension.
    QCOMPARE(f3.K(QStringLiteral("H%1").arg(n + 1)).Tekst.size(), 32767);
    QCOMPARE(f3.K(QStringLiteral("D%1").arg(n + 1)).Tekst, QStringLiteral("10 ±0,10 (9,90–10,10)"));
}

void TestRaporty::oknoDanychCzesci()
{
    TSrodowiskoTestowe s;
    // An A1 sheet, so that the hint expected in the empty zones field is 16x12.
    ZrobArkusz(s.Folder("Parts/Wałek") + "Wałek.pdf", QPageSize::A1);
    const QString projekt = s.Plik("Parts/Wałek/Wałek.mervo",
                                   TekstProjektu("Wałek.pdf", {{0.5, 0.5, 10, 0.1, 0.1, {}}}, "REWIZJA=A\r\n").toUtf8());
    ModelProjektu().Otworz(projekt);
    {
        TDialogiTestowe d;
        d.OczekujKomunikatu("kolumny x wiersze");
        bool widziane = false;
        NaOknieModalnym<TOknoDanychCzesci>([&](TOknoDanychCzesci *o) {
            widziane = true;
            QCOMPARE(o->EditRewizja->text(), QStringLiteral("A"));
            // The sheet's own grid is the hint.
            QVERIFY2(o->EditStrefy->placeholderText().startsWith("16x12"), qPrintable(o->EditStrefy->placeholderText()));
            o->EditNrCzesci->setText("PN-55");
            o->EditRewizja->setText("B");
            o->EditStrefy->setText("osiem");
            auto *przyciski = o->findChild<QDialogButtonBox *>();
            // "osiem" is not a grid, which brings the message announced above. The window must
            // stay open with what was typed, so the part number and revision entered before need
            // not be entered again for the second attempt.
            emit przyciski->accepted(); // refused: the window stays
            QVERIFY(o->isVisible());
            o->EditStrefy->setText("10x8");
            emit przyciski->accepted();
        });
        // The call returns after the window has closed, so the handler has run by then. The result
        // is true because the second attempt was accepted.
        QVERIFY(UstawDaneCzesci(nullptr, projekt));
        QVERIFY(widziane);
    }
    const TPlikIni ini(projekt);
    QCOMPARE(ini.CzytajTekst("MAIN", "NR_CZESCI"), QStringLiteral("PN-55"));
    QCOMPARE(ini.CzytajTekst("MAIN", "REWIZJA"), QStringLiteral("B"));
    QCOMPARE(ini.CzytajTekst("MAIN", "STREFY"), QStringLiteral("10x8"));
    // A field left empty does not get a key at all.
    QVERIFY(!ini.KluczIstnieje("MAIN", "NR_RYSUNKU"));
    // The open project took the change.
    QCOMPARE(ModelProjektu().Ini().CzytajTekst("MAIN", "NR_CZESCI"), QStringLiteral("PN-55"));
    ModelProjektu().Zamknij();
}

// The window tests need the full application object, which QTEST_MAIN creates when Qt Widgets is
// in use. The .moc file has to be included here because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestRaporty)
#include "tst_raporty.moc"
