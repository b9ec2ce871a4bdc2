// The measuring session without a window: what one reading does, by its
// source, and the part stored when its last dimension is read.
#include "common/DialogiTestowe.h"
#include "common/Pliki.h"
#include "common/Projekt.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/Odczyt.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/SesjaPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>
#include <memory>

// Readings go as text into TSesjaPomiaru::Przyjmij, and the tests compare the returned
// TWynikOdczytu with the rows and flags in D and with the CSV files on disk. The same
// three-dimension project is loaded into D and opened in the shared ModelProjektu(), so init() has
// to set up both and cleanup() closes the model. The metatype declarations let the enums serve as
// columns of the data-driven test.
Q_DECLARE_METATYPE(TZrodloOdczytu)
Q_DECLARE_METATYPE(TSkutekOdczytu)
Q_DECLARE_METATYPE(TPowodOdrzucenia)

class TestSesjiPomiaru : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;
    QString FProjekt;
    TDokument D;

    // The folder is listed anew at each call, so a test can look at it at different moments; the
    // names come without their path.
    QStringList Pliki() const
    {
        return QDir(FolderPomiarowProjektu(FProjekt)).entryList({QStringLiteral("*.csv")}, QDir::Files);
    }

private slots:
    void init()
    {
        S = std::make_unique<TSrodowiskoTestowe>();
        // These switches are global and przyjmij() changes the first, so each test begins from
        // known values.
        PomijaniePomiarow = false;
        ZapisujPowtorzone = false;
        // D1 10 ±0,1, D2 20 ±0,1 "otwór", D3 = D1 + D2 (30 ±0,1).
        FProjekt = ZrobProjekt(*S, QStringLiteral("Wałek"),
                               {W(QString(), 10), W(QString(), 20, QStringLiteral("otwór")), W(QStringLiteral("D1+D2"), 30)});
        D = TDokument();
        D.FPlikIni = FProjekt;
        D.nazwa_rysunku = FolderPliku(FProjekt) + QStringLiteral("Wałek.jpg");
        // Dimensions remembered from an earlier test would otherwise remain available;
        // plikProjektuNiedostepny() shows that readings can be judged from memory alone.
        ZapomnijWymiary();
        ModelProjektu().Otworz(FProjekt);
        const TPlikIni &ini = ModelProjektu().Ini();
        // Fills positions 1 to 3 of D from the opened project, before pozycja_max declares them in
        // use.
        for (int nr = 1; nr <= 3; ++nr)
            WczytajPozycje(D, ini, nr);
        D.pozycja_max = 3;
    }
    void cleanup()
    {
        // The model is closed while the environment holding the project still exists.
        ModelProjektu().Zamknij();
        S.reset();
    }

    // One reading of a part just begun: its verdict, or why it was refused
    // (and then nothing of it recorded).
    void przyjmij_data()
    {
        QTest::addColumn<TZrodloOdczytu>("zrodlo");
        QTest::addColumn<int>("nr");
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<QString>("stan"); // "", "edycja", "bez projektu", "pomijanie"
        QTest::addColumn<TSkutekOdczytu>("skutek");
        QTest::addColumn<TPowodOdrzucenia>("powod");
        QTest::addColumn<QString>("tekst");
        // Names the condition przyjmij() sets up before the reading; an empty text means an open
        // project, measuring mode and skipping off.
        const auto K = TZrodloOdczytu::Klawiatura, P = TZrodloOdczytu::Port;
        const auto O = TSkutekOdczytu::Oceniony, X = TSkutekOdczytu::Odrzucony;
        const auto B = TPowodOdrzucenia::Brak;
        QTest::newRow("OK z klawiatury") << K << 1 << "10,05" << "" << O << B << "";
        // 20.2 lies above the upper limit 20 + 0.1 = 20.1. The dot is accepted as a decimal
        // separator just as the comma is in the row before.
        QTest::newRow("NOK z portu") << P << 2 << "20.2" << "" << O << B << "";
        // The same 0,01 is a skip with skipping on and an ordinary judged value with it off, as
        // the next row shows.
        QTest::newRow("pominięty") << K << 1 << "0,01" << "pomijanie" << TSkutekOdczytu::Pominiety << B << "";
        QTest::newRow("0,01 bez pomijania") << P << 1 << "0,01" << "" << O << B << "";
        QTest::newRow("nie liczba") << K << 1 << "12,5mm" << "" << X << TPowodOdrzucenia::NieLiczba << "";
        // Enter in a computed field is a request to recalculate, so an empty text is no error
        // there. The port has no such request, and its value for D3 is refused.
        QTest::newRow("Enter w polu wyliczanym") << K << 3 << "" << "" << TSkutekOdczytu::Przeliczony << B << "";
        QTest::newRow("port: pole wyliczane")
            << P << 3 << "30" << "" << X << TPowodOdrzucenia::PoleWyliczane << "pole D3 jest wyliczane ze wzoru";
        QTest::newRow("port: tryb edycji") << P << 1 << "10" << "edycja" << X << TPowodOdrzucenia::TrybEdycji
                                           << "tryb edycji";
        QTest::newRow("port: bez projektu") << P << 1 << "10" << "bez projektu" << X
                                            << TPowodOdrzucenia::BrakProjektu << "nie ma otwartego projektu";
        QTest::newRow("port: żadne pole") << P << 0 << "10" << "" << X << TPowodOdrzucenia::BrakPola
                                          << "żadne pole pomiarowe nie jest wybrane";
        // Number 4 is past pozycja_max = 3 and is answered just like 0, no field chosen.
        QTest::newRow("port: pole spoza projektu") << P << 4 << "10" << "" << X << TPowodOdrzucenia::BrakPola
                                                   << "żadne pole pomiarowe nie jest wybrane";
    }
    void przyjmij()
    {
        QFETCH(TZrodloOdczytu, zrodlo);
        QFETCH(int, nr);
        QFETCH(QString, wartosc);
        QFETCH(QString, stan);
        QFETCH(TSkutekOdczytu, skutek);
        QFETCH(TPowodOdrzucenia, powod);
        QFETCH(QString, tekst);
        D.edycja = stan == QStringLiteral("edycja");
        // An empty drawing name is how D says that no project is open.
        if (stan == QStringLiteral("bez projektu"))
            D.nazwa_rysunku.clear();
        PomijaniePomiarow = stan == QStringLiteral("pomijanie");
        TDialogiTestowe dialogi;
        TSesjaPomiaru sesja(D);
        int ocen = 0;
        // Counts the signal, which must come once for a reading that is judged or skipped, once
        // for a recalculation, and not at all for a refusal.
        connect(&sesja, &TSesjaPomiaru::Oceniony, this, [&](const TWynikOdczytu &) { ++ocen; });
        const TWynikOdczytu w = sesja.Przyjmij(nr, wartosc, zrodlo, dialogi);
        QCOMPARE(w.Skutek, skutek);
        QCOMPARE(w.Powod, powod);
        QCOMPARE(w.Tekst, tekst);
        QCOMPARE(w.Nr, nr);
        // D1 and D2 both need a reading, so a single one cannot complete the part and no file may
        // appear.
        QVERIFY(!w.Kompletny);
        QCOMPARE(w.Zapis, zpNic);
        QVERIFY(Pliki().isEmpty());
        const bool zapisany = skutek == TSkutekOdczytu::Oceniony || skutek == TSkutekOdczytu::Pominiety;
        QCOMPARE(ocen, skutek == TSkutekOdczytu::Odrzucony ? 0 : 1);
        // Just the dimension that was read becomes measured. A refusal or a recalculation changes
        // no flag, and D3 still lacks an operand.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(D.Zmierzony[i], zapisany && i == nr);
        QCOMPARE(D.FWyniki.size(), zapisany ? 1 : 0);
        if (!zapisany)
            return;
        const TWynik &r = D.FWyniki[0];
        const double nominal = nr == 1 ? 10 : 20;
        QCOMPARE(r.Nominal, nominal);
        QCOMPARE(r.Pominiety, skutek == TSkutekOdczytu::Pominiety);
        // A skipped reading is neither OK nor NOK, whatever the row's OK flag holds, so both
        // answers are false for it.
        QCOMPARE(w.BylOK, r.OK && !r.Pominiety);
        QCOMPARE(w.BylNOK, !r.OK && !r.Pominiety);
        QCOMPARE(w.Kolor, r.Pominiety ? KOLOR_WYNIKU_POMINIETY : r.OK ? KOLOR_WYNIKU_OK : KOLOR_WYNIKU_NOK);
        // The computed D3 still waits for the other reading.
        QVERIFY(w.Pola[3].MaPodpowiedz);
        QVERIFY(w.Pola[3].Podpowiedz.contains(QStringLiteral("Czeka na pomiar")));
    }

    // The last reading completes the part: the computed dimension follows,
    // "reading judged" comes before the file exists, the file is the one
    // the part's rows give, and a later reading rewrites the same file.
    void ostatniWymiarZapisujeCzesc()
    {
        TDialogiTestowe dialogi;
        TSesjaPomiaru sesja(D);
        QStringList plikiPrzyOcenie, zapisane;
        // The slot runs inside Przyjmij, on the same thread, so it sees the folder as it is at the
        // moment of judging. The list is replaced at each signal; the one checked below belongs to
        // the second reading.
        connect(&sesja, &TSesjaPomiaru::Oceniony, this, [&](const TWynikOdczytu &) { plikiPrzyOcenie = Pliki(); });
        connect(&sesja, &TSesjaPomiaru::CzescZapisana, this, [&](const QString &p) { zapisane << p; });
        QCOMPARE(sesja.Przyjmij(1, QStringLiteral("10,05"), TZrodloOdczytu::Klawiatura, dialogi).Zapis, zpNic);
        QStringList statusy;
        // D3 becomes 10.05 + 20.05 = 30.10, exactly the upper limit of 30 ±0.1, and still counts
        // as OK. With it the part is complete, and the single write reports one status.
        const TWynikOdczytu w = sesja.Przyjmij(2, QStringLiteral("20,05"), TZrodloOdczytu::Port, dialogi,
                                               [&](const TStatusZapisu &s) { statusy << s.Tekst; });
        QCOMPARE(w.Skutek, TSkutekOdczytu::Oceniony);
        QVERIFY(w.Kompletny);
        QCOMPARE(w.Zapis, zpZapisany);
        QVERIFY(plikiPrzyOcenie.isEmpty());
        QCOMPARE(statusy.size(), 1);
        QVERIFY(w.Pola[3].MaTekst);
        QCOMPARE(w.Pola[3].Tekst, QStringLiteral("30,10"));
        QCOMPARE(w.Pola[3].Kolor, KOLOR_WYNIKU_OK);
        QVERIFY(D.Zmierzony[3]);
        QCOMPARE(D.wymiar[3], 30.1);
        QCOMPARE(Pliki().size(), 1);
        // The file name is appended directly, so the folder path has to end with a separator.
        const QString plik = FolderPomiarowProjektu(FProjekt) + Pliki().value(0);
        QCOMPARE(D.FPlikPomiaru, plik);
        const QByteArray dane = CzytajBajty(plik);
        // The file is a UTF-8 byte order mark followed by the text built from D. The comparison
        // must come before the next reading, which changes D and so the text.
        QCOMPARE(dane, QByteArray("\xEF\xBB\xBF") + TekstPlikuPomiaru(D, &ModelProjektu().Ini()).toUtf8());
        // Dimension 2 in full: nominal 20,00, both tolerances 0,10, reading 20,05, deviation 20,05
        // - 20,00 = 0,05, the verdict and the description. The leading line break ties the match
        // to the start of a row.
        QVERIFY(QString::fromUtf8(dane).contains(QStringLiteral("\r\n2;pomiar;20,00;0,10;0,10;20,05;0,05;OK;otwór;")));

        // 10,3 is above 10,1, so the verdict turns to NOK. The part was already complete, and the
        // correction updates its file instead of adding another.
        const TWynikOdczytu znow = sesja.Przyjmij(1, QStringLiteral("10,3"), TZrodloOdczytu::Klawiatura, dialogi);
        QCOMPARE(znow.Zapis, zpZaktualizowany);
        QVERIFY(znow.BylNOK);
        QCOMPARE(Pliki().size(), 1);
        QCOMPARE(D.FPlikPomiaru, plik);
        // The signal comes for the first write and for the update, both times with the same path.
        QCOMPARE(zapisane, QStringList({plik, plik}));

        // The next part starts empty and gets a file of its own.
        sesja.NowaCzesc();
        QVERIFY(D.FWyniki.isEmpty());
        QVERIFY(D.FPlikPomiaru.isEmpty());
        for (int i = 1; i <= 3; ++i)
            QVERIFY(!D.Zmierzony[i]);
        // Two fresh readings complete the second part. The new path and the count of two show that
        // the first part's file was not overwritten.
        sesja.Przyjmij(1, QStringLiteral("10"), TZrodloOdczytu::Port, dialogi);
        QCOMPARE(sesja.Przyjmij(2, QStringLiteral("20"), TZrodloOdczytu::Port, dialogi).Zapis, zpZapisany);
        QCOMPARE(Pliki().size(), 2);
        QVERIFY(D.FPlikPomiaru != plik);
    }

    // Another station's edit of the project is looked for when a part is
    // stored: the next part is judged against it.
    void zapisanaCzescSprawdzaProjekt()
    {
        TDialogiTestowe dialogi;
        TSesjaPomiaru sesja(D);
        Postarz(FProjekt); // the other station's write comes later
        // Opened again after Postarz, so that the model knows the file as it was before the other
        // station's write.
        ModelProjektu().Otworz(FProjekt);
        {
            // Writes straight to the file through a separate object, so the model goes on holding
            // the nominal 10 until it checks.
            TPlikIni inna(FProjekt);
            inna.PiszTekst(QStringLiteral("1"), QStringLiteral("NOMINAL"), QStringLiteral("10,5"));
            inna.Zapisz();
        }
        sesja.Przyjmij(1, QStringLiteral("10"), TZrodloOdczytu::Klawiatura, dialogi);
        // The edit is already on disk, but the part in progress is still judged against 10.
        QCOMPARE(D.FWyniki.value(0).Nominal, 10.0);
        QCOMPARE(sesja.Przyjmij(2, QStringLiteral("20"), TZrodloOdczytu::Klawiatura, dialogi).Zapis, zpZapisany);
        // The check started by storing the part has to end, and its result has to pass through the
        // event loop, before the next part begins. Without both steps the reading below could
        // still meet the old nominal.
        ModelProjektu().CzekajNaSprawdzenie();
        QCoreApplication::processEvents();
        sesja.NowaCzesc();
        // 10,5 tells the two versions apart: it is exactly the new nominal, but with the old 10
        // ±0.1 it would be NOK.
        const TWynikOdczytu w = sesja.Przyjmij(1, QStringLiteral("10,5"), TZrodloOdczytu::Klawiatura, dialogi);
        QVERIFY(w.BylOK);
        QCOMPARE(D.FWyniki.value(0).Nominal, 10.5);
    }

    // The project file away: readings are judged against the project in
    // memory; nothing ever read and the file away refuses the reading.
    void plikProjektuNiedostepny()
    {
        TDialogiTestowe dialogi;
        TSesjaPomiaru sesja(D);
        QVERIFY(QFile::remove(FProjekt));
        // The file is gone, yet 20,2 is judged against the remembered 20 ±0.1 and comes out NOK
        // rather than refused.
        TWynikOdczytu w = sesja.Przyjmij(2, QStringLiteral("20,2"), TZrodloOdczytu::Port, dialogi);
        QCOMPARE(w.Skutek, TSkutekOdczytu::Oceniony);
        QVERIFY(w.BylNOK);
        QCOMPARE(D.FWyniki.value(0).Nominal, 20.0);

        // Takes away the remembered dimensions as well, leaving no source for the tolerance. The
        // reading is then refused with a text that names the value and the dimension, and D1 stays
        // unmeasured.
        ZapomnijWymiary();
        w = sesja.Przyjmij(1, QStringLiteral("10"), TZrodloOdczytu::Klawiatura, dialogi);
        QCOMPARE(w.Skutek, TSkutekOdczytu::Odrzucony);
        QCOMPARE(w.Powod, TPowodOdrzucenia::BrakWymiaru);
        QCOMPARE(w.Tekst, TekstOdczytuBezWymiaru(QStringLiteral("10"), 1));
        QVERIFY(!D.Zmierzony[1]);
    }

    // A caliper's reading goes into a box as its characters typed through
    // the box's key filter would: the same text as the keys give a real box
    // whose content is selected.
    void tekstPolaPoWpisaniu_data()
    {
        // The rows hold no expected text: a real QLineEdit supplies it in the test, so a new row
        // needs just the old content and the reading.
        QTest::addColumn<QString>("bylo");
        QTest::addColumn<QString>("wartosc");
        QTest::newRow("kropka") << "0,00" << "12.34";
        QTest::newRow("plus i zero z przodu") << "0,00" << "+012.34";
        QTest::newRow("odstępy") << "7,5" << " 9,9 5";
        QTest::newRow("minus") << "0,00" << "-10";
        QTest::newRow("pusty box") << "" << "3,5";
        QTest::newRow("dwa separatory") << "1" << "1.2.3";
        QTest::newRow("minus w środku") << "0,00" << "1-0";
        QTest::newRow("plus w środku") << "0,00" << "12+5";
        QTest::newRow("jednostka") << "0,00" << "12,5mm";
        QTest::newRow("znaki sterujące") << "0,00" << "12\t,5\r";
    }
    void tekstPolaPoWpisaniu()
    {
        QFETCH(QString, bylo);
        QFETCH(QString, wartosc);
        QLineEdit e;
        e.setText(bylo);
        // With everything selected, the first accepted character replaces the old content. A
        // refused one leaves the selection alone, so the next accepted character still does so.
        e.selectAll();
        for (const QChar c : wartosc) {
            // Control characters such as the tab and carriage return in the last row never reach
            // the filter, so they must not affect the result.
            if (c.unicode() < 32)
                continue;
            // The filter is given the box's state at this moment, because its answer may depend on
            // what is already typed, as with a second separator in 1.2.3. It returns the character
            // to insert, or a null one to refuse it.
            const QChar z = ZnakPolaPomiaru(e.text(), e.selectionStart(), e.selectionLength(), e.cursorPosition(), c);
            if (!z.isNull())
                e.insert(QString(z));
        }
        QCOMPARE(TekstPolaPoWpisaniu(bylo, wartosc), e.text());
    }
};

QObject *NowyTestSesjiPomiaru()
{
    // As the class is private to this .cpp, the function is how other code obtains it; the caller
    // receives a parentless object.
    return new TestSesjiPomiaru;
}

#include "tst_SesjaPomiaru.moc"
