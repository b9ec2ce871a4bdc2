#pragma once
// Window grabs to look at, written only when asked: with MERVO_ZRZUTY set to
// a folder, tests write their PNGs there; otherwise nothing is written.
//
//   MERVO_ZRZUTY=/tmp/zrzuty ctest -R tst_okno
#include <QDir>
#include <QImage>
#include <QWidget>

inline QString FolderZrzutow()
{
    return qEnvironmentVariable("MERVO_ZRZUTY");
}

inline void ZapiszZrzut(const QImage &obraz, const QString &nazwa)
{
    const QString folder = FolderZrzutow();
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    obraz.save(QDir(folder).filePath(nazwa));
}

inline void ZapiszZrzut(QWidget *okno, const QString &nazwa)
{
    if (!FolderZrzutow().isEmpty())
        ZapiszZrzut(okno->grab().toImage(), nazwa);
}
