// A gauge study run through the main window as the operator runs it: the
// plan dialog, the readings typed (and one from the caliper), a reading
// redone, the study left and resumed, its file in MSA/ and the figures of
// the results window checked against figures worked out by hand here.
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Zrzuty.h"
#include "msa/OknaMsa.h"
#include "settings/Konfiguracja.h"
#include "traceability/RejestrPrzyrzadow.h"

#include <QComboBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

namespace {
// Reading of the cell the bar names: part c and trial t from 1, operator o
// from 0. Every range is 0,02, operator B reads 0,01 more, the parts are
// 0,1 apart.
double WartoscGrr(int o, int c, int t)
{
    // Operator 1, part 3, trial 2 gives 10 + 0,2 + 0,02 + 0,01 = 10,23. No value needs more than
    // two decimals, so typing it with three loses nothing and the file can be compared within
    // 1e-9.
    return 10.0 + 0.1 * (c - 1) + 0.02 * (t - 1) + 0.01 * o;
}

// O stays -1 when no cell could be read, which is what the callers test. C and T count from 1 as
// the bar does; the stored TOdczytMsa counts both from 0, hence the + 1 when the file is checked.
struct TKomorka {
    int O = -1, C = 0, T = 0;
};
TKomorka ZPaska(const QString &pasek)
{
    // Anchored at both ends, so a bar with any extra text yields no cell instead of a half-read
    // one. Only operators A and B are recognised, which is why the plan below is cut down to those
    // two.
    static const QRegularExpression wz(QStringLiteral("^Operator (A|B) · część (\\d+) · próba (\\d+)$"));
    const auto m = wz.match(pasek);
    if (!m.hasMatch())
        return {};
    return {m.captured(1) == QStringLiteral("A") ? 0 : 1, m.captured(2).toInt(), m.captured(3).toInt()};
}

// Uses the default locale's decimal sign, as an operator would type it: 10.23 becomes 10,230 where
// that sign is a comma.
QString Liczba(double v)
{
    return QLocale().toString(v, 'f', 3);
}

// Real key events, so the text goes through the field's own input handling and Return hands it
// over. The main window's F->WpiszOdczyt is a different way in and bypasses this field.
void WpiszOdczyt(TOknoPrzebieguBadania *o, const QString &tekst)
{
    QTest::keyClicks(o->Pole, tekst);
    QTest::keyClick(o->Pole, Qt::Key_Return);
}

// The figure the results window shows on line `nazwa`.
double Figura(const QStringList &linie, const QString &nazwa)
{
    // The whole first field must match, so GRR does not pick up the %GRR line.
    for (const QString &l : linie)
        if (l.section(QLatin1Char(';'), 0, 0) == nazwa) {
            // Drops whatever follows the first blank, such as a unit: "EV;0,0177 mm" gives 0,0177.
            QString t = l.section(QLatin1Char(';'), 1).section(QLatin1Char(' '), 0, 0);
            return QLocale().toDouble(t);
        }
    // A missing line gives NAN, which equals no finite expected value, so the caller's comparison
    // fails instead of passing on a zero.
    return NAN;
}

QStringList PlikiBadan(const QString &projekt)
{
    // A folder that does not exist yet lists as empty, so this may be asked before any study has
    // been saved.
    QDir d(FolderBadan(projekt));
    QStringList w;
    for (const QString &n : d.entryList({QStringLiteral("*.csv")}, QDir::Files))
        w << d.filePath(n);
    return w;
}
} // namespace

// Each test function, and each data row, gets its own main window from init() and loses it in
// cleanup(), so no study carries over between them through the window.
class TstMsaOkno : public QObject, public TOknoZProjektem {
    Q_OBJECT
private slots:
    void init() { QVERIFY(ZrobOkno()); }
    void cleanup() { ZamknijOkno(); }

    void grrPrzerwaneIWznowione();
    void typ1();
    void niedostepne_data();
    void niedostepne();
};

// Handlers are set from the outside in, each before the action that opens its window: the menu
// opens the plan, the plan's button the run, the last reading the results. The flags and lists
// declared outside the lambdas carry what they saw back to the test body.
void TstMsaOkno::grrPrzerwaneIWznowione()
{
    // Three dimensions: D1, D2 computed from D1, and D3 with nominal 25.
    Otworz({W(), W(QStringLiteral("D1*2")), W(QString(), 25)});
    TDialogiTestowe dialogi;
    // Cells in the order they were asked for, over both sittings: 7 before the break and 13 after.
    // The undone reading is not entered here, so 20 distinct cells are expected at the end.
    QList<TKomorka> zadane;
    bool planBylo = false, przebiegBylo = false;

    // The plan: 2 operators × 5 parts × 2 trials of D1.
    NaOknieModalnym<TOknoNowegoBadania>([&](TOknoNowegoBadania *o) {
        // Set before any check: a failed QVERIFY or QCOMPARE returns from the lambda only, and a
        // handler that never ran would otherwise skip its checks unnoticed.
        planBylo = true;
        // The computed D2 is not offered.
        QCOMPARE(o->Wymiar->count(), 2);
        QVERIFY(o->Wymiar->itemText(0).startsWith(QStringLiteral("D1")));
        QVERIFY(o->Wymiar->itemText(1).startsWith(QStringLiteral("D3")));
        QVERIFY(!o->Wznow->isVisible());
        QCOMPARE(o->Operatorzy->text(), QStringLiteral("A, B, C"));
        QCOMPARE(o->Czesci->value(), 10);
        QCOMPARE(o->Proby->value(), 3);
        o->Rodzaj->setCurrentIndex(1);
        o->Wymiar->setCurrentIndex(0);
        o->Operatorzy->setText(QStringLiteral("A, B"));
        o->Czesci->setValue(5);
        o->Proby->setValue(2);
        NaOknieModalnym<TOknoPrzebieguBadania>([&](TOknoPrzebieguBadania *r) {
            przebiegBylo = true;
            ZapiszZrzut(r, QStringLiteral("msa_przebieg.png"));
            const TKomorka k = ZPaska(r->Pasek->text());
            QVERIFY2(k.O >= 0, qPrintable(r->Pasek->text()));
            // A wrong reading, redone: the same cell is asked again.
            WpiszOdczyt(r, QStringLiteral("10,555"));
            // Undo has to bring back the very cell just read, not the next one, so the bar is
            // parsed again and compared with k.
            QVERIFY(r->Cofnij->isEnabled());
            r->Cofnij->click();
            QCOMPARE(r->Pasek->text().isEmpty(), false);
            const TKomorka k2 = ZPaska(r->Pasek->text());
            QCOMPARE(k2.O, k.O);
            QCOMPARE(k2.C, k.C);
            QCOMPARE(k2.T, k.T);
            // Not a number: told, nothing taken.
            dialogi.OczekujKomunikatu(QStringLiteral("nie jest liczbą"));
            // The second character is the letter O, not a zero.
            WpiszOdczyt(r, QStringLiteral("1O,2"));
            QCOMPARE(ZPaska(r->Pasek->text()).C, k.C);
            // keyClicks adds to what the field holds, so rejected text left there would run into
            // the next reading.
            r->Pole->clear();
            // Seven readings stop inside the first trial, which has 2 × 5 = 10 cells, so the
            // resumed run has to finish a trial that is only partly done.
            for (int i = 0; i < 7; ++i) {
                const TKomorka c = ZPaska(r->Pasek->text());
                QVERIFY2(c.O >= 0, qPrintable(r->Pasek->text()));
                zadane << c;
                const double v = WartoscGrr(c.O, c.C, c.T);
                if (i == 3) // the serial caliper: a point, through the main window
                    QCOMPARE(F->WpiszOdczyt(QString::number(v, 'f', 3)), QString());
                else if (i == 5) // a keyboard caliper's sign and blank
                    WpiszOdczyt(r, QStringLiteral("+ ") + QString::number(v, 'f', 3));
                else
                    WpiszOdczyt(r, Liczba(v));
            }
            r->Przerwij->click();
        });
        // The run's handler is already in place, since the run window opens as a result of this
        // click.
        o->Rozpocznij->click();
    });
    F->MenuBadaniePrzyrzadu->trigger();
    QVERIFY(planBylo && przebiegBylo);

    // Left after 7 readings: the file holds them.
    QStringList pliki = PlikiBadan(Projekt);
    QCOMPARE(pliki.size(), 1);
    {
        TBadanieMsa b;
        QString blad;
        QVERIFY2(TBadanieMsa::CzytajPlik(pliki[0], b, &blad), qPrintable(blad));
        // Neither the undone 10,555 nor the rejected text counts as a reading.
        QCOMPARE(b.Wykonane(), 7);
        QVERIFY(!b.Kompletne());
        // Dimensions are numbered from 1 here, so D1 is 1 although it is index 0 in the combo box.
        QCOMPARE(b.Wymiar, 1);
        QCOMPARE(b.Operatorzy, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(b.Tekst().contains("Operator;Część;Próba;Pomiar"));
    }

    // Resumed: the rest, then the results.
    bool wynikByl = false;
    QStringList liniePokazane;
    const QString pdf = S->Program() + QStringLiteral("raport_msa.pdf");
    NaOknieModalnym<TOknoNowegoBadania>([&](TOknoNowegoBadania *o) {
        QVERIFY(!o->Wznow->isHidden());
        QCOMPARE(o->Niedokonczone->count(), 1);
        QVERIFY(o->Niedokonczone->itemText(0).contains(QStringLiteral("(7 z 20)")));
        NaOknieModalnym<TOknoPrzebieguBadania>([&](TOknoPrzebieguBadania *r) {
            QVERIFY(r->Postep->text().contains(QStringLiteral("pomiar 8 z 20")));
            NaOknieModalnym<TOknoWynikuBadania>([&](TOknoWynikuBadania *w) {
                wynikByl = true;
                QVERIFY(w->width() <= 1100 && w->height() <= 700);
                ZapiszZrzut(w, QStringLiteral("msa_wynik_grr.png"));
                const QStringList linie = LinieWynikuBadania(w->Badanie());
                // Kept for the comparison with the command-line tool, which runs after this window
                // has closed.
                liniePokazane = linie;
                // By hand: R̿ = 0,02, x̄diff = 0,01, Rp = 0,4; K1 = 0,8862 (2
                // trials), K2 = 0,7071 (2 operators), K3 = 0,4030 (5 parts).
                const double ev = 0.02 * 0.8862;
                // The operators' difference also contains a share of the repeatability, EV² /
                // (parts × trials), which is taken out: 0,007071² − 0,017724² / 10 = 0,0000186,
                // whose root is about 0,00431. The difference is positive for these readings, so
                // the root exists.
                const double av = std::sqrt(std::pow(0.01 * 0.7071, 2) - ev * ev / (5 * 2));
                const double grr = std::hypot(ev, av), pv = 0.4 * 0.4030, tv = std::hypot(grr, pv);
                // The window shows rounded figures, so the hand value is rounded the same way:
                // 0,017724 becomes 0,0177. Percentages are rounded to one decimal, and the
                // unrounded values are checked separately through WynikGrr().
                QCOMPARE(Figura(linie, QStringLiteral("EV")), std::round(ev * 1e4) / 1e4);
                QCOMPARE(Figura(linie, QStringLiteral("AV")), std::round(av * 1e4) / 1e4);
                QCOMPARE(Figura(linie, QStringLiteral("GRR")), std::round(grr * 1e4) / 1e4);
                QCOMPARE(Figura(linie, QStringLiteral("PV")), std::round(pv * 1e4) / 1e4);
                QCOMPARE(Figura(linie, QStringLiteral("%GRR")), std::round(1000 * grr / tv) / 10);
                // Six GRR against the tolerance width of 0,2: 6 × 0,01824 / 0,2 = 54,7 %.
                QCOMPARE(Figura(linie, QStringLiteral("%tolerancji")), std::round(1000 * 6 * grr / 0.2) / 10);
                // Cut down, not rounded: 1,41 × 0,1612 / 0,01824 = 12,46 gives 12.
                QCOMPARE(Figura(linie, QStringLiteral("ndc")), std::floor(1.41 * pv / grr));
                const TWynikGrr g = w->Badanie().WynikGrr();
                QVERIFY(std::abs(g.Sk.EV - ev) < 1e-9);
                QVERIFY(std::abs(g.Sk.AV - av) < 1e-9);
                QVERIFY(std::abs(g.Sk.PV - pv) < 1e-9);
                // %GRR = 11,2 % of the total variation: conditionally.
                QVERIFY(linie.contains(QStringLiteral("Ocena;") + TekstOcenyGrr(TOcenaGrr::Warunkowo)));
                // The answer must be waiting before printing starts.
                dialogi.OdpowiedzDrukarka(pdf);
                QVERIFY(w->DrukujClick());
                w->Zamknij->click();
            });
            // The number of readings left is not assumed: the loop ends when the run disables its
            // field or closes. A bar that does not parse leaves the lambda through QVERIFY2, so
            // the loop cannot spin on it.
            while (r->Pole->isEnabled() && r->isVisible()) {
                const TKomorka c = ZPaska(r->Pasek->text());
                QVERIFY2(c.O >= 0, qPrintable(r->Pasek->text()));
                zadane << c;
                WpiszOdczyt(r, Liczba(WartoscGrr(c.O, c.C, c.T)));
            }
        });
        o->Wznow->click();
    });
    F->MenuBadaniePrzyrzadu->trigger();
    QVERIFY(wynikByl);

    // Each cell once; trial by trial; each operator's parts drawn at random
    // but all of them.
    QCOMPARE(zadane.size(), 20);
    QSet<int> komorki;
    for (int i = 0; i < zadane.size(); ++i) {
        // Part and trial are single digits here, so the key is unique: operator B, part 5, trial 2
        // gives 152. More than nine parts or trials would make keys collide.
        komorki.insert(zadane[i].O * 100 + zadane[i].C * 10 + zadane[i].T);
        if (i > 0)
            QVERIFY(zadane[i].T >= zadane[i - 1].T);
    }
    QCOMPARE(komorki.size(), 20);

    pliki = PlikiBadan(Projekt);
    // Still one file: the resumed study went on in the file it was left in.
    QCOMPARE(pliki.size(), 1);
    TBadanieMsa b;
    QString blad;
    QVERIFY(TBadanieMsa::CzytajPlik(pliki[0], b, &blad));
    QVERIFY(b.Kompletne());
    // The redone reading was replaced, the caliper's one kept as sent.
    for (const TOdczytMsa &o : b.Odczyty())
        QVERIFY(std::abs(o.Wartosc - WartoscGrr(o.Operator, o.Czesc + 1, o.Proba + 1)) < 1e-9);
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // The window's figures are those of the command-line tool on the file.
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mervo-dane"),
            {QStringLiteral("msa"), pliki[0], QStringLiteral("--json")});
    // False also when the tool could not be started, so a missing mervo-dane beside the test
    // program fails here.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QJsonObject j = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    QCOMPARE(j.value(QStringLiteral("study")).toString(), QStringLiteral("grr"));
    // Dokladnosc is half a unit of the last place shown: 0,00005 for four decimals, 0,05 for one.
    // The ndc is a whole number and must agree exactly.
    const struct {
        const char *Klucz, *Linia;
        double Dokladnosc;
    } figury[] = {{"ev", "EV", 5e-5},       {"av", "AV", 5e-5},         {"grr", "GRR", 5e-5},
                  {"pv", "PV", 5e-5},       {"tv", "TV", 5e-5},         {"pct_grr", "%GRR", 0.05},
                  {"pct_tol", "%tolerancji", 0.05}, {"ndc", "ndc", 0}};
    for (const auto &f : figury) {
        // A key absent from the JSON becomes NAN, and any comparison with it is false, so the
        // check below fails.
        const double cli = j.value(QLatin1String(f.Klucz)).toDouble(NAN);
        const double okno = Figura(liniePokazane, QString::fromUtf8(f.Linia));
        QVERIFY2(std::abs(cli - okno) <= f.Dokladnosc + 1e-12,
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(f.Linia).arg(cli).arg(okno)));
    }
    if (!FolderZrzutow().isEmpty()) // the printed page, to look at
        QFile::copy(pdf, QDir(FolderZrzutow()).filePath(QStringLiteral("msa_raport.pdf")));
}

void TstMsaOkno::typ1()
{
    Otworz({W(), W(QString(), 25)});
    {
        // The register: one gauge in use, one withdrawn.
        TRejestrPrzyrzadow rejestr(PlikRejestruPrzyrzadow(KatalogDetali));
        rejestr.Wczytaj();
        TPrzyrzad p;
        p.Id = QStringLiteral("SUW-0042");
        p.Nazwa = QStringLiteral("Suwmiarka 150");
        QVERIFY(rejestr.Ustaw(p, true));
        p.Id = QStringLiteral("SUW-0007");
        QVERIFY(rejestr.Ustaw(p, true));
        QVERIFY(rejestr.Zapisz());
        QVERIFY(rejestr.Wycofaj(QStringLiteral("SUW-0007")));
        QVERIFY(rejestr.Zapisz());
    }
    TDialogiTestowe dialogi;
    // Filled by the run's loop and read by the results handler, so the hand calculation uses
    // exactly the readings typed.
    QVector<double> wartosci;
    bool wynikByl = false;
    NaOknieModalnym<TOknoNowegoBadania>([&](TOknoNowegoBadania *o) {
        o->Rodzaj->setCurrentIndex(0);
        o->Wymiar->setCurrentIndex(1);
        QCOMPARE(o->Wzorzec->text(), QStringLiteral("25,000")); // the nominal by default
        QCOMPARE(o->Pomiary->value(), 50);
        o->Pomiary->setValue(25);
        QCOMPARE(o->Przyrzad->count(), 2);
        QCOMPARE(o->Przyrzad->itemText(1), QStringLiteral("SUW-0042 – Suwmiarka 150"));
        o->Przyrzad->setCurrentIndex(1);
        // Moved off the nominal so that there is a bias to find: the readings average 25,001,
        // which is 0,001 below this reference.
        o->Wzorzec->setText(QStringLiteral("25,002"));
        NaOknieModalnym<TOknoPrzebieguBadania>([&](TOknoPrzebieguBadania *r) {
            NaOknieModalnym<TOknoWynikuBadania>([&](TOknoWynikuBadania *w) {
                wynikByl = true;
                ZapiszZrzut(w, QStringLiteral("msa_wynik_typ1.png"));
                // By hand.
                double suma = 0;
                for (double v : wartosci)
                    suma += v;
                const double sr = suma / 25;
                double ss = 0;
                for (double v : wartosci)
                    ss += (v - sr) * (v - sr);
                // Each group of five readings deviates by 0, 2, −1, 1 and −2 thousandths, a sum of
                // squares of 10; five groups give 50, so s = √(50 / 24) ≈ 1,443 thousandths. The
                // divisor is n − 1.
                const double s = std::sqrt(ss / 24);
                // With tolerance T = 0,2, Cg sets 0,2 T against 6 s and Cgk sets 0,1 T less the
                // bias against 3 s: about 4,62 and 4,39.
                const double cg = 0.2 * 0.2 / (6 * s), cgk = (0.1 * 0.2 - std::abs(sr - 25.002)) / (3 * s);
                const double tHand = (sr - 25.002) / (s / std::sqrt(25.0));
                const TWynikTyp1 t = w->Badanie().WynikTyp1();
                QCOMPARE(t.N, 25);
                QVERIFY(std::abs(t.Srednia - sr) < 1e-9);
                QVERIFY(std::abs(t.S - s) < 1e-9);
                QVERIFY(std::abs(t.Cg - cg) < 1e-9);
                QVERIFY(std::abs(t.Cgk - cgk) < 1e-9);
                QVERIFY(std::abs(t.BiasT - tHand) < 1e-9);
                QVERIFY(t.BiasIstotny); // t = −3,5 on 24 degrees of freedom
                const QStringList linie = LinieWynikuBadania(w->Badanie());
                QCOMPARE(Figura(linie, QStringLiteral("Cg")), std::round(cg * 100) / 100);
                QCOMPARE(Figura(linie, QStringLiteral("Cgk")), std::round(cgk * 100) / 100);
                QVERIFY(linie.join('\n').contains(cg >= 1.33 && cgk >= 1.33 ? QStringLiteral("przyrząd zdolny")
                                                                            : QStringLiteral("niezdolny")));
                w->Zamknij->click();
            });
            for (int i = 1; i <= 25; ++i) {
                QCOMPARE(r->Pasek->text(), QStringLiteral("pomiar %1 z 25").arg(i));
                // (7 i) mod 5 runs 2, 4, 1, 3, 0, giving 25,001, 25,003, 25,000, 25,002, 24,999
                // and round again; 25 readings are five full rounds.
                const double v = 25.0 + 0.001 * ((i * 7) % 5 - 1);
                // Stored before it is typed, because the 25th reading opens the results window and
                // its handler already needs the full list.
                wartosci << v;
                WpiszOdczyt(r, Liczba(v));
            }
        });
        o->Rozpocznij->click();
    });
    F->MenuBadaniePrzyrzadu->trigger();
    QVERIFY(wynikByl);
    const QStringList pliki = PlikiBadan(Projekt);
    QCOMPARE(pliki.size(), 1);
    QVERIFY(QFileInfo(pliki[0]).fileName().startsWith(QStringLiteral("D2_typ1_")));
    const QByteArray dane = CzytajBajty(pliki[0]);
    // The file starts with the UTF-8 byte order mark and has CRLF line ends. The literal is split
    // because B and a are hex digits and would be read as part of \xBF; the same goes for the d
    // after \x85 below.
    QVERIFY(dane.startsWith("\xEF\xBB\xBF" "Badanie;typ1\r\n"));
    QVERIFY(dane.contains("Wzorzec;25,002\r\n"));
    QVERIFY(dane.contains("Przyrz\xC4\x85""d;SUW-0042\r\n"));

    // Viewed again later: the finished study is offered (a damaged file
    // beside it is not), and shows the figures it showed.
    {
        // The block closes the file, so its bytes are on disk before the plan window looks through
        // the folder.
        QFile zly(QDir(FolderBadan(Projekt)).filePath(QStringLiteral("D1_grr_zly.csv")));
        QVERIFY(zly.open(QIODevice::WriteOnly));
        zly.write("\xEF\xBB\xBF" "Badanie;");
    }
    TBadanieMsa zPliku;
    QString blad;
    QVERIFY(TBadanieMsa::CzytajPlik(pliki[0], zPliku, &blad));
    bool pokazany = false;
    NaOknieModalnym<TOknoNowegoBadania>([&](TOknoNowegoBadania *o) {
        ZapiszZrzut(o, QStringLiteral("msa_plan.png"));
        QVERIFY(o->Wznow->isHidden());
        QVERIFY(!o->PokazWynik->isHidden());
        QCOMPARE(o->Zakonczone->count(), 1);
        QVERIFY2(o->Zakonczone->itemText(0).startsWith(QStringLiteral("D2 · typ 1 · ")), qPrintable(o->Zakonczone->itemText(0)));
        NaOknieModalnym<TOknoWynikuBadania>([&](TOknoWynikuBadania *w) {
            pokazany = true;
            QCOMPARE(LinieWynikuBadania(w->Badanie()), LinieWynikuBadania(zPliku));
            QVERIFY(w->Badanie().Kompletne());
            w->Zamknij->click();
        });
        // The results window opens and closes within this click, so the flag can be checked
        // straight after it.
        o->PokazWynik->click();
        QVERIFY(pokazany);
        // Leaves the plan without starting a study, which lets the menu action return.
        o->reject();
    });
    F->MenuBadaniePrzyrzadu->trigger();
    QVERIFY(pokazany);
    // The finished study and the damaged file put beside it.
    QCOMPARE(PlikiBadan(Projekt).size(), 2); // nothing written by viewing
    QCOMPARE(CzytajBajty(pliki[0]), dane);
}

// Values in a row follow the order of the columns. The two rows cover no project at all, and a
// project open but in edit mode.
void TstMsaOkno::niedostepne_data()
{
    QTest::addColumn<bool>("projekt");
    QTest::addColumn<bool>("edycja");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("bez projektu") << false << false << QStringLiteral("otwórz projekt");
    QTest::newRow("tryb edycji") << true << true << QStringLiteral("w trybie pomiaru");
}

void TstMsaOkno::niedostepne()
{
    QFETCH(bool, projekt);
    QFETCH(bool, edycja);
    QFETCH(QString, komunikat);
    if (projekt)
        Otworz({W()});
    if (edycja)
        F->UstawTrybEdycji(true);
    TDialogiTestowe dialogi;
    TStrazOkienModalnych straz;
    // Announced before the menu action, because the message appears while that action is still
    // running.
    dialogi.OczekujKomunikatu(komunikat);
    F->MenuBadaniePrzyrzadu->trigger();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!QDir(FolderBadan(Projekt)).exists() || PlikiBadan(Projekt).isEmpty());
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below,
// after the class is complete.
QTEST_MAIN(TstMsaOkno)
#include "tst_msa_okno.moc"
