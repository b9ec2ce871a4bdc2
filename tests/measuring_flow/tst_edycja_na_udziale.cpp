// Editing a project whose library is on a share that is gone: every edit
// shows at once and the window goes on, the status line says the edits
// wait on the station, the file on the share stays as it was; once the
// share is back (or at the next start, after the program was gone) the file
// holds exactly what the same edits make with the share there, another
// station's change of another dimension kept. The share is a seam below the
// file system, or a real (FUSE) one.
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/Pominiecie.h"
#include "common/UdzialTestu.h"
#include "measuring/PisarzWynikow.h"
#include "project/ModelProjektu.h"
#include "ui/PasekStanu.h"
#include "ui/Przelacznik.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

class TestEdycjiNaUdziale : public QObject, TOknoZProjektem, TUdzialTestu {
    Q_OBJECT

    // The library on a share of the kind the row names; false: none here.
    bool ZrobUdzial()
    {
        QFETCH(bool, fuse);
        return TUdzialTestu::ZrobUdzial(fuse, *S);
    }
    // The project file where the share keeps it (read past a share that is gone).
    QString NaSerwerze() const
    {
        return Fuse ? S->Program() + "serwer/Wałek/Wałek.mervo" : Projekt;
    }
    QByteArray Plik() const { return CzytajBajty(NaSerwerze()); }
    void PiszPlik(const QByteArray &b)
    {
        QFile f(NaSerwerze());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    void Edycja(bool Wlacz)
    {
        F->FPrzelTryb->SetWlaczony(Wlacz);
        F->PrzelTrybChange();
        QCoreApplication::processEvents();
    }
    // Moves D1, gives it a new nominal, changes D2's and takes that back,
    // and adds D3 after D2; each edit returns at once (the bound of a
    // reading at most).
    void Edytuj()
    {
        const TWidok &v = F->PanelRysunek->Widok;
        QElapsedTimer t;
        const auto szybko = [&](const char *co) {
            const qint64 ms = t.elapsed();
            QVERIFY2(ms < 1000, qPrintable(QString("%1: %2 ms").arg(co).arg(ms)));
        };
        t.start();
        F->WybierzWymiar(1);
        F->UstawPoleWPunkcie(v.FRysX + v.FRysW * 3 / 4, v.FRysY + v.FRysH / 4);
        szybko("przesunięcie");
        t.restart();
        F->Edit1->setFocus();
        F->Edit1->selectAll();
        QTest::keyClicks(F->Edit1, "12,5");
        F->ZatwierdzEdycje();
        szybko("nominał");
        t.restart();
        F->WybierzWymiar(2);
        const QString nominal2 = ModelProjektu().Ini().CzytajTekst("2", "NOMINAL");
        F->Edit1->setFocus();
        F->Edit1->selectAll();
        QTest::keyClicks(F->Edit1, "7");
        F->ZatwierdzEdycje();
        QCOMPARE(ModelProjektu().Ini().CzytajTekst("2", "NOMINAL"), QString("7"));
        F->CofnijEdycje();
        QCOMPARE(ModelProjektu().Ini().CzytajTekst("2", "NOMINAL"), nominal2);
        szybko("cofnięcie");
        t.restart();
        F->Button1Click();
        QCoreApplication::processEvents();
        szybko("nowy wymiar");
        QCOMPARE(Dokument().pozycja_max, 3);
        QCOMPARE(ModelProjektu().Ini().CzytajTekst("1", "NOMINAL"), QString("12,5"));
    }
    QString Segment() const { return F->FStan->Segment(TSegmentStanu::Projekt); }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS); // as in the program
        ModelProjektu().UstawOdstepySondy(100, 400);
    }
    void cleanup()
    {
        Przywroc();
        ModelProjektu().Zamknij();
        ModelProjektu().UstawOdstepySondy(1000, 10000);
        F.reset();
        Seam.reset();
        Fuse.reset();
        QVERIFY(!TUdzialFuse::Zamontowany(S->Biblioteka()));
        S.reset();
    }

    void edycjeCzekaja_data()
    {
        QTest::addColumn<bool>("fuse");
        QTest::addColumn<bool>("restart"); // the program gone while they wait
        QTest::addColumn<bool>("bezOtwarcia"); // and the next start does not open the project
        QTest::newRow("udział wraca") << false << false << false;
        QTest::newRow("ponowione przy otwarciu, zmiana innej stacji zostaje") << false << true << false;
        QTest::newRow("ponowione przy starcie bez otwarcia") << false << true << true;
        QTest::newRow("FUSE: udział wraca") << true << false << false;
        QTest::newRow("FUSE: ponowione przy otwarciu, zmiana innej stacji zostaje") << true << true << false;
        QTest::newRow("FUSE: ponowione przy starcie bez otwarcia") << true << true << true;
    }
    void edycjeCzekaja()
    {
        QFETCH(bool, restart);
        QFETCH(bool, bezOtwarcia);
        if (!ZrobUdzial())
            POMIN_POZA_CI(Fuse->Powod());
        Otworz({W(), W()});
        const QByteArray przed = Plik();
        // Another station's change of D2, made while this one's edits wait.
        const auto innaStacja = [&] {
            TPlikIni ini(NaSerwerze());
            ini.PiszTekst("2", "OPIS", "z innej stacji");
            ini.Zapisz();
        };
        // The same edits with the share there give the bytes to expect.
        if (restart)
            innaStacja();
        F->OtworzProjekt(Projekt, QString());
        Edycja(true);
        Edytuj();
        QTRY_COMPARE(ModelProjektu().CzekajaceZmiany(), 0);
        const QByteArray oczekiwany = Plik();
        Edycja(false);
        QVERIFY(oczekiwany != przed);
        PiszPlik(przed);
        F->OtworzProjekt(Projekt, QString());
        QCOMPARE(Dokument().pozycja_max, 2);
        Edycja(true);

        TDialogiTestowe dialogi; // any message box fails the test
        TStrazOkienModalnych straz;
        QVERIFY(Odlacz(60000));
        const int czekania = ModelProjektu().CzekaniaNaUdzial();
        Edytuj();
        // Only the first edit waited for the share (the bound at most).
        QCOMPARE(ModelProjektu().CzekaniaNaUdzial(), czekania + 1);
        QTRY_COMPARE(Segment(), TEKST_ZMIAN_CZEKAJACYCH);
        QVERIFY(F->FStan->BladSegmentu(TSegmentStanu::Projekt));
        QVERIFY(ModelProjektu().CzekajaceZmiany() >= 3);
        // The window's events go on meanwhile: a frozen one would tick once.
        int takty = 0;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&] { ++takty; });
        zegar.start(20);
        QTest::qWait(400);
        QVERIFY2(takty >= 10, qPrintable(QString::number(takty)));
        QCOMPARE(Plik(), przed);
        const QString dziennik = ModelProjektu().PlikZmian(Projekt);
        QVERIFY(QFileInfo::exists(dziennik));

        if (restart) {
            // Gone as a kill leaves it: only what is on the station's disk
            // is left of the waiting edits.
            F.reset();
            ModelProjektu().Porzuc();
            QVERIFY(Przywroc());
            QTest::qWait(300); // what hung fails; an attempt left behind may still write
            innaStacja();
            F = std::make_unique<TForm1>();
            if (bezOtwarcia) { // as the program's start does
                ModelProjektu().PonowZalegle();
                QVERIFY(ModelProjektu().CzekajNaZalegle(20000));
                QCOMPARE(Plik(), oczekiwany);
                QVERIFY(!QFileInfo::exists(dziennik));
            }
            F->OtworzProjekt(Projekt, QString());
        } else {
            QVERIFY(Przywroc());
        }
        QTRY_COMPARE_WITH_TIMEOUT(ModelProjektu().CzekajaceZmiany(), 0, 20000);
        QCOMPARE(Plik(), oczekiwany); // byte for byte
        QVERIFY(!QFileInfo::exists(dziennik));
        QCOMPARE(ModelProjektu().Ini().Tekst(), oczekiwany);
        if (!restart)
            QCOMPARE(Segment(), TEKST_ZMIAN_ZAPISANYCH);
        QCOMPARE(Dokument().pozycja_max, 3);
        // Never twice: the next start finds nothing to replay.
        F->OtworzProjekt(Projekt, QString());
        QTest::qWait(100);
        QCOMPARE(Plik(), oczekiwany);
        QCOMPARE(ModelProjektu().CzekajaceZmiany(), 0);
    }
};

QTEST_MAIN(TestEdycjiNaUdziale)
#include "tst_edycja_na_udziale.moc"
