// Inputs far beyond real use must not freeze the program: each step runs on
// its generated input in a process of its own (KrokObciazenia) and must stay
// within a time and a memory bound. The bounds are several times what a
// quiet machine needs, so that a loaded CI machine passes; sanitizer builds
// check neither (they cost several times both).
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define MERVO_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define MERVO_SANITIZER 1
#endif
#endif

class TstGranice : public QObject {
    Q_OBJECT

private slots:
    void krok_data()
    {
        QTest::addColumn<QString>("krok");
        QTest::addColumn<int>("maxMs");
        QTest::addColumn<int>("maxMB");
        // A project of a million dimension sections (19 MB): read in ≤ 1 s
        // and ≤ 200 MB on a quiet machine.
        QTest::newRow("projekt miliona sekcji") << "ini" << 8000 << 200;
        // One edit of it: read, one key, the whole file written back.
        QTest::newRow("edycja projektu miliona sekcji") << "ini-edycja" << 12000 << 260;
        // That project opened in the main window, fifteen dimensions shown
        // (the window reads the file five times on the way: linear, never
        // more per section).
        QTest::newRow("otwarcie projektu miliona sekcji") << "otwarcie" << 30000 << 400;
        // A result file whose header value is one line of 63 MB: read,
        // counted and drawn on the preview and on a 600 dpi page.
        QTest::newRow("protokol z naglowkiem 63 MB") << "protokol" << 10000 << 400;
        // A 16 MB user WAV of 8-bit 4 kHz samples, played 100 times to an
        // output that takes only 48 kHz stereo float.
        QTest::newRow("100 sygnalow z pliku WAV 16 MB") << "wav" << 6000 << 120;
    }
    void krok()
    {
        QFETCH(QString, krok);
        QFETCH(int, maxMs);
        QFETCH(int, maxMB);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KROK_OBCIAZENIA), {krok, folder.path()});
        QVERIFY(p.waitForStarted());
        QVERIFY2(p.waitForFinished(300000), "krok nie skończył się w 5 minut");
        const QString wyjscie = QString::fromLocal8Bit(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(wyjscie));
        qint64 ms = -1, mb = -1;
        for (const QString &l : wyjscie.split(QLatin1Char('\n'))) {
            if (l.startsWith(QLatin1String("czas_ms=")))
                ms = l.mid(8).toLongLong();
            if (l.startsWith(QLatin1String("pamiec_mb=")))
                mb = l.mid(10).toLongLong();
        }
        QVERIFY2(ms >= 0, qPrintable(wyjscie));
        qInfo("%s: %lld ms, %lld MB", qPrintable(krok), ms, mb);
#ifdef MERVO_SANITIZER
        QSKIP("sanitizer build: the figures above are not checked");
#else
        QVERIFY2(ms <= maxMs, qPrintable(QStringLiteral("%1 ms > %2 ms").arg(ms).arg(maxMs)));
        if (mb < 0)
            QSKIP("the system does not tell the peak memory of a process");
        QVERIFY2(mb <= maxMB, qPrintable(QStringLiteral("%1 MB > %2 MB").arg(mb).arg(maxMB)));
#endif
    }
};

QTEST_GUILESS_MAIN(TstGranice)
#include "tst_granice.moc"
