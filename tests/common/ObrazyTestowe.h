#pragma once
// Pictures for decoder tests: noise compresses badly (a real scan's size),
// a plain sheet compresses as well as anything can.
#include <QImage>

inline QImage Szum(int w, int h)
{
    QImage o(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            o.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 7 + y * 53) % 256));
    return o;
}

inline QImage Jednolity(int w, int h, QImage::Format format)
{
    QImage o(w, h, format);
    o.fill(Qt::white);
    return o;
}
