#include "cli/PolecenieDane.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

class TstCli : public QObject {
    Q_OBJECT
private slots:
    void tolerancja_data()
    {
        QTest::addColumn<QStringList>("argumenty");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("wyjscie");
        QTest::addColumn<QString>("blad"); // a fragment of standard error
        const QString T = QStringLiteral("tolerancja");
        QTest::newRow("g6 json") << QStringList{T, "20", "g6", "--json"} << 0
                                 << "{\"nominal\": 20, \"code\": \"g6\", \"lower\": -0.020, \"upper\": -0.007}\n"
                                 << "";
        QTest::newRow("json przed kodem") << QStringList{T, "--json", "25", "p6"} << 0
                                          << "{\"nominal\": 25, \"code\": \"p6\", \"lower\": 0.022, \"upper\": 0.035}\n"
                                          << "";
        QTest::newRow("klasa ogolna json") << QStringList{T, "12,5", "2768-m", "--json"} << 0
                                           << "{\"nominal\": 12.5, \"code\": \"2768-m\", \"lower\": -0.200, \"upper\": "
                                              "0.200}\n"
                                           << "";
        QTest::newRow("pol mikrometra json") << QStringList{T, "20", "js5", "--json"} << 0
                                             << "{\"nominal\": 20, \"code\": \"js5\", \"lower\": -0.0045, \"upper\": "
                                                "0.0045}\n"
                                             << "";
        QTest::newRow("tekst H7") << QStringList{T, "20.0", "H7"} << 0
                                  << QString::fromUtf8("odchyłka dolna: 0,000 mm\nodchyłka górna: +0,021 mm\n") << "";
        QTest::newRow("tekst g6") << QStringList{T, "20", "g6"} << 0
                                  << QString::fromUtf8("odchyłka dolna: -0,020 mm\nodchyłka górna: -0,007 mm\n") << "";
        QTest::newRow("nieznany kod") << QStringList{T, "20", "X7"} << 2 << "" << "Nieznany kod pasowania";
        QTest::newRow("poza tablica") << QStringList{T, "600", "H7", "--json"} << 2 << ""
                                      << QString::fromUtf8("powyżej 0 do 500 mm");
        QTest::newRow("klasa ponizej 0,5") << QStringList{T, "0,3", "2768-f"} << 2 << ""
                                           << QString::fromUtf8("poniżej 0,5 mm");
        QTest::newRow("klasa v do 3 mm") << QStringList{T, "2", "2768-v"} << 2 << "" << "nie podaje";
        QTest::newRow("nominal nie liczba") << QStringList{T, "abc", "H7"} << 2 << "" << QString::fromUtf8("nie jest liczbą");
        QTest::newRow("brak kodu") << QStringList{T, "20"} << 2 << "" << QString::fromUtf8("Użycie");
        QTest::newRow("za duzo") << QStringList{T, "20", "H7", "h6"} << 2 << "" << QString::fromUtf8("Użycie");
        QTest::newRow("bez polecenia") << QStringList{} << 2 << "" << QString::fromUtf8("Użycie");
        QTest::newRow("nieznane polecenie") << QStringList{"tolerancje", "20", "H7"} << 2 << ""
                                            << "Nieznane polecenie";
    }
    void tolerancja()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(QString, wyjscie);
        QFETCH(QString, blad);
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane(argumenty, o, e), kod);
        o.flush();
        e.flush();
        QCOMPARE(out, wyjscie);
        if (blad.isEmpty())
            QCOMPARE(err, QString());
        else
            QVERIFY2(err.contains(blad), qPrintable(err));
    }

    // The program next to the tests answers the same way, with its exit code.
    void program()
    {
        const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/mervo-dane");
        QProcess p;
        p.start(exe, {QStringLiteral("tolerancja"), QStringLiteral("20"), QStringLiteral("g6"), QStringLiteral("--json")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QStringLiteral("{\"nominal\": 20, \"code\": \"g6\", \"lower\": -0.020, \"upper\": -0.007}\n"));
        p.start(exe, {QStringLiteral("tolerancja"), QStringLiteral("20"), QStringLiteral("Q7")});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Nieznany kod pasowania „Q7”")));
        QVERIFY(p.readAllStandardOutput().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
