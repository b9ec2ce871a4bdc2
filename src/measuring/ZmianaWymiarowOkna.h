#pragma once
// The window follows another station's added or removed dimensions.
class TForm1;

// Called once as the window is made.
void SluchajZmianWymiarow(TForm1 &F);
