#include "cli/PolecenieWymiary.h"

#include "cli/PolecenieDane.h"
#include "cli/PolecenieEksport.h"
#include "project/Liczby.h"
#include "recognition/PropozycjeWymiarow.h"
#include "recognition/RozpoznawanieWymiarow.h"

#include <QTextStream>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane wymiary RYSUNEK [--strona N] [--json]\n"
    "  RYSUNEK    rysunek PDF albo JPG (bez warstwy tekstowej czytany przez OCR)\n"
    "  --strona N  strona rysunku, od 1 (domyślnie 1)\n");

QString Json(double x, const QString &wzorzec = QStringLiteral("0.######"))
{
    return FormatFloat(wzorzec, x, QLatin1Char('.'));
}

QString Polski(double x)
{
    return FormatFloat(QStringLiteral("0.###"), x, QLatin1Char(','));
}

void PiszJson(const TWynikGrupowania &g, QTextStream &o)
{
    o << "{\"general\": "
      << (g.KlasaOgolna.isNull() ? QStringLiteral("null") : TekstJson(QStringLiteral("2768-") + g.KlasaOgolna))
      << ", \"callouts\": [";
    bool pierwszy = true;
    for (const TWymiarNaRysunku &d : g.Wymiary) {
        const TWymiarRozpoznany &w = d.Wymiar;
        o << (pierwszy ? "" : ", ") << "{\"x\": " << Json(d.Srodek.x(), QStringLiteral("0.####"))
          << ", \"y\": " << Json(d.Srodek.y(), QStringLiteral("0.####")) << ", \"text\": " << TekstJson(w.Tekst)
          << ", \"kind\": \"" << NazwaRodzaju(w.Rodzaj) << "\", \"nominal\": " << Json(w.Nominal)
          << ", \"lower\": " << (w.SaGranice ? Json(w.Dolna) : QStringLiteral("null"))
          << ", \"upper\": " << (w.SaGranice ? Json(w.Gorna) : QStringLiteral("null"))
          << ", \"fit\": " << (w.Pasowanie.isEmpty() ? QStringLiteral("null") : TekstJson(w.Pasowanie))
          << ", \"count\": " << w.Krotnosc << ", \"confidence\": " << Json(w.Pewnosc, QStringLiteral("0.0#"))
          << ", \"source\": \"" << (d.ZOcr ? "ocr" : "text") << "\", \"notes\": [";
        for (int i = 0; i < w.Uwagi.size(); ++i)
            o << (i ? ", " : "") << TekstJson(w.Uwagi[i]);
        o << "]}";
        pierwszy = false;
    }
    o << "], \"not_for_caliper\": [";
    pierwszy = true;
    for (const TWymiarNaRysunku &d : g.NieDoSuwmiarki) {
        o << (pierwszy ? "" : ", ") << "{\"x\": " << Json(d.Srodek.x(), QStringLiteral("0.####"))
          << ", \"y\": " << Json(d.Srodek.y(), QStringLiteral("0.####")) << ", \"text\": " << TekstJson(d.Wymiar.Tekst)
          << ", \"reason\": " << TekstJson(d.Wymiar.Powod) << "}";
        pierwszy = false;
    }
    o << "]}\n";
}

void PiszTekst(const TWynikGrupowania &g, QTextStream &o)
{
    o << QStringLiteral("Tolerancje ogólne: %1\n")
             .arg(g.KlasaOgolna.isNull() ? QStringLiteral("nie podano") : QStringLiteral("ISO 2768-") + g.KlasaOgolna);
    int nr = 0;
    for (const TWymiarNaRysunku &d : g.Wymiary) {
        const TWymiarRozpoznany &w = d.Wymiar;
        const QString jednostka = w.Rodzaj == TRodzajWymiaru::Kat ? QStringLiteral("°") : QStringLiteral(" mm");
        auto liczba = [&](double x) { return FormatFloat(QStringLiteral("0.000#"), x, QLatin1Char(',')) + jednostka; };
        o << QStringLiteral("%1. %2 — %3, nominał %4%5").arg(++nr).arg(w.Tekst, RodzajPolski(w.Rodzaj), Polski(w.Nominal), jednostka);
        if (w.SaGranice)
            o << QStringLiteral(", granice %1 … %2").arg(liczba(w.Dolna), liczba(w.Gorna));
        else
            o << QStringLiteral(", bez granic");
        if (!w.Pasowanie.isEmpty())
            o << QStringLiteral(" (%1)").arg(w.Pasowanie);
        if (w.Krotnosc > 1)
            o << QStringLiteral(", %1 szt.").arg(w.Krotnosc);
        o << QStringLiteral(", miejsce x %1 y %2, pewność %3")
                 .arg(FormatFloat(QStringLiteral("0.000"), d.Srodek.x(), QLatin1Char(',')),
                      FormatFloat(QStringLiteral("0.000"), d.Srodek.y(), QLatin1Char(',')),
                      FormatFloat(QStringLiteral("0.00"), w.Pewnosc, QLatin1Char(',')));
        if (!w.Uwagi.isEmpty())
            o << QStringLiteral(": ") << w.Uwagi.join(QStringLiteral("; "));
        o << '\n';
    }
    if (!g.NieDoSuwmiarki.empty()) {
        o << QStringLiteral("Nie do suwmiarki:\n");
        for (const TWymiarNaRysunku &d : g.NieDoSuwmiarki)
            o << "  " << d.Wymiar.Tekst << " (" << d.Wymiar.Powod << ")\n";
    }
}
} // namespace

int PolecenieWymiary(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy)
{
    QStringList reszta = argumenty;
    const bool json = reszta.removeAll(QStringLiteral("--json")) > 0;
    int strona = 1;
    const int s = reszta.indexOf(QStringLiteral("--strona"));
    if (s >= 0) {
        bool ok = false;
        strona = s + 1 < reszta.size() ? reszta[s + 1].toInt(&ok) : 0;
        if (!ok || strona < 1) {
            bledy << QStringLiteral("Numer strony musi być liczbą całkowitą od 1.\n") << UZYCIE;
            return KOD_ZLYCH_DANYCH;
        }
        reszta.remove(s, 2);
    }
    if (reszta.size() != 1 || reszta[0].startsWith(QLatin1String("--"))) {
        bledy << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    const TWynikRozpoznania w = RozpoznajWymiary(reszta[0], strona - 1);
    switch (w.Stan) {
    case TStanRozpoznania::BladPliku:
    case TStanRozpoznania::Przerwano:
        bledy << w.Opis << '\n';
        return KOD_ZLYCH_DANYCH;
    case TStanRozpoznania::PotrzebaOcr:
        bledy << w.Opis << '\n';
        return KOD_BRAK_WYNIKOW;
    case TStanRozpoznania::Gotowe:
        break;
    }
    if (json)
        PiszJson(w.Wymiary, wyjscie);
    else
        PiszTekst(w.Wymiary, wyjscie);
    return 0;
}
