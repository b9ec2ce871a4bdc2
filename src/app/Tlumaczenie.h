#pragma once
// Qt's own Polish texts, so the standard dialogs (file, folder, colour,
// print, input) speak the program's language.

// Loads Qt's Polish translation and installs it in the running application
// (once; later calls only report). Returns whether it was found; without
// it the standard dialogs simply stay in English.
bool InstalujTlumaczenieQt();
