#include "project/TekstBleduSystemu.h"

#include <algorithm>
#include <utility>

QString ZdanieBleduSystemu(const QString &BladSystemu)
{
    const QString blad = BladSystemu.trimmed();
    if (blad.isEmpty())
        return QString();
    // The causes a save meets in a workshop: rights, full or read-only
    // disks, files held by another program, missing folders, long names.
    static const std::pair<const char *, const char *> PRZYCZYNY[] = {
        {"permission denied", "brak uprawnień do zapisu"},
        {"access is denied", "brak uprawnień do zapisu"},
        {"operation not permitted", "brak uprawnień do tej operacji"},
        {"read-only file system", "dysk jest tylko do odczytu"},
        {"no space left", "brak miejsca na dysku"},
        {"disk full", "brak miejsca na dysku"},
        {"quota exceeded", "przekroczony przydział miejsca na dysku"},
        {"used by another process", "plik jest używany przez inny program"},
        {"resource busy", "plik jest używany przez inny program"},
        {"text file busy", "plik jest używany przez inny program"},
        {"sharing violation", "plik jest używany przez inny program"},
        {"no such file or directory", "nie ma takiego pliku albo folderu"},
        {"not a directory", "część ścieżki nie jest folderem"},
        {"is a directory", "w tym miejscu jest folder, nie plik"},
        {"file name too long", "za długa nazwa pliku"},
        {"too many open files", "za dużo otwartych plików"},
        {"input/output error", "błąd odczytu lub zapisu na dysku"},
        {"network", "błąd połączenia sieciowego"},
    };
    // The program's own reasons are Polish already.
    if (std::any_of(blad.begin(), blad.end(), [](QChar c) { return QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ").contains(c); }))
        return QStringLiteral("Przyczyna: ") + blad + (blad.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
    for (const auto &[ang, pl] : PRZYCZYNY)
        if (blad.contains(QLatin1String(ang), Qt::CaseInsensitive))
            return QStringLiteral("Przyczyna: ") + QString::fromUtf8(pl) + QStringLiteral(" (") + blad
                + QStringLiteral(").");
    return QStringLiteral("System zgłosił błąd (") + blad + QStringLiteral(").");
}

QString JakoZdanie(const QString &Tekst)
{
    QString t = Tekst.trimmed();
    if (t.isEmpty())
        return t;
    t[0] = t[0].toUpper();
    if (!QStringLiteral(".!?…").contains(t.back()))
        t += QLatin1Char('.');
    return t;
}
