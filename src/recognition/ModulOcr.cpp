#include "recognition/ModulOcr.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <memory>
#include <mutex>

namespace {
std::mutex Blokada;
bool Proba = false;
TRozpoznajWymiary Funkcja = nullptr;
QString Powod;
// Its end at exit leaves the module loaded (QLibrary unloads only when told).
std::unique_ptr<QLibrary> Biblioteka;
} // namespace

TRozpoznajWymiary ModulRozpoznawania(QString *blad)
{
    const std::lock_guard<std::mutex> b(Blokada);
    if (!Proba) {
        Proba = true;
        // Never unloaded: a reading may still run on a worker at exit.
        auto *biblioteka =
            new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mervo_ocr_modul")));
        if (biblioteka->load())
            Funkcja = reinterpret_cast<TRozpoznajWymiary>(biblioteka->resolve(MERVO_FUNKCJA_ROZPOZNANIA));
        if (Funkcja) {
            Biblioteka.reset(biblioteka);
        } else {
            Powod = QStringLiteral("Nie można wczytać modułu rozpoznawania wymiarów: ") + biblioteka->errorString();
            delete biblioteka;
        }
    }
    if (!Funkcja && blad)
        *blad = Powod;
    return Funkcja;
}
