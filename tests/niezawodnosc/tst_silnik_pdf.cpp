// The PDF engine module on damaged files: a page whose box reads as
// infinite is refused like a page that cannot be loaded, and a file that
// does not open gives one of the engine's error codes.
#define SILNIK_PDF_DEKLARACJE
#include "pdfium/SilnikPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

namespace {
QByteArray Pdf()
{
    QByteArray dane;
    QBuffer b(&dane);
    b.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&b);
    pdf.setPageSize(QPageSize(QSizeF(100, 60), QPageSize::Millimeter));
    pdf.setResolution(72);
    QPainter p(&pdf);
    p.drawRect(10, 10, 100, 50);
    p.end();
    return dane;
}

// The same file with the page box's width replaced by `szerokosc`.
QByteArray ZSzerokoscia(const QByteArray &pdf, const QByteArray &szerokosc)
{
    QString t = QString::fromLatin1(pdf);
    t.replace(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 [0-9.]+")),
              QStringLiteral("/MediaBox [0 0 ") + QString::fromLatin1(szerokosc));
    return t.toLatin1();
}
} // namespace

class TstSilnikPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FPDF_InitLibrary(); }

    void stronaUszkodzona_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<double>("szerokosc"); // 0: the page is refused
        const QByteArray pdf = Pdf();
        QTest::newRow("zwykla") << pdf << 283.0;
        QTest::newRow("nieskonczenie szeroka") << ZSzerokoscia(pdf, "28" + QByteArray(82, '7') + ".000000") << 0.0;
    }
    void stronaUszkodzona()
    {
        QFETCH(QByteArray, dane);
        QFETCH(double, szerokosc);
        FPDF_DOCUMENT dok = FPDF_LoadMemDocument(dane.constData(), int(dane.size()), nullptr);
        QVERIFY(dok);
        QCOMPARE(FPDF_GetPageCount(dok), 1);
        FPDF_PAGE strona = FPDF_LoadPage(dok, 0);
        if (szerokosc > 0) {
            QVERIFY(strona);
            QCOMPARE(qRound(FPDF_GetPageWidth(strona)), qRound(szerokosc));
            FPDF_ClosePage(strona);
        } else {
            QVERIFY2(!strona, qPrintable(QString::number(strona ? FPDF_GetPageWidth(strona) : 0)));
            QCOMPARE(FPDF_GetLastError(), (unsigned long)SILNIK_BLAD_STRONA);
        }
        FPDF_CloseDocument(dok);
    }

    void plikNieOtwieraSie()
    {
        const QByteArray pdf = Pdf();
        for (const QByteArray &dane : {pdf.left(pdf.size() / 3), QByteArray("%PDF-1.4\n%%EOF"), QByteArray(100, '\0')}) {
            QVERIFY(!FPDF_LoadMemDocument(dane.constData(), int(dane.size()), nullptr));
            const unsigned long blad = FPDF_GetLastError();
            QVERIFY(blad >= SILNIK_BLAD_NIEZNANY && blad <= SILNIK_BLAD_STRONA);
        }
    }
};

QTEST_MAIN(TstSilnikPdf)
#include "tst_silnik_pdf.moc"
