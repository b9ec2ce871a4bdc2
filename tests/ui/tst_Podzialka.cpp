/*
 * Feeds axis ranges to PodzialkaOsi and checks the ticks, then the decimal places MiejscaPodzialki
 * finds for them.
 */
#include "TestyWygladu.h"
#include "ui/Podzialka.h"

#include <QtTest>

void TestPodzialka::podzialka_data()
{
    QTest::addColumn<double>("od");
    // The column name must match the QFETCH variable, and do is a C++ keyword.
    QTest::addColumn<double>("do_");
    QTest::addColumn<int>("najwiecej");
    QTest::addColumn<QVector<double>>("oczekiwana");
    QTest::addColumn<int>("miejsca");
    QTest::newRow("caliper readings") << 9.987 << 10.031 << 6 << QVector<double>{9.99, 10.0, 10.01, 10.02, 10.03} << 2;
    // A step of 0.01 would give ten ticks, over the limit of 6; 0.02 gives five.
    QTest::newRow("step of 2") << 0.0 << 0.09 << 6 << QVector<double>{0.0, 0.02, 0.04, 0.06, 0.08} << 2;
    QTest::newRow("step of 5") << 12.0 << 12.2 << 6 << QVector<double>{12.0, 12.05, 12.1, 12.15, 12.2} << 2;
    QTest::newRow("across zero") << -0.013 << 0.011 << 6 << QVector<double>{-0.01, -0.005, 0.0, 0.005, 0.01} << 3;
    QTest::newRow("percent") << 0.0 << 100.0 << 6 << QVector<double>{0, 20, 40, 60, 80, 100} << 0;
    QTest::newRow("reversed") << 1.0 << 0.0 << 3 << QVector<double>{0.0, 0.5, 1.0} << 1;
    // With fewer than two ticks there is no step, and 3 places are expected.
    QTest::newRow("one value") << 5.0 << 5.0 << 6 << QVector<double>{5.0} << 3;
    QTest::newRow("not finite") << 0.0 << qInf() << 6 << QVector<double>{} << 3;
}

void TestPodzialka::podzialka()
{
    QFETCH(double, od);
    QFETCH(double, do_);
    QFETCH(int, najwiecej);
    QFETCH(QVector<double>, oczekiwana);
    QFETCH(int, miejsca);
    const QVector<double> p = PodzialkaOsi(od, do_, najwiecej);
    // A size mismatch ends the test here, so the loop cannot index past oczekiwana.
    QCOMPARE(p.size(), oczekiwana.size());
    for (int i = 0; i < p.size(); ++i)
        QVERIFY2(std::abs(p[i] - oczekiwana[i]) < 1e-12, qPrintable(QString::number(p[i], 'g', 17)));
    QCOMPARE(MiejscaPodzialki(p), miejsca);
}
