// Two stations on one shared parts folder, as two processes: neither may
// overwrite the other's stored parts nor lose the other's project edits;
// two windows of the program on one settings file keep each other's changes.
#include "project/PlikIni.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Starts the stations, lets them begin together, waits for all of them.
void Uruchom(const QList<QStringList> &argumenty)
{
    std::vector<std::unique_ptr<QProcess>> stacje;
    for (const QStringList &a : argumenty) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(STACJA), a);
        QVERIFY2(p->waitForStarted(10000), qPrintable(p->errorString()));
        stacje.push_back(std::move(p));
    }
    for (auto &p : stacje)
        p->write("\n");
    for (auto &p : stacje) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
}

QStringList Pozostale(const QString &folder)
{
    QStringList wynik;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.contains(QLatin1String(".mervo-tmp-")) || p.endsWith(QLatin1String(".lock")))
            wynik.append(p);
    }
    return wynik;
}
} // namespace

class TstDwieStacje : public QObject {
    Q_OBJECT

private slots:
    // Both stations store parts in the same second (one stopped clock):
    // every part gets a file of its own.
    void wynikiWTejSamejSekundzie()
    {
        QTemporaryDir dir;
        const QString projekt = dir.filePath("W1/W1.mervo");
        constexpr int N = 60;
        const QString czas = QStringLiteral("2026-12-14T10:15:30");
        Uruchom({{"wyniki", projekt, "A", QString::number(N), czas}, {"wyniki", projekt, "B", QString::number(N), czas}});

        QDir pomiary(dir.filePath("W1/Measurements"));
        const QStringList pliki = pomiary.entryList({"*.csv"}, QDir::Files, QDir::Name);
        QCOMPARE(pliki.size(), 2 * N);
        QSet<QString> czesci;
        for (const QString &p : pliki) {
            QFile f(pomiary.filePath(p));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString tekst = QString::fromUtf8(f.readAll());
            const qsizetype i = tekst.indexOf(QLatin1String("Nazwa;"));
            QVERIFY2(i >= 0, qPrintable(p));
            czesci.insert(tekst.mid(i + 6, tekst.indexOf(QLatin1Char('\r'), i) - i - 6));
        }
        // None overwritten: each of the 2N parts is in exactly one file.
        QCOMPARE(czesci.size(), 2 * N);
        for (int i = 1; i <= N; ++i) {
            QVERIFY(czesci.contains(QStringLiteral("A-%1").arg(i)));
            QVERIFY(czesci.contains(QStringLiteral("B-%1").arg(i)));
        }
        QCOMPARE(Pozostale(dir.filePath("Parts")), QStringList());
    }

    // Edits of different dimensions from both stations all end up in the file.
    void edycjeProjektuZDwochStacji()
    {
        QTemporaryDir dir;
        const QString projekt = dir.filePath("W1.mervo");
        {
            TPlikIni ini(projekt);
            ini.PiszTekst("MAIN", "WERSJA", "4");
            ini.PiszTekst("MAIN", "NAZWA", "Wałek");
            ini.Zapisz();
        }
        constexpr int N = 200;
        Uruchom({{"projekt", projekt, "1", QString::number(N)},
                 {"projekt", projekt, QString::number(N + 1), QString::number(2 * N)}});

        const TPlikIni ini(projekt);
        QCOMPARE(ini.CzytajTekst("MAIN", "NAZWA"), QStringLiteral("Wałek"));
        QStringList brak;
        for (int nr = 1; nr <= 2 * N; ++nr)
            if (ini.CzytajTekst(QString::number(nr), "NOMINAL") != QString::number(nr) + ",5")
                brak.append(QString::number(nr));
        QVERIFY2(brak.isEmpty(), qPrintable("brak edycji: " + brak.join(',')));
        QCOMPARE(Pozostale(dir.filePath("Parts")), QStringList());
    }

    // A save waits while another station holds the file's lock, and goes on
    // as soon as that station lets it go, or dies holding it.
    void zapisCzekaNaBlokadeInnejStacji_data()
    {
        QTest::addColumn<bool>("zabita");
        QTest::newRow("zwolniona po chwili") << false;
        QTest::newRow("stacja zabita") << true;
    }
    void zapisCzekaNaBlokadeInnejStacji()
    {
        QFETCH(bool, zabita);
        constexpr int TRZYMA_MS = 1200;
        QTemporaryDir dir;
        const QString projekt = dir.filePath("W1.mervo");
        QProcess stacja;
        stacja.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        stacja.start(QStringLiteral(STACJA), {"blokada", projekt, QString::number(zabita ? 60000 : TRZYMA_MS)});
        QVERIFY2(stacja.waitForStarted(10000), qPrintable(stacja.errorString()));
        QElapsedTimer czas;
        QByteArray powiedziala;
        while (!powiedziala.contains('\n') && stacja.state() == QProcess::Running)
            if (stacja.waitForReadyRead(5000))
                powiedziala += stacja.readAllStandardOutput();
            else
                QFAIL("the station did not say it holds the lock within 5 s");
        czas.start();
        QCOMPARE(powiedziala, QByteArray("zalozona\n"));
        if (zabita) {
            stacja.kill();
            QVERIFY(stacja.waitForFinished(5000));
        }

        TPlikIni ini(projekt);
        ini.PiszTekst("MAIN", "NAZWA", "Wałek");
        ini.Zapisz();
        const qint64 ms = czas.elapsed();
        if (zabita) {
            QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        } else {
            // Not saved before the other station let go, nor only when the wait ran out.
            QVERIFY2(ms >= TRZYMA_MS - 300 && ms < 2500, qPrintable(QString::number(ms)));
            QVERIFY(stacja.waitForFinished(5000));
            QCOMPARE(stacja.exitCode(), 0);
        }
        QCOMPARE(TPlikIni(projekt).CzytajTekst("MAIN", "NAZWA"), QStringLiteral("Wałek"));
        QCOMPARE(Pozostale(dir.filePath("Parts")), QStringList());
    }

    // Two windows of the program (two processes, both started on the same
    // settings), each changing its own setting and saving after every
    // change: the file ends with the last change of both.
    void ustawieniaZDwochOkien()
    {
        QTemporaryDir dir;
        constexpr int N = 150;
        Uruchom({{"ustawienia", dir.path(), "kolor", QString::number(N)},
                 {"ustawienia", dir.path(), "dzwiek", QString::number(N)}});
        const TPlikIni ini(dir.filePath("MERVO.cfg"));
        QCOMPARE(ini.CzytajTekst("USTAWIENIA", "KolorLinii"), QString::number(N));
        QCOMPARE(ini.CzytajTekst("USTAWIENIA", "PlikNOK"), QStringLiteral("/dzwieki/nok-%1.wav").arg(N));
        QCOMPARE(Pozostale(dir.filePath("Parts")), QStringList());
    }

    // The share gone, two stations keep their parts waiting; one is killed
    // at a random instant of its saves. Once the share is back both stations
    // send what waits, at the same time, into the one folder: every part
    // reported as stored is there, none twice.
    void oczekujaceZabitejStacji_data()
    {
        QTest::addColumn<int>("zgloszone"); // reports read before the kill
        QTest::newRow("przed pierwszym") << 0;
        QTest::newRow("w połowie") << 7;
        QTest::newRow("losowo") << int(QRandomGenerator::global()->bounded(1, 15));
    }
    void oczekujaceZabitejStacji()
    {
        QFETCH(int, zgloszone);
        constexpr int N = 15;
        QTemporaryDir dir;
        const QString projekt = dir.filePath("Parts/W1/W1.mervo");
        QVERIFY(QDir().mkpath(dir.filePath("Parts/W1")));
        const QString czas = QStringLiteral("2026-12-14T10:15:30");
        const QString a = dir.filePath("A"), b = dir.filePath("B");
        QSet<QString> zapisane;
        for (const QString &stacja : {a, b}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QStringLiteral(STACJA), {"oczekujace", projekt, stacja, QString::number(N), czas});
            QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
            p.write("\n");
            const int doZabicia = stacja == a ? zgloszone : N;
            int przeczytane = 0;
            while (przeczytane < doZabicia) {
                if (!p.canReadLine())
                    QVERIFY2(p.waitForReadyRead(60000), "the station reports nothing");
                while (p.canReadLine() && przeczytane < doZabicia) {
                    const QByteArray l = p.readLine().trimmed();
                    QVERIFY2(l.startsWith("zapisane "), l.constData());
                    zapisane.insert(QFileInfo(stacja).fileName() + '-' + QString::fromLatin1(l.mid(9)));
                    ++przeczytane;
                }
            }
            if (stacja == a) {
                p.kill(); // in the middle of the next save
                p.waitForFinished(10000);
            } else {
                p.closeWriteChannel();
                QVERIFY(p.waitForFinished(60000));
                QCOMPARE(p.exitCode(), 0);
            }
        }
        QCOMPARE(QDir(dir.filePath("Parts/W1/Measurements")).entryList({"*.csv"}, QDir::Files), QStringList());

        Uruchom({{"wyslij", a}, {"wyslij", b}});

        // Parts are named "<station>-<i>".
        QDir pomiary(dir.filePath("Parts/W1/Measurements"));
        QMap<QString, int> czesci;
        for (const QString &plik : pomiary.entryList({"*.csv"}, QDir::Files)) {
            QFile f(pomiary.filePath(plik));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString tekst = QString::fromUtf8(f.readAll());
            const qsizetype i = tekst.indexOf(QLatin1String("Nazwa;"));
            QVERIFY2(i >= 0, qPrintable(plik));
            ++czesci[tekst.mid(i + 6, tekst.indexOf(QLatin1Char('\r'), i) - i - 6)];
        }
        for (auto it = czesci.begin(); it != czesci.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + " twice"));
        for (const QString &z : zapisane)
            QVERIFY2(czesci.contains(z), qPrintable(z + " lost"));
        for (int i = 1; i <= N; ++i)
            QVERIFY(czesci.contains(QStringLiteral("B-%1").arg(i)));
        for (const QString &stacja : {a, b})
            QCOMPARE(QDir(stacja + "/Oczekujace wyniki").entryList({"*.wynik"}, QDir::Files), QStringList());
        QCOMPARE(Pozostale(dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstDwieStacje)
#include "tst_dwie_stacje.moc"
