// "Eksport…" of the archive window: the dialogs answered from a script, the
// files the list shows written, the choice of encoding remembered.
#include "TestyEksportu.h"
#include "archive/OknoArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "export/EksportOkno.h"
#include "project/Tlo.h"
#include "ui/Przycisk.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

namespace {

QDateTime Dni(int dniTemu, int godzina)
{
    return QDateTime(QDate::currentDate().addDays(-dniTemu), QTime(godzina, 0, 0));
}

// One stored result of the part "Wałek-7": D1 and D2, D2's upper tolerance
// given.
void Zapisz(TSrodowiskoTestowe &s, const QDateTime &czas, const QString &wynik, const QString &d1,
            const QString &tolPlusD2 = "0,10")
{
    const QString ocena = wynik.startsWith("NOK") ? "NOK" : "OK";
    const QString t = "Detal;Wałek-7\r\nNazwa;Wałek\r\nRysunek;W7.pdf\r\nData;"
        + czas.toString("yyyy-MM-dd HH:mm:ss") + "\r\nWynik;" + wynik
        + "\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
        + "1;pomiar;12,00;0,10;0,10;" + d1 + ";0,00;" + ocena + ";czop;0,00\r\n"
        + "2;pomiar;40,00;0,20;" + tolPlusD2 + ";40,00;0,00;OK;długość;0,00\r\n";
    s.Plik("M/Wałek-7_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv", "\xEF\xBB\xBF" + t.toUtf8());
}

// Three results in the last 30 days (D2's tolerance changed), one older.
void Archiwum(TSrodowiskoTestowe &s)
{
    Zapisz(s, Dni(0, 9), "OK", "12,05");
    Zapisz(s, Dni(1, 9), "NOK", "12,25", "0,20");
    Zapisz(s, Dni(2, 9), "OK", "11,95", "0,20");
    Zapisz(s, Dni(45, 9), "OK", "12,00");
}

// The export of the list to its end: whether the file was written.
bool Eksportuj(TOknoArchiwum &w)
{
    bool koniec = false, zapisano = false;
    if (!EksportujWyniki(w.PlikiListy(), w.FFolder, &w, [&](bool z) {
            zapisano = z;
            koniec = true;
        }))
        return false;
    if (!QTest::qWaitFor([&] { return koniec; }, 10000))
        qWarning("the export did not end within 10 s");
    return zapisano;
}

QList<QByteArray> Wiersze(const QByteArray &b)
{
    QList<QByteArray> w = b.split('\n');
    if (!w.isEmpty() && w.last().isEmpty())
        w.removeLast();
    return w;
}

} // namespace

void TestOknoEksportu::cleanup()
{
    UstawDomyslneUstawienia();
}

void TestOknoEksportu::eksportZListy_data()
{
    QTest::addColumn<bool>("tylkoNok");
    QTest::addColumn<QString>("typ");      // the type chosen in the save chooser
    QTest::addColumn<QString>("nazwa");    // the name typed there
    QTest::addColumn<QString>("plik");     // the file written
    QTest::addColumn<int>("wierszy");      // its lines
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("AQDEF bez rozszerzenia")
        << false << "AQDEF" << "eksport" << "eksport.dfq" << 4 + 10 * 2 + 3 * 2 * 2
        << "Wyeksportowano pomiarów: 3\r\nPlik: %1\r\n\r\nUwaga: w tym okresie zmienił się nominał lub "
           "tolerancje wymiarów: D2.";
    QTest::newRow("tabela") << false << "Tabela CSV" << "tabela.csv" << "tabela.csv" << 4 + 3
                            << "Wyeksportowano pomiarów: 3\r\nPlik: %1\r\n\r\nUwaga:";
    QTest::newRow("tylko NOK") << true << "Tabela CSV" << "nok" << "nok.csv" << 4 + 1
                               << "Wyeksportowano pomiarów: 1\r\nPlik: %1";
    QTest::newRow("rozszerzenie decyduje") << false << "AQDEF" << "t.CSV" << "t.CSV" << 4 + 3
                                           << "Wyeksportowano pomiarów: 3\r\nPlik: %1\r\n\r\nUwaga:";
}

void TestOknoEksportu::eksportZListy()
{
    QFETCH(bool, tylkoNok);
    QFETCH(QString, typ);
    QFETCH(QString, nazwa);
    QFETCH(QString, plik);
    QFETCH(int, wierszy);
    QFETCH(QString, komunikat);
    TSrodowiskoTestowe s;
    Archiwum(s);
    TOknoArchiwum w(s.Program() + "M", "Wałek");
    if (tylkoNok) {
        w.CheckNOK->setChecked(true);
        w.FiltrChange();
    }
    const QString cel = s.Folder("wy") + plik;
    const bool dfq = plik.endsWith(".dfq");
    TDialogiTestowe d;
    d.OdpowiedzZapisem(s.Program() + "wy/" + nazwa, typ);
    if (dfq)
        d.OdpowiedzPozycja(0, "Kodowanie");
    d.OczekujKomunikatu(komunikat.arg(cel));
    emit w.PrzEksport->clicked();
    QTRY_COMPARE(d.Pozostale(), 0);

    QCOMPARE(d.Zadane.first().Tekst, QString("AQDEF / Q-DAS (*.dfq);;Tabela CSV (*.csv)"));
    QCOMPARE(d.Zadane.first().Propozycja, s.Program() + "Wałek-7_pomiary.dfq");
    const QByteArray bajty = CzytajBajty(cel);
    QCOMPARE(Wiersze(bajty).size(), wierszy);
    if (dfq) {
        QVERIFY(bajty.startsWith("K0100 2\r\nK1001 Wa\xB3" "ek-7\r\n"));
        QCOMPARE(bajty.count("K0001/1 "), 3); // not the result older than 30 days
        QVERIFY(bajty.contains("K0001/1 12.25\r\n")); // the NOK one
    } else {
        QVERIFY(bajty.startsWith("\xEF\xBB\xBF" "Nominał;;;12,00;40,00\r\n"));
        QCOMPARE(bajty.count("NOK"), 1);
    }
    QCOMPARE(d.Zadane.last().RodzajKomunikatu, komunikat.contains("Uwaga") ? rkOstrzezenie : rkInformacja);
    if (typ == "AQDEF" && !tylkoNok)
        ZapiszZrzut(&w, "archiwum_eksport.png");
}

void TestOknoEksportu::kodowaniePamietane()
{
    TSrodowiskoTestowe s;
    Archiwum(s);
    TOknoArchiwum w(s.Program() + "M", "Wałek");
    const QString cel = s.Program() + "e.dfq";
    {
        TDialogiTestowe d;
        d.OdpowiedzZapisem(cel, "AQDEF").OdpowiedzPozycja(1, "Kodowanie").OczekujKomunikatu("pomiarów: 3");
        w.EksportClick();
        QTRY_COMPARE(d.Pozostale(), 0);
        QCOMPARE(d.Zadane[1].Propozycja, QString("Windows-1250 (polskie programy jakości)"));
    }
    QVERIFY(CzytajBajty(cel).contains("K1001 Wałek-7\r\n"));
    QCOMPARE(KodowanieEksportu, QString("utf8"));
    QVERIFY(CzytajBajty(PlikKonfiguracji()).contains("\r\nKodowanieEksportu=utf8\r\n"));
    UstawDomyslneUstawienia();
    WczytajKonfiguracje();
    QCOMPARE(KodowanieEksportu, QString("utf8"));
    {
        TDialogiTestowe d;
        d.OdpowiedzZapisem(cel, "AQDEF").OdpowiedzPozycja(0, "Kodowanie").OczekujKomunikatu("pomiarów: 3");
        w.EksportClick();
        QTRY_COMPARE(d.Pozostale(), 0);
        QCOMPARE(d.Zadane[1].Propozycja, QString("UTF-8")); // the remembered one offered first
    }
    QVERIFY(CzytajBajty(cel).contains("K1001 Wa\xB3" "ek-7\r\n"));
    // Back to the default: the settings file is as an older version wrote it.
    QCOMPARE(KodowanieEksportu, QString("cp1250"));
    QVERIFY(!CzytajBajty(PlikKonfiguracji()).contains("KodowanieEksportu"));

    // A hand-edited value: the two known names, anything else the default.
    const std::pair<const char *, const char *> wpisy[] = {{"UTF8", "utf8"}, {"latin2", "cp1250"}, {"", "cp1250"}};
    for (const auto &[wpis, kodowanie] : wpisy) {
        s.Plik("MERVO.cfg", QByteArray("[USTAWIENIA]\r\nKodowanieEksportu=") + wpis + "\r\n");
        WczytajKonfiguracje();
        QCOMPARE(KodowanieEksportu, QString(kodowanie));
    }
}

void TestOknoEksportu::anulowanie_data()
{
    QTest::addColumn<int>("etap"); // 0 the save chooser, 1 the encoding, 2 the progress
    QTest::newRow("okno zapisu") << 0;
    QTest::newRow("kodowanie") << 1;
    QTest::newRow("postep") << 2;
}

void TestOknoEksportu::anulowanie()
{
    QFETCH(int, etap);
    TSrodowiskoTestowe s;
    Archiwum(s);
    TOknoArchiwum w(s.Program() + "M", "Wałek");
    const QString cel = s.Program() + "e.dfq";
    TDialogiTestowe d;
    d.OdpowiedzZapisem(etap == 0 ? QString() : cel, "AQDEF");
    if (etap >= 1)
        d.OdpowiedzPozycja(etap == 1 ? -1 : 1, "Kodowanie");
    if (etap == 2) {
        d.OczekujKomunikatu("Eksport przerwany. Plik nie został zapisany.");
        // Cancel pressed as soon as reading lets events through.
        QTimer::singleShot(0, &w, [&w] {
            if (auto *p = w.findChild<QProgressDialog *>("PostepEksportu"))
                p->cancel();
        });
    }
    QVERIFY(!Eksportuj(w));
    QCOMPARE(d.Pozostale(), 0);
    QVERIFY(!QFileInfo::exists(cel));
    // Only a made choice is remembered.
    QCOMPARE(KodowanieEksportu, QString(etap == 2 ? "utf8" : "cp1250"));
}

void TestOknoEksportu::pustaLista()
{
    TSrodowiskoTestowe s;
    Zapisz(s, Dni(0, 9), "OK", "12,05");
    TOknoArchiwum w(s.Program() + "M", "Wałek");
    w.CheckNOK->setChecked(true);
    w.FiltrChange();
    TDialogiTestowe d;
    d.OczekujKomunikatu("Brak pomiarów do eksportu.");
    w.EksportClick();
    QCOMPARE(d.Zadane.size(), 1);
}

void TestOknoEksportu::archiwumWTrakcie_data()
{
    QTest::addColumn<bool>("zamkniete"); // else its list changes
    QTest::newRow("archiwum zamknięte") << true;
    QTest::newRow("lista archiwum zmieniona") << false;
}

// The archive goes on while the export works: its window closed (the
// export comes to nothing, nothing is said) or its list filtered anew (the
// file holds what was listed at the click).
void TestOknoEksportu::archiwumWTrakcie()
{
    QFETCH(bool, zamkniete);
    TSrodowiskoTestowe s;
    Archiwum(s);
    auto *w = new TOknoArchiwum(s.Program() + "M", "Wałek");
    QPointer<TOknoArchiwum> okno(w);
    const QString cel = s.Program() + "e.csv";
    TDialogiTestowe d;
    d.OdpowiedzZapisem(cel, "Tabela CSV");
    if (!zamkniete)
        d.OczekujKomunikatu("Wyeksportowano pomiarów: 3");
    // Due before anything the export delivers.
    QTimer::singleShot(0, w, [w, zamkniete] {
        if (zamkniete) {
            delete w;
            return;
        }
        w->CheckNOK->setChecked(true);
        w->FiltrChange();
    });
    bool koniec = false;
    QVERIFY(EksportujWyniki(w->PlikiListy(), w->FFolder, w, [&](bool) { koniec = true; }));
    if (zamkniete) {
        QTRY_VERIFY(!okno);
        QTRY_COMPARE(LiczbaZadanTla(), 0);
        QTest::qWait(50);
        QVERIFY(!koniec);
        QVERIFY(!QFileInfo::exists(cel));
        QCOMPARE(d.Zadane.size(), 1); // the save chooser only
        return;
    }
    QTRY_VERIFY(koniec);
    QCOMPARE(w->PlikiListy().size(), 1);
    QCOMPARE(Wiersze(CzytajBajty(cel)).size(), 4 + 3);
    delete w;
}
