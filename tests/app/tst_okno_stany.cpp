// The main window's state across the moments that used to leave it half
// in one state and half in another: a reading typed into an open question,
// a drawing that fails to load, and closing the window with an edited box.
#include "app/DialogiQt.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "view/Widok.h"
#include "editing/OperacjeWymiarow.h"
#include "measuring/PolePomiarowe.h"
#include "common/Projekt.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {
const QString BEZ_PROJEKTU_STAN = QStringLiteral("Otwórz projekt (Plik → Otwórz) albo wybierz go na ekranie startowym");

// Types like a keyboard into a window: "\n" is Enter.
void Wpisz(QWindow *okno, const QString &tekst)
{
    for (QChar c : tekst) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(okno, Qt::Key_Return);
        else
            QTest::keyClick(okno, c.toLatin1());
    }
}

// Runs `f` on the modal window once it is up (from inside its own loop);
// whatever is still open after 5 s is rejected so the test cannot hang.
void GdyModalne(const std::function<void(QWidget *)> &f)
{
    auto *zegar = new QTimer;
    auto licznik = std::make_shared<int>(0);
    QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, licznik, f] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->isVisible()) {
            zegar->deleteLater();
            f(m);
        } else if (++*licznik > 250) {
            zegar->deleteLater();
        }
    });
    zegar->start(20);
}

QByteArray ZepsutyPlik(const QString &rodzaj)
{
    if (rodzaj == QLatin1String("pusty"))
        return QByteArray();
    if (rodzaj == QLatin1String("ucięty JPG")) {
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
        return b.left(120);
    }
    return QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF zepsuty");
}
} // namespace

class TstOknoStany : public QObject, TOknoZProjektem {
    Q_OBJECT

    void Otworz(int wymiarow, const QString &nazwa = QStringLiteral("Wałek"))
    {
        QList<TWymiarTestowy> w;
        for (int i = 0; i < wymiarow; ++i)
            w.append(TWymiarTestowy());
        Projekt = ZrobProjekt(*S, nazwa, w);
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QVERIFY(F->edit_pomiar[1]);
        QApplication::setActiveWindow(F.get());
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        F->UstawFokusNaPierwszymPolu();
    }
    QStringList Pliki() const
    {
        return QDir(FolderPomiarowProjektu(Projekt)).entryList({QStringLiteral("*.csv")}, QDir::Files);
    }

private slots:
    void init()
    {
        QVERIFY(ZrobOkno(czPokazane));
    }
    void cleanup()
    {
        ZamknijOkno();
        UstawDialogi(nullptr);
    }

    // The question about an incomplete part, with Qt's real box: the
    // caliper's reading and Enter land in it. Enter picks "Anuluj", so the
    // part stays open and nothing is stored; the status line says the
    // reading was not taken; the next reading goes to the field again.
    void odczytWPytaniuONiekompletnym()
    {
        Otworz(3);
        ::Wpisz(F->windowHandle(), QStringLiteral("10\n"));
        QVERIFY(Dokument().Zmierzony[1]);
        QCOMPARE(F->BiezacyNr(), 2);

        InstalujDialogiQt();
        QString domyslny, pytanie;
        GdyModalne([&](QWidget *m) {
            if (auto *b = qobject_cast<QMessageBox *>(m)) {
                pytanie = b->text();
                if (b->defaultButton())
                    domyslny = b->defaultButton()->text();
            }
            ::Wpisz(m->windowHandle(), QStringLiteral("12,34\n"));
        });
        F->Button4Click();
        UstawDialogi(nullptr);
        QVERIFY(pytanie.contains(QStringLiteral("nie jest kompletny")));
        QCOMPARE(domyslny, QString("Anuluj"));
        // Nothing changed: the part is open, nothing stored.
        QVERIFY(Dokument().Zmierzony[1]);
        QCOMPARE(Dokument().wymiar[1], 10.0);
        QVERIFY(!Dokument().Zmierzony[2]);
        QVERIFY(Dokument().FPlikPomiaru.isEmpty());
        QVERIFY(Pliki().isEmpty());
        QCOMPARE(F->TekstStanu(), QString("Odczyt „12,34” nie został przyjęty (otwarte okno) – zmierz D2 jeszcze raz"));

        // The reading again, now into its field: taken, the notice goes.
        QApplication::setActiveWindow(F.get());
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        F->edit_pomiar[2]->setFocus();
        ::Wpisz(F->windowHandle(), QStringLiteral("9,95\n"));
        QVERIFY(Dokument().Zmierzony[2]);
        QCOMPARE(Dokument().wymiar[2], 9.95);
        QCOMPARE(F->TekstStanu(), QString("Suwmiarka: czekam na odczyt pola D3"));
    }

    // A bare Enter and text typed into an input box lose no reading; the
    // digits a message swallows do.
    void klawiszeWOknachModalnych()
    {
        Otworz(2);
        InstalujDialogiQt();
        GdyModalne([&](QWidget *m) { ::Wpisz(m->windowHandle(), QStringLiteral("\n")); });
        Dialogi().Komunikat(QStringLiteral("Informacja"));
        GdyModalne([&](QWidget *m) { ::Wpisz(m->windowHandle(), QStringLiteral("12\n")); });
        QString nazwa = QStringLiteral("x");
        QVERIFY(Dialogi().WprowadzTekst(QStringLiteral("Nowy detal"), QStringLiteral("Nazwa detalu:"), nazwa));
        QVERIFY(nazwa.endsWith(QStringLiteral("12")));
        QCOMPARE(F->TekstStanu(), QString("Suwmiarka: czekam na odczyt pola D1"));
        GdyModalne([&](QWidget *m) { ::Wpisz(m->windowHandle(), QStringLiteral("7.5\n")); });
        Dialogi().Komunikat(QStringLiteral("Informacja"));
        UstawDialogi(nullptr);
        QCOMPARE(F->TekstStanu(), QString("Odczyt „7,5” nie został przyjęty (otwarte okno) – zmierz D1 jeszcze raz"));
        // Not in edit mode: there the line tells about editing.
        TDialogiTestowe dialogi;
        F->UstawTrybEdycji(true);
        QVERIFY(!F->TekstStanu().startsWith(QStringLiteral("Odczyt")));
    }

    // Plik → Otwórz… of a drawing that cannot be loaded, after a part with
    // twelve dimensions was open, measured, zoomed and named: the window is
    // in the state of no project everywhere.
    void nieudaneOtwarcie_data()
    {
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("rozszerzenie");
        QTest::addColumn<bool>("zProjektem");
        QTest::newRow("uszkodzony PDF z projektem") << "PDF" << "pdf" << true;
        QTest::newRow("pusty JPG z projektem") << "pusty" << "jpg" << true;
        QTest::newRow("ucięty JPG z projektem") << "ucięty JPG" << "jpg" << true;
        QTest::newRow("uszkodzony PDF, nowy detal") << "PDF" << "pdf" << false;
        QTest::newRow("pusty PDF, nowy detal") << "pusty" << "pdf" << false;
    }
    void nieudaneOtwarcie()
    {
        QFETCH(QString, rodzaj);
        QFETCH(QString, rozszerzenie);
        QFETCH(bool, zProjektem);
        const QImage czysty = F->FGora->grab().toImage();
        Otworz(12);
        {
            TPlikIni ini(Projekt);
            ini.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("NAZWA"), QStringLiteral("Wałek zębaty"));
            ini.Zapisz();
        }
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        QApplication::setActiveWindow(F.get());
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        F->UstawFokusNaPierwszymPolu();
        ::Wpisz(F->windowHandle(), QStringLiteral("10\n"));
        F->MenuPowiekszClick();
        QCOMPARE(F->BiezacyNr(), 2);
        QVERIFY(F->windowTitle().contains(QStringLiteral("Wałek zębaty")));
        QVERIFY(!F->FPasek->isHidden());
        QVERIFY(F->FLabelProcent->text() != QStringLiteral("100 %"));

        const QString folder = S->Folder(QStringLiteral("Rys"));
        const QString rysunek = folder + QStringLiteral("B.") + rozszerzenie;
        QFile f(rysunek);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ZepsutyPlik(rodzaj));
        f.close();
        if (zProjektem)
            S->Plik(QStringLiteral("Rys/B.mervo"), "[MAIN]\r\nRYSUNEK=B." + rozszerzenie.toUtf8() + "\r\n\r\n[1]\r\nX=0.5\r\n");

        TDialogiTestowe dialogi;
        // "Nowy pomiar" has not been pressed: the incomplete part is asked about.
        dialogi.OdpowiedzPlikiem(rysunek).OdpowiedzTakNieAnuluj(odNie, QStringLiteral("nie jest kompletny"));
        if (!zProjektem)
            dialogi.OdpowiedzTekstem(QStringLiteral("B"), QStringLiteral("Nazwa detalu:"));
        dialogi.OczekujKomunikatu();
        F->Otwrz1Click();
        QCOMPARE(dialogi.Pozostale(), 0);

        const TDokument &d = Dokument();
        QVERIFY(d.FPlikIni.isEmpty());
        QVERIFY(d.nazwa_rysunku.isEmpty());
        QVERIFY(d.FNazwaPrzyjazna.isEmpty());
        QCOMPARE(d.pozycja_max, 0);
        QVERIFY(!d.Zmierzony[1]);
        QVERIFY(!F->PanelRysunek->MaRysunek());
        for (int nr = 1; nr <= MAX_WYMIAROW; ++nr)
            QVERIFY(!F->edit_pomiar[nr]);
        // Caption, top bar, the bar with its magnifier, progress, zoom,
        // result list, save label and status line.
        QCOMPARE(F->windowTitle(), QString("MERVO"));
        QCOMPARE(F->FGora->grab().toImage(), czysty);
        QVERIFY(F->FPasek->isHidden());
        QVERIFY(F->FPostep->isHidden());
        QCOMPARE(F->FLabelProcent->text(), QString("100 %"));
        QCOMPARE(F->ListBox1->count(), 0);
        QVERIFY(F->FLabelZapis->text().isEmpty());
        QCOMPARE(F->TekstStanu(), BEZ_PROJEKTU_STAN);
        QCOMPARE(OstatnieProjekty.value(0), Projekt);
        // Archive, results folder and edit mode act on no project.
        dialogi.OczekujKomunikatu(QStringLiteral("Najpierw otwórz projekt detalu."))
            .OczekujKomunikatu(QStringLiteral("Najpierw otwórz projekt detalu."))
            .OczekujKomunikatu(TEKST_BEZ_PROJEKTU);
        F->MenuArchiwumClick();
        F->MenuFolderPomiarowClick();
        F->UstawTrybEdycji(true);
        QVERIFY(!d.edycja);
        QCOMPARE(dialogi.Pozostale(), 0);

        // And the window goes on: the first part opens again.
        F->OtworzProjekt(Projekt, QString());
        QCOMPARE(Dokument().pozycja_max, 12);
        QCOMPARE(Dokument().FNazwaPrzyjazna, QString("Wałek zębaty"));
    }

    // A project whose drawing is missing keeps the previous part selected
    // (without its dimensions); its own name is not taken over.
    void brakRysunkuNieZmieniaNazwy()
    {
        Otworz(2);
        S->Plik(QStringLiteral("Parts/C/C.mervo"), "[MAIN]\r\nRYSUNEK=C.jpg\r\nNAZWA=Obcy\r\n");
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("Nie znaleziono rysunku"));
        F->OtworzProjekt(S->Biblioteka() + QStringLiteral("C/C.mervo"), QString());
        QCOMPARE(Dokument().FPlikIni, Projekt);
        QVERIFY(Dokument().FNazwaPrzyjazna.isEmpty());
        QCOMPARE(F->windowTitle(), QString("MERVO - Wałek"));
        QVERIFY(F->FPasek->isHidden());
        QCOMPARE(F->TekstStanu(), QString("Projekt nie ma wymiarów – przełącz na „Edycja” i dodaj wymiary"));
    }

    // The "MIERZYSZ TERAZ" bar lies inside the right panel's card at every
    // window width; the desk around the card stays the desk.
    void pasekWKarcie_data()
    {
        QTest::addColumn<int>("szerokosc");
        QTest::newRow("1100") << 1100;
        QTest::newRow("1366") << 1366;
        QTest::newRow("1920") << 1920;
    }
    void pasekWKarcie()
    {
        QFETCH(int, szerokosc);
        Otworz(3);
        F->showNormal();
        F->resize(szerokosc, 900);
        QCoreApplication::processEvents();
        QVERIFY(F->FPasek->isVisible());
        const int w = F->PanelPrawy->width(), h = F->PanelPrawy->height();
        const QRect karta(6, 12, w - 18, h - 24);
        QVERIFY2(karta.contains(F->FPasek->geometry().adjusted(-1, -1, 1, 1)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(F->FPasek->x()).arg(F->FPasek->y())
                                .arg(F->FPasek->width()).arg(F->FPasek->height())));
        // The table below starts after the bar.
        QVERIFY(F->FPostep->y() > F->FPasek->geometry().bottom());
        const QImage obraz = F->PanelPrawy->grab().toImage();
        ZapiszZrzut(obraz, QStringLiteral("pasek_%1.png").arg(szerokosc));
        // Outside the card and its shadow.
        for (const QPoint &p : {QPoint(0, 60), QPoint(w - 1, 60), QPoint(w / 2, 2)})
            QCOMPARE(QColor(obraz.pixel(p)), KOLOR_PULPITU);
    }

    // Closing the window with a description typed into its box: stored once,
    // while the window is whole; no box reports to it afterwards.
    void zamkniecieZEdytowanymOpisem()
    {
        Otworz(2);
        F->UstawTrybEdycji(true);
        QVERIFY(Dokument().edycja);
        F->WybierzWymiar(1);
        F->EditOpis->setFocus();
        QVERIFY(F->EditOpis->hasFocus());
        QTest::keyClicks(F->EditOpis, QStringLiteral("srednica 8"));

        // Who the window is whenever the box reports its end.
        QStringList klasy;
        QWidget *okno = F.get();
        QObject czujka;
        connect(F->EditOpis, &QLineEdit::editingFinished, &czujka,
                [&] { klasy << QString::fromLatin1(okno->metaObject()->className()); });
#ifdef Q_OS_LINUX
        const int fd = inotify_init1(IN_NONBLOCK);
        QVERIFY(fd >= 0);
        QVERIFY(inotify_add_watch(fd, QFile::encodeName(QFileInfo(Projekt).absolutePath()).constData(),
                                  IN_MOVED_TO | IN_CLOSE_WRITE)
                >= 0);
#endif
        F.reset();
        for (const QString &k : klasy)
            QCOMPARE(k, QString("TForm1"));
        const TPlikIni ini(Projekt);
        QCOMPARE(ini.CzytajTekst(QStringLiteral("1"), QStringLiteral("OPIS")), QString("srednica 8"));
#ifdef Q_OS_LINUX
        // Every write of the project ends in one of these two events.
        int zapisy = 0;
        alignas(inotify_event) char bufor[8192];
        for (ssize_t n; (n = read(fd, bufor, sizeof bufor)) > 0;)
            for (char *p = bufor; p < bufor + n;) {
                const auto *z = reinterpret_cast<const inotify_event *>(p);
                if (z->len > 0 && QFile::decodeName(z->name) == QFileInfo(Projekt).fileName())
                    ++zapisy;
                p += sizeof(inotify_event) + z->len;
            }
        close(fd);
        QCOMPARE(zapisy, 1);
#endif
    }
};

QTEST_MAIN(TstOknoStany)
#include "tst_okno_stany.moc"
