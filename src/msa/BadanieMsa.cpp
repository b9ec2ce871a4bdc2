/*
 * Holds one gauge study: its plan of operators, parts and trials, the readings taken, and the text
 * file they are kept in. Kolejnosc works out the order of steps from the plan, Data, Detal and
 * Wymiar; NastepnyKrok offers the first step without a reading and Zapisz fills it. Those fields
 * must therefore stay unchanged once measuring has begun, or the remaining steps come in another
 * order. WynikTyp1 and WynikGrr hand the readings to the calculations. Tekst and Czytaj are a
 * pair: indexes count from 0 in memory and from 1 in the file.
 */
#include "msa/BadanieMsa.h"

#include "archive/WynikiCzesci.h"
#include "project/Liczby.h"
#include "project/ZapisBezpieczny.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <random>

namespace {
// Used for the file and for the seed of the order alike: a change here would reorder studies
// already begun.
const QString FORMAT_DATY = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Czytaj compares this line as a whole, so files written with another wording would be refused.
const QString NAGLOWEK_WIERSZY = QStringLiteral("Operator;Część;Próba;Pomiar");

// The result files' bound: beyond it a number is damage or caliper garbage.
bool WZakresie(double x) { return std::isfinite(x) && std::fabs(x) <= NAJWIEKSZA_WARTOSC; }

// Two to six decimals with a decimal comma; finer digits are rounded away in the file.
QString Liczba(double x) { return FormatFloat(QStringLiteral("0.00####"), x, QLatin1Char(',')); }

// A field of the file must not split its line.
QString Pole(QString t) { return t.replace(QLatin1Char(';'), QLatin1Char(',')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }

// FNV-1a: the same seed on every machine and run (qHash is seeded per process).
quint32 Ziarno(const QString &t)
{
    // Each UTF-16 unit is mixed in whole, and the unsigned product is meant to wrap at 32 bits.
    quint32 h = 2166136261u;
    for (QChar c : t) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

bool Wstaw(QSet<QString> &zbior, const QString &klucz)
{
    // The growth of the set tells whether the key was new, with no separate lookup before the
    // insert.
    const qsizetype przed = zbior.size();
    zbior.insert(klucz);
    return zbior.size() > przed;
}

QString Uszkodzony(int wiersz, const QString &co)
{
    return QStringLiteral("Plik badania jest uszkodzony (wiersz %1): %2").arg(wiersz).arg(co);
}

// An operator's name as the file may hold it: no blanks around, no control
// characters (the writer could not give them back).
bool NazwaOperatora(const QString &t)
{
    if (t.isEmpty() || t.trimmed() != t)
        return false;
    for (QChar c : t)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

// Parts, trials, a dimension's number: far beyond any study is damage.
bool Calkowita(const QString &t, int &n, int od = 1)
{
    bool ok = false;
    // n is overwritten even when the text is refused; toInt gives 0 for what is no number.
    n = t.trimmed().toInt(&ok);
    return ok && n >= od && n <= 1000;
}
} // namespace

void TBadanieMsa::UstawTyp1(const QString &Operator, int Pomiary)
{
    // Nothing is checked here; PlanPoprawny judges the number of measurements.
    Rodzaj = TRodzajBadania::Typ1;
    Operatorzy = QStringList{Operator};
    Czesci = 1;
    Proby = Pomiary;
}

bool TBadanieMsa::PlanPoprawny(QString *blad) const
{
    QString b;
    if (Rodzaj == TRodzajBadania::Typ1) {
        if (Operatorzy.size() != 1 || Czesci != 1)
            b = QStringLiteral("Badanie typu 1 wykonuje jeden operator na jednej części wzorcowej.");
        else if (Proby < 25 || Proby > 50)
            b = QStringLiteral("Badanie typu 1 wymaga od 25 do 50 pomiarów, zwykle 50 (jest %1).").arg(Proby);
    } else if (!PlanGrrWZakresie(Operatorzy.size(), 10, Proby, &b)) {
        // operators or trials: the reason is in b
    } else if (Czesci < 5 || Czesci > 10) {
        // Fewer parts can be computed, but tell too little of the process.
        b = QStringLiteral("Badanie R&R wymaga od 5 do 10 części, zwykle 10 (jest %1).").arg(Czesci);
    } else {
        // The loop does not stop at the first bad name, so the message shows the last one. A
        // semicolon is refused because it separates the names in the file.
        for (const QString &o : Operatorzy)
            if (!NazwaOperatora(o) || Operatorzy.count(o) > 1 || o.contains(QLatin1Char(';')))
                b = QStringLiteral("Operatorzy muszą mieć różne, niepuste nazwy bez średnika (jest „%1”).").arg(o);
    }
    if (blad)
        *blad = b;
    return b.isEmpty();
}

QVector<TKrokBadania> TBadanieMsa::Kolejnosc() const
{
    QVector<TKrokBadania> w;
    w.reserve(Wszystkie());
    // The standard fixes the numbers mt19937 gives for a seed, so the same study gets the same
    // order after a restart or on another machine. Data goes in as text to the second, just as the
    // file keeps it.
    std::mt19937 los(Ziarno(Data.toString(FORMAT_DATY) + QLatin1Char(';') + Detal + QLatin1Char(';')
                            + QString::number(Wymiar)));
    // Within a trial an operator measures all the parts before the next operator starts. With 2
    // operators, 5 parts and 3 trials there are 30 steps, and the sixth is the second operator's
    // first part in the first trial.
    for (int t = 0; t < Proby; ++t)
        for (int o = 0; o < Operatorzy.size(); ++o) {
            QVector<int> czesci(Czesci);
            for (int i = 0; i < Czesci; ++i)
                czesci[i] = i;
            // Fisher–Yates by the generator's own numbers: std::shuffle may
            // differ between libraries, the stored order must not.
            for (int i = Czesci - 1; i > 0; --i)
                std::swap(czesci[i], czesci[int(los() % quint32(i + 1))]);
            for (int i : czesci)
                w.append({o, i, t});
        }
    return w;
}

bool TBadanieMsa::NastepnyKrok(TKrokBadania &k) const
{
    // Looks for the first gap, not for the step after the latest reading, so a reading that was
    // removed is asked for again before the later steps.
    for (const TKrokBadania &c : Kolejnosc())
        if (Indeks(c) < 0) {
            k = c;
            return true;
        }
    return false;
}

bool TBadanieMsa::Kompletne() const
{
    TKrokBadania k;
    // A plan with no steps counts as complete too.
    return !NastepnyKrok(k);
}

QString TBadanieMsa::OpisKroku(const TKrokBadania &k) const
{
    if (Rodzaj == TRodzajBadania::Typ1)
        return QStringLiteral("pomiar %1 z %2").arg(k.Proba + 1).arg(Proby);
    // An operator index outside the list gives an empty name instead of reading past its end.
    return QStringLiteral("Operator %1 · część %2 · próba %3")
        .arg(k.Operator >= 0 && k.Operator < Operatorzy.size() ? Operatorzy[k.Operator] : QString())
        .arg(k.Czesc + 1)
        .arg(k.Proba + 1);
}

bool TBadanieMsa::WPlanie(const TKrokBadania &k) const
{
    return k.Operator >= 0 && k.Operator < Operatorzy.size() && k.Czesc >= 0 && k.Czesc < Czesci && k.Proba >= 0
        && k.Proba < Proby;
}

int TBadanieMsa::Indeks(const TKrokBadania &k) const
{
    for (int i = 0; i < FOdczyty.size(); ++i) {
        const TOdczytMsa &o = FOdczyty[i];
        if (o.Operator == k.Operator && o.Czesc == k.Czesc && o.Proba == k.Proba)
            return i;
    }
    return -1;
}

bool TBadanieMsa::Zapisz(const TKrokBadania &k, double Wartosc)
{
    // A refused step or value leaves the study as it was.
    if (!WPlanie(k) || !WZakresie(Wartosc))
        return false;
    const int i = Indeks(k);
    // A repeated reading takes the place of the old one, so a step has one value and the row keeps
    // its position in the file.
    if (i >= 0)
        FOdczyty[i].Wartosc = Wartosc;
    else
        FOdczyty.append({k.Operator, k.Czesc, k.Proba, Wartosc});
    return true;
}

bool TBadanieMsa::MaOdczyt(const TKrokBadania &k, double *Wartosc) const
{
    const int i = Indeks(k);
    // Without a reading *Wartosc is left untouched; the pointer may be null.
    if (i >= 0 && Wartosc)
        *Wartosc = FOdczyty[i].Wartosc;
    return i >= 0;
}

bool TBadanieMsa::Usun(const TKrokBadania &k)
{
    const int i = Indeks(k);
    if (i >= 0)
        FOdczyty.remove(i);
    return i >= 0;
}

TWynikTyp1 TBadanieMsa::WynikTyp1() const
{
    // In the order taken, as the run chart shows them.
    QVector<double> x(Proby, std::nan(""));
    int n = 0;
    for (const TOdczytMsa &o : FOdczyty)
        if (o.Proba >= 0 && o.Proba < Proby)
            x[o.Proba] = o.Wartosc;
    // Closes the gaps in place: a, NaN, b, NaN becomes a, b. Writing is safe during the loop
    // because n does not get ahead of the element being read.
    for (double v : x)
        if (!std::isnan(v))
            x[n++] = v;
    x.resize(n);
    return ObliczTyp1(x, Wzorzec, Tolerancja());
}

TWynikGrr TBadanieMsa::WynikGrr() const
{
    return ObliczGrr(Operatorzy, Czesci, Proby, FOdczyty, Tolerancja());
}

QByteArray TBadanieMsa::Tekst() const
{
    const bool typ1 = Rodzaj == TRodzajBadania::Typ1;
    QStringList l;
    l << QStringLiteral("Badanie;") + (typ1 ? QStringLiteral("typ1") : QStringLiteral("grr"))
      << QStringLiteral("Detal;") + Pole(Detal) << (Wymiar > 0 ? QStringLiteral("Wymiar;D%1").arg(Wymiar) : QStringLiteral("Wymiar;"))
      << QStringLiteral("Nominał;") + Liczba(Nominal) << QStringLiteral("Tol-;") + Liczba(TolMinus)
      << QStringLiteral("Tol+;") + Liczba(TolPlus);
    if (typ1)
        l << QStringLiteral("Wzorzec;") + Liczba(Wzorzec);
    l << QStringLiteral("Przyrząd;") + Pole(Przyrzad) << QStringLiteral("Data;") + Data.toString(FORMAT_DATY);
    QStringList op;
    for (const QString &o : Operatorzy)
        op << Pole(o);
    // The empty string makes the blank line at which Czytaj stops looking for keys, so it must
    // stay between the plan and the table header.
    l << QStringLiteral("Operatorzy;") + op.join(QLatin1Char(';')) << QStringLiteral("Części;%1").arg(Czesci)
      << QStringLiteral("Próby;%1").arg(Proby) << QString() << NAGLOWEK_WIERSZY;
    for (const TOdczytMsa &o : FOdczyty)
        l << QStringLiteral("%1;%2;%3;%4").arg(op.value(o.Operator)).arg(o.Czesc + 1).arg(o.Proba + 1).arg(Liczba(o.Wartosc));
    // The byte order mark lets spreadsheet programs recognise UTF-8 and show the Polish letters;
    // Czytaj takes it off again.
    return "\xEF\xBB\xBF" + (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool TBadanieMsa::Czytaj(const QByteArray &Dane, TBadanieMsa &wynik, QString *blad)
{
    auto zle = [&](const QString &t) {
        if (blad)
            *blad = t;
        return false;
    };
    QByteArray d = Dane;
    if (d.startsWith("\xEF\xBB\xBF"))
        d.remove(0, 3);
    QStringList linie = QString::fromUtf8(d).split(QLatin1Char('\n'));
    // Lines ending in CR LF and in LF alone are both accepted.
    for (QString &s : linie)
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    // Everything is gathered here and copied to wynik at the very end, so a failed read leaves the
    // caller's study unchanged.
    TBadanieMsa b;
    b.Operatorzy.clear();
    bool jestRodzaj = false, jestWzorzec = false, jestPlan = false;
    int czesci = 0, proby = 0;
    int i = 0;
    // The keys may come in any order, and an unknown one is passed over without an error.
    for (; i < linie.size() && !linie[i].isEmpty(); ++i) {
        const QString &s = linie[i];
        // Cut at the first semicolon only: the rest of the line may hold more of them, as the list
        // of operators does.
        const int sr = s.indexOf(QLatin1Char(';'));
        const QString klucz = sr < 0 ? s : s.left(sr);
        const QString wartosc = sr < 0 ? QString() : s.mid(sr + 1);
        auto liczba = [&](double &x) {
            // An empty value is accepted and leaves the field at its default; text that is no
            // number is an error.
            return wartosc.trimmed().isEmpty() || ProbujTekstNaLiczbe(wartosc, x);
        };
        bool ok = true;
        if (klucz == QLatin1String("Badanie")) {
            jestRodzaj = wartosc == QLatin1String("typ1") || wartosc == QLatin1String("grr");
            b.Rodzaj = wartosc == QLatin1String("typ1") ? TRodzajBadania::Typ1 : TRodzajBadania::Grr;
            ok = jestRodzaj;
        } else if (klucz == QLatin1String("Detal")) {
            b.Detal = wartosc;
        } else if (klucz == QLatin1String("Wymiar")) {
            // Empty: a study not tied to a dimension of the project.
            ok = wartosc.isEmpty() || (wartosc.startsWith(QLatin1Char('D')) && Calkowita(wartosc.mid(1), b.Wymiar));
        } else if (klucz == QStringLiteral("Nominał")) {
            ok = liczba(b.Nominal);
        } else if (klucz == QLatin1String("Tol-")) {
            ok = liczba(b.TolMinus);
        } else if (klucz == QLatin1String("Tol+")) {
            ok = liczba(b.TolPlus);
        } else if (klucz == QLatin1String("Wzorzec")) {
            // Unlike the nominal and tolerances, the reference value may not be empty, since a
            // type 1 study is computed against it.
            ok = ProbujTekstNaLiczbe(wartosc, b.Wzorzec) && WZakresie(b.Wzorzec);
            jestWzorzec = ok;
        } else if (klucz == QStringLiteral("Przyrząd")) {
            b.Przyrzad = wartosc;
        } else if (klucz == QLatin1String("Data")) {
            b.Data = QDateTime::fromString(wartosc, FORMAT_DATY);
        } else if (klucz == QLatin1String("Operatorzy")) {
            b.Operatorzy = wartosc.isEmpty() ? QStringList() : wartosc.split(QLatin1Char(';'));
            // From here on the list of names is closed: a row with an operator outside it is
            // refused below.
            jestPlan = true;
            ok = std::all_of(b.Operatorzy.begin(), b.Operatorzy.end(), NazwaOperatora)
                && QSet<QString>(b.Operatorzy.begin(), b.Operatorzy.end()).size() == b.Operatorzy.size();
        } else if (klucz == QStringLiteral("Części")) {
            // 0 is allowed and means that the number is to be taken from the readings.
            ok = Calkowita(wartosc, czesci, 0);
        } else if (klucz == QStringLiteral("Próby")) {
            ok = Calkowita(wartosc, proby, 0);
        }
        if (!ok)
            return zle(Uszkodzony(i + 1, QStringLiteral("zła wartość „%1”.").arg(s)));
        // Tested after every line, so the message names the line that brought the bad number.
        if (!WZakresie(b.Nominal) || !WZakresie(b.TolMinus) || !WZakresie(b.TolPlus))
            return zle(Uszkodzony(i + 1, QStringLiteral("liczba poza zakresem „%1”.").arg(s)));
    }
    if (!jestRodzaj)
        return zle(QStringLiteral("To nie jest plik badania przyrządu: brak wiersza „Badanie;typ1” ani "
                                  "„Badanie;grr”."));
    if (b.Rodzaj == TRodzajBadania::Typ1 && !jestWzorzec)
        return zle(QStringLiteral("Plik badania typu 1 nie podaje wartości wzorca (wiersz „Wzorzec;”)."));
    // Steps over the blank line. If the file ended without one, i is now past the end and the next
    // test reports the missing header.
    ++i;
    if (i >= linie.size() || linie[i] != NAGLOWEK_WIERSZY)
        return zle(Uszkodzony(i + 1, QStringLiteral("brak wiersza „%1”.").arg(NAGLOWEK_WIERSZY)));
    int maxCzesc = 0, maxProba = 0;
    // Cells seen and operators by name: a damaged file of a million rows
    // must not take a million squared steps.
    QSet<QString> komorki;
    QHash<QString, int> numery;
    for (int o = 0; o < b.Operatorzy.size(); ++o)
        numery.insert(b.Operatorzy[o], o);
    for (++i; i < linie.size(); ++i) {
        const QString &s = linie[i];
        if (s.trimmed().isEmpty())
            continue;
        const QStringList p = s.split(QLatin1Char(';'));
        TOdczytMsa o;
        int czesc = 0, proba = 0;
        // Further fields after the fourth are ignored.
        if (p.size() < 4 || !NazwaOperatora(p[0]) || !Calkowita(p[1], czesc) || !Calkowita(p[2], proba)
            || !ProbujTekstNaLiczbe(p[3], o.Wartosc) || !WZakresie(o.Wartosc))
            return zle(Uszkodzony(i + 1, QStringLiteral("„%1” nie jest pomiarem (operator;część;próba;pomiar).").arg(s)));
        o.Operator = numery.value(p[0], -1);
        if (o.Operator < 0) {
            if (jestPlan)
                return zle(Uszkodzony(i + 1, QStringLiteral("operatora „%1” nie ma w wierszu „Operatorzy;”.").arg(p[0])));
            // Without the line of operators they are numbered in the order in which they first
            // appear.
            b.Operatorzy << p[0];
            o.Operator = b.Operatorzy.size() - 1;
            numery.insert(p[0], o.Operator);
        }
        o.Czesc = czesc - 1;
        o.Proba = proba - 1;
        maxCzesc = std::max(maxCzesc, czesc);
        maxProba = std::max(maxProba, proba);
        // A second reading of the same cell is refused because Indeks would find just the first,
        // while both would stay in FOdczyty.
        if (!Wstaw(komorki, QStringLiteral("%1;%2;%3").arg(o.Operator).arg(czesc).arg(proba)))
            return zle(Uszkodzony(i + 1, QStringLiteral("pomiar podwójny: operator %1, część %2, próba %3.")
                                             .arg(p[0])
                                             .arg(czesc)
                                             .arg(proba)));
        b.FOdczyty.append(o);
    }
    // Without the plan's lines the readings give it.
    b.Czesci = czesci > 0 ? czesci : maxCzesc;
    b.Proby = proby > 0 ? proby : maxProba;
    // With 5 parts planned a reading of part 6 is an error. Fewer readings than planned are
    // accepted: that is a study still in progress.
    if (maxCzesc > b.Czesci || maxProba > b.Proby)
        return zle(QStringLiteral("Plik badania jest uszkodzony: pomiar spoza planu (%1 części, %2 prób).")
                       .arg(b.Czesci)
                       .arg(b.Proby));
    wynik = b;
    return true;
}

QString TBadanieMsa::NazwaPliku() const
{
    // Hyphens stand in the time because Windows does not allow colons in file names. Two studies
    // of the same kind and dimension begun in the same second would share a name.
    return QStringLiteral("D%1_%2_%3.csv")
        .arg(Wymiar)
        .arg(Rodzaj == TRodzajBadania::Typ1 ? QStringLiteral("typ1") : QStringLiteral("grr"))
        .arg(Data.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

bool TBadanieMsa::ZapiszPlik(const QString &plik, QString *blad) const
{
    return ZapiszZPonowieniami(plik, Tekst(), blad);
}

bool TBadanieMsa::CzytajPlik(const QString &plik, TBadanieMsa &b, QString *blad)
{
    QFile f(plik);
    if (!QFileInfo(plik).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać pliku badania: %1").arg(plik);
        return false;
    }
    // A study is a few hundred lines; anything far larger is no study file.
    if (f.size() > 16 * 1024 * 1024) {
        if (blad)
            *blad = QStringLiteral("To nie jest plik badania przyrządu (za duży): %1").arg(plik);
        return false;
    }
    return Czytaj(f.readAll(), b, blad);
}

QString FolderBadan(const QString &PlikProjektu)
{
    // Gives the path beside the project file; the folder itself is not created here.
    return QFileInfo(PlikProjektu).absolutePath() + QStringLiteral("/MSA");
}
