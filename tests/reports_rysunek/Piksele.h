#pragma once
// Whether a balloon's blue (the accent) is within 3 pixels of a point.
#include <QColor>
#include <QImage>
#include <QPointF>

inline bool Niebieski(const QImage &obraz, QPointF punkt)
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = obraz.pixelColor(qBound(0, int(punkt.x()) + dx, obraz.width() - 1),
                                              qBound(0, int(punkt.y()) + dy, obraz.height() - 1));
            if (c.blue() > 150 && c.red() < 120)
                return true;
        }
    return false;
}
