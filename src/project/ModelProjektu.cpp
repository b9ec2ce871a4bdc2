#include "project/ModelProjektu.h"

#include "project/BlokadaPliku.h"
#include "project/PlikIni.h"
#include "project/SystemPlikow.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
    // What still waits of the project left is kept and goes on its own.
    const bool zostawione = !FCzekajace.isEmpty();
    if (zostawione)
        ZapiszDziennik();
    ++FOtwarcie;
    FBaza.clear();
    FCzekajace.clear();
    FWToku = 0;
    FNieobecny = false;
    FSonda = false;
    FOdstep = FPierwszyOdstep;
    UstawStan(QString(), false);
    ++FPokolenie;
    FPlik = plik;
    FOdcisk.clear();
    FCzas = QDateTime();
    FRozmiar = -1;
    FIni = std::make_unique<TPlikIni>(plik, QByteArray());
    FPoprzedni.reset();
    FWstrzymany = false;
    if (zostawione)
        QTimer::singleShot(0, this, [this] { PonowZalegle(); });
    if (plik.isEmpty()) {
        FTimer.stop();
        return;
    }
    // Edits kept on the station from an earlier run go over the file.
    QFile dziennik(PlikZmian(plik));
    if (dziennik.open(QIODevice::ReadOnly)) {
        QDataStream d(&dziennik);
        d.setVersion(QDataStream::Qt_6_4);
        QString nazwa;
        QList<QByteArray> zmiany;
        d >> nazwa >> zmiany;
        if (d.status() == QDataStream::Ok && nazwa == plik)
            FCzekajace = zmiany;
    }
    Odswiez();
    if (!Wczytany())
        FCzekajace.clear(); // never over a project not read: they wait for the next time
    if (!FCzekajace.isEmpty()) {
        Odbuduj();
        Wyslij();
    }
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
    FBaza = tresc;
    return Odbuduj();
}

bool TModelProjektu::Odbuduj()
{
    auto nowy = std::make_unique<TPlikIni>(FPlik, FBaza);
    for (const QByteArray &z : std::as_const(FCzekajace))
        nowy->PonowZmiany(z);
    nowy->FZmieniony = false; // the model's copy never writes
    nowy->FOstatniaProba = false;
    if (FIni && nowy->Tekst() == FIni->Tekst())
        return false;
    FPoprzedni = std::move(FIni);
    FIni = std::move(nowy);
    ++FPokolenie;
    emit Zmieniony();
    return true;
}

const QByteArray *TModelProjektu::TrescDoEdycji(const QString &plik)
{
    // Never read (a project just made, a file away at its opening): the file.
    if (!Jest(plik) || FOdcisk.isEmpty())
        return nullptr;
    FDoEdycji = FIni->Tekst();
    return &FDoEdycji;
}

void TModelProjektu::Zapisz(TPlikIni &ini)
{
    if (!Jest(ini.NazwaPliku()) || FOdcisk.isEmpty()) {
        ini.Zapisz();
        if (!Jest(ini.NazwaPliku()))
            return;
        FWstrzymany = false; // what was written holds the file's newer content too
        const TStanPliku s = StanPliku(FPlik);
        Przyjmij(ini.Tekst(), s.Czas, s.Rozmiar);
        return;
    }
    if (!ini.FZmieniony)
        return;
    FCzekajace.append(ini.ZmianyDoPonowienia());
    ini.FZmieniony = false; // handed on: its destructor writes nothing
    FWstrzymany = false;
    if (FNieobecny || FWToku) {
        Odbuduj();
        if (FNieobecny) // known away: kept on the station, the next attempt takes it
            ZapiszDziennik();
        return; // else it follows the save in flight
    }
    FBladOdRazu.clear();
    FOdpowiedzDlaZapisu = true;
    ++FCzekania;
    Wyslij();
    FOdpowiedzDlaZapisu = false;
    // Written within the bound: the project is what was written (one
    // change); else the edit shows now, over the file as last known.
    if (FWToku)
        Odbuduj();
    if (FBladOdRazu.isEmpty())
        return;
    // The share answered and refused: the edit is not made.
    FCzekajace.removeLast();
    Odbuduj();
    if (!FCzekajace.isEmpty()) {
        Czekaj();
        ZaplanujSonde();
    }
    throw EBladZapisu(FBladOdRazu);
}

struct TModelProjektu::TWynikZapisu {
    bool Zapisany = false;
    QByteArray Tekst;
    TStanPliku S;
    QString Blad;
};

void TModelProjektu::Wyslij()
{
    FWToku = FCzekajace.size();
    const QString plik = FPlik;
    const QByteArray baza = FBaza;
    const QList<QByteArray> zmiany = FCzekajace;
    const quint64 otwarcie = FOtwarcie;
    const qsizetype ile = FWToku;
    // The window waits no longer than a reading does; the edit is kept on
    // the station after the longer bound.
    const int odRazu = CzasOdpowiedziUdzialu();
    const int granica = std::max(odRazu, GRANICA_ZAPISU_PROJEKTU_MS);
    FWysylanie = true;
    WTleZGranica(
        this,
        [this, plik, baza, zmiany, otwarcie, ile]() -> std::function<void()> {
            TWynikZapisu w;
            // Over the file as it is under its lock: another station's
            // change of another key stays.
            TPlikIni doc(plik, baza);
            doc.FOstatniaProba = false;
            for (const QByteArray &z : zmiany)
                doc.PonowZmiany(z);
            try {
                doc.Zapisz();
                w.Zapisany = true;
                w.Tekst = doc.Tekst();
                w.S = StanPliku(plik);
            } catch (const EBladMervo &e) {
                w.Blad = e.Komunikat;
            }
            return [this, w, otwarcie, ile] {
                if (otwarcie == FOtwarcie)
                    Odebrano(w, ile);
            };
        },
        odRazu, granica,
        [this, otwarcie] {
            if (otwarcie == FOtwarcie && FWToku)
                Czekaj();
        });
    FWysylanie = false;
}

void TModelProjektu::Odebrano(const TWynikZapisu &w, qsizetype ile)
{
    FWToku = 0;
    if (!w.Zapisany) {
        if (FOdpowiedzDlaZapisu && FWysylanie && !FNieobecny) {
            FBladOdRazu = w.Blad;
            return;
        }
        Czekaj();
        ZaplanujSonde();
        return;
    }
    FCzekajace.erase(FCzekajace.begin(), FCzekajace.begin() + std::min(ile, FCzekajace.size()));
    FCzas = w.S.Czas;
    FRozmiar = w.S.Rozmiar;
    FOdcisk = OdciskTresci(w.Tekst);
    FBaza = w.Tekst;
    Odbuduj();
    FOdstep = FPierwszyOdstep;
    if (!FCzekajace.isEmpty()) { // made while this was written
        if (FNieobecny)
            ZapiszDziennik();
        Wyslij();
        return;
    }
    QFile::remove(PlikZmian(FPlik));
    if (FNieobecny) {
        FNieobecny = false;
        UstawStan(TEKST_ZMIAN_ZAPISANYCH, false);
    }
}

void TModelProjektu::Czekaj()
{
    ZapiszDziennik();
    if (FNieobecny)
        return;
    FNieobecny = true;
    UstawStan(TEKST_ZMIAN_CZEKAJACYCH, true);
}

void TModelProjektu::ZaplanujSonde()
{
    if (FSonda)
        return;
    FSonda = true;
    const quint64 otwarcie = FOtwarcie;
    QTimer::singleShot(FOdstep, this, [this, otwarcie] {
        if (otwarcie != FOtwarcie)
            return;
        FSonda = false;
        if (!FWToku && !FCzekajace.isEmpty())
            Wyslij();
    });
    FOdstep = std::min(FOdstep * 2, FNajdluzszyOdstep);
}

QString TModelProjektu::PlikZmian(const QString &plik) const
{
    const QString folder = FFolderZmian.isEmpty()
        ? FolderDanychLokalnych() + QStringLiteral("Oczekujace zmiany projektow/")
        : FFolderZmian;
    return folder + QString::fromLatin1(QCryptographicHash::hash(plik.toUtf8(), QCryptographicHash::Sha1).toHex())
        + QStringLiteral(".zmiany");
}

void TModelProjektu::ZapiszDziennik()
{
    if (FPlik.isEmpty())
        return;
    // On the station's own disk, crash-safely: a power cut loses no edit
    // the status line said was kept.
    const QString plik = PlikZmian(FPlik);
    if (FCzekajace.isEmpty()) {
        QFile::remove(plik);
        return;
    }
    QDir().mkpath(QFileInfo(plik).path());
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_4);
    d << FPlik << FCzekajace;
    ZapiszAtomowo(plik, b);
}

namespace {
// One journal of waiting edits written to its project: false when the share
// did not take them (the journal stays).
bool PonowDziennik(const QString &dziennik)
{
    QFile f(dziennik);
    if (!f.open(QIODevice::ReadOnly))
        return true; // gone meanwhile: written by the model
    const QByteArray bajty = f.readAll();
    f.close();
    QDataStream d(bajty);
    d.setVersion(QDataStream::Qt_6_4);
    QString plik;
    QList<QByteArray> zmiany;
    d >> plik >> zmiany;
    if (d.status() != QDataStream::Ok || plik.isEmpty())
        return true; // not one of ours: nothing to write
    if (!QFileInfo(plik).isFile())
        return false; // the share away (or the project moved): kept
    TPlikIni doc(plik, nullptr);
    doc.FOstatniaProba = false;
    for (const QByteArray &z : std::as_const(zmiany))
        doc.PonowZmiany(z);
    try {
        doc.Zapisz();
    } catch (const EBladMervo &) {
        return false;
    }
    // Unless the model kept newer edits in it meanwhile.
    QFile teraz(dziennik);
    if (teraz.open(QIODevice::ReadOnly) && teraz.readAll() == bajty) {
        teraz.close();
        QFile::remove(dziennik);
    }
    return true;
}
} // namespace

void TModelProjektu::PonowZalegle()
{
    const QString wlasny = FPlik.isEmpty() ? QString() : PlikZmian(FPlik);
    const QFileInfoList pliki =
        QDir(QFileInfo(PlikZmian(QString())).path()).entryInfoList({QStringLiteral("*.zmiany")}, QDir::Files);
    for (const QFileInfo &f : pliki) {
        const QString dziennik = f.filePath();
        if (dziennik == wlasny || FZalegleWToku.contains(dziennik))
            continue;
        FZalegleWToku << dziennik;
        WTleZGranica(
            this,
            [this, dziennik]() -> std::function<void()> {
                const bool zapisany = PonowDziennik(dziennik);
                return [this, dziennik, zapisany] {
                    FZalegleWToku.removeAll(dziennik);
                    if (zapisany || FZalegleZaplanowane)
                        return;
                    FZalegleZaplanowane = true;
                    QTimer::singleShot(FNajdluzszyOdstep, this, [this] {
                        FZalegleZaplanowane = false;
                        PonowZalegle();
                    });
                };
            },
            0, 0, {});
    }
}

bool TModelProjektu::CzekajNaZalegle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (!FZalegleWToku.isEmpty() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return FZalegleWToku.isEmpty();
}

void TModelProjektu::UstawStan(const QString &Tekst, bool Blad)
{
    if (Tekst == FStanZapisu)
        return;
    FStanZapisu = Tekst;
    emit StanZapisuZmieniony(Tekst, Blad);
}

void TModelProjektu::UstawOdstepySondy(int PierwszyMs, int NajdluzszyMs)
{
    FPierwszyOdstep = FOdstep = PierwszyMs;
    FNajdluzszyOdstep = NajdluzszyMs;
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

void TModelProjektu::Porzuc()
{
    FCzekajace.clear();
    Zamknij();
}

void TModelProjektu::Zapomnij()
{
    FWstrzymany = false;
    FPoprzedni.reset();
    ++FPokolenie;
    FOdcisk.clear();
    FCzas = QDateTime();
    FRozmiar = -1;
    FBaza.clear();
    FIni = std::make_unique<TPlikIni>(FPlik, QByteArray());
}

TModelProjektu &ModelProjektu()
{
    static TModelProjektu model;
    return model;
}
