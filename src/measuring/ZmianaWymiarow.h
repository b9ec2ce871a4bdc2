#pragma once
// Another station added or removed dimensions of the open project: what the
// window does with the part being measured.
class TPlikIni;
struct TDokument;

enum class TZmianaWymiarow {
    Brak,      // the same number of dimensions: values change in place
    Odbuduj,   // nothing of the part measured yet: the fields follow the project now
    Dopisz,    // dimensions added after the last: their fields join the part
    Wstrzymaj  // anything else while the part holds readings: it is measured to
               // its end on the dimensions it began with, the change comes after
};

// Dimensions 1..n of the project, as it opens them.
int LiczbaWymiarow(const TPlikIni &Ini);
// The part holds a reading or a result file.
bool CzescTrwa(const TDokument &d);
// What to do with the window's dimensions (d.pozycja_max of them, read from
// `Poprzedni`, null when unknown) now that the project is `Nowy`.
TZmianaWymiarow ZmianaWymiarow(const TDokument &d, const TPlikIni *Poprzedni, const TPlikIni &Nowy);
