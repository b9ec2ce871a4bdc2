#pragma once
// A 1100 x 700 screen for the offscreen platform, the smallest a station
// has: call before the application reads its platform; `Folder` holds the
// screen's configuration file and must outlive the application.
#include <QFile>
#include <QTemporaryDir>

[[nodiscard]] inline bool UstawMalyEkran(const QTemporaryDir &Folder)
{
    const QString plik = Folder.filePath(QStringLiteral("ekran.json"));
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(R"({"screens": [{"name": "maly", "x": 0, "y": 0, "width": 1100, "height": 700,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + plik).toLocal8Bit());
    return true;
}
