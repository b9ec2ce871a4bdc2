/*
 * Decides which gauge a reading belongs to and whether that gauge may be used today.
 * PrzyrzadOdczytu picks the identifier, TPrzyrzadyStanowiska finds it in the station's copy of the
 * register, and OcenPrzyrzad turns the entry into a weight and a text. OdrzucajNiewazne tells
 * whether the settings or the project ask for refusal. A timer has a worker compare the register
 * file with the last one taken in; FPokolenie keeps a late result from replacing newer data.
 */
#include "traceability/PrzyrzadyPomiaru.h"

#include "project/BlokadaPliku.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QFileInfo>

QString PrzyrzadPortu;
bool BlokujNiewaznePrzyrzady = false;

namespace {
const QString K_PRZYRZAD_PORTU = QStringLiteral("PrzyrzadPortu");
const QString K_BLOKUJ = QStringLiteral("BlokujNiewaznePrzyrzady");

// One clock shared by Dzis and UstawDzis. While it holds no function, Dzis takes the system date.
std::function<QDate()> &ZegarDnia()
{
    static std::function<QDate()> z;
    return z;
}
} // namespace

QString PrzyrzadWymiaru(const TPlikIni &projekt, int Nr)
{
    return projekt.CzytajTekst(QString::number(Nr), KLUCZ_PRZYRZADU).trimmed();
}

bool BlokujPrzyrzadyProjektu(const TPlikIni &projekt)
{
    const QString t = projekt.CzytajTekst(QStringLiteral("MAIN"), KLUCZ_BLOKADY_PRZYRZADOW).trimmed();
    // Text other than empty or exactly "0" switches the rule on, so "1" and "00" both count as
    // set.
    return !t.isEmpty() && t != QLatin1String("0");
}

// Switching off a rule that is not in the file changes nothing, so no "0" is written where there
// was no key.
void ZapiszBlokadePrzyrzadow(TPlikIni &projekt, bool blokuj)
{
    if (blokuj)
        projekt.PiszTekst(QStringLiteral("MAIN"), KLUCZ_BLOKADY_PRZYRZADOW, QStringLiteral("1"));
    else if (projekt.KluczIstnieje(QStringLiteral("MAIN"), KLUCZ_BLOKADY_PRZYRZADOW))
        projekt.UsunKlucz(QStringLiteral("MAIN"), KLUCZ_BLOKADY_PRZYRZADOW);
}

bool OdrzucajNiewazne(const TPlikIni &projekt)
{
    return BlokujNiewaznePrzyrzady || BlokujPrzyrzadyProjektu(projekt);
}

void DodajKluczePrzyrzadow(QVector<TKluczIdentyfikacji> &k)
{
    k.append({K_PRZYRZAD_PORTU, PrzyrzadPortu.trimmed(), QString()});
    k.append({K_BLOKUJ, BlokujNiewaznePrzyrzady ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("0")});
}

void CzytajUstawieniaPrzyrzadow(const std::function<QString(const QString &klucz)> &czytaj)
{
    // Defaults come first because a rejected identifier is not assigned below: PrzyrzadPortu then
    // ends up empty instead of keeping its previous value.
    UstawDomyslnePrzyrzady();
    const QString id = czytaj(K_PRZYRZAD_PORTU).trimmed();
    // A name a dimension could not hold either is no gauge.
    if (BladIdentyfikatora(id).isEmpty())
        PrzyrzadPortu = id;
    const QString b = czytaj(K_BLOKUJ).trimmed();
    BlokujNiewaznePrzyrzady = !b.isEmpty() && b != QLatin1String("0");
}

void UstawDomyslnePrzyrzady()
{
    PrzyrzadPortu.clear();
    BlokujNiewaznePrzyrzady = false;
}

// With "SUW-1" tied to the port and "MIK-2" named by the dimension, a reading from the port gives
// "SUW-1" and a typed one "MIK-2". A port identifier of spaces alone counts as none.
QString PrzyrzadOdczytu(const QString &przyrzadWymiaru, bool zPortu, const QString &przyrzadPortu)
{
    const QString port = przyrzadPortu.trimmed();
    return zPortu && !port.isEmpty() ? port : przyrzadWymiaru.trimmed();
}

// An empty identifier gives Brak. A gauge missing from a register that has been read is a warning,
// not Niewazny, so it is kept apart from an expired or withdrawn one. Wazny returns early to keep
// the text empty, which marks that there is nothing to report.
TOcenaPrzyrzadu OcenPrzyrzad(const QString &id, const TPrzyrzad *p, bool rejestrZnany, const QDate &dzis)
{
    TOcenaPrzyrzadu o;
    o.Id = id.trimmed();
    if (o.Id.isEmpty())
        return o;
    if (!p) {
        // Not read yet: nothing is known either way.
        if (rejestrZnany) {
            o.Waga = TWagaPrzyrzadu::Ostrzezenie;
            o.Tekst = QStringLiteral("%1: brak przyrządu w rejestrze").arg(o.Id);
        }
        return o;
    }
    // From here the register's spelling of the identifier replaces the one passed in.
    o.Id = p->Id.trimmed();
    switch (StanTerminu(*p, dzis)) {
    case TStanTerminu::Wazny:
        o.Waga = TWagaPrzyrzadu::Wazny;
        return o;
    case TStanTerminu::Wkrotce:
        o.Waga = TWagaPrzyrzadu::Ostrzezenie;
        break;
    case TStanTerminu::PoTerminie:
    case TStanTerminu::BezTerminu:
    case TStanTerminu::Wycofany:
        o.Waga = TWagaPrzyrzadu::Niewazny;
        break;
    }
    o.Tekst = TekstTerminu(*p, dzis);
    return o;
}

QString TekstOdmowyPrzyrzadu(const QString &odczyt, const TOcenaPrzyrzadu &o)
{
    return QStringLiteral("Odczyt „") + odczyt.trimmed() + QStringLiteral("” nie został przyjęty – ") + o.Tekst;
}

QString UwagaPrzyrzaduWymiaru(const TPrzyrzad *p, const QString &id, double TolMinus, double TolPlus)
{
    if (id.trimmed().isEmpty())
        return QString();
    if (!p)
        return PrzyrzadyStanowiska().Znany() ? QStringLiteral("%1: brak przyrządu w rejestrze").arg(id.trimmed())
                                             : QString();
    QStringList t;
    if (const QString r = TekstRegulyDziesieciu(*p, TolMinus, TolPlus); !r.isEmpty())
        t.append(r);
    // `p` is not null here, so OcenPrzyrzad does not consult its `rejestrZnany` argument and true
    // is as good as the real state.
    const TOcenaPrzyrzadu o = OcenPrzyrzad(id, p, true, TPrzyrzadyStanowiska::Dzis());
    if (o.Waga == TWagaPrzyrzadu::Niewazny || o.Waga == TWagaPrzyrzadu::Ostrzezenie)
        t.append(o.Tekst);
    return t.join(QStringLiteral("  ·  "));
}

TPrzyrzadyStanowiska::TPrzyrzadyStanowiska()
{
    FTimer.setInterval(ODSTEP_SPRAWDZANIA_PRZYRZADOW);
    connect(&FTimer, &QTimer::timeout, this, [this] { SprawdzZmiane(); });
    FTimer.start();
    // The first check starts at once instead of after a full interval. Until its result arrives
    // the list is empty and Znany() is false, so gauges are not reported as missing.
    SprawdzZmiane();
}

TPrzyrzadyStanowiska::~TPrzyrzadyStanowiska()
{
    FSprawdzenie.Przerwij();
}

// The result points into FPrzyrzady and holds until that list is replaced by a finished check or
// by Przyjmij. Use it at once, and do not keep it across a return to the event loop.
const TPrzyrzad *TPrzyrzadyStanowiska::Znajdz(const QString &id) const
{
    const QString k = id.trimmed();
    if (k.isEmpty())
        return nullptr;
    for (const TPrzyrzad &p : FPrzyrzady)
        if (p.Id.trimmed().compare(k, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TOcenaPrzyrzadu TPrzyrzadyStanowiska::Ocen(const QString &id) const
{
    return OcenPrzyrzad(id, Znajdz(id), FZnany, Dzis());
}

void TPrzyrzadyStanowiska::SprawdzZmiane()
{
    // The library may have moved in the settings: that register counts.
    const QString plik = PlikRejestruPrzyrzadow(KatalogDetali);
    // One check at a time for the same file. A changed path does not wait: it starts its own
    // check, and the new generation makes the result of the old one be ignored.
    if (FSprawdzanie && plik == FPlik)
        return;
    const bool inny = plik != FPlik;
    if (inny) {
        ++FPokolenie;
        FPlik = plik;
        FCzas = QDateTime();
        FRozmiar = -1;
    }
    FSprawdzanie = true;
    const QDateTime czas = FCzas;
    const qint64 rozmiar = FRozmiar;
    const quint64 pokolenie = FPokolenie;
    struct TOdczyt {
        bool Zmieniony = false, Przeczytany = false;
        QDateTime Czas;
        qint64 Rozmiar = -1;
        QList<TPrzyrzad> Przyrzady;
    };
    FSprawdzenie = UruchomWTle(
        this, QStringLiteral("sprawdzenie rejestru przyrządów"),
        [plik, czas, rozmiar, inny] {
            TOdczyt o;
            const QFileInfo f(plik);
            // Time and size are taken before the content is read. If the file is written in
            // between, the older stamp is kept and the next check sees a difference and reads
            // again.
            o.Czas = f.exists() ? f.lastModified() : QDateTime();
            o.Rozmiar = f.exists() ? f.size() : -1;
            // A missing file gives an invalid time and size -1, the same as the reset stamps.
            // `inny` is what makes a new path count as changed in that case.
            o.Zmieniony = inny || o.Czas != czas || o.Rozmiar != rozmiar;
            if (!o.Zmieniony)
                return o;
            // A register that cannot be read now keeps what was read last.
            TRejestrPrzyrzadow r(plik);
            o.Przeczytany = r.Wczytaj();
            o.Przyrzady = r.Przyrzady();
            return o;
        },
        [this, pokolenie](const TOdczyt &o) {
            // A stale result returns before FSprawdzanie is cleared, because the flag may now
            // belong to a newer check.
            if (pokolenie != FPokolenie)
                return;
            FSprawdzanie = false;
            // True for an unchanged file and for a failed read alike. The stamps are left as they
            // were, so a file that could not be read still differs at the next interval and is
            // tried again.
            if (!o.Przeczytany)
                return;
            FCzas = o.Czas;
            FRozmiar = o.Rozmiar;
            FZnany = true;
            FPrzyrzady = o.Przyrzady;
            emit Zmienione();
        });
}

void TPrzyrzadyStanowiska::Przyjmij(const QString &plik, const QList<TPrzyrzad> &przyrzady)
{
    // A check in flight read the file before this save.
    ++FPokolenie;
    FSprawdzanie = false;
    FPlik = plik;
    // Cleared stamps match no existing file, so the next check reads the saved register once more
    // and takes its real time and size.
    FCzas = QDateTime();
    FRozmiar = -1;
    FZnany = true;
    FPrzyrzady = przyrzady;
    emit Zmienione();
}

void TPrzyrzadyStanowiska::UstawKomunikat(const TOcenaPrzyrzadu &o)
{
    // Id is not compared: two gauges with the same text and weight raise no signal, and the held
    // message keeps the earlier Id.
    if (o.Tekst == FKomunikat.Tekst && o.Waga == FKomunikat.Waga)
        return;
    FKomunikat = o;
    emit KomunikatZmieniony(o.Tekst, o.Waga);
}

QDate TPrzyrzadyStanowiska::Dzis()
{
    return ZegarDnia() ? ZegarDnia()() : QDate::currentDate();
}

void TPrzyrzadyStanowiska::UstawDzis(std::function<QDate()> dzis)
{
    ZegarDnia() = std::move(dzis);
}

TPrzyrzadyStanowiska &PrzyrzadyStanowiska()
{
    // Created at the first call, which also starts its QTimer. The timer belongs to the thread of
    // that call, and that thread needs a running event loop.
    static TPrzyrzadyStanowiska p;
    return p;
}
