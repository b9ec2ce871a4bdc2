#pragma once
// The colours of a dimension's numbered marker: what the operator reads
// from across the drawing (blue to measure, grey computed, green OK, red NOK).
#include <QColor>

struct TDokument;

struct TKolorZnacznika {
    QColor Tlo, Tekst;
};

TKolorZnacznika KolorZnacznika(const TDokument &d, int Nr);
