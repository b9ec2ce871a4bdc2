/*
 * Declares two QtTest classes and a factory for a third, which stays local to its source file and
 * is handed out as a parentless QObject that the caller owns.
 */
#pragma once
// The test classes of the statistics; main.cpp runs them all.
#include <QObject>

class TestStatystyka : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls a _data slot before its namesake and runs that once per row, so the names must
    // match.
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
    void najnowszePlikiWJednejSekundzie();
    void alarmKart_data();
    void alarmKart();
    void korektaPrzerywaReguly();
    void ustawieniaKart();
    void alarmPoZapisieTenSamPlik();
};

class TestOknoStatystyki : public QObject {
    Q_OBJECT
private slots:
    // Rows straddle the rounding to two places: 1.329 counts as 1.33 and gets W_OK, 1.324 as 1.32
    // and gets W_BURSZTYN.
    void kolorCpk_data();
    void kolorCpk();
    void podzialka_data();
    void podzialka();
    void punktNOKNaCzerwono();
    void okresDomyslnyIWszystkie();
    void listaWymiarow();
    void naruszeniaWybranegoWymiaru();
    void klikWykresuPokazujePunkt();
    void wymiarZostajePoZmianieOkresu();
    void zArchiwum();
    void zArchiwumBezFiltraNOK();
    void graniceIKorekta();
    void drukIPng();
    void bezWynikow();
    void menu();
};

// The trend warning at the machine, driven through the real main window.
QObject *NowyTestAlarmu();
