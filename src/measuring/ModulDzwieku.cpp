#include "measuring/ModulDzwieku.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>
#include <thread>

namespace {
std::mutex Blokada;
bool Proba = false;
TUtworzOdtwarzacz Funkcja = nullptr;
QLibrary *Biblioteka = nullptr;
QString Folder;
std::thread *Ladowanie = nullptr;

void ZaczekajNaLadowanie()
{
    if (Ladowanie) {
        Ladowanie->join();
        delete Ladowanie;
        Ladowanie = nullptr;
    }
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
    if (Ladowanie)
        return;
    {
        const std::lock_guard<std::mutex> b(Blokada);
        if (Proba)
            return;
    }
    Ladowanie = new std::thread([] { ModulDzwieku(); });
    // Joined before the application goes, whatever state it ends in.
    static const bool zgloszony = (qAddPostRoutine(ZaczekajNaLadowanie), true);
    Q_UNUSED(zgloszony);
}

void UstawFolderModuluDzwieku(const QString &F)
{
    ZaczekajNaLadowanie();
    const std::lock_guard<std::mutex> b(Blokada);
    Folder = F;
    Proba = false;
    Funkcja = nullptr;
}
