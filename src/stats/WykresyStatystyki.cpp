#include "stats/WykresyStatystyki.h"

#include "project/Liczby.h"
#include "ui/Wyglad.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor KOLOR_PUNKTU = W_AKCENT;
const QColor KOLOR_SRODKA = W_OK;
const QColor KOLOR_NOMINALU{0x90, 0x90, 0x90};

constexpr int MARGINES_LEWY = 66;  // y labels
constexpr int MARGINES_PRAWY = 64; // line names
constexpr int MARGINES_GORNY = 26; // card title
constexpr int MARGINES_DOLNY = 20; // time labels

QString Mm(double x)
{
    return FormatFloat(QStringLiteral("0.000#"), x);
}

void Czcionka(QPainter &C, int Wys, bool Gruba = false)
{
    QFont f = C.font();
    f.setPixelSize(Wys);
    f.setBold(Gruba);
    C.setFont(f);
}

void Karta(QPainter &C, const QRect &R, const QString &Tytul)
{
    C.setPen(W_RAMKA);
    C.setBrush(Qt::white);
    C.drawRect(R.adjusted(0, 0, -1, -1));
    C.setBrush(Qt::NoBrush);
    Czcionka(C, 11, true);
    C.setPen(W_NAGLOWEK);
    C.drawText(R.left() + 10, R.top() + 6, R.width() - 20, 16, Qt::AlignLeft | Qt::AlignVCenter, Tytul.toUpper());
}

QRect Pole(const QRect &Karta)
{
    return Karta.adjusted(MARGINES_LEWY, MARGINES_GORNY, -MARGINES_PRAWY, -MARGINES_DOLNY);
}

// Value axis of a plotting area.
struct TOs {
    double Od = 0, Do = 1;
    QRect P;
    TPodzialka Podzialka;
    double Y(double v) const { return P.bottom() - (v - Od) / (Do - Od) * (P.height() - 1); }
};

TOs Os(const QRect &P, double Od, double Do, bool OdZera = false)
{
    TOs o;
    o.P = P;
    o.Podzialka = Podzialka(Od, Do, OdZera);
    o.Od = o.Podzialka.Od;
    o.Do = o.Podzialka.Do;
    return o;
}

// The x of point i of n across P.
double XPunktu(const QRect &P, int i, int n)
{
    return P.left() + (i + 0.5) * P.width() / std::max(1, n);
}

struct TNazwaLinii {
    double Y;
    QString Tekst;
    QColor Kolor;
};

void LiniaPozioma(QPainter &C, const TOs &o, double v, const QColor &Kolor, Qt::PenStyle Styl, const QString &Nazwa,
                  QVector<TNazwaLinii> &Nazwy)
{
    const double y = o.Y(v);
    if (y < o.P.top() - 0.5 || y > o.P.bottom() + 0.5)
        return;
    QPen p(Kolor, 1, Styl);
    C.setPen(p);
    C.drawLine(QPointF(o.P.left(), y), QPointF(o.P.right(), y));
    Nazwy.append({y, Nazwa, Kolor});
}

// The names beside the lines, moved apart where lines lie close together.
void NazwyLinii(QPainter &C, const TOs &o, QVector<TNazwaLinii> Nazwy)
{
    std::sort(Nazwy.begin(), Nazwy.end(), [](const TNazwaLinii &a, const TNazwaLinii &b) { return a.Y < b.Y; });
    const double odstep = 12;
    for (int i = 1; i < Nazwy.size(); ++i)
        Nazwy[i].Y = std::max(Nazwy[i].Y, Nazwy[i - 1].Y + odstep);
    // Pushed below the plot: pull the whole pile back up.
    const double nadmiar = Nazwy.isEmpty() ? 0 : Nazwy.last().Y - (o.P.bottom() + 6);
    for (int i = Nazwy.size() - 1; i >= 0 && nadmiar > 0; --i) {
        const double granica = i + 1 < Nazwy.size() ? Nazwy[i + 1].Y - odstep : o.P.bottom() + 6;
        Nazwy[i].Y = std::min(Nazwy[i].Y, granica);
    }
    Czcionka(C, 10);
    for (const TNazwaLinii &n : Nazwy) {
        C.setPen(n.Kolor);
        C.drawText(QRectF(o.P.right() + 4, n.Y - 7, MARGINES_PRAWY - 6, 14), Qt::AlignLeft | Qt::AlignVCenter, n.Tekst);
    }
}

void OsY(QPainter &C, const TOs &o)
{
    Czcionka(C, 10);
    // On a low chart the lines stay, their numbers only where they do not
    // run into the one below.
    double wolne = 1e300;
    for (int k = 0; k < o.Podzialka.Kreski.size(); ++k) {
        const double y = o.Y(o.Podzialka.Kreski[k]);
        C.setPen(W_LINIA);
        C.drawLine(QPointF(o.P.left(), y), QPointF(o.P.right(), y));
        if (y + 7 > wolne)
            continue;
        C.setPen(W_TEKST_2);
        C.drawText(QRectF(o.P.left() - MARGINES_LEWY + 4, y - 7, MARGINES_LEWY - 10, 14),
                   Qt::AlignRight | Qt::AlignVCenter, o.Podzialka.Napisy[k]);
        wolne = y - 7;
    }
}

// A series across P: every point when there is room, otherwise one
// vertical stroke per pixel column from its lowest to its highest value.
void Seria(QPainter &C, const TOs &o, const QVector<double> &Y, int Pierwszy, const QVector<bool> &Czerwone,
           int Zaznaczony)
{
    const QRect &P = o.P;
    const int n = Y.size();
    if (n - Pierwszy <= 0)
        return;
    C.setRenderHint(QPainter::Antialiasing, true);
    if (n * 4 <= P.width()) {
        QPolygonF linia;
        for (int i = Pierwszy; i < n; ++i)
            linia << QPointF(XPunktu(P, i, n), o.Y(Y[i]));
        C.setPen(QPen(KOLOR_PUNKTU, 1.2));
        C.drawPolyline(linia);
        C.setPen(Qt::NoPen);
        for (int i = Pierwszy; i < n; ++i) {
            C.setBrush(Czerwone.value(i) ? W_NOK : KOLOR_PUNKTU);
            C.drawEllipse(linia[i - Pierwszy], 3, 3);
        }
    } else {
        C.setRenderHint(QPainter::Antialiasing, false);
        const int w = P.width();
        QVector<double> mn(w, 1e300), mx(w, -1e300), pierwsza(w), ostatnia(w);
        QVector<bool> jest(w, false);
        for (int i = Pierwszy; i < n; ++i) {
            const int k = std::clamp(int(double(i) * w / n), 0, w - 1);
            const double y = o.Y(Y[i]);
            if (!jest[k]) {
                jest[k] = true;
                pierwsza[k] = y;
            }
            ostatnia[k] = y;
            mn[k] = std::min(mn[k], y);
            mx[k] = std::max(mx[k], y);
        }
        QVector<QLineF> kreski;
        kreski.reserve(2 * w);
        int poprzednia = -1;
        for (int k = 0; k < w; ++k) {
            if (!jest[k])
                continue;
            const double x = P.left() + k + 0.5;
            kreski << QLineF(x, mn[k], x, mx[k] + 0.01);
            if (poprzednia >= 0)
                kreski << QLineF(P.left() + poprzednia + 0.5, ostatnia[poprzednia], x, pierwsza[k]);
            poprzednia = k;
        }
        C.setPen(QPen(KOLOR_PUNKTU, 1));
        C.drawLines(kreski);
        C.setRenderHint(QPainter::Antialiasing, true);
        C.setPen(Qt::NoPen);
        C.setBrush(W_NOK);
        for (int i = Pierwszy; i < n; ++i)
            if (Czerwone.value(i))
                C.drawEllipse(QPointF(XPunktu(P, i, n), o.Y(Y[i])), 2.5, 2.5);
    }
    if (Zaznaczony >= Pierwszy && Zaznaczony < n) {
        C.setBrush(Qt::NoBrush);
        C.setPen(QPen(W_TEKST, 1.5));
        C.drawEllipse(QPointF(XPunktu(P, Zaznaczony, n), o.Y(Y[Zaznaczony])), 6, 6);
    }
    C.setRenderHint(QPainter::Antialiasing, false);
    C.setBrush(Qt::NoBrush);
}

void Czasy(QPainter &C, const QRect &P, const QVector<QDateTime> &Czasy)
{
    if (Czasy.isEmpty())
        return;
    Czcionka(C, 10);
    C.setPen(W_TEKST_2);
    const QString f = QStringLiteral("yyyy-MM-dd HH:mm");
    C.drawText(QRect(P.left(), P.bottom() + 3, P.width() / 2, 14), Qt::AlignLeft | Qt::AlignVCenter,
               Czasy.first().toString(f));
    if (Czasy.size() > 1)
        C.drawText(QRect(P.left() + P.width() / 2, P.bottom() + 3, P.width() / 2, 14), Qt::AlignRight | Qt::AlignVCenter,
                   Czasy.last().toString(f));
}

// A machine correction: a line just before the first value after it.
void Korekty(QPainter &C, const QRect &P, const TStatystykaWymiaru &S)
{
    const int n = S.Punkty.size();
    Czcionka(C, 10);
    for (int i = 1; i < n; ++i) {
        if (!S.Punkty[i].Korekta)
            continue;
        const double x = (XPunktu(P, i - 1, n) + XPunktu(P, i, n)) / 2;
        C.setPen(QPen(W_BURSZTYN, 1.5, Qt::DashLine));
        C.drawLine(QPointF(x, P.top()), QPointF(x, P.bottom()));
        C.setPen(W_BURSZTYN);
        C.drawText(QRectF(x + 3, P.top() - 16, 120, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("korekta maszyny"));
    }
}

void Brak(QPainter &C, const QRect &P, const QString &Tekst)
{
    Czcionka(C, 12);
    C.setPen(W_NAGLOWEK);
    C.drawText(P, Qt::AlignCenter, Tekst);
}

void Indywidualne(QPainter &C, const QRect &K, const TStatystykaWymiaru &S, const QVector<QDateTime> &T,
                  int Zaznaczony)
{
    Karta(C, K, QStringLiteral("Wartości indywidualne"));
    const QRect P = Pole(K);
    if (S.X.isEmpty()) {
        Brak(C, P, QStringLiteral("Brak wartości w tym okresie"));
        return;
    }
    double od = S.L.Min, doo = S.L.Max;
    auto obejmij = [&](double v) {
        od = std::min(od, v);
        doo = std::max(doo, v);
    };
    if (S.MaPole) {
        obejmij(S.Dolna);
        obejmij(S.Gorna);
    }
    if (S.MaGranice) {
        obejmij(S.DolnaKontrolna);
        obejmij(S.GornaKontrolna);
        obejmij(S.Srodek);
    }
    const TOs o = Os(P, od, doo);
    OsY(C, o);
    QVector<TNazwaLinii> nazwy;
    if (S.MaPole) {
        LiniaPozioma(C, o, S.Gorna, W_NOK, Qt::DashLine, QStringLiteral("GGT"), nazwy);
        LiniaPozioma(C, o, S.Dolna, W_NOK, Qt::DashLine, QStringLiteral("DGT"), nazwy);
        LiniaPozioma(C, o, S.Nominal, KOLOR_NOMINALU, Qt::DotLine, QStringLiteral("nominał"), nazwy);
    }
    if (S.MaGranice) {
        LiniaPozioma(C, o, S.GornaKontrolna, W_BURSZTYN, Qt::DashDotLine, QStringLiteral("GGK"), nazwy);
        LiniaPozioma(C, o, S.DolnaKontrolna, W_BURSZTYN, Qt::DashDotLine, QStringLiteral("DGK"), nazwy);
    }
    LiniaPozioma(C, o, S.MaGranice ? S.Srodek : S.L.Srednia, KOLOR_SRODKA, Qt::SolidLine,
                 S.GraniceStale ? QStringLiteral("x̄ odn.") : QStringLiteral("x̄"), nazwy);
    NazwyLinii(C, o, nazwy);
    Korekty(C, P, S);
    // Red: a rule break, or a part out of tolerance whatever the rules say.
    QVector<bool> czerwone(S.X.size(), false);
    for (const TNaruszenie &n : S.Naruszenia)
        czerwone[n.Indeks] = true;
    for (int i = 0; i < S.Punkty.size() && i < czerwone.size(); ++i)
        czerwone[i] = czerwone[i] || S.Punkty[i].PozaTolerancja;
    C.save();
    C.setClipRect(P.adjusted(-4, -4, 4, 4));
    Seria(C, o, S.X, 0, czerwone, Zaznaczony);
    C.restore();
    Czasy(C, P, T);
}

void RuchomyRozstep(QPainter &C, const QRect &K, const TStatystykaWymiaru &S, int Zaznaczony)
{
    Karta(C, K, QStringLiteral("Ruchomy rozstęp (MR)"));
    const QRect P = Pole(K);
    if (S.X.size() < 2) {
        Brak(C, P, QStringLiteral("Potrzeba co najmniej dwóch wartości"));
        return;
    }
    QVector<double> mr(S.X.size(), 0.0);
    double najw = 0;
    for (int i = 1; i < S.X.size(); ++i) {
        mr[i] = std::fabs(S.X[i] - S.X[i - 1]);
        najw = std::max(najw, mr[i]);
    }
    const TOs o = Os(P, 0, std::max(najw, S.GornaMR), true);
    OsY(C, o);
    QVector<TNazwaLinii> nazwy;
    LiniaPozioma(C, o, S.GornaMR, W_BURSZTYN, Qt::DashDotLine, QStringLiteral("GGK"), nazwy);
    LiniaPozioma(C, o, S.MRSrodek, KOLOR_SRODKA, Qt::SolidLine,
                 S.GraniceStale ? QStringLiteral("MR̄ odn.") : QStringLiteral("MR̄"), nazwy);
    NazwyLinii(C, o, nazwy);
    Korekty(C, P, S);
    C.save();
    C.setClipRect(P.adjusted(-4, -4, 4, 4));
    Seria(C, o, mr, 1, {}, Zaznaczony);
    C.restore();
}

void Histogram(QPainter &C, const QRect &K, const TStatystykaWymiaru &S)
{
    Karta(C, K, QStringLiteral("Histogram"));
    const QRect P = K.adjusted(16, MARGINES_GORNY + 14, -16, -MARGINES_DOLNY);
    if (S.X.isEmpty()) {
        Brak(C, P, QStringLiteral("Brak wartości"));
        return;
    }
    double od = S.L.Min, doo = S.L.Max;
    if (S.MaPole) {
        od = std::min(od, S.Dolna);
        doo = std::max(doo, S.Gorna);
    }
    if (!(doo - od > 1e-9)) {
        od -= 0.01;
        doo += 0.01;
    }
    const double zapas = (doo - od) * 0.08;
    od -= zapas;
    doo += zapas;
    auto X = [&](double v) { return P.left() + (v - od) / (doo - od) * P.width(); };
    const int k = std::clamp(int(std::lround(std::sqrt(double(S.X.size())))), 5, 30);
    const double d0 = S.L.Min, szer = std::max((S.L.Max - S.L.Min) / k, (doo - od) / 200);
    QVector<int> kubly(k, 0);
    for (double x : S.X)
        ++kubly[std::clamp(int((x - d0) / szer), 0, k - 1)];
    const int najw = *std::max_element(kubly.begin(), kubly.end());
    // The curve's peak may stand above the highest bar.
    double szczyt = najw;
    if (S.L.S > 0)
        szczyt = std::max(szczyt, S.X.size() * szer / (S.L.S * std::sqrt(2 * M_PI)));
    auto Y = [&](double ile) { return P.bottom() - ile / szczyt * (P.height() - 4); };
    C.setPen(W_AKCENT);
    C.setBrush(W_AKCENT_RAMKA);
    for (int i = 0; i < k; ++i) {
        if (!kubly[i])
            continue;
        const double x1 = X(d0 + i * szer), x2 = X(d0 + (i + 1) * szer);
        C.drawRect(QRectF(x1, Y(kubly[i]), std::max(1.0, x2 - x1), P.bottom() - Y(kubly[i])));
    }
    C.setBrush(Qt::NoBrush);
    C.setPen(W_RAMKA);
    C.drawLine(P.left(), P.bottom(), P.right(), P.bottom());
    if (S.L.S > 0) {
        QPolygonF krzywa;
        for (int i = 0; i <= 120; ++i) {
            const double v = od + (doo - od) * i / 120;
            const double z = (v - S.L.Srednia) / S.L.S;
            krzywa << QPointF(X(v), Y(S.X.size() * szer * std::exp(-0.5 * z * z) / (S.L.S * std::sqrt(2 * M_PI))));
        }
        C.setRenderHint(QPainter::Antialiasing, true);
        C.setPen(QPen(W_TEKST, 1.4));
        C.drawPolyline(krzywa);
        C.setRenderHint(QPainter::Antialiasing, false);
    }
    Czcionka(C, 10);
    if (S.MaPole)
        for (const auto &[v, nazwa] : {std::pair<double, QString>{S.Dolna, QStringLiteral("DGT")},
                                       std::pair<double, QString>{S.Gorna, QStringLiteral("GGT")}}) {
            const double x = X(v);
            C.setPen(QPen(W_NOK, 1, Qt::DashLine));
            C.drawLine(QPointF(x, P.top() - 12), QPointF(x, P.bottom()));
            C.setPen(W_NOK);
            C.drawText(QRectF(x - 60, P.bottom() + 2, 120, 14), Qt::AlignCenter, nazwa + QStringLiteral(" ") + Mm(v));
        }
}

void Liczby(QPainter &C, const QRect &K, const TStatystykaWymiaru &S)
{
    Karta(C, K, QStringLiteral("Wyniki"));
    const int n = S.L.N;
    const QString brak = QStringLiteral("—");
    const double udzial = n > 0 ? 100.0 * S.PozaTolerancja / n : 0;
    const std::pair<QString, QString> lewa[] = {
        {QStringLiteral("n"), QString::number(n)},
        {QStringLiteral("x̄"), n ? Mm(S.L.Srednia) : brak},
        {QStringLiteral("s (n − 1)"), n > 1 ? Mm(S.L.S) : brak},
        {QStringLiteral("σ wewnątrzgrupowe"), n > 1 ? Mm(S.L.SigmaW) : brak},
        {QStringLiteral("min"), n ? Mm(S.L.Min) : brak},
        {QStringLiteral("max"), n ? Mm(S.L.Max) : brak},
        {QStringLiteral("pominięte"), QString::number(S.Pominiete)},
    };
    const std::pair<QString, TLiczbaOpc> wskazniki[] = {
        {QStringLiteral("Cp"), S.Indeksy.Cp},
        {QStringLiteral("Cpk"), S.Indeksy.Cpk},
        {QStringLiteral("Pp"), S.Indeksy.Pp},
        {QStringLiteral("Ppk"), S.Indeksy.Ppk},
    };
    const int wiersz = 19;
    // Two columns of names and values; the names take what the values leave.
    const int x1 = K.left() + 12, x2 = K.left() + 12 + (K.width() - 24) * 9 / 20;
    Czcionka(C, 12);
    int najdluzsza = 0;
    for (const auto &l : lewa)
        najdluzsza = std::max(najdluzsza, C.fontMetrics().horizontalAdvance(l.first));
    const int nazwaL = std::clamp(std::min((x2 - x1) - 64, najdluzsza + 10), 50, 140);
    int y = K.top() + 30;
    for (const auto &[nazwa, wartosc] : lewa) {
        Czcionka(C, 12);
        C.setPen(W_TEKST_2);
        C.drawText(QRect(x1, y, nazwaL, wiersz), Qt::AlignLeft | Qt::AlignVCenter,
                   C.fontMetrics().elidedText(nazwa, Qt::ElideRight, nazwaL - 4));
        Czcionka(C, 12, true);
        C.setPen(W_TEKST);
        C.drawText(QRect(x1 + nazwaL, y, x2 - x1 - nazwaL - 4, wiersz), Qt::AlignLeft | Qt::AlignVCenter, wartosc);
        y += wiersz;
    }
    y = K.top() + 30;
    for (const auto &[nazwa, w] : wskazniki) {
        Czcionka(C, 12);
        C.setPen(W_TEKST_2);
        C.drawText(QRect(x2, y, 44, wiersz), Qt::AlignLeft | Qt::AlignVCenter, nazwa);
        Czcionka(C, 12, true);
        C.setPen(nazwa.startsWith(QLatin1String("Cpk")) ? KolorCpk(w) : (w.Jest ? W_TEKST : W_NAGLOWEK));
        C.drawText(QRect(x2 + 44, y, K.right() - x2 - 50, wiersz), Qt::AlignLeft | Qt::AlignVCenter, TekstIndeksu(w));
        y += wiersz;
    }
    Czcionka(C, 12);
    C.setPen(W_TEKST_2);
    C.drawText(QRect(x2, y, 140, wiersz), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("poza tol."));
    Czcionka(C, 12, true);
    C.setPen(S.PozaTolerancja ? W_NOK : W_TEKST);
    C.drawText(QRect(x2 + 64, y, K.right() - x2 - 68, wiersz), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 (%2 %)").arg(S.PozaTolerancja).arg(FormatFloat(QStringLiteral("0.0"), udzial)));
    y += wiersz;
    Czcionka(C, 12);
    C.setPen(W_TEKST_2);
    C.drawText(QRect(x2, y, 140, wiersz), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("błędne"));
    Czcionka(C, 12, true);
    C.setPen(W_TEKST);
    C.drawText(QRect(x2 + 64, y, K.right() - x2 - 68, wiersz), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(S.Bledne));
    // Why there are no indices, and a field that changed: under the figures.
    y = K.top() + 30 + 7 * wiersz + 4;
    Czcionka(C, 11);
    QStringList uwagi;
    if (!S.Indeksy.Powod.isEmpty())
        uwagi << QStringLiteral("Wskaźniki „—”: ") + S.Indeksy.Powod + QLatin1Char('.');
    if (S.GraniceStale)
        uwagi << QStringLiteral("Granice kontrolne stałe, z okresu odniesienia (n = %1).").arg(S.NOdniesienia);
    if (S.MaPole)
        uwagi << QStringLiteral("Pole tolerancji: %1 … %2").arg(Mm(S.Dolna), Mm(S.Gorna))
                + (S.PoleZmienione ? QStringLiteral(" – zmieniło się w tym okresie; linie i wskaźniki według "
                                                    "najnowszego wyniku.")
                                   : QStringLiteral("."));
    C.setPen(S.PoleZmienione ? W_BURSZTYN : W_TEKST_2);
    C.drawText(QRect(x1, y, K.right() - x1 - 10, K.bottom() - y - 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               uwagi.join(QLatin1Char('\n')));
}

} // namespace

TPodzialka Podzialka(double Od, double Do, bool OdZera)
{
    TPodzialka p;
    if (OdZera)
        Od = 0;
    if (!(Do - Od > 1e-9)) {
        const double d = std::max(1e-3, std::fabs(Od) * 1e-3);
        if (!OdZera)
            Od -= d;
        Do += d;
    }
    const double zapas = (Do - Od) * 0.06;
    p.Od = OdZera ? Od : Od - zapas;
    p.Do = Do + zapas;
    // The step 1, 2 or 5 times a power of ten that gives some four to seven lines.
    const double surowy = (p.Do - p.Od) / 6;
    const int potega = int(std::floor(std::log10(surowy)));
    double krok = std::pow(10.0, potega);
    int miejsca = std::max(0, -potega);
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * std::pow(10.0, potega) >= surowy * (1 - 1e-9)) {
            krok = m * std::pow(10.0, potega);
            if (m == 10.0)
                miejsca = std::max(0, miejsca - 1);
            break;
        }
    const QString wzor = miejsca == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(miejsca, QLatin1Char('0'));
    const qint64 od = qint64(std::ceil(p.Od / krok - 1e-9)), doo = qint64(std::floor(p.Do / krok + 1e-9));
    for (qint64 k = od; k <= doo && p.Kreski.size() < 12; ++k) {
        const double v = k == 0 ? 0.0 : double(k) * krok;
        p.Kreski.append(v);
        p.Napisy.append(FormatFloat(wzor, v));
    }
    return p;
}

QColor KolorCpk(const TLiczbaOpc &Cpk)
{
    if (!Cpk.Jest)
        return W_NAGLOWEK;
    const double w = Zaokraglij(Cpk.Wartosc, 2);
    if (w >= 1.33)
        return W_OK;
    if (w >= 1.0)
        return W_BURSZTYN;
    return W_NOK;
}

QString TekstIndeksu(const TLiczbaOpc &I)
{
    return I.Jest ? FormatFloat(QStringLiteral("0.00"), I.Wartosc) : QStringLiteral("—");
}

TUkladWykresow UkladWykresow(const QRect &R)
{
    TUkladWykresow u;
    const int odstep = 10;
    const int h = R.height() - 2 * odstep;
    int hI = h * 44 / 100, hM = h * 22 / 100;
    // The figures' card holds its seven rows (Liczby): on a low window the
    // two charts above give it what it lacks, up to half the height.
    const int brak = std::min(30 + 7 * 19 + 6, h / 2) - (h - hI - hM);
    if (brak > 0) {
        const int zI = brak * 2 / 3;
        hI -= zI;
        hM -= brak - zI;
    }
    u.Indywidualne = QRect(R.left(), R.top(), R.width(), hI);
    u.MR = QRect(R.left(), u.Indywidualne.bottom() + 1 + odstep, R.width(), hM);
    const int yD = u.MR.bottom() + 1 + odstep;
    const int wH = (R.width() - odstep) * 42 / 100;
    u.Histogram = QRect(R.left(), yD, wH, R.bottom() - yD + 1);
    u.Liczby = QRect(u.Histogram.right() + 1 + odstep, yD, R.right() - u.Histogram.right() - odstep, u.Histogram.height());
    u.PoleIndywidualnych = Pole(u.Indywidualne);
    u.PoleMR = Pole(u.MR);
    return u;
}

void RysujWykresy(QPainter &C, const QRect &R, const TStatystykaWymiaru &S, const QVector<QDateTime> &Czasy,
                  int Zaznaczony)
{
    const TUkladWykresow u = UkladWykresow(R);
    C.save();
    Indywidualne(C, u.Indywidualne, S, Czasy, Zaznaczony);
    RuchomyRozstep(C, u.MR, S, Zaznaczony);
    Histogram(C, u.Histogram, S);
    Liczby(C, u.Liczby, S);
    C.restore();
}

int PunktWMiejscu(const QRect &R, const TStatystykaWymiaru &S, const QPoint &P)
{
    const TUkladWykresow u = UkladWykresow(R);
    const int n = S.X.size();
    if (n == 0)
        return -1;
    for (int k = 0; k < 2; ++k) {
        const QRect pole = k ? u.PoleMR : u.PoleIndywidualnych;
        if (!pole.adjusted(-6, -6, 6, 6).contains(P))
            continue;
        // The nearest point by x: one column holds several when they are dense.
        const int i = std::clamp(int(std::floor((P.x() - pole.left()) * double(n) / pole.width())), 0, n - 1);
        if (n * 4 <= pole.width() && std::fabs(XPunktu(pole, i, n) - P.x()) > 6)
            return -1;
        if (k == 1 && i == 0)
            return n > 1 ? 1 : -1;
        return i;
    }
    return -1;
}
