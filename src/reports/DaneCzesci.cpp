/*
 * Moves the part's identity between the project's ini document and TDaneCzesci, and sets the
 * designator of one dimension. Both writers go through Ustaw, which compares with what the
 * document holds before touching it. They change only the document they are given; asking for it
 * to be saved is left to the caller.
 */
#include "reports/DaneCzesci.h"

#include "project/PlikIni.h"
#include "reports/DaneRaportu.h"
#include "reports/StrefyRysunku.h"

namespace {

const QString MAIN = QStringLiteral("MAIN");

QString Jednowierszowy(QString t)
{
    // The pair goes first, so that a Windows line break becomes one space and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// Only a change is written: setting the value a file already has (or
// clearing an absent key) leaves the document untouched.
void Ustaw(TPlikIni &ini, const QString &sekcja, const QString &klucz, const QString &wartosc)
{
    if (wartosc.isEmpty()) {
        if (ini.KluczIstnieje(sekcja, klucz))
            ini.UsunKlucz(sekcja, klucz);
    } else if (!ini.KluczIstnieje(sekcja, klucz) || ini.CzytajTekst(sekcja, klucz) != wartosc) {
        ini.PiszTekst(sekcja, klucz, wartosc);
    }
}

} // namespace

TDaneCzesci CzytajDaneCzesci(const TPlikIni &ini)
{
    TDaneCzesci d;
    d.NrCzesci = ini.CzytajTekst(MAIN, KLUCZ_NR_CZESCI).trimmed();
    d.NrRysunku = ini.CzytajTekst(MAIN, KLUCZ_NR_RYSUNKU).trimmed();
    d.Rewizja = ini.CzytajTekst(MAIN, KLUCZ_REWIZJI).trimmed();
    d.Strefy = ini.CzytajTekst(MAIN, KLUCZ_STREF).trimmed();
    return d;
}

bool UstawDaneCzesci(TPlikIni &ini, const TDaneCzesci &d, QString *Blad)
{
    // The grid is parsed before the first write, so a refused one leaves the other three values
    // unchanged too.
    const QString strefy = Jednowierszowy(d.Strefy);
    TSiatkaStref s;
    if (!strefy.isEmpty()) {
        s = CzytajSiatke(strefy);
        if (s.Pusta()) {
            if (Blad)
                *Blad = QStringLiteral("Siatkę stref podaj jako kolumny x wiersze, np. 8x6 (najwyżej 50x50).");
            return false;
        }
    }
    Ustaw(ini, MAIN, KLUCZ_NR_CZESCI, Jednowierszowy(d.NrCzesci));
    Ustaw(ini, MAIN, KLUCZ_NR_RYSUNKU, Jednowierszowy(d.NrRysunku));
    Ustaw(ini, MAIN, KLUCZ_REWIZJI, Jednowierszowy(d.Rewizja));
    Ustaw(ini, MAIN, KLUCZ_STREF, TekstSiatki(s));
    return true;
}

void UstawOznaczenieCechy(TPlikIni &ini, int nr, const QString &oznaczenie)
{
    // The section is the dimension's number. " k" is stored as "K", while "X" comes back empty
    // from OznaczenieCechy and so removes the key.
    Ustaw(ini, QString::number(nr), KLUCZ_CECHY, OznaczenieCechy(oznaczenie));
}
