// Printing through the print dialog's path to a PDF file, and the preview.
#include "TestyArchiwum.h"
#include "archive/Archiwum.h"
#include "archive/PodgladWydruku.h"
#include "archive/Protokol.h"
#include "archive/Wydruk.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"

#include <QApplication>
#include <QLabel>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the program's standard output, or an empty string when it does not start, runs longer
// than 30 seconds or exits with a code other than 0. Callers see such a failure only through their
// checks for text that must be present.
QString Uruchom(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int StronPodgladu(const QStringList &L)
{
    QImage obraz(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
    QPainter C(&obraz);
    // Page 0 of 0 asks for the count alone, so the image is only a device for the font metrics and
    // is never looked at.
    return RysujProtokol(C, L, "x.csv", SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, 0, 0);
}

// Rows for a protocol of exactly `n` preview pages.
QStringList WierszeNaStrony(int n)
{
    // Linear search from one row upwards that stops at the first row count reaching n pages, so n
    // below 2 gives one row. The header values matter: a test using these rows must build its file
    // with the same name, date and verdict, or the page break may move.
    int w = 1;
    while (StronPodgladu(LinieTekstu(TekstWyniku("W", "", "", "OK", WierszeWyniku(w)))) < n)
        ++w;
    return WierszeWyniku(w);
}

} // namespace

void TestWydruk::cleanup()
{
    // The empty function replaces the one set by brakDrukarki. It has to happen here because a
    // failed QVERIFY leaves the test function early.
    UstawDostepnoscDrukarek({});
}

void TestWydruk::wydrukDoPdf()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QFAIL("pdftotext/pdfinfo (poppler-utils) are needed to read the printed protocol back");

    TSrodowiskoTestowe s;
    const QStringList wiersze = WierszeWyniku(130, 7);
    const QString plik = s.Plik("M/BU-6050-01_2024-03-05_14-07-09.csv",
                                TekstWyniku("BU-6050-01", "Korpus łożyska", "2024-03-05 14:07:09",
                                            "NOK (pominięte: 1)", wiersze));
    const QString pdf = s.Program() + "protokol.pdf";
    TDialogiTestowe dialogi;
    // The answer has to be queued before the call, which does not return until the dialog is dealt
    // with.
    dialogi.OdpowiedzDrukarka(pdf);
    QVERIFY(WybierzDrukarkeIDrukuj(plik));

    const QString info = Uruchom(pdfinfo, {pdf});
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+Pomiar BU-6050-01\\n")), qPrintable(info));
    const QRegularExpressionMatch strony = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    QVERIFY(strony.hasMatch());
    // The page count comes from the PDF itself and is the reference for the number of sheets and
    // the totals in the footers below.
    const int n = strony.captured(1).toInt();
    QVERIFY2(n >= 3, qPrintable(info));

    // The final "-" sends the text to standard output, where Uruchom reads it. The encoding is
    // named because Uruchom decodes UTF-8.
    const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
    QVERIFY(tekst.contains("Protokół pomiaru"));
    QVERIFY(tekst.contains("Korpus łożyska"));
    QVERIFY(tekst.contains(QRegularExpression("Wynik:\\s+NOK \\(pominięte: 1\\)")));
    QVERIFY(tekst.contains("podpis kontrolera"));
    // Every row, in order, each exactly once.
    qsizetype od = 0;
    for (int i = 1; i <= wiersze.size(); ++i) {
        const QString opis = QStringLiteral("Ø%1 otwór").arg(i);
        // The search starts at the previous hit, so a row printed ahead of its predecessor is not
        // found. The lookahead rejects a hit that is directly followed by a further digit.
        const qsizetype gdzie = tekst.indexOf(QRegularExpression(QRegularExpression::escape(opis) + "(?!\\d)"), od);
        QVERIFY2(gdzie >= 0, qPrintable(opis));
        od = gdzie;
    }
    QVERIFY(tekst.contains("+0,15")); // amount out of tolerance of the NOK rows
    // One footer per sheet: "strona i z N".
    const QStringList kartki = tekst.split(QChar('\f'), Qt::SkipEmptyParts);
    // pdftotext ends each page with a form feed, and the empty piece after the last one is
    // dropped. A wrong count ends the test here, which keeps kartki[i - 1] below within range.
    QCOMPARE(kartki.size(), n);
    // (the layout mode of pdftotext shortens runs of blanks)
    const QRegularExpression stopka(
        QStringLiteral("MERVO\\s+·\\s+BU-6050-01_2024-03-05_14-07-09\\.csv\\s+·\\s+wydruk \\d{4}-\\d\\d-\\d\\d "
                       "\\d\\d:\\d\\d\\s+·\\s+strona (\\d+) z (\\d+)"));
    for (int i = 1; i <= n; ++i) {
        const QRegularExpressionMatch s = stopka.match(kartki[i - 1]);
        QVERIFY2(s.hasMatch(), qPrintable(kartki[i - 1].right(200)));
        QCOMPARE(s.captured(1).toInt(), i);
        QCOMPARE(s.captured(2).toInt(), n);
        // Comparing two bools checks both directions: the title must be on sheet 1 and must be
        // absent from the later sheets.
        QCOMPARE(kartki[i - 1].contains("Protokół pomiaru"), i == 1);
    }
}

// "jest" lists texts that must be in the PDF, "brak" texts that must not be. Each row needs at
// least one entry in "jest", since an empty output would satisfy "brak" by itself.
void TestWydruk::tekstProtokolu_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QStringList>("wiersze");
    QTest::addColumn<int>("liczbaStron");
    QTest::addColumn<QStringList>("jest");
    QTest::addColumn<QStringList>("brak");

    const QString przypis = "* wymiar wyliczony ze wzoru (z innych zmierzonych wymiarów)";
    // The second field decides the star: "wzór" gives "2*" and the footnote, "pomiar" leaves the 1
    // plain. Neither row has a description, so the "Opis" column is not expected.
    QTest::newRow("computed row") << "Wałek" << QStringList{"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;0,00",
                                                          "2;wzór;20,00;0,10;0,10;20,05;0,05;OK;;0,00"}
                                  << 1 << QStringList{"2*", przypis, "Nazwa detalu: Wałek"} << QStringList{"1*", "Opis"};
    QTest::newRow("no computed row, no name")
        << "" << QStringList{"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;krótki opis;0,00"} << 1
        << QStringList{"Opis", "krótki opis", "strona 1 z 1"} << QStringList{przypis, "Nazwa detalu:"};
    // "protokołu" is the last word of the description, so its absence together with "…" shows that
    // the end was cut.
    QTest::newRow("long description cut")
        << "" << QStringList{"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;Bardzo długi opis cechy, który na pewno nie "
                             "zmieści się w kolumnie opisu protokołu;0,00"}
        << 1 << QStringList{"Bardzo", "…"} << QStringList{"protokołu"};
    QTest::newRow("skipped row") << "" << QStringList{"3;pomiar;5,00;0,10;0,10;;;POMINIĘTY;fazka;"} << 1
                                 << QStringList{"POMINIĘTY", "fazka"} << QStringList{"—"};
    // 10,20 against 10,00 with 0,10 allowed is 0,10 too much, expected with its sign as "+0,10". A
    // page count of 0 means unknown and leaves the "z N" part out of the footer.
    QTest::newRow("page count left out") << "" << QStringList{"1;pomiar;10,00;0,10;0,10;10,20;0,20;NOK;;0,10"} << 0
                                         << QStringList{"+0,10", "NOK"} << QStringList{"strona 1 z"};
    QTest::newRow("no table") << "" << QStringList{} << 1 << QStringList{"Nr", "Pole tolerancji", "podpis kontrolera"}
                              << QStringList{przypis};
}

void TestWydruk::tekstProtokolu()
{
    QFETCH(QString, nazwa);
    QFETCH(QStringList, wiersze);
    QFETCH(int, liczbaStron);
    QFETCH(QStringList, jest);
    QFETCH(QStringList, brak);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the protocol back");

    TSrodowiskoTestowe s;
    QStringList L = LinieTekstu(TekstWyniku("W", nazwa, "2024-03-05 14:07:09", "OK", wiersze));
    // Without the heading line there is no table to find in the text, yet the printed column
    // titles and the signature line are still expected.
    if (wiersze.isEmpty())
        L = L.mid(0, 6); // without the column heading
    const QString pdf = s.Program() + "p.pdf";
    {
        // The block ends the painter first and the writer second, in reverse order of declaration,
        // so the PDF is complete before pdftotext opens it.
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // Must come before the painter is opened and before width() and height() are read, because
        // they are in pixels of this resolution and have to match the 300 passed to RysujProtokol.
        w.setResolution(300);
        QPainter C(&w);
        QCOMPARE(RysujProtokol(C, L, "W.csv", w.width(), w.height(), 300, 300, 1, liczbaStron), 1);
    }
    // Runs of blanks, line breaks and the closing form feed become single spaces or vanish at the
    // ends. Expected texts can then span column gaps, and "$" below matches right after the
    // footer.
    const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"}).simplified();
    for (const QString &t : jest)
        QVERIFY2(tekst.contains(t), qPrintable(t + " in " + tekst));
    for (const QString &t : brak)
        QVERIFY2(!tekst.contains(t), qPrintable(t + " in " + tekst));
    // With count 0 the text must end in "strona 1". With count 1 it ends in "strona 1 z 1", where
    // the pattern does not match, so both sides are false.
    QVERIFY(tekst.contains(QRegularExpression("strona 1$")) == (liczbaStron == 0));
}

void TestWydruk::anulowanyWybor()
{
    TSrodowiskoTestowe s;
    const QString plik = s.Plik("M/W.csv", TekstWyniku("W", "", "", "OK", WierszeWyniku(3)));
    TDialogiTestowe dialogi;
    dialogi.OdpowiedzDrukarka(QString());
    QVERIFY(!WybierzDrukarkeIDrukuj(plik));
    QCOMPARE(dialogi.Zadane.size(), 1); // the print dialog, no message
    // Checks that no wait cursor is left over after a cancelled choice.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestWydruk::brakDrukarki()
{
    TSrodowiskoTestowe s;
    const QString plik = s.Plik("M/W.csv", TekstWyniku("W", "", "", "OK", WierszeWyniku(3)));
    // Makes the result independent of the printers installed on the machine running the test.
    UstawDostepnoscDrukarek([] { return false; });
    TDialogiTestowe dialogi;
    dialogi.OczekujKomunikatu("Nie znaleziono żadnej drukarki.");
    QVERIFY(!WybierzDrukarkeIDrukuj(plik));
    QCOMPARE(dialogi.Zadane.size(), 1); // no print dialog
}

void TestWydruk::nieczytelnyPlik()
{
    TSrodowiskoTestowe s;
    TDialogiTestowe dialogi;
    dialogi.OdpowiedzDrukarka(s.Program() + "x.pdf").OczekujKomunikatu("Nie można odczytać pliku pomiaru");
    QVERIFY(!WybierzDrukarkeIDrukuj(s.Program() + "brak.csv"));
    // The failed read must not leave a PDF behind, even though a target had been chosen.
    QVERIFY(!QFile::exists(s.Program() + "x.pdf"));

    // A PDF that cannot be written is no success.
    const QString plik = s.Plik("M/W.csv", TekstWyniku("W", "", "", "OK", WierszeWyniku(3)));
    dialogi.OdpowiedzDrukarka(s.Program() + "nie/ma/folderu/x.pdf").OczekujKomunikatu("Nie udało się rozpocząć wydruku.");
    QVERIFY(!WybierzDrukarkeIDrukuj(plik));

    dialogi.OczekujKomunikatu("Nie można odczytać pliku pomiaru");
    PokazPodgladWydruku(s.Program() + "brak.csv");
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestWydruk::podglad()
{
    TSrodowiskoTestowe s;
    // These header values are the ones WierszeNaStrony measured with, which is what makes the two
    // pages certain.
    const QString plik = s.Plik("M/W_2024-03-05_14-07-09.csv", TekstWyniku("W", "", "", "OK", WierszeNaStrony(2)));
    QStringList L;
    QVERIFY(WczytajCSV(L, plik));
    TPodgladWydruku p(plik, L);
    QCOMPARE(p.windowTitle(), QString("Podgląd wydruku - W_2024-03-05_14-07-09.csv"));
    QCOMPARE(p.width(), 1000);
    QCOMPARE(p.Kartka->size(), QSize(909, 1286));
    QCOMPARE(p.Kartka->pixmap().size(), QSize(909, 1286));
    QCOMPARE(p.LabelStrona->text(), QString("strona 1 z 2"));
    // Qt delivers pending resizes and layouts when a window is shown, so the button positions are
    // read only after this.
    p.show();
    QCOMPARE(p.BPoprz->geometry(), QRect(10, 7, 40, 30));
    QCOMPARE(p.LabelStrona->geometry(), QRect(58, 14, 110, 18));
    QCOMPARE(p.BNast->geometry(), QRect(170, 7, 40, 30));
    QCOMPARE(p.BDrukuj->geometry(), QRect(230, 7, 130, 30));
    QCOMPARE(p.BZamknij->geometry(), QRect(1000 - 7 - 100, 7, 100, 30)); // 7 pixels from every edge
    p.hide();
    QVERIFY(!p.BPoprz->isEnabled());
    QVERIFY(p.BNast->isEnabled());
    const QImage strona1 = p.Kartka->pixmap().toImage();
    p.BNast->click();
    QCOMPARE(p.LabelStrona->text(), QString("strona 2 z 2"));
    QVERIFY(p.BPoprz->isEnabled());
    QVERIFY(!p.BNast->isEnabled());
    QVERIFY(p.Kartka->pixmap().toImage() != strona1);
    // Called directly because click() on a disabled button does nothing and would not reach the
    // handler's own limit.
    p.NastClick(); // past the end: nothing
    QCOMPARE(p.Strona(), 2);
    p.BPoprz->click();
    // Going back draws page 1 again, and it must match the first drawing pixel for pixel.
    QCOMPARE(p.Kartka->pixmap().toImage(), strona1);

    const QString jedna = s.Plik("M/J.csv", TekstWyniku("J", "", "", "OK", WierszeWyniku(2)));
    // L still holds the lines of the two-page file here, and the single page expected below
    // depends on them being replaced.
    QVERIFY(WczytajCSV(L, jedna));
    TPodgladWydruku q(jedna, L);
    QCOMPARE(q.LabelStrona->text(), QString("strona 1 z 1"));
    QVERIFY(!q.BPoprz->isEnabled() && !q.BNast->isEnabled());
    QVERIFY(q.BDrukuj->isDefault());

    // Shown modally by PokazPodgladWydruku; "Zamknij" ends it.
    bool widziany = false;
    // Queued before the blocking call, the timer fires inside the dialog's own event loop. If the
    // active modal window is of another type, the cast gives null and widziany stays false.
    QTimer::singleShot(0, [&] {
        auto *okno = qobject_cast<TPodgladWydruku *>(QApplication::activeModalWidget());
        widziany = okno && okno->LiczbaStron() == 2;
        if (okno)
            okno->BZamknij->click();
    });
    PokazPodgladWydruku(plik);
    QVERIFY(widziany);
}

void TestWydruk::drukZPodgladu()
{
    TSrodowiskoTestowe s;
    const QString plik = s.Plik("M/W.csv", TekstWyniku("W", "", "", "OK", WierszeWyniku(3)));
    QStringList L;
    QVERIFY(WczytajCSV(L, plik));
    TPodgladWydruku p(plik, L);
    p.show();
    TDialogiTestowe dialogi;
    dialogi.OdpowiedzDrukarka(QString()); // cancelled: the preview stays
    p.BDrukuj->click();
    QVERIFY(p.isVisible());
    dialogi.OdpowiedzDrukarka(s.Program() + "p.pdf");
    // The same button now ends the preview: a successful print closes the window with Accepted,
    // while the cancelled one above left it open.
    p.BDrukuj->click();
    QVERIFY(!p.isVisible());
    QCOMPARE(p.result(), int(QDialog::Accepted));
    // QFileInfo reports size 0 for a file that does not exist, so this covers a missing PDF as
    // well as an empty one.
    QVERIFY(QFileInfo(s.Program() + "p.pdf").size() > 0);
}

void TestWydruk::wysokoscPodgladu()
{
    // 900 gives 40 less. For 1080 the same step would give 1040, but 1000 is expected, so the
    // height has an upper limit.
    QCOMPARE(WysokoscPodgladu(900), 860);
    QCOMPARE(WysokoscPodgladu(1080), 1000);
}
