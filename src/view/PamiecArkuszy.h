#pragma once
// The disk cache of sheet images: the whole-sheet image of a drawing kept in
// the user's cache folder, so that a drawing opened before shows at once
// while the engine renders it sharp. An entry is keyed by what changes its
// pixels (the file's canonical path, size and time, the page, the render
// settings); a damaged, truncated or stale entry is a miss. The folder is
// kept under a size bound, least recently used entries out first.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>

// Bump when the rendering changes pixels: old entries are misses then.
inline const QString WERSJA_RENDERU_ARKUSZY = QStringLiteral("1");
constexpr int LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY = 256;

struct TArkuszZPamieci {
    QImage Obraz;   // Format_RGB32
    QSizeF Zrodlo;  // the drawing's own size (points of a PDF page, pixels of a picture)
};

// The key of a drawing's page; empty when the file cannot be found.
QString KluczArkusza(const QString &Plik, int Strona);

// Reads the entry of `Klucz`; false on a miss (a bad entry is removed). A
// hit counts as a use for the size bound.
bool CzytajArkusz(const QString &Klucz, TArkuszZPamieci &Arkusz);
// Stores the entry crash-safely, then trims the folder to its bound. Safe
// on any thread; meant for a worker, never the GUI thread (it syncs).
bool ZapiszArkusz(const QString &Klucz, const TArkuszZPamieci &Arkusz);
// The same on a worker thread, without waiting; the second form also makes
// the entry there (e.g. halving a large picture).
void ZapiszArkuszWTle(const QString &Klucz, const TArkuszZPamieci &Arkusz);
void ZapiszArkuszWTle(const QString &Klucz, std::function<TArkuszZPamieci()> Przygotuj);
// Waits until background stores are done (tests, exit), at most Ms when
// Ms >= 0; false when some still run then.
bool ZaczekajNaZapisyArkuszy(int Ms = -1);
// Removes the entry of `Klucz` (its drawing failed to open after all).
void UsunArkusz(const QString &Klucz);

// Removes every entry; false when some could not be removed.
bool WyczyscPamiecArkuszy();
// Bytes the entries take now.
qint64 RozmiarPamieciArkuszy();

// The cache folder (default: the user's cache location + "arkusze/").
QString FolderPamieciArkuszy();
void UstawFolderPamieciArkuszy(const QString &Folder); // empty: default
// The size bound in MiB (0: nothing is stored).
int LimitPamieciArkuszyMB();
void UstawLimitPamieciArkuszyMB(int MB);
// The program turns the cache on at start with the bound of its settings;
// until then (tests, tools) nothing is read or stored.
void WlaczPamiecArkuszy(int MB);
bool PamiecArkuszyWlaczona();
