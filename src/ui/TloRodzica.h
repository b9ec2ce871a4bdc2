#pragma once
// Background the owner-drawn controls blend their rounded corners into.
#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor KolorTlaRodzica(const QWidget *W)
{
    const QWidget *rodzic = W->parentWidget();
    if (!rodzic)
        return W->palette().color(QPalette::Window);
    return rodzic->palette().color(rodzic->backgroundRole());
}
