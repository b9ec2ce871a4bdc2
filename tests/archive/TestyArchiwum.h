#pragma once
// The test classes of the archive; main.cpp runs them all. Result files are
// made here the way the measuring side writes them, or the way a
// spreadsheet saves them back.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// One result file: header, empty line, column heading, rows.
inline QByteArray TekstWyniku(const QString &Detal, const QString &Nazwa, const QString &Data, const QString &Wynik,
                              const QStringList &Wiersze, bool Bom = true, const QString &Koniec = "\r\n")
{
    QString t = "Detal;" + Detal + Koniec + "Nazwa;" + Nazwa + Koniec + "Rysunek;" + Detal + ".pdf" + Koniec
        + "Data;" + Data + Koniec + "Wynik;" + Wynik + Koniec + Koniec
        + "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją" + Koniec;
    for (const QString &w : Wiersze)
        t += w + Koniec;
    return (Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + t.toUtf8();
}

// "Wałek_2024-03-05_14-07-09.csv" for that time.
inline QString NazwaWyniku(const QString &Detal, const QDateTime &Czas)
{
    return Detal + "_" + Czas.toString("yyyy-MM-dd_HH-mm-ss") + ".csv";
}

// `n` judged rows "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;opis n;0,00", every
// `coNok`-th one out of tolerance.
inline QStringList WierszeWyniku(int n, int coNok = 0)
{
    QStringList w;
    for (int i = 1; i <= n; ++i) {
        const bool nok = coNok > 0 && i % coNok == 0;
        w << QStringLiteral("%1;pomiar;%2,00;0,10;0,10;%3;%4;%5;Ø%1 otwór;%6")
                 .arg(i)
                 .arg(10 + i)
                 .arg(nok ? QStringLiteral("%1,25").arg(10 + i) : QStringLiteral("%1,05").arg(10 + i))
                 .arg(nok ? "0,25" : "0,05")
                 .arg(nok ? "NOK" : "OK")
                 .arg(nok ? "0,15" : "0,00");
    }
    return w;
}

class TestCzytnik : public QObject {
    Q_OBJECT
private slots:
    void czasZNazwy_data();
    void czasZNazwy();
    void liniePliku_data();
    void liniePliku();
    void wartoscNaglowka();
    void liczba_data();
    void liczba();
    void pozaZPol_data();
    void pozaZPol();
    void pozycjaWPolu_data();
    void pozycjaWPolu();
    void kluczeFolderu();
    void plikiObcychProgramow();
    void progOkresu();
    void filtrowanie();
    void czytnikNieZapisuje();
    void wynikiCzesci();
    void wynikiCzesciFiltr();
    void urwanePliki_data();
    void urwanePliki();
    void urwanyMiedzyCalymi();
    void wartosciPozaZakresem_data();
    void wartosciPozaZakresem();
    void ogromnyNaglowek();
};

class TestProtokol : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void marginesyIKolumny();
    void liczenieStron();
    void tylkoZadanaStrona();
    void wskaznikOdchylki_data();
    void wskaznikOdchylki();
    void bezTabeli();
    void skracanieOpisu_data();
    void skracanieOpisu();
    void ogromneTeksty_data();
    void ogromneTeksty();
};

class TestWydruk : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void wydrukDoPdf();
    void tekstProtokolu_data();
    void tekstProtokolu();
    void anulowanyWybor();
    void brakDrukarki();
    void nieczytelnyPlik();
    void podglad();
    void drukZPodgladu();
    void wysokoscPodgladu();
};

class TestOknoArchiwum : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void otwarcieINajnowszy();
    void pustyOkres();
    void tylkoNOK();
    void naglowekISiatka();
    void akcjeBezZaznaczenia();
    void otwieranieFolderuIPliku();
    void escZamyka();
    void obcePlikiWOknie();
    void losoweTresci();
    void plakietkaWKolumnie_data();
    void plakietkaWKolumnie();
    void tekstyNieObciete();
};

class TestMenuArchiwum : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bezProjektu();
    void zProjektem();
};
