// A caliper on a serial port driving the real main window: a pseudo-terminal
// stands in for the instrument, its readings must land in the boxes exactly
// as typed ones do, and nothing else may.
#include "ParaTerminali.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/Zrzuty.h"
#include "instruments/SuwmiarkaOkna.h"
#include "measuring/OknoWyniku.h"
#include "measuring/PlikPomiaru.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"

#include <QDialog>
#include <ctime>
#include <QTemporaryDir>
#include <QtTest>

class TestPortuSuwmiarki : public QObject, TOknoZProjektem {
    Q_OBJECT

    QTemporaryDir FUrzadzenia;
    QString FLacze;
    TParaTerminali FPara;

    QString Tekst(int nr) const { return F->edit_pomiar[nr]->text(); }
    QStringList Pliki() const
    {
        return QDir(FolderPomiarowProjektu(Projekt)).entryList({QStringLiteral("*.csv")}, QDir::Files);
    }
    // The port of the window opened on the link; the instrument attached.
    void Podlacz()
    {
        QVERIFY(FPara.Otworz(FLacze));
        PortSuwmiarki = FLacze;
        UstawSuwmiarke(*F);
        QCOMPARE(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka: ") + FLacze);
    }
    TSuwmiarkaOkna &Suwmiarka() { return SuwmiarkaOkna(*F); }
    // A write of the instrument, until the program has read it all and
    // handled every reading in it.
    void Wyslij(const QByteArray &dane)
    {
        const quint64 doTejPory = Suwmiarka().Port().Odebrane() + quint64(dane.size());
        FPara.Pisz(dane);
        QTRY_VERIFY2_WITH_TIMEOUT(Suwmiarka().Port().Odebrane() >= doTejPory && Suwmiarka().Czekajace() == 0,
                                  qPrintable(QStringLiteral("the program did not take %1 of the instrument's bytes "
                                                            "and %2 readings within 2 s")
                                                 .arg(qint64(doTejPory - Suwmiarka().Port().Odebrane()))
                                                 .arg(Suwmiarka().Czekajace())),
                                  2000);
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        SygnalNOK = SygnalOK = false;
        UstawZegarPomiaru([] { return QDateTime(QDate(2026, 3, 2), QTime(8, 15, 30)); });
        FLacze = FUrzadzenia.filePath(QStringLiteral("suwmiarka"));
    }
    void cleanup()
    {
        F.reset();
        FPara.Zamknij();
        UstawZegarPomiaru({});
        S.reset();
    }

    // Every framing, split and joined writes, garbage and an endless line:
    // the part is stored as the keys would have stored it.
    void odczytyDoPlikuPomiaru()
    {
        TDialogiTestowe dialogi; // none may open
        Otworz({W(), W(QString(), 20), W(QStringLiteral("D1+D2"), 30), W(QString(), 5)});
        Podlacz();
        QCOMPARE(Fokus(), 1);

        Wyslij("+01");
        QCOMPARE(Tekst(1), QStringLiteral("0,00")); // half a reading waits
        Wyslij("0.02 mm\r");
        QCOMPARE(Tekst(1), QStringLiteral("10,02"));
        QCOMPARE(Fokus(), 2);

        // Garbage and a 10 kB line reach no box; the status line says so.
        Wyslij("ERR\r\n");
        QCOMPARE(F->TekstStanu(), QStringLiteral("Odczyt z suwmiarki „ERR” nie jest liczbą – pominięty"));
        Wyslij(QByteArray(10240, '7') + "\n");
        QVERIFY2(F->TekstStanu().startsWith(QStringLiteral("Odczyt z suwmiarki „777")), qPrintable(F->TekstStanu()));
        ZapiszZrzut(F.get(), QStringLiteral("suwmiarka_smieci.png"));
        QCOMPARE(Fokus(), 2);
        QCOMPARE(Tekst(2), QStringLiteral("0,00"));
        QCOMPARE(Tekst(4), QStringLiteral("0,00"));
        QCOMPARE(Dokument().FWyniki.size(), 1); // D1 alone

        // Two readings in one write: each into the box focused after the one before.
        Wyslij("A:+019,95\n4.98\r\n");
        QCOMPARE(Tekst(2), QStringLiteral("19,95"));
        QCOMPARE(Tekst(4), QStringLiteral("4,98"));
        // A reading that reached its box ends the message about the garbage.
        QCOMPARE(F->TekstStanu().left(8), QStringLiteral("Pomiar k"));

        const QStringList pliki = Pliki();
        QCOMPARE(pliki, QStringList{QStringLiteral("Wałek_2026-03-02_08-15-30.csv")});
        QCOMPARE(CzytajBajty(FolderPomiarowProjektu(Projekt) + pliki[0]),
                 QByteArray("\xEF\xBB\xBF"
                            "Detal;Wałek\r\n"
                            "Nazwa;\r\n"
                            "Rysunek;Wałek.jpg\r\n"
                            "Data;2026-03-02 08:15:30\r\n"
                            "Wynik;OK\r\n"
                            "\r\n"
                            "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
                            "1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;;0,00\r\n"
                            "2;pomiar;20,00;0,10;0,10;19,95;-0,05;OK;;0,00\r\n"
                            "3;wzór;30,00;0,10;0,10;29,97;-0,03;OK;;0,00\r\n"
                            "4;pomiar;5,00;0,10;0,10;4,98;-0,02;OK;;0,00\r\n"));
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // Where a reading cannot go it is not lost silently.
    void odczytNieprzyjety_data()
    {
        QTest::addColumn<int>("gdzie");
        QTest::addColumn<QString>("powod");
        QTest::newRow("tryb edycji") << 0 << "tryb edycji";
        QTest::newRow("inne okno") << 1 << "otwarte jest inne okno";
        QTest::newRow("żadne pole") << 2 << "żadne pole pomiarowe nie jest wybrane";
        QTest::newRow("pole ze wzoru") << 3 << "pole D2 jest wyliczane ze wzoru";
        QTest::newRow("bez projektu") << 4 << "nie ma otwartego projektu";
    }
    void odczytNieprzyjety()
    {
        QFETCH(int, gdzie);
        QFETCH(QString, powod);
        TDialogiTestowe dialogi;
        if (gdzie != 4)
            Otworz({W(), W(QStringLiteral("D1*2"), 20), W()});
        Podlacz();
        QDialog inne(F.get());
        switch (gdzie) {
        case 0:
            F->UstawTrybEdycji(true);
            break;
        case 1:
            inne.setWindowModality(Qt::ApplicationModal);
            inne.show();
            QVERIFY(QTest::qWaitForWindowExposed(&inne));
            break;
        case 2:
            F->PanelRysunek->setFocus();
            break;
        case 3:
            F->edit_pomiar[2]->setFocus();
            break;
        default:
            break;
        }
        Wyslij("12.5\r\n");
        QCOMPARE(F->FStan->Komunikat(TWarstwaStanu::Przyrzad), QStringLiteral("Odczyt z suwmiarki „12,5” nie został przyjęty – ") + powod);
        QVERIFY(Dokument().FWyniki.isEmpty());
        for (int nr : {1, 3})
            if (F->edit_pomiar[nr])
                QCOMPARE(Tekst(nr), QStringLiteral("0,00"));
        inne.close();
        if (gdzie == 0)
            QVERIFY2(F->TekstStanu().startsWith(QStringLiteral("Odczyt z suwmiarki")), qPrintable(F->TekstStanu()));
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // On the result window the instrument's button starts the next part, as
    // its Enter does from the keys; the value itself is not taken.
    void oknoWyniku()
    {
        TDialogiTestowe dialogi;
        PomiarAutomatyczny = true;
        Otworz({W(), W()});
        Podlacz();
        bool pokazane = false;
        NaOknieModalnym<TOknoWyniku>([&](TOknoWyniku *o) {
            pokazane = true;
            FPara.Pisz("10.05\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(!o->isVisible(), 2000);
        });
        Wyslij("10.01\r\n9.99\r\n");
        QTRY_VERIFY(pokazane);
        QTRY_VERIFY(Dokument().FWyniki.isEmpty()); // the next part
        QCOMPARE(Pliki().size(), 1);
        QCOMPARE(F->FStan->Komunikat(TWarstwaStanu::Przyrzad),
                 QStringLiteral("Odczyt z suwmiarki „10,05” nie został przyjęty – otwarte było okno wyniku"));
        QCOMPARE(Fokus(), 1);
        QCOMPARE(Tekst(1), QStringLiteral("0,00"));
    }

    // The cable out and in again: the port follows its link to the new
    // device within the two-second retry, without a restart or a dialog.
    void odlaczenieIPonownePodlaczenie()
    {
        TDialogiTestowe dialogi;
        Otworz({W(), W()});
        Podlacz();
        Wyslij("10.01\r\n");
        QCOMPARE(Tekst(1), QStringLiteral("10,01"));

        FPara.Zamknij();
        QTRY_COMPARE_WITH_TIMEOUT(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka odłączona"), 2000);
        QVERIFY(F->FStan->BladSegmentu(TSegmentStanu::Przyrzad));
        ZapiszZrzut(F->FStan, QStringLiteral("suwmiarka_odlaczona.png"));
        // A missing device is tried again, quietly and without spinning: a
        // hung-up terminal left open would wake the loop all the time.
        const std::clock_t cpu = std::clock();
        QTest::qWait(2500);
        QVERIFY2(std::clock() - cpu < CLOCKS_PER_SEC / 2, "czas procesora podczas czekania na port");
        QCOMPARE(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka odłączona"));

        QVERIFY(FPara.Otworz(FLacze));
        QTRY_COMPARE_WITH_TIMEOUT(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka: ") + FLacze, 3000);
        Wyslij("9.98\r\n");
        QCOMPARE(Tekst(2), QStringLiteral("9,98"));
        QCOMPARE(Pliki().size(), 1);
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // A port missing at start (the instrument plugged in after the program
    // started) is opened within the retry period, and readings come.
    void portPojawiaSiePozniej()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        QFile::remove(FLacze); // a link an earlier test left
        PortSuwmiarki = FLacze;
        UstawSuwmiarke(*F);
        QCOMPARE(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka odłączona"));
        QVERIFY(FPara.Otworz(FLacze));
        QTRY_COMPARE_WITH_TIMEOUT(F->FStan->Segment(TSegmentStanu::Przyrzad), QStringLiteral("suwmiarka: ") + FLacze, 3000);
        QVERIFY(!F->FStan->BladSegmentu(TSegmentStanu::Przyrzad));
        Wyslij("10.03\r\n");
        QCOMPARE(Tekst(1), QStringLiteral("10,03"));
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // A port that cannot be used at start is a line in the status bar,
    // never a message box.
    void portNieDoUzycia_data()
    {
        QTest::addColumn<QString>("sciezka"); // in the test's folder; "" = no port
        QTest::addColumn<QString>("stan");     // "@" stands for the full path
        QTest::newRow("brak urządzenia") << "nie-ma" << "suwmiarka odłączona";
        QTest::newRow("zwykły plik") << "plik.txt" << "suwmiarka odłączona – nie można otworzyć portu @";
        QTest::newRow("bez portu") << "" << "";
    }
    void portNieDoUzycia()
    {
        QFETCH(QString, sciezka);
        QFETCH(QString, stan);
        TDialogiTestowe dialogi;
        const QString pelna = sciezka.isEmpty() ? QString() : FUrzadzenia.filePath(sciezka);
        if (sciezka == "plik.txt")
            Pisz(pelna, "12.34\r\n");
        PortSuwmiarki = pelna;
        UstawSuwmiarke(*F);
        QCOMPARE(F->FStan->Segment(TSegmentStanu::Przyrzad), QString(stan).replace("@", pelna));
        QVERIFY(F->FStan->BladSegmentu(TSegmentStanu::Przyrzad));
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // The request goes out on its key, and only when there is one.
    void zapytanieKlawiszem_data()
    {
        QTest::addColumn<QString>("zapytanie");
        QTest::addColumn<QByteArray>("wyslane");
        QTest::newRow("znak zapytania i CR") << "?\\r" << QByteArray("?\r");
        QTest::newRow("bez zapytania") << "" << QByteArray();
    }
    void zapytanieKlawiszem()
    {
        QFETCH(QString, zapytanie);
        QFETCH(QByteArray, wyslane);
        Otworz({W()});
        ZapytaniePortu = zapytanie;
        KlawiszZapytania = QStringLiteral("F5");
        Podlacz();
        QTest::keyClick(F->windowHandle(), Qt::Key_F4);
        QTest::keyClick(F->windowHandle(), Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(Suwmiarka().Port().DoWyslania(), qint64(0), 2000);
        QCOMPARE(FPara.Czytaj(), wyslane);
        // The instrument answers like any reading.
        Wyslij("10\r");
        QCOMPARE(Tekst(1), QStringLiteral("10"));
    }
};

QObject *NowyTestPortuSuwmiarki()
{
    return new TestPortuSuwmiarki;
}

#include "tst_port.moc"
