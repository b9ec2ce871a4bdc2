// Labelled test drawings for callout recognition.
//   rysunki_testowe rysuj FORMAT ZIARNO PLIK.pdf   the sheet and PLIK.json beside it
//   rysunki_testowe obroc WE.json WY.json STOPNIE  the labels of the sheet turned
//                                                  clockwise about its centre
#include "Etykiety.h"
#include "GeneratorRysunku.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

// Hands back 1 so that main can print the reason and end with a failing exit code in one return
// statement.
int Blad(const QString &t)
{
    std::fprintf(stderr, "rysunki_testowe: %s\n", qPrintable(t));
    return 1;
}

// QSaveFile collects the bytes in a temporary file, and only commit() puts it in place of the
// target. A failed open or a short write skips the commit, so a file already at that path keeps
// its old content.
bool Zapisz(const QString &sciezka, const QByteArray &tresc)
{
    QSaveFile f(sciezka);
    return f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size() && f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("rysuj")) {
        bool ok = false;
        // toUInt refuses a minus sign, letters and values above 4294967295. The format is compared
        // case-sensitively, so "a4" is turned down here too.
        const quint32 ziarno = a[3].toUInt(&ok);
        if (!ok || !QStringList({"A4", "A3", "A1"}).contains(a[2]))
            return Blad(QStringLiteral("format A4, A3 or A1 and a whole seed expected"));
        TEtykietyRysunku e;
        QString b;
        if (!GenerujRysunek(a[2], ziarno, a[4], e, &b))
            return Blad(b);
        // "x.pdf" and "x.PDF" both give "x.json"; a name without that ending keeps all of itself,
        // so "x" also gives "x.json".
        QString json = a[4];
        if (json.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            json.chop(4);
        if (!Zapisz(json + QStringLiteral(".json"), DoJson(e)))
            return Blad(QStringLiteral("cannot write ") + json + QStringLiteral(".json"));
        std::printf("%s: %lld wymiarów\n", qPrintable(a[4]), qlonglong(e.Wymiary.size()));
        return 0;
    }
    if (a.size() == 5 && a[1] == QLatin1String("obroc")) {
        QFile f(a[2]);
        TEtykietyRysunku e;
        QString b;
        // When the file can't be opened, ZJson is not called and b stays empty, which is why the
        // file's own error text is printed then.
        if (!f.open(QIODevice::ReadOnly) || !ZJson(f.readAll(), e, &b))
            return Blad(a[2] + QStringLiteral(": ") + (b.isEmpty() ? f.errorString() : b));
        bool ok = false;
        const double kat = a[4].toDouble(&ok);
        if (!ok)
            return Blad(QStringLiteral("angle expected: ") + a[4]);
        Obroc(e, kat);
        if (!Zapisz(a[3], DoJson(e)))
            return Blad(QStringLiteral("cannot write ") + a[3]);
        return 0;
    }
    return Blad(QStringLiteral("usage: rysunki_testowe rysuj A4|A3|A1 SEED FILE.pdf | obroc IN.json OUT.json DEGREES"));
}
