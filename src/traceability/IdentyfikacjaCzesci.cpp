/*
 * Keeps the station's identification values and scan prefixes in memory and ties them to the
 * settings, the scanner, the result file's header and the measuring session. A field is a number
 * from 0 to 4 that indexes parallel tables of captions, codes, keys and prefixes. A changed value
 * is cleaned, put into the one shared TIdentyfikacja, written to the settings and announced
 * through Zmienione. The serial number advances by a flag: storing a part sets it, and the next
 * part's start clears it and counts up.
 */
#include "traceability/IdentyfikacjaCzesci.h"

#include "measuring/PlikPomiaru.h"
#include "measuring/SesjaPomiaru.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "traceability/PrzyrzadyPomiaru.h"

#include <QVector>

#include <algorithm>

namespace {
// Like the three tables below and the one in KluczWartosci, indexed by TPoleIdentyfikacji: a new
// field needs an entry in each at the same position. The captions are also header keys, so
// PoleLiniiNaglowka no longer recognises lines written under a caption that has since changed.
const char *const NAZWY[] = {"Zlecenie", "Partia", "Nr detalu", "Operator", "Maszyna"};
const char *const KODY[] = {"ZLECENIE", "PARTIA", "NR_DETALU", "OPERATOR", "MASZYNA"};
const char *const KLUCZE_PREFIKSU[] = {"PrefiksZlecenia", "PrefiksPartii", "PrefiksNrDetalu", "PrefiksOperatora",
                                       "PrefiksMaszyny"};
const char *const PREFIKSY[] = {"Z:", "P:", "N:", "O:", "M:"};
const QString CRLF_ = QStringLiteral("\r\n");

bool Pole(int pole)
{
    return pole >= 0 && pole < LICZBA_POL_IDENTYFIKACJI;
}
} // namespace

QString NazwaPolaIdentyfikacji(int pole)
{
    return Pole(pole) ? QString::fromUtf8(NAZWY[pole]) : QString();
}

QString KluczPrefiksu(int pole)
{
    return Pole(pole) ? QString::fromLatin1(KLUCZE_PREFIKSU[pole]) : QString();
}

QString PrefiksDomyslny(int pole)
{
    return Pole(pole) ? QString::fromLatin1(PREFIKSY[pole]) : QString();
}

QString KodPola(int pole)
{
    return Pole(pole) ? QString::fromLatin1(KODY[pole]) : QString();
}

QString BladPrefiksu(int pole, const QString &prefiks)
{
    const QString p = prefiks.trimmed();
    const QString nazwa = NazwaPolaIdentyfikacji(pole);
    if (p.isEmpty())
        return QStringLiteral("Podaj prefiks kodu pola „%1” (np. %2).").arg(nazwa, PrefiksDomyslny(pole));
    // One character that a reading cannot hold is enough to accept the prefix: "N1" passes at its
    // "N", while "-1,5" runs through the whole loop and is refused. 0x2212 is the typographic
    // minus sign.
    for (QChar c : p)
        if (!c.isDigit() && !c.isSpace() && c != QLatin1Char(',') && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('+') && c != QChar(0x2212))
            return QString();
    return QStringLiteral("Prefiks „%1” pola „%2” wygląda jak początek odczytu – odczyty byłyby brane za kody. "
                          "Użyj litery lub znaku, np. %3.")
        .arg(p, nazwa, PrefiksDomyslny(pole));
}

bool TIdentyfikacja::Pusta() const
{
    for (const QString &p : Pola)
        if (!p.isEmpty())
            return false;
    return true;
}

TSkan RozpoznajSkan(const QString &tekst, const QStringList &prefiksy)
{
    TSkan s;
    qsizetype najdluzszy = 0;
    const QString t = tekst.trimmed();
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI && i < prefiksy.size(); ++i) {
        const QString &p = prefiksy[i];
        // The strict comparison lets a longer match replace a shorter one whatever their order:
        // with "Z:" and "Z:A", the text "z:a7" goes to the field of "Z:A" and "7" is left for the
        // value. Of two equal prefixes the lower field wins.
        if (!p.isEmpty() && p.size() > najdluzszy && t.startsWith(p, Qt::CaseInsensitive)) {
            najdluzszy = p.size();
            s.Pole = i;
        }
    }
    if (s.Pole >= 0)
        s.Wartosc = OczyscOpis(t.mid(najdluzszy));
    return s;
}

bool MozeBycSkanem(const QString &tekst, const QStringList &prefiksy)
{
    // Every prefix starts with the empty string, so without this test an empty box would count as
    // a scan begun.
    if (tekst.isEmpty())
        return false;
    for (const QString &p : prefiksy)
        if (!p.isEmpty() && (tekst.startsWith(p, Qt::CaseInsensitive) || p.startsWith(tekst, Qt::CaseInsensitive)))
            return true;
    return false;
}

QString NastepnyNumer(const QString &numer)
{
    // Characters after the last digit are stepped over and kept: in "A-199/B" koniec stops at 5
    // and start at 2, so only "199" is counted.
    qsizetype koniec = numer.size();
    while (koniec > 0 && !numer[koniec - 1].isDigit())
        --koniec;
    if (koniec == 0)
        return numer;
    qsizetype start = koniec;
    while (start > 0 && numer[start - 1].isDigit())
        --start;
    // Counted as text: any length, the width kept, one digit more on overflow.
    QString cyfry = numer.mid(start, koniec - start);
    qsizetype i = cyfry.size() - 1;
    // A 9 turns to 0 and carries to the left; the first smaller digit takes the carry and ends the
    // loop, "199" to "200". When all are 9, i ends at -1 and a 1 goes in front, "99" to "100".
    for (; i >= 0; --i) {
        const int c = cyfry[i].digitValue();
        if (c < 9) {
            cyfry[i] = QChar(QLatin1Char(char('0' + c + 1)));
            break;
        }
        cyfry[i] = QLatin1Char('0');
    }
    if (i < 0)
        cyfry.prepend(QLatin1Char('1'));
    return numer.left(start) + cyfry + numer.mid(koniec);
}

QVector<int> WymaganePola(const QString &wartoscKlucza)
{
    QVector<int> w;
    // Unknown codes are dropped without notice and a repeated one is taken once:
    // "operator,ZLECENIE,OPERATOR" gives {3, 0}, sorted below to {0, 3}.
    for (const QString &k : wartoscKlucza.split(QLatin1Char(','), Qt::SkipEmptyParts))
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            if (k.trimmed().compare(KodPola(i), Qt::CaseInsensitive) == 0 && !w.contains(i))
                w.append(i);
    std::sort(w.begin(), w.end());
    return w;
}

QString WartoscWymaganych(const QVector<int> &pola)
{
    QStringList k;
    // Going through the fields instead of the list fixes the order and drops repeats, so {3, 0, 3}
    // and {0, 3} both give "ZLECENIE,OPERATOR".
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (pola.contains(i))
            k.append(KodPola(i));
    return k.join(QLatin1Char(','));
}

QVector<int> BrakujacePola(const TIdentyfikacja &id, const QVector<int> &wymagane)
{
    QVector<int> b;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        if (wymagane.contains(i) && id.Pola[i].trimmed().isEmpty())
            b.append(i);
    return b;
}

QString TekstBrakujacych(const QVector<int> &brakujace)
{
    QStringList n;
    for (int i : brakujace)
        n.append(NazwaPolaIdentyfikacji(i));
    return QStringLiteral("Przed pomiarem detalu uzupełnij: ") + n.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString LinieNaglowka(const TIdentyfikacja &id)
{
    QString t;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString w = OczyscOpis(id.Pola[i]);
        if (!w.isEmpty())
            t += NazwaPolaIdentyfikacji(i) + QLatin1Char(';') + w + CRLF_;
    }
    return t;
}

int PoleLiniiNaglowka(const QString &linia)
{
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString k = NazwaPolaIdentyfikacji(i) + QLatin1Char(';');
        if (linia.startsWith(k, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

TIdentyfikacja &IdentyfikacjaStanowiska()
{
    static TIdentyfikacja id;
    return id;
}

QStringList &PrefiksySkanu()
{
    static QStringList p = [] {
        QStringList l;
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            l.append(PrefiksDomyslny(i));
        return l;
    }();
    return p;
}

void NastepnaCzesc(TIdentyfikacja &id)
{
    id.Pola[piNrDetalu] = NastepnyNumer(id.Pola[piNrDetalu]);
}

namespace {
QString KluczWartosci(int pole)
{
    // Unlike KluczPrefiksu this has no range check: pole must be 0 to 4, which the loops calling
    // it ensure.
    static const char *const k[] = {"Zlecenie", "Partia", "NrDetalu", "Operator", "Maszyna"};
    return QString::fromLatin1(k[pole]);
}
} // namespace

QVector<TKluczIdentyfikacji> KluczeUstawienIdentyfikacji()
{
    QVector<TKluczIdentyfikacji> k;
    const TIdentyfikacja &id = IdentyfikacjaStanowiska();
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        k.append({KluczWartosci(i), OczyscOpis(id.Pola[i]), QString()});
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        k.append({KluczPrefiksu(i), PrefiksySkanu().value(i), PrefiksDomyslny(i)});
    DodajKluczePrzyrzadow(k);
    return k;
}

void CzytajUstawieniaIdentyfikacji(const std::function<QString(const QString &klucz)> &czytaj)
{
    // Must come first: the loop writes PrefiksySkanu()[i], which needs a list with all five
    // entries, and a refused prefix then keeps its default, so "12" for the first field leaves
    // "Z:".
    UstawDomyslnaIdentyfikacje();
    TIdentyfikacja &id = IdentyfikacjaStanowiska();
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        id.Pola[i] = czytaj(KluczWartosci(i)).trimmed();
        // A blank prefix would take every text for a scan, a numeric one readings.
        const QString p = czytaj(KluczPrefiksu(i)).trimmed();
        if (BladPrefiksu(i, p).isEmpty())
            PrefiksySkanu()[i] = p;
    }
    CzytajUstawieniaPrzyrzadow(czytaj);
}

void UstawDomyslnaIdentyfikacje()
{
    IdentyfikacjaStanowiska() = TIdentyfikacja();
    QStringList &p = PrefiksySkanu();
    p.clear();
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        p.append(PrefiksDomyslny(i));
    UstawDomyslnePrzyrzady();
}

namespace {
// True once a part has been stored under the current serial number; held in memory only and false
// at the start.
bool &NumerUzyty()
{
    static bool u = false;
    return u;
}
} // namespace

QVector<int> BrakujaceDoPomiaru(const TPlikIni &projekt)
{
    return BrakujacePola(IdentyfikacjaStanowiska(),
                         WymaganePola(projekt.CzytajTekst(QStringLiteral("MAIN"), KLUCZ_WYMAGANYCH)));
}

TZmianyIdentyfikacji &ZmianyIdentyfikacji()
{
    static TZmianyIdentyfikacji z;
    return z;
}

void PodlaczIdentyfikacje(TSesjaPomiaru &sesja, QObject *kontekst)
{
    QObject::connect(&sesja, &TSesjaPomiaru::CzescZapisana, kontekst, [] { NumerUzyty() = true; });
    QObject::connect(&sesja, &TSesjaPomiaru::NowaCzescZaczeta, kontekst, [] {
        // Clearing the flag makes one stored part advance the number once, however many starts
        // follow: after "S-0041" is stored, the first start gives "S-0042" and a second one leaves
        // it.
        if (!NumerUzyty())
            return;
        NumerUzyty() = false;
        const QString stary = IdentyfikacjaStanowiska().Pola[piNrDetalu];
        NastepnaCzesc(IdentyfikacjaStanowiska());
        if (IdentyfikacjaStanowiska().Pola[piNrDetalu] == stary)
            return;
        ZapiszKonfiguracje();
        emit ZmianyIdentyfikacji().Zmienione();
    });
}

void UstawPoleIdentyfikacji(int pole, const QString &wartosc)
{
    if (!Pole(pole))
        return;
    const QString w = OczyscOpis(wartosc);
    if (IdentyfikacjaStanowiska().Pola[pole] == w)
        return;
    IdentyfikacjaStanowiska().Pola[pole] = w;
    // Without this the next start would count the new number up at once: "0100" entered after a
    // stored "0041" would become "0101" before its part was measured.
    if (pole == piNrDetalu)
        NumerUzyty() = false;
    ZapiszKonfiguracje();
    emit ZmianyIdentyfikacji().Zmienione();
}

void ZapiszWymagane(TPlikIni &projekt, const QVector<int> &pola)
{
    const QString w = WartoscWymaganych(pola);
    if (!w.isEmpty())
        projekt.PiszTekst(QStringLiteral("MAIN"), KLUCZ_WYMAGANYCH, w);
    else if (projekt.KluczIstnieje(QStringLiteral("MAIN"), KLUCZ_WYMAGANYCH))
        projekt.UsunKlucz(QStringLiteral("MAIN"), KLUCZ_WYMAGANYCH);
}
