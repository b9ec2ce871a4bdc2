// The "Idź do D" box at the right end of the measuring strip's status row.
#include "app/Unit1.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/SkokDoWymiaru.h"
#include "project/Dokument.h"
#include "ui/Wyglad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace {
const char *const NAZWA_SKOKU = "SkokDoWymiaru";

class TPoleSkoku : public QLineEdit {
public:
    std::function<void()> OnEnter, OnEsc;
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *k) override
    {
        // A key handled here goes no further: neither QLineEdit nor, through it, the parent
        // widgets get to act on it.
        if (KlawiszEnter(k) && OnEnter) {
            OnEnter();
            return;
        }
        if (k->key() == Qt::Key_Escape && OnEsc) {
            OnEsc();
            return;
        }
        QLineEdit::keyPressEvent(k);
    }
};

// The caption on the left, the number box on the right.
class TSkokDoWymiaru : public QWidget {
public:
    TSkokDoWymiaru(TForm1 &F, QWidget *Pasek) : QWidget(Pasek), FOkno(&F)
    {
        // The functions below find the widget again by this name, so they need no stored pointer.
        setObjectName(QLatin1String(NAZWA_SKOKU));
        Pole = new TPoleSkoku(this);
        QFont f = Pole->font();
        UstawWysokoscCzcionki(f, -13);
        Pole->setFont(f);
        Pole->setMaxLength(6);
        Pole->setPlaceholderText(QStringLiteral("nr"));
        Pole->setAlignment(Qt::AlignCenter);
        // Reached by a click or Ctrl+G, never by Tab: after the last box the
        // focus must not fall into it.
        Pole->setFocusPolicy(Qt::ClickFocus);
        Pole->setAttribute(Qt::WA_InputMethodEnabled, false);
        setToolTip(QStringLiteral("Wpisz numer wymiaru i naciśnij Enter – kursor przejdzie do jego pola (Ctrl+G)"));
        Pole->setToolTip(toolTip());
        Pole->OnEnter = [this] { Skocz(); };
        Pole->OnEsc = [this] { Wroc(); };
    }

    TPoleSkoku *Pole = nullptr;

    void Uloz(int x, int y)
    {
        setGeometry(x, y, SZEROKOSC_SKOKU, 26);
        Pole->setGeometry(SZEROKOSC_SKOKU - 58, 0, 58, 26);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter C(this);
        QFont f = font();
        UstawWysokoscCzcionki(f, -12);
        C.setFont(f);
        C.setPen(W_TEKST_2);
        // The caption ends 6 pixels before the box: the box starts at 132 - 58 = 74, which leaves
        // 0..68 for the text.
        C.drawText(QRect(0, 0, Pole->x() - 6, height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Idź do D"));
    }

private:
    // Turns null by itself when the window is destroyed, hence the tests before each use.
    QPointer<TForm1> FOkno;

    void Skocz()
    {
        if (!FOkno)
            return;
        const TSkok s = SkokDoWymiaru(Pole->text(), Dokument());
        if (s.Nr > 0) {
            Pole->clear();
            SkoczDoWymiaru(*FOkno, s.Nr);
            return;
        }
        // The refused text stays selected, so the next digits typed replace it. An empty text
        // brings no message and so no tooltip.
        Pole->selectAll();
        if (!s.Blad.isEmpty())
            QToolTip::showText(Pole->mapToGlobal(QPoint(0, Pole->height())), s.Blad, Pole);
    }

    // Esc: back to the box that was current, the number dropped.
    void Wroc()
    {
        Pole->clear();
        if (FOkno)
            SkoczDoWymiaru(*FOkno, Dokument().FBiezacePole);
    }
};

TSkokDoWymiaru *Skok(QWidget *Pasek)
{
    // The class has no Q_OBJECT, so by type findChild can only ask for a QWidget. It is the name
    // that picks the right one, and no other direct child of the strip may carry it.
    return Pasek ? Pasek->findChild<TSkokDoWymiaru *>(QLatin1String(NAZWA_SKOKU), Qt::FindDirectChildrenOnly)
                 : nullptr;
}
} // namespace

void UtworzSkokDoWymiaru(TForm1 &F, QWidget *Pasek)
{
    // A second call for the same strip changes nothing, so there is one box per strip.
    if (!Pasek || Skok(Pasek))
        return;
    // The strip is the parent and deletes the box with itself.
    new TSkokDoWymiaru(F, Pasek);
    UlozSkokDoWymiaru(Pasek, Pasek->width(), !Dokument().edycja);
}

void UlozSkokDoWymiaru(QWidget *Pasek, int W, bool Widoczny)
{
    TSkokDoWymiaru *s = Skok(Pasek);
    if (!s)
        return;
    // Leaves 14 pixels free on the right: a strip 1000 wide puts the box at x = 854.
    s->Uloz(W - 14 - SZEROKOSC_SKOKU, 66);
    s->setVisible(Widoczny);
}

bool SkupSkokDoWymiaru(QWidget *Pasek)
{
    TSkokDoWymiaru *s = Skok(Pasek);
    // isVisible is also false while a parent is hidden, so the keyboard does not go to a box the
    // operator cannot see.
    if (!s || !s->isVisible())
        return false;
    // Focus set from code works in spite of the ClickFocus policy, which limits just the user's
    // ways in.
    s->Pole->setFocus(Qt::ShortcutFocusReason);
    s->Pole->selectAll();
    return true;
}
