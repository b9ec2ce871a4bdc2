#pragma once
// The edges of a crash-safe write: the temporary files a killed save leaves
// beside its target, and the redo copy that makes writing in place (a
// folder that takes no new files) safe.
#include <QByteArray>
#include <QString>

// The temporary file a save of `cel` (a bare file name) writes first: the
// target's name, the writer's own marker and six random letters or digits.
QString NazwaTymczasowa(const QString &cel);
// Whether `nazwa` (a bare file name) is such a temporary file. Only names
// with the marker pass: a user's "x.csv.backup" or "x.csv.abcdef" never do.
bool JestPlikiemTymczasowym(const QString &nazwa);

// How old a temporary file must be before a save removes it: a younger one
// may belong to another station's save still in flight.
constexpr qint64 WIEK_POZOSTALOSCI_MS = 60 * 1000;
// Removes the temporary files interrupted saves left in `folder` that are
// older than WIEK_POZOSTALOSCI_MS; nothing else. Returns how many.
int UsunPozostalosciZapisu(const QString &folder);

// Writes an existing file in place, for a folder that takes no new files.
// A redo copy (the target's path and the new text) is written and synced in
// the redo folder first and removed after the in-place write was synced; a
// crash in between is repaired by DokonczPrzerwaneZapisy. Without a redo
// folder the write is refused rather than done unsafely.
bool ZapiszWMiejscu(const QString &plik, const QByteArray &dane, QString *blad = nullptr);

// Writes again, in place, every file whose redo copy is still present (the
// program stopped in the middle of an in-place write). Called at start,
// before any file is read. Returns how many files were written.
int DokonczPrzerwaneZapisy();

// The folder of redo copies: the user's data folder unless set (tests, the
// crash writer). An empty text restores the default.
void UstawFolderPonowien(const QString &folder);
QString FolderPonowien();
