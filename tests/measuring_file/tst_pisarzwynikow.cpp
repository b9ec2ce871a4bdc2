// Storing complete parts on a share that is slow or gone: the reading never
// waits longer than the bound, nothing asks, every part reaches its folder
// once the share is back (byte for byte, once), across a restart too, and
// two stations emptying their waiting results into one folder do not collide.
#include "archive/Archiwum.h"
#include "archive/SiatkiArchiwum.h"
#include "archive/WynikiCzesci.h"
#include "common/DialogiTestowe.h"
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/SystemUdzialu.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "store/BazaWynikow.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {
const QByteArray PROJEKT = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=W1.pdf\r\nSTRONA=1\r\nNAZWA=Wałek\r\n\r\n"
                           "[1]\r\nX=0.1\r\nY=0.1\r\nNOMINAL=12,5\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,2\r\nOPIS=czop\r\n\r\n"
                           "[2]\r\nX=0.2\r\nY=0.1\r\nNOMINAL=20\r\nTOL_MINUS=0,05\r\nTOL_PLUS=0,05\r\n";
const QDateTime CZAS(QDate(2025, 3, 3), QTime(14, 5, 9));
constexpr int GRANICA_MS = 200;
// What a save may take beyond the bound: its copy on the station's disk.
constexpr int ZAPAS_MS = 600;
} // namespace

class TestPisarzWynikow : public QObject {
    Q_OBJECT

    // A part of the library on a share, the station's own writer of
    // results and the files the results database was told of.
    struct TStacja {
        TSrodowiskoTestowe S;
        TSystemUdzialu Udzial{S.Biblioteka()};
        std::unique_ptr<TPisarzWynikow> Pisarz;
        TDokument D;
        QString Folder;
        QDateTime Czas = CZAS;
        QStringList Powiadomione;
        QList<TStatusZapisu> Statusy;

        TStacja()
        {
            UstawCzasOdpowiedziUdzialu(GRANICA_MS);
            Folder = S.Folder("Parts/W1");
            D.FPlikIni = S.Plik("Parts/W1/W1.mervo", PROJEKT);
            D.nazwa_rysunku = S.Plik("Parts/W1/W1.pdf", "%PDF-1.4");
            D.FNazwaPrzyjazna = QStringLiteral("Wałek");
            D.pozycja_max = 2;
            UstawZegarPomiaru([this] { return Czas; });
            UstawPoZapisiePomiaru([this](const QString &plik) { Powiadomione << plik; });
            Uruchom(S.Program() + "oczekujace/");
        }
        ~TStacja()
        {
            Udzial.Przywroc(); // nothing hangs while the writer stops
            UstawPisarzaWynikow(nullptr);
            Pisarz.reset();
            UstawPoZapisiePomiaru({});
            UstawZegarPomiaru({});
        }
        // A writer (again), on the station's waiting results in `folder`.
        void Uruchom(const QString &folder)
        {
            UstawPisarzaWynikow(nullptr);
            Pisarz.reset();
            Pisarz = std::make_unique<TPisarzWynikow>(folder, [this](const QString &p) { Powiadomione << p; });
            Pisarz->UstawOdstepySondy(20, 100);
            UstawPisarzaWynikow(Pisarz.get());
        }
        // A complete part of these values, stored; returns the bytes its
        // file must have.
        QByteArray Zmierz(double d1, double d2, TWynikZapisuPomiaru oczekiwany = zpZapisany, qint64 *ms = nullptr,
                          const QString &komunikat = QString())
        {
            // A new part, unless this one is still to be stored.
            if (oczekiwany == zpZapisany && !PomiarNiezapisany(D)) {
                ZapomnijWierszeListy(D);
                D.WyczyscWartosci();
                D.FPlikPomiaru.clear();
            }
            const TPlikIni ini(D.FPlikIni);
            const double v[] = {d1, d2};
            for (int nr = 1; nr <= 2; ++nr) {
                const QString s = QString::number(nr);
                D.pozycja_pomiaru = nr;
                D.odczyt = v[nr - 1];
                D.wymiar[nr] = D.odczyt;
                D.Zmierzony[nr] = true;
                pomiar(D, CzytajFloat(ini, s, "NOMINAL", 0), CzytajFloat(ini, s, "TOL_MINUS", 0),
                       CzytajFloat(ini, s, "TOL_PLUS", 0), false);
            }
            TDialogiTestowe dialogi; // any other message box fails the test
            if (!komunikat.isEmpty())
                dialogi.OczekujKomunikatu(komunikat);
            QElapsedTimer t;
            t.start();
            const TWynikZapisuPomiaru w =
                ZapiszPomiar(D, dialogi, [this](const TStatusZapisu &st) { Statusy.append(st); });
            if (ms)
                *ms = t.elapsed();
            if (w != oczekiwany)
                QTest::qFail(qPrintable(QStringLiteral("ZapiszPomiar: %1 instead of %2").arg(w).arg(oczekiwany)),
                             __FILE__, __LINE__);
            return QByteArray("\xEF\xBB\xBF") + TekstPlikuPomiaru(D, &ini).toUtf8();
        }
        QStringList Pliki() const
        {
            return QDir(Folder + "Measurements").entryList({"*.csv"}, QDir::Files, QDir::Name);
        }
        QList<QByteArray> Tresci() const
        {
            QList<QByteArray> t;
            for (const QString &p : Pliki())
                t << CzytajBajty(Folder + "Measurements/" + p);
            std::sort(t.begin(), t.end());
            return t;
        }
        int Oczekujace(const QString &folder) const
        {
            return int(QDir(folder).entryList({"*.wynik"}, QDir::Files).size());
        }
    };

    static QList<QByteArray> Posortowane(QList<QByteArray> t)
    {
        std::sort(t.begin(), t.end());
        return t;
    }

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // A slow share: the save returns within the bound and the file arrives,
    // in its folder at once when the share is quick enough, else soon after.
    void wolnyUdzial_data()
    {
        QTest::addColumn<int>("wywolanie");
        QTest::addColumn<int>("synchronizacja");
        QTest::addColumn<bool>("odRazu");
        QTest::newRow("2 ms, 40 ms na synchronizację") << 2 << 40 << true;
        QTest::newRow("20 ms, 1 s na synchronizację") << 20 << 1000 << false;
    }
    void wolnyUdzial()
    {
        QFETCH(int, wywolanie);
        QFETCH(int, synchronizacja);
        QFETCH(bool, odRazu);
        TStacja st;
        st.Udzial.Spowolnij(wywolanie, synchronizacja);
        qint64 ms = 0;
        const QByteArray v1 = st.Zmierz(12.55, 20, zpZapisany, &ms);
        QVERIFY2(ms < GRANICA_MS + ZAPAS_MS, qPrintable(QString::number(ms) + " ms"));
        QCOMPARE(st.Statusy.size(), 1);
        // A share that answers in time has the file at once (a loaded test
        // machine may make it wait on the station instead).
        if (odRazu && st.Statusy[0].Tekst.startsWith("✓ Pomiar zapisany 14:05:09")) {
            QCOMPARE(st.Tresci(), QList<QByteArray>{v1});
        } else {
            QCOMPARE(st.Statusy[0].Tekst, "✓ Zapisany na stanowisku – folder części niedostępny, 1 wynik czeka");
        }
        // Rewrites of the part go on within the bound; only the newest needs to arrive.
        QByteArray ostatni;
        for (int i = 1; i <= 3; ++i) {
            ostatni = st.Zmierz(12.55, 20 + i / 100.0, zpZaktualizowany, &ms);
            QVERIFY2(ms < GRANICA_MS + ZAPAS_MS, qPrintable(QString::number(ms) + " ms"));
        }
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Tresci(), QList<QByteArray>{ostatni});
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 0);
        QTRY_VERIFY(!st.Powiadomione.isEmpty());
        QCOMPARE(st.Powiadomione.last(), st.Folder + "Measurements/" + st.Pliki().value(0));
    }

    // A share slower than the bound is told as slow, not as away, once the
    // writer has heard from it; gone after that (its calls hang), it is told
    // as away again.
    void wolnyTakNazwany()
    {
        TStacja st;
        st.Udzial.Spowolnij(20, 1000);
        st.Zmierz(12.55, 20);
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        st.Zmierz(12.56, 20);
        QCOMPARE(st.Statusy.last().Tekst, "✓ Zapisany na stanowisku – folder części odpowiada wolno, 1 wynik czeka");
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        st.Udzial.Odlacz(60000);
        st.Zmierz(12.57, 20); // the writer has yet to meet the share gone
        QTest::qWait(3500);   // its call hangs
        st.Zmierz(12.58, 20);
        QCOMPARE(st.Statusy.last().Tekst, "✓ Zapisany na stanowisku – folder części niedostępny, 2 wyniki czekają");
        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Pliki().size(), 4);
    }

    // The share gone (every call hangs, then fails): three parts measured
    // without a message, the status line says where they are; back, all
    // three are in the folder byte for byte and the database is told.
    void udzialZniknal()
    {
        TStacja st;
        st.Udzial.Odlacz(60000);
        QList<QByteArray> oczekiwane;
        const QStringList statusy = {"1 wynik czeka", "2 wyniki czekają", "3 wyniki czekają"};
        QStringList nazwy;
        for (int i = 0; i < 3; ++i) {
            qint64 ms = 0;
            if (i == 2)
                st.Czas = CZAS.addSecs(1);
            oczekiwane << st.Zmierz(12.5 + i / 100.0, 20, zpZapisany, &ms);
            QVERIFY2(ms < GRANICA_MS + ZAPAS_MS, qPrintable(QString::number(ms) + " ms"));
            QCOMPARE(st.Statusy.last().Tekst,
                     "✓ Zapisany na stanowisku – folder części niedostępny, " + statusy[i]);
            QVERIFY(!st.Statusy.last().Blad);
            QVERIFY(!PomiarNiezapisany(st.D)); // nothing to ask when the part is left
            nazwy << st.D.FPlikPomiaru;
        }
        // Two parts of one second are told apart already.
        QCOMPARE(nazwy.size(), int(QSet<QString>(nazwy.begin(), nazwy.end()).size()));
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 3);
        QVERIFY(st.Pliki().isEmpty());
        QVERIFY(st.Powiadomione.isEmpty());

        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Tresci(), Posortowane(oczekiwane));
        QCOMPARE(st.Pliki(), QStringList({"W1_2025-03-03_14-05-09.csv", "W1_2025-03-03_14-05-09_2.csv",
                                          "W1_2025-03-03_14-05-10.csv"}));
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 0);
        QTRY_COMPARE(st.Powiadomione.size(), 3);
        QStringList powiadomione = st.Powiadomione;
        powiadomione.sort();
        QStringList wFolderze;
        for (const QString &p : st.Pliki())
            wFolderze << st.Folder + "Measurements/" + p;
        QCOMPARE(powiadomione, wFolderze);

        // The last part's next version replaces its own file, named as claimed.
        const QByteArray nowszy = st.Zmierz(12.53, 20.01, zpZaktualizowany);
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Pliki().size(), 3);
        QCOMPARE(CzytajBajty(st.Folder + "Measurements/W1_2025-03-03_14-05-10.csv"), nowszy);
    }

    // The archive, the statistics and the results database list the
    // waiting results with the folder's, marked as waiting: a part waiting
    // anew stands in for its older version in the folder, and a result is
    // listed once, also when its copy is still on the station after it
    // reached the folder.
    void oczekujaceWArchiwum()
    {
        TStacja st;
        const QString folder = st.Folder + "Measurements/";
        const QByteArray a1 = st.Zmierz(12.5, 20); // in its folder
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Pliki().size(), 1);
        st.Udzial.Odlacz(0);
        const QByteArray a2 = st.Zmierz(12.51, 20, zpZaktualizowany); // A anew
        st.Czas = CZAS.addSecs(5);
        const QByteArray b = st.Zmierz(13.0, 20); // NOK, never in its folder yet
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 2);

        auto sprawdz = [&](const QStringList &klucze, const char *skad) {
            QVERIFY2(klucze.size() == 2, qPrintable(QString(skad) + ": " + klucze.join(", ")));
            for (const QString &k : klucze)
                QVERIFY2(JestOczekujacymWynikiem(SciezkaKlucza(k)), qPrintable(k));
            // Dated by the part, judged by its own header.
            QCOMPARE(klucze[0].left(14), QString("20250303140509"));
            QCOMPARE(WerdyktKlucza(klucze[0]), QString("OK"));
            QCOMPARE(klucze[1].left(14), QString("20250303140514"));
            QCOMPARE(WerdyktKlucza(klucze[1]), QString("NOK"));
            QByteArray dane;
            QVERIFY(WczytajBajtyWyniku(dane, SciezkaKlucza(klucze[0])));
            QCOMPARE(dane, a2);
        };
        sprawdz(WczytajKlucze(folder), "archiwum");
        const TWynikiCzesci w = WczytajWynikiCzesci(folder, TFiltrWynikow());
        QCOMPARE(w.Wyniki.size(), 2);
        QCOMPARE(w.Wyniki[0].Wiersze.value(0).Wartosc, 12.51);
        QCOMPARE(w.Wyniki[1].Werdykt, QString("NOK"));
        {
            TBazaWynikow baza(st.S.Program() + "wyniki.sqlite");
            QVERIFY(baza.Otwarta());
            QVERIFY(baza.Uzgodnij(folder) >= 0);
            QStringList klucze;
            QVERIFY(baza.KluczeFolderu(folder, klucze));
            sprawdz(klucze, "baza");
            bool pewne = false;
            QVERIFY(baza.KluczeZBazy(folder, klucze, pewne));
            sprawdz(klucze, "baza, zapisane klucze");
        }
        // The archive's list marks them.
        TModelListy model;
        const QStringList klucze = WczytajKlucze(folder);
        model.Ustaw(&klucze, {0, 1});
        QCOMPARE(model.data(model.index(1, 2), Qt::DisplayRole).toString(), QString("NOK ⌛"));
        QCOMPARE(model.data(model.index(1, 0), Qt::ToolTipRole).toString(),
                 QString("czeka na stanowisku – folder części niedostępny"));

        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QStringList wFolderze = WczytajKlucze(folder);
        QCOMPARE(wFolderze.size(), 2);
        for (const QString &k : wFolderze)
            QVERIFY2(!JestOczekujacymWynikiem(SciezkaKlucza(k)), qPrintable(k));
        // A copy still on the station of a result already in its folder
        // (the moment between the two) is not listed again.
        const QString wFolderzeB = SciezkaKlucza(wFolderze[1]);
        Pisz(st.Pisarz->FolderOczekujacych() + "1-1_2025-03-03_14-05-14.wynik",
             "MERVO oczekujacy wynik 1\nKlucz=" + wFolderzeB.toUtf8() + "\nPlik=\nFolder=" + folder.toUtf8()
                 + "\nDetal=W1\nCzas=2025-03-03T14:05:14.000\n\n" + b);
        QCOMPARE(WczytajKlucze(folder), wFolderze);
        QCOMPARE(WczytajWynikiCzesci(folder, TFiltrWynikow()).Wyniki.size(), 2);
        Q_UNUSED(a1);
    }

    // Versions of one part while the share is away wait as one.
    void wersjeCzekajaJakoJedna()
    {
        TStacja st;
        st.Udzial.Odlacz(0);
        st.Zmierz(12.5, 20);
        QByteArray ostatni;
        for (int i = 1; i <= 4; ++i)
            ostatni = st.Zmierz(12.5, 20 + i / 100.0, zpZaktualizowany);
        QCOMPARE(st.Statusy.last().Tekst, "✓ Zapisany na stanowisku – folder części niedostępny, 1 wynik czeka");
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 1);
        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Tresci(), QList<QByteArray>{ostatni});
    }

    // A part waiting under the name its time gives, which another station
    // takes meanwhile: it lands under the next name, and every later version,
    // on a share that answers or gone again, replaces that file alone.
    void nazwaZajetaWCzasieOczekiwania()
    {
        TStacja st;
        st.Udzial.Odlacz(0);
        st.Zmierz(12.5, 20);
        const QString obcy = st.S.Plik("Parts/W1/Measurements/W1_2025-03-03_14-05-09.csv", "stacja B");
        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        const QString wlasny = st.Folder + "Measurements/W1_2025-03-03_14-05-09_2.csv";
        QCOMPARE(st.Pliki().size(), 2);
        const QByteArray odpowiada = st.Zmierz(12.51, 20, zpZaktualizowany);
        QCOMPARE(st.D.FPlikPomiaru, wlasny);
        QCOMPARE(CzytajBajty(wlasny), odpowiada);
        st.Udzial.Odlacz(0);
        st.Zmierz(12.52, 20, zpZaktualizowany);
        const QByteArray ostatni = st.Zmierz(12.53, 20, zpZaktualizowany);
        st.Udzial.Przywroc();
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Pliki().size(), 2);
        QCOMPARE(CzytajBajty(wlasny), ostatni);
        QCOMPARE(CzytajBajty(obcy), QByteArray("stacja B"));
    }

    // Neither the share nor the station's disk takes the part: the red
    // status and the message name the station's file, and the part is not
    // taken for stored; once the share is back the next save stores it.
    void aniUdzialAniStanowisko()
    {
        TStacja st;
        st.S.Plik("zajete", "plik, nie folder");
        st.Uruchom(st.S.Program() + "zajete/");
        st.Udzial.Odlacz(0);
        st.Zmierz(12.5, 20, zpBladZapisu, nullptr,
                  "Nie udało się zapisać pomiaru do pliku:\n" + st.S.Program() + "zajete/");
        QCOMPARE(st.Statusy.last().Tekst, QString("✗ Błąd zapisu pomiaru!"));
        QVERIFY(st.Statusy.last().Blad);
        QVERIFY(PomiarNiezapisany(st.D));
        st.Udzial.Przywroc();
        QTest::qWait(150); // the folder's pause after it went away ends
        const QByteArray bajty = st.Zmierz(12.5, 20, zpZapisany);
        QVERIFY(!PomiarNiezapisany(st.D));
        QCOMPARE(st.Tresci(), QList<QByteArray>{bajty});
        QCOMPARE(st.Statusy.last().Tekst, QString("✓ Pomiar zapisany 14:05:09   (OK)"));
    }

    // A file the share refuses through all attempts, which outlast the
    // window's bound: the status line says so in red with the file and the
    // reason, no message; the part waits on the station and goes at a later
    // probe once the file is free.
    void odmowaPoGranicy()
    {
        TStacja st;
        st.Zmierz(12.5, 20);
        QCOMPARE(st.Pliki().size(), 1);
        const QString plik = st.Folder + "Measurements/" + st.Pliki()[0];
        // Held by another program: a folder under its name refuses the replace.
        QVERIFY(QFile::remove(plik));
        QVERIFY(QDir().mkdir(plik));
        UstawCzasOdpowiedziUdzialu(20);
        st.S.PoPauzie(1, [] { QThread::msleep(150); });
        QObject okno;
        QList<TStatusZapisu> losy;
        UstawPoLosieCzesci(&okno, [&](const TLosCzesci &los) {
            // The status line as the window keeps it.
            const TStatusZapisu s = StatusPoLosieCzesci(los, losy.isEmpty() ? QString() : losy.last().Tekst);
            if (!s.Tekst.isEmpty())
                losy << s;
        });
        const QByteArray nowszy = st.Zmierz(12.51, 20, zpZaktualizowany);
        QCOMPARE(st.Statusy.last().Tekst, "✓ Zapisany na stanowisku – folder części niedostępny, 1 wynik czeka");
        QTRY_VERIFY(!losy.isEmpty());
        QVERIFY(losy[0].Blad);
        QCOMPARE(losy[0].Tekst, "Nie udało się zapisać pomiaru do folderu części – wynik czeka na stanowisku: "
                     + QFileInfo(plik).fileName()
                     + ". Przyczyna: w tym miejscu jest folder, nie plik (Is a directory).");
        QCOMPARE(losy[0].Podpowiedz, plik);
        QCOMPARE(st.Oczekujace(st.Pisarz->FolderOczekujacych()), 1);
        QVERIFY(QDir().rmdir(plik));
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(CzytajBajty(plik), nowszy);
        // The red line gives way once the part is in its folder.
        QTRY_COMPARE(losy.last().Tekst, QString("✓ Pomiar zapisany – wyniki ze stanowiska są już w folderze części"));
        QVERIFY(!losy.last().Blad);
        UstawPoLosieCzesci(nullptr, {});
    }

    // A waiting part whose part folder is not there (a share's mount point
    // before it is mounted) makes no folders: it waits until the folder is back.
    void folderCzesciZniknal()
    {
        TStacja st;
        st.Udzial.Odlacz(0);
        const QByteArray bajty = st.Zmierz(12.5, 20);
        const QString schowek = st.S.Program() + "schowek";
        QVERIFY(QDir().rename(st.Folder, schowek));
        st.Udzial.Przywroc();
        QTest::qWait(300); // a few probes
        QVERIFY(!QFileInfo::exists(st.Folder));
        QCOMPARE(st.Pisarz->Czekajace(), 1);
        QVERIFY(QDir().rename(schowek, st.Folder));
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Tresci(), QList<QByteArray>{bajty});
    }

    // A writer stopped while parts wait (the program killed or closed): the
    // next one sends them, and one that reached its folder unrecorded (the
    // kill came right after its name was claimed) is not sent twice.
    void ponowienieOczekujacych()
    {
        TStacja st;
        const QString oczekujace = st.Pisarz->FolderOczekujacych();
        st.Udzial.Odlacz(0);
        QList<QByteArray> oczekiwane;
        for (int i = 0; i < 3; ++i)
            oczekiwane << st.Zmierz(12.5 + i / 100.0, 20);
        st.Pisarz.reset();
        QCOMPARE(st.Oczekujace(oczekujace), 3);
        st.Udzial.Przywroc();
        st.S.Plik("Parts/W1/Measurements/W1_2025-03-03_14-05-09.csv", oczekiwane[0]);
        st.Uruchom(oczekujace);
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        QCOMPARE(st.Tresci(), Posortowane(oczekiwane));
        QCOMPARE(st.Oczekujace(oczekujace), 0);
        QTRY_COMPARE(st.Powiadomione.size(), 3);
    }

    // Two stations, their parts of the same second waiting, empty their
    // results into one folder: every part once, under a name of its own.
    void dwieStacjeJedenFolder()
    {
        TStacja st;
        const QString a = st.S.Program() + "stacja-a/", b = st.S.Program() + "stacja-b/";
        std::unique_ptr<TPisarzWynikow> pierwszy;
        st.Udzial.Odlacz(0);
        QList<QByteArray> oczekiwane;
        for (const QString &folder : {a, b}) {
            st.Uruchom(folder);
            for (int i = 0; i < 3; ++i)
                oczekiwane << st.Zmierz(folder == a ? 12.5 + i / 100.0 : 12.6 + i / 100.0, 20);
            if (folder == a)
                pierwszy = std::move(st.Pisarz);
        }
        QCOMPARE(st.Oczekujace(a) + st.Oczekujace(b), 6);
        st.Udzial.Przywroc(); // both send at once
        QVERIFY(pierwszy->ZaczekajNaOproznienie(20000));
        QVERIFY(st.Pisarz->ZaczekajNaOproznienie(20000));
        pierwszy.reset();
        QCOMPARE(st.Tresci(), Posortowane(oczekiwane));
        QCOMPARE(st.Pliki().size(), 6);
    }

    // The status line after parts reached their folders in the background:
    // only a line about waiting parts changes.
    void tekstPoZmianie_data()
    {
        QTest::addColumn<QString>("biezacy");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("nowy");
        const QString czekaja = "✓ Zapisany na stanowisku – folder części niedostępny, 3 wyniki czekają";
        QTest::newRow("mniej czeka") << czekaja << 1
                                     << "✓ Zapisany na stanowisku – folder części niedostępny, 1 wynik czeka";
        QTest::newRow("wszystkie w folderze")
            << czekaja << 0 << "✓ Pomiar zapisany – wyniki ze stanowiska są już w folderze części";
        QTest::newRow("wolny zostaje wolny")
            << "✓ Zapisany na stanowisku – folder części odpowiada wolno, 2 wyniki czekają" << 1
            << "✓ Zapisany na stanowisku – folder części odpowiada wolno, 1 wynik czeka";
        QTest::newRow("zapisany") << "✓ Pomiar zapisany 14:05:09   (OK)" << 0 << "";
        QTest::newRow("błąd") << "✗ Błąd zapisu pomiaru!" << 2 << "";
    }
    void tekstPoZmianie()
    {
        QFETCH(QString, biezacy);
        QFETCH(int, n);
        QFETCH(QString, nowy);
        QCOMPARE(TekstPoZmianieOczekujacych(biezacy, n), nowy);
    }

    void tekstNaStanowisku_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("wolny");
        QTest::addColumn<QString>("koniec");
        QTest::newRow("1") << 1 << false << "folder części niedostępny, 1 wynik czeka";
        QTest::newRow("2") << 2 << false << "folder części niedostępny, 2 wyniki czekają";
        QTest::newRow("5") << 5 << false << "folder części niedostępny, 5 wyników czeka";
        QTest::newRow("12") << 12 << false << "folder części niedostępny, 12 wyników czeka";
        QTest::newRow("22") << 22 << false << "folder części niedostępny, 22 wyniki czekają";
        QTest::newRow("wolny 1") << 1 << true << "folder części odpowiada wolno, 1 wynik czeka";
        QTest::newRow("wolny 3") << 3 << true << "folder części odpowiada wolno, 3 wyniki czekają";
        QTest::newRow("wolny 15") << 15 << true << "folder części odpowiada wolno, 15 wyników czeka";
    }
    void tekstNaStanowisku()
    {
        QFETCH(int, n);
        QFETCH(bool, wolny);
        QFETCH(QString, koniec);
        QCOMPARE(TekstZapisuNaStanowisku(n, wolny), "✓ Zapisany na stanowisku – " + koniec);
    }
};

QTEST_MAIN(TestPisarzWynikow)
#include "tst_pisarzwynikow.moc"
