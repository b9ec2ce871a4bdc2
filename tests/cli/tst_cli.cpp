#include "cli/PolecenieDane.h"
#include "common/Pamiec.h"
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// A result file as the measuring side writes it; rows "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Ocena".
QByteArray Wynik(const QString &Data, const QStringList &Wiersze)
{
    QString t = "Detal;Wałek\r\nNazwa;\r\nRysunek;Wałek.pdf\r\nData;" + Data
        + "\r\nWynik;OK\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n";
    for (const QString &w : Wiersze) {
        const QStringList p = w.split(';');
        t += p[0] + ";pomiar;" + p[1] + ";" + p[2] + ";" + p[3] + ";" + p[4] + ";0,00;" + p[5] + ";"
            + (p[0] == "1" ? "Ø8 otwór" : "długość") + ";—\r\n";
    }
    return "\xEF\xBB\xBF" + t.toUtf8();
}

// Wałek.mervo and its Measurements folder. On 2026-03-02 six parts:
// D1 10,0 10,2 (skipped) 10,1 10,3 (unreadable), D2 20,00 … 20,05 rising;
// one part the evening before and one the morning after, with D1 = 99.
void ZrobCzesc(const QString &Folder)
{
    Pisz(Folder + "/Wałek.mervo", "[MAIN]\r\nRYSUNEK=Wałek.pdf\r\n");
    QDir().mkpath(Folder + "/Measurements");
    const QStringList d1 = {"10,0;OK", "10,2;OK", "0;POMINIĘTY", "10,1;OK", "10,3;NOK", "błąd;NOK"};
    for (int i = 0; i < 6; ++i) {
        const QStringList w = {"1;10;0,25;0,25;" + d1[i], QStringLiteral("2;20;0,1;0,1;20,0%1;OK").arg(i)};
        Pisz(Folder + QStringLiteral("/Measurements/Wałek_2026-03-02_08-0%1-00.csv").arg(i),
             Wynik(QStringLiteral("2026-03-02 08:0%1:00").arg(i), w));
    }
    Pisz(Folder + "/Measurements/Wałek_2026-03-01_23-59-59.csv",
         Wynik("2026-03-01 23:59:59", {"1;10;0,25;0,25;99;NOK"}));
    Pisz(Folder + "/Measurements/Wałek_2026-03-03_00-00-00.csv",
         Wynik("2026-03-03 00:00:00", {"1;10;0,25;0,25;99;NOK"}));
}
// The part "Wałek-7" with three stored results, the middle one NOK.
QString ProjektZWynikami(TSrodowiskoTestowe &s)
{
    const QString projekt = s.Plik("Parts/W7/Wałek-7.mervo", "[MAIN]\r\nRYSUNEK=W7.pdf\r\n");
    const char *wyniki[][3] = {{"2025-03-03 08:15:00", "OK", "12,05;0,05;OK"},
                               {"2025-03-04 14:07:09", "NOK", "12,25;0,25;NOK"},
                               {"2025-03-05 06:00:00", "OK", "11,95;-0,05;OK"}};
    for (const auto &w : wyniki) {
        const QDateTime czas = QDateTime::fromString(w[0], "yyyy-MM-dd HH:mm:ss");
        s.Plik("Parts/W7/Measurements/Wałek-7_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv",
               "\xEF\xBB\xBF"
                   + QString("Detal;Wałek-7\r\nNazwa;\r\nRysunek;W7.pdf\r\nData;%1\r\nWynik;%2\r\n\r\n"
                             "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
                             "1;pomiar;12,00;0,10;0,10;%3;czop;0,00\r\n")
                         .arg(w[0], w[1], w[2])
                         .toUtf8());
    }
    return projekt;
}
} // namespace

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
        QTest::newRow("promien 2768-m") << QStringList{T, "5", "2768-m", "--promien"} << 0
                                        << QString::fromUtf8("odchyłka dolna: -0,500 mm\nodchyłka górna: +0,500 mm\n") << "";
        QTest::newRow("promien 2768-c json") << QStringList{T, "--promien", "8", "2768-c", "--json"} << 0
                                             << "{\"nominal\": 8, \"code\": \"2768-c\", \"lower\": -2.000, \"upper\": "
                                                "2.000}\n"
                                             << "";
        QTest::newRow("promien z pasowaniem") << QStringList{T, "5", "H7", "--promien"} << 2 << ""
                                              << QString::fromUtf8("tylko klas tolerancji ogólnych");
        QTest::newRow("promien ponizej 0,5") << QStringList{T, "0,4", "2768-f", "--promien"} << 2 << ""
                                             << QString::fromUtf8("poniżej 0,5 mm");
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

    // Figures worked by hand over the six parts of one day.
    void statystykaJson()
    {
        QTemporaryDir tmp;
        ZrobCzesc(tmp.path());
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane({"statystyka", tmp.path() + "/Wałek.mervo", "--od", "2026-03-02", "--do", "2026-03-02",
                              "--json"},
                             o, e),
                 0);
        o.flush();
        e.flush();
        QCOMPARE(err, QString());
        QVERIFY2(out.startsWith(QStringLiteral("{\"part\": \"Wałek\", \"results\": 6, \"dimensions\": [{\"nr\": 1, "
                                               "\"description\": \"Ø8 otwór\", \"n\": 4, \"skipped\": 1, ")),
                 qPrintable(out));
        QJsonParseError blad;
        const QJsonObject j = QJsonDocument::fromJson(out.toUtf8(), &blad).object();
        QCOMPARE(blad.error, QJsonParseError::NoError);
        const QJsonArray wymiary = j["dimensions"].toArray();
        QCOMPARE(wymiary.size(), 2);
        const QStringList klucze = {"cp", "cpk", "description", "invalid", "max", "mean", "min", "n", "nr", "out_of_tolerance",
                                    "pp", "ppk", "s", "sigma_within", "skipped", "violations"};
        QCOMPARE(wymiary[0].toObject().keys(), klucze);
        auto blisko = [](const QJsonValue &v, double x) {
            return v.isDouble() && std::fabs(v.toDouble() - x) < 1e-9;
        };
        // D1: 10,0 10,2 10,1 10,3 → x̄ 10,15, s 0,1290994449, MR̄ 0,5/3, σw 0,1477541371;
        // 10,3 lies beyond 10,25; fewer than 25 values: no indices.
        const QJsonObject d1 = wymiary[0].toObject();
        QVERIFY(blisko(d1["mean"], 10.15));
        QVERIFY(blisko(d1["s"], 0.129099444874));
        QVERIFY(blisko(d1["sigma_within"], 0.5 / 3 / 1.128));
        QVERIFY(blisko(d1["min"], 10.0));
        QVERIFY(blisko(d1["max"], 10.3));
        QCOMPARE(d1["out_of_tolerance"].toInt(), 1);
        for (const char *k : {"cp", "cpk", "pp", "ppk"})
            QVERIFY2(d1[k].isNull(), k);
        QCOMPARE(d1["violations"].toArray().size(), 0);
        // D2: 20,00 … 20,05: x̄ 20,025, s = √(17,5·0,0001 / 5) = 0,0187082869,
        // σw = 0,01 / 1,128; five rises end at the sixth part, index 5.
        const QJsonObject d2 = wymiary[1].toObject();
        QCOMPARE(d2["nr"].toInt(), 2);
        QCOMPARE(d2["description"].toString(), QStringLiteral("długość"));
        QVERIFY(blisko(d2["mean"], 20.025));
        QVERIFY(blisko(d2["s"], 0.0187082869339));
        QVERIFY(blisko(d2["sigma_within"], 0.01 / 1.128));
        QCOMPARE(d2["skipped"].toInt(), 0);
        const QJsonArray n = d2["violations"].toArray();
        QCOMPARE(n.size(), 1);
        QCOMPARE(n[0].toObject()["rule"].toInt(), 5);
        QCOMPARE(n[0].toObject()["index"].toInt(), 5);
        QCOMPARE(n[0].toObject()["time"].toString(), QStringLiteral("2026-03-02 08:05:00"));
    }

    void statystykaArgumenty_data()
    {
        QTest::addColumn<QStringList>("argumenty"); // "@" stands for the project file
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("wyjscie"); // a fragment of standard output
        QTest::addColumn<QString>("blad");    // a fragment of standard error
        const QString S = QStringLiteral("statystyka");
        QTest::newRow("wszystkie") << QStringList{S, "@", "--json"} << 0 << "\"results\": 8" << "";
        QTest::newRow("od dnia") << QStringList{S, "@", "--od", "2026-03-03", "--json"} << 0 << "\"results\": 1" << "";
        QTest::newRow("do dnia") << QStringList{S, "--do", "2026-03-01", "@", "--json"} << 0 << "\"results\": 1"
                                 << "";
        QTest::newRow("tekst") << QStringList{S, "@", "--od", "2026-03-02", "--do", "2026-03-02"} << 0
                               << QString::fromUtf8("x̄ = 10,150   s = 0,1291") << "";
        QTest::newRow("tekst regula") << QStringList{S, "@", "--od", "2026-03-02", "--do", "2026-03-02"} << 0
                                      << QString::fromUtf8("2026-03-02 08:05:00  reguła 5") << "";
        QTest::newRow("bez projektu") << QStringList{S, "--json"} << 2 << "" << QString::fromUtf8("Użycie");
        QTest::newRow("zla data") << QStringList{S, "@", "--od", "2026-13-01"} << 2 << "" << "RRRR-MM-DD";
        QTest::newRow("brak daty") << QStringList{S, "@", "--do"} << 2 << "" << "RRRR-MM-DD";
        QTest::newRow("od po do") << QStringList{S, "@", "--od", "2026-03-03", "--do", "2026-03-02"} << 2 << ""
                                  << QString::fromUtf8("późniejsza");
        QTest::newRow("nieznana opcja") << QStringList{S, "@", "--csv"} << 2 << "" << "Nieznany argument";
        QTest::newRow("dwa projekty") << QStringList{S, "@", "@"} << 2 << "" << "Nieznany argument";
        QTest::newRow("brak pliku") << QStringList{S, "/nie/ma/Wałek.mervo"} << 3 << ""
                                    << QString::fromUtf8("Nie można odczytać pliku projektu");
    }
    void statystykaArgumenty()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(QString, wyjscie);
        QFETCH(QString, blad);
        QTemporaryDir tmp;
        ZrobCzesc(tmp.path());
        argumenty.replaceInStrings(QRegularExpression("^@$"), tmp.path() + "/Wałek.mervo");
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane(argumenty, o, e), kod);
        o.flush();
        e.flush();
        if (kod != 0)
            QCOMPARE(out, QString());
        QVERIFY2(out.contains(wyjscie), qPrintable(out));
        if (blad.isEmpty())
            QCOMPARE(err, QString());
        else
            QVERIFY2(err.contains(blad), qPrintable(err));
    }

    // A file in the folder that is no result: the figures of the others are
    // given, the file is named and the exit code says something was left out.
    void statystykaNieczytelny()
    {
        QTemporaryDir tmp;
        ZrobCzesc(tmp.path());
        Pisz(tmp.path() + "/Measurements/notatki.csv", "to nie jest wynik\r\n");
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane({"statystyka", tmp.path() + "/Wałek.mervo", "--json"}, o, e), 3);
        o.flush();
        e.flush();
        QVERIFY(out.contains("\"results\": 8"));
        QVERIFY2(err.contains("notatki.csv"), qPrintable(err));
    }

    void eksport_data()
    {
        QTest::addColumn<QStringList>("argumenty"); // "@P" the project, "@O" the output file
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("wyjscie");       // a fragment of standard output
        QTest::addColumn<QString>("blad");          // a fragment of standard error
        QTest::addColumn<QByteArray>("wPliku");     // a fragment of the file; empty: no file
        QTest::addColumn<int>("wartosci");          // values in the file
        const QString E = QStringLiteral("eksport");
        QTest::newRow("dfq domyślnie cp1250") << QStringList{E, "@P", "--format", "dfq", "-o", "@O"} << 0
                                              << "Wyeksportowano pomiarów: 3\nPlik: " << ""
                                              << QByteArray("K1001 Wa\xB3" "ek-7\r\n") << 3;
        QTest::newRow("csv z okresu") << QStringList{E, "@P", "--format", "csv", "--od", "2025-03-04", "--do",
                                                     "2025-03-04", "-o", "@O"}
                                      << 0 << "Wyeksportowano pomiarów: 1\n" << ""
                                      << QByteArray("2025-03-04;14:07:09;NOK;12,25\r\n") << 1;
        QTest::newRow("tylko NOK w UTF-8") << QStringList{E, "--tylko-nok", "--kodowanie", "utf8", "@P", "-o", "@O",
                                                          "--format", "dfq"}
                                           << 0 << "Wyeksportowano pomiarów: 1\n" << ""
                                           << QByteArray("K1001 Wałek-7\r\n") << 1;
        QTest::newRow("od z równością") << QStringList{E, "@P", "--format=csv", "--od=2025-03-05", "-o", "@O"} << 0
                                        << "Wyeksportowano pomiarów: 1\n" << ""
                                        << QByteArray("2025-03-05;06:00:00;OK;11,95\r\n") << 1;
        QTest::newRow("nic w okresie") << QStringList{E, "@P", "--format", "csv", "--od", "2026-01-01", "-o", "@O"}
                                       << 1 << "" << "Brak pomiarów do eksportu" << QByteArray() << 0;
        QTest::newRow("bez formatu") << QStringList{E, "@P", "-o", "@O"} << 2 << ""
                                     << QString::fromUtf8("Użycie: mervo-dane eksport") << QByteArray() << 0;
        QTest::newRow("zły format") << QStringList{E, "@P", "--format", "xls", "-o", "@O"} << 2 << ""
                                    << QString::fromUtf8("Nieznany format „xls”") << QByteArray() << 0;
        QTest::newRow("zła data") << QStringList{E, "@P", "--format", "dfq", "--od", "2025-02-30", "-o", "@O"} << 2
                                  << "" << QString::fromUtf8("Data --od „2025-02-30” jest nieprawidłowa")
                                  << QByteArray() << 0;
        QTest::newRow("od po do") << QStringList{E, "@P", "--format", "dfq", "--od", "2025-03-05", "--do",
                                                 "2025-03-04", "-o", "@O"}
                                  << 2 << "" << QString::fromUtf8("późniejsza") << QByteArray() << 0;
        QTest::newRow("złe kodowanie") << QStringList{E, "@P", "--format", "dfq", "--kodowanie", "latin2", "-o", "@O"}
                                       << 2 << "" << "Nieznane kodowanie" << QByteArray() << 0;
        QTest::newRow("nieznana opcja") << QStringList{E, "@P", "--format", "dfq", "-o", "@O", "--szybko"} << 2 << ""
                                        << "Nieznana opcja" << QByteArray() << 0;
        QTest::newRow("dwa projekty") << QStringList{E, "@P", "@P", "--format", "dfq", "-o", "@O"} << 2 << ""
                                      << "nadmiarowy argument" << QByteArray() << 0;
        QTest::newRow("brak wartości") << QStringList{E, "@P", "--format", "dfq", "-o"} << 2 << ""
                                       << QString::fromUtf8("Brak wartości po -o") << QByteArray() << 0;
        QTest::newRow("samo polecenie") << QStringList{E} << 2 << "" << QString::fromUtf8("Użycie: mervo-dane eksport")
                                        << QByteArray() << 0;
        QTest::newRow("brak projektu") << QStringList{E, "@P.x", "--format", "dfq", "-o", "@O"} << 3 << ""
                                       << QString::fromUtf8("Nie można odczytać pliku projektu") << QByteArray() << 0;
        QTest::newRow("folder zamiast projektu") << QStringList{E, "@D", "--format", "dfq", "-o", "@O"} << 3 << ""
                                                 << QString::fromUtf8("Nie można odczytać pliku projektu")
                                                 << QByteArray() << 0;
        QTest::newRow("nie da się zapisać") << QStringList{E, "@P", "--format", "dfq", "-o", "@P/x.dfq"} << 3 << ""
                                            << QString::fromUtf8("Nie udało się zapisać pliku eksportu") << QByteArray()
                                            << 0;
    }
    void eksport()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(int, kod);
        QFETCH(QString, wyjscie);
        QFETCH(QString, blad);
        QFETCH(QByteArray, wPliku);
        QFETCH(int, wartosci);
        TSrodowiskoTestowe s;
        // Numbers of the table follow the system's separator: a Polish one here.
        const QLocale stara;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        const auto przywroc = qScopeGuard([&] { QLocale::setDefault(stara); });
        const QString projekt = ProjektZWynikami(s);
        const QString plik = s.Program() + "wy/eksport";
        for (QString &a : argumenty) {
            a.replace("@P", projekt);
            a.replace("@O", plik);
            a.replace("@D", s.Program() + "Parts/W7");
        }
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(UruchomDane(argumenty, o, e), kod);
        o.flush();
        e.flush();
        QVERIFY2(out.contains(wyjscie), qPrintable(out));
        if (blad.isEmpty())
            QCOMPARE(err, QString());
        else
            QVERIFY2(err.contains(blad), qPrintable(err));
        if (kod == 2)
            QVERIFY2(err.contains(QString::fromUtf8("Użycie: mervo-dane eksport")), qPrintable(err));
        QCOMPARE(QFileInfo::exists(plik), !wPliku.isEmpty());
        if (wPliku.isEmpty())
            return;
        QVERIFY(out.contains("Plik: " + plik + "\n"));
        const QByteArray b = CzytajBajty(plik);
        QVERIFY2(b.contains(wPliku), b.constData());
        const bool dfq = argumenty.contains("dfq");
        QCOMPARE(dfq ? int(b.count("K0001/1 ")) : int(b.count('\n')) - 4, wartosci);
    }

    // A result file cut inside its last row and one whose D1 holds 1e307:
    // the cut one is named as damaged and left out, the huge value set aside
    // as invalid and named; the figures and the file come from the rest.
    void urwaneINiepoprawne_data()
    {
        QTest::addColumn<QStringList>("argumenty"); // "@" the project, "@O" the output file
        QTest::addColumn<QString>("wyjscie");
        const QString E = QStringLiteral("eksport");
        QTest::newRow("statystyka") << QStringList{"statystyka", "@", "--json"} << "\"results\": 9";
        QTest::newRow("statystyka tekst") << QStringList{"statystyka", "@"}
                                          << QString::fromUtf8("niepoprawne (nie liczby albo ponad 1 000 000 mm), pominięte: 1");
        QTest::newRow("eksport dfq") << QStringList{E, "@", "--format", "dfq", "-o", "@O"}
                                     << QString::fromUtf8("Wyeksportowano pomiarów: 9\nPlik: ");
        QTest::newRow("eksport csv") << QStringList{E, "@", "--format", "csv", "-o", "@O"}
                                     << QString::fromUtf8("Urwanych (niekompletnych) wśród nich: 1.");
    }
    void urwaneINiepoprawne()
    {
        QFETCH(QStringList, argumenty);
        QFETCH(QString, wyjscie);
        QTemporaryDir tmp;
        ZrobCzesc(tmp.path());
        const QString m = tmp.path() + "/Measurements/";
        const QByteArray caly = Wynik("2026-03-02 09:00:00", {"1;10;0,25;0,25;10,1;OK", "2;20;0,1;0,1;20,01;OK"});
        Pisz(m + "Wałek_2026-03-02_09-00-00.csv", caly.left(caly.size() - 3));
        Pisz(m + "Wałek_2026-03-02_09-01-00.csv",
             Wynik("2026-03-02 09:01:00", {"1;10;0,25;0,25;1e307;NOK", "2;20;0,1;0,1;20,02;OK"}));
        argumenty.replaceInStrings(QRegularExpression("^@$"), tmp.path() + "/Wałek.mervo");
        argumenty.replaceInStrings(QRegularExpression("^@O$"), tmp.path() + "/wy.txt");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int kod = UruchomDane(argumenty, o, e);
        o.flush();
        e.flush();
        QVERIFY2(out.contains(wyjscie), qPrintable(out));
        if (argumenty[0] == "statystyka") {
            QCOMPARE(kod, 3);
            QVERIFY2(err.contains(QString::fromUtf8("Plik wyniku jest urwany (niekompletny), pominięty: ") + m
                                  + "Wałek_2026-03-02_09-00-00.csv\n"),
                     qPrintable(err));
            QVERIFY2(err.contains(QString::fromUtf8("Niepoprawna wartość D1 pominięta: ") + m
                                  + "Wałek_2026-03-02_09-01-00.csv\n"),
                     qPrintable(err));
            if (argumenty.contains("--json")) {
                const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
                const QJsonObject d1 = j["dimensions"].toArray()[0].toObject();
                QCOMPARE(d1["invalid"].toInt(), 1);
                QCOMPARE(d1["n"].toInt(), 6); // 99, 10,0 10,2 10,1 10,3, 99
                QCOMPARE(d1["max"].toDouble(), 99.0);
            }
        } else {
            QCOMPARE(kod, 0);
            QVERIFY2(out.contains(QString::fromUtf8("Pominięto nieczytelne pliki wyników: 1.")), qPrintable(out));
            QVERIFY2(out.contains(QString::fromUtf8("Pominięto niepoprawne wartości (nie liczby albo ponad 1 000 000 mm): 1.")),
                     qPrintable(out));
            const QByteArray b = CzytajBajty(tmp.path() + "/wy.txt").toLower();
            QVERIFY(!b.contains("inf") && !b.contains("nan") && !b.contains("e+"));
        }
    }

    // Huge header values (1,6 GB of 8 MB "Detal" lines in the field) and
    // many results: the tools hold one result's text at a time and per
    // dimension a few numbers, so the peak stays far below what the files
    // would take as whole results.
    void pamiec_data()
    {
        QTest::addColumn<QString>("polecenie");
        QTest::addColumn<int>("wynikow");
        QTest::addColumn<int>("naglowekKB");
        QTest::addColumn<int>("wymiarow");
        QTest::addColumn<int>("najwiecejMB"); // of peak growth
        QTest::newRow("statystyka, wielkie nagłówki") << "statystyka" << 48 << 2048 << 2 << 60;
        QTest::newRow("eksport, wielkie nagłówki") << "eksport" << 48 << 2048 << 2 << 60;
        QTest::newRow("statystyka, wiele wyników") << "statystyka" << 12000 << 0 << 40 << 25;
        QTest::newRow("eksport, wiele wyników") << "eksport" << 12000 << 0 << 40 << 25;
    }
    void pamiec()
    {
        QFETCH(QString, polecenie);
        QFETCH(int, wynikow);
        QFETCH(int, naglowekKB);
        QFETCH(int, wymiarow);
        QFETCH(int, najwiecejMB);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer's allocator keeps freed blocks a while, per
        // thread too: under a loaded run the peak grows well past the
        // program's own, while holding whole results would still break it.
        najwiecejMB = najwiecejMB * 5 / 2;
#endif
        if (Pamiec("VmHWM:") < 0 || !ZerujSzczyt())
            QSKIP("the system tells no peak memory");
        QTemporaryDir tmp;
        Pisz(tmp.path() + "/Wałek.mervo", "[MAIN]\r\nRYSUNEK=Wałek.pdf\r\n");
        QDir().mkpath(tmp.path() + "/Measurements");
        const QByteArray detal(naglowekKB * 1024, 'x');
        for (int i = 0; i < wynikow; ++i) {
            const QDateTime czas = QDateTime(QDate(2026, 3, 2), QTime(0, 0)).addSecs(7 * i);
            QByteArray t = "\xEF\xBB\xBF" "Detal;Wa\xC5\x82" "ek" + detal + "\r\nNazwa;" + detal + "\r\nRysunek;W.pdf\r\nData;"
                + czas.toString("yyyy-MM-dd HH:mm:ss").toLatin1()
                + "\r\nWynik;OK\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n";
            for (int nr = 1; nr <= wymiarow; ++nr)
                t += QString("%1;pomiar;%2,00;0,10;0,10;%2,0%3;0,0%3;OK;Ø%1 otwór;0,00\r\n")
                         .arg(nr)
                         .arg(10 + nr)
                         .arg(i * 7 % 10) // no run of rises: the output stays short
                         .toUtf8();
            Pisz(tmp.path() + "/Measurements/Wałek_" + czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv", t);
        }
        QStringList argumenty = {polecenie, tmp.path() + "/Wałek.mervo"};
        if (polecenie == "eksport")
            argumenty << "--format" << "dfq" << "-o" << tmp.path() + "/W.dfq";
        else
            argumenty << "--json";
        QString out, err;
        QTextStream o(&out), e(&err);
        // Once before: what a first run sets up for good (threads, the time
        // zone) is no growth with the input.
        QCOMPARE(UruchomDane(argumenty, o, e), 0);
        o.flush();
        out.clear();
#ifdef __GLIBC__
        malloc_trim(0); // what earlier tests freed must not count as room
#endif
        QVERIFY(ZerujSzczyt());
        const qint64 przed = Pamiec("VmRSS:");
        QCOMPARE(UruchomDane(argumenty, o, e), 0);
        const qint64 wzrost = (Pamiec("VmHWM:") - przed) / 1024;
        o.flush();
        QVERIFY2(wzrost <= najwiecejMB, qPrintable(QString("szczyt +%1 MB").arg(wzrost)));
        QVERIFY2(out.contains(polecenie == "eksport" ? QString("Wyeksportowano pomiarów: %1").arg(wynikow)
                                                     : QString("\"results\": %1").arg(wynikow)),
                 qPrintable(out.left(300)));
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

        TSrodowiskoTestowe s;
        const QString dfq = s.Program() + "e.dfq";
        p.start(exe, {QStringLiteral("eksport"), ProjektZWynikami(s), QStringLiteral("--format"), QStringLiteral("dfq"),
                      QStringLiteral("-o"), dfq});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(CzytajBajty(dfq).startsWith("K0100 1\r\nK1001 Wa\xB3" "ek-7\r\n"));
        p.start(exe, {QStringLiteral("eksport"), s.Program() + "brak.mervo", QStringLiteral("--format"),
                      QStringLiteral("csv"), QStringLiteral("-o"), dfq});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 3);
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
