// Adding, inserting and deleting dimensions in the store, and the panel's
// texts, without a window.
#include "common/SrodowiskoTestowe.h"
#include "editing/OperacjeWymiarow.h"
#include "project/Dokument.h"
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

    // A stale section just past the end must not come back as a dimension
    // once the gap before it is filled; past the limit nothing is read, so
    // what lies there is left as it was.
    void pozostalaSekcjaZaKoncem_data()
    {
        QTest::addColumn<int>("ile");
        QTest::addColumn<bool>("znika");
        QTest::newRow("D4 za D3: znika") << 2 << true;
        QTest::newRow("D53 za D52: znika") << 51 << true;
        QTest::newRow("D1000 za D999: zostaje") << LIMIT_WYMIAROW - 1 << false;
    }
    void pozostalaSekcjaZaKoncem()
    {
        QFETCH(int, ile);
        QFETCH(bool, znika);
        QByteArray t;
        for (int nr = 1; nr <= ile; ++nr)
            t += "[" + QByteArray::number(nr) + "]\r\nX=0.1\r\n";
        const QByteArray stara = "[" + QByteArray::number(ile + 2) + "]\r\nX=0.4\r\nCALC=D1\r\n";
        TSrodowiskoTestowe s;
        const QString plik = s.Plik(QStringLiteral("p.mervo"), t + stara);
        TPlikIni ini(plik);
        WstawWymiar(ini, ile, ile + 1, 0.05, 0.05, QStringLiteral("0,00"));
        QVERIFY(WymiarIstnieje(ini, ile + 1));
        QCOMPARE(WymiarIstnieje(ini, ile + 2), !znika);
        ini.Zapisz();
        QCOMPARE(CzytajBajty(plik).contains(stara), !znika);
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

    // Formulas keep pointing at the same dimensions at the ends and the
    // middle of a full table, of fifty and of the limit, where references
    // cross from one digit to two and from two to three. Every section
    // carries its first number as its nominal, so the store itself says
    // where each dimension went.
    void przenumerowaniePelnejTabeli_data()
    {
        QTest::addColumn<int>("pelna");
        QTest::addColumn<bool>("wstawianie");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QList<int>>("cele");
        for (int nr : {1, 25, 49, 50}) {
            QTest::addRow("50, wstawienie D%d", nr) << 50 << true << nr << QList<int>{1, 24, 25, 26, 48, 49};
            QTest::addRow("50, usunięcie D%d", nr) << 50 << false << nr << QList<int>{1, 24, 25, 26, 49, 50};
        }
        const int L = LIMIT_WYMIAROW;
        for (int nr : {1, 7, 10, 100, 120, L - 1, L}) {
            if (nr < L)
                QTest::addRow("%d, wstawienie D%d", L, nr)
                    << L << true << nr << QList<int>{1, 7, 9, 10, 99, 100, 120, L - 2, L - 1};
            QTest::addRow("%d, usunięcie D%d", L, nr)
                << L << false << nr << QList<int>{1, 7, 9, 10, 99, 100, 120, L - 1, L};
        }
    }
    void przenumerowaniePelnejTabeli()
    {
        QFETCH(int, pelna);
        QFETCH(bool, wstawianie);
        QFETCH(int, nr);
        QFETCH(QList<int>, cele);
        const int ile = wstawianie ? pelna - 1 : pelna, po = wstawianie ? pelna : pelna - 1;
        QStringList odwolania;
        for (int c : cele)
            odwolania << QStringLiteral("D%1").arg(c);
        TSrodowiskoTestowe s;
        auto ini = Projekt(s, QStringList(ile, odwolania.join(QLatin1Char('+'))));
        if (wstawianie) {
            WstawWymiar(*ini, ile, nr, 0.5, 0.5, QStringLiteral("0,00"));
        } else {
            const QStringList uzytkownicy = UzytkownicyWymiaru(*ini, ile, nr);
            QCOMPARE(uzytkownicy.size(), cele.contains(nr) ? ile - 1 : 0);
            UsunWymiar(*ini, ile, nr);
        }
        QVERIFY(WymiarIstnieje(*ini, po));
        QVERIFY(!WymiarIstnieje(*ini, po + 1));
        QHash<QString, int> gdzie;
        for (int i = 1; i <= po; ++i)
            gdzie.insert(ini->CzytajTekst(QString::number(i), QStringLiteral("NOMINAL")), i);
        QCOMPARE(gdzie.size(), po);
        for (int i = 1; i <= po; ++i) {
            const QString wzor = ini->CzytajTekst(QString::number(i), QStringLiteral("CALC"));
            if (wstawianie && i == nr) {
                QCOMPARE(wzor, QString());
                continue;
            }
            QStringList oczekiwane;
            for (int c : cele)
                oczekiwane << (!wstawianie && c == nr ? QStringLiteral("D?")
                                                     : QStringLiteral("D%1").arg(gdzie.value(QString::number(c))));
            QCOMPARE(wzor, oczekiwane.join(QLatin1Char('+')));
        }
    }

    void teksty()
    {
        QCOMPARE(TekstLimituWymiarow(LIMIT_WYMIAROW),
                 QStringLiteral("Ten detal ma już 999 wymiarów - tyle obsługuje obecna wersja programu.\r\n\r\n"
                                "MERVO jest w fazie rozwoju. Obsługa większej liczby wymiarów pojawi się w "
                                "kolejnych wersjach."));
        QCOMPARE(TekstLimituWymiarow(50),
                 QStringLiteral("Ten detal ma już 50 wymiarów - tyle obsługuje obecna wersja programu.\r\n\r\n"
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
