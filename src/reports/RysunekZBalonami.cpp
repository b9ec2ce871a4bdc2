/*
 * Builds the ballooned PDF from a saved project and its drawing. CzytajDane turns the project's
 * ini sections into balloons and table rows, and the drawing becomes a one-page source: a PDF as
 * it is, a JPG wrapped with its own bytes, or a decoded picture painted by Qt. Zloz copies the
 * wanted page into a new document, lays over it the balloons that PdfBalonow drew in a PDF of
 * their own, and appends the table pages. Failures travel as exceptions up to
 * ZapiszRysunekZBalonami, which turns them into a message. The target file is written last, once
 * the whole result is in memory.
 */
#include "reports/RysunekZBalonami.h"

// qpdf first: its headers must not meet Qt's keyword macros. Its smart
// pointers are std::shared_ptr (no transition warnings).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "ui/Wyglad.h"
#include "view/ObrazRysunku.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Acrobat's largest page side (200 inches).
constexpr double NAJWIEKSZY_BOK = 14400;

// Positions stay as fractions of the sheet until RysujBalony multiplies them by its size in
// points, so the same balloon fits a sheet of any format. Odnosnik has a meaning when MaOdnosnik
// is set; otherwise it stays at (0, 0), which would be a valid corner of the sheet.
struct TBalon {
    int Nr = 0;
    QPointF Pole;      // fractions of the sheet
    bool MaOdnosnik = false;
    QPointF Odnosnik;
};

// One row of the table, already formatted as text, so RysujTabele has no numbers to round and no
// project to read.
struct TWierszCechy {
    int Nr = 0;
    QString Wymaganie, Nominal, Dolna, Gorna, Uwagi;
};

struct TDaneRysunku {
    QString Tytul, Podtytul;
    std::vector<TBalon> Balony;
    std::vector<TWierszCechy> Wiersze;
};

QString Liczba(const QString &wzorzec, double x)
{
    return FormatFloat(wzorzec, x);
}

// Looks at the first character after trimming and accepts the look-alikes people type for a
// diameter sign, the Greek phi among them. The emptiness test has to come first, as t[0] needs a
// character to read.
bool JestSrednica(const QString &opis)
{
    const QString t = opis.trimmed();
    return !t.isEmpty() && QStringLiteral("ØøΦφ⌀").contains(t[0]);
}

// Collects what the drawing code needs from the project, so that nothing after it touches the ini.
// Balony and Wiersze are filled in the same loop and hold the same dimensions in the same order.
TDaneRysunku CzytajDane(const TPlikIni &ini, const QString &plikProjektu)
{
    TDaneRysunku d;
    const QString MAIN = QStringLiteral("MAIN");
    const QString nazwa = ini.CzytajTekst(MAIN, QStringLiteral("NAZWA")).trimmed();
    // A project without a name is titled after its file: "flansza.ini" gives "flansza".
    d.Tytul = nazwa.isEmpty() ? QFileInfo(plikProjektu).completeBaseName() : nazwa;
    QStringList pod;
    const QString nrCzesci = ini.CzytajTekst(MAIN, QStringLiteral("NR_CZESCI")).trimmed();
    const QString nrRysunku = ini.CzytajTekst(MAIN, QStringLiteral("NR_RYSUNKU")).trimmed();
    const QString rewizja = ini.CzytajTekst(MAIN, QStringLiteral("REWIZJA")).trimmed();
    // Empty fields are left out of the list before joining, so the subtitle has no label without a
    // value and no stray gap.
    if (!nrCzesci.isEmpty())
        pod << QStringLiteral("Nr części: %1").arg(nrCzesci);
    if (!nrRysunku.isEmpty())
        pod << QStringLiteral("Nr rysunku: %1").arg(nrRysunku);
    if (!rewizja.isEmpty())
        pod << QStringLiteral("Rewizja: %1").arg(rewizja);
    d.Podtytul = pod.join(QStringLiteral("    "));
    int n = 0;
    // Dimensions are numbered from 1 without gaps: counting stops at the first missing section, so
    // with sections 1, 2 and 4 the result is 2. LIMIT_WYMIAROW bounds the count.
    while (n < LIMIT_WYMIAROW && WymiarIstnieje(ini, n + 1))
        ++n;
    // The positions as the view places the fields (a missing one on the default grid).
    auto pozycje = std::make_unique<TDokument>();
    // The positions go into a TDokument made for this call, not into the shared one of the window,
    // so an export running in the background leaves the open project's state alone.
    for (int nr = 1; nr <= n; ++nr) {
        WczytajPozycje(*pozycje, ini, nr);
        TBalon b;
        b.Nr = nr;
        b.Pole = QPointF(pozycje->PozX[nr], pozycje->PozY[nr]);
        double x = 0, y = 0;
        // A dimension without a readable callout still gets its balloon, just without a leader.
        if (CzytajOdnosnik(ini, nr, x, y)) {
            b.MaOdnosnik = true;
            b.Odnosnik = QPointF(x, y);
        }
        d.Balony.push_back(b);
        const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(ini, nr);
        TWierszCechy w;
        w.Nr = nr;
        w.Wymaganie = TekstWymagania(ini, nr);
        // Three fixed decimals in the nominal and both limits keep the digits aligned in the
        // right-aligned columns; TekstWymagania writes its nominal with trailing zeros dropped
        // instead.
        w.Nominal = Liczba(QStringLiteral("0.000"), t.Nominal);
        w.Dolna = Liczba(QStringLiteral("0.000"), DolnaGranica(t.Nominal, t.TolMinus));
        w.Gorna = Liczba(QStringLiteral("0.000"), GornaGranica(t.Nominal, t.TolPlus));
        if (pozycje->Obliczany[nr])
            w.Uwagi = QStringLiteral("obliczany");
        d.Wiersze.push_back(w);
    }
    return d;
}

// ---- The page of balloons and the table, drawn by Qt ----

void RysujBalony(QPainter &p, const QSizeF &arkusz, const std::vector<TBalon> &balony)
{
    // Balloons grow with the sheet, as lettering does on larger formats.
    const double srednica = std::clamp(std::min(arkusz.width(), arkusz.height()) * 0.012, 12.0, 36.0);
    // The diameter is 1.2% of the shorter side, held between 12 and 36 points: A4 (595 points)
    // would give 7.1 and gets 12, A1 (1684 points) gets about 20.
    const double r = srednica / 2;
    p.setRenderHint(QPainter::Antialiasing);
    const QPen linia(W_AKCENT, std::max(0.6, srednica / 22), Qt::SolidLine, Qt::RoundCap);
    // Leaders go first, in a pass of their own, so that a balloon drawn later covers any line
    // crossing it and its number stays readable.
    for (const TBalon &b : balony) {
        if (!b.MaOdnosnik)
            continue;
        const QPointF c(b.Pole.x() * arkusz.width(), b.Pole.y() * arkusz.height());
        const QPointF k(b.Odnosnik.x() * arkusz.width(), b.Odnosnik.y() * arkusz.height());
        const QPointF v = k - c;
        const double dl = std::hypot(v.x(), v.y());
        // With a 12-point balloon the leader is dropped below 7.8 points. The test also keeps dl
        // well above zero for the division that follows.
        if (dl < r * 1.3)
            continue; // the callout is under the balloon
        p.setPen(linia);
        // Starts the line on the balloon's rim, not at its centre: v scaled by r / dl is a step of
        // exactly one radius towards the callout.
        p.drawLine(c + v * (r / dl), k);
        p.setPen(Qt::NoPen);
        p.setBrush(W_AKCENT);
        p.drawEllipse(k, srednica / 8, srednica / 8);
    }
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    for (const TBalon &b : balony) {
        const QPointF c(b.Pole.x() * arkusz.width(), b.Pole.y() * arkusz.height());
        p.setPen(QPen(Qt::white, std::max(0.5, srednica / 24)));
        p.setBrush(W_AKCENT);
        p.drawEllipse(c, r, r);
        const QString t = QString::number(b.Nr);
        // Numbers of three digits or more take a smaller font to stay inside the circle. The
        // writer runs at 72 dpi, so a point of the font equals a unit of the sheet.
        f.setPointSizeF(srednica * (t.size() <= 2 ? 0.55 : 0.42));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(c.x() - r, c.y() - r, srednica, srednica), Qt::AlignCenter, t);
    }
}

// The table of characteristics on A4 pages of its own, its header on each.
void RysujTabele(QPdfWriter &w, QPainter &p, const TDaneRysunku &d)
{
    const QPageSize a4(QPageSize::A4);
    // A layout set on the writer takes effect with the next newPage, so the balloon page already
    // drawn keeps its own size.
    w.setPageLayout(QPageLayout(a4, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    const QSizeF strona = a4.size(QPageSize::Point);
    const double M = 40, wiersz = 16, gora = M + 44;
    // Rows that fit under the column header: on A4, 842 points high, (842 - 84 - 16 - 40) / 16
    // gives 43. The lower bound of 1 keeps the division in the next line valid.
    const int naStrone = std::max(1, int((strona.height() - gora - wiersz - M) / wiersz));
    // Rounds up: 43 rows take one page and 44 take two. An empty list still gives one page with
    // the header.
    const int stron = std::max(1, int((d.Wiersze.size() + naStrone - 1) / naStrone));
    const QStringList naglowki = {QStringLiteral("Nr"), QStringLiteral("Wymaganie"), QStringLiteral("Nominał"),
                                  QStringLiteral("Granica dolna"), QStringLiteral("Granica górna"),
                                  QStringLiteral("Uwagi")};
    const double szer = strona.width() - 2 * M;
    // The requirement column takes what the fixed ones leave, so the widths add up to szer: on A4
    // 32 + 195 + 4 * 72 = 515.
    const std::vector<double> kolumny = {32, szer - 32 - 4 * 72, 72, 72, 72, 72};
    QFont zwykla(QStringLiteral("Arial"));
    zwykla.setPointSizeF(9);
    QFont gruba = zwykla;
    gruba.setBold(true);
    QFont tytul = gruba;
    tytul.setPointSizeF(13);
    // Draws one row of cells, used for the header and the data alike. It measures with the
    // painter's current font, so the font has to be set before the call or the text would be
    // shortened at the wrong place.
    auto komorki = [&](double y, const QStringList &t) {
        double x = M;
        const QFontMetricsF fm(p.font());
        for (int k = 0; k < int(kolumny.size()); ++k) {
            const QRectF r(x + 3, y, kolumny[k] - 6, wiersz);
            // Text columns, the requirement and the remarks, go to the left; the number columns go
            // to the right so their decimals line up.
            const Qt::Alignment a = k == 1 || k == 5 ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(r, a | Qt::AlignVCenter, fm.elidedText(t.value(k), Qt::ElideRight, r.width()));
            x += kolumny[k];
        }
    };
    for (int s = 0; s < stron; ++s) {
        // Called before the first table page too, because the painter is still on the sheet of
        // balloons at that moment.
        w.newPage();
        p.setPen(Qt::black);
        p.setFont(tytul);
        p.drawText(QRectF(M, M, szer, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Wykaz charakterystyk: %1").arg(d.Tytul));
        p.setFont(zwykla);
        p.drawText(QRectF(M, M + 20, szer, 16), Qt::AlignLeft | Qt::AlignVCenter, d.Podtytul);
        p.drawText(QRectF(M, M + 20, szer, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Strona %1 z %2").arg(s + 1).arg(stron));
        p.fillRect(QRectF(M, gora, szer, wiersz), QColor(0xE8, 0xE8, 0xE8));
        p.setFont(gruba);
        komorki(gora, naglowki);
        p.setFont(zwykla);
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0.5));
        p.drawLine(QPointF(M, gora + wiersz), QPointF(M + szer, gora + wiersz));
        // Half-open range of this page's rows: with 43 to a page and 50 rows, the second page
        // draws indexes 43 to 49.
        const int od = s * naStrone, doW = std::min(int(d.Wiersze.size()), od + naStrone);
        for (int i = od; i < doW; ++i) {
            const TWierszCechy &c = d.Wiersze[i];
            // The added 1 skips the header's row, so the first data row of a page starts right
            // below it.
            const double y = gora + wiersz * (i - od + 1);
            p.setPen(Qt::black);
            komorki(y, {QString::number(c.Nr), c.Wymaganie, c.Nominal, c.Dolna, c.Gorna, c.Uwagi});
            p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0.5));
            p.drawLine(QPointF(M, y + wiersz), QPointF(M + szer, y + wiersz));
        }
    }
}

// Page 1: the balloons on a transparent sheet of `arkusz` points (over
// `podklad` when given); then the table pages.
QByteArray PdfBalonow(const QSizeF &arkusz, const TDaneRysunku &d, bool zTabela, const QImage &podklad = QImage())
{
    QByteArray wynik;
    QBuffer bufor(&wynik);
    bufor.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&bufor);
        w.setCreator(QStringLiteral("MERVO"));
        // At 72 dpi one painter unit is one PDF point, which lets RysujBalony and RysujTabele work
        // directly in points.
        w.setResolution(72);
        // ExactMatch stops Qt from replacing a size close to a standard format with that format;
        // the balloon page must have the drawing's exact proportions to lie over it without a
        // shift.
        w.setPageLayout(QPageLayout(QPageSize(arkusz, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&w);
        if (!podklad.isNull()) {
            // Asks the PDF engine to store the picture losslessly; otherwise it may compress it as
            // JPEG and blur fine lines of the drawing.
            p.setRenderHint(QPainter::LosslessImageRendering);
            p.drawImage(QRectF(QPointF(0, 0), arkusz), podklad);
        }
        RysujBalony(p, arkusz, d.Balony);
        if (zTabela)
            RysujTabele(w, p, d);
        // Ending the painter finishes the PDF, and the closing brace then destroys the writer
        // while its buffer still exists. The bytes in `wynik` are complete after that.
        p.end();
    }
    return wynik;
}

// ---- The original page ----

// A JPG's frame: size, components, and the density of its JFIF header (0 unknown).
struct TRamkaJpg {
    int Szerokosc = 0, Wysokosc = 0, Skladowe = 0, Bity = 0;
    double Dpi = 0;
};

// Walks the JPG's segments up to the frame header; returning false from the callback ends the
// walk. True means a frame with a non-zero width and height was found. The density stays 0 when no
// JFIF header came before the frame.
bool CzytajRamkeJpg(const QByteArray &dane, TRamkaJpg &r)
{
    const auto *d = reinterpret_cast<const uchar *>(dane.constData());
    bool ramka = false;
    SegmentyJpg(dane, [&](uchar m, qsizetype p, int dl) {
        // `dl` counts its own two length bytes and `p` points past them, so the segment's data
        // ends at p + dl - 2. The check keeps the reads below inside the array.
        if (dl < 2 || p + dl - 2 > dane.size())
            return false;
        // Five bytes are compared, the closing zero of "JFIF" included. Two version bytes follow,
        // which puts the unit at p + 7 and the big-endian density at p + 8.
        if (m == 0xE0 && dl >= 14 && std::equal(d + p, d + p + 5, "JFIF")) {
            const int jednostki = d[p + 7];
            const int gestosc = (d[p + 8] << 8) | d[p + 9];
            // Unit 1 is dots per inch and 2 is dots per centimetre: 118 per centimetre becomes
            // 299.72 dpi. Any other unit gives just a pixel ratio, so the density counts as
            // unknown.
            r.Dpi = jednostki == 1 ? gestosc : jednostki == 2 ? gestosc * 2.54 : 0;
        } else if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (dl >= 8) {
                r.Bity = d[p];
                r.Wysokosc = (d[p + 1] << 8) | d[p + 2];
                r.Szerokosc = (d[p + 3] << 8) | d[p + 4];
                r.Skladowe = d[p + 5];
                ramka = r.Szerokosc > 0 && r.Wysokosc > 0;
            }
            return false;
        }
        return true;
    });
    return ramka;
}

// The sheet's size in points for a picture: 2480 x 3508 pixels at 300 dpi give 595.2 x 841.92, an
// A4 page.
QSizeF ArkuszObrazu(int szerokosc, int wysokosc, double dpi)
{
    // Written as a negation so that NaN takes this branch as well as zero and densities too low to
    // be real.
    if (!(dpi >= 10))
        dpi = 72; // one pixel a point, as PDF counts
    QSizeF s(szerokosc * 72.0 / dpi, wysokosc * 72.0 / dpi);
    const double bok = std::max(s.width(), s.height());
    // Both sides shrink by the same factor, so proportions hold: a side of 20000 points is scaled
    // by 0.72 to 14400.
    if (bok > NAJWIEKSZY_BOK)
        s *= NAJWIEKSZY_BOK / bok;
    return s;
}

// A one-page PDF holding the JPG's own data (DCT, not decoded and coded
// again), or false when the picture needs decoding first (EXIF turn, CMYK).
bool StronaZJpg(const QByteArray &dane, QPDF &pdf)
{
    TRamkaJpg r;
    // Every reason to return false is checked before `pdf` is touched, here and in the block
    // below, since the caller then loads another source into the same object.
    if (!CzytajRamkeJpg(dane, r) || r.Bity != 8 || (r.Skladowe != 1 && r.Skladowe != 3) || !JpgKompletny(dane)
        || !JpgMiesciObraz(dane))
        return false;
    {
        QBuffer b;
        b.setData(dane);
        b.open(QIODevice::ReadOnly);
        QImageReader czytnik(&b, "jpeg");
        // A PDF viewer ignores the EXIF orientation inside an embedded JPG, so a turned picture
        // would lie on its side; it goes through Qt's decoding instead.
        if (czytnik.transformation() != QImageIOHandler::TransformationNone)
            return false;
        // Damaged data shows in a decode at an eighth of the size (cheap:
        // libjpeg scales while it decodes); the full read then says why.
        czytnik.setScaledSize(QSize(std::max(1, r.Szerokosc / 8), std::max(1, r.Wysokosc / 8)));
        if (czytnik.read().isNull())
            return false;
    }
    const QSizeF s = ArkuszObrazu(r.Szerokosc, r.Wysokosc, r.Dpi);
    pdf.emptyPDF();
    QPDFObjectHandle obraz = pdf.newStream();
    QPDFObjectHandle slownik = obraz.getDict();
    slownik.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    slownik.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    slownik.replaceKey("/Width", QPDFObjectHandle::newInteger(r.Szerokosc));
    slownik.replaceKey("/Height", QPDFObjectHandle::newInteger(r.Wysokosc));
    slownik.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    slownik.replaceKey("/ColorSpace", QPDFObjectHandle::newName(r.Skladowe == 1 ? "/DeviceGray" : "/DeviceRGB"));
    obraz.replaceStreamData(std::string(dane.constData(), size_t(dane.size())), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    // Fixed notation with a point as separator, independent of the locale: PDF syntax knows
    // neither a decimal comma nor an exponent.
    const std::string w = QString::number(s.width(), 'f', 4).toStdString();
    const std::string h = QString::number(s.height(), 'f', 4).toStdString();
    QPDFObjectHandle strona = QPDFObjectHandle::newDictionary();
    strona.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    strona.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, s.width(), s.height())));
    QPDFObjectHandle xobject = QPDFObjectHandle::newDictionary();
    xobject.replaceKey("/Im0", obraz);
    QPDFObjectHandle zasoby = QPDFObjectHandle::newDictionary();
    zasoby.replaceKey("/XObject", xobject);
    strona.replaceKey("/Resources", zasoby);
    // An image is drawn into a unit square, so the matrix scales it to the width and height of the
    // page. /Im0 must match the name put into the resources above.
    strona.replaceKey("/Contents", pdf.newStream("q " + w + " 0 0 " + h + " 0 0 cm /Im0 Do Q\n"));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(strona)), false);
    return true;
}

// Counts the q the page's drawing leaves open: a Q of ours must close them
// before the balloons, or their state (a scale, a shift) would move them.
class TOtwarteQ : public QPDFObjectHandle::TokenFilter {
public:
    int Otwarte = 0;
    void handleToken(QPDFTokenizer::Token const &t) override
    {
        // A Q without a matching q is ignored instead of driving the count below zero, where it
        // would hide a later q that does stay open. Tokens are just counted, not passed on, so the
        // page's contents do not change.
        if (t.isWord("q"))
            ++Otwarte;
        else if (t.isWord("Q") && Otwarte > 0)
            --Otwarte;
    }
};

// Thrown with a message ready for the user. It does not derive from std::exception, so it needs
// the catch of its own in ZapiszRysunekZBalonami.
struct TBladRysunku {
    QString Opis;
};

QString BladPdf(const QString &nazwa)
{
    return QStringLiteral("Nie można odczytać rysunku „%1” jako pliku PDF.").arg(nazwa);
}

// The ballooned document: `zrodlo`'s page `strona` (from 0, a missing one
// gives page 1 as the view shows it) with the balloons laid over it, then
// the table pages.
QByteArray Zloz(QPDF &zrodlo, int strona, const QString &nazwa, const TDaneRysunku &d, bool zTabela)
{
    std::vector<QPDFPageObjectHelper> strony = QPDFPageDocumentHelper(zrodlo).getAllPages();
    if (strony.empty())
        throw TBladRysunku{BladPdf(nazwa)};
    if (strona < 0 || strona >= int(strony.size()))
        strona = 0;
    QPDF wynik;
    wynik.emptyPDF();
    wynik.setSuppressWarnings(true);
    // The page alone, with what it inherits from its page tree.
    QPDFPageDocumentHelper(wynik).addPage(strony[size_t(strona)], false);
    QPDFPageObjectHelper cel = QPDFPageDocumentHelper(wynik).getAllPages().front();
    const QPDFObjectHandle::Rectangle b = cel.getCropBox().getArrayAsRectangle();
    // A PDF rectangle may name any two opposite corners, so they are put in order first; otherwise
    // a valid page could show a negative width and be refused below.
    const QPDFObjectHandle::Rectangle ramka(std::min(b.llx, b.urx), std::min(b.lly, b.ury), std::max(b.llx, b.urx),
                                            std::max(b.lly, b.ury));
    QSizeF arkusz(ramka.urx - ramka.llx, ramka.ury - ramka.lly);
    if (!(arkusz.width() > 0) || !(arkusz.height() > 0))
        throw TBladRysunku{QStringLiteral("Strona %1 rysunku „%2” ma zerowy rozmiar.").arg(strona + 1).arg(nazwa)};
    QPDFObjectHandle obrot = cel.getAttribute("/Rotate", false);
    // Brings the angle into 0 to 359, negative ones too: -90 becomes 270 and 450 becomes 90. A
    // missing or non-integer /Rotate counts as 0.
    const int kat = obrot.isInteger() ? ((obrot.getIntValueAsInt() % 360) + 360) % 360 : 0;
    // Balloon fractions refer to the sheet as it is seen: a page of 595 x 842 turned by 90 degrees
    // is seen as 842 x 595, and the balloons are drawn on that size.
    if (kat == 90 || kat == 270)
        arkusz.transpose();

    const QByteArray balony = PdfBalonow(arkusz, d, zTabela);
    QPDF pdfBalonow;
    pdfBalonow.setSuppressWarnings(true);
    pdfBalonow.processMemoryFile("balony", balony.constData(), size_t(balony.size()));
    std::vector<QPDFPageObjectHelper> stronyBalonow = QPDFPageDocumentHelper(pdfBalonow).getAllPages();
    // The first page of the balloon PDF becomes a form, a drawing that can be placed on another
    // page. An object belongs to one QPDF, so it has to be copied into `wynik` before it is used
    // there.
    QPDFObjectHandle forma = wynik.copyForeignObject(stronyBalonow.front().getFormXObjectForPage());

    QPDFObjectHandle strona0 = cel.getObjectHandle();
    if (!strona0.getKey("/Resources").isDictionary())
        strona0.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    QPDFObjectHandle zasoby = strona0.getKey("/Resources");
    if (!zasoby.getKey("/XObject").isDictionary())
        zasoby.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int przyrostek = 0;
    // Picks a name the page's resources do not use yet; a fixed one could replace a picture of the
    // drawing.
    const std::string nazwaFormy = zasoby.getUniqueResourceName("/MervoBalony", przyrostek);
    zasoby.getKey("/XObject").replaceKey(nazwaFormy, forma);
    // Upright as the sheet is seen, whatever the page's /Rotate; the page's
    // own drawing is closed in q/Q so its state cannot shift the balloons.
    const std::string umiesc = cel.placeFormXObject(forma, nazwaFormy, ramka, true, true, true);
    // The count must be taken before our own q is added, or that one would be counted as left open
    // by the page.
    TOtwarteQ otwarte;
    cel.filterContents(&otwarte);
    cel.addPageContents(wynik.newStream("q\n"), true);
    std::string zamknij = "\n";
    // Runs once more than the count, for the q put in front: a page leaving two open gets three Q,
    // and the balloons start from the page's initial state.
    for (int i = 0; i <= otwarte.Otwarte; ++i)
        zamknij += "Q\n";
    cel.addPageContents(wynik.newStream(zamknij + umiesc), false);
    // Page 0 was used as the overlay, so the copying of table pages starts from 1.
    for (size_t i = 1; i < stronyBalonow.size(); ++i)
        QPDFPageDocumentHelper(wynik).addPage(stronyBalonow[i], false);

    QPDFWriter w(wynik);
    w.setOutputMemory();
    // Streams go out as they came: no decoding and coding again of a heavy page.
    w.setDecodeLevel(qpdf_dl_none);
    // The result holds parts of both documents, so its version is at least the higher of the two.
    w.setMinimumPDFVersion(std::max(zrodlo.getPDFVersion(), pdfBalonow.getPDFVersion()));
    w.write();
    std::shared_ptr<Buffer> bufor = w.getBufferSharedPointer();
    // Makes a copy of the bytes, because the writer's buffer is released when this function ends.
    return QByteArray(reinterpret_cast<const char *>(bufor->getBuffer()), qsizetype(bufor->getSize()));
}

} // namespace

QString TekstOdnosnika(double x, double y)
{
    return LiczbaDoIni(x) + QLatin1Char(';') + LiczbaDoIni(y);
}

// Needs exactly two finite numbers; on false x and y keep the values the caller gave them. NaN and
// infinity are refused before clamping, as clamp would let NaN through. Values off the sheet move
// to its edge: 1.2 becomes 1.
bool CzytajOdnosnik(const TPlikIni &ini, int nr, double &x, double &y)
{
    const QStringList t = ini.CzytajTekst(QString::number(nr), KLUCZ_ODNOSNIKA).split(QLatin1Char(';'));
    double a = 0, b = 0;
    if (t.size() != 2 || !ProbujTekstNaLiczbe(t[0].trimmed(), a) || !ProbujTekstNaLiczbe(t[1].trimmed(), b)
        || !std::isfinite(a) || !std::isfinite(b))
        return false;
    x = std::clamp(a, 0.0, 1.0);
    y = std::clamp(b, 0.0, 1.0);
    return true;
}

QString TekstWymagania(const TPlikIni &ini, int nr)
{
    const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(ini, nr);
    QString w = JestSrednica(ini.CzytajTekst(QString::number(nr), QStringLiteral("OPIS"))) ? QStringLiteral("Ø")
                                                                                             : QString();
    w += Liczba(QStringLiteral("0.###"), t.Nominal);
    // Deviations are compared with a small tolerance, as values read from text and computed may
    // differ in the last bits.
    const bool zero = std::fabs(t.TolMinus) < 1e-12 && std::fabs(t.TolPlus) < 1e-12;
    switch (t.Zrodlo) {
    case TZrodloTolerancji::Pasowanie:
        w += QLatin1Char(' ') + t.Kod;
        break;
    case TZrodloTolerancji::KlasaOgolna:
        w += QStringLiteral(" ISO 2768-") + t.Kod;
        break;
    case TZrodloTolerancji::Wpisana:
        // A typed tolerance of zero on both sides means the drawing states none: just the nominal
        // is returned, without limits that would both repeat it.
        if (zero)
            return w;
        // TolMinus is measured downwards, so equal values mean a symmetric tolerance: 0.1 and 0.1
        // are written once, after ±.
        if (std::fabs(t.TolMinus - t.TolPlus) < 1e-12)
            w += QStringLiteral(" ±") + Liczba(QStringLiteral("0.00#"), t.TolPlus);
        else {
            // A zero deviation is written "0", without a sign, as drawings do.
            auto odchylka = [](double x, const QString &t) { return std::fabs(x) < 1e-12 ? QStringLiteral("0") : t; };
            w += QLatin1Char(' ') + odchylka(t.TolPlus, TekstTolerancjiGornej(QStringLiteral("0.00#"), t.TolPlus))
                 + QLatin1Char('/') + odchylka(t.TolMinus, TekstTolerancjiDolnej(QStringLiteral("0.00#"), t.TolMinus));
        }
        break;
    }
    return w + QStringLiteral(" (%1–%2)").arg(Liczba(QStringLiteral("0.000"), DolnaGranica(t.Nominal, t.TolMinus)),
                                               Liczba(QStringLiteral("0.000"), GornaGranica(t.Nominal, t.TolPlus)));
}

// Works from the files on disk, not from the open document, so the window can run it in the
// background. `Blad` may be null; it is set on failure and left alone on success.
bool ZapiszRysunekZBalonami(const QString &PlikProjektu, const QString &PlikPdf, bool ZTabela, QString *Blad)
{
    auto blad = [&](const QString &t) {
        if (Blad)
            *Blad = t;
        return false;
    };
    // Pages are drawn with Qt's fonts: a process without a GUI application would abort.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return blad(QStringLiteral("Rysunek z balonami powstaje tylko w programie z grafiką (QGuiApplication)."));
    const QFileInfo projekt(PlikProjektu);
    QFile plikProjektu(projekt.absoluteFilePath());
    // Opened just to learn whether it can be read, so that a locked or missing project gets its
    // own message before any parsing.
    if (!projekt.isFile() || !plikProjektu.open(QIODevice::ReadOnly))
        return blad(QStringLiteral("Nie można odczytać pliku projektu: %1").arg(PlikProjektu));
    plikProjektu.close();
    const TPlikIni ini(projekt.absoluteFilePath());
    int strona = 1;
    const QString rysunek = ZnajdzRysunekProjektu(projekt.absoluteFilePath(), strona);
    if (rysunek.isEmpty())
        return blad(QStringLiteral("Nie znaleziono rysunku projektu „%1”.").arg(projekt.fileName()));
    const QString nazwa = QFileInfo(rysunek).fileName();
    QFile f(rysunek);
    if (!f.open(QIODevice::ReadOnly))
        return blad(QStringLiteral("Nie można odczytać rysunku „%1”.").arg(nazwa));
    const QByteArray dane = f.readAll();
    f.close();
    const TDaneRysunku d = CzytajDane(ini, projekt.absoluteFilePath());

    QByteArray pdf;
    try {
        QPDF zrodlo;
        zrodlo.setSuppressWarnings(true);
        QByteArray obrazJakoPdf; // a picture decoded first, its page by Qt
        if (rysunek.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            // The PDF signature may stand behind some leading bytes, so it is looked for in the
            // first 1024.
            if (!dane.startsWith("%PDF") && !dane.left(1024).contains("%PDF"))
                return blad(BladPdf(nazwa));
            zrodlo.processMemoryFile("rysunek", dane.constData(), size_t(dane.size()));
        } else if (!StronaZJpg(dane, zrodlo)) {
            const QImage obraz = WczytajObrazRysunku(rysunek);
            // Qt keeps the density in dots per metre: 11811 * 0.0254 gives 300 dpi. The empty
            // TDaneRysunku makes a page with the picture alone; Zloz adds the balloons. qpdf reads
            // this buffer in place, so obrazJakoPdf is declared outside the branch to live until
            // Zloz returns.
            obrazJakoPdf = PdfBalonow(ArkuszObrazu(obraz.width(), obraz.height(), obraz.dotsPerMeterX() * 0.0254),
                                      TDaneRysunku(), false, obraz);
            zrodlo.processMemoryFile("obraz", obrazJakoPdf.constData(), size_t(obrazJakoPdf.size()));
        }
        // The project counts pages from 1 and Zloz from 0.
        pdf = Zloz(zrodlo, strona - 1, nazwa, d, ZTabela);
    } catch (const TBladRysunku &e) {
        return blad(e.Opis);
    } catch (const EBladMervo &e) {
        return blad(e.Komunikat);
    } catch (const QPDFExc &e) {
        // QPDFExc derives from std::exception, so its handler has to stand before the general one
        // or a password-protected file would lose its own message.
        if (e.getErrorCode() == qpdf_e_password)
            return blad(QStringLiteral("Rysunek „%1” jest chroniony hasłem.").arg(nazwa));
        return blad(BladPdf(nazwa));
    } catch (const std::exception &) {
        const bool zPdf = rysunek.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        return blad(zPdf ? BladPdf(nazwa) : QStringLiteral("Nie można odczytać rysunku „%1”.").arg(nazwa));
    }
    QString powod;
    if (!ZapiszZPonowieniami(PlikPdf, pdf, &powod))
        return blad(KomunikatBleduZapisu(PlikPdf, powod));
    return true;
}
