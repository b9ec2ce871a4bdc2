// Lines from an instrument on a serial port: framing however the bytes are
// cut into writes, and cleaning a line down to its number.
#include "instruments/LiniaSuwmiarki.h"

#include <QtTest>

using TZapisy = QList<QByteArray>;

class TestLiniiSuwmiarki : public QObject {
    Q_OBJECT

    // The lines as one text: "|" between them, "+" after a line cut short.
    static QString Opis(const QList<TLiniaPortu> &linie)
    {
        QStringList t;
        for (const TLiniaPortu &l : linie)
            t << QString::fromLatin1(l.Tekst) + (l.ZaDluga ? QStringLiteral("+") : QString());
        return t.join(QLatin1Char('|'));
    }

private slots:
    void ramki_data()
    {
        QTest::addColumn<TZapisy>("zapisy");
        QTest::addColumn<int>("nowePolaczenie"); // Wyczysc after this write; -1 never
        QTest::addColumn<QString>("linie");
        const QByteArray dlugi(10240, '7');
        const QString poczatek = QString(MAX_DLUGOSC_LINII, QLatin1Char('7')) + QStringLiteral("+");
        QTest::newRow("LF") << TZapisy{"12.34\n"} << -1 << "12.34";
        QTest::newRow("CR") << TZapisy{"12.34\r"} << -1 << "12.34";
        QTest::newRow("CR LF bez pustej linii") << TZapisy{"12.34\r\n"} << -1 << "12.34";
        QTest::newRow("CR i LF w osobnych zapisach") << TZapisy{"12.34\r", "\n5.5\r\n"} << -1 << "12.34|5.5";
        QTest::newRow("LF CR to dwa końce") << TZapisy{"1\n\r2\n"} << -1 << "1|2";
        QTest::newRow("dwa odczyty w jednym zapisie") << TZapisy{"1.1\r\n2.2\r\n"} << -1 << "1.1|2.2";
        QTest::newRow("odczyt w dwóch zapisach") << TZapisy{"+01", "2.34 mm\r\n"} << -1 << "+012.34 mm";
        QTest::newRow("bez końca linii") << TZapisy{"12.34"} << -1 << "";
        QTest::newRow("puste i same odstępy") << TZapisy{"\r\n\r\n\n \t\r\x02\x03\n 7 \r\n"} << -1 << " 7 ";
        QTest::newRow("10 kB w jednej linii, potem odczyt")
            << TZapisy{dlugi + "\r\n3.3\r\n"} << -1 << poczatek + "|3.3";
        QTest::newRow("długa linia w wielu zapisach")
            << TZapisy{dlugi, dlugi, "\n1\n"} << -1 << poczatek + "|1";
        QTest::newRow("długa linia, CR i LF w osobnych zapisach")
            << TZapisy{dlugi + "\r", "\n1\n"} << -1 << poczatek + "|1";
        QTest::newRow("linia dokładnie na granicy")
            << TZapisy{QByteArray(MAX_DLUGOSC_LINII, '5') + "\n"} << -1 << QString(MAX_DLUGOSC_LINII, '5');
        QTest::newRow("urwana linia nie łączy się z następnym połączeniem")
            << TZapisy{"12", "34\n"} << 0 << "34";
        QTest::newRow("CR przed odłączeniem, LF po podłączeniu") << TZapisy{"1\r", "\n2\n"} << 0 << "1|2";
    }
    void ramki()
    {
        QFETCH(TZapisy, zapisy);
        QFETCH(int, nowePolaczenie);
        QFETCH(QString, linie);
        TDzielnikLinii d;
        QList<TLiniaPortu> wynik;
        for (int i = 0; i < zapisy.size(); ++i) {
            wynik += d.Dodaj(zapisy[i]);
            if (i == nowePolaczenie)
                d.Wyczysc();
        }
        QCOMPARE(Opis(wynik), linie);
    }

    void czyszczenie_data()
    {
        QTest::addColumn<QByteArray>("linia");
        QTest::addColumn<bool>("zaDluga");
        QTest::addColumn<QString>("wartosc"); // empty: not a number
        QTest::newRow("zwykła") << QByteArray("12.34") << false << "12.34";
        QTest::newRow("przecinek") << QByteArray("12,34") << false << "12,34";
        QTest::newRow("plus i zera wiodące") << QByteArray("+012.34") << false << "12.34";
        QTest::newRow("odstępy i mm") << QByteArray("  +12.34 mm") << false << "12.34";
        QTest::newRow("plus odstęp i MM") << QByteArray("+ 12.340MM") << false << "12.340";
        QTest::newRow("tabulator") << QByteArray("\t12.5\t") << false << "12.5";
        QTest::newRow("minus") << QByteArray("-0.50") << false << "-0.50";
        QTest::newRow("minus i zera") << QByteArray("-000.5") << false << "-0.5";
        QTest::newRow("kanał literą") << QByteArray("A:+012.34") << false << "12.34";
        QTest::newRow("kanał cyframi") << QByteArray("01:12.34") << false << "12.34";
        QTest::newRow("kanał, odstępy, jednostka") << QByteArray("CH1: -3,5 mm") << false << "-3,5";
        QTest::newRow("STX i ETX") << QByteArray("\x02" "12.34\x03") << false << "12.34";
        QTest::newRow("zero") << QByteArray("0") << false << "0";
        QTest::newRow("zero z miejscami") << QByteArray("+000.00") << false << "0.00";
        QTest::newRow("bez części całkowitej") << QByteArray(".5") << false << "0.5";
        QTest::newRow("separator na końcu") << QByteArray("12.") << false << "12";
        QTest::newRow("błąd przyrządu") << QByteArray("ERR") << false << "";
        QTest::newRow("poza zakresem") << QByteArray("--.--") << false << "";
        QTest::newRow("dwa separatory") << QByteArray("12.34.56") << false << "";
        QTest::newRow("przecinek i kropka") << QByteArray("1,234.5") << false << "";
        QTest::newRow("plus i minus") << QByteArray("+-1") << false << "";
        QTest::newRow("litera w środku") << QByteArray("12a34") << false << "";
        QTest::newRow("dwa kanały") << QByteArray("A:B:12") << false << "";
        QTest::newRow("dwukropek bez kanału") << QByteArray(":12") << false << "";
        QTest::newRow("sam minus") << QByteArray("-") << false << "";
        QTest::newRow("sam separator") << QByteArray(",") << false << "";
        QTest::newRow("sama jednostka") << QByteArray("mm") << false << "";
        QTest::newRow("znak sterujący w środku") << QByteArray("12\x01" "34") << false << "";
        QTest::newRow("bajty spoza ASCII") << QByteArray("12\xb0" "34") << false << "";
        QTest::newRow("ucięta za długa linia") << QByteArray("1234") << true << "";
    }
    void czyszczenie()
    {
        QFETCH(QByteArray, linia);
        QFETCH(bool, zaDluga);
        QFETCH(QString, wartosc);
        const TOdczytLinii o = OczyscLinie({linia, zaDluga});
        QCOMPARE(o.Liczba, !wartosc.isEmpty());
        QCOMPARE(o.Wartosc, wartosc);
    }

    // What a message shows of a line: printable and short.
    void pokaz_data()
    {
        QTest::addColumn<QByteArray>("linia");
        QTest::addColumn<bool>("zaDluga");
        QTest::addColumn<QString>("pokaz");
        QTest::newRow("znaki sterujące") << QByteArray("\x02" "ERR\x07 ") << false << "ERR";
        QTest::newRow("długa") << QByteArray("abcdefghij klmnopqrst uvwxyz") << false << "abcdefghij klmnopqrst uv…";
        QTest::newRow("ucięta") << QByteArray("7777") << true << "7777…";
    }
    void pokaz()
    {
        QFETCH(QByteArray, linia);
        QFETCH(bool, zaDluga);
        QFETCH(QString, pokaz);
        QCOMPARE(OczyscLinie({linia, zaDluga}).Pokaz, pokaz);
    }

    void format_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("poprawny");
        QTest::addColumn<int>("bity");
        QTest::addColumn<QString>("parzystosc");
        QTest::addColumn<int>("stop10");
        QTest::newRow("8N1") << "8N1" << true << 8 << "N" << 10;
        QTest::newRow("7E1") << "7E1" << true << 7 << "E" << 10;
        QTest::newRow("małe litery, 2 bity stopu") << "8o2" << true << 8 << "O" << 20;
        QTest::newRow("1,5 bitu stopu") << " 5M1,5 " << true << 5 << "M" << 15;
        QTest::newRow("1.5 bitu stopu") << "6S1.5" << true << 6 << "S" << 15;
        QTest::newRow("9 bitów") << "9N1" << false << 8 << "N" << 10;
        QTest::newRow("nieznana parzystość") << "8X1" << false << 8 << "N" << 10;
        QTest::newRow("3 bity stopu") << "8N3" << false << 8 << "N" << 10;
        QTest::newRow("bez bitów stopu") << "8N" << false << 8 << "N" << 10;
        QTest::newRow("pusty") << "" << false << 8 << "N" << 10;
    }
    void format()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, poprawny);
        QFETCH(int, bity);
        QFETCH(QString, parzystosc);
        QFETCH(int, stop10);
        TFormatPortu f;
        QCOMPARE(CzytajFormatPortu(tekst, f), poprawny);
        QCOMPARE(f.BityDanych, bity);
        QCOMPARE(QString(QLatin1Char(f.Parzystosc)), parzystosc);
        QCOMPARE(f.BityStopu10, stop10);
    }

    void zapytanie_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QByteArray>("bajty");
        QTest::newRow("pusty") << "" << QByteArray();
        QTest::newRow("znak zapytania") << "?" << QByteArray("?");
        QTest::newRow("CR") << "\\r" << QByteArray("\r");
        QTest::newRow("z CR LF") << "?\\r\\n" << QByteArray("?\r\n");
        QTest::newRow("tabulator") << "\\t" << QByteArray("\t");
        QTest::newRow("bajt szesnastkowo") << "\\x1bP" << QByteArray("\x1bP");
        QTest::newRow("ukośnik") << "\\\\r" << QByteArray("\\r");
        QTest::newRow("nieznana sekwencja zostaje") << "\\q" << QByteArray("\\q");
        QTest::newRow("niepełny bajt zostaje") << "\\x4" << QByteArray("\\x4");
        QTest::newRow("ukośnik na końcu") << "A\\" << QByteArray("A\\");
    }
    void zapytanie()
    {
        QFETCH(QString, tekst);
        QFETCH(QByteArray, bajty);
        QCOMPARE(BajtyZapytania(tekst), bajty);
    }
};

QObject *NowyTestLiniiSuwmiarki()
{
    return new TestLiniiSuwmiarki;
}

#include "tst_linia.moc"
