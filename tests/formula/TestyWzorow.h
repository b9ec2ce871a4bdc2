#pragma once
// The test classes of the formula engine; main.cpp runs them all.
#include <QObject>

class TestParserWzoru : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wartosci_data();
    void wartosci();
    void bledy_data();
    void bledy();
    void polaParsera();
    void domyslnaTablica();
    void sprawdzWzor_data();
    void sprawdzWzor();
    void komunikatWPanelu_data();
    void komunikatWPanelu();
    void glebokosc_data();
    void glebokosc();
};

class TestFiltrLiczby : public QObject {
    Q_OBJECT
private slots:
    void filtr_data();
    void filtr();
    void pozaPolem_data();
    void pozaPolem();
};

class TestOdwolaniaWzoru : public QObject {
    Q_OBJECT
private slots:
    void odwolania_data();
    void odwolania();
    void przenumeruj_data();
    void przenumeruj();
    void przenumerujWzoryWProjekcie();
    void przenumerujWzoryBezZmian();
};

class TestOdpornoscWzoru : public QObject {
    Q_OBJECT
private slots:
    void losoweBajty();
    void losoweNadAlfabetem();
    void dlugieWzory_data();
    void dlugieWzory();
};
