#include "TestyStatystyki.h"

#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Zrzuty.h"
#include "measuring/OknoWyniku.h"
#include "measuring/PlikPomiaru.h"
#include "settings/Konfiguracja.h"
#include "stats/MonitorAlarmu.h"
#include "stats/Statystyka.h"
#include "stats/StatystykaForm1.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {
// The trend alarm as the window's status line holds it (shown or not).
QString AlarmNaPasku(const TForm1 &F)
{
    return F.FStan->Komunikat(TWarstwaStanu::Alarm);
}

const QList<TWymiarTestowy> WYMIARY_ROSNACE = {W(QString(), 10, QStringLiteral("Ø8 otwór")), W(QString(), 20)};
const QString ROSNIE = QStringLiteral("⚠ D1 (Ø8 otwór): sześć wyników z rzędu rośnie – sprawdź narzędzie.");

// Results of the part "Wałek" stored before the test, a minute apart from
// `Od`: D1 = D1[k], D2 = 20, as the program writes them.
void ZapiszWyniki(const QString &Projekt, QDateTime Od, const QVector<double> &D1)
{
    const QString folder = FolderPomiarowProjektu(Projekt);
    QVERIFY(QDir().mkpath(folder));
    for (double x : D1) {
        QVector<TWynik> w(2);
        w[0].Nr = 1;
        w[0].Nominal = 10;
        w[0].Wartosc = x;
        w[1].Nr = 2;
        w[1].Nominal = 20;
        w[1].Wartosc = 20;
        for (TWynik &r : w) {
            r.TolMinus = r.TolPlus = 0.1;
            r.OK = true;
        }
        const QString tekst = TekstPlikuWyniku({NazwaDetalu(Projekt), QString(), QString(), Od, QStringLiteral("OK")},
                                               w, {QStringLiteral("Ø8 otwór"), QString()});
        QFile f(WolnaNazwaPlikuPomiaru(folder, NazwaDetalu(Projekt), Od));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("\xEF\xBB\xBF" + tekst.toUtf8()) > 0);
        Od = Od.addSecs(60);
    }
}

class TAlarmNaMaszynie : public QObject, TOknoZProjektem {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(ZrobOkno(czDuze));
    }
    void cleanup()
    {
        UstawZegarPomiaru({});
        ZamknijOkno();
        OstrzezeniaTrendu = true;
        PomiarAutomatyczny = false;
    }

    void szostyRosnacy_data()
    {
        QTest::addColumn<bool>("automatyczny");
        QTest::addColumn<bool>("wlaczone");
        QTest::newRow("reczny") << false << true;
        QTest::newRow("automatyczny") << true << true;
        QTest::newRow("wylaczone") << false << false;
    }
    // D1 rises by 0,01 with every part, D2 stays 20: the sixth part breaks
    // rule 5 for D1 alone; the line stays until the next part starts.
    void szostyRosnacy()
    {
        QFETCH(bool, automatyczny);
        QFETCH(bool, wlaczone);
        OstrzezeniaTrendu = wlaczone;
        PomiarAutomatyczny = automatyczny;
        Otworz({W(QString(), 10, QStringLiteral("Ø8 otwór")), W(QString(), 20)});
        QDateTime czas(QDate(2026, 3, 2), QTime(8, 0));
        UstawZegarPomiaru([&czas] { return czas; });
        QStringList alarmyOkna;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&alarmyOkna] {
            auto *okno = qobject_cast<TOknoWyniku *>(QApplication::activeModalWidget());
            if (!okno || !okno->isVisible())
                return;
            alarmyOkna << okno->Alarm();
            if (!okno->Alarm().isEmpty())
                ZapiszZrzut(okno, QStringLiteral("alarm_okno_wyniku.png"));
            QTest::keyClick(okno, Qt::Key_Return);
        });
        t.start();
        const QString zwykly = QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal");
        for (int k = 0; k < 6; ++k) {
            czas = czas.addSecs(60);
            QTRY_COMPARE(Fokus(), 1); // the next part's first box
            Wpisz(QStringLiteral("10,0%1\n20\n").arg(k));
            if (automatyczny) {
                QTRY_COMPARE(F->FWynikAsyncWywolan, k + 1);
                continue;
            }
            QVERIFY(!QApplication::activeModalWidget());
            QCOMPARE(QApplication::activeWindow(), F.get());
            if (k < 5 || !wlaczone) {
                QCOMPARE(AlarmNaPasku(*F), QString());
                QCOMPARE(F->TekstStanu(), zwykly);
            } else {
                QCOMPARE(AlarmNaPasku(*F),
                         QStringLiteral("⚠ D1 (Ø8 otwór): sześć wyników z rzędu rośnie – sprawdź narzędzie."));
                QCOMPARE(F->TekstStanu(), AlarmNaPasku(*F));
                ZapiszZrzut(F.get(), QStringLiteral("alarm_pasek_stanu.png"));
            }
            F->Button4Click();
            QCOMPARE(AlarmNaPasku(*F), QString());
            QCoreApplication::processEvents(); // the posted focus of the first box, before typing
        }
        if (automatyczny) {
            QCOMPARE(alarmyOkna.size(), 6);
            QCOMPARE(alarmyOkna.mid(0, 5), QStringList(5, QString()));
            QVERIFY2(alarmyOkna[5].contains(QStringLiteral("D1 (Ø8 otwór): sześć wyników z rzędu rośnie")),
                     qPrintable(alarmyOkna[5]));
        }
        QCOMPARE(F->TekstStanu().contains(QStringLiteral("⚠")), false);
    }

    void wzrostWSzybkimTempie_data()
    {
        QTest::addColumn<int>("odstepMs");
        QTest::newRow("co 4 s") << 4000;
        QTest::newRow("co 1,9 s") << 1900;
        // Several parts in one second share its name: "_2", "_3", …
        QTest::newRow("co 0,3 s") << 300;
        // Past "_9": "_10" must come after "_9", not before "_2".
        QTest::newRow("co 0,08 s") << 80;
    }
    // 25 steady parts, then parts rising by 0,008 mm: from the sixth rising
    // part on, every part warns of the rise, however fast they come.
    void wzrostWSzybkimTempie()
    {
        QFETCH(int, odstepMs);
        Otworz({W(QString(), 10, QStringLiteral("Ø10 tuleja"))});
        QDateTime czas = QDateTime::currentDateTime();
        UstawZegarPomiaru([&czas] { return czas; });
        QStringList brak;
        for (int k = 0; k < 25 + 12; ++k) {
            czas = czas.addMSecs(odstepMs);
            QTRY_COMPARE(Fokus(), 1);
            const double v = k < 25 ? (k % 2 ? 10.002 : 10.0) : 10.0 + 0.008 * (k - 24);
            Wpisz(QString::number(v, 'f', 3).replace('.', ',') + "\n");
            const int rosnacy = k - 24;
            if (rosnacy >= 6 && !AlarmNaPasku(*F).contains(QStringLiteral("sześć wyników z rzędu rośnie")))
                brak << QStringLiteral("%1: %2").arg(rosnacy).arg(AlarmNaPasku(*F));
            F->Button4Click();
            QCoreApplication::processEvents();
        }
        QVERIFY2(brak.isEmpty(), qPrintable(brak.join(QStringLiteral("; "))));
    }

    void korektaMaszyny_data()
    {
        QTest::addColumn<bool>("oznaczona");
        QTest::newRow("korekta nieoznaczona") << false;
        QTest::newRow("korekta oznaczona") << true;
    }
    // The tool wears for 24 parts, the machine is corrected: the first good
    // part is "far from the others" unless the quality office marked the
    // correction after the last worn part; then the rules start afresh.
    void korektaMaszyny()
    {
        QFETCH(bool, oznaczona);
        Otworz({W(QString(), 10, QStringLiteral("Ø10 tuleja"))});
        QDateTime czas(QDate(2026, 3, 2), QTime(8, 0));
        UstawZegarPomiaru([&czas] { return czas; });
        QString ostatni;
        for (int k = 0; k < 25; ++k) {
            czas = czas.addSecs(60);
            QTRY_COMPARE(Fokus(), 1);
            const double v = k < 24 ? 10.0 + 0.002 * k : 10.0;
            if (k == 24 && oznaczona) {
                TUstawieniaKart u;
                u.UstawKorekte(ostatni, true);
                QVERIFY(ZapiszUstawieniaKart(FolderPomiarowProjektu(Projekt), u));
            }
            Wpisz(QString::number(v, 'f', 3).replace('.', ',') + "\n");
            ostatni = Dokument().FPlikPomiaru;
            if (k < 24) {
                F->Button4Click();
                QCoreApplication::processEvents();
            }
        }
        QCOMPARE(AlarmNaPasku(*F).contains(QStringLiteral("wynik daleko od pozostałych")), !oznaczona);
        QCOMPARE(AlarmNaPasku(*F).isEmpty(), oznaczona);
    }

    void odczytPoZapisie_data()
    {
        QTest::addColumn<bool>("zZapisanym");
        QTest::newRow("odczyt sprzed zapisu") << false;
        // Read after the part was written: it must not count twice (two
        // equal values end any rise).
        QTest::newRow("odczyt z zapisanym plikiem") << true;
    }
    // Five rising results are in the folder; the newest ones are read on the
    // worker, held back until the sixth rising part has been stored. That
    // part waits and is judged when they come; no folder is listed on the
    // window's thread, and a part stored again replaces its own values.
    void odczytPoZapisie()
    {
        QFETCH(bool, zZapisanym);
        const QDateTime czas(QDate(2026, 3, 2), QTime(8, 0));
        Projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), WYMIARY_ROSNACE);
        ZapiszWyniki(Projekt, czas, {10.0, 10.01, 10.02, 10.03, 10.04});
        if (QTest::currentTestFailed())
            return;
        UstawZegarPomiaru([&czas] { return czas.addSecs(600); });
        TMonitorAlarmu *m = MonitorAlarmu(*F);
        QVERIFY(m);
        // Shared with the worker, which may outlive a failed test.
        const auto puszczony = std::make_shared<QSemaphore>();
        struct TPusc {
            std::shared_ptr<QSemaphore> S;
            ~TPusc() { S->release(100); } // the worker never waits past the test
        } pusc{puszczony};
        m->UstawZrodlo([puszczony, zZapisanym]() -> TMonitorAlarmu::TNajnowsze {
            return [puszczony, zZapisanym](const QString &Folder, int Ile, QStringList &Pliki) {
                if (zZapisanym)
                    puszczony->acquire();
                Pliki = NajnowszePliki(Folder, Ile);
                if (!zZapisanym)
                    puszczony->acquire();
                return true;
            };
        });
        const int listowania = ListowaniaWWatkuOkna();
        Otworz(WYMIARY_ROSNACE);
        QTRY_COMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10,05\n20\n"));
        QVERIFY(!Dokument().FPlikPomiaru.isEmpty());
        QVERIFY(!m->Zasiany());
        QCOMPARE(m->Oczekujace(), 1);
        QCOMPARE(AlarmNaPasku(*F), QString());

        puszczony->release();
        QVERIFY(m->Zaczekaj());
        QCOMPARE(m->Oczekujace(), 0);
        QCOMPARE(m->Okno().size(), 6);
        QCOMPARE(m->Ocenione(), 1);
        QCOMPARE(AlarmNaPasku(*F), ROSNIE);
        QCOMPARE(F->TekstStanu(), ROSNIE);

        // D1 measured again, back in the middle: the rise is over.
        F->edit_pomiar[1]->setFocus();
        QTRY_COMPARE(Fokus(), 1);
        F->edit_pomiar[1]->selectAll();
        Wpisz(QStringLiteral("10,02\n"));
        QCOMPARE(m->Ocenione(), 2);
        QCOMPARE(m->Okno().size(), 6);
        QCOMPARE(m->Okno().last().Plik, Dokument().FPlikPomiaru);
        QCOMPARE(AlarmNaPasku(*F), QString());
        QCOMPARE(ListowaniaWWatkuOkna(), listowania);
    }

    // Read when the project opens, the newest results are in memory: the
    // next part is judged at once over them.
    void poOdczycieBezListowania()
    {
        const QDateTime czas(QDate(2026, 3, 2), QTime(8, 0));
        Projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), WYMIARY_ROSNACE);
        // More than the rules look at: only the newest are kept.
        QVector<double> d1(OKNO_ALARMU + 10, 10.0);
        for (int k = 0; k < 5; ++k)
            d1[d1.size() - 5 + k] = 10.0 + 0.01 * k;
        ZapiszWyniki(Projekt, czas, d1);
        if (QTest::currentTestFailed())
            return;
        QDateTime teraz = czas.addSecs(3600);
        UstawZegarPomiaru([&teraz] { return teraz; });
        Otworz(WYMIARY_ROSNACE);
        TMonitorAlarmu *m = MonitorAlarmu(*F);
        QVERIFY(m->Zaczekaj());
        QCOMPARE(m->Okno().size(), OKNO_ALARMU);
        QCOMPARE(m->Okno().last().Wiersze.value(0).Wartosc, 10.04);
        const int listowania = ListowaniaWWatkuOkna();
        QTRY_COMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10,05\n20\n"));
        QCOMPARE(m->Ocenione(), 1);
        QCOMPARE(AlarmNaPasku(*F), ROSNIE);
        QCOMPARE(ListowaniaWWatkuOkna(), listowania);

        // The warning stands out in the line; not in the edit mode.
        QCOMPARE(F->TekstStanu(), ROSNIE);
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Ostrzezenie);
        F->UstawTrybEdycji(true);
        QVERIFY2(!F->TekstStanu().contains(QStringLiteral("⚠")), qPrintable(F->TekstStanu()));
        QCOMPARE(F->FStan->Rola(), TRolaStanu::Podpowiedz);
    }

    // A part stored incomplete as it is left counts among the newest
    // results, as its file does in the folder.
    void niekompletnyWOknie()
    {
        TDialogiTestowe dialogi;
        Otworz(WYMIARY_ROSNACE);
        TMonitorAlarmu *m = MonitorAlarmu(*F);
        QVERIFY(m->Zaczekaj());
        QTRY_COMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10,05\n"));
        dialogi.OdpowiedzTakNieAnuluj(odTak, QStringLiteral("nie jest kompletny"));
        F->Button4Click();
        QCOMPARE(dialogi.Pozostale(), 0);
        QCOMPARE(m->Okno().size(), 1);
        QCOMPARE(m->Okno().first().Wiersze.size(), 1);
        QCOMPARE(m->Okno().first().Wiersze.first().Wartosc, 10.05);
        QCOMPARE(AlarmNaPasku(*F), QString());
    }

    // Closing the window while the newest results are being read waits for
    // the worker: nothing is left to post into a destroyed object.
    void zamkniecieWTrakcieOdczytu()
    {
        const auto skonczony = std::make_shared<std::atomic<bool>>(false);
        MonitorAlarmu(*F)->UstawZrodlo([skonczony]() -> TMonitorAlarmu::TNajnowsze {
            return [skonczony](const QString &Folder, int Ile, QStringList &Pliki) {
                QThread::msleep(200);
                Pliki = NajnowszePliki(Folder, Ile);
                *skonczony = true;
                return true;
            };
        });
        Otworz(WYMIARY_ROSNACE);
        QVERIFY(!*skonczony);
        F.reset();
        QVERIFY(*skonczony);
        QCoreApplication::processEvents();
    }
};
} // namespace

QObject *NowyTestAlarmu()
{
    return new TAlarmNaMaszynie;
}

#include "tst_alarm.moc"
