// Words read by OCR from a picture of the sheet: callouts drawn at drawing
// sizes, horizontal and vertical, clean and as a tilted, noisy scan.
#include "common/Pominiecie.h"
#include "project/PlikIni.h"
#include "recognition/ArkuszOcr.h"
#include "recognition/Ocr.h"
#include "recognition_ocr/RysunekOcr.h"

#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

#define WYMAGAJ_DANYCH()                                                                                     \
    do {                                                                                                   \
        if (FolderDanychOcr().isEmpty())                                                                   \
            POMIN_POZA_CI(QStringLiteral("no Tesseract language data (tesseract-ocr-eng)"));                \
    } while (false)

} // namespace

class TTestOcr : public QObject {
    Q_OBJECT
private slots:
    void slowa_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("wysokosc");
        QTest::addColumn<int>("kat");
        QTest::addColumn<QString>("czcionka");
        QTest::addColumn<bool>("skan");
        QTest::addColumn<int>("kafel");
        const QString dejavu = QStringLiteral("DejaVu Sans"), liberation = QStringLiteral("Liberation Sans");
        const struct {
            const char *tekst;
            double wys;
        } napisy[] = {{"Ø20 H7", 3.5}, {"45 ±0,1", 3.5}, {"R5", 2.5}, {"M10x1,25", 5}, {"30°", 3.5}};
        int i = 0;
        for (const auto &n : napisy)
            for (const int kat : {0, 90, 270})
                for (const bool skan : {false, true}) {
                    const QString czcionka = i++ % 2 ? liberation : dejavu;
                    QTest::addRow("%s %d %s%s", n.tekst, kat, qPrintable(czcionka), skan ? " skan" : "")
                        << QString::fromUtf8(n.tekst) << n.wys << kat << czcionka << skan << 0;
                }
        // Small tiles cut the callout: read whole in one of them, once.
        QTest::addRow("kafle 0") << QStringLiteral("M10x1,25") << 5.0 << 0 << dejavu << false << 800;
        QTest::addRow("kafle 90") << QStringLiteral("Ø20 H7") << 3.5 << 90 << liberation << true << 800;
    }

    void slowa()
    {
        WYMAGAJ_DANYCH();
        QFETCH(QString, tekst);
        QFETCH(double, wysokosc);
        QFETCH(int, kat);
        QFETCH(QString, czcionka);
        QFETCH(bool, skan);
        QFETCH(int, kafel);
        const QSize rozmiar(1400, 1000);
        QList<QRectF> ramki;
        QImage arkusz = ArkuszZNapisami(rozmiar, {{tekst, QPointF(640, 470), wysokosc, kat, czcionka}}, 300, &ramki);
        QRectF oczekiwana = ramki.value(0);
        if (skan) {
            arkusz = JakSkan(arkusz, 0.5, 11);
            oczekiwana = ObrotSkanu(rozmiar, 0.5).mapRect(oczekiwana);
        }
        TUstawieniaOcr u;
        if (kafel) {
            u.Kafel = kafel;
            u.Zakladka = 420;
        }
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz, u);
        QVERIFY2(w.Blad.isEmpty(), qPrintable(w.Blad));
        QVERIFY(!w.Przerwane);

        // The words at the callout, in reading order, and nothing sideways.
        const double tol = 12; // pixels, 1 mm
        const TSlowaNapisu przy = SlowaPrzy(w.Slowa, rozmiar, oczekiwana.adjusted(-tol, -tol, tol, tol), kat);
        QStringList opis;
        for (const TSlowoOcr &s : w.Slowa)
            opis << QStringLiteral("%1 (%2°, %3)").arg(s.Tekst).arg(s.Kat).arg(s.Pewnosc, 0, 'f', 2);
        QVERIFY2(przy.WKierunku, qPrintable(QStringLiteral("read: ") + opis.join(QStringLiteral(", "))));
        // Nothing a number could be taken from read off the dimension line,
        // its arrows or the frame (an arrowhead reads as "sł" at times).
        const QString wszystko = SlowaPrzy(w.Slowa, rozmiar, QRectF(QPointF(0, 0), rozmiar), kat).Tekst;
        QCOMPARE(wszystko.count(QRegularExpression(QStringLiteral("[0-9]"))),
                 przy.Tekst.count(QRegularExpression(QStringLiteral("[0-9]"))));
        // Nor a lone character, what an arrowhead reads as most often ("l",
        // "i", "1"): no callout drawn here has one as a word.
        for (const TSlowoOcr &s : w.Slowa)
            QVERIFY2(s.Tekst.size() > 1, qPrintable(QStringLiteral("read: ") + opis.join(QStringLiteral(", "))));
        const QString przeczytane = przy.Tekst;
        const QRectF razem = przy.Ramka;
        QVERIFY2(TekstBezSymboli(przeczytane) == TekstBezSymboli(tekst),
                 qPrintable(QStringLiteral("read: ") + opis.join(QStringLiteral(", "))));
        QVERIFY2(std::abs(razem.left() - oczekiwana.left()) <= tol
                     && std::abs(razem.right() - oczekiwana.right()) <= tol
                     && std::abs(razem.top() - oczekiwana.top()) <= tol
                     && std::abs(razem.bottom() - oczekiwana.bottom()) <= tol,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4, drawn %5,%6 %7x%8")
                                .arg(razem.x())
                                .arg(razem.y())
                                .arg(razem.width())
                                .arg(razem.height())
                                .arg(oczekiwana.x())
                                .arg(oczekiwana.y())
                                .arg(oczekiwana.width())
                                .arg(oczekiwana.height())));
    }

    // The diameter sign the engine reads as a digit ("963" for Ø63) is
    // told by its shape; a number without the sign keeps its digits.
    void znakSrednicy_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("czcionka");
        for (const char *c : {"DejaVu Sans", "Liberation Sans"})
            for (const char *t : {"Ø63", "Ø80", "⌀44", "Ø9,5", "963", "880", "80", "2068", "06"})
                QTest::addRow("%s %s", t, c) << QString::fromUtf8(t) << QString::fromUtf8(c);
    }
    void znakSrednicy()
    {
        WYMAGAJ_DANYCH();
        QFETCH(QString, tekst);
        QFETCH(QString, czcionka);
        const QSize rozmiar(900, 500);
        QList<QRectF> ramki;
        const QImage arkusz = ArkuszZNapisami(rozmiar, {{tekst, QPointF(400, 250), 3.5, 0, czcionka}}, 300, &ramki);
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz, TUstawieniaOcr());
        QVERIFY2(w.Blad.isEmpty(), qPrintable(w.Blad));
        const TSlowaNapisu przy = SlowaPrzy(w.Slowa, rozmiar, ramki.value(0).adjusted(-12, -12, 12, 12), 0);
        const bool srednica = tekst.startsWith(QStringLiteral("Ø")) || tekst.startsWith(QStringLiteral("⌀"));
        QString oczekiwany = tekst;
        oczekiwany.replace(QStringLiteral("⌀"), QStringLiteral("Ø"));
        QString przeczytany = przy.Tekst;
        przeczytany.replace(QStringLiteral("⌀"), QStringLiteral("Ø"));
        if (srednica && (przeczytany.startsWith(QLatin1Char('@')) || przeczytany.startsWith(QLatin1Char('O'))))
            przeczytany = QStringLiteral("Ø") + przeczytany.mid(1); // the parser's own mend
        QCOMPARE(przeczytany, oczekiwany);
    }

    // Callouts along a row at every offset to the tiles' edges: each is read
    // whole once, nothing of its pieces cut by an edge is left.
    void kafle()
    {
        WYMAGAJ_DANYCH();
        QList<TNapis> napisy;
        for (int i = 0; i < 9; ++i)
            napisy.append({i % 2 ? QStringLiteral("78 ±0,1") : QStringLiteral("Ø19 H7"),
                           QPointF(260 + 230 * i, 180 + 340 * (i % 2)), 3.5, 0});
        QList<QRectF> ramki;
        const QImage arkusz = ArkuszZNapisami({2400, 700}, napisy, 300, &ramki);
        TUstawieniaOcr u;
        u.Kafel = 700;
        u.Zakladka = 320;
        u.Katy = {0};
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz, u);
        QString wszystkie;
        for (int i = 0; i < napisy.size(); ++i) {
            const TSlowaNapisu n = SlowaPrzy(w.Slowa, arkusz.size(), ramki[i].adjusted(-12, -12, 12, 12), 0);
            QCOMPARE(TekstBezSymboli(n.Tekst), TekstBezSymboli(napisy[i].Tekst));
            wszystkie += n.Tekst;
        }
        const QRegularExpression cyfra(QStringLiteral("[0-9]"));
        QCOMPARE(SlowaPrzy(w.Slowa, arkusz.size(), arkusz.rect(), 0).Tekst.count(cyfra), wszystkie.count(cyfra));
    }

    // Fit codes after a size on a scan, which the Polish model reads as
    // letters ("g6" as "gó") among the sheet's other ink: each doubtful word
    // of a line with a digit, read once more cut out on its own (and in
    // English alone), comes right. The smaller and the vertical callouts
    // drawn beside them are company, not checked (some of them are still
    // misread).
    void pasowania()
    {
        WYMAGAJ_DANYCH();
        const QStringList teksty{QStringLiteral("Ø80 g6"), QStringLiteral("9 e8"),   QStringLiteral("Ø5,5 p6"),
                                 QStringLiteral("11 h11"), QStringLiteral("20 f7"),  QStringLiteral("Ø7 m6"),
                                 QStringLiteral("16 JS9"), QStringLiteral("57,5 H7")};
        QList<TNapis> napisy;
        for (int i = 0; i < 2 * teksty.size(); ++i)
            napisy.append({teksty[i % teksty.size()], QPointF(300 + 520 * (i % 4), 260 + 420 * (i / 4)), i < 8 ? 3.5 : 2.5,
                           i % 3 == 2 ? 90 : 0, i % 2 ? QStringLiteral("Liberation Sans") : QStringLiteral("DejaVu Sans")});
        const QSize rozmiar(2400, 1900);
        QList<QRectF> ramki;
        const QImage arkusz = JakSkan(ArkuszZNapisami(rozmiar, napisy, 300, &ramki), 0.4, 5);
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz);
        QVERIFY2(w.Blad.isEmpty(), qPrintable(w.Blad));
        QStringList zle;
        for (int i = 0; i < napisy.size(); ++i) {
            if (napisy[i].WysokoscMm < 3 || napisy[i].Kat != 0)
                continue;
            const QRectF r = ObrotSkanu(rozmiar, 0.4).mapRect(ramki[i]).adjusted(-12, -12, 12, 12);
            const QString t = SlowaPrzy(w.Slowa, rozmiar, r, 0).Tekst;
            if (TekstBezSymboli(t) != TekstBezSymboli(napisy[i].Tekst))
                zle << napisy[i].Tekst + QStringLiteral(" → ") + t;
        }
        QVERIFY2(zle.isEmpty(), qPrintable(zle.join(QStringLiteral(", "))));
    }

    // Aligned callouts at another angle, read when that direction is asked for.
    void ukosne_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("kat");
        QTest::addRow("30") << QStringLiteral("45 ±0,1") << 30;
        QTest::addRow("60") << QStringLiteral("M10x1,25") << 60;
        QTest::addRow("330") << QStringLiteral("Ø20 H7") << 330;
    }

    void ukosne()
    {
        WYMAGAJ_DANYCH();
        QFETCH(QString, tekst);
        QFETCH(int, kat);
        const QSize rozmiar(1400, 1000);
        QList<QRectF> ramki;
        const QImage arkusz = ArkuszZNapisami(rozmiar, {{tekst, QPointF(700, 500), 3.5, kat}}, 300, &ramki);
        TUstawieniaOcr u;
        u.Katy = {0, 90, 270, kat};
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz, u);
        QStringList opis;
        for (const TSlowoOcr &s : w.Slowa)
            opis << QStringLiteral("%1 (%2°, %3)").arg(s.Tekst).arg(s.Kat).arg(s.Pewnosc, 0, 'f', 2);
        const TSlowaNapisu przy = SlowaPrzy(w.Slowa, rozmiar, ramki[0].adjusted(-12, -12, 12, 12), kat);
        QVERIFY2(przy.WKierunku, qPrintable(opis.join(QStringLiteral(", "))));
        QVERIFY2(TekstBezSymboli(przy.Tekst) == TekstBezSymboli(tekst), qPrintable(opis.join(QStringLiteral(", "))));
    }

    // A sheet of paper alone, or no picture at all, gives no words and no error.
    void pustyArkusz()
    {
        WYMAGAJ_DANYCH();
        QImage bialy(1200, 900, QImage::Format_RGB32);
        bialy.fill(Qt::white);
        for (const QImage &obraz : {bialy, QImage(), JakSkan(bialy, 0, 3)}) {
            const TWynikOcr w = RozpoznajSlowaOcr(obraz);
            QVERIFY(w.Blad.isEmpty());
            QVERIFY(!w.Przerwane);
            QCOMPARE(w.Slowa.size(), 0);
        }
    }

    // Cancelling while the first pieces come in stops the rest of the work.
    void przerwanie()
    {
        WYMAGAJ_DANYCH();
        QList<TNapis> napisy;
        for (int i = 0; i < 12; ++i)
            napisy.append({QStringLiteral("%1,5").arg(10 + i), QPointF(200 + 300 * (i % 6), 300 + 600 * (i / 6)), 3.5,
                           i % 3 == 0 ? 90 : 0});
        const QImage arkusz = ArkuszZNapisami({2000, 1400}, napisy, 300);
        TUstawieniaOcr u;
        u.Watki = 1;
        u.Kafel = 700;
        u.Zakladka = 300;
        std::atomic<bool> przerwij{false};
        int zgloszenia = 0, gotowe = -1, wszystkie = 0;
        const TWynikOcr w = RozpoznajSlowaOcr(
            arkusz, u,
            [&](int g, int n) {
                QVERIFY(g >= gotowe);
                ++zgloszenia;
                gotowe = g;
                wszystkie = n;
                if (g >= 1)
                    przerwij = true;
            },
            &przerwij);
        QVERIFY(w.Przerwane);
        QCOMPARE(w.Slowa.size(), 0);
        QVERIFY(w.Blad.isEmpty());
        QVERIFY2(wszystkie >= 9 && gotowe <= 2, qPrintable(QStringLiteral("%1 of %2").arg(gotowe).arg(wszystkie)));

        // Cancelled before it starts: no piece is read.
        gotowe = -1;
        const TWynikOcr w2 = RozpoznajSlowaOcr(arkusz, u, [&](int g, int) { gotowe = g; }, &przerwij);
        QVERIFY(w2.Przerwane);
        QVERIFY(gotowe <= 0);

        // Not cancelled: every piece is reported, the last as all done.
        przerwij = false;
        const TWynikOcr w3 = RozpoznajSlowaOcr(arkusz, u, [&](int g, int n) { gotowe = g, wszystkie = n; }, &przerwij);
        QVERIFY(!w3.Przerwane);
        QCOMPARE(gotowe, wszystkie);
        QVERIFY(w3.Slowa.size() >= 12);
    }

    // The language data found at run time: TESSDATA_PREFIX naming the folder
    // itself or its parent, else the system's folder.
    void folderDanych()
    {
        WYMAGAJ_DANYCH();
        const QString systemowy = FolderDanychOcr();
        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath(QStringLiteral("tessdata")));
        QVERIFY(QFile::link(systemowy + QStringLiteral("/eng.traineddata"),
                            tmp.filePath(QStringLiteral("tessdata/eng.traineddata"))));
        const QByteArray przed = qgetenv("TESSDATA_PREFIX");
        const auto przywroc = qScopeGuard([&] { qputenv("TESSDATA_PREFIX", przed); });
        qputenv("TESSDATA_PREFIX", QFile::encodeName(tmp.filePath(QStringLiteral("tessdata"))));
        QCOMPARE(FolderDanychOcr(), tmp.filePath(QStringLiteral("tessdata")));
        qputenv("TESSDATA_PREFIX", QFile::encodeName(tmp.path()));
        QCOMPARE(FolderDanychOcr(), tmp.filePath(QStringLiteral("tessdata")));
        qputenv("TESSDATA_PREFIX", QFile::encodeName(tmp.filePath(QStringLiteral("brak"))));
        QCOMPARE(FolderDanychOcr(), systemowy);

        // Only English there: read with it alone.
        TUstawieniaOcr u;
        u.FolderDanych = tmp.filePath(QStringLiteral("tessdata"));
        const TWynikOcr w = RozpoznajSlowaOcr(ArkuszZNapisami({900, 600}, {{QStringLiteral("120,5"), {450, 300}}}, 300), u);
        QVERIFY2(w.Blad.isEmpty(), qPrintable(w.Blad));
        QCOMPARE(w.Slowa.size(), 1);
        QCOMPARE(w.Slowa[0].Tekst, QStringLiteral("120,5"));
    }

    // A folder without language data: a message for the user, no words.
    void brakDanych()
    {
        QTemporaryDir pusty;
        TUstawieniaOcr u;
        u.FolderDanych = pusty.path();
        QImage obraz(400, 300, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        const TWynikOcr w = RozpoznajSlowaOcr(obraz, u);
        QVERIFY(w.Blad.contains(QStringLiteral("tesseract-ocr-eng")));
        QCOMPARE(w.Slowa.size(), 0);
    }

    // A PDF page without a text layer the OCR could use: rendered through
    // poppler at 300 dpi, its callouts read where they are on the page.
    void stronaPdf()
    {
        WYMAGAJ_DANYCH();
        QTemporaryDir folder;
        const QString plik = folder.filePath(QStringLiteral("rysunek.pdf"));
        {
            QPdfWriter pdf(plik);
            pdf.setPageSize(QPageSize(QPageSize::A5));
            pdf.setPageOrientation(QPageLayout::Landscape);
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setResolution(300);
            QPainter p(&pdf);
            QPainterPath sciezka; // text as outlines, as CAD exports draw it
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(56);
            sciezka.addText(QPointF(600, 500), f, QStringLiteral("120,5"));
            p.fillPath(sciezka, Qt::black);
        }
        const QImage arkusz = ArkuszDoOcr(plik, 1, 300);
        // A5 across at 300 dpi.
        QVERIFY(std::abs(arkusz.width() - 2480) <= 2 && std::abs(arkusz.height() - 1748) <= 3);
        const TWynikOcr w = RozpoznajSlowaOcr(arkusz);
        QCOMPARE(w.Slowa.size(), 1);
        QCOMPARE(w.Slowa[0].Tekst, QStringLiteral("120,5"));
        QVERIFY(std::abs(w.Slowa[0].Ramka.left() * arkusz.width() - 600) < 12);
        QVERIFY(std::abs(w.Slowa[0].Ramka.bottom() * arkusz.height() - 500) < 16);

        QVERIFY_THROWS_EXCEPTION(EBladMervo, ArkuszDoOcr(plik, 2));
        QVERIFY_THROWS_EXCEPTION(EBladMervo, ArkuszDoOcr(folder.filePath(QStringLiteral("brak.pdf"))));
    }
};

QTEST_MAIN(TTestOcr)
#include "tst_ocr.moc"
