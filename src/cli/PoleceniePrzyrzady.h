#pragma once
// `mervo-dane przyrzady`: the gauge register with days to each due date,
// for a nightly check.
#include <QDate>
#include <QStringList>

class QTextStream;

// Exit code when a gauge in use is past its due date (or has none).
constexpr int KOD_PRZYRZADU_PO_TERMINIE = 1;

// `argumenty` after the command's name; `dzis` the day judged.
int PoleceniePrzyrzady(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy,
                       const QDate &dzis = QDate::currentDate());
