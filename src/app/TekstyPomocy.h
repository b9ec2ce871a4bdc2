#pragma once
// The help overlay's texts: one for measuring, one for edit mode.
#include <QString>

QString TekstPomocyPomiaru();
QString TekstPomocyEdycji();
