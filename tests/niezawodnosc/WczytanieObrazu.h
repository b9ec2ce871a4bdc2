#pragma once
// The drawing loader on a file of these bytes: a picture of `Rozmiar`
// when it is valid, else the loader's message for a damaged image.
#include "project/PlikIni.h"
#include "view/ObrazRysunku.h"

#include <QFile>
#include <QtTest>

inline void SprawdzWczytanieObrazu(const QString &Plik, const QByteArray &Dane, QSize Rozmiar)
{
    QFile f(Plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Dane);
    f.close();
    try {
        const QImage obraz = WczytajObrazRysunku(Plik);
        QVERIFY2(Rozmiar.isValid(), "uszkodzony plik wczytany");
        QCOMPARE(obraz.size(), Rozmiar);
    } catch (const EBladMervo &e) {
        QVERIFY2(!Rozmiar.isValid(), qPrintable(e.Komunikat));
        QVERIFY2(e.Komunikat.endsWith(QStringLiteral("Plik obrazu jest niekompletny albo uszkodzony.")),
                 qPrintable(e.Komunikat));
    }
}
