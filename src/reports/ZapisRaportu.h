#pragma once
// A report written out: a PDF laid out as the printed protocol is (A4
// across, millimetres at the device's resolution, the form's head and the
// table's columns repeated on every page) or an XLSX workbook (a sheet per
// form, numbers as numbers). Both written whole to memory or a temporary
// file first, then over the target crash-safely.
#include "reports/Raport.h"

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;
class QPainter;

enum class TFormatRaportu { Nieznany, Pdf, Xlsx };
// By the file's extension (".pdf", ".xlsx", either case).
TFormatRaportu FormatPlikuRaportu(const QString &Plik);

// Lays the report out on a paged device (a PDF writer or a printer) already
// begun with `C`; returns the page count, 0 when a new page failed.
int RysujRaport(QPainter &C, QPagedPaintDevice &Urzadzenie, const TRaport &R);
// The report as a PDF document.
QByteArray PdfRaportu(const TRaport &R);
// The report as an XLSX workbook; empty with the reason on failure.
QByteArray XlsxRaportu(const TRaport &R, QString *Blad = nullptr);

// Writes by the extension; false with the Polish reason.
bool ZapiszRaport(const QString &Plik, const TRaport &R, QString *Blad = nullptr);
