#include "instruments/LiniaSuwmiarki.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int DLUGOSC_POKAZU = 24;

QString DoPokazu(const TLiniaPortu &Linia)
{
    QString t = QString::fromLatin1(Linia.Tekst);
    for (QChar &c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    t = t.simplified();
    if (t.size() > DLUGOSC_POKAZU)
        t = t.left(DLUGOSC_POKAZU).trimmed() + QStringLiteral("…");
    else if (Linia.ZaDluga)
        t += QStringLiteral("…");
    return t;
}

bool Szesnastkowa(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

bool Sterujacy(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}
} // namespace

QList<TLiniaPortu> TDzielnikLinii::Dodaj(const QByteArray &Dane)
{
    QList<TLiniaPortu> linie;
    for (const char b : Dane) {
        if (b == '\r' || b == '\n') {
            // A line of blanks alone carries nothing; so the LF of a CR LF,
            // even in the next write, ends only an empty line.
            const bool pusta = std::all_of(FBufor.begin(), FBufor.end(), [](char z) { return uchar(z) <= ' '; });
            if (!pusta || FZaDluga)
                linie.append({FBufor, FZaDluga});
            FBufor.clear();
            FZaDluga = false;
            continue;
        }
        // A line without an end must not grow without limit.
        if (FBufor.size() < MAX_DLUGOSC_LINII)
            FBufor.append(b);
        else
            FZaDluga = true;
    }
    return linie;
}

void TDzielnikLinii::Wyczysc()
{
    FBufor.clear();
    FZaDluga = false;
}

TOdczytLinii OczyscLinie(const TLiniaPortu &Linia)
{
    TOdczytLinii o;
    o.Pokaz = DoPokazu(Linia);
    if (Linia.ZaDluga)
        return o;
    QString t = QString::fromLatin1(Linia.Tekst);
    // Framing bytes some instruments put around a reading (STX, ETX, NUL).
    while (!t.isEmpty() && Sterujacy(t.front()))
        t.remove(0, 1);
    while (!t.isEmpty() && Sterujacy(t.back()))
        t.chop(1);
    t.remove(QRegularExpression(QStringLiteral("[ \\t]")));
    static const QRegularExpression kanal(QStringLiteral("^[A-Za-z0-9]{1,4}:"));
    t.remove(kanal);
    while (!t.isEmpty() && t.back().isLetter())
        t.chop(1);
    if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
        if (t.startsWith(QLatin1Char('-')))
            return o;
    }
    static const QRegularExpression liczba(QStringLiteral("^(-?)0*([0-9]*)(?:([.,])([0-9]*))?$"));
    const QRegularExpressionMatch m = liczba.match(t);
    if (!m.hasMatch())
        return o;
    QString calosc = m.captured(2);
    const QString ulamek = m.captured(4);
    const bool cyfry = t.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (!cyfry)
        return o;
    if (calosc.isEmpty())
        calosc = QStringLiteral("0");
    o.Liczba = true;
    o.Wartosc = m.captured(1) + calosc;
    if (!ulamek.isEmpty())
        o.Wartosc += m.captured(3) + ulamek;
    return o;
}

bool CzytajFormatPortu(const QString &Tekst, TFormatPortu &Format)
{
    static const QRegularExpression wzor(QStringLiteral("^([5-8])([NEOMS])(1|1[.,]5|2)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = wzor.match(Tekst.trimmed());
    if (!m.hasMatch())
        return false;
    Format.BityDanych = m.captured(1).toInt();
    Format.Parzystosc = m.captured(2).toUpper().at(0).toLatin1();
    const QString stop = m.captured(3);
    Format.BityStopu10 = stop == QLatin1String("2") ? 20 : stop.size() > 1 ? 15 : 10;
    return true;
}

QByteArray BajtyZapytania(const QString &Tekst)
{
    QByteArray b;
    for (int i = 0; i < Tekst.size(); ++i) {
        const QChar c = Tekst.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= Tekst.size()) {
            b += QString(c).toUtf8();
            continue;
        }
        const QChar n = Tekst.at(i + 1);
        if (n == QLatin1Char('r')) {
            b += '\r';
            ++i;
        } else if (n == QLatin1Char('n')) {
            b += '\n';
            ++i;
        } else if (n == QLatin1Char('t')) {
            b += '\t';
            ++i;
        } else if (n == QLatin1Char('\\')) {
            b += '\\';
            ++i;
        } else if (n == QLatin1Char('x') && i + 3 < Tekst.size() && Szesnastkowa(Tekst.at(i + 2))
                   && Szesnastkowa(Tekst.at(i + 3))) {
            b += char(Tekst.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else {
            b += '\\'; // not an escape: the backslash itself
        }
    }
    return b;
}
