#include "measuring/Tolerancja.h"

#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "tolerances/TolerancjeWymiaru.h"

#include <algorithm>
#include <cmath>

namespace {
const QString TAB = QStringLiteral("\t");
const QString WZORZEC = QStringLiteral("##0.00");

QString F(double x)
{
    return FormatFloat(QStringLiteral("##0.00"), x);
}

// Blanks before a number shown in a column of width 3 integer digits.
QString WypelnienieLiczby(double v)
{
    if (v >= 0 && v < 10)
        return QStringLiteral("  ");
    if (v >= 10 && v < 100)
        return QStringLiteral(" ");
    return QString();
}

const char *const PASKI_W_GORE[] = {" <----|----> ", " <-----|---> ", " <------|--> ",
                                     " <-------|-> ", " <--------|> "};
const char *const PASKI_W_DOL[] = {" <----|----> ", " <---|-----> ", " <--|------> ",
                                    " <-|-------> ", " <|--------> "};
} // namespace

double OdchylkaPozaTolerancja(double Nominal, double TolMinus, double TolPlus, double Wartosc)
{
    // Signed: a field may lie wholly above or below the nominal.
    const double gorna = Nominal + TolPlus;
    const double dolna = Nominal - TolMinus;
    if (Wartosc > gorna + EPS_TOLERANCJI)
        return Zaokraglij(Wartosc - gorna, 3);
    if (Wartosc < dolna - EPS_TOLERANCJI)
        return Zaokraglij(Wartosc - dolna, 3);
    return 0;
}

QString TekstPozaTolerancja(double Poza)
{
    if (Poza > 0.0005)
        return QStringLiteral("+") + FormatFloat(QStringLiteral("0.00#"), Poza);
    if (Poza < -0.0005)
        return QStringLiteral("\u2212") + FormatFloat(QStringLiteral("0.00#"), std::fabs(Poza));
    return QStringLiteral("\u2014");
}

QString TekstTolerancjiTabeli(double TolMinus, double TolPlus)
{
    const QString wzor = QStringLiteral("0.00##");
    const QString minus = QStringLiteral("\u2212");
    return (TolMinus >= 0 ? minus : QStringLiteral("+")) + FormatFloat(wzor, std::fabs(TolMinus))
        + QStringLiteral(" / ") + (TolPlus >= 0 ? QStringLiteral("+") : minus) + FormatFloat(wzor, std::fabs(TolPlus));
}

QString LiczbaTabeli(double x)
{
    return FormatFloat(QStringLiteral("0.00#"), x);
}

QString TekstTolerancjiPaska(double Nominal, double TolMinus, double TolPlus)
{
    return QStringLiteral("nom. ") + LiczbaTabeli(Nominal) + QStringLiteral("     ")
        + TekstTolerancjiTabeli(TolMinus, TolPlus);
}

TTekstyWiersza TekstyWierszaWyniku(const TWynik &W)
{
    TTekstyWiersza t;
    t.Odczyt = LiczbaTabeli(W.Wartosc);
    t.Nominal = LiczbaTabeli(W.Nominal);
    t.Tolerancja = TekstTolerancjiTabeli(W.TolMinus, W.TolPlus);
    // The sign only where the digits shown are not all zero.
    const QString znak = W.Odchylka > 0.0005 ? QStringLiteral("+")
        : W.Odchylka < -0.0005              ? QStringLiteral("\u2212")
                                            : QString();
    t.Odchylka = znak + LiczbaTabeli(znak.isEmpty() ? 0.0 : std::fabs(W.Odchylka));
    return t;
}

int pomiar(TDokument &d, double aNominal, double aTolMinus, double aTolPlus, bool ZapisujPowtorzone)
{
    d.srodek = (aTolPlus - aTolMinus) * 0.5;
    const double odchDokl = d.odczyt - (aNominal + d.srodek);
    d.odchylka = Zaokraglij(odchDokl, 2);
    const double odchylkaWyniku = Zaokraglij(d.odczyt - aNominal, 3);
    const double wartoscOdczytu = d.odczyt;
    const double polPola = (aTolPlus + aTolMinus) * 0.5;
    const bool wTolerancji = aNominal - aTolMinus - EPS_TOLERANCJI <= d.odczyt
        && d.odczyt <= aNominal + aTolPlus + EPS_TOLERANCJI;

    d.kolor = KOLOR_WYNIKU_OK;
    if (!wTolerancji) {
        d.kolor = KOLOR_WYNIKU_NOK;
        d.wykres = odchDokl > 0 ? QStringLiteral(" <--------->|") : QStringLiteral("|<---------> ");
    } else {
        int krok = 0;
        if (polPola > EPS_TOLERANCJI && std::fabs(odchDokl) > EPS_TOLERANCJI)
            krok = int(std::clamp(std::ceil(std::fabs(odchDokl) / polPola * 4 - EPS_TOLERANCJI), 0.0, 4.0));
        d.wykres = QString::fromLatin1(odchDokl >= 0 ? PASKI_W_GORE[krok] : PASKI_W_DOL[krok]);
    }

    const int nr = d.pozycja_pomiaru;
    d.spacja1 = (nr >= 0 && nr < 10) ? QStringLiteral(" ") : QString();
    d.spacja2 = WypelnienieLiczby(d.odczyt);
    d.spacja3 = WypelnienieLiczby(aNominal);
    if (d.odchylka >= 0 && d.odchylka < 10)
        d.spacja4 = QStringLiteral("  ");
    else if (d.odchylka >= 10 || (d.odchylka > -10 && d.odchylka < 0))
        d.spacja4 = QStringLiteral(" ");
    else
        d.spacja4 = QString();

    // Display clamps: the record below keeps the true values.
    if (d.odczyt < 0) {
        d.odczyt = 0;
        d.spacja2 = QStringLiteral("E ");
    }
    const double nominalWidoczny = aNominal >= 1000 ? 0.0 : aNominal;
    if (d.odchylka > 10 || d.odchylka < -10) {
        d.odchylka = 0;
        d.spacja4 = QStringLiteral("E ");
    }

    TWynik w;
    w.Nr = nr;
    w.Obliczany = nr >= 1 && nr <= MAX_WYMIAROW && d.Obliczany[nr];
    w.Nominal = aNominal;
    w.TolMinus = aTolMinus;
    w.TolPlus = aTolPlus;
    w.Wartosc = wartoscOdczytu;
    w.Odchylka = odchylkaWyniku;
    w.Poza = OdchylkaPozaTolerancja(aNominal, aTolMinus, aTolPlus, wartoscOdczytu);
    w.OK = d.kolor != KOLOR_WYNIKU_NOK;
    w.Pominiety = false;
    if (w.OK)
        d.FBylOK = true;
    else
        d.FBylNOK = true;

    const QString wiersz = d.spacja1 + QString::number(nr) + QStringLiteral(". ") + TAB + d.spacja2
        + F(d.odczyt) + TAB + QStringLiteral(" [") + d.spacja3 + F(nominalWidoczny) + QStringLiteral(" ")
        + TekstTolerancjiDolnej(WZORZEC, aTolMinus) + QStringLiteral(" ") + TekstTolerancjiGornej(WZORZEC, aTolPlus)
        + QStringLiteral("] ") + TAB + QStringLiteral(" ")
        + d.spacja4 + F(d.odchylka) + QStringLiteral("  ") + TAB + d.wykres + QStringLiteral("  ");
    return DodajWierszListy(d, wiersz, d.kolor, w, ZapisujPowtorzone);
}

int ZapiszPominiecie(TDokument &d, int Nr, const TPlikIni &ini, bool ZapisujPowtorzone)
{
    return ZapiszPominiecie(d, Nr, CzytajTolerancjeWymiaru(ini, Nr), ZapisujPowtorzone);
}

int ZapiszPominiecie(TDokument &d, int Nr, const TTolerancjaWymiaru &t, bool ZapisujPowtorzone)
{
    const QString s = QString::number(Nr);
    const double nominal = t.Nominal;
    const double tolMinus = t.TolMinus;
    const double tolPlus = t.TolPlus;
    TWynik w;
    w.Nr = Nr;
    w.Obliczany = Nr >= 1 && Nr <= MAX_WYMIAROW && d.Obliczany[Nr];
    w.Nominal = nominal;
    w.TolMinus = tolMinus;
    w.TolPlus = tolPlus;
    w.OK = true;
    w.Pominiety = true;
    d.pozycja_pomiaru = Nr;
    const QString wiersz = (Nr < 10 ? QStringLiteral(" ") : QString()) + s + QStringLiteral(". ") + TAB
        + QStringLiteral("  ---- ") + TAB + QStringLiteral(" [") + WypelnienieLiczby(nominal) + F(nominal)
        + QStringLiteral(" ") + TekstTolerancjiDolnej(WZORZEC, tolMinus) + QStringLiteral(" ")
        + TekstTolerancjiGornej(WZORZEC, tolPlus) + QStringLiteral("] ") + TAB
        + QStringLiteral("   pominięty");
    return DodajWierszListy(d, wiersz, KOLOR_WYNIKU_POMINIETY, w, ZapisujPowtorzone);
}

int DodajWierszListy(TDokument &d, const QString &Wiersz, const QColor &AKolor, const TWynik &W,
                     bool ZapisujPowtorzone)
{
    const int poz = d.pozycja_pomiaru;
    const bool wZakresie = poz >= 0 && poz <= MAX_WYMIAROW;
    int idx = wZakresie ? d.FWierszListy[poz] : -1;
    if (!ZapisujPowtorzone && idx >= 0 && idx < d.Lista.size()) {
        d.Lista[idx] = TWierszListy{Wiersz, AKolor};
        if (idx < d.FWyniki.size())
            d.FWyniki[idx] = W;
        return idx;
    }
    if (d.FWyniki.size() != d.Lista.size())
        d.FWyniki.resize(d.Lista.size());
    idx = int(d.Lista.size());
    for (int k = 0; k < d.FWyniki.size(); ++k)
        if (d.FWyniki[k].Nr > W.Nr) {
            idx = k;
            break;
        }
    d.Lista.insert(idx, TWierszListy{Wiersz, AKolor});
    d.FWyniki.insert(idx, W);
    for (int &w : d.FWierszListy)
        if (w >= idx)
            ++w;
    if (wZakresie)
        d.FWierszListy[poz] = idx;
    return idx;
}

void ZapomnijWierszeListy(TDokument &d)
{
    std::fill(std::begin(d.FWierszListy), std::end(d.FWierszListy), -1);
    d.FWyniki.clear();
    d.Lista.clear();
}

int GornyWierszListy(int idx, int wysokoscObszaru, int wysokoscWiersza)
{
    return std::max(0, idx - wysokoscObszaru / std::max(1, wysokoscWiersza) + 1);
}
