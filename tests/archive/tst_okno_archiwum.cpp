// The archive window over a measurements folder.
#include "TestyArchiwum.h"
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/Protokol.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "archive/SiatkiArchiwum.h"
#include "ui/EtykietaSkrocona.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

QDateTime Dni(int dniTemu, const QTime &godzina = QTime(0, 0, 0))
{
    return QDateTime(QDate::currentDate().addDays(-dniTemu), godzina);
}

QString Zapisz(TSrodowiskoTestowe &s, const QString &detal, const QDateTime &czas, const QString &wynik,
               const QStringList &wiersze, const QString &nazwa = QString())
{
    return s.Plik("M/" + NazwaWyniku(detal, czas),
                  TekstWyniku(detal, nazwa, czas.toString("yyyy-MM-dd HH:mm:ss"), wynik, wiersze));
}

QString Komorka(const QTableView *S, int r, int k)
{
    return S->model()->index(r, k).data().toString();
}

int Wierszy(const TOknoArchiwum &w)
{
    return w.Lista->model()->rowCount();
}

} // namespace

void TestOknoArchiwum::cleanup()
{
    UstawOtwieranie({});
}

void TestOknoArchiwum::otwarcieINajnowszy()
{
    TSrodowiskoTestowe s;
    const QString najnowszy = Zapisz(s, "W-1", Dni(0), "NOK", WierszeWyniku(4, 2), "Wałek");
    Zapisz(s, "W-1", Dni(3, QTime(12, 0)), "OK", WierszeWyniku(2));
    Zapisz(s, "W-1", Dni(40, QTime(12, 0)), "OK", WierszeWyniku(2));

    TOknoArchiwum w(s.Program() + "M", "Wałek  [W-1]");
    QCOMPARE(w.windowTitle(), QString("Archiwum pomiarów: Wałek  [W-1]"));
    QCOMPARE(w.FFolder, s.Program() + "M/");
    QCOMPARE(w.ComboOkres->currentText(), QString("ostatnie 30 dni"));
    QCOMPARE(w.Klucze().size(), 3);
    QCOMPARE(Wierszy(w), 2);
    QCOMPARE(w.LabelLiczba->text(), QString("Pomiarów: 2   (NOK: 1)"));
    QCOMPARE(w.ZaznaczonyPlik(), najnowszy);
    QCOMPARE(w.PlikiListy().first(), najnowszy);
    QCOMPARE(w.Siatka->model()->rowCount(), 4);
    const QModelIndex d = w.Lista->model()->index(0, 0);
    QCOMPARE(d.data().toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(d.siblingAtColumn(1).data().toString(), QString("00:00:00"));
    QCOMPARE(d.siblingAtColumn(2).data().toString(), QString("NOK"));
    QCOMPARE(w.Lista->model()->headerData(1, Qt::Horizontal).toString(), QString("GODZINA"));

    const int obszar = w.screen()->availableGeometry().width();
    // POLE TOLERANCJI is as wide as its heading needs, at least 104.
    const int pole = w.Siatka->columnWidth(8);
    QVERIFY(pole >= 104);
    QCOMPARE(w.width(), std::min(380 + 6 + 86 * 9 + pole + 220 + 14 + 28, obszar - 40));
    QCOMPARE(w.height(), 720);
    w.show();
    QCOMPARE(w.PanelGora->geometry(), QRect(0, 0, w.width(), 60));
    QCOMPARE(w.ComboOkres->geometry(), QRect(470, 16, 170, 26));
    QCOMPARE(w.CheckNOK->geometry(), QRect(660, 19, 120, 20));
    QCOMPARE(w.LabelLiczba->geometry(), QRect(800, 21, 300, 18));
    QCOMPARE(w.PrzFolder->geometry(), QRect(16, 14, 130, 34));
    QCOMPARE(w.PrzPlik->geometry(), QRect(154, 14, 150, 34));
    QCOMPARE(w.PrzPodglad->geometry(), QRect(312, 14, 150, 34));
    QCOMPARE(w.PrzDrukuj->geometry(), QRect(470, 14, 170, 34));
    QCOMPARE(w.PrzZamknij->geometry(), QRect(w.width() - 13 - 110, 13, 110, 34));
    QCOMPARE(w.PrzZamknij->parentWidget()->geometry(), QRect(0, 660, w.width(), 60));
    QCOMPARE(w.Lista->geometry().topLeft(), QPoint(14, 14));
    QCOMPARE(w.Lista->verticalHeader()->defaultSectionSize(), 30);
    QCOMPARE(w.Lista->horizontalHeader()->height(), 30);
    QCOMPARE(w.Lista->columnWidth(0), 120);
    QCOMPARE(w.Lista->columnWidth(1), 90);
    QCOMPARE(w.Lista->columnWidth(2), 140);
    w.hide();

    w.ComboOkres->setCurrentIndex(okWszystkie);
    QCOMPARE(Wierszy(w), 3);
    QCOMPARE(w.ZaznaczonyPlik(), najnowszy);
    w.Lista->selectRow(2);
    QCOMPARE(w.Siatka->model()->rowCount(), 2); // the selection shows its result

    // Modal from PokazArchiwum: filled when it shows.
    int naLiscie = -1;
    QTimer::singleShot(0, [&] {
        auto *okno = qobject_cast<TOknoArchiwum *>(QApplication::activeModalWidget());
        if (okno) {
            naLiscie = Wierszy(*okno);
            emit okno->PrzZamknij->clicked();
        }
    });
    PokazArchiwum(s.Program() + "M/", "W-1");
    QCOMPARE(naLiscie, 2);
}

void TestOknoArchiwum::pustyOkres()
{
    TSrodowiskoTestowe s;
    Zapisz(s, "W", Dni(30, QTime(23, 59, 59)), "NOK", WierszeWyniku(2));
    for (const QString &folder : {s.Program() + "M", s.Program() + "brak"}) {
        TOknoArchiwum w(folder, "W");
        QCOMPARE(Wierszy(w), 0);
        QCOMPARE(w.LabelLiczba->text(), QString("Pomiarów: 0   (NOK: 0)"));
        QCOMPARE(w.Siatka->model()->rowCount(), 0);
        QCOMPARE(w.Siatka->model()->columnCount(), 11);
        QVERIFY(w.LabelNaglowek->text().isEmpty());
        QVERIFY(w.ZaznaczonyPlik().isEmpty());
    }
}

void TestOknoArchiwum::tylkoNOK()
{
    TSrodowiskoTestowe s;
    Zapisz(s, "W", Dni(1, QTime(8, 0)), "OK", WierszeWyniku(2));
    Zapisz(s, "W", Dni(0), "OK (pominięte: 1)", WierszeWyniku(2));
    TOknoArchiwum w(s.Program() + "M", "W");
    QCOMPARE(Wierszy(w), 2);
    w.CheckNOK->click();
    QCOMPARE(Wierszy(w), 0);
    QCOMPARE(w.Siatka->model()->rowCount(), 0);
    QVERIFY(w.LabelNaglowek->text().isEmpty());
    QCOMPARE(w.LabelLiczba->text(), QString("Pomiarów: 0   (NOK: 0)"));
    w.CheckNOK->click();
    QCOMPARE(Wierszy(w), 2);
    w.ComboOkres->setCurrentIndex(okDzisiaj);
    QCOMPARE(Wierszy(w), 1);
}

void TestOknoArchiwum::naglowekISiatka()
{
    TSrodowiskoTestowe s;
    const QString bezNazwy = Zapisz(s, "W-2", Dni(1, QTime(9, 0)), "OK", {"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;;0,00"});
    const QString dlugi = Zapisz(s, "W-3", Dni(2), "OK", {}, QString(3000, 'N'));
    Zapisz(s, "W-1", Dni(0), "NOK (pominięte: 1)",
           {"1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;Ø8 otwór;0,00",
            "2;wzór;20,00;0,10;0,20;20,30;0,30;NOK;długość;0,10", "3;pomiar;5,00;0,10;0,10;;;POMINIĘTY;fazka;",
            "4;pomiar;5,00;x;0,10;5,05;0,05;OK;;", "", "5;pomiar;1,00;0,10;0,10;1,00;0,00;OK;opis;0,00;nadmiar;więcej"},
           "Wałek");
    TOknoArchiwum w(s.Program() + "M", "Wałek  [W-1]");
    QCOMPARE(w.LabelNaglowek->text(),
             "Wałek  [W-1]   " + Dni(0).toString("yyyy-MM-dd HH:mm:ss") + "   wynik: NOK (pominięte: 1)");
    QCOMPARE(w.Siatka->model()->rowCount(), 5);
    QCOMPARE(w.Siatka->model()->headerData(3, Qt::Horizontal).toString(), QString("TOL −"));
    QCOMPARE(w.Siatka->model()->headerData(8, Qt::Horizontal).toString(), QString("POLE TOLERANCJI"));
    QVERIFY(w.Siatka->columnWidth(8) >= 104);
    QCOMPARE(w.Siatka->columnWidth(10), 220);
    const QStringList r0{"1", "pomiar", "10,00", "0,10", "0,10", "10,05", "0,05", "\u2014", "", "OK", "Ø8 otwór"};
    for (int k = 0; k < 11; ++k)
        QCOMPARE(Komorka(w.Siatka, 0, k), r0[k]);
    QCOMPARE(Komorka(w.Siatka, 1, 7), QString("+0,10"));
    QCOMPARE(Komorka(w.Siatka, 2, 7), QString()); // skipped
    QCOMPARE(Komorka(w.Siatka, 2, 9), QString("POMINIĘTY"));
    QCOMPARE(Komorka(w.Siatka, 3, 7), QString()); // unreadable tolerance
    QCOMPARE(Komorka(w.Siatka, 3, 9), QString("OK"));
    QCOMPARE(Komorka(w.Siatka, 4, 10), QString("opis")); // fields past the ninth are not used

    w.resize(1526, 720);
    w.grab(); // painted without trouble

    w.Lista->selectRow(1);
    QCOMPARE(w.ZaznaczonyPlik(), bezNazwy);
    QVERIFY(w.LabelNaglowek->text().startsWith("W-2   "));

    // A heading far wider than the window is cut, and the window keeps its size.
    w.show();
    const QSize rozmiar = w.size();
    w.Lista->selectRow(2);
    QCOMPARE(w.ZaznaczonyPlik(), dlugi);
    QVERIFY(w.LabelNaglowek->text().startsWith("NNNN"));
    QApplication::processEvents();
    QCOMPARE(w.size(), rozmiar);
    w.hide();

    // The selected file deleted meanwhile: the detail view stays empty.
    QVERIFY(QFile::remove(bezNazwy));
    w.Lista->selectRow(0);
    w.Lista->selectRow(1);
    QCOMPARE(w.Siatka->model()->rowCount(), 0);
    QVERIFY(w.LabelNaglowek->text().isEmpty());
}

void TestOknoArchiwum::akcjeBezZaznaczenia()
{
    TSrodowiskoTestowe s;
    TOknoArchiwum w(s.Program() + "M", "W");
    QStringList otwarte;
    UstawOtwieranie([&](const QString &p) {
        otwarte << p;
        return true;
    });
    TDialogiTestowe dialogi;
    for (TPrzycisk *p : {w.PrzPlik, w.PrzPodglad, w.PrzDrukuj}) {
        dialogi.OczekujKomunikatu("Zaznacz pomiar na liście.");
        emit p->clicked();
    }
    QCOMPARE(dialogi.Zadane.size(), 3);
    QVERIFY(otwarte.isEmpty());
}

void TestOknoArchiwum::otwieranieFolderuIPliku()
{
    TSrodowiskoTestowe s;
    QStringList otwarte;
    UstawOtwieranie([&](const QString &p) {
        otwarte << p;
        return true;
    });
    {
        TOknoArchiwum w(s.Program() + "Parts/W/Measurements", "W");
        QVERIFY(!QFileInfo::exists(s.Program() + "Parts/W/Measurements"));
        emit w.PrzFolder->clicked();
        QVERIFY(QFileInfo(s.Program() + "Parts/W/Measurements").isDir());
        QCOMPARE(otwarte, QStringList{s.Program() + "Parts/W/Measurements/"});
    }
    otwarte.clear();
    const QString plik = Zapisz(s, "W", Dni(0), "OK", WierszeWyniku(1));
    TOknoArchiwum w(s.Program() + "M", "W");
    emit w.PrzPlik->clicked();
    QCOMPARE(otwarte, QStringList{plik});

    UstawOtwieranie([](const QString &) { return false; });
    TDialogiTestowe dialogi;
    dialogi.OczekujKomunikatu("Nie udało się otworzyć pliku");
    emit w.PrzPlik->clicked();
}

void TestOknoArchiwum::escZamyka()
{
    TSrodowiskoTestowe s;
    Zapisz(s, "W", Dni(0), "OK", WierszeWyniku(2));
    for (int ktory = 0; ktory < 5; ++ktory) {
        TOknoArchiwum w(s.Program() + "M", "W");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *const cele[5] = {w.Lista, w.Siatka, w.CheckNOK, w.ComboOkres, w.PrzDrukuj};
        QWidget *cel = cele[ktory];
        cel->setFocus();
        QTest::keyClick(cel, Qt::Key_Escape);
        QVERIFY2(!w.isVisible(), qPrintable(cel->metaObject()->className()));
    }
}

void TestOknoArchiwum::obcePlikiWOknie()
{
    TSrodowiskoTestowe s;
    const QString m = s.Folder("M");
    s.Plik("M/" + NazwaWyniku("A", Dni(0, QTime(0, 0, 1))),
           "Detal;W;;;\nWynik;NOK;;;\n;;;;\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\n"
           "1;pomiar;\"10,00\";0,10;0,10;10,20;0,20;NOK;\"a; b\";0,10\n;;;;;;;;;\n2;wzór\n3\n");
    s.Plik("M/" + NazwaWyniku("B", Dni(0, QTime(0, 0, 2))),
           "Detal;W\r\nWynik;OK\r\n\r\nNr;Typ\r\n1;wz\xF3r;10,00;0,10;0,10;;;POMINI\xCATY;\xA3o\xBFysko\r\n");
    QByteArray smieci(100000, '\0');
    for (int i = 0; i < smieci.size(); ++i)
        smieci[i] = char((i * 7919) % 251);
    s.Plik("M/" + NazwaWyniku("C", Dni(0, QTime(0, 0, 3))), smieci);
    QVERIFY(QFile::link(m + "nie-ma", m + NazwaWyniku("D", Dni(0, QTime(0, 0, 4)))));

    TOknoArchiwum w(m, "W");
    QCOMPARE(Wierszy(w), 4);
    QCOMPARE(w.Lista->model()->index(0, 2).data().toString(), QString("?")); // unreadable
    QCOMPARE(w.LabelLiczba->text(), QString("Pomiarów: 4   (NOK: 1)"));
    QCOMPARE(w.Siatka->model()->rowCount(), 0);
    for (int r = 1; r < 4; ++r) {
        w.Lista->selectRow(r);
        w.grab(); // painted without trouble
    }
    QCOMPARE(w.Siatka->model()->rowCount(), 4); // the spreadsheet's file: the padded line is a row too
    QCOMPARE(Komorka(w.Siatka, 0, 7), QString()); // a quoted number shows as stored
    QCOMPARE(Komorka(w.Siatka, 0, 2), QString("\"10,00\""));
}

void TestOknoArchiwum::losoweTresci()
{
    // Pieces of result files shuffled at random: the list, the detail view
    // and the protocol take whatever comes.
    const QList<QByteArray> kawalki{"Nr;", ";", "\r", "\n", "\r\n", "wzór", "NOK", "OK", "POMINIĘTY", "Wynik;", "Detal;",
                                    "Nazwa;", "12,5", "-0.1", "1e400", "\xEF\xBB\xBF", "\"", "|", "\xC4", "\x00", " ",
                                    "Ø8 otwór bardzo długi opis cechy", "10,00;0,10;0,10;10,05"};
    TSrodowiskoTestowe s;
    const QString m = s.Folder("M");
    QRandomGenerator los(20240305);
    for (int i = 0; i < 60; ++i) {
        QByteArray t;
        const int ile = los.bounded(400);
        for (int k = 0; k < ile; ++k)
            t += kawalki[los.bounded(int(kawalki.size()))];
        s.Plik("M/" + NazwaWyniku(QString("L%1").arg(i), Dni(0, QTime(1, 0, i % 60))), t);
    }
    TOknoArchiwum w(m, "L");
    QCOMPARE(Wierszy(w), 60);
    QImage kartka(210, 297, QImage::Format_RGB32);
    for (int r = 0; r < 60; ++r) {
        w.Lista->selectRow(r);
        QVERIFY(!w.ZaznaczonyPlik().isEmpty());
        w.Siatka->grab();
        QStringList L;
        QVERIFY(WczytajCSV(L, w.ZaznaczonyPlik()));
        QPainter C(&kartka);
        const int n = RysujProtokol(C, L, w.ZaznaczonyPlik(), 210, 297, 25, 25, 0, 0);
        QVERIFY(n >= 1);
        RysujProtokol(C, L, w.ZaznaczonyPlik(), 210, 297, 25, 25, n, n);
    }
}

// A verdict longer than the list's column is shortened inside its badge
// with "…"; one that fits stays whole.
void TestOknoArchiwum::plakietkaWKolumnie_data()
{
    QTest::addColumn<QString>("werdykt");
    QTest::addColumn<int>("szerokosc");
    QTest::addColumn<bool>("skrocony");
    QTest::newRow("OK") << "OK" << 132 << false;
    QTest::newRow("NIEKOMPLETNY") << "NIEKOMPLETNY" << 132 << false;
    QTest::newRow("niekompletny z pominiętymi") << "NIEKOMPLETNY (pominięte: 2)" << 132 << true;
    QTest::newRow("ten sam w szerokiej kolumnie") << "NIEKOMPLETNY (pominięte: 2)" << 400 << false;
}

void TestOknoArchiwum::plakietkaWKolumnie()
{
    QFETCH(QString, werdykt);
    QFETCH(int, szerokosc);
    QFETCH(bool, skrocony);
    const QFont baza = QApplication::font();
    const QString t = TekstPlakietki(baza, werdykt, szerokosc);
    QCOMPARE(t != werdykt, skrocony);
    if (skrocony)
        QVERIFY(t.endsWith(QChar(0x2026)));
    QFont f(baza);
    f.setBold(true);
    UstawWysokoscCzcionki(f, -11);
    QVERIFY(QFontMetrics(f).horizontalAdvance(t) + 16 <= szerokosc);
}

// The window's texts: every heading of the result grid fits its column,
// a long verdict shows whole as the list's tooltip, a long heading of the
// result ends with "…" and shows whole as its tooltip.
void TestOknoArchiwum::tekstyNieObciete()
{
    TSrodowiskoTestowe s;
    Zapisz(s, "W-1", Dni(0), "NIEKOMPLETNY (pominięte: 2)", WierszeWyniku(3), QString(200, QLatin1Char('x')));
    TOknoArchiwum w(s.Program() + "M", "W-1");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QFont f = w.Siatka->horizontalHeader()->font();
    f.setBold(true);
    f.setPixelSize(11);
    for (int k = 0; k < w.Siatka->model()->columnCount(); ++k) {
        const QString n = w.Siatka->model()->headerData(k, Qt::Horizontal).toString();
        QVERIFY2(w.Siatka->columnWidth(k) >= QFontMetrics(f).horizontalAdvance(n) + 6, qPrintable(n));
    }
    QCOMPARE(w.Siatka->columnWidth(10), 220);
    QCOMPARE(w.Siatka->columnWidth(0), 86);
    QCOMPARE(w.Lista->model()->index(0, 2).data(Qt::ToolTipRole).toString(), QString("NIEKOMPLETNY (pominięte: 2)"));
    ZapiszZrzut(&w, "archiwum_teksty.png");
    auto *naglowek = static_cast<TEtykietaSkrocona *>(w.LabelNaglowek);
    QVERIFY(naglowek->text().startsWith(QString(200, QLatin1Char('x'))));
    QVERIFY(naglowek->WidocznyTekst().endsWith(QChar(0x2026)));
    naglowek->grab();
    QCOMPARE(naglowek->toolTip(), naglowek->text());
}
