// Measuring through the real window on a library mounted from a real (FUSE)
// share, so that every call of the program, Qt's own stat and listing too,
// meets the share: slow, the Enter that completes a part still returns
// within the bound and waits for the share once; gone, three parts are
// measured with no message and no freeze, the status line says where they
// are, and once the share is back all three are in the folder byte for byte.
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pominiecie.h"
#include "common/UdzialFuse.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

class TestPomiaruNaUdzialeFuse : public QObject, TOknoZProjektem {
    Q_OBJECT

    std::unique_ptr<TUdzialFuse> U;

    // The result files of the part, sorted by their bytes.
    QList<QByteArray> Tresci(const QString &Folder, const QString &Wzor, bool ZOczekujacych = false) const
    {
        QList<QByteArray> t;
        const QDir d(Folder);
        for (const QString &p : d.entryList({Wzor}, QDir::Files)) {
            QByteArray b = CzytajBajty(d.filePath(p));
            if (ZOczekujacych) // the waiting copy's own lines come first
                b = b.mid(b.indexOf("\n\n") + 2);
            t << b;
        }
        std::sort(t.begin(), t.end());
        return t;
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS); // as in the program
        U = std::make_unique<TUdzialFuse>(S->Program() + "serwer/", S->Biblioteka());
        if (!U->Dziala())
            POMIN_POZA_CI(U->Powod());
    }
    void cleanup()
    {
        if (U)
            U->Przywroc();
        F.reset();
        U.reset(); // unmounted before the program folder goes
        QVERIFY(!TUdzialFuse::Zamontowany(S->Biblioteka()));
        S.reset();
    }

    void udzial_data()
    {
        QTest::addColumn<bool>("nieobecny");
        QTest::newRow("wolny: 2 ms, 40 ms na synchronizację") << false;
        QTest::newRow("nieobecny: wywołania wiszą") << true;
    }
    void udzial()
    {
        QFETCH(bool, nieobecny);
        Otworz({W(), W()});
        TDialogiTestowe dialogi; // any message box fails the test
        TStrazOkienModalnych straz;
        // A hang of the window on the share would show as this long.
        QVERIFY(nieobecny ? U->Odlacz(20000) : U->Spowolnij(2, 40));
        const QString oczekujace = PisarzWynikow().FolderOczekujacych();
        const QStringList czekaja = {"1 wynik czeka", "2 wyniki czekają", "3 wyniki czekają"};
        const int czekania = PisarzWynikow().CzekaniaNaUdzial();
        for (int czesc = 0; czesc < 3; ++czesc) {
            if (czesc > 0)
                F->ZerujPomiar();
            F->edit_pomiar[1]->setFocus();
            QElapsedTimer t;
            t.start();
            Wpisz("10\n");
            QCOMPARE(Fokus(), 2);
            Wpisz(QStringLiteral("10,0%1\n").arg(czesc));
            const qint64 ms = t.elapsed();
            QVERIFY2(ms < 800, qPrintable(QString::number(ms) + " ms"));
            // Only the first part waits for the share (the bound at most).
            QCOMPARE(PisarzWynikow().CzekaniaNaUdzial(), czekania + 1);
            const QString status = F->FLabelZapis->text();
            if (nieobecny) {
                QCOMPARE(status, "✓ Zapisany na stanowisku – folder części niedostępny, " + czekaja[czesc]);
                QVERIFY2(F->FLabelZapis->toolTip().startsWith(oczekujace), qPrintable(F->FLabelZapis->toolTip()));
            } else {
                QVERIFY2(status.startsWith("✓ Pomiar zapisany ") || status.startsWith("✓ Zapisany na stanowisku"),
                         qPrintable(status));
                QTRY_VERIFY2(QRegularExpression("^✓ Pomiar zapisany \\d\\d:\\d\\d:\\d\\d   \\(")
                                 .match(F->FLabelZapis->text())
                                 .hasMatch(),
                             qPrintable(F->FLabelZapis->text()));
            }
        }
        const QList<QByteArray> czekajace = Tresci(oczekujace, "*.wynik", true);
        if (nieobecny)
            QCOMPARE(czekajace.size(), 3);
        QVERIFY(U->Przywroc());
        QVERIFY(PisarzWynikow().ZaczekajNaOproznienie(30000));
        const QList<QByteArray> wFolderze = Tresci(FolderPomiarowProjektu(Projekt), "*.csv");
        QCOMPARE(wFolderze.size(), 3);
        if (nieobecny) {
            QCOMPARE(wFolderze, czekajace);
            QTRY_COMPARE(F->FLabelZapis->text(),
                         QString("✓ Pomiar zapisany – wyniki ze stanowiska są już w folderze części"));
        }
        // Behind the share, where the server keeps them.
        QCOMPARE(Tresci(S->Program() + "serwer/Wałek/Measurements", "*.csv"), wFolderze);
    }
};

QTEST_MAIN(TestPomiaruNaUdzialeFuse)
#include "tst_pomiar_na_udziale_fuse.moc"
