#include "ui/EtykietaSkrocona.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

QString TEtykietaSkrocona::WidocznyTekst() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

void TEtykietaSkrocona::paintEvent(QPaintEvent *)
{
    const QString widoczny = WidocznyTekst();
    const QString podpowiedz = widoczny == text() ? QString() : text();
    if (toolTip() != podpowiedz)
        setToolTip(podpowiedz);
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          widoczny, foregroundRole());
}
