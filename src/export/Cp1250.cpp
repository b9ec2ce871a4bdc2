#include "export/Cp1250.h"

#include "archive/TekstPliku.h"

#include <QHash>

namespace {
const QHash<char16_t, char> &Odwrotna()
{
    static const QHash<char16_t, char> mapa = [] {
        QHash<char16_t, char> m;
        for (int i = 0; i < 128; ++i)
            if (ZNAKI_CP1250[i] != 0xFFFD)
                m.insert(ZNAKI_CP1250[i], char(0x80 + i));
        return m;
    }();
    return mapa;
}


// Stand-ins for characters of drawings the code page lacks; a trailing
// blank of one is left out before a blank or the end.
const char *Zastepstwo(char16_t c)
{
    switch (c) {
    case 0x00D8: // Ø
    case 0x00F8: // ø
    case 0x2300: // ⌀
    case 0x2205: // ∅
        return "fi ";
    case 0x2264:
        return "<=";
    case 0x2265:
        return ">=";
    case 0x2260:
        return "<>";
    case 0x2248:
        return "~";
    case 0x2212:
        return "-";
    case 0x00B2:
        return "2";
    case 0x00B3:
        return "3";
    case 0x00BC:
        return "1/4";
    case 0x00BD:
        return "1/2";
    case 0x00BE:
        return "3/4";
    case 0x03BC: // Greek mu, as in µm
        return "u";
    case 0x2032:
        return "'";
    case 0x2033:
        return "\"";
    }
    return nullptr;
}
} // namespace

void DopiszCp1250(QByteArray &Cel, const QString &Tekst)
{
    const QHash<char16_t, char> &mapa = Odwrotna();
    const qsizetype n = Tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Tekst[i].unicode();
        if (c < 0x80) {
            Cel.append(char(c));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(Tekst[i + 1].unicode()))
                ++i; // one character, one stand-in
            Cel.append(ZNAK_ZASTEPCZY);
            continue;
        }
        const auto z = mapa.constFind(c);
        if (z != mapa.constEnd()) {
            Cel.append(*z);
            continue;
        }
        if (const char *t = Zastepstwo(c)) {
            QByteArray b(t);
            if (b.endsWith(' ') && (i + 1 >= n || Tekst[i + 1].isSpace()))
                b.chop(1);
            Cel.append(b);
            continue;
        }
        // A letter with a mark the code page lacks: its letter (ñ -> n).
        const QString rozklad = QChar(c).decomposition();
        if (!rozklad.isEmpty()) {
            const char16_t baza = rozklad[0].unicode();
            if (baza < 0x80 && baza >= 0x20) {
                Cel.append(char(baza));
                continue;
            }
            const auto zb = mapa.constFind(baza);
            if (zb != mapa.constEnd()) {
                Cel.append(*zb);
                continue;
            }
        }
        Cel.append(ZNAK_ZASTEPCZY);
    }
}

QByteArray KodujCp1250(const QString &Tekst)
{
    QByteArray b;
    b.reserve(Tekst.size());
    DopiszCp1250(b, Tekst);
    return b;
}
