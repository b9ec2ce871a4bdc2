/*
 * Writes the expected callouts of a drawing as JSON, reads them back, and moves their positions
 * when the sheet is turned. DoJson and ZJson spell the same keys separately, so a key changed in
 * one must change in the other. Empty strings and absent limits go out as null and come back
 * empty. Obroc changes the positions in place and needs the sheet size that ZJson reads.
 */
#include "Etykiety.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Six decimals drop the dust of binary sums: 0.1 + 0.2 is written as 0.3, not 0.30000000000000004.
QJsonValue Liczba(const std::optional<double> &v)
{
    if (!v)
        return QJsonValue(QJsonValue::Null);
    return std::round(*v * 1e6) / 1e6;
}

// A missing key, a null and a string all give an empty value; no text is parsed as a number.
std::optional<double> Opcja(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}

} // namespace

QByteArray DoJson(const TEtykietyRysunku &e)
{
    QJsonObject o;
    o.insert(QStringLiteral("general"), e.Ogolne.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.Ogolne));
    // The size travels with a named format: without one the sheet object is left out, and ZJson
    // then reads both sizes as 0.
    if (!e.Format.isEmpty()) {
        QJsonObject s;
        s.insert(QStringLiteral("format"), e.Format);
        s.insert(QStringLiteral("width_mm"), e.SzerokoscMm);
        s.insert(QStringLiteral("height_mm"), e.WysokoscMm);
        o.insert(QStringLiteral("sheet"), s);
    }
    QJsonArray a;
    for (const TWymiarRysunku &w : e.Wymiary) {
        QJsonObject c;
        c.insert(QStringLiteral("x"), std::round(w.X * 1e5) / 1e5);
        c.insert(QStringLiteral("y"), std::round(w.Y * 1e5) / 1e5);
        c.insert(QStringLiteral("text"), w.Tekst);
        c.insert(QStringLiteral("kind"), w.Rodzaj);
        c.insert(QStringLiteral("nominal"), std::round(w.Nominal * 1e6) / 1e6);
        c.insert(QStringLiteral("lower"), Liczba(w.Dolna));
        c.insert(QStringLiteral("upper"), Liczba(w.Gorna));
        c.insert(QStringLiteral("fit"), w.Pasowanie.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(w.Pasowanie));
        c.insert(QStringLiteral("count"), w.Ilosc);
        a.append(c);
    }
    o.insert(QStringLiteral("callouts"), a);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool ZJson(const QByteArray &json, TEtykietyRysunku &e, QString *blad)
{
    QJsonParseError b;
    const QJsonDocument d = QJsonDocument::fromJson(json, &b);
    if (!d.isObject() || !d.object().value(QStringLiteral("callouts")).isArray()) {
        if (blad)
            *blad = d.isNull() ? b.errorString() : QStringLiteral("no \"callouts\" array");
        return false;
    }
    const QJsonObject o = d.object();
    // Reset after the checks, so a refused text leaves the caller's data as they were.
    e = TEtykietyRysunku();
    e.Ogolne = o.value(QStringLiteral("general")).toString();
    const QJsonObject s = o.value(QStringLiteral("sheet")).toObject();
    e.Format = s.value(QStringLiteral("format")).toString();
    e.SzerokoscMm = s.value(QStringLiteral("width_mm")).toDouble();
    e.WysokoscMm = s.value(QStringLiteral("height_mm")).toDouble();
    for (const QJsonValue &v : o.value(QStringLiteral("callouts")).toArray()) {
        const QJsonObject c = v.toObject();
        TWymiarRysunku w;
        // A missing position becomes -1, off the sheet, so it can't pass for the corner 0, 0.
        w.X = c.value(QStringLiteral("x")).toDouble(-1);
        w.Y = c.value(QStringLiteral("y")).toDouble(-1);
        w.Tekst = c.value(QStringLiteral("text")).toString();
        w.Rodzaj = c.value(QStringLiteral("kind")).toString();
        w.Nominal = c.value(QStringLiteral("nominal")).toDouble(std::nan(""));
        w.Dolna = Opcja(c.value(QStringLiteral("lower")));
        w.Gorna = Opcja(c.value(QStringLiteral("upper")));
        w.Pasowanie = c.value(QStringLiteral("fit")).toString();
        w.Ilosc = c.value(QStringLiteral("count")).toInt(1);
        e.Wymiary.append(w);
    }
    return true;
}

void Obroc(TEtykietyRysunku &e, double stopnie)
{
    // In millimetres, so that the turn is a true rotation on a sheet that is
    // not square.
    const double a = stopnie * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // Without a size the sheet counts as square. On 200 x 100 mm a turn by 90 degrees takes (1,
    // 0.5) to (0.5, 1.5): results may leave 0..1.
    const double w = e.SzerokoscMm > 0 ? e.SzerokoscMm : 1, h = e.WysokoscMm > 0 ? e.WysokoscMm : 1;
    for (TWymiarRysunku &p : e.Wymiary) {
        const double x = (p.X - 0.5) * w, y = (p.Y - 0.5) * h;
        p.X = 0.5 + (x * c - y * s) / w;
        p.Y = 0.5 + (x * s + y * c) / h;
    }
}
