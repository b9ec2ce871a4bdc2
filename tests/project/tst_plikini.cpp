#include "common/Pliki.h"
#include "project/Linie.h"
#include "project/PlikIni.h"
#include "project/ZapisBezpieczny.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

class TstPlikIni : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    QString Plik(const QString &nazwa) const { return FDir.filePath(nazwa); }

private slots:
    void init() { UstawPauzeProb([](int) {}); }
    void cleanup() { UstawPauzeProb({}); }

    void nowyPlikJakWPrzykladzie()
    {
        const QString p = Plik("wałek.mervo");
        {
            TPlikIni ini(p);
            QVERIFY(!ini.FZmieniony);
            ini.PiszCalkowita("MAIN", "WERSJA", 4);
            ini.PiszTekst("MAIN", "RYSUNEK", "wałek.pdf");
            ini.PiszCalkowita("MAIN", "STRONA", 1);
            ini.PiszTekst("1", "NOMINAL", "12,35");
            ini.PiszTekst("1", "TOL_MINUS", "0,1");
            ini.PiszTekst("1", "TOL_PLUS", "0,2");
            ini.PiszTekst("1", "X", "0.412500");
            ini.PiszTekst("1", "Y", "0.305000");
            QVERIFY(ini.FZmieniony);
            ini.Zapisz();
            QVERIFY(!ini.FZmieniony);
        }
        QCOMPARE(Czytaj(p), QByteArray("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=wa\xC5\x82" "ek.pdf\r\nSTRONA=1\r\n\r\n"
                                       "[1]\r\nNOMINAL=12,35\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,2\r\n"
                                       "X=0.412500\r\nY=0.305000\r\n"));
    }

    void czytanieZachowujeUklad_data()
    {
        QTest::addColumn<QByteArray>("wejscie");
        QTest::addColumn<QByteArray>("poZapisie");
        QTest::newRow("BOM i LF") << QByteArray("\xEF\xBB\xBF[a]\nk=v\n") << QByteArray("\xEF\xBB\xBF[a]\r\nk=v\r\n");
        QTest::newRow("komentarze zostaja") << QByteArray(";naglowek\r\n[a]\r\n; opis\r\nk=v\r\n")
                                            << QByteArray(";naglowek\r\n\r\n[a]\r\n; opis\r\nk=v\r\n");
        QTest::newRow("przycinanie i puste linie") << QByteArray("[a]\r\n\r\n  k  =  v w  \r\n\r\n\r\n[b]\r\nx=1")
                                                   << QByteArray("[a]\r\nk=v w\r\n\r\n[b]\r\nx=1\r\n");
        QTest::newRow("pierwszy znak rownosci") << QByteArray("[a]\r\nk=a=b\r\n") << QByteArray("[a]\r\nk=a=b\r\n");
    }
    void czytanieZachowujeUklad()
    {
        QFETCH(QByteArray, wejscie);
        QFETCH(QByteArray, poZapisie);
        const QString p = Plik("uklad.mervo");
        Pisz(p, wejscie);
        TPlikIni ini(p);
        QCOMPARE(ini.Tekst(), poZapisie);
    }

    // Only the mark at byte 0 is a byte-order mark; a U+FEFF elsewhere stays
    // where it was, and one before a section name does not hide the section.
    void feffPozaPoczatkiem_data()
    {
        QTest::addColumn<QByteArray>("wejscie");
        QTest::addColumn<QByteArray>("poZapisie");
        QTest::addColumn<QString>("sekcja");
        QTest::addColumn<QString>("wartoscK");
        const QByteArray feff("\xEF\xBB\xBF");
        QTest::newRow("przed sekcja, plik bez BOM")
            << "[a]\r\nk=1\r\n" + feff + "[b]\r\nk=2\r\n" << "[a]\r\nk=1\r\n\r\n" + feff + "[b]\r\nk=2\r\n" << "b"
            << "2";
        QTest::newRow("BOM i drugi znak") << feff + feff + "[a]\r\nk=v\r\n" << feff + feff + "[a]\r\nk=v\r\n" << "a"
                                          << "v";
        QTest::newRow("BOM i znak przed drugim kluczem")
            << feff + "[a]\r\nj=1\r\n" + feff + "k=v\r\n" << feff + "[a]\r\nj=1\r\n" + feff + "k=v\r\n" << "a" << "v";
        QTest::newRow("w wartosci") << "[a]\r\nk=x" + feff + "y\r\n" << "[a]\r\nk=x" + feff + "y\r\n" << "a"
                                    << "x\uFEFFy";
        QTest::newRow("sam w linii") << "[a]\r\n" + feff + "\r\nk=v\r\n" << "[a]\r\n" + feff + "\r\nk=v\r\n" << "a"
                                     << "v";
        QTest::newRow("przed pierwsza sekcja po pustej linii")
            << "\r\n" + feff + "[a]\r\nk=v\r\n" << "\r\n" + feff + "[a]\r\nk=v\r\n" << "a" << "v";
        QTest::newRow("przed pierwsza sekcja po wstepie")
            << ";x\r\n" + feff + "[a]\r\nk=v\r\n" << ";x\r\n\r\n" + feff + "[a]\r\nk=v\r\n" << "a" << "v";
    }
    void feffPozaPoczatkiem()
    {
        QFETCH(QByteArray, wejscie);
        QFETCH(QByteArray, poZapisie);
        QFETCH(QString, sekcja);
        QFETCH(QString, wartoscK);
        const QString p = Plik("feff.mervo");
        Pisz(p, wejscie);
        {
            TPlikIni ini(p);
            QCOMPARE(ini.CzytajTekst(sekcja, "k"), wartoscK);
            ini.PiszTekst(sekcja, "k", wartoscK);
            ini.Zapisz();
        }
        QCOMPARE(Czytaj(p), poZapisie);
        TPlikIni ponownie(p);
        QCOMPARE(ponownie.Tekst(), poZapisie);
    }

    // Repeated names: the first one is read and written; erasing it brings
    // the next one forward, as a scan from the top would.
    void powtorzoneNazwy()
    {
        const QString p = Plik("powtorzone.mervo");
        Pisz(p, "[a]\r\nk=1\r\nK=2\r\n\r\n[A]\r\nk=3\r\nj=4\r\n");
        TPlikIni ini(p);
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("1"));
        QCOMPARE(ini.CzytajTekst("a", "j"), QString());
        ini.PiszTekst("A", "K", "5");
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("5"));
        ini.UsunKlucz("a", "k");
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("2"));
        ini.PiszTekst("a", "n", "6");
        ini.UsunSekcje("a");
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("3"));
        QCOMPARE(ini.CzytajTekst("a", "j"), QString("4"));
        ini.PiszTekst("a", "n", "7");
        QCOMPARE(ini.Tekst(), QByteArray("[A]\r\nk=3\r\nj=4\r\nn=7\r\n"));
    }

    // The same rules whatever the size: a section of many keys is looked up
    // through an index, a file of many sections through a growing table, and
    // erased lines and sections must vanish from both.
    void powtorzoneNazwyWDuzymPliku_data()
    {
        QTest::addColumn<int>("klucze");  // extra keys in the first section
        QTest::addColumn<int>("sekcje");  // extra sections between the two
        QTest::newRow("male") << 0 << 0;
        QTest::newRow("duza sekcja") << 40 << 0;
        QTest::newRow("wiele sekcji") << 0 << 3000;
        QTest::newRow("duza sekcja i wiele sekcji") << 40 << 3000;
    }
    void powtorzoneNazwyWDuzymPliku()
    {
        QFETCH(int, klucze);
        QFETCH(int, sekcje);
        QByteArray t = "[a]\r\nk=1\r\nK=2\r\n";
        QByteArray dodatkowe;
        for (int i = 1; i <= klucze; ++i)
            dodatkowe += "f" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
        t += dodatkowe;
        for (int i = 1; i <= sekcje; ++i)
            t += "\r\n[s" + QByteArray::number(i) + "]\r\nx=" + QByteArray::number(i) + "\r\n";
        t += "\r\n[A]\r\nk=3\r\nj=4\r\n";
        TPlikIni ini(Plik("duzy.mervo"), t);
        QCOMPARE(ini.Tekst(), t);
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("1"));
        QCOMPARE(ini.CzytajTekst("a", "F" + QString::number(klucze)), klucze ? QString::number(klucze) : QString());
        QCOMPARE(ini.CzytajTekst("S" + QString::number(sekcje), "X"), sekcje ? QString::number(sekcje) : QString());
        ini.UsunKlucz("a", "k");
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("2"));
        ini.PiszTekst("a", "k", "5"); // the repeated key is there: replaced in place
        QCOMPARE(ini.CzytajTekst("a", "K"), QString("5"));
        ini.UsunKlucz("a", "k");
        QVERIFY(!ini.KluczIstnieje("a", "k"));
        ini.PiszTekst("a", "k", "6"); // now a new key, at the end of its section
        QCOMPARE(ini.Klucze("a").constLast(), QString("k"));
        QCOMPARE(ini.Klucze("a").size(), klucze + 1);
        for (int i = 1; i <= sekcje; i += 7)
            ini.UsunSekcje("s" + QString::number(i));
        QVERIFY(!ini.SekcjaIstnieje("s1"));
        QCOMPARE(ini.SekcjaIstnieje("s2"), sekcje >= 2);
        ini.UsunSekcje("a");
        QCOMPARE(ini.CzytajTekst("a", "k"), QString("3"));
        QCOMPARE(ini.CzytajTekst("a", "j"), QString("4"));
        ini.UsunSekcje("a");
        QVERIFY(!ini.SekcjaIstnieje("a"));
        for (int i = 1; i <= 100; ++i) // the table grows past what was read
            ini.PiszTekst("n" + QString::number(i), "v", QString::number(i));
        QCOMPARE(ini.CzytajTekst("N100", "V"), QString("100"));
        QCOMPARE(ini.Sekcje().size(), sekcje - (sekcje + 6) / 7 + 100);
        // What is written reads back the same.
        const TPlikIni ponownie(Plik("duzy.mervo"), ini.Tekst());
        QCOMPARE(ponownie.Sekcje(), ini.Sekcje());
        QCOMPARE(ponownie.Tekst(), ini.Tekst());
    }

    void nazwyBezWielkosciLiterIKolejnosc()
    {
        const QString p = Plik("kolejnosc.mervo");
        Pisz(p, "[Main]\r\nNazwa=x\r\nk=a=b\r\n[1]\r\nX=0.1\r\n[LINIE]\r\nLiczba=0\r\n");
        TPlikIni ini(p);
        QCOMPARE(ini.CzytajTekst("MAIN", "NAZWA"), QString("x"));
        QCOMPARE(ini.CzytajTekst("main", "K"), QString("a=b"));
        ini.PiszTekst("MAIN", "nazwa", "y");  // replaces in place
        ini.PiszTekst("1", "Y", "0.2");      // appended to its section
        ini.PiszTekst("2", "X", "0.3");      // new section at the end
        ini.UsunSekcje("1");
        ini.PiszTekst("1", "X", "0.5");      // erased and written again: moves last
        QCOMPARE(ini.Sekcje(), QStringList({"Main", "LINIE", "2", "1"}));
        QCOMPARE(ini.Tekst(), QByteArray("[Main]\r\nNazwa=y\r\nk=a=b\r\n\r\n[LINIE]\r\nLiczba=0\r\n\r\n"
                                         "[2]\r\nX=0.3\r\n\r\n[1]\r\nX=0.5\r\n"));
    }

    void kazdaZmianaUstawiaFlage()
    {
        const QString p = Plik("flaga.mervo");
        Pisz(p, "[a]\r\nk=v\r\n");
        TPlikIni ini(p);
        ini.PiszTekst("a", "k", "v"); // the same value still counts
        QVERIFY(ini.FZmieniony);
        ini.Zapisz();
        ini.UsunKlucz("a", "brak");
        QVERIFY(ini.FZmieniony);
        ini.Zapisz();
        ini.UsunSekcje("brak");
        QVERIFY(ini.FZmieniony);
        ini.Zapisz();
        QVERIFY(!ini.FZmieniony);
    }

    void bezZmianNicNiePisze()
    {
        const QString p = Plik("nie-ma.mervo");
        {
            TPlikIni ini(p);
            QCOMPARE(ini.CzytajCalkowita("MAIN", "STRONA", 1), 1);
            ini.Zapisz();
        }
        QVERIFY(!QFile::exists(p));
    }

    void wartoscZNowaLiniaNieTworzyKlucza()
    {
        const QString p = Plik("nowalinia.mervo");
        {
            TPlikIni ini(p);
            ini.PiszTekst("1", "OPIS", "a\r\nX=0.9");
            ini.Zapisz();
        }
        TPlikIni ini(p);
        QVERIFY(!ini.KluczIstnieje("1", "X"));
    }

    // A folder standing where the file should be cannot be replaced: every
    // attempt fails, the user gets the message, the document stays in memory.
    void zapisNieudanyPoWszystkichProbach()
    {
        const QString p = Plik("zablokowany.mervo");
        QVERIFY(QDir().mkpath(p));
        int pauzy = 0;
        UstawPauzeProb([&](int ms) { QCOMPARE(ms, ODSTEP_PROB); ++pauzy; });
        {
            TPlikIni ini(p);
            ini.PiszTekst("MAIN", "NAZWA", "Wałek");
            try {
                ini.Zapisz();
                QFAIL("Zapisz powinien zgłosić błąd");
            } catch (const EBladZapisu &e) {
                QVERIFY(e.Komunikat.startsWith("Nie można zapisać pliku " + p + ".\n"
                                               "Jest używany przez inny program (np. synchronizację w chmurze albo antywirus).\n\n"));
                QVERIFY(e.Komunikat.size() > QString("Nie można zapisać pliku " + p).size() + 90);
            }
            QCOMPARE(pauzy, LICZBA_PROB - 1);
            QVERIFY(ini.FZmieniony);
            QCOMPARE(ini.CzytajTekst("MAIN", "NAZWA"), QString("Wałek"));
            // The obstacle goes away: closing makes one more attempt.
            QVERIFY(QDir(p).removeRecursively());
        }
        QCOMPARE(Czytaj(p), QByteArray("[MAIN]\r\nNAZWA=Wa\xC5\x82" "ek\r\n"));
    }

    // The obstacle goes away during pause k: attempt k + 1 writes the file.
    // Pause 19 is the last one, so this needs all twenty attempts; about
    // 3 s of pauses (twelve) is a file held by a sync tool for a while.
    void zapisPoZwolnieniuPliku_data()
    {
        QTest::addColumn<int>("zwolnienie"); // after this many ms of pauses
        QTest::addColumn<int>("pauzy");
        QTest::newRow("po pierwszej pauzie") << ODSTEP_PROB << 1;
        QTest::newRow("po okolo 3 s") << 2900 << 12;
        QTest::newRow("przed dwudziesta proba") << (LICZBA_PROB - 1) * ODSTEP_PROB << LICZBA_PROB - 1;
    }
    void zapisPoZwolnieniuPliku()
    {
        QFETCH(int, zwolnienie);
        QFETCH(int, pauzy);
        const QString p = Plik(QStringLiteral("chwilowo_%1.mervo").arg(zwolnienie));
        QVERIFY(QDir().mkpath(p));
        int czas = 0, ile = 0;
        UstawPauzeProb([&](int ms) {
            ++ile;
            czas += ms;
            if (czas >= zwolnienie)
                QDir(p).removeRecursively();
        });
        TPlikIni ini(p);
        ini.PiszTekst("a", "k", "v");
        try {
            ini.Zapisz();
        } catch (const EBladZapisu &e) {
            QFAIL(qPrintable(e.Komunikat));
        }
        QCOMPARE(ile, pauzy);
        QVERIFY(!ini.FZmieniony);
        QCOMPARE(Czytaj(p), QByteArray("[a]\r\nk=v\r\n"));
    }

    // The one case at the real pace: another thread holds the place for a
    // second; the save waits it out. Loose bounds, and the thread is joined
    // on every way out, so a late thread costs one failure, never the run.
    void zapisCzekaNaZwolnieniePliku()
    {
        UstawPauzeProb({});
        const QString p = Plik("chwilowo_naprawde.mervo");
        QVERIFY(QDir().mkpath(p));
        static constexpr int TRZYMANIE = 1000; // ms
        QElapsedTimer t;
        t.start();
        struct TWatek {
            std::thread W;
            ~TWatek()
            {
                if (W.joinable())
                    W.join();
            }
        } zwolnij{std::thread([p] {
            std::this_thread::sleep_for(std::chrono::milliseconds(TRZYMANIE));
            QDir(p).removeRecursively();
        })};
        TPlikIni ini(p);
        ini.PiszTekst("a", "k", "v");
        try {
            ini.Zapisz();
        } catch (const EBladZapisu &e) {
            QFAIL(qPrintable(e.Komunikat));
        }
        const qint64 ms = t.elapsed();
        QVERIFY2(ms >= TRZYMANIE && ms < 10 * TRZYMANIE, qPrintable(QString::number(ms)));
        QCOMPARE(Czytaj(p), QByteArray("[a]\r\nk=v\r\n"));
    }

    // Another station wrote the file after this document read it: this
    // document's changes go over what is on disk now, so only a change of
    // the same key is lost to the later save.
    void zapisNaZmienionyPlik_data()
    {
        QTest::addColumn<QByteArray>("naDysku"); // what the other station left
        QTest::addColumn<QByteArray>("oczekiwany");
        QTest::newRow("inny wymiar")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=10\r\n\r\n[2]\r\nNOMINAL=22\r\n")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=15\r\n\r\n[2]\r\nNOMINAL=22\r\n");
        QTest::newRow("ten sam klucz")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=11\r\nOPIS=otwór\r\n")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=15\r\nOPIS=otwór\r\n");
        QTest::newRow("nowa sekcja innej stacji")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n\r\n[1]\r\nNOMINAL=10\r\n\r\n[LINIE]\r\nN=1\r\n")
            << QByteArray("[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n\r\n[1]\r\nNOMINAL=15\r\n\r\n[LINIE]\r\nN=1\r\n");
    }
    void zapisNaZmienionyPlik()
    {
        QFETCH(QByteArray, naDysku);
        QFETCH(QByteArray, oczekiwany);
        const QString p = Plik("wspolny.mervo");
        Pisz(p, "[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nNOMINAL=10\r\n");
        TPlikIni ini(p);
        ini.PiszTekst("1", "NOMINAL", "15");
        Pisz(p, naDysku);
        ini.Zapisz();
        QCOMPARE(Czytaj(p), oczekiwany);
        QCOMPARE(ini.Tekst(), oczekiwany);
        QVERIFY(!QFileInfo::exists(p + ".lock"));
    }

    // Removals are replayed too: a section this document removed stays
    // removed, whatever the other station added elsewhere.
    void usunieciaNaZmienionyPlik()
    {
        const QString p = Plik("wspolny.mervo");
        Pisz(p, "[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nX=0.1\r\n\r\n[2]\r\nX=0.2\r\nOPIS=a\r\n");
        TPlikIni ini(p);
        ini.UsunSekcje("1");
        ini.UsunKlucz("2", "OPIS");
        Pisz(p, "[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n\r\n[1]\r\nX=0.1\r\n\r\n[2]\r\nX=0.2\r\nOPIS=a\r\n");
        ini.Zapisz();
        QCOMPARE(Czytaj(p), QByteArray("[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n\r\n[2]\r\nX=0.2\r\n"));
    }

    void zapisNieZostawiaPlikowTymczasowych()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("sub/dir/p.mervo");
        TPlikIni ini(p);
        ini.PiszTekst("a", "k", "v");
        ini.Zapisz();
        QCOMPARE(QDir(dir.filePath("sub/dir")).entryList(QDir::Files), QStringList({"p.mervo"}));
    }

    void testyWymiaru_data()
    {
        QTest::addColumn<QByteArray>("sekcja");
        QTest::addColumn<bool>("istnieje");
        QTest::addColumn<bool>("obliczany");
        QTest::newRow("X") << QByteArray("X=0.5") << true << false;
        QTest::newRow("L niezerowe") << QByteArray("L=120") << true << false;
        QTest::newRow("L zero") << QByteArray("L=0") << false << false;
        QTest::newRow("L nieczytelne") << QByteArray("L=abc") << false << false;
        QTest::newRow("tylko nominal") << QByteArray("NOMINAL=5") << false << false;
        QTest::newRow("OBLICZANY=1") << QByteArray("X=0\r\nOBLICZANY=1") << true << true;
        QTest::newRow("OBLICZANY=0 mimo CALC") << QByteArray("X=0\r\nOBLICZANY=0\r\nCALC=D1") << true << false;
        QTest::newRow("stary CALC") << QByteArray("X=0\r\nCALC=D1/2") << true << true;
        QTest::newRow("stary pusty CALC") << QByteArray("X=0\r\nCALC=   ") << true << false;
    }
    void testyWymiaru()
    {
        QFETCH(QByteArray, sekcja);
        QFETCH(bool, istnieje);
        QFETCH(bool, obliczany);
        const QString p = Plik("wymiar.mervo");
        Pisz(p, "[3]\r\n" + sekcja + "\r\n");
        TPlikIni ini(p);
        QCOMPARE(WymiarIstnieje(ini, 3), istnieje);
        QCOMPARE(JestObliczany(ini, 3), obliczany);
        QVERIFY(!WymiarIstnieje(ini, 4));
    }

    void czytanieLinii_data()
    {
        QTest::addColumn<QByteArray>("sekcja");
        QTest::addColumn<QString>("linie"); // X1,Y1,X2,Y2,S per line, "|" between
        QTest::newRow("ograniczenia") << QByteArray("Liczba=1\r\n1=0.1;0.2;1.5;-0.3;7") << "0.1,0.2,1,0,2";
        QTest::newRow("brakujace pola") << QByteArray("Liczba=1\r\n1=0.1;0.2") << "0.1,0.2,0,0,0";
        QTest::newRow("przecinki") << QByteArray("Liczba=1\r\n1=0,5;0,25;x;1; 1 ") << "0.5,0.25,0,1,1";
        QTest::newRow("dziura") << QByteArray("Liczba=3\r\n1=0;0;1;1;0\r\n3=0.5;0.5;1;1;1") << "0,0,1,1,0|0.5,0.5,1,1,1";
        QTest::newRow("pusty wpis") << QByteArray("Liczba=2\r\n1=\r\n2=0;0;0;0;0") << "0,0,0,0,0";
        QTest::newRow("ponad liczbe") << QByteArray("Liczba=1\r\n1=0;0;0;0;0\r\n2=1;1;1;1;1") << "0,0,0,0,0";
        QTest::newRow("ogromna liczba") << QByteArray("Liczba=2147483647\r\n1=0;0;0;0;0") << "0,0,0,0,0";
        QTest::newRow("bez sekcji") << QByteArray() << "";
    }
    void czytanieLinii()
    {
        QFETCH(QByteArray, sekcja);
        QFETCH(QString, linie);
        const QString p = Plik("linie.mervo");
        Pisz(p, sekcja.isEmpty() ? QByteArray("[MAIN]\r\n") : "[LINIE]\r\n" + sekcja + "\r\n");
        TPlikIni ini(p);
        QStringList opis;
        for (const TLinia &l : WczytajLinie(ini))
            opis << QStringList{QString::number(l.X1), QString::number(l.Y1), QString::number(l.X2),
                                QString::number(l.Y2), QString::number(l.Strzalki)}.join(',');
        QCOMPARE(opis.join('|'), linie);
    }

    void zapisLiniiStoiNaKoncu()
    {
        const QString p = Plik("linie-koniec.mervo");
        Pisz(p, "[MAIN]\r\nWERSJA=4\r\n\r\n[LINIE]\r\nLiczba=1\r\n1=0;0;0;0;0\r\n\r\n[1]\r\nX=0.1\r\n");
        TPlikIni ini(p);
        ZapiszLinie(ini, {TLinia{0.1, 0.2, 0.3, 0.4, 1}, TLinia{1, 1, 0, 0, 2}});
        QCOMPARE(ini.Tekst(), QByteArray("[MAIN]\r\nWERSJA=4\r\n\r\n[1]\r\nX=0.1\r\n\r\n[LINIE]\r\nLiczba=2\r\n"
                                         "1=0.100000;0.200000;0.300000;0.400000;1\r\n"
                                         "2=1.000000;1.000000;0.000000;0.000000;2\r\n"));
        ZapiszLinie(ini, {});
        QVERIFY(!ini.SekcjaIstnieje("LINIE"));
    }

    // A damaged file with the section twice: a line edit leaves one, last.
    void zapisLiniiUsuwaPowtorzonaSekcje()
    {
        TPlikIni ini(Plik("linie-dwa.mervo"), "[LINIE]\r\nLiczba=1\r\n1=0;0;0;0;0\r\n\r\n[1]\r\nX=0.1\r\n\r\n"
                                              "[linie]\r\nLiczba=2\r\n2=1;1;1;1;1\r\n");
        ZapiszLinie(ini, {TLinia{0.5, 0.5, 1, 1, 0}});
        QCOMPARE(ini.Tekst(), QByteArray("[1]\r\nX=0.1\r\n\r\n[LINIE]\r\nLiczba=1\r\n"
                                         "1=0.500000;0.500000;1.000000;1.000000;0\r\n"));
        ini.FZmieniony = false;
    }

    // Whatever the bytes, reading gives a document and writing it back and
    // reading again gives the same document.
    void smieciNaWejsciu_data()
    {
        QTest::addColumn<QByteArray>("dane");
        QRandomGenerator los(20261214);
        for (int i = 0; i < 40; ++i) {
            QByteArray b(int(los.bounded(1, 4000)), Qt::Uninitialized);
            for (char &c : b) {
                // Lean towards the characters that mean something to the reader.
                static const char znaczace[] = "[]=;\r\n \t0123456789.,XLD";
                c = los.bounded(3) == 0 ? znaczace[los.bounded(int(sizeof znaczace) - 1)] : char(los.bounded(256));
            }
            QTest::addRow("losowe %d", i) << b;
        }
        QTest::newRow("zly UTF-8") << QByteArray("[\xC3\x28]\r\n\xFF\xFE=\x80\x81\r\n");
        QTest::newRow("dlugi wiersz") << ("[1]\r\nOPIS=" + QByteArray(10 * 1024 * 1024, 'a') + "\r\n");
        QByteArray sekcje;
        for (int i = 0; i < 5000; ++i)
            sekcje += "[" + QByteArray::number(i) + "]\r\nX=" + QByteArray::number(i) + "\r\n";
        QTest::newRow("tysiace sekcji") << sekcje;
        QTest::newRow("same nawiasy") << QByteArray(100000, '[');
        QTest::newRow("NUL") << QByteArray("[1]\r\nX=\0\0\0\r\n", 12);
    }
    void smieciNaWejsciu()
    {
        QFETCH(QByteArray, dane);
        const QString p = Plik("smieci.mervo");
        Pisz(p, dane);
        TPlikIni ini(p);
        for (int nr = 1; nr <= 15; ++nr) {
            WymiarIstnieje(ini, nr);
            JestObliczany(ini, nr);
            CzytajFloat(ini, QString::number(nr), "X", 0);
        }
        WczytajLinie(ini);
        const QByteArray tekst = ini.Tekst();
        ini.PiszTekst("MAIN", "WERSJA", "4");
        ini.Zapisz();
        TPlikIni ponownie(p);
        ponownie.UsunKlucz("MAIN", "WERSJA");
        ini.UsunKlucz("MAIN", "WERSJA");
        QCOMPARE(ponownie.Tekst(), ini.Tekst());
        QVERIFY(!tekst.isNull());
    }
};

QTEST_GUILESS_MAIN(TstPlikIni)
#include "tst_plikini.moc"
