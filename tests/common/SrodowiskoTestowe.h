#pragma once
// A temporary program folder for one test: the settings file, the default
// library ("Parts/") and everything else the program writes beside itself
// land there. The retry pause is replaced by a counter, so a failing write
// costs no time; `Pauzy` tells how many pauses the attempts took, and
// `PoPauzie` changes the world during one of them (an attempt follows a
// pause only if the loop makes it, so this counts attempts too).
//
//   TSrodowiskoTestowe srodowisko;            // program folder + defaults
//   srodowisko.Plik("Parts/W1/W1.mervo", "[MAIN]\r\n");
//   WczytajKonfiguracje();
#include "common/Pliki.h"
#include "measuring/PisarzWynikow.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>

class TSrodowiskoTestowe {
public:
    explicit TSrodowiskoTestowe(bool zPauzami = false)
    {
        UstawFolderProgramu(FFolder.path());
        UstawDomyslneUstawienia();
        // A loaded test machine's disk is no absent share.
        UstawCzasOdpowiedziUdzialu(60000);
        if (!zPauzami)
            UstawPauzeProb([this](int) {
                ++Pauzy;
                const auto krok = FKroki.find(Pauzy);
                if (krok != FKroki.end())
                    krok->second();
            });
    }
    ~TSrodowiskoTestowe()
    {
        UstawPauzeProb({});
        UstawCzasOdpowiedziUdzialu(200);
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

    // Runs `krok` during pause number `nr` (counted from 1).
    void PoPauzie(int nr, std::function<void()> krok) { FKroki[nr] = std::move(krok); }

    int Pauzy = 0;

private:
    QTemporaryDir FFolder;
    std::map<int, std::function<void()>> FKroki;
};

inline QByteArray CzytajBajty(const QString &plik) { return Czytaj(plik); }
