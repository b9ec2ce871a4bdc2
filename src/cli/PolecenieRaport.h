#pragma once
// mervo-dane raport: the customer's reports of a part (AS9102 first
// article, PPAP dimensional results) to a PDF or XLSX file.
#include <QStringList>

class QTextStream;

// `argumenty` after the word "raport".
int PolecenieRaport(const QStringList &argumenty, QTextStream &wyjscie, QTextStream &bledy);
QString UzycieRaportu();
