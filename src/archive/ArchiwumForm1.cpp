// The main window's way into the archive.
#include "app/Dialogi.h"
#include "app/Unit1.h"
#include "archive/Archiwum.h"
#include "project/Dokument.h"

#include <QDir>

namespace {
const QString BEZ_PROJEKTU = QStringLiteral("Najpierw otwórz projekt detalu.");
}

void TForm1::MenuArchiwumClick()
{
    if (PlikIni().isEmpty()) {
        Dialogi().Komunikat(BEZ_PROJEKTU);
        return;
    }
    PokazArchiwum(FolderPomiarow(), OpisDetalu(), this);
    if (!Dokument().edycja)
        UstawFokusNaPierwszymPolu();
}

void TForm1::MenuFolderPomiarowClick()
{
    if (PlikIni().isEmpty()) {
        Dialogi().Komunikat(BEZ_PROJEKTU);
        return;
    }
    const QString folder = FolderPomiarow();
    if (!QDir().mkpath(folder)) {
        Dialogi().Komunikat(QStringLiteral("Nie można utworzyć folderu pomiarów:\r\n") + folder, rkBlad);
        return;
    }
    if (!OtworzWEksploratorze(folder))
        Dialogi().Komunikat(QStringLiteral("Nie udało się otworzyć folderu:\r\n") + folder, rkBlad);
}
