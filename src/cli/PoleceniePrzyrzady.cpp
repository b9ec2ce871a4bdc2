#include "cli/PoleceniePrzyrzady.h"

#include "cli/PolecenieDane.h"
#include "project/Liczebniki.h"
#include "project/Liczby.h"
#include "settings/Konfiguracja.h"
#include "traceability/RejestrPrzyrzadow.h"

#include <QDir>
#include <QTextStream>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane przyrzady [--json] [--biblioteka FOLDER]\n"
    "  --biblioteka  folder biblioteki detali (domyślnie ten z ustawień programu)\n"
    "  --json        jeden obiekt JSON zamiast tekstu\n"
    "Kod wyjścia: 0 – wszystkie przyrządy w użyciu mają ważną kalibrację, 1 – któryś jest po terminie,\n"
    "2 – złe argumenty albo rejestr nieczytelny.\n");

QString LiczbaJson(double x)
{
    return FormatFloat(QStringLiteral("0.######"), x, QLatin1Char('.'));
}

QString StanJson(TStanTerminu s)
{
    switch (s) {
    case TStanTerminu::Wazny:
        return QStringLiteral("ok");
    case TStanTerminu::Wkrotce:
        return QStringLiteral("due_soon");
    case TStanTerminu::PoTerminie:
        return QStringLiteral("overdue");
    case TStanTerminu::BezTerminu:
        return QStringLiteral("no_due_date");
    case TStanTerminu::Wycofany:
        break;
    }
    return QStringLiteral("withdrawn");
}
} // namespace

int PoleceniePrzyrzady(const QStringList &a, QTextStream &wyjscie, QTextStream &bledy, const QDate &dzis)
{
    bool json = false;
    QString biblioteka;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--json")) {
            json = true;
        } else if (a[i] == QLatin1String("--biblioteka") && i + 1 < a.size()) {
            biblioteka = a[++i];
        } else {
            bledy << QStringLiteral("Nieznany argument „%1”.\n").arg(a[i]) << UZYCIE;
            return KOD_ZLYCH_DANYCH;
        }
    }
    if (biblioteka.isEmpty()) {
        WczytajKonfiguracje();
        biblioteka = KatalogDetali;
    }
    TRejestrPrzyrzadow rejestr(PlikRejestruPrzyrzadow(biblioteka));
    QString blad;
    if (!rejestr.Wczytaj(&blad)) {
        bledy << blad << QLatin1Char('\n');
        return KOD_ZLYCH_DANYCH;
    }
    int niewazne = 0, wkrotce = 0;
    for (const TPrzyrzad &p : rejestr.Przyrzady()) {
        niewazne += NiewaznaKalibracja(p, dzis);
        wkrotce += StanTerminu(p, dzis) == TStanTerminu::Wkrotce;
    }
    const QString plik = QDir::toNativeSeparators(rejestr.Plik());
    if (json) {
        wyjscie << "{\"register\": " << TekstJson(plik) << ", \"date\": \"" << dzis.toString(Qt::ISODate)
                << "\", \"overdue\": " << niewazne << ", \"due_soon\": " << wkrotce << ", \"gauges\": [";
        bool pierwszy = true;
        for (const TPrzyrzad &p : rejestr.Przyrzady()) {
            const TStanTerminu s = StanTerminu(p, dzis);
            auto data = [](const QDate &d) {
                return d.isValid() ? QStringLiteral("\"%1\"").arg(d.toString(Qt::ISODate)) : QStringLiteral("null");
            };
            wyjscie << (pierwszy ? "\n  " : ",\n  ") << "{\"id\": " << TekstJson(p.Id)
                    << ", \"name\": " << TekstJson(p.Nazwa) << ", \"type\": " << TekstJson(p.Typ)
                    << ", \"range_from\": " << LiczbaJson(p.ZakresOd) << ", \"range_to\": " << LiczbaJson(p.ZakresDo)
                    << ", \"resolution\": " << LiczbaJson(p.Rozdzielczosc) << ", \"place\": " << TekstJson(p.Miejsce)
                    << ", \"calibrated\": " << data(p.Kalibracja) << ", \"due\": " << data(p.Termin)
                    << ", \"withdrawn\": " << (p.Wycofany ? "true" : "false") << ", \"days_to_due\": "
                    << (p.Termin.isValid() ? QString::number(DniDoTerminu(p, dzis)) : QStringLiteral("null"))
                    << ", \"status\": \"" << StanJson(s) << "\", \"text\": " << TekstJson(TekstTerminu(p, dzis))
                    << "}";
            pierwszy = false;
        }
        wyjscie << (pierwszy ? "]}\n" : "\n]}\n");
    } else {
        wyjscie << QStringLiteral("Rejestr przyrządów: %1\n").arg(plik);
        for (const TPrzyrzad &p : rejestr.Przyrzady()) {
            QStringList opis;
            for (const QString &t : {p.Nazwa, p.Typ,
                                     QStringLiteral("%1–%2 mm").arg(TekstMm(p.ZakresOd), TekstMm(p.ZakresDo)),
                                     p.Rozdzielczosc > 0 ? TekstMm(p.Rozdzielczosc) + QStringLiteral(" mm") : QString(),
                                     p.Miejsce})
                if (!t.isEmpty())
                    opis << t;
            wyjscie << TekstTerminu(p, dzis) << "  [" << opis.join(QStringLiteral(", ")) << "]\n";
        }
        wyjscie << Liczebnik(rejestr.Przyrzady().size(), QStringLiteral("przyrząd"), QStringLiteral("przyrządy"),
                             QStringLiteral("przyrządów"))
                << QStringLiteral(", po terminie: %1, kalibracja w ciągu %2 dni: %3\n")
                       .arg(niewazne)
                       .arg(DNI_OSTRZEZENIA_KALIBRACJI)
                       .arg(wkrotce);
    }
    return niewazne > 0 ? KOD_PRZYRZADU_PO_TERMINIE : 0;
}
