/*
 * Lets the user edit the part's identity and writes it to the project. UstawDaneCzesci fills the
 * window from the project model, runs it modally and, only after OK, opens an edit of the project,
 * applies the fields and saves. The window itself changes nothing in the project: it checks the
 * grid's form and hands the typed texts back through Dane.
 */
#include "reports/OknoDanychCzesci.h"

#include "app/Dialogi.h"
#include "project/CyklProjektu.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "reports/StrefyRysunku.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TOknoDanychCzesci::TOknoDanychCzesci(QWidget *rodzic, const TDaneCzesci &d, const QString &siatkaNormowa)
    : QDialog(rodzic)
{
    setWindowTitle(QStringLiteral("Dane części do raportów"));
    auto *uklad = new QVBoxLayout(this);
    auto *opis = new QLabel(QStringLiteral("Raport pierwszej sztuki (AS9102) i wyniki wymiarowe PPAP podają te dane "
                                           "w nagłówku. Puste pole: numerem części jest nazwa projektu."),
                            this);
    opis->setWordWrap(true);
    uklad->addWidget(opis);
    auto *formularz = new QFormLayout();
    // Adds one labelled row and returns its field. The dialog is the parent, so it deletes the
    // fields with itself.
    const auto pole = [&](const QString &etykieta, const QString &wartosc) {
        auto *e = new QLineEdit(wartosc, this);
        formularz->addRow(etykieta, e);
        return e;
    };
    EditNrCzesci = pole(QStringLiteral("Numer części:"), d.NrCzesci);
    EditNrRysunku = pole(QStringLiteral("Numer rysunku:"), d.NrRysunku);
    EditRewizja = pole(QStringLiteral("Rewizja:"), d.Rewizja);
    EditStrefy = pole(QStringLiteral("Strefy rysunku (kolumny x wiersze):"), d.Strefy);
    // The sheet's own grid is shown as a placeholder and not as text, so a field left alone still
    // gives an empty value and no grid is stored in the project.
    EditStrefy->setPlaceholderText(siatkaNormowa.isEmpty() ? QStringLiteral("według formatu arkusza")
                                                           : siatkaNormowa + QStringLiteral(" (według formatu arkusza)"));
    uklad->addLayout(formularz);
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    // The grid is checked before accept(), so a mistake keeps the window open with everything
    // typed. An empty grid is allowed.
    connect(przyciski, &QDialogButtonBox::accepted, this, [this] {
        if (!EditStrefy->text().trimmed().isEmpty() && CzytajSiatke(EditStrefy->text()).Pusta()) {
            Dialogi().Komunikat(QStringLiteral("Siatkę stref podaj jako kolumny x wiersze, np. 8x6 (najwyżej 50x50)."));
            EditStrefy->setFocus();
            return;
        }
        accept();
    });
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
    resize(460, sizeHint().height());
}

TDaneCzesci TOknoDanychCzesci::Dane() const
{
    // The order follows the members of TDaneCzesci. All four are strings, so a swapped pair would
    // still compile.
    return {EditNrCzesci->text(), EditNrRysunku->text(), EditRewizja->text(), EditStrefy->text()};
}

bool UstawDaneCzesci(QWidget *rodzic, const QString &plikProjektu)
{
    if (plikProjektu.isEmpty())
        return false;
    const TPlikIni &projekt = ModelProjektu().Dla(plikProjektu);
    // The grid that applies when the project has none, worked out from the sheet's size; it only
    // feeds the placeholder.
    const QString normowa = TekstSiatki(SiatkaNormowa(RozmiarArkuszaProjektu(plikProjektu, projekt)));
    TOknoDanychCzesci okno(rodzic, CzytajDaneCzesci(projekt), normowa);
    if (okno.exec() != QDialog::Accepted)
        return false;
    return ZKomunikatem([&] {
        // The edit starts after the window has closed, not while the user types. This call takes
        // the ini overload of UstawDaneCzesci, and the save is made only if it accepted the data.
        TEdycjaProjektu ini(plikProjektu);
        if (UstawDaneCzesci(ini, okno.Dane()))
            ModelProjektu().Zapisz(ini);
    });
}
