// Background work: delivery to its context, cancelling, the queue, and the
// program's exit with work in flight.
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Rysunki.h"
#include "common/UruchomTesty.h"
#include "project/Tlo.h"
#include "settings/OknoUstawien.h"
#include "ui/Przycisk.h"
#include "view/PamiecArkuszy.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSemaphore>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {
const QString KLUCZ = QString(40, QLatin1Char('a'));
const QString OPIS_SPRAWDZENIA = QStringLiteral("sprawdzenie połączenia z serwerem wyników");

// A sheet that takes a while to store: no runs to pack.
TArkuszZPamieci DuzyArkusz()
{
    QImage obraz(3000, 3000, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int y = 0; y < obraz.height(); ++y) {
        auto *linia = reinterpret_cast<quint32 *>(obraz.scanLine(y));
        for (int i = 0; i < obraz.width(); ++i) {
            x = x * 1664525u + 1013904223u;
            linia[i] = 0xff000000u | (x >> 8);
        }
    }
    return TArkuszZPamieci{obraz, QSizeF(595, 842)};
}

void WlaczPamiec(const QString &Folder)
{
    UstawFolderPamieciArkuszy(Folder);
    WlaczPamiecArkuszy(500);
}

// Waits (with events) until every task has ended, so the test process
// leaves with nothing running.
bool ZaczekajNaKoniecZadan(int Ms)
{
    QElapsedTimer z;
    z.start();
    while (LiczbaZadanTla() > 0 && z.elapsed() < Ms)
        QTest::qWait(20);
    QCoreApplication::processEvents();
    return LiczbaZadanTla() == 0;
}

// The child modes: the program's own way out, with work in flight.
int Dziecko(int argc, char **argv, const QByteArray &Tryb)
{
    const QString folder = qEnvironmentVariable("MERVO_TLO_FOLDER");
    if (Tryb == "zapis") { // main's exit
        QCoreApplication app(argc, argv);
        WlaczPamiec(folder);
        ZapiszArkuszWTle(KLUCZ, DuzyArkusz());
        return ZakonczPoTle(0);
    }
    if (Tryb == "zapis-bez-main") { // a tool that just returns
        {
            QCoreApplication app(argc, argv);
            WlaczPamiec(folder);
            ZapiszArkuszWTle(KLUCZ, DuzyArkusz());
        }
        return 0;
    }
    if (Tryb == "zawieszone") {
        QCoreApplication app(argc, argv);
        static std::atomic<bool> nigdy{false};
        UruchomWTle(QStringLiteral("zadanie, które się nie kończy"), [] {
            while (!nigdy)
                QThread::msleep(20);
        });
        return ZakonczPoTle(7);
    }
    return 99;
}

struct TWynikDziecka {
    bool Skonczone = false;
    int Kod = -1;
    QByteArray Bledy;
    qint64 Ms = 0;
};

TWynikDziecka UruchomDziecko(const QByteArray &Tryb, const QString &Folder = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERVO_TLO_DZIECKO"), QString::fromLatin1(Tryb));
    env.insert(QStringLiteral("MERVO_TLO_FOLDER"), Folder);
    p.setProcessEnvironment(env);
    QElapsedTimer z;
    z.start();
    p.start(QCoreApplication::applicationFilePath(), {});
    TWynikDziecka w;
    w.Skonczone = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit;
    w.Ms = z.elapsed();
    w.Kod = p.exitCode();
    w.Bledy = p.readAllStandardError();
    return w;
}

// A server that never answers: connections wait in the backlog, unread.
struct TGluchyPort {
    int Gniazdo = -1;
    int Port = 0;
    TGluchyPort()
    {
        Gniazdo = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (Gniazdo < 0 || ::bind(Gniazdo, reinterpret_cast<sockaddr *>(&a), n) != 0 || ::listen(Gniazdo, 4) != 0
            || ::getsockname(Gniazdo, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        Port = ntohs(a.sin_port);
    }
    ~TGluchyPort()
    {
        if (Gniazdo >= 0)
            ::close(Gniazdo);
    }
};
} // namespace

class TestDostawy : public QObject {
    Q_OBJECT
private slots:
    // The work runs on a worker; its result comes on the context's thread,
    // whichever thread that is.
    void dostawaNaWatkuKontekstu_data()
    {
        QTest::addColumn<bool>("innyWatek");
        QTest::newRow("wątek okien") << false;
        QTest::newRow("wątek z pętlą zdarzeń") << true;
    }
    void dostawaNaWatkuKontekstu()
    {
        QFETCH(bool, innyWatek);
        QThread watek;
        auto *kontekst = new QObject;
        if (innyWatek) {
            watek.start();
            kontekst->moveToThread(&watek);
        }
        std::atomic<QThread *> pracy{nullptr}, dostawy{nullptr};
        std::atomic<int> wynik{0};
        UruchomWTle(
            kontekst, QStringLiteral("dostawa"),
            [&] {
                pracy = QThread::currentThread();
                return 42;
            },
            [&](int w) {
                dostawy = QThread::currentThread();
                wynik = w;
            });
        QTRY_COMPARE(wynik.load(), 42);
        QVERIFY(pracy.load() != QThread::currentThread() && pracy.load() != &watek);
        QCOMPARE(dostawy.load(), kontekst->thread());
        if (innyWatek) {
            QMetaObject::invokeMethod(kontekst, [kontekst] { delete kontekst; }, Qt::BlockingQueuedConnection);
            watek.quit();
            watek.wait();
        } else {
            delete kontekst;
        }
    }

    // What the work sends on the way comes in order, before its result.
    void dostawyCzescioweWKolejnosci()
    {
        QObject kontekst;
        QStringList przyszly;
        bool koniec = false;
        UruchomWTle(
            &kontekst, QStringLiteral("bloki"),
            [&przyszly](const TPracaWTle &p) {
                for (int i = 1; i <= 3; ++i)
                    p.Dostarcz([&przyszly, i] { przyszly << QString::number(i); });
                return QStringLiteral("wynik");
            },
            [&](const QString &w) {
                przyszly << w;
                koniec = true;
            });
        QTRY_VERIFY(koniec);
        QCOMPARE(przyszly, QStringList({"1", "2", "3", "wynik"}));
    }

    // A context gone before the result comes: the result is dropped, while
    // the work is running or once it has ended and the call waits in line.
    void porzuconaGdyKontekstZniknal_data()
    {
        QTest::addColumn<bool>("poPracy");
        QTest::newRow("w trakcie pracy") << false;
        QTest::newRow("po pracy, przed dostawą") << true;
    }
    void porzuconaGdyKontekstZniknal()
    {
        QFETCH(bool, poPracy);
        auto *kontekst = new QObject;
        auto start = std::make_shared<QSemaphore>();
        bool dostarczona = false;
        TZadanieTla z = UruchomWTle(
            kontekst, QStringLiteral("porzucona"),
            [start] {
                start->acquire();
                return 1;
            },
            [&dostarczona](int) { dostarczona = true; });
        if (poPracy) {
            start->release();
            QVERIFY(z.Zaczekaj(5000));
            delete kontekst;
        } else {
            delete kontekst;
            start->release();
            QVERIFY(z.Zaczekaj(5000));
        }
        QTest::qWait(50);
        QVERIFY(!dostarczona);
    }

    // Cancelling: the work sees the flag and ends, nothing is delivered.
    void przerwanie()
    {
        QObject kontekst;
        bool dostarczona = false;
        std::atomic<bool> widziala{false};
        TZadanieTla z = UruchomWTle(
            &kontekst, QStringLiteral("przerywana"),
            [&widziala](const TPracaWTle &p) {
                while (!p.Przerwana())
                    QThread::msleep(1);
                widziala = true;
            },
            [&dostarczona] { dostarczona = true; });
        QVERIFY(z.Trwa());
        QVERIFY(!z.Zaczekaj(50));
        z.Przerwij();
        QVERIFY(z.Zaczekaj(5000));
        QVERIFY(widziala);
        QTest::qWait(50);
        QVERIFY(!dostarczona);
    }

    // The queue runs its jobs one at a time, in order; cancelled, it drops
    // those waiting and tells the running one.
    void kolejkaPoKolei()
    {
        TKolejkaTla kolejka(QStringLiteral("kolejka"));
        std::mutex m;
        std::vector<int> kolejnosc;
        std::atomic<int> naraz{0}, najwiecej{0};
        for (int i = 0; i < 6; ++i)
            kolejka.Dodaj([&, i](const TPracaWTle &) {
                najwiecej = std::max(najwiecej.load(), ++naraz);
                QThread::msleep(5);
                {
                    std::lock_guard<std::mutex> l(m);
                    kolejnosc.push_back(i);
                }
                --naraz;
            });
        QVERIFY(kolejka.Zaczekaj(5000));
        QCOMPARE(kolejnosc, std::vector<int>({0, 1, 2, 3, 4, 5}));
        QCOMPARE(najwiecej.load(), 1);
    }
    void kolejkaPrzerwana()
    {
        TKolejkaTla kolejka(QStringLiteral("kolejka"));
        QSemaphore zaczeta;
        std::atomic<bool> przerwanaWidziana{false};
        std::atomic<int> wykonane{0};
        kolejka.Dodaj([&](const TPracaWTle &p) {
            zaczeta.release();
            while (!p.Przerwana())
                QThread::msleep(1);
            przerwanaWidziana = true;
            ++wykonane;
        });
        for (int i = 0; i < 3; ++i)
            kolejka.Dodaj([&](const TPracaWTle &) { ++wykonane; });
        QVERIFY(zaczeta.tryAcquire(1, 5000));
        kolejka.Przerwij();
        QVERIFY(kolejka.Zaczekaj(5000));
        QVERIFY(przerwanaWidziana);
        QCOMPARE(wykonane.load(), 1);
        // Still usable afterwards.
        kolejka.Dodaj([&](const TPracaWTle &) { ++wykonane; });
        QVERIFY(kolejka.Zaczekaj(5000));
        QCOMPARE(wykonane.load(), 2);
    }
};

class TestZatrzymania : public QObject {
    Q_OBJECT
private slots:
    // The stop cancels what cooperates and waits for it, does not wait for
    // what it may not, runs the workers' stops last registered first, and
    // nothing starts afterwards.
    void zatrzymanie()
    {
        std::vector<QString> zatrzymane;
        ZarejestrujZatrzymanie(QStringLiteral("A"), [&] { zatrzymane.push_back(QStringLiteral("A")); });
        ZarejestrujZatrzymanie(QStringLiteral("B"), [&] { zatrzymane.push_back(QStringLiteral("B")); });
        const int nr = ZarejestrujZatrzymanie(QStringLiteral("C"), [&] { zatrzymane.push_back(QStringLiteral("C")); });
        WyrejestrujZatrzymanie(nr);
        TZadanieTla wspolpracujace = UruchomWTle(QStringLiteral("współpracujące"), [](const TPracaWTle &p) {
            while (!p.Przerwana())
                QThread::msleep(1);
            QThread::msleep(100); // finishing its file
        });
        auto zwolnij = std::make_shared<std::atomic<bool>>(false);
        TZadanieTla polaczenie = UruchomWTle(
            QStringLiteral("zawieszone połączenie"),
            [zwolnij] {
                while (!*zwolnij)
                    QThread::msleep(5);
            },
            twNieCzekaj);
        QElapsedTimer z;
        z.start();
        QStringList trwajace;
        QVERIFY(!ZatrzymajTlo(3000, &trwajace));
        QVERIFY2(z.elapsed() < 1500, qPrintable(QString::number(z.elapsed())));
        QVERIFY(!wspolpracujace.Trwa());
        QVERIFY(polaczenie.Trwa());
        QCOMPARE(trwajace, QStringList{QStringLiteral("zawieszone połączenie")});
        QCOMPARE(zatrzymane, std::vector<QString>({QStringLiteral("B"), QStringLiteral("A")}));
        bool uruchomione = false;
        TZadanieTla pozniej = UruchomWTle(QStringLiteral("za późno"), [&uruchomione] { uruchomione = true; });
        QVERIFY(!pozniej.Trwa());
        *zwolnij = true;
        QVERIFY(ZaczekajNaKoniecZadan(5000));
        QVERIFY(!uruchomione);
    }
};

class TestWyjscia : public QObject {
    Q_OBJECT
private slots:
    // A sheet still being stored when the program leaves is written whole
    // before the statics it reads are gone: by main's way out and by a tool
    // that just returns.
    void zapisArkuszaPrzyWyjsciu_data()
    {
        QTest::addColumn<QByteArray>("tryb");
        QTest::newRow("wyjście programu") << QByteArray("zapis");
        QTest::newRow("koniec aplikacji") << QByteArray("zapis-bez-main");
    }
    void zapisArkuszaPrzyWyjsciu()
    {
        QFETCH(QByteArray, tryb);
        QTemporaryDir folder;
        const TWynikDziecka w = UruchomDziecko(tryb, folder.path());
        QVERIFY(w.Skonczone);
        QCOMPARE(w.Kod, 0);
        QCOMPARE(w.Bledy, QByteArray());
        WlaczPamiec(folder.path());
        TArkuszZPamieci a;
        QVERIFY(CzytajArkusz(KLUCZ, a));
        QCOMPARE(a.Obraz, DuzyArkusz().Obraz.convertToFormat(a.Obraz.format()));
        UstawLimitPamieciArkuszyMB(0);
        UstawFolderPamieciArkuszy(QString());
    }

    // Work that never ends holds the exit for the bound only: it is named on
    // stderr and the process leaves with its code.
    void zawieszoneZadanieNieTrzymaWyjscia()
    {
        const TWynikDziecka w = UruchomDziecko("zawieszone");
        QVERIFY(w.Skonczone);
        QCOMPARE(w.Kod, 7);
        QVERIFY2(w.Ms < CZAS_ZATRZYMANIA_TLA_MS + 2500, qPrintable(QString::number(w.Ms)));
        QVERIFY2(w.Bledy.contains("MERVO: przy zamykaniu nadal trwa: zadanie, które się nie kończy"), w.Bledy);
    }
};

// The main window closed with work in flight: a sheet being stored, a render,
// and a connection check to a server that never answers.
class TestZamknieciaOkna : public QObject, TOknoZProjektem {
    Q_OBJECT
private slots:
    void zamkniecieZPracaWTle()
    {
        QTemporaryDir pamiec;
        WlaczPamiec(pamiec.path());
        QVERIFY(ZrobOkno(czPokazane));
        TDialogiTestowe dialogi;
        ZrobPdf(S->Biblioteka() + QStringLiteral("P/P.pdf"), 2);
        const QString projekt =
            S->Plik(QStringLiteral("Parts/P/P.mervo"), "[MAIN]\r\nRYSUNEK=P.pdf\r\n\r\n[1]\r\nX=0.5\r\nY=0.5\r\n");
        F->OtworzProjekt(projekt, QString());
        QVERIFY(PanelRysunek()->MaRysunek());
        std::atomic<bool> renderTrwa{false};
        TWatekRenderu::Wspolny().WykonajPozniej([&renderTrwa] {
            renderTrwa = true;
            QThread::msleep(300);
        });
        ZapiszArkuszWTle(KLUCZ, DuzyArkusz());
        TGluchyPort gluchy;
        QVERIFY(gluchy.Port > 0);
        auto *ustawienia = new TOknoUstawien(F.get());
        ustawienia->EditSerwer->setText(QStringLiteral("127.0.0.1"));
        ustawienia->SpinPortBazy->setValue(gluchy.Port);
        ustawienia->EditNazwaBazy->setText(QStringLiteral("mervo"));
        ustawienia->EditUzytkownikBazy->setText(QStringLiteral("mervo"));
        QTest::mouseClick(ustawienia->PrzyciskSprawdz, Qt::LeftButton);
        QCOMPARE(ustawienia->LabelSerwera->text(), QStringLiteral("Łączenie z serwerem…"));
        QTRY_VERIFY(renderTrwa);

        F->close();
        ZamknijOkno();
        QElapsedTimer z;
        z.start();
        QStringList trwajace;
        const bool wszystko = ZatrzymajTlo(CZAS_ZATRZYMANIA_TLA_MS, &trwajace);
        // The connect would hold for its own 4 s: it is let go at once.
        QVERIFY2(z.elapsed() < 2500, qPrintable(QString::number(z.elapsed())));
        QVERIFY(!wszystko);
        QCOMPARE(trwajace, QStringList{OPIS_SPRAWDZENIA});
        QVERIFY(TWatekRenderu::Wspolny().Bezczynny());
        TArkuszZPamieci a;
        QVERIFY(CzytajArkusz(KLUCZ, a));
        // The check ends on its own; its answer finds no window and is dropped.
        QVERIFY(ZaczekajNaKoniecZadan(10000));
        UstawLimitPamieciArkuszyMB(0);
        UstawFolderPamieciArkuszy(QString());
    }

private:
    TPanelRysunku *PanelRysunek() const { return F->PanelRysunek; }
};

int main(int argc, char **argv)
{
    const QByteArray tryb = qgetenv("MERVO_TLO_DZIECKO");
    if (!tryb.isEmpty())
        return Dziecko(argc, argv, tryb);
    QApplication app(argc, argv);
    return UruchomTesty<TestDostawy, TestZatrzymania, TestWyjscia, TestZamknieciaOkna>(argc, argv);
}

#include "tst_tlo.moc"
