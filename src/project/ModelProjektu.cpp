#include "project/ModelProjektu.h"

#include "project/BlokadaPliku.h"
#include "project/PlikIni.h"

#include <QFileInfo>

namespace {
struct TStanPliku {
    bool Istnieje = false;
    QDateTime Czas;
    qint64 Rozmiar = -1;
};

TStanPliku StanPliku(const QString &plik)
{
    const QFileInfo f(plik);
    if (!f.isFile())
        return {};
    return {true, f.lastModified(), f.size()};
}
} // namespace

TModelProjektu::TModelProjektu() : FIni(std::make_unique<TPlikIni>(QString(), QByteArray()))
{
    FTimer.setInterval(ODSTEP_SPRAWDZANIA_PROJEKTU);
    connect(&FTimer, &QTimer::timeout, this, [this] { SprawdzZmiane(); });
}

TModelProjektu::~TModelProjektu()
{
    // The check owns copies; its answer is dropped once this is gone.
    FSprawdzenie.Przerwij();
}

void TModelProjektu::Otworz(const QString &plik)
{
    ++FPokolenie;
    FPlik = plik;
    FOdcisk.clear();
    FCzas = QDateTime();
    FRozmiar = -1;
    FIni = std::make_unique<TPlikIni>(plik, QByteArray());
    FPoprzedni.reset();
    FWstrzymany = false;
    if (plik.isEmpty()) {
        FTimer.stop();
        return;
    }
    Odswiez();
    FTimer.start();
}

bool TModelProjektu::Przyjmij(const QByteArray &tresc, const QDateTime &czas, qint64 rozmiar)
{
    FCzas = czas;
    FRozmiar = rozmiar;
    const QByteArray odcisk = OdciskTresci(tresc);
    if (odcisk == FOdcisk && !FOdcisk.isEmpty())
        return false;
    FOdcisk = odcisk;
    FPoprzedni = std::move(FIni);
    FIni = std::make_unique<TPlikIni>(FPlik, tresc);
    ++FPokolenie;
    emit Zmieniony();
    return true;
}

void TModelProjektu::Zapisz(TPlikIni &ini)
{
    ini.Zapisz();
    if (!Jest(ini.NazwaPliku()))
        return;
    FWstrzymany = false; // what was written holds the file's newer content too
    const TStanPliku s = StanPliku(FPlik);
    Przyjmij(ini.Tekst(), s.Czas, s.Rozmiar);
}

bool TModelProjektu::Odswiez()
{
    if (FPlik.isEmpty() || FWstrzymany)
        return false;
    // A file away (a share gone, a folder in its place, no right to read)
    // leaves the project as last read.
    const TStanPliku s = StanPliku(FPlik);
    QByteArray tresc;
    if (!s.Istnieje || !CzytajPlikWspolny(FPlik, &tresc, nullptr))
        return false;
    return Przyjmij(tresc, s.Czas, s.Rozmiar);
}

void TModelProjektu::SprawdzZmiane()
{
    // One check at a time; one of content since replaced counts for nothing.
    if (FPlik.isEmpty() || FWstrzymany || (FSprawdzanie && FPokolenieSprawdzane == FPokolenie))
        return;
    FSprawdzanie = true;
    FPokolenieSprawdzane = FPokolenie;
    const QString plik = FPlik;
    const QDateTime czas = FCzas;
    const qint64 rozmiar = FRozmiar;
    const quint64 pokolenie = FPokolenie;
    struct TOdczyt {
        TStanPliku S;
        QByteArray Tresc;
        bool Przeczytany = false;
    };
    FSprawdzenie = UruchomWTle(
        this, QStringLiteral("sprawdzenie pliku projektu"),
        [plik, czas, rozmiar] {
            TOdczyt o;
            o.S = StanPliku(plik);
            const bool zmieniony = o.S.Istnieje && (o.S.Czas != czas || o.S.Rozmiar != rozmiar);
            o.Przeczytany = zmieniony && CzytajPlikWspolny(plik, &o.Tresc, nullptr);
            return o;
        },
        [this, pokolenie](const TOdczyt &o) {
            if (pokolenie == FPokolenieSprawdzane)
                FSprawdzanie = false;
            // An edit saved here meanwhile is newer than this read.
            if (o.Przeczytany && pokolenie == FPokolenie && !FWstrzymany)
                Przyjmij(o.Tresc, o.S.Czas, o.S.Rozmiar);
        });
}

void TModelProjektu::Wstrzymaj()
{
    if (!FPoprzedni || FWstrzymany)
        return;
    FWstrzymany = true;
    // The file's time stays that of the newer content: Pusc reads it anew.
    const QByteArray tresc = FPoprzedni->Tekst();
    FOdcisk = OdciskTresci(tresc);
    FIni = std::make_unique<TPlikIni>(FPlik, tresc);
    ++FPokolenie;
    emit Zmieniony();
}

void TModelProjektu::Pusc()
{
    if (!FWstrzymany)
        return;
    FWstrzymany = false;
    if (!Odswiez()) // the file away: the next check takes it
        FCzas = QDateTime();
}

void TModelProjektu::Zapomnij()
{
    FWstrzymany = false;
    FPoprzedni.reset();
    ++FPokolenie;
    FOdcisk.clear();
    FCzas = QDateTime();
    FRozmiar = -1;
    FIni = std::make_unique<TPlikIni>(FPlik, QByteArray());
}

TModelProjektu &ModelProjektu()
{
    static TModelProjektu model;
    return model;
}
