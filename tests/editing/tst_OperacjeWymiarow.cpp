// Adding, inserting and deleting dimensions in the store, and the panel's
// texts, without a window.
#include "common/SrodowiskoTestowe.h"
#include "editing/OperacjeWymiarow.h"
#include "project/PlikIni.h"

#include <QtTest>
#include <memory>

namespace {
// A store of dimensions given by their formulas ("" = measured); each
// section also carries its number as its nominal, to follow it around.
std::unique_ptr<TPlikIni> Projekt(const TSrodowiskoTestowe &s, const QStringList &wzory)
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\n");
    for (int i = 0; i < wzory.size(); ++i) {
        t += QStringLiteral("[%1]\r\nX=0.%1\r\nY=0.5\r\nNOMINAL=%1\r\n").arg(i + 1);
        if (!wzory[i].isEmpty())
            t += QStringLiteral("OBLICZANY=1\r\nCALC=") + wzory[i] + QStringLiteral("\r\n");
    }
    return std::make_unique<TPlikIni>(s.Plik(QStringLiteral("p.mervo"), t.toUtf8()));
}

// "nominal:formula" per dimension 1..n, as the store holds them.
QStringList Stan(const TPlikIni &ini, int Ile)
{
    QStringList w;
    for (int i = 1; i <= Ile; ++i)
        w << ini.CzytajTekst(QString::number(i), QStringLiteral("NOMINAL")) + QLatin1Char(':')
                + ini.CzytajTekst(QString::number(i), QStringLiteral("CALC"));
    return w;
}
} // namespace

class TestOperacjiWymiarow : public QObject {
    Q_OBJECT
private slots:
    void wstawianie_data()
    {
        QTest::addColumn<QStringList>("wzory");
        QTest::addColumn<int>("nowy");
        QTest::addColumn<QStringList>("po"); // "nominal:formula" of 1..n+1; the new one is "0,00:"
        QTest::newRow("w środku: D4+D5 idzie za nimi, D3*2 zostaje")
            << QStringList{"", "", "", "", "", "D4+D5", "D3*2"} << 4
            << QStringList{"1:", "2:", "3:", "0,00:", "4:", "5:", "6:D5+D6", "7:D3*2"};
        QTest::newRow("na początku: wszystkie odwołania +1")
            << QStringList{"", "D1*2", "d2+D01"} << 1
            << QStringList{"0,00:", "1:", "2:D2*2", "3:d3+D2"};
        QTest::newRow("na końcu: wzory bez zmian, także odwołanie do nowego numeru")
            << QStringList{"", "D1+D3", "D1"} << 4
            << QStringList{"1:", "2:D1+D3", "3:D1", "0,00:"};
        QTest::newRow("pusty projekt") << QStringList{} << 1 << QStringList{"0,00:"};
    }
    void wstawianie()
    {
        QFETCH(QStringList, wzory);
        QFETCH(int, nowy);
        QFETCH(QStringList, po);
        TSrodowiskoTestowe s;
        auto ini = Projekt(s, wzory);
        WstawWymiar(*ini, wzory.size(), nowy, 0.25, 0.75, QStringLiteral("0,00"));
        QCOMPARE(Stan(*ini, wzory.size() + 1), po);
        const QString n = QString::number(nowy);
        QCOMPARE(ini->CzytajTekst(n, QStringLiteral("X")), QStringLiteral("0.250000"));
        QCOMPARE(ini->CzytajTekst(n, QStringLiteral("Y")), QStringLiteral("0.750000"));
        QCOMPARE(ini->CzytajTekst(n, QStringLiteral("TOL_MINUS")), QStringLiteral("0,00"));
        QVERIFY(!JestObliczany(*ini, nowy));
        QVERIFY(!ini->KluczIstnieje(n, QStringLiteral("OBLICZANY")));
        // The section keeps its place in the file.
        if (nowy <= wzory.size())
            QCOMPARE(ini->Sekcje().indexOf(n), nowy);
    }

    void pozostalaSekcjaZaKoncemZnika()
    {
        // D3 is missing, so the project has two dimensions; a stale D4 must
        // not come back once D3 exists.
        TSrodowiskoTestowe s;
        auto ini = std::make_unique<TPlikIni>(s.Plik(
            QStringLiteral("p.mervo"), "[1]\r\nX=0.1\r\n[2]\r\nX=0.2\r\n[4]\r\nX=0.4\r\nCALC=D1\r\n"));
        WstawWymiar(*ini, 2, 3, 0.05, 0.05, QStringLiteral("0,00"));
        QVERIFY(WymiarIstnieje(*ini, 3));
        QVERIFY(!WymiarIstnieje(*ini, 4));
    }

    void usuwanie_data()
    {
        QTest::addColumn<QStringList>("wzory");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QStringList>("uzytkownicy");
        QTest::addColumn<QStringList>("po");
        QTest::newRow("D2, używany przez D4")
            << QStringList{"", "", "", "D2+D3"} << 2 << QStringList{"D4"}
            << QStringList{"1:", "3:", "4:D?+D2"};
        QTest::newRow("pierwszy, d1 małą literą")
            << QStringList{"", "d1*2", "D2+D1+D3"} << 1 << QStringList{"D2", "D3"}
            << QStringList{"2:d?*2", "3:D1+D?+D2"};
        QTest::newRow("ostatni; D007 zapisany jako D7")
            << QStringList{"", "D007+1", "", "", "", "", "", "D1"} << 8 << QStringList{}
            << QStringList{"1:", "2:D7+1", "3:", "4:", "5:", "6:", "7:"};
        QTest::newRow("jedyny") << QStringList{""} << 1 << QStringList{} << QStringList{};
        QTest::newRow("własne odwołanie nie liczy się jako użytkownik")
            << QStringList{"", "D2+D1"} << 2 << QStringList{} << QStringList{"1:"};
    }
    void usuwanie()
    {
        QFETCH(QStringList, wzory);
        QFETCH(int, nr);
        QFETCH(QStringList, uzytkownicy);
        QFETCH(QStringList, po);
        TSrodowiskoTestowe s;
        auto ini = Projekt(s, wzory);
        QCOMPARE(UzytkownicyWymiaru(*ini, wzory.size(), nr), uzytkownicy);
        UsunWymiar(*ini, wzory.size(), nr);
        QCOMPARE(Stan(*ini, wzory.size() - 1), po);
        QVERIFY(!ini->SekcjaIstnieje(QString::number(wzory.size())));
        QVERIFY(!WymiarIstnieje(*ini, wzory.size()));
    }

    void teksty()
    {
        QCOMPARE(TekstLimituWymiarow(15),
                 QStringLiteral("Ten detal ma już 15 wymiarów - tyle obsługuje obecna wersja programu.\r\n\r\n"
                                "MERVO jest w fazie rozwoju. Obsługa większej liczby wymiarów pojawi się w "
                                "kolejnych wersjach."));
        QCOMPARE(PytanieUsunieciaWymiaru(2, {"D3", "D7"}),
                 QStringLiteral("Wymiar D2 jest używany we wzorach: D3, D7.\n"
                                "Po usunięciu w tych wzorach pojawi się „D?” do poprawienia.\nUsunąć mimo to?"));
    }

    void granice_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("dolna");
        QTest::addColumn<QString>("gorna");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("przecinki") << "10" << "0,1" << "0,2" << QStringLiteral("granice\n9,90 … 10,20");
        QTest::newRow("kropki") << "12.5" << "0.05" << "0" << QStringLiteral("granice\n12,45 … 12,50");
        QTest::newRow("pole pod nominalem") << "20" << "0,02" << "-0,007" << QStringLiteral("granice\n19,98 … 19,993");
        QTest::newRow("pole nad nominalem") << "25" << "-0,022" << "0,035" << QStringLiteral("granice\n25,022 … 25,035");
        QTest::newRow("litery") << "abc" << "0" << "0" << QStringLiteral("granice\n—");
        QTest::newRow("puste") << "10" << "" << "0" << QStringLiteral("granice\n—");
    }
    void granice()
    {
        QFETCH(QString, nom);
        QFETCH(QString, dolna);
        QFETCH(QString, gorna);
        QFETCH(QString, tekst);
        QCOMPARE(TekstGranic(nom, dolna, gorna), tekst);
    }

    void wartoscDoZapisu_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("dobra");
        QTest::newRow("przecinek") << "12,5" << true;
        QTest::newRow("kropka") << "12.50" << true;
        QTest::newRow("spacje wokół") << " 3 " << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("litery") << "abc" << false;
        QTest::newRow("dwa separatory") << "1,2,3" << false;
        QTest::newRow("kropka i przecinek") << "1.2,3" << false;
        QTest::newRow("sam minus") << "-" << false;
        QTest::newRow("ujemna") << "-0,1" << false;
        QTest::newRow("wykładnik") << "1e3" << false;
        QTest::newRow("puste") << "" << false;
        QTest::newRow("sam przecinek") << "," << false;
    }
    void wartoscDoZapisu()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, dobra);
        QCOMPARE(WartoscDoZapisu(tekst), dobra);
    }
};

QObject *NowyTestOperacjiWymiarow()
{
    return new TestOperacjiWymiarow;
}

#include "tst_OperacjeWymiarow.moc"
