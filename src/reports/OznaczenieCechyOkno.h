#pragma once
// Edit mode: the current dimension's designator (key / critical) beside the
// type switch of the edit panel, stored at once in the project.
class TForm1;
class TPlikIni;

// Makes the box beside `F.FPrzelacznik`; it follows that switch's place and
// visibility.
void PodlaczOznaczenieCechy(TForm1 &F);
// The current dimension's designator, as stored.
void WczytajOznaczenieCechy(TForm1 &F, const TPlikIni &Ini);
