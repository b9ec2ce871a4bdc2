#include "archive/Protokol.h"

#include "archive/Archiwum.h"
#include "branding/Logo.h"
#include "project/Liczby.h"
#include "traceability/IdentyfikacjaCzesci.h"
#include "ui/Wyglad.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const char *const NAGL[11] = {"Nr",     "Opis",     "Nominał",   "Tol -", "Tol +",   "Pomiar",
                              "Odchyłka", "Poza tol.", "Ocena", "Pole tolerancji", "Przyrząd"};
const int SZER_Z_OPISEM[11] = {5, 17, 9, 7, 7, 9, 10, 10, 8, 18, 0};
const int SZER_BEZ_OPISU[11] = {6, 0, 11, 9, 9, 11, 12, 12, 9, 21, 0};
// With the gauge column (field 10 of some row) the description and the
// tolerance bar give it room.
const int SZER_Z_OPISEM_PRZYRZAD[11] = {5, 13, 9, 7, 7, 9, 9, 9, 8, 10, 14};
const int SZER_BEZ_OPISU_PRZYRZAD[11] = {6, 0, 10, 8, 8, 10, 10, 10, 9, 15, 14};

const QColor CZARNY(0, 0, 0);
const QColor CZERWONY(0xFF, 0x00, 0x00);
const QColor ZIELONY(0x1E, 0x7D, 0x28);
const QColor SZARY(0x80, 0x80, 0x80);
const QColor SEPARATOR(0xC0, 0xC0, 0xC0);
const QColor TOR(0xE4, 0xE4, 0xE4);
const QColor KRESKA_GRANICY(0x90, 0x90, 0x90);

const QString POMINIETY = QStringLiteral("POMINIĘTY");
const QString WZOR = QStringLiteral("wzór");
const QString WIELOKROPEK = QStringLiteral("…");

std::function<QDateTime()> &Zegar()
{
    static std::function<QDateTime()> z;
    return z;
}

// One call's layout state.
struct TUklad {
    QPainter &C;
    const QString &Plik;
    int DPIX, DPIY, Strona, LiczbaStron;
    int Lewy = 0, Prawy = 0, Gora = 0, Dol = 0;
    int Y = 0, WysWiersza = 0, NrStr = 1;
    bool Rysuj = false;
    int KolX[12] = {};
    QColor Kolor = CZARNY;

    int MM(double v) const { return MMnaPiksele(v, DPIX); }
    int MMY(double v) const { return MMnaPiksele(v, DPIY); }

    void Czcionka(double pt, bool gruba, const QColor &kolor)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(std::max(1, PunktyNaPiksele(pt, DPIY)));
        f.setBold(gruba);
        C.setFont(f);
        Kolor = kolor;
    }
    int WysAg() const { return WysokoscTekstu(C, QStringLiteral("Ag")); }
    void Tekst(int x, int y, const QString &t)
    {
        if (Rysuj)
            TekstXY(C, x, y, t, Kolor);
    }
    int Grubosc(double mm) const { return std::max(1, MM(mm)); }

    void Linia(int y)
    {
        if (!Rysuj)
            return;
        const int g = Grubosc(0.2);
        C.fillRect(Lewy, y - g / 2, Prawy - Lewy, g, CZARNY);
    }

    void Komorka(int k, const QString &tekst, int y)
    {
        const int marg = MM(1.5);
        if (KolX[k + 1] - KolX[k] < MM(2) || !Rysuj)
            return;
        if (k == 1 || k == 10) { // description and gauge: cut at their column's end
            const QString t = SkrocDoSzerokosci(C, tekst, KolX[k + 1] - KolX[k] - 2 * marg);
            if (!t.isEmpty() && t != WIELOKROPEK)
                Tekst(KolX[k] + marg, y, t);
        } else {
            // Other cells may run past their column, not past the page.
            const QString t = tekst.left(WidocznaDlugosc(Prawy - Lewy));
            if (k >= 2 && k <= 7)
                Tekst(KolX[k + 1] - marg - SzerokoscTekstu(C, t), y, t);
            else
                Tekst(KolX[k] + marg, y, t);
        }
    }

    void NaglowekTabeli()
    {
        Czcionka(10, true, CZARNY);
        Linia(Y);
        for (int k = 0; k < 11; ++k)
            Komorka(k, QString::fromUtf8(NAGL[k]), Y + MMY(1));
        Y += WysWiersza;
        Linia(Y);
    }

    void Stopka()
    {
        if (!Rysuj)
            return;
        Czcionka(8, false, SZARY);
        const QDateTime teraz = Zegar() ? Zegar()() : QDateTime::currentDateTime();
        QString t = QStringLiteral("MERVO  ·  ") + QFileInfo(Plik).fileName() + QStringLiteral("  ·  wydruk ")
            + teraz.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("  ·  strona ")
            + QString::number(NrStr);
        if (LiczbaStron > 0)
            t += QStringLiteral(" z ") + QString::number(LiczbaStron);
        Tekst(Lewy, Dol - WysokoscTekstu(C, t), t);
    }

    void WierszNaglowka(const QString &etykieta, const QString &wartosc, bool gruba, const QColor &kolor, int W)
    {
        Czcionka(11, false, CZARNY);
        Tekst(Lewy, Y, etykieta);
        Czcionka(11, gruba, kolor);
        // A value wider than the page ends in "…" at its edge.
        if (Rysuj)
            Tekst(Lewy + MM(30), Y, SkrocDoSzerokosci(C, wartosc, Prawy - Lewy - MM(30)));
        Y += W;
    }

    void WskaznikOdchylki(const QStringList &p, int YW)
    {
        if (!Rysuj || p.size() < 8 || p[7] == POMINIETY)
            return;
        double nom, tm, tp, wart;
        if (!Liczba(p[2], nom) || !Liczba(p[3], tm) || !Liczba(p[4], tp) || !Liczba(p[5], wart))
            return;
        const bool nok = p[7] == QStringLiteral("NOK");
        const int XA = KolX[9] + MM(4), XB = KolX[10] - MM(5);
        if (XB - XA < MM(8))
            return;
        const int XS = (XA + XB) / 2, YS = YW + WysWiersza / 2;
        const int H = std::max(2, MMY(0.7)), R = std::max(3, MM(1.3));
        const QPen pioro = C.pen();
        const QBrush pedzel = C.brush();

        PioroBrak(C);
        PedzelPelny(C, TOR);
        ZaokraglonyProstokat(C, XA, YS - H, XB, YS + H + 1, 2 * H);
        const int g = Grubosc(0.25);
        for (const auto &[x, kolor] : {std::pair<int, QColor>{XA, KRESKA_GRANICY}, {XB, KRESKA_GRANICY}, {XS, SEPARATOR}})
            C.fillRect(x - g / 2, YS - 2 * H, g, 4 * H + 1, kolor);

        const double pozycja = PozycjaWPolu(nom, tm, tp, wart);
        if (nok) {
            Pioro(C, CZERWONY);
            PedzelPelny(C, CZERWONY);
            QPolygon t;
            if (pozycja >= 0)
                t << QPoint(XB + MM(4), YS) << QPoint(XB + MM(1), YS - MMY(1.6)) << QPoint(XB + MM(1), YS + MMY(1.6));
            else
                t << QPoint(XA - MM(4), YS) << QPoint(XA - MM(1), YS - MMY(1.6)) << QPoint(XA - MM(1), YS + MMY(1.6));
            C.drawPolygon(t);
        } else {
            const double poz = std::clamp(pozycja, -1.0, 1.0);
            const int h = (XB - XA) / 2;
            const int PX = XS + int(ZaokraglijDoParzystej(h * poz));
            Pioro(C, ZIELONY);
            PedzelPelny(C, ZIELONY);
            Elipsa(C, PX - R, YS - R, PX + R + 1, YS + R + 1);
        }
        C.setPen(pioro);
        C.setBrush(pedzel);
        PedzelPusty(C);
    }
};

} // namespace

int MMnaPiksele(double mm, int dpi)
{
    return int(ZaokraglijDoParzystej(mm * dpi / 25.4));
}

int PunktyNaPiksele(double pt, int dpi)
{
    return int(ZaokraglijDoParzystej(dpi * pt / 72.0));
}

TMarginesy MarginesyProtokolu(int SzerStr, int WysStr, int DPIX, int DPIY)
{
    return {MMnaPiksele(15, DPIX), SzerStr - MMnaPiksele(15, DPIX), MMnaPiksele(15, DPIY),
            WysStr - MMnaPiksele(12, DPIY)};
}

void KolumnyProtokolu(int Lewy, int Prawy, bool JestOpis, bool JestPrzyrzad, int KolX[12])
{
    const int *szer = JestPrzyrzad ? (JestOpis ? SZER_Z_OPISEM_PRZYRZAD : SZER_BEZ_OPISU_PRZYRZAD)
                                   : (JestOpis ? SZER_Z_OPISEM : SZER_BEZ_OPISU);
    KolX[0] = Lewy;
    for (int k = 0; k < 11; ++k)
        KolX[k + 1] = KolX[k] + int(ZaokraglijDoParzystej((Prawy - Lewy) * szer[k] / 100.0));
    KolX[JestPrzyrzad ? 11 : 10] = Prawy;
    if (!JestPrzyrzad)
        KolX[11] = Prawy;
}

void KolumnyProtokolu(int Lewy, int Prawy, bool JestOpis, int KolX[11])
{
    int k[12];
    KolumnyProtokolu(Lewy, Prawy, JestOpis, false, k);
    std::copy(k, k + 11, KolX);
}

QString SkrocDoSzerokosci(const QPainter &C, const QString &Tekst, int Miejsce)
{
    // Only a start that could be seen is measured: a line of millions of
    // characters in a foreign file must not be laid out whole.
    const qsizetype widoczne = WidocznaDlugosc(Miejsce);
    const bool uciety = Tekst.size() > widoczne;
    const QString tekst = uciety ? Tekst.left(widoczne) : Tekst;
    if (tekst.isEmpty() || (!uciety && SzerokoscTekstu(C, tekst) <= Miejsce))
        return tekst;
    // The longest start that fits with "…" after it, as cutting one character
    // at a time finds it, but by halving: a description of thousands of
    // characters must not take minutes.
    qsizetype dobre = 0, zle = uciety ? tekst.size() + 1 : tekst.size() - 1;
    while (zle - dobre > 1) {
        const qsizetype k = dobre + (zle - dobre) / 2;
        if (SzerokoscTekstu(C, tekst.left(k) + WIELOKROPEK) <= Miejsce)
            dobre = k;
        else
            zle = k;
    }
    return tekst.left(dobre) + WIELOKROPEK;
}

qsizetype WidocznaDlugosc(int Miejsce)
{
    // No letter of the protocol's fonts is narrower than a quarter of a pixel.
    return 4 * qsizetype(std::max(Miejsce, 0)) + 16;
}

void UstawZegarProtokolu(std::function<QDateTime()> z)
{
    Zegar() = std::move(z);
}

int RysujProtokol(QPainter &C, const QStringList &L, const QString &Plik, int SzerStr, int WysStr, int DPIX,
                  int DPIY, int Strona, int LiczbaStron)
{
    if (DPIX <= 0 || DPIY <= 0)
        return 1;
    C.save();
    TUklad u{C, Plik, DPIX, DPIY, Strona, LiczbaStron};

    const TMarginesy m = MarginesyProtokolu(SzerStr, WysStr, DPIX, DPIY);
    // Of a header value no more than a line across the page can be seen.
    const qsizetype naglowek = WidocznaDlugosc(m.Prawy - m.Lewy);
    const QString detal = WartoscNaglowka(L, QStringLiteral("Detal"), naglowek);
    const QString wynik = WartoscNaglowka(L, QStringLiteral("Wynik"), naglowek);
    const QString nazwa = WartoscNaglowka(L, QStringLiteral("Nazwa"), naglowek);
    const int start = PoczatekTabeli(L);

    u.Lewy = m.Lewy;
    u.Prawy = m.Prawy;
    u.Gora = m.Gora;
    u.Dol = m.Dol;
    u.NrStr = 1;
    u.Rysuj = Strona == 1;

    QList<QStringList> wiersze;
    bool jestOpis = false, jestWzor = false, jestPrzyrzad = false;
    if (start >= 0)
        for (int i = start; i < L.size(); ++i) {
            if (Przytnij(L[i]).isEmpty())
                continue;
            wiersze.append(L[i].split(QLatin1Char(';')));
            const QStringList &p = wiersze.last();
            if (p.size() >= 9 && !Przytnij(p[8]).isEmpty())
                jestOpis = true;
            if (p.size() >= 2 && p[1] == WZOR)
                jestWzor = true;
            if (p.size() >= 11 && !Przytnij(p[10]).isEmpty())
                jestPrzyrzad = true;
        }
    KolumnyProtokolu(u.Lewy, u.Prawy, jestOpis, jestPrzyrzad, u.KolX);

    // Header block, page 1 only.
    u.Y = u.Gora;
    if (u.Rysuj)
        RysujLogo(C, u.Prawy - u.MM(14), u.Gora, u.MM(14));
    u.Czcionka(16, true, CZARNY);
    u.Tekst(u.Lewy, u.Y, QStringLiteral("Protokół pomiaru"));
    u.Y += u.WysAg() + u.MMY(3);
    u.Czcionka(11, false, CZARNY);
    const int W = u.WysAg() + u.MMY(1);
    if (!nazwa.isEmpty())
        u.WierszNaglowka(QStringLiteral("Nazwa detalu:"), nazwa, false, CZARNY, W);
    u.WierszNaglowka(QStringLiteral("Detal:"), detal, false, CZARNY, W);
    u.WierszNaglowka(QStringLiteral("Rysunek:"), WartoscNaglowka(L, QStringLiteral("Rysunek"), naglowek), false, CZARNY, W);
    u.WierszNaglowka(QStringLiteral("Data pomiaru:"), WartoscNaglowka(L, QStringLiteral("Data"), naglowek), false, CZARNY, W);
    u.WierszNaglowka(QStringLiteral("Wynik:"), wynik, true, wynik.startsWith(QStringLiteral("NOK")) ? CZERWONY : ZIELONY,
                     W);
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString w = WartoscNaglowka(L, NazwaPolaIdentyfikacji(i), naglowek);
        if (!w.isEmpty())
            u.WierszNaglowka(NazwaPolaIdentyfikacji(i) + QLatin1Char(':'), w, false, CZARNY, W);
    }

    u.Y += u.MMY(5);
    u.Czcionka(10, false, CZARNY);
    u.WysWiersza = u.WysAg() + u.MMY(2);
    u.NaglowekTabeli();

    for (const QStringList &p : wiersze) {
        if (u.Y + u.WysWiersza > u.Dol - u.MMY(8)) {
            u.Stopka();
            ++u.NrStr;
            u.Rysuj = Strona == u.NrStr;
            u.Y = u.Gora;
            u.NaglowekTabeli();
        }
        // Rows of other pages only move Y: a protocol of thousands of rows is
        // laid out once per page.
        if (u.Rysuj) {
            const QString ocena = p.size() >= 8 ? p[7] : QString();
            if (ocena == QStringLiteral("NOK"))
                u.Czcionka(10, true, CZERWONY);
            else if (ocena == POMINIETY)
                u.Czcionka(10, false, SZARY);
            else if (ocena == QStringLiteral("OK"))
                u.Czcionka(10, false, ZIELONY);
            else
                u.Czcionka(10, false, CZARNY);
            const int yt = u.Y + u.MMY(1);
            u.Komorka(0, p[0] + (p.size() >= 2 && p[1] == WZOR ? QStringLiteral("*") : QString()), yt);
            if (p.size() >= 9)
                u.Komorka(1, p[8], yt);
            for (int k = 2; k <= 6 && k < p.size(); ++k)
                u.Komorka(k, p[k], yt);
            u.Komorka(7, PozaZPol(p), yt);
            if (p.size() >= 8)
                u.Komorka(8, p[7], yt);
            if (p.size() >= 11)
                u.Komorka(10, Przytnij(p[10]), yt);
            u.WskaznikOdchylki(p, u.Y);
        }
        u.Y += u.WysWiersza;
        if (u.Rysuj)
            C.fillRect(u.Lewy, u.Y, u.Prawy - u.Lewy, 1, SEPARATOR);
    }

    u.Linia(u.Y);
    if (jestWzor) {
        u.Y += u.MMY(1.5);
        u.Czcionka(9, false, SZARY);
        u.Tekst(u.Lewy, u.Y, QStringLiteral("* wymiar wyliczony ze wzoru (z innych zmierzonych wymiarów)"));
        u.Y += u.WysAg();
    }
    u.Y += u.MMY(15);
    // A protocol always ends signed: no room left for the line, it goes on
    // a page of its own.
    if (u.Y >= u.Dol - u.MMY(15)) {
        u.Stopka();
        ++u.NrStr;
        u.Rysuj = Strona == u.NrStr;
        u.Y = u.Gora + u.MMY(15);
    }
    if (u.Rysuj) {
        u.Czcionka(10, false, CZARNY);
        const int X = u.Prawy - u.MM(70);
        const int g = u.Grubosc(0.2);
        C.fillRect(X, u.Y - g / 2, u.Prawy - X, g, CZARNY);
        u.Tekst(X, u.Y + u.MMY(1), QStringLiteral("podpis kontrolera"));
    }
    u.Stopka();
    C.restore();
    return u.NrStr;
}
