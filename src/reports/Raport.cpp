/*
 * Lays out measurement results as report forms held in memory: RaportFai builds the three AS9102
 * forms, RaportPpap one sheet of dimensional results. Both turn TDaneRaportu into a TRaport of
 * sheets, each with head fields, tables and a footer, and write no file themselves. Rows follow
 * D.Cechy and result columns follow D.Sztuki, so each piece's Wartosci must be indexed like
 * D.Cechy and reach at least as far. The small helpers decide how a value, a missing value or a
 * verdict looks, which keeps the two reports alike.
 */
#include "reports/Raport.h"

#include <algorithm>
#include <functional>

namespace {

const QString POMINIETY = QStringLiteral("POMINIĘTY");
const QString BRAK = QStringLiteral("—");

// Joins two texts with "; " and drops the separator when either is empty, so calls can be chained
// over optional parts without leaving stray marks.
QString Zespol(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral("; ") + b;
}

// Fields 1–4, the head of every form.
QVector<TPoleRaportu> Glowa(const TDaneRaportu &D, const TDaneFai &fai)
{
    // No pieces leave the serial number empty and a single piece gives its own detail number.
    // Several pieces are listed by Nazwa(i), the same names that head their result columns.
    const QString nrSeryjny = D.Sztuki.isEmpty() ? QString()
        : D.Sztuki.size() == 1 ? D.Sztuki[0].Identyfikacja.Pola[piNrDetalu]
                               : [&] {
                                     QStringList n;
                                     for (int i = 0; i < D.Sztuki.size(); ++i)
                                         n << D.Sztuki[i].Nazwa(i);
                                     return n.join(QStringLiteral(", "));
                                 }();
    // The order matters: RaportFai reads the report number back as entry 3 and counts these four
    // as the fields repeated on its sheets. A report number of blanks only counts as not given and
    // is replaced by the derived one.
    return {
        {QStringLiteral("1. Numer części / Part Number"), D.NrCzesci},
        {QStringLiteral("2. Nazwa części / Part Name"), D.NazwaCzesci},
        {QStringLiteral("3. Numer seryjny / Serial Number"), nrSeryjny},
        {QStringLiteral("4. Nr raportu FAI / FAI Report Number"),
         fai.NrRaportu.trimmed().isEmpty() ? NumerRaportuFai(D) : fai.NrRaportu.trimmed()},
    };
}

QString Przyrzad(const TCechaRaportu &c)
{
    if (c.NazwaPrzyrzadu.isEmpty())
        return c.Przyrzad;
    return c.Przyrzad + QLatin1Char(' ') + c.NazwaPrzyrzadu;
}

// A measured value stays a number with the characteristic's decimals and is flagged when out of
// tolerance. A skipped one becomes a word and a missing one a dash, and neither of them is
// flagged.
TKomorkaRaportu Wartosc(const TCechaRaportu &c, const TWartoscSztuki &w)
{
    switch (w.Stan) {
    case TStanWartosci::Zmierzony:
        return TKomorkaRaportu::Z(w.Wartosc, c.Miejsca, !w.OK);
    case TStanWartosci::Pominiety:
        return TKomorkaRaportu::Z(POMINIETY);
    case TStanWartosci::Brak:
        break;
    }
    return TKomorkaRaportu::Z(BRAK);
}

// A characteristic is out when any chosen piece has it out.
bool Nok(const TDaneRaportu &D, int k)
{
    for (const TSztukaRaportu &s : D.Sztuki)
        if (s.Wartosci[k].Stan == TStanWartosci::Zmierzony && !s.Wartosci[k].OK)
            return true;
    return false;
}

// True when at least one piece has a measured value, in or out of tolerance; with no pieces it is
// false.
bool Zmierzona(const TDaneRaportu &D, int k)
{
    for (const TSztukaRaportu &s : D.Sztuki)
        if (s.Wartosci[k].Stan == TStanWartosci::Zmierzony)
            return true;
    return false;
}

// One skipping piece is enough, so callers also ask Zmierzona before they call the whole
// characteristic skipped.
bool Pominieta(const TDaneRaportu &D, int k)
{
    for (const TSztukaRaportu &s : D.Sztuki)
        if (s.Wartosci[k].Stan == TStanWartosci::Pominiety)
            return true;
    return false;
}

// The pieces' distinct values of a field, in their order.
QString Rozne(const TDaneRaportu &D, const std::function<QString(const TSztukaRaportu &)> &Pole)
{
    QStringList w;
    for (const TSztukaRaportu &s : D.Sztuki) {
        const QString v = Pole(s).trimmed();
        // Blank values are left out and repeats are compared after trimming: "A", " A", "B" gives
        // "A, B".
        if (!v.isEmpty() && !w.contains(v))
            w << v;
    }
    return w.join(QStringLiteral(", "));
}

QString NazwaKolumnySztuki(const TDaneRaportu &D, int i)
{
    return D.Sztuki[i].Nazwa(i);
}

} // namespace

// Keeps the number and its decimals beside the formatted text, so whoever writes the cell can use
// either. Text and Miejsca come from the same argument and must stay in step.
TKomorkaRaportu TKomorkaRaportu::Z(double x, int miejsca, bool nok)
{
    TKomorkaRaportu k;
    k.Tekst = TekstLiczbyRaportu(x, miejsca);
    k.JestLiczba = true;
    k.Liczba = x;
    k.Miejsca = miejsca;
    k.Nok = nok;
    return k;
}

// The number comes from the first piece's measurement time, not from the clock, so writing the
// report again from the same results gives the same number. Without a valid time it is the part
// number alone. The order of D.Sztuki therefore matters.
QString NumerRaportuFai(const TDaneRaportu &D)
{
    if (D.Sztuki.isEmpty() || !D.Sztuki[0].Czas.isValid())
        return D.NrCzesci;
    return D.NrCzesci + QLatin1Char('-') + D.Sztuki[0].Czas.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Builds forms 1, 2 and 3 in that order, all from one head, so fields 1–4 cannot differ between
// them. The measured data comes from D, what the user typed from fai; signature fields are left
// empty to be filled in by hand.
TRaport RaportFai(const TDaneRaportu &D, const TDaneFai &fai)
{
    TRaport r;
    const QVector<TPoleRaportu> glowa = Glowa(D, fai);
    r.Tytul = QStringLiteral("Raport pierwszej sztuki AS9102 — ") + D.NrCzesci;

    TArkuszRaportu f1;
    f1.Nazwa = QStringLiteral("Formularz 1");
    f1.Tytul = QStringLiteral("AS9102 Formularz 1: Rozliczenie numeru części / Part Number Accountability");
    f1.Pola = glowa;
    // Appended after the four head fields, which have to stay first. Fields 5 and 7 share the
    // single revision held in D. For a partial report the reason follows "Częściowy / Partial"
    // after a semicolon, or is left out when empty.
    f1.Pola += {
        {QStringLiteral("5. Rewizja części / Part Revision Level"), D.Rewizja},
        {QStringLiteral("6. Nr rysunku / Drawing Number"), D.NrRysunku},
        {QStringLiteral("7. Rewizja rysunku / Drawing Revision Level"), D.Rewizja},
        {QStringLiteral("8. Dodatkowe zmiany / Additional Changes"), fai.DodatkoweZmiany},
        {QStringLiteral("9. Proces wytwarzania / Manufacturing Process Reference"), fai.ProcesTechnologiczny},
        {QStringLiteral("10. Organizacja / Organization Name"), D.Organizacja},
        {QStringLiteral("11. Kod dostawcy / Supplier Code"), fai.KodDostawcy},
        {QStringLiteral("12. Nr zamówienia / P.O. Number"), fai.NrZamowienia},
        {QStringLiteral("13. Detal czy zespół / Detail or Assembly FAI"), QStringLiteral("Detal / Detail")},
        {QStringLiteral("14. Pełny czy częściowy / Full or Partial FAI"),
         fai.Czesciowy ? Zespol(QStringLiteral("Częściowy / Partial"), fai.PowodCzesciowego)
                       : QStringLiteral("Pełny / Full")},
    };
    // Equal to the number of fields Glowa returns; change both together, on all three forms.
    f1.PolaNaKazdejStronie = 4;
    TTabelaRaportu indeks;
    indeks.Tytul = QStringLiteral("Wykaz części / Index of Part Numbers or Sub-Assembly Numbers");
    indeks.Kolumny = {QStringLiteral("15. Numer części / Part Number"), QStringLiteral("16. Nazwa części / Part Name"),
                      QStringLiteral("17. Typ części / Part Type"), QStringLiteral("Dostawca / Supplier"),
                      QStringLiteral("Nr raportu FAI / FAI Report Number")};
    // One width per column, in the same order, here and in the other tables; a new column needs
    // its width too.
    indeks.Szerokosci = {2, 3, 1.5, 2, 2};
    // The report number is taken from the head, so the index row shows the same text as field 4,
    // typed or derived.
    indeks.Wiersze.append({TKomorkaRaportu::Z(D.NrCzesci), TKomorkaRaportu::Z(D.NazwaCzesci),
                           TKomorkaRaportu::Z(QStringLiteral("Detal / Detail")),
                           TKomorkaRaportu::Z(D.Organizacja), TKomorkaRaportu::Z(glowa[3].second)});
    f1.Tabele.append(indeks);
    f1.Stopka = {
        {QStringLiteral("18. Podpis: wszystkie cechy rozliczone / Signature"), QString()},
        {QStringLiteral("19. Sprawdził / Reviewed By"), QString()},
        {QStringLiteral("20. Data / Date"), QString()},
        {QStringLiteral("21. Zatwierdzenie klienta / Customer Approval"), QString()},
        {QStringLiteral("22. Data / Date"), QString()},
        {QStringLiteral("23. Uwagi / Comments"), fai.Uwagi},
    };
    r.Arkusze.append(f1);

    TArkuszRaportu f2;
    f2.Nazwa = QStringLiteral("Formularz 2");
    f2.Tytul = QStringLiteral("AS9102 Formularz 2: Rozliczenie wyrobu / Product Accountability");
    f2.Pola = glowa;
    f2.PolaNaKazdejStronie = 4;
    TTabelaRaportu mat;
    mat.Tytul = QStringLiteral("Materiały i procesy specjalne / Materials and Special Processes");
    mat.Kolumny = {QStringLiteral("5. Materiał lub proces / Material or Process Name"),
                   QStringLiteral("6. Nr normy / Standard Number"), QStringLiteral("7. Kod / Code"),
                   QStringLiteral("8. Kod dostawcy procesu specjalnego / Special Process Supplier Code"),
                   QStringLiteral("9. Weryfikacja zatwierdzenia klienta / Customer Approval Verification"),
                   QStringLiteral("10. Nr świadectwa zgodności / Certificate of Conformance Number")};
    mat.Szerokosci = {3, 2, 1.2, 2, 2, 2};
    // Rows the user left empty are skipped. The table is added even when none remain, so the form
    // keeps its headings.
    for (const TMaterialFai &m : fai.Materialy)
        if (!m.Pusty())
            mat.Wiersze.append({TKomorkaRaportu::Z(m.Nazwa), TKomorkaRaportu::Z(m.Specyfikacja),
                                TKomorkaRaportu::Z(m.Kod), TKomorkaRaportu::Z(m.Dostawca),
                                TKomorkaRaportu::Z(m.Zatwierdzenie), TKomorkaRaportu::Z(m.Certyfikat)});
    f2.Tabele.append(mat);
    TTabelaRaportu testy;
    testy.Tytul = QStringLiteral("Badania funkcjonalne / Functional Testing");
    testy.Kolumny = {QStringLiteral("11. Nr procedury badania / Functional Test Procedure Number"),
                     QStringLiteral("12. Nr raportu odbioru / Acceptance Report Number")};
    testy.Szerokosci = {1, 1};
    for (const TTestFai &t : fai.Testy)
        if (!t.Pusty())
            testy.Wiersze.append({TKomorkaRaportu::Z(t.Procedura), TKomorkaRaportu::Z(t.Raport)});
    f2.Tabele.append(testy);
    f2.Stopka = {
        {QStringLiteral("13. Uwagi / Comments"), QString()},
        {QStringLiteral("14. Przygotował / Prepared By"), QString()},
        {QStringLiteral("15. Data / Date"), QString()},
    };
    r.Arkusze.append(f2);

    TArkuszRaportu f3;
    f3.Nazwa = QStringLiteral("Formularz 3");
    f3.Tytul = QStringLiteral("AS9102 Formularz 3: Rozliczenie cech / Characteristic Accountability, Verification "
                              "and Compatibility Evaluation");
    f3.Pola = glowa;
    f3.PolaNaKazdejStronie = 4;
    TTabelaRaportu cechy;
    cechy.Kolumny = {QStringLiteral("5. Nr cechy / Char. No."), QStringLiteral("6. Strefa / Reference Location"),
                     QStringLiteral("7. Oznaczenie / Characteristic Designator"),
                     QStringLiteral("8. Wymaganie / Requirement")};
    cechy.Szerokosci = {1, 1.1, 1.45, 4};
    const int sztuk = int(D.Sztuki.size());
    // With no pieces there is still one result column, filled with a dash below, so the table
    // keeps its shape. Columns come to 4 + max(pieces, 1) + 3: 8 for none or one, 10 for three.
    // The widths grow by the same steps.
    if (sztuk <= 1) {
        cechy.Kolumny << QStringLiteral("9. Wynik / Results");
        cechy.Szerokosci << 1.6;
    } else {
        for (int i = 0; i < sztuk; ++i) {
            cechy.Kolumny << QStringLiteral("9. Wynik / Results: ") + NazwaKolumnySztuki(D, i);
            cechy.Szerokosci << 1.3;
        }
    }
    cechy.Kolumny << QStringLiteral("10. Oprzyrządowanie / Designed / Qualified Tooling")
                  << QStringLiteral("11. Nr niezgodności / Nonconformance Number")
                  << QStringLiteral("12. Uwagi / Additional Data / Comments");
    cechy.Szerokosci << 2 << 1.6 << 3;
    cechy.Wiersze.reserve(D.Cechy.size());
    for (int k = 0; k < D.Cechy.size(); ++k) {
        const TCechaRaportu &c = D.Cechy[k];
        QVector<TKomorkaRaportu> w;
        w.reserve(cechy.Kolumny.size());
        w << TKomorkaRaportu::Z(double(c.Nr), 0) << TKomorkaRaportu::Z(c.Strefa) << TKomorkaRaportu::Z(c.Oznaczenie)
          << TKomorkaRaportu::Z(c.Wymaganie);
        // Stands in for the result when the loop below adds no cell; without it the later cells
        // would shift one column to the left.
        if (sztuk == 0)
            w << TKomorkaRaportu::Z(BRAK);
        for (int i = 0; i < sztuk; ++i)
            w << Wartosc(c, D.Sztuki[i].Wartosci[k]);
        // Nonconformances and remarks are looked up by the characteristic's number, not by the row
        // index k; a number without an entry gives an empty text.
        w << TKomorkaRaportu::Z(Przyrzad(c)) << TKomorkaRaportu::Z(fai.Niezgodnosci.value(c.Nr));
        QString uwagi = fai.UwagiCech.value(c.Nr).trimmed();
        // Each step puts its text in front of what is there, so the order in the cell is the
        // reverse of the code: description, skipped, computed from a formula, then the user's
        // remark.
        if (c.Obliczany)
            uwagi = Zespol(QStringLiteral("wymiar wyliczony ze wzoru"), uwagi);
        // Noted only when no piece was measured; if some were, the result columns already show
        // which piece was skipped.
        if (Pominieta(D, k) && !Zmierzona(D, k))
            uwagi = Zespol(QStringLiteral("wymiar pominięty"), uwagi);
        uwagi = Zespol(c.Opis, uwagi);
        w << TKomorkaRaportu::Z(uwagi);
        // The balloon of a characteristic out of tolerance stands out too.
        w[0].Nok = Nok(D, k);
        cechy.Wiersze.append(std::move(w));
    }
    f3.Tabele.append(cechy);
    // Who measured the piece and when, as the result names them.
    f3.Stopka = {
        {QStringLiteral("13. Przygotował / Prepared By"), Rozne(D, [](const TSztukaRaportu &s) {
             return s.Identyfikacja.Pola[piOperator];
         })},
        {QStringLiteral("14. Data / Date"), Rozne(D, [](const TSztukaRaportu &s) {
             return s.Czas.isValid() ? s.Czas.toString(QStringLiteral("yyyy-MM-dd")) : QString();
         })},
    };
    r.Arkusze.append(f3);
    return r;
}

// Builds one sheet with a verdict for each characteristic over all the pieces. Nothing typed for
// the first article is used here, only D.
TRaport RaportPpap(const TDaneRaportu &D)
{
    TRaport r;
    r.Tytul = QStringLiteral("PPAP wyniki wymiarowe — ") + D.NrCzesci;
    TArkuszRaportu a;
    a.Nazwa = QStringLiteral("PPAP");
    a.Tytul = QStringLiteral("PPAP: Wyniki wymiarowe / Dimensional Results");
    QString daty;
    if (!D.Sztuki.isEmpty()) {
        // Both dates start invalid, so the first piece with a valid time sets both and later ones
        // only widen the range. Pieces without a time are passed over. One day prints as a single
        // date, more as "first – last", none as empty text.
        QDate od, do_;
        for (const TSztukaRaportu &s : D.Sztuki)
            if (s.Czas.isValid()) {
                if (!od.isValid() || s.Czas.date() < od)
                    od = s.Czas.date();
                if (!do_.isValid() || s.Czas.date() > do_)
                    do_ = s.Czas.date();
            }
        if (od.isValid())
            daty = od == do_ ? od.toString(QStringLiteral("yyyy-MM-dd"))
                             : od.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" – ")
                    + do_.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // The prefix "rew. " is added only when there is a revision, otherwise it would stand alone:
    // drawing "R1" with revision "B" gives "R1; rew. B", without a revision just "R1". The first
    // three fields are the ones counted by PolaNaKazdejStronie.
    a.Pola = {
        {QStringLiteral("Organizacja / Organization"), D.Organizacja},
        {QStringLiteral("Numer części / Part Number"), D.NrCzesci},
        {QStringLiteral("Nazwa części / Part Name"), D.NazwaCzesci},
        {QStringLiteral("Rysunek i rewizja / Design Record Change Level"),
         Zespol(D.NrRysunku, D.Rewizja.isEmpty() ? QString() : QStringLiteral("rew. ") + D.Rewizja)},
        {QStringLiteral("Miejsce kontroli / Inspection Facility"), D.Organizacja},
        {QStringLiteral("Data badania / Test Date"), daty},
        {QStringLiteral("Liczba sztuk / Qty Tested"), QString::number(D.Sztuki.size())},
        {QStringLiteral("Zlecenie / Order"), Rozne(D, [](const TSztukaRaportu &s) {
             return s.Identyfikacja.Pola[piZlecenie];
         })},
        {QStringLiteral("Partia / Batch"), Rozne(D, [](const TSztukaRaportu &s) {
             return s.Identyfikacja.Pola[piPartia];
         })},
        {QStringLiteral("Kontrolował / Inspected By"), Rozne(D, [](const TSztukaRaportu &s) {
             return s.Identyfikacja.Pola[piOperator];
         })},
    };
    a.PolaNaKazdejStronie = 3;
    TTabelaRaportu t;
    t.Kolumny = {QStringLiteral("Poz. / Item"), QStringLiteral("Wymaganie / Dimension / Requirement"),
                 QStringLiteral("Dolna granica / Lower Limit"), QStringLiteral("Górna granica / Upper Limit")};
    t.Szerokosci = {0.8, 3.5, 1.3, 1.3};
    for (int i = 0; i < D.Sztuki.size(); ++i) {
        // arg replaces both %1 marks with the piece number counted from 1. The name is joined on
        // afterwards, so a percent sign in it is not taken for a mark.
        t.Kolumny << QStringLiteral("Szt. %1 / Pc. %1: ").arg(i + 1) + NazwaKolumnySztuki(D, i);
        t.Szerokosci << 1.2;
    }
    t.Kolumny << QStringLiteral("OK / NOK");
    t.Szerokosci << 0.9;
    t.Wiersze.reserve(D.Cechy.size());
    for (int k = 0; k < D.Cechy.size(); ++k) {
        const TCechaRaportu &c = D.Cechy[k];
        QVector<TKomorkaRaportu> w;
        w << TKomorkaRaportu::Z(double(c.Nr), 0) << TKomorkaRaportu::Z(c.Wymaganie)
          << TKomorkaRaportu::Z(c.Dolna, c.Miejsca) << TKomorkaRaportu::Z(c.Gorna, c.Miejsca);
        // One cell for each piece, matching the columns added above. Unlike form 3, no pieces
        // means no result column, so no filler cell is needed: the row has 4 + pieces + 1 cells.
        for (const TSztukaRaportu &s : D.Sztuki)
            w << Wartosc(c, s.Wartosci[k]);
        const bool nok = Nok(D, k);
        // The order of the tests sets the priority. One piece out of tolerance gives NOK whatever
        // the others show; one measured and none out gives OK, even if another piece was skipped.
        // Only with nothing measured does a skip show, and the dash is left for no data at all.
        TKomorkaRaportu ocena = TKomorkaRaportu::Z(nok ? QStringLiteral("NOK")
                                                   : Zmierzona(D, k) ? QStringLiteral("OK")
                                                   : Pominieta(D, k) ? POMINIETY
                                                                     : BRAK);
        ocena.Nok = nok;
        w << ocena;
        t.Wiersze.append(std::move(w));
    }
    a.Tabele.append(t);
    a.Stopka = {
        {QStringLiteral("Podpis / Signature"), QString()},
        {QStringLiteral("Data / Date"), QString()},
    };
    r.Arkusze.append(a);
    return r;
}
