// The edit tool "Rozpoznaj wymiary" through the real main window: a PDF
// sheet with callouts, the proposals read on a worker, accepted with Enter,
// rejected with Delete, all accepted at once, one undo, an existing field,
// the limit, cancelling, and a JPG drawing read by OCR.
#include "common/DialogiTestowe.h"
#include "common/OknoZProjektem.h"
#include "common/Rysunki.h"
#include "common/UruchomTesty.h"
#include "common/Zrzuty.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/PanelTolerancji.h"
#include "editing/OperacjeWymiarow.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "recognition/OknoRozpoznawania.h"
#include "recognition/PropozycjeWymiarow.h"
#include "reports/RysunekZBalonami.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"
#include "view/PanelRysunku.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

namespace {
struct TNapis {
    QString Tekst;
    QPointF Srodek; // fractions of the sheet
};

// An A3 landscape sheet at 72 dpi with these texts (and `szum` extra words
// to make the reading slow); gives each text's centre.
QList<TNapis> ZrobRysunek(const QString &plik, const QStringList &teksty, const QList<QPointF> &gdzie, int szum = 0)
{
    QList<TNapis> wynik;
    QPdfWriter w(plik);
    UstawArkusz(w);
    QPainter p(&w);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    p.setFont(f);
    const QSizeF strona(w.width(), w.height());
    p.drawRect(QRectF(20, 20, strona.width() - 40, strona.height() - 40));
    p.drawRect(QRectF(strona.width() - 420, strona.height() - 120, 400, 100));
    for (int i = 0; i < teksty.size(); ++i) {
        p.drawText(gdzie[i], teksty[i]);
        const QRectF r = QFontMetricsF(f, &w).tightBoundingRect(teksty[i]).translated(gdzie[i]);
        wynik.append({teksty[i], QPointF(r.center().x() / strona.width(), r.center().y() / strona.height())});
    }
    QFont maly = f;
    maly.setPixelSize(3);
    p.setFont(maly);
    for (int i = 0; i < szum; ++i)
        p.drawText(QPointF(30 + (i % 200) * 5.5, 30 + (i / 200) * 4.0), QStringLiteral("Notatka"));
    return wynik;
}

const QStringList TEKSTY = {QStringLiteral("Ø20 H7"), QStringLiteral("45 ±0,1"), QStringLiteral("R5"),
                            QStringLiteral("ISO 2768-m")};
const QList<QPointF> MIEJSCA = {{200, 150}, {560, 320}, {820, 480}, {850, 790}};
} // namespace

class TestOknaRozpoznawania : public QObject, TOknoZProjektem {
    Q_OBJECT

    QList<TNapis> FNapisy;

    // The part "Wałek" on a PDF sheet of the callouts above, with these dimensions, in edit mode.
    void OtworzPdf(const QList<TWymiarTestowy> &wymiary = {}, int szum = 0, const QStringList &teksty = TEKSTY)
    {
        const QString folder = S->Folder(QStringLiteral("Parts/Wałek"));
        FNapisy = ZrobRysunek(folder + QStringLiteral("Wałek.pdf"), teksty, MIEJSCA, szum);
        QString t = TekstProjektu(QStringLiteral("Wałek"), wymiary);
        t.replace(QStringLiteral("Wałek.jpg"), QStringLiteral("Wałek.pdf"));
        Projekt = S->Plik(QStringLiteral("Parts/Wałek/Wałek.mervo"), t.toUtf8());
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        Edycja();
    }
    void Edycja()
    {
        F->FPrzelTryb->SetWlaczony(true);
        F->PrzelTrybChange();
        QCoreApplication::processEvents();
        QVERIFY(Dokument().edycja);
    }
    // Starts the tool from its tool-bar button.
    TOknoRozpoznawania *Uruchom()
    {
        auto *p = F->FNarzedzia->findChild<TPrzycisk *>(QStringLiteral("przyciskRozpoznaj"));
        if (!p)
            return nullptr;
        QTest::mouseClick(p, Qt::LeftButton);
        return F->findChild<TOknoRozpoznawania *>();
    }
    // Starts the tool and waits for its proposals.
    TOknoRozpoznawania *Propozycje()
    {
        TOknoRozpoznawania *o = Uruchom();
        if (!o)
            return nullptr;
        if (!QTest::qWaitFor([o] { return !o->Pracuje() && !o->Propozycje().empty(); }, 10000))
            return nullptr;
        return o;
    }
    int Wiersz(TOknoRozpoznawania *o, const QString &tekst)
    {
        for (int i = 0; i < o->Lista->rowCount(); ++i)
            if (o->Lista->item(i, 1)->text() == tekst)
                return i;
        return -1;
    }
    QString Klucz(int nr, const QString &k) const
    {
        return ModelProjektu().Dla(Dokument().FPlikIni).CzytajTekst(QString::number(nr), k);
    }
    double Liczba(int nr, const QString &k) const
    {
        double x = qQNaN();
        ProbujTekstNaLiczbe(Klucz(nr, k), x);
        return x;
    }
    // Pixels of the proposal markers' violet on the drawing panel.
    int Fioletowe() const
    {
        const QImage obraz = F->PanelRysunek->grab().toImage();
        int n = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                n += obraz.pixelColor(x, y) == QColor(142, 36, 170);
        return n;
    }
    QPointF Srodek(const QString &tekst) const
    {
        for (const TNapis &n : FNapisy)
            if (n.Tekst == tekst)
                return n.Srodek;
        return {};
    }
    void Klawisz(TOknoRozpoznawania *o, int wiersz, Qt::Key k)
    {
        o->Lista->setCurrentCell(wiersz, 1);
        QTest::keyClick(o->Lista, k);
    }

private slots:
    void init() { QVERIFY(ZrobOkno(czDuze)); }
    void cleanup() { ZamknijOkno(); }

    // Enter accepts one as dimension D1, Delete rejects another, "Przyjmij
    // wszystkie" takes the rest in one undo step, and the proposals' list
    // shows every column the technologist checks.
    void przyjmijOdrzucWszystkie()
    {
        TDialogiTestowe dialogi;
        OtworzPdf();
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        QCOMPARE(int(o->Propozycje().size()), 3);
        const int fi = Wiersz(o, QStringLiteral("Ø20 H7")), r5 = Wiersz(o, QStringLiteral("R5")),
                  w45 = Wiersz(o, QStringLiteral("45 ±0,1"));
        QVERIFY(fi >= 0 && r5 >= 0 && w45 >= 0);
        // Read top to bottom: Ø20 first.
        QCOMPARE(fi, 0);
        QCOMPARE(o->Lista->item(fi, 2)->text(), QStringLiteral("średnica"));
        QCOMPARE(o->Lista->item(fi, 4)->text(), QStringLiteral("20,00"));
        QCOMPARE(o->Lista->item(fi, 5)->text(), QStringLiteral("20,021"));
        QCOMPARE(o->Lista->item(fi, 6)->text(), QStringLiteral("H7"));
        QCOMPARE(o->Lista->item(r5, 2)->text(), QStringLiteral("promień"));
        QVERIFY(o->Stan->text().contains(QStringLiteral("ISO 2768-m")));
        if (!FolderZrzutow().isEmpty()) {
            QTest::qWait(1500); // the sharp render of the sheet
            o->Lista->setCurrentCell(r5, 1);
            ZapiszZrzut(F.get(), QStringLiteral("rozpoznawanie_okno.png"));
            ZapiszZrzut(o, QStringLiteral("rozpoznawanie_lista.png"));
        }

        Klawisz(o, fi, Qt::Key_Return);
        QCOMPARE(Dokument().pozycja_max, 1);
        QCOMPARE(Liczba(1, QStringLiteral("NOMINAL")), 20.0);
        QCOMPARE(Liczba(1, QStringLiteral("TOL_MINUS")), 0.0);
        QVERIFY(std::abs(Liczba(1, QStringLiteral("TOL_PLUS")) - 0.021) < 1e-9);
        QCOMPARE(Klucz(1, KLUCZ_PASOWANIA), QStringLiteral("H7"));
        QCOMPARE(Klucz(1, QStringLiteral("OPIS")), QStringLiteral("Ø20 H7"));
        QVERIFY(std::abs(Liczba(1, QStringLiteral("X")) - Srodek(QStringLiteral("Ø20 H7")).x()) < 0.01);
        QVERIFY(std::abs(Liczba(1, QStringLiteral("Y")) - Srodek(QStringLiteral("Ø20 H7")).y()) < 0.01);
        // The callout's place, for the balloon's leader once the field moves aside.
        QCOMPARE(Klucz(1, KLUCZ_ODNOSNIKA), Klucz(1, QStringLiteral("X")) + ";" + Klucz(1, QStringLiteral("Y")));
        QVERIFY(F->edit_pomiar[1]);
        QCOMPARE(o->Lista->item(fi, 9)->text(), QStringLiteral("przyjęty"));
        // The next waiting one is selected.
        QCOMPARE(o->Lista->currentRow(), NastepnyPo(o, fi));

        Klawisz(o, r5, Qt::Key_Delete);
        QCOMPARE(o->Lista->item(r5, 9)->text(), QStringLiteral("odrzucony"));
        QCOMPARE(Dokument().pozycja_max, 1);

        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 2);
        QCOMPARE(Klucz(2, QStringLiteral("OPIS")), QStringLiteral("45 ±0,1"));
        QCOMPARE(Klucz(2, KLUCZ_ODNOSNIKA), Klucz(2, QStringLiteral("X")) + ";" + Klucz(2, QStringLiteral("Y")));
        QCOMPARE(Liczba(2, QStringLiteral("NOMINAL")), 45.0);
        QVERIFY(std::abs(Liczba(2, QStringLiteral("TOL_MINUS")) - 0.1) < 1e-9);
        QVERIFY(std::abs(Liczba(2, QStringLiteral("TOL_PLUS")) - 0.1) < 1e-9);
        QVERIFY(Klucz(2, KLUCZ_PASOWANIA).isEmpty());
        QCOMPARE(KlasaOgolnaProjektu(ModelProjektu().Dla(Dokument().FPlikIni)), QStringLiteral("m"));
        // The edit panel shows the class and the current dimension's values.
        QCOMPARE(F->FPanelTolerancji->Pola.Klasa->currentData().toString(), QStringLiteral("m"));
        QCOMPARE(Dokument().pozycja_pomiaru, 2);
        QCOMPARE(F->Edit1->text(), QStringLiteral("45,00"));

        // A value typed since is the most recent step: undone first.
        F->Edit1->setText(QStringLiteral("46"));
        F->Edit1Exit();
        QCOMPARE(Liczba(2, QStringLiteral("NOMINAL")), 46.0);
        F->CofnijEdycje();
        QCOMPARE(Liczba(2, QStringLiteral("NOMINAL")), 45.0);
        QCOMPARE(Dokument().pozycja_max, 2);
        // One undo takes back "Przyjmij wszystkie", the next one the Enter.
        F->CofnijEdycje();
        QCOMPARE(Dokument().pozycja_max, 1);
        QVERIFY(!WymiarIstnieje(ModelProjektu().Dla(Dokument().FPlikIni), 2));
        QCOMPARE(Klucz(1, QStringLiteral("OPIS")), QStringLiteral("Ø20 H7"));
        QCOMPARE(o->Lista->item(w45, 9)->text(), QString());
        F->CofnijEdycje();
        QCOMPARE(Dokument().pozycja_max, 0);
        QVERIFY(KlasaOgolnaProjektu(ModelProjektu().Dla(Dokument().FPlikIni)).isEmpty());
        // What the window shows is what the file holds.
        TPlikIni zPliku(Projekt);
        QVERIFY(!WymiarIstnieje(zPliku, 1));
    }

    // A proposal at an existing field is "już jest": never accepted, the
    // existing dimension unchanged; a part with its own class keeps it.
    void juzJest()
    {
        TDialogiTestowe dialogi;
        const QString folder = S->Folder(QStringLiteral("Parts/Wałek"));
        FNapisy = ZrobRysunek(folder + QStringLiteral("Wałek.pdf"), TEKSTY, MIEJSCA);
        const QPointF c = Srodek(QStringLiteral("45 ±0,1"));
        QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Wałek.pdf\r\nTOLERANCJE_OGOLNE=f\r\n\r\n[1]\r\n"
                                   "X=%1\r\nY=%2\r\nNOMINAL=44\r\nTOL_MINUS=0,2\r\nTOL_PLUS=0,3\r\n")
                        .arg(c.x() + 0.005, 0, 'f', 6)
                        .arg(c.y(), 0, 'f', 6);
        Projekt = S->Plik(QStringLiteral("Parts/Wałek/Wałek.mervo"), t.toUtf8());
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        Edycja();
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        const int w45 = Wiersz(o, QStringLiteral("45 ±0,1"));
        QCOMPARE(o->Lista->item(w45, 9)->text(), QStringLiteral("już jest"));
        Klawisz(o, w45, Qt::Key_Return);
        QCOMPARE(Dokument().pozycja_max, 1);
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 3);
        QCOMPARE(Liczba(1, QStringLiteral("NOMINAL")), 44.0);
        QCOMPARE(Liczba(1, QStringLiteral("TOL_PLUS")), 0.3);
        for (int n = 2; n <= 3; ++n)
            QVERIFY(Klucz(n, QStringLiteral("OPIS")) != QStringLiteral("45 ±0,1"));
        QCOMPARE(KlasaOgolnaProjektu(ModelProjektu().Dla(Dokument().FPlikIni)), QStringLiteral("f"));
    }

    // Values corrected in the list before accepting are the ones stored,
    // and the reading order "w kolejności klikania" numbers the chosen first.
    void edycjaIKolejnoscKlikania()
    {
        TDialogiTestowe dialogi;
        OtworzPdf();
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        const int fi = Wiersz(o, QStringLiteral("Ø20 H7")), r5 = Wiersz(o, QStringLiteral("R5"));
        o->Kolejnosc->setCurrentIndex(1);
        auto klik = [o](int w) {
            QTest::mouseClick(o->Lista->viewport(), Qt::LeftButton, {},
                              o->Lista->visualItemRect(o->Lista->item(w, 1)).center());
        };
        klik(r5);
        o->Lista->item(r5, 3)->setText(QStringLiteral("6"));
        klik(fi);
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 3);
        QCOMPARE(Klucz(1, QStringLiteral("OPIS")), QStringLiteral("R5"));
        QCOMPARE(Liczba(1, QStringLiteral("NOMINAL")), 6.0);
        // A radius by the general class keeps the radius table's ±0,5, not the linear ±0,1.
        QVERIFY(std::abs(Liczba(1, QStringLiteral("TOL_MINUS")) - 0.5) < 1e-9);
        QVERIFY(std::abs(Liczba(1, QStringLiteral("TOL_PLUS")) - 0.5) < 1e-9);
        QCOMPARE(Klucz(2, KLUCZ_PASOWANIA), QStringLiteral("H7"));
        QCOMPARE(Klucz(2, QStringLiteral("OPIS")), QStringLiteral("Ø20 H7"));
        QCOMPARE(Klucz(3, QStringLiteral("OPIS")), QStringLiteral("45 ±0,1"));
    }

    // Accepting past the dimension limit writes what fits and says so.
    void limitWymiarow()
    {
        TDialogiTestowe dialogi;
        QList<TWymiarTestowy> wymiary;
        for (int i = 0; i < LIMIT_WYMIAROW - 1; ++i)
            wymiary << W(QString(), 10);
        OtworzPdf(wymiary);
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        dialogi.OczekujKomunikatu(QStringLiteral("wymiarów - tyle obsługuje"));
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, LIMIT_WYMIAROW);
        QCOMPARE(Klucz(LIMIT_WYMIAROW, QStringLiteral("OPIS")), QStringLiteral("Ø20 H7"));
        dialogi.OczekujKomunikatu(QStringLiteral("wymiarów - tyle obsługuje"));
        Klawisz(o, Wiersz(o, QStringLiteral("R5")), Qt::Key_Return);
        QCOMPARE(Dokument().pozycja_max, LIMIT_WYMIAROW);
    }

    // Roughness is listed apart as not for the caliper, never proposed.
    void nieDoSuwmiarki()
    {
        OtworzPdf({}, 0,
                  {QStringLiteral("Ø20 H7"), QStringLiteral("Ra 1,6"), QStringLiteral("45 ±0,1"),
                   QStringLiteral("ISO 2768-m")});
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        QCOMPARE(int(o->Propozycje().size()), 2);
        QVERIFY(Wiersz(o, QStringLiteral("Ra 1,6")) < 0);
        QVERIFY(!o->NieDoSuwmiarki->isHidden());
        ZapiszZrzut(o, QStringLiteral("rozpoznawanie_nie_do_suwmiarki.png"));
        QVERIFY2(o->NieDoSuwmiarki->text().contains(QStringLiteral("Ra 1,6")), qPrintable(o->NieDoSuwmiarki->text()));
        QVERIFY2(o->NieDoSuwmiarki->toolTip().contains(QStringLiteral("chropowatość")),
                 qPrintable(o->NieDoSuwmiarki->toolTip()));
    }

    // "Krotności osobno": "4× Ø6,6" becomes four dimensions side by side,
    // numbered on; one undo takes them all back. Near the limit a callout
    // is taken whole or not at all.
    void krotnosciOsobno_data()
    {
        QTest::addColumn<int>("istniejace");
        QTest::newRow("pusty projekt") << 0;
        QTest::newRow("trzy do limitu") << LIMIT_WYMIAROW - 3;
    }
    void krotnosciOsobno()
    {
        QFETCH(int, istniejace);
        TDialogiTestowe dialogi;
        QList<TWymiarTestowy> wymiary;
        for (int i = 0; i < istniejace; ++i)
            wymiary << W(QString(), 10);
        OtworzPdf(wymiary, 0,
                  {QStringLiteral("4× Ø6,6"), QStringLiteral("2x M8"), QStringLiteral("45 ±0,1"),
                   QStringLiteral("ISO 2768-m")});
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        const int fi = Wiersz(o, QStringLiteral("4x Ø6,6")); // "×" as the parser unifies it
        QVERIFY2(fi >= 0, qPrintable(o->Lista->item(0, 1)->text()));
        QCOMPARE(o->Propozycje()[fi].W.Wymiar.Krotnosc, 4);
        o->Rozwijaj->setChecked(true);
        if (istniejace) {
            dialogi.OczekujKomunikatu(QStringLiteral("wymiarów - tyle obsługuje"));
            o->PrzWszystkie->click();
            QCOMPARE(Dokument().pozycja_max, istniejace); // not three of the four
            QCOMPARE(o->Lista->item(fi, 9)->text(), QString());
            return;
        }
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 7);
        const double x = Srodek(QStringLiteral("4× Ø6,6")).x();
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(Klucz(i, QStringLiteral("OPIS")), QStringLiteral("4x Ø6,6 (%1/4)").arg(i));
            QCOMPARE(Liczba(i, QStringLiteral("NOMINAL")), 6.6);
            QVERIFY(std::abs(Liczba(i, QStringLiteral("X")) - (x + (i - 1) * KROK_ROZWINIETYCH)) < 0.01);
        }
        QCOMPARE(Klucz(5, QStringLiteral("OPIS")), QStringLiteral("2x M8 (1/2)"));
        QCOMPARE(Klucz(6, QStringLiteral("OPIS")), QStringLiteral("2x M8 (2/2)"));
        QCOMPARE(Klucz(7, QStringLiteral("OPIS")), QStringLiteral("45 ±0,1"));
        QCOMPARE(o->Lista->item(fi, 9)->text(), QStringLiteral("przyjęty"));
        F->CofnijEdycje();
        QCOMPARE(Dokument().pozycja_max, 0);
        QCOMPARE(o->Lista->item(fi, 9)->text(), QString());
        QCOMPARE(o->Lista->item(Wiersz(o, QStringLiteral("45 ±0,1")), 9)->text(), QString());
    }

    // The reading runs on a worker: the window returns at once, and
    // "Przerwij" stops it with nothing changed.
    void przerwij()
    {
        TDialogiTestowe dialogi;
        OtworzPdf({}, 40000);
        TOknoRozpoznawania *o = Uruchom();
        QVERIFY(o);
        QVERIFY(o->Pracuje());
        QVERIFY(o->PrzPrzerwij->isVisible());
        o->PrzPrzerwij->click();
        QVERIFY(QTest::qWaitFor([o] { return !o->Pracuje(); }, 10000));
        QVERIFY(o->Stan->text().contains(QStringLiteral("przerwane")));
        QVERIFY(o->Propozycje().empty());
        QCOMPARE(Dokument().pozycja_max, 0);
    }

    // A proposal the reader is unsure of is flagged and, chosen, shows the
    // piece of the sheet it was read from.
    void niskaPewnosc()
    {
        TDialogiTestowe dialogi;
        OtworzPdf({}, 0, {QStringLiteral("Ø20 H7"), QStringLiteral("30°"), QStringLiteral("R5"),
                          QStringLiteral("ISO 2768-m")});
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        const int kat = Wiersz(o, QStringLiteral("30°")), fi = Wiersz(o, QStringLiteral("Ø20 H7"));
        QVERIFY(kat >= 0 && fi >= 0);
        QCOMPARE(o->Lista->item(kat, 9)->text(), QStringLiteral("sprawdź"));
        QVERIFY(o->Stan->text().contains(QStringLiteral("do sprawdzenia: 1")));
        o->Lista->setCurrentCell(fi, 1);
        QVERIFY(o->Wycinek->pixmap().isNull());
        o->Lista->setCurrentCell(kat, 1);
        QVERIFY(!o->Wycinek->pixmap().isNull());
        QVERIFY(o->Wycinek->toolTip().contains(QStringLiteral("ramienia")));
    }

    // Proposals of one project are never written into another opened since,
    // nor accepted outside edit mode.
    void innyProjekt()
    {
        TDialogiTestowe dialogi;
        OtworzPdf();
        TOknoRozpoznawania *o = Propozycje();
        QVERIFY(o);
        QVERIFY(Fioletowe() > 100);
        F->FPrzelTryb->SetWlaczony(false);
        F->PrzelTrybChange();
        // Measuring: no proposal marker on the drawing.
        QCOMPARE(Fioletowe(), 0);
        dialogi.OczekujKomunikatu(QStringLiteral("w trybie edycji"));
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 0);
        Otworz({W(QString(), 10)});
        Edycja();
        dialogi.OczekujKomunikatu(QStringLiteral("poprzedniego projektu"));
        o->PrzWszystkie->click();
        QCOMPARE(Dokument().pozycja_max, 1);
        QVERIFY(Klucz(1, QStringLiteral("OPIS")).isEmpty());
        QVERIFY(o->Propozycje().empty());
    }

    // A JPG drawing has no text layer: the OCR module is loaded on the
    // worker and its words give the proposals, at their callouts.
    void rysunekJpgPrzezOcr()
    {
        TDialogiTestowe dialogi;
        const QString folder = S->Folder(QStringLiteral("Parts/Wałek"));
        QImage arkusz(1800, 1200, QImage::Format_RGB32);
        arkusz.fill(Qt::white);
        arkusz.setDotsPerMeterX(11811); // 300 dpi
        arkusz.setDotsPerMeterY(11811);
        const QStringList teksty = {QStringLiteral("45 ±0,1"), QStringLiteral("R5"), QStringLiteral("120,5")};
        const QList<QPoint> gdzie = {{300, 300}, {1100, 500}, {500, 900}};
        {
            QPainter p(&arkusz);
            p.setPen(Qt::black);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(44);
            p.setFont(f);
            for (int i = 0; i < teksty.size(); ++i)
                p.drawText(gdzie[i], teksty[i]);
        }
        QVERIFY(arkusz.save(folder + QStringLiteral("Wałek.jpg"), "JPG", 95));
        Projekt = S->Plik(QStringLiteral("Parts/Wałek/Wałek.mervo"), TekstProjektu(QStringLiteral("Wałek"), {}).toUtf8());
        F->OtworzProjekt(Projekt, QString());
        F->PanelRysunek->PrzeskalujTeraz();
        Edycja();
        // Started from the menu this time.
        QAction *menu = F->findChild<QAction *>(QStringLiteral("menuRozpoznaj"));
        QVERIFY(menu);
        QCOMPARE(menu->text(), QStringLiteral("Rozpoznaj wymiary…"));
        menu->trigger();
        TOknoRozpoznawania *o = F->findChild<TOknoRozpoznawania *>();
        QVERIFY(o);
        QVERIFY(QTest::qWaitFor([o] { return !o->Pracuje(); }, 60000));
        QVERIFY2(dialogi.Zadane.isEmpty(), qPrintable(dialogi.Zadane.value(0).Tekst));
        ZapiszZrzut(o, QStringLiteral("rozpoznawanie_ocr.png"));
        const struct {
            double Nominal, Dolna, Gorna;
            int Napis;
        } oczekiwane[] = {{45, 44.9, 45.1, 0}, {5, qQNaN(), qQNaN(), 1}, {120.5, qQNaN(), qQNaN(), 2}};
        for (const auto &e : oczekiwane) {
            const TPropozycja *znaleziona = nullptr;
            for (const TPropozycja &p : o->Propozycje())
                if (std::abs(p.W.Wymiar.Nominal - e.Nominal) < 1e-9)
                    znaleziona = &p;
            QVERIFY2(znaleziona, qPrintable(teksty[e.Napis]));
            QVERIFY(znaleziona->W.ZOcr);
            if (!std::isnan(e.Dolna)) {
                QVERIFY(std::abs(znaleziona->W.Wymiar.Dolna - e.Dolna) < 1e-9);
                QVERIFY(std::abs(znaleziona->W.Wymiar.Gorna - e.Gorna) < 1e-9);
            }
            // At its callout: within 3 % of the sheet of the text's middle.
            const QPointF srodek(double(gdzie[e.Napis].x() + 60) / arkusz.width(),
                                 double(gdzie[e.Napis].y() - 16) / arkusz.height());
            QVERIFY2(std::abs(znaleziona->W.Srodek.x() - srodek.x()) < 0.06
                         && std::abs(znaleziona->W.Srodek.y() - srodek.y()) < 0.03,
                     qPrintable(QStringLiteral("%1: %2;%3").arg(teksty[e.Napis]).arg(znaleziona->W.Srodek.x()).arg(znaleziona->W.Srodek.y())));
        }
    }

private:
    int NastepnyPo(TOknoRozpoznawania *o, int i)
    {
        for (int j = i + 1; j < int(o->Propozycje().size()); ++j)
            if (o->Propozycje()[j].Stan == TStanPropozycji::Czeka)
                return j;
        return i;
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return UruchomTesty<TestOknaRozpoznawania>(argc, argv);
}

#include "tst_okno_rozpoznawania.moc"
