// The settings file: defaults, paths relative to the program folder,
// damaged contents, the recent list and a save that cannot write.
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "common/ZwyklyUzytkownik.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>


class TestKonfiguracja : public QObject {
    Q_OBJECT

    static QByteArray Ustawienia(const QByteArray &wpisy, const QByteArray &ostatnie = QByteArray())
    {
        QByteArray t = "[USTAWIENIA]\r\n" + wpisy;
        if (!ostatnie.isEmpty())
            t += "\r\n[OSTATNIE]\r\n" + ostatnie;
        return t;
    }

private slots:
    void domyslneBezPliku()
    {
        TSrodowiskoTestowe s;
        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, s.Biblioteka());
        QVERIFY(QFileInfo(s.Biblioteka()).isDir()); // created on loading
        QCOMPARE(ZapisujPowtorzone, false);
        QCOMPARE(PomijaniePomiarow, true);
        QCOMPARE(PokazujBiezacy, true);
        QCOMPARE(SygnalNOK, true);
        QCOMPARE(SygnalOK, true);
        QCOMPARE(PlikNOK, QString());
        QCOMPARE(PlikOK, QString());
        QCOMPARE(PomiarAutomatyczny, true);
        QCOMPARE(RozmiarCzcionkiPol, 9);
        QCOMPARE(AutoPowiekszanie, true);
        QCOMPARE(ZnacznikiZWcieciem, true);
        QCOMPARE(KolorLinii, 12583104);
        QVERIFY(OstatnieProjekty.isEmpty());
        QVERIFY(!QFileInfo::exists(s.Program() + "MERVO.cfg")); // loading writes nothing
    }

    void plikPoZapisie()
    {
        TSrodowiskoTestowe s;
        WczytajKonfiguracje();
        const QString projekt = s.Plik("Parts/W1/W1.mervo");
        const QString inny = s.Plik("inne/X/X.mervo");
        KatalogDetali = s.Folder("Lib");
        ZapisujPowtorzone = true;
        SygnalOK = false;
        PlikNOK = s.Program() + "dzwieki/nok.wav";
        RozmiarCzcionkiPol = 14;
        KolorLinii = 255;
        OstatnieProjekty = {projekt, inny};
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray oczekiwany =
            "[USTAWIENIA]\r\n"
            "KatalogDetali=%PROGRAM%/Lib/\r\n"
            "ZapisujPowtorzone=1\r\n"
            "PomijaniePomiarow=1\r\n"
            "PokazujBiezacy=1\r\n"
            "SygnalNOK=1\r\n"
            "SygnalOK=0\r\n"
            "PlikNOK=%PROGRAM%/dzwieki/nok.wav\r\n"
            "PlikOK=\r\n"
            "PomiarAutomatyczny=1\r\n"
            "RozmiarCzcionkiPol=14\r\n"
            "AutoPowiekszanie=1\r\n"
            "ZnacznikiZWcieciem=1\r\n"
            "KolorLinii=255\r\n"
            "\r\n"
            "[OSTATNIE]\r\n"
            "1=%PROGRAM%/Parts/W1/W1.mervo\r\n"
            "2=%PROGRAM%/inne/X/X.mervo\r\n";
        QCOMPARE(CzytajBajty(s.Program() + "MERVO.cfg"), oczekiwany);

        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, s.Program() + "Lib/");
        QCOMPARE(ZapisujPowtorzone, true);
        QCOMPARE(SygnalOK, false);
        QCOMPARE(PlikNOK, s.Program() + "dzwieki/nok.wav");
        QCOMPARE(RozmiarCzcionkiPol, 14);
        QCOMPARE(KolorLinii, 255);
        QCOMPARE(OstatnieProjekty, QStringList({projekt, inny}));
    }

    void katalogWPliku_data()
    {
        QTest::addColumn<QString>("katalog"); // relative to the program folder; "@" = outside it
        QTest::addColumn<QString>("wpis");
        QTest::newRow("domyślny") << "Parts/" << "";
        QTest::newRow("w folderze programu") << "Lib/" << "%PROGRAM%/Lib/";
        QTest::newRow("poza folderem programu") << "@" << "@";
    }
    void katalogWPliku()
    {
        QFETCH(QString, katalog);
        QFETCH(QString, wpis);
        TSrodowiskoTestowe s;
        QTemporaryDir gdzieIndziej;
        const QString obcy = ZUkosnikiem(gdzieIndziej.path());
        KatalogDetali = katalog == "@" ? obcy : s.Folder(katalog);
        if (wpis == "@")
            wpis = obcy;
        QVERIFY(ZapiszKonfiguracje());
        QVERIFY(CzytajBajty(s.Program() + "MERVO.cfg").contains(("\r\nKatalogDetali=" + wpis + "\r\n").toUtf8()));
        const QString przed = KatalogDetali;
        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, przed);
    }

    void sciezkiProgramu_data()
    {
        QTest::addColumn<QString>("sciezka"); // "~" = the program folder
        QTest::addColumn<QString>("zapis");
        QTest::newRow("w folderze") << "~Lib/a.wav" << "%PROGRAM%/Lib/a.wav";
        QTest::newRow("sam folder") << "~" << "%PROGRAM%/";
        QTest::newRow("obca") << "/inny/dysk/a.wav" << "/inny/dysk/a.wav";
        QTest::newRow("pusta") << "" << "";
    }
    void sciezkiProgramu()
    {
        QFETCH(QString, sciezka);
        QFETCH(QString, zapis);
        TSrodowiskoTestowe s;
        sciezka.replace("~", s.Program());
        QCOMPARE(DoZapisu(sciezka), zapis);
        QCOMPARE(ZOdczytu(zapis), sciezka);
    }

    void sciezkiBezWielkosciLiter()
    {
        TSrodowiskoTestowe s;
        QCOMPARE(DoZapisu(s.Program().toUpper() + "x.wav"), QString("%PROGRAM%/x.wav"));
        QCOMPARE(ZOdczytu("%program%/Lib/"), s.Program() + "Lib/");
        QCOMPARE(ZOdczytu("%PROGRAM%\\Lib/"), s.Program() + "Lib/"); // any separator after the marker
        QCOMPARE(ZOdczytu("%PROGRAM"), QString("%PROGRAM"));
        QCOMPARE(ZOdczytu("x%PROGRAM%/a"), QString("x%PROGRAM%/a"));
    }

    void katalogZPliku_data()
    {
        QTest::addColumn<QString>("wpis");
        QTest::addColumn<QString>("oczekiwany"); // relative to the program folder
        QTest::newRow("pusty") << "" << "Parts/";
        QTest::newRow("nie istnieje") << "/nie/ma/takiego/" << "Parts/";
        QTest::newRow("folder programu") << "%PROGRAM%/" << "Parts/";
        QTest::newRow("bez ukośnika") << "%PROGRAM%/Lib" << "Lib/";
        QTest::newRow("z blankami") << "  %PROGRAM%/Lib/  " << "Lib/";
    }
    void katalogZPliku()
    {
        QFETCH(QString, wpis);
        QFETCH(QString, oczekiwany);
        TSrodowiskoTestowe s;
        s.Folder("Lib");
        s.Plik("MERVO.cfg", Ustawienia("KatalogDetali=" + wpis.toUtf8() + "\r\n"));
        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, s.Program() + oczekiwany);
        QVERIFY(QFileInfo(KatalogDetali).isDir());
    }

    void liczbyIPrzelaczniki_data()
    {
        QTest::addColumn<QByteArray>("wpis");
        QTest::addColumn<int>("rozmiar");
        QTest::addColumn<int>("kolor");
        QTest::addColumn<bool>("sygnalOK");
        QTest::addColumn<bool>("powtorzone");
        QTest::newRow("za duży") << QByteArray("RozmiarCzcionkiPol=30") << 20 << 12583104 << true << false;
        QTest::newRow("za mały") << QByteArray("RozmiarCzcionkiPol=3") << 8 << 12583104 << true << false;
        QTest::newRow("nie liczba") << QByteArray("RozmiarCzcionkiPol=abc") << 9 << 12583104 << true << false;
        QTest::newRow("w zakresie") << QByteArray("RozmiarCzcionkiPol= 12 ") << 12 << 12583104 << true << false;
        QTest::newRow("kolor nie liczba") << QByteArray("KolorLinii=zielony") << 9 << 12583104 << true << false;
        QTest::newRow("kolor") << QByteArray("KolorLinii=65280") << 9 << 65280 << true << false;
        QTest::newRow("zero") << QByteArray("SygnalOK=0") << 9 << 12583104 << false << false;
        QTest::newRow("pusty") << QByteArray("SygnalOK=") << 9 << 12583104 << true << false;
        QTest::newRow("inny tekst") << QByteArray("ZapisujPowtorzone=tak") << 9 << 12583104 << true << true;
        QTest::newRow("dwa") << QByteArray("ZapisujPowtorzone=2") << 9 << 12583104 << true << true;
        QTest::newRow("mała litera klucza") << QByteArray("zapisujpowtorzone=1") << 9 << 12583104 << true << true;
    }
    void liczbyIPrzelaczniki()
    {
        QFETCH(QByteArray, wpis);
        QFETCH(int, rozmiar);
        QFETCH(int, kolor);
        QFETCH(bool, sygnalOK);
        QFETCH(bool, powtorzone);
        TSrodowiskoTestowe s;
        s.Plik("MERVO.cfg", Ustawienia(wpis + "\r\n"));
        WczytajKonfiguracje();
        QCOMPARE(RozmiarCzcionkiPol, rozmiar);
        QCOMPARE(KolorLinii, kolor);
        QCOMPARE(SygnalOK, sygnalOK);
        QCOMPARE(ZapisujPowtorzone, powtorzone);
    }

    // The serial port keys as a hand may have written them; what is not
    // usable falls back to the default.
    void portSuwmiarki_data()
    {
        QTest::addColumn<QByteArray>("wpisy");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("predkosc");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("zapytanie");
        QTest::addColumn<QString>("klawisz");
        QTest::newRow("brak kluczy") << QByteArray() << "" << 9600 << "8N1" << "" << "F2";
        QTest::newRow("wszystkie") << QByteArray("PortSuwmiarki= /dev/ttyACM0 \r\nPredkoscPortu=4800\r\n"
                                                 "FormatPortu=7e1\r\nZapytaniePortu=?\\r\r\n"
                                                 "KlawiszZapytania=f9\r\n")
                                   << "/dev/ttyACM0" << 4800 << "7E1" << "?\\r" << "F9";
        QTest::newRow("złe wartości") << QByteArray("PredkoscPortu=szybko\r\nFormatPortu=9N1\r\n"
                                                    "KlawiszZapytania=F1\r\n")
                                      << "" << 9600 << "8N1" << "" << "F2";
        QTest::newRow("prędkość ujemna") << QByteArray("PredkoscPortu=-9600\r\n") << "" << 9600 << "8N1" << ""
                                         << "F2";
    }
    void portSuwmiarki()
    {
        QFETCH(QByteArray, wpisy);
        QFETCH(QString, port);
        QFETCH(int, predkosc);
        QFETCH(QString, format);
        QFETCH(QString, zapytanie);
        QFETCH(QString, klawisz);
        TSrodowiskoTestowe s;
        s.Plik("MERVO.cfg", Ustawienia("SygnalOK=0\r\n" + wpisy));
        WczytajKonfiguracje();
        QCOMPARE(PortSuwmiarki, port);
        QCOMPARE(PredkoscPortu, predkosc);
        QCOMPARE(FormatPortu, format);
        QCOMPARE(ZapytaniePortu, zapytanie);
        QCOMPARE(KlawiszZapytania, klawisz);
        // Saved again: the keys stay exactly when a value differs from its default.
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray plik = CzytajBajty(s.Program() + "MERVO.cfg");
        QCOMPARE(plik.contains("PortSuwmiarki="), !port.isEmpty());
        QCOMPARE(plik.contains("PredkoscPortu="), predkosc != 9600);
        QCOMPARE(plik.contains("KlawiszZapytania="), klawisz != "F2");
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(PortSuwmiarki, port);
        QCOMPARE(PredkoscPortu, predkosc);
        QCOMPARE(FormatPortu, format);
        QCOMPARE(ZapytaniePortu, zapytanie);
        QCOMPARE(KlawiszZapytania, klawisz);
    }

    // The results server keys: read as written, unusable values give the
    // defaults, and a station without a server writes none of them. The
    // station's name defaults to the computer's.
    void serwerWynikow_data()
    {
        QTest::addColumn<QByteArray>("wpisy");
        QTest::addColumn<QString>("serwer");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("baza");
        QTest::addColumn<QString>("uzytkownik");
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("stanowisko");
        const QString komputer = StanowiskoDomyslne();
        QTest::newRow("brak kluczy") << QByteArray() << "" << 5432 << "" << "" << "prefer" << komputer;
        QTest::newRow("wszystkie") << QByteArray("SerwerBazy= 10.0.0.5 \r\nPortBazy=6000\r\nNazwaBazy=wyniki\r\n"
                                                 "UzytkownikBazy=qc\r\nSslBazy=Require\r\nStanowisko=Frezarka 1\r\n")
                                   << "10.0.0.5" << 6000 << "wyniki" << "qc" << "require" << "Frezarka 1";
        QTest::newRow("złe wartości") << QByteArray("PortBazy=70000\r\nSslBazy=allow\r\nStanowisko=  \r\n")
                                      << "" << 5432 << "" << "" << "prefer" << komputer;
        QTest::newRow("sprawdzany certyfikat") << QByteArray("SslBazy=Verify-Full\r\n") << "" << 5432 << "" << ""
                                               << "verify-full" << komputer;
        QTest::newRow("port nie liczbą") << QByteArray("PortBazy=psql\r\nSslBazy=disable\r\n") << "" << 5432 << ""
                                         << "" << "disable" << komputer;
    }
    void serwerWynikow()
    {
        QFETCH(QByteArray, wpisy);
        QFETCH(QString, serwer);
        QFETCH(int, port);
        QFETCH(QString, baza);
        QFETCH(QString, uzytkownik);
        QFETCH(QString, ssl);
        QFETCH(QString, stanowisko);
        TSrodowiskoTestowe s;
        s.Plik("MERVO.cfg", Ustawienia("SygnalOK=0\r\n" + wpisy));
        for (int raz = 0; raz < 2; ++raz) {
            WczytajKonfiguracje();
            QCOMPARE(SerwerBazy, serwer);
            QCOMPARE(PortBazy, port);
            QCOMPARE(NazwaBazy, baza);
            QCOMPARE(UzytkownikBazy, uzytkownik);
            QCOMPARE(SslBazy, ssl);
            QCOMPARE(Stanowisko, stanowisko);
            // Saved: a key stays exactly when its value is not the default.
            QVERIFY(ZapiszKonfiguracje());
            const QByteArray plik = CzytajBajty(s.Program() + "MERVO.cfg");
            QCOMPARE(plik.contains("SerwerBazy="), !serwer.isEmpty());
            QCOMPARE(plik.contains("PortBazy="), port != 5432);
            QCOMPARE(plik.contains("NazwaBazy="), !baza.isEmpty());
            QCOMPARE(plik.contains("SslBazy="), ssl != "prefer");
            QCOMPARE(plik.contains("Stanowisko="), stanowisko != StanowiskoDomyslne());
            UstawDomyslneUstawienia();
        }
    }

    void ostatnieProjekty()
    {
        TSrodowiskoTestowe s;
        const QString w1 = s.Plik("Parts/W1/W1.mervo");
        const QString duzy = s.Plik("Parts/A/A.mervo");
        s.Plik("Parts/A/a.mervo"); // differs only in letter case: one entry
        const QString stary = s.Plik("Parts/S/S.ini");
        s.Plik("MERVO.cfg",
               Ustawienia("", ("1=%PROGRAM%/Parts/W1/W1.mervo\r\n"
                               "2=" + s.Program() + "Parts/usuniety/usuniety.mervo\r\n"
                               "3=" + s.Program() + "Parts/A/A.mervo\r\n"
                               "4=" + s.Program() + "Parts/A/a.mervo\r\n"
                               "6=" + stary + "\r\n"
                               "7=/stary/dysk/Parts/W1/W1.mervo\r\n"
                               "8=\r\n"
                               "11=" + w1 + "\r\n").toUtf8()));
        WczytajKonfiguracje();
        const QString nowy = s.Program() + "Parts/S/S.mervo";
        QCOMPARE(OstatnieProjekty, QStringList({w1, duzy, nowy}));
        QVERIFY(QFileInfo(nowy).isFile()); // the legacy project file was renamed
        QVERIFY(!QFileInfo::exists(stary));

        // The dropped entries disappear from the file at the next save.
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray plik = CzytajBajty(s.Program() + "MERVO.cfg");
        QVERIFY(plik.endsWith("[OSTATNIE]\r\n"
                              "1=%PROGRAM%/Parts/W1/W1.mervo\r\n"
                              "2=%PROGRAM%/Parts/A/A.mervo\r\n"
                              "3=%PROGRAM%/Parts/S/S.mervo\r\n"));
    }

    void przeniesionaBiblioteka()
    {
        TSrodowiskoTestowe s;
        const QString projekt = s.Plik("Lib/W1/W1.mervo");
        s.Plik("MERVO.cfg", Ustawienia("KatalogDetali=%PROGRAM%/Lib/\r\n", "1=/Old/Parts/W1/W1.mervo\r\n"));
        WczytajKonfiguracje();
        QCOMPARE(OstatnieProjekty, QStringList({projekt}));
    }

    void staryPlikUstawien()
    {
        TSrodowiskoTestowe s;
        s.Plik("MERVO.ini", Ustawienia("RozmiarCzcionkiPol=15\r\n"));
        WczytajKonfiguracje();
        QCOMPARE(RozmiarCzcionkiPol, 15);
        QVERIFY(QFileInfo(s.Program() + "MERVO.cfg").isFile());
        QVERIFY(!QFileInfo::exists(s.Program() + "MERVO.ini"));
        QCOMPARE(PlikKonfiguracji(), s.Program() + "MERVO.cfg");

        // With both present the newer name wins and the old file stays.
        s.Plik("MERVO.ini", Ustawienia("RozmiarCzcionkiPol=11\r\n"));
        WczytajKonfiguracje();
        QCOMPARE(RozmiarCzcionkiPol, 15);
        QVERIFY(QFileInfo::exists(s.Program() + "MERVO.ini"));
    }

    // Two windows of the program on one settings file: each save keeps
    // what the other window changed since, and only a change of the same
    // setting goes to the later save.
    void dwaOknaNaJednymPliku_data()
    {
        QTest::addColumn<QByteArray>("inneOkno"); // entries the other window wrote
        QTest::addColumn<QByteArray>("ostatnieInnego");
        QTest::addColumn<bool>("zmienKolor");
        QTest::addColumn<int>("zapisy"); // saves of this window, the later ones with no other change
        QTest::addColumn<QStringList>("oczekiwane"); // section/key=value in the file
        const QByteArray baza = "SygnalOK=1\r\nKolorLinii=100\r\nRozmiarCzcionkiPol=9\r\n";
        QTest::newRow("rozne ustawienia")
            << QByteArray("SygnalOK=0\r\nKolorLinii=100\r\nRozmiarCzcionkiPol=9\r\n") << QByteArray() << true << 1
            << QStringList{"USTAWIENIA/SygnalOK=0", "USTAWIENIA/KolorLinii=255", "USTAWIENIA/RozmiarCzcionkiPol=9"};
        // The file this window wrote last holds the other's change: a save
        // with nobody writing in between must not take it back.
        QTest::newRow("kolejny zapis po scaleniu")
            << QByteArray("SygnalOK=0\r\nKolorLinii=100\r\nRozmiarCzcionkiPol=9\r\n") << QByteArray("1=/dane/W7/W7.mervo\r\n")
            << true << 3 << QStringList{"USTAWIENIA/SygnalOK=0", "USTAWIENIA/KolorLinii=255", "OSTATNIE/1=/dane/W7/W7.mervo"};
        QTest::newRow("to samo ustawienie")
            << QByteArray("SygnalOK=1\r\nKolorLinii=7\r\nRozmiarCzcionkiPol=12\r\n") << QByteArray() << true << 1
            << QStringList{"USTAWIENIA/KolorLinii=255", "USTAWIENIA/RozmiarCzcionkiPol=12"};
        QTest::newRow("lista ostatnich innego okna")
            << baza << QByteArray("1=/dane/W7/W7.mervo\r\n") << true << 1
            << QStringList{"USTAWIENIA/KolorLinii=255", "OSTATNIE/1=/dane/W7/W7.mervo"};
        QTest::newRow("nic nie zmienione tutaj")
            << QByteArray("SygnalOK=0\r\nKolorLinii=7\r\nRozmiarCzcionkiPol=9\r\n") << QByteArray() << false << 1
            << QStringList{"USTAWIENIA/SygnalOK=0", "USTAWIENIA/KolorLinii=7"};
    }
    void dwaOknaNaJednymPliku()
    {
        QFETCH(QByteArray, inneOkno);
        QFETCH(QByteArray, ostatnieInnego);
        QFETCH(bool, zmienKolor);
        QFETCH(int, zapisy);
        QFETCH(QStringList, oczekiwane);
        TSrodowiskoTestowe s;
        s.Plik("MERVO.cfg", Ustawienia("SygnalOK=1\r\nKolorLinii=100\r\nRozmiarCzcionkiPol=9\r\n"));
        WczytajKonfiguracje();
        s.Plik("MERVO.cfg", Ustawienia(inneOkno, ostatnieInnego));
        if (zmienKolor)
            KolorLinii = 255;
        for (int i = 0; i < zapisy; ++i)
            QVERIFY(ZapiszKonfiguracje());
        const TPlikIni ini(s.Program() + "MERVO.cfg");
        for (const QString &o : oczekiwane) {
            const QString sekcja = o.section('/', 0, 0), klucz = o.section('/', 1).section('=', 0, 0);
            QCOMPARE(sekcja + "/" + klucz + "=" + ini.CzytajTekst(sekcja, klucz), o);
        }
        QVERIFY(!QFileInfo::exists(s.Program() + "MERVO.cfg.lock"));
    }

    void nieznanyKluczZnika()
    {
        TSrodowiskoTestowe s;
        s.Plik("MERVO.cfg", "; komentarz\r\n[USTAWIENIA]\r\nWlasnyKlucz=7\r\nSygnalOK=0\r\n[INNA]\r\na=b\r\n");
        WczytajKonfiguracje();
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray plik = CzytajBajty(s.Program() + "MERVO.cfg");
        QVERIFY(plik.startsWith("[USTAWIENIA]\r\nKatalogDetali=\r\n"));
        QVERIFY(plik.contains("\r\nSygnalOK=0\r\n"));
        QVERIFY(!plik.contains("WlasnyKlucz"));
        QVERIFY(!plik.contains("INNA"));
        QVERIFY(!plik.contains("komentarz"));
        QVERIFY(!plik.contains("OSTATNIE"));
    }

    void uszkodzonyPlik_data()
    {
        QTest::addColumn<QByteArray>("tresc");
        QTest::newRow("pusty") << QByteArray();
        QTest::newRow("same zera") << QByteArray(4096, '\0');
        QTest::newRow("zły UTF-8") << QByteArray("[USTAWIENIA]\r\nRozmiarCzcionkiPol=\xff\xfe\x80\r\nKolorLinii=\xc3\r\n");
        QTest::newRow("niedomknięta sekcja") << QByteArray("[USTAWIENIA\r\nSygnalOK=0\r\n[OSTATNIE\r\n1=");
        QTest::newRow("BOM i CR") << QByteArray("\xEF\xBB\xBF[USTAWIENIA]\rSygnalOK=0\r");
        QTest::newRow("same znaki równości") << QByteArray("[OSTATNIE]\r\n=\r\n==\r\n1==\r\n");
        QTest::newRow("długa linia") << QByteArray("[OSTATNIE]\r\n1=") + QByteArray(1 << 20, 'x');
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE[\0U\0S\0", 8);
        QTest::newRow("liczba poza zakresem") << QByteArray("[USTAWIENIA]\r\nRozmiarCzcionkiPol=99999999999999999999\r\n"
                                                            "KolorLinii=-99999999999999999999\r\n");
    }
    void uszkodzonyPlik()
    {
        QFETCH(QByteArray, tresc);
        TSrodowiskoTestowe s;
        TDialogiTestowe dialogi; // nothing may be asked
        s.Plik("MERVO.cfg", tresc);
        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, s.Biblioteka());
        QVERIFY(RozmiarCzcionkiPol >= 8 && RozmiarCzcionkiPol <= 20);
        QCOMPARE(KolorLinii, 12583104);
        QVERIFY(OstatnieProjekty.isEmpty());
        QVERIFY(dialogi.Zadane.isEmpty());
    }

    void losoweBajty()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe dialogi;
        QRandomGenerator los(20250303);
        const QByteArray klocki[] = {"[USTAWIENIA]", "[OSTATNIE]", "\r\n", "=", "%PROGRAM%", "/", "1", "0",
                                     "KatalogDetali", "RozmiarCzcionkiPol", "\xEF\xBB\xBF", "\xff", " ", ";"};
        for (int i = 0; i < 300; ++i) {
            QByteArray t;
            const int n = los.bounded(60);
            for (int k = 0; k < n; ++k)
                t += los.bounded(3) == 0 ? QByteArray(1, char(los.bounded(256))) : klocki[los.bounded(14)];
            s.Plik("MERVO.cfg", t);
            WczytajKonfiguracje();
            QVERIFY(RozmiarCzcionkiPol >= 8 && RozmiarCzcionkiPol <= 20);
            QVERIFY(KatalogDetali.endsWith('/'));
            QVERIFY(OstatnieProjekty.size() <= MAX_OSTATNICH);
        }
        QVERIFY(dialogi.Zadane.isEmpty());
    }

    // A folder standing where the settings file should be: every attempt
    // fails, the user is told once, the settings stay, the next save retries.
    void zablokowanyZapis()
    {
        TSrodowiskoTestowe s;
        WczytajKonfiguracje();
        s.Folder("MERVO.cfg");
        SygnalOK = false;
        const QString plik = s.Program() + "MERVO.cfg";
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu();
            QVERIFY(!ZapiszKonfiguracje());
            QCOMPARE(dialogi.Zadane.size(), 1);
            const QString komunikat = dialogi.Zadane[0].Tekst;
            const QString poczatek = "Nie udało się zapisać ustawień programu w pliku:\n" + plik + "\n\n"
                "Plik jest zablokowany przez inny program - najczęściej przez synchronizację folderu "
                "(Synology Drive, OneDrive) albo antywirus. Ustawienia zapiszą się przy następnej zmianie.\n\n";
            QVERIFY2(komunikat.startsWith(poczatek), qPrintable(komunikat));
            QVERIFY(komunikat.size() > poczatek.size()); // the system's error text
        }
        QCOMPARE(s.Pauzy, 19); // 20 attempts
        QCOMPARE(SygnalOK, false);

        QDir(plik).removeRecursively();
        TDialogiTestowe dialogi;
        QVERIFY(ZapiszKonfiguracje());
        QVERIFY(CzytajBajty(plik).contains("\r\nSygnalOK=0\r\n"));
        QVERIFY(QDir(s.Program()).entryList(QDir::Files | QDir::Hidden).size() == 1); // no temporary file left
    }

    void folderTylkoDoOdczytu()
    {
        JAKO_ZWYKLY_UZYTKOWNIK(); // root would write into a read-only folder
        TSrodowiskoTestowe s;
        WczytajKonfiguracje();
        QFile::setPermissions(s.Program(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("Nie udało się zapisać ustawień programu w pliku:");
        QVERIFY(!ZapiszKonfiguracje());
        QFile::setPermissions(s.Program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A program folder that takes no files (installed system-wide) keeps
    // nothing there: the settings go to the user's configuration folder, the
    // default library to the documents, the local data to the user's data
    // folder, named for the program whatever the executable's name; a
    // writable one keeps everything beside the program. Decided once: a
    // folder that becomes writable later changes nothing.
    void miejsceDanych_data()
    {
        QTest::addColumn<bool>("tylkoDoOdczytu");
        QTest::addColumn<QString>("ustawienia"); // "~" = program folder, "@" = the user's home
        QTest::addColumn<QString>("biblioteka");
        QTest::addColumn<QString>("daneLokalne");
        QTest::newRow("folder programu zapisywalny") << false << "~MERVO.cfg" << "~Parts/" << "~";
        QTest::newRow("folder programu tylko do odczytu")
            << true << "@.config/MERVO/MERVO.cfg" << "@Documents/MERVO/" << "@.local/share/MERVO/";
    }
    void miejsceDanych()
    {
        JAKO_ZWYKLY_UZYTKOWNIK(); // root writes into any folder
        QFETCH(bool, tylkoDoOdczytu);
        QFETCH(QString, ustawienia);
        QFETCH(QString, biblioteka);
        QFETCH(QString, daneLokalne);
        QTemporaryDir dom;
        QVERIFY(dom.isValid());
        const QByteArray staryDom = qgetenv("HOME");
        const QByteArray staryConfig = qgetenv("XDG_CONFIG_HOME"), stareDane = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", dom.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        TSrodowiskoTestowe s;
        const auto przywroc = qScopeGuard([&] {
            QFile::setPermissions(s.Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("HOME", staryDom);
            for (const auto &[zmienna, wartosc] : {std::pair{"XDG_CONFIG_HOME", staryConfig}, {"XDG_DATA_HOME", stareDane}})
                wartosc.isNull() ? qunsetenv(zmienna) : qputenv(zmienna, wartosc);
        });
        if (tylkoDoOdczytu)
            QVERIFY(QFile::setPermissions(s.Program(), QFile::ReadOwner | QFile::ExeOwner));
        UstawFolderProgramu(s.Program()); // decided anew, for the folder as it is now
        const auto sciezka = [&](QString p) {
            return p.startsWith('~') ? s.Program() + p.mid(1) : ZUkosnikiem(dom.path()) + p.mid(1);
        };
        QCOMPARE(MiejsceDanych(), tylkoDoOdczytu ? mdFolderyUzytkownika : mdFolderProgramu);
        QCOMPARE(PlikKonfiguracji(), sciezka(ustawienia));
        QCOMPARE(DomyslnyKatalogDetali(), sciezka(biblioteka));
        QCOMPARE(FolderDanychLokalnych(), sciezka(daneLokalne));

        WczytajKonfiguracje();
        QCOMPARE(KatalogDetali, sciezka(biblioteka));
        QVERIFY(QFileInfo(KatalogDetali).isDir());
        const QString projekt = KatalogDetali + "W1/W1.mervo";
        QVERIFY(QDir().mkpath(KatalogDetali + "W1"));
        Pisz(projekt, "[MAIN]\r\n");
        SygnalOK = false;
        OstatnieProjekty = {projekt};
        QVERIFY(ZapiszKonfiguracje()); // the configuration folder is made on the way
        const QByteArray plik = CzytajBajty(sciezka(ustawienia));
        QVERIFY(plik.contains("\r\nSygnalOK=0\r\n"));
        QVERIFY(plik.startsWith("[USTAWIENIA]\r\nKatalogDetali=\r\n")); // the default follows the user
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(SygnalOK, false);
        QCOMPARE(OstatnieProjekty, QStringList{projekt});
        if (tylkoDoOdczytu) {
            QCOMPARE(QDir(s.Program()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
            QVERIFY(QFile::setPermissions(s.Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QCOMPARE(PlikKonfiguracji(), sciezka(ustawienia));
        } else {
            QCOMPARE(QDir(dom.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        }
    }

    // The folder in the way goes away during the last pause: the twentieth
    // attempt writes the file, no message.
    void zapisPrzyOstatniejProbie()
    {
        TSrodowiskoTestowe s;
        WczytajKonfiguracje();
        const QString plik = s.Program() + "MERVO.cfg";
        s.Folder("MERVO.cfg");
        s.PoPauzie(LICZBA_PROB - 1, [&] { QDir(plik).removeRecursively(); });
        TDialogiTestowe dialogi;
        QVERIFY(ZapiszKonfiguracje());
        QCOMPARE(s.Pauzy, LICZBA_PROB - 1);
        QVERIFY(CzytajBajty(plik).startsWith("[USTAWIENIA]\r\n"));
    }

    // A locked file costs about 5 s: 20 attempts with 250 ms pauses between
    // them (the real sleep behind the pause is timed in tst_plikini).
    void zablokowanyZapisTrwaOkolo5s()
    {
        TSrodowiskoTestowe s;
        QList<int> pauzy;
        UstawPauzeProb([&](int ms) { pauzy << ms; });
        WczytajKonfiguracje();
        s.Folder("MERVO.cfg");
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("Ustawienia zapiszą się przy następnej zmianie.");
        QVERIFY(!ZapiszKonfiguracje());
        QCOMPARE(pauzy, QList<int>(LICZBA_PROB - 1, ODSTEP_PROB));
    }
};

QTEST_GUILESS_MAIN(TestKonfiguracja)
#include "tst_konfiguracja.moc"
