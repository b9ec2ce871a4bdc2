#pragma once
// A network share standing in for SMB/NFS below the file-system seam: every
// call on a path under `Korzen` can be slowed (each call, and each sync
// more) or made to hang and then fail, as a share gone away does; paths
// elsewhere (the station's own disk) go straight through. Installed for the
// object's lifetime.
//
//   TSystemUdzialu udzial(srodowisko.Biblioteka());
//   udzial.Spowolnij(2, 40);      // 2 ms a call, 40 ms a sync
//   udzial.Odlacz(5000);          // calls hang up to 5 s, then fail
//   udzial.Przywroc();            // hanging calls fail at once, later ones pass
#include "project/SystemPlikow.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class TSystemUdzialu : public TSystemPlikow {
public:
    explicit TSystemUdzialu(const QString &Korzen) : FKorzen(QDir::cleanPath(QFileInfo(Korzen).absoluteFilePath()))
    {
        UstawSystemPlikow(this);
    }
    ~TSystemUdzialu() override
    {
        Przywroc();
        UstawSystemPlikow(nullptr);
    }
    TSystemUdzialu(const TSystemUdzialu &) = delete;
    TSystemUdzialu &operator=(const TSystemUdzialu &) = delete;

    void Spowolnij(int NaWywolanieMs, int NaSynchronizacjeMs)
    {
        std::lock_guard<std::mutex> l(FM);
        FWywolanieMs = NaWywolanieMs;
        FSynchronizacjaMs = NaSynchronizacjeMs;
    }
    // The share goes away: each call hangs up to `ZawieszenieMs`, then fails.
    void Odlacz(int ZawieszenieMs)
    {
        std::lock_guard<std::mutex> l(FM);
        FNieobecny = true;
        FZawieszenieMs = ZawieszenieMs;
    }
    // Back, at full speed; calls hanging now fail (a reconnect does that).
    void Przywroc()
    {
        std::lock_guard<std::mutex> l(FM);
        FNieobecny = false;
        FWywolanieMs = FSynchronizacjaMs = 0;
        ++FPokolenie;
        FZmiana.notify_all();
    }
    // Calls on the share so far (made, failed or hanging).
    int Wywolania() const { return FWywolania; }

    int Utworz(const QString &plik, const QString &wzor, QString *blad) override
    {
        if (!Przejdz(plik, false, blad))
            return -1;
        const int u = TSystemPlikow::Utworz(plik, wzor, blad);
        Zapamietaj(u, plik);
        return u;
    }
    int OtworzIstniejacy(const QString &plik, QString *blad) override
    {
        if (!Przejdz(plik, false, blad))
            return -1;
        const int u = TSystemPlikow::OtworzIstniejacy(plik, blad);
        Zapamietaj(u, plik);
        return u;
    }
    bool Zapisz(int u, const QByteArray &dane, QString *blad) override
    {
        return Przejdz(Plik(u), false, blad) && TSystemPlikow::Zapisz(u, dane, blad);
    }
    bool Przytnij(int u, qint64 rozmiar, QString *blad) override
    {
        return Przejdz(Plik(u), false, blad) && TSystemPlikow::Przytnij(u, rozmiar, blad);
    }
    bool SynchronizujDane(int u, QString *blad) override
    {
        return Przejdz(Plik(u), true, blad) && TSystemPlikow::SynchronizujDane(u, blad);
    }
    bool Zamknij(int u, QString *blad) override
    {
        const QString plik = Plik(u);
        {
            std::lock_guard<std::mutex> l(FM);
            FUchwyty.erase(u);
        }
        // A handle is let go even when the share is away.
        const bool ok = TSystemPlikow::Zamknij(u, blad);
        return Przejdz(plik, false, blad) && ok;
    }
    bool Zamien(const QString &z, const QString &na, QString *blad) override
    {
        return Przejdz(na, false, blad) && TSystemPlikow::Zamien(z, na, blad);
    }
    bool Dowiaz(const QString &z, const QString &na, QString *blad, bool *istnieje, bool *nieobslugiwane) override
    {
        *istnieje = *nieobslugiwane = false;
        return Przejdz(na, false, blad) && TSystemPlikow::Dowiaz(z, na, blad, istnieje, nieobslugiwane);
    }
    bool Usun(const QString &plik) override { return Przejdz(plik, false, nullptr) && TSystemPlikow::Usun(plik); }
    bool SynchronizujFolder(const QString &folder, QString *blad) override
    {
        return Przejdz(folder, true, blad) && TSystemPlikow::SynchronizujFolder(folder, blad);
    }
    bool UtworzFolder(const QString &folder, QString *blad) override
    {
        return Przejdz(folder, false, blad) && TSystemPlikow::UtworzFolder(folder, blad);
    }
    bool Czytaj(const QString &plik, QByteArray *dane, QString *blad) override
    {
        return Przejdz(plik, false, blad) && TSystemPlikow::Czytaj(plik, dane, blad);
    }

private:
    bool NaUdziale(const QString &sciezka) const
    {
        const QString p = QDir::cleanPath(QFileInfo(sciezka).absoluteFilePath());
        return p == FKorzen || p.startsWith(FKorzen + QLatin1Char('/'));
    }
    // Delays or hangs a call on the share; false (with the system's words
    // of a lost connection) when the share is away.
    bool Przejdz(const QString &sciezka, bool synchronizacja, QString *blad)
    {
        if (!NaUdziale(sciezka))
            return true;
        ++FWywolania;
        std::unique_lock<std::mutex> l(FM);
        if (FNieobecny) {
            const int pokolenie = FPokolenie;
            FZmiana.wait_for(l, std::chrono::milliseconds(FZawieszenieMs), [&] { return FPokolenie != pokolenie; });
            if (blad)
                *blad = QStringLiteral("Input/output error");
            return false;
        }
        const int ms = FWywolanieMs + (synchronizacja ? FSynchronizacjaMs : 0);
        l.unlock();
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    void Zapamietaj(int u, const QString &plik)
    {
        if (u < 0)
            return;
        std::lock_guard<std::mutex> l(FM);
        FUchwyty[u] = plik;
    }
    QString Plik(int u)
    {
        std::lock_guard<std::mutex> l(FM);
        const auto it = FUchwyty.find(u);
        return it == FUchwyty.end() ? QString() : it->second;
    }

    const QString FKorzen;
    std::mutex FM;
    std::condition_variable FZmiana;
    std::map<int, QString> FUchwyty;
    bool FNieobecny = false;
    int FZawieszenieMs = 0, FWywolanieMs = 0, FSynchronizacjaMs = 0, FPokolenie = 0;
    std::atomic<int> FWywolania{0};
};
