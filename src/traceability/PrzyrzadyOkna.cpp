/*
 * Connects the station's gauge register to two places on screen: the calibration layer of the
 * status line and the gauge row of the dimension edit panel. The row's widgets are created once by
 * PodlaczPrzyrzadWymiaru and afterwards looked up by object name, so the other functions do
 * nothing to a widget that is not there. Choosing a gauge writes it to the project and then
 * reloads the row from the project model. A change of the register refills the list and judges the
 * current gauge again.
 */
#include "traceability/PrzyrzadyOkna.h"

#include "app/Unit1.h"
#include "measuring/SesjaPomiaru.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "traceability/PrzyrzadyPomiaru.h"
#include "ui/PasekStanu.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
// Brak and Wazny also map to the warning role, but OcenPrzyrzad leaves the text empty for both.
TRolaStanu Rola(TWagaPrzyrzadu w)
{
    return w == TWagaPrzyrzadu::Niewazny ? TRolaStanu::Blad : TRolaStanu::Ostrzezenie;
}
} // namespace

void PodlaczKalibracje(TPasekStanu &p)
{
    TPrzyrzadyStanowiska &s = PrzyrzadyStanowiska();
    QObject::connect(&s, &TPrzyrzadyStanowiska::KomunikatZmieniony, &p,
                     [q = &p](const QString &Tekst, TWagaPrzyrzadu Waga) {
                         q->UstawKomunikat(TWarstwaStanu::Kalibracja, Tekst, Rola(Waga));
                     });
    // The signal reports later changes only, so the message already held is put on the line once
    // by hand.
    p.UstawKomunikat(TWarstwaStanu::Kalibracja, s.Komunikat().Tekst, Rola(s.Komunikat().Waga));
    // A register read anew (another station calibrated a gauge) judges the
    // current dimension's gauge again.
    QObject::connect(&s, &TPrzyrzadyStanowiska::Zmienione, &p,
                     [] { SesjaPomiaru().PokazPrzyrzadPola(Dokument().FBiezacePole); });
}

namespace {
const QString COMBO_PRZYRZADU = QStringLiteral("ComboPrzyrzadWymiaru");
const QString ETYKIETA_PRZYRZADU = QStringLiteral("LabelPrzyrzadWymiaru");
const QString UWAGA_PRZYRZADU = QStringLiteral("LabelUwagaPrzyrzadu");

// The row lives in the same parent as Edit2. Without Edit2 there is no parent, and each lookup
// through Widzet gives null.
QWidget *Rodzic(const TForm1 &F)
{
    return F.Edit2 ? F.Edit2->parentWidget() : nullptr;
}

// Only direct children of the panel are searched, so a widget of the same name nested deeper is
// not picked up. Callers must check for null.
template <typename T>
T *Widzet(const TForm1 &F, const QString &nazwa)
{
    QWidget *r = Rodzic(F);
    return r ? r->findChild<T *>(nazwa, Qt::FindDirectChildrenOnly) : nullptr;
}

// Number of the dimension being edited, or 0 when there is none: not in edit mode, no project
// file, or a number outside 1..MAX_WYMIAROW or above pozycja_max. Callers use 0 as "no", and the
// upper bound keeps the number usable as an index into Obliczany.
int BiezacyWymiar()
{
    const TDokument &d = Dokument();
    const int nr = d.pozycja_pomiaru;
    return d.edycja && !d.FPlikIni.isEmpty() && nr >= 1 && nr <= MAX_WYMIAROW && nr <= d.pozycja_max ? nr : 0;
}

QString OpisPozycji(const TPrzyrzad &p)
{
    QString t = p.Id;
    if (!p.Nazwa.trimmed().isEmpty())
        t += QStringLiteral(" – ") + p.Nazwa.trimmed();
    if (p.Rozdzielczosc > 0)
        t += QStringLiteral(" (") + TekstMm(p.Rozdzielczosc) + QStringLiteral(" mm)");
    return t;
}

// Each entry carries the bare identifier as its data, while the visible text adds name and
// resolution. Code that needs the gauge must therefore read currentData(), not currentText().
void Wypelnij(QComboBox *c, const QString &id)
{
    const QSignalBlocker b(c);
    c->clear();
    c->addItem(QStringLiteral("(nie podano)"), QString());
    bool jest = id.isEmpty();
    for (const TPrzyrzad &p : PrzyrzadyStanowiska().Przyrzady()) {
        const bool ten = p.Id.compare(id, Qt::CaseInsensitive) == 0;
        // A withdrawn gauge is offered no more; one already named stays visible.
        if (p.Wycofany && !ten)
            continue;
        c->addItem(OpisPozycji(p), p.Id);
        jest = jest || ten;
    }
    // A gauge named by the project but absent from the register gets an entry of its own. Without
    // it the list would show "(nie podano)" although the project still names one.
    if (!jest)
        c->addItem(id + QStringLiteral(" (brak w rejestrze)"), id);
    // Case is ignored here as in the loop above, so a stored "suw-0042" selects the register's
    // "SUW-0042". An empty `id` matches the first entry, whose data is an empty string.
    for (int i = 0; i < c->count(); ++i)
        if (c->itemData(i).toString().compare(id, Qt::CaseInsensitive) == 0)
            c->setCurrentIndex(i);
}

void PokazUwage(TForm1 &F, const QString &id, double tolMinus, double tolPlus)
{
    QLabel *l = Widzet<QLabel>(F, UWAGA_PRZYRZADU);
    if (!l)
        return;
    const QString t = UwagaPrzyrzaduWymiaru(PrzyrzadyStanowiska().Znajdz(id), id, tolMinus, tolPlus);
    l->setText(t);
    l->setToolTip(t);
}

// Judges the selected gauge against the tolerances stored in the project, not those being typed.
// Without a current dimension the empty identifier clears the remark.
void OdswiezZProjektu(TForm1 &F)
{
    const int nr = BiezacyWymiar();
    QComboBox *c = Widzet<QComboBox>(F, COMBO_PRZYRZADU);
    if (!c || !nr) {
        PokazUwage(F, QString(), 0, 0);
        return;
    }
    const TPlikIni &ini = ModelProjektu().Dla(Dokument().FPlikIni);
    const TTolerancjaWymiaru t = CzytajTolerancjeWymiaru(ini, nr);
    PokazUwage(F, c->currentData().toString(), t.TolMinus, t.TolPlus);
}
} // namespace

void PodlaczPrzyrzadWymiaru(TForm1 &F)
{
    QWidget *p = Rodzic(F);
    if (!p)
        return;
    auto *l = new QLabel(QStringLiteral("Przyrząd"), p);
    l->setObjectName(ETYKIETA_PRZYRZADU);
    l->setStyleSheet(QStringLiteral("color:#707070;"));
    l->hide();
    auto *c = new QComboBox(p);
    c->setObjectName(COMBO_PRZYRZADU);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setToolTip(QStringLiteral("Przyrząd z rejestru, którym mierzy się ten wymiar.\n"
                                 "Odczyt zapisuje go w pliku wyniku; suwmiarka na porcie z własnym\n"
                                 "przyrządem (ustawienia) zapisuje swój."));
    c->hide();
    // `activated` comes from the user's choice and not from setCurrentIndex, so filling the list
    // does not write to the project. currentData().toString() makes a separate string, which stays
    // valid while UstawPrzyrzadWymiaru clears and refills this same list.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), &F,
                     [f = &F, c](int) { UstawPrzyrzadWymiaru(*f, c->currentData().toString()); });
    auto *u = new QLabel(p);
    u->setObjectName(UWAGA_PRZYRZADU);
    u->setStyleSheet(QStringLiteral("color:#C00000;font-size:8pt;"));
    u->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    u->setWordWrap(true);
    u->hide();
    // The list follows the register (another station's edit, the register window).
    QObject::connect(&PrzyrzadyStanowiska(), &TPrzyrzadyStanowiska::Zmienione, c, [f = &F] {
        if (BiezacyWymiar())
            WczytajPrzyrzadWymiaru(*f, ModelProjektu().Dla(Dokument().FPlikIni));
    });
}

// The row takes 56 pixels from `y`: 26 for the list and 30 for the remark below it. The remark
// keeps 14 pixels free on either side, so W = 310 gives 282, and a W under 28 gives 0 rather than
// a negative width.
void UlozPrzyrzadWymiaru(TForm1 &F, int y, int W)
{
    if (auto *l = Widzet<QLabel>(F, ETYKIETA_PRZYRZADU))
        l->setGeometry(14, y + 2, 140, 22);
    if (auto *c = Widzet<QComboBox>(F, COMBO_PRZYRZADU))
        c->setGeometry(164, y, 132, 26);
    if (auto *u = Widzet<QLabel>(F, UWAGA_PRZYRZADU))
        u->setGeometry(14, y + 26, std::max(0, W - 28), 30);
}

void PokazPrzyrzadWymiaru(TForm1 &F, bool Widoczny)
{
    const int nr = BiezacyWymiar();
    // A computed dimension is not measured with anything.
    const bool w = Widoczny && nr && !Dokument().Obliczany[nr];
    for (const QString &n : {ETYKIETA_PRZYRZADU, UWAGA_PRZYRZADU})
        if (auto *l = Widzet<QLabel>(F, n))
            l->setVisible(w);
    if (auto *c = Widzet<QComboBox>(F, COMBO_PRZYRZADU))
        c->setVisible(w);
}

void WczytajPrzyrzadWymiaru(TForm1 &F, const TPlikIni &Ini)
{
    QComboBox *c = Widzet<QComboBox>(F, COMBO_PRZYRZADU);
    if (!c)
        return;
    const int nr = BiezacyWymiar();
    Wypelnij(c, nr ? PrzyrzadWymiaru(Ini, nr) : QString());
    OdswiezZProjektu(F);
}

void UstawPrzyrzadWymiaru(TForm1 &F, const QString &id)
{
    const int nr = BiezacyWymiar();
    if (!nr || Dokument().FCofanieWymiaru)
        return;
    const QString s = QString::number(nr);
    const QString nowy = id.trimmed();
    // The comparison is exact, so choosing the stored gauge again writes nothing, while a change
    // of letter case alone is saved.
    if (PrzyrzadWymiaru(ModelProjektu().Dla(Dokument().FPlikIni), nr) != nowy)
        ZKomunikatem([&] {
            TEdycjaProjektu ini(Dokument().FPlikIni);
            // None: the key goes, so the file is as it was before.
            if (nowy.isEmpty())
                ini.UsunKlucz(s, KLUCZ_PRZYRZADU);
            else
                ini.PiszTekst(s, KLUCZ_PRZYRZADU, nowy);
            ModelProjektu().Zapisz(ini);
        });
    // Filled from the model and not from `nowy`, so the list shows what the project holds after
    // the attempt to save.
    WczytajPrzyrzadWymiaru(F, ModelProjektu().Dla(Dokument().FPlikIni));
}

void OdswiezUwagePrzyrzadu(TForm1 &F, const QString &TolMinus, const QString &TolPlus)
{
    QComboBox *c = Widzet<QComboBox>(F, COMBO_PRZYRZADU);
    double m = 0, p = 0;
    if (!c || !BiezacyWymiar())
        return;
    // Zero tolerances take the general class's: the project knows them.
    if (!ProbujTekstNaLiczbe(TolMinus, m) || !ProbujTekstNaLiczbe(TolPlus, p) || (m == 0 && p == 0)) {
        OdswiezZProjektu(F);
        return;
    }
    PokazUwage(F, c->currentData().toString(), m, p);
}
