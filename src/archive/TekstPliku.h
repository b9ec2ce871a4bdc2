#pragma once
// Text of a result file from its bytes. The program writes UTF-8 with a
// byte-order mark; a file saved back by a spreadsheet may come as UTF-16
// (with its mark) or in the Windows code page of Polish systems, which is
// taken when the bytes are no valid UTF-8.
#include <QByteArray>
#include <QString>

QString TekstPlikuWyniku(const QByteArray &Dane);
// Whether the bytes start with a UTF-16 byte-order mark (such text has no
// single-byte line ends to look for).
bool ZnacznikUtf16(const QByteArray &Dane);
