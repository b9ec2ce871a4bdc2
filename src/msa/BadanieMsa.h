#pragma once
// A gauge study being run or stored: its plan, the readings taken so far,
// the order they are asked in and its file in the part's folder MSA/.
//
// The file: UTF-8 with a byte-order mark, ";", CR LF, decimal comma.
//   Badanie;typ1 | grr
//   Detal;…  Wymiar;D3  Nominał;…  Tol-;…  Tol+;…  Wzorzec;… (type 1)
//   Przyrząd;…  Data;RRRR-MM-DD GG:MM:SS
//   Operatorzy;A;B;C  Części;10  Próby;3   (the plan, so a study can be resumed)
//   (empty line)
//   Operator;Część;Próba;Pomiar
//   A;7;2;12,013                          (one row per reading)
// Readers take a decimal point too.
#include "msa/ObliczeniaMsa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

enum class TRodzajBadania { Typ1, Grr };

// Default number of readings of a type 1 study.
constexpr int POMIARY_TYP1 = 50;

// One cell of the plan; indices from 0.
struct TKrokBadania {
    int Operator = 0, Czesc = 0, Proba = 0;
    bool operator==(const TKrokBadania &k) const
    {
        return Operator == k.Operator && Czesc == k.Czesc && Proba == k.Proba;
    }
};

class TBadanieMsa {
public:
    TRodzajBadania Rodzaj = TRodzajBadania::Grr;
    QString Detal;
    int Wymiar = 0; // the dimension's number (D3 → 3); 0: none ("Wymiar;")
    double Nominal = 0, TolMinus = 0, TolPlus = 0;
    double Wzorzec = 0; // type 1: the reference value xm
    QString Przyrzad;
    QDateTime Data;
    // The plan. Type 1: one operator, one part, Proby readings.
    QStringList Operatorzy;
    int Czesci = 10, Proby = 3;

    // A type 1 study: one operator, one reference part, `Pomiary` readings.
    void UstawTyp1(const QString &Operator, int Pomiary = POMIARY_TYP1);
    // The plan a study is started with: type 1 25–50 readings; R&R 2–3
    // operators with distinct names, 5–10 parts, 2–3 trials. Otherwise false
    // and the Polish reason.
    bool PlanPoprawny(QString *blad) const;

    // Tolerance width T.
    double Tolerancja() const { return TolMinus + TolPlus; }

    // Every cell in the order it is asked: trial by trial; within a trial
    // operator by operator, each taking the parts in an order of its own
    // drawn at random (AIAG), so that nobody remembers the last value. The
    // draw depends on the study's date, part and dimension only, so a
    // resumed study goes on in the same order.
    QVector<TKrokBadania> Kolejnosc() const;
    // The first cell of Kolejnosc() without a reading; false when complete.
    bool NastepnyKrok(TKrokBadania &k) const;
    bool Kompletne() const;
    int Wykonane() const { return FOdczyty.size(); }
    int Wszystkie() const { return Operatorzy.size() * Czesci * Proby; }
    // "Operator B · część 7 · próba 2"; type 1: "pomiar 7 z 50".
    QString OpisKroku(const TKrokBadania &k) const;

    // Stores the cell's reading; a cell already taken is redone (replaced).
    // False for a cell outside the plan or a value that is not finite or
    // beyond ±1 000 000 mm.
    bool Zapisz(const TKrokBadania &k, double Wartosc);
    bool MaOdczyt(const TKrokBadania &k, double *Wartosc = nullptr) const;
    // Drops the cell's reading, so it is asked again.
    bool Usun(const TKrokBadania &k);
    const QVector<TOdczytMsa> &Odczyty() const { return FOdczyty; }

    TWynikTyp1 WynikTyp1() const;
    TWynikGrr WynikGrr() const;

    // The file's bytes, and the reverse. On failure `blad` says in Polish
    // what is wrong with the file and where.
    QByteArray Tekst() const;
    static bool Czytaj(const QByteArray &Dane, TBadanieMsa &b, QString *blad);
    // "D3_grr_2027-01-03_13-05-00.csv"
    QString NazwaPliku() const;
    // Written crash-safely as `plik`.
    bool ZapiszPlik(const QString &plik, QString *blad = nullptr) const;
    static bool CzytajPlik(const QString &plik, TBadanieMsa &b, QString *blad);

private:
    QVector<TOdczytMsa> FOdczyty;
    int Indeks(const TKrokBadania &k) const;
    bool WPlanie(const TKrokBadania &k) const;
};

// The studies' folder of a part: MSA/ in the folder of its project file.
QString FolderBadan(const QString &PlikProjektu);
