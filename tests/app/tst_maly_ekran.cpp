// Windows on a small screen (1100 x 700, no window manager): every window
// fits, its buttons and the main window's status line stay in reach, and
// hand-placed dialogs open inside the screen. The offscreen platform gets
// the screen from a configuration file written before the application
// starts.
#include "app/OknoPomocy.h"
#include "app/Panele.h"
#include "app/TekstyPomocy.h"
#include "app/Unit1.h"
#include "archive/OknoArchiwum.h"
#include "archive/PodgladWydruku.h"
#include "branding/OknoOProgramie.h"
#include "common/MalyEkran.h"
#include "common/OknoZProjektem.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/OknoWyniku.h"
#include "project/Dokument.h"
#include "settings/OknoUstawien.h"
#include "start/StartOkno.h"
#include "stats/OknoStatystyki.h"
#include "traceability/PasekIdentyfikacji.h"
#include "ui/Ekran.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "common/Zrzuty.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
const QRect EKRAN(0, 0, 1100, 700);

QString Opis(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control the user works with: buttons of both kinds, switches, entry
// boxes, lists.
bool Kontrolka(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const TPrzycisk *>(w)
           || qobject_cast<const TPrzelacznik *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractItemView *>(w);
}

// The part of `w` that shows, in the window's coordinates: clipped by every
// parent on the way, except that inside a scroll area the whole of its
// content counts (the user scrolls to it) and the scroll area's own view is
// clipped instead. Empty when something cuts it.
bool Osiagalny(const QWidget *w, QRect &r)
{
    r = w->rect();
    const QWidget *c = w;
    while (!c->isWindow()) {
        const QWidget *p = c->parentWidget();
        r.translate(c->pos());
        const auto *przewijanie = p->parentWidget() ? qobject_cast<const QScrollArea *>(p->parentWidget()) : nullptr;
        if (przewijanie && przewijanie->viewport() == p && przewijanie->widget() == c) {
            // Scrolled into view when needed; the content itself must hold it.
            if (!QRect(QPoint(0, 0), c->size()).contains(r.translated(-c->pos())))
                return false;
            r = p->rect();
        } else if (!p->rect().contains(r)) {
            return false;
        }
        c = p;
    }
    return true;
}

// The window's frame and every visible control of it lie on the screen,
// uncut by the window's edge or by a neighbour's, and the window's layout
// has the room it asks for.
void SprawdzWObszarze(QWidget *okno, const QRect &obszar)
{
    QVERIFY2(obszar.contains(okno->frameGeometry()),
             qPrintable(QStringLiteral("okno %1 poza ekranem %2").arg(Opis(okno->frameGeometry()), Opis(obszar))));
    if (okno->layout()) {
        const QSize min = okno->layout()->totalMinimumSize();
        QVERIFY2(min.width() <= okno->width() && min.height() <= okno->height(),
                 qPrintable(QStringLiteral("układ okna potrzebuje %1 x %2, okno ma %3 x %4")
                                .arg(min.width())
                                .arg(min.height())
                                .arg(okno->width())
                                .arg(okno->height())));
    }
    int sprawdzone = 0;
    for (QWidget *k : okno->findChildren<QWidget *>()) {
        if (!Kontrolka(k) || !k->isVisibleTo(okno) || k->window() != okno)
            continue;
        // Parts of a compound control (a combo box's line edit) go with it.
        if (k->parentWidget() && Kontrolka(k->parentWidget()))
            continue;
        QString nazwa = k->metaObject()->className();
        if (auto *b = qobject_cast<QAbstractButton *>(k))
            nazwa += QStringLiteral(" „") + b->text() + QStringLiteral("”");
        else if (auto *p = qobject_cast<TPrzycisk *>(k))
            nazwa += QStringLiteral(" „") + p->text() + QStringLiteral("”");
        QRect r;
        const bool widac = Osiagalny(k, r);
        const QRect g(okno->mapToGlobal(r.topLeft()), r.size());
        QVERIFY2(widac, qPrintable(QStringLiteral("%1 %2 ucięty w oknie").arg(nazwa, Opis(k->geometry()))));
        QVERIFY2(obszar.contains(g), qPrintable(QStringLiteral("%1 %2 poza ekranem").arg(nazwa, Opis(g))));
        ++sprawdzone;
    }
    QVERIFY(sprawdzone > 0);
}
} // namespace

class TstMalyEkran : public QObject, TOknoZProjektem {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), EKRAN);
    }
    void init()
    {
        QVERIFY(ZrobOkno(czPokazane));
    }
    void cleanup() { ZamknijOkno(); }

    // Sizes and places as plain geometry: the sizes stay wherever the area
    // holds them.
    void geometria_data()
    {
        QTest::addColumn<QRect>("okno");
        QTest::addColumn<QRect>("obszar");
        QTest::addColumn<QRect>("wynik");
        QTest::newRow("mieści się") << QRect(100, 50, 800, 600) << QRect(0, 0, 1920, 1080) << QRect(100, 50, 800, 600);
        QTest::newRow("nad ekranem") << QRect(100, -50, 1000, 660) << EKRAN << QRect(100, 0, 1000, 660);
        QTest::newRow("za prawą krawędzią") << QRect(500, 10, 1000, 600) << EKRAN << QRect(100, 10, 1000, 600);
        QTest::newRow("wyższe niż ekran") << QRect(0, 0, 1100, 720) << EKRAN << QRect(0, 0, 1100, 700);
        QTest::newRow("większe w obie strony") << QRect(-30, -30, 1600, 900) << EKRAN << QRect(0, 0, 1100, 700);
        QTest::newRow("drugi ekran") << QRect(1900, 100, 400, 300) << QRect(1920, 0, 1280, 1024)
                                     << QRect(1920, 100, 400, 300);
    }
    void geometria()
    {
        QFETCH(QRect, okno);
        QFETCH(QRect, obszar);
        QFETCH(QRect, wynik);
        QCOMPARE(WObszarze(okno, obszar), wynik);
        QCOMPARE(OgraniczDoObszaru(okno.size(), obszar.size()), wynik.size());
    }
    void wysrodkowanie_data()
    {
        QTest::addColumn<QSize>("rozmiar");
        QTest::addColumn<QRect>("wzgledem");
        QTest::addColumn<QPoint>("polozenie");
        // The print preview over a main window larger than the screen: its
        // buttons were 50 px above the screen.
        QTest::newRow("nad oknem wyższym niż ekran") << QSize(1000, 660) << QRect(0, -60, 1100, 720) << QPoint(50, 0);
        QTest::newRow("na środku okna") << QSize(400, 300) << QRect(100, 100, 800, 500) << QPoint(300, 200);
        QTest::newRow("bez okna: środek ekranu") << QSize(500, 300) << QRect() << QPoint(300, 200);
    }
    void wysrodkowanie()
    {
        QFETCH(QSize, rozmiar);
        QFETCH(QRect, wzgledem);
        QFETCH(QPoint, polozenie);
        QCOMPARE(WysrodkowaneWObszarze(rozmiar, wzgledem, EKRAN).topLeft(), polozenie);
    }

    void oknoGlowne()
    {
        QVERIFY(F->minimumHeight() <= EKRAN.height());
        QVERIFY(F->minimumWidth() <= EKRAN.width());
        // Restored (a bare X server does not maximise it) and as small as it goes.
        F->showNormal();
        QCoreApplication::processEvents();
        F->move(0, 0);
        F->resize(F->minimumSize());
        QCoreApplication::processEvents();
        SprawdzWObszarze(F.get(), EKRAN);
        // The status line, the last row of the window.
        const QRect stan(F->FStan->mapToGlobal(QPoint(0, 0)), F->FStan->size());
        QVERIFY2(EKRAN.contains(stan), qPrintable(Opis(stan)));
        QCOMPARE(F->FStan->height(), 26);
    }

    // Measuring a part, the order/batch/serial strip fits above the bar,
    // every box whole and every value seen.
    void paskIdentyfikacji()
    {
        F->showNormal();
        QCoreApplication::processEvents();
        F->move(0, 0);
        F->resize(F->minimumSize());
        Otworz({W(QString(), 10, QStringLiteral("średnica czopu")), W(QString(), 20)});
        QTest::keyClicks(F->focusWidget(), QStringLiteral("Z:ZL-2027-001"));
        QTest::keyClick(F->focusWidget(), Qt::Key_Return);
        for (const char *skan : {"P:P-2027-0815", "O:JKOWALSKI", "M:CNC-03", "N:S-0041"}) {
            QTest::keyClicks(F->focusWidget(), QString::fromLatin1(skan));
            QTest::keyClick(F->focusWidget(), Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        SprawdzWObszarze(F.get(), EKRAN);
        const QRect pasek = F->FPasek->geometry();
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
            QLineEdit *p = F->FIdentyfikacja->Pole(i);
            QVERIFY(p->isVisible());
            QVERIFY2(!p->text().isEmpty(), qPrintable(NazwaPolaIdentyfikacji(i)));
            const QRect g(p->mapTo(F->PanelPrawy, QPoint(0, 0)), p->size());
            QVERIFY2(!g.intersects(pasek), qPrintable(NazwaPolaIdentyfikacji(i)));
            QVERIFY2(p->fontMetrics().horizontalAdvance(p->text()) < p->width() - 8, qPrintable(p->text()));
        }
        ZapiszZrzut(F.get(), QStringLiteral("pasek_identyfikacji_1100x700.png"));
    }

    // Before the window system frames a window, room is kept for a title
    // bar; once framed, the frame it got counts. Sized to the whole screen
    // at first, a window came up with its bottom row below the screen.
    void ramkaPrzedPokazaniem()
    {
        QDialog d;
        UstawRozmiaryOkna(&d, QSize(1100, 720), QSize(1600, 900));
        QVERIFY2(d.minimumHeight() <= EKRAN.height() - 30, qPrintable(QString::number(d.minimumHeight())));
        QVERIFY(d.height() <= EKRAN.height() - 30);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QSize ramka = RamkaOkna(&d);
        QCOMPARE(d.minimumSize(), EKRAN.size() - ramka);
        QVERIFY(EKRAN.contains(d.frameGeometry()));
    }

    // The settings on a narrow screen: the server's fields, which are set
    // here, show without scrolling; the functions' states are scrolled to.
    void ustawieniaSerwerWidac()
    {
        TOknoUstawien okno(F.get());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        const QList<QWidget *> pola = {okno.EditSerwer,   okno.SpinPortBazy,   okno.EditNazwaBazy,
                                       okno.EditUzytkownikBazy, okno.ComboSsl, okno.EditStanowisko,
                                       okno.PrzyciskSprawdz, okno.PrzyciskOdbuduj};
        for (QWidget *w : pola)
            QVERIFY2(w->visibleRegion().boundingRect() == w->rect(),
                     qPrintable(QStringLiteral("%1 %2").arg(w->metaObject()->className(), Opis(w->geometry()))));
        // A control below the view comes into it with the focus.
        QVERIFY(okno.ComboPamieci->visibleRegion().boundingRect() != okno.ComboPamieci->rect());
        okno.ComboPamieci->setFocus();
        QTRY_COMPARE(okno.ComboPamieci->visibleRegion().boundingRect(), okno.ComboPamieci->rect());
    }

    // The help overlay of both modes lies whole on the screen.
    void pomoc_data()
    {
        QTest::addColumn<bool>("edycja");
        QTest::newRow("pomiar") << false;
        QTest::newRow("edycja") << true;
    }
    void pomoc()
    {
        QFETCH(bool, edycja);
        // The text is chosen by the mode alone; no project is needed for it.
        Dokument().edycja = edycja;
        F->LabelPomocClick();
        QVERIFY(F->PomocWidoczna());
        QCOMPARE(F->FPomoc->Tekst(), edycja ? TekstPomocyEdycji() : TekstPomocyPomiaru());
        QWidget *p = F->FPomoc;
        ZapiszZrzut(p, QStringLiteral("maly_ekran_pomoc_%1.png").arg(QTest::currentDataTag()));
        QVERIFY2(EKRAN.contains(p->frameGeometry()), qPrintable(Opis(p->frameGeometry())));
        F->UkryjPomoc();
    }

    void okna_data()
    {
        QTest::addColumn<int>("rodzaj");
        QTest::newRow("archiwum") << 0;
        QTest::newRow("podgląd wydruku") << 1;
        QTest::newRow("ustawienia") << 2;
        QTest::newRow("ekran startowy") << 3;
        QTest::newRow("o programie") << 4;
        QTest::newRow("wynik pomiaru") << 5;
        QTest::newRow("statystyka") << 6;
    }
    void okna()
    {
        QFETCH(int, rodzaj);
        // The main window larger than the screen and partly above it, as a
        // bare X server leaves it.
        F->showNormal();
        F->setMinimumSize(0, 0);
        F->setGeometry(0, -60, 1100, 760);
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("P_2026-01-01_10-00-00.csv"));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Detal;P\r\nData;2026-01-01 10:00:00\r\nWynik;OK\r\n\r\nNr;Typ\r\n1;M;10;0,1;0,1;10;0;OK;\r\n");
        f.close();
        std::unique_ptr<QWidget> okno;
        switch (rodzaj) {
        case 0:
            okno = std::make_unique<TOknoArchiwum>(dir.path() + QLatin1Char('/'), QStringLiteral("P"), F.get());
            break;
        case 1:
            okno = std::make_unique<TPodgladWydruku>(plik, QStringList(), F.get());
            break;
        case 2:
            okno = std::make_unique<TOknoUstawien>(F.get());
            break;
        case 3:
            okno = std::make_unique<TOknoStartowe>(F.get());
            break;
        case 4:
            okno = std::make_unique<TOknoOProgramie>(F.get());
            break;
        case 6:
            okno = std::make_unique<TOknoStatystyki>(dir.path() + QLatin1Char('/'), QStringLiteral("P"), 0, false,
                                                     nullptr, F.get());
            break;
        default:
            okno = std::make_unique<TOknoWyniku>(false, QStringLiteral("P"), QString(), QStringLiteral("P"), F.get());
            break;
        }
        // Placed before any frame is known: with room for a window manager's
        // title bar and borders it still lies on the screen.
        const QRect zRamka(okno->pos(), okno->size() + QSize(16, 40));
        QVERIFY2(EKRAN.contains(zRamka), qPrintable(Opis(zRamka)));
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno.get()));
        ZapiszZrzut(okno.get(), QStringLiteral("maly_ekran_%1.png").arg(QTest::currentDataTag()));
        SprawdzWObszarze(okno.get(), EKRAN);
        okno->close();
    }
};

int main(int argc, char **argv)
{
    // A 1100 x 700 screen for the offscreen platform, written before the
    // application reads its platform.
    QTemporaryDir dir;
    if (!UstawMalyEkran(dir))
        return 1;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TstMalyEkran t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_maly_ekran.moc"
