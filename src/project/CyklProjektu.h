#pragma once
// Helpers of the project lifecycle that need no window.
#include <QString>
#include <functional>

// A filter of the form "Opis|*.a;*.b|Opis2|*.c" as the file dialog takes
// it: "Opis (*.a *.b *.A *.B);;Opis2 (*.c *.C)". Upper-case variants are
// added because file names are matched with their case on this platform.
QString FiltrDialogu(const QString &filtr);

// The file-name part of a stored drawing name: a name carrying folders
// (either separator) or ".." must not lead outside the part folder.
QString TylkoNazwaPliku(const QString &nazwa);

// Paths compared without regard to letter case, ignoring a trailing "/".
bool TaSamaSciezkaBezWielkosci(const QString &a, const QString &b);

// Whether two paths name one file or folder on disk. The file system
// decides (links, letter case on a case-insensitive disk); a path that
// does not exist names nothing.
bool TenSamPlik(const QString &a, const QString &b);

// Whether a part named `Nazwa` cannot have its folder and files: the
// longest of them, Nazwa + ".mervo", exceeds the 255 units a file system
// takes for one name (bytes of UTF-8 here, UTF-16 units on Windows).
bool NazwaDetaluZaDluga(const QString &Nazwa);
inline const QString TEKST_NAZWA_ZA_DLUGA =
    QStringLiteral("Nazwa detalu jest za długa na nazwę folderu i pliku.\nSkróć ją i spróbuj ponownie.");

// Told the old and the new name of a part renamed ("Zmień nazwę pliku…")
// once its files have moved (the results server follows); must return at
// once. An empty function: no one is told.
void UstawPoZmianieNazwyDetalu(std::function<void(const QString &Stara, const QString &Nowa)> Powiadom);
void PowiadomOZmianieNazwyDetalu(const QString &Stara, const QString &Nowa);

// Runs `f`; a failure whose text is meant for the user is shown as an error
// message. Returns whether `f` finished.
bool ZKomunikatem(const std::function<void()> &f);
