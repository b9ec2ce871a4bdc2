#pragma once
// What the main window reaches of the statistics: the menu entry and the
// trend warning after each stored part.
class TForm1;
class TMonitorAlarmu;

// Menu "Pomiary" → "Statystyka…".
void MenuStatystykaClick(TForm1 &F);
// Gives the window its trend monitor: the newest results are read when a
// project opens, and each stored part shows or clears the warning (when
// the setting allows) from them, without a look at the folder; the warning
// holds until the next part starts.
void PodlaczAlarmTrendu(TForm1 &F);
// The window's monitor (tests); null before PodlaczAlarmTrendu.
TMonitorAlarmu *MonitorAlarmu(TForm1 &F);
