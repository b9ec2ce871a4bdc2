// The start screen: the recent list, the preview and its deferred thumbnail,
// removing entries, the four choices and how the main window acts on them.
#include "app/Unit1.h"
#include "common/CzekanieWidoku.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/Rysunki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "start/StartOkno.h"
#include "view/PamiecArkuszy.h"
#include "ui/Przycisk.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QImageWriter>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <memory>

class TstStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;

    // A part folder in the library with a project, a JPG drawing and `wyniki` result files.
    QString Projekt(const QString &n, const QString &nazwa = QString(), int wyniki = 0,
                    QSize rysunek = QSize(200, 100))
    {
        QString ini = QStringLiteral("[MAIN]\r\n");
        if (!nazwa.isEmpty())
            ini += QStringLiteral("NAZWA=") + nazwa + QStringLiteral("\r\n");
        const QString plik = S->Plik("Parts/" + n + "/" + n + ".mervo", ini.toUtf8());
        if (!rysunek.isEmpty())
            ZrobJpg(S->Biblioteka() + n + "/" + n + ".jpg", rysunek);
        for (int i = 0; i < wyniki; ++i)
            S->Plik("Parts/" + n + "/Measurements/" + QString::number(i) + ".csv", "x");
        return plik;
    }

    // A project whose drawing is a PDF of `strony` A4 pages.
    QString ProjektPdf(const QString &n, int strony = 1)
    {
        ZrobPdf(S->Biblioteka() + n + "/" + n + ".pdf", strony);
        return S->Plik("Parts/" + n + "/" + n + ".mervo", ("[MAIN]\r\nRYSUNEK=" + n + ".pdf\r\n").toUtf8());
    }

private slots:
    void init()
    {
        S = std::make_unique<TSrodowiskoTestowe>();
        Dokument() = TDokument();
    }
    void cleanup()
    {
        TForm1::EkranStartowyPrzyStarcie = false;
        S.reset();
    }

    void lista()
    {
        const QString a = Projekt("W1", QStringLiteral("Wałek"));
        const QString b = Projekt("W2");
        const QString brak = S->Biblioteka() + "W3/W3.mervo";
        OstatnieProjekty = {a, brak, b};
        TOknoStartowe okno;
        QCOMPARE(okno.windowTitle(), QString("MERVO"));
        QCOMPARE(okno.size(), QSize(1000, 640));
        QCOMPARE(okno.FPliki, QStringList({a, b}));
        QCOMPARE(okno.Lista->count(), 2);
        QCOMPARE(okno.Lista->item(0)->text(), QString("Wałek  [W1]"));
        QCOMPARE(okno.Lista->item(1)->text(), QString("W2"));
        QCOMPARE(okno.Lista->currentRow(), 0);
        QVERIFY(okno.ButtonOtworzZazn->isEnabled());
        QVERIFY(!okno.LabelPusto->isVisibleTo(&okno));
        QCOMPARE(OstatnieProjekty.size(), 3); // a missing project is only not offered
        QCOMPARE(okno.Lista->geometry(), QRect(28, 120, 420, 430));
        QCOMPARE(okno.Podglad->geometry(), QRect(492, 120, 480, 360));
        QStringList przyciski;
        for (TPrzycisk *p : okno.findChildren<TPrzycisk *>()) {
            const QRect r = p->geometry();
            przyciski << QString("%1 %2,%3 %4x%5 %6 %7")
                             .arg(p->text())
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(p->Rodzaj())
                             .arg(p->toolTip());
            QCOMPARE(p->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(przyciski,
                 QStringList({"Otwórz zaznaczony 16,590 190x36 1 Enter albo dwuklik na liście",
                              "Otwórz… 216,590 130x36 0 Otwórz projekt (.mervo) albo rysunek (PDF/JPG)",
                              "Nowy detal… 356,590 140x36 0 Załóż nowy detal z rysunku PDF/JPG w folderze z detalami",
                              "Usuń z listy 506,590 130x36 0 Usuwa zaznaczony projekt tylko z listy ostatnich (pliki "
                              "zostają). Klawisz Delete",
                              "Zamknij 874,590 110x36 0 Esc"}));
        QCOMPARE(okno.LabelInfo->geometry(), QRect(492, 490, 480, 60));
    }

    void pustaLista()
    {
        OstatnieProjekty = {S->Biblioteka() + "X/X.mervo"};
        QString plik = "x";
        NaOknieModalnym<TOknoStartowe>([](TOknoStartowe *okno) {
            QVERIFY(okno->LabelPusto->isVisible());
            QCOMPARE(okno->LabelPusto->text(),
                     QString("Brak ostatnio otwieranych projektów.\nUżyj „Otwórz…” albo „Nowy detal…”."));
            QVERIFY(!okno->ButtonOtworzZazn->isEnabled());
            ZapiszZrzut(okno, "ekran_startowy_pusty.png");
            QTest::keyClick(okno->Lista, Qt::Key_Return); // does nothing
            QVERIFY(okno->isVisible());
            QCOMPARE(okno->FWybor, wsNic);
            QTest::mouseClick(Przycisk(okno, "Nowy detal…"), Qt::LeftButton);
        });
        QCOMPARE(PokazEkranStartowy(plik), wsNowy);
        QVERIFY(plik.isEmpty());
    }

    void wybory_data()
    {
        QTest::addColumn<QString>("akcja");
        QTest::addColumn<int>("wybor");
        QTest::addColumn<int>("projekt"); // index of the chosen project, -1: none
        QTest::newRow("Enter") << "Enter" << int(wsOstatni) << 0;
        QTest::newRow("strzałka i Enter") << "Down Enter" << int(wsOstatni) << 1;
        QTest::newRow("strzałki na koniec i z powrotem") << "Down Down Down Up Enter" << int(wsOstatni) << 1;
        QTest::newRow("dwuklik") << "dwuklik1" << int(wsOstatni) << 1;
        QTest::newRow("Otwórz zaznaczony") << "Otwórz zaznaczony" << int(wsOstatni) << 0;
        QTest::newRow("Otwórz…") << "Otwórz…" << int(wsOtworz) << -1;
        QTest::newRow("Nowy detal…") << "Nowy detal…" << int(wsNowy) << -1;
        QTest::newRow("Esc") << "Esc" << int(wsNic) << -1;
        QTest::newRow("Zamknij") << "Zamknij" << int(wsNic) << -1;
        QTest::newRow("zamknięcie okna") << "close" << int(wsNic) << -1;
    }
    void wybory()
    {
        QFETCH(QString, akcja);
        QFETCH(int, wybor);
        QFETCH(int, projekt);
        const QStringList projekty = {Projekt("A"), Projekt("B"), Projekt("C")};
        OstatnieProjekty = projekty;
        NaOknieModalnym<TOknoStartowe>([akcja](TOknoStartowe *okno) {
            if (TPrzycisk *p = Przycisk(okno, akcja)) {
                QTest::mouseClick(p, Qt::LeftButton);
                return;
            }
            // Keys go where the user's keys go: the list has the focus from the start.
            QTRY_COMPARE(QApplication::focusWidget(), okno->Lista);
            for (const QString &krok : akcja.split(' ')) {
                if (krok == "Down" || krok == "Up")
                    QTest::keyClick(QApplication::focusWidget(), krok == "Down" ? Qt::Key_Down : Qt::Key_Up);
                else if (krok == "Enter")
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                else if (krok == "Esc")
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else if (krok == "close")
                    okno->close();
                else if (krok == "dwuklik1") {
                    const QRect r = okno->Lista->visualItemRect(okno->Lista->item(1));
                    QTest::mouseClick(okno->Lista->viewport(), Qt::LeftButton, {}, r.center());
                    QTest::mouseDClick(okno->Lista->viewport(), Qt::LeftButton, {}, r.center());
                } else
                    QFAIL(qPrintable("nieznany krok " + krok));
            }
        });
        QString plik = "x";
        QCOMPARE(int(PokazEkranStartowy(plik)), wybor);
        QCOMPARE(plik, projekt < 0 ? QString() : projekty[projekt]);
        QCOMPARE(OstatnieProjekty, projekty); // choosing changes no list
    }

    void usuwanie()
    {
        const QString a = Projekt("A"), b = Projekt("B"), c = Projekt("C");
        // The same project under another letter case goes with it.
        OstatnieProjekty = {a, b, c, b.toUpper()};
        QVERIFY(ZapiszKonfiguracje());
        TDialogiTestowe dialogi; // no dialog may appear
        TOknoStartowe okno;
        okno.Lista->setCurrentRow(1);
        QTest::keyClick(okno.Lista, Qt::Key_Delete);
        QCOMPARE(OstatnieProjekty, QStringList({a, c}));
        QVERIFY(!CzytajBajty(PlikKonfiguracji()).contains("B.mervo")); // saved at once
        QCOMPARE(okno.FPliki, QStringList({a, c}));
        QCOMPARE(okno.Lista->count(), 2);
        QCOMPARE(okno.Lista->currentRow(), 1); // the item now at the same place
        QVERIFY(QFileInfo::exists(b));         // no file touched
        QVERIFY(QFileInfo::exists(S->Biblioteka() + "B/B.jpg"));
        Przycisk(&okno, "Usuń z listy")->clicked(); // the last one: the new last is selected
        QCOMPARE(okno.FPliki, QStringList({a}));
        QCOMPARE(okno.Lista->currentRow(), 0);
        QVERIFY(okno.LabelInfo->text().contains("A.jpg"));
        okno.UsunZListyClick();
        QVERIFY(okno.FPliki.isEmpty());
        QVERIFY(OstatnieProjekty.isEmpty());
        QVERIFY(okno.LabelPusto->isVisibleTo(&okno));
        QVERIFY(!okno.ButtonOtworzZazn->isEnabled());
        QVERIFY(okno.LabelInfo->text().isEmpty());
        QVERIFY(okno.Podglad->pixmap().isNull());
        okno.UsunZListyClick(); // nothing selected: nothing happens
        QVERIFY(QFileInfo::exists(a));
    }

    void opisPodgladu()
    {
        const QString p = Projekt("W1", QString(), 2);
        const QDateTime pierwszy(QDate(2026, 3, 5), QTime(9, 15, 30));
        const QDateTime ostatni(QDate(2026, 3, 5), QTime(14, 7, 59));
        for (const auto &[plik, czas] : {std::pair{QString("0.csv"), ostatni}, std::pair{QString("1.csv"), pierwszy}}) {
            QFile f(S->Biblioteka() + "W1/Measurements/" + plik);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(czas, QFileDevice::FileModificationTime));
        }
        S->Plik("Parts/W1/Measurements/notatka.txt", "x");
        qint32 ile = 0;
        QDateTime kiedy;
        StatystykaPomiarow(p, ile, kiedy);
        QCOMPARE(ile, 2);
        QCOMPARE(kiedy, ostatni);
        QCOMPARE(OpisPodgladu(S->Biblioteka() + "W1/W1.jpg", ile, kiedy),
                 QString("Rysunek: W1.jpg\r\nPomiarów w archiwum: 2, ostatni: 2026-03-05 14:07"));
        StatystykaPomiarow(Projekt("W2", QString(), 0, QSize()), ile, kiedy);
        QCOMPARE(ile, 0);
        QCOMPARE(OpisPodgladu(QString(), ile, kiedy),
                 QString("Nie znaleziono rysunku do tego projektu.\r\nBrak zapisanych pomiarów."));
        // Results in an older folder are counted too.
        const QString stary = Projekt("W4");
        S->Plik("Parts/W4/Pomiary/a.csv", "x");
        StatystykaPomiarow(stary, ile, kiedy);
        QCOMPARE(ile, 1);
    }

    void miniatura_data()
    {
        QTest::addColumn<QString>("rysunek"); // relative to the library
        QTest::addColumn<int>("strona");
        QTest::addColumn<QSize>("pole");
        QTest::addColumn<QSize>("wynik"); // empty: none
        QTest::newRow("JPG poziomy") << "J/szeroki.jpg" << 1 << QSize(480, 360) << QSize(480, 240);
        QTest::newRow("JPG pionowy") << "J/wysoki.jpg" << 1 << QSize(480, 360) << QSize(180, 360);
        QTest::newRow("JPG wielkie litery") << "J/DUZY.JPG" << 1 << QSize(480, 360) << QSize(480, 240);
        QTest::newRow("PDF A4") << "P/a4.pdf" << 1 << QSize(480, 360) << QSize(254, 360);
        QTest::newRow("PDF strona poza zakresem") << "P/a4.pdf" << 3 << QSize(480, 360) << QSize(254, 360);
        QTest::newRow("za małe pole") << "J/szeroki.jpg" << 1 << QSize(9, 360) << QSize();
        QTest::newRow("brak pliku") << "J/brak.jpg" << 1 << QSize(480, 360) << QSize();
        QTest::newRow("uszkodzony PDF") << "P/zly.pdf" << 1 << QSize(480, 360) << QSize();
        QTest::newRow("uszkodzony JPG") << "J/zly.jpg" << 1 << QSize(480, 360) << QSize();
    }
    void miniatura()
    {
        QFETCH(QString, rysunek);
        QFETCH(int, strona);
        QFETCH(QSize, pole);
        QFETCH(QSize, wynik);
        ZrobJpg(S->Biblioteka() + "J/szeroki.jpg", QSize(2000, 1000));
        ZrobJpg(S->Biblioteka() + "J/DUZY.JPG", QSize(2000, 1000));
        ZrobJpg(S->Biblioteka() + "J/wysoki.jpg", QSize(500, 1000));
        ZrobPdf(S->Biblioteka() + "P/a4.pdf", 2);
        S->Plik("Parts/P/zly.pdf", "%PDF-1.4\nto nie jest PDF");
        S->Plik("Parts/J/zly.jpg", "nie JPG");
        const QImage m = Miniatura(S->Biblioteka() + rysunek, strona, pole.width(), pole.height());
        QCOMPARE(m.isNull(), wynik.isEmpty());
        if (!m.isNull())
            QCOMPARE(m.size(), wynik);
        if (!m.isNull())
            QCOMPARE(m.format(), QImage::Format_RGB32);
    }

    // A photo taken upright is shown upright: the EXIF orientation counts.
    void miniaturaObroconegoJpg()
    {
        const QString plik = S->Biblioteka() + "J/obrocony.jpg";
        QDir().mkpath(S->Biblioteka() + "J");
        QImage img(400, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QImageWriter w(plik, "jpeg");
        if (!w.supportsOption(QImageIOHandler::ImageTransformation))
            QSKIP("this JPEG writer stores no orientation");
        w.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(w.write(img));
        QCOMPARE(Miniatura(plik, 1, 480, 360).size(), QSize(180, 360));
    }

    void miniaturaStronyPdf()
    {
        const QString pdf = S->Biblioteka() + "P/dwie.pdf";
        ZrobPdf(pdf, 2);
        const QImage s1 = Miniatura(pdf, 1, 200, 200), s2 = Miniatura(pdf, 2, 200, 200);
        QVERIFY(!s1.isNull());
        QVERIFY(s1 != s2);
        QCOMPARE(Miniatura(pdf, 3, 200, 200), s1);
        QCOMPARE(Miniatura(pdf, 0, 200, 200), s1);
    }

    // The thumbnail waits for the window and for the selection to rest;
    // the text is there at once.
    void miniaturaOdroczona()
    {
        const QStringList p = {Projekt("A", {}, 0, QSize(2000, 1000)), Projekt("B"), Projekt("C"), Projekt("D")};
        OstatnieProjekty = p;
        TDialogiTestowe dialogi;
        TOknoStartowe okno;
        QStringList zrobione;
        // Made on a worker: the count is kept on this thread.
        okno.FMiniatura = [&](const QString &r, int s, int w, int h) {
            const QString n = QFileInfo(r).fileName();
            QMetaObject::invokeMethod(qApp, [&zrobione, n] { zrobione << n; }, Qt::QueuedConnection);
            return Miniatura(r, s, w, h);
        };
        okno.PokazPodglad();
        QCOMPARE(okno.LabelInfo->text(), QString("Rysunek: A.jpg\nBrak zapisanych pomiarów."));
        QVERIFY(okno.MiniaturaOczekuje());
        QTest::qWait(TOknoStartowe::ZWLOKA_MINIATURY + 50);
        QVERIFY(zrobione.isEmpty()); // not before the window is shown
        okno.show();
        QVERIFY(zrobione.isEmpty());
        QTRY_COMPARE(zrobione, QStringList({"A.jpg"}));
        // Counted when asked for; the thumbnail itself comes a moment later.
        QTRY_COMPARE(okno.Podglad->pixmap().size(), QSize(480, 240));
        // Skimming down the list: the text follows at once, only the last thumbnail is made.
        QTest::keyClick(okno.Lista, Qt::Key_Down);
        QTest::keyClick(okno.Lista, Qt::Key_Down);
        QCOMPARE(okno.LabelInfo->text(), QString("Rysunek: C.jpg\nBrak zapisanych pomiarów."));
        QVERIFY(okno.Podglad->pixmap().isNull());
        QTest::keyClick(okno.Lista, Qt::Key_Down);
        QTRY_COMPARE(zrobione, QStringList({"A.jpg", "D.jpg"}));
        QTest::qWait(TOknoStartowe::ZWLOKA_MINIATURY + 50);
        QCOMPARE(zrobione.size(), 2);
        QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
        // A thumbnail arriving for an earlier selection is not shown.
        okno.PrzyjmijMiniature(0, "stara", QImage(50, 50, QImage::Format_RGB32));
        QCOMPARE(okno.Podglad->pixmap().size(), QSize(480, 240));
        // Back to a thumbnail already made: shown at once, not made again.
        okno.Lista->setCurrentRow(0);
        QCOMPARE(okno.Podglad->pixmap().size(), QSize(480, 240));
        QVERIFY(!okno.MiniaturaOczekuje());
        QTest::qWait(TOknoStartowe::ZWLOKA_MINIATURY + 50);
        QCOMPARE(zrobione.size(), 2);
        ZapiszZrzut(&okno, "ekran_startowy.png");
    }

    // A PDF's thumbnail is opened and rendered on the render thread: the
    // window goes on at once, only the latest selection is rendered, a
    // thumbnail made before shows at once, and a window closed before its
    // thumbnail came is no trouble.
    void miniaturaPdfWTle()
    {
        OstatnieProjekty = {ProjektPdf("A"), ProjektPdf("B", 2), ProjektPdf("C", 3), Projekt("D")};
        TDialogiTestowe dialogi;
        TWatekRenderu &watek = TWatekRenderu::Wspolny();
        QVERIFY(ZaczekajNaBezczynnosc(watek, 10000));
        {
            TOknoStartowe okno;
            std::atomic<int> zdjecia{0};
            okno.FMiniatura = [&](const QString &r, int s, int w, int h) {
                ++zdjecia;
                return Miniatura(r, s, w, h);
            };
            okno.show();
            okno.PokazPodglad();
            const quint64 rendery = watek.LiczbaRenderow();
            okno.RysujMiniature();
            QVERIFY(okno.MiniaturaWDrodze());
            QVERIFY(okno.Podglad->pixmap().isNull());
            QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
            QVERIFY(!okno.MiniaturaWDrodze());
            QCOMPARE(okno.Podglad->pixmap().size(), QSize(254, 360));
            QCOMPARE(okno.FZleconePdf, 1);
            QCOMPARE(watek.LiczbaRenderow(), rendery + 1);
            QCOMPARE(zdjecia.load(), 0); // the picture path is not taken for a PDF

            // B asked, then C before B's document is open: only C renders.
            okno.Lista->setCurrentRow(1);
            okno.RysujMiniature();
            okno.Lista->setCurrentRow(2);
            okno.RysujMiniature();
            QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
            QVERIFY(ZaczekajNaBezczynnosc(watek, 10000));
            QCoreApplication::processEvents();
            QCOMPARE(watek.LiczbaRenderow(), rendery + 2);
            const QImage c = okno.Podglad->pixmap().toImage();
            QCOMPARE(c.convertToFormat(QImage::Format_RGB32), Miniatura(S->Biblioteka() + "C/C.pdf", 1, 480, 360));

            // Back to A: from what was made before, at once.
            okno.Lista->setCurrentRow(0);
            QVERIFY(!okno.Podglad->pixmap().isNull());
            QVERIFY(!okno.MiniaturaOczekuje());
            QCOMPARE(okno.FZleconePdf, 3);

            // A picture after a PDF: made on a worker, the PDF's waiting request dropped.
            okno.Lista->setCurrentRow(1);
            okno.RysujMiniature();
            okno.Lista->setCurrentRow(3);
            okno.RysujMiniature();
            QVERIFY(okno.MiniaturaWDrodze());
            QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
            QCOMPARE(zdjecia.load(), 1);
            QVERIFY(ZaczekajNaBezczynnosc(watek, 10000));
            QCoreApplication::processEvents();
            QCOMPARE(okno.Podglad->pixmap().size(), QSize(480, 240));

            // Closed while its thumbnail is on the way.
            okno.Lista->setCurrentRow(1);
            okno.RysujMiniature();
            QVERIFY(okno.MiniaturaWDrodze());
        }
        QVERIFY(ZaczekajNaBezczynnosc(watek, 10000));
        QCoreApplication::processEvents();
        QVERIFY(dialogi.Zadane.isEmpty());
    }

    // A drawing whose sheet image is in the disk cache: its thumbnail comes
    // from there, with no render; a changed drawing is rendered again.
    void miniaturaZPamieci()
    {
        const QString projekt = ProjektPdf("A");
        const QString pdf = S->Biblioteka() + "A/A.pdf";
        OstatnieProjekty = {projekt};
        UstawFolderPamieciArkuszy(S->Folder("pamiec"));
        WlaczPamiecArkuszy(PAMIEC_RYSUNKOW_MB_DOMYSLNA);
        QImage arkusz(595, 842, QImage::Format_RGB32);
        arkusz.fill(QColor(0, 128, 0)); // unlike the drawing itself: shows where it came from
        QVERIFY(ZapiszArkusz(KluczArkusza(pdf, 1), TArkuszZPamieci{arkusz, QSizeF(595, 842)}));
        TWatekRenderu &watek = TWatekRenderu::Wspolny();
        QVERIFY(ZaczekajNaBezczynnosc(watek, 10000));
        const quint64 rendery = watek.LiczbaRenderow();
        {
            TDialogiTestowe dialogi;
            TOknoStartowe okno;
            okno.show();
            okno.PokazPodglad();
            okno.RysujMiniature();
            QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
            const QImage m = okno.Podglad->pixmap().toImage();
            QCOMPARE(m.size(), RozmiarMiniatury(595, 842, 480, 360));
            QCOMPARE(QColor(m.pixel(m.width() / 2, m.height() / 2)), QColor(0, 128, 0));
            QCOMPARE(watek.LiczbaRenderow(), rendery);
        }
        // Touched: the old entry no longer applies, the engine renders it.
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
        f.close();
        {
            TDialogiTestowe dialogi;
            TOknoStartowe okno;
            okno.show();
            okno.PokazPodglad();
            okno.RysujMiniature();
            QTRY_VERIFY(!okno.Podglad->pixmap().isNull());
            const QImage m = okno.Podglad->pixmap().toImage();
            QVERIFY(QColor(m.pixel(m.width() / 2, m.height() / 2)) != QColor(0, 128, 0));
            QCOMPARE(watek.LiczbaRenderow(), rendery + 1);
        }
        UstawLimitPamieciArkuszyMB(0);
        UstawFolderPamieciArkuszy(QString());
    }

    // A drawing that is missing or cannot be read: a line saying so, or an
    // empty preview, never a message.
    void rysunekNiedostepny()
    {
        const QString bez = Projekt("Bez", {}, 0, QSize());
        const QString zly = S->Plik("Parts/Zly/Zly.mervo", "[MAIN]\r\nRYSUNEK=Zly.pdf\r\n");
        S->Plik("Parts/Zly/Zly.pdf", "%PDF-1.7\n%\xE2\xE3\n1 0 obj << /Encrypt 2 0 R >>\n");
        OstatnieProjekty = {bez, zly};
        TDialogiTestowe dialogi;
        TOknoStartowe okno;
        okno.show();
        okno.PokazPodglad();
        QCOMPARE(okno.LabelInfo->text(), QString("Nie znaleziono rysunku do tego projektu.\nBrak zapisanych pomiarów."));
        QVERIFY(!okno.MiniaturaOczekuje());
        okno.Lista->setCurrentRow(1);
        QCOMPARE(okno.LabelInfo->text(), QString("Rysunek: Zly.pdf\nBrak zapisanych pomiarów."));
        okno.RysujMiniature();
        QVERIFY(okno.Podglad->pixmap().isNull());
        QVERIFY(dialogi.Zadane.isEmpty());
    }

    // The main window carries out the choice.
    void oknoGlowne_data()
    {
        QTest::addColumn<QString>("akcja");
        QTest::addColumn<QString>("okno"); // title of the file dialog asked, empty: none
        QTest::addColumn<bool>("otwarty");
        QTest::newRow("ostatni") << "Otwórz zaznaczony" << QString() << true;
        QTest::newRow("otwórz") << "Otwórz…" << "Otwórz" << false;
        QTest::newRow("nowy") << "Nowy detal…" << "Nowy detal" << false;
        QTest::newRow("nic") << "Zamknij" << QString() << false;
    }
    void oknoGlowne()
    {
        QFETCH(QString, akcja);
        QFETCH(QString, okno);
        QFETCH(bool, otwarty);
        const QString p = Projekt("K", "Korpus");
        OstatnieProjekty = {p};
        QVERIFY(ZapiszKonfiguracje()); // the window loads the settings
        TForm1 f;
        TDialogiTestowe dialogi;
        if (!okno.isEmpty())
            dialogi.OdpowiedzPlikiem(QString()); // cancelled
        NaOknieModalnym<TOknoStartowe>(
            [akcja](TOknoStartowe *e) { QTest::mouseClick(Przycisk(e, akcja), Qt::LeftButton); });
        f.MenuEkranStartowy->trigger();
        QCOMPARE(Dokument().FPlikIni, otwarty ? p : QString());
        if (otwarty)
            QCOMPARE(f.windowTitle(), QString("MERVO - Korpus  [K]"));
        if (!okno.isEmpty()) {
            QCOMPARE(dialogi.Zadane.size(), 1);
            QCOMPARE(dialogi.Zadane[0].Tytul, okno);
        }
    }

    // The program's start-up shows the start screen after the window; a
    // window made without asking for it shows none.
    void poUruchomieniu()
    {
        OstatnieProjekty = {Projekt("K")};
        QVERIFY(ZapiszKonfiguracje());
        {
            TForm1 f;
            QTest::qWait(50);
            QVERIFY(!QApplication::activeModalWidget());
        }
        TForm1::EkranStartowyPrzyStarcie = true;
        bool pokazany = false;
        NaOknieModalnym<TOknoStartowe>([&pokazany](TOknoStartowe *e) {
            pokazany = e->parentWidget() == Form1 && Form1->isVisible() && e->FPliki.size() == 1;
            QTest::keyClick(e->Lista, Qt::Key_Escape);
        });
        TForm1 f;
        QTRY_VERIFY(pokazany);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(Dokument().FPlikIni.isEmpty()); // Esc opens nothing
    }
};

QTEST_MAIN(TstStart)
#include "tst_start.moc"
