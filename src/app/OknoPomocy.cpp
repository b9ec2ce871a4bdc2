#include "app/OknoPomocy.h"

#include "ui/Wyglad.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int FLAGI_TEKSTU = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs;
const QColor KOLOR_TLA_POMOCY(0xFF, 0xFF, 0xF4);
}

TOknoPomocy::TOknoPomocy(QWidget *rodzic)
    : QWidget(rodzic, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (rodzic)
        setFont(rodzic->font());
}

QRect TOknoPomocy::ProstokatTekstu() const
{
    return QFontMetrics(font()).boundingRect(QRect(0, 0, MAKS_SZEROKOSC, 100000), FLAGI_TEKSTU, FWyswietlany);
}

void TOknoPomocy::UstawTekst(const QString &Tekst)
{
    FTekst = Tekst;
    FWyswietlany = Tekst;
    FWyswietlany.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QRect r = ProstokatTekstu();
    resize(r.width() + 2 * MARGINES, r.height() + 2 * MARGINES);
    update();
}

void TOknoPomocy::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    C.fillRect(rect(), KOLOR_TLA_POMOCY);
    C.setPen(W_RAMKA_POLA);
    C.drawRect(rect().adjusted(0, 0, -1, -1));
    C.setPen(W_TEKST);
    C.setFont(font());
    C.drawText(rect().adjusted(MARGINES, MARGINES, -MARGINES, -MARGINES), FLAGI_TEKSTU, FWyswietlany);
}

bool TOknoPomocy::event(QEvent *e)
{
    // Platforms that activate every window they show: the activation goes
    // straight back, so the entry box keeps the caliper's keys.
    if (e->type() == QEvent::WindowActivate && parentWidget())
        parentWidget()->activateWindow();
    return QWidget::event(e);
}

QRect PolozeniePomocy(const QRect &PrzyciskGlobalnie, const QSize &Rozmiar, const QRect &Pulpit)
{
    QRect r(QPoint(0, 0), Rozmiar);
    r.moveTop(PrzyciskGlobalnie.bottom() + 1 + 4);
    r.moveRight(PrzyciskGlobalnie.right());
    if (r.bottom() > Pulpit.bottom())
        r.moveBottom(Pulpit.bottom());
    if (r.left() < Pulpit.left())
        r.moveLeft(Pulpit.left());
    if (r.top() < Pulpit.top())
        r.moveTop(Pulpit.top());
    return r;
}
