/*
 * Gathers the project's characteristics and the measured pieces into one TDaneRaportu. CzytajCechy
 * fills in the identity and the list of characteristics; DodajSztuki then lines up each piece's
 * values with that list by index, so it must run second and the list must not be reordered
 * afterwards. The two CzytajDaneRaportu overloads differ only in how they choose results: by given
 * files, or by a filter over the project's measurement folder. An unreadable project fails the
 * whole read, while unreadable results are only listed.
 */
#include "reports/DaneRaportu.h"

#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "recognition/RozbiorWymiaru.h"
#include "settings/Konfiguracja.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "traceability/RejestrPrzyrzadow.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

const QString MAIN = QStringLiteral("MAIN");
// Sections past this are no dimensions, whatever a damaged file holds.
constexpr int NAJWIECEJ_CECH = 9999;

// True when x needs no more than `miejsca` decimals. For 12.345 and 2 the scaled value is 1234.5,
// half a unit from a whole number, so false; for 3 it is 12345, so true.
bool Dokladna(double x, int miejsca)
{
    const double s = std::pow(10.0, miejsca) * x;
    // The margin grows with the scaled value, because the rounding error of a double does; below 1
    // it stays at 1e-6.
    return std::fabs(s - std::round(s)) < 1e-6 * std::max(1.0, std::fabs(s));
}

} // namespace

QString OznaczenieCechy(const QString &tekst)
{
    const QString t = tekst.trimmed().toUpper();
    return t == QLatin1String("K") || t == QLatin1String("C") ? t : QString();
}

QString TekstLiczbyRaportu(double x, int miejsca)
{
    // The pattern gets one zero for each decimal, so 3 gives "0.000"; counts outside 0 to 6 are
    // brought to the nearer end.
    return FormatFloat(QStringLiteral("0.") + QString(std::clamp(miejsca, 0, 6), QLatin1Char('0')), x);
}

QString TekstWymagania(const QString &Opis, double Nominal, double TolMinus, double TolPlus, const QString &Kod,
                       bool KlasaOgolna, int *Miejsca)
{
    const double dolna = DolnaGranica(Nominal, TolMinus), gorna = GornaGranica(Nominal, TolPlus);
    // A fit code starts at three decimals, anything else at two, and decimals are added until both
    // limits are exact. Limits 12.3 and 12.45 stay at two, 12.345 needs three; at four the search
    // stops and the printed limit is rounded.
    int m = !Kod.isEmpty() && !KlasaOgolna ? 3 : 2;
    while (m < 4 && !(Dokladna(dolna, m) && Dokladna(gorna, m)))
        ++m;
    if (Miejsca)
        *Miejsca = m;
    QString glowa;
    const QString opis = Opis.trimmed();
    // The description heads the text only when the parser recognises a dimension in it; a plain
    // name such as a word falls through to the nominal value.
    if (!opis.isEmpty() && RozbierzWymiar(opis).Wynik == TWynikRozbioru::Wymiar) {
        glowa = opis;
    } else {
        glowa = FormatFloat(QStringLiteral("0.####"), Nominal);
        // The general class is tested first because its code is not empty either and would pass
        // for a fit. Equal positive tolerances print as ±, so TolMinus is a positive amount
        // downwards; with both zero and no code the nominal stands alone.
        if (KlasaOgolna)
            glowa += QStringLiteral(" ISO 2768-") + Kod;
        else if (!Kod.isEmpty())
            glowa += QLatin1Char(' ') + Kod;
        else if (TolMinus == TolPlus && TolPlus > 0)
            glowa += QStringLiteral(" ±") + TekstPolaTolerancji(TolPlus);
        else if (TolMinus != 0 || TolPlus != 0)
            glowa += QLatin1Char(' ') + TekstTolerancjiGornej(QStringLiteral("##0.00##"), TolPlus) + QLatin1Char('/')
                + TekstTolerancjiDolnej(QStringLiteral("##0.00##"), TolMinus);
    }
    return glowa + QStringLiteral(" (") + TekstLiczbyRaportu(dolna, m) + QStringLiteral("–")
        + TekstLiczbyRaportu(gorna, m) + QLatin1Char(')');
}

QString TSztukaRaportu::Nazwa(int Indeks) const
{
    // Tried in order: serial number, time of the result, position. Indeks counts from 0, so the
    // first piece with neither is "szt. 1".
    const QString nr = Identyfikacja.Pola[piNrDetalu].trimmed();
    if (!nr.isEmpty())
        return nr;
    if (Czas.isValid())
        return Czas.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return QStringLiteral("szt. %1").arg(Indeks + 1);
}

void CzytajCechy(const TPlikIni &ini, const QSizeF &arkusz, const QString &PlikRejestru, TDaneRaportu &D)
{
    // Only the last extension is cut off, so a project name with dots in it keeps them when it
    // stands in for the part number.
    const QString baza = QFileInfo(ini.NazwaPliku()).completeBaseName();
    D.PlikProjektu = ini.NazwaPliku();
    D.NrCzesci = ini.CzytajTekst(MAIN, KLUCZ_NR_CZESCI).trimmed();
    if (D.NrCzesci.isEmpty())
        D.NrCzesci = baza;
    D.NazwaCzesci = ini.CzytajTekst(MAIN, QStringLiteral("NAZWA")).trimmed();
    if (D.NazwaCzesci.isEmpty())
        D.NazwaCzesci = D.NrCzesci;
    D.NrRysunku = ini.CzytajTekst(MAIN, KLUCZ_NR_RYSUNKU).trimmed();
    D.Rewizja = ini.CzytajTekst(MAIN, KLUCZ_REWIZJI).trimmed();
    D.Organizacja = Organizacja;
    D.Arkusz = arkusz;
    D.FormatArkusza = FormatArkusza(arkusz);
    D.Siatka = SiatkaProjektu(ini, arkusz);

    TRejestrPrzyrzadow rejestr(PlikRejestru);
    // Without a path, or when loading fails, the gauges keep their identifiers and just have no
    // names.
    const bool jestRejestr = !PlikRejestru.isEmpty() && rejestr.Wczytaj();

    D.Cechy.clear();
    // Dimensions are taken from 1 up to the first number that does not exist.
    for (int n = 1; n <= NAJWIECEJ_CECH && WymiarIstnieje(ini, n); ++n) {
        const QString s = QString::number(n);
        const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(ini, n);
        TCechaRaportu c;
        c.Nr = n;
        const QString opis = ini.CzytajTekst(s, QStringLiteral("OPIS")).trimmed();
        // For typed tolerances the code is withheld, so that the text shows the tolerances
        // themselves. The same call sets c.Miejsca, the decimals the limits were printed with.
        c.Wymaganie = TekstWymagania(opis, t.Nominal, t.TolMinus, t.TolPlus,
                                     t.Zrodlo == TZrodloTolerancji::Wpisana ? QString() : t.Kod,
                                     t.Zrodlo == TZrodloTolerancji::KlasaOgolna, &c.Miejsca);
        // A callout used as the heading is not repeated here. An empty description passes as a
        // prefix of any text, so Opis simply stays empty.
        if (!c.Wymaganie.startsWith(opis))
            c.Opis = opis;
        c.Nominal = t.Nominal;
        c.Dolna = DolnaGranica(t.Nominal, t.TolMinus);
        c.Gorna = GornaGranica(t.Nominal, t.TolPlus);
        c.Obliczany = JestObliczany(ini, n);
        c.Oznaczenie = OznaczenieCechy(ini.CzytajTekst(s, KLUCZ_CECHY));
        c.Przyrzad = ini.CzytajTekst(s, KLUCZ_PRZYRZADU).trimmed();
        if (jestRejestr && !c.Przyrzad.isEmpty())
            if (const TPrzyrzad *p = rejestr.Znajdz(c.Przyrzad))
                c.NazwaPrzyrzadu = p->Nazwa;
        // Kept within the sheet before the zone is looked up, so a position of 1.2 counts as the
        // edge.
        c.X = std::clamp(CzytajFloat(ini, s, QStringLiteral("X"), 0), 0.0, 1.0);
        c.Y = std::clamp(CzytajFloat(ini, s, QStringLiteral("Y"), 0), 0.0, 1.0);
        c.Strefa = StrefaPunktu(c.X, c.Y, D.Arkusz, D.Siatka);
        D.Cechy.append(c);
    }
}

void DodajSztuki(const TWynikiCzesci &W, TDaneRaportu &D)
{
    // From balloon number to index in D.Cechy, so that rows are matched by number whatever order a
    // result file has them in.
    QHash<int, int> gdzie;
    for (int i = 0; i < D.Cechy.size(); ++i)
        gdzie.insert(D.Cechy[i].Nr, i);
    // The gauges the pieces were measured with, as their rows recorded them.
    QVector<QStringList> uzyte(D.Cechy.size());
    for (const TWynikCzesci &w : W.Wyniki) {
        TSztukaRaportu s;
        s.Plik = w.Plik;
        s.Czas = w.Czas;
        s.Werdykt = w.Werdykt;
        s.Identyfikacja = w.Identyfikacja;
        // Every piece gets a slot for each characteristic, and those without a usable row stay
        // Brak. Readers index Wartosci by the characteristic's position without checking its size.
        s.Wartosci.resize(D.Cechy.size());
        for (const TWierszWyniku &r : w.Wiersze) {
            // Rows for numbers the project does not have, and rows judged invalid, are left out
            // together with their gauge.
            const auto g = gdzie.constFind(r.Nr);
            if (g == gdzie.cend() || WierszNiepoprawny(r))
                continue;
            TWartoscSztuki &v = s.Wartosci[*g];
            // Skipped wins over a value when a row has both; with neither, the slot keeps what it
            // had. A later row with the same number overwrites an earlier one.
            if (r.Pominiety) {
                v.Stan = TStanWartosci::Pominiety;
            } else if (r.MaWartosc) {
                v.Stan = TStanWartosci::Zmierzony;
                v.Wartosc = r.Wartosc;
                v.OK = r.OK;
            }
            if (!r.Przyrzad.isEmpty() && !uzyte[*g].contains(r.Przyrzad))
                uzyte[*g].append(r.Przyrzad);
        }
        D.Sztuki.append(std::move(s));
    }
    // What was used is the tooling that qualified the result; the
    // dimension's own gauge only when the rows name none.
    for (int i = 0; i < D.Cechy.size(); ++i)
        if (!uzyte[i].isEmpty() && uzyte[i] != QStringList{D.Cechy[i].Przyrzad}) {
            // With own gauge "S1" and rows naming "S1" and "S2" this becomes "S1, S2". The
            // register name belonged to the single gauge, so it is dropped.
            D.Cechy[i].Przyrzad = uzyte[i].join(QStringLiteral(", "));
            D.Cechy[i].NazwaPrzyrzadu.clear();
        }
    D.Nieczytelne += W.Nieczytelne;
}

namespace {

bool CzytajProjekt(const QString &PlikProjektu, TDaneRaportu &D, QString *Blad)
{
    const QFileInfo fi(PlikProjektu);
    // Opened only to find out whether the file can be read, so that the failure is reported here;
    // closed again before TPlikIni takes the path.
    QFile f(fi.absoluteFilePath());
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly)) {
        if (Blad)
            *Blad = QStringLiteral("Nie można odczytać pliku projektu: %1").arg(PlikProjektu);
        return false;
    }
    f.close();
    const TPlikIni ini(fi.absoluteFilePath());
    // The folder from the settings, or the default one when none is set, decides which gauge
    // register supplies the names.
    const QString biblioteka = KatalogDetali.isEmpty() ? DomyslnyKatalogDetali() : KatalogDetali;
    CzytajCechy(ini, RozmiarArkuszaProjektu(fi.absoluteFilePath(), ini), PlikRejestruPrzyrzadow(biblioteka), D);
    return true;
}

} // namespace

bool CzytajDaneRaportu(const QString &PlikProjektu, const QStringList &PlikiWynikow, TDaneRaportu &D, QString *Blad)
{
    D = TDaneRaportu();
    if (!CzytajProjekt(PlikProjektu, D, Blad))
        return false;
    // The answer is true even when no piece could be read; callers that need one must check
    // D.Sztuki.
    DodajSztuki(WczytajWynikiCzesci(PlikiWynikow), D);
    return true;
}

bool CzytajDaneRaportu(const QString &PlikProjektu, const TFiltrWynikow &F, TDaneRaportu &D, QString *Blad)
{
    D = TDaneRaportu();
    if (!CzytajProjekt(PlikProjektu, D, Blad))
        return false;
    DodajSztuki(WczytajWynikiCzesci(FolderPomiarowProjektu(QFileInfo(PlikProjektu).absoluteFilePath()), F), D);
    return true;
}
