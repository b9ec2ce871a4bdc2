/*
 * Tests a register of measuring gauges at three levels: the register class and its file, the
 * command that reports calibration dates, and the windows that edit it. Each test that touches a
 * register first makes a TSrodowiskoTestowe and takes the file path from its library, then usually
 * seeds the file through ZrobRejestr. Results are checked with a second register object, from the
 * raw bytes, or from output and widgets. The same executable also serves as a station:
 * dwieStacjeProcesy starts it twice with "--stacja", and main then runs Stacja instead of the
 * tests.
 */
#include "cli/PoleceniePrzyrzady.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/Pliki.h"
#include "common/Przyrzady.h"
#include "common/SrodowiskoTestowe.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "settings/Konfiguracja.h"
#include "settings/OknoUstawien.h"
#include "traceability/OknoPrzyrzadow.h"
#include "traceability/RejestrPrzyrzadow.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>

#include <memory>
#include <QTableWidget>
#include <QTextStream>
#include <QtTest>

namespace {
// The fixed "today" that the register and command tests pass in, so expected texts can hold
// literal days: 12 January 2027 is always 9 days ahead of it. Changing it breaks those texts.
// Tests of the separate program and of the windows count from the current date instead.
const QDate DZIS(2027, 1, 3);

// A register file holding these gauges, written through the register.
void ZrobRejestr(const QString &plik, const QList<TPrzyrzad> &przyrzady)
{
    // The file is read before it is added to, so a second call on the same path keeps the gauges
    // already there, as program() does with A and then B.
    TRejestrPrzyrzadow r(plik);
    // A failed QVERIFY leaves only this helper. The calling test is marked failed but runs on, so
    // its later failures may merely follow from this one.
    QVERIFY(r.Wczytaj());
    // The second argument says the gauge is new. Ustaw then refuses an identifier the register
    // already holds, so a list with duplicates fails here.
    for (const TPrzyrzad &p : przyrzady)
        QVERIFY(r.Ustaw(p, true));
    QString blad;
    QVERIFY2(r.Zapisz(&blad), qPrintable(blad));
}

// Compares field by field so that a failure names the value that differs. A field added to
// TPrzyrzad needs a line here, or zapisIOdczyt will not notice it being lost. QCOMPARE on doubles
// allows for tiny rounding differences.
void Porownaj(const TPrzyrzad &a, const TPrzyrzad &b)
{
    QCOMPARE(a.Id, b.Id);
    QCOMPARE(a.Nazwa, b.Nazwa);
    QCOMPARE(a.Typ, b.Typ);
    QCOMPARE(a.ZakresOd, b.ZakresOd);
    QCOMPARE(a.ZakresDo, b.ZakresDo);
    QCOMPARE(a.Rozdzielczosc, b.Rozdzielczosc);
    QCOMPARE(a.Miejsce, b.Miejsce);
    QCOMPARE(a.Kalibracja, b.Kalibracja);
    QCOMPARE(a.Termin, b.Termin);
    QCOMPARE(a.Wycofany, b.Wycofany);
}
} // namespace

// Tests TRejestrPrzyrzadow and the free functions that judge a gauge's date and resolution. A
// usual round is Wczytaj, Ustaw, Zapisz, then a look at the file through a fresh object, because
// the object that saved could still hold in memory what never reached the disk.
class TestRejestru : public QObject {
    Q_OBJECT
private slots:
    // Every field, Polish letters, dates and a withdrawn gauge come back as
    // written, in due-date order.
    void zapisIOdczyt()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        TPrzyrzad a;
        a.Id = QStringLiteral("MIK-0007");
        a.Nazwa = QStringLiteral("Mikrometr zewnętrzny „Łódź” 25–50");
        a.Typ = QStringLiteral("mikrometr");
        a.ZakresOd = 25;
        a.ZakresDo = 50;
        a.Rozdzielczosc = 0.001;
        a.Miejsce = QStringLiteral("Narzędziownia, szafa Ż-3");
        a.Kalibracja = QDate(2026, 2, 28);
        a.Termin = QDate(2027, 2, 28);
        // Has the earliest date of the three but is withdrawn, which shows that being withdrawn
        // weighs more in the order than the date.
        TPrzyrzad b = Przyrzad(QStringLiteral("WYS-0001"), QDate(2026, 11, 12), true);
        b.Typ = QStringLiteral("wysokościomierz");
        TPrzyrzad c = Przyrzad(QStringLiteral("SUW-0042"), QDate(2027, 1, 12));
        ZrobRejestr(plik, {a, b, c});

        // The raw bytes are checked as well as the values read back: a change of line ending,
        // decimal point or date form made equally in writing and reading would pass the round trip
        // yet break existing files.
        const QByteArray tekst = CzytajBajty(plik);
        QVERIFY(tekst.contains("[PRZYRZAD MIK-0007]\r\n"));
        QVERIFY(tekst.contains(QStringLiteral("NAZWA=Mikrometr zewnętrzny „Łódź” 25–50\r\n").toUtf8()));
        QVERIFY(tekst.contains("ROZDZIELCZOSC=0.001\r\n"));
        QVERIFY(tekst.contains("TERMIN=2027-02-28\r\n"));
        QVERIFY(tekst.contains(QStringLiteral("STAN=wycofany\r\n").toUtf8()));

        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        QCOMPARE(r.Przyrzady().size(), 3);
        // Written as a, b, c and read back as c (12 January 2027), a (28 February 2027), b
        // (withdrawn, although dated 12 November 2026).
        Porownaj(r.Przyrzady()[0], c);
        Porownaj(r.Przyrzady()[1], a);
        Porownaj(r.Przyrzady()[2], b); // withdrawn last
        // Looked up in lower case on purpose, as identifiers are matched whatever their case.
        // Reading alone must mark the gauges as saved and leave the register unchanged.
        QVERIFY(r.Zapisany(QStringLiteral("suw-0042")));
        QVERIFY(!r.Zmieniony());
    }

    // An identifier is taken whatever its case; a bad one is refused.
    void identyfikatory()
    {
        TSrodowiskoTestowe s;
        TRejestrPrzyrzadow r(PlikRejestruPrzyrzadow(s.Biblioteka()));
        QVERIFY(r.Wczytaj());
        QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("SUW-1"), DZIS), true));
        QString blad;
        // Differs from the stored "SUW-1" in case and in the blanks around it, and must still
        // count as the same gauge.
        QVERIFY(!r.Ustaw(Przyrzad(QStringLiteral(" suw-1 "), DZIS), true, &blad));
        QVERIFY(blad.contains(QStringLiteral("już w rejestrze")));
        // The identifier becomes part of a section heading such as [PRZYRZAD SUW-1], where a
        // closing bracket would end the heading early. The empty one and one of 41 characters are
        // refused too.
        for (const QString &zly : {QStringLiteral(""), QStringLiteral("A]B"), QStringLiteral("A=B"), QString(41, 'X')})
            QVERIFY2(!r.Ustaw(Przyrzad(zly, DZIS), true), qPrintable(zly));
        // The refused calls must leave nothing behind, so only the first gauge is there.
        QCOMPARE(r.Przyrzady().size(), 1);
    }

    // A hand-edited file whose ID key disagrees with its section: the
    // section names the gauge, and a save goes back into it.
    void recznieZmienionyPlik()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        QDir().mkpath(s.Biblioteka());
        // The section says SUW-7 while the key says "inny", and the range has a decimal comma. The
        // reader must take the section's name and turn 150,5 into 150.5.
        Pisz(plik, "[PRZYRZADY]\r\nFORMAT=1\r\n\r\n[PRZYRZAD SUW-7]\r\nID=inny\r\nTERMIN=2027-02-01\r\n"
                   "ZAKRES_DO=150,5\r\n");
        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        QCOMPARE(r.Przyrzady().size(), 1);
        TPrzyrzad p = r.Przyrzady()[0];
        QCOMPARE(p.Id, QStringLiteral("SUW-7"));
        QCOMPARE(p.ZakresDo, 150.5);
        QCOMPARE(p.Termin, QDate(2027, 2, 1));
        p.Miejsce = QStringLiteral("Hala");
        QVERIFY(r.Ustaw(p, false));
        QVERIFY(r.Zapisz());
        TRejestrPrzyrzadow znow(plik);
        QVERIFY(znow.Wczytaj());
        QCOMPARE(znow.Przyrzady().size(), 1);
        QCOMPARE(znow.Przyrzady()[0].Miejsce, QStringLiteral("Hala"));
        // Exactly one section proves that the save went back into SUW-7. Had it followed the ID
        // key, a second section would have appeared.
        QCOMPARE(CzytajBajty(plik).count("[PRZYRZAD "), 1);
    }

    // Two stations over one library: each edit saved over the other's file.
    void dwieStacje_data()
    {
        // "drugi" is the gauge that station B edits, while A always edits SUW-0001. "oczekiwane"
        // lists identifier and place for each gauge left after both saves.
        QTest::addColumn<QString>("drugi");
        QTest::addColumn<QStringList>("oczekiwane");
        QTest::newRow("różne przyrządy") << "SUW-0002" << QStringList{"SUW-0001:A", "SUW-0002:B"};
        QTest::newRow("ten sam przyrząd") << "SUW-0001" << QStringList{"SUW-0001:B"};
    }
    void dwieStacje()
    {
        QFETCH(QString, drugi);
        QFETCH(QStringList, oczekiwane);
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        TPrzyrzad stary = Przyrzad(QStringLiteral("SUW-0001"), DZIS);
        stary.Miejsce = QStringLiteral("stare");
        ZrobRejestr(plik, {stary});

        // Both objects read the file before either saves, so B's copy is out of date when it
        // saves. Zapisz therefore has to merge with what is on disk: writing out B's copy alone
        // would put back the place "stare" over A's edit.
        TRejestrPrzyrzadow a(plik), b(plik);
        QVERIFY(a.Wczytaj());
        QVERIFY(b.Wczytaj());
        TPrzyrzad pa = Przyrzad(QStringLiteral("SUW-0001"), DZIS.addDays(100));
        pa.Miejsce = QStringLiteral("A");
        TPrzyrzad pb = Przyrzad(drugi, DZIS.addDays(200));
        pb.Miejsce = QStringLiteral("B");
        pb.Nazwa = QStringLiteral("druga stacja");
        QVERIFY(a.Ustaw(pa, false));
        // Whether the gauge is new is decided from B's own copy: true for SUW-0002, false for
        // SUW-0001, which both stations hold.
        QVERIFY(b.Ustaw(pb, !b.Znajdz(drugi)));
        QVERIFY(a.Zapisz());
        QVERIFY(b.Zapisz());
        // B sees A's edit at once; a fresh reader sees both.
        for (TRejestrPrzyrzadow *r : {&b, new TRejestrPrzyrzadow(plik)}) {
            // Owns only the fresh register made in the loop header. For b it stays null, since b
            // lives on the stack and must not be deleted.
            std::unique_ptr<TRejestrPrzyrzadow> nowy(r == &b ? nullptr : r);
            // Only the fresh register is read. Reading b again would hide a save that left its
            // memory without A's edit.
            if (nowy)
                QVERIFY(r->Wczytaj());
            QStringList jest;
            for (const TPrzyrzad &p : r->Przyrzady())
                jest << p.Id + ":" + p.Miejsce;
            // The register orders by due date, the expected list by identifier, so both are
            // brought to one order before comparing.
            jest.sort();
            QCOMPARE(jest, oczekiwane);
            // The later save is the gauge's whole record, not a mix.
            if (const TPrzyrzad *p = r->Znajdz(QStringLiteral("SUW-0001")); p && p->Miejsce == "B")
                QCOMPARE(p->Termin, DZIS.addDays(200));
        }
    }

    // Two processes saving at the same time: every gauge of both is kept,
    // and the gauge both edit is wholly one station's.
    void dwieStacjeProcesy()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        // Saves per station. Each station adds 40 gauges of its own and both share WSP-1, so 2 *
        // 40 + 1 = 81 gauges must remain.
        constexpr int N = 40;
        // Held by pointer because a QProcess can be neither copied nor moved.
        std::vector<std::unique_ptr<QProcess>> stacje;
        for (const char *nazwa : {"A", "B"}) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Starts this same executable. With the program name that makes the five arguments
            // main looks for.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--stacja"), plik, QString::fromLatin1(nazwa), QString::number(N)});
            QVERIFY(p->waitForStarted(10000));
            stacje.push_back(std::move(p));
        }
        // Waits until each station has written its line, which it does only after reading the
        // register. No station gets its start line before this, so both begin from a register
        // without the other's gauges.
        for (auto &p : stacje)
            while (!p->canReadLine())
                QVERIFY(p->waitForReadyRead(10000));
        for (auto &p : stacje)
            p->write("\n");
        for (auto &p : stacje) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            // Stacja returns 3, 4 or 5 depending on the step that failed, so the reported code
            // tells where to look.
            QCOMPARE(p->exitCode(), 0);
        }
        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        QCOMPARE(r.Przyrzady().size(), 2 * N + 1);
        for (int i = 1; i <= N; ++i)
            for (const QString &nazwa : {QStringLiteral("A"), QStringLiteral("B")})
                QVERIFY(r.Znajdz(QStringLiteral("%1-%2").arg(nazwa).arg(i)));
        const TPrzyrzad *w = r.Znajdz(QStringLiteral("WSP-1"));
        QVERIFY(w);
        // Each station writes its own name into both fields. Different values would mean a record
        // put together from two saves.
        QCOMPARE(w->Miejsce, w->Nazwa);
        // Whichever station saved last did so in its last round, where the date is DZIS plus N
        // days, here 12 February 2027.
        QCOMPARE(w->Termin, DZIS.addDays(N));
    }

    void terminy_data()
    {
        QTest::addColumn<QDate>("termin");
        QTest::addColumn<bool>("wycofany");
        QTest::addColumn<int>("stan");
        QTest::addColumn<QString>("tekst");
        // The states go through the data table as plain int, so the test converts the result of
        // StanTerminu in the same way.
        const int W = int(TStanTerminu::Wazny), K = int(TStanTerminu::Wkrotce), P = int(TStanTerminu::PoTerminie),
                  X = int(TStanTerminu::Wycofany), B = int(TStanTerminu::BezTerminu);
        QTest::newRow("po terminie") << QDate(2026, 11, 12) << false << P << "SUW-0042: kalibracja minęła 12.11.2026";
        QTest::newRow("wczoraj") << DZIS.addDays(-1) << false << P << "SUW-0042: kalibracja minęła 02.01.2027";
        // The due day itself is not overdue yet: the gauge may be used today and only needs
        // calibrating soon. It becomes overdue on the next day.
        QTest::newRow("dziś") << DZIS << false << K << "SUW-0042: kalibracja dziś (03.01.2027)";
        QTest::newRow("za 1 dzień") << DZIS.addDays(1) << false << K << "SUW-0042: kalibracja za 1 dzień (04.01.2027)";
        QTest::newRow("za 9 dni") << QDate(2027, 1, 12) << false << K << "SUW-0042: kalibracja za 9 dni (12.01.2027)";
        // The limit of the warning period: 14 days ahead still counts as soon, while 15 days in
        // the next row is simply valid.
        QTest::newRow("za 14 dni") << DZIS.addDays(14) << false << K << "SUW-0042: kalibracja za 14 dni (17.01.2027)";
        QTest::newRow("za 15 dni") << DZIS.addDays(15) << false << W << "SUW-0042: kalibracja za 15 dni (18.01.2027)";
        QTest::newRow("za 22 dni") << DZIS.addDays(22) << false << W << "SUW-0042: kalibracja za 22 dni (25.01.2027)";
        // A withdrawn gauge is never reported as overdue, however old its date.
        QTest::newRow("wycofany po terminie") << QDate(2026, 11, 12) << true << X << "SUW-0042: przyrząd wycofany";
        // An invalid QDate stands for no due date. It has its own state, but the check below
        // counts it as invalid calibration, just like an overdue one.
        QTest::newRow("bez terminu") << QDate() << false << B << "SUW-0042: brak terminu kalibracji";
    }
    void terminy()
    {
        QFETCH(QDate, termin);
        QFETCH(bool, wycofany);
        QFETCH(int, stan);
        QFETCH(QString, tekst);
        const TPrzyrzad p = Przyrzad(QStringLiteral("SUW-0042"), termin, wycofany);
        QCOMPARE(int(StanTerminu(p, DZIS)), stan);
        QCOMPARE(TekstTerminu(p, DZIS), tekst);
        // A withdrawn gauge gives false here, so this function alone does not say that a gauge may
        // be used.
        QCOMPARE(NiewaznaKalibracja(p, DZIS),
                 stan == int(TStanTerminu::PoTerminie) || stan == int(TStanTerminu::BezTerminu));
    }

    // Resolution > T/10 is too coarse; a gauge without one is not judged.
    void regulaDziesieciu_data()
    {
        QTest::addColumn<double>("rozdzielczosc");
        QTest::addColumn<double>("tolMinus");
        QTest::addColumn<double>("tolPlus");
        QTest::addColumn<bool>("zaGruby");
        // The tolerance field is the sum of both sides: 0.05 + 0.05 = 0.10, a tenth of which is
        // 0.01. A resolution equal to that tenth passes, so rounding in the division must not tip
        // the result.
        QTest::newRow("suwmiarka, pole 0,10") << 0.01 << 0.05 << 0.05 << false;
        QTest::newRow("suwmiarka, pole 0,08") << 0.01 << 0.04 << 0.04 << true;
        // The whole field may lie on one side: 0 + 0.1 gives the same limit of 0.01 as the first
        // row.
        QTest::newRow("suwmiarka, pole 0,10 z jednej strony") << 0.01 << 0.0 << 0.1 << false;
        QTest::newRow("mikrometr, pole 0,010") << 0.001 << 0.005 << 0.005 << false;
        QTest::newRow("mikrometr, pole 0,008") << 0.001 << 0.0 << 0.008 << true;
        // Just over the limit: 0.09 + 0.1 = 0.19 allows 0.019, and 0.02 is coarser than that.
        QTest::newRow("czujnik 0,02, pole 0,19") << 0.02 << 0.09 << 0.1 << true;
        // A resolution of 0 means none was given, so no verdict is made even for a narrow field.
        QTest::newRow("bez rozdzielczości") << 0.0 << 0.001 << 0.001 << false;
    }
    void regulaDziesieciu()
    {
        QFETCH(double, rozdzielczosc);
        QFETCH(double, tolMinus);
        QFETCH(double, tolPlus);
        QFETCH(bool, zaGruby);
        TPrzyrzad p = Przyrzad(QStringLiteral("SUW-0042"), DZIS);
        p.Rozdzielczosc = rozdzielczosc;
        QCOMPARE(PrzyrzadZaGruby(p, tolMinus, tolPlus), zaGruby);
        // The text is empty exactly when the gauge is fine enough, so callers may use it both as
        // the verdict and as the message.
        QCOMPARE(TekstRegulyDziesieciu(p, tolMinus, tolPlus).isEmpty(), !zaGruby);
    }

    void regulaDziesieciuTekst()
    {
        TPrzyrzad p = Przyrzad(QStringLiteral("SUW-0042"), DZIS);
        // The gauge keeps the 0.01 resolution that the Przyrzad helper gives it. The field is 0.02
        // + 0.02 = 0.04, so 0.004 or finer is needed. The text uses decimal commas.
        QCOMPARE(TekstRegulyDziesieciu(p, 0.02, 0.02),
                 QStringLiteral("SUW-0042: rozdzielczość 0,01 mm za gruba dla pola 0,04 mm (potrzeba 0,004 mm lub "
                                "drobniej)"));
    }

    // A file that is not a register is reported and never written, not
    // even by a save asked for or a register going away.
    void uszkodzonyPlik_data()
    {
        QTest::addColumn<QByteArray>("tresc");
        QTest::addColumn<QString>("powod");
        // The length is given because the data holds a zero byte, at which a QByteArray made from
        // the bare literal would end.
        QTest::newRow("dane binarne") << QByteArray("[PRZYRZADY]\r\nFORMAT=1\r\n\0\x01\x02", 25) << "dane binarne";
        // 0xC5 opens a two-byte UTF-8 character, but 0x28 cannot continue one, so the text is not
        // valid UTF-8 although its structure is right.
        QTest::newRow("złe znaki") << QByteArray("[PRZYRZADY]\r\nFORMAT=1\r\n[PRZYRZAD A]\r\nNAZWA=\xC5\x28\r\n")
                                   << "niepoprawne znaki";
        QTest::newRow("bez nagłówka") << QByteArray("Nr;Typ\r\n1;M;10\r\n") << "brak nagłówka";
        // Empty content marks this row as the folder case, and the test body branches on it.
        QTest::newRow("folder zamiast pliku") << QByteArray() << "Nie można odczytać";
    }
    void uszkodzonyPlik()
    {
        QFETCH(QByteArray, tresc);
        QFETCH(QString, powod);
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        // With empty content the register's own path is created as a folder, which makes the file
        // impossible to open.
        QVERIFY(QDir().mkpath(tresc.isEmpty() ? plik : s.Biblioteka()));
        if (!tresc.isEmpty())
            Pisz(plik, tresc);
        {
            // The register lives in a block of its own so that its destructor has run before the
            // bytes are compared. A destructor that saved would be caught too.
            TRejestrPrzyrzadow r(plik);
            QString blad;
            QVERIFY(!r.Wczytaj(&blad));
            QVERIFY2(blad.contains(powod), qPrintable(blad));
            QVERIFY(blad.contains(QDir::toNativeSeparators(plik)));
            QVERIFY(r.Uszkodzony());
            // A register that could not be read takes no edits either, so no work is collected
            // that could not be saved later.
            QVERIFY(!r.Ustaw(Przyrzad(QStringLiteral("SUW-1"), DZIS), true));
            QVERIFY(!r.Zapisz(&blad));
        }
        if (tresc.isEmpty())
            QVERIFY(QFileInfo(plik).isDir());
        else
            QCOMPARE(CzytajBajty(plik), tresc);
    }

    // Damaged by someone else between reading and saving: still not
    // written over, the change kept for another attempt.
    void uszkodzonyPoOdczycie()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        ZrobRejestr(plik, {Przyrzad(QStringLiteral("SUW-1"), DZIS)});
        {
            TRejestrPrzyrzadow r(plik);
            QVERIFY(r.Wczytaj());
            QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("SUW-2"), DZIS), true));
            // The object still holds a good copy at this point. Only a Zapisz that looks at the
            // file again before writing can notice that it is no longer a register.
            Pisz(plik, "obcy plik\r\n");
            QString blad;
            QVERIFY(!r.Zapisz(&blad));
            QVERIFY2(blad.contains(QStringLiteral("uszkodzony")), qPrintable(blad));
            // Still marked as changed, so SUW-2 is not lost and the caller can try again once the
            // file is restored.
            QVERIFY(r.Zmieniony());
        }
        // Checked after the block, so neither the failed save nor the destructor wrote over the
        // foreign file.
        QCOMPARE(CzytajBajty(plik), QByteArray("obcy plik\r\n"));
    }

    // A saved gauge is only withdrawn; one never saved may be deleted.
    void wycofanieIUsuniecie()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        ZrobRejestr(plik, {Przyrzad(QStringLiteral("SUW-1"), DZIS)});
        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        // SUW-1 came from the file, so it counts as saved and Usun refuses it.
        QVERIFY(!r.Usun(QStringLiteral("SUW-1")));
        QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("SUW-2"), DZIS), true));
        QVERIFY(r.Usun(QStringLiteral("SUW-2")));
        // Adding and then deleting SUW-2 cancel out: there is nothing to save, and a window should
        // not ask about it.
        QVERIFY(!r.Zmieniony());
        QVERIFY(r.Wycofaj(QStringLiteral("SUW-1")));
        QVERIFY(r.Zapisz());
        TRejestrPrzyrzadow znow(plik);
        QVERIFY(znow.Wczytaj());
        QCOMPARE(znow.Przyrzady().size(), 1);
        // The gauge stays in the file with its state changed, which keeps its record available.
        QVERIFY(znow.Przyrzady()[0].Wycofany);
    }
};

// Runs the command inside the test process, with strings for its two outputs and DZIS as today.
// The exit code is its contract with scripts: 0 when no gauge in use is overdue, 1 when at least
// one is, 2 when the arguments or the register cannot be used.
class TestPolecenia : public QObject {
    Q_OBJECT

    int Uruchom(const QStringList &a, QString *wyjscie, QString *bledy = nullptr)
    {
        // Fresh strings for each run: the caller's strings are replaced, not added to, so a test
        // may pass the same ones again.
        QString w, b;
        QTextStream sw(&w), sb(&b);
        const int kod = PoleceniePrzyrzady(a, sw, sb, DZIS);
        sw.flush();
        sb.flush();
        *wyjscie = w;
        if (bledy)
            *bledy = b;
        return kod;
    }

private slots:
    void kodyWyjscia_data()
    {
        QTest::addColumn<QList<TPrzyrzad>>("przyrzady");
        QTest::addColumn<int>("kod");
        QTest::newRow("pusty rejestr") << QList<TPrzyrzad>{} << 0;
        // B falls due today, which is a warning and not a failure, so the code stays 0.
        QTest::newRow("ważne i wkrótce") << QList<TPrzyrzad>{Przyrzad("A", DZIS.addDays(30)), Przyrzad("B", DZIS)} << 0;
        QTest::newRow("po terminie") << QList<TPrzyrzad>{Przyrzad("A", DZIS.addDays(30)), Przyrzad("B", DZIS.addDays(-1))}
                                     << 1;
        // Overdue by 300 days, but withdrawn gauges do not affect the code.
        QTest::newRow("wycofany po terminie") << QList<TPrzyrzad>{Przyrzad("A", DZIS.addDays(-300), true)} << 0;
    }
    void kodyWyjscia()
    {
        QFETCH(QList<TPrzyrzad>, przyrzady);
        QFETCH(int, kod);
        TSrodowiskoTestowe s;
        // For the empty row no register is written at all, and the command must still end with 0.
        if (!przyrzady.isEmpty())
            ZrobRejestr(PlikRejestruPrzyrzadow(s.Biblioteka()), przyrzady);
        QString w;
        QCOMPARE(Uruchom({"--biblioteka", s.Biblioteka()}, &w), kod);
        QVERIFY(w.contains(QStringLiteral("Rejestr przyrządów: ")));
        // Without --biblioteka the library of the settings.
        QString bezFolderu;
        QCOMPARE(Uruchom({}, &bezFolderu), kod);
        QCOMPARE(bezFolderu, w);
    }

    void tekst()
    {
        TSrodowiskoTestowe s;
        TPrzyrzad p = Przyrzad(QStringLiteral("SUW-0042"), QDate(2027, 1, 12));
        p.Miejsce = QStringLiteral("Hala 2");
        ZrobRejestr(PlikRejestruPrzyrzadow(s.Biblioteka()), {p, Przyrzad("MIK-1", QDate(2026, 11, 12))});
        QString w;
        QCOMPARE(Uruchom({"--biblioteka", s.Biblioteka()}, &w), 1);
        const QStringList linie = w.split('\n');
        QCOMPARE(linie[1], QStringLiteral("MIK-1: kalibracja minęła 12.11.2026  [Suwmiarka MIK-1, suwmiarka, 0–150 mm, "
                                          "0,01 mm]"));
        // The place comes last and only when there is one: MIK-1 above has none and its brackets
        // end with the resolution.
        QCOMPARE(linie[2], QStringLiteral("SUW-0042: kalibracja za 9 dni (12.01.2027)  [Suwmiarka SUW-0042, suwmiarka, "
                                          "0–150 mm, 0,01 mm, Hala 2]"));
        QCOMPARE(linie[3], QStringLiteral("2 przyrządy, po terminie: 1, kalibracja w ciągu 14 dni: 1"));
    }

    void json()
    {
        TSrodowiskoTestowe s;
        // Polish quotation marks here and plain double quotes in the name below: the latter must
        // be escaped, or the output would not parse as JSON.
        TPrzyrzad p = Przyrzad(QStringLiteral("SUW-„0042”"), QDate(2027, 1, 12));
        p.Nazwa = QStringLiteral("Suwmiarka \"duża\" żółta");
        ZrobRejestr(PlikRejestruPrzyrzadow(s.Biblioteka()),
                    {p, Przyrzad("MIK-1", QDate(2026, 11, 12)), Przyrzad("W-1", QDate(), true)});
        QString w;
        // The JSON form gives the same exit code as the text form, here 1 because of MIK-1.
        QCOMPARE(Uruchom({"--json", "--biblioteka", s.Biblioteka()}, &w), 1);
        QJsonParseError blad;
        const QJsonObject o = QJsonDocument::fromJson(w.toUtf8(), &blad).object();
        QVERIFY2(blad.error == QJsonParseError::NoError, qPrintable(w));
        QCOMPARE(o["overdue"].toInt(), 1);
        QCOMPARE(o["due_soon"].toInt(), 1);
        QCOMPARE(o["date"].toString(), QStringLiteral("2027-01-03"));
        const QJsonArray g = o["gauges"].toArray();
        QCOMPARE(g.size(), 3);
        QCOMPARE(g[0]["id"].toString(), QStringLiteral("MIK-1"));
        // From 12 November 2026 to 3 January 2027 is 18 + 31 + 3 = 52 days. The number is negative
        // once the date has passed.
        QCOMPARE(g[0]["days_to_due"].toInt(), -52);
        QCOMPARE(g[0]["status"].toString(), QStringLiteral("overdue"));
        QCOMPARE(g[1]["name"].toString(), p.Nazwa);
        QCOMPARE(g[1]["id"].toString(), p.Id);
        QCOMPARE(g[1]["days_to_due"].toInt(), 9);
        QCOMPARE(g[1]["status"].toString(), QStringLiteral("due_soon"));
        QCOMPARE(g[1]["resolution"].toDouble(), 0.01);
        QCOMPARE(g[1]["range_to"].toDouble(), 150.0);
        QCOMPARE(g[1]["calibrated"].toString(), QStringLiteral("2026-01-12"));
        QCOMPARE(g[1]["due"].toString(), QStringLiteral("2027-01-12"));
        QCOMPARE(g[1]["text"].toString(), QStringLiteral("SUW-„0042”: kalibracja za 9 dni (12.01.2027)"));
        QCOMPARE(g[2]["withdrawn"].toBool(), true);
        // A missing date is given as null, not as an empty string or 0, since 0 days would mean
        // due today.
        QVERIFY(g[2]["due"].isNull());
        QVERIFY(g[2]["days_to_due"].isNull());
        QCOMPARE(g[2]["status"].toString(), QStringLiteral("withdrawn"));
    }

    void zleDane()
    {
        TSrodowiskoTestowe s;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        QDir().mkpath(s.Biblioteka());
        Pisz(plik, "nie rejestr\r\n");
        QString w, b;
        QCOMPARE(Uruchom({"--biblioteka", s.Biblioteka()}, &w, &b), 2);
        // Nothing goes to standard output on failure, so a script reading it cannot take a partial
        // report for a result.
        QVERIFY(w.isEmpty());
        QVERIFY2(b.contains(QStringLiteral("Rejestr przyrządów jest uszkodzony")), qPrintable(b));
        QCOMPARE(CzytajBajty(plik), QByteArray("nie rejestr\r\n"));
        QCOMPARE(Uruchom({"--xml"}, &w, &b), 2);
        QVERIFY(b.contains(QStringLiteral("Nieznany argument „--xml”")));
        // The option without its folder is an error. Falling back to the library of the settings
        // would report on the wrong register.
        QCOMPARE(Uruchom({"--biblioteka"}, &w, &b), 2);
    }

    // The real command, judged on today's date, for the nightly check.
    void program()
    {
        TSrodowiskoTestowe s;
        // The program has to be built into the same folder as this test.
        const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/mervo-dane");
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        QProcess p;
        auto uruchom = [&] {
            p.start(exe, {QStringLiteral("przyrzady"), QStringLiteral("--biblioteka"), s.Biblioteka()});
            // A program that does not start or does not end in time gives -1, which matches none
            // of the expected codes.
            return p.waitForFinished(10000) ? p.exitCode() : -1;
        };
        // A separate process judges by the real clock. The offsets of 40 days ahead and one day
        // back keep their meaning even if midnight passes during the test.
        const QDate dzis = QDate::currentDate();
        ZrobRejestr(plik, {Przyrzad("A", dzis.addDays(40))});
        QCOMPARE(uruchom(), 0);
        // Adds B to the register that already holds A: one overdue gauge among valid ones is
        // enough for code 1.
        ZrobRejestr(plik, {Przyrzad("B", dzis.addDays(-1))});
        QCOMPARE(uruchom(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("B: kalibracja minęła")));
        QDir().mkpath(s.Biblioteka());
        Pisz(plik, "\x01\x02");
        QCOMPARE(uruchom(), 2);
    }
};

// Drives the real windows. A modal window holds its caller until it closes, so what is to be done
// in it, and the answers to messages, are set up before the call that opens it.
class TestOknaPrzyrzadow : public QObject {
    Q_OBJECT

    // Fills the gauge form on screen and confirms it.
    static void Wypelnij(const QString &id, const QDate &termin)
    {
        // Only sets the action up: the form is filled when DodajClick opens it, after this
        // function has returned. That is why the identifier and date are captured by value.
        NaOknieModalnym<TOknoPrzyrzadu>([id, termin](TOknoPrzyrzadu *f) {
            f->EditId->setText(id);
            f->EditNazwa->setText(QStringLiteral("Suwmiarka łukowa"));
            f->ComboTyp->setCurrentText(QStringLiteral("wysokościomierz"));
            f->EditDo->setText(QStringLiteral("300"));
            // Entered with a decimal comma, as a user would type it. dodanieZUstawien later
            // expects 0.02 in the file.
            f->EditRozdzielczosc->setText(QStringLiteral("0,02"));
            f->EditMiejsce->setText(QStringLiteral("Kontrola jakości"));
            f->DataKalibracji->setDate(termin.addYears(-1));
            f->DataTerminu->setDate(termin);
            ZapiszZrzut(f, QStringLiteral("przyrzad.png"));
            emit f->PrzyciskOK->clicked();
        });
    }

private slots:
    // From the settings window: a gauge added, saved, another added and
    // saved on closing; the overdue one in red, the near one in amber.
    void dodanieZUstawien()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe d;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        const QDate dzis = QDate::currentDate();
        ZrobRejestr(plik, {Przyrzad(QStringLiteral("SUW-0001"), dzis.addDays(-12))});
        // Answers the question about unsaved changes that appears when the window is closed near
        // the end of this test.
        d.OdpowiedzTakNieAnuluj(odTak, QStringLiteral("Zapisać zmiany"));

        TOknoUstawien ustawienia;
        ustawienia.resize(1100, 700);
        ustawienia.show();
        TPrzycisk *przycisk = Przycisk(&ustawienia, QStringLiteral("Przyrządy pomiarowe…"));
        QVERIFY(przycisk);
        ZapiszZrzut(&ustawienia, QStringLiteral("ustawienia_przyrzady.png"));
        // Set inside the action and checked after the click. Without it, a window that never
        // opened would skip every check in the action and the test would still pass.
        bool bylo = false;
        NaOknieModalnym<TOknoPrzyrzadow>([&](TOknoPrzyrzadow *o) {
            bylo = true;
            // A small screen holds it whole, every button in view.
            QVERIFY(o->minimumWidth() <= 1100 && o->minimumHeight() <= 700);
            o->resize(1100, 700);
            QCoreApplication::processEvents();
            for (TPrzycisk *b : o->findChildren<TPrzycisk *>())
                QVERIFY2(o->rect().contains(b->geometry()), qPrintable(b->text()));
            QVERIFY(o->rect().contains(o->Tabela->geometry()));
            QCOMPARE(o->Tabela->rowCount(), 1);
            QCOMPARE(o->Tabela->item(0, TOknoPrzyrzadow::kolDni)->text(), QStringLiteral("12 dni po terminie"));
            QCOMPARE(o->Tabela->item(0, TOknoPrzyrzadow::kolDni)->foreground().color(), W_NOK);

            // Due in 9 days, so it is expected in row 1, below the overdue SUW-0001.
            Wypelnij(QStringLiteral("WYS-0100"), dzis.addDays(9));
            o->DodajClick();
            QCOMPARE(o->Tabela->rowCount(), 2);
            QCOMPARE(o->Tabela->item(1, TOknoPrzyrzadow::kolId)->text(), QStringLiteral("WYS-0100"));
            QCOMPARE(o->Tabela->item(1, TOknoPrzyrzadow::kolDni)->text(), QStringLiteral("za 9 dni"));
            QCOMPARE(o->Tabela->item(1, TOknoPrzyrzadow::kolDni)->foreground().color(), QColor(0xB4, 0x64, 0x00));
            QCOMPARE(o->Tabela->item(1, TOknoPrzyrzadow::kolStan)->text(), QStringLiteral("w użyciu (niezapisany)"));
            // Deleting is offered because this gauge has never been saved. The same button must go
            // grey after ZapiszClick.
            QVERIFY(o->PrzyciskUsun->isEnabled());
            QVERIFY(o->ZapiszClick());
            QVERIFY(!o->PrzyciskUsun->isEnabled()); // saved: withdraw only
            QVERIFY(o->PrzyciskWycofaj->isEnabled());
            ZapiszZrzut(o, QStringLiteral("przyrzady.png"));

            Wypelnij(QStringLiteral("WYS-0101"), dzis.addDays(400));
            o->DodajClick();
            QCOMPARE(o->Tabela->rowCount(), 3);
            o->reject(); // asks, and saves
            QVERIFY(!o->isVisible());
        });
        emit przycisk->clicked();
        QVERIFY(bylo);

        // A new register reads the file after the window is gone: the seeded gauge, the one saved
        // by the button and the one saved on closing make 3.
        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        QCOMPARE(r.Przyrzady().size(), 3);
        const TPrzyrzad *p = r.Znajdz(QStringLiteral("WYS-0100"));
        QVERIFY(p);
        QCOMPARE(p->Typ, QStringLiteral("wysokościomierz"));
        QCOMPARE(p->Rozdzielczosc, 0.02);
        QCOMPARE(p->ZakresDo, 300.0);
        QCOMPARE(p->Miejsce, QStringLiteral("Kontrola jakości"));
        QCOMPARE(p->Termin, dzis.addDays(9));
        QVERIFY(r.Znajdz(QStringLiteral("WYS-0101")));
    }

    // A wrong entry keeps the form open with the reason; withdrawing asks.
    void bledyIWycofanie()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe d;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        ZrobRejestr(plik, {Przyrzad(QStringLiteral("SUW-0001"), QDate::currentDate().addDays(100))});
        // The replies are listed in the order the test meets them: the bad number, the duplicate
        // identifier, then the question before withdrawing.
        d.OczekujKomunikatu(QStringLiteral("nie jest liczbą"))
            .OczekujKomunikatu(QStringLiteral("już w rejestrze"))
            .OdpowiedzTakNie(true, QStringLiteral("Wycofać przyrząd „SUW-0001”"));
        TOknoPrzyrzadow o(plik);
        o.show();
        NaOknieModalnym<TOknoPrzyrzadu>([](TOknoPrzyrzadu *f) {
            // Already in the register. The form itself checks only the number first, so the
            // duplicate shows up after the resolution has been corrected.
            f->EditId->setText(QStringLiteral("SUW-0001"));
            f->EditRozdzielczosc->setText(QStringLiteral("0,0x"));
            emit f->PrzyciskOK->clicked(); // refused in the form
            QVERIFY(f->isVisible());
            f->EditRozdzielczosc->setText(QStringLiteral("0,01"));
            // Set up before the key press, because accepting this form leads to the duplicate
            // message and a second form. Rejecting that one ends the adding, and DodajClick can
            // return.
            NaOknieModalnym<TOknoPrzyrzadu>([](TOknoPrzyrzadu *g) { g->reject(); });
            QTest::keyClick(f->EditRozdzielczosc, Qt::Key_Return); // taken: the form comes back
        });
        o.DodajClick();
        // The refused gauge left no row behind.
        QCOMPARE(o.Tabela->rowCount(), 1);
        o.Tabela->selectRow(0);
        o.WycofajClick();
        QCOMPARE(o.Tabela->item(0, TOknoPrzyrzadow::kolStan)->text(), QStringLiteral("wycofany"));
        // Withdrawing cannot be done twice, so the button is disabled for a gauge already
        // withdrawn.
        QVERIFY(!o.PrzyciskWycofaj->isEnabled());
        QVERIFY(o.ZapiszClick());
        TRejestrPrzyrzadow r(plik);
        QVERIFY(r.Wczytaj());
        QVERIFY(r.Przyrzady()[0].Wycofany);
    }

    // A damaged register is reported, the window not shown, the file kept.
    void uszkodzony()
    {
        TSrodowiskoTestowe s;
        TDialogiTestowe d;
        const QString plik = PlikRejestruPrzyrzadow(s.Biblioteka());
        QDir().mkpath(s.Biblioteka());
        Pisz(plik, "śmieci\r\n");
        d.OczekujKomunikatu(QStringLiteral("Rejestr przyrządów jest uszkodzony"));
        TStrazOkienModalnych straz;
        // Takes no path, so it must find the damaged file through the library of the settings,
        // which the test environment sets.
        PokazPrzyrzady(nullptr);
        QCOMPARE(CzytajBajty(plik), QByteArray("śmieci\r\n"));
    }
};

// A station of the two-process test: reads the register, says so, and once
// told to start (a line on its input) adds N gauges of its own one save at a time, and saves its own
// version of the shared gauge "WSP-1" with each.
int Stacja(const QString &plik, const QString &nazwa, int n)
{
    // Both have read the register before either saves.
    TRejestrPrzyrzadow r(plik);
    // Each failing step has its own exit code, and the parent test accepts only 0.
    if (!r.Wczytaj())
        return 4;
    QFile wejscie, wyjscie;
    if (!wejscie.open(stdin, QIODevice::ReadOnly) || !wyjscie.open(stdout, QIODevice::WriteOnly))
        return 3;
    wyjscie.write("gotowa\n");
    // Without the flush the line could stay in the buffer, and the parent would wait for it until
    // its time ran out.
    wyjscie.flush();
    // Blocks until the parent sends a line, which it does only once both stations have reported.
    wejscie.readLine();
    for (int i = 1; i <= n; ++i) {
        TPrzyrzad p = Przyrzad(QStringLiteral("%1-%2").arg(nazwa).arg(i), DZIS.addDays(i));
        TPrzyrzad wspolny = Przyrzad(QStringLiteral("WSP-1"), DZIS.addDays(i));
        // The same name goes into two fields so that the parent can tell a whole record from a
        // mixed one.
        wspolny.Nazwa = nazwa;
        wspolny.Miejsce = nazwa;
        // WSP-1 is passed as new only while this station's copy lacks it. In the first round both
        // stations may do so, and saving has to settle that without an error. One save per round,
        // not one at the end, gives the two processes many chances to meet at the file.
        if (!r.Ustaw(p, true) || !r.Ustaw(wspolny, !r.Znajdz(wspolny.Id)) || !r.Zapisz())
            return 5;
    }
    return 0;
}

int main(int argc, char **argv)
{
    // Checked before a QApplication is made: a station has no windows, and its arguments must not
    // reach the test runner.
    if (argc == 5 && qstrcmp(argv[1], "--stacja") == 0) {
        QCoreApplication app(argc, argv);
        return Stacja(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    }
    QApplication app(argc, argv);
    return UruchomTesty<TestRejestru, TestPolecenia, TestOknaPrzyrzadow>(argc, argv);
}

#include "tst_przyrzady.moc"
