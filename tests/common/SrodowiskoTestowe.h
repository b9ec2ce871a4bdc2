#pragma once
// A temporary program folder for one test: the settings file, the default
// library ("Parts/") and everything else the program writes beside itself
// land there. The retry pause is replaced by a counter, so a failing write
// costs no time; `Pauzy` tells how many pauses the attempts took.
//
//   TSrodowiskoTestowe srodowisko;            // program folder + defaults
//   srodowisko.Plik("Parts/W1/W1.mervo", "[MAIN]\r\n");
//   WczytajKonfiguracje();
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TSrodowiskoTestowe {
public:
    explicit TSrodowiskoTestowe(bool zPauzami = false)
    {
        UstawFolderProgramu(FFolder.path());
        UstawDomyslneUstawienia();
        if (!zPauzami)
            UstawPauzeProb([this](int) { ++Pauzy; });
    }
    ~TSrodowiskoTestowe()
    {
        UstawPauzeProb({});
        UstawFolderProgramu(QString());
    }
    TSrodowiskoTestowe(const TSrodowiskoTestowe &) = delete;
    TSrodowiskoTestowe &operator=(const TSrodowiskoTestowe &) = delete;

    bool Gotowe() const { return FFolder.isValid(); }
    // The program folder, with a trailing "/".
    QString Program() const { return ZUkosnikiem(FFolder.path()); }
    // The default library, with a trailing "/".
    QString Biblioteka() const { return Program() + FOLDER_DETALI + QLatin1Char('/'); }
    // Creates a file (and its folders) under the program folder; returns its full path.
    QString Plik(const QString &wzgledna, const QByteArray &tresc = QByteArray()) const
    {
        const QString p = Program() + wzgledna;
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(tresc);
        return p;
    }
    // Creates a folder under the program folder; returns it with a trailing "/".
    QString Folder(const QString &wzgledna) const
    {
        QDir().mkpath(Program() + wzgledna);
        return ZUkosnikiem(Program() + wzgledna);
    }

    int Pauzy = 0;

private:
    QTemporaryDir FFolder;
};

inline QByteArray CzytajBajty(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
