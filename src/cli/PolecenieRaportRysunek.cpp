#include "cli/PolecenieRaportRysunek.h"

#include "cli/PolecenieDane.h"
#include "cli/PolecenieEksport.h"
#include "reports/RysunekZBalonami.h"

#include <QFileInfo>
#include <QTextStream>

namespace {
const QString UZYCIE = QStringLiteral(
    "Użycie: mervo-dane raport rysunek PROJEKT.mervo [--tabela] -o PLIK.pdf\n"
    "  --tabela  po arkuszu wykaz charakterystyk (numer balonu, wymaganie, granice)\n"
    "Kod wyjścia: 0 zapisano, 2 błędne argumenty,\n"
    "             3 nie można odczytać projektu lub rysunku albo zapisać pliku.\n");
} // namespace

int PolecenieRaportRysunek(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy)
{
    QString projekt, plik, blad;
    bool tabela = false;
    for (int i = 0; i < argumenty.size() && blad.isEmpty(); ++i) {
        const QString &a = argumenty[i];
        if (a == QLatin1String("--tabela"))
            tabela = true;
        else if (a == QLatin1String("-o") && i + 1 < argumenty.size())
            plik = argumenty[++i];
        else if (a == QLatin1String("-o"))
            blad = QStringLiteral("Brak wartości po -o.");
        else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            blad = QStringLiteral("Nieznana opcja „%1”.").arg(a);
        else if (projekt.isEmpty())
            projekt = a;
        else
            blad = QStringLiteral("Podaj jeden plik projektu (nadmiarowy argument „%1”).").arg(a);
    }
    if (blad.isEmpty() && (projekt.isEmpty() || plik.isEmpty()))
        blad = QStringLiteral("Podaj plik projektu i -o.");
    if (blad.isEmpty() && !plik.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        blad = QStringLiteral("Rysunek z balonami zapisuje się do pliku PDF (.pdf), a nie „%1”.").arg(plik);
    if (!blad.isEmpty()) {
        bledy << blad << QLatin1Char('\n') << UZYCIE;
        return KOD_ZLYCH_DANYCH;
    }
    const QString cel = QFileInfo(plik).absoluteFilePath();
    if (!ZapiszRysunekZBalonami(projekt, cel, tabela, &blad)) {
        bledy << blad << QLatin1Char('\n');
        return KOD_BLEDU_PLIKU;
    }
    wyjscie << QStringLiteral("Zapisano rysunek z balonami: %1\n").arg(cel);
    return 0;
}
