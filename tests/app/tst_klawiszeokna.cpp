// Which keys the window takes before its controls, in both modes, and the
// marker colours by result: decisions made without a window.
#include "app/KlawiszeOkna.h"
#include "app/KolorZnacznika.h"
#include "app/TekstyPomocy.h"
#include "project/Dokument.h"

#include <QtTest>

Q_DECLARE_METATYPE(TFokusKlawisza)
Q_DECLARE_METATYPE(TAkcjaKlawisza)

class TstKlawiszeOkna : public QObject {
    Q_OBJECT

    static constexpr int Ctrl = int(Qt::ControlModifier);
    static constexpr int Num = int(Qt::KeypadModifier);
    static constexpr int Shift = int(Qt::ShiftModifier);

private slots:
    void akcja_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<TFokusKlawisza>("fokus");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::addColumn<TAkcjaKlawisza>("akcja");
        // Both modes: help, zoom keys.
        for (bool e : {false, true}) {
            const QByteArray t = e ? "edycja: " : "pomiar: ";
            QTest::newRow(t + "F1 w polu") << e << fkPolePomiaru << int(Qt::Key_F1) << 0 << akPomoc;
            QTest::newRow(t + "F1 w liscie") << e << fkListaWynikow << int(Qt::Key_F1) << 0 << akPomoc;
            QTest::newRow(t + "PgUp") << e << fkPolePomiaru << int(Qt::Key_PageUp) << 0 << akPowiekszKursor;
            QTest::newRow(t + "PgDn") << e << fkInny << int(Qt::Key_PageDown) << 0 << akPomniejszKursor;
            QTest::newRow(t + "PgDn w liscie") << e << fkListaWynikow << int(Qt::Key_PageDown) << 0 << akNic;
            QTest::newRow(t + "PgUp w liscie") << e << fkListaWynikow << int(Qt::Key_PageUp) << 0 << akNic;
            QTest::newRow(t + "Ctrl 0") << e << fkPolePomiaru << int(Qt::Key_0) << Ctrl << akCalosc;
            QTest::newRow(t + "Ctrl num 0") << e << fkInny << int(Qt::Key_0) << (Ctrl | Num) << akCalosc;
            QTest::newRow(t + "Ctrl =") << e << fkInny << int(Qt::Key_Equal) << Ctrl << akPowieksz;
            QTest::newRow(t + "Ctrl Shift +") << e << fkInny << int(Qt::Key_Plus) << (Ctrl | Shift) << akPowieksz;
            QTest::newRow(t + "Ctrl num +") << e << fkPoleTekstu << int(Qt::Key_Plus) << (Ctrl | Num) << akPowieksz;
            QTest::newRow(t + "Ctrl -") << e << fkPolePomiaru << int(Qt::Key_Minus) << Ctrl << akPomniejsz;
            QTest::newRow(t + "Ctrl num -") << e << fkInny << int(Qt::Key_Minus) << (Ctrl | Num) << akPomniejsz;
            QTest::newRow(t + "Ctrl 1") << e << fkPolePomiaru << int(Qt::Key_1) << Ctrl << akNic;
            // What a caliper or a hand types into an entry box stays the box's.
            const int pola[] = {Qt::Key_0,      Qt::Key_5,      Qt::Key_9,         Qt::Key_Comma,
                                Qt::Key_Period, Qt::Key_Minus,  Qt::Key_Backspace, Qt::Key_Return,
                                Qt::Key_Tab,    Qt::Key_Delete, Qt::Key_Home,      Qt::Key_Space};
            for (int k : pola) {
                QTest::addRow("%s%s w polu", t.constData(), qPrintable(QKeySequence(k).toString()))
                    << e << fkPolePomiaru << k << 0 << akNic;
                QTest::addRow("%sShift %s w polu", t.constData(), qPrintable(QKeySequence(k).toString()))
                    << e << fkPolePomiaru << k << Shift << akNic;
            }
            for (int k : {int(Qt::Key_0), int(Qt::Key_7), int(Qt::Key_Minus), int(Qt::Key_Period), int(Qt::Key_Comma),
                          int(Qt::Key_Enter)})
                QTest::addRow("%snum %s w polu", t.constData(), qPrintable(QKeySequence(k).toString()))
                    << e << fkPolePomiaru << k << Num << akNic;
        }
        // Arrows move between entry boxes only while measuring, only from a box.
        QTest::newRow("pomiar: Lewo") << false << fkPolePomiaru << int(Qt::Key_Left) << 0 << akPolePoprzednie;
        QTest::newRow("pomiar: Gora") << false << fkPolePomiaru << int(Qt::Key_Up) << 0 << akPolePoprzednie;
        QTest::newRow("pomiar: Prawo") << false << fkPolePomiaru << int(Qt::Key_Right) << 0 << akPoleNastepne;
        QTest::newRow("pomiar: Dol") << false << fkPolePomiaru << int(Qt::Key_Down) << 0 << akPoleNastepne;
        QTest::newRow("pomiar: num Dol") << false << fkPolePomiaru << int(Qt::Key_Down) << Num << akPoleNastepne;
        QTest::newRow("pomiar: Shift Prawo") << false << fkPolePomiaru << int(Qt::Key_Right) << Shift << akNic;
        QTest::newRow("pomiar: Ctrl Lewo") << false << fkPolePomiaru << int(Qt::Key_Left) << Ctrl << akNic;
        QTest::newRow("pomiar: Prawo poza polem") << false << fkInny << int(Qt::Key_Right) << 0 << akNic;
        QTest::newRow("pomiar: Dol w liscie") << false << fkListaWynikow << int(Qt::Key_Down) << 0 << akNic;
        QTest::newRow("edycja: Prawo w polu") << true << fkPolePomiaru << int(Qt::Key_Right) << 0 << akNic;
        QTest::newRow("edycja: Gora w polu") << true << fkPolePomiaru << int(Qt::Key_Up) << 0 << akNic;
        // Undo: edit mode only, and left to the three text boxes that undo their own typing.
        QTest::newRow("pomiar: Ctrl Z") << false << fkInny << int(Qt::Key_Z) << Ctrl << akNic;
        QTest::newRow("pomiar: Ctrl Z w polu") << false << fkPolePomiaru << int(Qt::Key_Z) << Ctrl << akNic;
        QTest::newRow("edycja: Ctrl Z") << true << fkInny << int(Qt::Key_Z) << Ctrl << akCofnij;
        QTest::newRow("edycja: Ctrl Z w polu") << true << fkPolePomiaru << int(Qt::Key_Z) << Ctrl << akCofnij;
        QTest::newRow("edycja: Ctrl Z we wzorze") << true << fkPoleTekstu << int(Qt::Key_Z) << Ctrl << akNic;
        QTest::newRow("edycja: Z") << true << fkInny << int(Qt::Key_Z) << 0 << akNic;
        QTest::newRow("pomiar: Esc") << false << fkPolePomiaru << int(Qt::Key_Escape) << 0 << akNic;
        QTest::newRow("edycja: Esc bez linii") << true << fkInny << int(Qt::Key_Escape) << 0 << akNic;
        QTest::newRow("pomiar: Ctrl G w polu") << false << fkPolePomiaru << int(Qt::Key_G) << Ctrl << akSkokDoWymiaru;
        QTest::newRow("pomiar: Ctrl G w liscie") << false << fkListaWynikow << int(Qt::Key_G) << Ctrl
                                                 << akSkokDoWymiaru;
        QTest::newRow("pomiar: G w polu") << false << fkPolePomiaru << int(Qt::Key_G) << 0 << akNic;
        QTest::newRow("pomiar: Ctrl Shift G") << false << fkPolePomiaru << int(Qt::Key_G) << (Ctrl | Shift) << akNic;
        QTest::newRow("edycja: Ctrl G") << true << fkInny << int(Qt::Key_G) << Ctrl << akNic;
    }
    void akcja()
    {
        QFETCH(bool, edycja);
        QFETCH(TFokusKlawisza, fokus);
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        QFETCH(TAkcjaKlawisza, akcja);
        TStanKlawiatury s;
        s.Edycja = edycja;
        s.MaRysunek = true;
        s.Fokus = fokus;
        QCOMPARE(AkcjaKlawisza(s, klawisz, Qt::KeyboardModifiers(modyfikatory)), akcja);
    }

    // F5 … F9 focus the part's order … machine while measuring; the
    // caliper's query key, when it is one of them, stays the caliper's.
    void klawiszeDanychCzesci_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::addColumn<int>("zapytanie");
        QTest::addColumn<TAkcjaKlawisza>("akcja");
        const int Shift = Qt::ShiftModifier;
        for (int k = Qt::Key_F5; k <= Qt::Key_F9; ++k)
            QTest::newRow(qPrintable(QStringLiteral("pomiar: F%1").arg(k - Qt::Key_F1 + 1)))
                << false << k << 0 << 0 << akDaneCzesci;
        QTest::newRow("edycja: F5") << true << int(Qt::Key_F5) << 0 << 0 << akNic;
        QTest::newRow("pomiar: F4") << false << int(Qt::Key_F4) << 0 << 0 << akNic;
        QTest::newRow("pomiar: F10") << false << int(Qt::Key_F10) << 0 << 0 << akNic;
        QTest::newRow("pomiar: Shift F5") << false << int(Qt::Key_F5) << Shift << 0 << akNic;
        QTest::newRow("pomiar: F6 zapytaniem suwmiarki") << false << int(Qt::Key_F6) << 0 << int(Qt::Key_F6) << akNic;
        QTest::newRow("pomiar: F7 gdy zapytanie na F6") << false << int(Qt::Key_F7) << 0 << int(Qt::Key_F6)
                                                         << akDaneCzesci;
    }
    void klawiszeDanychCzesci()
    {
        QFETCH(bool, edycja);
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        QFETCH(int, zapytanie);
        QFETCH(TAkcjaKlawisza, akcja);
        TStanKlawiatury s;
        s.Edycja = edycja;
        s.MaRysunek = true;
        s.Fokus = fkPolePomiaru;
        s.KlawiszZapytania = zapytanie;
        QCOMPARE(AkcjaKlawisza(s, klawisz, Qt::KeyboardModifiers(modyfikatory)), akcja);
    }

    void stanNarzedziaLinii_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<bool>("narzedzie");
        QTest::addColumn<bool>("rysuje");
        QTest::addColumn<TFokusKlawisza>("fokus");
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::addColumn<TAkcjaKlawisza>("akcja");
        QTest::newRow("Ctrl Z we wzorze z narzedziem linii")
            << true << true << false << fkPoleTekstu << int(Qt::Key_Z) << Ctrl << akCofnij;
        QTest::newRow("Esc w trakcie linii") << true << true << true << fkInny << int(Qt::Key_Escape) << 0
                                             << akPrzerwijLinie;
        QTest::newRow("Esc w trakcie linii, fokus w opisie")
            << true << true << true << fkPoleTekstu << int(Qt::Key_Escape) << 0 << akPrzerwijLinie;
        QTest::newRow("pomiar: Ctrl Z z narzedziem") << false << true << false << fkInny << int(Qt::Key_Z) << Ctrl
                                                    << akNic;
        QTest::newRow("PgUp bez rysunku") << false << false << false << fkInny << int(Qt::Key_PageUp) << 0 << akNic;
        QTest::newRow("F1 bez rysunku") << false << false << false << fkInny << int(Qt::Key_F1) << 0 << akPomoc;
    }
    void stanNarzedziaLinii()
    {
        QFETCH(bool, edycja);
        QFETCH(bool, narzedzie);
        QFETCH(bool, rysuje);
        QFETCH(TFokusKlawisza, fokus);
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        QFETCH(TAkcjaKlawisza, akcja);
        TStanKlawiatury s;
        s.Edycja = edycja;
        s.MaRysunek = QByteArray(QTest::currentDataTag()) != "PgUp bez rysunku"
            && QByteArray(QTest::currentDataTag()) != "F1 bez rysunku";
        s.Fokus = fokus;
        s.NarzedzieLinii = narzedzie;
        s.RysujeLinie = rysuje;
        QCOMPARE(AkcjaKlawisza(s, klawisz, Qt::KeyboardModifiers(modyfikatory)), akcja);
    }

    void kolorZnacznika_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<bool>("obliczany");
        QTest::addColumn<bool>("zmierzony");
        QTest::addColumn<int>("wiersz"); // -1 none, 9 beyond the results, else a row
        QTest::addColumn<QString>("ocena"); // OK, NOK, pominiety
        QTest::addColumn<QColor>("tlo");
        QTest::addColumn<QColor>("tekst");
        const QColor akcent(0x00, 0x78, 0xD7), szary(0xD2, 0xD2, 0xD2), ciemny(0x50, 0x50, 0x50), bialy(Qt::white);
        QTest::newRow("mierzony bez wartosci") << false << false << false << -1 << "" << akcent << bialy;
        QTest::newRow("wzor bez wartosci") << false << true << false << -1 << "" << szary << ciemny;
        QTest::newRow("OK") << false << false << true << 0 << "OK" << QColor(0x1E, 0x7D, 0x28) << bialy;
        QTest::newRow("NOK") << false << false << true << 0 << "NOK" << QColor(0xC8, 0x1E, 0x1E) << bialy;
        QTest::newRow("pominiety") << false << false << true << 0 << "pominiety" << QColor(0xB4, 0xB4, 0xB4) << bialy;
        QTest::newRow("wzor OK") << false << true << true << 0 << "OK" << QColor(0x1E, 0x7D, 0x28) << bialy;
        QTest::newRow("wzor NOK") << false << true << true << 0 << "NOK" << QColor(0xC8, 0x1E, 0x1E) << bialy;
        QTest::newRow("wartosc bez wiersza") << false << false << true << -1 << "NOK" << akcent << bialy;
        QTest::newRow("wiersz poza wynikami") << false << true << true << 9 << "NOK" << szary << ciemny;
        QTest::newRow("edycja, NOK") << true << false << true << 0 << "NOK" << akcent << bialy;
        QTest::newRow("edycja, wzor OK") << true << true << true << 0 << "OK" << szary << ciemny;
        QTest::newRow("wiersz bez wartosci") << false << false << false << 0 << "NOK" << akcent << bialy;
    }
    void kolorZnacznika()
    {
        QFETCH(bool, edycja);
        QFETCH(bool, obliczany);
        QFETCH(bool, zmierzony);
        QFETCH(int, wiersz);
        QFETCH(QString, ocena);
        QFETCH(QColor, tlo);
        QFETCH(QColor, tekst);
        TDokument d;
        d.edycja = edycja;
        const int Nr = 3;
        d.Obliczany[Nr] = obliczany;
        d.Zmierzony[Nr] = zmierzony;
        TWynik w;
        w.Nr = Nr;
        w.OK = ocena == "OK";
        w.Pominiety = ocena == "pominiety";
        d.FWyniki << TWynik() << w; // the dimension's row is the second
        d.FWierszListy[Nr] = wiersz < 0 ? -1 : wiersz == 9 ? 9 : 1;
        const TKolorZnacznika k = KolorZnacznika(d, Nr);
        QCOMPARE(k.Tlo, tlo);
        QCOMPARE(k.Tekst, tekst);
    }

    void tekstyPomocy_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<QString>("pierwszy");
        QTest::addColumn<QString>("ostatni");
        QTest::addColumn<int>("wiersz");
        QTest::addColumn<QString>("tekst");
        QTest::newRow("pomiar") << false << "POMOC – TRYB POMIARU" << "F1 – ta pomoc" << 29
                                << "      zaznaczone – nowy odczyt zastępuje poprzedni wiersz wymiaru";
        QTest::newRow("edycja") << true << "POMOC – TRYB EDYCJI"
                                << "Wszystkie zmiany zapisują się od razu w pliku projektu (.mervo)." << 31
                                << "                (D4-D5)/2   grubość ścianki z dwóch średnic";
    }
    void tekstyPomocy()
    {
        QFETCH(bool, edycja);
        QFETCH(QString, pierwszy);
        QFETCH(QString, ostatni);
        QFETCH(int, wiersz);
        QFETCH(QString, tekst);
        const QString t = edycja ? TekstPomocyEdycji() : TekstPomocyPomiaru();
        // Lines apart by CR LF, none after the last, no lone CR or LF.
        QVERIFY(!t.endsWith(QLatin1Char('\n')));
        const QStringList linie = t.split(QStringLiteral("\r\n"));
        QCOMPARE(linie.size(), 44);
        for (const QString &l : linie) {
            QVERIFY2(!l.contains(QLatin1Char('\r')) && !l.contains(QLatin1Char('\n')), qPrintable(l));
            QVERIFY2(l == l.trimmed() || l.startsWith(QLatin1Char(' ')), qPrintable(l)); // no trailing blanks
        }
        QCOMPARE(linie.first(), pierwszy);
        QCOMPARE(linie.last(), ostatni);
        QCOMPARE(linie[wiersz], tekst);
        QCOMPARE(linie[1], QString());
    }
};

QTEST_GUILESS_MAIN(TstKlawiszeOkna)
#include "tst_klawiszeokna.moc"
