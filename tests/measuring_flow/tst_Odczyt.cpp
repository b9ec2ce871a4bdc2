// The window-free parts of measuring: the skip rule, the walk between boxes,
// the panel's texts and counts, and where boxes and markers stand.
#include "measuring/KolumnyTabeli.h"
#include "measuring/Odczyt.h"
#include "measuring/SkokDoWymiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/GeometriaZnacznika.h"
#include "view/Znacznik.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestOdczytu : public QObject {
    Q_OBJECT

    // D1..D5 with D3 computed.
    static TDokument Piec()
    {
        TDokument d;
        d.pozycja_max = 5;
        d.nazwa_rysunku = QStringLiteral("r.jpg");
        d.Obliczany[3] = true;
        return d;
    }

private slots:
    void regulaPominiecia_data()
    {
        QTest::addColumn<double>("odczyt");
        QTest::addColumn<bool>("pomijanie");
        QTest::addColumn<bool>("pominiety");
        QTest::newRow("0") << 0.0 << true << true;
        QTest::newRow("0,01") << 0.01 << true << true;
        QTest::newRow("0,02") << 0.02 << true << true;
        QTest::newRow("0,021") << 0.021 << true << false;
        QTest::newRow("-0,01") << -0.01 << true << false;
        QTest::newRow("0 bez pomijania") << 0.0 << false << false;
        QTest::newRow("0,02 bez pomijania") << 0.02 << false << false;
    }
    void regulaPominiecia()
    {
        QFETCH(double, odczyt);
        QFETCH(bool, pomijanie);
        QFETCH(bool, pominiety);
        QCOMPARE(OdczytPominiety(odczyt, pomijanie), pominiety);
    }

    // The rule judges the reading as stored, rounded to 0,001: 0,0204 is
    // stored as 0,02 and so skipped.
    void odczytZaokraglonyPrzedRegulaPominiecia_data()
    {
        QTest::addColumn<double>("wpisany");
        QTest::addColumn<bool>("pomijanie");
        QTest::addColumn<double>("zapisany");
        QTest::addColumn<bool>("pominiety");
        QTest::newRow("0,0204") << 0.0204 << true << 0.02 << true;
        QTest::newRow("0,0196") << 0.0196 << true << 0.02 << true;
        QTest::newRow("-0,0004") << -0.0004 << true << 0.0 << true;
        QTest::newRow("0,0206") << 0.0206 << true << 0.021 << false;
        QTest::newRow("0,0204 bez pomijania") << 0.0204 << false << 0.02 << false;
    }
    void odczytZaokraglonyPrzedRegulaPominiecia()
    {
        QFETCH(double, wpisany);
        QFETCH(bool, pomijanie);
        QFETCH(double, zapisany);
        QFETCH(bool, pominiety);
        TDokument d = Piec();
        const TPlikIni projekt(QStringLiteral("p.mervo"),
                               "[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=0\r\nTOL_MINUS=0\r\nTOL_PLUS=0,1\r\n");
        QCOMPARE(PrzyjmijOdczyt(d, 1, wpisany, CzytajTolerancjeWymiaru(projekt, 1), pomijanie, false), pominiety);
        QCOMPARE(d.wymiar[1], zapisany);
        QCOMPARE(d.odczyt, zapisany);
        QVERIFY(d.Zmierzony[1]);
        QCOMPARE(d.Pominiety[1], pominiety);
        QCOMPARE(d.kolor, pominiety ? KOLOR_WYNIKU_POMINIETY : KOLOR_WYNIKU_OK);
    }

    // A file that does not hold the dimension (gone, unreadable, empty)
    // gives what was last read of that project, never zeros; nothing read
    // before gives nothing.
    void wymiarDoOcenyOstatnioOdczytany()
    {
        ZapomnijWymiary();
        const QString plik = QStringLiteral("/udzial/W/W.mervo");
        const TPlikIni pelny(plik, "[MAIN]\r\nTOLERANCJE_OGOLNE=m\r\n\r\n[1]\r\nNOMINAL=10,05\r\nTOL_MINUS=0,02\r\n"
                                   "TOL_PLUS=0,03\r\nOPIS=czop\r\n\r\n[2]\r\nNOMINAL=33\r\n");
        const TPlikIni pusty(plik, QByteArray());
        const TPlikIni inny(QStringLiteral("/udzial/X/X.mervo"), QByteArray());
        TWymiarZPliku w;
        QVERIFY(!WymiarDoOceny(pusty, 1, w));

        ZapamietajWymiary(pelny, 2);
        QVERIFY(WymiarDoOceny(pusty, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, 10.05);
        QCOMPARE(w.Tolerancja.TolMinus, 0.02);
        QCOMPARE(w.Tolerancja.TolPlus, 0.03);
        QCOMPARE(w.Opis, QStringLiteral("czop"));
        QVERIFY(WymiarDoOceny(pusty, 2, w)); // the general class as it was
        QCOMPARE(w.Tolerancja.Zrodlo, TZrodloTolerancji::KlasaOgolna);
        QCOMPARE(w.Tolerancja.TolPlus, 0.3);
        QVERIFY(!WymiarDoOceny(pusty, 3, w));
        QVERIFY(!WymiarDoOceny(inny, 1, w));

        // Each successful read is what counts next.
        const TPlikIni zmieniony(plik, "[1]\r\nNOMINAL=12\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,2\r\n");
        QVERIFY(WymiarDoOceny(zmieniony, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, 12.0);
        QVERIFY(w.Opis.isEmpty());
        QVERIFY(WymiarDoOceny(pusty, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, 12.0);
        QCOMPARE(w.Tolerancja.TolPlus, 0.2);
        // Opening again forgets dimensions the project no longer has.
        ZapamietajWymiary(zmieniony, 1);
        QVERIFY(!WymiarDoOceny(pusty, 2, w));
        ZapomnijWymiary();
        QVERIFY(!WymiarDoOceny(pusty, 1, w));
    }

    // A dimension read once is read again after any change of its project
    // in memory, whatever made it; until then the same values come back.
    void wymiarDoOcenyPoZmianie_data()
    {
        QTest::addColumn<QString>("zmiana");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<double>("tolPlus");
        QTest::newRow("nominał") << "nominal" << 11.0 << 0.03;
        QTest::newRow("usunięta tolerancja: klasa ogólna") << "tolplus" << 10.05 << 0.2;
        QTest::newRow("klasa ogólna projektu") << "klasa" << 10.05 << 0.03;
        QTest::newRow("usunięta sekcja: ostatnio odczytany") << "sekcja" << 10.05 << 0.03;
        QTest::newRow("zapis scalony z innym stanowiskiem") << "stanowisko" << 14.0 << 0.03;
    }
    void wymiarDoOcenyPoZmianie()
    {
        QFETCH(QString, zmiana);
        QFETCH(double, nominal);
        QFETCH(double, tolPlus);
        ZapomnijWymiary();
        QTemporaryDir katalog;
        const QString plik = katalog.filePath(QStringLiteral("W.mervo"));
        {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MAIN]\r\nTOLERANCJE_OGOLNE=m\r\n\r\n[1]\r\nNOMINAL=10,05\r\nTOL_MINUS=0,02\r\n"
                    "TOL_PLUS=0,03\r\n");
        }
        TPlikIni ini(plik);
        TWymiarZPliku w;
        QVERIFY(WymiarDoOceny(ini, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, 10.05);
        const quint64 stempel = ini.Stempel();
        if (zmiana == QLatin1String("nominal")) {
            ini.PiszTekst(QStringLiteral("1"), QStringLiteral("NOMINAL"), QStringLiteral("11"));
        } else if (zmiana == QLatin1String("tolplus")) {
            ini.UsunKlucz(QStringLiteral("1"), QStringLiteral("TOL_PLUS"));
            ini.UsunKlucz(QStringLiteral("1"), QStringLiteral("TOL_MINUS"));
        } else if (zmiana == QLatin1String("klasa")) {
            ini.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("TOLERANCJE_OGOLNE"), QStringLiteral("f"));
        } else if (zmiana == QLatin1String("sekcja")) {
            ini.UsunSekcje(QStringLiteral("1"));
        } else {
            TPlikIni drugie(plik);
            drugie.PiszTekst(QStringLiteral("1"), QStringLiteral("NOMINAL"), QStringLiteral("14"));
            drugie.Zapisz();
            ini.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("NAZWA"), QStringLiteral("Wałek"));
            QVERIFY(WymiarDoOceny(ini, 1, w));
            QCOMPARE(w.Tolerancja.Nominal, 10.05); // not in this document yet
            ini.Zapisz();
        }
        QVERIFY(ini.Stempel() != stempel);
        QVERIFY(WymiarDoOceny(ini, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, nominal);
        QCOMPARE(w.Tolerancja.TolPlus, tolPlus);
        ini.FZmieniony = false;
        // Another document of the same file starts with a stamp of its own.
        QVERIFY(TPlikIni(plik, QByteArray()).Stempel() != ini.Stempel());
        ZapomnijWymiary();
    }

    void skokDoWymiaru_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("ile");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("blad");
        QTest::newRow("numer") << "7" << 999 << 7 << "";
        QTest::newRow("D i odstępy") << " D 120 " << 999 << 120 << "";
        QTest::newRow("zera wiodące") << "d0999" << 999 << 999 << "";
        QTest::newRow("za ostatnim") << "16" << 15 << 0 << "nie ma wymiaru D16 – ostatni to D15";
        QTest::newRow("bardzo długi") << "123456" << 999 << 0 << "nie ma wymiaru D123456 – ostatni to D999";
        QTest::newRow("zero") << "000" << 15 << 0 << "nie ma wymiaru D0 – ostatni to D15";
        QTest::newRow("bez wymiarów") << "1" << 0 << 0 << "projekt nie ma wymiarów";
        QTest::newRow("odczyt") << "12,35" << 15 << 0 << "wpisz numer wymiaru, np. 12";
        QTest::newRow("samo D") << "D" << 15 << 0 << "wpisz numer wymiaru, np. 12";
        QTest::newRow("minus") << "-3" << 15 << 0 << "wpisz numer wymiaru, np. 12";
        QTest::newRow("pusty") << "  " << 15 << 0 << "";
    }
    void skokDoWymiaru()
    {
        QFETCH(QString, tekst);
        QFETCH(int, ile);
        QFETCH(int, nr);
        QFETCH(QString, blad);
        TDokument d;
        d.pozycja_max = ile;
        const TSkok s = SkokDoWymiaru(tekst, d);
        QCOMPARE(s.Nr, nr);
        QCOMPARE(s.Blad, blad);
    }

    // What a typed key puts into a measurement box: a caliper's blanks and
    // leading "+" go, everything else that is no part of a number stays, so
    // that Enter warns of it.
    void znakPolaPomiaru_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("zaznaczenie"); // from 0, -1 for none
        QTest::addColumn<int>("kursor");
        QTest::addColumn<QString>("klawisz");
        QTest::addColumn<QString>("znak"); // empty: nothing inserted
        QTest::newRow("cyfra") << "12" << -1 << 2 << "5" << "5";
        QTest::newRow("kropka jako przecinek") << "12" << -1 << 2 << "." << ",";
        QTest::newRow("minus na początku") << "0,00" << 4 << 0 << "-" << "-";
        QTest::newRow("spacja") << "12" << -1 << 2 << " " << "";
        QTest::newRow("plus na początku") << "0,00" << 4 << 4 << "+" << "";
        QTest::newRow("litera za zaznaczeniem") << "0,00" << 4 << 4 << "a" << "a";
        QTest::newRow("litera po liczbie") << "12,5" << -1 << 4 << "m" << "m";
        QTest::newRow("drugi separator") << "12," << -1 << 3 << "." << ",";
        QTest::newRow("drugi przecinek") << "12," << -1 << 3 << "," << ",";
        QTest::newRow("minus w środku") << "1" << -1 << 1 << "-" << "-";
        QTest::newRow("plus w środku") << "12" << -1 << 2 << "+" << "+";
    }
    void znakPolaPomiaru()
    {
        QFETCH(QString, tekst);
        QFETCH(int, zaznaczenie);
        QFETCH(int, kursor);
        QFETCH(QString, klawisz);
        QFETCH(QString, znak);
        const QChar z = ZnakPolaPomiaru(tekst, zaznaczenie < 0 ? -1 : 0, std::max(zaznaczenie, 0), kursor, klawisz[0]);
        QCOMPARE(z.isNull() ? QString() : QString(z), znak);
    }

    void komunikatNiepoprawnejWartosci()
    {
        QCOMPARE(TekstNiepoprawnejWartosci(QStringLiteral(" abc "), 7),
                 QStringLiteral("Wartość „abc” w polu 7 nie jest liczbą.\r\n\r\n"
                                "Wpisz liczbę, np. 12,35 (separator: przecinek lub kropka)."));
    }

    void sasiedniePolaNaKoncach_data()
    {
        QTest::addColumn<int>("biezace");
        QTest::addColumn<int>("kierunek");
        QTest::addColumn<int>("wynik");
        QTest::newRow("pierwsze wstecz") << 1 << -1 << 1;
        QTest::newRow("ostatnie naprzód") << 5 << 1 << 5;
        QTest::newRow("obliczane pominięte naprzód") << 2 << 1 << 4;
        QTest::newRow("obliczane pominięte wstecz") << 4 << -1 << 2;
        QTest::newRow("środek naprzód") << 1 << 1 << 2;
    }
    void sasiedniePolaNaKoncach()
    {
        QFETCH(int, biezace);
        QFETCH(int, kierunek);
        QFETCH(int, wynik);
        const TDokument d = Piec();
        QCOMPARE(SasiedniePole(d, biezace, kierunek, [](int) { return true; }), wynik);
    }

    void pierwszePoleMierzone()
    {
        TDokument d = Piec();
        d.Obliczany[1] = true;
        QCOMPARE(PierwszePole(d, [](int) { return true; }), 2);
        QCOMPARE(PierwszePole(d, [](int n) { return n > 2; }), 4);
        d.pozycja_max = 0;
        QCOMPARE(PierwszePole(d, [](int) { return true; }), 0);
    }

    void stopkaPaska_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<QList<int>>("zmierzone");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("początek") << 1 << QList<int>{} << QStringLiteral("następny: D2   ·   zostało 4 z 4");
        QTest::newRow("ostatni, inne otwarte") << 5 << QList<int>{1, 2} << QStringLiteral("ostatni wymiar   ·   zostało 2 z 4");
        QTest::newRow("przez obliczany") << 2 << QList<int>{1} << QStringLiteral("następny: D4   ·   zostało 3 z 4");
        QTest::newRow("wszystkie") << 5 << QList<int>{1, 2, 4, 5} << QStringLiteral("wszystkie wymiary zmierzone (4)");
    }
    void stopkaPaska()
    {
        QFETCH(int, nr);
        QFETCH(QList<int>, zmierzone);
        QFETCH(QString, tekst);
        TDokument d = Piec();
        for (int z : zmierzone)
            d.Zmierzony[z] = true;
        QCOMPARE(TekstStopki(PozostaleWymiary(d, nr, [](int) { return true; })), tekst);
    }

    void postepLiczyWiersze()
    {
        TDokument d = Piec();
        ZapomnijWierszeListy(d);
        auto ocen = [&](int nr, double v) {
            d.pozycja_pomiaru = nr;
            d.odczyt = v;
            d.Zmierzony[nr] = true;
            pomiar(d, 10, 0.1, 0.1, false);
        };
        ocen(1, 10);
        ocen(2, 11);
        ocen(3, 10); // computed: counted in OK, not in A / Z
        d.Zmierzony[4] = d.Pominiety[4] = true;
        d.pozycja_pomiaru = 4;
        TWynik w;
        w.Nr = 4;
        w.Pominiety = true;
        w.OK = true;
        DodajWierszListy(d, QStringLiteral("4"), KOLOR_WYNIKU_POMINIETY, w, false);
        const TPostep p = PostepPomiaru(d);
        QCOMPARE(p.Mierzone, 4);
        QCOMPARE(p.Zmierzone, 3);
        QCOMPARE(p.OK, 2);
        QCOMPARE(p.NOK, 1);
        QCOMPARE(p.Pominiete, 1);
    }

    void tekstStanu_data()
    {
        QTest::addColumn<int>("sytuacja");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("bez rysunku") << 0 << QStringLiteral("Otwórz projekt (Plik → Otwórz) albo wybierz go na ekranie startowym");
        QTest::newRow("linia") << 1 << QStringLiteral("Linia wymiarowa: przeciągnij na rysunku  ·  Esc – przerwij  ·  Ctrl+Z – cofnij");
        QTest::newRow("edycja D2") << 2 << QStringLiteral("Edycja D2: kliknij na rysunku, aby przenieść pole  ·  przeciągnij kwadrat z numerem");
        QTest::newRow("edycja") << 3 << QStringLiteral("Edycja: dodaj wymiar przyciskiem „+ Dodaj wymiar”");
        QTest::newRow("bez wymiarów") << 4 << QStringLiteral("Projekt nie ma wymiarów – przełącz na „Edycja” i dodaj wymiary");
        QTest::newRow("kompletny") << 5 << QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal");
        QTest::newRow("kompletny bez pliku") << 8 << QStringLiteral("Pomiar kompletny, ale niezapisany  ·  „Nowy pomiar” – ponów zapis");
        QTest::newRow("czekam") << 6 << QStringLiteral("Suwmiarka: czekam na odczyt pola D2");
        QTest::newRow("nic") << 7 << QStringLiteral("Kliknij pole wymiaru na rysunku, aby zacząć pomiar");
    }
    void tekstStanu()
    {
        QFETCH(int, sytuacja);
        QFETCH(QString, tekst);
        TDokument d = Piec();
        int nr = 2;
        bool linia = false;
        switch (sytuacja) {
        case 0: d.nazwa_rysunku.clear(); break;
        case 1: d.edycja = linia = true; break;
        case 2: d.edycja = true; break;
        case 3: d.edycja = true; nr = 0; break;
        case 4: d.pozycja_max = 0; break;
        case 5: // stored in its file
            for (int i : {1, 2, 4, 5})
                d.Zmierzony[i] = true;
            d.FPlikPomiaru = QStringLiteral("/tmp/Detal_2025-03-03_14-05-09.csv");
            break;
        case 8: // complete, but its folder could not be made
            for (int i : {1, 2, 4, 5})
                d.Zmierzony[i] = true;
            break;
        case 6: break;
        default: nr = 0;
        }
        QCOMPARE(TekstStanuPomiaru(d, linia, nr), tekst);
    }

    void szerokoscPola()
    {
        QCOMPARE(SzerokoscPolaDla(9), 50);
        QCOMPARE(SzerokoscPolaDla(12), 67);
        QCOMPARE(SzerokoscPolaDla(8), 44);
    }

    void ukladZnacznika_data()
    {
        QTest::addColumn<int>("rozmiar");
        QTest::addColumn<bool>("wciecie");
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("szerokosc");
        QTest::newRow("prostokąt D9") << 9 << false << 9 << 23;
        QTest::newRow("prostokąt D10") << 9 << false << 10 << 29;
        QTest::newRow("wcięcie D9") << 9 << true << 9 << 28;
        QTest::newRow("wcięcie D10") << 9 << true << 10 << 34;
        QTest::newRow("wcięcie D12 rozmiar 12") << 12 << true << 12 << 23 + 7 + 8;
        QTest::newRow("prostokąt D99") << 9 << false << 99 << 29;
        QTest::newRow("prostokąt D100") << 9 << false << 100 << 35;
        QTest::newRow("wcięcie D999") << 9 << true << 999 << 40;
        QTest::newRow("wcięcie D120 rozmiar 12") << 12 << true << 120 << 23 + 7 + 16;
    }
    void ukladZnacznika()
    {
        QFETCH(int, rozmiar);
        QFETCH(bool, wciecie);
        QFETCH(int, nr);
        QFETCH(int, szerokosc);
        const TUkladPola u = UkladPola(200, 100, SzerokoscPolaDla(rozmiar), 23, rozmiar, wciecie, nr);
        QCOMPARE(u.Pole, QRect(200 - SzerokoscPolaDla(rozmiar) / 2, 100 - 11, SzerokoscPolaDla(rozmiar), 23));
        QCOMPARE(u.Znacznik.width(), szerokosc);
        QCOMPARE(u.Znacznik.height(), 23);
        QCOMPARE(u.Znacznik.top(), u.Pole.top());
        QCOMPARE(u.Znacznik.right() + 1, u.Pole.left()); // touches the box
    }

    // The number stands in its marker with room on both sides, whatever
    // its digits, font size and style: boxes as the window makes them.
    void numerMiesciSieWZnaczniku_data()
    {
        QTest::addColumn<int>("rozmiar");
        QTest::addColumn<bool>("wciecie");
        for (int rozmiar : {8, 9, 12})
            for (bool wciecie : {false, true})
                QTest::addRow("rozmiar %d%s", rozmiar, wciecie ? ", wcięcie" : "") << rozmiar << wciecie;
    }
    void numerMiesciSieWZnaczniku()
    {
        QFETCH(int, rozmiar);
        QFETCH(bool, wciecie);
        const bool bylo = ZnacznikiZWcieciem, rozmiarByl = RozmiarCzcionkiPol;
        ZnacznikiZWcieciem = wciecie;
        RozmiarCzcionkiPol = rozmiar;
        QLineEdit pole;
        QFont f = pole.font();
        f.setPointSize(rozmiar);
        pole.setFont(f);
        const int H = pole.sizeHint().height();
        for (int nr : {7, 88, 999}) {
            TZnacznik z(nr);
            const TUkladPola u = UkladPola(300, 100, SzerokoscPolaDla(rozmiar), H, rozmiar, wciecie, nr);
            const int wolne = u.Znacznik.width() - std::min(z.Promien(), H / 2 - 1)
                - QFontMetrics(z.font()).horizontalAdvance(QString::number(nr));
            QVERIFY2(wolne >= 6, qPrintable(QStringLiteral("D%1: %2 px obok numeru").arg(nr).arg(wolne)));
        }
        ZnacznikiZWcieciem = bylo;
        RozmiarCzcionkiPol = rozmiarByl;
    }

    void ksztaltWciecia()
    {
        QCOMPARE(PromienWciecia(9, false), 0);
        QCOMPARE(PromienWciecia(5, true), 3);
        QCOMPARE(PromienWciecia(25, true), 9);
        const QPolygonF p = KsztaltZnacznika(30, 23, 10);
        QCOMPARE(p.size(), 21);
        QCOMPARE(p[4], QPointF(0, 11.5 + 10));
        QVERIFY(qAbs(p[12].x() - 10) < 1e-9 && qAbs(p[12].y() - 11.5) < 1e-9);
        QVERIFY(qAbs(p[20].x()) < 1e-9 && qAbs(p[20].y() - 1.5) < 1e-9);
    }

    void kolumnyTabeli()
    {
        QCOMPARE(KolumnyTabeli(400).Ocena, 470);
        QCOMPARE(KolumnyTabeli(600).Ocena, 548);
        QCOMPARE(KolumnyTabeli(600).PasekKoniec, 534);
        QCOMPARE(KolumnyTabeli(600).Pasek, 410);
    }
};

QObject *NowyTestOdczytu()
{
    return new TestOdczytu;
}

#include "tst_Odczyt.moc"
