/*
 * Loads, edits and saves the gauge register, an INI file with one section per gauge, and works out
 * how each gauge stands against its calibration date and a dimension's tolerances. Wczytaj must
 * succeed before Zapisz: it checks the content, keeps the document in FIni and builds the sorted
 * list from it. Ustaw, Wycofaj and Usun change memory alone and keep FZmienione up to date, and
 * Zapisz writes the gauges listed there. FZapisane remembers which gauges the document already
 * holds, and that decides whether one may be removed. A failed load leaves its message in FBlad,
 * which blocks both editing and saving.
 */
#include "traceability/RejestrPrzyrzadow.h"

#include "project/BlokadaPliku.h"
#include "project/Liczebniki.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "tolerances/TolerancjeWymiaru.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

const QStringList TYPY_PRZYRZADOW = {
    QStringLiteral("suwmiarka"), QStringLiteral("mikrometr"),       QStringLiteral("sprawdzian"),
    QStringLiteral("czujnik"),   QStringLiteral("wysokościomierz"), QStringLiteral("inny"),
};

namespace {
// The first section marks the file as a register: a file without it is not
// one (or no longer one) and is left alone.
const QString SEKCJA_REJESTRU = QStringLiteral("PRZYRZADY");
const QString KLUCZ_FORMATU = QStringLiteral("FORMAT");
// Each gauge is a section of its own, so that two stations editing
// different gauges change different keys and the merge keeps both.
const QString PRZEDROSTEK_SEKCJI = QStringLiteral("PRZYRZAD ");
const QString K_ID = QStringLiteral("ID"), K_NAZWA = QStringLiteral("NAZWA"), K_TYP = QStringLiteral("TYP"),
              K_OD = QStringLiteral("ZAKRES_OD"), K_DO = QStringLiteral("ZAKRES_DO"),
              K_ROZDZ = QStringLiteral("ROZDZIELCZOSC"), K_MIEJSCE = QStringLiteral("MIEJSCE"),
              K_KALIBRACJA = QStringLiteral("KALIBRACJA"), K_TERMIN = QStringLiteral("TERMIN"),
              K_STAN = QStringLiteral("STAN");
const QString STAN_W_UZYCIU = QStringLiteral("w użyciu"), STAN_WYCOFANY = QStringLiteral("wycofany");

// The form in which identifiers are compared and kept in FZapisane and FZmienione: " SUW-0042 "
// and "suw-0042" are the same gauge. It is not meant for display, as the typed letter case is
// lost.
QString Klucz(const QString &id)
{
    return id.trimmed().toCaseFolded();
}

// An invalid date is stored as empty text, which CzytajZIni parses back to an invalid date.
QString Data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DataDlaLudzi(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// An empty result means the content can be used as a register. A blank file passes, so a new
// register can start from one. The checks go from raw bytes to text to structure, and the first
// that fails names the reason.
QString BladTresci(const QByteArray &dane)
{
    if (dane.trimmed().isEmpty())
        return QString();
    if (dane.contains('\0'))
        return QStringLiteral("zawiera dane binarne");
    QStringDecoder dekoder(QStringDecoder::Utf8);
    // The decoding happens on conversion only.
    const QString tekst = dekoder.decode(dane);
    if (dekoder.hasError() || tekst.isNull())
        return QStringLiteral("niepoprawne znaki");
    TPlikIni ini(QString(), dane);
    if (!ini.SekcjaIstnieje(SEKCJA_REJESTRU))
        return QStringLiteral("brak nagłówka [%1]").arg(SEKCJA_REJESTRU);
    return QString();
}
QString KomunikatUszkodzenia(const QString &powod, const QString &plik)
{
    return QStringLiteral("Rejestr przyrządów jest uszkodzony (%1):\n%2\n\nPlik zostaje bez zmian i nic nie "
                          "zostanie w nim zapisane. Przywróć go z kopii zapasowej albo popraw ręcznie.")
        .arg(powod, QDir::toNativeSeparators(plik));
}
} // namespace

QString PlikRejestruPrzyrzadow(const QString &folderBiblioteki)
{
    return ZUkosnikiem(folderBiblioteki) + NAZWA_PLIKU_PRZYRZADOW;
}

// The identifier becomes part of a section name, where brackets, line breaks and the other INI
// marks would change how the file is parsed. Length is counted after trimming: 40 characters pass,
// 41 do not.
QString BladIdentyfikatora(const QString &id)
{
    const QString t = id.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Podaj identyfikator przyrządu, np. SUW-0042.");
    if (t.size() > 40)
        return QStringLiteral("Identyfikator przyrządu może mieć najwyżej 40 znaków.");
    for (QChar c : t)
        if (c.unicode() < 0x20 || c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=')
            || c == QLatin1Char(';'))
            return QStringLiteral("Identyfikator przyrządu nie może zawierać znaków [ ] = ;");
    return QString();
}

// Negative once the date has passed: a gauge due on the 13th gives 3 on the 10th and -2 on the
// 15th. No date gives 0, the same as due today, so callers must tell the two apart through
// StanTerminu.
int DniDoTerminu(const TPrzyrzad &p, const QDate &dzis)
{
    return p.Termin.isValid() ? int(dzis.daysTo(p.Termin)) : 0;
}

// The order of the tests sets the precedence: a withdrawn gauge is Wycofany even with no date or
// an expired one. The due day itself gives 0 days and is still Wkrotce; PoTerminie starts the day
// after.
TStanTerminu StanTerminu(const TPrzyrzad &p, const QDate &dzis)
{
    if (p.Wycofany)
        return TStanTerminu::Wycofany;
    if (!p.Termin.isValid())
        return TStanTerminu::BezTerminu;
    const int dni = DniDoTerminu(p, dzis);
    if (dni < 0)
        return TStanTerminu::PoTerminie;
    if (dni <= DNI_OSTRZEZENIA_KALIBRACJI)
        return TStanTerminu::Wkrotce;
    return TStanTerminu::Wazny;
}

// A withdrawn gauge gives false here whatever its date, since StanTerminu reports Wycofany first.
// OcenPrzyrzad, in contrast, treats withdrawn as Niewazny.
bool NiewaznaKalibracja(const TPrzyrzad &p, const QDate &dzis)
{
    const TStanTerminu s = StanTerminu(p, dzis);
    return s == TStanTerminu::PoTerminie || s == TStanTerminu::BezTerminu;
}

QString TekstTerminu(const TPrzyrzad &p, const QDate &dzis)
{
    const QString id = p.Id.trimmed();
    // Meaningful only for the two states that leave the switch through break. Both have a valid
    // date that is today or later, so the count below is not negative.
    const int dni = DniDoTerminu(p, dzis);
    switch (StanTerminu(p, dzis)) {
    case TStanTerminu::Wycofany:
        return QStringLiteral("%1: przyrząd wycofany").arg(id);
    case TStanTerminu::BezTerminu:
        return QStringLiteral("%1: brak terminu kalibracji").arg(id);
    case TStanTerminu::PoTerminie:
        return QStringLiteral("%1: kalibracja minęła %2").arg(id, DataDlaLudzi(p.Termin));
    case TStanTerminu::Wkrotce:
    case TStanTerminu::Wazny:
        break;
    }
    if (dni == 0)
        return QStringLiteral("%1: kalibracja dziś (%2)").arg(id, DataDlaLudzi(p.Termin));
    return QStringLiteral("%1: kalibracja za %2 (%3)")
        .arg(id, Liczebnik(dni, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")),
             DataDlaLudzi(p.Termin));
}

QString TekstDoTerminu(const TPrzyrzad &p, const QDate &dzis)
{
    const TStanTerminu s = StanTerminu(p, dzis);
    if (s == TStanTerminu::Wycofany || s == TStanTerminu::BezTerminu)
        return QStringLiteral("—");
    const int dni = DniDoTerminu(p, dzis);
    if (dni == 0)
        return QStringLiteral("dziś");
    const QString ile = Liczebnik(std::abs(dni), QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni"));
    // The sign is carried by the words and the number is absolute: -3 reads "3 dni po terminie"
    // and 3 reads "za 3 dni".
    return dni < 0 ? ile + QStringLiteral(" po terminie") : QStringLiteral("za ") + ile;
}

QString TekstMm(double x)
{
    return FormatFloat(QStringLiteral("0.####"), x);
}

QString TekstStanu(const TPrzyrzad &p)
{
    return p.Wycofany ? STAN_WYCOFANY : STAN_W_UZYCIU;
}

bool PrzyrzadZaGruby(const TPrzyrzad &p, double tolMinus, double tolPlus)
{
    // A resolution of 0 means none was given, and such a gauge is not judged. CzytajZIni uses 0 as
    // its default for the key.
    return p.Rozdzielczosc > 0 && RozdzielczoscZaGruba(p.Rozdzielczosc, tolMinus, tolPlus);
}

QString TekstRegulyDziesieciu(const TPrzyrzad &p, double tolMinus, double tolPlus)
{
    if (!PrzyrzadZaGruby(p, tolMinus, tolPlus))
        return QString();
    return QStringLiteral("%1: rozdzielczość %2 mm za gruba dla pola %3 mm (potrzeba %4 mm lub drobniej)")
        .arg(p.Id.trimmed(), TekstMm(p.Rozdzielczosc), TekstMm(tolMinus + tolPlus),
             TekstMm((tolMinus + tolPlus) / REGULA_DZIESIECIU));
}

TRejestrPrzyrzadow::TRejestrPrzyrzadow(const QString &plik) : FPlik(plik) {}

TRejestrPrzyrzadow::~TRejestrPrzyrzadow() = default;

// Everything held is dropped first, including changes not yet saved. After a failure the list is
// empty, FIni is null and FBlad is set, so a damaged file cannot be overwritten by a later Zapisz.
bool TRejestrPrzyrzadow::Wczytaj(QString *blad)
{
    FIni.reset();
    FPrzyrzady.clear();
    FZapisane.clear();
    FZmienione.clear();
    FBlad.clear();
    QByteArray dane;
    QString powod;
    const QFileInfo info(FPlik);
    if (info.exists() && !info.isFile())
        powod = QStringLiteral("To nie jest plik.");
    // A path that exists but is not a file, such as a directory, already has its reason and is not
    // opened.
    if (!powod.isEmpty() || !CzytajPlikWspolny(FPlik, &dane, &powod)) {
        FBlad = QStringLiteral("Nie można odczytać rejestru przyrządów:\n%1\n\n%2")
                    .arg(QDir::toNativeSeparators(FPlik), powod);
    } else if (const QString b = BladTresci(dane); !b.isEmpty()) {
        FBlad = KomunikatUszkodzenia(b, FPlik);
    }
    if (!FBlad.isEmpty()) {
        if (blad)
            *blad = FBlad;
        return false;
    }
    // Built from the same bytes that have just been checked, not from a second read that could
    // find other content.
    FIni = std::make_unique<TPlikIni>(FPlik, dane);
    CzytajZIni();
    return true;
}

void TRejestrPrzyrzadow::CzytajZIni()
{
    FPrzyrzady.clear();
    FZapisane.clear();
    for (const QString &s : FIni->Sekcje()) {
        if (!s.startsWith(PRZEDROSTEK_SEKCJI, Qt::CaseInsensitive))
            continue;
        TPrzyrzad p;
        // The section names the gauge (saves write there); the ID key only
        // keeps the way it was typed.
        p.Id = s.mid(PRZEDROSTEK_SEKCJI.size()).trimmed();
        // The ID key is taken when it differs from the section name in letter case alone. In
        // section "PRZYRZAD suw-1" the ID "SUW-1" is used, while "MIK-2" is ignored and the gauge
        // stays "suw-1".
        if (const QString id = FIni->CzytajTekst(s, K_ID).trimmed(); Klucz(id) == Klucz(p.Id))
            p.Id = id;
        // Of two sections naming the same gauge in different letter case, the first one counts.
        if (p.Id.isEmpty() || FZapisane.contains(Klucz(p.Id)))
            continue;
        p.Nazwa = FIni->CzytajTekst(s, K_NAZWA);
        p.Typ = FIni->CzytajTekst(s, K_TYP);
        p.ZakresOd = CzytajFloat(*FIni, s, K_OD, 0);
        p.ZakresDo = CzytajFloat(*FIni, s, K_DO, 0);
        p.Rozdzielczosc = CzytajFloat(*FIni, s, K_ROZDZ, 0);
        p.Miejsce = FIni->CzytajTekst(s, K_MIEJSCE);
        // Text that is not an ISO date gives an invalid QDate. For the due date that means
        // BezTerminu, so a mistyped date does not pass as a valid calibration.
        p.Kalibracja = QDate::fromString(FIni->CzytajTekst(s, K_KALIBRACJA).trimmed(), Qt::ISODate);
        p.Termin = QDate::fromString(FIni->CzytajTekst(s, K_TERMIN).trimmed(), Qt::ISODate);
        // Any state other than "wycofany", an empty one included, counts as in use.
        p.Wycofany = FIni->CzytajTekst(s, K_STAN).trimmed().compare(STAN_WYCOFANY, Qt::CaseInsensitive) == 0;
        FZapisane.append(Klucz(p.Id));
        FPrzyrzady.append(p);
    }
    Sortuj();
}

// Puts what needs attention at the top: gauges in use before withdrawn ones, those without a due
// date before dated ones, then the earliest date, then the identifier. An expired gauge thus
// stands before one due next month.
void TRejestrPrzyrzadow::Sortuj()
{
    std::stable_sort(FPrzyrzady.begin(), FPrzyrzady.end(), [](const TPrzyrzad &a, const TPrzyrzad &b) {
        if (a.Wycofany != b.Wycofany)
            return !a.Wycofany;
        if (a.Termin.isValid() != b.Termin.isValid())
            return !a.Termin.isValid();
        // Reached when both dates are valid or both are not. Two invalid dates compare equal and
        // fall through to the identifier.
        if (a.Termin != b.Termin)
            return a.Termin < b.Termin;
        return a.Id.compare(b.Id, Qt::CaseInsensitive) < 0;
    });
}

// The pointer leads into FPrzyrzady, so adding, removing, sorting or reloading makes it unusable.
const TPrzyrzad *TRejestrPrzyrzadow::Znajdz(const QString &id) const
{
    const QString k = Klucz(id);
    for (const TPrzyrzad &p : FPrzyrzady)
        if (Klucz(p.Id) == k)
            return &p;
    return nullptr;
}

// FZapisane is filled from the document, so a gauge added by Ustaw counts as saved only after a
// successful Zapisz.
bool TRejestrPrzyrzadow::Zapisany(const QString &id) const
{
    return FZapisane.contains(Klucz(id));
}

// Changes the list in memory; the file waits for Zapisz. `nowy` refuses an identifier already
// present, so adding cannot silently replace a gauge. Without it an existing entry is replaced
// whole, and an unknown one is appended.
bool TRejestrPrzyrzadow::Ustaw(const TPrzyrzad &p, bool nowy, QString *blad)
{
    auto odmowa = [blad](const QString &t) {
        if (blad)
            *blad = t;
        return false;
    };
    if (!FBlad.isEmpty())
        return odmowa(FBlad);
    if (const QString b = BladIdentyfikatora(p.Id); !b.isEmpty())
        return odmowa(b);
    TPrzyrzad nowa = p;
    nowa.Id = p.Id.trimmed();
    const TPrzyrzad *jest = Znajdz(nowa.Id);
    if (nowy && jest)
        return odmowa(QStringLiteral("Przyrząd „%1” jest już w rejestrze.").arg(jest->Id));
    // Znajdz is const, but the entry belongs to this object's own non-const list, so casting the
    // const away is allowed.
    if (jest)
        *const_cast<TPrzyrzad *>(jest) = nowa;
    else
        FPrzyrzady.append(nowa);
    // Each gauge is listed once however often it is edited, since Zapisz takes its final state
    // from the list.
    if (!FZmienione.contains(Klucz(nowa.Id)))
        FZmienione.append(Klucz(nowa.Id));
    // Sorting moves entries, so `jest` must not be used after this.
    Sortuj();
    return true;
}

bool TRejestrPrzyrzadow::Wycofaj(const QString &id)
{
    const TPrzyrzad *p = Znajdz(id);
    if (!p || p->Wycofany)
        return false;
    // Works on a copy and goes through Ustaw, which records the change for Zapisz and moves the
    // gauge among the withdrawn ones.
    TPrzyrzad w = *p;
    w.Wycofany = true;
    return Ustaw(w, false);
}

// Removes a gauge that was added but has not been saved yet. One already in the document is
// refused and can be withdrawn with Wycofaj instead.
bool TRejestrPrzyrzadow::Usun(const QString &id)
{
    const QString k = Klucz(id);
    if (Zapisany(id) || !Znajdz(id))
        return false;
    FPrzyrzady.removeIf([&](const TPrzyrzad &p) { return Klucz(p.Id) == k; });
    // Its pending change goes too, otherwise Zapisz would go on with a key that has no gauge.
    FZmienione.removeAll(k);
    return true;
}

bool TRejestrPrzyrzadow::Zapisz(QString *blad)
{
    // FBlad is empty while FIni is null when Wczytaj has not been called at all, hence the
    // separate message.
    if (!FBlad.isEmpty() || !FIni) {
        if (blad)
            *blad = FBlad.isEmpty() ? QStringLiteral("Rejestr przyrządów nie został odczytany.") : FBlad;
        return false;
    }
    // With nothing changed the disk is not touched, and this counts as success.
    if (FZmienione.isEmpty())
        return true;
    // Whatever another station left under the name since is not written
    // over when it is not a register (checked before anything goes into
    // the document, which would write it on going away).
    QByteArray naDysku;
    QString powod;
    if (CzytajPlikWspolny(FPlik, &naDysku, &powod))
        if (const QString b = BladTresci(naDysku); !b.isEmpty()) {
            if (blad)
                *blad = KomunikatUszkodzenia(b, FPlik);
            return false;
        }
    FIni->PiszCalkowita(SEKCJA_REJESTRU, KLUCZ_FORMATU, 1);
    // Every key of a changed gauge is written, so the gauge is wholly the
    // later save's when two stations changed it.
    for (const QString &k : std::as_const(FZmienione)) {
        // `k` is the folded form from Klucz. Znajdz folds both sides, so it finds the gauge, and
        // p->Id below gives the spelling as typed.
        const TPrzyrzad *p = Znajdz(k);
        if (!p)
            continue;
        const QString s = PRZEDROSTEK_SEKCJI + p->Id;
        FIni->PiszTekst(s, K_ID, p->Id);
        FIni->PiszTekst(s, K_NAZWA, p->Nazwa);
        FIni->PiszTekst(s, K_TYP, p->Typ);
        // The decimal point is passed explicitly so that the stored number has a fixed form. Six
        // decimals are allowed here, against four in TekstMm, which is meant for display.
        FIni->PiszTekst(s, K_OD, FormatFloat(QStringLiteral("0.######"), p->ZakresOd, QLatin1Char('.')));
        FIni->PiszTekst(s, K_DO, FormatFloat(QStringLiteral("0.######"), p->ZakresDo, QLatin1Char('.')));
        FIni->PiszTekst(s, K_ROZDZ, FormatFloat(QStringLiteral("0.######"), p->Rozdzielczosc, QLatin1Char('.')));
        FIni->PiszTekst(s, K_MIEJSCE, p->Miejsce);
        FIni->PiszTekst(s, K_KALIBRACJA, Data(p->Kalibracja));
        FIni->PiszTekst(s, K_TERMIN, Data(p->Termin));
        FIni->PiszTekst(s, K_STAN, TekstStanu(*p));
    }
    try {
        FIni->Zapisz();
    } catch (const EBladZapisu &e) {
        // The changes stay in memory (and in the list of changed gauges)
        // for another attempt.
        if (blad)
            *blad = e.Komunikat;
        return false;
    }
    FZmienione.clear();
    // Rebuilds the list from the document as it stands after the save. This also refreshes
    // FZapisane, so gauges just saved can no longer be removed by Usun. Pointers from an earlier
    // Znajdz are invalid afterwards.
    CzytajZIni();
    return true;
}
