// The save lock of a shared file: what a killed writer leaves behind (an
// empty lock, an empty lock of its removal, a dead owner) is taken over at
// once, a lock just being written is waited for a moment, a live one is
// respected for the whole wait.
#include "project/BlokadaPliku.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// A file with `tresc`, last written `wiekMs` ago.
void Zostaw(const QString &plik, const QByteArray &tresc, int wiekMs)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(tresc), tresc.size());
    QVERIFY(f.flush()); // else the write at closing sets the time anew
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addMSecs(-wiekMs), QFileDevice::FileModificationTime));
}

// A lock as Qt's lock writes it, naming a process of this host that is gone.
QByteArray ZmarlegoProcesu()
{
    // This test program, listing its functions and ending.
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
    if (!p.waitForStarted(5000))
        return QByteArray();
    const qint64 pid = p.processId();
    if (!p.waitForFinished(10000))
        return QByteArray();
    return QByteArray::number(pid) + '\n' + QFileInfo(p.program()).fileName().toUtf8() + '\n'
           + QSysInfo::machineHostName().toUtf8() + '\n';
}
} // namespace

class TstBlokada : public QObject {
    Q_OBJECT

private slots:
    void pozostalosci_data()
    {
        QTest::addColumn<QByteArray>("blokada");      // null: no lock file
        QTest::addColumn<int>("wiekBlokady");
        QTest::addColumn<QByteArray>("usuwanie");     // the .rmlock; null: none
        QTest::addColumn<int>("najkrocejMs");
        QTest::addColumn<int>("najdluzejMs");
        const QByteArray zmarly = ZmarlegoProcesu();
        QVERIFY(!zmarly.isEmpty());
        const QByteArray brak;
        QTest::newRow("pusta blokada") << QByteArray("") << 5000 << brak << 0 << 800;
        QTest::newRow("nieczytelna blokada") << QByteArray("\x01\x02zz\n") << 5000 << brak << 0 << 800;
        QTest::newRow("blokada zmarlego procesu") << zmarly << 0 << brak << 0 << 800;
        QTest::newRow("pusta blokada usuwania") << zmarly << 0 << QByteArray("") << 0 << 800;
        QTest::newRow("obie puste") << QByteArray("") << 5000 << QByteArray("") << 0 << 800;
        // Its writer may be about to put its owner in.
        QTest::newRow("pusta przed chwila") << QByteArray("") << 0 << brak << 1000 << 2800;
    }
    void pozostalosci()
    {
        QFETCH(QByteArray, blokada);
        QFETCH(int, wiekBlokady);
        QFETCH(QByteArray, usuwanie);
        QFETCH(int, najkrocejMs);
        QFETCH(int, najdluzejMs);
        QTemporaryDir dir;
        const QString plik = dir.filePath("W1.mervo");
        if (!usuwanie.isNull())
            Zostaw(PlikBlokady(plik) + ".rmlock", usuwanie, 5000);
        if (!blokada.isNull())
            Zostaw(PlikBlokady(plik), blokada, wiekBlokady);

        QElapsedTimer czas;
        czas.start();
        {
            const TBlokadaPliku b(plik);
            const qint64 ms = czas.elapsed();
            QVERIFY(b.Zalozona());
            QVERIFY2(ms >= najkrocejMs && ms <= najdluzejMs, qPrintable(QString::number(ms)));
            qint64 pid = 0;
            QString host, program;
            QVERIFY(QLockFile(PlikBlokady(plik)).getLockInfo(&pid, &host, &program));
            QCOMPARE(pid, QCoreApplication::applicationPid());
        }
        QVERIFY(!QFileInfo::exists(PlikBlokady(plik)));
        QVERIFY(!QFileInfo::exists(PlikBlokady(plik) + ".rmlock"));
    }

    // A live owner keeps its lock however long the wait.
    void zywaBlokada()
    {
        QTemporaryDir dir;
        const QString plik = dir.filePath("W1.mervo");
        QLockFile inna(PlikBlokady(plik));
        QVERIFY(inna.tryLock(0));
        QElapsedTimer czas;
        czas.start();
        const TBlokadaPliku b(plik);
        QVERIFY(!b.Zalozona());
        QVERIFY2(czas.elapsed() >= 2900, qPrintable(QString::number(czas.elapsed())));
        QVERIFY(inna.isLocked());
    }
};

QTEST_GUILESS_MAIN(TstBlokada)
#include "tst_blokada.moc"
