// The result file of a measured part: its exact bytes, the verdict, the
// name and its collisions, rewriting, failures and ending a part.
#include "app/DialogiQt.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {
// D1..D3 measured, D4 computed.
const QByteArray PROJEKT =
    "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=BU-6050-01.pdf\r\nSTRONA=1\r\nNAZWA=Wałek zdawczy\r\n\r\n"
    "[1]\r\nX=0.100000\r\nY=0.100000\r\nNOMINAL=12,5\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,2\r\n"
    "OPIS=  Ø8 otwór; \"przelotowy\"  \r\n\r\n"
    "[2]\r\nX=0.200000\r\nY=0.100000\r\nNOMINAL=20\r\nTOL_MINUS=0.05\r\nTOL_PLUS=0.05\r\nOPIS=szerokość rowka\r\n\r\n"
    "[3]\r\nX=0.300000\r\nY=0.100000\r\nNOMINAL=5\r\nTOL_MINUS=0\r\nTOL_PLUS=0,1\r\n\r\n"
    "[4]\r\nX=0.400000\r\nY=0.100000\r\nNOMINAL=32,5\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,1\r\nCALC=D1+D2\r\n"
    "OBLICZANY=1\r\nOPIS=suma\r\n";

// Month, day and seconds have one digit, so the expected names and texts also show zero padding,
// as in 2025-03-03_14-05-09.
const QDateTime CZAS(QDate(2025, 3, 3), QTime(14, 5, 9));
} // namespace

// Each test builds its own TDetal, so folders, statuses and the clock start afresh for every data
// row. The tests drive the document directly, without a main window, and compare the return code,
// the file on disk and the collected statuses.
class TestPlikPomiaru : public QObject {
    Q_OBJECT

    // One project in a temporary library, a document opened on it and a
    // clock that stands still unless moved.
    struct TDetal {
        // Declared before D, so it is destroyed after it: the document never outlives the
        // environment its paths come from.
        TSrodowiskoTestowe Srodowisko;
        TDokument D;
        // The installed clock reads this field on every call, so assigning it moves time for the
        // next save.
        QDateTime Czas = CZAS;
        QString Folder;
        // Handed on with each reading. With true an earlier row of the same dimension stays beside
        // the new one; with false it is replaced.
        bool Powtorzone = false;
        // Statuses from both Zapisz and Zakoncz, oldest first, so their number also tells whether
        // a step reported anything.
        QList<TStatusZapisu> Statusy;
        // Counts how often ending a part asked for the reset, which the return value alone does
        // not tell: Zakoncz also gives true when nothing was reset.
        int Zerowania = 0;

        // Fills the document by hand instead of opening the project, so the fields set here must
        // agree with the sections of PROJEKT.
        TDetal()
        {
            // The tests append names such as "Measurements" straight to this text, so it has to
            // end with a slash.
            Folder = Srodowisko.Folder("Parts/BU-6050-01");
            D.FPlikIni = Srodowisko.Plik("Parts/BU-6050-01/BU-6050-01.mervo", PROJEKT);
            D.nazwa_rysunku = Srodowisko.Plik("Parts/BU-6050-01/BU-6050-01.pdf", "%PDF-1.4");
            D.FNazwaPrzyjazna = QStringLiteral("Wałek zdawczy");
            D.pozycja_max = 4;
            // Repeats OBLICZANY=1 of section 4. Without it D4 would count as a dimension to
            // measure, and three readings would not make the part complete.
            D.Obliczany[4] = true;
            // The lambda keeps this, so a TDetal must stay at one address while its clock is
            // installed; a copy would leave the clock reading the first object.
            UstawZegarPomiaru([this] { return Czas; });
        }
        // Takes the clock away before the object is gone, because the installed lambda still
        // points at Czas.
        ~TDetal() { UstawZegarPomiaru({}); }

        // A reading as the Enter handler takes it; "4c" style steps judge a
        // computed value.
        void Zmierz(int nr, double wartosc)
        {
            // Opened anew for each reading, so nominal and tolerances come from the project as it
            // is on disk at that moment.
            const TPlikIni ini(D.FPlikIni);
            const QString s = QString::number(nr);
            // pomiar takes neither the number nor the value as an argument. Both have to be in the
            // document before the call.
            D.pozycja_pomiaru = nr;
            // Rounded to three places before the skip rule below, so the rule judges the stored
            // value and not the typed one.
            D.odczyt = Zaokraglij(wartosc, 3);
            D.wymiar[nr] = D.odczyt;
            D.Zmierzony[nr] = true;
            // The margin of 0.000000001 lets a stored 0.02 pass in spite of binary fractions. So
            // 0.02 is skipped, 0.021 and -0.01 are measured, and a computed dimension is never
            // skipped.
            D.Pominiety[nr] = !D.Obliczany[nr] && D.odczyt >= 0 && D.odczyt <= 0.020000001;
            if (D.Pominiety[nr])
                ZapiszPominiecie(D, nr, ini, Powtorzone);
            else
                pomiar(D, CzytajFloat(ini, s, "NOMINAL", 0), CzytajFloat(ini, s, "TOL_MINUS", 0),
                       CzytajFloat(ini, s, "TOL_PLUS", 0), Powtorzone);
        }
        // "1:12.55 2:19.94 4:32.6"
        void Zmierz(const QString &kroki)
        {
            for (const QString &k : kroki.split(' ', Qt::SkipEmptyParts))
                Zmierz(k.section(':', 0, 0).toInt(), k.section(':', 1).toDouble());
        }
        // The first save of a part gives zpZapisany and sets D.FPlikPomiaru. While that path stays
        // set, later saves rewrite the same file and give zpZaktualizowany.
        TWynikZapisuPomiaru Zapisz(IDialogi &dialogi)
        {
            return ZapiszPomiar(D, dialogi, [this](const TStatusZapisu &s) { Statusy.append(s); });
        }
        bool Zakoncz(IDialogi &dialogi)
        {
            // The first callback is the reset, called when the part is really given up or stored
            // by the answer; the second collects statuses as in Zapisz.
            return ZakonczPomiar(
                D, dialogi,
                [this] {
                    ++Zerowania;
                    // Rows, values and the file path go together. Rows left behind would enter the
                    // next part's file, and a path left behind would make the next save overwrite
                    // this part's file.
                    ZapomnijWierszeListy(D);
                    D.WyczyscWartosci();
                    D.FPlikPomiaru.clear();
                },
                [this](const TStatusZapisu &s) { Statusy.append(s); });
        }
        // Hidden files are listed too, so a leftover temporary file would show up in the
        // comparisons. The list is empty when the folder does not exist.
        QStringList PlikiPomiarow() const
        {
            return QDir(Folder + "Measurements").entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                           QDir::Name);
        }
        QString Tekst() const
        {
            // The first three bytes are the UTF-8 byte order mark, which bajtyPliku checks on its
            // own.
            const QByteArray b = CzytajBajty(D.FPlikPomiaru);
            return QString::fromUtf8(b.mid(3));
        }
        // Gives the verdict as written in the file, to be compared with the one computed in
        // memory. "Wynik;" is six characters long, hence mid(6).
        QString Wynik() const
        {
            for (const QString &l : Tekst().split("\r\n"))
                if (l.startsWith("Wynik;"))
                    return l.mid(6);
            // A file without the line gives an empty text, which equals none of the expected
            // verdicts, so the comparison fails instead of passing quietly.
            return QString();
        }
    };

private slots:
    // Qt Test calls this before each test function and each data row. bajtyPliku changes the
    // default locale, and without this line the later tests would inherit its dot.
    void init() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    // The same readings are saved under both decimal separators, because the numbers in the file
    // follow the default locale.
    void bajtyPliku_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("sep");
        QTest::newRow("przecinek") << QLocale(QLocale::Polish, QLocale::Poland) << ",";
        QTest::newRow("kropka") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
    }
    void bajtyPliku()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, sep);
        // Set after init and before the save, so the file is written with the separator of this
        // row.
        QLocale::setDefault(locale);
        TDetal p;
        TDialogiTestowe dialogi;
        // D1 is 0.055 above 12.5 and within +0.2. D2 is 0.06 below 20 where 0.05 is allowed, so it
        // is out by -0.01. D3 falls under the skip rule. D4 is 0.11 above 32.5 where 0.1 is
        // allowed, so it is out by 0.01.
        p.Zmierz("1:12.555 2:19.94 3:0.01 4:32.61");
        QVERIFY(PomiarKompletny(p.D));
        QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        QCOMPARE(p.D.FPlikPomiaru, p.Folder + "Measurements/BU-6050-01_2025-03-03_14-05-09.csv");
        // The description of D1 shows the cleaning: outer spaces go, the semicolon becomes a comma
        // and double quotes become single ones, so the text cannot open a new column. A skipped
        // row keeps nominal and tolerances but has no reading, deviation or excess. A reading in
        // tolerance has an excess of 0,00.
        QString oczekiwany =
            "Detal;BU-6050-01\r\n"
            "Nazwa;Wałek zdawczy\r\n"
            "Rysunek;BU-6050-01.pdf\r\n"
            "Data;2025-03-03 14:05:09\r\n"
            "Wynik;NOK (pominięte: 1)\r\n"
            "\r\n"
            "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
            "1;pomiar;12,50;0,10;0,20;12,555;0,055;OK;Ø8 otwór, 'przelotowy';0,00\r\n"
            "2;pomiar;20,00;0,05;0,05;19,94;-0,06;NOK;szerokość rowka;-0,01\r\n"
            "3;pomiar;5,00;0,00;0,10;;;POMINIĘTY;;\r\n"
            "4;wzór;32,50;0,10;0,10;32,61;0,11;NOK;suma;0,01\r\n";
        // The text is written with commas and turned into the row's separator as a whole. The
        // second replace gives back the comma of the description, which is text and not a number.
        oczekiwany.replace(",", sep).replace("otwór" + sep + " 'p", "otwór, 'p");
        // Compared as raw bytes first, since the byte order mark and the CRLF line ends are part
        // of what is being tested.
        const QByteArray bajty = CzytajBajty(p.D.FPlikPomiaru);
        QCOMPARE(bajty.left(3), QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(bajty.mid(3)), oczekiwany);
        // One save reports exactly one status, not one per step or attempt.
        QCOMPARE(p.Statusy.size(), 1);
        // No brackets inside brackets.
        QCOMPARE(p.Statusy[0].Tekst, QString("✓ Pomiar zapisany 14:05:09   (NOK, pominięte: 1)"));
        QCOMPARE(p.Statusy[0].Podpowiedz, p.D.FPlikPomiaru);
        QVERIFY(!p.Statusy[0].Blad);
    }

    // wierszeD2 is the number of lines for D2 in the file, which tells replaced readings from kept
    // ones.
    void werdykt_data()
    {
        QTest::addColumn<QString>("kroki");
        QTest::addColumn<bool>("powtorzone");
        QTest::addColumn<QString>("werdykt");
        QTest::addColumn<int>("wierszeD2");
        // Saving with nothing measured still writes a file, with the header lines and no rows.
        QTest::newRow("nic") << "" << false << "NIEKOMPLETNY" << 0;
        QTest::newRow("kompletny OK") << "1:12.55 2:20 3:5" << false << "OK" << 1;
        QTest::newRow("kompletny NOK") << "1:12.55 2:19.94 3:5" << false << "NOK" << 1;
        QTest::newRow("niekompletny") << "1:12.55" << false << "NIEKOMPLETNY" << 0;
        // A bad reading outweighs missing ones: the verdict is NOK although D1 and D3 have not
        // been measured.
        QTest::newRow("niekompletny z NOK") << "2:19.94" << false << "NOK" << 1;
        // Skipped dimensions count as done, so the part is complete. 0.02 is the upper end of the
        // skipped range, and the skipped D2 still gets its row.
        QTest::newRow("dwa pominięte") << "1:12.55 2:0 3:0.02" << false << "OK (pominięte: 2)" << 1;
        QTest::newRow("niekompletny z pominiętym") << "3:0" << false << "NIEKOMPLETNY (pominięte: 1)" << 0;
        // Without repeated rows the second reading replaces the first, so the bad 19.94 leaves no
        // trace in the rows or the verdict.
        QTest::newRow("NOK poprawiony") << "2:19.94 2:20 1:12.5 3:5" << false << "OK" << 1;
        // Both readings of D2 stay in the file, but the last one decides the verdict.
        QTest::newRow("powtórzony, ostatni OK") << "2:19.94 2:20 1:12.5 3:5" << true << "OK" << 2;
        QTest::newRow("powtórzony, ostatni NOK") << "2:20 2:19.94 1:12.5 3:5" << true << "NOK" << 2;
        // A computed value is not needed for completeness, yet once judged it can make the verdict
        // NOK: 40 is far above 32.5 + 0.1.
        QTest::newRow("wzór NOK") << "1:12.55 2:20 3:5 4:40" << false << "NOK" << 1;
        // A computed value in tolerance does not stand in for the measured ones, so the part stays
        // incomplete.
        QTest::newRow("tylko wzór") << "4:32.5" << false << "NIEKOMPLETNY" << 0;
    }
    void werdykt()
    {
        QFETCH(QString, kroki);
        QFETCH(bool, powtorzone);
        QFETCH(QString, werdykt);
        QFETCH(int, wierszeD2);
        TDetal p;
        TDialogiTestowe dialogi;
        // Must be set before Zmierz, since the flag goes along with each reading and not with the
        // save.
        p.Powtorzone = powtorzone;
        p.Zmierz(kroki);
        // Checked in memory before the save and in the file after it, so the two cannot drift
        // apart.
        QCOMPARE(WerdyktPomiaru(p.D), werdykt);
        QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        QCOMPARE(p.Wynik(), werdykt);
        const QStringList linie = p.Tekst().split("\r\n");
        // Anchored at the line start and with the semicolon, so "20,00" in a column or "2025" in
        // the date is not counted.
        QCOMPARE(linie.filter(QRegularExpression("^2;")).size(), wierszeD2);
        QCOMPARE(linie.size(), 8 + int(p.D.FWyniki.size())); // 7 header lines, rows, the final empty piece
        if (powtorzone) { // repeated rows of one dimension: oldest first, before D3
            // These rows measure D2 twice before D1, yet the line two below the first D2 has to be
            // D3. That proves the file is ordered by dimension number and not by the time of
            // measuring.
            const int i = int(linie.indexOf(QRegularExpression("^2;.*")));
            QVERIFY(linie[i].contains(kroki.startsWith("2:19.94") ? ";NOK;" : ";OK;"));
            QVERIFY(linie[i + 2].startsWith("3;"));
        }
    }

    // Completeness and "something measured" are separate questions, so the rows pair them in the
    // three combinations that can occur here.
    void kompletnyICosZmierzono_data()
    {
        QTest::addColumn<QString>("kroki");
        QTest::addColumn<int>("pozycjaMax");
        QTest::addColumn<bool>("kompletny");
        QTest::addColumn<bool>("cos");
        // Nothing is missing here, but a project without dimensions still does not count as
        // complete.
        QTest::newRow("pusty projekt") << "" << 0 << false << false;
        // With all four dimensions computed there is nothing to measure, so a present value counts
        // neither as complete nor as measured.
        QTest::newRow("tylko wzory w projekcie") << "4:1" << 4 << false << false;
        QTest::newRow("pominięte liczą się") << "1:0 2:0 3:0" << 4 << true << true;
        QTest::newRow("wzór nie jest potrzebny") << "1:12.5 2:20 3:5" << 4 << true << true;
        QTest::newRow("brak jednego") << "1:12.5 3:5" << 4 << false << true;
        // Dimensions above pozycja_max are ignored, so D1 and D2 alone make the part complete.
        QTest::newRow("poza projektem") << "1:12.5 2:20 3:5" << 2 << true << true;
    }
    void kompletnyICosZmierzono()
    {
        QFETCH(QString, kroki);
        QFETCH(int, pozycjaMax);
        QFETCH(bool, kompletny);
        QFETCH(bool, cos);
        TDetal p;
        // Done before the steps run, because Zmierz looks at Obliczany when it decides on
        // skipping.
        if (QTest::currentDataTag() == QLatin1String("tylko wzory w projekcie"))
            for (int nr = 1; nr <= 4; ++nr)
                p.D.Obliczany[nr] = true;
        p.Zmierz(kroki);
        // Lowered after measuring, so that the document can hold readings above the limit.
        p.D.pozycja_max = pozycjaMax;
        QCOMPARE(PomiarKompletny(p.D), kompletny);
        QCOMPARE(CosZmierzono(p.D), cos);
    }

    void kolizjeNazw()
    {
        TDetal p;
        TDialogiTestowe dialogi;
        // The clock stands still, so all three parts want the same name. Clearing the path makes
        // the next save look for a new name instead of rewriting the last file.
        for (int i = 0; i < 3; ++i) { // three parts within the same second
            p.Zmierz("1:12.5 2:20 3:5");
            QCOMPARE(p.Zapisz(dialogi), zpZapisany);
            ZapomnijWierszeListy(p.D);
            p.D.WyczyscWartosci();
            p.D.FPlikPomiaru.clear();
        }
        // The first file has no number and the next one starts at _2.
        QCOMPARE(p.PlikiPomiarow(), QStringList({"BU-6050-01_2025-03-03_14-05-09.csv",
                                                 "BU-6050-01_2025-03-03_14-05-09_2.csv",
                                                 "BU-6050-01_2025-03-03_14-05-09_3.csv"}));
        // A free base name is taken even when a numbered one exists.
        p.Czas = CZAS.addSecs(1);
        // An empty file is enough, because what matters here is the name being taken.
        p.Srodowisko.Plik("Parts/BU-6050-01/Measurements/BU-6050-01_2025-03-03_14-05-10_2.csv");
        QCOMPARE(WolnaNazwaPlikuPomiaru(p.Folder + "Measurements/", "BU-6050-01", p.Czas),
                 p.Folder + "Measurements/BU-6050-01_2025-03-03_14-05-10.csv");
    }

    void przepisanieTegoSamegoPliku()
    {
        TDetal p;
        TDialogiTestowe dialogi;
        p.Zmierz("1:12.55 2:20 3:5 4:32.55");
        QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        const QString plik = p.D.FPlikPomiaru;
        // The clock moves so that the two times can be told apart: the file keeps 14:05:09 of its
        // first save, while the status shows 14:05:39 of the rewrite.
        p.Czas = CZAS.addSecs(30);
        // 19.9 is 0.10 below the nominal where 0.05 is allowed, so the row has -0,10 as deviation
        // and -0,05 as excess.
        p.Zmierz(2, 19.9);
        QCOMPARE(p.Zapisz(dialogi), zpZaktualizowany);
        QCOMPARE(p.D.FPlikPomiaru, plik);
        // The time of the first save belongs to the part, like its file name. Moving it would make
        // the name and the Data line disagree.
        QCOMPARE(p.D.FCzasPomiaru, CZAS);
        QCOMPARE(p.PlikiPomiarow().size(), 1);
        QVERIFY(p.Tekst().contains("\r\nData;2025-03-03 14:05:09\r\n"));
        QVERIFY(p.Tekst().contains("\r\n2;pomiar;20,00;0,05;0,05;19,90;-0,10;NOK;szerokość rowka;-0,05\r\n"));
        QCOMPARE(p.Statusy.last().Tekst, QString("✓ Pomiar zaktualizowany 14:05:39   (NOK)"));
    }

    // A folder standing where the file should be: 20 attempts, the red
    // status, then the message; the measurement stays and the next save
    // writes the same file.
    void zapisNieudany()
    {
        // Each step has its own TDialogiTestowe, so Zadane holds what was asked in that step
        // alone.
        TDetal p;
        p.Zmierz("1:12.55 2:20 3:5");
        {
            TDialogiTestowe dialogi;
            QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        }
        const QString plik = p.D.FPlikPomiaru;
        // The file has to go first, since a directory cannot be created under a name already in
        // use.
        QFile::remove(plik);
        QDir().mkpath(plik);
        // A new value of D2, 0.01 above nominal, which the later successful save has to contain.
        p.Zmierz(2, 20.01);
        // Taken after the new reading, to prove that a failed save drops no rows.
        const auto wiersze = p.D.FWyniki.size();
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu();
            QCOMPARE(p.Zapisz(dialogi), zpBladZapisu);
            QVERIFY2(dialogi.Zadane.size() == 1, "the failed save told nothing");
            QCOMPARE(dialogi.Zadane[0].Tekst, "Nie udało się zapisać pomiaru do pliku:\n" + plik
                                                  + "\nPlik może być używany przez inny program.");
        }
        QCOMPARE(p.Srodowisko.Pauzy, LICZBA_PROB); // every failed attempt is paused
        // One status from the first save and one from the failed one; the twenty attempts do not
        // report separately.
        QCOMPARE(p.Statusy.size(), 2);
        QCOMPARE(p.Statusy[1].Tekst, QString("✗ Błąd zapisu pomiaru!"));
        QVERIFY(p.Statusy[1].Blad);
        QCOMPARE(p.Statusy[1].Podpowiedz, plik);
        // Path and time stay as they were, which is what lets the next save aim at the same file.
        QCOMPARE(p.D.FPlikPomiaru, plik);
        QCOMPARE(p.D.FCzasPomiaru, CZAS);
        QCOMPARE(p.D.FWyniki.size(), wiersze);
        // The failure is remembered in the document until a save succeeds. Ending a part relies on
        // it to ask before dropping values that never reached the disk.
        QVERIFY(OstatniZapisPomiaruNieudany(p.D));

        QDir(plik).removeRecursively();
        TDialogiTestowe dialogi;
        // Reported as an update although no file is there now: the path kept in the document
        // decides, not the disk.
        QCOMPARE(p.Zapisz(dialogi), zpZaktualizowany);
        QVERIFY(p.Tekst().contains("\r\n2;pomiar;20,00;0,05;0,05;20,01;0,01;OK;"));
        QVERIFY(p.Statusy.last().Tekst.startsWith("✓ Pomiar zaktualizowany "));
        QVERIFY(!OstatniZapisPomiaruNieudany(p.D));
        QCOMPARE(p.PlikiPomiarow(), QStringList{QFileInfo(plik).fileName()}); // no temporary file left
    }

    // The folder in the way goes away during the nineteenth pause: the
    // twentieth attempt rewrites the file and nobody is bothered.
    void zapisPrzyOstatniejProbie()
    {
        // No message is expected from the second save, unlike in zapisNieudany, because it
        // succeeds before the attempts run out.
        TDetal p;
        p.Zmierz("1:12.55 2:20 3:5");
        {
            TDialogiTestowe dialogi;
            QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        }
        const QString plik = p.D.FPlikPomiaru;
        QFile::remove(plik);
        QDir().mkpath(plik);
        // Runs after the last but one pause, so the attempt that follows it is the last one
        // allowed.
        p.Srodowisko.PoPauzie(LICZBA_PROB - 1, [&] { QDir(plik).removeRecursively(); });
        p.Zmierz(2, 20.01);
        TDialogiTestowe dialogi;
        QCOMPARE(p.Zapisz(dialogi), zpZaktualizowany);
        // Failed attempts are followed by a pause and the successful one is not, so there is one
        // pause fewer than attempts.
        QCOMPARE(p.Srodowisko.Pauzy, LICZBA_PROB - 1);
        QVERIFY(p.Tekst().contains("\r\n2;pomiar;20,00;0,05;0,05;20,01;0,01;OK;"));
        QVERIFY(!OstatniZapisPomiaruNieudany(p.D));
    }

    void folderPomiarowNieDoUtworzenia()
    {
        TDetal p;
        // A plain file under the folder's name keeps the folder from being created.
        p.Srodowisko.Plik("Parts/BU-6050-01/Measurements", "plik, nie folder");
        p.Zmierz("1:12.55 2:20 3:5");
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu();
        // A result of its own, apart from zpBladZapisu: the save stops before a file name is
        // chosen, so there is no status and the path stays empty.
        QCOMPARE(p.Zapisz(dialogi), zpBladFolderu);
        QVERIFY2(dialogi.Zadane.size() == 1, "the folder that could not be made was not told");
        QCOMPARE(dialogi.Zadane[0].Tekst, "Nie można utworzyć folderu pomiarów:\n" + p.Folder + "Measurements/");
        QVERIFY(p.Statusy.isEmpty());
        QVERIFY(p.D.FPlikPomiaru.isEmpty());
    }

    void staryFolderPomiarow()
    {
        TDetal p;
        TDialogiTestowe dialogi;
        // The folder is there before the first save. An existing Pomiary is used further, and no
        // second folder appears beside it.
        p.Srodowisko.Folder("Parts/BU-6050-01/Pomiary");
        p.Zmierz("1:12.55 2:20 3:5");
        QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        QCOMPARE(QFileInfo(p.D.FPlikPomiaru).path(), p.Folder + "Pomiary");
        QVERIFY(!QFileInfo::exists(p.Folder + "Measurements"));
    }

    void bezProjektuLubRysunku_data()
    {
        QTest::addColumn<bool>("bezProjektu");
        QTest::newRow("bez projektu") << true;
        QTest::newRow("bez rysunku") << false;
    }
    // Without a project or a drawing the save does nothing, and it has to find that out before
    // creating the measurements folder.
    void bezProjektuLubRysunku()
    {
        QFETCH(bool, bezProjektu);
        TDetal p;
        TDialogiTestowe dialogi;
        // Measured first, because Zmierz reads nominal and tolerances through FPlikIni, which the
        // next line may clear.
        p.Zmierz("1:12.55 2:20 3:5");
        (bezProjektu ? p.D.FPlikIni : p.D.nazwa_rysunku).clear();
        QCOMPARE(p.Zapisz(dialogi), zpNic);
        QVERIFY(p.D.FPlikPomiaru.isEmpty());
        QVERIFY(!QFileInfo::exists(p.Folder + "Measurements"));
    }

    void projektZniknal()
    {
        TDetal p;
        TDialogiTestowe dialogi;
        // Nominal and tolerances are taken over while measuring, so the rows survive the loss of
        // the project file and just the description comes out empty.
        p.Zmierz("1:12.55 2:20 3:5");
        QFile::remove(p.D.FPlikIni);
        QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        QVERIFY(p.Tekst().contains("\r\n1;pomiar;12,50;0,10;0,20;12,55;0,05;OK;;0,00\r\n")); // empty description
    }

    // zerowania tells the ways of giving true apart: without a question the reset is not called,
    // while after Yes and No it is called once.
    void zakonczPomiar_data()
    {
        QTest::addColumn<QString>("kroki");
        QTest::addColumn<bool>("zapisany"); // saved before ending
        QTest::addColumn<int>("odpowiedz"); // -1: no question
        QTest::addColumn<bool>("wynik");
        QTest::addColumn<int>("zerowania");
        QTest::addColumn<QString>("werdykt"); // of the file written; empty: none
        QTest::newRow("nic nie zmierzono") << "" << false << -1 << true << 0 << "";
        // A computed value alone does not count as something measured, so the part ends without a
        // question.
        QTest::newRow("tylko wzór") << "4:32.5" << false << -1 << true << 0 << "";
        QTest::newRow("już zapisany") << "1:12.55 2:20 3:5" << true << -1 << true << 0 << "OK";
        QTest::newRow("Tak") << "1:12.55 2:20" << false << int(odTak) << true << 1 << "NIEKOMPLETNY";
        QTest::newRow("Tak z NOK") << "1:12.55 2:19.94" << false << int(odTak) << true << 1 << "NOK";
        // No drops the part: the reset is called and no file is written.
        QTest::newRow("Nie") << "1:12.55 2:20" << false << int(odNie) << true << 1 << "";
        // Cancel gives false, so the caller has to stay with the present part.
        QTest::newRow("Anuluj") << "1:12.55 2:20" << false << int(odAnuluj) << false << 0 << "";
    }
    void zakonczPomiar()
    {
        QFETCH(QString, kroki);
        QFETCH(bool, zapisany);
        QFETCH(int, odpowiedz);
        QFETCH(bool, wynik);
        QFETCH(int, zerowania);
        QFETCH(QString, werdykt);
        TDetal p;
        TDialogiTestowe dialogi;
        p.Zmierz(kroki);
        if (zapisany)
            QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        const auto wiersze = p.D.FWyniki.size();
        // With -1 no answer is prepared, and the count of questions below has to be zero.
        if (odpowiedz >= 0)
            dialogi.OdpowiedzTakNieAnuluj(TOdpowiedz(odpowiedz),
                                          "Pomiar nie jest kompletny.\nZapisać go w archiwum jako niekompletny?");
        QCOMPARE(p.Zakoncz(dialogi), wynik);
        QCOMPARE(p.Zerowania, zerowania);
        QCOMPARE(dialogi.Zadane.size(), odpowiedz >= 0 ? 1 : 0);
        if (!wynik) // Cancel changes nothing
            QCOMPARE(p.D.FWyniki.size(), wiersze);
        const QStringList pliki = p.PlikiPomiarow();
        QCOMPARE(pliki.size(), werdykt.isEmpty() ? 0 : 1);
        if (!werdykt.isEmpty()) {
            // The reset has cleared the path, so it is put together again from the folder listing
            // for Wynik to read.
            p.D.FPlikPomiaru = p.Folder + "Measurements/" + pliki[0];
            QCOMPARE(p.Wynik(), werdykt);
        }
    }

    // "Yes" whose save fails keeps the part; a part whose last save failed
    // is not dropped without asking.
    void zakonczPoNieudanymZapisie()
    {
        // The test walks one part through a folder that cannot be made, a good save, a blocked
        // file and a last retry. Values and rows have to last through all of it.
        TDetal p;
        p.Srodowisko.Plik("Parts/BU-6050-01/Measurements", "plik, nie folder");
        p.Zmierz("1:12.55");
        {
            TDialogiTestowe dialogi;
            // Two dialogs in a row: the question answered with Yes, then the message about the
            // save that failed because of it.
            dialogi.OdpowiedzTakNieAnuluj(odTak, "nie jest kompletny").OczekujKomunikatu("Nie można utworzyć folderu");
            // False although the answer was Yes. Resetting here would lose the only copy of the
            // readings.
            QVERIFY(!p.Zakoncz(dialogi));
            QCOMPARE(p.Zerowania, 0);
            QVERIFY(p.D.Zmierzony[1]);
        }
        QFile::remove(p.Folder + "Measurements");
        // D1 is still held from before, so these two readings complete the part.
        p.Zmierz("2:20 3:5");
        {
            TDialogiTestowe dialogi;
            QCOMPARE(p.Zapisz(dialogi), zpZapisany);
        }
        const QString plik = p.D.FPlikPomiaru;
        QFile::remove(plik);
        QDir().mkpath(plik);
        // Changes a value after the good save, so the document holds something the disk does not.
        p.Zmierz(1, 12.6);
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu("Nie udało się zapisać pomiaru do pliku:");
            QCOMPARE(p.Zapisz(dialogi), zpBladZapisu);
        }
        {
            TDialogiTestowe dialogi;
            // The part is complete, so the question is now about the failed save and not about an
            // incomplete measurement.
            dialogi.OdpowiedzTakNieAnuluj(odTak, "Nie udało się zapisać pomiaru.\nSpróbować zapisać go ponownie?")
                .OczekujKomunikatu("Nie udało się zapisać pomiaru do pliku:");
            QVERIFY(!p.Zakoncz(dialogi));
            QCOMPARE(p.Zerowania, 0);
        }
        QDir(plik).removeRecursively();
        {
            TDialogiTestowe dialogi;
            // Nothing blocks the file any more, so the retry works and the reset follows.
            dialogi.OdpowiedzTakNieAnuluj(odTak, "Spróbować zapisać go ponownie?");
            QVERIFY(p.Zakoncz(dialogi));
            QCOMPARE(p.Zerowania, 1);
        }
        // Read through the path remembered earlier, as the reset has cleared the one in the
        // document. 12.6 is 0.10 above the nominal 12.5.
        QVERIFY(QString::fromUtf8(CzytajBajty(plik)).contains("\r\n1;pomiar;12,50;0,10;0,20;12,60;0,10;OK;"));
    }

    // The real message box: its buttons map onto the answers.
    void oknoQt_data()
    {
        // Esc has to act like Anuluj, so closing the box by keyboard never drops or stores the
        // part.
        QTest::addColumn<QString>("przycisk"); // "" = Esc
        QTest::addColumn<bool>("wynik");
        QTest::addColumn<int>("zerowania");
        QTest::newRow("Tak") << "Tak" << true << 1;
        QTest::newRow("Nie") << "Nie" << true << 1;
        QTest::newRow("Anuluj") << "Anuluj" << false << 0;
        QTest::newRow("Esc") << "" << false << 0;
    }
    void oknoQt()
    {
        QFETCH(QString, przycisk);
        QFETCH(bool, wynik);
        QFETCH(int, zerowania);
        TDetal p;
        // One of three dimensions is enough to make the part incomplete and bring up the question.
        p.Zmierz("1:12.55");
        QString tekst;
        QStringList przyciski;
        // Queued before the box opens, because Zakoncz blocks until it is answered. The timer
        // fires in the event loop of the modal box, and the variables captured by reference are
        // still alive then.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Without a box the texts stay empty, and the comparisons after Zakoncz fail.
            if (!box)
                return;
            // Text and button labels are copied before the answer, since the box may be gone once
            // it has been closed.
            tekst = box->text();
            for (QAbstractButton *b : box->buttons())
                przyciski << b->text();
            if (przycisk.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == przycisk)
                    b->click();
        });
        TDialogiQt qt;
        QCOMPARE(p.Zakoncz(qt), wynik);
        QCOMPARE(tekst, QString("Pomiar nie jest kompletny.\nZapisać go w archiwum jako niekompletny?"));
        // Sorted, so the order in which the box lists its buttons does not matter.
        przyciski.sort();
        QCOMPARE(przyciski, QStringList({"Anuluj", "Nie", "Tak"}));
        QCOMPARE(p.Zerowania, zerowania);
    }
};

QTEST_MAIN(TestPlikPomiaru)
#include "tst_plikpomiaru.moc"
