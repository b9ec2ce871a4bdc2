#include "cli/PolecenieDane.h"

#include "cli/PolecenieEksport.h"
#include "cli/PolecenieMsa.h"
#include "cli/PoleceniePrzyrzady.h"
#include "cli/PolecenieRaport.h"
#include "cli/PolecenieRaportRysunek.h"
#include "cli/PolecenieStatystyka.h"
#include "cli/PolecenieWymiary.h"
#include "project/Liczby.h"
#include "tolerances/Pasowania.h"

#include <QTextStream>

#include <cmath>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane tolerancja NOMINAŁ KOD [--promien] [--json]\n"
    "  NOMINAŁ  wymiar nominalny w mm (przecinek lub kropka), np. 20 lub 12,5\n"
    "  KOD      pasowanie (np. H7, g6, js12) albo klasa tolerancji ogólnych\n"
    "           (2768-f, 2768-m, 2768-c, 2768-v)\n"
    "  --promien  klasa ogólna dla promieni zewnętrznych i wysokości fazek\n"
    "        mervo-dane statystyka PROJEKT.mervo [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--json] [--zlecenie Z] [--partia P] [--nr-detalu N]\n"
    "        mervo-dane eksport PROJEKT.mervo --format dfq|csv -o PLIK [--od RRRR-MM-DD] [--do RRRR-MM-DD] [--tylko-nok] [--kodowanie cp1250|utf8] [--zlecenie Z] [--partia P] [--nr-detalu N]\n"
    "        mervo-dane wymiary RYSUNEK [--strona N] [--json]\n"
    "        mervo-dane przyrzady [--json] [--biblioteka FOLDER]\n"
    "        mervo-dane msa PLIK_BADANIA [--json]\n"
    "        mervo-dane raport fai|ppap PROJEKT.mervo [--wynik PLIK.csv …] [--od RRRR-MM-DD] [--do RRRR-MM-DD] -o PLIK.pdf|PLIK.xlsx\n"
    "        mervo-dane raport rysunek PROJEKT.mervo [--tabela] -o PLIK.pdf\n");

// Deviation for people: comma, sign, at least three decimals.
QString OdchylkaTekst(double x)
{
    const QString liczba = FormatFloat(QStringLiteral("0.000#"), std::fabs(x), QLatin1Char(','));
    if (x > 0)
        return QStringLiteral("+") + liczba;
    if (x < 0)
        return QStringLiteral("-") + liczba;
    return liczba;
}

QString LiczbaJson(const QString &wzorzec, double x)
{
    return FormatFloat(wzorzec, x, QLatin1Char('.'));
}


int Tolerancja(const QStringList &a, QTextStream &wyjscie, QTextStream &bledy)
{
    QStringList reszta = a;
    const bool json = reszta.removeAll(QStringLiteral("--json")) > 0;
    const bool promien = reszta.removeAll(QStringLiteral("--promien")) > 0;
    if (reszta.size() != 2) {
        bledy << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    double nominal = 0;
    if (!ProbujTekstNaLiczbe(reszta[0], nominal) || !std::isfinite(nominal)) {
        bledy << QStringLiteral("Nominał „%1” nie jest liczbą. Wpisz liczbę, np. 12,35 (separator: przecinek lub "
                                "kropka).\n")
                     .arg(reszta[0]);
        return KOD_ZLYCH_DANYCH;
    }
    const QString kod = reszta[1].trimmed();
    TOdchylki o;
    if (!promien) {
        o = OdchylkiKodu(nominal, kod);
    } else if (kod.size() == 6 && kod.startsWith(QLatin1String("2768-"))) {
        o = OdchylkiPromieniaKlasyOgolnej(nominal, kod[5]);
    } else {
        o.Blad = QStringLiteral("Tabela promieni i fazek dotyczy tylko klas tolerancji ogólnych (2768-f, 2768-m, "
                                "2768-c, 2768-v), a nie „%1”.")
                     .arg(kod);
    }
    if (!o.Ok) {
        bledy << o.Blad << QLatin1Char('\n');
        return KOD_ZLYCH_DANYCH;
    }
    if (json) {
        wyjscie << "{\"nominal\": " << LiczbaJson(QStringLiteral("0.######"), nominal) << ", \"code\": "
                << TekstJson(kod) << ", \"lower\": " << LiczbaJson(QStringLiteral("0.000#"), o.Dolna)
                << ", \"upper\": " << LiczbaJson(QStringLiteral("0.000#"), o.Gorna) << "}\n";
    } else {
        wyjscie << QStringLiteral("odchyłka dolna: %1 mm\nodchyłka górna: %2 mm\n")
                       .arg(OdchylkaTekst(o.Dolna), OdchylkaTekst(o.Gorna));
    }
    return 0;
}
} // namespace

int UruchomDane(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy)
{
    if (argumenty.isEmpty()) {
        bledy << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    if (argumenty[0] == QLatin1String("tolerancja"))
        return Tolerancja(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("statystyka"))
        return PolecenieStatystyka(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("eksport"))
        return PolecenieEksport(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("wymiary"))
        return PolecenieWymiary(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("przyrzady"))
        return PoleceniePrzyrzady(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("msa"))
        return PolecenieMsa(argumenty.mid(1), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("raport") && argumenty.value(1) == QLatin1String("rysunek"))
        return PolecenieRaportRysunek(argumenty.mid(2), wyjscie, bledy);
    if (argumenty[0] == QLatin1String("raport"))
        return PolecenieRaport(argumenty.mid(1), wyjscie, bledy);
    bledy << QStringLiteral("Nieznane polecenie „%1”.\n").arg(argumenty[0]) << UZYCIE;
    return KOD_ZLYCH_DANYCH;
}

QString TekstJson(const QString &t)
{
    QString w = QStringLiteral("\"");
    for (QChar c : t) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            w += QLatin1Char('\\') + QString(c);
        else if (c.unicode() < 0x20)
            w += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            w += c;
    }
    return w + QLatin1Char('"');
}
