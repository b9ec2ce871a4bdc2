#pragma once
// Keystroke filters of the number boxes: one typed character in, the
// character to insert out, or a null QChar when the key is swallowed.
#include <QChar>
#include <QString>

// An edit box holding `tekst` with the selection (selStart, selDlugosc;
// selStart < 0 or length 0 = none) and the caret at `kursor`. Digits and
// control characters pass; "," or "." becomes "," when the text would
// have no separator yet; "-" only with `ZMinusem`, at the start, once.
QChar FiltrZnakuLiczby(const QString &tekst, int selStart, int selDlugosc, int kursor,
                       QChar Key, bool ZMinusem);

// A focused control that is not an edit box: only backspace, Enter, ","
// and digits pass.
QChar FiltrZnakuPozaPolem(QChar Key);
