// Measuring through the real window on a part whose library is on a share
// that is slow or gone: the Enter that completes a part returns within the
// bound, no message comes up, the status line says where the part is, and
// every part is in its folder once the share is back, and the status line
// follows. The share is a seam below the file system, or a real (FUSE) one
// that every call of the program meets, Qt's own stat and listing too.
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pominiecie.h"
#include "common/UdzialTestu.h"
#include "common/Zrzuty.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"
#include "start/StartOkno.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

class TestPomiaruNaUdziale : public QObject, TOknoZProjektem, TUdzialTestu {
    Q_OBJECT

    // The library on a share of the kind the row names; false: none here.
    bool ZrobUdzial()
    {
        QFETCH(bool, fuse);
        return TUdzialTestu::ZrobUdzial(fuse, *S);
    }
    // Files of a folder, sorted by their bytes; of waiting copies, the
    // result file they carry.
    static QList<QByteArray> Tresci(const QString &Folder, const QString &Wzor, bool Oczekujace = false)
    {
        QList<QByteArray> t;
        const QDir d(Folder);
        for (const QString &p : d.entryList({Wzor}, QDir::Files)) {
            const QByteArray b = CzytajBajty(d.filePath(p));
            t << (Oczekujace ? b.mid(b.indexOf("\n\n") + 2) : b);
        }
        std::sort(t.begin(), t.end());
        return t;
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS); // as in the program
    }
    void cleanup()
    {
        Przywroc();
        F.reset();
        Seam.reset();
        Fuse.reset(); // unmounted before the program folder goes
        QVERIFY(!TUdzialFuse::Zamontowany(S->Biblioteka()));
        S.reset();
    }

    void udzial_data()
    {
        QTest::addColumn<bool>("fuse");
        QTest::addColumn<bool>("nieobecny");
        QTest::newRow("wolny: 2 ms, 40 ms na synchronizację") << false << false;
        QTest::newRow("nieobecny: wywołania wiszą") << false << true;
        QTest::newRow("FUSE wolny: 2 ms, 40 ms na synchronizację") << true << false;
        QTest::newRow("FUSE nieobecny: wywołania wiszą") << true << true;
    }
    void udzial()
    {
        QFETCH(bool, nieobecny);
        if (!ZrobUdzial())
            POMIN_POZA_CI(Fuse->Powod());
        Otworz({W(), W()});
        TDialogiTestowe dialogi; // any message box fails the test
        TStrazOkienModalnych straz;
        // A call of the window on the share would hang it this long.
        QVERIFY(nieobecny ? Odlacz(60000) : Spowolnij(2, 40));
        const QString oczekujace = PisarzWynikow().FolderOczekujacych();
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
            if (nieobecny) {
                QCOMPARE(status, "✓ Zapisany na stanowisku – folder części niedostępny, " + czekaja[czesc]);
                QVERIFY2(F->FLabelZapis->toolTip().startsWith(oczekujace), qPrintable(F->FLabelZapis->toolTip()));
            } else // waiting on the station only when a loaded test machine holds the share up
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
        const QList<QByteArray> czekajace = Tresci(oczekujace, "*.wynik", true);
        QVERIFY(Przywroc());
        QVERIFY(PisarzWynikow().ZaczekajNaOproznienie(20000));
        const QList<QByteArray> wFolderze = Tresci(FolderPomiarowProjektu(Projekt), "*.csv");
        QCOMPARE(wFolderze.size(), 3);
        if (nieobecny)
            QCOMPARE(wFolderze, czekajace); // byte for byte
        if (Fuse) // behind the share, where its server keeps them
            QCOMPARE(Tresci(S->Program() + "serwer/Wałek/Measurements", "*.csv"), wFolderze);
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

    // Opening a project while the share is gone (its file, or only its
    // drawing, does not answer) tells so within 2 s, the window painting on
    // meanwhile, and the window stays as it was.
    void otwarcieBezUdzialu_data()
    {
        QTest::addColumn<bool>("fuse");
        QTest::addColumn<QString>("nieodpowiada"); // under the library
        QTest::newRow("projekt") << false << "";
        QTest::newRow("tylko rysunek") << false << "Wałek/Wałek.jpg";
        QTest::newRow("FUSE") << true << "";
    }
    void otwarcieBezUdzialu()
    {
        QFETCH(QString, nieodpowiada);
        if (!ZrobUdzial())
            POMIN_POZA_CI(Fuse->Powod());
        const QString projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), {W(), W()});
        if (Seam) { // the seam's share is what does not answer
            Seam.reset();
            Seam = std::make_unique<TSystemUdzialu>(S->Biblioteka() + nieodpowiada);
        }
        QVERIFY(Odlacz(60000));
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("Nie można otworzyć projektu – folder jest niedostępny (udział sieciowy nie "
                                  "odpowiada):\n"
                                  + projekt + "\nSprawdź połączenie z serwerem i spróbuj ponownie.");
        int takty = 0;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&] { ++takty; });
        zegar.start(20);
        QElapsedTimer t;
        t.start();
        F->OtworzProjekt(projekt, QString());
        const qint64 ms = t.elapsed();
        QVERIFY2(ms < 2000, qPrintable(QString::number(ms) + " ms"));
        // The window's own events went on: a frozen one would tick once.
        QVERIFY2(takty >= 20, qPrintable(QString::number(takty)));
        QVERIFY(Dokument().FPlikIni.isEmpty());
        QVERIFY(Przywroc());
        QTest::qWait(100); // the read left behind ends
    }

    // The start screen with the library's share gone (only a real share
    // hangs Qt's own calls): it opens at once, offers the projects there
    // under their files' names, a preview of one says the folder is away,
    // and the list stays usable.
    void ekranStartowyBezUdzialu_data()
    {
        QTest::addColumn<bool>("fuse");
        QTest::newRow("FUSE") << true;
    }
    void ekranStartowyBezUdzialu()
    {
        if (!ZrobUdzial())
            POMIN_POZA_CI(Fuse->Powod());
        const QString naUdziale = ZrobProjekt(*S, QStringLiteral("Wałek"), {W()});
        const QString lokalny = S->Plik("lokalny/Tuleja.mervo", TekstProjektu("Tuleja", {W()}).toUtf8());
        QVERIFY(Odlacz(60000));
        OstatnieProjekty = {naUdziale, lokalny};
        QElapsedTimer t;
        t.start();
        TOknoStartowe okno;
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed()) + " ms"));
        QCOMPARE(okno.FPliki, QStringList({naUdziale, lokalny}));
        QCOMPARE(okno.Lista->item(0)->text(), QString("Wałek"));
        QCOMPARE(okno.Lista->currentRow(), 0);
        t.restart();
        okno.PokazPodglad();
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed()) + " ms"));
        QTRY_COMPARE_WITH_TIMEOUT(okno.LabelInfo->text(),
                                  QString("Folder projektu jest niedostępny (udział sieciowy nie odpowiada)."), 2000);
        t.restart();
        okno.Lista->setCurrentRow(1);
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed()) + " ms"));
        QCOMPARE(okno.LabelInfo->text(), QString("Nie znaleziono rysunku do tego projektu.\nBrak zapisanych pomiarów."));
        QVERIFY(Przywroc());
        QTest::qWait(200); // the late answer about the other one is dropped
        QCOMPARE(okno.LabelInfo->text(), QString("Nie znaleziono rysunku do tego projektu.\nBrak zapisanych pomiarów."));
    }
};

QTEST_MAIN(TestPomiaruNaUdziale)
#include "tst_pomiar_na_udziale.moc"
