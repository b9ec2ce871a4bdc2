// Gauges at a reading: the 11th field of the result file, the port's gauge
// against the dimension's, a gauge past its date marked or refused, the
// 14-day warning, the edit panel's coarse-resolution flag, the station's
// copy of the register, and the real window measuring with a gauge set.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "archive/WynikiCzesci.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/Przyrzady.h"
#include "common/Projekt.h"
#include "common/SrodowiskoTestowe.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "measuring/Odczyt.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/SesjaPomiaru.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "settings/OknoUstawien.h"
#include "traceability/IdentyfikacjaCzesci.h"
#include "traceability/OknoPrzyrzadow.h"
#include "traceability/OknoWymaganych.h"
#include "traceability/PasekIdentyfikacji.h"
#include "traceability/PrzyrzadyOkna.h"
#include "traceability/PrzyrzadyPomiaru.h"
#include "traceability/UstawieniaSkanera.h"
#include "ui/PasekStanu.h"
#include "ui/Przelacznik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TWagaPrzyrzadu)
Q_DECLARE_METATYPE(TZrodloOdczytu)
Q_DECLARE_METATYPE(TSkutekOdczytu)
Q_DECLARE_METATYPE(TPowodOdrzucenia)

namespace {
const QDate DZIS(2027, 1, 3);

// The shop's register: SUW-0042 past its date, MIK-7 valid, SUW-0050 due
// in 9 days, SUW-0001 withdrawn, CZ-3 without a date, SUW-0100 coarse.
QList<TPrzyrzad> Rejestr()
{
    return {Przyrzad(QStringLiteral("SUW-0042"), QDate(2026, 11, 12)),
            Przyrzad(QStringLiteral("MIK-7"), QDate(2027, 6, 1), false, 0.001),
            Przyrzad(QStringLiteral("SUW-0050"), DZIS.addDays(9)),
            Przyrzad(QStringLiteral("SUW-0001"), QDate(2027, 6, 1), true),
            Przyrzad(QStringLiteral("CZ-3"), QDate()),
            Przyrzad(QStringLiteral("SUW-0100"), QDate(2027, 6, 1), false, 0.05)};
}

// Written into the library's file as the register window saves it, and
// taken by the station's copy as after that save.
void ZapiszRejestr(const QList<TPrzyrzad> &przyrzady)
{
    QDir().mkpath(KatalogDetali);
    TRejestrPrzyrzadow r(PlikRejestruPrzyrzadow(KatalogDetali));
    QVERIFY(r.Wczytaj());
    for (const TPrzyrzad &p : przyrzady)
        QVERIFY(r.Ustaw(p, !r.Znajdz(p.Id)));
    QString blad;
    QVERIFY2(r.Zapisz(&blad), qPrintable(blad));
    PrzyrzadyStanowiska().Przyjmij(r.Plik(), r.Przyrzady());
}

// The copy and the message as at a station's start.
void ZapomnijPrzyrzady()
{
    PrzyrzadyStanowiska().Przyjmij(QString(), {});
    PrzyrzadyStanowiska().UstawKomunikat({});
    TPrzyrzadyStanowiska::UstawDzis([] { return DZIS; });
}

TWynik Wiersz(int nr, double nominal, double wartosc, const QString &przyrzad = QString(), const QString &uwaga = QString())
{
    TWynik w;
    w.Nr = nr;
    w.Nominal = nominal;
    w.TolMinus = w.TolPlus = 0.1;
    w.Wartosc = wartosc;
    w.Odchylka = wartosc - nominal;
    w.OK = true;
    w.Przyrzad = przyrzad;
    w.UwagaPrzyrzadu = uwaga;
    return w;
}

// The gauge key set into the dimensions of project `plik` (empty: none).
void UstawPrzyrzady(const QString &plik, const QStringList &przyrzady)
{
    TPlikIni ini(plik);
    for (int i = 0; i < przyrzady.size(); ++i)
        if (!przyrzady[i].isEmpty())
            ini.PiszTekst(QString::number(i + 1), KLUCZ_PRZYRZADU, przyrzady[i]);
    ini.Zapisz();
}

QString Wiersze(const QString &plik)
{
    const QString t = QString::fromUtf8(Czytaj(plik));
    return t.mid(t.indexOf(QStringLiteral("\r\n\r\nNr;")) + 4);
}
} // namespace

class TestPrzyrzadowOdczytu : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;

private slots:
    void init()
    {
        S = std::make_unique<TSrodowiskoTestowe>();
        ZapomnijPrzyrzady();
    }
    void cleanup()
    {
        ModelProjektu().Zamknij();
        S.reset();
    }

    // Rows with a gauge give the heading its 11th column and every row its
    // 11th field; a file without one is as it always was, byte for byte.
    void jedenastePole_data()
    {
        QTest::addColumn<QVector<TWynik>>("wiersze");
        QTest::addColumn<QString>("tekst");
        TWynik pominiety = Wiersz(3, 5, 0);
        pominiety.Pominiety = true;
        const QString naglowek = QStringLiteral("Detal;walek\r\nNazwa;Wałek\r\nRysunek;w.jpg\r\nData;2027-01-03 "
                                                "10:00:00\r\nWynik;OK\r\n");
        QTest::newRow("bez przyrządów") << QVector<TWynik>{Wiersz(1, 10, 10.02), pominiety}
                                        << naglowek
                + QStringLiteral("\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
                                 "1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;a;0,00\r\n"
                                 "3;pomiar;5,00;0,10;0,10;;;POMINIĘTY;b;\r\n");
        QTest::newRow("jeden z przyrządem")
            << QVector<TWynik>{Wiersz(1, 10, 10.02, QStringLiteral("SUW-0042")), pominiety}
            << naglowek
                + QStringLiteral("\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją;Przyrząd\r\n"
                                 "1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;a;0,00;SUW-0042\r\n"
                                 "3;pomiar;5,00;0,10;0,10;;;POMINIĘTY;b;;\r\n");
        QTest::newRow("po terminie: oznaczony w nagłówku")
            << QVector<TWynik>{Wiersz(1, 10, 10.02, QStringLiteral("SUW-0042"),
                                      QStringLiteral("SUW-0042: kalibracja minęła 12.11.2026")),
                               Wiersz(3, 5, 5, QStringLiteral("MIK-7"))}
            << naglowek
                + QStringLiteral("Kalibracja;SUW-0042: kalibracja minęła 12.11.2026\r\n"
                                 "\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją;Przyrząd\r\n"
                                 "1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;a;0,00;SUW-0042\r\n"
                                 "3;pomiar;5,00;0,10;0,10;5,00;0,00;OK;b;0,00;MIK-7\r\n");
    }
    void jedenastePole()
    {
        QFETCH(QVector<TWynik>, wiersze);
        QFETCH(QString, tekst);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        const TNaglowekWyniku n{QStringLiteral("walek"), QStringLiteral("Wałek"), QStringLiteral("w.jpg"),
                                QDateTime(QDate(2027, 1, 3), QTime(10, 0)), QStringLiteral("OK"), QString()};
        const QString t = TekstPlikuWyniku(n, wiersze, {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(t, tekst);
        // Readers of fields 0–8 and of the header by key read it as before.
        const QString plik = S->Plik(QStringLiteral("wynik.csv"), "\xEF\xBB\xBF" + t.toUtf8());
        TWynikCzesci w;
        QVERIFY(WczytajWynikCzesci(plik, w));
        QCOMPARE(w.Werdykt, QStringLiteral("OK"));
        QCOMPARE(w.Wiersze.size(), 2);
        QCOMPARE(w.Wiersze[0].Wartosc, 10.02);
        QCOMPARE(w.Wiersze[1].Nr, 3);
    }

    // A port's gauge wins for readings from the port; the keys (and a port
    // without one) take the dimension's.
    void przyrzadOdczytu_data()
    {
        QTest::addColumn<QString>("wymiaru");
        QTest::addColumn<bool>("zPortu");
        QTest::addColumn<QString>("portu");
        QTest::addColumn<QString>("przyrzad");
        QTest::newRow("klawiatura: wymiaru") << "SUW-0042" << false << "MIK-7" << "SUW-0042";
        QTest::newRow("port: portu") << "SUW-0042" << true << "MIK-7" << "MIK-7";
        QTest::newRow("port bez przyrządu: wymiaru") << "SUW-0042" << true << " " << "SUW-0042";
        QTest::newRow("port, wymiar bez przyrządu") << "" << true << "MIK-7" << "MIK-7";
        QTest::newRow("klawiatura, wymiar bez przyrządu") << "" << false << "MIK-7" << "";
    }
    void przyrzadOdczytu()
    {
        QFETCH(QString, wymiaru);
        QFETCH(bool, zPortu);
        QFETCH(QString, portu);
        QFETCH(QString, przyrzad);
        QCOMPARE(PrzyrzadOdczytu(wymiaru, zPortu, portu), przyrzad);
    }

    // The gauge's state on the day: the 14-day warning starts on the 14th
    // day before the date, the date itself is still valid, the day after is not.
    void ocena_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("dni"); // to the due date; 9999: none
        QTest::addColumn<bool>("wycofany");
        QTest::addColumn<bool>("wRejestrze");
        QTest::addColumn<bool>("znany");
        QTest::addColumn<TWagaPrzyrzadu>("waga");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("15 dni") << "SUW-1" << 15 << false << true << true << TWagaPrzyrzadu::Wazny << "";
        QTest::newRow("14 dni") << "SUW-1" << 14 << false << true << true << TWagaPrzyrzadu::Ostrzezenie
                                << "SUW-1: kalibracja za 14 dni (17.01.2027)";
        QTest::newRow("1 dzień") << "SUW-1" << 1 << false << true << true << TWagaPrzyrzadu::Ostrzezenie
                                 << "SUW-1: kalibracja za 1 dzień (04.01.2027)";
        QTest::newRow("dziś") << "SUW-1" << 0 << false << true << true << TWagaPrzyrzadu::Ostrzezenie
                              << "SUW-1: kalibracja dziś (03.01.2027)";
        QTest::newRow("dzień po") << "SUW-1" << -1 << false << true << true << TWagaPrzyrzadu::Niewazny
                                  << "SUW-1: kalibracja minęła 02.01.2027";
        QTest::newRow("dawno po") << "SUW-0042" << -52 << false << true << true << TWagaPrzyrzadu::Niewazny
                                  << "SUW-0042: kalibracja minęła 12.11.2026";
        QTest::newRow("wycofany") << "SUW-1" << 100 << true << true << true << TWagaPrzyrzadu::Niewazny
                                  << "SUW-1: przyrząd wycofany";
        QTest::newRow("bez terminu") << "SUW-1" << 9999 << false << true << true << TWagaPrzyrzadu::Niewazny
                                     << "SUW-1: brak terminu kalibracji";
        QTest::newRow("nie ma w rejestrze") << "SUW-9" << 0 << false << false << true
                                            << TWagaPrzyrzadu::Ostrzezenie << "SUW-9: brak przyrządu w rejestrze";
        QTest::newRow("rejestr jeszcze nieczytany") << "SUW-9" << 0 << false << false << false
                                                    << TWagaPrzyrzadu::Brak << "";
        QTest::newRow("bez przyrządu") << "" << 0 << false << false << true << TWagaPrzyrzadu::Brak << "";
    }
    void ocena()
    {
        QFETCH(QString, id);
        QFETCH(int, dni);
        QFETCH(bool, wycofany);
        QFETCH(bool, wRejestrze);
        QFETCH(bool, znany);
        QFETCH(TWagaPrzyrzadu, waga);
        QFETCH(QString, tekst);
        const TPrzyrzad p = Przyrzad(id, dni == 9999 ? QDate() : DZIS.addDays(dni), wycofany);
        const TOcenaPrzyrzadu o = OcenPrzyrzad(id, wRejestrze ? &p : nullptr, znany, DZIS);
        QCOMPARE(o.Waga, waga);
        QCOMPARE(o.Tekst, tekst);
        QCOMPARE(o.Id, id);
    }

    // One reading of D1 (gauge SUW-… of the dimension) by its source: the
    // row records the gauge used, one past its date is marked, or refused
    // when the settings or the project say so, and the line tells it.
    void odczyt_data()
    {
        QTest::addColumn<QString>("wymiaru");
        QTest::addColumn<QString>("portu");
        QTest::addColumn<TZrodloOdczytu>("zrodlo");
        QTest::addColumn<int>("blokada"); // 0 none, 1 settings, 2 project
        QTest::addColumn<QString>("wartosc");
        QTest::addColumn<TSkutekOdczytu>("skutek");
        QTest::addColumn<QString>("przyrzad");
        QTest::addColumn<QString>("uwaga");
        QTest::addColumn<TWagaPrzyrzadu>("waga");
        const auto K = TZrodloOdczytu::Klawiatura, P = TZrodloOdczytu::Port;
        const auto O = TSkutekOdczytu::Oceniony, X = TSkutekOdczytu::Odrzucony;
        const QString minela = QStringLiteral("SUW-0042: kalibracja minęła 12.11.2026");
        QTest::newRow("ważny") << "MIK-7" << "" << K << 0 << "10,01" << O << "MIK-7" << "" << TWagaPrzyrzadu::Wazny;
        QTest::newRow("po terminie: przyjęty i oznaczony")
            << "SUW-0042" << "" << K << 0 << "10,01" << O << "SUW-0042" << minela << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("po terminie, blokada w ustawieniach")
            << "SUW-0042" << "" << K << 1 << "10,01" << X << "" << "" << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("po terminie, blokada projektu")
            << "SUW-0042" << "" << P << 2 << "10,01" << X << "" << "" << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("wycofany, blokada") << "SUW-0001" << "" << K << 1 << "10,01" << X << "" << ""
                                           << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("wycofany: oznaczony") << "SUW-0001" << "" << K << 0 << "10,01" << O << "SUW-0001"
                                             << "SUW-0001: przyrząd wycofany" << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("za 9 dni: ostrzeżenie") << "SUW-0050" << "" << K << 1 << "10,01" << O << "SUW-0050" << ""
                                               << TWagaPrzyrzadu::Ostrzezenie;
        QTest::newRow("port z ważnym przyrządem wygrywa z blokadą wymiaru")
            << "SUW-0042" << "MIK-7" << P << 1 << "10,01" << O << "MIK-7" << "" << TWagaPrzyrzadu::Wazny;
        QTest::newRow("klawiatura przy przyrządzie portu: wymiaru")
            << "MIK-7" << "SUW-0042" << K << 1 << "10,01" << O << "MIK-7" << "" << TWagaPrzyrzadu::Wazny;
        QTest::newRow("port z przyrządem po terminie, blokada")
            << "MIK-7" << "SUW-0042" << P << 1 << "10,01" << X << "" << "" << TWagaPrzyrzadu::Niewazny;
        QTest::newRow("pominięcie nic nie mierzy") << "SUW-0042" << "" << K << 1 << "0" << TSkutekOdczytu::Pominiety
                                                   << "" << "" << TWagaPrzyrzadu::Brak;
        QTest::newRow("bez przyrządu") << "" << "" << K << 1 << "10,01" << O << "" << "" << TWagaPrzyrzadu::Brak;
    }
    void odczyt()
    {
        QFETCH(QString, wymiaru);
        QFETCH(QString, portu);
        QFETCH(TZrodloOdczytu, zrodlo);
        QFETCH(int, blokada);
        QFETCH(QString, wartosc);
        QFETCH(TSkutekOdczytu, skutek);
        QFETCH(QString, przyrzad);
        QFETCH(QString, uwaga);
        QFETCH(TWagaPrzyrzadu, waga);
        PomijaniePomiarow = true;
        ZapisujPowtorzone = false;
        ZapiszRejestr(Rejestr());
        PrzyrzadPortu = portu;
        BlokujNiewaznePrzyrzady = blokada == 1;
        const QString projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), {W(), W(QString(), 20)});
        UstawPrzyrzady(projekt, {wymiaru, QStringLiteral("MIK-7")});
        if (blokada == 2) {
            TPlikIni ini(projekt);
            ZapiszBlokadePrzyrzadow(ini, true);
            ini.Zapisz();
        }
        TDokument d;
        d.FPlikIni = projekt;
        d.nazwa_rysunku = FolderPliku(projekt) + QStringLiteral("Wałek.jpg");
        ZapomnijWymiary();
        ModelProjektu().Otworz(projekt);
        for (int nr = 1; nr <= 2; ++nr)
            WczytajPozycje(d, ModelProjektu().Ini(), nr);
        d.pozycja_max = 2;
        TSesjaPomiaru sesja(d);
        TDialogiTestowe dialogi;
        const TWynikOdczytu w = sesja.Przyjmij(1, wartosc, zrodlo, dialogi);
        QCOMPARE(w.Skutek, skutek);
        QCOMPARE(PrzyrzadyStanowiska().Komunikat().Waga, waga);
        if (skutek == TSkutekOdczytu::Odrzucony) {
            QCOMPARE(w.Powod, TPowodOdrzucenia::PrzyrzadNiewazny);
            QCOMPARE(w.Tekst, PrzyrzadyStanowiska().Komunikat().Tekst);
            QVERIFY(!w.Tekst.isEmpty());
            QVERIFY(!d.Zmierzony[1]);
            QVERIFY(d.FWyniki.isEmpty());
            return;
        }
        QCOMPARE(d.FWyniki.size(), 1);
        QCOMPARE(d.FWyniki[0].Przyrzad, przyrzad);
        QCOMPARE(d.FWyniki[0].UwagaPrzyrzadu, uwaga);
        // The stored part carries it: D2's gauge from the keys too.
        QCOMPARE(sesja.Przyjmij(2, QStringLiteral("20"), TZrodloOdczytu::Klawiatura, dialogi).Zapis, zpZapisany);
        const QString t = Wiersze(d.FPlikPomiaru);
        QVERIFY2(t.startsWith(NAGLOWEK_KOLUMN_POMIARU + QStringLiteral(";Przyrząd\r\n")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral(";0,00;MIK-7\r\n")), qPrintable(t));
        QCOMPARE(QString::fromUtf8(Czytaj(d.FPlikPomiaru)).contains(QStringLiteral("\r\nKalibracja;") + uwaga + QStringLiteral("\r\n")),
                 !uwaga.isEmpty());
    }

    // The copy follows the file: read on a worker, another station's change
    // taken in, a damaged file leaving what was read last.
    void kopiaRejestru()
    {
        TPrzyrzadyStanowiska &k = PrzyrzadyStanowiska();
        {
            TRejestrPrzyrzadow r(PlikRejestruPrzyrzadow(KatalogDetali));
            QVERIFY(r.Wczytaj());
            QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("SUW-0042"), QDate(2026, 11, 12)), true));
            QVERIFY(r.Zapisz());
        }
        QTRY_VERIFY((k.SprawdzZmiane(), k.Znajdz(QStringLiteral("suw-0042")) != nullptr));
        QVERIFY(k.Znany());
        QCOMPARE(k.Ocen(QStringLiteral("SUW-0042")).Waga, TWagaPrzyrzadu::Niewazny);
        {
            // Another station calibrated it.
            TRejestrPrzyrzadow r(PlikRejestruPrzyrzadow(KatalogDetali));
            QVERIFY(r.Wczytaj());
            QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("SUW-0042"), QDate(2028, 1, 1)), false));
            QVERIFY(r.Ustaw(Przyrzad(QStringLiteral("MIK-7"), QDate(2028, 1, 1)), true));
            QVERIFY(r.Zapisz());
        }
        QTRY_VERIFY((k.SprawdzZmiane(), k.Znajdz(QStringLiteral("MIK-7")) != nullptr));
        QCOMPARE(k.Ocen(QStringLiteral("SUW-0042")).Waga, TWagaPrzyrzadu::Wazny);
        // No check in flight meets the file half written.
        k.CzekajNaSprawdzenie();
        QCoreApplication::processEvents();
        Pisz(PlikRejestruPrzyrzadow(KatalogDetali), "to nie jest rejestr");
        k.SprawdzZmiane();
        k.CzekajNaSprawdzenie();
        QCoreApplication::processEvents();
        QCOMPARE(k.Przyrzady().size(), 2);
    }

    // The station's port gauge and rule survive a restart; at their
    // defaults nothing is written.
    void ustawienia()
    {
        QVERIFY(!QString::fromUtf8(TekstKonfiguracji()).contains(QStringLiteral("Przyrzad")));
        PrzyrzadPortu = QStringLiteral("SUW-0042");
        BlokujNiewaznePrzyrzady = true;
        QVERIFY(ZapiszKonfiguracje());
        const QString plik = QString::fromUtf8(TekstKonfiguracji());
        QVERIFY2(plik.contains(QStringLiteral("PrzyrzadPortu=SUW-0042\r\n")), qPrintable(plik));
        QVERIFY2(plik.contains(QStringLiteral("BlokujNiewaznePrzyrzady=1\r\n")), qPrintable(plik));
        UstawDomyslneUstawienia();
        QVERIFY(PrzyrzadPortu.isEmpty());
        QVERIFY(!BlokujNiewaznePrzyrzady);
        WczytajKonfiguracje();
        QCOMPARE(PrzyrzadPortu, QStringLiteral("SUW-0042"));
        QVERIFY(BlokujNiewaznePrzyrzady);
    }

    // A prefix made of what a reading holds would take readings for scans.
    void prefiks_data()
    {
        QTest::addColumn<QString>("prefiks");
        QTest::addColumn<bool>("dobry");
        QTest::newRow("Z:") << "Z:" << true;
        QTest::newRow("#") << "#" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("-") << "-" << false;
        QTest::newRow("0,") << "0," << false;
        QTest::newRow("pusty") << " " << false;
    }
    void prefiks()
    {
        QFETCH(QString, prefiks);
        QFETCH(bool, dobry);
        QCOMPARE(BladPrefiksu(piZlecenie, prefiks).isEmpty(), dobry);
        // One typed into the settings file is not taken either.
        CzytajUstawieniaIdentyfikacji([&](const QString &k) { return k == KluczPrefiksu(piZlecenie) ? prefiks : QString(); });
        QCOMPARE(PrefiksySkanu()[piZlecenie], dobry ? prefiks : QStringLiteral("Z:"));
    }

    // The edit panel's flag for a chosen gauge: the rule of ten, the
    // calibration's state, or both.
    void uwagaPanelu_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("tolerancja"); // each side
        QTest::addColumn<QString>("uwaga");
        QTest::newRow("pasuje") << "MIK-7" << 0.01 << "";
        QTest::newRow("pasuje, za 9 dni termin") << "SUW-0050" << 0.1
                                          << "SUW-0050: kalibracja za 9 dni (12.01.2027)";
        QTest::newRow("za gruby") << "SUW-0100" << 0.1
                                  << "SUW-0100: rozdzielczość 0,05 mm za gruba dla pola 0,2 mm (potrzeba 0,02 mm "
                                     "lub drobniej)";
        QTest::newRow("za gruby i po terminie") << "SUW-0042" << 0.02
                                                << "SUW-0042: rozdzielczość 0,01 mm za gruba dla pola 0,04 mm "
                                                   "(potrzeba 0,004 mm lub drobniej)  ·  SUW-0042: kalibracja "
                                                   "minęła 12.11.2026";
        QTest::newRow("spoza rejestru") << "X-1" << 0.1 << "X-1: brak przyrządu w rejestrze";
        QTest::newRow("bez przyrządu") << "" << 0.001 << "";
    }
    void uwagaPanelu()
    {
        QFETCH(QString, id);
        QFETCH(double, tolerancja);
        QFETCH(QString, uwaga);
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        PrzyrzadyStanowiska().Przyjmij(QStringLiteral("r"), Rejestr());
        QCOMPARE(UwagaPrzyrzaduWymiaru(PrzyrzadyStanowiska().Znajdz(id), id, tolerancja, tolerancja), uwaga);
    }
};

class TestPrzyrzadowWOknie : public QObject, TOknoZProjektem {
    Q_OBJECT

    void OtworzZPrzyrzadami(const QStringList &przyrzady)
    {
        Projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), {W(), W(QString(), 20)});
        UstawPrzyrzady(Projekt, przyrzady);
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QVERIFY(F->edit_pomiar[1]);
    }
    void Edycja(bool wlacz)
    {
        F->FPrzelTryb->SetWlaczony(wlacz);
        F->PrzelTrybChange();
        QCoreApplication::processEvents();
    }
    QComboBox *ComboPanelu() const
    {
        return F->Edit2->parentWidget()->findChild<QComboBox *>(QStringLiteral("ComboPrzyrzadWymiaru"));
    }
    QLabel *UwagaPanelu() const
    {
        return F->Edit2->parentWidget()->findChild<QLabel *>(QStringLiteral("LabelUwagaPrzyrzadu"));
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
        ZapomnijPrzyrzady();
        PomijaniePomiarow = true;
        ZapisujPowtorzone = false;
    }
    void cleanup()
    {
        ZamknijOkno();
        ZapomnijPrzyrzady();
    }

    // Measured through the window: the gauge past its date is taken,
    // marked in the file and red in the status line; with the rule on the
    // next reading is refused, the box keeping it; the port's cable records
    // its own gauge.
    void pomiarZPrzyrzadem()
    {
        ZapiszRejestr(Rejestr());
        OtworzZPrzyrzadami({QStringLiteral("SUW-0042"), QStringLiteral("SUW-0050")});
        QCOMPARE(Fokus(), 1);
        // Told as soon as D1 is the one to measure, before any reading.
        const QString minela = QStringLiteral("SUW-0042: kalibracja minęła 12.11.2026");
        QCOMPARE(F->FStan->Tekst(), minela);
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Blad);
        Wpisz(QStringLiteral("10,02\n"));
        QVERIFY(Dokument().Zmierzony[1]);
        QCOMPARE(F->FStan->Tekst(), minela);
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Blad);
        // D2's gauge runs out soon, yet D1's stays told for the part.
        Wpisz(QStringLiteral("20\n"));
        QCOMPARE(F->FStan->Tekst(), minela);
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Blad);
        QVERIFY(!Dokument().FPlikPomiaru.isEmpty());
        const QString t = QString::fromUtf8(Czytaj(Dokument().FPlikPomiaru));
        QVERIFY2(t.contains(QStringLiteral("\r\nWynik;OK\r\nKalibracja;") + minela
                            + QStringLiteral("\r\n\r\nNr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza "
                                             "tolerancją;Przyrząd\r\n1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;;0,00;"
                                             "SUW-0042\r\n2;pomiar;20,00;0,10;0,10;20,00;0,00;OK;;0,00;SUW-0050\r\n")),
                 qPrintable(t));
        ZapiszZrzut(F.get(), QStringLiteral("przyrzad_po_terminie.png"));

        // The rule on: the next part's reading with it is refused.
        BlokujNiewaznePrzyrzady = true;
        F->Button4Click();
        QCoreApplication::processEvents();
        QCOMPARE(Fokus(), 1);
        QCOMPARE(F->FStan->Tekst(), minela);
        // D2 first: only its warning, on arriving and after the reading.
        F->edit_pomiar[2]->setFocus();
        F->edit_pomiar[2]->selectAll();
        QCOMPARE(Fokus(), 2);
        QCOMPARE(F->FStan->Tekst(), QStringLiteral("SUW-0050: kalibracja za 9 dni (12.01.2027)"));
        Wpisz(QStringLiteral("20\n"));
        QCOMPARE(F->FStan->Tekst(), QStringLiteral("SUW-0050: kalibracja za 9 dni (12.01.2027)"));
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Ostrzezenie);
        QCoreApplication::processEvents();
        F->edit_pomiar[1]->setFocus();
        F->edit_pomiar[1]->selectAll();
        QCOMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10,03\n"));
        QVERIFY(!Dokument().Zmierzony[1]);
        QCOMPARE(Dokument().FWyniki.size(), 1);
        QCOMPARE(Fokus(), 1);
        QCOMPARE(F->edit_pomiar[1]->text(), QStringLiteral("10,03"));
        QCOMPARE(F->FStan->Tekst(), QStringLiteral("Odczyt „10,03” nie został przyjęty – ") + minela);

        // The port's cable with a valid gauge: taken, recorded as that one.
        PrzyrzadPortu = QStringLiteral("MIK-7");
        QCOMPARE(F->WpiszOdczyt(QStringLiteral("10.01")), QString());
        QVERIFY(Dokument().Zmierzony[1]);
        QCOMPARE(Dokument().FWyniki.value(0).Przyrzad, QStringLiteral("MIK-7"));
        QCOMPARE(Dokument().FWyniki.value(1).Przyrzad, QStringLiteral("SUW-0050"));
        // A withdrawn gauge on the port: the caliper is told why, D2 keeps its value.
        PrzyrzadPortu = QStringLiteral("SUW-0001");
        F->edit_pomiar[2]->setFocus();
        F->edit_pomiar[2]->selectAll();
        QCOMPARE(F->WpiszOdczyt(QStringLiteral("20.01")), QStringLiteral("SUW-0001: przyrząd wycofany"));
        QCOMPARE(Dokument().wymiar[2], 20.0);
        QCOMPARE(Dokument().FWyniki.value(1).Przyrzad, QStringLiteral("SUW-0050"));
        const QString drugi = Wiersze(Dokument().FPlikPomiaru);
        QVERIFY2(drugi.contains(QStringLiteral(";10,01;0,01;OK;;0,00;MIK-7\r\n")), qPrintable(drugi));

        // Another part; SUW-0042 calibrated meanwhile (the register saved
        // elsewhere): D1's red goes once the register is read again.
        PrzyrzadPortu.clear();
        F->Button4Click();
        QCoreApplication::processEvents();
        QCOMPARE(Fokus(), 1);
        QCOMPARE(F->FStan->Komunikat(TWarstwaStanu::Kalibracja), minela);
        ZapiszRejestr({Przyrzad(QStringLiteral("SUW-0042"), QDate(2027, 11, 12))});
        QCOMPARE(F->FStan->Komunikat(TWarstwaStanu::Kalibracja), QString());
    }

    // In the edit panel the register's gauges are offered; the chosen one
    // goes into the dimension's section, a coarse one is flagged at once,
    // and "(nie podano)" takes the key away again.
    void wyborWPanelu()
    {
        ZapiszRejestr(Rejestr());
        OtworzZPrzyrzadami({});
        Edycja(true);
        QComboBox *c = ComboPanelu();
        QVERIFY(c);
        QVERIFY(c->isVisible());
        QStringList dane;
        for (int i = 0; i < c->count(); ++i)
            dane << c->itemData(i).toString();
        // The withdrawn one is not offered.
        QCOMPARE(dane, QStringList({QString(), "CZ-3", "SUW-0042", "SUW-0050", "MIK-7", "SUW-0100"}));
        QVERIFY(UwagaPanelu()->text().isEmpty());
        c->setCurrentIndex(c->findData(QStringLiteral("SUW-0100")));
        emit c->activated(c->currentIndex());
        QCOMPARE(PrzyrzadWymiaru(TPlikIni(Projekt), 1), QStringLiteral("SUW-0100"));
        QCOMPARE(UwagaPanelu()->text(), QStringLiteral("SUW-0100: rozdzielczość 0,05 mm za gruba dla pola 0,2 mm "
                                                       "(potrzeba 0,02 mm lub drobniej)"));
        QVERIFY(UwagaPanelu()->isVisible());
        ZapiszZrzut(F->PanelEdycji, QStringLiteral("przyrzad_za_gruby.png"));
        // A wider field takes the flag away as it is typed.
        F->Edit2->setText(QStringLiteral("0,5"));
        F->Edit3->setText(QStringLiteral("0,5"));
        F->PokazGranice();
        QCOMPARE(UwagaPanelu()->text(), QString());
        // The next dimension shows its own (none); back on D1 it is there.
        F->WybierzWymiar(2);
        QCOMPARE(c->currentData().toString(), QString());
        F->WybierzWymiar(1);
        QCOMPARE(c->currentData().toString(), QStringLiteral("SUW-0100"));
        c->setCurrentIndex(0);
        emit c->activated(0);
        QVERIFY(!Czytaj(Projekt).contains("PRZYRZAD"));
    }

    // The project's rule in the required-data window.
    void blokadaProjektu()
    {
        OtworzZPrzyrzadami({});
        Edycja(true);
        bool pokazane = false;
        NaOknieModalnym<TOknoWymaganych>([&](TOknoWymaganych *o) {
            pokazane = true;
            QVERIFY(!o->Blokuj()->isChecked());
            o->Blokuj()->setChecked(true);
            o->accept();
        });
        F->MenuWymaganeDane->trigger();
        QVERIFY(pokazane);
        QVERIFY2(Czytaj(Projekt).contains("BLOKUJ_NIEWAZNE_PRZYRZADY=1"), Czytaj(Projekt).constData());
        QVERIFY(OdrzucajNiewazne(ModelProjektu().Dla(Projekt)));
    }

    // The settings window: the port's gauge beside the port and the
    // prefixes; a prefix that reads as a number is refused with a message.
    void oknoUstawien()
    {
        ZapiszRejestr(Rejestr());
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.Skaner->EditPrefiks[piOperator]->text(), QStringLiteral("O:"));
        QVERIFY(okno.Skaner->ComboPrzyrzadu->findText(QStringLiteral("MIK-7")) >= 0);
        QCOMPARE(okno.Skaner->ComboPrzyrzadu->findText(QStringLiteral("SUW-0001")), -1);
        okno.Skaner->ComboPrzyrzadu->setEditText(QStringLiteral("MIK-7"));
        okno.Skaner->EditPrefiks[piOperator]->setText(QStringLiteral("12"));
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu(QStringLiteral("Prefiks „12” pola „Operator” wygląda jak początek odczytu"));
            QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzPopraw);
        }
        QVERIFY(PrzyrzadPortu.isEmpty());
        okno.Skaner->EditPrefiks[piOperator]->setText(QStringLiteral("#O"));
        okno.Skaner->EditPrefiks[piPartia]->clear();
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        QCOMPARE(PrzyrzadPortu, QStringLiteral("MIK-7"));
        QCOMPARE(PrefiksySkanu()[piOperator], QStringLiteral("#O"));
        QCOMPARE(PrefiksySkanu()[piPartia], QStringLiteral("P:"));
        // The strip's hint follows.
        QVERIFY2(F->FIdentyfikacja->Pole(piOperator)->toolTip().contains(QStringLiteral("„#O”")),
                 qPrintable(F->FIdentyfikacja->Pole(piOperator)->toolTip()));
        ZapiszZrzut(&okno, QStringLiteral("ustawienia_skaner.png"));
        // No control of the port's row runs into another.
        QList<QWidget *> wiersz;
        for (QWidget *w : okno.findChildren<QWidget *>())
            if (w->parentWidget() == okno.ComboPort->parentWidget() && w->isVisibleTo(&okno)
                && w->geometry().top() >= okno.ComboPort->y() - 20 && w->geometry().bottom() <= okno.ComboPort->geometry().bottom())
                wiersz << w;
        for (QWidget *a : wiersz)
            for (QWidget *b : wiersz)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(QStringLiteral("%1 %2 / %3 %4")
                                        .arg(a->metaObject()->className(), a->property("text").toString(),
                                             b->metaObject()->className(), b->property("text").toString())));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestPrzyrzadowOdczytu, TestPrzyrzadowWOknie>(argc, argv);
}

#include "tst_przyrzady_odczytu.moc"
