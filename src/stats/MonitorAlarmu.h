#pragma once
// The trend alarm at the machine without a look at the folder while parts
// are measured: the newest results of the open part are kept in memory,
// read once on a worker when the project opens (or at its first stored
// part), and each part stored here is judged against them at once.
// Results another station stores into the same folder come in with the
// next reading (the project opened again).
#include "archive/WynikiCzesci.h"
#include "project/Tlo.h"
#include "stats/Statystyka.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class TMonitorAlarmu : public QObject {
    Q_OBJECT
public:
    // Runs on the worker: the paths of the `Ile` newest results of the
    // folder, in any order; false when it does not know them (the folder
    // is then listed on the worker).
    using TNajnowsze = std::function<bool(const QString &Folder, int Ile, QStringList &Pliki)>;

    explicit TMonitorAlarmu(QObject *Rodzic = nullptr);
    // Tells the reading in flight to stop and lets it end (bounded); its
    // answer is dropped.
    ~TMonitorAlarmu() override;

    // Asked on this thread as each reading starts: where the newest results
    // can be had without listing the folder (empty: nowhere).
    void UstawZrodlo(std::function<TNajnowsze()> Zrodlo) { FZrodlo = std::move(Zrodlo); }

    // Starts reading the folder's newest results; nothing when they are
    // those of that folder already, unless `OdNowa`.
    void Zasiej(const QString &Folder, bool OdNowa = false);
    // The part just stored in `Folder` (`W` as its file reads, taken from
    // memory): judged now, or as soon as the reading arrives. A part
    // stored again (its file rewritten) replaces its earlier values.
    void Zapisano(const QString &Folder, const TWynikCzesci &W);
    // No part open: forgets everything, a reading in flight is dropped.
    void Zapomnij();

    bool Zasiany() const { return FZasiany; }
    int Oczekujace() const { return FOczekujace.size(); }
    int Ocenione() const { return FOcenione; }
    // The last reading knew the newest files without listing the folder.
    bool BezListowania() const { return FBezListowania; }
    // The results the rules look at, oldest first.
    const QVector<TWynikCzesci> &Okno() const { return FOkno; }
    // Waits for the reading in flight and takes it in (tests); false when
    // the time ran out.
    bool Zaczekaj(int LimitMs = 10000);

    // The warning said of the last part (empty: none), as the window's
    // project and settings word it.
    void UstawKomunikat(const QString &Tekst);
    QString Komunikat() const { return FKomunikat; }

signals:
    // The rules over the newest results for the part stored in `Plik`
    // (empty: none breaks).
    void Ocena(const QString &Plik, const QVector<TAlarmWymiaru> &Alarm);
    void KomunikatZmieniony(const QString &Tekst);

private:
    struct TZasiew {
        QVector<TWynikCzesci> Wyniki;
        TUstawieniaKart Karty;
        bool BezListowania = false;
        bool Gotowy = false; // read whole, not cut short
    };
    void PrzyjmijZasiew(quint64 Numer, const TZasiew &Z);
    // The reading ended, not yet delivered: taken now.
    void PrzyjmijGotowy();
    void Dodaj(const TWynikCzesci &W);
    void Ocen(const QString &Plik);
    void OdswiezKarty();

    std::function<TNajnowsze()> FZrodlo;
    QString FFolder;
    quint64 FNumer = 0; // of the reading that counts; older ones are dropped
    TZadanieTla FZasiew;
    std::shared_ptr<TZasiew> FWynikZasiewu; // filled by the worker before its task ends
    bool FZasiany = false, FBezListowania = false;
    QVector<TWynikCzesci> FOkno;
    QVector<TWynikCzesci> FOczekujace; // stored before the reading came
    TUstawieniaKart FKarty;
    quint64 FWersjaKart = 0;
    int FOcenione = 0;
    QString FKomunikat;
};
