/*
 * Qt Test runs the private slots of these two classes in the order they are declared. A slot
 * ending in _data fills the table for the slot of the same name, which then runs once per row, and
 * cleanup runs after each test run.
 */
#pragma once
// The export writers (parsed back by a reader of the test's own) and the
// archive window's export.
#include <QObject>

class TestEksport : public QObject {
    Q_OBJECT
private slots:
    void cp1250_data();
    void cp1250();
    void liczbyJakWPlikachWynikow_data();
    void liczbyJakWPlikachWynikow();
    void dfqCzytanyZPowrotem_data();
    void dfqCzytanyZPowrotem();
    void dfqBajty();
    void tabelaBajty_data();
    void tabelaBajty();
    void zmienioneGranice_data();
    void zmienioneGranice();
    void opisEksportu();
    void zapisNieudany();
    void niepoprawneWartosci_data();
    void niepoprawneWartosci();
};

class TestOknoEksportu : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void eksportZListy_data();
    void eksportZListy();
    void kodowaniePamietane();
    void anulowanie_data();
    void anulowanie();
    void pustaLista();
    void archiwumWTrakcie_data();
    void archiwumWTrakcie();
};
