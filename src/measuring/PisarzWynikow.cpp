#include "measuring/PisarzWynikow.h"

#include "measuring/PlikPomiaru.h"
#include "project/Liczebniki.h"
#include "project/SystemPlikow.h"
#include "project/Tlo.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {
using TZegar = std::chrono::steady_clock;

const QByteArray NAGLOWEK_OCZEKUJACEGO = "MERVO oczekujacy wynik 1\n";
const QString ROZSZERZENIE_OCZEKUJACEGO = QStringLiteral(".wynik");

// One part the writer knows: the newest version the window gave, what of it
// reached the share, and its copy on the station while the share is away.
struct TCzesc {
    quint64 Id = 0;
    QString Klucz;       // as the window knows it
    QString Plik;        // its name on the share; empty: not claimed yet
    QString Folder, Detal;
    QDateTime Czas;
    QByteArray Dane;
    quint64 Wersja = 0, Zapisana = 0;
    QString Oczekujacy;  // its copy among the waiting results; empty: none
    // The last run's: no window of this one knows it, and while it has no
    // name it may have reached the share unrecorded.
    bool Poprzednia = false;
    TZegar::time_point NastepnaProba{};
    // The answer to the version the window waits for.
    quint64 Odpowiedziana = 0;
    TStanZapisuWyniku Stan = szwBladZapisu;
    // Handed over while its folder was away, or an attempt failed: its
    // arrival is told as the waiting results'.
    bool Odlozona = false;
};

QByteArray Pole(const QString &t)
{
    return QUrl::toPercentEncoding(t);
}

QString ZPola(const QByteArray &b)
{
    return QUrl::fromPercentEncoding(b);
}

QByteArray TekstOczekujacego(const TCzesc &c)
{
    QByteArray t = NAGLOWEK_OCZEKUJACEGO;
    t += "Klucz=" + Pole(c.Klucz) + '\n';
    t += "Plik=" + Pole(c.Plik) + '\n';
    t += "Folder=" + Pole(c.Folder) + '\n';
    t += "Detal=" + Pole(c.Detal) + '\n';
    t += "Czas=" + c.Czas.toString(Qt::ISODateWithMs).toUtf8() + '\n';
    t += '\n';
    return t + c.Dane;
}

bool CzytajOczekujacy(const QByteArray &t, TCzesc &c)
{
    if (!t.startsWith(NAGLOWEK_OCZEKUJACEGO))
        return false;
    const qsizetype koniec = t.indexOf("\n\n", NAGLOWEK_OCZEKUJACEGO.size() - 1);
    if (koniec < 0)
        return false;
    const QList<QByteArray> linie = t.mid(NAGLOWEK_OCZEKUJACEGO.size(), koniec - NAGLOWEK_OCZEKUJACEGO.size() + 1)
                                        .split('\n');
    for (const QByteArray &l : linie) {
        const qsizetype r = l.indexOf('=');
        if (r < 0)
            continue;
        const QByteArray k = l.left(r), w = l.mid(r + 1);
        if (k == "Klucz")
            c.Klucz = ZPola(w);
        else if (k == "Plik")
            c.Plik = ZPola(w);
        else if (k == "Folder")
            c.Folder = ZPola(w);
        else if (k == "Detal")
            c.Detal = ZPola(w);
        else if (k == "Czas")
            c.Czas = QDateTime::fromString(QString::fromUtf8(w), Qt::ISODateWithMs);
    }
    c.Dane = t.mid(koniec + 2);
    return !c.Folder.isEmpty() && !c.Detal.isEmpty() && c.Czas.isValid() && !c.Klucz.isEmpty();
}

bool TeSameBajty(const QString &Plik, const QByteArray &Dane)
{
    QFile f(Plik);
    return f.size() == Dane.size() && f.open(QIODevice::ReadOnly) && f.readAll() == Dane;
}

// The system's words for a share that went away (as the seam reports
// them), as opposed to one that answers and refuses.
bool UdzialNieosiagalny(const QString &blad)
{
    static const QStringList teksty = [] {
        QStringList t;
        for (int kod : {EIO, ENOTCONN, ETIMEDOUT, EHOSTUNREACH, ENETDOWN, ENETUNREACH, ENETRESET, ECONNABORTED,
                        ECONNRESET, ENODEV, ENXIO
#ifdef EHOSTDOWN
                        , EHOSTDOWN
#endif
#ifdef ESTALE
                        , ESTALE
#endif
             })
            t << QString::fromLocal8Bit(std::strerror(kod));
        return t;
    }();
    return !blad.isEmpty() && teksty.contains(blad);
}

struct TPoZmianieOczekujacych {
    QPointer<QObject> Kontekst;
    std::function<void(int)> Powiadom;
};
struct TPoLosieCzesci {
    QPointer<QObject> Kontekst;
    std::function<void(const TLosCzesci &)> Powiadom;
};
TPoLosieCzesci &PoLosieCzesci()
{
    static TPoLosieCzesci p;
    return p;
}

// On the GUI thread.
void PowiadomOLosieCzesci(const TLosCzesci &los)
{
    const TPoLosieCzesci &p = PoLosieCzesci();
    if (p.Kontekst && p.Powiadom)
        p.Powiadom(los);
}
TPoZmianieOczekujacych &PoZmianieOczekujacych()
{
    static TPoZmianieOczekujacych p;
    return p;
}

// On the GUI thread.
void PowiadomOZmianieOczekujacych(int n)
{
    const TPoZmianieOczekujacych &p = PoZmianieOczekujacych();
    if (p.Kontekst && p.Powiadom)
        p.Powiadom(n);
}

} // namespace

struct TPisarzWynikow::TStan {
    QString Folder;
    mutable std::mutex M;
    std::mutex MOczekujacych; // one write of a waiting copy at a time
    mutable std::condition_variable Zmiana;
    std::map<quint64, TCzesc> Czesci;
    quint64 NastepneId = 1;
    quint64 Czekajacy = 0; // the part the window waits for
    // Folders away: the current pause between probes, and until when the
    // window does not wait for them.
    struct TNieobecnosc {
        int Odstep = 0;
        TZegar::time_point Do{};
    };
    std::map<QString, TNieobecnosc> Odstepy;
    // Folders that answer, but slower than the window waits: it does not
    // wait for them until one of their files goes within the bound again.
    std::set<QString> Wolne;
    // The folder the writer is trying now, since when: a slow folder whose
    // call hangs this long is told as away.
    QString Proba;
    TZegar::time_point ProbaOd{};
    bool Wolny(const QString &folder) const
    {
        return Wolne.count(folder) && !(Proba == folder && TZegar::now() - ProbaOd > std::chrono::seconds(3));
    }
    int Granica = CZAS_ODPOWIEDZI_UDZIALU_MS;
    int Czekania = 0; // saves that waited for the share
    // The folder did not answer: the pause doubles, up to the longest.
    TZegar::time_point Nieobecny(const QString &folder)
    {
        TNieobecnosc &n = Odstepy[folder];
        n.Odstep = n.Odstep ? std::min(2 * n.Odstep, NajdluzszyOdstep) : PierwszyOdstep;
        n.Do = TZegar::now() + std::chrono::milliseconds(n.Odstep);
        return n.Do;
    }
    int PierwszyOdstep = 500, NajdluzszyOdstep = 10000;
    bool Koniec = false, Zakonczony = false;
    QPointer<QObject> Kontekst;
    std::function<void(const QString &)> Powiadom;

    int LiczCzekajace() const
    {
        int n = 0;
        for (const auto &[id, c] : Czesci)
            n += !c.Oczekujacy.isEmpty();
        return n;
    }

    TCzesc *Znajdz(const QString &klucz)
    {
        for (auto &[id, c] : Czesci)
            if (c.Klucz == klucz && !c.Poprzednia)
                return &c;
        return nullptr;
    }

    bool NazwaZajeta(const QString &nazwa) const
    {
        for (const auto &[id, c] : Czesci)
            if (c.Klucz == nazwa || c.Plik == nazwa)
                return true;
        return false;
    }

    // Writes the part's newest state among the waiting results, crash-safely
    // and synced; false when the station's disk refused.
    bool ZapiszOczekujacy(quint64 id)
    {
        std::lock_guard<std::mutex> kolejno(MOczekujacych);
        QByteArray tekst;
        QString plik;
        {
            std::lock_guard<std::mutex> l(M);
            const auto it = Czesci.find(id);
            if (it == Czesci.end() || it->second.Oczekujacy.isEmpty())
                return true;
            tekst = TekstOczekujacego(it->second);
            plik = it->second.Oczekujacy;
        }
        return ZapiszAtomowo(plik, tekst);
    }

    void UsunOczekujacy(const QString &plik)
    {
        std::lock_guard<std::mutex> kolejno(MOczekujacych);
        SystemPlikow().Usun(plik);
        SystemPlikow().SynchronizujFolder(QFileInfo(plik).absolutePath(), nullptr);
    }

    // A new name among the waiting results (under M).
    // It ends in the part's time as a result file's name does, so that the
    // archive dates it the same.
    QString NowyOczekujacy(quint64 id) const
    {
        const auto c = Czesci.find(id);
        const QString czas = c == Czesci.end() || !c->second.Czas.isValid()
            ? QString()
            : QLatin1Char('_') + c->second.Czas.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        for (int n = 0;; ++n) {
            const QString p = Folder + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('-')
                + QString::number(id) + (n ? QLatin1Char('-') + QString::number(n) : QString()) + czas
                + ROZSZERZENIE_OCZEKUJACEGO;
            if (!QFileInfo::exists(p))
                return p;
        }
    }

    void Watek();
    // One attempt at the share for a part, outside the lock.
    static TStanZapisuWyniku Wyslij(const TCzesc &c, QString *plik, QString *blad);
    // Tells the window (on its thread) what became of a waiting part.
    void Powiedz(const TLosCzesci &los)
    {
        if (Kontekst)
            QMetaObject::invokeMethod(
                Kontekst.data(), [los] { PowiadomOLosieCzesci(los); }, Qt::QueuedConnection);
    }
};

TStanZapisuWyniku TPisarzWynikow::TStan::Wyslij(const TCzesc &c, QString *plik, QString *blad)
{
    // A new folder's entry is synced too: a file in it counts as stored
    // only when the folder survives a power cut.
    // A waiting part goes only into a part folder that is there: an empty
    // mount point of a share not mounted yet, or a library moved, gets no
    // new folders (and the part would be hidden or lost in them).
    if (!c.Oczekujacy.isEmpty() && !QFileInfo(QFileInfo(QDir::cleanPath(c.Folder)).absolutePath()).isDir())
        return szwNieosiagalny;
    if (!UtworzFolderTrwale(c.Folder, blad))
        return UdzialNieosiagalny(*blad) ? szwNieosiagalny : szwBladFolderu;
    *plik = c.Plik;
    if (plik->isEmpty() && c.Poprzednia) {
        // The last run may have claimed the name and died before noting it:
        // a file of the same bytes under the part's names is that one.
        for (int licznik = 1;; ++licznik) {
            const QString p = NazwaPlikuPomiaru(c.Folder, c.Detal, c.Czas, licznik);
            if (!QFileInfo::exists(p))
                break;
            if (TeSameBajty(p, c.Dane)) {
                *plik = p;
                return szwWFolderze;
            }
        }
    }
    // The attempts are for a file another program holds; a share gone away
    // is not tried twenty times.
    bool nieosiagalny = false;
    auto proba = [&](bool zapisany, QString *b) {
        nieosiagalny = !zapisany && UdzialNieosiagalny(*b);
        if (!zapisany)
            *blad = *b;
        return zapisany || nieosiagalny;
    };
    bool zapisany;
    if (plik->isEmpty()) {
        QString nowy;
        zapisany = ProbujWielokrotnie(
            [&](QString *b) { return proba(UtworzPlikPomiaru(c.Folder, c.Detal, c.Czas, c.Dane, &nowy, b), b); },
            nullptr, true);
        *plik = nowy;
    } else {
        // Later versions replace only the file this station created.
        zapisany = ProbujWielokrotnie([&](QString *b) { return proba(ZapiszAtomowo(*plik, c.Dane, b), b); }, nullptr,
                                      true);
    }
    if (nieosiagalny)
        return szwNieosiagalny;
    return zapisany ? szwWFolderze : szwBladZapisu;
}

void TPisarzWynikow::TStan::Watek()
{
    std::unique_lock<std::mutex> l(M);
    while (!Koniec) {
        // The part the window waits for first, then the oldest that is due.
        TCzesc *c = nullptr;
        TZegar::time_point najblizsza = TZegar::time_point::max();
        const auto teraz = TZegar::now();
        const auto czeka = Czesci.find(Czekajacy);
        if (czeka != Czesci.end() && czeka->second.Odpowiedziana < czeka->second.Wersja)
            c = &czeka->second;
        for (auto it = Czesci.begin(); !c && it != Czesci.end(); ++it) {
            TCzesc &k = it->second;
            if (k.Zapisana >= k.Wersja || k.Oczekujacy.isEmpty())
                continue;
            if (k.NastepnaProba <= teraz)
                c = &k;
            else
                najblizsza = std::min(najblizsza, k.NastepnaProba);
        }
        if (!c) {
            if (najblizsza == TZegar::time_point::max())
                Zmiana.wait(l);
            else
                Zmiana.wait_until(l, najblizsza);
            continue;
        }
        const TCzesc kopia = *c;
        const quint64 id = c->Id;
        Proba = kopia.Folder;
        ProbaOd = TZegar::now();
        l.unlock();
        QString plik, blad;
        const auto start = TZegar::now();
        const TStanZapisuWyniku stan = Wyslij(kopia, &plik, &blad);
        const auto trwal = TZegar::now() - start;
        l.lock();
        Proba.clear();
        const auto it = Czesci.find(id);
        if (it == Czesci.end())
            continue;
        TCzesc &k = it->second;
        k.Odpowiedziana = kopia.Wersja;
        k.Stan = stan;
        if (stan == szwWFolderze) {
            k.Plik = plik;
            k.Zapisana = std::max(k.Zapisana, kopia.Wersja);
            Odstepy.erase(k.Folder);
            if (trwal > std::chrono::milliseconds(Granica))
                Wolne.insert(k.Folder);
            else
                Wolne.erase(k.Folder);
            // The folder answers again: its other parts go at once.
            for (auto &[i, inna] : Czesci)
                if (inna.Folder == k.Folder)
                    inna.NastepnaProba = teraz;
            const QString oczekujacy = k.Oczekujacy;
            if (!oczekujacy.isEmpty()) {
                if (Kontekst && Powiadom)
                    QMetaObject::invokeMethod(
                        Kontekst.data(), [f = Powiadom, plik] { f(plik); }, Qt::QueuedConnection);
                Powiedz({k.Klucz, plik, QString(), szwWFolderze, !k.Odlozona,
                         LiczCzekajace() - (k.Zapisana >= k.Wersja ? 1 : 0)});
                if (k.Zapisana >= k.Wersja) {
                    k.Oczekujacy.clear();
                    if (Kontekst)
                        QMetaObject::invokeMethod(
                            Kontekst.data(), [n = LiczCzekajace()] { PowiadomOZmianieOczekujacych(n); },
                            Qt::QueuedConnection);
                    l.unlock();
                    UsunOczekujacy(oczekujacy);
                    l.lock();
                } else {
                    // A newer version waits: its copy must now replace, not claim.
                    l.unlock();
                    ZapiszOczekujacy(id);
                    l.lock();
                }
            }
            // A part stored whole keeps only what maps the window's name to
            // its file, and not even that when they are one, or when the
            // window that knew it was the last run's.
            const auto z = Czesci.find(id);
            if (z != Czesci.end() && z->second.Zapisana >= z->second.Wersja && z->second.Oczekujacy.isEmpty()
                && Czekajacy != id) {
                if (z->second.Klucz == z->second.Plik || z->second.Poprzednia)
                    Czesci.erase(z);
                else
                    z->second.Dane.clear();
            }
        } else if (!k.Oczekujacy.isEmpty() || stan == szwNieosiagalny) {
            k.Odlozona = true;
            // Not merely slow any more.
            Wolne.erase(k.Folder);
            // The share answered and refused after all attempts: the window
            // no longer waits, so it is told now; the part stays waiting.
            if (!k.Oczekujacy.isEmpty() && stan != szwNieosiagalny)
                Powiedz({k.Klucz, plik.isEmpty() ? k.Klucz : plik, blad, stan, false, LiczCzekajace()});
            const auto nastepna = Nieobecny(k.Folder);
            for (auto &[i, inna] : Czesci)
                if (inna.Folder == k.Folder)
                    inna.NastepnaProba = std::max(inna.NastepnaProba, nastepna);
        }
        Zmiana.notify_all();
    }
    Zakonczony = true;
    Zmiana.notify_all();
}

TPisarzWynikow::TPisarzWynikow(const QString &FolderOczekujacych, std::function<void(const QString &)> Powiadom)
    : S(std::make_shared<TStan>())
{
    S->Folder = FolderOczekujacych;
    S->Powiadom = std::move(Powiadom);
    S->Kontekst = new QObject;
    // What the last run left waiting, oldest first.
    const QFileInfoList pliki = QDir(FolderOczekujacych)
                                    .entryInfoList({QLatin1Char('*') + ROZSZERZENIE_OCZEKUJACEGO}, QDir::Files,
                                                   QDir::Time | QDir::Reversed);
    for (const QFileInfo &f : pliki) {
        TCzesc c;
        QFile plik(f.filePath());
        if (!plik.open(QIODevice::ReadOnly) || !CzytajOczekujacy(plik.readAll(), c))
            continue; // not one of ours: left alone
        c.Id = S->NastepneId++;
        c.Wersja = 1;
        c.Oczekujacy = f.filePath();
        c.Poprzednia = true;
        S->Czesci[c.Id] = c;
    }
    std::thread([s = S] { s->Watek(); }).detach();
}

TPisarzWynikow::~TPisarzWynikow()
{
    std::unique_lock<std::mutex> l(S->M);
    S->Koniec = true;
    S->Zmiana.notify_all();
    S->Zmiana.wait_for(l, std::chrono::seconds(2), [this] { return S->Zakonczony; });
    QObject *kontekst = S->Kontekst.data();
    S->Kontekst.clear();
    l.unlock();
    // The parts that reached their folders just now are told before the
    // results database stops.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(kontekst);
    delete kontekst;
    l.lock();
    S->Powiadom = {};
}

TOdpowiedzPisarza TPisarzWynikow::Zapisz(const TZapisWyniku &Zapis, int CzekajMs)
{
    std::unique_lock<std::mutex> l(S->M);
    TCzesc *c = Zapis.Klucz.isEmpty() ? nullptr : S->Znajdz(Zapis.Klucz);
    if (!c) {
        TCzesc nowa;
        nowa.Id = S->NastepneId++;
        nowa.Klucz = Zapis.Klucz;
        nowa.Plik = Zapis.Klucz; // a part the window knows by its file has one
        c = &(S->Czesci[nowa.Id] = nowa);
    }
    // Only the newest version needs to reach the share.
    c->Folder = Zapis.Folder;
    c->Detal = Zapis.Detal;
    c->Czas = Zapis.Czas;
    c->Dane = Zapis.Dane;
    const quint64 wersja = ++c->Wersja;
    const quint64 id = c->Id;
    // A folder known to be away is not waited for (nor probed before its time).
    const auto odstep = S->Odstepy.find(Zapis.Folder);
    const bool nieobecny = odstep != S->Odstepy.end() && TZegar::now() < odstep->second.Do;
    const bool wolny = !nieobecny && S->Wolny(Zapis.Folder);
    const bool czekaj = !nieobecny && !wolny;
    c->Odlozona = c->Odlozona || nieobecny;
    S->Granica = std::max(0, CzekajMs);
    if (czekaj) {
        S->Czekajacy = id;
        ++S->Czekania;
    }
    S->Zmiana.notify_all();
    if (czekaj)
        S->Zmiana.wait_for(l, std::chrono::milliseconds(std::max(0, CzekajMs)), [&] {
            const auto it = S->Czesci.find(id);
            return it == S->Czesci.end() || it->second.Odpowiedziana >= wersja;
        });
    if (S->Czekajacy == id)
        S->Czekajacy = 0;
    c = &S->Czesci[id];
    TOdpowiedzPisarza odp;
    if (c->Odpowiedziana >= wersja && c->Oczekujacy.isEmpty() && c->Stan != szwNieosiagalny) {
        odp.Stan = c->Stan;
        odp.Plik = c->Plik;
        // Told to the window; its next save finds the part by its file, or
        // starts afresh after a failure.
        S->Czesci.erase(id);
        odp.Czekajace = S->LiczCzekajace();
        return odp;
    }
    // The share has not answered (or this part already waits): the version
    // becomes durable on the station, and the next readings do not wait for
    // the folder until the writer hears from it again.
    if (c->Odpowiedziana < wersja && czekaj)
        S->Nieobecny(c->Folder);
    if (c->Klucz.isEmpty()) {
        // The window needs a name for the part now: the one it was claimed
        // under, else the first its time gives that no other part here uses.
        c->Klucz = c->Plik;
        for (int licznik = 1; c->Klucz.isEmpty(); ++licznik) {
            const QString nazwa = NazwaPlikuPomiaru(c->Folder, c->Detal, c->Czas, licznik);
            if (!S->NazwaZajeta(nazwa))
                c->Klucz = nazwa;
        }
    }
    const bool nowyOczekujacy = c->Oczekujacy.isEmpty();
    if (nowyOczekujacy)
        c->Oczekujacy = S->NowyOczekujacy(id);
    odp.Plik = c->Klucz; // the window keeps the name the writer knows the part by
    odp.Wolny = wolny;
    odp.Oczekujacy = c->Oczekujacy;
    // Counted while this part surely waits: the writer may deliver it before
    // the copy is written, and then tells the window itself.
    const int czekajace = S->LiczCzekajace();
    l.unlock();
    const bool zapisany = S->ZapiszOczekujacy(id);
    l.lock();
    const auto it = S->Czesci.find(id);
    if (!zapisany && it != S->Czesci.end() && nowyOczekujacy && it->second.Zapisana < it->second.Wersja) {
        it->second.Oczekujacy.clear(); // nothing of it is on the station
        odp.Stan = szwBladStanowiska;
    } else {
        odp.Stan = zapisany ? szwNaStanowisku : szwBladStanowiska;
    }
    S->Zmiana.notify_all();
    odp.Czekajace = odp.Stan == szwNaStanowisku ? std::max(czekajace, S->LiczCzekajace()) : S->LiczCzekajace();
    return odp;
}

int TPisarzWynikow::CzekaniaNaUdzial() const
{
    std::lock_guard<std::mutex> l(S->M);
    return S->Czekania;
}

int TPisarzWynikow::Czekajace() const
{
    std::lock_guard<std::mutex> l(S->M);
    return S->LiczCzekajace();
}

QString TPisarzWynikow::FolderOczekujacych() const
{
    return S->Folder;
}

void TPisarzWynikow::UstawOdstepySondy(int PierwszyMs, int NajdluzszyMs)
{
    std::lock_guard<std::mutex> l(S->M);
    S->PierwszyOdstep = PierwszyMs;
    S->NajdluzszyOdstep = NajdluzszyMs;
}

bool TPisarzWynikow::ZaczekajNaOproznienie(int ms) const
{
    std::unique_lock<std::mutex> l(S->M);
    return S->Zmiana.wait_for(l, std::chrono::milliseconds(ms), [this] { return S->LiczCzekajace() == 0; });
}

namespace {
const QString TEKST_WOLNEGO_FOLDERU = QStringLiteral("folder części odpowiada wolno, ");
}

bool JestOczekujacymWynikiem(const QString &Plik)
{
    return Plik.endsWith(ROZSZERZENIE_OCZEKUJACEGO);
}

bool DaneOczekujacegoWyniku(const QByteArray &Tekst, QByteArray *Dane)
{
    TCzesc c;
    if (!CzytajOczekujacy(Tekst, c))
        return false;
    *Dane = c.Dane;
    return true;
}

namespace {
QString FolderOczekujacychWynikow();
} // namespace

TOczekujaceFolderu OczekujaceFolderu(const QString &FolderPomiarow)
{
    TOczekujaceFolderu w;
    if (FolderPomiarow.isEmpty())
        return w;
    const QString folder = QDir::cleanPath(FolderPomiarow);
    const QFileInfoList kopie =
        QDir(FolderOczekujacychWynikow()).entryInfoList({QLatin1Char('*') + ROZSZERZENIE_OCZEKUJACEGO}, QDir::Files);
    for (const QFileInfo &f : kopie) {
        TCzesc c;
        QFile plik(f.filePath());
        if (!plik.open(QIODevice::ReadOnly) || !CzytajOczekujacy(plik.readAll(), c)
            || QDir::cleanPath(c.Folder) != folder)
            continue;
        if (!c.Plik.isEmpty()) {
            // Its name claimed: the file there is this part, older or the same.
            if (TeSameBajty(c.Plik, c.Dane))
                continue;
            if (QFileInfo::exists(c.Plik))
                w.Zastapione << QDir::cleanPath(c.Plik);
        } else {
            // Sent a moment ago under one of its names, and the copy not yet gone.
            bool wFolderze = false;
            for (int licznik = 1; !wFolderze; ++licznik) {
                const QString p = NazwaPlikuPomiaru(c.Folder, c.Detal, c.Czas, licznik);
                if (!QFileInfo::exists(p))
                    break;
                wFolderze = TeSameBajty(p, c.Dane);
            }
            if (wFolderze)
                continue;
        }
        w.Kopie << f.filePath();
    }
    return w;
}

QString TekstZapisuNaStanowisku(int Czekajace, bool Wolny)
{
    return QStringLiteral("✓ Zapisany na stanowisku – ")
        + (Wolny ? TEKST_WOLNEGO_FOLDERU : QStringLiteral("folder części niedostępny, "))
        + Liczebnik(Czekajace, QStringLiteral("wynik czeka"), QStringLiteral("wyniki czekają"),
                    QStringLiteral("wyników czeka"));
}

QString TekstPoZmianieOczekujacych(const QString &Biezacy, int Czekajace)
{
    if (!Biezacy.startsWith(QStringLiteral("✓ Zapisany na stanowisku")))
        return QString();
    return Czekajace > 0 ? TekstZapisuNaStanowisku(Czekajace, Biezacy.contains(TEKST_WOLNEGO_FOLDERU))
                         : QStringLiteral("✓ Pomiar zapisany – wyniki ze stanowiska są już w folderze części");
}

void UstawPoZmianieOczekujacych(QObject *Kontekst, std::function<void(int)> Powiadom)
{
    PoZmianieOczekujacych() = {Kontekst, std::move(Powiadom)};
}

void UstawPoLosieCzesci(QObject *Kontekst, std::function<void(const TLosCzesci &)> Powiadom)
{
    PoLosieCzesci() = {Kontekst, std::move(Powiadom)};
}

namespace {
TPisarzWynikow *&UstawionyPisarz()
{
    static TPisarzWynikow *p = nullptr;
    return p;
}

std::unique_ptr<TPisarzWynikow> &WlasnyPisarz()
{
    static std::unique_ptr<TPisarzWynikow> p;
    return p;
}

// Its stop at the program's end, once the window's own call has not come.
int &ZatrzymaniePisarza()
{
    static int nr = 0;
    return nr;
}

QString FolderOczekujacychProgramu()
{
    return FolderDanychLokalnych() + QStringLiteral("Oczekujace wyniki/");
}

// Of the writer in use.
QString FolderOczekujacychWynikow()
{
    return UstawionyPisarz() ? UstawionyPisarz()->FolderOczekujacych() : FolderOczekujacychProgramu();
}
} // namespace

TPisarzWynikow &PisarzWynikow()
{
    if (UstawionyPisarz())
        return *UstawionyPisarz();
    std::unique_ptr<TPisarzWynikow> &p = WlasnyPisarz();
    const QString folder = FolderOczekujacychProgramu();
    if (!p || p->FolderOczekujacych() != folder) {
        ZatrzymajPisarzaWynikow();
        p = std::make_unique<TPisarzWynikow>(folder, [](const QString &plik) { PowiadomOZapisiePomiaru(plik); });
        // Registered after the results database starts, so stopped before
        // it: the database hears of every part the writer sends.
        ZatrzymaniePisarza() =
            ZarejestrujZatrzymanie(QStringLiteral("pisarz wyników"), [] { WlasnyPisarz().reset(); });
    }
    return *p;
}

void UruchomPisarzaWynikow()
{
    PisarzWynikow();
}

void ZatrzymajPisarzaWynikow()
{
    if (ZatrzymaniePisarza())
        WyrejestrujZatrzymanie(ZatrzymaniePisarza());
    ZatrzymaniePisarza() = 0;
    WlasnyPisarz().reset();
}

void UstawPisarzaWynikow(TPisarzWynikow *Pisarz)
{
    UstawionyPisarz() = Pisarz;
}
