// The PDF engine module on damaged files: a page whose box reads as
// infinite is refused like a page that cannot be loaded, a page tree that
// leads back into itself is refused at once (Qt PDF would spin for ever on
// it), and a file that does not open gives one of the engine's error codes.
#define SILNIK_PDF_DEKLARACJE
#include "pdfium/SilnikPdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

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
// A file of these objects (numbered from 1, the first the catalog), with
// its cross-reference table.
QByteArray PlikZObiektow(const QList<QByteArray> &obiekty)
{
    QByteArray d = "%PDF-1.4\n";
    QList<qsizetype> polozenia;
    for (qsizetype i = 0; i < obiekty.size(); ++i) {
        polozenia << d.size();
        d += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
    }
    const qsizetype xref = d.size();
    const QByteArray rozmiar = QByteArray::number(obiekty.size() + 1);
    d += "xref\n0 " + rozmiar + "\n0000000000 65535 f \n";
    for (qsizetype p : polozenia)
        d += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    d += "trailer\n<< /Size " + rozmiar + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return d;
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

    void drzewoStron_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<int>("strony"); // 0: refused as damaged
        const QByteArray katalog = "<< /Type /Catalog /Pages 2 0 R >>";
        const QByteArray strona = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";
        QTest::newRow("Kids zawiera samo siebie")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}) << 0;
        QTest::newRow("dwa węzły wskazują na siebie")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>"})
            << 0;
        QTest::newRow("strona, a po niej korzeń")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>", strona}) << 0;
        QTest::newRow("Kids jako odwołanie do tablicy")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids 3 0 R /Count 1 >>", "[2 0 R]"}) << 0;
        // Not a loop of the tree: the same page twice, a page its own parent.
        QTest::newRow("ta sama strona dwa razy")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>", strona}) << 2;
        QTest::newRow("strona sama sobie rodzicem")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 100 100] >>"})
            << 1;
        // Keys of the nodes' own dictionaries only; a /Kids of a form field,
        // a string holding "2 0 R", stream data full of "obj" are no tree.
        QTest::newRow("Kids w słowniku wewnętrznym")
            << PlikZObiektow({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /Kids [2 0 R] >> >>",
                              "<< /Type /Pages /Kids [3 0 R] /Count 1 /Info (Kids [2 0 R]) >>", strona})
            << 1;
        QTest::newRow("strumień")
            << PlikZObiektow({katalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
                              "<< /Length 22 >>\nstream\n2 0 obj [2 0 R] endobj\nendstream"})
            << 1;
    }
    void drzewoStron()
    {
        QFETCH(QByteArray, dane);
        QFETCH(int, strony);
        // On a thread of its own, so that an engine that spins fails the
        // test instead of hanging it. Qt PDF's lock stays taken by that
        // thread, so nothing after it could run: the program ends there.
        auto wynik = std::make_shared<std::promise<std::pair<int, unsigned long>>>();
        std::future<std::pair<int, unsigned long>> gotowe = wynik->get_future();
        std::thread([wynik, dane] {
            FPDF_DOCUMENT dok = FPDF_LoadMemDocument(dane.constData(), int(dane.size()), nullptr);
            const unsigned long blad = FPDF_GetLastError();
            const int ile = dok ? FPDF_GetPageCount(dok) : 0;
            FPDF_CloseDocument(dok);
            wynik->set_value({ile, blad});
        }).detach();
        if (gotowe.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            QTest::qFail("the engine did not come back from the file within 5 s", __FILE__, __LINE__);
            std::fflush(stdout);
            std::_Exit(1);
        }
        const auto [ile, blad] = gotowe.get();
        QCOMPARE(ile, strony);
        if (strony == 0)
            QCOMPARE(blad, (unsigned long)SILNIK_BLAD_FORMAT);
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
