#include "measuring/OknoWyniku.h"
#include "measuring/PodsumowanieWyniku.h"
#include "project/Dokument.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs Dzialanie on the modal window as soon as it is shown, then returns
// what PokazWynikPomiaru answered.
bool PokazIWykonaj(const std::function<void(TOknoWyniku *)> &Dzialanie, bool NOK = true,
                   const QString &WymiaryNOK = QStringLiteral("D2, D4"))
{
    bool wykonano = false;
    QTimer::singleShot(0, [&] {
        auto *okno = qobject_cast<TOknoWyniku *>(QApplication::activeModalWidget());
        QVERIFY(okno);
        QTRY_VERIFY(okno->Nastepny()->hasFocus());
        wykonano = true;
        Dzialanie(okno);
        // A step that left the window open: close it so the test goes on.
        if (okno->isVisible())
            okno->reject();
    });
    const bool wynik = PokazWynikPomiaru(NOK, 3, NOK ? 2 : 0, 1, NOK ? WymiaryNOK : QString(),
                                         QStringLiteral("Wałek W-12"));
    [&] { QVERIFY(wykonano); }();
    return wynik;
}

// A part of Max dimensions whose listed rows have values; the others have none.
TDokument Detal(const QList<TWynik> &Wiersze, int Max)
{
    TDokument d;
    d.pozycja_max = Max;
    for (const TWynik &w : Wiersze) {
        d.FWierszListy[w.Nr] = int(d.FWyniki.size());
        d.FWyniki << w;
        d.Zmierzony[w.Nr] = true;
        d.Obliczany[w.Nr] = w.Obliczany;
    }
    return d;
}

TWynik Wiersz(int Nr, bool OK, bool Pominiety = false, bool Obliczany = false)
{
    TWynik w;
    w.Nr = Nr;
    w.OK = OK;
    w.Pominiety = Pominiety;
    w.Obliczany = Obliczany;
    return w;
}
} // namespace

Q_DECLARE_METATYPE(QList<TWynik>)

class TestOknoWyniku : public QObject {
    Q_OBJECT
private slots:
    void naglowek_data();
    void naglowek();
    void szczegoly_data();
    void szczegoly();
    void podsumowanie_data();
    void podsumowanie();
    void podsumowanieWierszBezWartosci();
    void opisWynikuNOK();
    void przyciskiOkna();
    void opisWynikuOK();
    void klawisze_data();
    void klawisze();
    void rysunek_data();
    void rysunek();
    void dlugaListaPrzycieta();
    void dlugaListaZostawiaLiczby_data();
    void dlugaListaZostawiaLiczby();
};

void TestOknoWyniku::naglowek_data()
{
    QTest::addColumn<bool>("nok");
    QTest::addColumn<int>("ile");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("OK") << false << 0 << QStringLiteral("Wynik OK – wszystkie wymiary w tolerancji");
    QTest::newRow("1") << true << 1 << QStringLiteral("Wynik NOK – 1 wymiar poza tolerancją");
    for (int n : {2, 3, 4, 22, 24, 102})
        QTest::addRow("%d", n) << true << n
                               << QStringLiteral("Wynik NOK – %1 wymiary poza tolerancją").arg(n);
    for (int n : {5, 11, 12, 13, 14, 21, 25, 112})
        QTest::addRow("%d", n) << true << n
                               << QStringLiteral("Wynik NOK – %1 wymiarów poza tolerancją").arg(n);
}

void TestOknoWyniku::naglowek()
{
    QFETCH(bool, nok);
    QFETCH(int, ile);
    QTEST(NaglowekWyniku(nok, ile), "tekst");
}

void TestOknoWyniku::szczegoly_data()
{
    QTest::addColumn<bool>("nok");
    QTest::addColumn<QString>("wymiary");
    QTest::addColumn<bool>("zapisany");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("NOK") << true << QStringLiteral("D2, D4") << true
                         << QStringLiteral("Poza tolerancją: D2, D4\r\nOK: 3   ·   NOK: 2   ·   "
                                           "pominięte: 1\r\nPomiar zapisany w archiwum.");
    QTest::newRow("OK bez linii NOK")
        << false << QString() << true
        << QStringLiteral("OK: 3   ·   NOK: 2   ·   pominięte: 1\r\nPomiar zapisany w archiwum.");
    QTest::newRow("zapis nieudany")
        << false << QString() << false
        << QStringLiteral("OK: 3   ·   NOK: 2   ·   pominięte: 1\r\nNie udało się zapisać pomiaru w archiwum.");
}

void TestOknoWyniku::szczegoly()
{
    QFETCH(bool, nok);
    QFETCH(QString, wymiary);
    QFETCH(bool, zapisany);
    QTEST(SzczegolyWyniku(nok, 3, 2, 1, wymiary, zapisany), "tekst");
}

void TestOknoWyniku::podsumowanie_data()
{
    QTest::addColumn<QList<TWynik>>("wiersze");
    QTest::addColumn<int>("ok");
    QTest::addColumn<int>("nok");
    QTest::addColumn<int>("pominiete");
    QTest::addColumn<QString>("wymiary");
    QTest::addColumn<int>("pierwszy");

    QTest::newRow("mieszany") << QList<TWynik>{Wiersz(1, true), Wiersz(2, false, false, true),
                                               Wiersz(3, true, true), Wiersz(4, false)}
                              << 1 << 2 << 1 << QStringLiteral("D2, D4") << 4;
    QTest::newRow("wszystko OK") << QList<TWynik>{Wiersz(1, true), Wiersz(2, true), Wiersz(3, true)}
                                 << 3 << 0 << 0 << QString() << 0;
    QTest::newRow("NOK tylko obliczany")
        << QList<TWynik>{Wiersz(1, true), Wiersz(2, false, false, true)} << 1 << 1 << 0
        << QStringLiteral("D2") << 0;
    // A skipped dimension's row is never counted as NOK, whatever it says.
    QTest::newRow("pominiety nie jest NOK") << QList<TWynik>{Wiersz(1, false, true), Wiersz(2, false)}
                                            << 0 << 1 << 1 << QStringLiteral("D2") << 2;
}

void TestOknoWyniku::podsumowanie()
{
    QFETCH(QList<TWynik>, wiersze);
    const TPodsumowanieWyniku p = PodsumujWynik(Detal(wiersze, 5));
    QTEST(p.IleOK, "ok");
    QTEST(p.IleNOK, "nok");
    QTEST(p.IlePominietych, "pominiete");
    QTEST(p.WymiaryNOK, "wymiary");
    QTEST(p.PierwszyNOK, "pierwszy");
    QCOMPARE(p.NOK(), p.IleNOK > 0);
}

// Only dimensions with a value and a row count, and only up to pozycja_max.
void TestOknoWyniku::podsumowanieWierszBezWartosci()
{
    TDokument d = Detal({Wiersz(1, false), Wiersz(2, false), Wiersz(6, false)}, 5);
    d.Zmierzony[1] = false;  // value cleared, row left behind
    d.FWierszListy[2] = 99;  // row index out of range
    const TPodsumowanieWyniku p = PodsumujWynik(d);
    QCOMPARE(p.IleNOK, 0);
    QCOMPARE(p.WymiaryNOK, QString());
}

void TestOknoWyniku::opisWynikuNOK()
{
    PokazIWykonaj([](TOknoWyniku *o) {
        QCOMPARE(o->windowTitle(), QStringLiteral("Pomiar zakończony"));
        QCOMPARE(o->size(), QSize(560, 310));
        QVERIFY(o->NOK());
        QCOMPARE(o->Opis(), QStringLiteral("Wynik NOK – 2 wymiary poza tolerancją"));
        QCOMPARE(o->Szczegoly(), QStringLiteral("Poza tolerancją: D2, D4\r\nOK: 3   ·   NOK: 2   ·   "
                                                "pominięte: 1\r\nPomiar zapisany w archiwum."));
        QCOMPARE(o->Detal(), QStringLiteral("Wałek W-12"));
    });
}

void TestOknoWyniku::przyciskiOkna()
{
    PokazIWykonaj([](TOknoWyniku *o) {
        TPrzycisk *n = o->Nastepny();
        QCOMPARE(n->text(), QStringLiteral("Następny pomiar   ⏎"));
        QCOMPARE(n->Rodzaj(), rpGlowny);
        QCOMPARE(n->RozmiarTekstu(), -15);
        QCOMPARE(n->geometry(), QRect(560 - 254, 310 - 70, 230, 46));
        QCOMPARE(n->toolTip(), QStringLiteral("Enter albo przycisk na suwmiarce"));

        TPrzycisk *p = o->Popraw();
        QCOMPARE(p->text(), QStringLiteral("Popraw wymiar   (Esc)"));
        QCOMPARE(p->Rodzaj(), rpZwykly);
        QCOMPARE(p->geometry(), QRect(24, 310 - 70, 200, 46));
        QCOMPARE(p->toolTip(),
                 QStringLiteral("Wróć do pomiaru, żeby jeszcze raz zmierzyć wybrany wymiar"));
        QVERIFY(p->focusPolicy() & Qt::TabFocus);
    });
}

void TestOknoWyniku::opisWynikuOK()
{
    PokazIWykonaj(
        [](TOknoWyniku *o) {
            QVERIFY(!o->NOK());
            QCOMPARE(o->Opis(), QStringLiteral("Wynik OK – wszystkie wymiary w tolerancji"));
            QVERIFY(o->Szczegoly().startsWith(QStringLiteral("OK: 3   ·   NOK: 0")));
        },
        false);
}

// What the caliper and the keyboard do in the window: the keys, in order,
// and the answer.
void TestOknoWyniku::klawisze_data()
{
    QTest::addColumn<QString>("klawisze");
    QTest::addColumn<bool>("nastepny");
    QTest::newRow("Enter od razu") << QStringLiteral("Enter") << true;
    QTest::newRow("Enter z klawiatury numerycznej") << QStringLiteral("KpEnter") << true;
    QTest::newRow("znak nowej linii jak Enter") << QStringLiteral("LF") << true;
    QTest::newRow("Esc") << QStringLiteral("Esc") << false;
    QTest::newRow("cyfry suwmiarki, potem Enter") << QStringLiteral("1 2 , 5 Enter") << true;
    QTest::newRow("Tab na Popraw, Enter") << QStringLiteral("Tab Enter") << false;
    QTest::newRow("Tab tam i z powrotem, Enter") << QStringLiteral("Tab Tab Enter") << true;
    QTest::newRow("Spacja na Nastepny") << QStringLiteral("Spacja") << true;
    QTest::newRow("Tab, Spacja na Popraw") << QStringLiteral("Tab Spacja") << false;
    QTest::newRow("Esc gdy Popraw ma fokus") << QStringLiteral("Tab Esc") << false;
    QTest::newRow("klik Popraw") << QStringLiteral("KlikPopraw") << false;
    QTest::newRow("klik Nastepny") << QStringLiteral("KlikNastepny") << true;
    QTest::newRow("zamkniecie okna") << QStringLiteral("Zamknij") << false;
}

void TestOknoWyniku::klawisze()
{
    QFETCH(QString, klawisze);
    QFETCH(bool, nastepny);
    const bool wynik = PokazIWykonaj([&](TOknoWyniku *o) {
        for (const QString &k : klawisze.split(QLatin1Char(' '))) {
            QVERIFY2(o->isVisible(), qPrintable(QStringLiteral("closed before ") + k));
            QWidget *cel = QApplication::focusWidget();
            QVERIFY(cel);
            if (k == QLatin1String("Enter"))
                QTest::keyClick(cel, Qt::Key_Return);
            else if (k == QLatin1String("KpEnter"))
                QTest::keyClick(cel, Qt::Key_Enter, Qt::KeypadModifier);
            else if (k == QLatin1String("LF")) {
                // What a keyboard emulator typing "\n" delivers: the Linefeed key.
                QKeyEvent lf(QEvent::KeyPress, 0x0a, Qt::NoModifier, QStringLiteral("\n"));
                QApplication::sendEvent(cel, &lf);
            } else if (k == QLatin1String("Esc"))
                QTest::keyClick(cel, Qt::Key_Escape);
            else if (k == QLatin1String("Tab"))
                QTest::keyClick(cel, Qt::Key_Tab);
            else if (k == QLatin1String("Spacja"))
                QTest::keyClick(cel, Qt::Key_Space);
            else if (k == QLatin1String("KlikPopraw"))
                QTest::mouseClick(o->Popraw(), Qt::LeftButton);
            else if (k == QLatin1String("KlikNastepny"))
                QTest::mouseClick(o->Nastepny(), Qt::LeftButton);
            else if (k == QLatin1String("Zamknij"))
                o->close();
            else
                QTest::keyClicks(cel, k);
        }
        QVERIFY(!o->isVisible());
    });
    QCOMPARE(wynik, nastepny);
}

void TestOknoWyniku::rysunek_data()
{
    QTest::addColumn<bool>("nok");
    QTest::addColumn<QColor>("pasek");
    QTest::addColumn<QColor>("plakietka");
    QTest::newRow("NOK") << true << QColor(0xC8, 0x1E, 0x1E) << W_NOK;
    QTest::newRow("OK") << false << QColor(0x28, 0xA0, 0x50) << W_OK_TLO;
}

void TestOknoWyniku::rysunek()
{
    QFETCH(bool, nok);
    QFETCH(QColor, pasek);
    QFETCH(QColor, plakietka);
    TOknoWyniku o(nok, NaglowekWyniku(nok, 2), SzczegolyWyniku(nok, 3, nok ? 2 : 0, 1, "D2, D4"),
                  QStringLiteral("Wałek W-12"));
    const QImage obraz = o.grab().toImage();
    const QString zrzuty = qEnvironmentVariable("MERVO_ZRZUTY");
    if (!zrzuty.isEmpty())
        obraz.save(zrzuty + (nok ? "/wynik_nok.png" : "/wynik_ok.png"));

    QCOMPARE(obraz.pixelColor(280, 0), pasek);
    QCOMPARE(obraz.pixelColor(280, 5), pasek);
    QCOMPARE(obraz.pixelColor(280, 6), QColor(Qt::white));
    // The badge's fill at its left edge, below the letters.
    QCOMPARE(obraz.pixelColor(34, 140), plakietka);
    QFont f = o.font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -40);
    const int BW = std::max(150, QFontMetrics(f).horizontalAdvance(nok ? "NOK" : "OK") + 60);
    QCOMPARE(obraz.pixelColor(24 + BW - 2, 110), plakietka);
    QCOMPARE(obraz.pixelColor(24 + BW + 2, 110), QColor(Qt::white));
    // The hairline above the buttons.
    QCOMPARE(obraz.pixelColor(280, 310 - 86), W_LINIA);
    QCOMPARE(obraz.pixelColor(280, 310 - 85), QColor(Qt::white));
}

// However many dimensions are out of tolerance, the list stays inside its
// box in whole lines and never runs into the hint below it.
void TestOknoWyniku::dlugaListaPrzycieta()
{
    auto obraz = [](int ile) {
        QStringList wymiary;
        for (int nr = 1; nr <= ile; ++nr)
            wymiary << QStringLiteral("D%1").arg(nr);
        TOknoWyniku o(true, NaglowekWyniku(true, ile),
                      SzczegolyWyniku(true, 0, ile, 0, wymiary.join(QStringLiteral(", "))),
                      QStringLiteral("Wałek W-12"));
        return o.grab().toImage();
    };
    const QImage krotka = obraz(2), dluga = obraz(50);
    const QString zrzuty = qEnvironmentVariable("MERVO_ZRZUTY");
    if (!zrzuty.isEmpty())
        dluga.save(zrzuty + "/wynik_dlugi.png");

    // Both headlines take two lines, so both put the hint at the same place.
    QFont f = QWidget().font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -16);
    const int YS = 2 * (QFontMetrics(f).height() + 2) + 84;
    const int hint = std::max(170, YS + 58);
    for (int y = hint; y < 310 - 86; ++y)
        for (int x = 0; x < 560; ++x)
            QVERIFY2(krotka.pixel(x, y) == dluga.pixel(x, y),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // The long list does fill its box.
    int wBloku = 0, wKrotkiej = 0;
    for (int y = YS; y < hint; ++y)
        for (int x = 200; x < 536; ++x) {
            wBloku += dluga.pixel(x, y) != krotka.pixel(x, y);
            wKrotkiej += krotka.pixel(x, y) != qRgb(255, 255, 255);
        }
    QVERIFY(wBloku > wKrotkiej);
}

void TestOknoWyniku::dlugaListaZostawiaLiczby_data()
{
    QTest::addColumn<int>("ile");
    for (int n : {2, 15, 30, 50})
        QTest::addRow("%d NOK", n) << n;
}

// However many dimensions are out of tolerance, the detail box still shows
// the counts and whether the part was stored; the list gives way and ends
// in "…" when it is cut.
void TestOknoWyniku::dlugaListaZostawiaLiczby()
{
    QFETCH(int, ile);
    QStringList wymiary;
    for (int nr = 1; nr <= ile; ++nr)
        wymiary << QStringLiteral("D%1").arg(nr);
    const QString lista = wymiary.join(QStringLiteral(", "));
    QFont f = TOknoWyniku(true, QString(), QString(), QString()).font();
    UstawWysokoscCzcionki(f, -12);
    // The detail box of the window: 60 px high, right of the badge.
    const int linii = 60 / QFontMetrics(f).lineSpacing(), szer = 560 - 24 - (24 + 150 + 20);
    const QStringList l = LinieAkapitu(SzczegolyWyniku(true, 50 - ile, ile, 0, lista), f, szer, linii);
    QVERIFY(l.size() <= linii);
    QCOMPARE(l.value(l.size() - 2), QStringLiteral("OK: %1   ·   NOK: %2   ·   pominięte: 0").arg(50 - ile).arg(ile));
    QCOMPARE(l.last(), TEKST_POMIAR_W_ARCHIWUM);
    QString pokazana = l.mid(0, l.size() - 2).join(QLatin1Char(' '));
    for (const QString &linia : l)
        QVERIFY(QFontMetrics(f).horizontalAdvance(linia) <= szer);
    const bool ucieta = pokazana.endsWith(QStringLiteral("…"));
    if (ucieta)
        pokazana = pokazana.chopped(1).trimmed();
    QVERIFY(pokazana.startsWith(QStringLiteral("Poza tolerancją: D1,")));
    QVERIFY2((QStringLiteral("Poza tolerancją: ") + lista).startsWith(pokazana), qPrintable(pokazana));
    QCOMPARE(ucieta, pokazana != QStringLiteral("Poza tolerancją: ") + lista);
    QCOMPARE(ucieta, ile >= 30);
}

QTEST_MAIN(TestOknoWyniku)
#include "tst_oknowyniku.moc"
