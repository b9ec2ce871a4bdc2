#include "project/Parametry.h"

#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "tolerances/TolerancjeWymiaru.h"

TParametryWymiaru WczytajParametry(const TDokument &d, const TPlikIni &ini)
{
    const int nr = d.pozycja_pomiaru;
    const QString s = QString::number(nr);
    TParametryWymiaru p;
    p.Etykieta = QStringLiteral("D") + s;
    p.Wzor = ini.CzytajTekst(s, QStringLiteral("CALC"));
    p.Opis = ini.CzytajTekst(s, QStringLiteral("OPIS"));
    p.Obliczany = nr > 0 && JestObliczany(ini, nr);
    p.PrzelacznikDostepny = nr > 0;
    const QString wzorzec = QStringLiteral("##0.00");
    p.Nominal = FormatFloat(wzorzec, CzytajFloat(ini, s, QStringLiteral("NOMINAL"), 0));
    // Fit codes give micrometres: the boxes must not round them away, as
    // leaving a box writes its text back.
    p.TolPlus = TekstPolaTolerancji(CzytajFloat(ini, s, QStringLiteral("TOL_PLUS"), 0));
    p.TolMinus = TekstPolaTolerancji(CzytajFloat(ini, s, QStringLiteral("TOL_MINUS"), 0));
    return p;
}

bool ZapiszParametr(const TDokument &d, const QString &klucz, const QString &wartosc,
                    const std::function<void()> &krokCofania,
                    const std::function<void()> &odswiezWiersz)
{
    if (!d.edycja || d.FCofanieWymiaru || d.pozycja_pomiaru <= 0 || d.nazwa_rysunku.isEmpty()
        || d.FPlikIni.isEmpty())
        return false;
    TEdycjaProjektu ini(d.FPlikIni);
    const QString s = QString::number(d.pozycja_pomiaru);
    const QString stara = ini.CzytajTekst(s, klucz);
    if (InnaWartosc(klucz, stara, wartosc) && krokCofania)
        krokCofania();
    ini.PiszTekst(s, klucz, wartosc);
    if (odswiezWiersz)
        odswiezWiersz();
    ModelProjektu().Zapisz(ini);
    return true;
}
