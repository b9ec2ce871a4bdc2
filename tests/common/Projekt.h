#pragma once
// A small part for the measuring tests: a white JPG drawing and a project
// file with the given dimensions, in the test's library.
#include "common/SrodowiskoTestowe.h"

#include <QImage>
#include <QList>
#include <QString>

struct TWymiarTestowy {
    double Nominal = 10, TolMinus = 0.1, TolPlus = 0.1;
    QString Wzor;  // non-empty = computed
    QString Opis;
};

// A dimension of nominal `nominal` (±0,1), computed when `wzor` is given.
inline TWymiarTestowy W(const QString &wzor = QString(), double nominal = 10, const QString &opis = QString())
{
    TWymiarTestowy w;
    w.Wzor = wzor;
    w.Nominal = nominal;
    w.Opis = opis;
    return w;
}

inline QString TekstProjektu(const QString &nazwa, const QList<TWymiarTestowy> &wymiary)
{
    QString t = QStringLiteral("[MAIN]\r\nWERSJA=4\r\nRYSUNEK=") + nazwa + QStringLiteral(".jpg\r\n");
    for (int i = 0; i < wymiary.size(); ++i) {
        const TWymiarTestowy &w = wymiary[i];
        t += QStringLiteral("\r\n[%1]\r\n").arg(i + 1);
        // A few fields go down a diagonal; a long part fills rows of ten.
        const double x = wymiary.size() <= 15 ? 0.1 + 0.05 * i : 0.07 + 0.095 * (i % 10);
        const double y = wymiary.size() <= 15 ? 0.2 + 0.04 * i : 0.08 + 0.17 * (i / 10);
        t += QStringLiteral("X=%1\r\nY=%2\r\n").arg(x, 0, 'f', 6).arg(y, 0, 'f', 6);
        t += QStringLiteral("NOMINAL=%1\r\nTOL_MINUS=%2\r\nTOL_PLUS=%3\r\n")
                 .arg(w.Nominal)
                 .arg(w.TolMinus)
                 .arg(w.TolPlus);
        if (!w.Wzor.isEmpty())
            t += QStringLiteral("OBLICZANY=1\r\nCALC=") + w.Wzor + QStringLiteral("\r\n");
        if (!w.Opis.isEmpty())
            t += QStringLiteral("OPIS=") + w.Opis + QStringLiteral("\r\n");
    }
    return t;
}

// Parts/<nazwa>/<nazwa>.mervo and .jpg; returns the project path.
inline QString ZrobProjekt(const TSrodowiskoTestowe &s, const QString &nazwa, const QList<TWymiarTestowy> &wymiary)
{
    const QString folder = s.Folder(QStringLiteral("Parts/") + nazwa);
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(folder + nazwa + QStringLiteral(".jpg"), "JPG");
    return s.Plik(QStringLiteral("Parts/") + nazwa + QLatin1Char('/') + nazwa + QStringLiteral(".mervo"),
                  TekstProjektu(nazwa, wymiary).toUtf8());
}
