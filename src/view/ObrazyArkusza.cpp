#include "view/ObrazyArkusza.h"

#include "view/ObrazRysunku.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

void TObrazyArkusza::UstawPodglad(const QImage &Caly)
{
    Podglad.clear();
    if (Caly.isNull())
        return;
    QImage obraz = Caly;
    const qint64 piksele = qint64(obraz.width()) * obraz.height();
    if (piksele > LIMIT_PODGLADU_PX) {
        const double k = std::sqrt(double(LIMIT_PODGLADU_PX) / double(piksele));
        obraz = obraz.scaled(std::max(1, int(obraz.width() * k)), std::max(1, int(obraz.height() * k)),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (obraz.format() != QImage::Format_RGB32)
        obraz = obraz.convertToFormat(QImage::Format_RGB32);
    Podglad.push_back(obraz);
    while (Podglad.back().width() / 2 >= NAJMNIEJSZY_PODGLAD && Podglad.back().height() >= 4) {
        QImage mniejszy = PomniejszDwukrotnie(Podglad.back());
        if (mniejszy.isNull())
            break;
        Podglad.push_back(std::move(mniejszy));
    }
}

void TObrazyArkusza::Wyczysc()
{
    Podglad.clear();
    Ostry = QImage();
    OstryObszar = TObszarRenderu();
    MaOstry = false;
    OstryCzasMs = 0;
}

qint64 TObrazyArkusza::Bajty() const
{
    qint64 n = Ostry.sizeInBytes();
    for (const QImage &o : Podglad)
        n += o.sizeInBytes();
    return n;
}

void ZlozArkusz(const TObrazyArkusza &Obrazy, const TObszarRenderu &O, QImage &Dst)
{
    if (Obrazy.OstryDla(O)) {
        Dst = Obrazy.Ostry; // shared, not copied
        return;
    }
    // A buffer shared with the sharp image would be copied on the first write.
    if (Dst.width() != O.BW || Dst.height() != O.BH || Dst.format() != QImage::Format_RGB32 || !Dst.isDetached())
        Dst = QImage(std::max(0, O.BW), std::max(0, O.BH), QImage::Format_RGB32);
    if (Dst.isNull())
        return;
    Dst.fill(O.Tlo);
    const QRect karta(0, 0, O.BW, O.BH);
    const QRect arkusz = QRect(O.X, O.Y, O.W, O.H).intersected(karta);
    if (arkusz.isEmpty() || O.W < 1 || O.H < 1)
        return;

    QPainter p(&Dst);
    p.fillRect(arkusz, Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Where the sharp image lands, and whether it is worth drawing.
    QRegion pokryte;
    bool ostryPrzesuniety = false, ostrySkalowany = false;
    QRect zrodloOstrego, celOstrego;
    QRectF zrodloOstregoF, celOstregoF;
    if (Obrazy.MaOstry && !Obrazy.Ostry.isNull()) {
        const TObszarRenderu &s = Obrazy.OstryObszar;
        const QRect rs = QRect(s.X, s.Y, s.W, s.H).intersected(QRect(0, 0, s.BW, s.BH));
        if (!rs.isEmpty() && s.W > 0 && s.H > 0) {
            if (s.W == O.W && s.H == O.H) {
                celOstrego = rs.translated(O.X - s.X, O.Y - s.Y).intersected(arkusz);
                zrodloOstrego = celOstrego.translated(s.X - O.X, s.Y - O.Y);
                ostryPrzesuniety = !celOstrego.isEmpty();
                if (ostryPrzesuniety)
                    pokryte = QRegion(celOstrego);
            } else if (s.W > Obrazy.SzerokoscPodgladu()) {
                const double kx = double(O.W) / s.W, ky = double(O.H) / s.H;
                celOstregoF = QRectF(O.X + (rs.x() - s.X) * kx, O.Y + (rs.y() - s.Y) * ky, rs.width() * kx,
                                     rs.height() * ky);
                zrodloOstregoF = QRectF(rs);
                ostrySkalowany = celOstregoF.intersects(QRectF(arkusz));
                if (ostrySkalowany) {
                    // Whole pixels inside the scaled image: the whole-sheet image is not needed there.
                    const QRect wnetrze(int(std::ceil(celOstregoF.left())), int(std::ceil(celOstregoF.top())),
                                        int(std::floor(celOstregoF.right())) - int(std::ceil(celOstregoF.left())),
                                        int(std::floor(celOstregoF.bottom())) - int(std::ceil(celOstregoF.top())));
                    if (!wnetrze.isEmpty())
                        pokryte = QRegion(wnetrze.intersected(arkusz));
                }
            }
        }
    }

    if (!Obrazy.Podglad.empty()) {
        // The smallest copy still at least as wide as the sheet on screen.
        const QImage *zrodlo = &Obrazy.Podglad.front();
        for (const QImage &poziom : Obrazy.Podglad)
            if (poziom.width() >= O.W)
                zrodlo = &poziom;
        const QRegion odsloniete = QRegion(arkusz).subtracted(pokryte);
        if (!odsloniete.isEmpty()) {
            const double kx = double(zrodlo->width()) / O.W, ky = double(zrodlo->height()) / O.H;
            for (const QRect &r : odsloniete) {
                const QRectF zr((r.x() - O.X) * kx, (r.y() - O.Y) * ky, r.width() * kx, r.height() * ky);
                p.drawImage(QRectF(r), *zrodlo, zr);
            }
        }
    }
    if (ostryPrzesuniety) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(celOstrego.topLeft(), Obrazy.Ostry, zrodloOstrego);
    } else if (ostrySkalowany) {
        p.setClipRect(arkusz);
        p.drawImage(celOstregoF, Obrazy.Ostry, zrodloOstregoF);
    }
}
