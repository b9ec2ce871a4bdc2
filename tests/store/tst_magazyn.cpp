// The results database while the program runs: what the window saves is
// indexed and queued, the archive lists from it, a stop is caught up at
// the next start, and a rebuild gives the same list.
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "settings/OknoUstawien.h"
#include "ui/Przycisk.h"
#include "stats/MonitorAlarmu.h"
#include "stats/StatystykaForm1.h"
#include "store/BazaWynikow.h"
#include "store/MagazynWynikow.h"
#include "ZajetaBaza.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {
const char *const CZEKANIE = "the results database's worker did not finish the work asked of it within 10 s";
} // namespace

class TstMagazyn : public QObject, TOknoZProjektem
{
    Q_OBJECT
    QString Baza;

    QString Folder() const { return FolderPomiarowProjektu(Projekt); }
    int IleCzeka() const { return TBazaWynikow(Baza).IleCzeka(); }
    QStringList Pliki() const { return QDir(Folder()).entryList({QStringLiteral("*.csv")}, QDir::Files); }
    // A whole part typed as the caliper does.
    void Detal(const QString &Odczyty)
    {
        const int przed = Pliki().size();
        Wpisz(Odczyty);
        QCOMPARE(Pliki().size(), przed + 1);
        F->Button4Click();
    }
    // The rebuild asked for and its answer waited for, as a window would.
    bool Odbuduj(QString &Blad, int *Ile = nullptr)
    {
        QObject odbiorca;
        bool gotowe = false, ok = false;
        OdbudujBazeWynikow(&odbiorca, [&](bool Ok, const QString &B, int I) {
            ok = Ok;
            Blad = B;
            if (Ile)
                *Ile = I;
            gotowe = true;
        });
        if (!QTest::qWaitFor([&] { return gotowe; }, 20000))
            Blad = QStringLiteral("no answer of the rebuild within 20 s");
        return ok;
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        Baza = S->Program() + QStringLiteral("dane/wyniki.sqlite");
        UruchomMagazynWynikow(Baza);
    }
    void cleanup()
    {
        ZatrzymajMagazynWynikow();
        ZamknijOkno();
    }

    void zapisanyDetalWBazie()
    {
        TDialogiTestowe dialogi;
        Otworz({W(), W()});
        Detal(QStringLiteral("10\n10,05\n"));
        Detal(QStringLiteral("10\n10,5\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TBazaWynikow b(Baza);
        QCOMPARE(b.IleCzeka(), 2);
        const QVector<TRekordWyniku> r = b.DoWyslania(5);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].W.Wiersze.size(), 2);
        QCOMPARE(r[1].W.Wiersze[1].Wartosc, 10.5);
        QVERIFY(r[1].W.Nok());
        QStringList klucze;
        QVERIFY(b.KluczeFolderu(Folder(), klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder()));
    }

    void alarmZBazy_data()
    {
        QTest::addColumn<bool>("obcy");
        QTest::newRow("baza w zgodzie z folderem") << false;
        // Another station's result the database has not seen: the folder is listed.
        QTest::newRow("obcy plik w folderze") << true;
    }
    // The trend alarm's newest results, read when the project opens, come
    // from the database's index of the folder when it is in step with it.
    void alarmZBazy()
    {
        QFETCH(bool, obcy);
        TDialogiTestowe dialogi;
        Otworz({W(), W()});
        QString ostatni;
        for (const QString &x : {QStringLiteral("10\n10\n"), QStringLiteral("10\n10,05\n"), QStringLiteral("10\n10,5\n")}) {
            Wpisz(x);
            ostatni = Dokument().FPlikPomiaru;
            F->Button4Click();
        }
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        QTest::qWait(3100); // a folder changed moments ago is never taken as in step
        QStringList klucze;
        QVERIFY(KluczeZMagazynu(Folder(), klucze));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        if (obcy)
            Pisz(Folder() + QStringLiteral("Wałek_2026-01-01_00-00-00.csv"), Czytaj(Folder() + Pliki().first()));
        const int listowania = ListowaniaWWatkuOkna();
        F->OtworzProjekt(Projekt, QString());
        TMonitorAlarmu *m = MonitorAlarmu(*F);
        QVERIFY(m->Zaczekaj());
        QCOMPARE(m->BezListowania(), !obcy);
        QCOMPARE(m->Okno().size(), obcy ? 4 : 3);
        QCOMPARE(m->Okno().last().Plik, ostatni);
        QCOMPARE(m->Okno().last().Wiersze.value(1).Wartosc, 10.5);
        QCOMPARE(ListowaniaWWatkuOkna(), listowania);
    }

    // A few files from elsewhere are caught up while the archive opens;
    // many are read from the files (and caught up for the next time).
    void archiwumNadrabia_data()
    {
        QTest::addColumn<int>("obcych");
        QTest::addColumn<bool>("zBazy");
        QTest::newRow("kilka") << 3 << true;
        QTest::newRow("wiele") << 250 << false;
    }
    void archiwumNadrabia()
    {
        QFETCH(int, obcych);
        QFETCH(bool, zBazy);
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        const QByteArray wzor = Czytaj(Folder() + Pliki().first());
        for (int i = 0; i < obcych; ++i)
            Pisz(Folder() + QStringLiteral("Wałek_2026-01-01_00-00-%1_%2.csv").arg(i % 60, 2, 10, QChar('0')).arg(i + 2),
                 wzor);
        QStringList klucze;
        QCOMPARE(KluczeZMagazynu(Folder(), klucze), zBazy);
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        QVERIFY(KluczeZMagazynu(Folder(), klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder()));
        QCOMPARE(klucze.size(), obcych + 1);
    }

    // Far out of step: the window reads the files on a thread, newest
    // first, the count telling the progress; the next window lists from
    // the database at once.
    void archiwumWczytujeWTle()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        const QByteArray wzor = Czytaj(Folder() + Pliki().first());
        for (int i = 0; i < 600; ++i)
            Pisz(Folder() + QStringLiteral("Wałek_2026-01-%1_00-00-00_%2.csv").arg(1 + i % 28, 2, 10, QChar('0')).arg(i + 2),
                 wzor);
        {
            TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
            QVERIFY(okno.Wczytywanie());
            QVERIFY(okno.LabelLiczba->text().startsWith(QStringLiteral("Wczytywanie wyników: ")));
            QTRY_VERIFY_WITH_TIMEOUT(!okno.Wczytywanie(), 20000);
            QCOMPARE(okno.Klucze(), WczytajKlucze(Folder()));
            okno.ComboOkres->setCurrentIndex(okWszystkie);
            QCOMPARE(okno.LabelLiczba->text(), TekstLiczby(601, 0));
        }
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
        QVERIFY(!okno.Wczytywanie());
        QCOMPARE(okno.Klucze().size(), 601);
    }

    // A folder checked before lists from the database at once; another
    // station's file since is found by the check right after, and the list
    // grows with the selection kept.
    void archiwumZBazySprawdzanePotem()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        const QString wlasny = Folder() + Pliki().first();
        Postarz(Folder());
        QStringList klucze;
        QVERIFY(KluczeZMagazynu(Folder(), klucze)); // checked once: the folder's stamp is kept
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        {
            TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
            QVERIFY(!okno.Sprawdzanie());
            QCOMPARE(okno.Klucze(), WczytajKlucze(Folder()));
        }
        Pisz(Folder() + QStringLiteral("Wałek_2026-01-01_00-00-00_2.csv"), Czytaj(wlasny));
        TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
        okno.ComboOkres->setCurrentIndex(okWszystkie);
        QVERIFY(okno.Sprawdzanie());
        QCOMPARE(okno.Klucze().size(), 1);
        QCOMPARE(okno.ZaznaczonyPlik(), wlasny);
        QTRY_VERIFY_WITH_TIMEOUT(!okno.Sprawdzanie(), 10000);
        QCOMPARE(okno.Klucze(), WczytajKlucze(Folder()));
        QCOMPARE(okno.LabelLiczba->text(), TekstLiczby(2, 0));
        QCOMPARE(okno.ZaznaczonyPlik(), wlasny);
    }

    // Stopped after the file was written and marked, before its record:
    // the next start catches up and queues it.
    void startNadrabia()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        ZatrzymajMagazynWynikow();
        const QString nowy = Folder() + QStringLiteral("Wałek_2026-01-02_10-00-00.csv");
        Pisz(nowy, Czytaj(Folder() + Pliki().first()));
        {
            TBazaWynikow b(Baza);
            QVERIFY(b.OznaczWlasny(nowy));
        }
        UruchomMagazynWynikow(Baza);
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TBazaWynikow b(Baza);
        QCOMPARE(b.IleCzeka(), 2);
        QStringList klucze;
        QVERIFY(b.KluczeFolderu(Folder(), klucze));
        QCOMPARE(klucze.size(), 2);
    }

    // The index held by another program at start: the window does not
    // wait for it, the parts saved meanwhile are marked as this station's
    // all the same, and they are queued once the index is free, while the
    // program runs or at its next start.
    void zajetaBaza_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("zwolniona") << false;
        QTest::newRow("restart") << true;
    }
    void zajetaBaza()
    {
        QFETCH(bool, restart);
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        ZatrzymajMagazynWynikow();
        TZajetaBaza zajeta(Baza);
        QVERIFY(zajeta.Trzyma() && zajeta.BezOdczytu());
        QElapsedTimer czas;
        czas.start();
        UruchomMagazynWynikow(Baza);
        QVERIFY2(czas.elapsed() < 1000, qPrintable(QString::number(czas.elapsed())));
        // The worker is still waiting for the index, and the wait for it is
        // bounded.
        QVERIFY(!ZaczekajNaMagazyn(100));
        czas.restart();
        Detal(QStringLiteral("10\n"));
        Detal(QStringLiteral("10,1\n"));
        QVERIFY2(czas.elapsed() < 3000, qPrintable(QString::number(czas.elapsed())));
        // Its first try has given up while the index is held.
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        if (restart) {
            czas.restart();
            ZatrzymajMagazynWynikow();
            QVERIFY2(czas.elapsed() < 3000, qPrintable(QString::number(czas.elapsed())));
        }
        zajeta.Zwolnij();
        if (restart)
            UruchomMagazynWynikow(Baza);
        QTRY_COMPARE_WITH_TIMEOUT(IleCzeka(), 3, 12000);
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        QStringList klucze;
        QVERIFY(KluczeZMagazynu(Folder(), klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder()));
    }

    // A rebuild asked for while another program holds the database: the
    // settings window takes the click at once and stays in use, the button
    // waits, and the answer comes when the worker is done.
    void odbudowaGdyBazaZajeta()
    {
        TDialogiTestowe dialogi;
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TOknoUstawien okno;
        QVERIFY(okno.PrzyciskOdbuduj->isEnabled());
        TZajetaBaza zajeta(Baza, false);
        QVERIFY(zajeta.Trzyma());
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(okno.PrzyciskOdbuduj, Qt::LeftButton);
        QVERIFY2(t.elapsed() < 300, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!okno.PrzyciskOdbuduj->isEnabled());
        QTest::qWait(300);
        QVERIFY(!okno.PrzyciskOdbuduj->isEnabled());
        dialogi.OczekujKomunikatu(QStringLiteral("została odbudowana z plików wyników"));
        zajeta.Zwolnij();
        QTRY_VERIFY_WITH_TIMEOUT(okno.PrzyciskOdbuduj->isEnabled(), 15000);
        QCOMPARE(dialogi.Pozostale(), 0);
    }

    // The companion of own files held by another program during a save:
    // the save waits a moment at most, and the mark is written once the
    // companion is free, the file then queued.
    void zajetyPlikWlasnych()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TZajetaBaza zajeta(PlikWlasnych(Baza), false);
        QVERIFY(zajeta.Trzyma());
        QElapsedTimer czas;
        czas.start();
        Detal(QStringLiteral("10,1\n"));
        QVERIFY2(czas.elapsed() < 1500, qPrintable(QString::number(czas.elapsed())));
        zajeta.Zwolnij();
        QTRY_COMPARE_WITH_TIMEOUT(IleCzeka(), 2, 12000);
    }

    // A damaged companion of own files at start: set aside, told on the
    // status line, and the marks the index knew come back.
    void uszkodzoneWlasneNaStarcie()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        ZatrzymajMagazynWynikow();
        Pisz(PlikWlasnych(Baza), QByteArray(8192, '\x5a'));
        UruchomMagazynWynikow(Baza);
        QSignalSpy status(TMagazynWynikow::Instancja(), &TMagazynWynikow::StatusSerwera);
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        QTRY_COMPARE(status.size(), 1);
        const QString tekst = status[0][0].toString();
        QVERIFY2(tekst.startsWith(QStringLiteral("wyniki własne: uszkodzony plik odłożono jako wyniki-wlasne.sqlite.uszkodzona-"))
                     && tekst.endsWith(QStringLiteral(", odtworzone z bazy wyników: 1")),
                 qPrintable(tekst));
        QVERIFY(status[0][1].toBool());
        QCOMPARE(QDir(QFileInfo(Baza).path()).entryList({"wyniki-wlasne.sqlite.uszkodzona-*"}).size(), 1);
        QString blad;
        QVERIFY2(Odbuduj(blad), qPrintable(blad));
        QCOMPARE(IleCzeka(), 1);
    }

    // A database made anew reads the library's part folders at start.
    void nowaBazaCzytaBiblioteke()
    {
        ZatrzymajMagazynWynikow();
        for (const QString &f : QDir(S->Program() + QStringLiteral("dane")).entryList(QDir::Files))
            QVERIFY(QFile::remove(S->Program() + QStringLiteral("dane/") + f));
        const QString folder = S->Folder(QStringLiteral("Parts/Tuleja/Measurements"));
        Pisz(folder + QStringLiteral("Tuleja_2026-01-02_10-00-00.csv"),
             "Detal;Tuleja\r\nWynik;OK\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
             "1;pomiar;10;0,1;0,1;10;0;OK;;0\r\n");
        UruchomMagazynWynikow(Baza);
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        TBazaWynikow b(Baza);
        QStringList klucze;
        QVERIFY(b.KluczeFolderu(folder, klucze));
        QCOMPARE(klucze, WczytajKlucze(folder));
        QCOMPARE(b.IleCzeka(), 0); // not this station's: nothing to send
    }

    void odbudowaZPlikow()
    {
        TDialogiTestowe dialogi;
        Otworz({W(), W()});
        Detal(QStringLiteral("10\n10\n"));
        Detal(QStringLiteral("10\n9\n"));
        QVERIFY2(ZaczekajNaMagazyn(), CZEKANIE);
        QString blad;
        int ile = 0;
        QVERIFY2(Odbuduj(blad, &ile), qPrintable(blad));
        QCOMPARE(ile, 2);
        QStringList klucze;
        QVERIFY(KluczeZMagazynu(Folder(), klucze));
        QCOMPARE(klucze, WczytajKlucze(Folder()));
    }
};

QTEST_MAIN(TstMagazyn)
#include "tst_magazyn.moc"
