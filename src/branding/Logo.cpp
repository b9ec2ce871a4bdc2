#include "branding/Logo.h"

#include <QFile>

namespace Logo {
namespace {

QImage Obrazy[3];
// The last reduction of the 256 px image, so repaints at one size do not
// scale again.
QImage Pomniejszony;
int RozmiarPomniejszonego = 0;

const char *const PLIKI[3] = {LOGO_32, LOGO_40, LOGO_256};

} // namespace

QImage Obraz(int Nr)
{
    if (Nr < 0 || Nr > 2)
        return QImage();
    if (Obrazy[Nr].isNull()) {
        QFile plik(QString::fromLatin1(PLIKI[Nr]));
        if (!plik.open(QIODevice::ReadOnly))
            return QImage();
        QImage obraz;
        if (!obraz.loadFromData(plik.readAll(), "PNG"))
            return QImage();
        Obrazy[Nr] = obraz.convertToFormat(QImage::Format_RGB32);
    }
    return Obrazy[Nr];
}

void RysujLogo(QPainter &C, int X, int Y, int Rozmiar)
{
    if (Rozmiar <= 0)
        return;
    if (Rozmiar == 32 || Rozmiar == 40) {
        const QImage obraz = Obraz(Rozmiar == 32 ? 0 : 1);
        if (!obraz.isNull())
            C.drawImage(QRect(X, Y, Rozmiar, Rozmiar), obraz);
        return;
    }
    if (Pomniejszony.isNull() || RozmiarPomniejszonego != Rozmiar) {
        const QImage duzy = Obraz(2);
        if (duzy.isNull())
            return;
        Pomniejszony = duzy.scaled(Rozmiar, Rozmiar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        RozmiarPomniejszonego = Rozmiar;
    }
    C.drawImage(QRect(X, Y, Rozmiar, Rozmiar), Pomniejszony);
}

void Zwolnij()
{
    for (QImage &obraz : Obrazy)
        obraz = QImage();
    Pomniejszony = QImage();
    RozmiarPomniejszonego = 0;
}

} // namespace Logo
