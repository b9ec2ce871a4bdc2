// Edit mode through the real main window: the mode switch and its focus,
// the dimension operations, the value boxes, the kind switch, and that a
// reopened project shows exactly what the window showed.
#include "common/CzekanieWidoku.h"
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Pliki.h"
#include "common/Zrzuty.h"
#include "editing/OperacjeWymiarow.h"
#include "measuring/PolePomiarowe.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "measuring/PlikPomiaru.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <optional>

class TestTrybuEdycji : public QObject, TOknoZProjektem {
    Q_OBJECT

    void Edycja(bool wlacz)
    {
        F->FPrzelTryb->SetWlaczony(wlacz);
        F->PrzelTrybChange();
        QCoreApplication::processEvents(); // the posted focus call
    }
    // Types into a box as the keyboard does (through the box's key filter).
    void Wpisz(QLineEdit *e, const QString &tekst)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, tekst);
    }
    // Types into whatever has the focus, as a caliper interface does.
    void Suwmiarka(const QString &tekst)
    {
        QWindow *okno = F->windowHandle();
        for (QChar c : tekst)
            QTest::keyClick(okno, c.toLatin1());
        QTest::keyClick(okno, Qt::Key_Return);
    }
    QString Klucz(int nr, const QString &klucz) const
    {
        const TPlikIni ini(Projekt);
        return ini.CzytajTekst(QString::number(nr), klucz);
    }
    // What the window shows of every dimension: number, kind, position,
    // the three values of the enabled set, formula and description.
    void Widoczne(QStringList &w)
    {
        w.clear();
        TDokument &d = Dokument();
        for (int n = 1; n <= d.pozycja_max; ++n) {
            F->WybierzWymiar(n);
            const bool wzor = F->FPrzelacznik->Wlaczony();
            QLineEdit *nom = wzor ? F->EditNomW : F->Edit1, *dol = wzor ? F->EditTolMinusW : F->Edit2,
                      *gor = wzor ? F->EditTolPlusW : F->Edit3;
            w << QStringLiteral("%1 %2 %3;%4 %5 -%6 +%7 [%8] [%9]")
                     .arg(F->Label2->text(), wzor ? QStringLiteral("=") : QStringLiteral("m"))
                     .arg(d.PozX[n], 0, 'f', 6)
                     .arg(d.PozY[n], 0, 'f', 6)
                     .arg(nom->text(), dol->text(), gor->text(), F->Edit4->text(), F->EditOpis->text());
            QVERIFY2(F->edit_pomiar[n] && F->label_pomiar[n], "every dimension has its field and marker");
            QCOMPARE(d.Obliczany[n], wzor);
        }
        QVERIFY(!F->edit_pomiar[d.pozycja_max + 1]);
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno());
    }
    void cleanup() { ZamknijOkno(); }

    void bezProjektuKomunikatIPrzelacznikWraca()
    {
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(TEKST_BEZ_PROJEKTU);
        Edycja(true);
        QVERIFY(!Dokument().edycja);
        QVERIFY(!F->FPrzelTryb->Wlaczony());
        QVERIFY(!F->CheckBox1->isChecked());
        QVERIFY(F->FNarzedzia->isHidden());
    }

    void wejscieIWyjscieZFokusem_data()
    {
        QTest::addColumn<int>("pole"); // measuring field that had the focus
        QTest::addColumn<int>("biezacy");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("mierzony") << 3 << 3 << "Edit1";
        QTest::newRow("ze wzoru") << 2 << 2 << "Edit4";
        QTest::newRow("bez pola") << 0 << 1 << "Edit1";
    }
    void wejscieIWyjscieZFokusem()
    {
        QFETCH(int, pole);
        QFETCH(int, biezacy);
        QFETCH(QString, fokus);
        Otworz({W(), W(QStringLiteral("D1*2"), 20), W(QString(), 30)});
        Dokument().FBiezacePole = pole;
        Edycja(true);
        const TDokument &d = Dokument();
        QVERIFY(d.edycja);
        QCOMPARE(d.pozycja_pomiaru, biezacy);
        QCOMPARE(F->Label2->text(), QStringLiteral("D%1").arg(biezacy));
        QLineEdit *oczekiwany = fokus == QLatin1String("Edit1") ? F->Edit1 : F->Edit4;
        QCOMPARE(QApplication::focusWidget(), oczekiwany);
        QCOMPARE(oczekiwany->selectedText(), oczekiwany->text());
        QVERIFY(F->FNarzedzia->isVisible());
        QVERIFY(F->FChipy->isVisible());
        QVERIFY(!F->ListBox1->isVisible());
        QVERIFY(!F->FPrzNowyPomiar->isVisible());
        QVERIFY(F->FNarzWskaz->Wcisniety());
        QVERIFY(!F->FNarzLinia->Wcisniety());

        F->ZakonczEdycjeClick();
        QCoreApplication::processEvents();
        QVERIFY(!d.edycja);
        QVERIFY(!F->FPrzelTryb->Wlaczony());
        QVERIFY(F->FNarzedzia->isHidden());
        QVERIFY(F->ListBox1->isVisible());
        // The first measured field is ready for the caliper.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->edit_pomiar[1]));
    }

    void operacjeIPonowneOtwarcie_data()
    {
        // Steps: "wN" choose N, "+" add, "-" delete (answering Yes), "nX"
        // nominal X, "dX" lower tolerance, "gX" upper, "fX" formula (makes it
        // computed), "m" back to measured, "oX" description, "kX,Y" click at
        // fractions of the sheet.
        QTest::addColumn<int>("ile");
        QTest::addColumn<QStringList>("kroki");
        QTest::addColumn<QStringList>("wzory"); // CALC of 1..n afterwards
        QTest::newRow("dopisanie do pustego") << 0 << QStringList{"+", "n12,5", "d0,1", "g0,2", "k0.5,0.5"}
                                              << QStringList{""};
        QTest::newRow("wstawienie w środku przesuwa wzory")
            << 5 << QStringList{"w5", "fD4+D5", "w3", "+", "n7", "oØ8 otwór"}
            << QStringList{"", "", "", "", "", "D5+D6"};
        QTest::newRow("wstawienie po pierwszym, potem usunięcie nowego")
            << 3 << QStringList{"w3", "fD1+D2", "w1", "+", "n4", "-"} << QStringList{"", "", "D1+D2"};
        QTest::newRow("usunięcie używanego daje D?")
            << 4 << QStringList{"w4", "fD2+D3", "w2", "-"} << QStringList{"", "", "D?+D2"};
        QTest::newRow("usunięcie ostatniego i pierwszego")
            << 4 << QStringList{"w2", "fD3*2", "w4", "-", "w1", "-", "k0.9,0.1"} << QStringList{"D2*2", ""};
        QTest::newRow("zmiana rodzaju tam i z powrotem")
            << 2 << QStringList{"w2", "n5", "fD1/2", "m", "g0,3", "+"} << QStringList{"", "D1/2", ""};
    }
    void operacjeIPonowneOtwarcie()
    {
        QFETCH(int, ile);
        QFETCH(QStringList, kroki);
        QFETCH(QStringList, wzory);
        QList<TWymiarTestowy> wymiary;
        for (int i = 0; i < ile; ++i)
            wymiary << W(QString(), 10 + i);
        Otworz(wymiary);
        Edycja(true);
        TDialogiTestowe dialogi;
        TDokument &d = Dokument();
        for (const QString &k : kroki) {
            const QString a = k.mid(1);
            switch (k.at(0).toLatin1()) {
            case 'w':
                F->WybierzWymiar(a.toInt());
                break;
            case '+':
                F->Button1Click();
                QCoreApplication::processEvents();
                break;
            case '-':
                if (!UzytkownicyWymiaru(TPlikIni(Projekt), d.pozycja_max, d.pozycja_pomiaru).isEmpty())
                    dialogi.OdpowiedzTakNie(true, QStringLiteral("Usunąć mimo to?"));
                else
                    dialogi.OdpowiedzTakNie(true, QStringLiteral("Usunąć wymiar D%1?").arg(d.pozycja_pomiaru));
                F->Button7Click();
                break;
            case 'n':
                Wpisz(d.Obliczany[d.pozycja_pomiaru] ? F->EditNomW : F->Edit1, a);
                break;
            case 'd':
                Wpisz(d.Obliczany[d.pozycja_pomiaru] ? F->EditTolMinusW : F->Edit2, a);
                break;
            case 'g':
                Wpisz(d.Obliczany[d.pozycja_pomiaru] ? F->EditTolPlusW : F->Edit3, a);
                break;
            case 'f':
                if (!F->FPrzelacznik->Wlaczony())
                    F->FPrzelacznik->Przelacz();
                Wpisz(F->Edit4, a);
                break;
            case 'm':
                if (F->FPrzelacznik->Wlaczony())
                    F->FPrzelacznik->Przelacz();
                break;
            case 'o':
                F->EditOpis->setFocus();
                F->EditOpis->setText(a);
                break;
            case 'k': {
                const TWidok &v = F->PanelRysunek->Widok;
                const QStringList xy = a.split(QLatin1Char(','));
                F->UstawPoleWPunkcie(v.FRysX + int(v.FRysW * xy[0].toDouble()),
                                     v.FRysY + int(v.FRysH * xy[1].toDouble()));
                break;
            }
            }
        }
        // Whatever is still being typed is committed by leaving.
        F->ZakonczEdycjeClick();
        QCoreApplication::processEvents();
        QCOMPARE(d.pozycja_max, wzory.size());
        for (int n = 1; n <= wzory.size(); ++n)
            QCOMPARE(Klucz(n, QStringLiteral("CALC")), wzory[n - 1]);
        QVERIFY(!WymiarIstnieje(TPlikIni(Projekt), wzory.size() + 1));

        Edycja(true);
        QStringList okno, poOtwarciu;
        Widoczne(okno);
        F->ZakonczEdycjeClick();
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        Edycja(true);
        Widoczne(poOtwarciu);
        QCOMPARE(poOtwarciu, okno);
    }

    void limitWymiarow_data()
    {
        QTest::addColumn<int>("ile");
        QTest::addRow("%d: dodaje %d.", LIMIT_WYMIAROW - 1, LIMIT_WYMIAROW) << LIMIT_WYMIAROW - 1;
        QTest::addRow("%d: odmowa", LIMIT_WYMIAROW) << LIMIT_WYMIAROW;
    }
    void limitWymiarow()
    {
        QFETCH(int, ile);
        const int L = LIMIT_WYMIAROW;
        Otworz(QList<TWymiarTestowy>(ile, W()));
        Edycja(true);
        F->WybierzWymiar(ile);
        const QByteArray przed = CzytajBajty(Projekt);
        TDialogiTestowe dialogi;
        if (ile >= L)
            dialogi.OczekujKomunikatu(QStringLiteral("Ten detal ma już 999 wymiarów - tyle obsługuje"));
        F->Button1Click();
        QCOMPARE(Dokument().pozycja_max, L);
        if (ile >= L) {
            QVERIFY2(!dialogi.Zadane.isEmpty(), "the refusal was not shown");
            QCOMPARE(dialogi.Zadane.last().Tytul, TYTUL_LIMITU_WYMIAROW);
            QCOMPARE(CzytajBajty(Projekt), przed);
        } else {
            QVERIFY(WymiarIstnieje(TPlikIni(Projekt), L));
            QCOMPARE(F->Label2->text(), QStringLiteral("D%1").arg(L));
            QVERIFY(F->edit_pomiar[L] && F->label_pomiar[L]);
        }
    }

    // Every dimension selected in turn in the edit panel and left again
    // writes back exactly the bytes it was read from; sections past the
    // limit are never read and stay as they were, also after an edit.
    void wszystkieWymiaryBajtPoBajcie_data()
    {
        QTest::addColumn<int>("sekcji");
        QTest::addColumn<int>("wymiarow");
        QTest::newRow("15") << 15 << 15;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("60") << 60 << 60;
        QTest::addRow("%d: dalsze nietknięte", LIMIT_WYMIAROW + 6) << LIMIT_WYMIAROW + 6 << LIMIT_WYMIAROW;
    }
    void wszystkieWymiaryBajtPoBajcie()
    {
        QFETCH(int, sekcji);
        QFETCH(int, wymiarow);
        // Values as the panel shows them ("##0.00"), formulas reaching D50,
        // descriptions, lines; a byte-order mark as files from other
        // editors have.
        QByteArray t = "\xEF\xBB\xBF[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Wałek.jpg\r\nSTRONA=1\r\nNAZWA=Korpus\r\n";
        for (int nr = 1; nr <= sekcji; ++nr) {
            t += QStringLiteral("\r\n[%1]\r\nX=%2\r\nY=%3\r\nNOMINAL=%4,25\r\nTOL_MINUS=0,05\r\nTOL_PLUS=0,10\r\n"
                                "OPIS=Ø%1 otwór\r\n")
                     .arg(nr)
                     .arg(LiczbaDoIni(0.05 + 0.09 * ((nr - 1) % 10)))
                     .arg(LiczbaDoIni(0.05 + 0.08 * ((nr - 1) / 10)))
                     .arg(nr)
                     .toUtf8();
            if (nr % 7 == 0)
                t += QStringLiteral("OBLICZANY=1\r\nCALC=D%1+D50/2\r\n").arg(nr - 1).toUtf8();
        }
        t += "\r\n[LINIE]\r\nLiczba=1\r\n1=0.100000;0.200000;0.300000;0.200000;2\r\n";
        Projekt = ZrobProjekt(*S, QStringLiteral("Wałek"), {});
        Pisz(Projekt, t);
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QCOMPARE(Dokument().pozycja_max, wymiarow);
        Edycja(true);
        for (int nr = 1; nr <= wymiarow; ++nr) {
            F->WybierzWymiar(nr);
            QCOMPARE(F->Label2->text(), QStringLiteral("D%1").arg(nr));
            QCoreApplication::processEvents(); // the focus goes to the nominal box
        }
        F->WybierzWymiar(1); // commits the last one
        QCOMPARE(CzytajBajty(Projekt), t);

        // One real edit of the last dimension changes its key alone.
        F->WybierzWymiar(wymiarow);
        Wpisz(F->Edit1, QStringLiteral("7,5"));
        F->WybierzWymiar(1);
        QByteArray po = t;
        const QByteArray stary = (QStringLiteral("[%1]\r\nX=").arg(wymiarow)).toUtf8();
        const int sekcja = int(po.indexOf(stary));
        QVERIFY(sekcja > 0);
        const int nom = int(po.indexOf("NOMINAL=", sekcja));
        po.replace(nom, po.indexOf("\r\n", nom) - nom, "NOMINAL=7,5");
        QCOMPARE(CzytajBajty(Projekt), po);
        QCOMPARE(Klucz(wymiarow, QStringLiteral("NOMINAL")), QStringLiteral("7,5"));
    }

    // The new dimension's values are written "0,00" whatever the regional
    // separator; the limits preview shows numbers the regional way.
    void dodawanieWInnymJezyku()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Otworz({W()});
        Edycja(true);
        F->Button1Click();
        QCoreApplication::processEvents();
        const QString tolPlus = Klucz(2, QStringLiteral("TOL_PLUS")), tolMinus = Klucz(2, QStringLiteral("TOL_MINUS")),
                      nominal = Klucz(2, QStringLiteral("NOMINAL")), nom1 = F->Edit1->text(),
                      granice = F->FLabelGranice->text();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        QCOMPARE(tolPlus, QStringLiteral("0,00"));
        QCOMPARE(tolMinus, QStringLiteral("0,00"));
        QCOMPARE(nominal, QStringLiteral("0,00"));
        QCOMPARE(nom1, QStringLiteral("0,00"));
        QCOMPARE(granice, QStringLiteral("granice\n0.00 … 0.00"));
    }

    void dodawaniePodBiezacym()
    {
        Otworz({W(), W(), W(), W(QStringLiteral("D4+D5")), W(QStringLiteral("D3*2"))});
        Edycja(true);
        TDokument &d = Dokument();
        F->WybierzWymiar(3);
        const double x3 = d.PozX[3], y3 = d.PozY[3];
        F->Button1Click();
        QCoreApplication::processEvents();
        QCOMPARE(d.pozycja_max, 6);
        QCOMPARE(d.pozycja_pomiaru, 4);
        QCOMPARE(F->Label2->text(), QStringLiteral("D4"));
        QCOMPARE(d.PozX[4], x3);
        QCOMPARE(d.PozY[4], y3 + 0.04);
        QCOMPARE(F->Edit1->text(), QStringLiteral("0,00"));
        QCOMPARE(F->FLabelGranice->text(), QStringLiteral("granice\n0,00 … 0,00"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit1));
        QCOMPARE(Klucz(5, QStringLiteral("CALC")), QStringLiteral("D5+D6"));
        QCOMPARE(Klucz(6, QStringLiteral("CALC")), QStringLiteral("D3*2"));
        // The last one current: appended at the top-left corner.
        F->WybierzWymiar(6);
        F->Button1Click();
        QCOMPARE(d.pozycja_pomiaru, 7);
        QCOMPARE(d.PozX[7], 0.05);
        QCOMPARE(d.PozY[7], 0.05);
        QCOMPARE(Klucz(7, QStringLiteral("X")), QStringLiteral("0.050000"));
    }

    void usuwanieOdmowaNicNieZmienia()
    {
        Otworz({W(), W(), W(), W(QStringLiteral("D2+D3"))});
        Edycja(true);
        F->WybierzWymiar(2);
        F->ZatwierdzEdycje(); // the box shows "10,00": leaving it rewrites "10" so
        const QByteArray przed = CzytajBajty(Projekt);
        {
            TDialogiTestowe dialogi;
            dialogi.OdpowiedzTakNie(false, QStringLiteral("Wymiar D2 jest używany we wzorach: D4."));
            F->Button7Click();
        }
        QCOMPARE(CzytajBajty(Projekt), przed);
        QCOMPARE(Dokument().pozycja_max, 4);
        // Deleting the last selects the new last; the only one leaves none.
        F->WybierzWymiar(4);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTakNie(true, QStringLiteral("Usunąć wymiar D4?"));
        F->Button7Click();
        QCOMPARE(Dokument().pozycja_pomiaru, 3);
        QCOMPARE(F->Label2->text(), QStringLiteral("D3"));
    }

    void usuniecieJedynegoNieZostawiaBiezacego()
    {
        Otworz({W()});
        Edycja(true);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTakNie(true, QStringLiteral("Usunąć wymiar D1?"));
        F->Button7Click();
        QCOMPARE(Dokument().pozycja_max, 0);
        QCOMPARE(Dokument().pozycja_pomiaru, 0);
        QVERIFY(!F->edit_pomiar[1]);
        QVERIFY(!WymiarIstnieje(TPlikIni(Projekt), 1));
    }

    void zatwierdzaniePol_data()
    {
        QTest::addColumn<QString>("pole");   // Edit1, Edit2, Edit3
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<QString>("wpisane"); // typed as keys; "=" prefix: pasted as is
        QTest::addColumn<QString>("zapisane");
        QTest::addColumn<QString>("komunikat"); // a fragment of the warning, or none
        const QString zla = QStringLiteral("Niepoprawna wartość");
        QTest::newRow("zmieniony nominał") << "Edit1" << "NOMINAL" << "12.5" << "12,5" << "";
        QTest::newRow("ta sama liczba inaczej zapisana") << "Edit1" << "NOMINAL" << "10,00" << "10,00" << "";
        QTest::newRow("bez zmiany") << "Edit3" << "TOL_PLUS" << "=0,1" << "0,1" << "";
        // A letter after the number starts a fit code (see nominalZKodemPasowania).
        QTest::newRow("litery i minus odrzuca filtr nominału") << "Edit1" << "NOMINAL" << "a-12" << "12" << "";
        QTest::newRow("litery odrzuca filtr tolerancji") << "Edit2" << "TOL_MINUS" << "a0,b2" << "0,2" << "";
        QTest::newRow("drugi separator odrzuca filtr") << "Edit2" << "TOL_MINUS" << "0,1.5" << "0,15" << "";
        // Tolerances take a sign: the field may lie off the nominal.
        QTest::newRow("ujemna górna") << "Edit3" << "TOL_PLUS" << "-0,05" << "-0,05" << "";
        QTest::newRow("ujemna dolna") << "Edit2" << "TOL_MINUS" << "-0,1" << "-0,1" << "";
        QTest::newRow("minus tylko na początku") << "Edit3" << "TOL_PLUS" << "0,-05" << "0,05" << "";
        // 10 - 0,2 above 10 + 0,1: refused, the stored value stays.
        QTest::newRow("dolna nad górną") << "Edit2" << "TOL_MINUS" << "-0,2" << "0.1"
                                         << QStringLiteral("leżałaby powyżej górnej");
        QTest::newRow("górna pod dolną") << "Edit3" << "TOL_PLUS" << "=-0,15" << "0.1"
                                         << QStringLiteral("leżałaby powyżej górnej");
        QTest::newRow("wklejone litery") << "Edit1" << "NOMINAL" << "=abc" << "10" << zla;
        QTest::newRow("wklejone dwa separatory") << "Edit3" << "TOL_PLUS" << "=1,2,3" << "0.1" << zla;
        QTest::newRow("wklejony sam minus") << "Edit2" << "TOL_MINUS" << "=-" << "0.1" << zla;
        QTest::newRow("puste to zero") << "Edit1" << "NOMINAL" << "=" << "0,00" << "";
    }
    void zatwierdzaniePol()
    {
        QFETCH(QString, pole);
        QFETCH(QString, klucz);
        QFETCH(QString, wpisane);
        QFETCH(QString, zapisane);
        QFETCH(QString, komunikat);
        Otworz({W(), W()});
        Edycja(true);
        F->WybierzWymiar(2);
        QLineEdit *e = pole == QLatin1String("Edit1") ? F->Edit1 : pole == QLatin1String("Edit2") ? F->Edit2 : F->Edit3;
        const QString przed = Klucz(2, klucz);
        TDialogiTestowe dialogi;
        if (!komunikat.isEmpty())
            dialogi.OczekujKomunikatu(komunikat);
        if (wpisane.startsWith(QLatin1Char('='))) {
            e->setFocus();
            e->setText(wpisane.mid(1));
        } else {
            Wpisz(e, wpisane);
        }
        // Enter commits by moving on; Enter in the upper tolerance reaches "Dodaj".
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Klucz(2, klucz), komunikat.isEmpty() ? zapisane : przed);
        if (!komunikat.isEmpty())
            QCOMPARE(e->text(), FormatFloat(QStringLiteral("##0.00"), TekstIniNaLiczbe(przed, 0)));
        QVERIFY(QApplication::focusWidget() != e);
    }

    // A drawing's "Ø20 g6" typed as it stands: the file gets both signed
    // deviations and the code, the operator's judgement and the result file
    // follow the field below the nominal.
    void pasowanieOdRysunkuDoWyniku()
    {
        Otworz({W(), W()});
        Edycja(true);
        TDialogiTestowe dialogi;
        auto *kod = F->findChild<QLineEdit *>(QStringLiteral("EditPasowanie"));
        QVERIFY(kod && kod->isVisible());
        for (int nr : {1, 2}) {
            F->WybierzWymiar(nr);
            Wpisz(F->Edit1, QStringLiteral("20"));
            QTest::keyClick(F->Edit1, Qt::Key_Return);
            kod->setFocus();
            QTest::keyClicks(kod, QStringLiteral("g6"));
            QTest::keyClick(kod, Qt::Key_Return);
            QCOMPARE(Klucz(nr, "TOL_MINUS"), QStringLiteral("0,02"));
            QCOMPARE(Klucz(nr, "TOL_PLUS"), QStringLiteral("-0,007"));
            QCOMPARE(Klucz(nr, "PASOWANIE"), QStringLiteral("g6"));
            QCOMPARE(F->Edit2->text(), QStringLiteral("0,02"));
            QCOMPARE(F->Edit3->text(), QStringLiteral("-0,007"));
            QVERIFY2(F->FLabelGranice->text().contains(QStringLiteral("19,98 … 19,993")),
                     qPrintable(F->FLabelGranice->text()));
            QVERIFY(F->FLabelGranice->text().contains(QStringLiteral("mikrometr")));
        }
        ZapiszZrzut(F.get(), QStringLiteral("pasowanie_g6.png"));

        // A new nominal takes the stored code along; an unknown code changes nothing.
        Wpisz(F->Edit1, QStringLiteral("50"));
        QTest::keyClick(F->Edit1, Qt::Key_Return);
        QCOMPARE(Klucz(2, "TOL_MINUS"), QStringLiteral("0,025"));
        QCOMPARE(Klucz(2, "TOL_PLUS"), QStringLiteral("-0,009"));
        dialogi.OczekujKomunikatu(QStringLiteral("Nieznany kod pasowania „x6”"));
        kod->setFocus();
        kod->selectAll();
        QTest::keyClicks(kod, QStringLiteral("x6"));
        QTest::keyClick(kod, Qt::Key_Return);
        QCOMPARE(Klucz(2, "PASOWANIE"), QStringLiteral("g6"));
        QCOMPARE(kod->text(), QStringLiteral("g6"));
        Wpisz(F->Edit1, QStringLiteral("20"));
        QTest::keyClick(F->Edit1, Qt::Key_Return);
        QCOMPARE(Klucz(2, "TOL_PLUS"), QStringLiteral("-0,007"));

        Edycja(false);
        F->WybierzWymiar(1);
        TDokument &d = Dokument();
        d.pozycja_pomiaru = 1;
        F->edit_pomiar[1]->setFocus();
        TOknoZProjektem::Wpisz(QStringLiteral("19,99\n20\n"));
        QCOMPARE(d.FWyniki.size(), 2);
        QVERIFY(d.FWyniki[0].OK);
        QVERIFY(!d.FWyniki[1].OK);
        QCOMPARE(d.FWyniki[1].Poza, 0.007);
        const TPlikIni ini(Projekt);
        const QString plik = TekstPlikuPomiaru(d, &ini);
        QVERIFY2(plik.contains(QStringLiteral("\r\n1;pomiar;20,00;0,02;-0,007;19,99;-0,01;OK;")), qPrintable(plik));
        QVERIFY2(plik.contains(QStringLiteral("\r\n2;pomiar;20,00;0,02;-0,007;20,00;0,00;NOK;;0,007\r\n")),
                 qPrintable(plik));
    }

    // A title-block "ISO 2768-m": a dimension without tolerances takes the
    // class's deviation for its nominal, typed ones keep theirs.
    void tolerancjeOgolneKlasy()
    {
        TWymiarTestowy bez = W(QString(), 20);
        bez.TolMinus = bez.TolPlus = 0;
        TWymiarTestowy maly = W(QString(), 0.4);
        maly.TolMinus = maly.TolPlus = 0;
        Otworz({bez, W(), maly});
        Edycja(true);
        F->WybierzWymiar(1);
        auto *klasa = F->findChild<QComboBox *>(QStringLiteral("ComboTolerancjeOgolne"));
        QVERIFY(klasa && klasa->isVisible());
        QCOMPARE(klasa->currentText(), QStringLiteral("brak"));
        klasa->setCurrentIndex(klasa->findData(QStringLiteral("m")));
        emit klasa->activated(klasa->currentIndex());
        QCOMPARE(TPlikIni(Projekt).CzytajTekst(QStringLiteral("MAIN"), QStringLiteral("TOLERANCJE_OGOLNE")),
                 QStringLiteral("m"));
        QVERIFY2(F->FLabelGranice->text().contains(QStringLiteral("ISO 2768-m: ±0,2")),
                 qPrintable(F->FLabelGranice->text()));
        // The limits shown are the class's, as the reading is judged.
        QVERIFY2(F->FLabelGranice->text().startsWith(QStringLiteral("granice\n19,80 … 20,20\n")),
                 qPrintable(F->FLabelGranice->text()));
        ZapiszZrzut(F->PanelEdycji, QStringLiteral("tolerancje_ogolne.png"));
        F->WybierzWymiar(3);
        QVERIFY2(F->FLabelGranice->text().contains(QStringLiteral("brak odchyłki")),
                 qPrintable(F->FLabelGranice->text()));
        // Only D1 takes its field from the class: its chip carries the mark
        // and says so; D2 is typed, D3 too small for the class.
        const QImage chipy = F->FChipy->grab().toImage();
        auto rog = [&](int nr) {
            const QRect r = F->ProstokatChipa(nr);
            return chipy.pixelColor(r.right() - 4, r.top() + 4);
        };
        QCOMPARE(rog(1), QColor(0xE0, 0x8A, 0x00));
        QCOMPARE(rog(2), QColor(Qt::white));
        QCOMPARE(rog(3), QColor(0x00, 0x78, 0xD7)); // the current chip, unmarked
        auto podpowiedz = [&](int nr) {
            const QPoint p = F->ProstokatChipa(nr).center();
            QHelpEvent e(QEvent::ToolTip, p, F->FChipy->mapToGlobal(p));
            QApplication::sendEvent(F->FChipy, &e);
            return QToolTip::text();
        };
        QCOMPARE(podpowiedz(1), QStringLiteral("D1: tolerancja z tolerancji ogólnych ISO 2768-m (-0,20 / +0,20 mm)"));
        QVERIFY2(podpowiedz(3).startsWith(QStringLiteral("D3: ")) && podpowiedz(3).contains(QStringLiteral("0,5")),
                 qPrintable(podpowiedz(3)));

        Edycja(false);
        TDokument &d = Dokument();
        F->WybierzWymiar(1);
        d.pozycja_pomiaru = 1;
        F->edit_pomiar[1]->setFocus();
        TOknoZProjektem::Wpisz(QStringLiteral("20,2\n10,15\n0,4\n"));
        QCOMPARE(d.FWyniki.size(), 3);
        QVERIFY(d.FWyniki[0].OK);
        QCOMPARE(d.FWyniki[0].TolMinus, 0.2);
        QCOMPARE(d.FWyniki[0].TolPlus, 0.2);
        QVERIFY(!d.FWyniki[1].OK); // typed ±0,1 wins over the class
        QCOMPARE(d.FWyniki[2].TolPlus, 0.0);

        // Back to none: the key goes, the dimension has no tolerance again.
        Edycja(true);
        klasa->setCurrentIndex(0);
        emit klasa->activated(0);
        QVERIFY(!TPlikIni(Projekt).KluczIstnieje(QStringLiteral("MAIN"), QStringLiteral("TOLERANCJE_OGOLNE")));
    }

    // A nominal as the drawing writes it, typed key by key into the focused
    // box or pasted, then Tab: the number is the nominal, the code fills the
    // fit box; a diameter sign is dropped. Never another number.
    void nominalZKodemPasowania_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<bool>("wklejony");
        QTest::addColumn<QString>("kod");      // stored PASOWANIE
        QTest::addColumn<QString>("tolMinus"); // stored
        QTest::addColumn<QString>("tolPlus");
        QTest::addColumn<QString>("komunikat"); // a fragment of the warning, or none
        for (bool wklejony : {false, true}) {
            const char *j = wklejony ? "wklejony" : "wpisany";
            QTest::addRow("%s 20 H7", j) << "20 H7" << wklejony << "H7" << "0,00" << "0,021" << "";
            QTest::addRow("%s Ø20 g6", j) << "Ø20 g6" << wklejony << "g6" << "0,02" << "-0,007" << "";
            QTest::addRow("%s ⌀20", j) << "⌀20" << wklejony << "" << "0.1" << "0.1" << "";
            QTest::addRow("%s 20 h9", j) << "20 h9" << wklejony << "h9" << "0,052" << "0,00" << "";
            QTest::addRow("%s 20h7 bez spacji", j) << "20h7" << wklejony << "h7" << "0,021" << "0,00" << "";
            QTest::addRow("%s nieznany kod", j)
                << "20 s6" << wklejony << "" << "0.1" << "0.1" << "Nieznany kod pasowania „s6”";
        }
    }
    void nominalZKodemPasowania()
    {
        QFETCH(QString, tekst);
        QFETCH(bool, wklejony);
        QFETCH(QString, kod);
        QFETCH(QString, tolMinus);
        QFETCH(QString, tolPlus);
        QFETCH(QString, komunikat);
        Otworz({W(), W()});
        Edycja(true);
        TDialogiTestowe dialogi;
        if (!komunikat.isEmpty())
            dialogi.OczekujKomunikatu(komunikat);
        auto *pole = F->findChild<QLineEdit *>(QStringLiteral("EditPasowanie"));
        F->Edit1->setFocus();
        F->Edit1->selectAll();
        if (wklejony) {
            F->Edit1->insert(tekst);
        } else {
            for (QChar c : tekst) {
                const Qt::Key k = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k, QString(c), Qt::NoModifier);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(Klucz(1, "NOMINAL"), QStringLiteral("20"));
        QCOMPARE(Klucz(1, "PASOWANIE"), kod);
        QCOMPARE(Klucz(1, "TOL_MINUS"), tolMinus);
        QCOMPARE(Klucz(1, "TOL_PLUS"), tolPlus);
        QCOMPARE(F->Edit1->text(), QStringLiteral("20"));
        QCOMPARE(pole->text(), kod);
        QCOMPARE(TekstIniNaLiczbe(F->Edit2->text(), -1), TekstIniNaLiczbe(tolMinus, -2));
        QCOMPARE(TekstIniNaLiczbe(F->Edit3->text(), -1), TekstIniNaLiczbe(tolPlus, -2));
        QCOMPARE(Klucz(1, "OPIS"), QString());
        if (tekst == QStringLiteral("Ø20 g6") && !wklejony)
            ZapiszZrzut(F->PanelEdycji, QStringLiteral("nominal_z_kodem.png"));
    }

    // "+  Dodaj wymiar" right after typing a fit code (the fit box focused):
    // the new dimension starts with an empty fit box and no message, and a
    // code typed for it is its own.
    void nowyWymiarBezPasowaniaPoprzedniego()
    {
        Otworz({W()});
        Edycja(true);
        TDialogiTestowe dialogi;
        auto *pole = F->findChild<QLineEdit *>(QStringLiteral("EditPasowanie"));
        Wpisz(F->Edit1, QStringLiteral("20"));
        pole->setFocus();
        QTest::keyClicks(pole, QStringLiteral("H7"));
        for (int nr : {2, 3}) {
            QTest::mouseClick(F->FPrzDodaj, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(Klucz(1, "PASOWANIE"), QStringLiteral("H7")); // committed by the click
            QCOMPARE(Dokument().pozycja_pomiaru, nr);
            QCOMPARE(pole->text(), QString());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit1));
            QVERIFY(!TPlikIni(Projekt).KluczIstnieje(QString::number(nr), QStringLiteral("PASOWANIE")));
            QVERIFY(dialogi.Zadane.isEmpty());
        }
        Wpisz(F->Edit1, QStringLiteral("20"));
        pole->setFocus();
        QTest::keyClicks(pole, QStringLiteral("g6"));
        QTest::keyClick(pole, Qt::Key_Tab);
        QCOMPARE(Klucz(3, "PASOWANIE"), QStringLiteral("g6"));
        QCOMPARE(Klucz(1, "PASOWANIE"), QStringLiteral("H7"));
        QVERIFY(dialogi.Zadane.isEmpty());
    }

    // "Usuń" asks first, unless the dimension was added in this edit session
    // and nothing was typed into it; the numbers follow insertions.
    void usuwaniePytaOPotwierdzenie()
    {
        Otworz({W(), W(), W()});
        Edycja(true);
        TDokument &d = Dokument();
        auto dodajPo = [&](int nr) {
            F->WybierzWymiar(nr);
            F->Button1Click();
            QCoreApplication::processEvents();
            QCOMPARE(d.pozycja_pomiaru, nr + 1);
        };
        // Deletes Nr; a question is expected when `odpowiedz` is set.
        auto usun = [&](int nr, std::optional<bool> odpowiedz) {
            const int ile = d.pozycja_max;
            F->WybierzWymiar(nr);
            F->ZatwierdzEdycje(); // the box shows "10,00": leaving it rewrites "10" so
            const QByteArray przed = CzytajBajty(Projekt);
            TDialogiTestowe dialogi;
            if (odpowiedz)
                dialogi.OdpowiedzTakNie(*odpowiedz, QStringLiteral("Usunąć wymiar D%1?").arg(nr));
            F->Button7Click();
            QCOMPARE(dialogi.Zadane.size(), odpowiedz ? 1 : 0);
            QCOMPARE(d.pozycja_max, odpowiedz == false ? ile : ile - 1);
            if (odpowiedz == false)
                QCOMPARE(CzytajBajty(Projekt), przed);
        };
        usun(2, false);
        // A new D2, empty: gone at once; the old D2, now D3, still asks.
        dodajPo(1);
        usun(3, false);
        usun(2, std::nullopt);
        // A new one with a nominal typed asks.
        dodajPo(3);
        Wpisz(F->Edit1, QStringLiteral("5"));
        usun(4, true);
        // In a new session the dimensions added before are old ones.
        dodajPo(3);
        Edycja(false);
        Edycja(true);
        usun(4, true);
    }

    // Typing a tolerance by hand leaves the fit code behind.
    void recznaTolerancjaKasujePasowanie()
    {
        Otworz({W(), W()});
        Edycja(true);
        F->WybierzWymiar(1);
        auto *kod = F->findChild<QLineEdit *>(QStringLiteral("EditPasowanie"));
        kod->setFocus();
        QTest::keyClicks(kod, QStringLiteral("H7"));
        QTest::keyClick(kod, Qt::Key_Return);
        QCOMPARE(Klucz(1, "TOL_PLUS"), QStringLiteral("0,015"));
        QCOMPARE(Klucz(1, "TOL_MINUS"), QStringLiteral("0,00"));
        // Leaving the box unchanged keeps the code.
        F->Edit3->setFocus();
        QTest::keyClick(F->Edit3, Qt::Key_Return);
        QCOMPARE(Klucz(1, "PASOWANIE"), QStringLiteral("H7"));
        Wpisz(F->Edit3, QStringLiteral("0,02"));
        QTest::keyClick(F->Edit3, Qt::Key_Return);
        QCOMPARE(Klucz(1, "TOL_PLUS"), QStringLiteral("0,02"));
        QVERIFY(!TPlikIni(Projekt).KluczIstnieje(QStringLiteral("1"), QStringLiteral("PASOWANIE")));
        QCOMPARE(kod->text(), QString());
    }

    void enterITabPrzechodzaPoPanelu()
    {
        Otworz({W(), W()});
        Edycja(true);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit1));
        QTest::keyClick(F->Edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit2));
        QTest::keyClick(F->Edit2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit3));
        QTest::keyClick(F->Edit3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->findChild<QLineEdit *>("EditPasowanie")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->FPrzDodaj));
        // Enter walks the same way: the upper tolerance, the fit code, "Dodaj".
        F->Edit3->setFocus();
        QTest::keyClick(F->Edit3, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->findChild<QLineEdit *>("EditPasowanie")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->FPrzDodaj));
        // Computed kind: the formula box moves on with Enter too.
        F->FPrzelacznik->Przelacz();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit4));
        QTest::keyClick(F->Edit4, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->FPrzDodaj));
    }

    void zmianaRodzaju()
    {
        Otworz({W(), W(QString(), 12.5)});
        Edycja(true);
        TDokument &d = Dokument();
        F->WybierzWymiar(2);
        Wpisz(F->Edit3, QStringLiteral("0,2")); // still in the box when switching
        d.Zmierzony[2] = true;
        F->FPrzelacznik->Przelacz();
        QVERIFY(d.Obliczany[2]);
        QVERIFY(!d.Zmierzony[2]);
        QCOMPARE(F->EditNomW->text(), QStringLiteral("12,50"));
        QCOMPARE(F->EditTolMinusW->text(), QStringLiteral("0,10"));
        QCOMPARE(F->EditTolPlusW->text(), QStringLiteral("0,2"));
        QCOMPARE(F->Edit1->text(), QString());
        QVERIFY(!F->Edit1->isEnabled() && !F->Edit1->isVisible());
        QVERIFY(F->EditNomW->isEnabled() && F->EditNomW->isVisible() && F->Edit4->isEnabled());
        QCOMPARE(Klucz(2, QStringLiteral("OBLICZANY")), QStringLiteral("1"));
        QCOMPARE(Klucz(2, QStringLiteral("TOL_PLUS")), QStringLiteral("0,2"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit4));
        QCOMPARE(F->FLabelWzor->text(), QStringLiteral("wpisz wzór, np. D1/2+D2"));
        Wpisz(F->Edit4, QStringLiteral("D2+1"));
        QCOMPARE(F->FLabelWzor->text(), QStringLiteral("wzór nie może używać własnego wymiaru D2"));
        QVERIFY(F->edit_pomiar[2]->isReadOnly());

        F->FPrzelacznik->Przelacz();
        QVERIFY(!d.Obliczany[2]);
        QCOMPARE(F->Edit1->text(), QStringLiteral("12,50"));
        QCOMPARE(F->Edit3->text(), QStringLiteral("0,2"));
        QCOMPARE(Klucz(2, QStringLiteral("OBLICZANY")), QStringLiteral("0"));
        QCOMPARE(Klucz(2, QStringLiteral("CALC")), QStringLiteral("D2+1")); // committed on leaving the box
        QCOMPARE(F->FLabelWzor->text(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->Edit1));
        QVERIFY(!F->edit_pomiar[2]->isReadOnly());
    }

    void granicePodgladu()
    {
        Otworz({W()});
        Edycja(true);
        Wpisz(F->Edit1, QStringLiteral("10"));
        Wpisz(F->Edit2, QStringLiteral("0,1"));
        Wpisz(F->Edit3, QStringLiteral("0,2"));
        QCOMPARE(F->FLabelGranice->text(), QStringLiteral("granice\n9,90 … 10,20"));
        F->Edit3->setText(QStringLiteral("x"));
        QCOMPARE(F->FLabelGranice->text(), QStringLiteral("granice\n—"));
        F->Edit3->setText(QStringLiteral("0,2"));
    }

    void chipyWybierajaIZnakFi()
    {
        Otworz({W(), W(QStringLiteral("D1")), W()});
        Edycja(true);
        const QRect r = F->ProstokatChipa(3);
        QTest::mouseClick(F->FChipy, Qt::LeftButton, {}, r.center());
        QCOMPARE(Dokument().pozycja_pomiaru, 3);
        QCOMPARE(F->Label2->text(), QStringLiteral("D3"));
        F->WstawFiClick();
        QCOMPARE(F->EditOpis->text(), QStringLiteral("Ø"));
        F->WybierzWymiar(1); // leaving the description commits it
        QCOMPARE(Klucz(3, QStringLiteral("OPIS")), QStringLiteral("Ø"));
        // With W = 400 the chips take 372 px: 8 a row.
        QCOMPARE(F->IleWierszyChipow(372), 1);
        Dokument().pozycja_max = 15;
        QCOMPARE(F->IleWierszyChipow(372), 2);
        Dokument().pozycja_max = 3;
    }

    void narzedziaPrzelaczajaSie()
    {
        Otworz({W()});
        Edycja(true);
        F->NarzLiniaClick();
        QVERIFY(F->PanelRysunek->NarzedzieLinii);
        QVERIFY(F->FNarzLinia->Wcisniety() && !F->FNarzWskaz->Wcisniety());
        F->NarzWskazClick();
        QVERIFY(!F->PanelRysunek->NarzedzieLinii);
        F->NarzLiniaClick();
        Edycja(false); // leaving switches the line tool off
        QVERIFY(!F->PanelRysunek->NarzedzieLinii);
        QVERIFY(F->FNarzWskaz->Wcisniety());
    }

    void zapisanyPomiarNieNadpisanyPoZmianieNumerow()
    {
        Otworz({W(), W()});
        Suwmiarka(QStringLiteral("10"));
        Suwmiarka(QStringLiteral("10"));
        TDokument &d = Dokument();
        QVERIFY(!d.FPlikPomiaru.isEmpty());
        const QString plik = d.FPlikPomiaru;
        const QByteArray wynik = CzytajBajty(plik);
        Edycja(true);
        F->WybierzWymiar(1);
        F->Button1Click(); // D2 becomes D3
        QCoreApplication::processEvents();
        QVERIFY(d.FPlikPomiaru.isEmpty());
        // A reading typed into a field while editing cannot reach the old file.
        for (int n = 1; n <= 3; ++n) {
            F->edit_pomiar[n]->setFocus();
            Suwmiarka(QStringLiteral("11"));
        }
        Edycja(false);
        QCOMPARE(CzytajBajty(plik), wynik);
    }

    void listaWynikowRysowana()
    {
        PomijaniePomiarow = true;
        Otworz({W(), W(), W(QStringLiteral("D1+D2"), 20)});
        Suwmiarka(QStringLiteral("10,05"));
        Suwmiarka(QStringLiteral("0,01"));
        const TDokument &d = Dokument();
        QCOMPARE(d.FWyniki.size(), 3);
        QCOMPARE(F->ListBox1->count(), 3);
        QCOMPARE(F->ListBox1->visualItemRect(F->ListBox1->item(0)).height(), 30);
        F->edit_pomiar[1]->setFocus();
        QCoreApplication::processEvents();
        ZapiszZrzut(F.get(), QStringLiteral("lista_wynikow.png"));
        const QImage obraz = F->ListBox1->viewport()->grab().toImage();
        // The current dimension's row is tinted, the others are not.
        const QRect r0 = F->ListBox1->visualItemRect(F->ListBox1->item(0));
        const QRect r1 = F->ListBox1->visualItemRect(F->ListBox1->item(1));
        QCOMPARE(obraz.pixelColor(r0.left() + 3, r0.center().y()), QColor(0xE8, 0xF2, 0xFC));
        QCOMPARE(obraz.pixelColor(r1.left() + 3, r1.center().y()), QColor(0xFA, 0xFA, 0xFA));
        // A skipped row has no badge: its badge column stays background.
        const int ocena = std::max(r1.width() - 52, 470);
        const int srodekOceny = (r1.left() + ocena + r1.right() - 2) / 2;
        QCOMPARE(obraz.pixelColor(srodekOceny, r1.center().y()), QColor(0xFA, 0xFA, 0xFA));
        QVERIFY(obraz.pixelColor(srodekOceny, r0.center().y()) != QColor(0xFA, 0xFA, 0xFA));
        PomijaniePomiarow = false;
    }

    void nowyDetalOdZeraDoPomiaru()
    {
        // A new part set up in the window alone, then measured.
        QImage img(600, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        const QString rysunek = S->Program() + QStringLiteral("rys.jpg");
        QVERIFY(img.save(rysunek, "JPG"));
        {
            TDialogiTestowe dialogi;
            dialogi.OdpowiedzTekstem(QStringLiteral("Tuleja"));
            F->NowyDetal(rysunek);
        }
        F->PanelRysunek->PrzeskalujTeraz();
        TDokument &d = Dokument();
        Projekt = d.FPlikIni;
        QVERIFY(!Projekt.isEmpty());
        Edycja(true);
        const TWidok &v = F->PanelRysunek->Widok;
        const QStringList wartosci[] = {{"10", "0,1", "0,1"}, {"5", "0,05", "0,05"}, {"15", "0,2", "0,2"}};
        for (int n = 1; n <= 3; ++n) {
            F->Button1Click();
            QCoreApplication::processEvents();
            QCOMPARE(d.pozycja_pomiaru, n);
            if (n == 3) {
                F->FPrzelacznik->Przelacz();
                Wpisz(F->Edit4, QStringLiteral("D1+D2"));
            }
            const bool wzor = n == 3;
            Wpisz(wzor ? F->EditNomW : F->Edit1, wartosci[n - 1][0]);
            Wpisz(wzor ? F->EditTolMinusW : F->Edit2, wartosci[n - 1][1]);
            Wpisz(wzor ? F->EditTolPlusW : F->Edit3, wartosci[n - 1][2]);
            F->UstawPoleWPunkcie(v.FRysX + v.FRysW * n / 4, v.FRysY + v.FRysH / 2);
        }
        F->ZakonczEdycjeClick();
        QCoreApplication::processEvents();
        QCOMPARE(Klucz(3, QStringLiteral("CALC")), QStringLiteral("D1+D2"));
        QCOMPARE(Klucz(3, QStringLiteral("TOL_PLUS")), QStringLiteral("0,2"));
        QVERIFY(std::abs(TekstIniNaLiczbe(Klucz(2, QStringLiteral("X")), 0) - 0.5) < 0.01);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(F->edit_pomiar[1]));
        Suwmiarka(QStringLiteral("10,05"));
        Suwmiarka(QStringLiteral("5"));
        QCOMPARE(F->edit_pomiar[3]->text(), QStringLiteral("15,05"));
        QCOMPARE(d.FWyniki.size(), 3);
        QVERIFY(d.FWyniki[2].OK);
        QVERIFY(QFileInfo::exists(d.FPlikPomiaru));
    }

    void niskiPanelPrzesuwaDodaj()
    {
        Otworz(QList<TWymiarTestowy>(15, W()));
        Edycja(true);
        const int wzorPrzy3 = F->FYWzor;
        F->PanelPrawy->resize(F->PanelPrawy->width(), 600);
        const int H = F->PanelEdycji->height();
        QVERIFY(H - 72 < F->FYWzor + 186);
        QCOMPARE(F->FPrzDodaj->y(), H - 52);
        QCOMPARE(F->FYDodaj, H - 52);
        QCOMPARE(F->FYWzor, wzorPrzy3);
        // 15 chips in a 372 px area take two rows: the block below moves by 34.
        F->PanelPrawy->resize(400 + 26, 900);
        QCOMPARE(F->FChipy->width(), 372);
        QCOMPARE(F->FChipyWiersze, 2);
        QCOMPARE(F->Label2->y(), F->FYWymiar + 2 * 34 + 34);
    }

    // A part of fifty dimensions in the smallest window and on a full HD
    // screen: in edit mode no control of the panel runs into another or out
    // of the panel and the current chip is in view; while measuring, the
    // results list ends above the buttons and shows the current row. The
    // grabs are written for a look when MERVO_ZRZUTY names a folder.
    void ukladPiecdziesieciuWymiarow_data()
    {
        QTest::addColumn<QSize>("okno");
        QTest::addColumn<bool>("edycja");
        for (const QSize &r : {QSize(1100, 700), QSize(1920, 1080)})
            for (bool e : {false, true})
                QTest::addRow("%dx%d %s", r.width(), r.height(), e ? "edycja" : "pomiar") << r << e;
    }
    void ukladPiecdziesieciuWymiarow()
    {
        QFETCH(QSize, okno);
        QFETCH(bool, edycja);
        QList<TWymiarTestowy> w;
        for (int nr = 1; nr <= 50; ++nr)
            w << (nr % 10 == 0 ? W(QStringLiteral("D%1-D%2").arg(nr - 1).arg(nr - 9), 8)
                               : W(QString(), 10 + nr, QStringLiteral("Ø%1 otwór").arg(nr)));
        F->showNormal();
        F->setMinimumSize(0, 0); // as on a screen no larger than the window
        F->resize(okno);
        Otworz(w);
        QCoreApplication::processEvents();
        QCOMPARE(F->size(), okno);
        const QString nazwa = QStringLiteral("piecdziesiat_%1x%2_%3.png")
                                  .arg(okno.width())
                                  .arg(okno.height())
                                  .arg(edycja ? QStringLiteral("edycja") : QStringLiteral("pomiar"));
        if (!edycja) {
            for (int nr = 1; nr <= 38; ++nr)
                if (nr % 10 != 0)
                    TOknoZProjektem::Wpisz(QStringLiteral("%1\n").arg(10 + nr));
            QCOMPARE(Fokus(), 39);
            QVERIFY(F->ListBox1->geometry().bottom() < F->PanelEdycji->y());
            const int i = Dokument().FWierszListy[38];
            QVERIFY(F->ListBox1->viewport()->rect().contains(F->ListBox1->visualItemRect(F->ListBox1->item(i))));
            ZapiszZrzut(F.get(), nazwa);
            return;
        }
        // The current chip is in the chip area's view: the one the operator
        // was at when editing starts, then one far up, then one far down.
        auto chipWidoczny = [this](int nr) {
            QCOMPARE(Dokument().pozycja_pomiaru, nr);
            QWidget *widok = F->FChipy->parentWidget();
            const QRect chip = F->ProstokatChipa(nr).translated(F->FChipy->pos());
            QVERIFY2(widok->rect().contains(chip),
                     qPrintable(QStringLiteral("D%1 %2,%3").arg(nr).arg(chip.x()).arg(chip.y())));
        };
        F->edit_pomiar[45]->setFocus();
        Edycja(true);
        chipWidoczny(45);
        F->WybierzWymiar(3);
        chipWidoczny(3);
        F->WybierzWymiar(47);
        QCoreApplication::processEvents();
        chipWidoczny(47);
        QWidget *panel = F->PanelEdycji;
        QList<QWidget *> widoczne;
        for (QWidget *k : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (k->isVisible())
                widoczne << k;
        for (QWidget *a : widoczne) {
            QVERIFY2(panel->rect().contains(a->geometry()), qPrintable(a->objectName() + a->metaObject()->className()));
            for (QWidget *b : widoczne)
                QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                         qPrintable(QStringLiteral("%1 „%2” / %3 „%4”")
                                        .arg(a->metaObject()->className(), a->property("text").toString(),
                                             b->metaObject()->className(), b->property("text").toString())));
        }
        // The painted line section only where it clears "+  Dodaj wymiar".
        QVERIFY(F->FYLinie + 58 <= F->FYDodaj || F->FPrzDodaj->y() == panel->height() - 52);
        ZapiszZrzut(F.get(), nazwa);
    }

    // Fields at the sheet's edges, whole and zoomed in: nothing of them
    // shows on the desk around the drawing card; "+  Dodaj wymiar" puts the
    // new field on the card, clear of the floating tool bar.
    void polaPozaKartaINowePole_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("cały arkusz") << 1.0;
        QTest::newRow("powiększony") << 3.0;
    }
    void polaPozaKartaINowePole()
    {
        QFETCH(double, zoom);
        F->showNormal();
        F->setMinimumSize(0, 0);
        F->resize(1920, 700); // the sheet fills the card's height
        Otworz({W(), W(), W(), W()});
        {
            TPlikIni ini(Projekt);
            const double xy[][2] = {{0.0, 0.5}, {1.0, 0.5}, {0.5, 1.0}, {0.5, 0.5}};
            for (int n = 1; n <= 4; ++n) {
                ini.PiszTekst(QString::number(n), QStringLiteral("X"), LiczbaDoIni(xy[n - 1][0]));
                ini.PiszTekst(QString::number(n), QStringLiteral("Y"), LiczbaDoIni(xy[n - 1][1]));
            }
            ini.Zapisz();
        }
        F->OtworzProjekt(Projekt, QString());
        TPanelRysunku *p = F->PanelRysunek;
        p->PrzeskalujTeraz();
        Edycja(true);
        p->ZmienZoom(zoom, p->width() / 2, p->height() / 2);
        QVERIFY(ZaczekajNaOstry(*p));
        QCoreApplication::processEvents();
        const TProstokat k = p->Widok.ObszarKarty();
        const QRect karta(k.Left, k.Top, k.Width(), k.Height());
        auto poKarcie = [&](int n) {
            return F->edit_pomiar[n]->geometry().united(F->label_pomiar[n]->geometry());
        };
        QVERIFY2(!karta.contains(poKarcie(1)) || !karta.contains(poKarcie(3)), "a field reaches beyond the card");
        const QImage zPolami = p->grab().toImage();
        for (int n = 1; n <= 4; ++n) {
            F->edit_pomiar[n]->hide();
            F->label_pomiar[n]->hide();
        }
        const QImage bezPol = p->grab().toImage();
        for (int n = 1; n <= 4; ++n) {
            F->edit_pomiar[n]->show();
            F->label_pomiar[n]->show();
        }
        int rozne = 0;
        for (int y = 0; y < zPolami.height(); ++y)
            for (int x = 0; x < zPolami.width(); ++x)
                if (!karta.contains(x, y) && zPolami.pixel(x, y) != bezPol.pixel(x, y))
                    ++rozne;
        QCOMPARE(rozne, 0);

        TDialogiTestowe dialogi;
        F->WybierzWymiar(4);
        F->Button1Click();
        QCoreApplication::processEvents();
        QCOMPARE(Dokument().pozycja_pomiaru, 5);
        const QRect nowe = poKarcie(5);
        QVERIFY2(karta.contains(nowe), qPrintable(QStringLiteral("%1,%2").arg(nowe.x()).arg(nowe.y())));
        QVERIFY(!nowe.intersects(F->FNarzedzia->geometry()));
        QCOMPARE(TekstIniNaLiczbe(Klucz(5, QStringLiteral("Y")), -1), Dokument().PozY[5]);
        ZapiszZrzut(p, QStringLiteral("nowe_pole_%1.png").arg(zoom));
    }

    void zrzutTrybuEdycji()
    {
        Otworz({W(), W(QStringLiteral("D1/2"), 5, QStringLiteral("Ø8 otwór")), W()});
        Edycja(true);
        F->WybierzWymiar(2);
        QCOMPARE(F->Label2->geometry(), QRect(14, F->FYWymiar + 34 + 34, 76, 40));
        QCOMPARE(F->FPrzZakoncz->geometry().bottom(), F->PanelEdycji->height() - 52 + 37);
        ZapiszZrzut(F.get(), QStringLiteral("tryb_edycji.png"));
    }
};

QObject *NowyTestTrybuEdycji()
{
    return new TestTrybuEdycji;
}

#include "tst_TrybEdycji.moc"
