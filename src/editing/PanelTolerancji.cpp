#include "editing/PanelTolerancji.h"

#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "editing/OperacjeWymiarow.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "reports/OznaczenieCechyOkno.h"
#include "tolerances/Pasowania.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "traceability/PrzyrzadyOkna.h"
#include "ui/Wyglad.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
const QString POLE_PASOWANIA = QStringLiteral("EditPasowanie");
const QString ETYKIETA_PASOWANIA = QStringLiteral("LabelPasowanie");
const QString KLASA_OGOLNA = QStringLiteral("ComboTolerancjeOgolne");
const QString ETYKIETA_KLASY = QStringLiteral("LabelTolerancjeOgolne");
const QString KLASY[] = {QString(), QStringLiteral("f"), QStringLiteral("m"), QStringLiteral("c"),
                         QStringLiteral("v")};

// The panel's widgets (none before PodlaczPanelTolerancji).
TPolaTolerancji Pola(const TForm1 &F)
{
    return F.FPanelTolerancji ? F.FPanelTolerancji->Pola : TPolaTolerancji{};
}

QString KlasaZListy(TForm1 &F)
{
    auto *c = Pola(F).Klasa;
    return c ? c->currentData().toString() : QString();
}

void ZapiszKlase(TForm1 &F, const QString &klasa)
{
    TDokument &d = Dokument();
    if (!d.edycja || d.FPlikIni.isEmpty())
        return;
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        // No class: the key goes, so the file is as it was before.
        if (klasa.isEmpty())
            ini.UsunKlucz(QStringLiteral("MAIN"), KLUCZ_TOLERANCJI_OGOLNYCH);
        else
            ini.PiszTekst(QStringLiteral("MAIN"), KLUCZ_TOLERANCJI_OGOLNYCH, klasa);
        ModelProjektu().Zapisz(ini);
    });
    F.PokazGranice();
    F.FChipy->update();
}

constexpr QColor KOLOR_KLASY{0xE0, 0x8A, 0x00};

// What a chip's tooltip says of its dimension's tolerance.
QString OpisChipa(const TPlikIni &Ini, int Nr)
{
    const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(Ini, Nr);
    const QString d = QStringLiteral("D") + QString::number(Nr);
    const QString pole = TekstTolerancjiDolnej(QStringLiteral("0.00#"), t.TolMinus) + QStringLiteral(" / ")
        + TekstTolerancjiGornej(QStringLiteral("0.00#"), t.TolPlus);
    switch (t.Zrodlo) {
    case TZrodloTolerancji::KlasaOgolna:
        return d + QStringLiteral(": tolerancja z tolerancji ogólnych ISO 2768-") + t.Kod + QStringLiteral(" (")
            + pole + QStringLiteral(" mm)");
    case TZrodloTolerancji::Pasowanie:
        return d + QStringLiteral(": pasowanie ") + t.Kod + QStringLiteral(" (") + pole + QStringLiteral(" mm)");
    default:
        if (!t.Uwaga.isEmpty())
            return d + QStringLiteral(": ") + t.Uwaga;
        return d + QStringLiteral(": tolerancja wpisana (") + pole + QStringLiteral(" mm)");
    }
}

bool ProjektDoOdczytu(const TDokument &d)
{
    // The open project from memory: a paint never asks a share.
    if (ModelProjektu().Jest(d.FPlikIni))
        return ModelProjektu().Wczytany();
    return !d.FPlikIni.isEmpty() && QFileInfo(d.FPlikIni).isFile();
}

// Tooltips of the chips, one per dimension under the mouse.
class TPodpowiedziChipow : public QObject {
public:
    explicit TPodpowiedziChipow(TForm1 &F) : QObject(F.FChipy), Okno(F) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QObject::eventFilter(o, e);
        auto *h = static_cast<QHelpEvent *>(e);
        const TDokument &d = Dokument();
        for (int nr = 1; nr <= d.pozycja_max && ProjektDoOdczytu(d); ++nr)
            if (Okno.ProstokatChipa(nr).contains(h->pos())) {
                const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
                QToolTip::showText(h->globalPos(), OpisChipa(ini, nr), Okno.FChipy);
                return true;
            }
        QToolTip::hideText();
        e->ignore();
        return true;
    }

private:
    TForm1 &Okno;
};

QLineEdit *PoleTolerancji(TForm1 &F, bool Dolna)
{
    const TDokument &d = Dokument();
    const int nr = d.pozycja_pomiaru;
    const bool wzor = nr >= 1 && nr <= MAX_WYMIAROW && d.Obliczany[nr];
    if (Dolna)
        return wzor ? F.EditTolMinusW : F.Edit2;
    return wzor ? F.EditTolPlusW : F.Edit3;
}
} // namespace

void PodlaczPanelTolerancji(TForm1 &F)
{
    QWidget *p = F.Edit2->parentWidget();
    auto *e = new QLineEdit(p);
    e->setObjectName(POLE_PASOWANIA);
    e->setMaxLength(8);
    e->setPlaceholderText(QStringLiteral("np. H7"));
    e->setToolTip(QStringLiteral("Pasowanie z rysunku (np. H7, g6, js12, K7, p6) - wypełnia obie tolerancje\n"
                                 "według ISO 286 dla wpisanego nominału. Puste pole: tolerancje wpisane ręcznie."));
    e->hide();
    QObject::connect(e, &QLineEdit::editingFinished, &F, [f = &F, e] {
        if (e->isVisible())
            UstawPasowanie(*f, e->text());
    });
    auto *l = new QLabel(QStringLiteral("Pasowanie"), p);
    l->setObjectName(ETYKIETA_PASOWANIA);
    l->setStyleSheet(QStringLiteral("color:#707070;"));
    l->hide();

    auto *c = new QComboBox(p);
    c->setObjectName(KLASA_OGOLNA);
    c->addItem(QStringLiteral("brak"), QString());
    for (int i = 1; i < 5; ++i)
        c->addItem(QStringLiteral("ISO 2768-") + KLASY[i], KLASY[i]);
    c->setToolTip(QStringLiteral("Klasa z tabliczki rysunku. Wymiar bez tolerancji i bez pasowania\n"
                                 "dostaje odchyłkę tej klasy dla swojego nominału."));
    c->hide();
    QObject::connect(c, qOverload<int>(&QComboBox::activated), &F,
                     [f = &F, c](int) { ZapiszKlase(*f, c->currentData().toString()); });
    F.FChipy->installEventFilter(new TPodpowiedziChipow(F));
    auto *lk = new QLabel(QStringLiteral("Tolerancje ogólne"), p);
    lk->setObjectName(ETYKIETA_KLASY);
    lk->setStyleSheet(QStringLiteral("color:#707070;"));
    lk->hide();
    F.FPanelTolerancji = new TPanelTolerancji(&F);
    F.FPanelTolerancji->Pola = {e, l, c, lk};
    PodlaczPrzyrzadWymiaru(F);
    PodlaczOznaczenieCechy(F);
}

QLineEdit *PolePasowania(const TForm1 &F)
{
    return Pola(F).Pasowanie;
}

void UlozPanelTolerancji(TForm1 &F, int yWartosci, int W)
{
    if (auto *l = Pola(F).EtykietaPasowania)
        l->setGeometry(404, yWartosci - 4, 100, 18);
    if (auto *e = Pola(F).Pasowanie)
        e->setGeometry(404, yWartosci + 18, std::max(60, W - 418), F.Edit2->sizeHint().height());
    // The limits and the hints under the row, beside the general class.
    F.FLabelGranice->setGeometry(310, yWartosci + 50, std::max(0, W - 324), 50);
    if (auto *l = Pola(F).EtykietaKlasy)
        l->setGeometry(14, yWartosci + 56, 140, 22);
    if (auto *c = Pola(F).Klasa)
        c->setGeometry(164, yWartosci + 54, 132, 26);
    UlozPrzyrzadWymiaru(F, yWartosci + 82, W);
}

void PokazPanelTolerancji(TForm1 &F, bool Widoczny)
{
    const TPolaTolerancji p = Pola(F);
    for (QWidget *w : {static_cast<QWidget *>(p.Pasowanie), static_cast<QWidget *>(p.EtykietaPasowania),
                       static_cast<QWidget *>(p.Klasa), static_cast<QWidget *>(p.EtykietaKlasy)})
        if (w)
            w->setVisible(Widoczny);
    PokazPrzyrzadWymiaru(F, Widoczny);
}

void WczytajPanelTolerancji(TForm1 &F, const TPlikIni &Ini)
{
    const TDokument &d = Dokument();
    if (auto *e = Pola(F).Pasowanie) {
        const QSignalBlocker b(e);
        e->setText(d.pozycja_pomiaru > 0
                       ? Ini.CzytajTekst(QString::number(d.pozycja_pomiaru), KLUCZ_PASOWANIA).trimmed()
                       : QString());
    }
    if (auto *c = Pola(F).Klasa) {
        const QSignalBlocker b(c);
        c->setCurrentIndex(std::max(0, c->findData(KlasaOgolnaProjektu(Ini))));
    }
    WczytajPrzyrzadWymiaru(F, Ini);
    WczytajOznaczenieCechy(F, Ini);
}

void UstawPasowanie(TForm1 &F, const QString &Kod, bool Zawsze)
{
    TDokument &d = Dokument();
    const int nr = d.pozycja_pomiaru;
    if (!d.edycja || nr < 1 || nr > MAX_WYMIAROW || d.FPlikIni.isEmpty() || d.FCofanieWymiaru)
        return;
    const QString s = QString::number(nr);
    const QString kod = Kod.trimmed();
    QLineEdit *pole = Pola(F).Pasowanie;
    QString stary;
    double nominal = 0;
    {
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        stary = ini.CzytajTekst(s, KLUCZ_PASOWANIA).trimmed();
        nominal = CzytajFloat(ini, s, QStringLiteral("NOMINAL"), 0);
    }
    if (kod == stary && !Zawsze)
        return;
    if (kod.isEmpty()) {
        ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            ini.UsunKlucz(s, KLUCZ_PASOWANIA);
            ModelProjektu().Zapisz(ini);
        });
        if (pole) {
            const QSignalBlocker b(pole);
            pole->clear();
        }
        F.PokazGranice();
        return;
    }
    const TOdchylki o = OdchylkiPasowania(nominal, kod);
    if (!o.Ok) {
        if (pole) {
            const QSignalBlocker b(pole);
            pole->setText(stary);
        }
        Dialogi().Komunikat(o.Blad + QStringLiteral("\nTolerancje pozostały bez zmian."), rkOstrzezenie);
        return;
    }
    const QString tm = TekstPolaTolerancji(-o.Dolna + 0.0), tp = TekstPolaTolerancji(o.Gorna + 0.0);
    const bool zapisane = ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        F.ZapamietajWymiar(ini, nr);
        ini.PiszTekst(s, QStringLiteral("TOL_MINUS"), tm);
        ini.PiszTekst(s, QStringLiteral("TOL_PLUS"), tp);
        ini.PiszTekst(s, KLUCZ_PASOWANIA, kod);
        ModelProjektu().Zapisz(ini);
    });
    if (!zapisane)
        return;
    PoleTolerancji(F, true)->setText(tm);
    PoleTolerancji(F, false)->setText(tp);
    if (pole) {
        const QSignalBlocker b(pole);
        pole->setText(kod);
    }
    F.PokazGranice();
    F.FChipy->update();
}

void PrzeliczPasowanie(TForm1 &F)
{
    const TDokument &d = Dokument();
    if (d.pozycja_pomiaru < 1 || d.FPlikIni.isEmpty())
        return;
    QString kod;
    {
        const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
        kod = ini.CzytajTekst(QString::number(d.pozycja_pomiaru), KLUCZ_PASOWANIA).trimmed();
    }
    if (!kod.isEmpty())
        UstawPasowanie(F, kod, true);
}

QString TekstGranicPanelu(TForm1 &F, const QString &Nominal, const QString &TolMinus, const QString &TolPlus)
{
    OdswiezUwagePrzyrzadu(F, TolMinus, TolPlus);
    const QString granice = TekstGranic(Nominal, TolMinus, TolPlus);
    double n = 0, m = 0, p = 0;
    if (!ProbujTekstNaLiczbe(Nominal, n) || !ProbujTekstNaLiczbe(TolMinus, m) || !ProbujTekstNaLiczbe(TolPlus, p))
        return granice;
    auto *pole = Pola(F).Pasowanie;
    const bool bezKodu = !pole || pole->text().trimmed().isEmpty();
    const QString klasa = KlasaZListy(F);
    if (m == 0 && p == 0) {
        if (!bezKodu || klasa.isEmpty())
            return granice;
        const TOdchylki o = OdchylkiKlasyOgolnej(n, klasa[0]);
        if (!o.Ok)
            return granice + QStringLiteral("\nISO 2768-") + klasa
                + QStringLiteral(": brak odchyłki,\ntolerancje zerowe");
        m = -o.Dolna;
        p = o.Gorna;
        const QString wz = QStringLiteral("0.00##");
        // The class's field, as the reading is judged.
        QString t = TekstGranic(Nominal, FormatFloat(wz, m), FormatFloat(wz, p)) + QStringLiteral("\nz ISO 2768-")
            + klasa + QStringLiteral(": ±") + FormatFloat(wz, p);
        if (PotrzebnyMikrometr(m, p))
            t += QStringLiteral("\nwąskie pole: mikrometr lub sprawdzian");
        return t;
    }
    if (PotrzebnyMikrometr(m, p) && !PoleOdwrocone(m, p))
        return granice + QStringLiteral("\nwąskie pole: mikrometr lub sprawdzian");
    return granice;
}

void ZaznaczChipyTolerancji(TForm1 &F, QPainter &C)
{
    const TDokument &d = Dokument();
    if (d.pozycja_max < 1 || !ProjektDoOdczytu(d))
        return;
    const TPlikIni &ini = ModelProjektu().Dla(d.FPlikIni);
    if (KlasaOgolnaProjektu(ini).isEmpty())
        return;
    C.save();
    C.setRenderHint(QPainter::Antialiasing, true);
    C.setPen(Qt::NoPen);
    const QRect widac = F.FChipy->Malowany();
    for (int nr = 1; nr <= d.pozycja_max; ++nr) {
        const QRect r = F.ProstokatChipa(nr);
        if (!r.intersects(widac) || CzytajTolerancjeWymiaru(ini, nr).Zrodlo != TZrodloTolerancji::KlasaOgolna)
            continue;
        C.setBrush(nr == d.pozycja_pomiaru ? QColor(Qt::white) : KOLOR_KLASY);
        const int x = r.right() - 2, y = r.top() + 2;
        C.drawPolygon(QPolygon({QPoint(x - 9, y), QPoint(x, y), QPoint(x, y + 9)}));
    }
    C.restore();
}
