// Parts library services: project and drawing lookup, results folder,
// recent list, safe names and the retrying copy and text write.
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "common/ZwyklyUzytkownik.h"
#include "settings/Konfiguracja.h"

#include <QTest>


class TestBiblioteka : public QObject {
    Q_OBJECT

private slots:
    void bezpiecznaNazwa_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("ukośnik i dwukropek") << "  BU/6050:01. . " << "BU_6050_01";
        QTest::newRow("same kropki") << "..." << "";
        QTest::newRow("pytajnik") << "a?b" << "a_b";
        QTest::newRow("wszystkie zakazane") << "a\\b/c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j";
        QTest::newRow("kropka w środku") << "wał.2 v1" << "wał.2 v1";
        QTest::newRow("tabulator") << "a\tb" << "a_b";
        QTest::newRow("pusta") << "" << "";
    }
    void bezpiecznaNazwa()
    {
        QFETCH(QString, nazwa);
        QFETCH(QString, wynik);
        QCOMPARE(BezpiecznaNazwaPliku(nazwa), wynik);
    }

    void projektMERVO()
    {
        TSrodowiskoTestowe s;
        QCOMPARE(ProjektMERVO(QString()), QString());
        const QString folder = s.Folder("Parts/W1");
        QCOMPARE(ProjektMERVO(folder + "W1.pdf"), folder + "W1.mervo"); // nothing exists: still the new name
        QCOMPARE(ProjektMERVO(folder + "W1"), folder + "W1.mervo");

        s.Plik("Parts/W1/W1.ini", "[MAIN]\r\n");
        QCOMPARE(ProjektMERVO(folder + "W1.pdf"), folder + "W1.mervo");
        QCOMPARE(CzytajBajty(folder + "W1.mervo"), QByteArray("[MAIN]\r\n"));
        QVERIFY(!QFileInfo::exists(folder + "W1.ini"));

        // An existing ".mervo" is never replaced by an ".ini".
        s.Plik("Parts/W1/W1.ini", "stary");
        QCOMPARE(ProjektMERVO(folder + "W1.ini"), folder + "W1.mervo");
        QCOMPARE(CzytajBajty(folder + "W1.ini"), QByteArray("stary"));

        // Extensions in capitals name the same projects.
        const QString duze = s.Plik("Parts/W1/W2.MERVO", "[MAIN]\r\nNAZWA=duże\r\n");
        QCOMPARE(ProjektMERVO(duze), duze);
        s.Plik("Parts/W1/W3.INI", "[MAIN]\r\n");
        QCOMPARE(ProjektMERVO(folder + "W3.INI"), folder + "W3.mervo");
        QCOMPARE(CzytajBajty(folder + "W3.mervo"), QByteArray("[MAIN]\r\n"));
        QVERIFY(!QFileInfo::exists(folder + "W3.INI"));
    }

    void projektMERVONieprzeniesiony()
    {
        JAKO_ZWYKLY_UZYTKOWNIK(); // root renames inside a read-only folder
        TSrodowiskoTestowe s;
        const QString folder = s.Folder("Parts/W1");
        s.Plik("Parts/W1/W1.ini", "[MAIN]\r\n");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(ProjektMERVO(folder + "W1.jpg"), folder + "W1.ini");
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void znajdzRysunek_data()
    {
        QTest::addColumn<QStringList>("pliki");
        QTest::addColumn<QString>("zapisana");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("zapisana istnieje") << QStringList{"rys.pdf", "X.jpg"} << "rys.pdf" << "rys.pdf";
        QTest::newRow("zapisana usunięta, PDF obok") << QStringList{"X.pdf"} << "rys.pdf" << "X.pdf";
        QTest::newRow("JPG przed PDF") << QStringList{"X.pdf", "X.jpg"} << "" << "X.jpg";
        QTest::newRow("JPEG przed PDF") << QStringList{"X.pdf", "X.jpeg"} << "" << "X.jpeg";
        QTest::newRow("brak") << QStringList{"Y.pdf"} << "rys.pdf" << "";
        QTest::newRow("folder zamiast pliku") << QStringList{"X.jpg/"} << "" << "";
    }
    void znajdzRysunek()
    {
        QFETCH(QStringList, pliki);
        QFETCH(QString, zapisana);
        QFETCH(QString, wynik);
        TSrodowiskoTestowe s;
        const QString folder = s.Folder("Parts/X");
        for (const QString &p : pliki)
            p.endsWith('/') ? s.Folder("Parts/X/" + p) : s.Plik("Parts/X/" + p, "x");
        QCOMPARE(ZnajdzRysunek(folder + "X.mervo", zapisana), wynik.isEmpty() ? QString() : folder + wynik);
    }

    void znajdzRysunekProjektu()
    {
        TSrodowiskoTestowe s;
        const QString projekt = s.Plik("Parts/X/X.mervo", "[MAIN]\r\nRYSUNEK=rys.pdf\r\nSTRONA=3\r\n");
        s.Plik("Parts/X/rys.pdf", "x");
        int strona = 0;
        QCOMPARE(ZnajdzRysunekProjektu(projekt, strona), s.Program() + "Parts/X/rys.pdf");
        QCOMPARE(strona, 3);

        s.Plik("Parts/X/X.mervo", "[MAIN]\r\n");
        s.Plik("Parts/X/X.jpg", "x");
        QCOMPARE(ZnajdzRysunekProjektu(projekt, strona), s.Program() + "Parts/X/X.jpg");
        QCOMPARE(strona, 1);

        QCOMPARE(ZnajdzRysunekProjektu(s.Program() + "brak/brak.mervo", strona), QString());
        QCOMPARE(strona, 1);
    }

    void folderPomiarow_data()
    {
        QTest::addColumn<QStringList>("foldery");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("brak") << QStringList{} << "Measurements/";
        QTest::newRow("Pomiary") << QStringList{"Pomiary"} << "Pomiary/";
        QTest::newRow("Dimensions przed Pomiary") << QStringList{"Pomiary", "Dimensions"} << "Dimensions/";
        QTest::newRow("Measurements wygrywa") << QStringList{"Pomiary", "Measurements"} << "Measurements/";
    }
    void folderPomiarow()
    {
        QFETCH(QStringList, foldery);
        QFETCH(QString, wynik);
        TSrodowiskoTestowe s;
        const QString folder = s.Folder("Parts/W1");
        for (const QString &f : foldery)
            s.Folder("Parts/W1/" + f);
        QCOMPARE(FolderPomiarowProjektu(folder + "W1.mervo"), folder + wynik);
        QVERIFY(foldery.contains("Measurements") || !QFileInfo::exists(folder + "Measurements")); // not created
    }

    void naprawSciezke()
    {
        TSrodowiskoTestowe s;
        KatalogDetali = s.Folder("Lib");
        const QString nowy = s.Plik("Lib/W1/W1.mervo");
        QCOMPARE(NaprawSciezkeProjektu("/Old/Parts/W1/W1.mervo"), nowy);
        QCOMPARE(NaprawSciezkeProjektu("/Old/PARTS/W1/W1.mervo"), nowy);
        QCOMPARE(NaprawSciezkeProjektu("/Old/Parts/W2/W2.mervo"), QString("/Old/Parts/W2/W2.mervo"));
        QCOMPARE(NaprawSciezkeProjektu("/Old/Inne/W1/W1.mervo"), QString("/Old/Inne/W1/W1.mervo"));
        QCOMPARE(NaprawSciezkeProjektu(nowy), nowy);
        QCOMPARE(NaprawSciezkeProjektu(QString()), QString());
    }

    void ostatnieJedenProjekt()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe dialogi;
        for (int i = 0; i < 11; ++i)
            DodajOstatniProjekt(s.Program() + "Parts/W1/W1.mervo");
        QCOMPARE(OstatnieProjekty, QStringList{s.Program() + "Parts/W1/W1.mervo"});
        // The ".ini" and the ".mervo" of one project, in any letter case, are one entry.
        DodajOstatniProjekt(s.Program() + "Parts/w1/W1.INI");
        QCOMPARE(OstatnieProjekty, QStringList{s.Program() + "Parts/w1/W1.INI"});
        DodajOstatniProjekt(QString());
        QCOMPARE(OstatnieProjekty.size(), 1);
        QVERIFY(CzytajBajty(PlikKonfiguracji()).endsWith("[OSTATNIE]\r\n1=%PROGRAM%/Parts/w1/W1.INI\r\n"));
    }

    void ostatnieDziesiec()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe dialogi;
        QStringList oczekiwane;
        for (int i = 1; i <= 11; ++i) {
            const QString p = s.Program() + QString("Parts/P%1/P%1.mervo").arg(i);
            DodajOstatniProjekt(p);
            oczekiwane.prepend(p);
        }
        oczekiwane.removeLast();
        QCOMPARE(OstatnieProjekty, oczekiwane);
        DodajOstatniProjekt(oczekiwane[5]);
        QCOMPARE(OstatnieProjekty.first(), oczekiwane[5]);
        QCOMPARE(OstatnieProjekty.size(), 10);
        QVERIFY(CzytajBajty(PlikKonfiguracji()).contains("\r\n10=%PROGRAM%/Parts/P2/P2.mervo\r\n"));
    }

    void kopiujPlik()
    {
        TSrodowiskoTestowe s;
        QByteArray dane(300000, '\0');
        for (int i = 0; i < dane.size(); ++i)
            dane[i] = char(i * 7);
        const QString zrodlo = s.Plik("zrodlo.pdf", dane);
        const QString cel = s.Program() + "Parts/N/N.pdf";
        s.Plik("Parts/N/N.pdf", "stara zawartość");
        QVERIFY(KopiujPlik(zrodlo, cel));
        QCOMPARE(CzytajBajty(cel), dane);
        QCOMPARE(QDir(s.Program() + "Parts/N").entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(s.Pauzy, 0);
    }

    void kopiujPlikBlad_data()
    {
        QTest::addColumn<bool>("brakZrodla");
        QTest::newRow("cel jest folderem") << false;
        QTest::newRow("brak źródła") << true;
    }
    void kopiujPlikBlad()
    {
        QFETCH(bool, brakZrodla);
        TSrodowiskoTestowe s;
        const QString zrodlo = brakZrodla ? s.Program() + "brak.pdf" : s.Plik("zrodlo.pdf", "abc");
        const QString cel = brakZrodla ? s.Program() + "cel.pdf" : s.Folder("cel.pdf");
        QVERIFY(!KopiujPlik(zrodlo, cel));
        QCOMPARE(s.Pauzy, LICZBA_PROB); // the twentieth failure is paused too
        QCOMPARE(QFileInfo(cel).isDir(), !brakZrodla);
    }

    void zapiszTekst()
    {
        TSrodowiskoTestowe s;
        const QString plik = s.Program() + "a/b/t.csv";
        QVERIFY(ZapiszTekst(plik, "Zażółć;1\r\n"));
        QCOMPARE(CzytajBajty(plik), QByteArray("\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87;1\r\n"));
        QVERIFY(ZapiszTekst(plik, "x"));
        QCOMPARE(CzytajBajty(plik), QByteArray("\xEF\xBB\xBFx"));

        s.Folder("zajety.csv");
        QString blad;
        QVERIFY(!ZapiszTekst(s.Program() + "zajety.csv", "x", &blad));
        QVERIFY(!blad.isEmpty());
        QCOMPARE(s.Pauzy, LICZBA_PROB); // the twentieth failure is paused too
    }

    // The folder in the way goes away during pause k: the next attempt, if
    // the loop makes one, writes the file. The nineteenth pause is followed
    // by the twentieth attempt; the twentieth pause by none.
    void ponowieniaUslugPlikow_data()
    {
        QTest::addColumn<bool>("kopiuj");
        QTest::addColumn<int>("zwolnienie");
        QTest::addColumn<bool>("udany");
        for (const bool kopiuj : {true, false}) {
            const char *usluga = kopiuj ? "KopiujPlik" : "ZapiszTekst";
            QTest::addRow("%s: po pierwszej pauzie", usluga) << kopiuj << 1 << true;
            QTest::addRow("%s: przed dwudziesta proba", usluga) << kopiuj << LICZBA_PROB - 1 << true;
            QTest::addRow("%s: po dwudziestej probie", usluga) << kopiuj << LICZBA_PROB << false;
        }
    }
    void ponowieniaUslugPlikow()
    {
        QFETCH(bool, kopiuj);
        QFETCH(int, zwolnienie);
        QFETCH(bool, udany);
        TSrodowiskoTestowe s;
        const QString zrodlo = s.Plik("zrodlo.pdf", "abc");
        const QString cel = s.Program() + "Parts/N/N.pdf";
        s.Folder("Parts/N/N.pdf");
        s.PoPauzie(zwolnienie, [&] { QDir(cel).removeRecursively(); });
        QCOMPARE(kopiuj ? KopiujPlik(zrodlo, cel) : ZapiszTekst(cel, "abc"), udany);
        QCOMPARE(s.Pauzy, zwolnienie);
        QCOMPARE(QFileInfo(cel).isFile(), udany);
        if (udany)
            QCOMPARE(CzytajBajty(cel), kopiuj ? QByteArray("abc") : QByteArray("\xEF\xBB\xBF" "abc"));
    }
};

QTEST_GUILESS_MAIN(TestBiblioteka)
#include "tst_biblioteka.moc"
