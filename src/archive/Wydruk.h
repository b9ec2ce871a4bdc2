#pragma once
// Printing the protocol of a result file: on a given printer, or after the
// system's print dialog (whose "print to PDF file" counts as a printer).
#include <QString>
#include <functional>

class QPrinter;

// Prints the protocol on `Drukarka` as it is set up, one sheet per page,
// job title "Pomiar <Detal>". False with `Blad` (a Polish sentence) when
// the file cannot be read (nothing begun) or the job cannot start.
bool DrukujPomiar(QPrinter &Drukarka, const QString &Plik, QString *Blad = nullptr);
// The same on the system's default printer, without a dialog; failures
// are told through Dialogi().
bool DrukujPomiar(const QString &Plik);
// Asks for a printer (Dialogi().WybierzDrukarke), then prints; true when
// printed. No printer and no PDF output: "Nie znaleziono żadnej drukarki.";
// a cancelled dialog: false.
bool WybierzDrukarkeIDrukuj(const QString &Plik);

// Something to print to: a printer of the system or the dialog's PDF file.
bool JestDrukarka();

// Whether anything can be printed to (tests); empty = ask the system.
void UstawDostepnoscDrukarek(std::function<bool()> Jest);
