#include "project/Liczby.h"
#include "project/Liczebniki.h"

#include <QLocale>
#include <QtTest>

#include <limits>

class TstLiczby : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void formatowanie_data()
    {
        QTest::addColumn<QString>("wzorzec");
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("dwa miejsca") << "##0.00" << 12.3 << "12,30";
        QTest::newRow("zero calkowite") << "##0.00" << 0.5 << "0,50";
        QTest::newRow("tysiace bez grupowania") << "##0.00" << 1234.5 << "1234,50";
        QTest::newRow("remis do parzystej w dol") << "0.00" << 0.125 << "0,12";
        QTest::newRow("remis do parzystej w gore") << "0.00" << 0.135 << "0,14";
        QTest::newRow("dziesietnie, nie binarnie") << "0.00" << 2.675 << "2,68";
        QTest::newRow("przeniesienie") << "0.00" << 9.995 << "10,00";
        QTest::newRow("bez minus zera") << "0.00" << -0.001 << "0,00";
        QTest::newRow("ujemna") << "##0.00" << -3.456 << "-3,46";
        QTest::newRow("opcjonalna cyfra pusta") << "0.00#" << 1.5 << "1,50";
        QTest::newRow("opcjonalna cyfra") << "0.00#" << 0.002 << "0,002";
        QTest::newRow("opcjonalna zaokraglona") << "0.00#" << 0.12345 << "0,123";
        QTest::newRow("male liczby") << "0.00" << 1e-12 << "0,00";
        QTest::newRow("duze liczby") << "0.00" << 123456789.0 << "123456789,00";
    }
    void formatowanie()
    {
        QFETCH(QString, wzorzec);
        QFETCH(double, wartosc);
        QFETCH(QString, tekst);
        QCOMPARE(FormatFloat(wzorzec, wartosc), tekst);
    }

    void separatorZUstawienRegionalnych()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatFloat(QStringLiteral("0.00"), 1.5), QStringLiteral("1.50"));
        QCOMPARE(LiczbaDoIni(0.4125), QStringLiteral("0.412500"));
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QCOMPARE(LiczbaDoIni(0.4125), QStringLiteral("0.412500"));
        QCOMPARE(LiczbaDoIni(-0.5), QStringLiteral("-0.500000"));
        QCOMPARE(LiczbaDoIni(1), QStringLiteral("1.000000"));
    }

    void zaokraglanie_data()
    {
        QTest::addColumn<double>("wartosc");
        QTest::addColumn<int>("miejsca");
        QTest::addColumn<double>("wynik");
        QTest::newRow("2,5") << 2.5 << 0 << 2.0;
        QTest::newRow("3,5") << 3.5 << 0 << 4.0;
        QTest::newRow("-2,5") << -2.5 << 0 << -2.0;
        QTest::newRow("-3,5") << -3.5 << 0 << -4.0;
        QTest::newRow("trzy miejsca") << 10.1234 << 3 << 10.123;
        QTest::newRow("dwa miejsca") << -0.056 << 2 << -0.06;
    }
    void zaokraglanie()
    {
        QFETCH(double, wartosc);
        QFETCH(int, miejsca);
        QFETCH(double, wynik);
        QVERIFY(qAbs(Zaokraglij(wartosc, miejsca) - wynik) < 1e-12);
    }

    void czytanieLiczb_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("wartosc");
        QTest::newRow("kropka") << "12.5" << true << 12.5;
        QTest::newRow("przecinek") << "12,5" << true << 12.5;
        QTest::newRow("odstepy") << "  12,50 " << true << 12.5;
        QTest::newRow("minus") << "-0,1" << true << -0.1;
        QTest::newRow("bez zera") << ",5" << true << 0.5;
        QTest::newRow("dwa separatory") << "1.2.3" << false << 0.0;
        QTest::newRow("sam przecinek") << "," << false << 0.0;
        QTest::newRow("pusty") << "" << false << 0.0;
        QTest::newRow("litery") << "abc" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("przepelnienie") << "1e999" << false << 0.0;
        QTest::newRow("odstep w srodku") << "1 5" << false << 0.0;
    }
    void czytanieLiczb()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, ok);
        QFETCH(double, wartosc);
        double v = 99;
        QCOMPARE(ProbujTekstNaLiczbe(tekst, v), ok);
        QCOMPARE(v, wartosc);
        QCOMPARE(TekstIniNaLiczbe(tekst, 7), ok ? wartosc : 7.0);
    }

    // Polish forms after a number: one for 1, one for the endings 2-4
    // (not 12-14), one for the rest.
    void liczebniki_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("czasownik");
        const QList<std::tuple<qint64, const char *, const char *>> przypadki = {
            {0, "0 wyników", "czeka"},       {1, "1 wynik", "czeka"},        {2, "2 wyniki", "czekają"},
            {4, "4 wyniki", "czekają"},      {5, "5 wyników", "czeka"},      {11, "11 wyników", "czeka"},
            {12, "12 wyników", "czeka"},     {14, "14 wyników", "czeka"},    {21, "21 wyników", "czeka"},
            {22, "22 wyniki", "czekają"},    {25, "25 wyników", "czeka"},    {101, "101 wyników", "czeka"},
            {102, "102 wyniki", "czekają"},  {112, "112 wyników", "czeka"},  {1004, "1004 wyniki", "czekają"},
            {-2, "-2 wyniki", "czekają"},
            {std::numeric_limits<qint64>::min(), "-9223372036854775808 wyników", "czeka"},
        };
        for (const auto &[n, tekst, czasownik] : przypadki)
            QTest::newRow(tekst) << n << QString::fromUtf8(tekst) << QString::fromUtf8(czasownik);
    }
    void liczebniki()
    {
        QFETCH(qint64, n);
        QFETCH(QString, tekst);
        QFETCH(QString, czasownik);
        QCOMPARE(Liczebnik(n, QStringLiteral("wynik"), QStringLiteral("wyniki"), QStringLiteral("wyników")), tekst);
        QCOMPARE(FormaLiczebnika(n, QStringLiteral("czeka"), QStringLiteral("czekają"), QStringLiteral("czeka")),
                 czasownik);
    }
};

QTEST_GUILESS_MAIN(TstLiczby)
#include "tst_liczby.moc"
