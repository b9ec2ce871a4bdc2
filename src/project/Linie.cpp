#include "project/Linie.h"

#include "project/Liczby.h"
#include "project/PlikIni.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
const QString SEKCJA = QStringLiteral("LINIE");

double Wspolrzedna(const QStringList &pola, int i)
{
    const double v = i < pola.size() ? TekstIniNaLiczbe(pola[i], 0) : 0;
    return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
}
} // namespace

QList<TLinia> WczytajLinie(const TPlikIni &ini)
{
    QList<TLinia> linie;
    const int liczba = ini.CzytajCalkowita(SEKCJA, QStringLiteral("Liczba"), 0);
    // Keys 1..Liczba in order; the count comes from the file, so walk the
    // keys that exist rather than up to any number it may claim.
    QList<int> numery;
    for (const QString &k : ini.Klucze(SEKCJA)) {
        bool ok = false;
        const int n = k.toInt(&ok);
        if (ok && n >= 1 && n <= liczba && k == QString::number(n))
            numery.append(n);
    }
    std::sort(numery.begin(), numery.end());
    numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
    for (int i : numery) {
        const QString wpis = ini.CzytajTekst(SEKCJA, QString::number(i)).trimmed();
        if (wpis.isEmpty())
            continue;
        const QStringList pola = wpis.split(QLatin1Char(';'));
        TLinia l;
        l.X1 = Wspolrzedna(pola, 0);
        l.Y1 = Wspolrzedna(pola, 1);
        l.X2 = Wspolrzedna(pola, 2);
        l.Y2 = Wspolrzedna(pola, 3);
        bool ok = false;
        const int s = pola.size() > 4 ? pola[4].trimmed().toInt(&ok) : 0;
        l.Strzalki = ok ? std::clamp(s, 0, 2) : 0;
        linie.append(l);
    }
    return linie;
}

void ZapiszLinie(TPlikIni &ini, const QList<TLinia> &linie)
{
    // A damaged file may hold the section more than once: all of it goes,
    // so the lines written are the lines read.
    ini.UsunKazdaSekcje(SEKCJA);
    if (linie.isEmpty())
        return;
    ini.PiszCalkowita(SEKCJA, QStringLiteral("Liczba"), int(linie.size()));
    for (int i = 0; i < linie.size(); ++i) {
        const TLinia &l = linie[i];
        ini.PiszTekst(SEKCJA, QString::number(i + 1),
                      QStringList{LiczbaDoIni(l.X1), LiczbaDoIni(l.Y1), LiczbaDoIni(l.X2),
                                  LiczbaDoIni(l.Y2), QString::number(l.Strzalki)}
                          .join(QLatin1Char(';')));
    }
}
