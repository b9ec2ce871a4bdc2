#include "DrzewoStron.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <vector>

namespace {
// Far beyond any drawing: a tree this large is a crafted one that branches
// back into itself many times over.
constexpr qint64 NAJWIECEJ_WEZLOW = 1000000;
// Nesting of arrays and dictionaries read; deeper is no page tree.
constexpr int NAJGLEBSZE_ZAGNIEZDZENIE = 256;

bool Bialy(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

bool Ogranicznik(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/'
           || c == '%';
}

bool Cyfra(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype PominBiale(const QByteArray &d, qsizetype i)
{
    while (i < d.size()) {
        if (Bialy(d[i]))
            ++i;
        else if (d[i] == '%')
            while (i < d.size() && d[i] != '\r' && d[i] != '\n')
                ++i;
        else
            break;
    }
    return i;
}

// Where the value starting at i ends; i when there is none there.
qsizetype KoniecWartosci(const QByteArray &d, qsizetype i, int glebokosc = 0)
{
    if (i >= d.size())
        return i;
    const char c = d[i];
    if (c == '(') {
        int poziom = 0;
        for (; i < d.size(); ++i) {
            if (d[i] == '\\')
                ++i;
            else if (d[i] == '(')
                ++poziom;
            else if (d[i] == ')' && --poziom == 0)
                return i + 1;
        }
        return d.size();
    }
    const bool slownik = c == '<' && i + 1 < d.size() && d[i + 1] == '<';
    if (slownik || c == '[') {
        if (glebokosc >= NAJGLEBSZE_ZAGNIEZDZENIE)
            return d.size();
        i += slownik ? 2 : 1;
        for (;;) {
            i = PominBiale(d, i);
            if (i >= d.size())
                return d.size();
            if (slownik && d[i] == '>' && i + 1 < d.size() && d[i + 1] == '>')
                return i + 2;
            if (!slownik && d[i] == ']')
                return i + 1;
            const qsizetype j = KoniecWartosci(d, i, glebokosc + 1);
            i = j > i ? j : i + 1;
        }
    }
    if (c == '<') {
        const qsizetype j = d.indexOf('>', i);
        return j < 0 ? d.size() : j + 1;
    }
    if (c == '/')
        ++i;
    else if (Ogranicznik(c))
        return i;
    while (i < d.size() && !Bialy(d[i]) && !Ogranicznik(d[i]))
        ++i;
    return i;
}

bool LiczbaCalkowita(const QByteArray &d, qsizetype od, qsizetype doIndeksu)
{
    if (od >= doIndeksu)
        return false;
    for (qsizetype i = od; i < doIndeksu; ++i)
        if (!Cyfra(d[i]))
            return false;
    return true;
}

// At i an "N G R" reference: its end, and N.
bool Odwolanie(const QByteArray &d, qsizetype i, qsizetype *koniec, int *nr)
{
    const qsizetype k1 = KoniecWartosci(d, i);
    if (!LiczbaCalkowita(d, i, k1))
        return false;
    const qsizetype p2 = PominBiale(d, k1);
    const qsizetype k2 = KoniecWartosci(d, p2);
    if (p2 == k1 || !LiczbaCalkowita(d, p2, k2))
        return false;
    const qsizetype p3 = PominBiale(d, k2);
    if (p3 == k2 || p3 >= d.size() || d[p3] != 'R' || (p3 + 1 < d.size() && !Bialy(d[p3 + 1]) && !Ogranicznik(d[p3 + 1])))
        return false;
    bool ok = false;
    *nr = d.mid(i, k1 - i).toInt(&ok);
    *koniec = p3 + 1;
    return ok;
}

// The value of a key of the dictionary `s` itself (not of one inside it).
QByteArray Wartosc(const QByteArray &s, const QByteArray &klucz)
{
    if (!s.startsWith("<<"))
        return QByteArray();
    qsizetype i = 2;
    for (;;) {
        i = PominBiale(s, i);
        if (i >= s.size() || s[i] != '/')
            return QByteArray();
        const qsizetype koniecNazwy = KoniecWartosci(s, i);
        const QByteArray nazwa = s.mid(i, koniecNazwy - i);
        const qsizetype w = PominBiale(s, koniecNazwy);
        qsizetype koniec = 0;
        int nr = 0;
        if (!Odwolanie(s, w, &koniec, &nr))
            koniec = KoniecWartosci(s, w);
        if (nazwa == klucz)
            return s.mid(w, koniec - w);
        if (koniec <= w)
            return QByteArray();
        i = koniec;
    }
}

// N of a value that is an "N G R" reference; -1 otherwise.
int NumerOdwolania(const QByteArray &w)
{
    qsizetype koniec = 0;
    int nr = -1;
    return Odwolanie(w, 0, &koniec, &nr) ? nr : -1;
}

// The references an array holds.
QList<int> OdwolaniaTablicy(const QByteArray &t)
{
    QList<int> wynik;
    if (!t.startsWith('['))
        return wynik;
    qsizetype i = 1;
    for (;;) {
        i = PominBiale(t, i);
        if (i >= t.size() || t[i] == ']')
            return wynik;
        qsizetype koniec = 0;
        int nr = 0;
        if (Odwolanie(t, i, &koniec, &nr)) {
            wynik.append(nr);
            i = koniec;
            continue;
        }
        const qsizetype j = KoniecWartosci(t, i);
        i = j > i ? j : i + 1;
    }
}

struct TObiekty {
    QHash<int, QByteArray> Wartosci; // the last definition in the file wins
    QByteArray Stopka;               // the dictionary of the last trailer
};

// Every "N G obj" written out in the file, with the value it holds; the
// data of streams is skipped (it may hold anything).
TObiekty CzytajObiekty(const QByteArray &d)
{
    TObiekty o;
    qsizetype i = 0;
    while ((i = d.indexOf("obj", i)) >= 0) {
        const qsizetype poSlowie = i + 3;
        const qsizetype slowo = i;
        i = poSlowie;
        if (poSlowie < d.size() && !Bialy(d[poSlowie]) && !Ogranicznik(d[poSlowie]))
            continue;
        qsizetype j = slowo;
        if (j == 0 || !Bialy(d[j - 1]))
            continue; // "endobj", or no number before it
        while (j > 0 && Bialy(d[j - 1]))
            --j;
        const qsizetype koniecGeneracji = j;
        while (j > 0 && Cyfra(d[j - 1]))
            --j;
        if (j == koniecGeneracji || j == 0 || !Bialy(d[j - 1]))
            continue;
        while (j > 0 && Bialy(d[j - 1]))
            --j;
        const qsizetype koniecNumeru = j;
        while (j > 0 && Cyfra(d[j - 1]))
            --j;
        if (j == koniecNumeru || (j > 0 && !Bialy(d[j - 1]) && !Ogranicznik(d[j - 1])))
            continue;
        bool ok = false;
        const int nr = d.mid(j, koniecNumeru - j).toInt(&ok);
        if (!ok)
            continue;
        const qsizetype w = PominBiale(d, poSlowie);
        const qsizetype koniec = KoniecWartosci(d, w);
        o.Wartosci.insert(nr, d.mid(w, koniec - w));
        i = qMax(koniec, poSlowie);
        const qsizetype s = PominBiale(d, koniec);
        if (d.mid(s, 6) == "stream") {
            const qsizetype k = d.indexOf("endstream", s + 6);
            i = k < 0 ? d.size() : k + 9;
        }
    }
    const qsizetype t = d.lastIndexOf("trailer");
    if (t >= 0) {
        const qsizetype w = PominBiale(d, t + 7);
        o.Stopka = d.mid(w, KoniecWartosci(d, w) - w);
    }
    return o;
}

// The catalog: the trailer's /Root, else the object that says it is one.
QByteArray Katalog(const TObiekty &o)
{
    const int nr = NumerOdwolania(Wartosc(o.Stopka, "/Root"));
    if (nr >= 0 && o.Wartosci.contains(nr))
        return o.Wartosci.value(nr);
    for (auto it = o.Wartosci.cbegin(); it != o.Wartosci.cend(); ++it)
        if (Wartosc(it.value(), "/Type") == "/Catalog")
            return it.value();
    return QByteArray();
}
} // namespace

bool DrzewoStronZapetlone(const QByteArray &Dane)
{
    const TObiekty o = CzytajObiekty(Dane);
    const int korzen = NumerOdwolania(Wartosc(Katalog(o), "/Pages"));
    if (korzen < 0)
        return false;

    QHash<int, QList<int>> dzieci;
    auto Dzieci = [&](int nr) -> QList<int> {
        auto it = dzieci.constFind(nr);
        if (it != dzieci.cend())
            return it.value();
        QByteArray kids = Wartosc(o.Wartosci.value(nr), "/Kids");
        const int tablica = NumerOdwolania(kids);
        if (tablica >= 0)
            kids = o.Wartosci.value(tablica);
        const QList<int> lista = OdwolaniaTablicy(kids);
        dzieci.insert(nr, lista);
        return lista;
    };

    // Down the tree, one path at a time: a node met again on its own path
    // is a loop.
    struct TKrok {
        int Nr;
        QList<int> Dzieci;
        qsizetype Nastepne = 0;
    };
    std::vector<TKrok> sciezka;
    QSet<int> naSciezce;
    qint64 odwiedzone = 0;
    auto Wejdz = [&](int nr) {
        if (naSciezce.contains(nr) || ++odwiedzone > NAJWIECEJ_WEZLOW)
            return false;
        naSciezce.insert(nr);
        sciezka.push_back({nr, Dzieci(nr)});
        return true;
    };
    if (!Wejdz(korzen))
        return true;
    while (!sciezka.empty()) {
        TKrok &krok = sciezka.back();
        if (krok.Nastepne < krok.Dzieci.size()) {
            const int nr = krok.Dzieci[krok.Nastepne++];
            if (!Wejdz(nr))
                return true;
        } else {
            naSciezce.remove(krok.Nr);
            sciezka.pop_back();
        }
    }
    return false;
}
