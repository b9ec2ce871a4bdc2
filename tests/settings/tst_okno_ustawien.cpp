// The settings window: what it shows, what "Zapisz" stores and reads back,
// what cancelling leaves, the library folder rules and the listen buttons.
#include "app/Unit1.h"
#include "common/DialogiTestowe.h"
#include "common/OknoModalne.h"
#include "common/SrodowiskoTestowe.h"
#include "common/Zrzuty.h"
#include "project/Dokument.h"
#include "settings/Konfiguracja.h"
#include "settings/OknoUstawien.h"
#include "store/MagazynWynikow.h"
#include "store/SerwerWynikow.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/PamiecArkuszy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QSet>
#include <QtTest>
#include <memory>

namespace {
// Every settings variable, to compare before and after.
struct TUstawienia {
    QString Katalog, NOK, OK;
    bool Powt, Pomij, Biez, SNOK, SOK, Auto, Zoom, Wciecie;
    int Rozmiar, Kolor;
    QStringList Ostatnie;
    static TUstawienia Teraz()
    {
        return {KatalogDetali,  PlikNOK,         PlikOK,   ZapisujPowtorzone, PomijaniePomiarow,
                PokazujBiezacy, SygnalNOK,       SygnalOK, PomiarAutomatyczny, AutoPowiekszanie,
                ZnacznikiZWcieciem, RozmiarCzcionkiPol, KolorLinii, OstatnieProjekty};
    }
    bool operator==(const TUstawienia &o) const
    {
        return std::tie(Katalog, NOK, OK, Powt, Pomij, Biez, SNOK, SOK, Auto, Zoom, Wciecie, Rozmiar, Kolor, Ostatnie)
            == std::tie(o.Katalog, o.NOK, o.OK, o.Powt, o.Pomij, o.Biez, o.SNOK, o.SOK, o.Auto, o.Zoom, o.Wciecie,
                        o.Rozmiar, o.Kolor, o.Ostatnie);
    }
};
} // namespace

class TstOknoUstawien : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        S = std::make_unique<TSrodowiskoTestowe>();
        QDir().mkpath(KatalogDetali);
    }
    void cleanup() { S.reset(); }

    // The stored settings as the window shows them when it opens.
    void ustawieniaWPolach()
    {
        KolorLinii = 0x00E06000; // #0060E0
        SygnalOK = false;
        PlikNOK = "/x/nok.wav";
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.windowTitle(), QString("Ustawienia"));
        QCOMPARE(okno.size(), QSize(1340, 712));
        QCOMPARE(okno.EditKatalog->text(), QDir::toNativeSeparators(KatalogDetali));
        QCOMPARE(okno.KolorProbki(), QColor(0x00, 0x60, 0xE0));
        QVERIFY(okno.CheckNOK->isChecked());
        QVERIFY(!okno.CheckOK->isChecked());
        QCOMPARE(okno.EditPlikNOK->text(), QString("/x/nok.wav"));
        QVERIFY(okno.EditPlikOK->text().isEmpty());
        QCOMPARE(okno.EditPlikOK->placeholderText(), QString("dźwięk wbudowany"));
    }

    // The field font size, brought into 8…20 pt, and its preview.
    void czcionkaPolIPodglad_data()
    {
        QTest::addColumn<int>("rozmiar");
        QTest::addColumn<int>("indeks");
        QTest::newRow("9") << 9 << 1;
        QTest::newRow("30 -> 20 pt") << 30 << 12;
        QTest::newRow("5 -> 8 pt") << 5 << 0;
    }
    void czcionkaPolIPodglad()
    {
        QFETCH(int, rozmiar);
        QFETCH(int, indeks);
        RozmiarCzcionkiPol = rozmiar;
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.ComboCzcionka->count(), 13);
        QCOMPARE(okno.ComboCzcionka->itemText(0), QString("8 pt"));
        QCOMPARE(okno.ComboCzcionka->currentIndex(), indeks);
        const int pt = indeks + 8;
        QCOMPARE(okno.PodgladPola->font().pointSize(), pt);
        QCOMPARE(okno.PodgladPola->width(), qRound(pt * 50.0 / 9.0));
        QCOMPARE(okno.PodgladPola->pos(), QPoint(290, 514));
        QCOMPARE(okno.PodgladPola->text(), QString("12,34"));
    }

    void przyciskiOkna()
    {
        TOknoUstawien okno;
        QStringList opisy;
        for (TPrzycisk *p : okno.findChildren<TPrzycisk *>()) {
            const QRect r = p->geometry();
            opisy << QString("%1 %2,%3 %4x%5 %6 %7")
                         .arg(p->text())
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(p->Rodzaj())
                         .arg(p->toolTip());
            QCOMPARE(p->focusPolicy(), Qt::NoFocus);
        }
        const QString domyslny = "Domyślnie: " + QDir::toNativeSeparators(DomyslnyKatalogDetali());
        QCOMPARE(opisy, QStringList({
                            "Wybierz… 410,115 100x32 0 ",
                            "Domyślny 518,115 102x32 0 " + domyslny,
                            "Inny… 300,246 90x32 0 ",
                            "Domyślny 398,246 102x32 0 ",
                            "▶  Odsłuchaj 470,325 150x32 0 ",
                            "Plik WAV… 378,360 100x32 0 ",
                            "Wbudowany 486,360 134x32 0 Wróć do dźwięku wbudowanego w program",
                            "▶  Odsłuchaj 470,409 150x32 0 ",
                            "Plik WAV… 378,444 100x32 0 ",
                            "Wbudowany 486,444 134x32 0 Wróć do dźwięku wbudowanego w program",
                            "Wyczyść pamięć podręczną rysunków 330,627 290x32 0 " + QDir::toNativeSeparators(FolderPamieciArkuszy()),
                            "… 1270,267 50x32 0 Wybierz plik certyfikatu",
                            "Sprawdź połączenie 1024,388 296x32 0 Sprawdza ustawienia i wysyła ponownie wyniki, "
                            "które serwer odrzucił",
                            "Odbuduj bazę wyników 1024,512 296x32 0 ",
                            "Przyrządy pomiarowe… 1024,596 296x32 0 Rejestr przyrządów biblioteki detali: terminy "
                            "kalibracji, stan",
                            "Zapisz 1092,662 110x32 1 Enter",
                            "Anuluj 1210,662 110x32 0 Esc",
                        }));
        QCOMPARE(okno.CheckNOK->text(), QString("Sygnał przy wyniku NOK  (wbudowany, dwa opadające tony)"));
        QCOMPARE(okno.CheckOK->text(), QString("Sygnał przy wyniku OK  (krótki, wysoki „pip”)"));
        QCOMPARE(okno.CheckOK->toolTip(), QString("Przy wielu pomiarach pod rząd może męczyć - domyślnie wyłączony."));
        QCOMPARE(okno.EditPlikNOK->geometry(), QRect(40, 362, 330, 28));
        QCOMPARE(okno.EditPlikOK->geometry(), QRect(40, 446, 330, 28));
        QCOMPARE(okno.EditPlikOK->toolTip(), QString("Własny dźwięk: plik .wav (np. z folderu C:\\Windows\\Media)"));
        QCOMPARE(okno.EditKatalog->geometry(), QRect(20, 116, 380, 30));
        QCOMPARE(okno.ProbkaKoloru->geometry(), QRect(20, 246, 60, 32));
        QCOMPARE(okno.Kropki[5]->geometry(), QRect(98 + 160, 251, 22, 22));
        QCOMPARE(okno.ComboCzcionka->geometry(), QRect(160, 518, 100, 26));
    }

    void planowaneFunkcje()
    {
        TOknoUstawien okno;
        QList<TPrzelacznik *> przelaczniki = okno.findChildren<TPrzelacznik *>();
        QCOMPARE(przelaczniki.size(), 13);
        // What the program has shows as it stands: networking and the SQL
        // archive (no server here), ISO tolerances, the batch's report, PDF
        // protocol, the gauges' calibration, dimensions read from the
        // drawing, the dimensions' limit; the statistics' row works: trend
        // warnings.
        const QSet<int> sa = {0, 1, 3, 4, 7, 8, 9, 11, 12}, wlaczone = {3, 7, 8, 9, 11, 12};
        for (int k = 0; k < 13; ++k) {
            TPrzelacznik *p = przelaczniki[k];
            QCOMPARE(p->geometry(), QRect(664, 78 + 38 * k + 2, 46, 24));
            QCOMPARE(p->isEnabled(), sa.contains(k));
            QCOMPARE(p == okno.PrzelacznikTrendu, k == 4);
            QCOMPARE(okno.Funkcje.contains(p), sa.contains(k) && k != 4);
            QCOMPARE(p->Wlaczony(), wlaczone.contains(k));
            QVERIFY(p->TrybWlWyl());
            QCOMPARE(p->focusPolicy(), Qt::NoFocus);
        }
        // A state is not set by a click.
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QTest::mouseClick(przelaczniki[3], Qt::LeftButton);
        QTest::mouseClick(przelaczniki[0], Qt::LeftButton);
        QVERIFY(przelaczniki[3]->Wlaczony());
        QVERIFY(!przelaczniki[0]->Wlaczony());
        // Networking follows the server field.
        okno.EditSerwer->setText("serwer.firma.local");
        QVERIFY(przelaczniki[0]->Wlaczony());
        QVERIFY(przelaczniki[1]->Wlaczony());
        okno.EditSerwer->setText("  ");
        QVERIFY(!przelaczniki[0]->Wlaczony());
        okno.hide();
        QStringList nazwy;
        for (QLabel *l : okno.findChildren<QLabel *>())
            if (l->x() == 720)
                nazwy << l->text();
        QCOMPARE(nazwy.size(), 26);
        QCOMPARE(nazwy.mid(0, 4), QStringList({"Praca w sieci", "Wspólne dane dla wielu stanowisk", "Baza SQL",
                                               "Archiwum pomiarów w bazie danych"}));
        QCOMPARE(nazwy.mid(22), QStringList({"Wymiary z rysunku PDF", "Pola wymiarów rozpoznane z rysunku",
                                             "999 wymiarów na detal", "Maksymalna liczba wymiarów w projekcie"}));
        okno.Wczytaj();
        ZapiszZrzut(&okno, QStringLiteral("ustawienia.png"));
    }

    // Every control changed, saved, and the file read back gives the same values.
    void zapisIOdczyt()
    {
        const QString projekt = S->Plik("Parts/W1/W1.mervo", "[MAIN]\r\n");
        OstatnieProjekty = {projekt};
        const QString lib = S->Folder("Biblioteka");
        const QString wav = S->Plik("dzwieki/nok.wav", "RIFF");
        TDialogiTestowe dialogi;
        TOknoUstawien okno;
        okno.Wczytaj();
        okno.EditKatalog->setText(lib);
        QTest::mouseClick(okno.Kropki[2], Qt::LeftButton);
        okno.CheckOK->setChecked(false);
        okno.EditPlikNOK->setText("  " + wav + " ");
        okno.ComboCzcionka->setCurrentIndex(4);
        QVERIFY(okno.PrzelacznikTrendu->Wlaczony());
        okno.PrzelacznikTrendu->Przelacz();
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        QVERIFY(!OstrzezeniaTrendu);
        QCOMPARE(KatalogDetali, lib);
        QCOMPARE(KolorLinii, 0x00E06000);
        QVERIFY(!SygnalOK);
        QCOMPARE(PlikNOK, wav);
        QCOMPARE(RozmiarCzcionkiPol, 12);
        const QByteArray plik = CzytajBajty(PlikKonfiguracji());
        QCOMPARE(plik, TekstKonfiguracji());
        QVERIFY(plik.contains("KatalogDetali=%PROGRAM%/Biblioteka/\r\n"));
        QVERIFY(plik.contains("PlikNOK=%PROGRAM%/dzwieki/nok.wav\r\n"));
        QVERIFY(plik.contains("OstrzezeniaTrendu=0\r\n"));
        const TUstawienia zapisane = TUstawienia::Teraz();
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QVERIFY(TUstawienia::Teraz() == zapisane);
        // Opened again, the window shows what was saved; saved unchanged, the file stays the same.
        TOknoUstawien znowu;
        znowu.Wczytaj();
        QCOMPARE(znowu.Zastosuj(), TOknoUstawien::wzZapisano);
        QCOMPARE(CzytajBajty(PlikKonfiguracji()), plik);
    }

    // The results server: the fields show the keys, store them, and a
    // station without a server keeps its file without any of them.
    void serwerWynikow()
    {
        TDialogiTestowe dialogi;
        {
            TOknoUstawien okno;
            okno.Wczytaj();
            QCOMPARE(okno.EditSerwer->text(), QString());
            QCOMPARE(okno.SpinPortBazy->value(), 5432);
            QCOMPARE(okno.ComboSsl->currentText(), QStringLiteral("prefer"));
            QCOMPARE(okno.EditStanowisko->text(), QString());
            QCOMPARE(okno.EditStanowisko->placeholderText(), StanowiskoDomyslne());
            QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
            for (const char *k : {"SerwerBazy", "PortBazy", "NazwaBazy", "UzytkownikBazy", "SslBazy", "Stanowisko"})
                QVERIFY2(!CzytajBajty(PlikKonfiguracji()).contains(k), k);
            QCOMPARE(Stanowisko, StanowiskoDomyslne());
        }
        TOknoUstawien okno;
        okno.Wczytaj();
        okno.EditSerwer->setText(" baza.zaklad.local ");
        okno.SpinPortBazy->setValue(6543);
        okno.EditNazwaBazy->setText("pomiary");
        okno.EditUzytkownikBazy->setText("kontrola");
        okno.ComboSsl->setCurrentIndex(2);
        okno.EditStanowisko->setText("Tokarka 3");
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        const QByteArray plik = CzytajBajty(PlikKonfiguracji());
        QVERIFY(plik.contains("SerwerBazy=baza.zaklad.local\r\nPortBazy=6543\r\nNazwaBazy=pomiary\r\n"
                              "UzytkownikBazy=kontrola\r\nSslBazy=require\r\nStanowisko=Tokarka 3\r\n"));
        QVERIFY(!plik.toLower().contains("haslo") && !plik.toLower().contains("password"));
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(SerwerBazy, QStringLiteral("baza.zaklad.local"));
        QCOMPARE(PortBazy, 6543);
        QCOMPARE(NazwaBazy, QStringLiteral("pomiary"));
        QCOMPARE(UzytkownikBazy, QStringLiteral("kontrola"));
        QCOMPARE(SslBazy, QStringLiteral("require"));
        QCOMPARE(Stanowisko, QStringLiteral("Tokarka 3"));
        TOknoUstawien znowu;
        znowu.Wczytaj();
        QCOMPARE(znowu.EditSerwer->text(), QStringLiteral("baza.zaklad.local"));
        QCOMPARE(znowu.SpinPortBazy->value(), 6543);
        QCOMPARE(znowu.EditNazwaBazy->text(), QStringLiteral("pomiary"));
        QCOMPARE(znowu.EditUzytkownikBazy->text(), QStringLiteral("kontrola"));
        QCOMPARE(znowu.ComboSsl->currentText(), QStringLiteral("require"));
        QCOMPARE(znowu.EditStanowisko->text(), QStringLiteral("Tokarka 3"));
        // A checked certificate: the mode and the server's root certificate.
        znowu.ComboSsl->setCurrentText(QStringLiteral("verify-full"));
        QCOMPARE(znowu.ComboSsl->currentText(), QStringLiteral("verify-full"));
        znowu.EditCertyfikat->setText(QStringLiteral(" /etc/ssl/zaklad-ca.pem "));
        QCOMPARE(znowu.Zastosuj(), TOknoUstawien::wzZapisano);
        QVERIFY(CzytajBajty(PlikKonfiguracji())
                    .contains("SslBazy=verify-full\r\nCertyfikatBazy=/etc/ssl/zaklad-ca.pem\r\n"));
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(SslBazy, QStringLiteral("verify-full"));
        QCOMPARE(UstawieniaSerweraZKonfiguracji().CertyfikatCA, QStringLiteral("/etc/ssl/zaklad-ca.pem"));
        // Emptied, the station is the computer again and the keys leave the file.
        znowu.EditCertyfikat->clear();
        znowu.EditSerwer->clear();
        znowu.SpinPortBazy->setValue(5432);
        znowu.EditNazwaBazy->clear();
        znowu.EditUzytkownikBazy->clear();
        znowu.ComboSsl->setCurrentIndex(1);
        znowu.EditStanowisko->clear();
        QCOMPARE(znowu.Zastosuj(), TOknoUstawien::wzZapisano);
        QCOMPARE(Stanowisko, StanowiskoDomyslne());
        for (const char *k :
             {"SerwerBazy", "PortBazy", "NazwaBazy", "UzytkownikBazy", "SslBazy", "Stanowisko", "CertyfikatBazy"})
            QVERIFY2(!CzytajBajty(PlikKonfiguracji()).contains(k), k);
    }

    // "Sprawdź połączenie" answers in the window without holding it; the
    // rebuild button works only when the program gave it its work.
    void serwerPrzyciski()
    {
        TDialogiTestowe dialogi;
        {
            // The results database off (as in tests and tools): nothing to rebuild.
            UstawOdbudoweBazyWynikow({});
            TOknoUstawien okno;
            QVERIFY(!okno.PrzyciskOdbuduj->isEnabled());
        }
        int odbudowy = 0;
        UstawOdbudoweBazyWynikow([&](QString &Blad) {
            Blad = QStringLiteral("Nie udało się odbudować bazy wyników.\ndysk pełny");
            return ++odbudowy > 1;
        });
        auto sprzatanie = qScopeGuard([] { UstawOdbudoweBazyWynikow({}); });
        TOknoUstawien okno;
        okno.Wczytaj();
        QVERIFY(okno.PrzyciskOdbuduj->isEnabled());
        dialogi.OczekujKomunikatu(QStringLiteral("Nie udało się odbudować bazy wyników.\ndysk pełny"));
        QTest::mouseClick(okno.PrzyciskOdbuduj, Qt::LeftButton);
        dialogi.OczekujKomunikatu(QStringLiteral("została odbudowana"));
        QTest::mouseClick(okno.PrzyciskOdbuduj, Qt::LeftButton);
        QCOMPARE(odbudowy, 2);
        // Without a replacement: the station's own database, when it runs.
        UstawOdbudoweBazyWynikow({});
        {
            UruchomMagazynWynikow(S->Program() + "wyniki.sqlite");
            auto stop = qScopeGuard([] { ZatrzymajMagazynWynikow(); });
            TOknoUstawien wlaczona;
            QVERIFY(wlaczona.PrzyciskOdbuduj->isEnabled());
            // "Baza SQL" shows the station's database at work.
            QVERIFY(wlaczona.PrzelacznikBazy->Wlaczony());
            QVERIFY(!wlaczona.PrzelacznikSieci->Wlaczony());
            dialogi.OczekujKomunikatu(QStringLiteral("została odbudowana z plików wyników (0 wyników)."));
            QTest::mouseClick(wlaczona.PrzyciskOdbuduj, Qt::LeftButton);
            // Rebuilt on the database's worker, the answer comes later.
            QTRY_VERIFY(wlaczona.PrzyciskOdbuduj->isEnabled());
        }

        QCOMPARE(okno.LabelSerwera->text(), QString());
        QTest::mouseClick(okno.PrzyciskSprawdz, Qt::LeftButton);
        QCOMPARE(okno.LabelSerwera->text(), QStringLiteral("Nie podano serwera – wyniki zostają tylko na tym stanowisku."));
        // A port nothing listens on: refused at once, the window free meanwhile.
        okno.EditSerwer->setText("127.0.0.1");
        okno.SpinPortBazy->setValue(1);
        QTest::mouseClick(okno.PrzyciskSprawdz, Qt::LeftButton);
        QCOMPARE(okno.LabelSerwera->text(), QStringLiteral("Łączenie z serwerem…"));
        QVERIFY(!okno.PrzyciskSprawdz->isEnabled());
        QTRY_COMPARE(okno.LabelSerwera->text(), QStringLiteral("serwer niedostępny"));
        QVERIFY(okno.PrzyciskSprawdz->isEnabled());
        ZapiszZrzut(&okno, QStringLiteral("ustawienia_serwer.png"));
    }

    // The serial port row: what is chosen is what the file holds, and the
    // window shows it again; a station without a port gets none of the keys.
    void portSuwmiarki_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("predkosc");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("zapytanie");
        QTest::addColumn<QString>("klawisz");
        QTest::addColumn<QStringList>("wpisy"); // the file's lines of these keys
        QTest::newRow("bez portu") << "" << 9600 << "8N1" << "" << "F2" << QStringList();
        QTest::newRow("port, reszta domyślna") << " /dev/ttyUSB0 " << 9600 << "8N1" << "" << "F2"
                                               << QStringList{"PortSuwmiarki=/dev/ttyUSB0"};
        QTest::newRow("wszystko") << "/dev/serial/by-id/usb-Suwmiarka-if00" << 115200 << "7E1" << "?\\r" << "F9"
                                  << QStringList{"PortSuwmiarki=/dev/serial/by-id/usb-Suwmiarka-if00",
                                                 "PredkoscPortu=115200", "FormatPortu=7E1", "ZapytaniePortu=?\\r",
                                                 "KlawiszZapytania=F9"};
    }
    void portSuwmiarki()
    {
        QFETCH(QString, port);
        QFETCH(int, predkosc);
        QFETCH(QString, format);
        QFETCH(QString, zapytanie);
        QFETCH(QString, klawisz);
        QFETCH(QStringList, wpisy);
        TDialogiTestowe dialogi;
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.ComboPort->currentText(), QString());
        QCOMPARE(okno.ComboPredkosc->currentText(), QString("9600"));
        QCOMPARE(okno.ComboFormat->currentText(), QString("8N1"));
        QCOMPARE(okno.ComboKlawisz->currentText(), QString("F2"));
        // The row sits between the field font size (at its largest) and the closing buttons.
        okno.ComboCzcionka->setCurrentIndex(12);
        for (QWidget *w : {static_cast<QWidget *>(okno.ComboPort), static_cast<QWidget *>(okno.ComboPredkosc),
                           static_cast<QWidget *>(okno.ComboFormat), static_cast<QWidget *>(okno.EditZapytanie),
                           static_cast<QWidget *>(okno.ComboKlawisz)}) {
            QVERIFY(w->geometry().top() > okno.PodgladPola->geometry().bottom());
            QVERIFY(w->geometry().bottom() < okno.height() - 66);
            QVERIFY(w->geometry().right() < 642);
        }
        okno.ComboCzcionka->setCurrentIndex(1);
        okno.ComboPort->setEditText(port);
        okno.ComboPredkosc->setCurrentIndex(okno.ComboPredkosc->findText(QString::number(predkosc)));
        okno.ComboFormat->setCurrentIndex(okno.ComboFormat->findText(format));
        okno.EditZapytanie->setText(zapytanie);
        okno.ComboKlawisz->setCurrentIndex(okno.ComboKlawisz->findText(klawisz));
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        QStringList linie;
        for (const QByteArray &l : CzytajBajty(PlikKonfiguracji()).split('\n'))
            for (const char *k : {"PortSuwmiarki=", "PredkoscPortu=", "FormatPortu=", "ZapytaniePortu=",
                                  "KlawiszZapytania="})
                if (l.startsWith(k))
                    linie << QString::fromUtf8(l.trimmed());
        QCOMPARE(linie, wpisy);
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        TOknoUstawien znowu;
        znowu.Wczytaj();
        QCOMPARE(znowu.ComboPort->currentText(), port.trimmed());
        QCOMPARE(znowu.ComboPredkosc->currentText(), QString::number(predkosc));
        QCOMPARE(znowu.ComboFormat->currentText(), format);
        QCOMPARE(znowu.EditZapytanie->text(), zapytanie);
        QCOMPARE(znowu.ComboKlawisz->currentText(), klawisz);
    }

    // A speed or format the list does not offer, written by hand, is kept.
    void portNiestandardowy()
    {
        PredkoscPortu = 250000;
        FormatPortu = "5M1.5";
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.ComboPredkosc->currentText(), QString("250000"));
        QCOMPARE(okno.ComboFormat->currentText(), QString("5M1.5"));
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        QCOMPARE(PredkoscPortu, 250000);
        QCOMPARE(FormatPortu, QString("5M1.5"));
    }

    // Through the real window: Enter in the folder box saves; Esc, "Anuluj"
    // and the close box change nothing, in memory or on disk.
    void zamykanie_data()
    {
        QTest::addColumn<QString>("akcja");
        QTest::addColumn<bool>("zapisane");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Zapisz") << "Zapisz" << true;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Anuluj") << "Anuluj" << false;
        QTest::newRow("zamknięcie okna") << "close" << false;
    }
    void zamykanie()
    {
        QFETCH(QString, akcja);
        QFETCH(bool, zapisane);
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray przed = CzytajBajty(PlikKonfiguracji());
        const TUstawienia stare = TUstawienia::Teraz();
        NaOknieModalnym<TOknoUstawien>([akcja](TOknoUstawien *o) {
            o->EditKatalog->setFocus();
            QTest::mouseClick(o->Kropki[5], Qt::LeftButton);
            o->CheckNOK->setChecked(false);
            o->ComboCzcionka->setCurrentIndex(12);
            if (akcja == "Enter" || akcja == "Esc")
                QTest::keyClick(o->EditKatalog, akcja == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
            else if (akcja == "close")
                o->close();
            else
                QTest::mouseClick(Przycisk(o, akcja), Qt::LeftButton);
        });
        QCOMPARE(PokazUstawienia(), zapisane);
        if (zapisane) {
            QCOMPARE(KolorLinii, 0);
            QVERIFY(!SygnalNOK);
            QCOMPARE(RozmiarCzcionkiPol, 20);
            QCOMPARE(CzytajBajty(PlikKonfiguracji()), TekstKonfiguracji());
        } else {
            QVERIFY(TUstawienia::Teraz() == stare);
            QCOMPARE(CzytajBajty(PlikKonfiguracji()), przed);
        }
    }

    // The library folder: default for an empty box, the question for a
    // missing one, and a clear message (old folder kept) when it cannot be used.
    void folder_data()
    {
        QTest::addColumn<QString>("wpis");       // relative to the program folder; "" = empty box
        QTest::addColumn<int>("pytanie");        // -1 none, 0 answered No, 1 Yes
        QTest::addColumn<QString>("komunikat");  // fragment of the message, empty: none
        QTest::addColumn<int>("wynik");
        QTest::addColumn<QString>("katalog");    // expected library; "" = unchanged
        QTest::newRow("pusty -> domyślny") << "" << -1 << "" << int(TOknoUstawien::wzZapisano) << "Parts/";
        QTest::newRow("istniejący") << "Inny" << -1 << "" << int(TOknoUstawien::wzZapisano) << "Inny/";
        QTest::newRow("nowy, Tak") << "Nowy/Pod" << 1 << "" << int(TOknoUstawien::wzZapisano) << "Nowy/Pod/";
        QTest::newRow("nowy, Nie") << "Nowy/Pod" << 0 << "" << int(TOknoUstawien::wzPorzucono) << "";
        QTest::newRow("nowy z ukośnikiem, Tak") << "Nowy/Pod/" << 1 << "" << int(TOknoUstawien::wzZapisano)
                                                << "Nowy/Pod/";
        QTest::newRow("nie da się utworzyć") << "plik.txt/Pod" << 1 << "Nie udało się utworzyć folderu z detalami"
                                             << int(TOknoUstawien::wzPopraw) << "";
        QTest::newRow("folder programu") << "." << -1 << "Folder programu nie może być folderem z detalami"
                                         << int(TOknoUstawien::wzPopraw) << "";
        QTest::newRow("plik zamiast folderu") << "plik.txt" << -1 << "jest plikiem, a nie folderem"
                                              << int(TOknoUstawien::wzPopraw) << "";
    }
    void folder()
    {
        QFETCH(QString, wpis);
        QFETCH(int, pytanie);
        QFETCH(QString, komunikat);
        QFETCH(int, wynik);
        QFETCH(QString, katalog);
        S->Folder("Inny");
        S->Plik("plik.txt", "x");
        const QString stary = S->Folder("Stary");
        KatalogDetali = stary;
        QVERIFY(ZapiszKonfiguracje());
        const QByteArray przed = CzytajBajty(PlikKonfiguracji());
        TDialogiTestowe dialogi;
        if (pytanie >= 0)
            dialogi.OdpowiedzTakNie(pytanie == 1, "Folder nie istnieje:\r\n");
        if (!komunikat.isEmpty())
            dialogi.OczekujKomunikatu(komunikat);
        TOknoUstawien okno;
        okno.Wczytaj();
        okno.CheckOK->setChecked(false);
        okno.EditKatalog->setText(wpis.isEmpty() ? QString() : S->Program() + wpis);
        QCOMPARE(int(okno.Zastosuj()), wynik);
        if (pytanie >= 0)
            QCOMPARE(dialogi.Zadane[0].Tekst,
                     "Folder nie istnieje:\r\n" + S->Program() + wpis + "\r\nUtworzyć go?");
        if (!komunikat.isEmpty())
            QVERIFY(dialogi.Zadane.last().Tekst.contains(stary)); // names the folder kept
        if (katalog.isEmpty()) {
            QCOMPARE(KatalogDetali, stary);
            QVERIFY(SygnalOK); // nothing else taken either
            QCOMPARE(CzytajBajty(PlikKonfiguracji()), przed);
        } else {
            QCOMPARE(KatalogDetali, S->Program() + katalog);
            QVERIFY(QFileInfo(KatalogDetali).isDir());
            QVERIFY(!SygnalOK);
            QCOMPARE(CzytajBajty(PlikKonfiguracji()), TekstKonfiguracji());
        }
    }

    // An unusable folder brings the window back with what was typed.
    void folderDoPoprawy()
    {
        S->Plik("plik.txt", "x");
        const QString stary = KatalogDetali;
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("jest plikiem");
        int pokazane = 0;
        NaOknieModalnym<TOknoUstawien>([&](TOknoUstawien *o) {
            ++pokazane;
            o->EditKatalog->setText(S->Program() + "plik.txt");
            o->CheckOK->setChecked(false);
            QTest::keyClick(o, Qt::Key_Return);
            NaOknieModalnym<TOknoUstawien>([&](TOknoUstawien *o2) {
                ++pokazane;
                QCOMPARE(o2->EditKatalog->text(), S->Program() + "plik.txt");
                QVERIFY(!o2->CheckOK->isChecked());
                QTest::keyClick(o2, Qt::Key_Escape);
            });
        });
        QVERIFY(!PokazUstawienia());
        QCOMPARE(pokazane, 2);
        QCOMPARE(KatalogDetali, stary);
        QVERIFY(SygnalOK);
    }

    void przyciski()
    {
        const QString wav = S->Plik("dzwieki/ok.wav", "RIFF");
        QStringList grane;
        TDialogiTestowe dialogi;
        TOknoUstawien okno;
        okno.GrajNOK = [&](const QString &p) { grane << "NOK:" + p; };
        okno.GrajOK = [&](const QString &p) { grane << "OK:" + p; };
        okno.Wczytaj();
        okno.CheckNOK->setChecked(false); // listening ignores the check boxes
        okno.EditPlikNOK->setText(" /a/b.wav ");
        QTest::mouseClick(Przycisk(&okno, "▶  Odsłuchaj", 0), Qt::LeftButton);
        QTest::mouseClick(Przycisk(&okno, "▶  Odsłuchaj", 1), Qt::LeftButton);
        QTest::mouseClick(Przycisk(&okno, "Wbudowany", 0), Qt::LeftButton);
        QVERIFY(okno.EditPlikNOK->text().isEmpty());
        dialogi.OdpowiedzPlikiem(wav);
        QTest::mouseClick(Przycisk(&okno, "Plik WAV…", 1), Qt::LeftButton);
        QCOMPARE(okno.EditPlikOK->text(), wav);
        dialogi.OdpowiedzPlikiem(QString()); // cancelled: nothing changes, nothing plays
        QTest::mouseClick(Przycisk(&okno, "Plik WAV…", 1), Qt::LeftButton);
        QCOMPARE(grane, QStringList({"NOK:/a/b.wav", "OK:", "NOK:", "OK:" + wav}));
        QCOMPARE(dialogi.Zadane[1].Tytul, QString("Wybierz dźwięk"));
        // Folder and colour.
        dialogi.OdpowiedzFolderem(S->Folder("Lib"));
        QTest::mouseClick(Przycisk(&okno, "Wybierz…"), Qt::LeftButton);
        QCOMPARE(okno.EditKatalog->text(), S->Program() + "Lib/");
        QCOMPARE(dialogi.Zadane.last().Tytul, QString("Folder z detalami"));
        QTest::mouseClick(Przycisk(&okno, "Domyślny", 0), Qt::LeftButton);
        QCOMPARE(okno.EditKatalog->text(), DomyslnyKatalogDetali());
        dialogi.OdpowiedzKolorem(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(Przycisk(&okno, "Inny…"), Qt::LeftButton);
        QCOMPARE(okno.KolorProbki(), QColor(0x12, 0x34, 0x56));
        dialogi.OdpowiedzKolorem(QColor()); // cancelled
        QTest::mouseClick(Przycisk(&okno, "Inny…"), Qt::LeftButton);
        QCOMPARE(okno.KolorProbki(), QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(Przycisk(&okno, "Domyślny", 1), Qt::LeftButton);
        QCOMPARE(okno.KolorProbki(), QColor(0xC0, 0x00, 0xC0));
        QCOMPARE(BGRZKoloru(QColor(0x12, 0x34, 0x56)), 0x563412);
        QCOMPARE(KolorZBGR(KOLOR_LINII_DOMYSLNY), QColor(0xC0, 0x00, 0xC0));
    }

    // The drawing cache: its size is a setting, and the button empties it.
    void pamiecRysunkow()
    {
        UstawFolderPamieciArkuszy(S->Folder("pamiec"));
        WlaczPamiecArkuszy(PAMIEC_RYSUNKOW_MB_DOMYSLNA);
        const QString rysunek = S->Plik("r.pdf", "%PDF-1.4");
        const QString klucz = KluczArkusza(rysunek, 1);
        QImage obraz(64, 48, QImage::Format_RGB32);
        obraz.fill(Qt::white);
        QVERIFY(ZapiszArkusz(klucz, TArkuszZPamieci{obraz, QSizeF(64, 48)}));
        QVERIFY(RozmiarPamieciArkuszy() > 0);

        TDialogiTestowe dialogi;
        TOknoUstawien okno;
        okno.Wczytaj();
        QCOMPARE(okno.ComboPamieci->currentData().toInt(), 256);
        dialogi.OczekujKomunikatu("Pamięć podręczna rysunków została wyczyszczona");
        QTest::mouseClick(Przycisk(&okno, "Wyczyść pamięć podręczną rysunków"), Qt::LeftButton);
        QCOMPARE(RozmiarPamieciArkuszy(), 0);
        TArkuszZPamieci a;
        QVERIFY(!CzytajArkusz(klucz, a));

        okno.ComboPamieci->setCurrentIndex(okno.ComboPamieci->findData(0));
        QCOMPARE(okno.Zastosuj(), TOknoUstawien::wzZapisano);
        QCOMPARE(PamiecRysunkowMB, 0);
        QVERIFY(CzytajBajty(PlikKonfiguracji()).contains("PamiecRysunkowMB=0\r\n"));
        QVERIFY(!PamiecArkuszyWlaczona()); // off: nothing stored any more
        QVERIFY(!ZapiszArkusz(klucz, TArkuszZPamieci{obraz, QSizeF(64, 48)}));
        // A size typed into the file by hand is shown as it is.
        PamiecRysunkowMB = 300;
        TOknoUstawien inne;
        inne.Wczytaj();
        QCOMPARE(inne.ComboPamieci->currentText(), QString("300 MB"));
        UstawFolderPamieciArkuszy(QString());
    }

    // The menu item opens the window; after saving, the main window shows the settings.
    void zMenu()
    {
        TForm1 f;
        NaOknieModalnym<TOknoUstawien>([](TOknoUstawien *o) {
            o->ComboCzcionka->setCurrentIndex(3);
            QTest::keyClick(o, Qt::Key_Return);
        });
        f.MenuUstawienia->trigger();
        QCOMPARE(RozmiarCzcionkiPol, 11);
        UstawDomyslneUstawienia();
        WczytajKonfiguracje();
        QCOMPARE(RozmiarCzcionkiPol, 11);
    }
};

QTEST_MAIN(TstOknoUstawien)
#include "tst_okno_ustawien.moc"
