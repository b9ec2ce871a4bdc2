#pragma once
// The test classes of the statistics; main.cpp runs them all.
#include <QObject>

class TestStatystyka : public QObject {
    Q_OBJECT
private slots:
    void liczby_data();
    void liczby();
    void indeksy_data();
    void indeksy();
    void reguly_data();
    void reguly();
    void wymiaryZWynikow();
    void niepoprawneWartosci();
    void alarm_data();
    void alarm();
    void tekstAlarmu();
    void najnowszePliki();
};

class TestOknoStatystyki : public QObject {
    Q_OBJECT
private slots:
    void kolorCpk_data();
    void kolorCpk();
    void okno();
    void zArchiwum();
    void drukIPng();
    void bezWynikow();
    void menu();
};

// The trend warning at the machine, driven through the real main window.
QObject *NowyTestAlarmu();
