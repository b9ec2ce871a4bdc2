// Crash safety: a writer saving the project file, the settings and a result
// file in a loop is killed with SIGKILL at random instants. After every kill
// (and the redo of an unfinished in-place write, which the program's next
// start does) each file must be a whole version (old or new, byte for
// byte), and after the next save no temporary file old enough to be
// abandoned may be left. Both with an ordinary project folder and with a
// read-only one, where the project file is written in place.
//
// MERVO_LICZBA_ZABIC sets the number of kills (default 200; scripts/crash
// runs thousands).
#include "WersjePlikow.h"

#include "common/Pliki.h"

#include "project/PlikiTymczasowe.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
struct TPlikWersji {
    QString Sciezka;
    QString Wzor;
    QByteArray (*Tresc)(qint64);
};


// Every file under `folder` (relative paths), the three targets excluded.
QStringList ObcePliki(const QString &folder, const QList<TPlikWersji> &pliki)
{
    QStringList obce;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (std::none_of(pliki.begin(), pliki.end(), [&](const TPlikWersji &w) { return w.Sciezka == p; }))
            obce.append(QDir(folder).relativeFilePath(p));
    }
    return obce;
}

// Time passes between a kill and the next start: the leftovers of the
// killed save (temporary files, a lock file the kill cut before it named
// its owner) are old enough to be taken for abandoned.
void PostarzPozostalosci(const QString &folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!JestPlikiemTymczasowym(it.fileName()) && !p.endsWith(QLatin1String(".lock")))
            continue;
        QFile f(p);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
}

quint64 Inode(const QString &plik)
{
#ifdef Q_OS_UNIX
    struct stat s {};
    return ::stat(QFile::encodeName(plik).constData(), &s) == 0 ? quint64(s.st_ino) : 0;
#else
    Q_UNUSED(plik);
    return 0;
#endif
}

void Uprawnienia(const QString &sciezka, int tryb)
{
#ifdef Q_OS_UNIX
    QVERIFY(::chmod(QFile::encodeName(sciezka).constData(), mode_t(tryb)) == 0);
#else
    Q_UNUSED(sciezka);
    Q_UNUSED(tryb);
#endif
}
} // namespace

class TstZabijanie : public QObject {
    Q_OBJECT

private slots:
    void plikiPrzetrwajaZabicie_data()
    {
        QTest::addColumn<bool>("tylkoDoOdczytu");
        QTest::newRow("zwykly folder") << false;
#ifdef Q_OS_UNIX
        QTest::newRow("folder projektu tylko do odczytu") << true;
#endif
    }
    void plikiPrzetrwajaZabicie()
    {
        QFETCH(bool, tylkoDoOdczytu);
        const int zabicia = qEnvironmentVariableIsSet("MERVO_LICZBA_ZABIC")
                                ? qEnvironmentVariableIntValue("MERVO_LICZBA_ZABIC")
                                : 200;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        // What the writer's next start does first.
        UstawFolderPonowien(Wersje::Ponowienia(folder));
        if (tylkoDoOdczytu)
            Uprawnienia(folder, 0777);
        const QList<TPlikWersji> pliki = {
            {Wersje::Projekt(folder), QStringLiteral("LICZNIK="), &Wersje::TrescProjektu},
            {Wersje::Ustawienia(folder), QStringLiteral("KolorLinii="), &Wersje::TrescUstawien},
            {Wersje::Wynik(folder), QStringLiteral("LICZNIK;"), &Wersje::TrescWyniku},
        };
        QRandomGenerator los(QRandomGenerator::global()->generate());
        qint64 nastepny = 1;
        quint64 inodeProjektu = 0;
        int pozostalosci = 0, nowe = 0, stare = 0;
        QElapsedTimer czas;
        czas.start();
        for (int i = 0; i < zabicia; ++i) {
            QProcess pisarz;
#ifdef Q_OS_UNIX
            if (tylkoDoOdczytu && ::geteuid() == 0)
                // The superuser writes anywhere: the writer runs as "nobody".
                pisarz.setChildProcessModifier([] {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(4);
                });
#endif
            pisarz.start(QStringLiteral(PISARZ), {folder, QString::number(nastepny)});
            QVERIFY2(pisarz.waitForStarted(10000), qPrintable(pisarz.errorString()));
            QDeadlineTimer naGotowe(10000);
            while (!pisarz.canReadLine() && pisarz.state() == QProcess::Running)
                if (!pisarz.waitForReadyRead(int(naGotowe.remainingTime())))
                    QFAIL(qPrintable(QStringLiteral("the writer did not say \"gotowe %1\" within 10 s").arg(nastepny)));
            const QByteArray gotowe = pisarz.readLine().trimmed();
            QCOMPARE(gotowe, "gotowe " + QByteArray::number(nastepny));
            // The first save of each file cleared what the last kill left.
            const QStringList obce = ObcePliki(folder, pliki);
            QVERIFY2(obce.isEmpty(), qPrintable(obce.join(QStringLiteral(", "))));
            for (const TPlikWersji &p : pliki)
                QCOMPARE(Czytaj(p.Sciezka), p.Tresc(nastepny));

            pisarz.write("\n");
            pisarz.waitForBytesWritten(1000);
            QThread::usleep(los.bounded(30000));
            pisarz.kill();
            QVERIFY(pisarz.waitForFinished(10000));
            QCOMPARE(pisarz.exitStatus(), QProcess::CrashExit);
            if (i == 0 && tylkoDoOdczytu) {
                // From now on the project folder takes no new files; its
                // file, the results folder and the settings stay writable.
                // What the first kill left there could never be cleared.
                const QString projekt = QFileInfo(Wersje::Projekt(folder)).absolutePath();
                for (const QString &n : QDir(projekt).entryList(QDir::Files | QDir::Hidden))
                    if (projekt + QLatin1Char('/') + n != Wersje::Projekt(folder))
                        QFile::remove(projekt + QLatin1Char('/') + n);
                Uprawnienia(projekt, 0555);
                inodeProjektu = Inode(Wersje::Projekt(folder));
            }
            DokonczPrzerwaneZapisy();

            // The last counter whose three files were all saved.
            qint64 zapisany = nastepny;
            for (const QByteArray &l : pisarz.readAllStandardOutput().split('\n'))
                if (!l.trimmed().isEmpty())
                    zapisany = std::max(zapisany, l.trimmed().toLongLong());
            qint64 najwyzszy = 0;
            for (const TPlikWersji &p : pliki) {
                const QByteArray dane = Czytaj(p.Sciezka);
                const qint64 k = Wersje::Licznik(dane, p.Wzor);
                QVERIFY2(k == zapisany || k == zapisany + 1,
                         qPrintable(QStringLiteral("%1: wersja %2 po zapisanej %3").arg(p.Sciezka).arg(k).arg(zapisany)));
                QVERIFY2(dane == p.Tresc(k), qPrintable(p.Sciezka + QStringLiteral(": niepełna wersja")));
                (k > zapisany ? nowe : stare)++;
                najwyzszy = std::max(najwyzszy, k);
            }
            pozostalosci += int(ObcePliki(folder, pliki).size());
            PostarzPozostalosci(folder);
            nastepny = najwyzszy + 1;
        }
        Uprawnienia(QFileInfo(Wersje::Projekt(folder)).absolutePath(), 0755);
        UstawFolderPonowien(QString());
        // The project file was written in place all along, never replaced.
        if (tylkoDoOdczytu)
            QCOMPARE(Inode(Wersje::Projekt(folder)), inodeProjektu);
        qInfo("%s: %d zabić w %.1f s; pliki w nowej wersji: %d, w starej: %d; pozostawione pliki tymczasowe: %d "
              "(usunięte przy następnym zapisie)",
              QTest::currentDataTag(), zabicia, czas.elapsed() / 1000.0, nowe, stare, pozostalosci);
    }
};

QTEST_GUILESS_MAIN(TstZabijanie)
#include "tst_zabijanie.moc"
