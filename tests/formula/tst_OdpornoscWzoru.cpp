#include "TestyWzorow.h"
#include "formula/OdwolaniaWzoru.h"
#include "formula/ParserWzoru.h"
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

namespace {

const QStringList POCZATKI_KOMUNIKATOW = {
    "pusty wzór", "wzór kończy się za wcześnie", "brak nawiasu zamykającego \")\"",
    "nadmiarowy nawias \")\"", "niedozwolony znak \"", "niepoprawna liczba \"",
    "po literze D musi być numer wymiaru, np. D1", "nie ma wymiaru D", "dzielenie przez zero",
    "wynik poza zakresem liczb", "wzór jest zbyt głęboko zagnieżdżony",
};

const double *Tablica()
{
    static double t[MAX_WARTOSCI + 1] = {};
    for (int i = 1; i <= MAX_WARTOSCI; ++i)
        t[i] = (i % 7) * 1.25 - 2; // includes zeros for division
    return t;
}

// Either a finite value and no message, or value 0 and a known message.
// Returns a description of the fault, empty when the result is sound.
QString Sprawdz(const QString &wzor)
{
    for (const bool skladnia : {false, true}) {
        TParserWzoru parser(Tablica());
        double w = -1;
        QString blad = "x";
        const bool ok = parser.Oblicz(wzor, w, blad, skladnia);
        if (ok != blad.isEmpty())
            return "wynik niezgodny z komunikatem";
        if (ok && !skladnia && !std::isfinite(w))
            return "nieskończona wartość";
        if (!ok && w != 0)
            return "wartość przy błędzie";
        if (!ok && std::none_of(POCZATKI_KOMUNIKATOW.begin(), POCZATKI_KOMUNIKATOW.end(),
                                [&](const QString &p) { return blad.startsWith(p); }))
            return "nieznany komunikat: " + blad;
    }
    for (int r : OdwolaniaWzoru(wzor))
        if (r < 1 || r > MAX_WYMIAROW)
            return "odwołanie poza zakresem";
    PrzenumerujWzor(wzor, 3, 1, 0);
    PrzenumerujWzor(wzor, 4, -1, 3);
    SprawdzWzor(wzor);
    return QString();
}

} // namespace

void TestOdpornoscWzoru::losoweBajty()
{
    QRandomGenerator los(20240611);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bajty(int(los.bounded(64)), Qt::Uninitialized);
        for (char &b : bajty)
            b = char(los.bounded(256));
        const QString wzor = QString::fromUtf8(bajty);
        const QString blad = Sprawdz(wzor);
        if (!blad.isEmpty())
            QFAIL(qPrintable(blad + " dla " + bajty.toHex()));
    }
}

void TestOdpornoscWzoru::losoweNadAlfabetem()
{
    // The grammar's own characters, a few strangers and a surrogate pair.
    const QStringList alfabet = {"0", "1", "5", "9", ",", ".", "D", "d", "+", "-", "*", "/",
                                 "(", ")", " ", "\t", "x", "?", "ą", "\U0001F600",
                                 QString(QChar(0xD800))};
    QRandomGenerator los(7);
    for (int i = 0; i < 50000; ++i) {
        QString wzor;
        const int dlugosc = int(los.bounded(40));
        for (int k = 0; k < dlugosc; ++k)
            wzor += alfabet.at(int(los.bounded(alfabet.size())));
        const QString blad = Sprawdz(wzor);
        if (!blad.isEmpty())
            QFAIL(qPrintable(blad + " dla " + wzor));
    }
}

void TestOdpornoscWzoru::dlugieWzory_data()
{
    QTest::addColumn<QString>("wzor");
    const int n = 200000;
    QTest::newRow("długa suma") << QString("D1+").repeated(n) + "1";
    QTest::newRow("długi iloczyn z dzieleniem") << QString("D3/D2*").repeated(n) + "1";
    QTest::newRow("długa liczba") << QString(n, QLatin1Char('9'));
    QTest::newRow("długi numer wymiaru") << "D" + QString(n, QLatin1Char('9'));
    QTest::newRow("same zera numeru") << "D" + QString(n, QLatin1Char('0'));
    QTest::newRow("same odstępy") << QString(n, QLatin1Char(' '));
    QTest::newRow("nawiasy naprzemienne") << QString("(1)+").repeated(n) + "1";
    QTest::newRow("głęboko i długo") << QString(n, QLatin1Char('(')) + QString(n, QLatin1Char(')'));
    QTest::newRow("zamknięcia") << QString(n, QLatin1Char(')'));
    QTest::newRow("mieszane znaki") << QString("-+").repeated(n) + "2";
}

void TestOdpornoscWzoru::dlugieWzory()
{
    QFETCH(QString, wzor);
    QCOMPARE(Sprawdz(wzor), QString());
    QCOMPARE(PrzenumerujWzor(wzor, 100, 0, 0).size() <= wzor.size(), true);
}
