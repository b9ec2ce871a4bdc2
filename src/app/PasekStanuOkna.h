#pragma once
// The status line's parts, each fed by the signal of the one that owns it:
// the reading a question swallowed (measuring), the instrument's state and
// message (instruments), the trend alarm (statistics), the server (store).
class TForm1;

// Once the window's line exists.
void PodlaczPasekStanu(TForm1 &F);
// From now on the line shows what the results server's sender reports (the
// store must be running; otherwise nothing happens).
void PokazStatusSerwera(TForm1 &F);
