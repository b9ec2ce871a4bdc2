// The ballooned drawing read back: one page of the original's size, the
// original's text where it was, every balloon number at its field, leaders
// to the callouts, a JPG's own pixels, the table of characteristics, the
// messages of a drawing that cannot be read, and the command line.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "common/Pliki.h"
#include "common/Rysunki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/WierszPolecen.h"
#include "project/PlikIni.h"
#include "reports/RysunekZBalonami.h"
#include "reports_rysunek/Piksele.h"

#include <poppler-qt6.h>

#include <QImageWriter>
#include <QProcess>
#include <QLocale>
#include <QTextStream>
#include <QtTest>

#include <memory>

namespace {

// One word without spaces, because Ramka compares it with single entries of Poppler's word list.
const QString ZNAK = QStringLiteral("ZNAK-RYSUNKU-42");

// A3 landscape: a word of its own, a frame and a few strokes; page 2 (A4
// portrait) another word, so the page taken can be told.
QByteArray RysunekPdf()
{
    // The buffer writes straight into dane, so the PDF grows there as the writer produces it.
    QByteArray dane;
    QBuffer b(&dane);
    b.open(QIODevice::WriteOnly);
    QPdfWriter w(&b);
    UstawArkusz(w);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(14);
    p.setFont(f);
    p.drawRect(QRectF(20, 20, w.width() - 40, w.height() - 40));
    p.drawText(QPointF(60, 80), ZNAK);
    p.drawLine(QPointF(900, 700), QPointF(1100, 780));
    // The layout is set before newPage() because it applies to the page begun next; set after it,
    // page 2 would still have the first sheet's size.
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    w.newPage();
    p.drawText(QPointF(60, 80), QStringLiteral("STRONA-DRUGA"));
    // Ending the painter finishes the PDF, so dane already holds the whole file when it is
    // returned and does not depend on the order in which the writer and buffer are destroyed.
    p.end();
    return dane;
}

// The first page turned by /Rotate, moved inside its MediaBox, cut by a
// CropBox, or with a drawing that leaves its coordinates changed at the end.
QByteArray Przeksztalc(const QByteArray &pdf, int obrot, QPointF przesuniecie, bool kadr, bool otwarty = false)
{
    QPDF q;
    // qpdf reads from the caller's bytes without copying them, so pdf has to stay alive until the
    // writer below is done.
    q.processMemoryFile("test", pdf.constData(), size_t(pdf.size()));
    QPDFPageObjectHelper s = QPDFPageDocumentHelper(q).getAllPages().front();
    QPDFObjectHandle o = s.getObjectHandle();
    // The box is read before anything is replaced: both the moved MediaBox and the CropBox are
    // worked out from these first values.
    const QPDFObjectHandle::Rectangle m = s.getMediaBox().getArrayAsRectangle();
    const double dx = przesuniecie.x(), dy = przesuniecie.y();
    // A negative obrot is written here as it is and taken off again below, where its positive
    // value goes to the page tree.
    if (obrot)
        o.replaceKey("/Rotate", QPDFObjectHandle::newInteger(obrot));
    if (dx || dy) {
        // The box and the contents move by the same amount, so the page looks the same while its
        // lower left corner is no longer at the origin. With (100, 250) a corner at (0, 0) goes to
        // (100, 250).
        o.replaceKey("/MediaBox",
                     QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(m.llx + dx, m.lly + dy, m.urx + dx, m.ury + dy)));
        // The true puts this stream before the existing contents and the false puts the next one
        // after them, so the shift wraps the drawing and the closing Q ends it.
        s.addPageContents(q.newStream(QStringLiteral("q 1 0 0 1 %1 %2 cm\n").arg(dx).arg(dy).toStdString()), true);
        s.addPageContents(q.newStream("\nQ\n"), false);
    }
    if (obrot < 0) {
        // Turned and sized by the page tree, as some exporters write it.
        QPDFObjectHandle drzewo = q.getRoot().getKey("/Pages");
        // obrot = -90 becomes /Rotate 90 on the /Pages node. The page's own /Rotate and /MediaBox
        // then have to go, since a key on the page would win over the inherited one.
        drzewo.replaceKey("/Rotate", QPDFObjectHandle::newInteger(-obrot));
        drzewo.replaceKey("/MediaBox", o.getKey("/MediaBox"));
        o.removeKey("/Rotate");
        o.removeKey("/MediaBox");
    }
    // Added after the Q above, and its own q is never closed: the page ends scaled by 2, moved by
    // (30, 40) and with a red stroke colour. Balloons appended without restoring the state would
    // land elsewhere and at double size.
    if (otwarty)
        s.addPageContents(q.newStream("\nq 2 0 0 2 30 40 cm 1 0 0 RG\n"), false);
    // The four margins differ (40 left, 30 bottom, 60 right, 20 top), so a mix-up of two sides
    // moves the balloons by more than SprawdzBalony allows. They are counted from the moved box,
    // hence dx and dy again.
    if (kadr)
        o.replaceKey("/CropBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                     m.llx + dx + 40, m.lly + dy + 30, m.urx + dx - 60, m.ury + dy - 20)));
    QPDFWriter w(q);
    w.setOutputMemory();
    w.write();
    std::shared_ptr<Buffer> bufor = w.getBufferSharedPointer();
    // The bytes are copied out here, because the buffer is released when the function returns.
    return QByteArray(reinterpret_cast<const char *>(bufor->getBuffer()), qsizetype(bufor->getSize()));
}

// A balloon expected on the page. Both points are fractions of the page as displayed, measured
// from its top left corner, so the same list serves any sheet size and rotation.
struct TPole {
    int Nr;
    QPointF Miejsce;
    QPointF Odnosnik; // (-1, -1): none
};

// Balloons whose places the checks look up. The highest number, 12, is also the least number of
// sections Projekt writes, so every entry here gets its section; a higher number added here needs
// that minimum raised too.
const QList<TPole> POLA = {
    {1, {0.30, 0.40}, {0.50, 0.60}},
    {2, {0.70, 0.30}, {-1, -1}},
    {3, {0.15, 0.80}, {0.15, 0.80}}, // the callout under the balloon: no leader
    {12, {0.85, 0.55}, {0.60, 0.55}},
};

// Builds the text of a project file with numbered sections 1 to n, where n is wymiarow but at
// least 12. Numbers found in POLA take their place and callout from there; the others are lined up
// across the middle of the page.
QString Projekt(const QString &rysunek, int strona, int wymiarow = 0)
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=%1\r\nSTRONA=%2\r\nNAZWA=Wałek W-7\r\nNR_RYSUNKU=RYS-7\r\n")
                    .arg(rysunek)
                    .arg(strona);
    const int n = std::max(wymiarow, 12);
    for (int nr = 1; nr <= n; ++nr) {
        // The default row runs from left to right at half height and stays on the page up to
        // number 50, where x = 0.05 + 0.018 * 50 = 0.95. With 12 sections it ends at number 11, x
        // = 0.248, short of the middle of leader 1 at x = 0.40, so it cannot pass for that leader.
        QPointF x(0.05 + 0.018 * nr, 0.5), odn(-1, -1);
        for (const TPole &p : POLA)
            if (p.Nr == nr) {
                x = p.Miejsce;
                odn = p.Odnosnik;
            }
        t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=20\r\nTOL_MINUS=0\r\nTOL_PLUS=0.021\r\n")
                 .arg(nr)
                 .arg(x.x(), 0, 'f', 6)
                 .arg(x.y(), 0, 'f', 6);
        // Dimension 1 alone carries a fit and a description, so the table test meets both ways of
        // writing a requirement.
        if (nr == 1)
            t += QStringLiteral("PASOWANIE=H7\r\nOPIS=Ø20 H7\r\n");
        // A negative x marks a field without a callout, and its section then has no ODNOSNIK key
        // at all.
        if (odn.x() >= 0)
            t += QStringLiteral("ODNOSNIK=%1\r\n").arg(TekstOdnosnika(odn.x(), odn.y()));
    }
    return t;
}

// Returns null when Poppler cannot load the file, so callers check the result before using it.
std::unique_ptr<Poppler::Document> Otworz(const QString &plik)
{
    std::unique_ptr<Poppler::Document> d = Poppler::Document::load(plik);
    // Without antialiasing a thin leader keeps its full colour instead of being blended with the
    // paper, which the colour limits in Niebieski rely on.
    if (d)
        d->setRenderHint(Poppler::Document::Antialiasing, false);
    return d;
}

// The box of the first word that equals tekst exactly. When there is none the rectangle is
// invalid, and callers test that with isValid().
QRectF Ramka(Poppler::Page &s, const QString &tekst)
{
    for (const auto &w : s.textList())
        if (w->text() == tekst)
            return w->boundingBox();
    return QRectF();
}

// Every number of POLA at its field: the word's centre within 2 pt of the
// field's point on the page (fractions of the page as the view shows it).
void SprawdzBalony(Poppler::Page &s)
{
    // On a page of 1000 x 800 pt, balloon 1 at (0.30, 0.40) is looked for at (300, 320).
    const QSizeF r = s.pageSizeF();
    const auto slowa = s.textList();
    for (const TPole &p : POLA) {
        const QPointF cel(p.Miejsce.x() * r.width(), p.Miejsce.y() * r.height());
        bool jest = false;
        // Both the text and the place have to match, since the same number may also stand
        // elsewhere on the page.
        for (const auto &w : slowa)
            if (w->text() == QString::number(p.Nr)
                && QLineF(w->boundingBox().center(), cel).length() < 2.0)
                jest = true;
        // A failed QVERIFY2 returns from this helper alone: the test is marked as failed, but the
        // calling method goes on with its next line.
        QVERIFY2(jest, qPrintable(QStringLiteral("balon %1 nie stoi w punkcie (%2, %3)")
                                      .arg(p.Nr)
                                      .arg(cel.x())
                                      .arg(cel.y())));
    }
}

// A leader half-way between balloon and callout where one is set; nothing
// blue there where none is, or where the callout is under the balloon.
void SprawdzOdnosniki(Poppler::Page &s)
{
    // At 144 dpi one point is two pixels, so the 3 pixel reach of Niebieski covers 1.5 pt around
    // the tested place.
    const double dpi = 144, k = dpi / 72;
    const QImage obraz = s.renderToImage(dpi, dpi);
    QVERIFY(!obraz.isNull());
    const QSizeF r = s.pageSizeF() * k;
    auto px = [&](QPointF u) { return QPointF(u.x() * r.width(), u.y() * r.height()); };
    for (const TPole &p : POLA) {
        const QPointF c = px(p.Miejsce);
        // Balloon 2 has no callout and balloon 3 has it at its own place. For these the probe lies
        // 40 pt right and 40 pt down from the balloon's centre, away from the balloon itself.
        if (p.Odnosnik.x() < 0 || p.Odnosnik == p.Miejsce) {
            QVERIFY2(!Niebieski(obraz, c + QPointF(40, 40) * k), qPrintable(QString::number(p.Nr)));
            continue;
        }
        const QPointF o = px(p.Odnosnik);
        // For balloon 1 the probe is half-way between (0.30, 0.40) and (0.50, 0.60), at (0.40,
        // 0.50) of the page. The check after it looks at the callout end, so a leader that stops
        // too early fails as well.
        QVERIFY2(Niebieski(obraz, (c + o) / 2), qPrintable(QStringLiteral("brak linii odniesienia %1").arg(p.Nr)));
        QVERIFY2(Niebieski(obraz, o), qPrintable(QStringLiteral("linia %1 nie dochodzi do wymiaru").arg(p.Nr)));
    }
}

// Pixel sizes of every image on the page, inside form XObjects too.
void Obrazy(QPDFObjectHandle zasoby, QList<QSize> &w, int glebokosc = 0)
{
    // The type is tested before any key is read, as a page or form may lack resources. The depth
    // limit ends the recursion when forms refer to each other in a circle.
    if (!zasoby.isDictionary() || glebokosc > 4 || !zasoby.getKey("/XObject").isDictionary())
        return;
    QPDFObjectHandle xo = zasoby.getKey("/XObject");
    for (const std::string &k : xo.getKeys()) {
        QPDFObjectHandle o = xo.getKey(k);
        if (!o.isStream())
            continue;
        QPDFObjectHandle d = o.getDict();
        // Whatever is not an image is treated as a form, and the images in its own resources are
        // added to the same list.
        if (d.getKey("/Subtype").isNameAndEquals("/Image"))
            w << QSize(d.getKey("/Width").getIntValueAsInt(), d.getKey("/Height").getIntValueAsInt());
        else
            Obrazy(d.getKey("/Resources"), w, glebokosc + 1);
    }
}

// A part on a good drawing and one on a damaged PDF, for the command line.
std::pair<QString, QString> DwaProjekty(const TSrodowiskoTestowe &s)
{
    // The drawings go next to their projects because RYSUNEK holds a bare file name. The good
    // project comes first in the returned pair, the damaged one second.
    s.Plik(QStringLiteral("Parts/W/W.pdf"), RysunekPdf());
    s.Plik(QStringLiteral("Parts/Z/Z.pdf"), "uszkodzony");
    return {s.Plik(QStringLiteral("Parts/W/W.mervo"), Projekt(QStringLiteral("W.pdf"), 1).toUtf8()),
            s.Plik(QStringLiteral("Parts/Z/Z.mervo"), Projekt(QStringLiteral("Z.pdf"), 1).toUtf8())};
}

// A copy of an output into the folder named by MERVO_ZRZUTY, to look at.
void Zachowaj(const QString &plik, const QString &nazwa)
{
    // With the variable unset nothing is copied, and a failed copy does not fail the test.
    const QString folder = qEnvironmentVariable("MERVO_ZRZUTY");
    if (!folder.isEmpty()) {
        // QFile::copy() does not overwrite, so the copy left by an earlier run has to be removed
        // first.
        QFile::remove(folder + QLatin1Char('/') + nazwa);
        QFile::copy(plik, folder + QLatin1Char('/') + nazwa);
    }
}

} // namespace

// Qt Test runs the private slots; a slot whose name ends in _data supplies the rows for the slot
// of the same name, which reads them with QFETCH by column name and type.
class TestRysunkuZBalonami : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The expected texts below use a decimal comma, as in 12,5, which is how the Polish locale
        // writes numbers.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    }

    // A negative obrot stands for a rotation inherited from the page tree. Przeksztalc changes the
    // first page alone, so the row for page 2 leaves its transformations at zero.
    void StronaPdf_data()
    {
        QTest::addColumn<int>("obrot");
        QTest::addColumn<QPointF>("przesuniecie");
        QTest::addColumn<bool>("kadr");
        QTest::addColumn<int>("strona");
        QTest::addColumn<bool>("otwarty");
        QTest::newRow("A3 poziomo") << 0 << QPointF() << false << 1 << false;
        QTest::newRow("rysunek zostawia zmieniony układ") << 90 << QPointF() << false << 1 << true;
        QTest::newRow("obrót 90") << 90 << QPointF() << false << 1 << false;
        QTest::newRow("obrót 270") << 270 << QPointF() << false << 1 << false;
        QTest::newRow("obrót 180") << 180 << QPointF() << false << 1 << false;
        QTest::newRow("MediaBox przesunięty") << 0 << QPointF(100, 250) << false << 1 << false;
        QTest::newRow("CropBox w MediaBox") << 0 << QPointF(100, 250) << true << 1 << false;
        // The shift of -30 gives a box that starts at 0 a negative left edge, combined here with
        // both a turn and a crop.
        QTest::newRow("obrót 90 i CropBox") << 90 << QPointF(-30, 40) << true << 1 << false;
        QTest::newRow("obrót i arkusz z drzewa stron") << -90 << QPointF(100, 250) << false << 1 << false;
        QTest::newRow("druga strona") << 0 << QPointF() << false << 2 << false;
        // The fixture has two pages, so page 7 does not exist and the first page is expected in
        // the output.
        QTest::newRow("strony nie ma: pierwsza, jak w widoku") << 0 << QPointF() << false << 7 << false;
    }
    void StronaPdf()
    {
        QFETCH(int, obrot);
        QFETCH(QPointF, przesuniecie);
        QFETCH(bool, kadr);
        QFETCH(int, strona);
        QFETCH(bool, otwarty);
        TSrodowiskoTestowe s;
        const QString rysunek =
            s.Plik(QStringLiteral("Parts/W/W.pdf"), Przeksztalc(RysunekPdf(), obrot, przesuniecie, kadr, otwarty));
        const QString projekt = s.Plik(QStringLiteral("Parts/W/W.mervo"), Projekt(QStringLiteral("W.pdf"), strona).toUtf8());
        const QString wynik = s.Program() + QStringLiteral("W_balony.pdf");
        QString blad;
        QVERIFY2(ZapiszRysunekZBalonami(projekt, wynik, false, &blad), qPrintable(blad));
        Zachowaj(wynik, QStringLiteral("balony %1.pdf").arg(QTest::currentDataTag()));

        const auto oryginal = Otworz(rysunek);
        const auto balony = Otworz(wynik);
        QVERIFY(oryginal && balony);
        QCOMPARE(balony->numPages(), 1);
        // The same fallback as the one expected of the program: strona 2 gives index 1, while
        // strona 7 is beyond the two pages and gives index 0.
        const int ktora = strona <= oryginal->numPages() ? strona - 1 : 0;
        const std::unique_ptr<Poppler::Page> o = oryginal->page(ktora), b = balony->page(0);
        QVERIFY(std::fabs(o->pageSizeF().width() - b->pageSizeF().width()) < 0.01);
        QVERIFY(std::fabs(o->pageSizeF().height() - b->pageSizeF().height()) < 0.01);
        // The sizes are already those of the turned page; comparing the orientation as well tells
        // a kept rotation from a page redrawn in the turned shape.
        QCOMPARE(b->orientation(), o->orientation());
        // The original's text stays, and where it was.
        const QString slowo = ktora == 0 ? ZNAK : QStringLiteral("STRONA-DRUGA");
        // With a crop the word may lie outside the visible page already in the original. It is
        // then not compared; in the uncropped rows its absence means a broken fixture.
        const QRectF przed = Ramka(*o, slowo), po = Ramka(*b, slowo);
        QVERIFY2(przed.isValid() || kadr, "the fixture lost its word");
        if (przed.isValid()) {
            QVERIFY2(po.isValid(), "the original's text is gone");
            QVERIFY(QLineF(przed.center(), po.center()).length() < 0.5);
        }
        SprawdzBalony(*b);
        SprawdzOdnosniki(*b);
        // Vector: the page is no picture.
        QPDF q;
        // The output is opened a second time with qpdf, because the page's resources are needed
        // here and not its rendered look.
        q.processFile(QFile::encodeName(wynik).constData());
        QList<QSize> obrazy;
        Obrazy(QPDFPageDocumentHelper(q).getAllPages().front().getObjectHandle().getKey("/Resources"), obrazy);
        QVERIFY(obrazy.isEmpty());
        // The balloons cost a few kilobytes, the original is not copied whole.
        QVERIFY2(QFileInfo(wynik).size() < QFileInfo(rysunek).size() + 60000,
                 qPrintable(QStringLiteral("%1 B").arg(QFileInfo(wynik).size())));
    }

    // The sheet is expected in points, 72 to the inch: at 300 dpi a pixel is 72 / 300 = 0.24 pt,
    // so 1234 x 567 pixels give 296.16 x 136.08 pt. The EXIF row expects width and height swapped.
    void Jpg_data()
    {
        QTest::addColumn<QSize>("piksele");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("obrocony");
        QTest::addColumn<QSizeF>("arkusz");
        QTest::newRow("300 dpi") << QSize(1234, 567) << 300 << false << QSizeF(1234 * 0.24, 567 * 0.24);
        QTest::newRow("bez gęstości: piksel to punkt") << QSize(900, 600) << 0 << false << QSizeF(900, 600);
        QTest::newRow("obrócony w EXIF") << QSize(700, 400) << 0 << true << QSizeF(400, 700);
    }
    void Jpg()
    {
        QFETCH(QSize, piksele);
        QFETCH(int, dpi);
        QFETCH(bool, obrocony);
        QFETCH(QSizeF, arkusz);
        TSrodowiskoTestowe s;
        QImage img(piksele, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so it no longer holds the
        // image when the image is written.
        QPainter(&img).fillRect(0, 0, 40, 30, Qt::black);
        if (dpi) {
            // QImage keeps its density in dots per metre: 300 / 0.0254 rounds to 11811.
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        const QString rysunek = s.Folder(QStringLiteral("Parts/J")) + QStringLiteral("J.jpg");
        QImageWriter w(rysunek, "jpeg");
        w.setQuality(90);
        if (obrocony) {
            // The skip ends this row alone; the other rows still run.
            if (!w.supportsOption(QImageIOHandler::ImageTransformation))
                QSKIP("Qt's JPEG writer cannot store an EXIF orientation");
            w.setTransformation(QImageIOHandler::TransformationRotate90);
        }
        QVERIFY(w.write(img));
        // A QImage has a default density even when none was set, so the header has to be changed
        // in the written file.
        if (!dpi) {
            // No density in the JFIF header at all.
            QByteArray dane = Czytaj(rysunek);
            // The name is checked first so that the offsets are used on a JFIF header alone. Unit
            // 0 with 1 and 1 leaves just a pixel aspect ratio and no density.
            if (dane.mid(6, 4) == "JFIF")
                dane[13] = 0, dane[14] = 0, dane[15] = 1, dane[16] = 0, dane[17] = 1;
            Pisz(rysunek, dane);
        }
        const QString projekt = s.Plik(QStringLiteral("Parts/J/J.mervo"), Projekt(QStringLiteral("J.jpg"), 1).toUtf8());
        const QString wynik = s.Program() + QStringLiteral("J.pdf");
        QString blad;
        QVERIFY2(ZapiszRysunekZBalonami(projekt, wynik, false, &blad), qPrintable(blad));
        Zachowaj(wynik, QStringLiteral("jpg %1.pdf").arg(QTest::currentDataTag()));
        const auto d = Otworz(wynik);
        QVERIFY(d);
        QCOMPARE(d->numPages(), 1);
        const std::unique_ptr<Poppler::Page> b = d->page(0);
        QVERIFY2(std::fabs(b->pageSizeF().width() - arkusz.width()) < 0.05
                     && std::fabs(b->pageSizeF().height() - arkusz.height()) < 0.05,
                 qPrintable(QStringLiteral("%1 x %2").arg(b->pageSizeF().width()).arg(b->pageSizeF().height())));
        SprawdzBalony(*b);
        QPDF q;
        q.processFile(QFile::encodeName(wynik).constData());
        QPDFPageObjectHelper strona = QPDFPageDocumentHelper(q).getAllPages().front();
        QList<QSize> obrazy;
        Obrazy(strona.getObjectHandle().getKey("/Resources"), obrazy);
        // Exactly one image is expected. For the EXIF row its size is 400 x 700, so the pixels
        // themselves have been turned and the PDF page needs no rotation for them.
        QCOMPARE(obrazy, QList<QSize>{obrocony ? piksele.transposed() : piksele});
        // The turned image has other dimensions than the file, so its data cannot equal the file's
        // and is not compared.
        if (!obrocony) {
            // The file's own JPEG data, not decoded and coded again.
            QPDFObjectHandle im = strona.getObjectHandle().getKey("/Resources").getKey("/XObject").getKey("/Im0");
            QVERIFY(im.isStream());
            // The raw data is the stream before its filter is undone, here the JPEG itself. It is
            // compared with the file as it stands after the density was cleared.
            std::shared_ptr<Buffer> surowe = im.getRawStreamData();
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(surowe->getBuffer()), qsizetype(surowe->getSize())),
                     Czytaj(rysunek));
        }
    }

    // Asks for the table with 50 dimensions, enough to make it run over to a second page, and
    // reads its rows back from the text of the pages.
    void Tabela()
    {
        TSrodowiskoTestowe s;
        s.Plik(QStringLiteral("Parts/T/T.pdf"), RysunekPdf());
        const QString projekt = s.Plik(QStringLiteral("Parts/T/T.mervo"), Projekt(QStringLiteral("T.pdf"), 1, 50).toUtf8());
        const QString wynik = s.Program() + QStringLiteral("T.pdf");
        QString blad;
        QVERIFY2(ZapiszRysunekZBalonami(projekt, wynik, true, &blad), qPrintable(blad));
        Zachowaj(wynik, QStringLiteral("tabela.pdf"));
        const auto d = Otworz(wynik);
        QVERIFY(d);
        QCOMPARE(d->numPages(), 3); // the sheet, then 50 rows on two pages
        SprawdzBalony(*d->page(0));
        QString wiersze;
        QList<int> numery; // the first column, page after page
        // Page 0 is the drawing, so the index also equals the table's own page number: the first
        // table page reads "Strona 1 z 2".
        for (int i = 1; i < 3; ++i) {
            const std::unique_ptr<Poppler::Page> p = d->page(i);
            // Words ending left of 75 pt are taken for the number column. Apart from the heading,
            // a word there that is not a number would become 0 and break the comparison at the
            // end.
            for (const auto &w : p->textList())
                if (w->boundingBox().right() < 75 && w->text() != QStringLiteral("Nr"))
                    numery << w->text().toInt();
            // A4 portrait in points, although the drawing in front of the table is a landscape
            // sheet.
            QCOMPARE(p->pageSizeF().toSize(), QSize(595, 842));
            const QString t = p->text(QRectF());
            QVERIFY2(t.contains(QStringLiteral("Wymaganie")) && t.contains(QStringLiteral("Granica dolna")),
                     qPrintable(t.left(300)));
            QVERIFY(t.contains(QStringLiteral("Wałek W-7")));
            QVERIFY(t.contains(QStringLiteral("Strona %1 z 2").arg(i)));
            wiersze += t;
        }
        // The first text comes from dimension 1 with its fit, the second from the dimensions that
        // have tolerances alone.
        QVERIFY2(wiersze.contains(QStringLiteral("Ø20 H7 (20,000–20,021)")), qPrintable(wiersze.left(600)));
        QVERIFY(wiersze.contains(QStringLiteral("20 +0,021/0 (20,000–20,021)")));
        // Every balloon has its row, in order.
        QList<int> oczekiwane;
        for (int nr = 1; nr <= 50; ++nr)
            oczekiwane << nr;
        // Comparing whole lists catches a missing, repeated or misplaced row, also at the break
        // between the two pages.
        QCOMPARE(numery, oczekiwane);
    }

    // TOL_MINUS is taken away from the nominal, so a negative value puts the lower limit above it:
    // 8 with -0.01 and 0.03 gives +0,03/+0,01 and the limits 8,010 to 8,030. Equal deviations are
    // joined with ±, and a zero deviation is written as a bare 0.
    void Wymaganie_data()
    {
        QTest::addColumn<QString>("sekcja");
        QTest::addColumn<QString>("klasa");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("pasowanie, średnica") << "NOMINAL=20\r\nTOL_MINUS=0\r\nTOL_PLUS=0.021\r\nPASOWANIE=H7\r\nOPIS=Ø20 H7"
                                             << "" << "Ø20 H7 (20,000–20,021)";
        QTest::newRow("symetryczna") << "NOMINAL=12.5\r\nTOL_MINUS=0.1\r\nTOL_PLUS=0.1" << "" << "12,5 ±0,10 (12,400–12,600)";
        QTest::newRow("niesymetryczna") << "NOMINAL=40\r\nTOL_MINUS=0.05\r\nTOL_PLUS=0.1\r\nOPIS=długość"
                                        << "" << "40 +0,10/-0,05 (39,950–40,100)";
        QTest::newRow("obie nad nominałem") << "NOMINAL=8\r\nTOL_MINUS=-0.01\r\nTOL_PLUS=0.03"
                                            << "" << "8 +0,03/+0,01 (8,010–8,030)";
        // The section has no tolerances of its own; the limits come from the general class in
        // [MAIN], which for 30 in class m gives 0.2 either way.
        QTest::newRow("klasa ogólna") << "NOMINAL=30" << "m" << "30 ISO 2768-m (29,800–30,200)";
        QTest::newRow("dolna zero") << "NOMINAL=20\r\nTOL_MINUS=0\r\nTOL_PLUS=0.021" << "" << "20 +0,021/0 (20,000–20,021)";
        QTest::newRow("górna zero") << "NOMINAL=20\r\nTOL_MINUS=0.2\r\nTOL_PLUS=0" << "" << "20 0/-0,20 (19,800–20,000)";
        QTest::newRow("bez tolerancji") << "NOMINAL=15" << "" << "15";
    }
    void Wymaganie()
    {
        QFETCH(QString, sekcja);
        QFETCH(QString, klasa);
        QFETCH(QString, tekst);
        QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\n");
        // The class has to be added before the [1] header, otherwise it would belong to the
        // dimension and not to [MAIN].
        if (!klasa.isEmpty())
            t += QStringLiteral("TOLERANCJE_OGOLNE=") + klasa + QStringLiteral("\r\n");
        t += QStringLiteral("[1]\r\nX=0.5\r\nY=0.5\r\n") + sekcja + QStringLiteral("\r\n");
        // The path names no existing file; the content is handed over as bytes.
        const TPlikIni ini(QStringLiteral("/nie/ma/p.mervo"), t.toUtf8());
        QCOMPARE(TekstWymagania(ini, 1), tekst);
    }

    // The expected message is the beginning of the real one, so details that follow it may vary.
    // {R} stands for the full path of the drawing, known once the test has its folder.
    void NieczytelnyRysunek_data()
    {
        QTest::addColumn<QString>("rysunek");
        QTest::addColumn<QByteArray>("dane");
        QTest::addColumn<QString>("komunikat");
        const QString pdf = QStringLiteral("Nie można odczytać rysunku „R.pdf” jako pliku PDF.");
        QTest::newRow("nie PDF") << "R.pdf" << QByteArray("to nie jest rysunek") << pdf;
        QTest::newRow("pusty PDF") << "R.pdf" << QByteArray() << pdf;
        QTest::newRow("PDF bez treści") << "R.pdf" << QByteArray("%PDF-1.4\n%%EOF\n") << pdf;
        QTest::newRow("PDF bez stron") << "R.pdf"
                                       << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                                     "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                                                     "trailer << /Root 1 0 R >>\n%%EOF\n")
                                       << pdf;
        {
            // The block keeps the names q, w and b to itself; b is used again below for the image
            // buffer.
            QPDF q;
            const QByteArray jawny = RysunekPdf();
            q.processMemoryFile("test", jawny.constData(), size_t(jawny.size()));
            QPDFWriter w(q);
            w.setOutputMemory();
            // The encryption has to be set before write(). The password needed for opening is not
            // empty, so the file cannot be read without it.
            w.setR6EncryptionParameters("tajne", "tajne", true, true, true, true, true, true, qpdf_r3p_full, true);
            w.write();
            std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
            QTest::newRow("PDF z hasłem") << "R.pdf"
                                          << QByteArray(reinterpret_cast<const char *>(b->getBuffer()), qsizetype(b->getSize()))
                                          << "Rysunek „R.pdf” jest chroniony hasłem.";
        }
        QTest::newRow("nie JPG") << "R.jpg" << QByteArray("to nie jest obraz")
                                 << "Nie można otworzyć rysunku:\r\n{R}\r\n\r\n";
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::gray);
        QByteArray jpg;
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPG");
        // The first half keeps the JPEG's header, so the file still looks like an image and the
        // damage shows when its pixels are read.
        QTest::newRow("JPG urwany") << "R.jpg" << jpg.left(jpg.size() / 2)
                                    << "Nie można otworzyć rysunku:\r\n{R}\r\n\r\nPlik obrazu jest niekompletny albo uszkodzony";
        // An empty name means that no drawing is written at all, unlike the empty PDF above, which
        // exists with zero bytes.
        QTest::newRow("brak rysunku") << "" << QByteArray() << "Nie znaleziono rysunku projektu „R.mervo”.";
    }
    void NieczytelnyRysunek()
    {
        QFETCH(QString, rysunek);
        QFETCH(QByteArray, dane);
        QFETCH(QString, komunikat);
        TSrodowiskoTestowe s;
        const QString folder = s.Folder(QStringLiteral("Parts/R"));
        if (!rysunek.isEmpty())
            Pisz(folder + rysunek, dane);
        // When there is no drawing the project still names R.pdf, so the export has a file to look
        // for and not find.
        const QString projekt = s.Plik(QStringLiteral("Parts/R/R.mervo"),
                                       Projekt(rysunek.isEmpty() ? QStringLiteral("R.pdf") : rysunek, 1).toUtf8());
        const QString wynik = s.Program() + QStringLiteral("R_balony.pdf");
        QString blad;
        QVERIFY(!ZapiszRysunekZBalonami(projekt, wynik, true, &blad));
        QVERIFY2(blad.startsWith(komunikat.replace(QStringLiteral("{R}"), folder + rysunek)), qPrintable(blad));
        // A failed export must not leave an output file behind, not even an empty one.
        QVERIFY(!QFileInfo::exists(wynik));
    }

    // {P} is the good project, {Z} the one with a damaged drawing, {O} the output and {D} the
    // program folder. Code 2 is expected for wrong arguments, 3 when the arguments are right but
    // reading or writing fails.
    void WierszPolecen_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<int>("kod");
        QTest::addColumn<bool>("plik");
        QTest::addColumn<QString>("blad");
        const QString R = QStringLiteral("raport"), Y = QStringLiteral("rysunek");
        QTest::newRow("zapisano") << QStringList{R, Y, "{P}", "-o", "{O}"} << 0 << true << "";
        QTest::newRow("z tabelą") << QStringList{R, Y, "--tabela", "{P}", "-o", "{O}"} << 0 << true << "";
        QTest::newRow("bez -o") << QStringList{R, Y, "{P}"} << 2 << false << "Użycie: mervo-dane raport rysunek";
        QTest::newRow("-o bez pliku") << QStringList{R, Y, "{P}", "-o"} << 2 << false << "Brak wartości po -o.";
        QTest::newRow("nieznana opcja") << QStringList{R, Y, "{P}", "--xyz", "-o", "{O}"} << 2 << false
                                        << "Nieznana opcja „--xyz”.";
        QTest::newRow("nie PDF") << QStringList{R, Y, "{P}", "-o", "{D}/r.png"} << 2 << false
                                 << "Rysunek z balonami zapisuje się do pliku PDF";
        QTest::newRow("dwa projekty") << QStringList{R, Y, "{P}", "{P}", "-o", "{O}"} << 2 << false
                                      << "Podaj jeden plik projektu";
        QTest::newRow("brak projektu") << QStringList{R, Y, "{D}/nie_ma.mervo", "-o", "{O}"} << 3 << false
                                       << "Nie można odczytać pliku projektu";
        QTest::newRow("zły rysunek") << QStringList{R, Y, "{Z}", "-o", "{O}"} << 3 << false
                                     << "Nie można odczytać rysunku „Z.pdf” jako pliku PDF.";
        // The output would lie inside the project file as if it were a folder, which no file
        // system permission can make possible. The message is left open; the test just requires
        // that there is one.
        QTest::newRow("nie można zapisać") << QStringList{R, Y, "{P}", "-o", "{P}/r.pdf"} << 3 << false << "";
    }
    void WierszPolecen()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(bool, plik);
        QFETCH(QString, blad);
        TSrodowiskoTestowe s;
        const auto [projekt, zly] = DwaProjekty(s);
        const QString wynik = s.Program() + QStringLiteral("wynik.pdf");
        // The fetched list is a copy for this row, so the placeholders can be replaced in place.
        for (QString &a : argumenty)
            a.replace(QStringLiteral("{P}"), projekt)
                .replace(QStringLiteral("{O}"), wynik)
                .replace(QStringLiteral("{Z}"), zly)
                .replace(QStringLiteral("{D}"), s.Program());
        QString wyjscie, bledy;
        QCOMPARE(Cli(argumenty, wyjscie, bledy), kod);
        QCOMPARE(QFileInfo::exists(wynik), plik);
        QVERIFY2(bledy.contains(blad), qPrintable(bledy));
        if (kod == 0) {
            // Success leaves the error output empty and names the written file on the standard
            // output.
            QVERIFY(bledy.isEmpty());
            QVERIFY(wyjscie.contains(wynik));
            const auto d = Otworz(wynik);
            QVERIFY(d);
            // The project has 12 dimensions, which fit on one table page, so --tabela makes two
            // pages of one.
            QCOMPARE(d->numPages(), argumenty.contains(QStringLiteral("--tabela")) ? 2 : 1);
        } else {
            QVERIFY(!bledy.isEmpty());
        }
    }

    // The program itself draws without a display, whatever platform the
    // environment names.
    void Program()
    {
        TSrodowiskoTestowe s;
        const auto [projekt, zly] = DwaProjekty(s);
        const QString wynik = s.Program() + QStringLiteral("wynik.pdf");
        QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
        srodowisko.remove(QStringLiteral("DISPLAY"));
        srodowisko.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Without a display the xcb platform cannot start, so the program succeeds just when it
        // does not follow this setting.
        srodowisko.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess p;
        p.setProcessEnvironment(srodowisko);
        // The program is expected in the same folder as the test's own executable.
        const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/mervo-dane");
        p.start(exe, {QStringLiteral("raport"), QStringLiteral("rysunek"), projekt, QStringLiteral("--tabela"),
                      QStringLiteral("-o"), wynik});
        // Also false when the program could not be started, so a missing executable fails here.
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        const auto d = Otworz(wynik);
        QVERIFY(d);
        QCOMPARE(d->numPages(), 2);
        SprawdzBalony(*d->page(0));
        // The output of the first run is still there, so this run is judged by its exit code and
        // message and not by whether the file exists.
        p.start(exe, {QStringLiteral("raport"), QStringLiteral("rysunek"), zly, QStringLiteral("-o"), wynik});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 3);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("Nie można odczytać rysunku „Z.pdf” jako pliku PDF.")));
    }
};

// Supplies main() with the application object. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(TestRysunkuZBalonami)
#include "tst_rysunek_z_balonami.moc"
