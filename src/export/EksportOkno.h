#pragma once
// The archive window's export: the file and its type through the dialog
// interface (and the encoding of an AQDEF file, remembered in the
// settings), the results read with progress and cancel, the file written
// crash-safely, and a message with the count.
#include <QStringList>

#include <functional>

class QWidget;

inline const QString TYP_DFQ = QStringLiteral("AQDEF / Q-DAS (*.dfq)");
inline const QString TYP_CSV = QStringLiteral("Tabela CSV (*.csv)");

// `Pliki`: the results the archive lists (any order); `Folder`: the
// measurements folder. False when it ended at once, nothing written
// (nothing to export, a choice cancelled). Otherwise the results are read
// and the file written in the background, the window responsive, a
// progress window over it; the user is told the outcome, then
// Koniec(whether the file was written). Nothing more comes once Rodzic is
// gone (the file being written is still written whole).
bool EksportujWyniki(const QStringList &Pliki, const QString &Folder, QWidget *Rodzic,
                     std::function<void(bool)> Koniec = {});
