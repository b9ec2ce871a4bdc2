// The drawing view with its render thread: a view at rest shows exactly what
// a direct RenderujObszar of its window gives; frames in motion never wait
// for the engine; newer requests replace waiting ones and stale answers are
// dropped; closing a drawing, the panel or the program while a render runs
// is safe. The program-exit case stops the render thread, so it runs last.
#include "Fixtury.h"
#include "common/CzekanieWidoku.h"
#include "common/Mysz.h"

#include "project/Dokument.h"
#include "view/PanelRysunku.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QWheelEvent>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace fixtury;

namespace {

TWatekRenderu &Watek()
{
    return TWatekRenderu::Wspolny();
}

// Waits (processing events) until the render thread has started a render.
bool CzekajNaRender(int ms = 5000)
{
    QElapsedTimer z;
    z.start();
    while (!Watek().Renderuje()) {
        if (z.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return true;
}

} // namespace

class TstWatekRenderu : public QObject {
    Q_OBJECT

private:
    QTemporaryDir FTemp;
    qint64 FCzas = 1000;
    QString Sciezka(const QString &nazwa) const { return FTemp.filePath(nazwa); }
    QString Gesty() const { return Sciezka(QStringLiteral("gesty.pdf")); }
    QString Lekki() const { return Sciezka(QStringLiteral("lekki.pdf")); }

    std::unique_ptr<TPanelRysunku> Panel(int w, int h)
    {
        auto p = std::make_unique<TPanelRysunku>();
        p->resize(w, h);
        p->Zegar = [this] { return FCzas; };
        return p;
    }
    // The panel at rest, its sharp image on screen and the thread idle.
    static bool Spoczynek(TPanelRysunku &p)
    {
        return ZaczekajNaOstry(p, 20000) && ZaczekajNaBezczynnosc(Watek(), 20000) && p.Ostry();
    }

private slots:
    void initTestCase();
    void cleanup();

    void identycznyWSpoczynku_data();
    void identycznyWSpoczynku();
    void klatkaWRuchuBezCzekania();
    void rasterBezWatku();
    void pamiecOgraniczona();

    void noweZlecenieZastepujeCzekajace();
    void seriaKolkaJednymRenderem();
    void nieaktualnyWynikPorzucony();

    void zamkniecieWTrakcieRenderu_data();
    void zamkniecieWTrakcieRenderu();
    void bladOtwarciaNaWatku();
    void otwarcieBezCzekania();

    void zakonczenieProgramuWTrakcieRenderu(); // last: stops the thread
};

void TstWatekRenderu::initTestCase()
{
    QVERIFY(FTemp.isValid());
    PdfGesty(Gesty(), 1500);
    PdfTrzyStrony(Lekki());
    QVERIFY(DwaKolory(300, 200).save(Sciezka(QStringLiteral("raster.png"))));
}

void TstWatekRenderu::cleanup()
{
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    TDokument &d = Dokument();
    d.pozycja_max = 0;
    for (int i = 0; i <= MAX_WYMIAROW; ++i)
        d.PozX[i] = d.PozY[i] = 0;
    FCzas = 1000;
}

// ---- Pixel identity at rest ----

void TstWatekRenderu::identycznyWSpoczynku_data()
{
    QTest::addColumn<QString>("ruch");
    QTest::newRow("po otwarciu") << "otwarcie";
    QTest::newRow("kolko") << "kolko";
    QTest::newRow("poslizg do pola") << "poslizg";
    QTest::newRow("automatyczne powiekszenie") << "auto";
    QTest::newRow("przeciagniecie") << "przesuniecie";
    QTest::newRow("zmiana rozmiaru") << "rozmiar";
}

void TstWatekRenderu::identycznyWSpoczynku()
{
    QFETCH(QString, ruch);
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Gesty(), 1);
    TWidok &v = panel->Widok;
    TDokument &d = Dokument();
    d.pozycja_max = 2;
    d.PozX[1] = 0.3;
    d.PozY[1] = 0.7;
    d.PozX[2] = 0.93;
    d.PozY[2] = 0.12;

    if (ruch == QLatin1String("kolko")) {
        QVERIFY(Spoczynek(*panel));
        for (int i = 0; i < 4; ++i)
            Kolko(panel.get(), QPoint(300 + 7 * i, 260), 120);
    } else if (ruch == QLatin1String("poslizg")) {
        panel->ZmienZoom(3, 400, 300);
        QVERIFY(Spoczynek(*panel));
        panel->PokazPoleWWidoku(2, true);
        QVERIFY(panel->Animuje());
        FCzas += 100;
        panel->TimerPrzesuwuTimer();
        QVERIFY(!panel->Ostry()); // mid-glide: composed, not sharp
        FCzas += 200;
        panel->TimerPrzesuwuTimer();
        QVERIFY(!panel->Animuje());
    } else if (ruch == QLatin1String("auto")) {
        panel->AutoPowiekszenieAsync();
        for (FCzas += 350; panel->Animuje(); FCzas += 15)
            panel->TimerPrzesuwuTimer();
        QCOMPARE(panel->Zoom(), 2.0);
    } else if (ruch == QLatin1String("przesuniecie")) {
        panel->ZmienZoom(4, 400, 300);
        QVERIFY(Spoczynek(*panel));
        Mysz(panel.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(400, 300));
        for (int i = 1; i <= 10; ++i)
            Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(400 - 13 * i, 300 - 7 * i));
        QVERIFY(v.FPrzesuwanie);
        QVERIFY(!panel->Ostry());
        Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(270, 230));
    } else if (ruch == QLatin1String("rozmiar")) {
        panel->ZmienZoom(2, 100, 100);
        QVERIFY(Spoczynek(*panel));
        panel->resize(733, 517);
        panel->PrzeskalujTeraz();
    }
    QVERIFY(Spoczynek(*panel));

    // The same window rendered directly, with the thread idle.
    const TProstokat k = v.ObszarKarty();
    TPdfRysunek pdf;
    pdf.Otworz(Gesty());
    QImage bezposredni;
    pdf.RenderujObszar(bezposredni, k.Width(), k.Height(), v.FRysX - k.Left, v.FRysY - k.Top, v.FRysW, v.FRysH,
                       KOLOR_POZA_ARKUSZEM);
    QCOMPARE(panel->FSkalowany.size(), bezposredni.size());
    QVERIFY(panel->FSkalowany == bezposredni);
    // And the composed panel carries it: a sheet pixel inside the card.
    const int x = k.Left + k.Width() / 2, y = k.Top + k.Height() / 2;
    QCOMPARE(panel->Obraz.pixel(x, y), bezposredni.pixel(x - k.Left, y - k.Top));
}

void TstWatekRenderu::klatkaWRuchuBezCzekania()
{
    // With the render thread busy, a wheel step and glide ticks are composed
    // at once from what is held, and re-place the fields each time.
    auto panel = Panel(800, 600);
    int polozen = 0;
    panel->PoRenderowaniu = [&] { ++polozen; };
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    const QImage przed = panel->Obraz;
    panel->ZmienZoom(2.5, 400, 300);
    QVERIFY(CzekajNaRender());
    // Held busy until the steps below are done: a step that waited for the
    // thread would only get through when the hold gives up.
    std::atomic<bool> zwolnij{false}, poddal{false};
    Watek().WykonajPozniej([&] {
        QElapsedTimer z;
        z.start();
        while (!zwolnij && z.elapsed() < 10000)
            QThread::msleep(1);
        poddal = !zwolnij;
    });
    polozen = 0;
    Kolko(panel.get(), QPoint(420, 310), 120);
    Dokument().PozX[2] = 0.9;
    Dokument().PozY[2] = 0.9;
    panel->PokazPoleWWidoku(2, true);
    panel->FTimerPrzesuwu->stop(); // the ticks come from here
    FCzas += 120;
    panel->TimerPrzesuwuTimer();
    QCOMPARE(polozen, 2);
    panel->repaint();
    zwolnij = true;
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    QVERIFY(!poddal);
    QVERIFY(panel->Obraz != przed);
    QVERIFY(!panel->Ostry());
    // The sheet is drawn from the whole-sheet image: not blank where the first render had ink.
    QVERIFY(panel->Obraz.pixel(400, 300) != qRgb(0xF1, 0xF1, 0xF1));
    FCzas += 500;
    panel->TimerPrzesuwuTimer();
    QCOMPARE(polozen, 3);
    // The sharp image arriving moves nothing: fields stay where they are.
    QVERIFY(Spoczynek(*panel));
    QCOMPARE(polozen, 3);
}

void TstWatekRenderu::rasterBezWatku()
{
    const quint64 renderow = Watek().LiczbaRenderow();
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Sciezka(QStringLiteral("raster.png")), 0);
    QVERIFY(panel->Ostry()); // at once, no waiting
    panel->ZmienZoom(3, 100, 100);
    QVERIFY(panel->Ostry());
    QCOMPARE(panel->Obraz.pixel(100, 100), qRgb(255, 0, 0));
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 5000));
    QCOMPARE(Watek().LiczbaRenderow(), renderow);
}

void TstWatekRenderu::pamiecOgraniczona()
{
    auto panel = Panel(1000, 700);
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    QVERIFY(panel->PodgladGotowy());
    const TObrazyArkusza &a = panel->FArkusz;
    QVERIFY(!a.Podglad.empty());
    // Twice the fitted sheet, at most the limit, then halved copies.
    QVERIFY(qAbs(a.Podglad[0].width() - 2 * panel->Widok.FRysW) <= 2);
    QVERIFY(qint64(a.Podglad[0].width()) * a.Podglad[0].height() <= LIMIT_PODGLADU_PX);
    for (size_t i = 1; i < a.Podglad.size(); ++i)
        QCOMPARE(a.Podglad[i].width(), (a.Podglad[i - 1].width() + 1) / 2);
    const qint64 karta = qint64(panel->width()) * panel->height() * 4;
    QVERIFY(panel->PamiecObrazow() <= LIMIT_PODGLADU_PX * 4 * 4 / 3 + 4 * karta);

    // Above the limit the whole-sheet image is made smaller.
    TObrazyArkusza duzy;
    duzy.UstawPodglad(QImage(5000, 4000, QImage::Format_RGB32));
    QVERIFY(qint64(duzy.Podglad[0].width()) * duzy.Podglad[0].height() <= LIMIT_PODGLADU_PX);
    QVERIFY(duzy.Bajty() <= LIMIT_PODGLADU_PX * 4 * 4 / 3);
}

// ---- Requests ----

void TstWatekRenderu::noweZlecenieZastepujeCzekajace()
{
    TPdf pdf = Watek().Otworz(Gesty(), 1);
    TKlientRenderu klient;
    QList<quint64> odebrane;
    auto gotowe = [&](const TWynikRenderu &w) { odebrane << w.Numer; };
    const quint64 renderow = Watek().LiczbaRenderow();
    const quint64 a = klient.Zlec(pdf, TObszarRenderu{900, 700, 0, 0, 1200, 850}, gotowe);
    QVERIFY(CzekajNaRender());
    const quint64 b = klient.Zlec(pdf, TObszarRenderu{900, 700, -10, 0, 1200, 850}, gotowe);
    const quint64 c = klient.Zlec(pdf, TObszarRenderu{900, 700, -20, 0, 1200, 850}, gotowe);
    QVERIFY(a && b && c && a != b && b != c);
    QVERIFY(klient.Zajety());
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    // a ran (it had started) but was superseded; b never ran; only c is answered.
    QCOMPARE(odebrane, QList<quint64>{c});
    QCOMPARE(Watek().LiczbaRenderow(), renderow + 2);
    QVERIFY(!klient.Zajety());

    // A pending request dropped before it starts is neither run nor answered.
    TKlientRenderu blokujacy;
    blokujacy.Zlec(pdf, TObszarRenderu{900, 700, 0, 0, 1200, 850}, [](const TWynikRenderu &) {});
    QVERIFY(CzekajNaRender());
    klient.Zlec(pdf, TObszarRenderu{50, 50, 0, 0, 1200, 850}, gotowe);
    QVERIFY(klient.PorzucCzekajacy());
    QVERIFY(!klient.Zajety());
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    QCOMPARE(odebrane.size(), 1);
    QCOMPARE(Watek().LiczbaRenderow(), renderow + 3);

    // The image is RenderujObszar's, on the background colour.
    QList<TWynikRenderu> wyniki;
    klient.Zlec(pdf, TObszarRenderu{60, 40, 100, 10, 200, 140, QColor(10, 20, 30)},
                [&](const TWynikRenderu &w) { wyniki << w; });
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    QCOMPARE(wyniki.size(), 1);
    QCOMPARE(wyniki[0].Obraz.size(), QSize(60, 40));
    QCOMPARE(wyniki[0].Obraz.pixel(5, 5), qRgb(10, 20, 30));
    QVERIFY(wyniki[0].Blad.isEmpty());
}

void TstWatekRenderu::seriaKolkaJednymRenderem()
{
    // Wheel steps in quick succession ask for one render, of the last view.
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    const quint64 renderow = Watek().LiczbaRenderow();
    for (int i = 0; i < 6; ++i)
        Kolko(panel.get(), QPoint(350, 280), 120);
    QVERIFY(Spoczynek(*panel));
    QCOMPARE(Watek().LiczbaRenderow(), renderow + 1);
}

void TstWatekRenderu::nieaktualnyWynikPorzucony()
{
    // A render that ends after the view has moved on is not shown; the view
    // gets its own render once it rests.
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    panel->ZmienZoom(3, 400, 300);
    QVERIFY(CzekajNaRender());
    TWidok &v = panel->Widok;
    Mysz(panel.get(), QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(400, 300));
    Mysz(panel.get(), QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(300, 250));
    const TObszarRenderu poPrzesunieciu{v.ObszarKarty().Width(), v.ObszarKarty().Height(),
                                        v.FRysX - 12, v.FRysY - 12, v.FRysW, v.FRysH, KOLOR_POZA_ARKUSZEM};
    // Wait past the end of the running render while the drag is held.
    const quint64 renderow = Watek().LiczbaRenderow();
    while (Watek().LiczbaRenderow() == renderow)
        QThread::msleep(1);
    QCoreApplication::processEvents();
    QVERIFY(!panel->Ostry());
    QVERIFY(!panel->FArkusz.OstryDla(poPrzesunieciu));
    Mysz(panel.get(), QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(300, 250));
    QVERIFY(Spoczynek(*panel));
    QVERIFY(panel->FArkusz.OstryDla(poPrzesunieciu));
}

// ---- Closing ----

void TstWatekRenderu::zamkniecieWTrakcieRenderu_data()
{
    QTest::addColumn<QString>("jak");
    QTest::newRow("zwolnienie pdf") << "zwolnij";
    QTest::newRow("nowy rysunek") << "nowy";
    QTest::newRow("inna strona") << "strona";
    QTest::newRow("zniszczenie panelu") << "panel";
}

void TstWatekRenderu::zamkniecieWTrakcieRenderu()
{
    QFETCH(QString, jak);
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    std::weak_ptr<TPdfRysunek> dokument = panel->PdfWspolny();
    panel->ZmienZoom(2, 400, 300);
    QVERIFY(CzekajNaRender());
    QVERIFY(!panel->Ostry());

    if (jak == QLatin1String("zwolnij")) {
        const QImage przed = panel->Obraz;
        panel->ZwolnijPdf();
        QVERIFY(!panel->MaRysunek());
        QVERIFY(!dokument.expired()); // the running render still holds it
        QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
        QVERIFY(panel->Obraz == przed); // the late answer is not shown
    } else if (jak == QLatin1String("nowy")) {
        panel->WczytajRysunek(Lekki(), 3);
        QVERIFY(Spoczynek(*panel));
        QCOMPARE(panel->Pdf()->NrStrony(), 3);
        QCOMPARE(panel->Obraz.pixel(400, 300), qRgb(255, 0, 0));
    } else if (jak == QLatin1String("strona")) {
        panel->WczytajRysunek(Lekki(), 1);
        dokument = panel->PdfWspolny();
        panel->ZmienZoom(2, 400, 300);
        panel->UstawStrone(3);
        QVERIFY(Spoczynek(*panel));
        QCOMPARE(panel->Obraz.pixel(400, 300), qRgb(255, 0, 0));
    } else {
        panel.reset();
        QVERIFY(!dokument.expired());
    }
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    if (jak != QLatin1String("strona"))
        QVERIFY(dokument.expired()); // closed on the render thread once the render ended
}

void TstWatekRenderu::bladOtwarciaNaWatku()
{
    QVERIFY(fixtury::ZapiszPlik(Sciezka(QStringLiteral("zly.pdf")), QByteArray("%PDF-1.4 nic\n")));
    auto panel = Panel(500, 400);
    panel->WczytajRysunek(Lekki(), 1);
    QString komunikat;
    try {
        panel->WczytajRysunek(Sciezka(QStringLiteral("zly.pdf")), 1);
    } catch (const EBladMervo &e) {
        komunikat = e.Komunikat;
    }
    QVERIFY2(komunikat.startsWith(QStringLiteral("Nie można otworzyć pliku PDF:")), qPrintable(komunikat));
    QVERIFY(!panel->MaRysunek());
    panel->WczytajRysunek(Lekki(), 2);
    QVERIFY(Spoczynek(*panel));
    QCOMPARE(panel->Pdf()->NrStrony(), 2);
}

void TstWatekRenderu::otwarcieBezCzekania()
{
    // The answer comes on the GUI thread, later, with the page selected.
    QObject odbiorca;
    TPdf pdf;
    QString blad = QStringLiteral("-");
    bool naGui = false;
    int odpowiedzi = 0;
    Watek().OtworzPozniej(Lekki(), 2, &odbiorca, [&](const TPdf &p, const QString &b) {
        pdf = p;
        blad = b;
        naGui = QThread::currentThread() == qApp->thread();
        ++odpowiedzi;
    });
    QCOMPARE(odpowiedzi, 0);
    QTRY_COMPARE(odpowiedzi, 1);
    QVERIFY(naGui);
    QVERIFY(pdf);
    QVERIFY(blad.isEmpty());
    QCOMPARE(pdf->NrStrony(), 2);
    TKlientRenderu klient;
    QImage obraz;
    klient.Zlec(pdf, TObszarRenderu{20, 50, 0, 0, 20, 50}, [&](const TWynikRenderu &w) { obraz = w.Obraz; });
    QTRY_VERIFY(!obraz.isNull());
    QCOMPARE(QColor(obraz.pixel(10, 25)).green(), 160); // page 2 is green
    std::weak_ptr<TPdfRysunek> dokument = pdf;
    pdf.reset();
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    QVERIFY(dokument.expired());

    // A file that is no PDF: no document, the message.
    QVERIFY(fixtury::ZapiszPlik(Sciezka(QStringLiteral("zly2.pdf")), QByteArray("%PDF-1.4 nic\n")));
    odpowiedzi = 0;
    Watek().OtworzPozniej(Sciezka(QStringLiteral("zly2.pdf")), 1, &odbiorca, [&](const TPdf &p, const QString &b) {
        pdf = p;
        blad = b;
        ++odpowiedzi;
    });
    QTRY_COMPARE(odpowiedzi, 1);
    QVERIFY(!pdf);
    QVERIFY2(blad.startsWith(QStringLiteral("Nie można otworzyć pliku PDF:")), qPrintable(blad));

    // A receiver gone before the answer: nothing is called, the document closes.
    auto znika = std::make_unique<QObject>();
    odpowiedzi = 0;
    Watek().OtworzPozniej(Lekki(), 1, znika.get(), [&](const TPdf &, const QString &) { ++odpowiedzi; });
    znika.reset();
    QVERIFY(ZaczekajNaBezczynnosc(Watek(), 20000));
    QTest::qWait(50);
    QCOMPARE(odpowiedzi, 0);
}

void TstWatekRenderu::zakonczenieProgramuWTrakcieRenderu()
{
    // The main window goes first, then the application stops the thread:
    // the render in progress ends, the documents close, nothing hangs.
    auto panel = Panel(800, 600);
    panel->WczytajRysunek(Gesty(), 1);
    QVERIFY(Spoczynek(*panel));
    std::weak_ptr<TPdfRysunek> dokument = panel->PdfWspolny();
    panel->ZmienZoom(1.5, 400, 300);
    QVERIFY(CzekajNaRender());
    panel.reset();
    QElapsedTimer zegar;
    zegar.start();
    Watek().Zatrzymaj();
    QVERIFY(zegar.elapsed() < 20000);
    QVERIFY(!Watek().Renderuje());
    QVERIFY(dokument.expired());
    // Afterwards nothing is queued any more; work asked of it runs in place.
    TKlientRenderu klient;
    QCOMPARE(klient.Zlec(std::make_shared<TPdfRysunek>(), TObszarRenderu{10, 10, 0, 0, 10, 10},
                         [](const TWynikRenderu &) {}),
             quint64(0));
    bool wykonane = false;
    Watek().Wykonaj([&] { wykonane = true; });
    QVERIFY(wykonane);
    QVERIFY(Watek().Bezczynny());
}

QTEST_MAIN(TstWatekRenderu)
#include "tst_watek_renderu.moc"
