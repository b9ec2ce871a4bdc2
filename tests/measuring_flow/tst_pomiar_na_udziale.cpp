// Measuring through the real window on a part whose library is on a share
// that is slow or gone: the Enter that completes a part returns within the
// bound, no message comes up, the status line says where the part is, and
// every part is in its folder once the share is back, and the status line
// follows.
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/SystemUdzialu.h"
#include "common/Zrzuty.h"
#include "measuring/PisarzWynikow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>

class TestPomiaruNaUdziale : public QObject, TOknoZProjektem {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS); // as in the program
    }
    void cleanup() { ZamknijOkno(); }

    void udzial_data()
    {
        QTest::addColumn<bool>("nieobecny");
        QTest::newRow("wolny: 2 ms, 40 ms na synchronizację") << false;
        QTest::newRow("nieobecny: wywołania wiszą") << true;
    }
    void udzial()
    {
        QFETCH(bool, nieobecny);
        TSystemUdzialu udzial(S->Biblioteka());
        Otworz({W(), W()});
        TDialogiTestowe dialogi; // any message box fails the test
        TStrazOkienModalnych straz;
        if (nieobecny)
            udzial.Odlacz(60000);
        else
            udzial.Spowolnij(2, 40);
        const QStringList czekaja = {"1 wynik czeka", "2 wyniki czekają", "3 wyniki czekają"};
        const int czekania = PisarzWynikow().CzekaniaNaUdzial();
        for (int czesc = 0; czesc < 3; ++czesc) {
            if (czesc > 0)
                F->ZerujPomiar();
            F->edit_pomiar[1]->setFocus();
            Wpisz("10\n");
            QCOMPARE(Fokus(), 2);
            QElapsedTimer t;
            t.start();
            Wpisz(QStringLiteral("10,0%1\n").arg(czesc));
            const qint64 ms = t.elapsed();
            QVERIFY2(ms < 800, qPrintable(QString::number(ms) + " ms")); // the bound and the station's copy
            // Only the first part waits for the share (the bound at most);
            // then it is known to be away or slower than the bound.
            QCOMPARE(PisarzWynikow().CzekaniaNaUdzial(), czekania + 1);
            const QString status = F->FLabelZapis->text();
            if (nieobecny)
                QCOMPARE(status, "✓ Zapisany na stanowisku – folder części niedostępny, " + czekaja[czesc]);
            else // waiting on the station only when a loaded test machine holds the share up
                {
                QVERIFY2(status.startsWith("✓ Pomiar zapisany ") || status.startsWith("✓ Zapisany na stanowisku"),
                         qPrintable(status));
                // The part on the station soon shows as saved, with its time and verdict.
                QTRY_VERIFY2(QRegularExpression("^✓ Pomiar zapisany \\d\\d:\\d\\d:\\d\\d   \\(")
                                 .match(F->FLabelZapis->text())
                                 .hasMatch(),
                             qPrintable(F->FLabelZapis->text()));
            }
        }
        ZapiszZrzut(F.get(), nieobecny ? "pomiar_udzial_nieobecny.png" : "pomiar_udzial_wolny.png");
        udzial.Przywroc();
        QVERIFY(PisarzWynikow().ZaczekajNaOproznienie(20000));
        const QStringList pliki =
            QDir(FolderPomiarowProjektu(Projekt)).entryList({QStringLiteral("*.csv")}, QDir::Files);
        QCOMPARE(pliki.size(), 3);
        // The status line follows the parts into their folder.
        if (nieobecny)
            QTRY_COMPARE(F->FLabelZapis->text(),
                         QString("✓ Pomiar zapisany – wyniki ze stanowiska są już w folderze części"));
        else
            QTRY_VERIFY(F->FLabelZapis->text().startsWith("✓ Pomiar zapisany "));
    }

    // The results folder is the one the project opened with: a part
    // measured while the share is gone reaches the older folder the part
    // keeps its results in, not a new one that would hide them.
    void folderZOtwarcia()
    {
        TSystemUdzialu udzial(S->Biblioteka());
        const QString stary = S->Folder("Parts/Wałek/Pomiary");
        Otworz({W(), W()});
        TDialogiTestowe dialogi;
        TStrazOkienModalnych straz;
        const QString czesc = S->Biblioteka() + "Wałek", schowek = S->Program() + "schowek";
        udzial.Odlacz(0);
        QVERIFY(QDir().rename(czesc, schowek)); // not even its folder is seen
        F->edit_pomiar[1]->setFocus();
        Wpisz("10\n10\n");
        QVERIFY(F->FLabelZapis->text().startsWith("✓ Zapisany na stanowisku"));
        QVERIFY(QDir().rename(schowek, czesc));
        udzial.Przywroc();
        QVERIFY(PisarzWynikow().ZaczekajNaOproznienie(20000));
        QCOMPARE(QDir(stary).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(S->Biblioteka() + "Wałek/Measurements"));
    }

    // Opening a project while the share is gone tells so at once (the
    // file's read does not answer in time), and the window stays as it was.
    void otwarcieBezUdzialu()
    {
        TSystemUdzialu udzial(S->Biblioteka());
        const QString projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), {W(), W()});
        udzial.Odlacz(60000);
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("Nie można otworzyć projektu – folder jest niedostępny (udział sieciowy nie "
                                  "odpowiada):\n"
                                  + projekt + "\nSprawdź połączenie z serwerem i spróbuj ponownie.");
        QElapsedTimer t;
        t.start();
        F->OtworzProjekt(projekt, QString());
        QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed()) + " ms")); // not the share's minute
        QVERIFY(Dokument().FPlikIni.isEmpty());
        udzial.Przywroc();
        QTest::qWait(100); // the read left behind ends
    }
};

QTEST_MAIN(TestPomiaruNaUdziale)
#include "tst_pomiar_na_udziale.moc"
