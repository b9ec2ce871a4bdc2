// PDF pages through the engine module: binding, opening, page selection,
// window rendering, the floating-point guard, and an engine that does not
// come back.
#include "common/CzekanieWidoku.h"
#include "common/Pominiecie.h"
#include "view/PdfRender.h"
#include "view/WatekRenderu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
// Gates the two tests that read and write the SSE control register through _mm_getcsr and
// _mm_setcsr. On other processors they report a skip instead of failing to compile.
#define TEST_SSE 1
#endif

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Differs from white and from the fills of page 1, so a background pixel cannot pass for part of
// the sheet.
const QColor TLO(0x40, 0x50, 0x60);
const QRgb NIEBIESKI = qRgb(0, 0, 255);
const QRgb CZERWONY = qRgb(255, 0, 0);
const QRgb BIALY = qRgb(255, 255, 255);

// The expected text is built as a whole because the tests compare messages exactly. The full stop
// is added here, so callers pass `opis` without one.
QString KomunikatOtwarcia(const QString &plik, const QString &opis)
{
    return QStringLiteral("Nie można otworzyć pliku PDF:") + CRLF + plik + CRLF + CRLF + opis + QStringLiteral(".");
}

QString KomunikatBraku()
{
    return QStringLiteral("Do otwierania plików PDF potrzebny jest plik ") + NAZWA_BIBLIOTEKI
           + QStringLiteral(" w folderze programu.") + CRLF + CRLF
           + QStringLiteral("Ten moduł jest budowany i instalowany razem z programem; "
                            "ponowna instalacja albo ponowne zbudowanie programu go przywróci.");
}

// Runs f and returns the EPdfBlad message; empty when nothing was raised.
template <typename F> QString Blad(F f)
{
    try {
        // Exceptions other than EPdfBlad pass through and fail the running test, so an empty
        // result means that f returned normally.
        f();
    } catch (const EPdfBlad &e) {
        return e.Komunikat;
    }
    return QString();
}

// WriteOnly truncates, so a path can be written again by later data rows, as ramka.pdf is. A
// failed check here returns from this helper alone: the test is marked as failed, but its caller
// runs on.
void ZapiszPlik(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dane), dane.size());
}

QByteArray CzytajPlik(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page 1 is 400 x 300 pt: a blue box at (100,100)-(200,150), a red one at
// (300,200)-(380,280) and a thin diagonal, no background of its own.
// Page 2 is 200 x 500 pt, page 3 300 x 300 pt.
void UtworzWielostronicowy(const QString &plik)
{
    QPdfWriter w(plik);
    // At 72 dots per inch one painter unit is one point, so the coordinates drawn below can be
    // read directly as PDF points. Without zero margins the origin would move away from the sheet
    // corner.
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // ExactMatch keeps QPageSize from snapping to a standard paper size close to the one asked
    // for; the tests compare page sizes exactly.
    w.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p(&w);
    p.fillRect(QRectF(100, 100, 100, 50), QColor(NIEBIESKI));
    p.fillRect(QRectF(300, 200, 80, 80), QColor(CZERWONY));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(10, 290), QPointF(390, 10));
    p.drawEllipse(QPointF(60, 60), 30, 20);
    // The size has to be set before newPage(), since it applies to pages begun after it and not to
    // the one already being painted.
    w.setPageSize(QPageSize(QSizeF(200, 500), QPageSize::Point, QString(), QPageSize::ExactMatch));
    w.newPage();
    p.fillRect(QRectF(0, 0, 200, 500), QColor(0, 160, 0));
    w.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
    w.newPage();
    p.fillRect(QRectF(0, 0, 300, 300), QColor(CZERWONY));
    p.end();
}

// A well-formed document whose page tree is empty.
QByteArray PdfBezStron()
{
    QByteArray d = "%PDF-1.4\n";
    QList<int> polozenia;
    // The cross-reference table needs the byte offset of an object, so the length is noted just
    // before the object is appended. The header has 9 bytes and object 1 has 49, which gives
    // offsets 9 and 58.
    polozenia << int(d.size());
    d += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    polozenia << int(d.size());
    d += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const int xref = int(d.size());
    d += "xref\n0 3\n0000000000 65535 f \n";
    // A cross-reference entry is exactly 20 bytes: ten digits, then " 00000 n " and the newline.
    // Offset 9 becomes 0000000009. Dropping the padding or the space before the newline would
    // break the table.
    for (int p : polozenia)
        d += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    // Size is 3 because the free entry 0 counts along with the two objects. The number after
    // startxref is the offset of the word xref, taken before the table was appended.
    d += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return d;
}

// The file with the page box of the page sized szer x wys pt replaced by
// `ramka`; empty when there is no such box.
QByteArray ZRamka(const QByteArray &pdf, int szer, int wys, const QByteArray &ramka)
{
    // Latin-1 maps each byte to one character and back, so compressed streams in the file survive
    // the trip through QString unchanged.
    QString t = QString::fromLatin1(pdf);
    // The optional groups accept a size written as 400 or as 400.000, but not 400.5. Since the
    // three pages differ in size, the numbers alone pick out one page.
    const QRegularExpression wzor(QStringLiteral("/MediaBox \\[0 0 %1(\\.0+)? %2(\\.0+)?\\]").arg(szer).arg(wys));
    if (!t.contains(wzor))
        return QByteArray();
    t.replace(wzor, QStringLiteral("/MediaBox [") + QString::fromLatin1(ramka) + QStringLiteral("]"));
    return t.toLatin1();
}

int RoznicaKolorow(QRgb a, QRgb b)
{
    // Takes the largest difference over red, green and blue and ignores alpha. For (0,0,255)
    // against (2,0,250) it is 5.
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

} // namespace

// The engine binding is state of the whole process, and Qt Test runs the slots in the order they
// are declared. Tests that point the binding at another folder would affect later ones, so those
// that need the real engine start with PowiazModul(). A new test that opens drawings should do the
// same, and should stand before the last slot.
class TestPdf : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FTemp;
    QString FWielostronicowy;
    QString FZaszyfrowany; // empty without qpdf
    // Plays the program's folder in brakModulu(), which needs it without a module at first, then
    // copies one in and removes it at the end.
    QString FFolderProgramu;

    QString Sciezka(const QString &nazwa) const { return FTemp.filePath(nazwa); }
    void PowiazModul()
    {
        // The result of a binding is remembered, failures included, so the reset has to come
        // before the new attempt. PdfDostepny() then makes that attempt at once, and a missing
        // module shows up here and not in a later comparison.
        ResetujPowiazanie();
        UstawFolderBiblioteki(QString());
        QVERIFY(PdfDostepny());
    }

private slots:
    void initTestCase();
    void brakModulu();
    void modulBezFunkcji();
    void silnikNieWraca();
    void otwieraniePierwszejStrony();
    void wyborStrony_data();
    void wyborStrony();
    void zamknietyRysunek();
    void rozmiarStrony_data();
    void rozmiarStrony();
    void zaDuzaDalszaStrona();
    void bledneDokumenty_data();
    void bledneDokumenty();
    void renderujCalaStrone();
    void renderujObszar_data();
    void renderujObszar();
    void oknoPrzyOgromnymPowiekszeniu();
    void pustyObszar();
    void zaMaloPamieci();
    void opisyBledow_data();
    void opisyBledow();
    void straznikFPU();
    void silnikZOdmaskowanymiWyjatkami();
    // Last: the render thread ends in it.
    void wyjsciePrzyZawieszonymSilniku();
};

void TestPdf::initTestCase()
{
    QVERIFY(FTemp.isValid());
    FWielostronicowy = Sciezka(QStringLiteral("rysunek.pdf"));
    UtworzWielostronicowy(FWielostronicowy);
    const QByteArray dobry = CzytajPlik(FWielostronicowy);
    QVERIFY(dobry.startsWith("%PDF"));

    QByteArray uszkodzony = dobry;
    // Overwrites one byte in seven, beginning with the first, so the leading % of the header is
    // lost too: byte 0 becomes 0xA5 and byte 7 becomes 0xA2.
    for (int i = 0; i < uszkodzony.size(); i += 7)
        uszkodzony[i] = char(0xA5 ^ i);
    ZapiszPlik(Sciezka(QStringLiteral("uszkodzony.pdf")), uszkodzony);
    ZapiszPlik(Sciezka(QStringLiteral("smieci.pdf")), QByteArray("to nie jest PDF, tylko zwykly tekst\n"));
    ZapiszPlik(Sciezka(QStringLiteral("pusty.pdf")), QByteArray());
    // The first third still begins with a valid header but lacks the cross-reference data and
    // trailer, which stand at the end of a PDF.
    ZapiszPlik(Sciezka(QStringLiteral("obciety.pdf")), dobry.left(dobry.size() / 3));
    ZapiszPlik(Sciezka(QStringLiteral("bez_stron.pdf")), PdfBezStron());

    // qpdf is optional. Without it FZaszyfrowany stays empty, and bledneDokumenty() uses that to
    // skip the encrypted row.
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (!qpdf.isEmpty()) {
        const QString cel = Sciezka(QStringLiteral("zaszyfrowany.pdf"));
        const int wynik = QProcess::execute(qpdf, {QStringLiteral("--encrypt"), QStringLiteral("uzytkownik"),
                                                   QStringLiteral("wlasciciel"), QStringLiteral("256"),
                                                   QStringLiteral("--"), FWielostronicowy, cel});
        QCOMPARE(wynik, 0);
        FZaszyfrowany = cel;
    }
    FFolderProgramu = Sciezka(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(FFolderProgramu));
}

void TestPdf::brakModulu()
{
    ResetujPowiazanie();
    UstawFolderBiblioteki(FFolderProgramu);
    // This call makes the first binding attempt with the folder still empty; its failure is what
    // the later calls in this test keep reporting.
    QVERIFY(!PdfDostepny());

    TPdfRysunek rysunek;
    QCOMPARE(Blad([&] { rysunek.Otworz(FWielostronicowy); }), KomunikatBraku());
    QCOMPARE(rysunek.LiczbaStron(), 0);

    // No second attempt in the same process, even once the module is there.
    QVERIFY(QFile::copy(QStringLiteral(MODUL_PDF), QDir(FFolderProgramu).filePath(NAZWA_BIBLIOTEKI)));
    QCOMPARE(Blad([&] { rysunek.Otworz(FWielostronicowy); }), KomunikatBraku());
    QVERIFY(!PdfDostepny());

    // Pictures do not need the engine.
    QImage jpg(64, 48, QImage::Format_RGB32);
    jpg.fill(QColor(200, 30, 30));
    const QString plikJpg = Sciezka(QStringLiteral("rysunek.jpg"));
    QVERIFY(jpg.save(plikJpg, "JPG"));
    QImageReader czytnik(plikJpg);
    const QImage wczytany = czytnik.read();
    // Only the size is compared, because JPG is lossy and the colour may come back slightly
    // changed.
    QCOMPARE(wczytany.size(), QSize(64, 48));

    // The module copied in just now is found on the next (fresh) binding.
    ResetujPowiazanie();
    QVERIFY(PdfDostepny());
    QCOMPARE(Blad([&] { rysunek.Otworz(FWielostronicowy); }), QString());
    rysunek.Zamknij();
    QVERIFY(QFile::remove(QDir(FFolderProgramu).filePath(NAZWA_BIBLIOTEKI)));
}

void TestPdf::modulBezFunkcji()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString modul = folder.filePath(NAZWA_BIBLIOTEKI);
    // The incomplete module is copied under the real library name, so the loader finds it and gets
    // as far as looking up its functions.
    QVERIFY(QFile::copy(QStringLiteral(MODUL_NIEPELNY), modul));
    ResetujPowiazanie();
    UstawFolderBiblioteki(folder.path());

    const QString oczekiwany = QStringLiteral("W pliku ") + NAZWA_BIBLIOTEKI
                               + QStringLiteral(" brakuje funkcji FPDF_RenderPageBitmap. Pobierz aktualną wersję "
                                                "biblioteki.");
    TPdfRysunek rysunek;
    QCOMPARE(Blad([&] { rysunek.Otworz(FWielostronicowy); }), oczekiwany);
    // The repeated call shows that the remembered failure keeps its own reason and does not turn
    // into the message about a missing file.
    QCOMPARE(Blad([&] { rysunek.Otworz(FWielostronicowy); }), oczekiwany);
    QVERIFY(!PdfDostepny());
#ifdef Q_OS_LINUX
    // The rejected module is unloaded.
    const QByteArray mapy = CzytajPlik(QStringLiteral("/proc/self/maps"));
    QVERIFY(!mapy.contains(QFileInfo(modul).canonicalFilePath().toUtf8()));
#endif
    // Binds the real engine again while `folder` still exists; the temporary folder is deleted
    // when this function returns.
    PowiazModul();
}

// Opening a drawing gives up on the engine after its bound, with the
// damaged-file message; the engine finishes on its own afterwards.
void TestPdf::silnikNieWraca()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(MODUL_ZAWIESZONY), folder.filePath(NAZWA_BIBLIOTEKI)));
    ResetujPowiazanie();
    UstawFolderBiblioteki(folder.path());

    QElapsedTimer czas;
    czas.start();
    const QString blad = Blad([&] { TWatekRenderu::Wspolny().Otworz(FWielostronicowy); });
    const qint64 ms = czas.elapsed();
    QCOMPARE(blad, KomunikatOtwarcia(FWielostronicowy,
                                     QStringLiteral("plik nie jest poprawnym dokumentem PDF albo jest uszkodzony")));
    // The lower limit, with 100 ms of slack for timers, shows that the call really waited for the
    // engine and did not fail early. The upper one shows that it stopped waiting at its own bound.
    QVERIFY2(ms >= TWatekRenderu::CZAS_OTWARCIA_MS - 100 && ms < TWatekRenderu::CZAS_OTWARCIA_MS + 1000,
             qPrintable(QString::number(ms)));
    QVERIFY2(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 10000), "the engine did not come back within 10 s");
    PowiazModul();
    // The same thread has to be usable after giving up once, so a good file is opened through it
    // again.
    QCOMPARE(TWatekRenderu::Wspolny().Otworz(FWielostronicowy)->LiczbaStron(), 3);
}

void TestPdf::otwieraniePierwszejStrony()
{
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    QCOMPARE(rysunek.LiczbaStron(), 3);
    QCOMPARE(rysunek.NrStrony(), 1);
    QCOMPARE(rysunek.SzerokoscPt(), 400.0);
    QCOMPARE(rysunek.WysokoscPt(), 300.0);
    // A depth of 0 shows that each masking of floating-point exceptions made while opening was
    // paired with its restore.
    QCOMPARE(GlebokoscMaski(), 0);

    // Opening again closes the previous document first.
    rysunek.UstawStrone(2);
    rysunek.Otworz(FWielostronicowy);
    QCOMPARE(rysunek.NrStrony(), 1);
    QCOMPARE(rysunek.SzerokoscPt(), 400.0);
}

// `nr` is the page asked for and `wybrana` the one expected. Numbers outside 1 to 3 fall back to
// page 1 without an error.
void TestPdf::wyborStrony_data()
{
    QTest::addColumn<int>("nr");
    QTest::addColumn<int>("wybrana");
    QTest::addColumn<double>("szer");
    QTest::addColumn<double>("wys");
    QTest::newRow("druga") << 2 << 2 << 200.0 << 500.0;
    QTest::newRow("ostatnia") << 3 << 3 << 300.0 << 300.0;
    QTest::newRow("zero to pierwsza") << 0 << 1 << 400.0 << 300.0;
    QTest::newRow("ujemna to pierwsza") << -4 << 1 << 400.0 << 300.0;
    QTest::newRow("za ostatnia to pierwsza") << 4 << 1 << 400.0 << 300.0;
}

void TestPdf::wyborStrony()
{
    QFETCH(int, nr);
    QFETCH(int, wybrana);
    QFETCH(double, szer);
    QFETCH(double, wys);
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    // Page 3 is chosen first so that a fallback to page 1 is a visible change; straight after
    // opening, page 1 would be current anyway.
    rysunek.UstawStrone(3);
    rysunek.UstawStrone(nr);
    QCOMPARE(rysunek.NrStrony(), wybrana);
    QCOMPARE(rysunek.SzerokoscPt(), szer);
    QCOMPARE(rysunek.WysokoscPt(), wys);
    QImage bmp;
    rysunek.Renderuj(bmp, 20, 20);
    // (200, 30) pt on page 1 is bare sheet.
    QCOMPARE(bmp.pixel(10, 2), wybrana == 1 ? BIALY : wybrana == 2 ? qRgb(0, 160, 0) : CZERWONY);
}

void TestPdf::rozmiarStrony_data()
{
    // The page box as written, the size opened (0: refused as damaged).
    QTest::addColumn<QByteArray>("ramka");
    QTest::addColumn<double>("szer");
    QTest::addColumn<double>("wys");
    QTest::newRow("zwykla") << QByteArray("0 0 400 300") << 400.0 << 300.0;
    // 200 inches at 72 points each make 14400 points, the largest side accepted. The row with
    // 14401 tests the first value past the limit.
    QTest::newRow("200 cali szerokosci") << QByteArray("0 0 14400 300") << 14400.0 << 300.0;
    QTest::newRow("200 cali wysokosci") << QByteArray("0 0 400 14400") << 400.0 << 14400.0;
    QTest::newRow("szersza o punkt") << QByteArray("0 0 14401 300") << 0.0 << 0.0;
    QTest::newRow("wyzsza") << QByteArray("0 0 400 1000000") << 0.0 << 0.0;
    QTest::newRow("ogromna") << QByteArray("0 0 3000000 3000000") << 0.0 << 0.0;
}

void TestPdf::rozmiarStrony()
{
    QFETCH(QByteArray, ramka);
    QFETCH(double, szer);
    QFETCH(double, wys);
    PowiazModul();
    // Page 1 is the one changed because Otworz() loads it, so a refused size already shows as an
    // error on opening.
    const QByteArray dane = ZRamka(CzytajPlik(FWielostronicowy), 400, 300, ramka);
    QVERIFY(!dane.isEmpty());
    const QString plik = Sciezka(QStringLiteral("ramka.pdf"));
    ZapiszPlik(plik, dane);
    TPdfRysunek rysunek;
    const QString blad = Blad([&] { rysunek.Otworz(plik); });
    if (szer > 0) {
        QCOMPARE(blad, QString());
        QCOMPARE(rysunek.SzerokoscPt(), szer);
        QCOMPARE(rysunek.WysokoscPt(), wys);
    } else {
        QCOMPARE(blad, KomunikatOtwarcia(plik, QStringLiteral("plik nie jest poprawnym dokumentem PDF albo jest uszkodzony")));
        // A refused first page leaves no document open, unlike a refused later page in
        // zaDuzaDalszaStrona().
        QCOMPARE(rysunek.LiczbaStron(), 0);
        QCOMPARE(rysunek.NrStrony(), 0);
    }
    QCOMPARE(GlebokoscMaski(), 0);
}

void TestPdf::zaDuzaDalszaStrona()
{
    // Page 2 alone is damaged: choosing it is refused, page 1 still shows.
    PowiazModul();
    const QByteArray dane = ZRamka(CzytajPlik(FWielostronicowy), 200, 500, "0 0 200 50000");
    QVERIFY(!dane.isEmpty());
    const QString plik = Sciezka(QStringLiteral("druga_za_duza.pdf"));
    ZapiszPlik(plik, dane);
    TPdfRysunek rysunek;
    // Opening succeeds although page 2 is 50000 points high, well above the 14400 limit: a page's
    // size is judged when that page is chosen.
    rysunek.Otworz(plik);
    QCOMPARE(Blad([&] { rysunek.UstawStrone(2); }),
             QStringLiteral("Nie można wczytać strony 2: strona nie istnieje albo jest uszkodzona."));
    // The old page is not kept after a refused choice. The number drops to 0 and rendering raises
    // an error until a valid page is chosen, while the document itself stays open.
    QCOMPARE(rysunek.NrStrony(), 0);
    QImage bmp;
    QCOMPARE(Blad([&] { rysunek.Renderuj(bmp, 10, 10); }), QStringLiteral("Brak otwartej strony PDF."));
    rysunek.UstawStrone(1);
    QCOMPARE(rysunek.NrStrony(), 1);
    QCOMPARE(rysunek.SzerokoscPt(), 400.0);
}

void TestPdf::zamknietyRysunek()
{
    PowiazModul();
    TPdfRysunek rysunek;
    // Choosing a page with no document open is silently ignored, whereas rendering in that state
    // raises an error.
    rysunek.UstawStrone(1);
    QCOMPARE(rysunek.NrStrony(), 0);
    QImage bmp;
    QCOMPARE(Blad([&] { rysunek.RenderujObszar(bmp, 10, 10, 0, 0, 10, 10, TLO); }),
             QStringLiteral("Brak otwartej strony PDF."));
    rysunek.Otworz(FWielostronicowy);
    rysunek.Zamknij();
    rysunek.Zamknij();
    QCOMPARE(rysunek.LiczbaStron(), 0);
    QCOMPARE(rysunek.NrStrony(), 0);
    QCOMPARE(Blad([&] { rysunek.Renderuj(bmp, 10, 10); }), QStringLiteral("Brak otwartej strony PDF."));
    QCOMPARE(GlebokoscMaski(), 0);
}

void TestPdf::bledneDokumenty_data()
{
    const QString format = QStringLiteral("plik nie jest poprawnym dokumentem PDF albo jest uszkodzony");
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("uszkodzony") << Sciezka(QStringLiteral("uszkodzony.pdf"))
                                << KomunikatOtwarcia(Sciezka(QStringLiteral("uszkodzony.pdf")), format);
    QTest::newRow("nie PDF") << Sciezka(QStringLiteral("smieci.pdf"))
                             << KomunikatOtwarcia(Sciezka(QStringLiteral("smieci.pdf")), format);
    QTest::newRow("pusty") << Sciezka(QStringLiteral("pusty.pdf"))
                           << KomunikatOtwarcia(Sciezka(QStringLiteral("pusty.pdf")), format);
    QTest::newRow("obciety") << Sciezka(QStringLiteral("obciety.pdf"))
                             << KomunikatOtwarcia(Sciezka(QStringLiteral("obciety.pdf")), format);
    QTest::newRow("brak pliku") << Sciezka(QStringLiteral("nie_ma.pdf"))
                                << KomunikatOtwarcia(Sciezka(QStringLiteral("nie_ma.pdf")),
                                                     QStringLiteral("nie można odczytać pliku"));
    QTest::newRow("bez stron") << Sciezka(QStringLiteral("bez_stron.pdf"))
                               << QStringLiteral("Plik PDF nie zawiera żadnej strony.");
    const QString zaszyfrowany = Sciezka(QStringLiteral("zaszyfrowany.pdf"));
    // The row is added even without qpdf, so that the missing case appears as a skip in the
    // results and does not vanish from them.
    QTest::newRow("zaszyfrowany") << zaszyfrowany
                                  << KomunikatOtwarcia(zaszyfrowany, QStringLiteral("plik jest zabezpieczony hasłem"));
}

void TestPdf::bledneDokumenty()
{
    QFETCH(QString, plik);
    QFETCH(QString, komunikat);
    if (plik.endsWith(QStringLiteral("zaszyfrowany.pdf")) && FZaszyfrowany.isEmpty())
        POMIN_POZA_CI(QStringLiteral("qpdf is not installed"));
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    // The drawing starts with a good file on page 2, so the zeros checked below prove that a
    // failed opening also discards the previous document.
    rysunek.UstawStrone(2);
    QCOMPARE(Blad([&] { rysunek.Otworz(plik); }), komunikat);
    QCOMPARE(rysunek.LiczbaStron(), 0);
    QCOMPARE(rysunek.NrStrony(), 0);
    QCOMPARE(GlebokoscMaski(), 0);
    QImage bmp;
    QCOMPARE(Blad([&] { rysunek.Renderuj(bmp, 10, 10); }), QStringLiteral("Brak otwartej strony PDF."));
    // The same object opens a good file afterwards.
    rysunek.Otworz(FWielostronicowy);
    QCOMPARE(rysunek.LiczbaStron(), 3);
}

void TestPdf::renderujCalaStrone()
{
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    // Starts with the wrong size and format on purpose: Renderuj() has to replace the bitmap, not
    // draw into what it is given.
    QImage bmp(5, 5, QImage::Format_ARGB32);
    rysunek.Renderuj(bmp, 800, 600);
    QCOMPARE(bmp.size(), QSize(800, 600));
    QCOMPARE(bmp.format(), QImage::Format_RGB32);
    QCOMPARE(bmp.pixel(300, 250), NIEBIESKI); // box centre at 2 px per point
    QCOMPARE(bmp.pixel(680, 480), CZERWONY);
    QCOMPARE(bmp.pixel(700, 100), BIALY); // no background in the page: white sheet
    QCOMPARE(bmp.pixel(0, 0), BIALY);
    // Box edges on the pixel grid: (200,200)-(400,300).
    QCOMPARE(bmp.pixel(200, 200), NIEBIESKI);
    QCOMPARE(bmp.pixel(399, 201), NIEBIESKI);
    QCOMPARE(bmp.pixel(201, 299), NIEBIESKI);
    // Right and bottom edges are exclusive: the box covers columns 200 to 399 and rows 200 to 299,
    // so 199, 400 and row 300 are already sheet.
    QCOMPARE(bmp.pixel(199, 250), BIALY);
    QCOMPARE(bmp.pixel(400, 250), BIALY);
    QCOMPARE(bmp.pixel(300, 300), BIALY);

    // The whole bitmap is the page, whatever its ratio.
    rysunek.Renderuj(bmp, 400, 100);
    QCOMPARE(bmp.size(), QSize(400, 100));
    // The scale is now 1 across and 1/3 down. The blue box, 100 to 150 pt down the page, lands on
    // rows 33.3 to 50, so row 41 is inside while 32 and 51 are clear of it.
    QCOMPARE(bmp.pixel(150, 41), NIEBIESKI);
    QCOMPARE(bmp.pixel(150, 32), BIALY);
    QCOMPARE(bmp.pixel(150, 51), BIALY);
    QCOMPARE(bmp.pixel(340, 80), CZERWONY);
}

void TestPdf::renderujObszar_data()
{
    // bw and bh give the window, x and y the place of the sheet's top left corner in window
    // pixels, w and h the size of the whole scaled sheet. In the first row a 200 x 150 window with
    // the corner at (-100,-100) shows sheet columns 100 to 299 and rows 100 to 249.
    QTest::addColumn<int>("bw");
    QTest::addColumn<int>("bh");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("okno wewnatrz, skala 1") << 200 << 150 << -100 << -100 << 400 << 300;
    QTest::newRow("okno wewnatrz, skala 2") << 320 << 200 << -150 << -170 << 800 << 600;
    QTest::newRow("okno wewnatrz, skala 8") << 300 << 200 << -900 << -850 << 3200 << 2400;
    QTest::newRow("arkusz mniejszy od okna") << 600 << 500 << 100 << 80 << 400 << 300;
    QTest::newRow("poza lewym gornym rogiem") << 300 << 200 << -350 << -250 << 400 << 300;
    QTest::newRow("poza prawym dolnym rogiem") << 300 << 200 << 250 << 150 << 400 << 300;
    QTest::newRow("skala 8, arkusz wystaje z lewej") << 500 << 300 << -3000 << -100 << 3200 << 2400;
    QTest::newRow("rozne skale w poziomie i pionie") << 300 << 300 << -50 << 20 << 1200 << 300;
    // In the last three rows the sheet only touches the window from outside: at x = 300 it begins
    // just past the last column, 299. An off-by-one in the clipping would show as a strip of
    // sheet.
    QTest::newRow("calkiem na prawo") << 300 << 200 << 300 << 0 << 400 << 300;
    QTest::newRow("calkiem na lewo") << 300 << 200 << -400 << 0 << 400 << 300;
    QTest::newRow("calkiem ponizej") << 300 << 200 << 0 << 200 << 400 << 300;
}

// Off the sheet every pixel is Tlo; on it the window equals the same part
// of the whole page rendered at that size.
void TestPdf::renderujObszar()
{
    QFETCH(int, bw);
    QFETCH(int, bh);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, w);
    QFETCH(int, h);
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    QImage wzor;
    rysunek.Renderuj(wzor, w, h);
    QImage bmp;
    rysunek.RenderujObszar(bmp, bw, bh, x, y, w, h, TLO);
    QCOMPARE(bmp.size(), QSize(bw, bh));
    QCOMPARE(bmp.format(), QImage::Format_RGB32);

    int naArkuszu = 0, zlychTlo = 0, zlychArkusz = 0, najwiekszaRoznica = 0;
    for (int py = 0; py < bh; ++py) {
        for (int px = 0; px < bw; ++px) {
            const QRgb p = bmp.pixel(px, py);
            // Turns a window pixel into a sheet pixel: with x = -100, window column 0 is sheet
            // column 100. Results below 0 or from w and h upwards lie off the sheet.
            const int sx = px - x, sy = py - y;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
                zlychTlo += p != TLO.rgb();
                continue;
            }
            ++naArkuszu;
            const int roznica = RoznicaKolorow(p, wzor.pixel(sx, sy));
            najwiekszaRoznica = qMax(najwiekszaRoznica, roznica);
            // Up to 2 levels per channel are tolerated between the window and the full render; the
            // background above has to match exactly.
            zlychArkusz += roznica > 2;
        }
    }
    QCOMPARE(zlychTlo, 0);
    QCOMPARE(zlychArkusz, 0);
    Q_UNUSED(naArkuszu);
    Q_UNUSED(najwiekszaRoznica);
}

void TestPdf::oknoPrzyOgromnymPowiekszeniu()
{
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    // 100 px per point: the whole page would be 40000 x 30000 pixels.
    const int w = 400 * 100, h = 300 * 100;
    QImage bmp;
    // The window shows 120 to 123 pt across and 120 to 122 pt down, which lies wholly inside the
    // blue box, so both opposite corners must be blue.
    rysunek.RenderujObszar(bmp, 300, 200, -12000, -12000, w, h, TLO);
    QCOMPARE(bmp.size(), QSize(300, 200));
    QCOMPARE(bmp.pixel(0, 0), NIEBIESKI);
    QCOMPARE(bmp.pixel(299, 199), NIEBIESKI);
    // The right edge of the blue box (x = 200 pt) in the middle of the window.
    rysunek.RenderujObszar(bmp, 300, 200, 150 - 20000, -12000, w, h, TLO);
    // The box ends at sheet column 200 * 100 = 20000, which the offset puts at window column 150.
    // Column 149 is therefore the last blue one, with no rounding error allowed even at this
    // scale.
    QCOMPARE(bmp.pixel(149, 100), NIEBIESKI);
    QCOMPARE(bmp.pixel(150, 100), BIALY);
    // The right edge of the sheet in the middle of the window.
    rysunek.RenderujObszar(bmp, 300, 200, 150 - w, -1000, w, h, TLO);
    // Window column 149 is sheet column 39999, the last one; column 150 would be 40000, equal to
    // w, and is background.
    QCOMPARE(bmp.pixel(149, 100), BIALY);
    QCOMPARE(bmp.pixel(150, 100), TLO.rgb());
    QCOMPARE(bmp.pixel(299, 0), TLO.rgb());
}

void TestPdf::pustyObszar()
{
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    QImage bmp(10, 10, QImage::Format_RGB32);
    QCOMPARE(Blad([&] { rysunek.RenderujObszar(bmp, 0, 300, 0, 0, 400, 300, TLO); }), QString());
    // A window of zero width is not an error: the earlier 10 x 10 image is replaced by a null one.
    QVERIFY(bmp.isNull());
    // A page scaled to nothing leaves only the background.
    rysunek.RenderujObszar(bmp, 20, 10, 5, 5, 0, 0, TLO);
    QCOMPARE(bmp.size(), QSize(20, 10));
    QCOMPARE(bmp.pixel(5, 5), TLO.rgb());
}

void TestPdf::zaMaloPamieci()
{
    PowiazModul();
    TPdfRysunek rysunek;
    rysunek.Otworz(FWielostronicowy);
    // A row of 1 << 29 pixels at 4 bytes each takes 2147483648 bytes, one more than a 32-bit int
    // can hold.
    QImage bmp;
    // Far beyond what an image can hold.
    QCOMPARE(Blad([&] { rysunek.RenderujObszar(bmp, 1 << 29, 4, 0, 0, 400, 300, TLO); }),
             QStringLiteral("Za mało pamięci do wyświetlenia strony PDF."));
    // The failure must undo its exception masking as well, and the same drawing must still render
    // at a normal size afterwards.
    QCOMPARE(GlebokoscMaski(), 0);
    rysunek.Renderuj(bmp, 40, 30);
    QCOMPARE(bmp.size(), QSize(40, 30));
}

void TestPdf::opisyBledow_data()
{
    QTest::addColumn<quint32>("kod");
    QTest::addColumn<QString>("opis");
    QTest::newRow("0") << 0u << QStringLiteral("nieznany błąd (kod 0)");
    QTest::newRow("1") << 1u << QStringLiteral("nieznany błąd (kod 1)");
    QTest::newRow("2") << 2u << QStringLiteral("nie można odczytać pliku");
    QTest::newRow("3") << 3u << QStringLiteral("plik nie jest poprawnym dokumentem PDF albo jest uszkodzony");
    QTest::newRow("4") << 4u << QStringLiteral("plik jest zabezpieczony hasłem");
    QTest::newRow("5") << 5u << QStringLiteral("nieobsługiwane zabezpieczenie dokumentu");
    QTest::newRow("6") << 6u << QStringLiteral("strona nie istnieje albo jest uszkodzona");
    QTest::newRow("7") << 7u << QStringLiteral("nieznany błąd (kod 7)");
    // The largest 32-bit code checks that the number is printed as unsigned; read as signed it
    // would come out as -1.
    QTest::newRow("najwiekszy") << 4294967295u << QStringLiteral("nieznany błąd (kod 4294967295)");
}

void TestPdf::opisyBledow()
{
    QFETCH(quint32, kod);
    QFETCH(QString, opis);
    QCOMPARE(OpisBledu(kod), opis);
}

void TestPdf::straznikFPU()
{
#ifndef TEST_SSE
    QSKIP("SSE control word checks need x86");
#else
    const unsigned int przed = _mm_getcsr();
    // Caller runs with division by zero unmasked.
    const unsigned int wolajacy = (przed & ~0x3Fu) & ~0x0200u;
    // The low six bits of this register are sticky exception flags, cleared here so that the final
    // flag check starts from zero. Clearing 0x0200 lets division by zero trap.
    _mm_setcsr(wolajacy);
    WylaczWyjatkiFPU();
    const unsigned int wewnatrz = _mm_getcsr();
    // A second, nested entry: the depth is now 2, and the first restore below must bring it to 1
    // without touching the register.
    WylaczWyjatkiFPU();
    volatile double zero = 0.0;
    // The volatile operands keep the compiler from working out the quotient in advance, so the
    // division really runs and sets its flag.
    volatile double wynik = 1.0 / zero; // would trap if not masked
    Q_UNUSED(wynik);
    PrzywrocWyjatkiFPU();
    const unsigned int poWewnetrznym = _mm_getcsr();
    const int glebokosc = GlebokoscMaski();
    PrzywrocWyjatkiFPU();
    const unsigned int po = _mm_getcsr();
    const int flagi = std::fetestexcept(FE_ALL_EXCEPT);
    // The register is put back before any comparison, because a failing QCOMPARE returns at once
    // and would leave the trap enabled for the tests that follow.
    _mm_setcsr(przed);

    QCOMPARE(wewnatrz & 0x1F80u, 0x1F80u);
    QCOMPARE(poWewnetrznym & 0x1F80u, 0x1F80u); // only the outermost leave restores
    QCOMPARE(poWewnetrznym & 0x04u, 0x04u);     // the flag is still there inside
    QCOMPARE(glebokosc, 1);
    QCOMPARE(po, wolajacy);
    // The division did raise its flag, as seen inside the guard, but the outermost restore brings
    // back the caller's state without it.
    QCOMPARE(flagi, 0);
    QCOMPARE(GlebokoscMaski(), 0);
    // An unpaired leave changes nothing.
    PrzywrocWyjatkiFPU();
    QCOMPARE(GlebokoscMaski(), 0);
#endif
}

void TestPdf::silnikZOdmaskowanymiWyjatkami()
{
#ifndef TEST_SSE
    QSKIP("SSE control word checks need x86");
#else
    PowiazModul();
    TPdfRysunek rysunek;
    const unsigned int przed = _mm_getcsr();
    // Invalid operation, division by zero and overflow unmasked, as some
    // host programs leave them; the engine must not trap.
    const unsigned int wolajacy = (przed & ~0x3Fu) & ~(0x0080u | 0x0200u | 0x0400u);
    _mm_setcsr(wolajacy);
    QImage bmp;
    // A trap here would end the whole test program with a signal and not as a failed comparison.
    // Opening, rendering, changing page and closing are run in turn because each may enter the
    // engine.
    rysunek.Otworz(FWielostronicowy);
    rysunek.RenderujObszar(bmp, 200, 150, -100, -100, 400, 300, TLO);
    rysunek.UstawStrone(2);
    rysunek.Zamknij();
    const unsigned int po = _mm_getcsr();
    _mm_setcsr(przed);
    // The whole register is compared, so the engine calls must leave behind neither changed masks
    // nor new exception flags.
    QCOMPARE(po, wolajacy);
    QCOMPARE(bmp.size(), QSize(200, 150));
#endif
}

// The program's exit does not wait for an engine that does not come back:
// the render thread is left in it.
void TestPdf::wyjsciePrzyZawieszonymSilniku()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(MODUL_ZAWIESZONY), folder.filePath(NAZWA_BIBLIOTEKI)));
    ResetujPowiazanie();
    UstawFolderBiblioteki(folder.path());
    TWatekRenderu &watek = TWatekRenderu::Wspolny();
    QObject odbiorca;
    watek.OtworzPozniej(FWielostronicowy, 1, &odbiorca, [](const TPdf &, const QString &) {});
    // Waits until the thread has taken up the request; stopping it earlier could end an idle
    // thread and prove nothing about a busy one.
    QTRY_VERIFY_WITH_TIMEOUT(!watek.Bezczynny(), 2000);
    QElapsedTimer czas;
    czas.start();
    watek.Zatrzymaj();
    QVERIFY2(czas.elapsed() < 4500, qPrintable(QString::number(czas.elapsed())));
}

QTEST_MAIN(TestPdf)
#include "tst_pdf.moc"
