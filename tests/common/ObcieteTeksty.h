#pragma once
// Texts a window cuts: every visible one-line label, button, heading of a
// table and cell in view of a list or table shows its text whole. A label
// that ends in "…" by design (TEtykietaSkrocona) passes when its tooltip
// holds the whole text. Returns the texts that do not fit, each with where.
#include "ui/EtykietaSkrocona.h"
#include "ui/Przycisk.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableView>

#include <functional>

// How a window's views draw: the font of their cells and headings when a
// delegate or a style sheet does not use the view's own (e.g. the archive's
// 13 px cells, 11 px bold headings), the columns that end a long text in
// "…" by design (a description), the padding a text needs beside it.
using TCzcionkaWidoku = std::function<QFont(const QAbstractItemView *)>;
struct TRysowanieWidokow {
    int Margines = 4;
    TCzcionkaWidoku Komorki, Naglowki;
    std::function<bool(const QAbstractItemView *, int Kolumna)> Skracane;
};

inline QStringList ObcieteTeksty(QWidget *Okno, const TRysowanieWidokow &R = {})
{
    const int Margines = R.Margines;
    QStringList zle;
    auto za = [&](const QString &co, const QString &tekst, int potrzeba, int jest) {
        zle << QStringLiteral("%1 „%2”: %3 px, miejsca %4").arg(co, tekst).arg(potrzeba).arg(jest);
    };
    for (QWidget *w : Okno->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(Okno) || w->window() != Okno || w->width() <= 0)
            continue;
        if (auto *e = dynamic_cast<TEtykietaSkrocona *>(w)) {
            if (e->WidocznyTekst() != e->text() && e->toolTip() != e->text())
                za(QStringLiteral("etykieta bez podpowiedzi"), e->text(), 0, e->width());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText || l->text().contains('<')
                || l->text().contains('\n'))
                continue;
            const int t = l->fontMetrics().horizontalAdvance(l->text());
            if (t > l->contentsRect().width() - 2 * l->margin())
                za(QStringLiteral("etykieta"), l->text(), t, l->contentsRect().width());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const int t = b->fontMetrics().horizontalAdvance(b->text());
            if (!b->text().isEmpty() && t + Margines > b->width())
                za(QStringLiteral("przycisk"), b->text(), t, b->width());
        } else if (auto *p = dynamic_cast<TPrzycisk *>(w)) {
            QFont f = p->font();
            f.setPixelSize(std::abs(p->RozmiarTekstu()));
            const int t = QFontMetrics(f).horizontalAdvance(p->text());
            if (!p->text().isEmpty() && t + Margines > p->width())
                za(QStringLiteral("przycisk"), p->text(), t, p->width());
        } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
            QAbstractItemModel *m = v->model();
            if (!m)
                continue;
            if (auto *tv = qobject_cast<QTableView *>(v); tv && !tv->horizontalHeader()->isHidden()) {
                QHeaderView *h = tv->horizontalHeader();
                for (int k = 0; k < m->columnCount(); ++k) {
                    if (h->isSectionHidden(k))
                        continue;
                    QFont f = R.Naglowki ? R.Naglowki(v) : h->font();
                    if (!R.Naglowki)
                        f.setBold(true);
                    const QString n = m->headerData(k, Qt::Horizontal).toString();
                    const int t = QFontMetrics(f).horizontalAdvance(n);
                    if (t + Margines > h->sectionSize(k))
                        za(QStringLiteral("nagłówek"), n, t, h->sectionSize(k));
                }
            }
            // The cells in view: their text, shortened or not, must fit.
            const QRect widok = v->viewport()->rect();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int k = 0; k < m->columnCount(); ++k) {
                    const QModelIndex i = m->index(r, k);
                    const QRect c = v->visualRect(i);
                    if (!c.intersects(widok) || c.width() <= 0)
                        continue;
                    const QString tekst = i.data().toString();
                    if (tekst.isEmpty())
                        continue;
                    const QVariant fr = i.data(Qt::FontRole);
                    const QFont f = fr.isValid() ? fr.value<QFont>() : (R.Komorki ? R.Komorki(v) : v->font());
                    const int t = QFontMetrics(f).horizontalAdvance(tekst);
                    if (t + Margines > c.width() && !(R.Skracane && R.Skracane(v, k)))
                        za(QStringLiteral("komórka %1,%2").arg(r).arg(k), tekst, t, c.width());
                }
        }
    }
    return zle;
}
