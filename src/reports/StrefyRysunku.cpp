/*
 * Turns a point of the drawing into a zone label such as "D5", using a grid taken from the sheet's
 * size or from the project's own setting. RozmiarArkuszaProjektu reads the drawing's size in mm,
 * SiatkaProjektu chooses the grid for it, and StrefaPunktu combines both with the frame from
 * RamkaArkusza. Failures travel as empty values: an unreadable drawing gives an empty size, and an
 * empty size or grid gives an empty label. Nothing is cached, so each call reads the project and
 * the drawing again.
 */
#include "reports/StrefyRysunku.h"

// qpdf first: its headers must not meet Qt's keyword macros.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

struct TFormat {
    const char *Nazwa;
    double Dluzszy, Krotszy; // mm
    int PolaDluzszego, PolaKrotszego;
};
const TFormat FORMATY[] = {
    {"A0", 1189, 841, 24, 16}, {"A1", 841, 594, 16, 12}, {"A2", 594, 420, 12, 8},
    {"A3", 420, 297, 8, 6},    {"A4", 297, 210, 6, 4},
};
constexpr double POLE_MM = 50;

// Compares the longer side with the longer and the shorter with the shorter, so orientation does
// not matter. The 3 % bands of neighbouring formats do not overlap, so at most one entry can
// match. For A3 the longer side may be off by 12.6 mm.
const TFormat *Format(const QSizeF &mm)
{
    const double d = std::max(mm.width(), mm.height()), k = std::min(mm.width(), mm.height());
    for (const TFormat &f : FORMATY)
        if (std::fabs(d - f.Dluzszy) <= 0.03 * f.Dluzszy && std::fabs(k - f.Krotszy) <= 0.03 * f.Krotszy)
            return &f;
    return nullptr;
}

// The field of a coordinate along one side (0-based). `od`..`do_`: the
// frame; `os`: the sheet's axis.
int Pole(double v, double od, double do_, double os, int n, bool rowno)
{
    // A single field covers the whole side, so no division is needed.
    if (n <= 1)
        return 0;
    // Pulling the coordinate into the frame first puts a point in the margin into the nearest edge
    // field.
    v = std::clamp(v, od, do_);
    int i;
    if (rowno)
        i = int(std::floor((v - od) / ((do_ - od) / n)));
    else
        i = n / 2 + int(std::floor((v - os) / POLE_MM));
    return std::clamp(i, 0, n - 1);
}

} // namespace

QString FormatArkusza(const QSizeF &mm)
{
    const TFormat *f = Format(mm);
    return f ? QString::fromLatin1(f->Nazwa) : QString();
}

TSiatkaStref SiatkaNormowa(const QSizeF &mm)
{
    TSiatkaStref s;
    if (mm.width() <= 0 || mm.height() <= 0)
        return s;
    const bool poziomo = mm.width() >= mm.height();
    if (const TFormat *f = Format(mm)) {
        s.Kolumny = poziomo ? f->PolaDluzszego : f->PolaKrotszego;
        s.Wiersze = poziomo ? f->PolaKrotszego : f->PolaDluzszego;
        return s;
    }
    // Whole fields from the axis to the frame on each side, the rest joined.
    const QRectF r = RamkaArkusza(mm);
    // Counting half the frame and doubling keeps the number even, so the axis falls on a field
    // boundary, as Pole expects with n / 2. A 500 × 300 mm sheet has a 470 × 280 mm frame: 4.7
    // rounds to 5 and 2.8 to 3, giving 10 × 6.
    s.Kolumny = std::max(2, 2 * int(std::lround(r.width() / 2 / POLE_MM)));
    s.Wiersze = std::max(2, 2 * int(std::lround(r.height() / 2 / POLE_MM)));
    return s;
}

TSiatkaStref CzytajSiatke(const QString &tekst)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,3})\\s*[xX×*]\\s*(\\d{1,3})\\s*$"));
    TSiatkaStref s;
    const QRegularExpressionMatch m = re.match(tekst);
    if (!m.hasMatch())
        return s;
    // Columns come first. Three digits at most cannot overflow an int, and 0 or anything above 50
    // leaves the grid empty.
    const int k = m.captured(1).toInt(), w = m.captured(2).toInt();
    if (k < 1 || w < 1 || k > 50 || w > 50)
        return s;
    s.Kolumny = k;
    s.Wiersze = w;
    s.Wlasna = true;
    return s;
}

QString TekstSiatki(const TSiatkaStref &s)
{
    // CzytajSiatke reads this form back, though always as the project's own grid.
    return s.Pusta() ? QString() : QStringLiteral("%1x%2").arg(s.Kolumny).arg(s.Wiersze);
}

QRectF RamkaArkusza(const QSizeF &mm)
{
    // 30 is the left and right margins together, 20 the top and bottom. A sheet smaller than its
    // margins gets a zero side, not a negative one, so the far edge never precedes the near one
    // and Pole can clamp between them.
    return QRectF(20, 10, std::max(0.0, mm.width() - 30), std::max(0.0, mm.height() - 20));
}

QString LiteraWiersza(int wiersz)
{
    static const QString LITERY = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    const int n = int(LITERY.size());
    if (wiersz < 0)
        return QString();
    if (wiersz < n)
        return QString(LITERY[wiersz]);
    // Index 23 is Z; 24 gives 24 / 24 - 1 = 0 and remainder 0, so AA, and 49 gives BB. The - 1 is
    // needed because the leading letter has no zero digit.
    return LiteraWiersza(wiersz / n - 1) + LITERY[wiersz % n];
}

QString StrefaPunktu(double x, double y, const QSizeF &mm, const TSiatkaStref &siatka)
{
    if (mm.width() <= 0 || mm.height() <= 0 || siatka.Pusta() || !std::isfinite(x) || !std::isfinite(y))
        return QString();
    const QRectF r = RamkaArkusza(mm);
    // The fraction is scaled by the whole sheet, not by the frame. On a 420 × 297 sheet the point
    // 0.5, 0.5 lies at 210, 148.5 and is in "D5" of the standard 8 × 6 grid; the project's own
    // "8x6" has 48.75 mm columns and puts it in column 4.
    const int k = Pole(x * mm.width(), r.left(), r.right(), mm.width() / 2, siatka.Kolumny, siatka.Wlasna);
    const int w = Pole(y * mm.height(), r.top(), r.bottom(), mm.height() / 2, siatka.Wiersze, siatka.Wlasna);
    return LiteraWiersza(w) + QString::number(k + 1);
}

QSizeF RozmiarArkuszaProjektu(const QString &PlikProjektu, const TPlikIni &ini)
{
    const QString MAIN = QStringLiteral("MAIN");
    const QString rysunek
        = ZnajdzRysunek(PlikProjektu, ini.CzytajTekst(MAIN, QStringLiteral("RYSUNEK")).trimmed());
    if (rysunek.isEmpty())
        return {};
    if (rysunek.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // The page as it is seen: its crop box, turned by its /Rotate.
        QFile f(rysunek);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // QPDF reads from this buffer without copying it, so the buffer is declared before the
        // QPDF object and outlives it.
        const QByteArray dane = f.readAll();
        try {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processMemoryFile("rysunek", dane.constData(), size_t(dane.size()));
            const std::vector<QPDFPageObjectHelper> strony = QPDFPageDocumentHelper(pdf).getAllPages();
            if (strony.empty())
                return {};
            // STRONA counts from 1; a number beyond the document selects the last page, one below
            // 1 the first.
            const int strona = std::clamp(ini.CzytajCalkowita(MAIN, QStringLiteral("STRONA"), 1), 1,
                                          int(strony.size()));
            QPDFPageObjectHelper p = strony[size_t(strona - 1)];
            const QPDFObjectHandle::Rectangle r = p.getCropBox(true).getArrayAsRectangle();
            QSizeF pt(std::abs(r.urx - r.llx), std::abs(r.ury - r.lly));
            QPDFObjectHandle obrot = p.getAttribute("/Rotate", false);
            // Adding 360 makes a negative turn positive: -90 becomes 270, and 270 % 180 is 90, so
            // the sides are swapped. A half turn leaves them as they are.
            if (obrot.isInteger() && (((obrot.getIntValueAsInt() % 360) + 360) % 180) == 90)
                pt.transpose();
            // Points to mm: 1191 × 842 pt comes out near 420.2 × 297.0, which Format takes as A3.
            return QSizeF(pt.width() * 25.4 / 72, pt.height() * 25.4 / 72);
        } catch (const std::exception &) {
            return {}; // damaged or locked: no zones
        }
    }
    QImageReader r(rysunek);
    r.setAutoTransform(true);
    QSize px = r.size();
    if (!px.isValid())
        return {};
    // size() is the stored size before the picture's orientation is applied. The bit tested is set
    // for every quarter turn, in either direction and with mirroring.
    if (r.transformation() & QImageIOHandler::TransformationRotate90)
        px.transpose();
    // The resolution the scan names; a picture without one is taken as a
    // 300 dpi scan.
    double dpi = 300;
    // A second reader loads the picture as a single pixel, because only its resolution is wanted.
    const QImage naglowek = [&] {
        QImageReader m(rysunek);
        m.setScaledSize(QSize(1, 1));
        return m.read();
    }();
    if (naglowek.dotsPerMeterX() > 0) {
        const double d = naglowek.dotsPerMeterX() * 0.0254;
        // Values outside 100 to 2400 dpi are ignored: 3780 dots per metre is about 96 dpi, so such
        // a picture is measured at 300.
        if (d >= 100 && d <= 2400)
            dpi = d;
    }
    return QSizeF(px.width() * 25.4 / dpi, px.height() * 25.4 / dpi);
}

TSiatkaStref SiatkaProjektu(const TPlikIni &ini, const QSizeF &mm)
{
    // An invalid key reads the same as a missing one, so both lead to the standard's grid.
    const TSiatkaStref w = CzytajSiatke(ini.CzytajTekst(QStringLiteral("MAIN"), KLUCZ_STREF));
    return w.Pusta() ? SiatkaNormowa(mm) : w;
}
