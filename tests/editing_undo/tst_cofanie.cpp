// The edit undo through the real main window: dimension edits (as the edit
// panel's store and the marker handlers make them) and line gestures on
// the drawing panel, undone in the order they were made, give back the
// project file they started from.
#include "common/CzekanieWidoku.h"
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/OpisLinii.h"
#include "common/Zrzuty.h"
#include "measuring/PolePomiarowe.h"
#include "view_panel/Fixtury.h"
#include "app/Unit1.h"
#include "project/Dokument.h"
#include "project/Parametry.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"
#include "view/Znacznik.h"

#include <QLabel>
#include <QLineEdit>

#include <QtTest>
#include <memory>

namespace {
// Sections by name, each as its "key=value" entries in order.
QMap<QString, QStringList> Sekcje(const QString &plik)
{
    // QMap orders the sections by name, so a comparison of two results ignores the order of
    // sections in the file. The order of keys inside a section still counts, because the entries
    // stay in a list.
    const TPlikIni ini(plik);
    QMap<QString, QStringList> s;
    for (const QString &n : ini.Sekcje()) {
        QStringList w;
        for (const QString &k : ini.Klucze(n))
            w << k + QLatin1Char('=') + ini.CzytajTekst(n, k);
        s.insert(n, w);
    }
    return s;
}
// The same, ignoring the order of keys inside a section.
QMap<QString, QStringList> SekcjeBezKolejnosci(const QString &plik)
{
    // Needed where undo may put keys back in another position: sorting both sides leaves only the
    // set of keys and their values to compare.
    QMap<QString, QStringList> s = Sekcje(plik);
    for (QStringList &w : s)
        w.sort();
    return s;
}
} // namespace

// Each test opens a small project with Otworz, makes edits through Wykonaj or raw mouse events,
// then undoes them and compares the project file, the document tables and the window. The window
// F, the project path Projekt and the test folder S come from the base and are set up again for
// each test in init. Lines and dimensions have separate histories, FHistoria and
// FHistoriaWymiarow, so much of the checking is about the order of undo across the two. Dimensions
// count from 1, lines from 0.
class TestCofania : public QObject, TOknoZProjektem {
    Q_OBJECT

    // A project of three dimensions (D2 computed) with extra text appended.
    void Otworz(const QByteArray &dodatek = QByteArray(), const QByteArray &zamiast = QByteArray())
    {
        // A non-empty zamiast replaces the whole file and wins over dodatek, which is only added
        // after the generated text. Either way the file is written before OtworzProjekt reads it,
        // and under the same path that Projekt holds.
        TWymiarTestowy a, b, c;
        b.Wzor = QStringLiteral("D1/2");
        c.Opis = QStringLiteral("otwór");
        Projekt = ZrobProjekt(*S, QStringLiteral("Tarcza"), {a, b, c});
        if (!zamiast.isEmpty())
            S->Plik(QStringLiteral("Parts/Tarcza/Tarcza.mervo"), zamiast);
        else if (!dodatek.isEmpty())
            S->Plik(QStringLiteral("Parts/Tarcza/Tarcza.mervo"),
                    TekstProjektu(QStringLiteral("Tarcza"), {a, b, c}).toUtf8() + dodatek);
        F->OtworzProjekt(Projekt, QString());
        // Punkt converts through the panel's Widok, so the scaling is done here, before a test
        // works out its first mouse position.
        F->PanelRysunek->PrzeskalujTeraz();
        // A failed QVERIFY leaves only this helper, not the test that called it; edit mode then
        // stays off while the calling test runs on.
        QVERIFY(F->edit_pomiar[1]);
        Dokument().edycja = true;
    }
    QPoint Punkt(double x, double y) const
    {
        // Takes fractions of the sheet, 0 to 1, and gives whole panel pixels, so tests do not
        // depend on the size of the window. Converting back can differ from the fraction by the
        // rounding.
        const TWidok &v = F->PanelRysunek->Widok;
        return QPoint(v.PunktX(x), v.PunktY(y));
    }
    void Mysz(QEvent::Type typ, QPoint p, Qt::MouseButton przycisk, Qt::KeyboardModifiers klawisze = {})
    {
        QWidget *w = F->PanelRysunek;
        // A move reports the left button as held, even when a test only hovers, and the przycisk
        // argument is ignored for it. A release reports no button held, as Qt does once the last
        // one is up.
        const Qt::MouseButtons trzymane =
            typ == QEvent::MouseButtonRelease ? Qt::NoButton : (typ == QEvent::MouseMove ? Qt::LeftButton : przycisk);
        QMouseEvent e(typ, QPointF(p), QPointF(w->mapToGlobal(p)), typ == QEvent::MouseMove ? Qt::NoButton : przycisk,
                      trzymane, klawisze);
        // sendEvent delivers at once, so the panel's handler has finished when Mysz returns and
        // its effects can be checked on the next line.
        QCoreApplication::sendEvent(w, &e);
    }
    // A drag with the line tool from (x1, y1) to (x2, y2), sheet fractions.
    void Rysuj(double x1, double y1, double x2, double y2, Qt::KeyboardModifiers klawisze = {})
    {
        // The tool is on only for the length of the gesture, so that later hovering and
        // right-clicks meet the panel with the tool off.
        F->PanelRysunek->NarzedzieLinii = true;
        const QPoint a = Punkt(x1, y1), b = Punkt(x2, y2);
        // The five moves go in equal parts and the last lands exactly on b, the point of the
        // release. The modifiers go with the moves and the release, not with the press.
        Mysz(QEvent::MouseButtonPress, a, Qt::LeftButton);
        for (int i = 1; i <= 5; ++i)
            Mysz(QEvent::MouseMove, a + (b - a) * i / 5, Qt::NoButton, klawisze);
        Mysz(QEvent::MouseButtonRelease, b, Qt::LeftButton, klawisze);
        F->PanelRysunek->NarzedzieLinii = false;
    }
    QPoint SrodekLinii(int i) const
    {
        const TLinia &l = F->FLinie[i];
        return Punkt((l.X1 + l.X2) / 2, (l.Y1 + l.Y2) / 2);
    }
    void KliknijLinie(int i)
    {
        // A press and release on the same point is no drag, so with the tool on it cycles the
        // arrows of the line under it instead of drawing a new one.
        F->PanelRysunek->NarzedzieLinii = true;
        const QPoint p = SrodekLinii(i);
        Mysz(QEvent::MouseButtonPress, p, Qt::LeftButton);
        Mysz(QEvent::MouseButtonRelease, p, Qt::LeftButton);
        F->PanelRysunek->NarzedzieLinii = false;
    }
    void UsunLinieMysza(int i)
    {
        const QPoint p = SrodekLinii(i);
        // The same right-click works without the line tool, which is why NarzedzieLinii is left
        // alone here.
        Mysz(QEvent::MouseButtonPress, p, Qt::RightButton);
        Mysz(QEvent::MouseButtonRelease, p, Qt::RightButton);
    }
    // What the edit panel does when a box is left: the store with its undo step.
    void Zapisz(int nr, const QString &klucz, const QString &wartosc)
    {
        TDokument &d = Dokument();
        // ZapiszParametr is given no dimension number, so the dimension must be made the current
        // one first.
        d.pozycja_pomiaru = nr;
        // The callback records the undo step. It is expected to run only when the value really
        // changes, and before the new one is stored: rownaWartoscBezKroku checks the first, and
        // every undo back to the old value relies on the second.
        ZapiszParametr(d, klucz, wartosc, [&] {
            TPlikIni ini(d.FPlikIni);
            F->ZapamietajWymiar(ini, nr);
        });
    }
    void Przeciagnij(int nr, QPoint o)
    {
        TZnacznik *z = F->label_pomiar[nr];
        // The local point stays at the marker's centre and only the global position is shifted by
        // o, so the marker has to work out the drag from global coordinates.
        const QPoint s = z->rect().center();
        QTest::mousePress(z, Qt::LeftButton, {}, s);
        QMouseEvent ruch(QEvent::MouseMove, QPointF(s), QPointF(z->mapToGlobal(s) + o), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(z, &ruch);
        QMouseEvent puszczenie(QEvent::MouseButtonRelease, QPointF(s), QPointF(z->mapToGlobal(s) + o), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(z, &puszczenie);
    }
    void Wykonaj(const QString &krok)
    {
        // A step is "name number text". "nominal 1 12,5" gives co "nominal", n 1 and t "12,5";
        // text with spaces is joined again. A trailing space, as in "wzor 2 ", leaves an empty t
        // and so clears the value. A missing number counts as 0.
        const QStringList a = krok.split(QLatin1Char(' '));
        const QString co = a[0];
        const int n = a.size() > 1 ? a[1].toInt() : 0;
        const QString t = a.size() > 2 ? a.mid(2).join(QLatin1Char(' ')) : QString();
        if (co == "klik") {
            Dokument().pozycja_pomiaru = n;
            // Each "klik" uses the same point, so a second "klik 1" puts D1 where it already is.
            // The data row with two of them still expects a step for each.
            const QPoint p = Punkt(0.7, 0.6);
            F->UstawPoleWPunkcie(p.x(), p.y());
        } else if (co == "ciagnij") {
            Przeciagnij(n, QPoint(30, 15));
        } else if (co == "nominal") {
            Zapisz(n, "NOMINAL", t);
        } else if (co == "tolm") {
            Zapisz(n, "TOL_MINUS", t);
        } else if (co == "tolp") {
            Zapisz(n, "TOL_PLUS", t);
        } else if (co == "wzor") {
            Zapisz(n, "CALC", t);
        } else if (co == "rodzaj") {
            Zapisz(n, "OBLICZANY", t);
        } else if (co == "opis") {
            Zapisz(n, "OPIS", t);
        } else if (co == "linia") {
            // Each n moves the line down by a tenth of the sheet: n 0 runs from (0.2, 0.3) to
            // (0.6, 0.35), n 3 from (0.2, 0.6) to (0.6, 0.65). The lines do not touch, so a click
            // on the middle of one cannot hit another.
            Rysuj(0.2, 0.3 + 0.1 * n, 0.6, 0.35 + 0.1 * n);
        } else if (co == "strzalki") {
            KliknijLinie(n);
        } else if (co == "usun") {
            UsunLinieMysza(n);
        } else {
            // QFAIL marks the test as failed but returns only from this helper; the steps after it
            // still run.
            QFAIL(qPrintable("nieznany krok " + krok));
        }
    }

    // A key as the keyboard gives it to the window.
    void Klawisz(Qt::Key k, Qt::KeyboardModifiers m)
    {
        // Sent to the window handle and not to a widget, so the key takes the way of a real one
        // and can set off the window's shortcuts.
        QTest::keyClick(F->windowHandle(), k, m);
    }

    // The margins allow for slight blending at the edge of a line, but a pixel half mixed with
    // white, about (255, 128, 128), does not pass.
    static bool Czerwony(const QColor &k) { return k.red() > 220 && k.green() < 60 && k.blue() < 60; }

private slots:
    // The tests type and expect decimal commas, such as "10,00" in Edit1, so the locale must not
    // depend on the machine and is set before the first window is made.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void init()
    {
        QVERIFY(ZrobOkno());
    }
    void cleanup()
    {
        // The document is reached through a function and not through the window, so its edit flag
        // is put back by hand. cleanup also runs after a failed test.
        Dokument().edycja = false;
        ZamknijOkno();
    }

    void cofniecieWszystkiego_data()
    {
        QTest::addColumn<QByteArray>("dodatek"); // appended to the project file
        QTest::addColumn<QStringList>("kroki");
        QTest::addColumn<int>("liczbaKrokow");   // undo steps recorded
        QTest::addColumn<bool>("dokladnie");     // byte for byte
        const QByteArray linie = "\r\n[LINIE]\r\nLiczba=2\r\n1=0.100000;0.100000;0.900000;0.100000;0\r\n"
                                 "2=0.500000;0.200000;0.500000;0.900000;2\r\n";
        QTest::newRow("położenie kliknięciem") << QByteArray() << QStringList{"klik 1", "klik 1", "klik 3"} << 3 << true;
        QTest::newRow("przeciągnięcie znacznika") << QByteArray() << QStringList{"ciagnij 2", "ciagnij 2"} << 2 << true;
        // Four edits but three steps: "12,50" is the same number as the "12,5" already stored. The
        // text "abc" is no number, yet it is a change and counts.
        QTest::newRow("wartości") << QByteArray()
                                  << QStringList{"nominal 1 12,5", "tolm 1 0,05", "tolp 1 abc", "nominal 1 12,50"} << 3
                                  << true;
        QTest::newRow("rodzaj, wzór, opis")
            << QByteArray() << QStringList{"rodzaj 1 1", "wzor 1 D3*2", "rodzaj 2 0", "wzor 2 ", "opis 3 Ø8", "opis 1 a"}
            << 6 << true;
        // After "usun 0" the line drawn by "linia 1" moves to index 0, so the next "strzalki 0"
        // acts on that one.
        QTest::newRow("linie") << QByteArray()
                               << QStringList{"linia 0", "linia 1", "strzalki 0", "strzalki 0", "strzalki 1", "usun 0",
                                              "strzalki 0", "linia 2"}
                               << 8 << true;
        QTest::newRow("przeplatane")
            << QByteArray()
            << QStringList{"klik 1", "linia 0", "nominal 2 7", "strzalki 0", "ciagnij 1", "wzor 3 D1+D2", "usun 0",
                           "linia 2", "rodzaj 3 1", "opis 2 x", "strzalki 0"}
            << 11 << true;
        QTest::newRow("istniejące linie") << linie
                                          << QStringList{"strzalki 1", "usun 0", "linia 3", "nominal 3 1", "usun 0"}
                                          << 5 << true;
    }
    void cofniecieWszystkiego()
    {
        QFETCH(QByteArray, dodatek);
        QFETCH(QStringList, kroki);
        QFETCH(int, liczbaKrokow);
        QFETCH(bool, dokladnie);
        Otworz(dodatek);
        const QByteArray przed = CzytajBajty(Projekt);
        const auto sekcje = Sekcje(Projekt);
        const QString liniePrzed = Opis(F->FLinie);
        for (const QString &k : kroki)
            Wykonaj(k);
        // The steps are split between the line history and the dimension history, so only their
        // sum can match the number of edits.
        QCOMPARE(F->FHistoria.size() + F->FHistoriaWymiarow.size(), liczbaKrokow);
        // Without this, edits that never reached the file would make the undo comparison below
        // pass for nothing.
        QVERIFY(Sekcje(Projekt) != sekcje);
        const auto sekcjePo = Sekcje(Projekt);
        const QString liniePo = Opis(F->FLinie);
        // Undone with Ctrl+Z and done again with Ctrl+Y and Ctrl+Shift+Z in
        // turn; one more redo finds nothing and undoes nothing.
        for (int i = 0; i < liczbaKrokow; ++i)
            Klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Sekcje(Projekt), sekcje);
        QCOMPARE(Opis(F->FLinie), liniePrzed);
        for (int i = 0; i < liczbaKrokow; ++i) {
            if (i % 2)
                Klawisz(Qt::Key_Y, Qt::ControlModifier);
            else
                Klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(Sekcje(Projekt), sekcjePo);
        QCOMPARE(Opis(F->FLinie), liniePo);
        Klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Sekcje(Projekt), sekcjePo);
        // Redone steps must be back in the undo histories, and the extra redo must not have added
        // one.
        QCOMPARE(F->FHistoria.size() + F->FHistoriaWymiarow.size(), liczbaKrokow);
        // The second pass calls the undo directly and works on steps that came back through redo,
        // so it shows that these still hold the right old values.
        for (int i = 0; i < liczbaKrokow; ++i)
            F->CofnijEdycje();
        QVERIFY(F->FHistoria.isEmpty() && F->FHistoriaWymiarow.isEmpty());
        QCOMPARE(Sekcje(Projekt), sekcje);
        // Equal sections do not prove an equal layout, so here the bytes are compared as well. The
        // row that starts with a LINIE section is compared only by its parsed contents.
        if (dokladnie && !dodatek.contains("LINIE"))
            QCOMPARE(CzytajBajty(Projekt), przed);
        QCOMPARE(Opis(F->FLinie), liniePrzed);
        // The tables follow the file.
        const TPlikIni ini(Projekt);
        for (int nr = 1; nr <= 3; ++nr) {
            // For a dimension without an X key the table is expected to hold -1, the same default
            // as is read here.
            QCOMPARE(Dokument().PozX[nr], ini.CzytajLiczbe(QString::number(nr), "X", -1));
            QCOMPARE(Dokument().Obliczany[nr], JestObliczany(ini, nr));
        }
        Q_UNUSED(dokladnie);
    }

    // Keys of older files: a move writes X and Y and drops L and T; undo
    // gives the section its old keys back (at the end of the section).
    void stareKluczePolozenia()
    {
        // The position is given only by L and T, with no X or Y, so the click has old keys to drop
        // and the undo has to bring them back.
        const QByteArray plik = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Tarcza.jpg\r\n\r\n[1]\r\nL=120\r\nT=40\r\nNOMINAL=5\r\n";
        Otworz(QByteArray(), plik);
        const auto przed = SekcjeBezKolejnosci(Projekt);
        Wykonaj("klik 1");
        // Makes sure the move really dropped L; otherwise the comparison after the undo would
        // prove little.
        QVERIFY(!TPlikIni(Projekt).KluczIstnieje("1", "L"));
        F->CofnijEdycje();
        QCOMPARE(SekcjeBezKolejnosci(Projekt), przed);
    }

    void kolejnoscCofania()
    {
        Otworz();
        TDokument &d = Dokument();
        const double x2 = d.PozX[2];
        // Three edits of different kinds, so the undo must go line, nominal, position, changing
        // from one history to the other by the order of the edits.
        Wykonaj("klik 2");
        Wykonaj("nominal 3 99");
        Wykonaj("linia 0");
        QCOMPARE(F->FLinie.size(), 1);
        F->CofnijEdycje();
        QCOMPARE(F->FLinie.size(), 0);
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("3", "NOMINAL"), QStringLiteral("99"));
        F->CofnijEdycje();
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("3", "NOMINAL"), QStringLiteral("10"));
        // Undoing a dimension step also shows that dimension in the panel. The file keeps the text
        // "10", while the box shows it formatted as "10,00".
        QCOMPARE(d.pozycja_pomiaru, 3);
        QCOMPARE(F->Label2->text(), QStringLiteral("D3"));
        QCOMPARE(F->Edit1->text(), QStringLiteral("10,00"));
        // The click on D2 is older and must still be in force; only the next undo takes it back
        // and makes D2 current in place of D3.
        QVERIFY(d.PozX[2] != x2);
        F->CofnijEdycje();
        QCOMPARE(d.PozX[2], x2);
        QCOMPARE(d.pozycja_pomiaru, 2);
        // The box on the drawing has to move back too: its centre is compared with the pixel of
        // the old X.
        QCOMPARE(F->edit_pomiar[2]->x() + F->edit_pomiar[2]->width() / 2, Punkt(x2, 0).x());
    }

    void rownaWartoscBezKroku()
    {
        Otworz();
        // "10,0" and "0.10" are the stored numbers written another way, one with a comma and one
        // with a dot, so neither is a change.
        Wykonaj("nominal 1 10,0");
        Wykonaj("tolp 1 0.10");
        QVERIFY(F->FHistoriaWymiarow.isEmpty());
        Wykonaj("nominal 1 abc");
        QCOMPARE(F->FHistoriaWymiarow.size(), 1);
        // Outside edit mode nothing is recorded.
        Dokument().edycja = false;
        TPlikIni ini(Projekt);
        F->ZapamietajWymiar(ini, 1);
        QCOMPARE(F->FHistoriaWymiarow.size(), 1);
        Dokument().edycja = true;
        // Numbers outside 1 to MAX_WYMIAROW must be ignored; 0 and MAX_WYMIAROW + 1 are the
        // nearest ones on each side.
        F->ZapamietajWymiar(ini, MAX_WYMIAROW + 1);
        F->ZapamietajWymiar(ini, 0);
        QCOMPARE(F->FHistoriaWymiarow.size(), 1);
    }

    // Adding or deleting a dimension ends the dimension history; the lines keep theirs.
    void dodanieKonczyHistorieWymiarow()
    {
        Otworz();
        Wykonaj("linia 0");
        Wykonaj("nominal 1 3");
        F->WyczyscHistorieWymiarow();
        // The nominal was edited last, but its step is gone, so the undo goes to the line and D1
        // keeps the 3.
        F->CofnijEdycje();
        QVERIFY(F->FLinie.isEmpty());
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("3"));
        const auto sekcje = Sekcje(Projekt);
        F->CofnijEdycje(); // nothing left: a beep, no change
        QCOMPARE(Sekcje(Projekt), sekcje);
    }

    // A new edit after an undo ends what could be redone; Ctrl+Shift+Z
    // with nothing undone changes nothing.
    void ponowienieKonczyNowaZmiana()
    {
        Otworz();
        Wykonaj("nominal 1 3");
        Wykonaj("linia 0");
        const auto sekcje = Sekcje(Projekt);
        Klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Sekcje(Projekt), sekcje);
        QCOMPARE(F->FLinie.size(), 1);
        Klawisz(Qt::Key_Z, Qt::ControlModifier);
        Klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("10"));
        QVERIFY(F->FLinie.isEmpty());
        // A dimension edit must end the redo of the undone line as well as that of the undone
        // nominal, though the two are kept in separate histories. Ctrl+Y below then has nothing to
        // bring back.
        Wykonaj("nominal 2 7");
        Klawisz(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("10"));
        QVERIFY(F->FLinie.isEmpty());
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("2", "NOMINAL"), QStringLiteral("7"));
        // The new edit undoes and redoes on its own.
        Klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("2", "NOMINAL"), QStringLiteral("10"));
        Klawisz(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("2", "NOMINAL"), QStringLiteral("7"));
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("10"));
    }

    void krokDlaNieistniejacegoWymiaru()
    {
        Otworz();
        Wykonaj("nominal 3 4");
        Dokument().pozycja_max = 2; // as if D3 were deleted without ending the history
        // The step for D3 must be dropped without writing to the file, so the 4 stays there.
        F->CofnijEdycje();
        QVERIFY(F->FHistoriaWymiarow.isEmpty());
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("3", "NOMINAL"), QStringLiteral("4"));
        Dokument().pozycja_max = 3;
    }

    void stoKrokowWymiaru()
    {
        Otworz();
        // Each step holds the value before its edit: the first holds the original 10, the second
        // 1, the last 100. With 101 edits and room for 100 the first is dropped, so a hundred
        // undos end at 1 and not at 10.
        for (int i = 1; i <= 101; ++i)
            Wykonaj(QStringLiteral("nominal 1 %1").arg(i));
        QCOMPARE(F->FHistoriaWymiarow.size(), 100);
        for (int i = 0; i < 100; ++i)
            F->CofnijEdycje();
        // The step before the first change is gone: the oldest left holds 1.
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("1"));
        QVERIFY(F->FHistoriaWymiarow.isEmpty());
    }

    void cofniecieWTrakcieRysowania()
    {
        Otworz();
        Wykonaj("linia 0");
        F->PanelRysunek->NarzedzieLinii = true;
        Mysz(QEvent::MouseButtonPress, Punkt(0.3, 0.7), Qt::LeftButton);
        Mysz(QEvent::MouseMove, Punkt(0.5, 0.8), Qt::NoButton);
        QVERIFY(F->FRysujeLinie);
        // With a line half drawn, undo only drops that gesture. The finished line and its step
        // stay for the next undo.
        F->CofnijEdycje();
        QVERIFY(!F->FRysujeLinie);
        QCOMPARE(F->FLinie.size(), 1);
        QCOMPARE(F->FHistoria.size(), 1);
        Mysz(QEvent::MouseButtonRelease, Punkt(0.5, 0.8), Qt::LeftButton); // no line from the dropped gesture
        QCOMPARE(F->FLinie.size(), 1);
        F->CofnijEdycje();
        QVERIFY(F->FLinie.isEmpty());
    }

    // Undo right after typing, the box still focused: the typed value is
    // committed first (as leaving the box does) and is the step taken back.
    void cofnieciePoWpisaniu()
    {
        Otworz();
        TDokument &d = Dokument();
        d.pozycja_pomiaru = 1;
        F->PokazKontrolkiEdycji(true);
        // Stands in for the panel's store on leaving the box. With the window as context, the
        // connection ends with it.
        connect(F->Edit1, &QLineEdit::editingFinished, F.get(), [this] { Zapisz(1, "NOMINAL", F->Edit1->text()); });
        // Drawn before the typing, so the line is the older step. If the typed value were not
        // stored before the undo, the line would be taken back instead.
        Wykonaj("linia 0");
        F->Edit1->setFocus();
        // Focus may arrive only after events are processed, so the test waits for it before it
        // types.
        QTRY_VERIFY(F->Edit1->hasFocus());
        F->Edit1->selectAll();
        QTest::keyClicks(F->Edit1, "12,7");
        F->CofnijEdycje();
        QCOMPARE(TPlikIni(Projekt).CzytajTekst("1", "NOMINAL"), QStringLiteral("10"));
        QCOMPARE(F->Edit1->text(), QStringLiteral("10,00"));
        QCOMPARE(F->FLinie.size(), 1); // the line stays for the next undo
        QVERIFY(F->Edit1->hasFocus());
        F->CofnijEdycje();
        QVERIFY(F->FLinie.isEmpty());
    }

    // Switching the tool off drops the line being drawn.
    void narzedzieWylaczonePodczasRysowania()
    {
        Otworz();
        F->PanelRysunek->NarzedzieLinii = true;
        // Setting the flag alone does not go through this handler, so it is called by hand after
        // each change; the cursor and the unfinished line are checked after it.
        F->ToggleLiniaChange();
        QCOMPARE(F->PanelRysunek->cursor().shape(), Qt::CrossCursor);
        Mysz(QEvent::MouseButtonPress, Punkt(0.3, 0.3), Qt::LeftButton);
        Mysz(QEvent::MouseMove, Punkt(0.6, 0.3), Qt::NoButton);
        QVERIFY(F->FRysujeLinie);
        F->PanelRysunek->NarzedzieLinii = false;
        F->ToggleLiniaChange();
        QVERIFY(!F->FRysujeLinie);
        QCOMPARE(F->PanelRysunek->cursor().shape(), Qt::ArrowCursor);
        Mysz(QEvent::MouseButtonRelease, Punkt(0.6, 0.3), Qt::LeftButton);
        QVERIFY(F->FLinie.isEmpty());
        QVERIFY(F->FHistoria.isEmpty());
    }

    void gestyLinii()
    {
        Otworz();
        const TWidok &v = F->PanelRysunek->Widok;
        // Shift: 30 right and 10 down gives a horizontal line.
        F->PanelRysunek->NarzedzieLinii = true;
        const QPoint a = Punkt(0.3, 0.3);
        Mysz(QEvent::MouseButtonPress, a, Qt::LeftButton);
        Mysz(QEvent::MouseMove, a + QPoint(30, 10), Qt::NoButton, Qt::ShiftModifier);
        Mysz(QEvent::MouseButtonRelease, a + QPoint(30, 10), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(F->FLinie.size(), 1);
        // The height of the free end is taken from the start, while its X still follows the mouse
        // by the full 30 pixels.
        QCOMPARE(v.PunktY(F->FLinie[0].Y2), a.y());
        QCOMPARE(v.PunktX(F->FLinie[0].X2), a.x() + 30);
        // A 4-pixel drag makes no line; on a line it cycles its arrows.
        const QPoint s = SrodekLinii(0);
        Mysz(QEvent::MouseButtonPress, s, Qt::LeftButton);
        Mysz(QEvent::MouseMove, s + QPoint(4, 0), Qt::NoButton);
        Mysz(QEvent::MouseButtonRelease, s + QPoint(4, 0), Qt::LeftButton);
        QCOMPARE(F->FLinie.size(), 1);
        QCOMPARE(F->FLinie[0].Strzalki, 1);
        // The free end stays on the sheet.
        Mysz(QEvent::MouseButtonPress, Punkt(0.9, 0.9), Qt::LeftButton);
        // The mouse goes far past the corner, and the end must stop at exactly 1.0 both ways.
        Mysz(QEvent::MouseMove, Punkt(0.9, 0.9) + QPoint(5000, 5000), Qt::NoButton);
        Mysz(QEvent::MouseButtonRelease, Punkt(0.9, 0.9) + QPoint(5000, 5000), Qt::LeftButton);
        QCOMPARE(F->FLinie.size(), 2);
        QCOMPARE(F->FLinie[1].X2, 1.0);
        QCOMPARE(F->FLinie[1].Y2, 1.0);
        // A press outside the sheet starts nothing.
        Mysz(QEvent::MouseButtonPress, QPoint(v.FRysX - 5, v.FRysY + 20), Qt::LeftButton);
        QVERIFY(!F->FRysujeLinie);
        Mysz(QEvent::MouseButtonRelease, QPoint(v.FRysX - 5, v.FRysY + 20), Qt::LeftButton);
        F->PanelRysunek->NarzedzieLinii = false;
        // Hover marks the line under the mouse; leaving clears it.
        Mysz(QEvent::MouseMove, SrodekLinii(0) + QPoint(0, 5), Qt::NoButton);
        QCOMPARE(F->FPodswietlona, 0);
        QCOMPARE(F->PanelRysunek->cursor().shape(), Qt::PointingHandCursor);
        QEvent wyjscie(QEvent::Leave);
        QCoreApplication::sendEvent(F->PanelRysunek, &wyjscie);
        QCOMPARE(F->FPodswietlona, -1);
        // Leaving edit mode leaves no line marked.
        Mysz(QEvent::MouseMove, SrodekLinii(0), Qt::NoButton);
        QCOMPARE(F->FPodswietlona, 0);
        F->UstawTrybEdycji(false);
        QCOMPARE(F->FPodswietlona, -1);
        Dokument().edycja = true;
        // Right-click beside any line, or outside edit mode, deletes nothing.
        Mysz(QEvent::MouseButtonPress, Punkt(0.05, 0.95), Qt::RightButton);
        // The click before this was in edit mode but on an empty spot; the next one is right on a
        // line but outside edit mode. Both lines must survive both.
        Dokument().edycja = false;
        UsunLinieMysza(0);
        QCOMPARE(F->FLinie.size(), 2);
        Mysz(QEvent::MouseMove, SrodekLinii(0), Qt::NoButton);
        QCOMPARE(F->FPodswietlona, -1);
        // The lines come back with the project.
        const QString przed = Opis(F->FLinie);
        // Opening again reads the lines from the file, which shows that each gesture was stored
        // there, and starts with an empty history.
        F->OtworzProjekt(Projekt, QString());
        QCOMPARE(Opis(F->FLinie), przed);
        QVERIFY(F->FHistoria.isEmpty());
    }

    // Whatever a damaged "LINIE" holds, what is valid loads and draws.
    void uszkodzoneLinie_data()
    {
        QTest::addColumn<QByteArray>("sekcja");
        QTest::addColumn<int>("liczba");
        // The count may promise more than there is: keys 1 and 3 load, the missing ones are passed
        // over.
        QTest::newRow("liczba za duża") << QByteArray("Liczba=99\r\n1=0.1;0.1;0.5;0.5;0\r\n3=0.2;0.2;0.6;0.2;1\r\n") << 2;
        QTest::newRow("liczba ujemna") << QByteArray("Liczba=-4\r\n1=0.1;0.1;0.5;0.5;0\r\n") << 0;
        QTest::newRow("liczba nie liczba") << QByteArray("Liczba=dużo\r\n1=0.1;0.1;0.5;0.5;0\r\n") << 0;
        // Values out of range, infinite or not numbers do not drop a line; both load, with
        // coordinates brought into 0 to 1 and arrows into 0 to 2.
        QTest::newRow("liczby poza zakresem")
            << QByteArray("Liczba=2\r\n1=7;-3;1e308;nan;99\r\n2=inf;-inf;0,5;0,5;-7\r\n") << 2;
        // Only key 2 exists, and with a single field; it still counts as one line, its missing
        // fields filled in.
        QTest::newRow("brak kluczy i pól") << QByteArray("Liczba=3\r\n2=0.3\r\n") << 1;
        QTest::newRow("śmieci") << QByteArray("Liczba=2\r\n1=;;;;\r\n2=\xff\xfe;\x80\r\nX=1\r\n") << 2;
        // Without "Liczba" no line is read, even if a valid key 1 is there.
        QTest::newRow("bez liczby") << QByteArray("1=0.1;0.1;0.5;0.5;0\r\n") << 0;
    }
    void uszkodzoneLinie()
    {
        QFETCH(QByteArray, sekcja);
        QFETCH(int, liczba);
        Otworz("\r\n[LINIE]\r\n" + sekcja);
        QCOMPARE(F->FLinie.size(), liczba);
        for (const TLinia &l : F->FLinie) {
            for (double c : {l.X1, l.Y1, l.X2, l.Y2})
                QVERIFY(c >= 0 && c <= 1);
            QVERIFY(l.Strzalki >= 0 && l.Strzalki <= 2);
        }
        // Composes the frame with the repaired lines, so that bad values that got through would
        // show up in drawing too.
        F->PanelRysunek->OdswiezObraz();
        Wykonaj("linia 0");
        // Read from the file again, not from FLinie: adding a line must store the valid ones with
        // it, and undo must leave just those.
        QCOMPARE(WczytajLinie(TPlikIni(Projekt)).size(), liczba + 1);
        F->CofnijEdycje();
        QCOMPARE(WczytajLinie(TPlikIni(Projekt)).size(), liczba);
    }

    // Drawing, hovering and cycling recompose the frame from the images the
    // view holds: the drawing is never rendered again.
    void rysowanieBezRenderowania()
    {
        const QString folder = S->Folder(QStringLiteral("Parts/Plan"));
        fixtury::PdfTrzyStrony(folder + QStringLiteral("Plan.pdf"));
        Projekt = S->Plik(QStringLiteral("Parts/Plan/Plan.mervo"),
                          "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Plan.pdf\r\nSTRONA=1\r\n\r\n[1]\r\nX=0.5\r\nY=0.5\r\n");
        KolorLinii = 0x0000FF; // red
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QVERIFY(ZaczekajNaOstry(*F->PanelRysunek));
        // The whole-sheet image is made in bands after opening; let it finish.
        QTRY_VERIFY_WITH_TIMEOUT(F->PanelRysunek->PodgladGotowy(), 10000);
        QVERIFY(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 10000));
        Dokument().edycja = true;
        // Taken only once the render thread is idle; a late render from opening the file would
        // otherwise be counted against the gestures.
        const quint64 renderow = TWatekRenderu::Wspolny().LiczbaRenderow();
        F->PanelRysunek->NarzedzieLinii = true;
        const QPoint a = Punkt(0.1, 0.8), b = Punkt(0.45, 0.8);
        Mysz(QEvent::MouseButtonPress, a, Qt::LeftButton);
        for (int i = 1; i <= 40; ++i)
            Mysz(QEvent::MouseMove, a + (b - a) * i / 40, Qt::NoButton);
        // The line being drawn is on the composed frame already.
        
        QVERIFY(Czerwony(F->PanelRysunek->Obraz.pixel((a + b) / 2)));
        Mysz(QEvent::MouseButtonRelease, b, Qt::LeftButton);
        F->PanelRysunek->NarzedzieLinii = false;
        // Passes from 10 pixels above the line to 9 below it, so the mark is set and cleared on
        // the way, each time with a new frame.
        for (int i = 0; i < 20; ++i)
            Mysz(QEvent::MouseMove, (a + b) / 2 + QPoint(0, i - 10), Qt::NoButton);
        KliknijLinie(0);
        // Lets queued events run first, so that a render they might ask for is started before the
        // wait and shows in the count.
        QCoreApplication::processEvents();
        QVERIFY(ZaczekajNaBezczynnosc(TWatekRenderu::Wspolny(), 10000));
        QCOMPARE(TWatekRenderu::Wspolny().LiczbaRenderow(), renderow);
        QVERIFY(F->PanelRysunek->Ostry());
        QVERIFY(Czerwony(F->PanelRysunek->Obraz.pixel((a + b) / 2)));
        ZapiszZrzut(F->PanelRysunek->Obraz, QStringLiteral("linie.png"));
        // Extra pictures for looking at, made only when a folder for them is set. They come after
        // the render count is checked, because zooming needs the drawing rendered again.
        if (!FolderZrzutow().isEmpty()) {
            Wykonaj("linia 1");
            Rysuj(0.3, 0.1, 0.3, 0.6);
            // Two clicks take the new line from no arrows through state 1 to state 2, so the
            // picture shows that one as well.
            KliknijLinie(2);
            KliknijLinie(2);
            Mysz(QEvent::MouseMove, SrodekLinii(1), Qt::NoButton);
            F->PanelRysunek->ZmienZoom(3, (a.x() + b.x()) / 2, a.y());
            QVERIFY(ZaczekajNaOstry(*F->PanelRysunek));
            ZapiszZrzut(F->PanelRysunek->Obraz, QStringLiteral("linie-zoom.png"));
        }
        // The red was only for the pixel checks and must not carry on past this test.
        KolorLinii = 0xC0C000;
    }
};

// Makes the main function that runs the private slots. The class is declared in a .cpp file, so
// the moc output has to be included after it.
QTEST_MAIN(TestCofania)
#include "tst_cofanie.moc"
