// The drawing panel: loading PDF and raster drawings, the composed panel
// image, wheel zoom, panning, the glide and the automatic zoom on an
// injected clock, and the resize debounce.
#include "Fixtury.h"
#include "common/CzekanieWidoku.h"
#include "common/Mysz.h"

#include "project/Dokument.h"
#include "view/ObrazRysunku.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QImageReader>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace fixtury;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QRgb PULPIT = qRgb(0xE2, 0xE4, 0xE8);
const QRgb RAMKA = qRgb(0xD6, 0xD6, 0xD6);
const QRgb POZA = qRgb(0xF1, 0xF1, 0xF1);
const QRgb BIALY = qRgb(255, 255, 255);
const QRgb CZERWONY = qRgb(255, 0, 0);
const QRgb NIEBIESKI = qRgb(0, 0, 255);

int Roznica(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}

QString Nazwa(QRgb c)
{
    return QColor(c).name();
}

#define PIKSEL(obraz, x, y, oczekiwany, tolerancja)                                                            \
    QVERIFY2(Roznica((obraz).pixel((x), (y)), (oczekiwany)) <= (tolerancja),                                   \
             qPrintable(QStringLiteral("(%1, %2): %3, oczekiwano %4")                                            \
                            .arg(x)                                                                            \
                            .arg(y)                                                                            \
                            .arg(Nazwa((obraz).pixel((x), (y))), Nazwa(oczekiwany))))

template <typename F> QString Blad(F f)
{
    try {
        f();
    } catch (const EBladMervo &e) {
        return e.Komunikat;
    }
    return QString();
}

// Relative sheet coordinate of a panel pixel.
double WzglednyX(const TWidok &v, int x)
{
    return double(x - v.FRysX) / v.FRysW;
}
double WzglednyY(const TWidok &v, int y)
{
    return double(y - v.FRysY) / v.FRysH;
}

} // namespace

class TstPanelRysunku : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FTemp;
    qint64 FCzas = 1000;
    int FRendery = 0;

    QString Sciezka(const QString &nazwa) const { return FTemp.filePath(nazwa); }
    std::unique_ptr<TPanelRysunku> Panel(int w, int h)
    {
        auto p = std::make_unique<TPanelRysunku>();
        p->resize(w, h);
        p->Zegar = [this] { return FCzas; };
        p->PoRenderowaniu = [this] { ++FRendery; };
        return p;
    }

private slots:
    void initTestCase();
    void cleanup();

    void obrazyRastrowe_data();
    void obrazyRastrowe();
    void orientacjaExif();
    void jpgCmyk();
    void skan40Megapikseli();
    void pomniejszanieDwukrotne();
    void bledneRysunki_data();
    void bledneRysunki();

    void stronyPdf_data();
    void stronyPdf();
    void zmianaStronyIZwolnienie();

    void obrazPanelu();
    void zaokraglonyRogKarty();
    void rasterJedenPiksel();
    void panelPrawy();

    void kolkoWokolWskaznika();
    void granicePowiekszenia();
    void bladRenderuWZdarzeniu();
    void przesuwanie();
    void klikINarzedzieLinii();
    void poslizgDoPola();
    void automatycznePowiekszenie();
    void odroczonePrzeskalowanie();
    void zaWaskiPanel();
};

void TstPanelRysunku::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QVERIFY(FTemp.isValid());

    PdfTrzyStrony(Sciezka(QStringLiteral("rysunek.pdf")));
    const QByteArray pdf = CzytajPlik(Sciezka(QStringLiteral("rysunek.pdf")));
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("WIELKIE.PDF")), pdf));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("obciety.pdf")), pdf.left(pdf.size() / 3)));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("smieci.pdf")), QByteArray("to nie jest PDF\n")));

    const QImage dwa = DwaKolory(40, 20);
    QVERIFY(ZapiszJpg(dwa, Sciezka(QStringLiteral("zwykly.jpg"))));
    QVERIFY(ZapiszJpg(dwa, Sciezka(QStringLiteral("WIELKIE.JPEG"))));
    QVERIFY(ZapiszJpg(dwa, Sciezka(QStringLiteral("drugi.jpeg"))));
    QVERIFY(ZapiszJpg(dwa, Sciezka(QStringLiteral("progresywny.jpg")), true));
    QVERIFY(CzytajPlik(Sciezka(QStringLiteral("progresywny.jpg"))).contains(QByteArray("\xFF\xC2", 2)));
    QImage szary(40, 20, QImage::Format_Grayscale8);
    szary.fill(QColor(128, 128, 128));
    QVERIFY(ZapiszJpg(szary, Sciezka(QStringLiteral("szary.jpg"))));
    QCOMPARE(QImageReader(Sciezka(QStringLiteral("szary.jpg"))).imageFormat(), QImage::Format_Grayscale8);
    QImage przezroczysty(40, 20, QImage::Format_ARGB32);
    przezroczysty.fill(Qt::transparent);
    QVERIFY(przezroczysty.save(Sciezka(QStringLiteral("przezroczysty.png"))));
    // A PNG behind a .jpg name: the content decides.
    QVERIFY(dwa.save(Sciezka(QStringLiteral("naprawde_png.jpg")), "PNG"));

    const QByteArray jpg = CzytajPlik(Sciezka(QStringLiteral("zwykly.jpg")));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("obrocony.jpg")), ZOrientacjaExif(jpg, 6)));
    {
        // Cut inside the image data, past the headers.
        QImage szum(200, 100, QImage::Format_RGB32);
        for (int y = 0; y < szum.height(); ++y)
            for (int x = 0; x < szum.width(); ++x)
                szum.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 7 + y * 53) % 256));
        QVERIFY(ZapiszJpg(szum, Sciezka(QStringLiteral("szum.jpg"))));
        const QByteArray caly = CzytajPlik(Sciezka(QStringLiteral("szum.jpg")));
        const int dane = caly.indexOf(QByteArray("\xFF\xDA", 2));
        QVERIFY(dane > 0 && dane < caly.size() / 3);
        QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("obciety.jpg")), caly.left(caly.size() * 2 / 3)));
        QVERIFY(JpgKompletny(caly));
        QVERIFY(!JpgKompletny(caly.left(caly.size() * 2 / 3)));
    }
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("naglowek.jpg")), jpg.left(40)));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("smieci.jpg")), QByteArray("zwykly tekst, nie obraz\n")));
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("pusty.jpg")), QByteArray()));
    QByteArray zepsuty = jpg;
    const int sos = zepsuty.indexOf(QByteArray("\xFF\xC4", 2));
    QVERIFY(sos > 0);
    for (int i = sos + 4; i < sos + 40; ++i)
        zepsuty[i] = char(0xFF); // Huffman tables destroyed
    QVERIFY(ZapiszPlik(Sciezka(QStringLiteral("zepsuty.jpg")), zepsuty));

    QImage piksel(1, 1, QImage::Format_RGB32);
    piksel.fill(QColor(255, 0, 0));
    QVERIFY(piksel.save(Sciezka(QStringLiteral("piksel.png"))));
}

void TstPanelRysunku::cleanup()
{
    TDokument &d = Dokument();
    d.pozycja_max = 0;
    for (int i = 0; i <= MAX_WYMIAROW; ++i)
        d.PozX[i] = d.PozY[i] = 0;
    FCzas = 1000;
    FRendery = 0;
}

// ---- Raster loading ----

void TstPanelRysunku::obrazyRastrowe_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QRgb>("lewy");
    QTest::addColumn<QRgb>("prawy");
    QTest::newRow("jpg") << "zwykly.jpg" << CZERWONY << NIEBIESKI;
    QTest::newRow("JPEG wielkimi literami") << "WIELKIE.JPEG" << CZERWONY << NIEBIESKI;
    QTest::newRow("jpeg") << "drugi.jpeg" << CZERWONY << NIEBIESKI;
    QTest::newRow("progresywny") << "progresywny.jpg" << CZERWONY << NIEBIESKI;
    QTest::newRow("odcienie szarosci") << "szary.jpg" << qRgb(128, 128, 128) << qRgb(128, 128, 128);
    QTest::newRow("przezroczystosc na bialym") << "przezroczysty.png" << BIALY << BIALY;
    QTest::newRow("png pod nazwa jpg") << "naprawde_png.jpg" << CZERWONY << NIEBIESKI;
}

void TstPanelRysunku::obrazyRastrowe()
{
    QFETCH(QString, plik);
    QFETCH(QRgb, lewy);
    QFETCH(QRgb, prawy);
    const QImage o = WczytajObrazRysunku(Sciezka(plik));
    QCOMPARE(o.size(), QSize(40, 20));
    QCOMPARE(o.format(), QImage::Format_RGB32);
    PIKSEL(o, 5, 10, lewy, 12);
    PIKSEL(o, 34, 10, prawy, 12);

    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(plik), 0);
    QVERIFY(panel->MaRysunek());
    QVERIFY(!panel->Pdf());
    QCOMPARE(panel->LiczbaStron(), 1);
    QCOMPARE(panel->Widok.ZrodloW, 40.0);
    QCOMPARE(FRendery, 1);
}

void TstPanelRysunku::orientacjaExif()
{
    // Orientation 6: turned 90 degrees clockwise for display, so the red
    // left half ends on top.
    QCOMPARE(QImageReader(Sciezka(QStringLiteral("zwykly.jpg"))).size(), QSize(40, 20));
    const QImage o = WczytajObrazRysunku(Sciezka(QStringLiteral("obrocony.jpg")));
    QCOMPARE(o.size(), QSize(20, 40));
    PIKSEL(o, 10, 5, CZERWONY, 12);
    PIKSEL(o, 10, 34, NIEBIESKI, 12);
}

void TstPanelRysunku::jpgCmyk()
{
    // Stored Adobe-style: 255 = no ink. No cyan, no magenta, full yellow,
    // no black: yellow.
    const uchar zolty[4] = {255, 255, 0, 255};
    const QString plik = Sciezka(QStringLiteral("cmyk.jpg"));
    QVERIFY(ZapiszPlik(plik, JpgCmyk(24, 16, zolty)));
    const QImage o = WczytajObrazRysunku(plik);
    QCOMPARE(o.size(), QSize(24, 16));
    PIKSEL(o, 0, 0, qRgb(255, 255, 0), 3);
    PIKSEL(o, 23, 15, qRgb(255, 255, 0), 3);
}

void TstPanelRysunku::skan40Megapikseli()
{
    // Above Qt's default 128 MiB allocation limit once decoded.
    const QString plik = Sciezka(QStringLiteral("skan.jpg"));
    {
        QImage duzy(7800, 5200, QImage::Format_RGB32);
        QVERIFY(!duzy.isNull());
        duzy.fill(QColor(250, 250, 245));
        QVERIFY(ZapiszJpg(duzy, plik, false, 50));
    }
    const QImage o = WczytajObrazRysunku(plik);
    QCOMPARE(o.size(), QSize(7800, 5200));
    QCOMPARE(o.format(), QImage::Format_RGB32);
    PIKSEL(o, 7799, 5199, qRgb(250, 250, 245), 4);
}

void TstPanelRysunku::pomniejszanieDwukrotne()
{
    QImage o(3, 3, QImage::Format_RGB32);
    o.fill(Qt::black);
    o.setPixel(0, 0, qRgb(200, 100, 40));
    o.setPixel(1, 1, qRgb(200, 100, 40));
    o.setPixel(2, 2, qRgb(255, 255, 255));
    const QImage m = PomniejszDwukrotnie(o);
    QCOMPARE(m.size(), QSize(2, 2));
    QCOMPARE(m.pixel(0, 0), qRgb(100, 50, 20)); // two of four coloured
    QCOMPARE(m.pixel(1, 0), qRgb(0, 0, 0));
    QCOMPARE(m.pixel(1, 1), qRgb(255, 255, 255)); // the odd edge averages with itself
}

void TstPanelRysunku::bledneRysunki_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<QString>("poczatek");
    QTest::addColumn<QString>("opis");
    const QString rysunek = QStringLiteral("Nie można otworzyć rysunku:");
    const QString pdf = QStringLiteral("Nie można otworzyć pliku PDF:");
    QTest::newRow("brak pliku") << "nie_ma.jpg" << rysunek << "Plik nie istnieje.";
    QTest::newRow("pusty") << "pusty.jpg" << rysunek << "Plik jest pusty.";
    QTest::newRow("tekst") << "smieci.jpg" << rysunek
                           << "To nie jest obraz w obsługiwanym formacie (JPG, PNG) albo plik jest uszkodzony.";
    QTest::newRow("obciety jpg") << "obciety.jpg" << rysunek << "Plik obrazu jest niekompletny albo uszkodzony.";
    QTest::newRow("sam naglowek") << "naglowek.jpg" << rysunek << QString();
    QTest::newRow("zepsute tablice") << "zepsuty.jpg" << rysunek << QString();
    QTest::newRow("obciety pdf") << "obciety.pdf" << pdf << QString();
    QTest::newRow("tekst jako pdf") << "smieci.pdf" << pdf << QString();
    QTest::newRow("brak pdf") << "nie_ma.PDF" << pdf << QString();
}

void TstPanelRysunku::bledneRysunki()
{
    QFETCH(QString, plik);
    QFETCH(QString, poczatek);
    QFETCH(QString, opis);
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    QVERIFY(!panel->Obraz.isNull());

    const QString komunikat = Blad([&] { panel->WczytajRysunek(Sciezka(plik), 1); });
    QVERIFY2(komunikat.startsWith(poczatek + CRLF + Sciezka(plik) + CRLF + CRLF), qPrintable(komunikat));
    if (!opis.isEmpty())
        QVERIFY2(komunikat.endsWith(opis), qPrintable(komunikat));

    // The old drawing is gone, nothing stale is shown, and the panel works on.
    QVERIFY(!panel->MaRysunek());
    QVERIFY(!panel->Pdf());
    QVERIFY(panel->Obraz.isNull());
    QCOMPARE(panel->LiczbaStron(), 0);
    QVERIFY(!Kolko(panel.get(), QPoint(200, 200), 120));
    panel->Powieksz();
    panel->RenderujWidok();
    QCOMPARE(panel->grab().toImage().pixel(250, 200), PULPIT);
    panel->WczytajRysunek(Sciezka(QStringLiteral("zwykly.jpg")), 0);
    QVERIFY(panel->MaRysunek());
    QVERIFY(!panel->Obraz.isNull());
}

// ---- PDF pages ----

void TstPanelRysunku::stronyPdf_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<int>("strona");
    QTest::addColumn<int>("pokazana");
    QTest::addColumn<QSizeF>("rozmiar");
    QTest::newRow("strona 0 to 1") << "rysunek.pdf" << 0 << 1 << QSizeF(400, 300);
    QTest::newRow("strona 2") << "rysunek.pdf" << 2 << 2 << QSizeF(200, 500);
    QTest::newRow("za duza to 1") << "rysunek.pdf" << 4 << 1 << QSizeF(400, 300);
    QTest::newRow("ujemna to 1") << "rysunek.pdf" << -1 << 1 << QSizeF(400, 300);
    QTest::newRow("PDF wielkimi literami") << "WIELKIE.PDF" << 3 << 3 << QSizeF(300, 300);
}

void TstPanelRysunku::stronyPdf()
{
    QFETCH(QString, plik);
    QFETCH(int, strona);
    QFETCH(int, pokazana);
    QFETCH(QSizeF, rozmiar);
    auto panel = Panel(500, 400);
    QSignalSpy zoom(panel.get(), &TPanelRysunku::ZoomZmieniony);
    panel->WczytajRysunek(Sciezka(plik), strona);
    QVERIFY(panel->Pdf());
    QCOMPARE(panel->Pdf()->NrStrony(), pokazana);
    QCOMPARE(panel->LiczbaStron(), 3);
    QCOMPARE(QSizeF(panel->Widok.ZrodloW, panel->Widok.ZrodloH), rozmiar);
    QCOMPARE(panel->Zoom(), 1.0);
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("100 %"));
    QCOMPARE(zoom.count(), 1);
    // Fitted and centred in the card (12,12)-(494,388).
    const TWidok &v = panel->Widok;
    QVERIFY(v.FRysW == 466 || v.FRysH == 360);
    QCOMPARE(v.FRysX, (482 - v.FRysW) / 2 + 12);
    QCOMPARE(v.FRysY, (376 - v.FRysH) / 2 + 12);
    QCOMPARE(panel->FSkalowany.size(), QSize(482, 376));
    QCOMPARE(panel->Obraz.size(), QSize(500, 400));
}

void TstPanelRysunku::zmianaStronyIZwolnienie()
{
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    panel->ZmienZoom(2, 250, 200);
    panel->UstawStrone(3);
    QCOMPARE(panel->Pdf()->NrStrony(), 3);
    QCOMPARE(panel->Widok.ZrodloW, 300.0);
    QCOMPARE(panel->Zoom(), 2.0);
    QVERIFY(ZaczekajNaOstry(*panel));
    // Page 3 is red all over; at zoom 2 it fills the card.
    PIKSEL(panel->Obraz, 250, 200, CZERWONY, 8);

    const int renderow = FRendery;
    panel->ZwolnijPdf();
    QVERIFY(!panel->Pdf());
    QVERIFY(!panel->MaRysunek());
    QVERIFY(QFile::rename(Sciezka(QStringLiteral("WIELKIE.PDF")), Sciezka(QStringLiteral("WIELKIE2.PDF"))));
    QVERIFY(QFile::rename(Sciezka(QStringLiteral("WIELKIE2.PDF")), Sciezka(QStringLiteral("WIELKIE.PDF"))));
    panel->RenderujWidok();
    panel->Powieksz();
    QCOMPARE(FRendery, renderow);
    PIKSEL(panel->Obraz, 250, 200, CZERWONY, 8); // the last image stays
}

// ---- The composed image ----

void TstPanelRysunku::obrazPanelu()
{
    // 500 x 400: card (12,12)-(494,388); page 1 (400 x 300 pt) scaled by
    // 1.165 to 466 x 350 at (20, 25).
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    const TWidok &v = panel->Widok;
    QCOMPARE(QRect(v.FRysX, v.FRysY, v.FRysW, v.FRysH), QRect(20, 25, 466, 350));
    QVERIFY(ZaczekajNaOstry(*panel));
    const QImage o = panel->grab().toImage();
    QCOMPARE(o.size(), QSize(500, 400));

    PIKSEL(o, 2, 2, PULPIT, 0);      // desk
    PIKSEL(o, 12, 200, RAMKA, 0);    // card border, left
    PIKSEL(o, 493, 200, RAMKA, 0);   // card border, right
    PIKSEL(o, 200, 12, RAMKA, 0);    // top
    PIKSEL(o, 200, 387, RAMKA, 0);   // bottom
    PIKSEL(o, 15, 200, POZA, 0);     // card outside the sheet
    PIKSEL(o, 200, 20, POZA, 0);
    PIKSEL(o, 19, 200, RAMKA, 0);    // sheet frame around (20,25)-(486,375)
    PIKSEL(o, 486, 200, RAMKA, 0);
    PIKSEL(o, 200, 24, RAMKA, 0);
    PIKSEL(o, 200, 375, RAMKA, 0);
    PIKSEL(o, 20, 200, BIALY, 0);    // the sheet, white where the page paints nothing
    PIKSEL(o, 428, 142, BIALY, 0);
    PIKSEL(o, 195, 171, NIEBIESKI, 0); // the blue box at (150, 125) pt
    PIKSEL(o, 448, 303, CZERWONY, 0);  // the red box at (340, 240) pt
    // The shadow: below the card, darker than the desk, fading out.
    QVERIFY(qRed(o.pixel(250, 389)) < qRed(PULPIT));
    QVERIFY(qRed(o.pixel(250, 389)) < qRed(o.pixel(250, 392)));
    PIKSEL(o, 250, 396, PULPIT, 0);
}

void TstPanelRysunku::zaokraglonyRogKarty()
{
    auto panel = Panel(500, 400);
    int offX = -1, offY = -1;
    QSize karta;
    panel->RysujNakladki = [&](QPainter &c, int x, int y) {
        offX = x;
        offY = y;
        karta = QSize(c.device()->width(), c.device()->height());
        c.fillRect(QRect(QPoint(0, 0), karta), QColor(CZERWONY));
    };
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    QCOMPARE(offX, 12);
    QCOMPARE(offY, 12);
    QCOMPARE(karta, QSize(482, 376));
    QCOMPARE(panel->FOffX, 0);
    QCOMPARE(panel->FOffY, 0);

    const QImage &o = panel->Obraz;
    PIKSEL(o, 16, 16, CZERWONY, 0);   // inside the rounded corner
    PIKSEL(o, 200, 200, CZERWONY, 0);
    PIKSEL(o, 200, 12, RAMKA, 0);     // the border is drawn over the card
    // The corner pixels lie outside the rounded card: shadow, never the card.
    for (const QPoint p : {QPoint(13, 13), QPoint(12, 12), QPoint(492, 13), QPoint(13, 386), QPoint(492, 386)}) {
        QVERIFY2(qGreen(o.pixel(p)) > 150 && qRed(o.pixel(p)) <= qRed(PULPIT),
                 qPrintable(QStringLiteral("(%1, %2): %3").arg(p.x()).arg(p.y()).arg(Nazwa(o.pixel(p)))));
    }
    // Overlay-only changes recompose from the cache.
    panel->RysujNakladki = {};
    const int renderow = FRendery;
    panel->OdswiezObraz();
    QCOMPARE(FRendery, renderow);
    PIKSEL(panel->Obraz, 15, 200, POZA, 0);
}

void TstPanelRysunku::rasterJedenPiksel()
{
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("piksel.png")), 0);
    const TWidok &v = panel->Widok;
    QCOMPARE(QRect(v.FRysX, v.FRysY, v.FRysW, v.FRysH), QRect(73, 20, 360, 360));
    const QImage &o = panel->Obraz;
    PIKSEL(o, 73, 20, CZERWONY, 0);
    PIKSEL(o, 432, 379, CZERWONY, 0);
    PIKSEL(o, 72, 200, RAMKA, 0);
    PIKSEL(o, 433, 200, RAMKA, 0);
    PIKSEL(o, 60, 200, POZA, 0);
}

void TstPanelRysunku::panelPrawy()
{
    QImage o(584, 600, QImage::Format_RGB32);
    o.fill(Qt::black);
    {
        QPainter p(&o);
        RysujPanelPrawy(p, o.width(), o.height());
    }
    // Card (6, 12)-(572, 588).
    PIKSEL(o, 0, 300, PULPIT, 0);
    PIKSEL(o, 581, 300, PULPIT, 0);
    PIKSEL(o, 6, 300, RAMKA, 0);
    PIKSEL(o, 571, 300, RAMKA, 0);
    PIKSEL(o, 300, 12, RAMKA, 0);
    PIKSEL(o, 300, 587, RAMKA, 0);
    PIKSEL(o, 10, 300, qRgb(0xFA, 0xFA, 0xFA), 0);
    QVERIFY(qRed(o.pixel(300, 589)) < qRed(PULPIT));
}

// ---- Zoom and pan ----

void TstPanelRysunku::kolkoWokolWskaznika()
{
    auto panel = Panel(800, 600);
    QVERIFY(!Kolko(panel.get(), QPoint(300, 250), 120)); // no drawing: left to others
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    const TWidok &v = panel->Widok;
    const QPoint wskaznik(300, 250);
    const double u = WzglednyX(v, wskaznik.x()), w = WzglednyY(v, wskaznik.y());

    QVERIFY(Kolko(panel.get(), wskaznik, 240));
    QVERIFY(qAbs(panel->Zoom() - 1.44) < 1e-9);
    QVERIFY(qAbs(WzglednyX(v, wskaznik.x()) - u) * v.FRysW <= 1.0);
    QVERIFY(qAbs(WzglednyY(v, wskaznik.y()) - w) * v.FRysH <= 1.0);
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("144 %"));

    QVERIFY(Kolko(panel.get(), QPoint(500, 400), -240));
    QVERIFY(qAbs(panel->Zoom() - 1.0) < 1e-9);
    QCOMPARE(v.FRysX, (782 - v.FRysW) / 2 + 12); // centred again at zoom 1

    // Outside the panel the wheel is not ours.
    QVERIFY(!panel->ObsluzKolko(120, panel->mapToGlobal(QPoint(-5, 10))));
    QCOMPARE(panel->Zoom(), 1.0);
}

void TstPanelRysunku::granicePowiekszenia()
{
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    QSignalSpy zoom(panel.get(), &TPanelRysunku::ZoomZmieniony);
    panel->Powieksz();
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("125 %"));
    QCOMPARE(zoom.count(), 1);
    for (int i = 0; i < 12; ++i)
        panel->Powieksz();
    QCOMPARE(panel->Zoom(), 8.0);
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("800 %"));
    int renderow = FRendery;
    panel->Powieksz();
    QCOMPARE(FRendery, renderow);
    panel->Dopasuj();
    QCOMPARE(panel->Zoom(), 1.0);
    renderow = FRendery;
    panel->Pomniejsz();
    QCOMPARE(panel->Zoom(), 1.0);
    QCOMPARE(FRendery, renderow);
}

void TstPanelRysunku::bladRenderuWZdarzeniu()
{
    // A failing render inside the wheel handler reaches OnBlad, never the
    // event loop.
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    QStringList bledy;
    panel->OnBlad = [&](const QString &k) { bledy << k; };
    panel->RysujNakladki = [](QPainter &, int, int) { throw EBladMervo(QStringLiteral("Za mało pamięci.")); };
    QVERIFY(Kolko(panel.get(), QPoint(400, 300), 120));
    QCOMPARE(bledy, QStringList{QStringLiteral("Za mało pamięci.")});
    QCOMPARE(panel->FOffX, 0);
    panel->RysujNakladki = {};
    panel->Powieksz();
    QCOMPARE(bledy.size(), 1);
    QVERIFY(qAbs(panel->Zoom() - 1.5) < 1e-9);
}

void TstPanelRysunku::przesuwanie()
{
    // 800 x 600: card (12,12)-(794,588).
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    TWidok &v = panel->Widok;

    // Not zoomed: the middle button does nothing.
    const int x1 = v.FRysX;
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(400, 300));
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(450, 300));
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(450, 300));
    QCOMPARE(v.FRysX, x1);

    panel->ZmienZoom(4, 400, 300);
    const int x0 = v.FRysX, y0 = v.FRysY;
    const int renderow = FRendery;
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(400, 300));
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(403, 302));
    QVERIFY(!v.FPrzesuwanie); // within the 4-pixel threshold
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(450, 330));
    QVERIFY(v.FPrzesuwanie);
    QCOMPARE(v.FRysX, x0 + 50);
    QCOMPARE(v.FRysY, y0 + 30);
    QVERIFY(FRendery > renderow);
    // Dragged far: the sheet edge stops 8 pixels inside the card.
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(5400, -5000));
    QCOMPARE(v.FRysX, 12 + 8);
    QCOMPARE(v.FRysY, 588 - 8 - v.FRysH);
    int klikniec = 0;
    panel->OnKlikniecie = [&](int, int) { ++klikniec; };
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5400, -5000));
    QVERIFY(!v.FPrzesuwanie);
    QCOMPARE(klikniec, 0);

    // The middle button pans at once, and a pan stops a glide.
    Dokument().PozX[2] = 0.9;
    Dokument().PozY[2] = 0.9;
    panel->PokazPoleWWidoku(2, true);
    QVERIFY(panel->Animuje());
    const int x2 = v.FRysX;
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(400, 300));
    QVERIFY(!panel->Animuje());
    QVERIFY(!panel->FTimerPrzesuwu->isActive());
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(398, 300));
    QCOMPARE(v.FRysX, x2 - 2);
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(398, 300));
    QVERIFY(!v.FPrzesuwanie);
}

void TstPanelRysunku::klikINarzedzieLinii()
{
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    QList<QPoint> klikniecia;
    QList<TMyszRysunku> wcisniecia, puszczenia;
    panel->OnKlikniecie = [&](int x, int y) { klikniecia << QPoint(x, y); };
    panel->OnMyszWcisnieta = [&](const TMyszRysunku &m) {
        wcisniecia << m;
        return true;
    };
    panel->OnMyszPuszczona = [&](const TMyszRysunku &m) {
        puszczenia << m;
        return true;
    };
    const int x0 = panel->Widok.FRysX;

    // Moved by 4 pixels: still a click at the press point.
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 200));
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(204, 196));
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(204, 196));
    QCOMPARE(klikniecia, QList<QPoint>{QPoint(200, 200)});
    // Moved by 5 when not zoomed: neither a click nor a pan.
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 200));
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(205, 200));
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(205, 200));
    QCOMPARE(klikniecia.size(), 1);
    QCOMPARE(panel->Widok.FRysX, x0);
    QCOMPARE(puszczenia.size(), 1); // that release went on to the main window

    // With the line tool the left press belongs to the main window, and so
    // does the right button always.
    panel->NarzedzieLinii = true;
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(210, 220));
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(230, 240));
    QCOMPARE(wcisniecia.size(), 2);
    QCOMPARE(wcisniecia[0].Pozycja, QPoint(210, 220));
    QCOMPARE(wcisniecia[0].Przycisk, Qt::LeftButton);
    QCOMPARE(wcisniecia[1].Przycisk, Qt::RightButton);
    QVERIFY(!panel->FLewyWcisniety);
}

// ---- Animation ----

void TstPanelRysunku::poslizgDoPola()
{
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    TWidok &v = panel->Widok;
    TDokument &d = Dokument();
    auto ustawPole = [&](double ulamekKarty) {
        // The field at that fraction of the card width from its left edge,
        // at the card's middle height.
        d.PozX[3] = (ulamekKarty * 782 + 12 - v.FRysX) / v.FRysW;
        d.PozY[3] = (288.0 + 12 - v.FRysY) / v.FRysH;
    };

    // Not zoomed: no glide.
    ustawPole(0.10);
    panel->PokazPoleWWidoku(3, true);
    QVERIFY(!panel->Animuje());

    panel->ZmienZoom(3, 400, 300);
    ustawPole(0.20);
    panel->PokazPoleWWidoku(3, false);
    QVERIFY(!panel->Animuje());
    ustawPole(0.10);
    panel->PokazPoleWWidoku(3, false);
    QVERIFY(panel->Animuje());
    QVERIFY(panel->FTimerPrzesuwu->isActive());
    QCOMPARE(panel->FTimerPrzesuwu->interval(), 15);
    const int start = v.FRysX;
    const int cel = 12 + 391 - Zaokr(v.FRysW * d.PozX[3]);
    QCOMPARE(v.FAnimCelX, cel);

    FCzas += 150; // half-way: ease-out 1 - 0.5^3
    panel->TimerPrzesuwuTimer();
    QCOMPARE(v.FRysX, start + Zaokr((cel - start) * 0.875));
    QVERIFY(panel->Animuje());
    FCzas += 150;
    const int renderow = FRendery;
    panel->TimerPrzesuwuTimer();
    QCOMPARE(v.FRysX, cel);
    QCOMPARE(FRendery, renderow + 1);
    QVERIFY(!panel->Animuje());
    QVERIFY(!panel->FTimerPrzesuwu->isActive());
    QVERIFY(qAbs(v.PunktX(d.PozX[3]) - 403) <= 1); // the field at the card centre
}

void TstPanelRysunku::automatycznePowiekszenie()
{
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    TWidok &v = panel->Widok;
    TDokument &d = Dokument();
    d.PozX[1] = 0.4;
    d.PozY[1] = 0.45;

    panel->AutoPowiekszenieAsync(); // no dimensions
    QVERIFY(!panel->Animuje());
    d.pozycja_max = 2;
    panel->MaPolePierwsze = [] { return false; };
    panel->AutoPowiekszenieAsync();
    QVERIFY(!panel->Animuje());
    panel->MaPolePierwsze = {};

    QSignalSpy zoom(panel.get(), &TPanelRysunku::ZoomZmieniony);
    panel->AutoPowiekszenieAsync();
    QVERIFY(panel->Animuje());
    QVERIFY(panel->FTimerPrzesuwu->isActive());
    FCzas += 349; // still waiting
    panel->TimerPrzesuwuTimer();
    QCOMPARE(panel->Zoom(), 1.0);
    FCzas += 1 + 450; // half-way: ease-in-out gives 0.5
    panel->TimerPrzesuwuTimer();
    QVERIFY(qAbs(panel->Zoom() - 1.5) < 1e-9);
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("150 %"));
    FCzas += 450;
    panel->TimerPrzesuwuTimer();
    QCOMPARE(panel->Zoom(), 2.0);
    QCOMPARE(panel->TekstZoomu(), QStringLiteral("200 %"));
    QCOMPARE(zoom.count(), 2);
    QVERIFY(!panel->Animuje());
    QVERIFY(!panel->FTimerPrzesuwu->isActive());
    // Dimension 1 ends at the card centre ((12 + 794) / 2, (12 + 588) / 2).
    QVERIFY(qAbs(v.PunktX(0.4) - 403) <= 1);
    QVERIFY(qAbs(v.PunktY(0.45) - 300) <= 1);

    // Already at 200 %: nothing.
    panel->AutoPowiekszenieAsync();
    QVERIFY(!panel->Animuje());

    // The wheel during the animation stops it where it is.
    panel->Dopasuj();
    panel->AutoPowiekszenieAsync();
    FCzas += 350 + 300;
    panel->TimerPrzesuwuTimer();
    const double wTrakcie = panel->Zoom();
    QVERIFY(wTrakcie > 1.0 && wTrakcie < 2.0);
    QVERIFY(Kolko(panel.get(), QPoint(400, 300), 120));
    QVERIFY(!panel->Animuje());
    QVERIFY(!panel->FTimerPrzesuwu->isActive());
    QVERIFY(qAbs(panel->Zoom() - wTrakcie * 1.2) < 1e-9);
}

// ---- Resizing ----

void TstPanelRysunku::odroczonePrzeskalowanie()
{
    QWidget okno;
    okno.resize(1000, 800);
    auto *panel = new TPanelRysunku(&okno);
    panel->setGeometry(0, 0, 800, 600);
    panel->PoRenderowaniu = [this] { ++FRendery; };
    okno.show();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    panel->ZmienZoom(3, 250, 200);
    panel->PrzeskalujTeraz(); // whatever the showing queued
    const TWidok &v = panel->Widok;
    const double u = WzglednyX(v, 400), w = WzglednyY(v, 300);

    FRendery = 0;
    for (int i = 1; i <= 5; ++i)
        panel->resize(800 + 30 * i, 600 + 20 * i);
    QCOMPARE(FRendery, 0);
    QVERIFY(panel->TimerSkalowania->isActive());
    QCOMPARE(panel->TimerSkalowania->interval(), 150);
    // Meanwhile the cache is stale: recomposing refuses to use it.
    panel->OdswiezObraz();
    QCOMPARE(panel->Obraz.size(), QSize(800, 600));
    QTRY_COMPARE_WITH_TIMEOUT(FRendery, 1, 2000);
    QTest::qWait(200);
    QCOMPARE(FRendery, 1);
    QCOMPARE(panel->Obraz.size(), QSize(950, 700));
    QCOMPARE(panel->FSkalowany.size(), QSize(950 - 18, 700 - 24));
    // The sheet point that was at the view centre is there again.
    QVERIFY(qAbs(v.PunktX(u) - 475) <= 1);
    QVERIFY(qAbs(v.PunktY(w) - 350) <= 1);
}

void TstPanelRysunku::zaWaskiPanel()
{
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("rysunek.pdf")), 1);
    const QImage przed = panel->Obraz;
    const int renderow = FRendery;
    panel->resize(12 + 6 + 16 + 9, 400);
    panel->PrzeskalujTeraz();
    panel->Powieksz();
    QCOMPARE(FRendery, renderow);
    QCOMPARE(panel->Obraz, przed);
    (void)panel->grab();
}

QTEST_MAIN(TstPanelRysunku)
#include "tst_panel_rysunku.moc"
