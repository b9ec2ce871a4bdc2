// A part of 999 dimensions on a 1100 x 700 screen: every window that shows
// its dimensions scrolls or pages to the last one, and no text of it is cut.
#include "archive/TestyArchiwum.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/PodgladWydruku.h"
#include "archive/Protokol.h"
#include "archive/Wydruk.h"
#include "common/DialogiTestowe.h"
#include "common/ObcieteTeksty.h"
#include "common/MalyEkran.h"
#include "common/OknoZProjektem.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "editing/ChipyWymiarow.h"
#include "export/Eksport.h"
#include "measuring/KolumnyTabeli.h"
#include "measuring/OknoWyniku.h"
#include "measuring/PodsumowanieWyniku.h"
#include "measuring/PolePomiarowe.h"
#include "project/Dokument.h"
#include "stats/OknoStatystyki.h"
#include "stats/WykresyStatystyki.h"
#include "ui/Wyglad.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Both the number of dimensions and the highest dimension number. Expected texts such as "D999",
// "K0100 999", "1009,05" and "122 inne" are worked out from it by hand, so a new value means
// changing those as well.
constexpr int N = 999;

// The part "Wałek" of N dimensions on a 32 x 32 grid of the drawing; every
// tenth one computed from the two before it, all described.
QString TekstDuzegoProjektu()
{
    // The drawing named here must match the JPG that OtworzDuzy saves in the project's folder.
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Wałek.jpg\r\n");
    for (int nr = 1; nr <= N; ++nr) {
        // Sections are numbered from 1, the grid from 0. 32 columns and 32 rows give 1024 places,
        // enough for 999: nr 999 has i = 998, so column 6 and row 31, which is X = 0.20 and Y =
        // 0.95.
        const int i = nr - 1;
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4\r\nTOL_MINUS=0.1\r\nTOL_PLUS=0.1\r\n")
                 .arg(nr)
                 .arg(0.02 + 0.03 * (i % 32), 0, 'f', 6)
                 .arg(0.02 + 0.03 * (i / 32), 0, 'f', 6)
                 .arg(10 + nr % 50);
        // For nr = 10 this adds CALC=D9+D8-20. The two operands end in 9 and 8, so a formula never
        // refers to another computed dimension.
        if (nr % 10 == 0)
            t += QStringLiteral("OBLICZANY=1\r\nCALC=D%1+D%2-%3\r\n").arg(nr - 1).arg(nr - 2).arg(10 + nr % 50);
        t += QStringLiteral("OPIS=Ø%1 otwór\r\n").arg(nr);
    }
    return t;
}

// A stored result of N rows, every 7th out of tolerance.
QByteArray WynikDuzejCzesci(const QString &data)
{
    return TekstWyniku("W-999", "Korpus przekładni", data, "NOK", WierszeWyniku(N, 7));
}

// The archive's look (StylSiatki): 13 px cells, 11 px bold headings.
TRysowanieWidokow RysowanieSiatki()
{
    // The fonts come from functions, so they are built from the font of the view being checked.
    // Callers add Skracane themselves, for the one column that may be shortened.
    TRysowanieWidokow r;
    r.Margines = 6;
    r.Komorki = [](const QAbstractItemView *v) {
        QFont f(v->font());
        f.setPixelSize(13);
        return f;
    };
    r.Naglowki = [](const QAbstractItemView *v) {
        QFont f(v->font());
        f.setPixelSize(11);
        f.setBold(true);
        return f;
    };
    return r;
}

void Zrzut(QWidget *w, const QString &nazwa)
{
    ZapiszZrzut(w, nazwa);
}

// Gives back what the program wrote to standard output within 60 seconds. A program that fails to
// start yields an empty string, which the callers notice because they count pages or signatures in
// the text.
QString Uruchom(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// QObject has to be the first base for moc. The second base brings the window F and the test
// folders S, and init and cleanup make and close the window around each test function. OtworzDuzy
// stands outside the slots, so QtTest does not run it as a test; the tests that need the large
// project call it first.
class TstDuzeCzesci : public QObject, TOknoZProjektem {
    Q_OBJECT

    void OtworzDuzy()
    {
        const QString folder = S->Folder(QStringLiteral("Parts/Wałek"));
        QImage img(1600, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        // A real image is saved before the project file that refers to it is opened.
        QVERIFY(img.save(folder + QStringLiteral("Wałek.jpg"), "JPG"));
        Projekt = S->Plik(QStringLiteral("Parts/Wałek/Wałek.mervo"), TekstDuzegoProjektu().toUtf8());
        F->showNormal();
        // The window takes the whole small screen, and events are processed so that the new size
        // is in effect before the project is opened.
        F->setGeometry(0, 0, 1100, 700);
        QCoreApplication::processEvents();
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QCoreApplication::processEvents();
        // The count shows that every section was read. The fields are indexed by dimension number,
        // so the last one is at N, not N - 1.
        QCOMPARE(Dokument().pozycja_max, N);
        QVERIFY(F->edit_pomiar[N]);
    }

private slots:
    // Everything else here rests on the small screen that main sets up. On a larger one the
    // windows could have room to spare and the checks would prove little; a failure here makes
    // QtTest skip all the test functions.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1100, 700)); }
    void init() { QVERIFY(ZrobOkno(czPokazane)); }
    void cleanup() { ZamknijOkno(); }

    // The chips scroll to the one chosen, and "D999" fits its chip.
    void panelEdycji()
    {
        OtworzDuzy();
        F->UstawTrybEdycji(true);
        QCoreApplication::processEvents();
        F->WybierzWymiar(N);
        QCoreApplication::processEvents();
        QScrollArea *p = F->FPrzewijanieChipow;
        QVERIFY(p && p->isVisible());
        // The chip's rectangle is in the coordinates of the scrolled content, so the visible part
        // is expressed the same way: with a scroll value of 500 and a viewport 300 px high, the
        // chip must lie wholly between 500 and 799.
        const QRect chip = F->ProstokatChipa(N);
        const QRect widac(QPoint(0, p->verticalScrollBar()->value()), p->viewport()->size());
        QVERIFY2(widac.contains(chip), qPrintable(QStringLiteral("%1 %2").arg(chip.top()).arg(widac.top())));
        QFont f = F->font();
        UstawWysokoscCzcionki(f, -11);
        f.setBold(true);
        // The longest label must leave at least 4 px of its chip's width free.
        QVERIFY(QFontMetrics(f).horizontalAdvance(QStringLiteral("D999")) + 4 <= chip.width());
        // Only the chips in view are drawn: those are, wherever the area scrolled.
        for (int nr : {N, 1, 500}) {
            // Last, first, middle: the area has to jump both up and down, so chips that came into
            // view by either way are checked.
            F->WybierzWymiar(nr);
            QCoreApplication::processEvents();
            const QImage obraz = p->grab().toImage();
            // The content's position is negative once scrolled, which turns content coordinates
            // into those of the grab: a chip at 620 with the content at -500 is found at 120.
            const QRect r = F->ProstokatChipa(nr).translated(F->FChipy->pos());
            QVERIFY2(obraz.rect().contains(r), qPrintable(QString::number(nr)));
            // The accent colour three pixels above the chip's lower edge proves that the chosen
            // chip was painted, not just that its place is in view.
            QVERIFY2(obraz.pixelColor(r.center().x(), r.bottom() - 3) == W_AKCENT,
                     qPrintable(QStringLiteral("D%1 %2,%3").arg(nr).arg(r.left()).arg(r.top())));
            // The row's first chip, not the current one, has its frame.
            const QRect r1 = F->ProstokatChipa(nr - (nr - 1) % ((F->FChipy->width() + 5) / 43)).translated(F->FChipy->pos());
            // A chip and its gap take 43 px, and the last gap in a row is not needed, hence the 5
            // added to the width. At 300 px there are 305 / 43 = 7 chips in a row, so for nr = 500
            // the first is 500 - 499 % 7 = 498. When the current chip is itself first, as D1 is,
            // there is no frame to compare.
            if (r1 != r)
                QCOMPARE(obraz.pixelColor(r1.left(), r1.center().y()), W_RAMKA_POLA);
        }
        // The loop ended at 500; the last chip is chosen again for the grab and the text check.
        F->WybierzWymiar(N);
        QCoreApplication::processEvents();
        Zrzut(F.get(), QStringLiteral("duza_czesc_edycja.png"));
        // An empty list means that no text is cut; otherwise its entries become the failure
        // message.
        const QStringList zle = ObcieteTeksty(F.get());
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // Measuring: the table follows the current dimension to the last one,
    // and "D999 =" stays left of the reading's column.
    void tabelaPostepu()
    {
        OtworzDuzy();
        // Readings of the last hundred-odd: many more rows than the table shows.
        for (int nr = 880; nr < N; ++nr)
            if (!Dokument().Obliczany[nr]) {
                // Wpisz is not told which field to type into, so the focus has to be set first.
                F->edit_pomiar[nr]->setFocus();
                // The nominal plus 0.02, within the tolerance of 0.1: D881 gets "41,02". Of the
                // 119 numbers from 880 to 998, 12 are computed, which leaves 107 readings, more
                // than the 100 rows asked for below.
                Wpisz(QStringLiteral("%1,02\n").arg(10 + nr % 50));
            }
        // D999 stays without a reading and becomes the current dimension through the focus alone.
        F->edit_pomiar[N]->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(F->BiezacyNr(), N);
        QListWidget *l = F->ListBox1;
        QVERIFY(l->count() > 100);
        QCOMPARE(l->count(), Dokument().FWyniki.size());
        // The rectangle is in viewport coordinates, and the test does not scroll the list itself,
        // so the window must have brought the last row into view.
        const QRect ostatni = l->visualItemRect(l->item(l->count() - 1));
        QVERIFY2(l->viewport()->rect().contains(ostatni), qPrintable(QString::number(ostatni.top())));
        QFont f = l->font();
        UstawWysokoscCzcionki(f, -13);
        f.setBold(true);
        const TKolumnyTabeli k = KolumnyTabeli(l->viewport()->width(), N);
        QFont m = l->font();
        UstawWysokoscCzcionki(m, -11);
        // Label, a 3 px gap and the equals sign, each measured in its own font, must end before
        // the reading's column begins.
        QVERIFY(k.Nr + QFontMetrics(f).horizontalAdvance(QStringLiteral("D999")) + 3
                    + QFontMetrics(m).horizontalAdvance(QStringLiteral("=")) < k.Odczyt);
        Zrzut(F.get(), QStringLiteral("duza_czesc_pomiar.png"));
        const QStringList zle = ObcieteTeksty(F.get());
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // Builds the window directly, without measuring. Multiples of 7 up to 994 give 142 failed
    // dimensions, leaving 857 good ones, so the window has a very long list of names to fit.
    void oknoWyniku()
    {
        QStringList nok;
        for (int nr = 7; nr <= N; nr += 7)
            nok << QStringLiteral("D%1").arg(nr);
        TOknoWyniku o(true, NaglowekWyniku(true, nok.size()),
                      SzczegolyWyniku(true, N - nok.size(), nok.size(), 0, nok.join(QStringLiteral(", "))),
                      QStringLiteral("Korpus przekładni W-999"), F.get());
        o.show();
        // A window has its final layout only once it is shown, so sizes and texts are checked
        // after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        Zrzut(&o, QStringLiteral("duza_czesc_wynik.png"));
        const QStringList zle = ObcieteTeksty(&o);
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // The result grid scrolls to D999; its headings and numbers fit.
    void archiwum()
    {
        const QDateTime czas = QDateTime::currentDateTime().addSecs(-60);
        // The file name and the date inside the file come from the same moment.
        S->Plik("M/" + NazwaWyniku("W-999", czas), WynikDuzejCzesci(czas.toString("yyyy-MM-dd HH:mm:ss")));
        TOknoArchiwum w(S->Program() + "M", "W-999", F.get());
        w.setGeometry(0, 0, 1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Siatka->model()->rowCount(), N);
        // Without scrolling, the last row's rectangle would lie below the viewport and the check
        // that follows would fail.
        w.Siatka->scrollToBottom();
        QCoreApplication::processEvents();
        const QModelIndex ostatni = w.Siatka->model()->index(N - 1, 0);
        QCOMPARE(ostatni.data().toString(), QStringLiteral("999"));
        QVERIFY(w.Siatka->viewport()->rect().contains(w.Siatka->visualRect(ostatni)));
        Zrzut(&w, QStringLiteral("duza_czesc_archiwum.png"));
        TRysowanieWidokow r = RysowanieSiatki();
        // The description column ends in "…" by design (the tooltip is whole).
        r.Skracane = [&w](const QAbstractItemView *v, int k) { return v == w.Siatka && k == 10; };
        const QStringList zle = ObcieteTeksty(&w, r);
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // The printed protocol of 999 rows: the table heading at the top of every
    // page, every row once and in order, each page numbered, signed at the end.
    void protokol()
    {
        // A missing tool fails the test rather than skipping it, so the printout cannot go
        // unchecked unnoticed.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed protocol back");
        // A fixed clock keeps the printed protocol independent of the day the test runs; the empty
        // function passed after printing takes it out again.
        UstawZegarProtokolu([] { return QDateTime(QDate(2026, 1, 2), QTime(10, 0)); });
        const QString plik = S->Plik("M/W-999_2026-01-01_10-00-00.csv", WynikDuzejCzesci("2026-01-01 10:00:00"));
        const QString pdf = S->Program() + "protokol.pdf";
        {
            TDialogiTestowe dialogi;
            // The answer, with the PDF's path, must be ready before the next call, which asks for
            // the printer.
            dialogi.OdpowiedzDrukarka(pdf);
            QVERIFY(WybierzDrukarkeIDrukuj(plik));
        }
        UstawZegarProtokolu({});
        // With -layout the cells of a row stay on one line of text, which the row pattern needs.
        // Pages end with a form feed, so splitting on it gives one piece per page, and the empty
        // piece after the last is dropped.
        const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
        const QStringList kartki = tekst.split(QChar('\f'), Qt::SkipEmptyParts);
        // Also guards the loop below, which would check nothing if the text were empty.
        QVERIFY2(kartki.size() >= 20, qPrintable(QString::number(kartki.size())));
        const QRegularExpression naglowek("Nr\\s+Opis\\s+Nominał\\s+Tol -\\s+Tol \\+\\s+Pomiar\\s+Odchyłka");
        // MultilineOption lets ^ match at each line. The row number and the number in the
        // description are captured separately, so a description printed in the wrong row is
        // caught.
        const QRegularExpression wiersz("^\\s*(\\d+)\\s+Ø(\\d+) otwór", QRegularExpression::MultilineOption);
        // Not reset between pages: if one page ends with row 48, the next must start with 49. A
        // lost, repeated or swapped row fails at once.
        int nastepny = 1;
        for (int i = 0; i < kartki.size(); ++i) {
            const QString &k = kartki[i];
            QVERIFY2(k.contains(QStringLiteral("strona %1 z %2").arg(i + 1).arg(kartki.size())),
                     qPrintable(k.right(200)));
            // Under the heading, the rows of this page continue where the last one stopped.
            const qsizetype poczatek = k.indexOf(naglowek);
            // A page without the heading is accepted only if it has no rows either, as when the
            // signature stands alone.
            for (auto m = wiersz.globalMatch(k); m.hasNext();) {
                const auto r = m.next();
                QVERIFY2(poczatek >= 0 && poczatek < r.capturedStart(), qPrintable(QStringLiteral("strona %1").arg(i + 1)));
                QCOMPARE(r.captured(1).toInt(), nastepny);
                QCOMPARE(r.captured(2).toInt(), nastepny);
                ++nastepny;
            }
        }
        // The counter has stepped past the last row, so 1000 means that all 999 were found.
        QCOMPARE(nastepny, N + 1);
        QCOMPARE(tekst.count(QStringLiteral("podpis kontrolera")), 1);
        QVERIFY(kartki.last().contains(QStringLiteral("podpis kontrolera")));
    }

    // However the rows end on the last page, the protocol is signed: with
    // no room left under the table the signature goes on a page of its own.
    void podpisNaKoncu()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the printed protocol back");
        // Draws on an image of the preview's size and returns the number of pages that this many
        // rows take.
        auto stron = [](int wierszy) {
            QImage obraz(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
            QPainter C(&obraz);
            return RysujProtokol(C, LinieTekstu(TekstWyniku("W-1", "Wałek", "2026-01-01 10:00:00", "OK",
                                                            WierszeWyniku(wierszy))),
                                 "W-1.csv", SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, 0, 0);
        };
        // Looks for the smallest number of rows that needs a second page.
        int dwie = 1;
        while (stron(dwie) < 2)
            ++dwie;
        // Fourteen lengths around the page break: if two pages begin at 40 rows, these are 28 to
        // 41. The space left under the table so shrinks row by row until it runs out.
        for (int wierszy = dwie - 12; wierszy <= dwie + 1; ++wierszy) {
            const QString plik = S->Plik(QStringLiteral("M/W-1_%1.csv").arg(wierszy),
                                         TekstWyniku("W-1", "Wałek", "2026-01-01 10:00:00", "OK", WierszeWyniku(wierszy)));
            const QString pdf = S->Program() + QStringLiteral("p%1.pdf").arg(wierszy);
            QPrinter drukarka(QPrinter::HighResolution);
            drukarka.setOutputFormat(QPrinter::PdfFormat);
            drukarka.setOutputFileName(pdf);
            drukarka.setPageSize(QPageSize(QPageSize::A4));
            QVERIFY(DrukujPomiar(drukarka, plik));
            const QString tekst = Uruchom(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
            QVERIFY2(tekst.count(QStringLiteral("podpis kontrolera")) == 1, qPrintable(QString::number(wierszy)));
            // The last row must still be printed, not pushed out by the signature.
            QVERIFY(tekst.contains(QStringLiteral("Ø%1 otwór").arg(wierszy)));
        }
    }

    // The preview pages on to the last row.
    void podgladWydruku()
    {
        const QString plik = S->Plik("M/W-999_2026-01-01_10-00-00.csv", WynikDuzejCzesci("2026-01-01 10:00:00"));
        QStringList L;
        QVERIFY(WczytajCSV(L, plik));
        TPodgladWydruku o(plik, L, F.get());
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QVERIFY(o.geometry().height() <= 700);
        int strony = 1;
        // The count starts at 1 for the page already shown and grows with each click. The limit of
        // 100 ends the loop if the button never becomes disabled.
        while (o.BNast->isEnabled() && strony < 100) {
            o.BNast->click();
            ++strony;
        }
        QVERIFY2(strony >= 20, qPrintable(QString::number(strony)));
        // Nothing is checked in this loop; it draws two pages for the optional grabs. The painter
        // is ended before the image is saved.
        for (int strona : {1, strony - 1}) {
            QImage kartka(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
            kartka.fill(Qt::white);
            QPainter C(&kartka);
            RysujProtokol(C, L, plik, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, strona, strony);
            C.end();
            ZapiszZrzut(kartka, QStringLiteral("duza_czesc_protokol_%1.png").arg(strona));
        }
        // One arg call fills both places, so the current page and the total must both equal the
        // pages counted by clicking.
        QCOMPARE(o.LabelStrona->text(), QStringLiteral("strona %1 z %1").arg(strony));
        Zrzut(&o, QStringLiteral("duza_czesc_podglad.png"));
        const QStringList zle = ObcieteTeksty(&o);
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // The statistics list all 999 dimensions; the last is picked and in view.
    void statystyka()
    {
        const QDateTime teraz = QDateTime::currentDateTime();
        // Five results ten minutes apart, each with a time and so a file name of its own.
        for (int i = 0; i < 5; ++i) {
            const QDateTime czas = teraz.addSecs(-600 * (i + 1));
            S->Plik("M/" + NazwaWyniku("W-999", czas), WynikDuzejCzesci(czas.toString("yyyy-MM-dd HH:mm:ss")));
        }
        TOknoStatystyki o(S->Program() + "M/", "W-999", 2, false, nullptr, F.get());
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QVERIFY(o.frameGeometry().height() <= 700 && o.frameGeometry().width() <= 1100);
        QCOMPARE(o.ListaWymiarow->rowCount(), N);
        o.ListaWymiarow->setCurrentCell(N - 1, 0);
        QCoreApplication::processEvents();
        // The selection is a row index from 0, while Nr counts from 1: row 998 is D999.
        QCOMPARE(o.WybranyWymiar(), N - 1);
        QCOMPARE(o.Statystyka().Wymiary[N - 1].Nr, N);
        const QRect r = o.ListaWymiarow->visualItemRect(o.ListaWymiarow->item(N - 1, 0));
        QVERIFY(o.ListaWymiarow->viewport()->rect().contains(r));
        QCOMPARE(o.ListaWymiarow->item(N - 1, 0)->text(), QStringLiteral("D999"));
        // The figures' card holds its seven rows of 19 px under its title.
        const TUkladWykresow u = UkladWykresow(o.Wykresy->rect().adjusted(0, 0, -1, -1));
        // 30 px for the title and 7 * 19 = 133 px for the rows make 163 px.
        QVERIFY2(u.Liczby.height() >= 30 + 7 * 19, qPrintable(QString::number(u.Liczby.height())));
        QVERIFY(u.MR.height() >= 50);
        Zrzut(&o, QStringLiteral("duza_czesc_statystyka.png"));
        TRysowanieWidokow rys = RysowanieSiatki();
        rys.Skracane = [&o](const QAbstractItemView *v, int k) { return v == o.ListaWymiarow && k == 1; };
        const QStringList zle = ObcieteTeksty(&o, rys);
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join('\n')));
    }

    // AQDEF and the table carry all 999 dimensions, each value under its own.
    void eksport()
    {
        QStringList pliki;
        const QDateTime teraz = QDateTime::currentDateTime();
        for (int i = 0; i < 3; ++i) {
            // 30, 20 and 10 minutes ago, so the list runs from the oldest result to the newest.
            const QDateTime czas = teraz.addSecs(-600 * (3 - i));
            pliki << S->Plik("M/" + NazwaWyniku("W-999", czas), WynikDuzejCzesci(czas.toString("yyyy-MM-dd HH:mm:ss")));
        }
        const TWynikiCzesci w = WczytajWynikiCzesci(pliki);
        QCOMPARE(w.Wyniki.size(), 3);
        const QString dfq = QString::fromUtf8(TekstDfq(w.Wyniki, keUtf8));
        QVERIFY(dfq.startsWith(QStringLiteral("K0100 999\r\n")));
        // Numbers on both sides of a change in length, and the last two. The space or line end
        // after each number keeps K0001/1 from also matching K0001/10.
        for (int nr : {1, 99, 100, 998, 999}) {
            QVERIFY2(dfq.contains(QStringLiteral("K2001/%1 D%1\r\n").arg(nr)), qPrintable(QString::number(nr)));
            // The stored results have the nominal 10 + nr, so D999 has 1009; the project text
            // above uses nr % 50 instead.
            QVERIFY(dfq.contains(QStringLiteral("K2101/%1 %2\r\n").arg(nr).arg(10 + nr)));
            QCOMPARE(dfq.count(QStringLiteral("K0001/%1 ").arg(nr)), 3);
        }
        QCOMPARE(dfq.count(QStringLiteral("K0001/")), 3 * N);
        const QStringList tabela = QString::fromUtf8(TekstTabeli(w.Wyniki)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Four heading lines, the last of them with the column names, then one line per result.
        QCOMPARE(tabela.size(), 4 + 3);
        QVERIFY(tabela[3].endsWith(QStringLiteral(";D998;D999")));
        for (const QString &l : tabela)
            QCOMPARE(l.count(QLatin1Char(';')), 2 + N);
        // Neither 998 nor 999 is a multiple of 7, so both are within tolerance: nominals 1008 and
        // 1009 plus 0.05.
        QVERIFY(tabela.last().endsWith(QStringLiteral(";1008,05;1009,05")));
    }

    // The export's message names changed dimensions so that it still fits
    // the screen: runs as ranges, past twenty names the rest counted.
    void opisEksportu_data()
    {
        QTest::addColumn<QVector<int>>("zmienione");
        QTest::addColumn<QString>("spis");
        QTest::newRow("dwa") << QVector<int>{2, 5} << "D2, D5";
        // Two neighbours are still named one by one, while the four in "ciąg" become a range.
        QTest::newRow("para obok siebie") << QVector<int>{4, 5, 9} << "D4, D5, D9";
        QTest::newRow("ciąg") << QVector<int>{1, 2, 3, 4, 8} << "D1–D4, D8";
        QVector<int> wszystkie;
        for (int nr = 1; nr <= N; ++nr)
            wszystkie << nr;
        // A range counts as one name, so even 999 dimensions leave no rest to count.
        QTest::newRow("wszystkie") << wszystkie << "D1–D999";
        QVector<int> co7;
        for (int nr = 7; nr <= N; nr += 7)
            co7 << nr;
        // 142 dimensions, of which 20 are named, up to D140, and 122 counted.
        QTest::newRow("co siódmy") << co7
                                   << "D7, D14, D21, D28, D35, D42, D49, D56, D63, D70, D77, D84, D91, D98, D105, "
                                      "D112, D119, D126, D133, D140 i 122 inne";
        QVector<int> co2;
        for (int nr = 2; nr <= 50; nr += 2)
            co2 << nr;
        // 25 dimensions leave 5 after the twenty named. Polish wants "innych" after 5 but "inne"
        // after 122, so the two rows cover both forms.
        QTest::newRow("pięć ponad") << co2
                                    << "D2, D4, D6, D8, D10, D12, D14, D16, D18, D20, D22, D24, D26, D28, D30, D32, "
                                       "D34, D36, D38, D40 i 5 innych";
    }
    void opisEksportu()
    {
        QFETCH(QVector<int>, zmienione);
        QFETCH(QString, spis);
        // The report is filled in by hand; only the message is tested, and no export is made.
        TRaportEksportu r;
        r.Zapisano = true;
        r.Wynikow = 3;
        r.Zmienione = zmienione;
        const QString t = OpisEksportu(r, "/m/W.dfq");
        // The full stop and line end belong to the expected text, so nothing may follow the list.
        QVERIFY2(t.contains(QStringLiteral("tolerancje wymiarów: ") + spis + QStringLiteral(".\r\n")), qPrintable(t));
    }

    // Thousands of results of one part hold each description once; one that
    // changed stays the result's own.
    void opisyRazJeden()
    {
        const int ile = 8 * 64 * 2 + 20; // more than two blocks of the reader
        QStringList pliki;
        const QDateTime poczatek = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < ile; ++i) {
            // Only the last result but one differs. The one after it has the old text again, which
            // shows that a change does not carry over to later results.
            const QString opis2 = i == ile - 2 ? QStringLiteral("Ø2 po zmianie") : QStringLiteral("Ø2 otwór");
            pliki << S->Plik("M/" + NazwaWyniku("W-2", poczatek.addSecs(i)),
                             TekstWyniku("W-2", "Wałek", poczatek.addSecs(i).toString("yyyy-MM-dd HH:mm:ss"), "OK",
                                         {"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;Ø1 otwór;0,00",
                                          "2;pomiar;20,00;0,10;0,10;20,05;0,05;OK;" + opis2 + ";0,00"}));
        }
        const TWynikiCzesci w = WczytajWynikiCzesci(pliki);
        QCOMPARE(w.Wyniki.size(), ile);
        for (int i = 0; i < ile; ++i)
            QCOMPARE(w.Wyniki[i].Wiersze[1].Opis, i == ile - 2 ? QString("Ø2 po zmianie") : QString("Ø2 otwór"));
        // Equal constData pointers mean that the strings share one buffer, not merely equal text.
        // With 1044 results, index 522 lies in the second block of 512 and indexes 1041 and 1043
        // in the third, so sharing is checked across blocks too.
        const QChar *wspolny = w.Wyniki.last().Wiersze[0].Opis.constData();
        QCOMPARE(w.Wyniki[ile - 3].Wiersze[0].Opis.constData(), wspolny);
        QCOMPARE(w.Wyniki[ile / 2].Wiersze[0].Opis.constData(), wspolny);
        QVERIFY(w.Wyniki[ile - 2].Wiersze[1].Opis.constData() != w.Wyniki[ile - 3].Wiersze[1].Opis.constData());
    }
};

int main(int argc, char **argv)
{
    // A 1100 x 700 screen for the offscreen platform, written before the
    // application reads its platform.
    QTemporaryDir dir;
    // The folder is declared before the application and so outlives it.
    if (!UstawMalyEkran(dir))
        return 1;
    QApplication app(argc, argv);
    // Readings are typed and expected with a decimal comma, as in "41,02", so the locale is set
    // before any test runs.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TstDuzeCzesci t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_duze_czesci.moc"
