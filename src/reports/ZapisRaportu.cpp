/*
 * Lays a report out as landscape A4 pages or as an Excel workbook and writes the result to a file
 * chosen by extension. For PDF the same layout code runs twice over one painter: TUklad first
 * counts the pages, then draws them with the total in each footer. The workbook is built in a
 * temporary folder and read back as bytes. ZapiszRaport holds the complete document in memory
 * before it touches the target, so a failed build leaves the target as it was. An empty byte array
 * is the failure signal between these steps.
 */
#include "reports/ZapisRaportu.h"

#include "archive/Protokol.h"
#include "branding/Logo.h"
#include "project/ZapisBezpieczny.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QColor CZARNY(0, 0, 0);
const QColor CZERWONY(0xFF, 0x00, 0x00);
const QColor SZARY(0x60, 0x60, 0x60);
const QColor LINIA(0x90, 0x90, 0x90);
const QColor TLO_NAGLOWKA(0xE8, 0xE8, 0xE8);

// One layout pass: counts pages when not drawing, draws one pass later.
struct TUklad {
    // Both passes need the painter: even while counting, the table head's height is measured with
    // its font.
    QPainter &C;
    const TRaport &R;
    int DPI = 300;
    // Edges of the usable area in device pixels; the footer lies below Dol.
    int Lewy = 0, Prawy = 0, Gora = 0, Dol = 0;
    // The top of the next free strip. Whatever moves it, and whatever starts a page, must do so
    // regardless of Rysuj, or the counted pages would differ from the drawn ones.
    int Y = 0;
    // LiczbaStron stays 0 while the total is unknown, and the footer then leaves it out.
    int NrStr = 1, LiczbaStron = 0;
    bool Rysuj = false;
    std::function<bool()> NowaStrona; // false: the device refused
    bool Blad = false;

    int MM(double v) const { return MMnaPiksele(v, DPI); }

    // The size is set in pixels worked out from DPI, so text scales with the same resolution as
    // the boxes. At least 1, because Qt rejects a pixel size of zero.
    void Czcionka(double pt, bool gruba)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, PunktyNaPiksele(pt, DPI)));
        f.setBold(gruba);
        C.setFont(f);
    }

    void Tekst(const QRect &r, int flagi, const QString &t, const QColor &kolor)
    {
        if (!Rysuj || t.isEmpty())
            return;
        // Set on each call because Ramka leaves its grey pen in the painter.
        C.setPen(kolor);
        C.drawText(r, flagi, t);
    }
    // One line, cut with "…" to the width.
    void Linijka(const QRect &r, int flagi, const QString &t, const QColor &kolor)
    {
        if (!Rysuj || t.isEmpty())
            return;
        // The font has to be set with Czcionka beforehand; this method only cuts and places the
        // text.
        Tekst(r, flagi | Qt::TextSingleLine, SkrocDoSzerokosci(C, t, r.width()), kolor);
    }
    void Ramka(const QRect &r)
    {
        if (!Rysuj)
            return;
        C.setPen(QPen(LINIA, std::max(1, MM(0.15))));
        C.setBrush(Qt::NoBrush);
        C.drawRect(r);
    }

    void Stopka(const QString &arkusz)
    {
        // Has to run before Strona, which raises the page number and moves the device on. The line
        // sits 2 to 7 mm below Dol, inside the 12 mm bottom margin.
        if (!Rysuj)
            return;
        Czcionka(7, false);
        QString t = QStringLiteral("MERVO  ·  ") + R.Tytul + QStringLiteral("  ·  ") + arkusz
            + QStringLiteral("  ·  strona ") + QString::number(NrStr);
        if (LiczbaStron > 0)
            t += QStringLiteral(" z ") + QString::number(LiczbaStron);
        Linijka(QRect(Lewy, Dol + MM(2), Prawy - Lewy, MM(5)), Qt::AlignLeft | Qt::AlignTop, t, SZARY);
    }

    bool Strona()
    {
        // The number rises in both passes, but the device gets a new page only when drawing. A
        // refusal sets Blad, and the false result makes the caller stop at once.
        ++NrStr;
        if (Rysuj && NowaStrona && !NowaStrona()) {
            Blad = true;
            return false;
        }
        return true;
    }

    // Fields in boxes, four across.
    void Pola(const QVector<TPoleRaportu> &pola, int ile)
    {
        const int naWiersz = 4, wys = MM(10);
        const int szer = (Prawy - Lewy) / naWiersz;
        for (int i = 0; i < ile && i < pola.size(); ++i) {
            // Remainder gives the column, quotient the row: index 5 goes to the second column of
            // the second row.
            const int x = Lewy + (i % naWiersz) * szer, y = Y + (i / naWiersz) * wys;
            const QRect r(x, y, szer, wys);
            Ramka(r);
            Czcionka(6.5, false);
            Linijka(r.adjusted(MM(1), MM(0.8), -MM(1), 0), Qt::AlignLeft | Qt::AlignTop, pola[i].first, SZARY);
            Czcionka(9, false);
            Linijka(r.adjusted(MM(1), 0, -MM(1), -MM(1)), Qt::AlignLeft | Qt::AlignBottom, pola[i].second, CZARNY);
        }
        if (ile > 0)
            Y += ((std::min(ile, int(pola.size())) + naWiersz - 1) / naWiersz) * wys;
    }

    void Glowa(const TArkuszRaportu &a, bool pierwsza)
    {
        // Starts the page from the top whatever was there before, so it belongs right after Strona
        // or at the start of a sheet.
        Y = Gora;
        const int logo = MM(10);
        if (Rysuj)
            RysujLogo(C, Prawy - logo, Gora, logo);
        Czcionka(12, true);
        Linijka(QRect(Lewy, Y, Prawy - Lewy - logo - MM(3), MM(7)), Qt::AlignLeft | Qt::AlignVCenter, a.Tytul,
                CZARNY);
        // 11 mm steps past the 10 mm logo, which is taller than the 7 mm title line.
        Y += MM(11);
        // The first page shows every field; later ones repeat only the leading PolaNaKazdejStronie
        // of them.
        Pola(a.Pola, pierwsza ? int(a.Pola.size()) : a.PolaNaKazdejStronie);
        Y += MM(3);
    }

    // Returns one edge more than there are columns, so column k spans x[k] to x[k + 1]; the other
    // table methods rely on that. A column without a given width counts as 1.
    QVector<int> Kolumny(const TTabelaRaportu &t) const
    {
        double suma = 0;
        for (int k = 0; k < t.Kolumny.size(); ++k)
            suma += k < t.Szerokosci.size() ? t.Szerokosci[k] : 1;
        QVector<int> x{Lewy};
        double s = 0;
        for (int k = 0; k < t.Kolumny.size(); ++k) {
            s += k < t.Szerokosci.size() ? t.Szerokosci[k] : 1;
            // Each edge is rounded from the running sum, not from the previous edge, so rounding
            // errors do not add up and the last edge meets Prawy. Widths 1, 2, 1 over 400 pixels
            // give offsets 0, 100, 300, 400. The lower bound on the sum prevents division by zero.
            x << Lewy + int(std::lround((Prawy - Lewy) * s / std::max(suma, 1e-9)));
        }
        return x;
    }

    // The head's height: its longest wrapped caption, within bounds.
    int WysokoscNaglowka(const TTabelaRaportu &t, const QVector<int> &x)
    {
        // Font and side insets must match those in NaglowekTabeli, otherwise captions would wrap
        // differently from how they were measured.
        Czcionka(6.5, true);
        int h = 0;
        for (int k = 0; k < t.Kolumny.size(); ++k) {
            const QRect r(0, 0, std::max(1, x[k + 1] - x[k] - 2 * MM(0.8)), MM(40));
            h = std::max(h, C.boundingRect(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, t.Kolumny[k]).height());
        }
        // The insets are added back, and the result is kept between 8 and 24 mm so that long
        // captions cannot take over the page.
        return std::clamp(h + 2 * MM(0.8), MM(8), MM(24));
    }

    void NaglowekTabeli(const TTabelaRaportu &t, const QVector<int> &x, int wys)
    {
        if (!t.Tytul.isEmpty()) {
            Czcionka(9, true);
            Linijka(QRect(Lewy, Y, Prawy - Lewy, MM(6)), Qt::AlignLeft | Qt::AlignVCenter, t.Tytul, CZARNY);
            Y += MM(6);
        }
        // The fill goes first; painted later it would cover the frames and captions.
        if (Rysuj)
            C.fillRect(QRect(Lewy, Y, Prawy - Lewy, wys), TLO_NAGLOWKA);
        Czcionka(6.5, true);
        for (int k = 0; k < t.Kolumny.size(); ++k) {
            const QRect r(x[k], Y, x[k + 1] - x[k], wys);
            Ramka(r);
            Tekst(r.adjusted(MM(0.8), MM(0.5), -MM(0.8), -MM(0.5)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                  t.Kolumny[k], CZARNY);
        }
        Y += wys;
    }

    void Arkusz(const TArkuszRaportu &a)
    {
        Glowa(a, true);
        const int wysWiersza = MM(5.5);
        for (const TTabelaRaportu &t : a.Tabele) {
            const QVector<int> x = Kolumny(t);
            // Measured once per table and reused whenever the head is repeated on a further page.
            const int wysNagl = WysokoscNaglowka(t, x);
            // The table's title and head stay with at least one row.
            if (Y + MM(6) + wysNagl + wysWiersza > Dol) {
                // The order at each page break is footer, new page, head: the footer still needs
                // the old page and its number. The 6 mm in the test above are reserved even for a
                // table without a title.
                Stopka(a.Tytul);
                if (!Strona())
                    return;
                Glowa(a, false);
            }
            NaglowekTabeli(t, x, wysNagl);
            const int marg = MM(1);
            for (const QVector<TKomorkaRaportu> &w : t.Wiersze) {
                // Checked before the row is placed, so a row is never split between pages. The
                // continuation repeats the table's title as well as its column head.
                if (Y + wysWiersza > Dol) {
                    Stopka(a.Tytul);
                    if (!Strona())
                        return;
                    Glowa(a, false);
                    NaglowekTabeli(t, x, wysNagl);
                }
                // Rows of other pages only move Y.
                if (Rysuj) {
                    for (int k = 0; k < t.Kolumny.size(); ++k) {
                        const QRect r(x[k], Y, x[k + 1] - x[k], wysWiersza);
                        Ramka(r);
                        // A row shorter than the table still gets its empty boxes; cells beyond
                        // the last column are not drawn.
                        if (k >= w.size())
                            continue;
                        const TKomorkaRaportu &c = w[k];
                        // An out-of-tolerance cell is bold as well as red, so it also stands out
                        // in a black and white print.
                        Czcionka(8, c.Nok);
                        Linijka(r.adjusted(marg, 0, -marg, 0),
                                (c.JestLiczba ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, c.Tekst,
                                c.Nok ? CZERWONY : CZARNY);
                    }
                }
                Y += wysWiersza;
            }
            // A table without rows shows one blank row; the check before the head has already
            // reserved room for it.
            if (t.Wiersze.isEmpty()) {
                for (int k = 0; k < t.Kolumny.size(); ++k)
                    Ramka(QRect(x[k], Y, x[k + 1] - x[k], wysWiersza));
                Y += wysWiersza;
            }
            Y += MM(4);
        }
        // Signatures: boxes three across, kept together.
        const int naWiersz = 3, wys = MM(12);
        // Rounded up: 4 signatures need (4 + 2) / 3 = 2 rows, and the whole block moves to a new
        // page if it does not fit.
        const int wiersze = (int(a.Stopka.size()) + naWiersz - 1) / naWiersz;
        if (Y + wiersze * wys > Dol) {
            Stopka(a.Tytul);
            if (!Strona())
                return;
            Glowa(a, false);
        }
        const int szer = (Prawy - Lewy) / naWiersz;
        for (int i = 0; i < a.Stopka.size(); ++i) {
            const QRect r(Lewy + (i % naWiersz) * szer, Y + (i / naWiersz) * wys, szer, wys);
            Ramka(r);
            Czcionka(6.5, false);
            Linijka(r.adjusted(MM(1), MM(0.8), -MM(1), 0), Qt::AlignLeft | Qt::AlignTop, a.Stopka[i].first, SZARY);
            Czcionka(9, false);
            Linijka(r.adjusted(MM(1), 0, -MM(1), -MM(1)), Qt::AlignLeft | Qt::AlignBottom, a.Stopka[i].second,
                    CZARNY);
        }
        Y += wiersze * wys;
        // Closes the sheet's last page without starting another; Uloz does that only when a
        // further sheet follows.
        Stopka(a.Tytul);
    }

    // Every sheet from a new page; returns the page count.
    int Uloz()
    {
        // Page 1 is the one the device already has open, so only later sheets call Strona. Sheets
        // of 2 and 3 pages end with NrStr at 5, while 0 reports a refused page.
        NrStr = 1;
        for (int i = 0; i < R.Arkusze.size() && !Blad; ++i) {
            if (i > 0 && !Strona())
                break;
            Arkusz(R.Arkusze[i]);
        }
        return Blad ? 0 : NrStr;
    }
};

// Zero margins make the device's width and height those of the whole sheet; RysujRaport takes its
// own margins from them. PdfRaportu calls this before the painter begins, so the first page
// already has the layout.
void UstawStrone(QPagedPaintDevice &U)
{
    U.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
}

// A cell holds at most this many characters; a longer text (a damaged
// project's description) is cut rather than left out.
constexpr qsizetype NAJDLUZSZA_KOMORKA = 32767;
QByteArray Utf8(const QString &t)
{
    // The cut is made before the conversion because the limit counts characters, not bytes.
    // Callers use the temporary's constData only within the same call, while it still exists.
    return t.left(NAJDLUZSZA_KOMORKA).toUtf8();
}

// Excel refuses these characters, names over 31 characters and names differing only in case.
// `uzyte` must be the same list for the whole workbook, as each result is added to it.
QString NazwaArkusza(QString n, QStringList &uzyte)
{
    for (const QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        n.replace(c, QLatin1Char('_'));
    n = n.left(31);
    if (n.isEmpty())
        n = QStringLiteral("Arkusz");
    QString w = n;
    for (int i = 2; uzyte.contains(w, Qt::CaseInsensitive); ++i)
        w = n.left(31 - 1 - int(QString::number(i).size())) + QLatin1Char(' ') + QString::number(i);
    uzyte << w;
    return w;
}

} // namespace

TFormatRaportu FormatPlikuRaportu(const QString &Plik)
{
    // Only the part after the last dot counts, in any case: "a.PDF" is a PDF and "a.pdf.xlsx" a
    // workbook.
    const QString s = QFileInfo(Plik).suffix().toLower();
    if (s == QLatin1String("pdf"))
        return TFormatRaportu::Pdf;
    if (s == QLatin1String("xlsx"))
        return TFormatRaportu::Xlsx;
    return TFormatRaportu::Nieznany;
}

// Expects a painter already active on Urzadzenie with the page layout set. Returns the number of
// pages drawn, or 0 when the device refused a new one.
int RysujRaport(QPainter &C, QPagedPaintDevice &Urzadzenie, const TRaport &R)
{
    TUklad u{C, R};
    u.DPI = std::max(1, Urzadzenie.logicalDpiX());
    const int szer = Urzadzenie.width(), wys = Urzadzenie.height();
    u.Lewy = u.MM(12);
    u.Prawy = szer - u.MM(12);
    u.Gora = u.MM(10);
    u.Dol = wys - u.MM(12);
    // The passes change font, pen and brush; save and restore hand the painter back as it came.
    C.save();
    // The counting pass requests no page from the device, so it leaves the output empty.
    const int n = u.Uloz();
    // A fresh object starts the drawing pass with its own Y, page number and error flag. Only the
    // resolution and edges are copied, and they must be equal for both passes to break pages at
    // the same places.
    TUklad d{C, R};
    d.DPI = u.DPI;
    d.Lewy = u.Lewy;
    d.Prawy = u.Prawy;
    d.Gora = u.Gora;
    d.Dol = u.Dol;
    d.Rysuj = true;
    d.LiczbaStron = n;
    d.NowaStrona = [&Urzadzenie] { return Urzadzenie.newPage(); };
    const int wynik = d.Uloz();
    C.restore();
    return wynik;
}

QByteArray PdfRaportu(const TRaport &R)
{
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the painter first, then the writer, before the buffer's bytes
        // are returned.
        QPdfWriter w(&bufor);
        w.setResolution(300);
        w.setTitle(R.Tytul);
        w.setCreator(QStringLiteral("MERVO"));
        UstawStrone(w);
        QPainter C;
        if (!C.begin(&w))
            return {};
        const int n = RysujRaport(C, w, R);
        // end() completes the document, so its result counts as much as the page count.
        if (!C.end() || n == 0)
            return {};
    }
    return dane;
}

QByteArray XlsxRaportu(const TRaport &R, QString *Blad)
{
    // The folder and everything in it are deleted on return, which is why the workbook is handed
    // back as bytes and not as a path.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (Blad)
            *Blad = QStringLiteral("Nie można utworzyć folderu tymczasowego.");
        return {};
    }
    const QByteArray sciezka = QFile::encodeName(folder.filePath(QStringLiteral("raport.xlsx")));
    lxw_workbook_options opcje{};
    const QByteArray tmp = QFile::encodeName(folder.path());
    // The library's field is a non-const char pointer, hence the cast. `tmp` has to live until
    // workbook_close, since the library puts its working files there.
    opcje.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(sciezka.constData(), &opcje);
    if (!wb) {
        if (Blad)
            *Blad = QStringLiteral("Nie można utworzyć skoroszytu.");
        return {};
    }
    // The formats belong to the workbook and are freed with it. From here to workbook_close there
    // must be no early return, or the workbook would leak.
    lxw_format *tytul = workbook_add_format(wb);
    format_set_bold(tytul);
    format_set_font_size(tytul, 13);
    lxw_format *etykieta = workbook_add_format(wb);
    format_set_font_color(etykieta, 0x606060);
    format_set_font_size(etykieta, 9);
    lxw_format *naglowek = workbook_add_format(wb);
    format_set_bold(naglowek);
    format_set_text_wrap(naglowek);
    format_set_align(naglowek, LXW_ALIGN_VERTICAL_TOP);
    format_set_border(naglowek, LXW_BORDER_THIN);
    format_set_bg_color(naglowek, 0xE8E8E8);
    lxw_format *tekst = workbook_add_format(wb);
    format_set_border(tekst, LXW_BORDER_THIN);
    lxw_format *tekstNok = workbook_add_format(wb);
    format_set_border(tekstNok, LXW_BORDER_THIN);
    format_set_bold(tekstNok);
    format_set_font_color(tekstNok, LXW_COLOR_RED);
    lxw_format *pogrubiony = workbook_add_format(wb);
    format_set_bold(pogrubiony);
    // One number format per decimal count, plain and out of tolerance.
    lxw_format *liczby[7][2] = {};
    for (int m = 0; m <= 6; ++m)
        for (int nok = 0; nok < 2; ++nok) {
            lxw_format *f = workbook_add_format(wb);
            format_set_border(f, LXW_BORDER_THIN);
            // Three decimals give "0.000". The format affects only the display; the cell keeps the
            // full value.
            const QByteArray wzor = m == 0 ? QByteArray("0") : QByteArray("0.") + QByteArray(m, '0');
            format_set_num_format(f, wzor.constData());
            if (nok) {
                format_set_bold(f);
                format_set_font_color(f, LXW_COLOR_RED);
            }
            liczby[m][nok] = f;
        }

    QStringList nazwy;
    for (const TArkuszRaportu &a : R.Arkusze) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, NazwaArkusza(a.Nazwa, nazwy).toUtf8().constData());
        if (!ws)
            continue;
        worksheet_set_landscape(ws);
        worksheet_set_paper(ws, 9); // A4
        // One page wide, with 0 leaving the number of pages down open.
        worksheet_fit_to_pages(ws, 1, 0);
        int szerokosc = 2;
        for (const TTabelaRaportu &t : a.Tabele)
            szerokosc = std::max(szerokosc, int(t.Kolumny.size()));
        lxw_row_t w = 0;
        worksheet_write_string(ws, w, 0, Utf8(a.Tytul).constData(), tytul);
        w += 2;
        // Shared by the heading fields and the signatures, it moves `w` on by one row per field.
        // Values go to the third column, so a long label can run over the empty second one.
        const auto pola = [&](const QVector<TPoleRaportu> &p) {
            for (const TPoleRaportu &x : p) {
                worksheet_write_string(ws, w, 0, Utf8(x.first).constData(), etykieta);
                if (!x.second.isEmpty())
                    worksheet_write_string(ws, w, 2, Utf8(x.second).constData(), nullptr);
                ++w;
            }
        };
        pola(a.Pola);
        lxw_row_t pierwszyNaglowek = 0;
        bool jestNaglowek = false;
        for (const TTabelaRaportu &t : a.Tabele) {
            ++w;
            if (!t.Tytul.isEmpty())
                worksheet_write_string(ws, w++, 0, Utf8(t.Tytul).constData(), pogrubiony);
            for (int k = 0; k < t.Kolumny.size(); ++k)
                worksheet_write_string(ws, w, lxw_col_t(k), Utf8(t.Kolumny[k]).constData(), naglowek);
            // A fixed height leaves room for wrapped captions.
            worksheet_set_row(ws, w, 45, nullptr);
            // Only the first head is remembered: a worksheet has a single range of repeated rows,
            // used below when the sheet has exactly one table.
            if (!jestNaglowek) {
                pierwszyNaglowek = w;
                jestNaglowek = true;
            }
            ++w;
            for (const QVector<TKomorkaRaportu> &r : t.Wiersze) {
                for (int k = 0; k < r.size(); ++k) {
                    const TKomorkaRaportu &c = r[k];
                    // A number that is not finite falls through to its text, or to an empty
                    // bordered cell. Clamping Miejsca keeps the index within the seven prepared
                    // formats.
                    if (c.JestLiczba && std::isfinite(c.Liczba))
                        worksheet_write_number(ws, w, lxw_col_t(k), c.Liczba,
                                               liczby[std::clamp(c.Miejsca, 0, 6)][c.Nok ? 1 : 0]);
                    else if (!c.Tekst.isEmpty())
                        worksheet_write_string(ws, w, lxw_col_t(k), Utf8(c.Tekst).constData(),
                                               c.Nok ? tekstNok : tekst);
                    else
                        worksheet_write_blank(ws, w, lxw_col_t(k), tekst);
                }
                ++w;
            }
        }
        ++w;
        pola(a.Stopka);
        // The head of a long table is printed on every page.
        if (jestNaglowek && a.Tabele.size() == 1)
            worksheet_repeat_rows(ws, pierwszyNaglowek, pierwszyNaglowek);
        for (int k = 0; k < szerokosc; ++k) {
            // All tables on the sheet share its columns, so the widest request wins, with 14 as
            // the minimum: a relative width of 1 stays at 14, and 2.5 gives 22.5.
            double s = 14;
            for (const TTabelaRaportu &t : a.Tabele)
                if (k < t.Szerokosci.size())
                    s = std::max(s, 9 * t.Szerokosci[k]);
            worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k), s, nullptr);
        }
    }
    // The file is written only here, and the workbook is freed even on an error, so neither `wb`
    // nor its formats may be used afterwards.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (Blad)
            *Blad = QStringLiteral("Nie udało się utworzyć skoroszytu (%1).").arg(QString::fromUtf8(lxw_strerror(e)));
        return {};
    }
    QFile f(QFile::decodeName(sciezka));
    if (!f.open(QIODevice::ReadOnly)) {
        if (Blad)
            *Blad = QStringLiteral("Nie można odczytać utworzonego skoroszytu.");
        return {};
    }
    return f.readAll();
}

// Returns false with the reason in *Blad when the caller passed a pointer; on success *Blad is
// left untouched.
bool ZapiszRaport(const QString &Plik, const TRaport &R, QString *Blad)
{
    QByteArray dane;
    QString blad;
    switch (FormatPlikuRaportu(Plik)) {
    case TFormatRaportu::Pdf:
        dane = PdfRaportu(R);
        if (dane.isEmpty())
            blad = QStringLiteral("Nie udało się utworzyć dokumentu PDF.");
        break;
    case TFormatRaportu::Xlsx:
        dane = XlsxRaportu(R, &blad);
        break;
    case TFormatRaportu::Nieznany:
        blad = QStringLiteral("Nieznany format pliku „%1”; podaj plik .pdf albo .xlsx.").arg(QFileInfo(Plik).fileName());
        break;
    }
    // One test covers a failed PDF, a failed workbook and an unknown extension, since each leaves
    // `dane` empty and its reason in `blad`.
    if (dane.isEmpty()) {
        if (Blad)
            *Blad = blad;
        return false;
    }
    if (!ZapiszZPonowieniami(Plik, dane, &blad)) {
        if (Blad)
            *Blad = KomunikatBleduZapisu(Plik, blad);
        return false;
    }
    return true;
}
