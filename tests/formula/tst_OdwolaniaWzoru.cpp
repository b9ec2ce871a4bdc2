#include "TestyWzorow.h"
#include "formula/OdwolaniaWzoru.h"
#include "formula/ParserWzoru.h"
#include "project/PlikIni.h"
#include <QTemporaryDir>
#include <QtTest>

void TestOdwolaniaWzoru::odwolania_data()
{
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<QList<int>>("numery");
    QTest::newRow("kolejność") << "D12/2+D3" << QList<int>{12, 3};
    QTest::newRow("powtórzenia") << "D1+D1" << QList<int>{1, 1};
    QTest::newRow("wielkość litery") << "d4*D5" << QList<int>{4, 5};
    QTest::newRow("zera wiodące") << "D007" << QList<int>{7};
    QTest::newRow("poza zakresem") << "D0+D1000+D999" << QList<int>{999};
    QTest::newRow("trzy cyfry") << "D120-d7+D051+D0999" << QList<int>{120, 7, 51, 999};
    QTest::newRow("samo D") << "D+D?+D 1" << QList<int>{};
    QTest::newRow("bez odwołań") << "12,5" << QList<int>{};
    QTest::newRow("składnia nieważna") << "D2D3)(xD4" << QList<int>{2, 3, 4};
    QTest::newRow("bardzo długi numer") << "D" + QString(50, QLatin1Char('9')) + "+D2" << QList<int>{2};
    QTest::newRow("długi numer z zerami") << "D" + QString(40, QLatin1Char('0')) + "5" << QList<int>{5};
    QTest::newRow("cyfry nie-ASCII") << "D\u0663" << QList<int>{};
}

void TestOdwolaniaWzoru::odwolania()
{
    QFETCH(QString, wzor);
    QFETCH(QList<int>, numery);
    QCOMPARE(OdwolaniaWzoru(wzor), numery);
}

void TestOdwolaniaWzoru::przenumeruj_data()
{
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<int>("od");
    QTest::addColumn<int>("zmiana");
    QTest::addColumn<int>("usuniety");
    QTest::addColumn<QString>("wynik");
    QTest::newRow("wstawienie D4") << "D4+D5" << 4 << 1 << 0 << "D5+D6";
    QTest::newRow("wstawienie za odwołaniami") << "D1+D2" << 4 << 1 << 0 << "D1+D2";
    QTest::newRow("usunięcie D4") << "(D4-D5)/2" << 5 << -1 << 4 << "(D?-D4)/2";
    QTest::newRow("mała litera zostaje") << "d2*2" << 3 << -1 << 2 << "d?*2";
    QTest::newRow("zera wiodące znikają") << "D007+1" << 9 << 1 << 0 << "D7+1";
    QTest::newRow("zera wiodące przesunięte") << "D007+1" << 5 << -1 << 4 << "D6+1";
    QTest::newRow("stary znak zapytania") << "D?+D6" << 5 << -1 << 4 << "D?+D5";
    QTest::newRow("D bez cyfry") << "D +Dx" << 1 << 1 << 0 << "D +Dx";
    QTest::newRow("bez odwołań") << "12,5*2" << 1 << 1 << 0 << "12,5*2";
    QTest::newRow("D0") << "D00" << 1 << 1 << 0 << "D0";
    QTest::newRow("długi numer") << "D" + QString(30, QLatin1Char('7')) << 1 << 1 << 0
                                 << "D" + QString(30, QLatin1Char('7'));
    QTest::newRow("17 cyfr") << "D00099999999999999999" << 1 << 1 << 0 << "D100000000000000000";
    QTest::newRow("litera na końcu") << "2*D" << 1 << 1 << 0 << "2*D";
    QTest::newRow("usunięcie D7: D120 idzie za nim") << "D120-D7+D6" << 8 << -1 << 7 << "D119-D?+D6";
    QTest::newRow("usunięcie D100") << "D101/D100+D99+D999" << 101 << -1 << 100 << "D100/D?+D99+D998";
    QTest::newRow("wstawienie D100") << "D99+D100+D998" << 100 << 1 << 0 << "D99+D101+D999";
    QTest::newRow("wstawienie D10: dwie cyfry w trzy") << "D9+D10+D99" << 10 << 1 << 0 << "D9+D11+D100";
    QTest::newRow("usunięcie D1: trzy cyfry w dwie") << "D100+d1" << 2 << -1 << 1 << "D99+d?";
}

void TestOdwolaniaWzoru::przenumeruj()
{
    QFETCH(QString, wzor);
    QFETCH(int, od);
    QFETCH(int, zmiana);
    QFETCH(int, usuniety);
    QFETCH(QString, wynik);
    QCOMPARE(PrzenumerujWzor(wzor, od, zmiana, usuniety), wynik);
}

// Deleting D4 from a project of six: the sections above it have already
// moved down, so the caller renumbers sections 1..5 with Od = 5.
void TestOdwolaniaWzoru::przenumerujWzoryWProjekcie()
{
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    const QString plik = katalog.filePath("detal.mervo");
    {
        TPlikIni ini(plik);
        ini.PiszTekst("1", "NOMINAL", "10");
        ini.PiszTekst("2", "CALC", "d2*2");
        ini.PiszTekst("3", "CALC", "D1+D3");
        ini.PiszTekst("5", "CALC", "(D4-D5)/2");
        ini.PiszTekst("6", "CALC", "D6+D7"); // beyond Ile: untouched
        ini.Zapisz();
    }
    TPlikIni ini(plik);
    QVERIFY(!ini.FZmieniony);
    PrzenumerujWzory(ini, 5, 5, -1, 4);
    QVERIFY(ini.FZmieniony);
    QCOMPARE(ini.CzytajTekst("2", "CALC"), QString("d2*2"));
    QCOMPARE(ini.CzytajTekst("3", "CALC"), QString("D1+D3"));
    QCOMPARE(ini.CzytajTekst("5", "CALC"), QString("(D?-D4)/2"));
    QCOMPARE(ini.CzytajTekst("6", "CALC"), QString("D6+D7"));
    QVERIFY(!ini.KluczIstnieje("1", "CALC"));
    QVERIFY(!ini.KluczIstnieje("4", "CALC"));
    QCOMPARE(SprawdzWzor(ini.CzytajTekst("5", "CALC")),
             QString("po literze D musi być numer wymiaru, np. D1"));

    // Nothing is saved: the file on disk still holds the old formula.
    TPlikIni naDysku(plik);
    QCOMPARE(naDysku.CzytajTekst("5", "CALC"), QString("(D4-D5)/2"));
    ini.FZmieniony = false; // keep the destructor from saving
}

void TestOdwolaniaWzoru::przenumerujWzoryBezZmian()
{
    QTemporaryDir katalog;
    QVERIFY(katalog.isValid());
    const QString plik = katalog.filePath("detal.mervo");
    {
        TPlikIni ini(plik);
        ini.PiszTekst("1", "CALC", "12,5");
        ini.PiszTekst("2", "CALC", "D1+2");
        ini.PiszTekst("3", "NOMINAL", "4");
        ini.Zapisz();
    }
    TPlikIni ini(plik);
    PrzenumerujWzory(ini, 3, 4, 1, 0);
    QVERIFY(!ini.FZmieniony);

    // Inserting a new D4 in a project of six: D7 = D4+D5 becomes D5+D6.
    ini.PiszTekst("7", "CALC", "D4+D5");
    ini.FZmieniony = false;
    PrzenumerujWzory(ini, 7, 4, 1, 0);
    QVERIFY(ini.FZmieniony);
    QCOMPARE(ini.CzytajTekst("7", "CALC"), QString("D5+D6"));
    QCOMPARE(ini.CzytajTekst("2", "CALC"), QString("D1+2"));
    ini.FZmieniony = false;
}
