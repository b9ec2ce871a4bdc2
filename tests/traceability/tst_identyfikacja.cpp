// Order, batch, serial, operator and machine of a part: the scan prefixes,
// the serial counter, the result file's header lines read back by the
// archive, and the strip of the real main window fed by a scanner.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "archive/Protokol.h"
#include "archive/WynikiCzesci.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "traceability/IdentyfikacjaCzesci.h"
#include "traceability/OknoWymaganych.h"
#include "traceability/PasekIdentyfikacji.h"
#include "ui/Przelacznik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QListWidget>
#include <QtTest>

namespace {
// Fields are given in the order of the strip: order, batch, serial, operator, machine. value(i)
// gives an empty string past the end of the list, so a short list such as {"Z"} leaves the other
// fields empty.
TIdentyfikacja Id(const QStringList &pola)
{
    TIdentyfikacja id;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        id.Pola[i] = pola.value(i);
    return id;
}

// Text of a result file for a part with one dimension that passed: nominal 10, tolerance 0.1 both
// ways, measured 10. The lines passed in must each end with "\r\n", or be empty, because they go
// into the header as they stand.
QString Naglowek(const QString &linie)
{
    TNaglowekWyniku n{QStringLiteral("walek"), QStringLiteral("Wałek"), QStringLiteral("w.jpg"),
                      QDateTime(QDate(2027, 1, 3), QTime(10, 0)), QStringLiteral("OK"), linie};
    TWynik w;
    w.Nr = 1;
    w.Nominal = 10;
    w.TolMinus = w.TolPlus = 0.1;
    w.Wartosc = 10;
    w.OK = true;
    return TekstPlikuWyniku(n, {w}, {QString()});
}
} // namespace

// The functions behind the strip, tested without the main window. Qt Test runs a slot once for
// each row that its partner ending in _data adds.
class TestIdentyfikacji : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row as well as every test. Settings are shared by the whole process,
    // and ustawienia() changes a scan prefix that other tests expect at its default.
    void init() { UstawDomyslneUstawienia(); }

    void skan_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QStringList>("prefiksy");
        QTest::addColumn<int>("pole");
        QTest::addColumn<QString>("wartosc");
        // The position in this list is the field number that RozpoznajSkan returns, so the order
        // has to match the pi... constants.
        const QStringList d = {"Z:", "P:", "N:", "O:", "M:"};
        QTest::newRow("zlecenie") << "Z:ZL-2027-001" << d << int(piZlecenie) << "ZL-2027-001";
        QTest::newRow("partia") << "P:P-77" << d << int(piPartia) << "P-77";
        QTest::newRow("nr detalu") << "N:S-0041" << d << int(piNrDetalu) << "S-0041";
        QTest::newRow("operator") << "O:JKOWALSKI" << d << int(piOperator) << "JKOWALSKI";
        QTest::newRow("maszyna") << "M:CNC 3" << d << int(piMaszyna) << "CNC 3";
        // The prefix is matched without regard to case, but the value keeps the case it was
        // scanned in.
        QTest::newRow("małe litery") << "z:zl-1" << d << int(piZlecenie) << "zl-1";
        QTest::newRow("odstępy wokół") << "  O: JK \t" << d << int(piOperator) << "JK";
        // The semicolon separates columns in the result file, so a scanned one becomes a comma.
        QTest::newRow("średnik w kodzie") << "P:A;B" << d << int(piPartia) << "A,B";
        // A prefix alone still counts as a scan and yields an empty value for its field. That
        // differs from -1, which means the text is no scan and may be a reading.
        QTest::newRow("sam prefiks") << "Z:" << d << int(piZlecenie) << "";
        QTest::newRow("odczyt") << "10,05" << d << -1 << "";
        QTest::newRow("litera bez dwukropka") << "Z10" << d << -1 << "";
        QTest::newRow("pusty") << "" << d << -1 << "";
        QTest::newRow("własny prefiks") << "#ZL#42" << QStringList{"#ZL#", "P:", "N:", "O:", "M:"} << int(piZlecenie)
                                        << "42";
        // The longest prefix wins: "Z:" is also the start of "Z:P:".
        QTest::newRow("najdłuższy") << "Z:P:7" << QStringList{"Z:", "Z:P:", "N:", "O:", "M:"} << int(piPartia)
                                    << "7";
        // Every text starts with an empty string, so an empty prefix has to be skipped. Otherwise
        // the reading "10" would be taken for an order.
        QTest::newRow("pusty prefiks nic nie łapie") << "10" << QStringList{"", "", "", "", ""} << -1 << "";
    }
    void skan()
    {
        QFETCH(QString, tekst);
        QFETCH(QStringList, prefiksy);
        QFETCH(int, pole);
        QFETCH(QString, wartosc);
        const TSkan s = RozpoznajSkan(tekst, prefiksy);
        QCOMPARE(s.Pole, pole);
        QCOMPARE(s.Wartosc, wartosc);
    }

    void poczatekSkanu_data()
    {
        // The question is asked of text that may still be incomplete: "Z" could grow into "Z:",
        // and "M:CNC" already runs past its prefix. Digits, the comma and the minus start a
        // reading and must give false.
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("skan");
        QTest::newRow("litera prefiksu") << "Z" << true;
        QTest::newRow("prefiks") << "O:" << true;
        QTest::newRow("kod") << "M:CNC" << true;
        QTest::newRow("liczba") << "1" << false;
        QTest::newRow("przecinek") << "," << false;
        QTest::newRow("minus") << "-" << false;
        QTest::newRow("inna litera") << "X" << false;
        // Empty text is the beginning of every prefix, yet it must not count as a scan.
        QTest::newRow("pusty") << "" << false;
    }
    void poczatekSkanu()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, skan);
        // Uses the prefixes from the settings, which init() has just put back to their defaults.
        QCOMPARE(MozeBycSkanem(tekst, PrefiksySkanu()), skan);
    }

    void numer_data()
    {
        QTest::addColumn<QString>("numer");
        QTest::addColumn<QString>("nastepny");
        // The last group of digits counts up and keeps its leading zeros: 0041 becomes 0042.
        QTest::newRow("prefiks i szerokość") << "S-0041" << "S-0042";
        QTest::newRow("przeniesienie z zerami") << "0099" << "0100";
        // When the carry runs out of digits the group grows by one, so A9 gives A10 and 999 gives
        // 1000.
        QTest::newRow("więcej cyfr") << "A9" << "A10";
        QTest::newRow("same dziewiątki") << "999" << "1000";
        // With no digits there is nothing to count, so the number comes back unchanged.
        QTest::newRow("bez cyfr") << "ABC" << "ABC";
        QTest::newRow("pusty") << "" << "";
        // Only the last group moves: 2027 at the front stays, 009 becomes 010.
        QTest::newRow("ostatnia grupa cyfr") << "2027-S-009" << "2027-S-010";
        QTest::newRow("przyrostek zostaje") << "S41/B" << "S42/B";
        QTest::newRow("zero") << "0" << "1";
        // Thirty digits do not fit in a 64-bit integer, so this row fails if the counter goes
        // through one.
        QTest::newRow("długi numer") << "123456789012345678901234567899" << "123456789012345678901234567900";
    }
    void numer()
    {
        QFETCH(QString, numer);
        QFETCH(QString, nastepny);
        QCOMPARE(NastepnyNumer(numer), nastepny);
    }

    void wymagane_data()
    {
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("nic") << "" << QStringList{"Z", "P"} << "";
        QTest::newRow("jest") << "ZLECENIE" << QStringList{"Z"} << "";
        QTest::newRow("brak jednego") << "ZLECENIE,OPERATOR" << QStringList{"Z"}
                                      << "Przed pomiarem detalu uzupełnij: Operator.";
        // Names in the key may be in either case and have spaces around them, and an unknown name
        // is dropped. The message lists the fields in the order of the strip, although the key
        // names the operator first.
        QTest::newRow("brak kilku, w kolejności paska")
            << "operator, zlecenie,NR_DETALU,nieznane" << QStringList{}
            << "Przed pomiarem detalu uzupełnij: Zlecenie, Nr detalu, Operator.";
        QTest::newRow("same odstępy to brak") << "MASZYNA" << QStringList{"", "", "", "", "  "}
                                              << "Przed pomiarem detalu uzupełnij: Maszyna.";
    }
    void wymagane()
    {
        QFETCH(QString, klucz);
        QFETCH(QStringList, pola);
        QFETCH(QString, tekst);
        const QVector<int> brak = BrakujacePola(Id(pola), WymaganePola(klucz));
        // The prompt text is asked for only when something is missing; an empty expected text
        // stands for a part that may be measured.
        QCOMPARE(brak.isEmpty() ? QString() : TekstBrakujacych(brak), tekst);
        // What the edit mode writes reads back the same.
        QCOMPARE(WymaganePola(WartoscWymaganych(WymaganePola(klucz))), WymaganePola(klucz));
    }

    // Set fields go between "Wynik;" and the empty line; none: the file as before.
    void naglowek_data()
    {
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QString>("linie");
        QTest::newRow("nic") << QStringList{} << "";
        QTest::newRow("wszystkie") << QStringList{"ZL-1", "P-7", "S-0041", "JK", "CNC 3"}
                                   << "Zlecenie;ZL-1\r\nPartia;P-7\r\nNr detalu;S-0041\r\nOperator;JK\r\nMaszyna;CNC 3\r\n";
        QTest::newRow("tylko niektóre") << QStringList{"", "P-7", "", "", "CNC"} << "Partia;P-7\r\nMaszyna;CNC\r\n";
        // A raw semicolon would add a column and a raw line break would end the header line early,
        // so the value is written as "A,B C".
        QTest::newRow("średnik i nowa linia") << QStringList{"A;B\nC"} << "Zlecenie;A,B C\r\n";
    }
    void naglowek()
    {
        QFETCH(QStringList, pola);
        QFETCH(QString, linie);
        // The round trip: the fields become header lines, the lines go into a whole file, and the
        // archive's reader takes that file apart again.
        const TIdentyfikacja id = Id(pola);
        QCOMPARE(LinieNaglowka(id), linie);
        const QString tekst = Naglowek(LinieNaglowka(id));
        // Checks the exact place of the lines: right after "Wynik;OK", followed by one empty line
        // and the table. With no fields set the empty line follows the verdict directly.
        QVERIFY2(tekst.startsWith(QStringLiteral("Detal;walek\r\nNazwa;Wałek\r\nRysunek;w.jpg\r\nData;2027-01-03 "
                                                 "10:00:00\r\nWynik;OK\r\n")
                                  + linie + QStringLiteral("\r\nNr;Typ;")),
                 qPrintable(tekst));
        TWynikCzesci w;
        QVERIFY(WynikCzesciZTekstu(QStringLiteral("walek_2027-01-03_10-00-00.csv"), tekst, w));
        // The reader returns the cleaned value, so the expected one goes through OczyscOpis too:
        // "A;B\nC" comes back as "A,B C".
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            QCOMPARE(w.Identyfikacja.Pola[i], OczyscOpis(id.Pola[i]));
        QCOMPARE(w.Werdykt, QStringLiteral("OK"));
        QCOMPARE(w.Wiersze.size(), 1);
    }

    // The reader takes the keys wherever they stand in the header, and no
    // line of the table for one.
    void odczytPoKluczu()
    {
        // The keys stand out of order and in mixed case, and the batch has spaces around its
        // value. The word "Zlecenie" in the description column lies below the empty line, so it
        // must not be read as an order.
        const QString tekst = QStringLiteral("Operator;JK\r\nDetal;walek\r\nwynik;OK\r\nPARTIA; P-7 \r\n\r\n"
                                             "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
                                             "1;pomiar;10;0,1;0,1;10;0;OK;Zlecenie;\r\n");
        TWynikCzesci w;
        QVERIFY(WynikCzesciZTekstu(QStringLiteral("walek.csv"), tekst, w));
        QCOMPARE(w.Identyfikacja.Pola[piOperator], QStringLiteral("JK"));
        QCOMPARE(w.Identyfikacja.Pola[piPartia], QStringLiteral("P-7"));
        QVERIFY(w.Identyfikacja.Pola[piZlecenie].isEmpty());
        QCOMPARE(w.Wiersze.size(), 1);
    }

    // The printed protocol names the set fields and only those.
    void protokol()
    {
        // Without the tool the test fails instead of being skipped, so a machine that lacks it
        // cannot pass unnoticed.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QFAIL("pdftotext (poppler-utils) is needed to read the protocol back");
        TSrodowiskoTestowe s;
        const QString pdf = s.Program() + QStringLiteral("p.pdf");
        // The batch is set empty and the machine is left out of the list, so neither has a header
        // line for the protocol to print.
        const QStringList L =
            Naglowek(LinieNaglowka(Id({"ZL-2027-001", "", "S-0041", "JKOWALSKI"}))).split(QStringLiteral("\r\n"));
        {
            // The inner block matters: the painter is destroyed first and then the writer, which
            // finishes the PDF before pdftotext opens it.
            QPdfWriter w(pdf);
            // Page size and resolution are set before painting starts, because width() and
            // height() below depend on both.
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setResolution(300);
            QPainter C(&w);
            QCOMPARE(RysujProtokol(C, L, QStringLiteral("W.csv"), w.width(), w.height(), 300, 300, 1, 1), 1);
        }
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                            QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        // The -layout option pads columns with spaces; simplified() folds each run into one, so
        // "Nr detalu: S-0041" can be found whatever the gap on the page.
        const QString tekst = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        for (const char *t : {"Zlecenie: ZL-2027-001", "Nr detalu: S-0041", "Operator: JKOWALSKI", "Wynik: OK"})
            QVERIFY2(tekst.contains(QString::fromUtf8(t)), qPrintable(tekst));
        for (const char *t : {"Partia:", "Maszyna:"})
            QVERIFY2(!tekst.contains(QString::fromUtf8(t)), qPrintable(tekst));
    }

    // The station's values and prefixes survive a restart; a prefix at its
    // default is not written.
    void ustawienia()
    {
        TSrodowiskoTestowe s;
        QVERIFY(!QString::fromUtf8(TekstKonfiguracji()).contains(QStringLiteral("Prefiks")));
        QVERIFY(!QString::fromUtf8(TekstKonfiguracji()).contains(QStringLiteral("Zlecenie")));
        UstawPoleIdentyfikacji(piZlecenie, QStringLiteral("ZL-1"));
        UstawPoleIdentyfikacji(piNrDetalu, QStringLiteral("S-0041"));
        // PrefiksySkanu() hands out the live list, so this assignment changes the setting itself.
        PrefiksySkanu()[piOperator] = QStringLiteral("#O#");
        QVERIFY(ZapiszKonfiguracje());
        const QString plik = QString::fromUtf8(TekstKonfiguracji());
        QVERIFY2(plik.contains(QStringLiteral("PrefiksOperatora=#O#\r\n")), qPrintable(plik));
        QVERIFY2(!plik.contains(QStringLiteral("PrefiksZlecenia")), qPrintable(plik));
        // Going back to the defaults stands in for a restart. Once the strip values are shown to
        // be empty, what is read next can come only from the file.
        UstawDomyslneUstawienia();
        QVERIFY(IdentyfikacjaStanowiska().Pusta());
        WczytajKonfiguracje();
        QCOMPARE(IdentyfikacjaStanowiska().Pola[piZlecenie], QStringLiteral("ZL-1"));
        QCOMPARE(IdentyfikacjaStanowiska().Pola[piNrDetalu], QStringLiteral("S-0041"));
        QCOMPARE(PrefiksySkanu()[piOperator], QStringLiteral("#O#"));
        // This prefix was not in the file, so reading the file must leave the default in place.
        QCOMPARE(PrefiksySkanu()[piZlecenie], QStringLiteral("Z:"));
    }
};

// The same rules seen through the real main window, with keys sent as a scanner sends them. The
// second base provides the window F, the project file and the typing helpers; QObject has to stay
// the first base for moc.
class TestPaskaIdentyfikacji : public QObject, TOknoZProjektem {
    Q_OBJECT

    QStringList Pliki() const
    {
        QStringList p;
        // Full paths of the result files in the project's measurement folder, sorted by name.
        for (const QString &n : QDir(FolderPomiarowProjektu(Projekt)).entryList({QStringLiteral("*.csv")}, QDir::Files,
                                                                                  QDir::Name))
            p.append(FolderPomiarowProjektu(Projekt) + n);
        return p;
    }
    // What the box shows. Tests compare it apart from IdentyfikacjaStanowiska(), which holds the
    // stored value.
    QString Pasek(int pole) const { return F->FIdentyfikacja->Pole(pole)->text(); }
    // Sent to the window, not to a widget, so the key takes the usual route through shortcuts and
    // then to whatever has the focus.
    void Klawisz(Qt::Key k) { QTest::keyClick(F->windowHandle(), k); }
    void Edycja(bool wlacz)
    {
        // The switch is set and its handler called by hand, then the posted focus change is let
        // through. Left pending, it could move the focus in the middle of later typing.
        F->FPrzelTryb->SetWlaczony(wlacz);
        F->PrzelTrybChange();
        QCoreApplication::processEvents(); // the posted focus call
    }
    // Chosen in edit mode, as the technologist does.
    void Wymagaj(std::initializer_list<int> pola)
    {
        // A failed check here leaves this helper but not the test that called it; the test is
        // still recorded as failed.
        QVERIFY(!F->MenuWymaganeDane->isEnabled());
        Edycja(true);
        QVERIFY(F->MenuWymaganeDane->isEnabled());
        bool pokazane = false;
        // The callback has to be set up before trigger(), which does not return until the modal
        // window is closed. The flag shows that the window did appear; without it a callback that
        // never ran would go unnoticed.
        NaOknieModalnym<TOknoWymaganych>([&](TOknoWymaganych *o) {
            pokazane = true;
            for (int i : pola)
                o->Pole(i)->setChecked(true);
            o->accept();
        });
        F->MenuWymaganeDane->trigger();
        QVERIFY(pokazane);
        Edycja(false);
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        // The values of the station outlive the window, so those of the previous test are cleared,
        // and the strip, already built by now, is told to show the change.
        UstawDomyslnaIdentyfikacje();
        F->FIdentyfikacja->Odswiez();
    }
    // Also runs after a failed check, so the next test starts with a window of its own.
    void cleanup() { ZamknijOkno(); }

    // Codes scanned into the reading box go to the strip, the readings to
    // the part; both parts' files carry them and the serial counts up.
    void skanyIDwaDetale()
    {
        // Two dimensions, so the part is complete, and its file expected, after the second
        // reading.
        Otworz({W(), W(QString(), 20)});
        QVERIFY(F->FIdentyfikacja->isVisible());
        QCOMPARE(Fokus(), 1);
        // Three scans in one go; each "\n" is the Enter a scanner sends after a code.
        Wpisz(QStringLiteral("Z:ZL-2027-001\nP:P-77\nO:JKOWALSKI\n"));
        QCOMPARE(Pasek(piZlecenie), QStringLiteral("ZL-2027-001"));
        QCOMPARE(Pasek(piPartia), QStringLiteral("P-77"));
        QCOMPARE(Pasek(piOperator), QStringLiteral("JKOWALSKI"));
        QCOMPARE(IdentyfikacjaStanowiska().Pola[piOperator], QStringLiteral("JKOWALSKI"));
        // No scan was a reading: the box is as before, nothing measured.
        QCOMPARE(Fokus(), 1);
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("0,00"));
        QVERIFY(!Dokument().Zmierzony[1]);
        QVERIFY(Dokument().FWyniki.isEmpty());
        QVERIFY(Pliki().isEmpty());
        // The serial typed into its box (F7); Enter goes back to the readings.
        Klawisz(Qt::Key_F7);
        QCOMPARE(QApplication::focusWidget(), F->FIdentyfikacja->Pole(piNrDetalu));
        Wpisz(QStringLiteral("S-0041\n"));
        QCOMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10\n20\n"));
        QCOMPARE(Pliki().size(), 1);
        // The path is noted before the new part is started, since the document then moves on to
        // another file.
        QStringList pliki = {Dokument().FPlikPomiaru};
        // Starts a new part. The finished one was saved, so the serial goes from S-0041 to S-0042
        // while order, batch and operator stay.
        F->Button4Click();
        QCOMPARE(Pasek(piNrDetalu), QStringLiteral("S-0042"));
        QCOMPARE(Pasek(piZlecenie), QStringLiteral("ZL-2027-001"));
        QCoreApplication::processEvents(); // the posted focus of the first box, before typing
        QCOMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10,05\n20\n"));
        QCOMPARE(Pliki().size(), 2);
        pliki.append(Dokument().FPlikPomiaru);
        const char *const numery[] = {"S-0041", "S-0042"};
        for (int i = 0; i < 2; ++i) {
            const QString t = QString::fromUtf8(CzytajBajty(pliki[i]));
            // The machine was never given, so the empty line must follow the operator directly.
            QVERIFY2(t.contains(QStringLiteral("\r\nWynik;OK\r\nZlecenie;ZL-2027-001\r\nPartia;P-77\r\nNr detalu;")
                                + QLatin1String(numery[i]) + QStringLiteral("\r\nOperator;JKOWALSKI\r\n\r\nNr;")),
                     qPrintable(t));
            TWynikCzesci w;
            QVERIFY(WczytajWynikCzesci(pliki[i], w));
            QCOMPARE(w.Identyfikacja.Pola[piNrDetalu], QLatin1String(numery[i]));
            QVERIFY(w.Identyfikacja.Pola[piMaszyna].isEmpty());
            QCOMPARE(w.Wiersze.size(), 2);
        }
        // A restart keeps them.
        UstawDomyslneUstawienia();
        // Nothing in this test saves the settings, so the program must have written them itself
        // while the strip was in use.
        WczytajKonfiguracje();
        QCOMPARE(IdentyfikacjaStanowiska().Pola[piNrDetalu], QStringLiteral("S-0042"));
        QCOMPARE(IdentyfikacjaStanowiska().Pola[piPartia], QStringLiteral("P-77"));
    }

    // A scan typed into a strip box lands in its own box; the box typed
    // into keeps its value.
    void skanWPasku()
    {
        Otworz({W()});
        Klawisz(Qt::Key_F9);
        Wpisz(QStringLiteral("CNC 3\n"));
        // Back in the machine box, which already holds "CNC 3". The operator's code must leave
        // that value alone and fill the operator's box.
        Klawisz(Qt::Key_F9);
        Wpisz(QStringLiteral("O:JK\n"));
        QCOMPARE(Pasek(piMaszyna), QStringLiteral("CNC 3"));
        QCOMPARE(Pasek(piOperator), QStringLiteral("JK"));
        Klawisz(Qt::Key_F5);
        // A code scanned into the box it belongs to loses its prefix as well.
        Wpisz(QStringLiteral("Z:ZL-9\n"));
        QCOMPARE(Pasek(piZlecenie), QStringLiteral("ZL-9"));
    }

    // Opening the project again or a new part never measured keeps the serial.
    void numerTylkoPoZapisanymDetalu()
    {
        Otworz({W()});
        Klawisz(Qt::Key_F7);
        Wpisz(QStringLiteral("0099\n"));
        // Neither reopening the project nor starting a new part counts the serial up here, as
        // nothing has been measured yet.
        F->OtworzProjekt(Projekt, QString());
        F->Button4Click();
        QCOMPARE(Pasek(piNrDetalu), QStringLiteral("0099"));
        QCoreApplication::processEvents();
        // With a single dimension this one reading completes the part, so the next new part moves
        // 0099 to 0100 with its width kept.
        Wpisz(QStringLiteral("10\n"));
        F->Button4Click();
        QCOMPARE(Pasek(piNrDetalu), QStringLiteral("0100"));
    }

    // A required field missing: the first reading is refused with the
    // prompt, the focus goes to that box; filled, the reading is taken.
    void wymaganePole()
    {
        Otworz({W(), W(QString(), 20)});
        Wymagaj({piZlecenie, piOperator});
        // The choice is kept in the project file, not in the settings of the station.
        QVERIFY2(CzytajBajty(Projekt).contains("WYMAGANE_DANE=ZLECENIE,OPERATOR"), CzytajBajty(Projekt).constData());
        QCOMPARE(Fokus(), 1);
        // Fills one of the two required fields, so the prompt below names just the order.
        Wpisz(QStringLiteral("O:JK\n"));
        {
            TDialogiTestowe dialogi;
            // Announced before the reading is typed, because the message comes up while the Enter
            // is being handled.
            dialogi.OczekujKomunikatu(QStringLiteral("Przed pomiarem detalu uzupełnij: Zlecenie."));
            Wpisz(QStringLiteral("10\n"));
        }
        QVERIFY(!Dokument().Zmierzony[1]);
        QVERIFY(Dokument().FWyniki.isEmpty());
        QCOMPARE(QApplication::focusWidget(), F->FIdentyfikacja->Pole(piZlecenie));
        Wpisz(QStringLiteral("ZL-1\n"));
        QCOMPARE(Fokus(), 1);
        // The refused reading was not kept, so it has to be entered again.
        Wpisz(QStringLiteral("10\n"));
        QVERIFY(Dokument().Zmierzony[1]);
        // Only the part's first reading waits for them.
        Klawisz(Qt::Key_F5);
        // Selects and deletes the order, and Enter confirms the empty box. A required field is
        // missing again, but dimension 1 is already measured.
        QTest::keyClick(F->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        Klawisz(Qt::Key_Delete);
        Klawisz(Qt::Key_Return);
        QVERIFY(IdentyfikacjaStanowiska().Pola[piZlecenie].isEmpty());
        // Enter in the strip returns to the second reading box, where measuring had got to.
        QCOMPARE(Fokus(), 2);
        Wpisz(QStringLiteral("20\n"));
        QVERIFY(Dokument().Zmierzony[2]);
    }
};

int main(int argc, char **argv)
{
    // Widgets and the fonts used for the PDF need the application object, so it is created before
    // any test runs.
    QApplication app(argc, argv);
    return UruchomTesty<TestIdentyfikacji, TestPaskaIdentyfikacji>(argc, argv);
}

#include "tst_identyfikacja.moc"
