#pragma once
// The test classes of the visual kit; main.cpp runs them all.
#include <QColor>
#include <QImage>
#include <QObject>

// Channels of a and b differ by at most `tol`.
inline bool Blisko(const QColor &a, const QColor &b, int tol = 0)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol
        && qAbs(a.blue() - b.blue()) <= tol;
}

inline QImage NowyObraz(int w, int h, const QColor &tlo)
{
    QImage obraz(w, h, QImage::Format_RGB32);
    obraz.fill(tlo);
    return obraz;
}

class TestWyglad : public QObject {
    Q_OBJECT
private slots:
    void mieszajKolory_data();
    void mieszajKolory();
    void cienKarty();
    void plakietka_data();
    void plakietka();
    void pasekOK_data();
    void pasekOK();
    void pasekNOK_data();
    void pasekNOK();
    void torIKreskaPaska();
    void sekcja();
    void nazwaProgramu();
    void stanPioraIPedzla();
};

class TestPrzycisk : public QObject {
    Q_OBJECT
private slots:
    void wyglad_data();
    void wyglad();
    void pierscienFokusu_data();
    void pierscienFokusu();
    void klikMysza();
    void zjazdZPrzyciskuBezKliku();
    void klawisze_data();
    void klawisze();
    void klikNieZabieraFokusu();
    void wcisnietyBezZmianyNieMaluje();
};

class TestPrzelacznik : public QObject {
    Q_OBJECT
private slots:
    void domyslne();
    void segmentKlik();
    void zKoduBezOnChange();
    void spacja_data();
    void spacja();
    void klikWTorzeBierzeFokus();
    void wylaczonyWlWyl();
    void wygladSegmentu();
    void galkaToru_data();
    void galkaToru();
};

class TestPasekStanu : public QObject {
    Q_OBJECT
private slots:
    void pierwszenstwo_data();
    void pierwszenstwo();
    void kolory_data();
    void kolory();
    void segmentNieZaslaniaTekstu();
};

class TestPodzialka : public QObject {
    Q_OBJECT
private slots:
    void podzialka_data();
    void podzialka();
};
