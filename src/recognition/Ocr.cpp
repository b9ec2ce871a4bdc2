#include "recognition/Ocr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QTransform>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

bool MaDane(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/eng.traineddata"));
}

// A word read in a pass, its box already in sheet pixels.
struct TSurowe {
    QString Tekst;
    QRectF Ramka;
    int Kat;
    double Pewnosc;
};

// One piece of work: a tile of the sheet read in one direction.
// A second reading of one line of text cuts the line's ink out onto
// white paper (`Tusz`, within the padded `Kafel`): the engine then reads it
// as one line, without the drawing's lines and neighbours about it.
struct TZadanie {
    QRect Kafel;
    int Kat;
    QRect Tusz = {};
    bool PoAngielsku = false; // read with English alone
};

// The tile turned so that text at reading angle `kat` runs left to right,
// and the matrix from the tile to the turned picture.
QImage Obroc(const QImage &kafel, int kat, QTransform *m)
{
    const QTransform obrot = QTransform().rotate(kat);
    *m = QImage::trueMatrix(obrot, kafel.width(), kafel.height());
    if (kat % 90 == 0)
        return kafel.transformed(obrot);
    // A resampled turn: the corners it uncovers are paper, not black.
    const QRect r = m->mapRect(QRectF(kafel.rect())).toAlignedRect();
    QImage o(r.size(), QImage::Format_RGB32);
    o.fill(Qt::white);
    {
        QPainter p(&o);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(*m * QTransform::fromTranslate(-r.left(), -r.top()));
        p.drawImage(0, 0, kafel);
    }
    *m = *m * QTransform::fromTranslate(-r.left(), -r.top());
    return o.convertToFormat(QImage::Format_Grayscale8);
}

// Whether the glyph in `znak` of the (grey) picture is a diameter sign the
// engine took for a digit: Ø is about as wide as tall, and its stroke cuts
// the ring's inside into two holes lying corner to corner (an 8's lie one
// over the other, a 0, 6 or 9 has one).
bool WygladaNaSrednice(const QImage &obraz, const QRect &znak)
{
    const QRect r = znak.intersected(obraz.rect());
    if (r.height() < 10 || r.width() < 6)
        return false;
    const auto tusz = [&](int x, int y) { return qGray(obraz.pixel(x, y)) < 140; };
    int x0 = r.right(), x1 = r.left(), y0 = r.bottom(), y1 = r.top();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (tusz(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w < 6 || h < 10 || double(w) / h < 0.78 || double(w) / h > 1.3)
        return false;
    // The paper inside the glyph's box, one pixel of margin round it:
    // pieces that do not reach the margin are holes.
    const int W = w + 2, H = h + 2;
    std::vector<int> znacznik(size_t(W * H), 0);
    const auto papier = [&](int x, int y) {
        const int px = x0 - 1 + x, py = y0 - 1 + y;
        return x == 0 || y == 0 || x == W - 1 || y == H - 1 || !r.contains(px, py) || !tusz(px, py);
    };
    struct TDziura {
        long Pole = 0;
        double Sx = 0, Sy = 0;
    };
    std::vector<TDziura> dziury;
    std::vector<int> stos;
    int etykieta = 0;
    for (int sy = 0; sy < H; ++sy)
        for (int sx = 0; sx < W; ++sx) {
            if (znacznik[size_t(sy * W + sx)] || !papier(sx, sy))
                continue;
            ++etykieta;
            TDziura d;
            bool brzeg = false;
            stos.assign(1, sy * W + sx);
            znacznik[size_t(sy * W + sx)] = etykieta;
            while (!stos.empty()) {
                const int i = stos.back();
                stos.pop_back();
                const int x = i % W, y = i / W;
                brzeg = brzeg || x == 0 || y == 0 || x == W - 1 || y == H - 1;
                ++d.Pole;
                d.Sx += x, d.Sy += y;
                for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H || znacznik[size_t(ny * W + nx)] || !papier(nx, ny))
                        continue;
                    znacznik[size_t(ny * W + nx)] = etykieta;
                    stos.push_back(ny * W + nx);
                }
            }
            if (!brzeg && d.Pole >= std::max(3L, long(0.01 * w * h)))
                dziury.push_back({d.Pole, d.Sx / d.Pole, d.Sy / d.Pole});
        }
    if (dziury.size() < 2)
        return false;
    std::sort(dziury.begin(), dziury.end(), [](const TDziura &a, const TDziura &b) { return a.Pole > b.Pole; });
    const TDziura &a = dziury[0], &b = dziury[1];
    return std::abs(a.Sx - b.Sx) >= 0.2 * w && std::abs(a.Sy - b.Sy) >= 0.15 * h;
}

// A number read with its diameter sign as a digit ("963" for Ø63): the
// sign back when the first glyph's shape says so. The engine may read the
// sign as two characters over one glyph ("009,5"): the second goes too.
QString ZeZnakiemSrednicy(const QString &tekst, const QImage &obraz, const QRect &pierwszyZnak,
                          const QRect &drugiZnak)
{
    static const QString MYLONE = QStringLiteral("0123456789@OoQD");
    if (tekst.size() < 2 || !MYLONE.contains(tekst[0]) || !tekst[1].isDigit())
        return tekst;
    const QRect ten = drugiZnak.isValid() ? pierwszyZnak.united(drugiZnak) : pierwszyZnak;
    const bool dwaZnaki = drugiZnak.isValid() && tekst.size() > 2
                          && pierwszyZnak.intersected(drugiZnak).width() >= drugiZnak.width() / 2
                          && WygladaNaSrednice(obraz, ten);
    if (dwaZnaki)
        return QStringLiteral("Ø") + tekst.mid(2);
    return WygladaNaSrednice(obraz, pierwszyZnak) ? QStringLiteral("Ø") + tekst.mid(1) : tekst;
}

bool MaZnakTresci(const QString &t)
{
    for (const QChar c : t)
        if (c.isLetterOrNumber() || QStringLiteral("Ø⌀±°×").contains(c))
            return true;
    return false;
}

// Whether the box suits text read along its width: a word of several
// characters read sideways stands taller than wide, a single character
// lies wider than tall.
bool PasujeDoKierunku(const QString &t, int szer, int wys)
{
    if (t.size() >= 2)
        return wys <= 1.2 * szer;
    return szer <= 1.3 * wys;
}

bool Przerwac(void *flaga, int)
{
    return static_cast<const std::atomic<bool> *>(flaga)->load();
}

// Ink darker than the paper: the threshold halfway between the darkest
// grey and the paper's, and well below the paper.
int Prog(const QImage &g)
{
    std::vector<qint64> hist(256, 0);
    for (int y = 0; y < g.height(); y += 4) {
        const uchar *w = g.constScanLine(y);
        for (int x = 0; x < g.width(); x += 4)
            ++hist[w[x]];
    }
    qint64 suma = 0;
    for (const qint64 h : hist)
        suma += h;
    int ciemny = 0, jasny = 255;
    for (qint64 n = 0; ciemny < 255 && (n += hist[ciemny]) < suma / 1000;)
        ++ciemny;
    for (qint64 n = 0; jasny > 0 && (n += hist[jasny]) < suma / 4;)
        --jasny;
    // Ink is well darker than the paper: a sheet of grain alone has none.
    return jasny - std::max(70, (jasny - ciemny) / 2);
}

// Ink and paper split at the threshold, each pixel taking the majority of
// its 3 x 3 neighbourhood: the grain and the specks of dirt of a scan go
// (a speck beside a word swells its box or spoils its reading), strokes of
// callout text stay.
QImage BezSzumu(const QImage &g)
{
    const int prog = Prog(g), w = g.width(), h = g.height();
    QImage o(w, h, QImage::Format_Grayscale8);
    std::vector<uchar> wiersze[3];
    const auto tusz = [&](int y, std::vector<uchar> &r) {
        r.assign(size_t(w) + 2, 0);
        if (y < 0 || y >= h)
            return;
        const uchar *z = g.constScanLine(y);
        for (int x = 0; x < w; ++x)
            r[size_t(x) + 1] = z[x] < prog;
    };
    tusz(-1, wiersze[0]);
    tusz(0, wiersze[1]);
    for (int y = 0; y < h; ++y) {
        tusz(y + 1, wiersze[(y + 2) % 3]);
        const std::vector<uchar> &a = wiersze[y % 3], &b = wiersze[(y + 1) % 3], &c = wiersze[(y + 2) % 3];
        uchar *d = o.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int n = a[x] + a[x + 1] + a[x + 2] + b[x] + b[x + 1] + b[x + 2] + c[x] + c[x + 1] + c[x + 2];
            d[x] = n >= 5 ? 0 : 255;
        }
    }
    return o;
}

// Long horizontal and vertical lines (frame, edges, extension lines) wiped
// to paper before a turn by an angle other than a right one: slanted, the
// engine does not take them out as it does straight ones, and the text they
// enclose goes unread. A run of ink longer than `dlugosc` is such a line.
QImage BezLinii(const QImage &g, int dlugosc)
{
    QImage o = g.copy();
    const int w = g.width(), h = g.height();
    const auto wymaz = [&](int x0, int x1, int y0, int y1) {
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
            std::fill(o.scanLine(y) + std::max(0, x0), o.scanLine(y) + std::min(w - 1, x1) + 1, uchar(255));
    };
    for (int y = 0; y < h; ++y) {
        const uchar *r = g.constScanLine(y);
        for (int x = 0; x < w;) {
            if (r[x] >= 128) {
                ++x;
                continue;
            }
            int k = x;
            while (k < w && r[k] < 128)
                ++k;
            if (k - x >= dlugosc)
                wymaz(x, k - 1, y - 1, y + 1);
            x = k;
        }
    }
    std::vector<int> poczatek(size_t(w), -1);
    for (int y = 0; y <= h; ++y) {
        const uchar *r = y < h ? g.constScanLine(y) : nullptr;
        for (int x = 0; x < w; ++x) {
            const bool tusz = r && r[x] < 128;
            if (tusz && poczatek[x] < 0)
                poczatek[x] = y;
            else if (!tusz && poczatek[x] >= 0) {
                if (y - poczatek[x] >= dlugosc)
                    wymaz(x - 1, x + 1, poczatek[x], y - 1);
                poczatek[x] = -1;
            }
        }
    }
    return o;
}

class TCzytnik {
public:
    bool Uruchom(const QString &folder, const QString &jezyki)
    {
        if (Api.Init(QFile::encodeName(folder).constData(), jezyki.toLatin1().constData(), tesseract::OEM_LSTM_ONLY)
            != 0)
            return false;
        Api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
#ifdef Q_OS_WIN
        Api.SetVariable("debug_file", "NUL");
#else
        Api.SetVariable("debug_file", "/dev/null");
#endif
        return true;
    }

    // Words of the tile read in direction `kat`, boxes in sheet pixels;
    // false when cancelled.
    bool Czytaj(const QImage &arkusz, const TZadanie &z, const TUstawieniaOcr &u, const std::atomic<bool> *przerwij,
                std::vector<TSurowe> *wynik)
    {
        QTransform m;
        const bool wycinek = z.Tusz.isValid();
        QImage kawalek;
        if (wycinek) {
            kawalek = QImage(z.Kafel.size(), QImage::Format_Grayscale8);
            kawalek.fill(255);
            const QRect tusz = z.Tusz.intersected(arkusz.rect());
            QPainter p(&kawalek);
            p.drawImage(tusz.topLeft() - z.Kafel.topLeft(), arkusz, tusz);
        } else {
            kawalek = arkusz.copy(z.Kafel);
        }
        if (z.Kat % 90 != 0)
            kawalek = BezLinii(kawalek, int(std::lround(15.0 / 25.4 * u.Dpi)));
        const QImage obraz = Obroc(kawalek, z.Kat, &m);
        const QTransform wstecz = m.inverted();
        // Edges of the tile that cut the sheet: a word at one is cut (its
        // pieces read as other characters), and lies whole in the
        // neighbouring tile when shorter than the overlap.
        const QRect k = z.Kafel;
        const bool lewa = !wycinek && k.left() > 0, gorna = !wycinek && k.top() > 0;
        const bool prawa = !wycinek && k.right() < arkusz.width() - 1;
        const bool dolna = !wycinek && k.bottom() < arkusz.height() - 1;
        Api.SetPageSegMode(wycinek ? tesseract::PSM_SINGLE_LINE : tesseract::PSM_SPARSE_TEXT);
        if (!Rozpoznaj(obraz, u.Dpi, przerwij))
            return false;
        std::unique_ptr<tesseract::ResultIterator> it(Api.GetIterator());
        if (it)
            do {
                if (it->Empty(tesseract::RIL_WORD))
                    continue;
                std::unique_ptr<char[]> t(it->GetUTF8Text(tesseract::RIL_WORD));
                QString tekst = QString::fromUtf8(t.get()).trimmed();
                int zl, zg, zp, zd; // the word's first two glyphs
                if (it->BoundingBox(tesseract::RIL_SYMBOL, &zl, &zg, &zp, &zd)) {
                    const QRect pierwszy(QPoint(zl, zg), QPoint(zp - 1, zd - 1));
                    QRect drugi;
                    tesseract::ResultIterator znak(*it);
                    if (znak.Next(tesseract::RIL_SYMBOL) && !znak.IsAtBeginningOf(tesseract::RIL_WORD)
                        && znak.BoundingBox(tesseract::RIL_SYMBOL, &zl, &zg, &zp, &zd))
                        drugi = QRect(QPoint(zl, zg), QPoint(zp - 1, zd - 1));
                    tekst = ZeZnakiemSrednicy(tekst, obraz, pierwszy, drugi);
                }
                const double pewnosc = std::clamp(it->Confidence(tesseract::RIL_WORD) / 100.0, 0.0, 1.0);
                int l, g, p, d;
                if (tekst.isEmpty() || !it->BoundingBox(tesseract::RIL_WORD, &l, &g, &p, &d))
                    continue;
                // A lone character is what an arrowhead or a hatch mark reads as.
                const double prog = tekst.size() == 1 ? std::max(u.MinPewnosc, 0.7) : u.MinPewnosc;
                if (pewnosc < prog || !MaZnakTresci(tekst) || !PasujeDoKierunku(tekst, p - l, d - g))
                    continue;
                const QRectF r = wstecz.mapRect(QRectF(l, g, p - l, d - g));
                // The engine drops a sliver of a cut glyph as noise: a word that
                // close to the edge may have lost one.
                const double brzeg = std::max(2.0, std::min(r.width(), r.height()) / 2);
                if ((lewa && r.left() < brzeg) || (gorna && r.top() < brzeg) || (prawa && r.right() > k.width() - brzeg)
                    || (dolna && r.bottom() > k.height() - brzeg))
                    continue;
                wynik->push_back({tekst, r.translated(k.topLeft()), z.Kat, pewnosc});
            } while (it->Next(tesseract::RIL_WORD));
        return true;
    }

private:
    // Recognises the picture; false when cancelled.
    bool Rozpoznaj(const QImage &obraz, int dpi, const std::atomic<bool> *przerwij)
    {
        Api.SetImage(obraz.constBits(), obraz.width(), obraz.height(), 1, int(obraz.bytesPerLine()));
        Api.SetSourceResolution(dpi);
        tesseract::ETEXT_DESC monitor;
        if (przerwij) {
            monitor.cancel = &Przerwac;
            monitor.cancel_this = const_cast<std::atomic<bool> *>(przerwij);
        }
        const int kod = Api.Recognize(&monitor);
        if (przerwij && przerwij->load())
            return false;
        if (kod != 0)
            Api.Clear();
        return true;
    }

    tesseract::TessBaseAPI Api;
};

// Starts of tiles of length `kafel` overlapping by at least `zakladka` over `dlugosc`.
std::vector<int> Podzial(int dlugosc, int kafel, int zakladka, int *rozmiar)
{
    if (dlugosc <= kafel) {
        *rozmiar = dlugosc;
        return {0};
    }
    const int n = int(std::ceil(double(dlugosc - zakladka) / (kafel - zakladka)));
    *rozmiar = std::min(dlugosc, int(std::ceil(double(dlugosc + (n - 1) * zakladka) / n)));
    std::vector<int> poczatki;
    for (int i = 0; i < n; ++i)
        poczatki.push_back(int(std::lround(double(dlugosc - *rozmiar) * i / std::max(1, n - 1))));
    return poczatki;
}

bool Nakladaja(const QRectF &a, const QRectF &b, double czesc)
{
    const QRectF w = a.intersected(b);
    const double mniejsze = std::min(a.width() * a.height(), b.width() * b.height());
    return !w.isEmpty() && w.width() * w.height() >= czesc * mniejsze;
}

// How much the word looks like a callout's piece: 1 for a number, tolerance,
// fit, thread, angle or count as a whole, else the share of its characters
// that are digits or callout signs. Text read upside down (7 as L, 5 as S,
// 4 as h) scores low, while the engine's confidence in it is often as high
// as in the upright reading.
double Wiarygodnosc(const QString &t)
{
    static const QRegularExpression wzorce[] = {
        QRegularExpression(QStringLiteral(R"(^\(?[Ø⌀øO@R]?\d+([.,]\d+)?\)?$)")),
        QRegularExpression(QStringLiteral(R"(^\d*[x×]?M\d+([.,]\d+)?([x×]\d+([.,]\d+)?)?(-\d[A-Za-z])?$)")),
        QRegularExpression(QStringLiteral(R"(^[A-Za-z]{1,2}\d{1,2}$)")),
        QRegularExpression(QStringLiteral(R"(^[±+\-−]\d+([.,]\d+)?$)")),
        QRegularExpression(QStringLiteral(R"(^\d+([.,]\d+)?°(\d+')?$)")),
        QRegularExpression(QStringLiteral(R"(^\d+([.,]\d+)?[x×](\d+°)?$)")),
    };
    for (const QRegularExpression &w : wzorce)
        if (w.match(t).hasMatch())
            return 1;
    int znaki = 0;
    for (const QChar c : t)
        if (c.isDigit() || QStringLiteral("±°Ø⌀×,.+-−/()'").contains(c))
            ++znaki;
    return double(znaki) / std::max<qsizetype>(1, t.size());
}

double Ocena(const TSurowe &s)
{
    return s.Tekst.size() * s.Pewnosc * (0.25 + Wiarygodnosc(s.Tekst));
}

// Within one direction, the same word read in two tiles (or a part of it in
// one): the reading of the best score stays, so "47°" wins over a surer "47".
std::vector<TSurowe> BezPowtorzen(std::vector<TSurowe> slowa)
{
    std::stable_sort(slowa.begin(), slowa.end(),
                     [](const TSurowe &a, const TSurowe &b) { return Ocena(a) > Ocena(b); });
    std::vector<TSurowe> zostaja;
    for (const TSurowe &s : slowa)
        if (std::none_of(zostaja.begin(), zostaja.end(), [&](const TSurowe &z) {
                return z.Kat == s.Kat && Nakladaja(z.Ramka, s.Ramka, 0.5);
            }))
            zostaja.push_back(s);
    return zostaja;
}

// Words joined into groups, each group named by one of its words.
struct TGrupy {
    std::vector<size_t> Rodzic;
    explicit TGrupy(size_t n) : Rodzic(n) { std::iota(Rodzic.begin(), Rodzic.end(), size_t(0)); }
    size_t Korzen(size_t i) { return Rodzic[i] == i ? i : Rodzic[i] = Korzen(Rodzic[i]); }
    void Polacz(size_t a, size_t b) { Rodzic[Korzen(a)] = Korzen(b); }
};

// Ink read in several directions: the words that overlap form a group, and
// the group keeps the words of the one direction whose reading scores best
// (length x confidence, weighted by how callout-like the text is).
std::vector<TSurowe> JedenKierunek(const std::vector<TSurowe> &slowa)
{
    const size_t n = slowa.size();
    TGrupy grupy(n);
    const auto korzen = [&](size_t i) { return grupy.Korzen(i); };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (slowa[i].Kat != slowa[j].Kat && Nakladaja(slowa[i].Ramka, slowa[j].Ramka, 0.3))
                grupy.Polacz(i, j);
    std::map<std::pair<size_t, int>, double> wynik;
    for (size_t i = 0; i < n; ++i) {
        const TSurowe &s = slowa[i];
        wynik[{korzen(i), s.Kat}] += Ocena(s);
    }
    std::map<size_t, int> najlepszy;
    std::map<size_t, double> najwyzszy;
    for (const auto &[klucz, w] : wynik)
        if (!najwyzszy.count(klucz.first) || w > najwyzszy[klucz.first]) {
            najwyzszy[klucz.first] = w;
            najlepszy[klucz.first] = klucz.second;
        }
    std::vector<TSurowe> zostaja;
    for (size_t i = 0; i < n; ++i)
        if (najlepszy[korzen(i)] == slowa[i].Kat)
            zostaja.push_back(slowa[i]);
    return zostaja;
}

// A line of words read in one right-angled direction that holds a digit
// or a diameter sign: a callout's candidate, read once more on its own.
struct TLiniaOcr {
    std::vector<size_t> Slowa;
    TZadanie Zadanie;
};

std::vector<TLiniaOcr> LinieDoDoczytania(const std::vector<TSurowe> &slowa)
{
    const size_t n = slowa.size();
    const auto pionowe = [](int kat) { return kat == 90 || kat == 270; };
    // Along and across the reading direction, and the text's height.
    const auto wzdluz = [&](const TSurowe &s) {
        return pionowe(s.Kat) ? std::pair{s.Ramka.top(), s.Ramka.bottom()} : std::pair{s.Ramka.left(), s.Ramka.right()};
    };
    const auto wpoprzek = [&](const TSurowe &s) {
        return pionowe(s.Kat) ? std::pair{s.Ramka.left(), s.Ramka.right()} : std::pair{s.Ramka.top(), s.Ramka.bottom()};
    };
    const auto wysokosc = [&](const TSurowe &s) { return pionowe(s.Kat) ? s.Ramka.width() : s.Ramka.height(); };
    TGrupy grupy(n);
    const auto korzen = [&](size_t i) { return grupy.Korzen(i); };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const TSurowe &a = slowa[i], &b = slowa[j];
            if (a.Kat != b.Kat || a.Kat % 90 != 0)
                continue;
            const double ha = wysokosc(a), hb = wysokosc(b);
            if (std::min(ha, hb) < 0.7 * std::max(ha, hb))
                continue;
            const auto [a0, a1] = wpoprzek(a);
            const auto [b0, b1] = wpoprzek(b);
            if (std::min(a1, b1) - std::max(a0, b0) < 0.6 * std::min(ha, hb))
                continue;
            const auto [u0, u1] = wzdluz(a);
            const auto [w0, w1] = wzdluz(b);
            if (std::max(u0, w0) - std::min(u1, w1) <= 1.0 * std::max(ha, hb))
                grupy.Polacz(i, j);
        }
    std::map<size_t, TLiniaOcr> linie;
    for (size_t i = 0; i < n; ++i)
        if (slowa[i].Kat % 90 == 0)
            linie[korzen(i)].Slowa.push_back(i);
    std::vector<TLiniaOcr> wynik;
    for (auto &[k, l] : linie) {
        bool liczba = false;
        QRectF r;
        double h = 0;
        for (const size_t i : l.Slowa) {
            for (const QChar c : slowa[i].Tekst)
                liczba = liczba || c.isDigit() || c == QChar(0x00D8);
            r = r.isNull() ? slowa[i].Ramka : r.united(slowa[i].Ramka);
            h = std::max(h, wysokosc(slowa[i]));
        }
        const bool watpliwe = std::any_of(l.Slowa.begin(), l.Slowa.end(),
                                          [&](size_t i) { return Wiarygodnosc(slowa[i].Tekst) < 1; });
        if (!liczba || !watpliwe || h < 6)
            continue;
        const int kat = slowa[l.Slowa.front()].Kat;
        // A glyph the first reading left out beside the words is taken in,
        // the line's neighbours above and below are not.
        const double wz = 0.5 * h, wp = 0.12 * h;
        const QRectF tusz = pionowe(kat) ? r.adjusted(-wp, -wz, wp, wz) : r.adjusted(-wz, -wp, wz, wp);
        l.Zadanie.Kat = kat;
        l.Zadanie.Tusz = tusz.toAlignedRect();
        l.Zadanie.Kafel = tusz.adjusted(-h, -h, h, h).toAlignedRect();
        wynik.push_back(std::move(l));
    }
    return wynik;
}

QList<TSlowoOcr> WKolejnosci(std::vector<TSurowe> zostaja, const QSizeF &arkusz)
{
    std::sort(zostaja.begin(), zostaja.end(), [](const TSurowe &a, const TSurowe &b) {
        const double ya = a.Ramka.center().y(), yb = b.Ramka.center().y();
        if (std::abs(ya - yb) > std::min(a.Ramka.height(), b.Ramka.height()) / 2)
            return ya < yb;
        return a.Ramka.center().x() < b.Ramka.center().x();
    });
    QList<TSlowoOcr> wynik;
    for (const TSurowe &s : zostaja) {
        const QRectF r(s.Ramka.left() / arkusz.width(), s.Ramka.top() / arkusz.height(),
                       s.Ramka.width() / arkusz.width(), s.Ramka.height() / arkusz.height());
        wynik.append({s.Tekst, r, ((s.Kat % 360) + 360) % 360, s.Pewnosc});
    }
    return wynik;
}

} // namespace

QString FolderDanychOcr()
{
    const QString zmienna = qEnvironmentVariable("TESSDATA_PREFIX");
    QStringList kandydaci;
    if (!zmienna.isEmpty())
        kandydaci << zmienna << zmienna + QStringLiteral("/tessdata");
    if (QCoreApplication::instance())
        kandydaci << QCoreApplication::applicationDirPath() + QStringLiteral("/tessdata");
    kandydaci << QStringLiteral("/usr/share/tesseract-ocr/5/tessdata")
              << QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata")
              << QStringLiteral("/usr/share/tessdata") << QStringLiteral("/usr/local/share/tessdata");
    for (const QString &k : kandydaci)
        if (MaDane(k))
            return QDir::cleanPath(k);
    return {};
}

TWynikOcr RozpoznajSlowaOcr(const QImage &Arkusz, const TUstawieniaOcr &Ustawienia,
                            const std::function<void(int, int)> &Postep, const std::atomic<bool> *Przerwij)
{
    TWynikOcr wynik;
    const QString folder = Ustawienia.FolderDanych.isEmpty() ? FolderDanychOcr() : Ustawienia.FolderDanych;
    if (!MaDane(folder)) {
        wynik.Blad = QStringLiteral("Brak danych językowych rozpoznawania tekstu (pliku eng.traineddata). "
                                    "Zainstaluj pakiety tesseract-ocr-eng i tesseract-ocr-pol.");
        return wynik;
    }
    if (Arkusz.isNull() || Arkusz.width() < 8 || Arkusz.height() < 8)
        return wynik;
    const QString jezyki = QFileInfo::exists(folder + QStringLiteral("/pol.traineddata")) ? QStringLiteral("eng+pol")
                                                                                        : QStringLiteral("eng");
    QImage szary = Arkusz.convertToFormat(QImage::Format_Grayscale8);
    if (Ustawienia.BezSzumu)
        szary = BezSzumu(szary);

    std::vector<TZadanie> zadania;
    {
        const int kafel = std::max(256, Ustawienia.Kafel);
        const int zakladka = std::clamp(Ustawienia.Zakladka, 0, kafel / 2);
        int w = 0, h = 0;
        const std::vector<int> xs = Podzial(szary.width(), kafel, zakladka, &w);
        const std::vector<int> ys = Podzial(szary.height(), kafel, zakladka, &h);
        for (const int kat : Ustawienia.Katy)
            for (const int y : ys)
                for (const int x : xs)
                    zadania.push_back({QRect(x, y, w, h), kat});
    }
    if (zadania.empty())
        return wynik;

    // Two by default: the engine runs its own inner loops on OpenMP threads
    // too, so more workers only crowd the processors.
    const int watki = std::max(1, Ustawienia.Watki > 0 ? Ustawienia.Watki
                                                       : std::min(2, std::max(1, QThread::idealThreadCount())));
    const bool angielski = jezyki != QLatin1String("eng");
    // Each worker keeps its engines from one batch of work to the next.
    std::vector<std::unique_ptr<TCzytnik>> czytniki(size_t(watki) * 2);
    bool bladStartu = false;
    const auto przerwane = [&] { return Przerwij && Przerwij->load(); };
    // The pieces read on the workers, each piece's words in its own slot;
    // `zglos(done)` on the calling thread as they finish.
    const auto wykonaj = [&](const std::vector<TZadanie> &praca, std::vector<std::vector<TSurowe>> *czesci,
                             const std::function<void(int)> &zglos) {
        czesci->assign(praca.size(), {});
        std::mutex mutex;
        std::condition_variable zmiana;
        size_t nastepne = 0;
        int gotowe = 0;
        const int ilu = std::max(1, std::min<int>(watki, int(praca.size())));
        int pracujace = ilu;
        std::vector<std::thread> pula;
        for (int i = 0; i < ilu; ++i)
            pula.emplace_back([&, i] {
                for (;;) {
                    size_t nr;
                    {
                        std::lock_guard<std::mutex> l(mutex);
                        if (bladStartu || nastepne >= praca.size() || przerwane()) {
                            --pracujace;
                            zmiana.notify_all();
                            return;
                        }
                        nr = nastepne++;
                    }
                    std::unique_ptr<TCzytnik> &czytnik = czytniki[size_t(i) * 2 + (praca[nr].PoAngielsku ? 1 : 0)];
                    if (!czytnik) {
                        czytnik = std::make_unique<TCzytnik>();
                        if (!czytnik->Uruchom(folder, praca[nr].PoAngielsku ? QStringLiteral("eng") : jezyki)) {
                            std::lock_guard<std::mutex> l(mutex);
                            bladStartu = true;
                            czytnik.reset();
                            continue;
                        }
                    }
                    std::vector<TSurowe> czesc;
                    const bool skonczone = czytnik->Czytaj(szary, praca[nr], Ustawienia, Przerwij, &czesc);
                    std::lock_guard<std::mutex> l(mutex);
                    if (skonczone) {
                        (*czesci)[nr] = std::move(czesc);
                        ++gotowe;
                    }
                    zmiana.notify_all();
                }
            });
        int zgloszone = -1;
        {
            std::unique_lock<std::mutex> l(mutex);
            while (pracujace > 0) {
                if (gotowe != zgloszone && zglos) {
                    zgloszone = gotowe;
                    l.unlock();
                    zglos(zgloszone);
                    l.lock();
                    continue;
                }
                zmiana.wait(l);
            }
        }
        for (std::thread &t : pula)
            t.join();
        if (zglos && gotowe != zgloszone && !przerwane() && !bladStartu)
            zglos(gotowe);
    };
    const auto koniec = [&]() -> bool {
        if (przerwane()) {
            wynik.Przerwane = true;
            return true;
        }
        if (bladStartu) {
            wynik.Blad = QStringLiteral("Nie można uruchomić rozpoznawania tekstu z danymi językowymi z folderu %1.")
                             .arg(QDir::toNativeSeparators(folder));
            return true;
        }
        return false;
    };

    // The second reading's share of the progress: as much as the first's.
    const int kafle = int(zadania.size()), razem = Ustawienia.Doczytaj ? 2 * kafle : kafle;
    std::vector<std::vector<TSurowe>> czesci;
    wykonaj(zadania, &czesci, [&](int g) {
        if (Postep)
            Postep(g, razem);
    });
    if (koniec())
        return wynik;
    std::vector<TSurowe> slowa;
    for (const std::vector<TSurowe> &c : czesci)
        slowa.insert(slowa.end(), c.begin(), c.end());
    slowa = JedenKierunek(BezPowtorzen(std::move(slowa)));

    if (Ustawienia.Doczytaj) {
        const std::vector<TLiniaOcr> linie = LinieDoDoczytania(slowa);
        std::vector<TZadanie> praca;
        for (const TLiniaOcr &l : linie) {
            praca.push_back(l.Zadanie);
            if (angielski) {
                praca.push_back(l.Zadanie);
                praca.back().PoAngielsku = true;
            }
        }
        wykonaj(praca, &czesci, [&](int g) {
            if (Postep)
                Postep(kafle + (praca.empty() ? kafle : int(qint64(kafle) * g / qint64(praca.size()))), razem);
        });
        if (koniec())
            return wynik;
        // A word of the first reading that does not look like a callout's
        // piece ("gó" for g6, "9d") gives way to the words read on their own
        // within its box, when each of those does; words that do look like
        // one stay as read (a line read as one may lose a stacked deviation).
        const size_t odczytow = angielski ? 2 : 1;
        std::vector<TSurowe> nowe;
        std::vector<bool> zastapione(slowa.size(), false);
        for (size_t i = 0; i < linie.size(); ++i)
            for (const size_t s : linie[i].Slowa) {
                if (Wiarygodnosc(slowa[s].Tekst) >= 1)
                    continue;
                std::vector<TSurowe> najlepsze;
                double najlepsza = Ocena(slowa[s]);
                for (size_t o = 0; o < odczytow; ++o) {
                    std::vector<TSurowe> w;
                    bool pasuja = true;
                    double ocena = 0;
                    for (const TSurowe &c : czesci[i * odczytow + o])
                        if (slowa[s].Ramka.contains(c.Ramka.center())) {
                            pasuja = pasuja && Wiarygodnosc(c.Tekst) >= 1;
                            ocena += Ocena(c);
                            w.push_back(c);
                        }
                    if (pasuja && !w.empty() && ocena > najlepsza) {
                        najlepsza = ocena;
                        najlepsze = std::move(w);
                    }
                }
                if (najlepsze.empty())
                    continue;
                zastapione[s] = true;
                nowe.insert(nowe.end(), najlepsze.begin(), najlepsze.end());
            }
        for (size_t i = 0; i < slowa.size(); ++i)
            if (!zastapione[i])
                nowe.push_back(slowa[i]);
        slowa = std::move(nowe);
    }
    if (Postep)
        Postep(razem, razem);
    wynik.Slowa = WKolejnosci(std::move(slowa), QSizeF(szary.size()));
    return wynik;
}
