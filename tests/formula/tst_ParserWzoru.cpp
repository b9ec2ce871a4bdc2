#include "TestyWzorow.h"
#include "formula/ParserWzoru.h"
#include <QtTest>

namespace {

// D1 = 10, D2 = 3, D3 = 2.5, D4 = 20, D5 = 14, D6 = 0, D50 = 7, D120 = 4,
// D999 = 0.5.
const double *Tablica()
{
    static double t[MAX_WARTOSCI + 1] = {};
    t[1] = 10; t[2] = 3; t[3] = 2.5; t[4] = 20; t[5] = 14; t[6] = 0; t[50] = 7; t[120] = 4; t[999] = 0.5;
    return t;
}

QString Cudzyslow(const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

} // namespace

void TestParserWzoru::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

void TestParserWzoru::wartosci_data()
{
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<double>("wartosc");
    QTest::newRow("krawędź do osi otworu") << "D1/2+D2" << 8.0;
    QTest::newRow("ścianka z dwóch średnic") << "(D4-D5)/2" << 3.0;
    QTest::newRow("minus wymiaru") << "-D3" << -2.5;
    QTest::newRow("mnożenie przed dodawaniem") << "2+3*4" << 14.0;
    QTest::newRow("nawias") << "(2+3)*4" << 20.0;
    QTest::newRow("odejmowanie od lewej") << "8-2-1" << 5.0;
    QTest::newRow("dzielenie od lewej") << "8/2/2" << 2.0;
    QTest::newRow("podwójny minus") << "--5" << 5.0;
    QTest::newRow("minus wiąże czynnik") << "-2*3" << -6.0;
    QTest::newRow("minus sumy") << "-(D1+D2)" << -13.0;
    QTest::newRow("plus jednoargumentowy") << "+-+2" << -2.0;
    QTest::newRow("przecinek") << "1,5" << 1.5;
    QTest::newRow("kropka") << "1.5" << 1.5;
    QTest::newRow("odstępy wokół liczby") << " \t1,5 \t" << 1.5;
    QTest::newRow("odstępy między symbolami") << " ( D1 \t- 4 ) * d2 " << 18.0;
    QTest::newRow("zera wiodące") << "D01+d050" << 17.0;
    QTest::newRow("trzy cyfry") << "D120*2+d0999-D51" << 8.5;
    QTest::newRow("mała litera") << "d4" << 20.0;
    QTest::newRow("zero przez liczbę") << "D6/4" << 0.0;
    QTest::newRow("separator na końcu") << "2," << 2.0;
    QTest::newRow("separator na początku") << ".5*4" << 2.0;
    QTest::newRow("199 nawiasów") << QString(199, QLatin1Char('(')) + "7" + QString(199, QLatin1Char(')')) << 7.0;
}

void TestParserWzoru::wartosci()
{
    QFETCH(QString, wzor);
    QFETCH(double, wartosc);
    double w = -1;
    QString opis = "x";
    QVERIFY(ObliczWzor(wzor, w, opis, Tablica()));
    QCOMPARE(opis, QString());
    QCOMPARE(w, wartosc);
    QCOMPARE(SprawdzWzor(wzor), QString());
}

void TestParserWzoru::bledy_data()
{
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<QString>("obliczenie"); // with real values
    QTest::addColumn<QString>("skladnia");   // syntax only
    const QString zaWczesnie = "wzór kończy się za wcześnie";
    const QString brakNawiasu = "brak nawiasu zamykającego " + Cudzyslow(")");
    const QString nadmiar = "nadmiarowy nawias " + Cudzyslow(")");
    const QString poD = "po literze D musi być numer wymiaru, np. D1";
    auto znak = [](const QString &z) { return "niedozwolony znak " + Cudzyslow(z); };
    auto liczba = [](const QString &z) { return "niepoprawna liczba " + Cudzyslow(z); };

    QTest::newRow("pusty") << "" << "pusty wzór" << "pusty wzór";
    QTest::newRow("same odstępy") << " \t " << "pusty wzór" << "pusty wzór";
    QTest::newRow("kończy się po +") << "D1+" << zaWczesnie << zaWczesnie;
    QTest::newRow("kończy się po *") << "D1*" << zaWczesnie << zaWczesnie;
    QTest::newRow("kończy się po minusie i odstępie") << "- " << zaWczesnie << zaWczesnie;
    QTest::newRow("brak nawiasu") << "(D1+D2" << brakNawiasu << brakNawiasu;
    QTest::newRow("obcy znak zamiast nawiasu") << "(D1 x" << brakNawiasu << brakNawiasu;
    QTest::newRow("nadmiarowy nawias") << "D1+D2)" << nadmiar << nadmiar;
    QTest::newRow("znak po wyrażeniu") << "D1 x 2" << znak("x") << znak("x");
    QTest::newRow("przecinek z odstępami") << "1 , 5" << znak(",") << znak(",");
    QTest::newRow("pusty nawias") << "()" << znak(")") << znak(")");
    QTest::newRow("znak na początku czynnika") << "2*x" << znak("x") << znak("x");
    QTest::newRow("polska litera") << "D1+ą" << znak("ą") << znak("ą");
    QTest::newRow("znak spoza BMP") << "D1+\U0001F600" << znak("\U0001F600") << znak("\U0001F600");
    QTest::newRow("spoza BMP po wyrażeniu") << "1\U0001D7D8" << znak("\U0001D7D8") << znak("\U0001D7D8");
    QTest::newRow("potęga") << "2^3" << znak("^") << znak("^");
    QTest::newRow("wykładnik") << "1e5" << znak("e") << znak("e");
    QTest::newRow("trzy części") << "1.2.3" << liczba("1.2.3") << liczba("1.2.3");
    QTest::newRow("sam przecinek") << "D1*," << liczba(",") << liczba(",");
    QTest::newRow("dwa separatory") << "1,,5" << liczba("1,,5") << liczba("1,,5");
    QTest::newRow("samo D") << "D" << poD << poD;
    QTest::newRow("D i odstęp") << "D 1" << poD << poD;
    QTest::newRow("znak zapytania po D") << "(D?-D4)/2" << poD << poD;
    QTest::newRow("D0") << "D0" << "nie ma wymiaru D0" << "nie ma wymiaru D0";
    QTest::newRow("D000") << "D000" << "nie ma wymiaru D0" << "nie ma wymiaru D0";
    QTest::newRow("D1000") << "D1000" << "nie ma wymiaru D1000" << "nie ma wymiaru D1000";
    QTest::newRow("D001000") << "d001000" << "nie ma wymiaru D1000" << "nie ma wymiaru D1000";
    QTest::newRow("długi numer") << "D000123456789012345678901234567890"
                                 << "nie ma wymiaru D123456789012345678901234567890"
                                 << "nie ma wymiaru D123456789012345678901234567890";
    QTest::newRow("dzielenie przez zero") << "D1/D6" << "dzielenie przez zero" << "";
    QTest::newRow("dzielenie przez wyrażenie zerowe") << "1/(D2-3)" << "dzielenie przez zero" << "";
    QTest::newRow("pierwszy błąd wygrywa") << "1/0+)" << "dzielenie przez zero" << znak(")");
    QTest::newRow("pierwszy z dwóch") << "D1999+D" << "nie ma wymiaru D1999" << "nie ma wymiaru D1999";
    const QString duza = "9" + QString(300, QLatin1Char('0'));
    QTest::newRow("przekroczony zakres") << duza + "*" + duza << "wynik poza zakresem liczb" << "";
    const QString prawieMaks = "17" + QString(307, QLatin1Char('0'));
    QTest::newRow("zakres przy dodawaniu") << prawieMaks + "+" + prawieMaks
                                           << "wynik poza zakresem liczb" << "";
    const QString zaDluga = QString(401, QLatin1Char('1'));
    QTest::newRow("liczba za długa") << zaDluga << liczba(zaDluga) << liczba(zaDluga);
}

void TestParserWzoru::bledy()
{
    QFETCH(QString, wzor);
    QFETCH(QString, obliczenie);
    QFETCH(QString, skladnia);
    for (const bool trybSkladni : {false, true}) {
        const QString oczekiwany = trybSkladni ? skladnia : obliczenie;
        TParserWzoru parser(Tablica());
        double w = -1;
        QString blad = "x";
        QCOMPARE(parser.Oblicz(wzor, w, blad, trybSkladni), oczekiwany.isEmpty());
        QCOMPARE(blad, oczekiwany);
        if (!oczekiwany.isEmpty())
            QCOMPARE(w, 0.0);
    }
}

void TestParserWzoru::polaParsera()
{
    TParserWzoru parser(Tablica());
    double w;
    QString blad;
    QVERIFY(parser.Oblicz(" D1 ", w, blad, true));
    QCOMPARE(parser.S, QString(" D1 "));
    QVERIFY(parser.TylkoSkladnia);
    QCOMPARE(w, 1.0); // references are 1 in syntax-only mode
    QCOMPARE(parser.P, 5);

    QVERIFY(!parser.Oblicz("D1+D2)+3", w, blad, false));
    QVERIFY(!parser.TylkoSkladnia);
    QCOMPARE(parser.FBlad, blad);
    QVERIFY(parser.P > parser.S.size()); // an error ends the parse
}

void TestParserWzoru::domyslnaTablica()
{
    TDokument &d = Dokument();
    const double d7 = d.wymiar[7];
    d.wymiar[7] = 4.25;
    double w;
    QString opis;
    QVERIFY(ObliczWzor("D7*2", w, opis));
    QCOMPARE(w, 8.5);
    TParserWzoru parser;
    QVERIFY(parser.Oblicz("d7", w, opis, false));
    QCOMPARE(w, 4.25);
    d.wymiar[7] = d7;
}

void TestParserWzoru::sprawdzWzor_data()
{
    QTest::addColumn<QString>("wzor");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("pusty") << "" << "";
    QTest::newRow("spacje") << "   " << "";
    QTest::newRow("tabulator to nie spacja") << "\t" << "pusty wzór";
    QTest::newRow("dzielenie przez zero") << "D1/0" << "";
    QTest::newRow("wymiar poza projektem") << "D45" << "";
    QTest::newRow("błąd") << "D1*" << "wzór kończy się za wcześnie";
}

void TestParserWzoru::sprawdzWzor()
{
    QFETCH(QString, wzor);
    QFETCH(QString, komunikat);
    QCOMPARE(SprawdzWzor(wzor), komunikat);
}

void TestParserWzoru::komunikatWPanelu_data()
{
    QTest::addColumn<bool>("wlaczony");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("biezacy");
    QTest::addColumn<int>("ile");
    QTest::addColumn<QString>("komunikat");
    QTest::newRow("wymiar mierzony") << false << "D1+" << 3 << 10 << "";
    QTest::newRow("poprawny") << true << "D1/2+D2" << 3 << 10 << "";
    QTest::newRow("pusty") << true << "" << 3 << 10 << "wpisz wzór, np. D1/2+D2";
    QTest::newRow("spacje") << true << "  " << 3 << 10 << "wpisz wzór, np. D1/2+D2";
    QTest::newRow("błąd składni") << true << "(D1+D2" << 3 << 10
                                  << "brak nawiasu zamykającego \")\"";
    QTest::newRow("własny wymiar") << true << "D4+1" << 4 << 10
                                   << "wzór nie może używać własnego wymiaru D4";
    QTest::newRow("poza projektem") << true << "D45" << 4 << 10 << "nie ma wymiaru D45";
    QTest::newRow("pierwszy decyduje: poza") << true << "D12+D4" << 4 << 10 << "nie ma wymiaru D12";
    QTest::newRow("pierwszy decyduje: własny") << true << "d04+D12" << 4 << 10
                                               << "wzór nie może używać własnego wymiaru D4";
    QTest::newRow("ostatni wymiar") << true << "D10-D9" << 4 << 10 << "";
    QTest::newRow("składnia przed zasięgiem") << true << "D45+" << 4 << 10
                                              << "wzór kończy się za wcześnie";
}

void TestParserWzoru::komunikatWPanelu()
{
    QFETCH(bool, wlaczony);
    QFETCH(QString, tekst);
    QFETCH(int, biezacy);
    QFETCH(int, ile);
    QFETCH(QString, komunikat);
    QCOMPARE(KomunikatWzoruWPanelu(wlaczony, tekst, biezacy, ile), komunikat);
}

void TestParserWzoru::glebokosc_data()
{
    QTest::addColumn<QString>("wzor");
    const int n = 20000;
    QTest::newRow("nawiasy otwarte") << QString(n, QLatin1Char('('));
    QTest::newRow("nawiasy z liczbą") << QString(n, QLatin1Char('(')) + "1" + QString(n, QLatin1Char(')'));
    QTest::newRow("minusy") << QString(n, QLatin1Char('-')) + "1";
    QTest::newRow("plusy i minusy") << QString(n, QLatin1Char('+')).replace("++", "+-") + "D1";
    QTest::newRow("zagnieżdżone sumy") << QString("1+(").repeated(n) + "1";
    QTest::newRow("201 nawiasów") << QString(201, QLatin1Char('(')) + "1" + QString(201, QLatin1Char(')'));
}

void TestParserWzoru::glebokosc()
{
    QFETCH(QString, wzor);
    double w = -1;
    QString opis;
    QVERIFY(!ObliczWzor(wzor, w, opis, Tablica()));
    QCOMPARE(opis, QString("wzór jest zbyt głęboko zagnieżdżony"));
    QCOMPARE(w, 0.0);
    QCOMPARE(SprawdzWzor(wzor), opis);
}
