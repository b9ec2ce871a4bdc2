#include "recognition/ModulOcr.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <mutex>

namespace {
std::mutex Blokada;
bool Proba = false;
TCzytajStroneOcr Funkcja = nullptr;
QString Powod;
QLibrary *Biblioteka = nullptr;
} // namespace

bool WlaczModulOcr(QString *blad)
{
    const std::lock_guard<std::mutex> b(Blokada);
    if (!Proba) {
        Proba = true;
        // Never unloaded: a reading may still run on a worker at exit.
        auto *biblioteka =
            new QLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mervo_ocr_modul")));
        if (biblioteka->load())
            Funkcja = reinterpret_cast<TCzytajStroneOcr>(biblioteka->resolve(MERVO_FUNKCJA_OCR));
        if (Funkcja) {
            Biblioteka = biblioteka;
            UstawCzytnikOcr(Funkcja);
        } else {
            Powod = QStringLiteral("Nie można wczytać modułu rozpoznawania tekstu (OCR): ") + biblioteka->errorString();
            delete biblioteka;
        }
    }
    if (!Funkcja && blad)
        *blad = Powod;
    return Funkcja != nullptr;
}
