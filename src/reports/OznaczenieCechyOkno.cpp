/*
 * Puts a small combo box beside the edit panel's type switch and ties it to the current
 * dimension's designator. PodlaczOznaczenieCechy builds the box and a tracker, owned by the box,
 * that keeps it placed. A choice goes through Zapisz to the project file, and
 * WczytajOznaczenieCechy shows the stored value. Pole finds the box by object name, so loading
 * does nothing until it has been attached.
 */
#include "reports/OznaczenieCechyOkno.h"

#include "app/Unit1.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "reports/DaneCzesci.h"
#include "reports/DaneRaportu.h"
#include "ui/Przelacznik.h"
#include "ui/Przycisk.h"

#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString NAZWA = QStringLiteral("ComboOznaczenieCechy");

QComboBox *Pole(const TForm1 &F)
{
    return F.FPrzelacznik && F.FPrzelacznik->parentWidget()
        ? F.FPrzelacznik->parentWidget()->findChild<QComboBox *>(NAZWA, Qt::FindDirectChildrenOnly)
        : nullptr;
}

// Keeps the box between the switch and the button right of it, shown
// unless the switch is hidden (the edit panel shows both) or there is no
// room.
class TSledzeniePrzelacznika : public QObject {
public:
    TSledzeniePrzelacznika(QWidget *przelacznik, QWidget *prawy, QComboBox *pole)
        : QObject(pole), FPrzelacznik(przelacznik), FPrawy(prawy), FPole(pole)
    {
        for (QWidget *w : {przelacznik, prawy})
            if (w)
                w->installEventFilter(this);
        Uloz();
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show
            || e->type() == QEvent::Hide)
            Uloz();
        return false;
    }

private:
    void Uloz()
    {
        const QRect r = FPrzelacznik->geometry();
        // QRect::right() is left + width - 1, so adding 9 leaves 8 free pixels. With right() =
        // 109, x is 118: a button at 190 gives the limit 182 and the full width 64, one at 170
        // leaves 44, below 48, and the box is hidden.
        const int x = r.right() + 9;
        const int granica = FPrawy ? FPrawy->geometry().left() - 8 : x + 64;
        const int w = std::min(64, granica - x);
        FPole->setGeometry(x, r.top() + (r.height() - 28) / 2, std::max(w, 1), 28);
        // isHidden() tells explicit hiding, so a panel that is not on screen yet does not switch
        // the box off.
        FPole->setVisible(!FPrzelacznik->isHidden() && w >= 48);
    }
    QWidget *FPrzelacznik, *FPrawy;
    QComboBox *FPole;
};

void Zapisz(const QString &oznaczenie)
{
    TDokument &d = Dokument();
    const int nr = d.pozycja_pomiaru;
    // Without edit mode, a dimension number from 1 up and a project file there is nowhere to store
    // the choice.
    if (!d.edycja || nr < 1 || d.FPlikIni.isEmpty())
        return;
    ZKomunikatem([&] {
        TEdycjaProjektu ini(d.FPlikIni);
        UstawOznaczenieCechy(ini, nr, oznaczenie);
        if (ini.FZmieniony)
            ModelProjektu().Zapisz(ini);
    });
}

} // namespace

void PodlaczOznaczenieCechy(TForm1 &F)
{
    if (!F.FPrzelacznik || !F.FPrzelacznik->parentWidget() || Pole(F))
        return;
    auto *c = new QComboBox(F.FPrzelacznik->parentWidget());
    c->setObjectName(NAZWA);
    // Short, as the designator column prints it; the list tells what they mean.
    c->addItem(QStringLiteral("—"), QString());
    c->addItem(QStringLiteral("K"), QStringLiteral("K"));
    c->addItem(QStringLiteral("C"), QStringLiteral("C"));
    c->setItemData(0, QStringLiteral("cecha zwykła"), Qt::ToolTipRole);
    c->setItemData(1, QStringLiteral("cecha kluczowa"), Qt::ToolTipRole);
    c->setItemData(2, QStringLiteral("cecha krytyczna"), Qt::ToolTipRole);
    c->setToolTip(QStringLiteral("Oznaczenie cechy w raporcie pierwszej sztuki (AS9102, formularz 3):\n"
                                 "— zwykła, K – kluczowa, C – krytyczna"));
    // activated comes only from the user's choice, so setting the index from code does not write
    // to the project.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [c](int) { Zapisz(c->currentData().toString()); });
    new TSledzeniePrzelacznika(F.FPrzelacznik, F.FPrzCofnij, c);
}

void WczytajOznaczenieCechy(TForm1 &F, const TPlikIni &Ini)
{
    QComboBox *c = Pole(F);
    if (!c)
        return;
    const int nr = Dokument().pozycja_pomiaru;
    const QSignalBlocker b(c);
    // An unknown code gives -1 from findData, which max raises to 0, the plain entry.
    c->setCurrentIndex(std::max(0, c->findData(nr > 0 ? OznaczenieCechy(Ini.CzytajTekst(QString::number(nr), KLUCZ_CECHY))
                                                      : QString())));
}
