#include "project/PlikiTymczasowe.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// The atomic replace names its temporary file after the target plus six
// random ASCII letters.
constexpr int DLUGOSC_PRZYROSTKA = 6;

bool LiteraAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
} // namespace

bool JestPlikiemTymczasowym(const QString &nazwa, const QString &cel)
{
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity wielkosc = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity wielkosc = Qt::CaseSensitive;
#endif
    if (cel.isEmpty() || nazwa.size() != cel.size() + 1 + DLUGOSC_PRZYROSTKA)
        return false;
    if (!nazwa.startsWith(cel, wielkosc) || nazwa[cel.size()] != QLatin1Char('.'))
        return false;
    for (qsizetype i = cel.size() + 1; i < nazwa.size(); ++i)
        if (!LiteraAscii(nazwa[i]))
            return false;
    return true;
}

int UsunPozostalosciZapisu(const QString &plik)
{
    const QFileInfo info(plik);
    const QString cel = info.fileName();
    int usuniete = 0;
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (JestPlikiemTymczasowym(it.fileName(), cel) && QFile::remove(it.filePath()))
            ++usuniete;
    }
    return usuniete;
}

bool ZapiszWMiejscu(const QString &plik, const QByteArray &dane, QString *blad)
{
    QFile f(plik);
    // Not truncated first: should the write fail, less of the old text is gone.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || f.write(dane) != dane.size()
        || !f.resize(dane.size()) || !f.flush()) {
        if (blad)
            *blad = f.errorString();
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        if (blad)
            *blad = f.errorString();
        return false;
    }
    return true;
}
