// Several stations, one set of results: what a station measures reaches
// the server through its sender, and the archive and statistics windows
// show every station's results of the part, each with its station.
#include "app/Panele.h"
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "archive/SiatkiArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/KlasterPostgres.h"
#include "common/OknoZProjektem.h"
#include "common/Zrzuty.h"
#include "project/Dokument.h"
#include "measuring/PisarzWynikow.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "stats/OknoStatystyki.h"
#include "store/MagazynWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/SerwerWynikow.h"
#include "store/WynikiStanowisk.h"
#include "app/PasekStanuOkna.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTableView>
#include <QtTest>

class TstStanowiska : public QObject, TOknoZProjektem, TKlasterTestu
{
    Q_OBJECT
    bool FZatrzymany = false;
    void Zatrzymaj() { QVERIFY((FZatrzymany = K->Stop())); }

    QString Folder() const { return FolderPomiarowProjektu(Projekt); }
    void UstawSerwer(const QString &Nazwa)
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza, Nazwa);
        SerwerBazy = u.Host;
        PortBazy = u.Port;
        NazwaBazy = u.Baza;
        UzytkownikBazy = u.Uzytkownik;
        SslBazy = u.Ssl;
        Stanowisko = Nazwa;
    }
    // A whole part typed as the caliper does, then the next one begun.
    void Detal(const QString &Odczyty)
    {
        Wpisz(Odczyty);
        F->Button4Click();
    }
    // Another station's result of the same part, sent as its sender would.
    void WyslijZInnegoStanowiska(const QString &Plik, double Wartosc)
    {
        TWynikCzesci w;
        w.Plik = Plik;
        w.Czas = QDateTime::currentDateTime().addSecs(-3600);
        w.Detal = QStringLiteral("Wałek");
        w.Nazwa = QStringLiteral("Wałek");
        w.Werdykt = Wartosc > 10.1 ? QStringLiteral("NOK") : QStringLiteral("OK");
        TWierszWyniku r;
        r.Nr = 1;
        r.Nominal = 10;
        r.TolMinus = 0.1;
        r.TolPlus = 0.1;
        r.MaWartosc = true;
        r.Wartosc = Wartosc;
        r.OK = Wartosc <= 10.1;
        r.Opis = QStringLiteral("średnica");
        w.Wiersze = {r};
        TPolaczenieSerwera p(K->Ustawienia(Baza, QStringLiteral("Tokarka 2")));
        QVERIFY2(p.Otwarte(), qPrintable(p.Blad()));
        QVERIFY2(p.Wyslij(QStringLiteral("Tokarka 2"), w, QString()), qPrintable(p.Blad()));
    }

    // A result in flight to a server whose backend is stopped, then the
    // window closed: by the store's own stop, or by the program's way out
    // (the writer, then every registered worker).
    // One part on the server, the next one's send waiting for the
    // program's backend, stopped.
    void WysylkaCzekaNaSerwer(std::unique_ptr<TZatrzymanyProces> &Zatrzymany)
    {
        Otworz({W()});
        Detal(QStringLiteral("10,02\n"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1, 10000);
        QTRY_COMPARE(F->FStan->Segment(TSegmentStanu::Serwer), QStringLiteral("serwer: połączono"));
        Zatrzymany = std::make_unique<TZatrzymanyProces>(K->ProcesProgramu(Baza));
        QVERIFY(Zatrzymany->Zatrzymany());
        Detal(QStringLiteral("10,03\n"));
        ZaczekajNaMagazyn(); // indexed: the sender is woken and waits for the server
        QTest::qWait(300);
    }

    void ZamknijGdySerwerStoi(bool WyjscieProgramu)
    {
        TDialogiTestowe dialogi;
        std::unique_ptr<TZatrzymanyProces> zatrzymany;
        WysylkaCzekaNaSerwer(zatrzymany);
        if (QTest::currentTestFailed())
            return;
        QElapsedTimer t;
        t.start();
        F->close();
        if (WyjscieProgramu) {
            ZatrzymajPisarzaWynikow();
            QStringList trwajace;
            QVERIFY(ZatrzymajTlo(CZAS_ZATRZYMANIA_TLA_MS, &trwajace));
            QCOMPARE(trwajace, QStringList());
            QVERIFY(!MagazynWynikowWlaczony());
        } else
            ZatrzymajMagazynWynikow();
        qInfo("closed in %.2f s", t.elapsed() / 1000.0);
        QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
        zatrzymany->Wznow();
        UruchomMagazynWynikow(S->Program() + QStringLiteral("dane/wyniki.sqlite"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 2, 15000);
    }

    // A port that takes connections into its queue and never accepts
    // them: a server that never answers. Its number, 0 when none.
    int FGniazdo = -1;
    int GluchyPort()
    {
        FGniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (FGniazdo < 0 || ::bind(FGniazdo, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(FGniazdo, 16) != 0
            || ::getsockname(FGniazdo, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return 0;
        return ntohs(a.sin_port);
    }

    // The server's main process: the parent of the program's backend.
    qint64 Postmaster()
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(K->ProcesProgramu(Baza)));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("PPid:"))
                return l.mid(5).trimmed().toLongLong();
        return -1;
    }

    // This station's result and two of another's on the server.
    void TrzyWyniki()
    {
        Otworz({W()});
        Detal(QStringLiteral("10,01\n"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1, 10000);
        WyslijZInnegoStanowiska(QStringLiteral("Wałek_2026-12-01_10-00-00.csv"), 10.04);
        WyslijZInnegoStanowiska(QStringLiteral("Wałek_2026-12-01_11-00-00.csv"), 10.2);
    }

private slots:
    void initTestCase() { UruchomKlaster(); }
    void init()
    {
        NowaBazaTestu(QStringLiteral("st"));
        QVERIFY(ZrobOkno());
        UstawSerwer(QStringLiteral("Tokarka 1"));
        UruchomMagazynWynikow(S->Program() + QStringLiteral("dane/wyniki.sqlite"));
        PokazStatusSerwera(*F);
    }
    void cleanup()
    {
        if (FGniazdo >= 0)
            ::close(FGniazdo);
        FGniazdo = -1;
        ZatrzymajMagazynWynikow();
        ZamknijOkno();
        if (FZatrzymany)
            K->Start();
        FZatrzymany = false;
    }
    void cleanupTestCase() { K.reset(); }

    // Measured here, on the server a moment later; the status line says so.
    void pomiarDocieraNaSerwer()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10,02\n"));
        Detal(QStringLiteral("10,3\n"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 2, 10000);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE stanowisko = 'Tokarka 1'"
                                                " AND detal = 'Wałek'")),
                 2);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary WHERE ocena = 'NOK'")), 1);
        QTRY_COMPARE(F->FStan->Segment(TSegmentStanu::Serwer), QStringLiteral("serwer: połączono"));
        // A connected server is no error: nothing of the line is red.
        QVERIFY(!F->FStan->BladSegmentu(TSegmentStanu::Serwer));
        const QImage linia = F->FStan->grab().toImage();
        ZapiszZrzut(linia, QStringLiteral("serwer_polaczono.png"));
        int czerwone = 0;
        for (int y = 0; y < linia.height(); ++y)
            for (int x = 0; x < linia.width(); ++x) {
                const QColor c = linia.pixelColor(x, y);
                czerwone += c.red() > 160 && c.green() < 100 && c.blue() < 100;
            }
        QCOMPARE(czerwone, 0);
    }

    // The program closed while the server's backend is stopped: within
    // 2 s, and the result it was sending goes at the next start.
    void zamkniecieGdySerwerStoi() { ZamknijGdySerwerStoi(false); }

    // A renamed part keeps its history on the server: "wszystkie
    // stanowiska" lists its results under the new name. A server down at
    // the rename (and a program restarted meanwhile) gets it when back.
    void zmianaNazwyDetalu_data()
    {
        QTest::addColumn<bool>("niedostepny");
        QTest::newRow("serwer dostępny") << false;
        QTest::newRow("serwer niedostępny przy zmianie") << true;
    }
    void zmianaNazwyDetalu()
    {
        QFETCH(bool, niedostepny);
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10,02\n"));
        Detal(QStringLiteral("10,03\n"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE detal = 'Wałek'")),
                                  2, 10000);
        WyslijZInnegoStanowiska(QStringLiteral("Wałek_2026-12-01_10-00-00.csv"), 10.04);
        if (niedostepny)
            Zatrzymaj();
        Dokument().edycja = true;
        dialogi.OdpowiedzTekstem(QStringLiteral("WALEK-13"),
                                 QStringLiteral("Nowa nazwa folderu i plików detalu (np. BU-6050-01):"));
        F->ZmienNazweDetaluClick();
        Projekt = Dokument().FPlikIni;
        QVERIFY2(Folder().contains(QLatin1String("/WALEK-13/")), qPrintable(Folder()));
        if (niedostepny) {
            ZatrzymajMagazynWynikow();
            UruchomMagazynWynikow(S->Program() + QStringLiteral("dane/wyniki.sqlite"));
            QVERIFY(K->Start());
            FZatrzymany = false;
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE detal = 'WALEK-13'")), 2, 15000);
        // This station's rows only: the other station names its part itself.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE detal = 'Wałek'")), 1);
        TOknoArchiwum okno(Folder(), QStringLiteral("WALEK-13"));
        QCOMPARE(okno.Klucze().size(), 2);
        okno.ComboStanowiska->setCurrentIndex(1);
        QTRY_COMPARE(okno.Klucze().size(), 2);
        QVERIFY(!okno.WczytywanieZSerwera());
        // Measured after the rename: under the new name too.
        F->UstawTrybEdycji(false);
        Detal(QStringLiteral("10,01\n"));
        QCOMPARE(QDir(Folder()).entryList({QStringLiteral("*.csv")}).size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(
            K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE detal = 'WALEK-13'")), 3, 10000);
        QVERIFY(!QFileInfo::exists(PlikZmianNazw(S->Program() + QStringLiteral("dane/wyniki.sqlite"))));
    }

    // With the server down the reading is stored and nothing waits; the
    // result arrives when the server is back.
    void serwerNiedostepnyNicNieGubi()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Zatrzymaj();
        Detal(QStringLiteral("10\n"));
        QCOMPARE(QDir(Folder()).entryList({QStringLiteral("*.csv")}).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(F->FStan->Segment(TSegmentStanu::Serwer).startsWith(QStringLiteral("serwer niedostępny – 1")), 15000);
        QVERIFY(K->Start());
        FZatrzymany = false;
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1, 20000);
    }

    // "wszystkie stanowiska": this station's and the other's results
    // together, each with its station; a result of the other station
    // shows its rows. Statistics count them all.
    void archiwumIStatystykaWszystkichStanowisk()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10,01\n"));
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1, 10000);
        WyslijZInnegoStanowiska(QStringLiteral("Wałek_2026-12-01_10-00-00.csv"), 10.04);
        WyslijZInnegoStanowiska(QStringLiteral("Wałek_2026-12-01_11-00-00.csv"), 10.2);

        TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
        QVERIFY(!okno.ComboStanowiska->isHidden());
        QCOMPARE(okno.Klucze().size(), 1);
        okno.ComboStanowiska->setCurrentIndex(1);
        QTRY_COMPARE(okno.Klucze().size(), 3);
        QCOMPARE(okno.Lista->model()->columnCount(), 4);
        QSet<QString> stanowiska;
        int wierszInnego = -1;
        for (int r = 0; r < okno.Lista->model()->rowCount(); ++r) {
            const QString s = okno.Lista->model()->index(r, 3).data().toString();
            stanowiska.insert(s);
            if (s == QStringLiteral("Tokarka 2") && okno.Lista->model()->index(r, 2).data().toString() == "NOK")
                wierszInnego = r;
        }
        QCOMPARE(stanowiska, (QSet<QString>{QStringLiteral("Tokarka 1"), QStringLiteral("Tokarka 2")}));
        QVERIFY(wierszInnego >= 0);
        okno.Lista->selectRow(wierszInnego);
        QTRY_COMPARE(okno.Siatka->model()->rowCount(), 1);
        okno.resize(1280, 720);
        ZapiszZrzut(&okno, QStringLiteral("archiwum_stanowisk.png"));
        QCOMPARE(okno.Siatka->model()->index(0, 5).data().toString().replace(',', '.').toDouble(), 10.2);
        // "tylko NOK" asks the server again.
        okno.CheckNOK->click();
        QTRY_COMPARE(okno.PlikiListy().size(), 1);

        TOknoStatystyki stat(Folder(), QStringLiteral("Wałek"), ok30Dni, false);
        QCOMPARE(stat.Wyniki().Wyniki.size(), 1);
        stat.ComboStanowiska->setCurrentIndex(1);
        QTRY_COMPARE(stat.Wyniki().Wyniki.size(), 3);
        QCOMPARE(stat.Statystyka().Wymiary.value(0).L.N, 3);

        // The list holds headers; a result's dimensions are read when it is
        // shown. The server gone by then: the heading says so.
        okno.CheckNOK->click();
        QTRY_COMPARE(okno.PlikiListy().size(), 3);
        QTRY_VERIFY(!okno.LabelNaglowek->text().startsWith(QStringLiteral("Wczytywanie")));
        Zatrzymaj();
        okno.Lista->selectRow(1); // the first one was shown with the list
        QCOMPARE(okno.Siatka->model()->rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            okno.LabelNaglowek->text().startsWith(QStringLiteral("Nie udało się odczytać wyniku z serwera.")), 10000);
        QCOMPARE(okno.Siatka->model()->rowCount(), 0);
    }

    // The server gone while the window asks: told in Polish, back to this
    // station's files.
    void serwerNiedostepnyWArchiwum()
    {
        TDialogiTestowe dialogi;
        Otworz({W()});
        Detal(QStringLiteral("10\n"));
        Zatrzymaj();
        TOknoArchiwum okno(Folder(), QStringLiteral("Wałek"));
        dialogi.OczekujKomunikatu(QStringLiteral("Nie udało się odczytać wyników z serwera"));
        okno.ComboStanowiska->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(okno.ComboStanowiska->currentIndex(), 0, 10000);
        QCOMPARE(okno.Klucze().size(), 1);
        QCOMPARE(okno.Lista->model()->columnCount(), 3);
    }

    // "wszystkie stanowiska" with a server slow to answer (its postmaster
    // stopped a while: new connections wait) or never answering (a port
    // that never accepts): the choice is taken at once, the window says it
    // is loading and takes clicks meanwhile; then the rows come, or the
    // failure is told and this station's results come back.
    void wolnySerwerNieWstrzymujeOkna_data()
    {
        QTest::addColumn<bool>("statystyka");
        QTest::addColumn<bool>("odpowiada");
        QTest::newRow("archiwum, serwer wolny") << false << true;
        QTest::newRow("archiwum, serwer nie odpowiada") << false << false;
        QTest::newRow("statystyka, serwer wolny") << true << true;
        QTest::newRow("statystyka, serwer nie odpowiada") << true << false;
    }
    void wolnySerwerNieWstrzymujeOkna()
    {
        QFETCH(bool, statystyka);
        QFETCH(bool, odpowiada);
        TDialogiTestowe dialogi;
        TrzyWyniki();
        const qint64 postmaster = Postmaster();
        QVERIFY(postmaster > 0);
        std::unique_ptr<TZatrzymanyProces> zatrzymany;
        if (odpowiada)
            zatrzymany = std::make_unique<TZatrzymanyProces>(postmaster);
        else {
            PortBazy = GluchyPort();
            QVERIFY(PortBazy > 0);
            dialogi.OczekujKomunikatu(QStringLiteral("Nie udało się odczytać wyników z serwera"));
        }
        TOknoArchiwum archiwum(Folder(), QStringLiteral("Wałek"));
        TOknoStatystyki stat(Folder(), QStringLiteral("Wałek"), ok30Dni, false);
        QDialog &okno = statystyka ? static_cast<QDialog &>(stat) : archiwum;
        QComboBox *stanowiska = statystyka ? stat.ComboStanowiska : archiwum.ComboStanowiska;
        QLabel *liczba = statystyka ? stat.LabelLiczba : archiwum.LabelLiczba;
        const auto wyniki = [&] { return statystyka ? stat.Wyniki().Wyniki.size() : archiwum.Klucze().size(); };
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QElapsedTimer t;
        t.start();
        stanowiska->setCurrentIndex(1);
        QVERIFY2(t.elapsed() < 500, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
        QCOMPARE(liczba->text(), TEKST_WCZYTYWANIA_SERWERA);
        QCOMPARE(wyniki(), 0);
        // The window works meanwhile: a click of the user is taken.
        QCheckBox *nok = statystyka ? stat.CheckNOK : archiwum.CheckNOK;
        QTest::mouseClick(nok, Qt::LeftButton, {}, QPoint(6, nok->height() / 2));
        QVERIFY(nok->isChecked());
        QTest::mouseClick(nok, Qt::LeftButton, {}, QPoint(6, nok->height() / 2));
        QVERIFY(!nok->isChecked());
        QTest::qWait(300);
        QCOMPARE(liczba->text(), TEKST_WCZYTYWANIA_SERWERA);
        if (odpowiada) {
            zatrzymany->Wznow();
            QTRY_COMPARE_WITH_TIMEOUT(wyniki(), 3, 10000);
            QCOMPARE(stanowiska->currentIndex(), 1);
            if (!statystyka) {
                // A result's dimensions come the same way.
                QTRY_VERIFY_WITH_TIMEOUT(!archiwum.LabelNaglowek->text().startsWith(QStringLiteral("Wczytywanie")),
                                         10000);
                TZatrzymanyProces znowu(postmaster);
                archiwum.Lista->selectRow(1);
                QCOMPARE(archiwum.LabelNaglowek->text(), QStringLiteral("Wczytywanie wyniku z serwera…"));
                QCOMPARE(archiwum.Siatka->model()->rowCount(), 0);
                znowu.Wznow();
                QTRY_COMPARE_WITH_TIMEOUT(archiwum.Siatka->model()->rowCount(), 1, 10000);
            }
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(stanowiska->currentIndex(), 0, 15000);
            QCOMPARE(wyniki(), 1);
        }
        QVERIFY(liczba->text() != TEKST_WCZYTYWANIA_SERWERA);
        ZapiszZrzut(&okno, QStringLiteral("stanowiska_wolny_serwer.png"));
    }

    // A window closed while the server is being asked: its answer comes
    // to nothing.
    void oknoZamknieteWTrakcieOdczytu()
    {
        TDialogiTestowe dialogi;
        TrzyWyniki();
        TZatrzymanyProces zatrzymany(Postmaster());
        QVERIFY(zatrzymany.Zatrzymany());
        {
            TOknoArchiwum archiwum(Folder(), QStringLiteral("Wałek"));
            archiwum.ComboStanowiska->setCurrentIndex(1);
            QVERIFY(archiwum.WczytywanieZSerwera());
            TOknoStatystyki stat(Folder(), QStringLiteral("Wałek"), ok30Dni, false);
            stat.ComboStanowiska->setCurrentIndex(1);
            QVERIFY(LiczbaZadanTla() >= 2);
        }
        zatrzymany.Wznow();
        QTRY_COMPARE_WITH_TIMEOUT(LiczbaZadanTla(), 0, 10000);
        QTest::qWait(100); // the answers' deliveries, dropped
        QCOMPARE(dialogi.Zadane.size(), 0);
    }

    // New server settings while the sender waits for a server that hangs:
    // taken at once, the window never waits for the old sender; the
    // result goes with the new one once the server is back.
    void noweUstawieniaGdySerwerStoi()
    {
        TDialogiTestowe dialogi;
        std::unique_ptr<TZatrzymanyProces> zatrzymany;
        WysylkaCzekaNaSerwer(zatrzymany);
        if (QTest::currentTestFailed())
            return;
        QElapsedTimer t;
        t.start();
        ZastosujUstawieniaSerwera();
        QVERIFY2(t.elapsed() < 300, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
        zatrzymany->Wznow();
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(F->FStan->Segment(TSegmentStanu::Serwer), QStringLiteral("serwer: połączono"), 15000);
    }

    // The program's way out with a send in flight. Last: after the
    // program's stop no background work starts in this process.
    void wyjscieProgramuGdySerwerStoi() { ZamknijGdySerwerStoi(true); }
};

QTEST_MAIN(TstStanowiska)
#include "tst_stanowiska.moc"
