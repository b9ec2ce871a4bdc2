// Crash safety: a writer saving the project file, the settings and a result
// file in a loop is killed with SIGKILL at random instants. After every kill
// each file must be a whole version (old or new, byte for byte), and after
// the next save no temporary file may be left.
//
// MERVO_LICZBA_ZABIC sets the number of kills (default 200; scripts/crash
// runs thousands).
#include "WersjePlikow.h"

#include "project/PlikiTymczasowe.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
struct TPlikWersji {
    QString Sciezka;
    QString Wzor;
    QByteArray (*Tresc)(qint64);
};

QByteArray Czytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
} // namespace

class TstZabijanie : public QObject {
    Q_OBJECT

private slots:
    void plikiPrzetrwajaZabicie()
    {
        const int zabicia = qEnvironmentVariableIsSet("MERVO_LICZBA_ZABIC")
                                ? qEnvironmentVariableIntValue("MERVO_LICZBA_ZABIC")
                                : 200;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path();
        const QList<TPlikWersji> pliki = {
            {Wersje::Projekt(folder), QStringLiteral("LICZNIK="), &Wersje::TrescProjektu},
            {Wersje::Ustawienia(folder), QStringLiteral("KolorLinii="), &Wersje::TrescUstawien},
            {Wersje::Wynik(folder), QStringLiteral("LICZNIK;"), &Wersje::TrescWyniku},
        };
        QRandomGenerator los(QRandomGenerator::global()->generate());
        qint64 nastepny = 1;
        int pozostalosci = 0, nowe = 0, stare = 0;
        QElapsedTimer czas;
        czas.start();
        for (int i = 0; i < zabicia; ++i) {
            QProcess pisarz;
            pisarz.start(QStringLiteral(PISARZ), {folder, QString::number(nastepny)});
            QVERIFY2(pisarz.waitForStarted(10000), qPrintable(pisarz.errorString()));
            while (!pisarz.canReadLine() && pisarz.state() == QProcess::Running)
                pisarz.waitForReadyRead(10000);
            const QByteArray gotowe = pisarz.readLine().trimmed();
            QCOMPARE(gotowe, "gotowe " + QByteArray::number(nastepny));
            // The first save of each file cleared what the last kill left.
            QCOMPARE(ObcePliki(folder, pliki), QStringList());
            for (const TPlikWersji &p : pliki)
                QCOMPARE(Czytaj(p.Sciezka), p.Tresc(nastepny));

            pisarz.write("\n");
            pisarz.waitForBytesWritten(1000);
            QThread::usleep(los.bounded(30000));
            pisarz.kill();
            QVERIFY(pisarz.waitForFinished(10000));
            QCOMPARE(pisarz.exitStatus(), QProcess::CrashExit);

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
            nastepny = najwyzszy + 1;
        }
        qInfo("%d zabić w %.1f s; pliki w nowej wersji: %d, w starej: %d; pozostawione pliki tymczasowe: %d "
              "(usunięte przy następnym zapisie)",
              zabicia, czas.elapsed() / 1000.0, nowe, stare, pozostalosci);
    }
};

QTEST_GUILESS_MAIN(TstZabijanie)
#include "tst_zabijanie.moc"
