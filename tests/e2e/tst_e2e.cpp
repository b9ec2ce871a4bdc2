// The real program under a virtual X server, driven as an operator with a
// caliper interface drives it: the project is opened from the start screen
// (and later again through the open dialog), then readings and Enter are typed at full speed into whatever
// field has the focus. The result files are checked byte for byte.
//
// The program folder is the executable's folder, so the program and its
// engine module are copied into a temporary folder that holds the test's
// own settings file and parts library.
#include "common/Pominiecie.h"
#include "common/SerwerX.h"
#include "common/SrodowiskoTestowe.h"
#include "settings/Konfiguracja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QByteArray BOM("\xEF\xBB\xBF");
const QByteArray NAGLOWEK("Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n");
} // namespace

class TestE2E : public QObject {
    Q_OBJECT
    QTemporaryDir FFolder;
    TSerwerX FX;
    QProcess FMervo;
    QString FOkno;
    QString FProjekt, FPomiary;

    QString Folder() const { return FFolder.path() + QLatin1Char('/'); }

    // Runs xdotool on the virtual screen; false on failure.
    bool Xdo(const QStringList &argumenty, QString *wyjscie = nullptr, int czas = 15000)
    {
        QProcess p;
        p.setProcessEnvironment(FX.Srodowisko());
        p.start(QStringLiteral("xdotool"), argumenty);
        if (!p.waitForFinished(czas)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (wyjscie)
            *wyjscie = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QStringList Okna(const QString &nazwa)
    {
        QString w;
        Xdo({"search", "--onlyvisible", "--name", nazwa}, &w);
        return w.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool Czekaj(const std::function<bool()> &warunek, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!warunek()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qSleep(50);
        }
        return true;
    }

    QStringList Wyniki() const
    {
        return QDir(FPomiary).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    }

    // Plik → Otwórz… with the mouse and keys, the path typed into Qt's file dialog.
    // Without Aktywuj nobody gives the main window the focus afterwards.
    void OtworzProjekt(bool Aktywuj = true)
    {
        QVERIFY(Xdo({"windowfocus", "--sync", FOkno}));
        QVERIFY(Xdo({"mousemove", "--window", FOkno, "18", "10", "click", "1"}));
        QTest::qSleep(300);
        QVERIFY(Xdo({"key", "Down", "Down", "Return"}));
        QString dialog;
        QVERIFY2(Czekaj([&] {
                     const QStringList o = Okna(QStringLiteral("^Otw"));
                     dialog = o.isEmpty() ? QString() : o.last();
                     return !dialog.isEmpty();
                 }),
                 "nie pojawiło się okno otwierania");
        QTest::qSleep(300);
        Xdo({"windowfocus", "--sync", dialog});
        QVERIFY(Xdo({"type", "--delay", "0", FProjekt}));
        // A completer popup may take the first Enter.
        for (int i = 0; i < 5 && !Okna(QStringLiteral("^Otw")).isEmpty(); ++i) {
            Xdo({"key", "Return"});
            Czekaj([&] { return Okna(QStringLiteral("^Otw")).isEmpty(); }, 1500);
        }
        QVERIFY2(Okna(QStringLiteral("^Otw")).isEmpty(), "okno otwierania zostało");
        CzekajNaOtwarty(Aktywuj);
    }

    void CzekajNaOtwarty(bool Aktywuj = true)
    {
        // The caption names the part once it is open and its first field has the focus.
        QVERIFY2(Czekaj([&] {
                     QString tytul;
                     return Xdo({"getwindowname", FOkno}, &tytul) && tytul == QStringLiteral("MERVO - E2E");
                 }),
                 "projekt się nie otworzył");
        if (Aktywuj)
            QVERIFY(Xdo({"windowfocus", "--sync", FOkno}));
        QTest::qSleep(300);
    }

    // Readings typed as a caliper does, at full speed: "\n" is the main
    // Enter (typed as CR, which xdotool sends as Return).
    void Wpisz(QString odczyty)
    {
        odczyty.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        QVERIFY(Xdo({"type", "--delay", "0", odczyty}));
    }
    void Klawisz(const QString &nazwa) { QVERIFY(Xdo({"key", "--delay", "0", nazwa})); }

    // The new result file once it is complete (its last line written).
    QByteArray NowyWynik(const QStringList &byly, int wierszy)
    {
        QByteArray dane;
        Czekaj([&] {
            for (const QString &p : Wyniki())
                if (!byly.contains(p)) {
                    dane = CzytajBajty(FPomiary + p);
                    return dane.count("\r\n") >= 7 + wierszy;
                }
            return false;
        });
        return dane;
    }

    // The file with the time of the "Data;" line (checked) replaced by "*".
    static QByteArray BezCzasu(const QByteArray &dane)
    {
        const int i = dane.indexOf("\r\nData;");
        const int j = i < 0 ? -1 : dane.indexOf("\r\n", i + 2);
        if (j < 0)
            return dane;
        static const QRegularExpression czas(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
        if (!czas.match(QString::fromLatin1(dane.mid(i + 7, j - i - 7))).hasMatch())
            return dane;
        return dane.left(i + 7) + '*' + dane.mid(j);
    }

    // The virtual screen, then the program until its window shows. When the
    // program could not reach the X server, both are started again (at most
    // three times): the test is about the program, not about Xvfb.
    bool UruchomProgram(QString *blad)
    {
        const QString bledy = Folder() + QStringLiteral("mervo.err");
        for (int proba = 1; proba <= 3; ++proba) {
            if (!FX.Uruchom()) {
                *blad = FX.Powod();
                return false;
            }
            QProcessEnvironment env = FX.Srodowisko();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            // Polish regional settings: the decimal comma of the result files.
            env.remove(QStringLiteral("LC_ALL"));
            env.insert(QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8"));
            env.insert(QStringLiteral("LC_NUMERIC"), QStringLiteral("pl_PL.UTF-8"));
            FMervo.setProcessEnvironment(env);
            FMervo.setWorkingDirectory(Folder());
            FMervo.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            FMervo.setStandardErrorFile(bledy, QIODevice::Append);
            FMervo.start(Folder() + QStringLiteral("mervo"), {});
            if (!FMervo.waitForStarted(10000)) {
                *blad = QStringLiteral("program nie wystartował: ") + FMervo.errorString();
                return false;
            }
            Czekaj([&] {
                const QStringList o = Okna(QStringLiteral("^MERVO"));
                FOkno = o.isEmpty() ? QString() : o.first();
                // Without an event loop only a wait notices the exit.
                return !FOkno.isEmpty() || FMervo.waitForFinished(0) || FMervo.state() == QProcess::NotRunning;
            }, 20000);
            if (!FOkno.isEmpty())
                return true;
            if (FMervo.state() != QProcess::NotRunning) {
                *blad = QStringLiteral("okno programu się nie pojawiło");
                return false;
            }
            const bool bezX = !FX.Odpowiada()
                              || CzytajBajty(bledy).contains("could not connect to display");
            *blad = QStringLiteral("program zakończył się przed pokazaniem okna (kod %1, %2)")
                        .arg(FMervo.exitCode())
                        .arg(FMervo.exitStatus() == QProcess::CrashExit ? QStringLiteral("awaria")
                                                                         : QStringLiteral("wyjście"));
            if (!bezX)
                return false;
            qWarning("Program nie połączył się z serwerem X %s, próba %d: oba od nowa",
                     qPrintable(FX.Ekran()), proba);
            FX.Zatrzymaj();
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!TSerwerX::Dostepny())
            POMIN_POZA_CI(QStringLiteral("Xvfb i xdotool są potrzebne (scripts/test je instaluje)"));
        QVERIFY(FFolder.isValid());
        const QString build = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        for (const QString &plik : {QStringLiteral("mervo"), QStringLiteral("libpdfium.so"), QStringLiteral("libmervo_dzwiek.so")})
            QVERIFY2(QFile::copy(build + plik, Folder() + plik), qPrintable(plik));
        QFile::setPermissions(Folder() + QStringLiteral("mervo"),
                              QFile::permissions(build + QStringLiteral("mervo")));

        const QString czesc = Folder() + QStringLiteral("Parts/E2E/");
        FProjekt = czesc + QStringLiteral("E2E.mervo");

        // Settings of the copied program, written by the settings store itself.
        UstawFolderProgramu(Folder());
        UstawDomyslneUstawienia();
        PomiarAutomatyczny = false;
        AutoPowiekszanie = false;
        SygnalNOK = SygnalOK = false;
        PomijaniePomiarow = true;
        OstatnieProjekty = {FProjekt};
        QVERIFY(ZapiszKonfiguracje());
        UstawFolderProgramu(QString());

        // The part: D3 is computed from D1 and D2.
        QVERIFY(QDir().mkpath(czesc));
        QImage rys(800, 560, QImage::Format_RGB32);
        rys.fill(Qt::white);
        QVERIFY(rys.save(czesc + QStringLiteral("E2E.jpg"), "JPG"));
        QFile f(FProjekt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=E2E.jpg\r\n"
                "\r\n[1]\r\nX=0.25\r\nY=0.3\r\nNOMINAL=10\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0.1\r\nOPIS=Długość\r\n"
                "\r\n[2]\r\nX=0.5\r\nY=0.3\r\nNOMINAL=20\r\nTOL_MINUS=0.2\r\nTOL_PLUS=0.2\r\n"
                "\r\n[3]\r\nX=0.5\r\nY=0.6\r\nNOMINAL=30\r\nTOL_MINUS=1\r\nTOL_PLUS=1\r\nOBLICZANY=1\r\nCALC=D1+D2\r\n"
                "\r\n[4]\r\nX=0.75\r\nY=0.6\r\nNOMINAL=5\r\nTOL_MINUS=0.05\r\nTOL_PLUS=0.05\r\n");
        f.close();
        FPomiary = czesc + QStringLiteral("Measurements/");

        QString blad;
        QVERIFY2(UruchomProgram(&blad), qPrintable(blad));
        // The start screen offers the part as the last project: Enter opens it.
        QVERIFY2(Czekaj([&] { return Okna(QStringLiteral("^MERVO")).size() > 1; }, 10000),
                 "nie pojawił się ekran startowy");
        const QStringList o = Okna(QStringLiteral("^MERVO"));
        QVERIFY(Xdo({"windowfocus", "--sync", o.last()}));
        QTest::qSleep(300);
        Klawisz(QStringLiteral("Return"));
        QVERIFY(Czekaj([&] { return Okna(QStringLiteral("^MERVO")).size() == 1; }));
        FOkno = Okna(QStringLiteral("^MERVO")).first();
        CzekajNaOtwarty();
    }

    void cleanupTestCase()
    {
        if (FMervo.state() != QProcess::NotRunning) {
            FMervo.kill();
            FMervo.waitForFinished(5000);
        }
        FX.Zatrzymaj();
        const QByteArray bledy = CzytajBajty(Folder() + QStringLiteral("mervo.err"));
        if (!bledy.isEmpty())
            qInfo().noquote() << "Wyjście błędów programu:\n" + QString::fromUtf8(bledy);
    }

    void kompletnyDetalZNOKiWzorem()
    {
        Wpisz(QStringLiteral("10.02\n20,5"));
        Klawisz(QStringLiteral("KP_Enter"));
        Wpisz(QStringLiteral("+004.98\n"));
        const QByteArray dane = NowyWynik({}, 4);
        QCOMPARE(BezCzasu(dane),
                 BOM + "Detal;E2E\r\nNazwa;\r\nRysunek;E2E.jpg\r\nData;*\r\nWynik;NOK\r\n\r\n" + NAGLOWEK
                     + "1;pomiar;10,00;0,10;0,10;10,02;0,02;OK;Długość;0,00\r\n"
                       "2;pomiar;20,00;0,20;0,20;20,50;0,50;NOK;;0,30\r\n"
                       "3;wzór;30,00;1,00;1,00;30,52;0,52;OK;;0,00\r\n"
                       "4;pomiar;5,00;0,05;0,05;4,98;-0,02;OK;;0,00\r\n");
        QCOMPARE(FMervo.state(), QProcess::Running);
    }

    void detalZPominietymOdczytem()
    {
        const QStringList byly = Wyniki();
        QCOMPARE(byly.size(), 1);
        OtworzProjekt(); // the stored part goes without a question; a new one starts
        Wpisz(QStringLiteral("10\n0\n5\n"));
        const QByteArray dane = NowyWynik(byly, 4);
        QCOMPARE(BezCzasu(dane),
                 BOM + "Detal;E2E\r\nNazwa;\r\nRysunek;E2E.jpg\r\nData;*\r\nWynik;OK (pominięte: 2)\r\n\r\n"
                     + NAGLOWEK
                     + "1;pomiar;10,00;0,10;0,10;10,00;0,00;OK;Długość;0,00\r\n"
                       "2;pomiar;20,00;0,20;0,20;;;POMINIĘTY;;\r\n"
                       "3;wzór;30,00;1,00;1,00;;;POMINIĘTY;;\r\n"
                       "4;pomiar;5,00;0,05;0,05;5,00;0,00;OK;;0,00\r\n");
        QCOMPARE(Wyniki().size(), 2);
        QTest::qSleep(300);
        QCOMPARE(FMervo.state(), QProcess::Running);
        QCOMPARE(Okna(QStringLiteral("^MERVO")).size(), 1);
    }

    // There is no window manager: when the open dialog closes, nobody hands
    // the keyboard back to the main window. Each reading must still land in
    // its own box, none twice in one.
    void poOknieModalnymBezAktywacji()
    {
        const QStringList byly = Wyniki();
        OtworzProjekt(false);
        Wpisz(QStringLiteral("10,01\n20,1\n5,01\n"));
        const QByteArray dane = NowyWynik(byly, 4);
        QCOMPARE(BezCzasu(dane),
                 BOM + "Detal;E2E\r\nNazwa;\r\nRysunek;E2E.jpg\r\nData;*\r\nWynik;OK\r\n\r\n" + NAGLOWEK
                     + "1;pomiar;10,00;0,10;0,10;10,01;0,01;OK;Długość;0,00\r\n"
                       "2;pomiar;20,00;0,20;0,20;20,10;0,10;OK;;0,00\r\n"
                       "3;wzór;30,00;1,00;1,00;30,11;0,11;OK;;0,00\r\n"
                       "4;pomiar;5,00;0,05;0,05;5,01;0,01;OK;;0,00\r\n");
        QCOMPARE(FMervo.state(), QProcess::Running);
    }
};

QTEST_MAIN(TestE2E)
#include "tst_e2e.moc"
