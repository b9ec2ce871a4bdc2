#pragma once
// Drawings for tests: a JPG and a PDF of a few pages, written with Qt.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

// A white JPG whose left half is blue (a preview shows which way it lies).
inline void ZrobJpg(const QString &plik, QSize rozmiar = QSize(120, 80))
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QImage img(rozmiar, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, rozmiar.width() / 2, rozmiar.height(), Qt::blue);
    p.end();
    QVERIFY(img.save(plik, "JPG"));
}

// A sheet as a CAD program exports it: no margins, one unit a point.
inline void UstawArkusz(QPdfWriter &w, QPageSize::PageSizeId Rozmiar = QPageSize::A3,
                        QPageLayout::Orientation Uklad = QPageLayout::Landscape)
{
    w.setPageSize(QPageSize(Rozmiar));
    w.setPageOrientation(Uklad);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setResolution(72);
}

// A4 portrait pages; page n carries n black bars, so pages differ.
inline void ZrobPdf(const QString &plik, int strony)
{
    QDir().mkpath(QFileInfo(plik).absolutePath());
    QPdfWriter w(plik);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    for (int i = 0; i < strony; ++i) {
        if (i > 0)
            w.newPage();
        for (int k = 0; k <= i; ++k)
            p.fillRect(300 + k * 1500, 300, 1000, w.height() - 600, Qt::black);
    }
}
