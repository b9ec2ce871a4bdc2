// The caliper flow through the real main window: keys go to the window as
// the platform delivers them, so they reach whichever box has the focus.
#include "app/Panele.h"
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/ZwyklyUzytkownik.h"
#include "measuring/Odczyt.h"
#include "measuring/OknoWyniku.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"
#include "view/GeometriaZnacznika.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {
// Sees the moment a widget takes the focus.
class TCzujkaFokusu : public QObject {
public:
    std::function<void()> PrzyFokusie;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn && PrzyFokusie)
            PrzyFokusie();
        return false;
    }
};
} // namespace

class TestPolPomiarowych : public QObject, TOknoZProjektem {
    Q_OBJECT

    TPolePomiarowe *Pole(int nr) { return F->edit_pomiar[nr]; }
    // The box that gets the focus when the main window is active again (a
    // modal window offscreen does not hand the activation back).
    int FokusOkna() const
    {
        auto *p = qobject_cast<TPolePomiarowe *>(F->focusWidget());
        return p ? p->Tag : 0;
    }
    QStringList Pliki() const
    {
        return QDir(FolderPomiarowProjektu(Projekt)).entryList({QStringLiteral("*.csv")}, QDir::Files);
    }
    const TWynik *Wiersz(int nr) const
    {
        const TDokument &d = Dokument();
        const int i = d.FWierszListy[nr];
        return i >= 0 && i < d.FWyniki.size() ? &d.FWyniki[i] : nullptr;
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
    }
    void cleanup() { ZamknijOkno(); }

    void otwarciePolaIFokusNaPierwszym()
    {
        Otworz({W(), W(QStringLiteral("D1*2"), 20), W()});
        QCOMPARE(Fokus(), 1);
        QCOMPARE(Pole(1)->text(), QStringLiteral("0,00"));
        QCOMPARE(Pole(2)->text(), QString());
        QVERIFY(Pole(2)->isReadOnly());
        QVERIFY(!(Pole(2)->focusPolicy() & Qt::TabFocus));
        // Readings reach the boxes as key presses only, through the number filter.
        QVERIFY(!Pole(1)->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(Pole(2)->toolTip(), QStringLiteral("Wzór: D1*2\nCzeka na pomiar: D1"));
        QCOMPARE(F->TekstStanu(), QStringLiteral("Suwmiarka: czekam na odczyt pola D1"));
        QCOMPARE(F->FPasekNr, 1);
        QVERIFY(F->FPasek->isVisibleTo(F.get()) == PokazujBiezacy);
        QVERIFY(F->FPostep->isVisibleTo(F.get()));
        // Box centred on its point, marker touching it on the left.
        const TWidok &v = F->PanelRysunek->Widok;
        const QRect p = Pole(1)->geometry();
        QCOMPARE(p.left() + p.width() / 2, v.PunktX(Dokument().PozX[1]));
        QCOMPARE(F->label_pomiar[1]->geometry().right() + 1, p.left());
        QCOMPARE(p.width(), 50);
    }

    void enterOcenia_data()
    {
        QTest::addColumn<QString>("odczyt");
        QTest::addColumn<bool>("pomijanie");
        QTest::addColumn<QString>("ocena"); // OK, NOK, pominięty
        QTest::addColumn<double>("wartosc");
        QTest::newRow("OK") << "10,05" << true << "OK" << 10.05;
        QTest::newRow("NOK") << "10,2" << true << "NOK" << 10.2;
        QTest::newRow("0 pominięty") << "0" << true << "pominięty" << 0.0;
        QTest::newRow("0,01 pominięty") << "0,01" << true << "pominięty" << 0.01;
        QTest::newRow("0,02 pominięty") << "0.02" << true << "pominięty" << 0.02;
        QTest::newRow("0,021 oceniony") << "0,021" << true << "NOK" << 0.021;
        QTest::newRow("-0,01 oceniony") << "-0,01" << true << "NOK" << -0.01;
        QTest::newRow("0 bez pomijania") << "0" << false << "NOK" << 0.0;
        QTest::newRow("zaokrąglenie") << "10,0004" << true << "OK" << 10.0;
    }
    void enterOcenia()
    {
        QFETCH(QString, odczyt);
        QFETCH(bool, pomijanie);
        QFETCH(QString, ocena);
        QFETCH(double, wartosc);
        PomijaniePomiarow = pomijanie;
        Otworz({W(), W()});
        Wpisz(odczyt + QLatin1Char('\n'));
        const TDokument &d = Dokument();
        QVERIFY(d.Zmierzony[1]);
        QCOMPARE(d.wymiar[1], wartosc);
        QCOMPARE(d.Pominiety[1], ocena == QStringLiteral("pominięty"));
        const TWynik *w = Wiersz(1);
        QVERIFY(w);
        QCOMPARE(w->Pominiety, ocena == QStringLiteral("pominięty"));
        QCOMPARE(w->OK, ocena != QStringLiteral("NOK"));
        const QColor kolor = ocena == QStringLiteral("OK") ? KOLOR_WYNIKU_OK
            : ocena == QStringLiteral("NOK")               ? KOLOR_WYNIKU_NOK
                                                          : KOLOR_WYNIKU_POMINIETY;
        QCOMPARE(Pole(1)->palette().color(QPalette::Text), kolor);
        QCOMPARE(F->ListBox1->count(), 1);
        QCOMPARE(Fokus(), 2);
        QVERIFY(Pliki().isEmpty()); // not complete yet
    }

    // The project file away while a part is measured (a share gone for a
    // moment): the reading is judged against its dimension's own nominal
    // and tolerances as last read, and the bar shows them, never zeros.
    void plikProjektuNiedostepny_data()
    {
        QTest::addColumn<QString>("jak");
        QTest::newRow("usunięty") << "usunięty";
        QTest::newRow("folder w jego miejscu") << "folder";
        QTest::newRow("bez prawa odczytu") << "chmod";
    }
    void plikProjektuNiedostepny()
    {
        JAKO_ZWYKLY_UZYTKOWNIK(); // root reads a file it has no right to read
        QFETCH(QString, jak);
        Otworz({W(QString(), 12), W(QString(), 20, QStringLiteral("otwór")), W(), W(QStringLiteral("D1+D3"), 22)});
        Wpisz(QStringLiteral("12\n"));
        if (jak == QStringLiteral("usunięty")) {
            QVERIFY(QFile::remove(Projekt));
        } else if (jak == QStringLiteral("folder")) {
            QVERIFY(QFile::remove(Projekt));
            QVERIFY(QDir().mkpath(Projekt));
        } else {
            QVERIFY(QFile::setPermissions(Projekt, QFileDevice::Permissions()));
            QFile f(Projekt);
            QVERIFY(!f.open(QIODevice::ReadOnly));
        }
        F->PrzejdzDoPola(-1);
        F->PrzejdzDoPola(+1);
        QCOMPARE(F->FPasekNr, 2);
        QCOMPARE(F->FPasekNom, 20.0);
        QCOMPARE(F->FPasekTolM, 0.1);
        QCOMPARE(F->FPasekOpis, QStringLiteral("otwór"));
        Wpisz(QStringLiteral("20,05\n10,05\n"));
        for (int nr : {2, 3, 4}) {
            const TWynik *w = Wiersz(nr);
            QVERIFY2(w, qPrintable(QString::number(nr)));
            QCOMPARE(w->Nominal, nr == 2 ? 20.0 : nr == 3 ? 10.0 : 22.0);
            QCOMPARE(w->TolMinus, 0.1);
            QCOMPARE(w->TolPlus, 0.1);
            QVERIFY2(w->OK, qPrintable(QString::number(nr)));
        }
        QCOMPARE(Pole(3)->palette().color(QPalette::Text), KOLOR_WYNIKU_OK);
        QCOMPARE(Pliki().size(), 1);
        const QString wynik = QString::fromUtf8(
            CzytajBajty(FolderPomiarowProjektu(Projekt) + Pliki().value(0)));
        QVERIFY2(wynik.contains(QStringLiteral("\r\n3;pomiar;10,00;0,10;0,10;10,05;0,05;OK;")), qPrintable(wynik));
        QVERIFY2(wynik.contains(QStringLiteral("\r\n2;pomiar;20,00;0,10;0,10;20,05;0,05;OK;otwór;")), qPrintable(wynik));
        QVERIFY2(wynik.contains(QStringLiteral("\r\n4;wzór;22,00;0,10;0,10;22,05;0,05;OK;")), qPrintable(wynik));
    }

    // Nothing ever read of the dimension and its file away: the reading is
    // refused, said in the status line, and waits in its box.
    void odczytBezWartosciWymiaruOdrzucony()
    {
        Otworz({W(), W(QString(), 20)});
        Wpisz(QStringLiteral("10\n"));
        const QByteArray tresc = CzytajBajty(Projekt);
        QVERIFY(QFile::remove(Projekt));
        ZapomnijWymiary();
        Wpisz(QStringLiteral("20,05\n"));
        QVERIFY(!Dokument().Zmierzony[2]);
        QVERIFY(!Wiersz(2));
        QCOMPARE(Pole(2)->text(), QStringLiteral("20,05"));
        QCOMPARE(Fokus(), 2);
        QCOMPARE(F->TekstStanu(), TekstOdczytuBezWymiaru(QStringLiteral("20,05"), 2));
        QCOMPARE(F->TekstStanu(), QStringLiteral("Odczyt „20,05” nie został przyjęty (nie można odczytać pliku "
                                                 "projektu) – zmierz D2 jeszcze raz"));
        // The file back, the same Enter takes the reading.
        Pisz(Projekt, tresc);
        Wpisz(QStringLiteral("\n"));
        QVERIFY(Dokument().Zmierzony[2]);
        QVERIFY(Wiersz(2) && Wiersz(2)->OK);
        QCOMPARE(F->TekstStanu(), QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal"));
    }

    // Another station's edit of the open project is taken in when the
    // file's time is checked: the bar shows it and the next reading is
    // judged against it; until then the project in memory judges.
    void zmianaProjektuNaInnejStacji()
    {
        Otworz({W(QString(), 12), W(QString(), 20), W()});
        Wpisz(QStringLiteral("12\n"));
        {
            TPlikIni inna(Projekt);
            inna.PiszTekst(QStringLiteral("2"), QStringLiteral("NOMINAL"), QStringLiteral("25"));
            inna.PiszTekst(QStringLiteral("3"), QStringLiteral("NOMINAL"), QStringLiteral("7"));
            inna.Zapisz();
        }
        Wpisz(QStringLiteral("20\n"));
        QVERIFY(Wiersz(2) && Wiersz(2)->OK);
        QCOMPARE(Wiersz(2)->Nominal, 20.0);
        QCOMPARE(F->FPasekNr, 3);
        QCOMPARE(F->FPasekNom, 10.0);
        ModelProjektu().SprawdzZmiane();
        ModelProjektu().CzekajNaSprawdzenie();
        QTRY_COMPARE(F->FPasekNom, 7.0);
        Wpisz(QStringLiteral("7,05\n"));
        QVERIFY(Wiersz(3) && Wiersz(3)->OK);
        QCOMPARE(Wiersz(3)->Nominal, 7.0);
        QVERIFY(ModelProjektu().Ini().Tekst() == CzytajBajty(Projekt));
    }

    // Another station adds or takes away dimensions of the open project
    // (a second writer of its file). Nothing measured yet: the fields
    // follow at once. A part with readings keeps them: dimensions added
    // after the last join it; a dimension taken away or one put in between
    // waits, the part measured and stored on the dimensions it began with,
    // until the next part begins.
    void wymiaryInnejStacji_data()
    {
        QTest::addColumn<QString>("bylo"); // nominals of the dimensions
        QTest::addColumn<QString>("jest"); // written by the other station
        QTest::addColumn<bool>("wTrakcie"); // D1 read before the change
        QTest::addColumn<QString>("odRazu"); // the window's dimensions right after it
        QTest::newRow("dodany, nic nie zmierzono") << "10 20" << "10 20 30" << false << "10 20 30";
        QTest::newRow("usunięty, nic nie zmierzono") << "10 20 30" << "10 20" << false << "10 20";
        QTest::newRow("dodany w trakcie części") << "10 20" << "10 20 30" << true << "10 20 30";
        QTest::newRow("usunięty w trakcie części") << "10 20 30" << "10 20" << true << "10 20 30";
        QTest::newRow("wstawiony w trakcie części") << "10 20" << "5 10 20" << true << "10 20";
    }
    void wymiaryInnejStacji()
    {
        QFETCH(QString, bylo);
        QFETCH(QString, jest);
        QFETCH(bool, wTrakcie);
        QFETCH(QString, odRazu);
        const auto wymiary = [](const QString &nominaly) {
            QList<TWymiarTestowy> w;
            for (const QString &n : nominaly.split(' '))
                w << W(QString(), n.toDouble());
            return w;
        };
        // The dimensions the window shows: its fields and markers, in order,
        // each with the nominal a reading is judged against.
        const auto wOknie = [this] {
            QStringList n;
            for (int nr = 1; nr <= MAX_WYMIAROW; ++nr)
                if (F->edit_pomiar[nr] && F->label_pomiar[nr] && nr <= Dokument().pozycja_max) {
                    TWymiarZPliku w;
                    n << (WymiarProjektu(Projekt, nr, w) ? QString::number(w.Tolerancja.Nominal) : QStringLiteral("?"));
                }
            return n.join(' ');
        };
        // Each field read at its nominal, from the focused one on.
        const auto zmierz = [&](const QString &nominaly, int od) {
            const QStringList n = nominaly.split(' ');
            for (int i = od; i < n.size(); ++i)
                Wpisz(n[i] + QStringLiteral("\n"));
        };
        // The part holds a row per dimension of `nominaly`, every one OK.
        const auto Caly = [](const QString &nominaly) {
            const QList<TWynik> &w = Dokument().FWyniki;
            return w.size() == nominaly.count(' ') + 1
                && std::all_of(w.begin(), w.end(), [](const TWynik &r) { return r.OK; });
        };
        TDialogiTestowe dialogi;
        Otworz(wymiary(bylo));
        QCOMPARE(wOknie(), bylo);
        if (wTrakcie)
            Wpisz(QStringLiteral("10,01\n"));
        Pisz(Projekt, TekstProjektu(QStringLiteral("Wałek"), wymiary(jest)).toUtf8());
        ModelProjektu().SprawdzZmiane();
        ModelProjektu().CzekajNaSprawdzenie();
        QTRY_COMPARE(wOknie(), odRazu);
        QTest::qWait(50); // nothing more follows
        QCOMPARE(wOknie(), odRazu);
        if (!wTrakcie) {
            QVERIFY(Pole(1)->hasFocus());
            zmierz(jest, 0);
            QCOMPARE(Dokument().FWyniki.size(), jest.count(' ') + 1);
            QVERIFY(Wiersz(1)->OK);
            QCOMPARE(Pliki().size(), 1);
            return;
        }
        // The reading taken before the change stays, judged as it was.
        QVERIFY(Dokument().Zmierzony[1]);
        QVERIFY(Wiersz(1) && Wiersz(1)->OK && Wiersz(1)->Nominal == 10);
        QCOMPARE(Pole(1)->text(), QStringLiteral("10,01"));
        QCOMPARE(F->ListBox1->count(), 1);
        QCOMPARE(Fokus(), 2);
        zmierz(odRazu, 1);
        QVERIFY(Caly(odRazu));
        QCOMPARE(Pliki().size(), 1);
        // The next part is measured on the project as it is now.
        F->Button4Click();
        QTRY_COMPARE(wOknie(), jest);
        QTRY_COMPARE(Fokus(), 1);
        zmierz(jest, 0);
        QVERIFY(Caly(jest));
        QCOMPARE(Pliki().size(), 2);
    }

    // A caliper's reading enters the focused box as a value: the box shows
    // it as the keys would have typed it, it is judged, and the focus moves
    // on; with nothing to judge it against it waits in its box and the
    // status line says why.
    void odczytZSuwmiarki_data()
    {
        QTest::addColumn<QString>("odczyt");
        QTest::addColumn<bool>("bezProjektu"); // the file away, nothing read of it
        QTest::addColumn<QString>("wPolu");
        QTest::addColumn<int>("ocena"); // 1 OK, 0 NOK, -1 not taken
        QTest::newRow("OK") << "+010.05" << false << "010,05" << 1;
        QTest::newRow("NOK") << "-10.2" << false << "-10,2" << 0;
        QTest::newRow("nic do oceny") << "10.05" << true << "10,05" << -1;
    }
    void odczytZSuwmiarki()
    {
        QFETCH(QString, odczyt);
        QFETCH(bool, bezProjektu);
        QFETCH(QString, wPolu);
        QFETCH(int, ocena);
        Otworz({W(), W(), W(QStringLiteral("D1+D2"), 20)});
        QCOMPARE(Fokus(), 1);
        if (bezProjektu) {
            QVERIFY(QFile::remove(Projekt));
            ZapomnijWymiary();
        }
        QCOMPARE(F->WpiszOdczyt(odczyt), QString());
        QCOMPARE(Pole(1)->text(), wPolu);
        if (ocena < 0) {
            QVERIFY(!Dokument().Zmierzony[1]);
            QCOMPARE(Fokus(), 1);
            QCOMPARE(F->TekstStanu(), TekstOdczytuBezWymiaru(wPolu, 1));
            return;
        }
        QVERIFY(Wiersz(1));
        QCOMPARE(Wiersz(1)->OK, ocena == 1);
        QCOMPARE(Pole(1)->palette().color(QPalette::Text), ocena == 1 ? KOLOR_WYNIKU_OK : KOLOR_WYNIKU_NOK);
        QCOMPARE(Fokus(), 2);
        QCOMPARE(F->WpiszOdczyt(QStringLiteral("10")), QString());
        QCOMPARE(Fokus(), 0); // after the last box: off the boxes
        QVERIFY(Dokument().Zmierzony[3]);
        QCOMPARE(Pliki().size(), 1);
    }

    void znakiSuwmiarkiIObaEntery()
    {
        Otworz({W(QString(), 12.34), W(), W()});
        Wpisz(QStringLiteral("+012.34\r"));
        QCOMPARE(Dokument().wymiar[1], 12.34);
        QCOMPARE(Pole(1)->text(), QStringLiteral("012,34"));
        QCOMPARE(Fokus(), 2);
        Wpisz(QStringLiteral(" 9,9 5\n")); // blanks dropped
        QCOMPARE(Dokument().wymiar[2], 9.95);
        QCOMPARE(Fokus(), 3);
        Wpisz(QStringLiteral("-10\n")); // "-" first
        QCOMPARE(Dokument().wymiar[3], -10.0);
        // A keyboard emulator typing "\n" sends the Linefeed key: Enter too.
        F->PrzejdzDoPola(-1);
        QCOMPARE(Fokus(), 2);
        Wpisz(QStringLiteral("7,5"));
        QKeyEvent lf(QEvent::KeyPress, 0x0a, Qt::NoModifier, QStringLiteral("\n"));
        QApplication::sendEvent(Pole(2), &lf);
        QCOMPARE(Dokument().wymiar[2], 7.5);
        QCOMPARE(Fokus(), 3);
    }

    // A text that is no number is warned of at Enter and stays in its box:
    // nothing is stored, skipped or read as another number.
    void tekstNieLiczbaOstrzega_data()
    {
        QTest::addColumn<QString>("wpisane");
        QTest::addColumn<QString>("wPolu");
        QTest::newRow("litery") << "abc" << "abc";
        QTest::newRow("dwa separatory") << "12..5" << "12,,5";
        QTest::newRow("minus w środku") << "1-0" << "1-0";
        QTest::newRow("plus w środku") << "12+5" << "12+5";
        QTest::newRow("jednostka") << "12,5mm" << "12,5mm";
    }
    void tekstNieLiczbaOstrzega()
    {
        QFETCH(QString, wpisane);
        QFETCH(QString, wPolu);
        PomijaniePomiarow = true;
        Otworz({W(), W()});
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu(TekstNiepoprawnejWartosci(wPolu, 1));
            Wpisz(wpisane + QLatin1Char('\n'));
            QVERIFY2(dialogi.Zadane.size() == 1, "no warning");
            QCOMPARE(dialogi.Zadane[0].Tytul, TYTUL_NIEPOPRAWNEJ_WARTOSCI);
        }
        QVERIFY(!Dokument().Zmierzony[1]);
        QVERIFY(!Wiersz(1));
        QCOMPARE(Pole(1)->text(), wPolu);
        QCOMPARE(Fokus(), 1);
        // The next reading replaces it.
        Wpisz(QStringLiteral("10,02\n"));
        QCOMPARE(Dokument().wymiar[1], 10.02);
        QCOMPARE(Fokus(), 2);
    }

    void klawiszePoEnterWNastepnymPolu()
    {
        // Keys that miss their box may open a window: fail within seconds.
        TDialogiTestowe dialogi;
        TStrazOkienModalnych straz;
        Otworz({W(), W(QStringLiteral("D1+D3"), 20), W(), W()});
        // A whole part at caliper speed, readings back to back.
        Wpisz(QStringLiteral("10\n10,2\n9,95\n"));
        QCOMPARE(Pole(1)->text(), QStringLiteral("10"));
        QCOMPARE(Pole(3)->text(), QStringLiteral("10,2"));
        QCOMPARE(Pole(4)->text(), QStringLiteral("9,95"));
        QCOMPARE(Pole(2)->text(), QStringLiteral("20,20"));
        QCOMPARE(Dokument().wymiar[4], 9.95);
        QCOMPARE(Pliki().size(), 1);
        // After the last box the focus leaves the boxes; no wrap into D1.
        QCOMPARE(Fokus(), 0);
        Wpisz(QStringLiteral("5\n"));
        QCOMPARE(Dokument().wymiar[1], 10.0);
    }

    // Without a window manager a closed modal window (the start screen, a
    // message) leaves the main window inactive while the X server still
    // delivers the caliper's keys to it: the focus moves inside the window
    // without focus events. Each reading must still land in its own box.
    void oknoNieaktywneOdczytyWeWlasciwychPolach()
    {
        Otworz({W(), W(QStringLiteral("D1+D2"), 20), W(), W(), W()});
        QWidget inne;
        inne.show();
        inne.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inne));
        QVERIFY(!F->isActiveWindow());
        Pole(1)->setFocus();
        Wpisz(QStringLiteral("10\n10,2\n9,95\n"));
        const TDokument &d = Dokument();
        QCOMPARE(d.wymiar[1], 10.0);
        QCOMPARE(d.wymiar[3], 10.2);
        QCOMPARE(d.wymiar[4], 9.95);
        QVERIFY(!d.Zmierzony[5]);
        QCOMPARE(F->focusWidget(), Pole(5));
        QCOMPARE(d.FBiezacePole, 5); // the bar and the highlight follow
        QCOMPARE(F->FPasekNr, 5);
        // The arrows step from the box the keys go to.
        QTest::keyClick(F->windowHandle(), Qt::Key_Left);
        QCOMPARE(F->focusWidget(), Pole(4));
        QTest::keyClick(F->windowHandle(), Qt::Key_Right);
        QCOMPARE(F->focusWidget(), Pole(5));
        Wpisz(QStringLiteral("7\n"));
        QCOMPARE(d.wymiar[5], 7.0);
        QCOMPARE(d.wymiar[4], 9.95);
        QCOMPARE(Pliki().size(), 1);
    }

    // Whatever modal window closes (a message, the archive, the settings),
    // the main window takes the keyboard back, with the box focused before.
    void poOknieModalnymOknoZnowAktywne()
    {
        Otworz({W(), W()});
        QCOMPARE(Fokus(), 1);
        // Offscreen, as without a window manager, nothing is active once the
        // modal window has gone.
        QWidget inne;
        inne.show();
        inne.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inne));
        {
            QDialog d(F.get());
            d.setModal(true);
            d.show();
            QTest::qWait(20);
        }
        QTRY_COMPARE(QApplication::activeWindow(), F.get());
        QCOMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("10\n"));
        QCOMPARE(Dokument().wymiar[1], 10.0);
        QCOMPARE(Fokus(), 2);
    }

    void plikNaDyskuZanimFokusPrzejdzie()
    {
        Otworz({W(), W(), W()});
        F->PrzejdzDoPola(+1);
        Wpisz(QStringLiteral("10\n10\n"));
        QVERIFY(Pliki().isEmpty());
        F->PrzejdzDoPola(-1);
        F->PrzejdzDoPola(-1);
        QCOMPARE(Fokus(), 1);
        TCzujkaFokusu czujka;
        QByteArray wChwiliFokusu;
        czujka.PrzyFokusie = [&] {
            const QStringList p = Pliki();
            wChwiliFokusu = p.size() == 1 ? CzytajBajty(FolderPomiarowProjektu(Projekt) + p[0]) : QByteArray("brak");
        };
        Pole(2)->installEventFilter(&czujka);
        Wpisz(QStringLiteral("10,1\n"));
        Pole(2)->removeEventFilter(&czujka);
        QCOMPARE(Fokus(), 2);
        QVERIFY(wChwiliFokusu.startsWith("\xEF\xBB\xBF" "Detal;Wałek\r\n"));
        QVERIFY(wChwiliFokusu.contains("\r\n1;pomiar;10,00;0,10;0,10;10,10;0,10;OK;;0,00\r\n"));
        QVERIFY(wChwiliFokusu.endsWith("\r\n3;pomiar;10,00;0,10;0,10;10,00;0,00;OK;;0,00\r\n"));
    }

    void kolejnyOdczytPrzepisujePlik()
    {
        Otworz({W(), W()});
        Wpisz(QStringLiteral("10\n10\n"));
        QCOMPARE(Pliki().size(), 1);
        const QString plik = Dokument().FPlikPomiaru;
        QVERIFY(CzytajBajty(plik).contains("Wynik;OK\r\n"));
        QVERIFY(F->FLabelZapis->text().startsWith(QStringLiteral("✓ Pomiar zapisany ")));
        QCOMPARE(F->TekstStanu(), QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal"));
        F->PrzejdzDoPola(-1);
        QCOMPARE(Fokus(), 1);
        Wpisz(QStringLiteral("11\n"));
        QCOMPARE(Pliki().size(), 1);
        QCOMPARE(Dokument().FPlikPomiaru, plik);
        QVERIFY(CzytajBajty(plik).contains("Wynik;NOK\r\n"));
        QVERIFY(F->FLabelZapis->text().startsWith(QStringLiteral("✓ Pomiar zaktualizowany ")));
    }

    void zlaWartoscOstrzega_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::newRow("litery") << "abc";
        QTest::newRow("wklejone 1,2,3") << "1,2,3";
        QTest::newRow("puste") << "";
        QTest::newRow("sam minus") << "-";
    }
    void zlaWartoscOstrzega()
    {
        QFETCH(QString, tekst);
        Otworz({W(), W()});
        Pole(1)->setText(tekst);
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("Wartość „") + tekst.trimmed() + QStringLiteral("” w polu 1 nie jest liczbą."));
        Wpisz(QStringLiteral("\n"));
        QCOMPARE(dialogi.Zadane.size(), 1);
        QCOMPARE(dialogi.Zadane[0].Tytul, QStringLiteral("Niepoprawna wartość"));
        QCOMPARE(dialogi.Zadane[0].RodzajKomunikatu, rkOstrzezenie);
        QCOMPARE(dialogi.Zadane[0].Tekst,
                 QStringLiteral("Wartość „") + tekst + QStringLiteral("” w polu 1 nie jest liczbą.\r\n\r\n"
                                                                   "Wpisz liczbę, np. 12,35 (separator: przecinek lub kropka)."));
        QVERIFY(!Dokument().Zmierzony[1]);
        QVERIFY(Dokument().FWyniki.isEmpty());
        QCOMPARE(Fokus(), 1);
        QCOMPARE(Pole(1)->selectedText(), tekst);
    }

    void numerPozaZakresemIgnorowany()
    {
        Otworz({W(), W()});
        Pole(1)->Tag = MAX_WYMIAROW + 1;
        Pole(1)->setText(QStringLiteral("10"));
        Wpisz(QStringLiteral("\n"));
        Pole(1)->Tag = 1;
        QVERIFY(!Dokument().Zmierzony[1]);
        QCOMPARE(Fokus(), 1);
    }

    void poprzedniNastepnyNaKoncach()
    {
        Otworz({W(), W(QStringLiteral("D1")), W(), W(QStringLiteral("D3"))});
        QCOMPARE(Fokus(), 1);
        F->ButtonPoprzedniClick();
        QCOMPARE(Fokus(), 1);
        F->ButtonNastepnyClick();
        QCOMPARE(Fokus(), 3); // the grey box is skipped
        F->ButtonNastepnyClick();
        QCOMPARE(Fokus(), 3); // D4 is computed: no further measured box
        QCOMPARE(Pole(3)->selectedText(), Pole(3)->text());
        F->ButtonPoprzedniClick();
        QCOMPARE(Fokus(), 1);
        // Arrow keys do the same.
        QTest::keyClick(F->windowHandle(), Qt::Key_Right);
        QCOMPARE(Fokus(), 3);
        QTest::keyClick(F->windowHandle(), Qt::Key_Up);
        QCOMPARE(Fokus(), 1);
        // Without a current box the first one is taken.
        Dokument().FBiezacePole = 0;
        F->PrzejdzDoPola(+1);
        QCOMPARE(Fokus(), 1);
    }

    void zerowanie()
    {
        Otworz({W(), W(QStringLiteral("D1+1"), 11), W()});
        Wpisz(QStringLiteral("10\n0\n"));
        QVERIFY(!Pliki().isEmpty());
        F->ZerujPomiar();
        const TDokument &d = Dokument();
        for (int i = 0; i <= MAX_WARTOSCI; ++i)
            QVERIFY(!d.Zmierzony[i] && !d.Pominiety[i] && d.wymiar[i] == 0);
        QVERIFY(d.FWyniki.isEmpty());
        QCOMPARE(F->ListBox1->count(), 0);
        QCOMPARE(d.pozycja_pomiaru, 1);
        QVERIFY(d.FPlikPomiaru.isEmpty());
        QVERIFY(F->FLabelZapis->text().isEmpty());
        QCOMPARE(Pole(1)->text(), QStringLiteral("0,00"));
        QCOMPARE(Pole(3)->text(), QStringLiteral("0,00"));
        QCOMPARE(Pole(2)->text(), QString());
        QCOMPARE(Pole(2)->toolTip(), QStringLiteral("Wzór: D1+1\nCzeka na pomiar: D1"));
        QCOMPARE(Pole(1)->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
    }

    void nowyPomiarPoKompletnym()
    {
        Otworz({W(), W()});
        Wpisz(QStringLiteral("10\n10\n"));
        const QString plik = Dokument().FPlikPomiaru;
        TDialogiTestowe dialogi; // a stored part goes without a question
        F->Button4Click();
        QVERIFY(dialogi.Zadane.isEmpty());
        QCOMPARE(Fokus(), 1);
        QVERIFY(!Dokument().Zmierzony[1]);
        Wpisz(QStringLiteral("10\n10\n"));
        QCOMPARE(Pliki().size(), 2);
        QVERIFY(Dokument().FPlikPomiaru != plik);
    }

    void nowyPomiarNiekompletnyPyta()
    {
        Otworz({W(), W()});
        Wpisz(QStringLiteral("10\n"));
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTakNieAnuluj(odAnuluj, QStringLiteral("Pomiar nie jest kompletny."));
        F->Button4Click();
        QVERIFY(Dokument().Zmierzony[1]);
    }

    // Answers the result window with a key as soon as it is shown modally.
    static void OdpowiedzOknuWyniku(Qt::Key klawisz, QString *Tytul)
    {
        auto *t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [t, klawisz, Tytul] {
            QWidget *okno = QApplication::activeModalWidget();
            if (!okno)
                return;
            *Tytul = okno->windowTitle();
            t->stop();
            t->deleteLater();
            QTest::keyClick(okno, klawisz);
        });
        t->start();
    }

    void automatycznyPokazujeWynik_data()
    {
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<bool>("nastepnyDetal");
        QTest::newRow("Enter: next part") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc: back to the NOK box") << int(Qt::Key_Escape) << false;
    }

    void automatycznyPokazujeWynik()
    {
        QFETCH(int, klawisz);
        QFETCH(bool, nastepnyDetal);
        PomiarAutomatyczny = true;
        Otworz({W(), W()});
        Wpisz(QStringLiteral("10\n10,5"));
        QString tytul;
        OdpowiedzOknuWyniku(Qt::Key(klawisz), &tytul);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(Pole(2), &enter);
        QCOMPARE(Fokus(), 2); // the focus stays; the result is posted
        QCOMPARE(F->FWynikAsyncWywolan, 0);
        QCOMPARE(Pliki().size(), 1); // on disk before the window shows
        QTRY_COMPARE(F->FWynikAsyncWywolan, 1);
        QCOMPARE(tytul, QStringLiteral("Pomiar zakończony"));
        if (nastepnyDetal) {
            QVERIFY(!Dokument().Zmierzony[1]);
            QVERIFY(!Dokument().Zmierzony[2]);
            QTRY_COMPARE(FokusOkna(), 1);
        } else {
            QVERIFY(Dokument().Zmierzony[2]);
            QCOMPARE(FokusOkna(), 2); // back on the NOK box
            QCOMPARE(Pole(2)->selectedText(), Pole(2)->text());
        }
        PomiarAutomatyczny = false;
    }

    // A complete part whose file could not be written is never announced as
    // stored: neither by the result window nor by the status line.
    void niezapisanyNieUdajeZapisanego()
    {
        PomiarAutomatyczny = true;
        Otworz({W(), W()});
        const QString folder = FolderPomiarowProjektu(Projekt);
        QFile zawada(folder.chopped(1)); // a file where the folder should be
        QVERIFY(zawada.open(QIODevice::WriteOnly));
        zawada.close();
        QString szczegoly;
        auto *t = new QTimer;
        t->setInterval(5);
        QObject::connect(t, &QTimer::timeout, t, [t, &szczegoly] {
            auto *okno = qobject_cast<TOknoWyniku *>(QApplication::activeModalWidget());
            if (!okno)
                return;
            szczegoly = okno->Szczegoly();
            t->stop();
            t->deleteLater();
            QTest::keyClick(okno, Qt::Key_Escape);
        });
        t->start();
        {
            TDialogiTestowe dialogi;
            dialogi.OczekujKomunikatu(QStringLiteral("Nie można utworzyć folderu pomiarów:"));
            Wpisz(QStringLiteral("10\n10\n"));
            QTRY_COMPARE(F->FWynikAsyncWywolan, 1);
        }
        QVERIFY(szczegoly.endsWith(QStringLiteral("\r\nNie udało się zapisać pomiaru w archiwum.")));
        QCOMPARE(F->TekstStanu(), QStringLiteral("Pomiar kompletny, ale niezapisany  ·  „Nowy pomiar” – ponów zapis"));
        // Once the folder can be made, the next reading stores the part.
        PomiarAutomatyczny = false;
        QVERIFY(QFile::remove(folder.chopped(1)));
        Pole(2)->setFocus();
        Wpisz(QStringLiteral("10\n"));
        QCOMPARE(Pliki().size(), 1);
        QCOMPARE(F->TekstStanu(), QStringLiteral("Pomiar kompletny i zapisany  ·  „Nowy pomiar” – kolejny detal"));
    }

    void menuPomiarowZapisujeOdRazu()
    {
        PomijaniePomiarow = false;
        F->MenuPomijanie->setChecked(false);
        F->MenuAutomatyczny->setChecked(false);
        F->MenuPomijanie->trigger();
        QVERIFY(PomijaniePomiarow);
        F->MenuAutomatyczny->trigger();
        QVERIFY(PomiarAutomatyczny);
        const QByteArray cfg = CzytajBajty(PlikKonfiguracji());
        QVERIFY(cfg.contains("PomijaniePomiarow=1"));
        QVERIFY(cfg.contains("PomiarAutomatyczny=1"));
        F->MenuAutomatyczny->trigger();
        QVERIFY(!PomiarAutomatyczny);
    }

    void znacznikiObuStyliWOknie()
    {
        QList<TWymiarTestowy> w;
        for (int i = 0; i < 11; ++i)
            w << W();
        Otworz(w);
        F->MenuZnacznikiClick(F->MenuZnacznikProsty);
        QVERIFY(!ZnacznikiZWcieciem);
        const int h = Pole(9)->height();
        QCOMPARE(F->label_pomiar[9]->width(), h);
        QCOMPARE(F->label_pomiar[10]->width(), h + 6);
        QCOMPARE(F->label_pomiar[10]->geometry().right() + 1, Pole(10)->x());
        QCOMPARE(F->label_pomiar[10]->y(), Pole(10)->y());
        QCOMPARE(F->label_pomiar[10]->Promien(), 0);
        F->MenuZnacznikiClick(F->MenuZnacznikD);
        QVERIFY(ZnacznikiZWcieciem);
        QVERIFY(CzytajBajty(PlikKonfiguracji()).contains("ZnacznikiZWcieciem=1"));
        QCOMPARE(F->label_pomiar[9]->width(), h + 5);
        QCOMPARE(F->label_pomiar[10]->width(), h + 5 + 6);
        // The notch follows the marker font's text height (14-15 px at size 9).
        QCOMPARE(F->label_pomiar[10]->Promien(),
                 PromienWciecia(QFontMetrics(F->label_pomiar[10]->font()).height(), true));
        QVERIFY(F->label_pomiar[10]->Promien() >= 5);
        // Painted: accent inside, the notch's middle left transparent.
        const QImage z = F->label_pomiar[10]->grab().toImage();
        QCOMPARE(QColor(z.pixel(z.width() - 2, 1)), QColor(0x00, 0x78, 0xD7));
        QVERIFY(QColor(z.pixel(0, z.height() / 2)) != QColor(0x00, 0x78, 0xD7));
    }

    void klikniecieUstawiaPoleWTrybieEdycji()
    {
        Otworz({W(), W()});
        const TWidok &v = F->PanelRysunek->Widok;
        TDokument &d = Dokument();
        const double x0 = d.PozX[2];
        F->UstawPoleWPunkcie(v.FRysX + v.FRysW / 2, v.FRysY + v.FRysH / 4);
        QCOMPARE(d.PozX[2], x0); // measuring mode: nothing
        d.edycja = true;
        d.pozycja_pomiaru = 2;
        F->UstawPoleWPunkcie(v.FRysX + v.FRysW + 1, v.FRysY); // outside the sheet
        QCOMPARE(d.PozX[2], x0);
        F->UstawPoleWPunkcie(v.FRysX + v.FRysW, v.FRysY + v.FRysH); // the far corner counts
        QCOMPARE(d.PozX[2], 1.0);
        QCOMPARE(d.PozY[2], 1.0);
        QCOMPARE(Pole(2)->x() + Pole(2)->width() / 2, v.FRysX + v.FRysW);
        const TPlikIni ini(Projekt);
        QCOMPARE(ini.CzytajTekst(QStringLiteral("2"), QStringLiteral("X")), QStringLiteral("1.000000"));
        d.edycja = false;
    }

    void przeciagniecieZnacznika()
    {
        Otworz({W(), W()});
        TDokument &d = Dokument();
        TZnacznik *z = F->label_pomiar[1];
        const QPoint srodek = z->rect().center();
        QTest::mousePress(z, Qt::LeftButton, {}, srodek);
        QCOMPARE(F->FPrzeciagany, 0); // measuring mode: no drag
        QTest::mouseRelease(z, Qt::LeftButton, {}, srodek);
        d.edycja = true;
        const double x0 = d.PozX[1], y0 = d.PozY[1];
        QTest::mousePress(z, Qt::LeftButton, {}, srodek);
        QCOMPARE(F->FPrzeciagany, 1);
        QCOMPARE(d.pozycja_pomiaru, 1);
        QMouseEvent ruch(QEvent::MouseMove, QPointF(srodek), QPointF(z->mapToGlobal(srodek) + QPoint(-5000, 20)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(z, &ruch);
        QCOMPARE(d.PozX[1], 0.0); // pinned at the edge
        QCOMPARE(d.PozY[1], y0 + 20.0 / F->PanelRysunek->Widok.FRysH);
        QCOMPARE(Pole(1)->x(), F->PanelRysunek->Widok.FRysX - Pole(1)->width() / 2);
        QMouseEvent puszczenie(QEvent::MouseButtonRelease, QPointF(srodek), QPointF(z->mapToGlobal(srodek)),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(z, &puszczenie);
        QCOMPARE(F->FPrzeciagany, 0);
        const TPlikIni ini(Projekt);
        QCOMPARE(ini.CzytajTekst(QStringLiteral("1"), QStringLiteral("X")), QStringLiteral("0.000000"));
        QVERIFY(x0 > 0);
        d.edycja = false;
    }

    void przypomnienieMiga()
    {
        Otworz({W(), W()});
        F->FTimerBlysku->stop();
        F->FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch() - 4000;
        F->TimerPrzypomnieniaTimer();
        QVERIFY(!F->FTimerBlysku->isActive());
        F->FOstatniKlawisz = QDateTime::currentMSecsSinceEpoch() - 5000;
        F->TimerPrzypomnieniaTimer();
        QVERIFY(F->FTimerBlysku->isActive());
        QCOMPARE(F->FBlyskNr, 1);
        F->FTimerBlysku->stop();
        // The reminder starts counting again: the next tick, well within
        // 5 s, leaves the field alone; 5 s more without a key blink it again.
        F->TimerPrzypomnieniaTimer();
        QVERIFY(!F->FTimerBlysku->isActive());
        F->FOstatniKlawisz -= CZAS_PRZYPOMNIENIA;
        F->TimerPrzypomnieniaTimer();
        QVERIFY(F->FTimerBlysku->isActive());
        F->FTimerBlysku->stop();
    }

    // A part of fifty dimensions, and one of the limit, measured from the
    // caliper end to end: the focus walks the measured boxes in order past
    // the computed ones, the results list keeps the row just measured in
    // sight, and the result file holds every row in dimension order, byte
    // for byte as worked out here in thousandths. In the large part D999 is
    // computed from two computed dimensions and D20 and D30 refer to the
    // last ones; a few readings are out of tolerance.
    void wszystkieWymiaryOdSuwmiarki_data()
    {
        QTest::addColumn<int>("ile");
        QTest::newRow("50") << 50;
        QTest::addRow("%d", LIMIT_WYMIAROW) << LIMIT_WYMIAROW;
    }
    void wszystkieWymiaryOdSuwmiarki()
    {
        QFETCH(int, ile);
        const bool duzy = ile > 50;
        // Formula and nominal (thousandths) of each dimension; "" = measured.
        QMap<int, QString> wzory;
        QMap<int, qint64> nominal;
        for (int nr = 1; nr <= ile; ++nr) {
            const bool wzor = nr % 10 == 0;
            if (wzor)
                wzory[nr] = QStringLiteral("D%1-D%2").arg(nr - 1).arg(nr - 9);
            nominal[nr] = wzor ? 8000 : (10 + nr) * 1000;
        }
        if (duzy) {
            wzory[ile] = QStringLiteral("D%1+D%2").arg(ile - 9).arg(ile - 19);
            nominal[ile] = 16000;
            wzory[20] = QStringLiteral("D%1-D%2").arg(ile - 1).arg(ile - 9);
            nominal[20] = (10 + ile - 1) * 1000 - 8000;
            wzory[30] = QStringLiteral("D%1+D20-D%2").arg(ile).arg(ile - 1);
            nominal[30] = 8000;
        }
        QList<TWymiarTestowy> w;
        for (int nr = 1; nr <= ile; ++nr) {
            TWymiarTestowy t = W(wzory.value(nr), nominal[nr] / 1000.0);
            if (duzy && nr % 50 == 0)
                t.Opis = QStringLiteral("Ø%1 otwór").arg(nr);
            w << t;
        }
        // Readings: a few thousandths off the nominal; every 97th far over.
        QMap<int, qint64> wartosc;
        for (int nr = 1; nr <= ile; ++nr)
            if (!wzory.contains(nr))
                wartosc[nr] = nominal[nr] + (duzy && nr % 97 == 0 ? 150 : duzy ? (nr * 7) % 11 - 5 : 0);
        auto tysieczne = [](qint64 t) {
            const qint64 a = qAbs(t);
            const QString ulamek = a % 10 == 0 ? QStringLiteral("%1").arg(a % 1000 / 10, 2, 10, QLatin1Char('0'))
                                               : QStringLiteral("%1").arg(a % 1000, 3, 10, QLatin1Char('0'));
            return (t < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 1000) + QLatin1Char(',') + ulamek;
        };
        // The formulas here are sums and differences: in dependency order.
        auto licz = [&](int nr) {
            if (nr % 10 == 0 && !(duzy && (nr == 20 || nr == 30 || nr == ile)))
                wartosc[nr] = wartosc[nr - 1] - wartosc[nr - 9];
        };
        for (int nr = 1; nr <= ile; ++nr)
            licz(nr);
        if (duzy) {
            wartosc[ile] = wartosc[ile - 9] + wartosc[ile - 19];
            wartosc[20] = wartosc[ile - 1] - wartosc[ile - 9];
            wartosc[30] = wartosc[ile] + wartosc[20] - wartosc[ile - 1];
        }

        Otworz(w);
        F->setMinimumSize(0, 0); // as on a screen no larger than the window
        F->resize(1100, 700);
        QCoreApplication::processEvents();
        QCOMPARE(F->size(), QSize(1100, 700));
        for (int nr = 1; nr <= ile; ++nr) {
            if (wzory.contains(nr))
                continue;
            QCOMPARE(Fokus(), nr);
            Wpisz(tysieczne(wartosc[nr]) + QLatin1Char('\n'));
            const int i = Dokument().FWierszListy[nr];
            QVERIFY(i >= 0);
            QVERIFY2(F->ListBox1->viewport()->rect().intersects(F->ListBox1->visualItemRect(F->ListBox1->item(i))),
                     qPrintable(QStringLiteral("wiersz D%1 poza widokiem listy").arg(nr)));
        }
        QVERIFY(PomiarKompletny(Dokument()));

        bool nok = false;
        QString wiersze;
        for (int nr = 1; nr <= ile; ++nr) {
            const qint64 v = wartosc[nr], n = nominal[nr];
            const bool ok = v >= n - 100 && v <= n + 100;
            nok = nok || !ok;
            const qint64 poza = v > n + 100 ? v - n - 100 : v < n - 100 ? v - n + 100 : 0;
            wiersze += QStringLiteral("%1;%2;%3;0,10;0,10;%4;%5;%6;%7;%8\r\n")
                           .arg(nr)
                           .arg(wzory.contains(nr) ? QStringLiteral("wzór") : QStringLiteral("pomiar"))
                           .arg(tysieczne(n), tysieczne(v), tysieczne(v - n),
                                ok ? QStringLiteral("OK") : QStringLiteral("NOK"),
                                duzy && nr % 50 == 0 ? QStringLiteral("Ø%1 otwór").arg(nr) : QString(),
                                tysieczne(poza));
        }
        QCOMPARE(nok, duzy);
        const QByteArray bajty = CzytajBajty(Dokument().FPlikPomiaru);
        const int data = int(bajty.indexOf("\r\nData;")) + 7;
        QVERIFY(data > 7);
        const QString oczekiwany = QStringLiteral("Detal;Wałek\r\nNazwa;\r\nRysunek;Wałek.jpg\r\nData;")
            + QString::fromUtf8(bajty.mid(data, 19)) + QStringLiteral("\r\nWynik;")
            + (nok ? QStringLiteral("NOK") : QStringLiteral("OK")) + QStringLiteral("\r\n\r\n")
            + NAGLOWEK_KOLUMN_POMIARU + QStringLiteral("\r\n") + wiersze;
        QCOMPARE(QString::fromUtf8(bajty.mid(3)), oczekiwany);
        QCOMPARE(bajty, "\xEF\xBB\xBF" + oczekiwany.toUtf8());
    }

    // "Idź do D": Ctrl+G, a number and Enter put the keyboard into that
    // dimension's box and glide the view to it; the walk goes on from
    // there. A number that leads nowhere leaves everything as it was.
    void skokDoWymiaru_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("cel"); // 0: stays in the jump box
        QTest::addColumn<QString>("blad");
        QTest::newRow("numer") << "97" << 97 << "";
        QTest::newRow("z literą i zerami") << "d097" << 97 << "";
        QTest::newRow("pierwszy") << "D1" << 1 << "";
        QTest::newRow("ostatni") << "120" << 120 << "";
        QTest::newRow("wyliczany: szare pole jak po kliknięciu") << "D30" << 30 << "";
        QTest::newRow("za ostatnim") << "121" << 0 << "nie ma wymiaru D121 – ostatni to D120";
        QTest::newRow("zero") << "D0" << 0 << "nie ma wymiaru D0 – ostatni to D120";
        QTest::newRow("odczyt zamiast numeru") << "12,35" << 0 << "wpisz numer wymiaru, np. 12";
        QTest::newRow("pusty") << "" << 0 << "";
    }
    void skokDoWymiaru()
    {
        QFETCH(QString, tekst);
        QFETCH(int, cel);
        QFETCH(QString, blad);
        QList<TWymiarTestowy> w;
        for (int nr = 1; nr <= 120; ++nr)
            w << (nr % 10 == 0 ? W(QStringLiteral("D%1+1").arg(nr - 1), 10 + nr) : W(QString(), 10 + nr));
        F->showNormal();
        F->resize(1600, 900);
        QCoreApplication::processEvents();
        Otworz(w);
        F->PanelRysunek->ZmienZoom(4, F->PanelRysunek->width() / 2, F->PanelRysunek->height() / 2);
        QCoreApplication::processEvents();
        QCOMPARE(Fokus(), 1);
        if (cel > 1) {
            // Off the view before the jump.
            const TWidok &v = F->PanelRysunek->Widok;
            const TProstokat k = v.ObszarKarty();
            QVERIFY(!QRect(k.Left, k.Top, k.Width(), k.Height())
                         .contains(v.PunktX(Dokument().PozX[cel]), v.PunktY(Dokument().PozY[cel])));
        }
        QTest::keyClick(F->windowHandle(), Qt::Key_G, Qt::ControlModifier);
        auto *skok = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(skok && !qobject_cast<TPolePomiarowe *>(skok));
        QVERIFY(!(skok->focusPolicy() & Qt::TabFocus));
        QToolTip::hideText();
        Wpisz(tekst + QLatin1Char('\n'));
        if (cel == 0) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(skok));
            QCOMPARE(skok->text(), tekst);
            QCOMPARE(QToolTip::text(), blad);
            QVERIFY(!Dokument().Zmierzony[1]);
            // Esc goes back to the box that was current.
            Wpisz(QString());
            QTest::keyClick(F->windowHandle(), Qt::Key_Escape);
            QCOMPARE(Fokus(), 1);
            return;
        }
        QCOMPARE(Fokus(), cel);
        QVERIFY(skok->text().isEmpty());
        QCOMPARE(Dokument().FBiezacePole, cel);
        // The view comes to rest with the field in it (as near the middle
        // as the sheet's edge allows: the last ones lie on its lower edge).
        QTRY_VERIFY(!F->PanelRysunek->Animuje());
        const TWidok &v = F->PanelRysunek->Widok;
        const QPoint p(v.PunktX(Dokument().PozX[cel]), v.PunktY(Dokument().PozY[cel]));
        const TProstokat k = v.ObszarKarty();
        const QRect karta = QRect(k.Left, k.Top, k.Width() + 1, k.Height() + 1).adjusted(60, 0, -60, 0);
        QVERIFY2(karta.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        if (Dokument().Obliczany[cel])
            return;
        // The reading goes to the dimension jumped to, the next key on from it.
        Wpisz(QStringLiteral("%1\n").arg(10 + cel));
        QVERIFY(Dokument().Zmierzony[cel]);
        QCOMPARE(Dokument().wymiar[cel], 10.0 + cel);
        QCOMPARE(Fokus(), cel == 120 ? 0 : cel % 10 == 9 ? cel + 2 : cel + 1);
    }

    // Whatever the view did, every box whose point is on the card stands
    // centred on it, and every box off the card shows nothing of itself:
    // boxes that stay off the card are left where they were.
    void polaZaKartaPrzyRuchuWidoku_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("przesuniecie");
        QTest::newRow("całość") << 1.0 << QPoint(0, 0);
        QTest::newRow("400 %") << 4.0 << QPoint(0, 0);
        QTest::newRow("400 %, w lewo i w górę") << 4.0 << QPoint(-900, -600);
        QTest::newRow("800 %, w prawo") << 8.0 << QPoint(1500, 0);
    }
    void polaZaKartaPrzyRuchuWidoku()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, przesuniecie);
        F->showNormal();
        F->resize(1600, 900);
        QCoreApplication::processEvents();
        Otworz(QList<TWymiarTestowy>(60, W()));
        TPanelRysunku *p = F->PanelRysunek;
        // Out to 800 % and back, then the view of the row: boxes go off the
        // card and come back on it.
        p->ZmienZoom(8, 0, 0);
        p->RenderujWidok();
        p->ZmienZoom(zoom, p->width() / 2, p->height() / 2);
        p->RenderujWidok();
        if (!przesuniecie.isNull()) {
            p->Widok.FRysX += przesuniecie.x();
            p->Widok.FRysY += przesuniecie.y();
            p->Widok.OgraniczPrzesuniecie();
            p->RenderujWidok();
        }
        QCoreApplication::processEvents();
        const TWidok &v = p->Widok;
        const TProstokat k = v.ObszarKarty();
        const QRect karta(k.Left, k.Top, k.Width(), k.Height());
        int naKarcie = 0;
        for (int nr = 1; nr <= 60; ++nr) {
            TPolePomiarowe *e = Pole(nr);
            const QPoint punkt(v.PunktX(Dokument().PozX[nr]), v.PunktY(Dokument().PozY[nr]));
            for (QWidget *w : {static_cast<QWidget *>(e), static_cast<QWidget *>(F->label_pomiar[nr])}) {
                // What of it shows, in panel coordinates.
                const QRegion widac
                    = (w->mask().isEmpty() ? QRegion(w->rect()) : w->mask().intersected(w->rect())).translated(w->pos());
                QVERIFY2(QRegion(QRect(QPoint(0, 0), p->size())).subtracted(karta).intersected(widac).isEmpty(),
                         qPrintable(QStringLiteral("D%1 widać poza kartą").arg(nr)));
            }
            const TUkladPola u = UkladPola(punkt.x(), punkt.y(), e->width(), e->height(), RozmiarCzcionkiPol,
                                           ZnacznikiZWcieciem, nr);
            if (!u.Pole.united(u.Znacznik).intersects(karta)) {
                for (QWidget *w : {static_cast<QWidget *>(e), static_cast<QWidget *>(F->label_pomiar[nr])})
                    QVERIFY2(w->mask().intersected(w->rect()).isEmpty() && !w->mask().isEmpty(),
                             qPrintable(QStringLiteral("D%1 widać, choć jest poza kartą").arg(nr)));
            }
            if (karta.contains(punkt)) {
                ++naKarcie;
                QCOMPARE(e->x() + e->width() / 2, punkt.x());
                QCOMPARE(F->label_pomiar[nr]->geometry().right() + 1, e->x());
            }
        }
        QVERIFY(naKarcie > 0);
        QVERIFY(naKarcie < 60 || zoom == 1.0);
    }

    // A box without the focus and a marker paint a kept picture of
    // themselves; any change of their look shows at once: each, painted
    // before the change, looks as its twin that never showed the old look.
    void poleIZnacznikPoZmianieWygladu_data()
    {
        QTest::addColumn<QString>("krok");
        for (const char *k : {"tekst", "kolor tekstu", "zaznaczenie", "tylko do odczytu", "rozmiar", "czcionka",
                              "przewinięty tekst", "znacznik: kolor", "znacznik: tekst",
                              "znacznik: rozmiar", "znacznik: czcionka"})
            QTest::newRow(k) << QString::fromUtf8(k);
    }
    void poleIZnacznikPoZmianieWygladu()
    {
        QFETCH(QString, krok);
        Otworz({W(), W(), W()});
        QCOMPARE(Fokus(), 1);
        const bool znacznik = krok.startsWith(QStringLiteral("znacznik"));
        QWidget *w = znacznik ? static_cast<QWidget *>(F->label_pomiar[2]) : Pole(2);
        QWidget *blizniak = znacznik ? static_cast<QWidget *>(F->label_pomiar[3]) : Pole(3);
        if (znacznik)
            F->label_pomiar[3]->setText(F->label_pomiar[2]->text());
        const QString dlugi = QStringLiteral("123456789,123456789");
        auto przed = [&] {
            if (krok == QStringLiteral("przewinięty tekst"))
                Pole(2)->setText(dlugi); // the cursor at the end, the text scrolled
        };
        auto zmiana = [&](QWidget *x) {
            auto *e = qobject_cast<TPolePomiarowe *>(x);
            auto *z = qobject_cast<TZnacznik *>(x);
            QPalette pal = x->palette();
            QFont f = x->font();
            if (krok == QStringLiteral("tekst")) {
                e->setText(QStringLiteral("12,34"));
            } else if (krok == QStringLiteral("kolor tekstu")) {
                pal.setColor(QPalette::Text, Qt::red);
                e->setPalette(pal);
            } else if (krok == QStringLiteral("zaznaczenie")) {
                e->setText(QStringLiteral("12,34"));
                e->setSelection(0, 3);
            } else if (krok == QStringLiteral("tylko do odczytu")) {
                e->setReadOnly(true);
                pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
                e->setPalette(pal);
            } else if (krok == QStringLiteral("rozmiar") || krok == QStringLiteral("znacznik: rozmiar")) {
                x->resize(x->width() + 12, x->height() + 4);
            } else if (krok == QStringLiteral("czcionka") || krok == QStringLiteral("znacznik: czcionka")) {
                f.setPointSize(f.pointSize() + 3);
                x->setFont(f);
            } else if (krok == QStringLiteral("przewinięty tekst")) {
                e->setText(dlugi);
                e->setCursorPosition(0);
            } else if (krok == QStringLiteral("znacznik: kolor")) {
                z->Kolor = Qt::darkRed;
                z->KolorTekstu = Qt::yellow;
                z->update();
            } else if (krok == QStringLiteral("znacznik: tekst")) {
                z->setText(QStringLiteral("999"));
            }
        };
        przed();
        const QImage bylo = w->grab().toImage();
        QVERIFY(!blizniak->grab().isNull()); // the twin keeps a picture too, of its own look
        zmiana(w);
        zmiana(blizniak);
        const QImage jest = w->grab().toImage();
        QVERIFY2(jest != bylo, "zmiana niewidoczna");
        QCOMPARE(jest, blizniak->grab().toImage());
        // Painted again unchanged: the same.
        QCOMPARE(w->grab().toImage(), jest);
    }

    // The results list shows the part's rows after anything else changed
    // it: a row's text or colour set elsewhere, the list emptied, a new
    // part, a repeated reading.
    void listaWynikowPoZmianachListy_data()
    {
        QTest::addColumn<QString>("krok");
        QTest::newRow("obcy tekst wiersza") << "tekst";
        QTest::newRow("obcy kolor wiersza") << "kolor";
        QTest::newRow("lista wyczyszczona") << "czysta";
        QTest::newRow("nowy pomiar") << "nowy";
        QTest::newRow("powtórzony odczyt") << "powtorka";
    }
    void listaWynikowPoZmianachListy()
    {
        QFETCH(QString, krok);
        Otworz({W(), W(), W(QStringLiteral("D1+D2"), 20), W()});
        Wpisz(QStringLiteral("10\n10,2\n"));
        auto zgodna = [this] {
            const TDokument &d = Dokument();
            if (F->ListBox1->count() != d.Lista.size())
                return false;
            for (int i = 0; i < d.Lista.size(); ++i)
                if (F->ListBox1->item(i)->text() != d.Lista[i].Tekst
                    || F->ListBox1->item(i)->foreground().color() != d.Lista[i].Kolor)
                    return false;
            return true;
        };
        QVERIFY(zgodna());
        QCOMPARE(F->ListBox1->count(), 3);
        if (krok == QLatin1String("tekst") || krok == QLatin1String("kolor") || krok == QLatin1String("czysta")) {
            if (krok == QLatin1String("tekst"))
                F->ListBox1->item(1)->setText(QStringLiteral("D2"));
            else if (krok == QLatin1String("kolor"))
                F->ListBox1->item(1)->setForeground(Qt::blue);
            else
                F->ListBox1->clear();
            QVERIFY(!zgodna());
            F->OdswiezPasek();
        } else if (krok == QLatin1String("nowy")) {
            F->ZerujPomiar();
            F->UstawFokusNaPierwszymPolu();
            QCOMPARE(F->ListBox1->count(), 0);
            Wpisz(QStringLiteral("10,05\n"));
        } else {
            Pole(1)->setFocus();
            Wpisz(QStringLiteral("9,5\n"));
        }
        QVERIFY(zgodna());
    }

    void pasekIPostepMalujaSie()
    {
        QList<TWymiarTestowy> w{W(), W(QStringLiteral("D1*2"), 20), W()};
        w[0].Opis = QStringLiteral("Ø8 otwór");
        w[2].TolPlus = 0.25;
        Otworz(w);
        QCOMPARE(F->FPasekOpis, QStringLiteral("Ø8 otwór"));
        Wpisz(QStringLiteral("10\n"));
        QCOMPARE(F->FPasekNr, 3);
        QCOMPARE(F->FPasekTolP, 0.25);
        QVERIFY(F->FPasekOpis.isEmpty());
        Pole(2)->setFocus(Qt::MouseFocusReason); // a grey box can be clicked
        QCOMPARE(F->FPasekNr, 2);
        QCOMPARE(F->FPasekWzor, QStringLiteral("D1*2"));
        QCOMPARE(F->FPasekNom, 20.0);
        // Edit mode hides the bar and the progress table.
        Dokument().edycja = true;
        F->OdswiezPasek();
        QVERIFY(F->FPasek->isHidden() && F->FPostep->isHidden());
        Dokument().edycja = false;
        F->OdswiezPasek();
        QVERIFY(!F->FPasek->isHidden() && !F->FPostep->isHidden());
        Pole(3)->setFocus();
        // Paint everything once (no crash, texts fitted).
        QVERIFY(!F->PanelPrawy->grab().isNull());
        QVERIFY(!F->FStan->grab().isNull());
        if (qEnvironmentVariableIsSet("MERVO_ZRZUT")) {
            F->showNormal();
            F->resize(1600, 950);
            QTest::qWait(50);
            F->PanelRysunek->PrzeskalujTeraz();
            F->grab().save(qEnvironmentVariable("MERVO_ZRZUT"));
        }
    }
};

QObject *NowyTestPolPomiarowych()
{
    return new TestPolPomiarowych;
}

#include "tst_PolaPomiarowe.moc"
