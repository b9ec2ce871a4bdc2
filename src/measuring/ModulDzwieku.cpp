#include "measuring/ModulDzwieku.h"

#include "project/Tlo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace {
std::mutex Blokada;
bool Proba = false;
TUtworzOdtwarzacz Funkcja = nullptr;
QLibrary *Biblioteka = nullptr;
QString Folder;
TZadanieTla Ladowanie; // the program's exit waits for it too

void ZaczekajNaLadowanie()
{
    Ladowanie.Zaczekaj();
    Ladowanie = TZadanieTla();
}
} // namespace

TUtworzOdtwarzacz ModulDzwieku()
{
    const std::lock_guard<std::mutex> b(Blokada);
    if (!Proba) {
        Proba = true;
        const QString folder = Folder.isEmpty() ? QCoreApplication::applicationDirPath() : Folder;
        // Never unloaded: the outputs it made may outlive a change of folder.
        auto *biblioteka = new QLibrary(QDir(folder).filePath(QStringLiteral("mervo_dzwiek")));
        if (biblioteka->load()) {
            Funkcja = reinterpret_cast<TUtworzOdtwarzacz>(biblioteka->resolve(MERVO_FUNKCJA_ODTWARZACZA));
            delete Biblioteka;
            Biblioteka = biblioteka;
        } else {
            delete biblioteka;
        }
    }
    return Funkcja;
}

void ZaladujModulDzwiekuWTle()
{
    if (Ladowanie.Trwa())
        return;
    {
        const std::lock_guard<std::mutex> b(Blokada);
        if (Proba)
            return;
    }
    Ladowanie = UruchomWTle(QStringLiteral("ładowanie modułu dźwięku"), [] { ModulDzwieku(); });
}

void UstawFolderModuluDzwieku(const QString &F)
{
    ZaczekajNaLadowanie();
    const std::lock_guard<std::mutex> b(Blokada);
    Folder = F;
    Proba = false;
    Funkcja = nullptr;
}
