#pragma once
// The open project in memory: its file read once when it opens, every key
// read from here, every edit saved through TPlikIni (the merge under the
// file's lock) and taken back as written. Another station's change of the
// file is noticed by its time, checked off the GUI thread, and taken in.
#include "project/Tlo.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class TPlikIni;

// How often the file's time is looked at while a project is open (ms).
constexpr int ODSTEP_SPRAWDZANIA_PROJEKTU = 3000;

class TModelProjektu : public QObject {
    Q_OBJECT
public:
    TModelProjektu();
    ~TModelProjektu() override;

    // Reads `plik` (the project opened); an empty name closes it.
    void Otworz(const QString &plik);
    void Zamknij() { Otworz(QString()); }
    const QString &Plik() const { return FPlik; }
    // The project as last read or saved; empty without one.
    const TPlikIni &Ini() const { return *FIni; }
    // The project of `plik`, opened first when another one (or none) is in
    // memory: the open project's file name is what decides.
    const TPlikIni &Dla(const QString &plik)
    {
        if (plik != FPlik)
            Otworz(plik);
        return *FIni;
    }
    // Whether the project in memory is that of `plik`.
    bool Jest(const QString &plik) const { return !FPlik.isEmpty() && plik == FPlik; }

    // Saves `ini` (a changed document of any file) with TPlikIni::Zapisz;
    // when it is this project's file, what was written becomes the project.
    // Throws as Zapisz does, the project then stays as it was.
    void Zapisz(TPlikIni &ini);
    // Reads the file now and takes it when it can be read and exists;
    // returns whether the project changed. For a dimension the project
    // does not have: it may have come back.
    bool Odswiez();
    // Looks at the file's time on a worker; a changed, readable file is
    // taken in on this object's thread (Zmieniony follows).
    void SprawdzZmiane();
    // Forgets the project's content, keeping its name (tests: as if it had
    // never been read).
    void Zapomnij();
    // Waits for a check in flight (tests).
    void CzekajNaSprawdzenie() { FSprawdzenie.Zaczekaj(10000); }

    // The project as it was before the last change taken in (null: none).
    const TPlikIni *Poprzedni() const { return FPoprzedni.get(); }
    // Back to the project before the last change, and nothing newer is
    // taken in (a check, a missing dimension) until Pusc(): a part begun
    // on it is measured to its end on the dimensions it began with.
    void Wstrzymaj();
    bool Wstrzymany() const { return FWstrzymany; }
    // The file taken in as it is now.
    void Pusc();

signals:
    // The project's keys changed: an edit saved here or another station's.
    void Zmieniony();

private:
    bool Przyjmij(const QByteArray &tresc, const QDateTime &czas, qint64 rozmiar);

    QString FPlik;
    std::unique_ptr<TPlikIni> FIni;
    std::unique_ptr<TPlikIni> FPoprzedni;
    bool FWstrzymany = false;
    QByteArray FOdcisk;     // of the content taken last
    QDateTime FCzas;        // the file's time when taken
    qint64 FRozmiar = -1;
    quint64 FPokolenie = 0; // a check started before a change is dropped
    bool FSprawdzanie = false;
    quint64 FPokolenieSprawdzane = 0;
    TZadanieTla FSprawdzenie;
    QTimer FTimer;
};

// The one open project.
TModelProjektu &ModelProjektu();
