#include "TestyStatystyki.h"

#include "app/Unit1.h"
#include "archive/OknoArchiwum.h"
#include "archive/Wydruk.h"
#include "common/DialogiTestowe.h"
#include "common/Mysz.h"
#include "common/OknoModalne.h"
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "project/Liczby.h"
#include "stats/OknoStatystyki.h"
#include "stats/WykresyStatystyki.h"
#include "ui/Wyglad.h"

#include "archive/Archiwum.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QMenuBar>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A result file, NOK when a row is; rows "Nr;Nominał;Tol-;Tol+;Pomiar;Ocena;Opis".
QByteArray Wynik(const QDateTime &Czas, const QStringList &Wiersze)
{
    const bool nok = std::any_of(Wiersze.begin(), Wiersze.end(), [](const QString &w) { return w.contains(";NOK;"); });
    QString t = "Detal;Wałek\r\nNazwa;\r\nRysunek;Wałek.jpg\r\nData;" + Czas.toString("yyyy-MM-dd HH:mm:ss")
        + "\r\nWynik;" + (nok ? "NOK" : "OK") + "\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n";
    for (const QString &w : Wiersze) {
        const QStringList p = w.split(';');
        t += p[0] + ";pomiar;" + p[1] + ";" + p[2] + ";" + p[3] + ";" + p[4] + ";0,00;" + p[5] + ";" + p[6] + ";—\r\n";
    }
    return "\xEF\xBB\xBF" + t.toUtf8();
}

QString Liczba(double x)
{
    return QString::number(x, 'f', 3).replace('.', ',');
}

// 40 parts, one a minute up to an hour ago: D1 alternates 9,99 / 10,01 and
// ends with six rising values; D2 alternates 20,00 / 20,02 in a field of
// ±0,05. One part 40 days old with D1 = 11 (outside the 30 days).
// Returns the files of the recent parts, oldest first.
QStringList ZrobWyniki(const QString &Folder)
{
    QDir().mkpath(Folder);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600).addSecs(-40 * 60);
    QStringList pliki;
    for (int i = 0; i < 40; ++i) {
        const QDateTime czas = start.addSecs(60 * i);
        const double d1 = i < 34 ? (i % 2 ? 10.01 : 9.99) : 9.99 + 0.004 * (i - 33);
        const double d2 = i % 2 ? 20.02 : 20.00;
        const QString plik = Folder + "/Wałek_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv";
        Pisz(plik, Wynik(czas, {"1;10;0,1;0,1;" + Liczba(d1) + ";OK;Ø8 otwór",
                                "2;20;0,05;0,05;" + Liczba(d2) + ";OK;długość"}));
        pliki << plik;
    }
    const QDateTime stary = QDateTime::currentDateTime().addDays(-40);
    Pisz(Folder + "/Wałek_" + stary.toString("yyyy-MM-dd_HH-mm-ss") + ".csv",
         Wynik(stary, {"1;10;0,1;0,1;11,000;NOK;Ø8 otwór"}));
    return pliki;
}

} // namespace

void TestOknoStatystyki::kolorCpk_data()
{
    QTest::addColumn<double>("cpk"); // NaN: not computed
    QTest::addColumn<QColor>("kolor");
    QTest::newRow("1,33") << 1.33 << QColor(W_OK);
    QTest::newRow("1,329 pokazane 1,33") << 1.329 << QColor(W_OK);
    QTest::newRow("1,324") << 1.324 << QColor(W_BURSZTYN);
    QTest::newRow("1,00") << 1.0 << QColor(W_BURSZTYN);
    QTest::newRow("0,999 pokazane 1,00") << 0.999 << QColor(W_BURSZTYN);
    QTest::newRow("0,994") << 0.994 << QColor(W_NOK);
    QTest::newRow("ujemny") << -0.4 << QColor(W_NOK);
    QTest::newRow("brak") << qQNaN() << QColor(W_NAGLOWEK);
}

void TestOknoStatystyki::kolorCpk()
{
    QFETCH(double, cpk);
    QFETCH(QColor, kolor);
    TLiczbaOpc c;
    c.Jest = !std::isnan(cpk);
    c.Wartosc = c.Jest ? cpk : 0;
    QCOMPARE(KolorCpk(c), kolor);
    QCOMPARE(TekstIndeksu(c), c.Jest ? QString::number(Zaokraglij(cpk, 2), 'f', 2).replace('.', ',') : "—");
}

void TestOknoStatystyki::podzialka_data()
{
    QTest::addColumn<double>("od");
    QTest::addColumn<double>("doo");
    QTest::addColumn<bool>("odZera");
    QTest::addColumn<QStringList>("napisy");
    // A drawing dimension of 202,32 ± 0,02: hundredths, not 202,3207.
    QTest::newRow("202,30 … 202,34") << 202.30 << 202.34 << false
                                     << QStringList{"202,30", "202,31", "202,32", "202,33", "202,34"};
    QTest::newRow("wokol zera") << -0.013 << 0.012 << false << QStringList{"-0,010", "-0,005", "0,000", "0,005", "0,010"};
    QTest::newRow("MR") << 0.0 << 0.5445 << true << QStringList{"0,0", "0,1", "0,2", "0,3", "0,4", "0,5"};
    // σ = 0: every moving range 0; the axis stays at 0 and above.
    QTest::newRow("MR przy sigma 0") << 0.0 << 0.0 << true << QStringList{"0,0000", "0,0002", "0,0004", "0,0006", "0,0008", "0,0010"};
    QTest::newRow("rowne wartosci") << 20.0 << 20.0 << false << QStringList{"19,98", "19,99", "20,00", "20,01", "20,02"};
}

// Axis lines at round steps, labelled with the digits the step needs,
// inside the range shown; a moving-range axis never goes below 0.
void TestOknoStatystyki::podzialka()
{
    QFETCH(double, od);
    QFETCH(double, doo);
    QFETCH(bool, odZera);
    QFETCH(QStringList, napisy);
    const TPodzialka p = Podzialka(od, doo, odZera);
    QCOMPARE(p.Napisy, napisy);
    QCOMPARE(p.Kreski.size(), p.Napisy.size());
    QVERIFY(p.Od <= od && p.Do >= doo);
    if (odZera)
        QCOMPARE(p.Od, 0.0);
    for (double k : p.Kreski)
        QVERIFY2(k >= p.Od - 1e-12 && k <= p.Do + 1e-12, qPrintable(QString::number(k)));
}

// A part out of tolerance is drawn red on the individuals chart though it
// breaks no rule; the tolerance limits are drawn there as well.
void TestOknoStatystyki::punktNOKNaCzerwono()
{
    TStatystykaWymiaru S;
    S.Nr = 1;
    // Field 9,9 … 10,1; 10,12 is out, but 3σ from x̄ it is not.
    const QVector<double> x{10.00, 10.06, 9.98, 10.12, 10.04, 9.96, 10.02, 9.94, 10.08, 10.00};
    for (int i = 0; i < x.size(); ++i) {
        TPunktStatystyki p;
        p.Wartosc = x[i];
        p.Dolna = 9.9;
        p.Gorna = 10.1;
        p.PozaTolerancja = x[i] > 10.1;
        p.Wynik = i;
        S.Punkty.append(p);
    }
    S.Nominal = 10;
    ObliczWymiar(S);
    QVERIFY(S.Naruszenia.isEmpty());
    QCOMPARE(S.PozaTolerancja, 1);
    QImage obraz(1000, 700, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    {
        QPainter C(&obraz);
        RysujWykresy(C, obraz.rect().adjusted(0, 0, -1, -1), S, QVector<QDateTime>(x.size(), QDateTime::currentDateTime()));
    }
    ZapiszZrzut(obraz, "statystyka_punkt_nok.png");
    const QRect P = UkladWykresow(obraz.rect().adjusted(0, 0, -1, -1)).PoleIndywidualnych;
    // The tallest run of red pixels down the column of a point: a dot is
    // some 6 pixels high, a line crossing it one.
    auto czerwien = [&](int i) {
        const int kol = int(P.left() + (i + 0.5) * P.width() / x.size());
        int najw = 0, biezaca = 0;
        for (int y = P.top(); y <= P.bottom(); ++y) {
            const QColor c = obraz.pixelColor(kol, y);
            biezaca = (c.red() > 150 && c.green() < 90 && c.blue() < 90) ? biezaca + 1 : 0;
            najw = std::max(najw, biezaca);
        }
        return najw;
    };
    QVERIFY2(czerwien(3) >= 4, qPrintable(QString::number(czerwien(3))));
    QVERIFY2(czerwien(2) < 4, qPrintable(QString::number(czerwien(2))));
    // GGT and DGT: red dashes across the plot at the width of a line.
    int wiersze = 0;
    for (int y = P.top(); y <= P.bottom(); ++y) {
        int czerwone = 0;
        for (int xk = P.left(); xk <= P.right(); ++xk) {
            const QColor c = obraz.pixelColor(xk, y);
            czerwone += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
        wiersze += czerwone > P.width() / 3;
    }
    QCOMPARE(wiersze, 2);
}

namespace {
// The window over ZrobWyniki's folder, shown, as the menu opens it.
struct TOknoNaWynikach {
    QTemporaryDir Tmp;
    QStringList Pliki;
    std::unique_ptr<TOknoStatystyki> O;
    TOknoNaWynikach()
    {
        Pliki = ZrobWyniki(Tmp.path());
        O = std::make_unique<TOknoStatystyki>(Tmp.path() + "/", "Wałek", ok30Dni, false);
        O->show();
    }
};
} // namespace

// The last 30 days by default; "wszystkie" takes the old part in.
void TestOknoStatystyki::okresDomyslnyIWszystkie()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    QCOMPARE(o.Statystyka().Wyniki, 40);
    QCOMPARE(o.ListaWymiarow->item(0, 2)->text(), QStringLiteral("40"));
    o.ComboOkres->setCurrentIndex(okWszystkie);
    QCOMPARE(o.Statystyka().Wyniki, 41);
    QCOMPARE(o.ListaWymiarow->item(0, 2)->text(), QStringLiteral("41"));
}

// The dimensions with their description, n and Cpk in its colour.
void TestOknoStatystyki::listaWymiarow()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    QCOMPARE(o.ListaWymiarow->rowCount(), 2);
    QCOMPARE(o.ListaWymiarow->item(0, 0)->text(), QStringLiteral("D1"));
    QCOMPARE(o.ListaWymiarow->item(0, 1)->text(), QStringLiteral("Ø8 otwór"));
    QCOMPARE(o.ListaWymiarow->item(0, 2)->text(), QStringLiteral("40"));
    // D2: x̄ = 20,01, every MR 0,02, σw = 0,0177305; Cpk = 0,04 / 0,0531915 = 0,752 → red.
    QCOMPARE(o.ListaWymiarow->item(1, 3)->text(), QStringLiteral("0,75"));
    QCOMPARE(o.ListaWymiarow->item(1, 3)->foreground().color(), QColor(W_NOK));
}

// The first dimension is selected with its breaks: the rise of the last
// six parts is one break, at the 40th; a click on it shows that result.
void TestOknoStatystyki::naruszeniaWybranegoWymiaru()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    QCOMPARE(o.WybranyWymiar(), 0);
    QVERIFY(o.ListaNaruszen->count() >= 1);
    QListWidgetItem *ostatnie = o.ListaNaruszen->item(o.ListaNaruszen->count() - 1);
    QVERIFY2(ostatnie->text().contains(QStringLiteral("reguła 5")), qPrintable(ostatnie->text()));
    QCOMPARE(ostatnie->data(Qt::UserRole).toInt(), 39);
    ZapiszZrzut(&o, "statystyka.png");

    QStringList pokazane;
    o.PokazWArchiwum = [&](const QString &p) { pokazane << p; };
    o.ListaNaruszen->itemClicked(ostatnie);
    QCOMPARE(pokazane, QStringList{t.Pliki[39]});
}

// A click on the 40 points' chart shows the result of the point under the
// mouse (the first point sits half a step in from the plot's left edge).
void TestOknoStatystyki::klikWykresuPokazujePunkt()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    QVERIFY(QTest::qWaitForWindowExposed(&o));
    QStringList pokazane;
    o.PokazWArchiwum = [&](const QString &p) { pokazane << p; };
    const TUkladWykresow u = UkladWykresow(o.Wykresy->rect().adjusted(0, 0, -1, -1));
    const QRect P = u.PoleIndywidualnych;
    const QPoint punkt(P.left() + int((10 + 0.5) * P.width() / 40), P.center().y());
    Mysz(o.Wykresy, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, punkt);
    QCOMPARE(pokazane, QStringList{t.Pliki[10]});
}

// The selected dimension stays selected when the period changes.
void TestOknoStatystyki::wymiarZostajePoZmianieOkresu()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    o.ListaWymiarow->setCurrentCell(1, 0);
    QCOMPARE(o.WybranyWymiar(), 1);
    o.ComboOkres->setCurrentIndex(okWszystkie);
    QCOMPARE(o.Statystyka().Wyniki, 41);
    QCOMPARE(o.WybranyWymiar(), 1);
}

// The quality office fixes the limits from the results shown and marks a
// machine correction on a point; both land in the file beside the results
// and hold when the window opens again.
void TestOknoStatystyki::graniceIKorekta()
{
    TOknoNaWynikach t;
    TOknoStatystyki &o = *t.O;
    TDialogiTestowe dialogi;
    const QString plik = t.Tmp.path() + "/" + PLIK_KART;
    QVERIFY(!o.Statystyka().Wymiary[0].GraniceStale);
    QVERIFY(!o.PrzKorekta->isEnabled());
    // Never from the bad parts alone.
    o.CheckNOK->click();
    dialogi.OczekujKomunikatu("wyłącz „tylko NOK”");
    o.PrzGranice->clicked();
    o.CheckNOK->click();
    dialogi.OdpowiedzTakNie(false, "Ustalić granice kontrolne z pokazanych wyników (40, od ");
    o.PrzGranice->clicked();
    QVERIFY(!QFileInfo::exists(plik));
    dialogi.OdpowiedzTakNie(true, "Ustalić granice kontrolne z pokazanych wyników (40, od ");
    o.PrzGranice->clicked();
    QVERIFY(QFileInfo::exists(plik));
    QCOMPARE(o.PrzGranice->text(), QStringLiteral("Zwolnij granice…"));
    const double srodek = o.Statystyka().Wymiary[1].Srodek;
    QVERIFY(o.Statystyka().Wymiary[1].GraniceStale);
    QCOMPARE(o.Statystyka().Wymiary[1].NOdniesienia, 40);
    QCOMPARE(srodek, o.Statystyka().Wymiary[1].L.Srednia);

    // D1's 34th part, the last before the rise, marked: the machine was
    // corrected after it.
    o.ListaWymiarow->setCurrentCell(0, 0);
    o.ZaznaczPunkt(33);
    QVERIFY(o.PrzKorekta->isEnabled());
    QCOMPARE(o.PrzKorekta->text(), QStringLiteral("Korekta maszyny po wyniku"));
    QStringList pokazane;
    o.PokazWArchiwum = [&](const QString &p) { pokazane << p; };
    o.PrzKorekta->clicked();
    QVERIFY(pokazane.isEmpty()); // marking shows no archive
    QCOMPARE(o.Karty().Korekty, QStringList{QFileInfo(t.Pliki[33]).fileName()});
    QCOMPARE(o.PrzKorekta->text(), QStringLiteral("Usuń znacznik korekty"));
    QVERIFY(o.LabelWybor->text().endsWith(QStringLiteral("po nim korekta maszyny")));
    QVERIFY(o.Statystyka().Wymiary[0].Punkty[34].Korekta);
    // The six rising parts after it are a run of their own.
    QCOMPARE(o.ListaNaruszen->count(), 1);
    QVERIFY(o.ListaNaruszen->item(0)->text().contains(QStringLiteral("reguła 5")));
    QCoreApplication::processEvents(); // the list lays its items out
    ZapiszZrzut(&o, "statystyka_korekta.png");

    // A window opened anew reads both; a new period keeps the fixed limits.
    TOknoStatystyki drugie(t.Tmp.path() + "/", "Wałek", okWszystkie, false);
    QCOMPARE(drugie.Statystyka().Wyniki, 41);
    QCOMPARE(drugie.Statystyka().Wymiary[1].NOdniesienia, 40);
    QCOMPARE(drugie.Statystyka().Wymiary[1].Srodek, srodek);
    QVERIFY(drugie.Statystyka().Wymiary[0].Punkty[35].Korekta); // the old part comes first

    o.ZaznaczPunkt(33);
    o.PrzKorekta->clicked();
    QVERIFY(o.Karty().Korekty.isEmpty());
    dialogi.OdpowiedzTakNie(true, "Zwolnić stałe granice kontrolne");
    o.PrzGranice->clicked();
    QVERIFY(!o.Statystyka().Wymiary[1].GraniceStale);
    QCOMPARE(o.PrzGranice->text(), QStringLiteral("Ustal granice…"));
}

// The archive's button opens the statistics over the listed results; a
// break clicked there selects its result in the archive.
void TestOknoStatystyki::zArchiwum()
{
    QTemporaryDir tmp;
    const QStringList pliki = ZrobWyniki(tmp.path());
    TDialogiTestowe dialogi;
    TOknoArchiwum a(tmp.path() + "/", "Wałek");
    a.CheckNOK->setChecked(false);
    a.ComboOkres->setCurrentIndex(okWszystkie);
    QVERIFY(a.PrzStatystyka);
    bool bylo = false;
    NaOknieModalnym<TOknoStatystyki>([&](TOknoStatystyki *o) {
        bylo = true;
        QCOMPARE(o->ComboOkres->currentIndex(), int(okWszystkie));
        QCOMPARE(o->Statystyka().Wyniki, 41);
        o->WybierzPunkt(5); // D1's sixth value: the old part comes first
    });
    a.PrzStatystyka->clicked();
    QVERIFY(bylo);
    QCOMPARE(a.ZaznaczonyPlik(), pliki[4]);

    // A result the archive's filter hides: the filter widens to show it.
    a.ComboOkres->setCurrentIndex(okDzisiaj);
    a.CheckNOK->setChecked(true);
    a.Filtruj();
    QVERIFY(a.ZaznaczPlik(pliki[3]));
    QCOMPARE(a.ComboOkres->currentIndex(), int(okWszystkie));
    QCOMPARE(a.ZaznaczonyPlik(), pliki[3]);
    QVERIFY(!a.ZaznaczPlik(tmp.path() + "/nie_ma.csv"));
}

// The archive showing only NOK parts: the statistics still take every
// result of the period, and say so; their own "tylko NOK" narrows them.
void TestOknoStatystyki::zArchiwumBezFiltraNOK()
{
    QTemporaryDir tmp;
    ZrobWyniki(tmp.path());
    TDialogiTestowe dialogi;
    TOknoArchiwum a(tmp.path() + "/", "Wałek");
    a.ComboOkres->setCurrentIndex(okWszystkie);
    a.CheckNOK->setChecked(true);
    a.Filtruj();
    QCOMPARE(a.PlikiListy().size(), 1);
    bool bylo = false;
    NaOknieModalnym<TOknoStatystyki>([&](TOknoStatystyki *o) {
        bylo = true;
        QVERIFY(!o->CheckNOK->isChecked());
        QCOMPARE(o->Statystyka().Wyniki, 41);
        QCOMPARE(o->ListaWymiarow->item(0, 2)->text(), QStringLiteral("41"));
        QCOMPARE(o->LabelLiczba->text(), QStringLiteral("Wyników: 41 – wszystkie z całej historii"));
        o->CheckNOK->click();
        QCOMPARE(o->Statystyka().Wyniki, 1);
        QCOMPARE(o->LabelLiczba->text(), QStringLiteral("Wyników: 1 – tylko NOK z całej historii"));
        o->ComboOkres->setCurrentIndex(ok30Dni);
        QCOMPARE(o->LabelLiczba->text(), QStringLiteral("Wyników: 0 – tylko NOK z ostatnich 30 dni"));
    });
    a.PrzStatystyka->clicked();
    QVERIFY(bylo);
}

// The card prints one page per dimension through the print dialog's PDF
// output; the charts go to a PNG in a chosen folder.
void TestOknoStatystyki::drukIPng()
{
    QTemporaryDir tmp;
    ZrobWyniki(tmp.path() + "/Measurements");
    TDialogiTestowe dialogi;
    UstawDostepnoscDrukarek([] { return true; });
    TOknoStatystyki o(tmp.path() + "/Measurements/", "Wałek", okWszystkie, false);
    const QString pdf = tmp.path() + "/karta.pdf";
    dialogi.OdpowiedzDrukarka(pdf);
    o.DrukujClick();
    UstawDostepnoscDrukarek({});
    QVERIFY(QFileInfo(pdf).size() > 0);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (p.waitForFinished(20000) && p.exitCode() == 0) {
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(tekst.count(QStringLiteral("Karta statystyczna")), 2);
        QVERIFY(tekst.contains(QStringLiteral("Wymiar: D2")));
        QVERIFY(tekst.contains(QStringLiteral("reguła 5")));
    }

    dialogi.OdpowiedzFolderem(tmp.path());
    dialogi.OczekujKomunikatu(QStringLiteral("Wykresy zapisano"));
    o.PngClick();
    const QStringList png = QDir(tmp.path()).entryList({"Wałek_D1_statystyka_*.png"});
    QCOMPARE(png.size(), 1);
    const QImage obraz(tmp.path() + "/" + png[0]);
    QCOMPARE(obraz.size(), QSize(1400, 900));
    ZapiszZrzut(obraz, "statystyka_wykresy.png");
}

// No results: an empty window that says so; nothing to print.
void TestOknoStatystyki::bezWynikow()
{
    QTemporaryDir tmp;
    TDialogiTestowe dialogi;
    TOknoStatystyki o(tmp.path() + "/brak/", "Wałek", ok30Dni, false);
    QCOMPARE(o.ListaWymiarow->rowCount(), 0);
    QCOMPARE(o.WybranyWymiar(), -1);
    dialogi.OczekujKomunikatu(QStringLiteral("Brak wyników do wydruku"));
    o.DrukujClick();
    dialogi.OczekujKomunikatu(QStringLiteral("Wybierz wymiar"));
    o.PngClick();
}

// Menu "Pomiary": the entry needs an open project.
void TestOknoStatystyki::menu()
{
    TSrodowiskoTestowe s;
    TDialogiTestowe dialogi;
    TForm1 f;
    QAction *statystyka = nullptr;
    for (QAction *a : f.menuBar()->actions())
        if (a->text() == QStringLiteral("Pomiary"))
            for (QAction *b : a->menu()->actions())
                if (b->text() == QStringLiteral("Statystyka…"))
                    statystyka = b;
    QVERIFY(statystyka);
    dialogi.OczekujKomunikatu(QStringLiteral("Najpierw otwórz projekt detalu."));
    statystyka->trigger();
}
