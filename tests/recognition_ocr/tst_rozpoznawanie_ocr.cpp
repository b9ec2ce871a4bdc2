// Recognition of a drawing with no text layer through the OCR reader: a JPG
// drawn here, its callouts (one vertical) read with their limits; without
// the reader the page stays one that needs OCR.
#include "common/Pominiecie.h"
#include "recognition/CzytnikOcr.h"
#include "recognition/RozpoznawanieWymiarow.h"
#include "recognition_ocr/RysunekOcr.h"

#include <QTemporaryDir>
#include <QtTest>

// Draws one JPG sheet, then recognises it twice: with an empty OCR reader set, and with the one
// WlaczOcrRozpoznawania installs. The data rows of zCzytnikiem share a single recognition: the
// first row to run stores it, and later rows only look up their own callout. Each test sets the
// reader it needs before reading, so neither relies on what the other left behind.
class TTestRozpoznawaniaOcr : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    QString FJpg;
    // Any Stan other than Gotowe counts as not read yet, so after a failed reading the next row
    // tries again.
    TWynikRozpoznania FWynik;

    // Both texts pass through TekstBezSymboli before comparing, and the first match wins. The
    // pointer leads into FWynik, so it is valid only until that is assigned again; null means no
    // match.
    const TWymiarNaRysunku *Wymiar(const QString &tekst) const
    {
        for (const TWymiarNaRysunku &w : FWynik.Wymiary.Wymiary)
            if (TekstBezSymboli(w.Wymiar.Tekst) == TekstBezSymboli(tekst))
                return &w;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FTemp.isValid());
        // An A5 sheet at 300 dpi.
        const QList<TNapis> napisy = {{QStringLiteral("Ø20 H7"), QPointF(500, 400)},
                                      {QStringLiteral("45 ±0,1"), QPointF(1200, 900)},
                                      {QStringLiteral("R5"), QPointF(1450, 350), 3.5, 90}};
        FJpg = FTemp.filePath(QStringLiteral("rysunek.jpg"));
        QVERIFY(ArkuszZNapisami(QSize(2480, 1748), napisy, 300).save(FJpg, "JPG", 92));
    }

    void bezCzytnika()
    {
        UstawCzytnikOcr({});
        const TWynikRozpoznania w = RozpoznajWymiary(FJpg, 0);
        QCOMPARE(w.Stan, TStanRozpoznania::PotrzebaOcr);
        QVERIFY(w.Wymiary.Wymiary.empty());
    }

    void zCzytnikiem_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<bool>("saGranice");
        QTest::addColumn<double>("dolna");
        QTest::addColumn<double>("gorna");
        QTest::addColumn<double>("kat");
        QTest::addRow("Ø20 H7") << QStringLiteral("Ø20 H7") << 20.0 << true << 20.0 << 20.021 << 0.0;
        QTest::addRow("45 ±0,1") << QStringLiteral("45 ±0,1") << 45.0 << true << 44.9 << 45.1 << 0.0;
        // With saGranice false the two zero limits are never compared.
        QTest::addRow("R5 pionowo") << QStringLiteral("R5") << 5.0 << false << 0.0 << 0.0 << 90.0;
    }

    void zCzytnikiem()
    {
        if (FolderDanychOcr().isEmpty())
            POMIN_POZA_CI(QStringLiteral("no Tesseract language data (tesseract-ocr-eng)"));
        if (FWynik.Stan != TStanRozpoznania::Gotowe) {
            WlaczOcrRozpoznawania();
            int postep = -1;
            bool rosnie = true;
            FWynik = RozpoznajWymiary(FJpg, 0, [&](int p) {
                // Starting from -1 lets a first report of 0 pass. Repeats are allowed, but a drop
                // is remembered: 0, 40, 30, 100 leaves rosnie false.
                rosnie = rosnie && p >= postep && p <= 100;
                postep = p;
            });
            // Reset before the checks, since a failing QCOMPARE returns at once and would leave
            // the reader set.
            UstawCzytnikOcr({});
            QCOMPARE(FWynik.Stan, TStanRozpoznania::Gotowe);
            QVERIFY(rosnie);
            QCOMPARE(postep, 100);
        }
        QFETCH(QString, tekst);
        QFETCH(double, nominal);
        QFETCH(bool, saGranice);
        QFETCH(double, dolna);
        QFETCH(double, gorna);
        QFETCH(double, kat);
        QStringList odczytane;
        for (const TWymiarNaRysunku &w : FWynik.Wymiary.Wymiary)
            odczytane << w.Wymiar.Tekst;
        // These only enrich the failure message; a callout listed here still fails the lookup.
        for (const TWymiarNaRysunku &w : FWynik.Wymiary.NieDoSuwmiarki)
            odczytane << QStringLiteral("(%1: %2)").arg(w.Wymiar.Tekst, w.Wymiar.Powod);
        const TWymiarNaRysunku *w = Wymiar(tekst);
        QVERIFY2(w, qPrintable(odczytane.join(QStringLiteral(" | "))));
        QVERIFY(w->ZOcr);
        QCOMPARE(w->Wymiar.Nominal, nominal);
        QCOMPARE(w->Wymiar.SaGranice, saGranice);
        if (saGranice) {
            // Limits such as 45 - 0.1 have no exact binary form, hence the margin.
            QVERIFY(qAbs(w->Wymiar.Dolna - dolna) < 1e-6);
            QVERIFY(qAbs(w->Wymiar.Gorna - gorna) < 1e-6);
        }
        QCOMPARE(w->Kat, kat);
    }
};

QTEST_MAIN(TTestRozpoznawaniaOcr)
#include "tst_rozpoznawanie_ocr.moc"
