/*
 * Narrows a list of archive results by their identification fields and reads those fields from
 * result file headers. The lists hold paths, and a hash from path to fields connects the two
 * halves: IdentyfikacjePlikow builds such a hash from files, while FiltrujIdentyfikacje and
 * PolaDoPokazania look paths up in one and treat a missing path as naming nothing.
 */
#include "archive/FiltrArchiwum.h"

#include "archive/WynikiCzesci.h"

#include <QFile>

void FiltrujIdentyfikacje(TWynikFiltra &W, const QStringList &Klucze, const TIdentyfikacja &Filtr,
                          const QHash<QString, TIdentyfikacja> &Id)
{
    if (PasujeIdentyfikacja(TIdentyfikacja(), Filtr))
        return; // nothing set: everything matches
    TWynikFiltra w;
    const TIdentyfikacja brak;
    for (int i = 0; i < W.Indeksy.size(); ++i) {
        const auto it = Id.constFind(W.Pliki[i]);
        if (!PasujeIdentyfikacja(it == Id.cend() ? brak : *it, Filtr))
            continue;
        // Indeksy and Pliki run in parallel, so both get the entry or neither does; the counts
        // start again from zero in the new list.
        w.Indeksy.append(W.Indeksy[i]);
        w.Pliki.append(W.Pliki[i]);
        ++w.Ile;
        if (WerdyktKlucza(Klucze[W.Indeksy[i]]).startsWith(QLatin1String("NOK")))
            ++w.IleNOK;
    }
    W = std::move(w);
}

QVector<int> PolaDoPokazania(const QStringList &Pliki, const QHash<QString, TIdentyfikacja> &Id)
{
    bool jest[LICZBA_POL_IDENTYFIKACJI] = {};
    if (!Id.isEmpty())
        for (const QString &p : Pliki) {
            const auto it = Id.constFind(p);
            if (it == Id.cend())
                continue;
            for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
                jest[i] = jest[i] || !Przytnij(it->Pola[i]).isEmpty();
        }
    QVector<int> pola;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (jest[i])
            pola.append(i);
    return pola;
}

// Id is emptied first, which lets IdentyfikacjePlikow use one variable for every file without
// fields leaking from the last one. False means either an unreadable file or one naming no field.
bool IdentyfikacjaPliku(const QString &Plik, TIdentyfikacja &Id)
{
    Id = TIdentyfikacja();
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The header is a few lines: its first 64 KiB hold it, and a huge
    // foreign file is not read to its end.
    const QStringList linie = LinieTekstu(f.read(64 * 1024));
    for (const QString &l : linie) {
        if (l.isEmpty() || l.startsWith(QLatin1String("Nr;")))
            break;
        if (l.size() > 20 + NAJDLUZSZY_TEKST)
            continue;
        const int pole = PoleLiniiNaglowka(l);
        // The first value that is not empty wins over later lines of the same field. Cutting at
        // the first semicolon keeps any further ones in the value.
        if (pole >= 0 && Id.Pola[pole].isEmpty())
            Id.Pola[pole] = Przytnij(l.mid(l.indexOf(QLatin1Char(';')) + 1));
    }
    return !Id.Pusta();
}

QHash<QString, TIdentyfikacja> IdentyfikacjePlikow(const QStringList &Pliki)
{
    QHash<QString, TIdentyfikacja> w;
    TIdentyfikacja id;
    for (const QString &p : Pliki)
        if (IdentyfikacjaPliku(p, id))
            w.insert(p, id);
    return w;
}
