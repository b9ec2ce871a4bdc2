#pragma once
// The open project in memory: its file read once when it opens, every key
// read from here, every edit saved through TPlikIni (the merge under the
// file's lock) and taken back as written. Another station's change of the
// file is noticed by its time, checked off the GUI thread, and taken in.
// An edit shows at once and is written on a thread of its own: when the
// share does not answer within a short bound it waits, in order, durable
// on the station's disk, and is replayed under the lock once it is back
// (after a restart too).
#include "project/PlikIni.h"
#include "project/Tlo.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

// How often the file's time is looked at while a project is open (ms).
constexpr int ODSTEP_SPRAWDZANIA_PROJEKTU = 3000;
// How long an edit's save waits for the share before the edit is kept on
// the station (the window itself waits only as long as a reading does).
constexpr int GRANICA_ZAPISU_PROJEKTU_MS = 200;

inline const QString TEKST_ZMIAN_CZEKAJACYCH =
    QStringLiteral("Zmiany projektu czekają na stanowisku – folder części niedostępny");
inline const QString TEKST_ZMIAN_ZAPISANYCH = QStringLiteral("✓ Zmiany projektu zapisane w folderze części");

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
    // Whether its file was read (it exists and answered).
    bool Wczytany() const { return !FOdcisk.isEmpty(); }

    // Saves `ini` (a changed document of any file) with TPlikIni::Zapisz;
    // when it is this project's file, its changes become the project at
    // once and are written in the background (what was written becomes the
    // project). Throws as Zapisz does when the share refuses them within the
    // bound, the project then stays as it was.
    void Zapisz(TPlikIni &ini);
    // What an edit starts from: the project's text when `plik` is the
    // project in memory, else null (the file is read).
    const QByteArray *TrescDoEdycji(const QString &plik);
    // Edits not yet in the file (waiting, or being written).
    int CzekajaceZmiany() const { return int(FCzekajace.size()); }
    // How many edits the window waited for the share with (bounded); the
    // rest were kept at once: it was known to be away, or busy with one.
    int CzekaniaNaUdzial() const { return FCzekania; }
    // The status line's words about them; empty: nothing to say.
    const QString &StanZapisu() const { return FStanZapisu; }
    // The pauses between attempts while the share is away: the first,
    // doubled up to the longest (tests shorten them).
    void UstawOdstepySondy(int PierwszyMs, int NajdluzszyMs);
    // Where waiting edits are kept (tests; empty: the local data folder).
    void UstawFolderZmian(const QString &Folder) { FFolderZmian = Folder; }
    QString PlikZmian(const QString &plik) const;
    // The program ends: edits still being written are kept on the station
    // (the next start writes what the share has not taken).
    void ZachowajCzekajace()
    {
        if (!FCzekajace.isEmpty())
            ZapiszDziennik();
    }
    // Edits an earlier run (or a project left since) keeps waiting for
    // projects not open now go to their files in the background, under the
    // lock; what the share does not take is tried again later.
    void PonowZalegle();
    // Until no such edit is being written, at most `ms` (tests).
    bool CzekajNaZalegle(int ms);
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
    // Closed as a kill leaves it (tests): the waiting edits are gone from
    // memory, their copy on the station stays.
    void Porzuc();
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
    // StanZapisu changed; `Blad`: the edits wait.
    void StanZapisuZmieniony(const QString &Tekst, bool Blad);

private:
    bool Przyjmij(const QByteArray &tresc, const QDateTime &czas, qint64 rozmiar);
    // The project: the file's content with the waiting edits over it.
    bool Odbuduj();
    void Wyslij();
    struct TWynikZapisu;
    void Odebrano(const TWynikZapisu &w, qsizetype ile);
    void Czekaj();
    void ZaplanujSonde();
    void ZapiszDziennik();
    void UstawStan(const QString &Tekst, bool Blad);

    QByteArray FBaza;              // the file's content as last read or written
    QList<QByteArray> FCzekajace;  // edits not yet in it, in order
    qsizetype FWToku = 0;          // of them, being written now
    bool FNieobecny = false;       // the share did not answer: they wait
    bool FWysylanie = false;
    bool FOdpowiedzDlaZapisu = false; // a refusal within the bound is the edit's
    QString FBladOdRazu;
    quint64 FOtwarcie = 0;         // an answer about another project is dropped
    int FPierwszyOdstep = 1000, FNajdluzszyOdstep = 10000, FOdstep = 1000;
    bool FSonda = false;
    int FCzekania = 0;
    QString FStanZapisu;
    QString FFolderZmian;
    QByteArray FDoEdycji;
    QStringList FZalegleWToku;     // their files, being written
    bool FZalegleZaplanowane = false;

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

// An edit's document: the project as the model holds it, so that an edit
// never reads a share that may be gone (another file: read as it is).
// Unsaved changes of the project go to the model as it is destroyed.
class TEdycjaProjektu : public TPlikIni {
public:
    explicit TEdycjaProjektu(const QString &plik)
        : TPlikIni(plik, ModelProjektu().TrescDoEdycji(plik)), FZModelu(ModelProjektu().Jest(plik))
    {
    }
    ~TEdycjaProjektu()
    {
        if (FZModelu && FZmieniony && ModelProjektu().Jest(NazwaPliku()))
            try {
                ModelProjektu().Zapisz(*this);
            } catch (...) {
                FZmieniony = false;
            }
    }

private:
    bool FZModelu;
};
