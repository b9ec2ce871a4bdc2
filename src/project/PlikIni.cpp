#include "project/PlikIni.h"

#include "project/BlokadaPliku.h"
#include "project/Liczby.h"
#include "project/ZapisBezpieczny.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cstdint>

const QStringList KLUCZE_WYMIARU = {
    QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("L"), QStringLiteral("T"),
    QStringLiteral("NOMINAL"), QStringLiteral("TOL_MINUS"), QStringLiteral("TOL_PLUS"),
    QStringLiteral("CALC"), QStringLiteral("OBLICZANY"), QStringLiteral("OPIS"),
};

namespace {
// A U+FEFF anywhere but at byte 0 is text, not a byte-order mark. It stays
// where it was, but at the start of a line it does not hide what the line
// is (a file glued from two files with marks has one before a section).
constexpr char16_t ZWNBSP = 0xFEFF;

// Below this many lines a section is searched line by line: an index would
// cost more memory than the lines themselves.
constexpr qsizetype PROG_INDEKSU = 16;

// Over case-folded code points, as the case-insensitive comparison folds
// them, so that names equal to it hash alike.
quint64 Skrot(QStringView t)
{
    quint64 h = 0x9E3779B97F4A7C15ull;
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), t[++i].unicode());
        h = (h ^ QChar::toCaseFolded(c)) * 0x100000001B3ull;
    }
    // The full 64-bit finaliser: the table takes the low bits.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

bool TaSamaNazwa(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the text, as the reader sees it.
struct TRozbiorLinii {
    enum { Pusta, Sekcja, Wpis, Inna } Rodzaj = Pusta;
    QStringView Surowa;
    qsizetype Znaczniki = 0;
    QStringView Nazwa, Klucz, Wartosc;
};

TRozbiorLinii Rozbierz(QStringView surowa)
{
    TRozbiorLinii r;
    r.Surowa = surowa;
    QStringView linia = surowa.trimmed();
    if (linia.isEmpty())
        return r;
    qsizetype znaczniki = 0;
    while (znaczniki < linia.size() && linia[znaczniki] == QChar(ZWNBSP))
        ++znaczniki;
    r.Znaczniki = znaczniki;
    if (znaczniki > 0)
        linia = linia.sliced(znaczniki).trimmed();
    if (linia.startsWith(QLatin1Char('[')) && linia.endsWith(QLatin1Char(']'))) {
        r.Rodzaj = TRozbiorLinii::Sekcja;
        r.Nazwa = linia.sliced(1, linia.size() - 2).trimmed();
        return r;
    }
    const qsizetype rowna = linia.indexOf(QLatin1Char('='));
    if (!linia.startsWith(QLatin1Char(';')) && rowna > 0) {
        r.Rodzaj = TRozbiorLinii::Wpis;
        r.Klucz = linia.first(rowna).trimmed();
        r.Wartosc = linia.sliced(rowna + 1).trimmed();
        return r;
    }
    r.Rodzaj = TRozbiorLinii::Inna;
    return r;
}

// Calls f for every line of the text (CR, LF or CR LF ends).
template<typename F>
void KazdaLinia(const QString &tekst, F f)
{
    const qsizetype n = tekst.size();
    const QChar *znaki = tekst.constData();
    qsizetype poczatek = 0;
    while (poczatek <= n) {
        qsizetype koniec = poczatek;
        while (koniec < n && znaki[koniec] != QLatin1Char('\r') && znaki[koniec] != QLatin1Char('\n'))
            ++koniec;
        f(QStringView(znaki + poczatek, koniec - poczatek));
        if (koniec < n && znaki[koniec] == QLatin1Char('\r') && koniec + 1 < n && znaki[koniec + 1] == QLatin1Char('\n'))
            ++koniec;
        poczatek = koniec + 1;
    }
}

// Appends the text as UTF-8 without a temporary for the common ASCII case.
void DopiszUtf8(QByteArray &cel, QStringView t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= 0x80) {
            cel += t.sliced(i).toUtf8();
            return;
        }
        cel += char(c);
    }
}

void DopiszZnaczniki(QByteArray &cel, qint32 ile)
{
    for (qint32 i = 0; i < ile; ++i)
        cel += "\xEF\xBB\xBF";
}

qsizetype RozmiarTablicy(qsizetype elementy)
{
    qsizetype n = 16;
    while (n < 2 * elementy + 2)
        n *= 2;
    return n;
}

// Finds the slot of the name in an open-addressing table: the slot holding
// a matching position, or (when none matches) the free slot where it would
// go. `nazwa(poz)` gives the name held at a position; names are compared
// only when their hashes agree, so a miss touches no text.
template<typename TSloty, typename FNazwa>
qsizetype Szukaj(const TSloty &sloty, QStringView szukana, FNazwa nazwa, bool *znaleziona, quint32 *znak = nullptr)
{
    *znaleziona = false;
    const qsizetype maska = qsizetype(sloty.size()) - 1;
    const quint64 h = Skrot(szukana);
    const quint32 z = quint32(h >> 32);
    if (znak)
        *znak = z;
    qsizetype i = qsizetype(h) & maska;
    qsizetype wolny = -1;
    for (;;) {
        const auto &v = sloty[size_t(i)];
        if (v.Poz == -1)
            return wolny >= 0 ? wolny : i;
        if (v.Poz == -2) {
            if (wolny < 0)
                wolny = i;
        } else if (v.Skrot == z && TaSamaNazwa(nazwa(v.Poz), szukana)) {
            *znaleziona = true;
            return i;
        }
        i = (i + 1) & maska;
    }
}
} // namespace

QStringView TPlikIni::Widok(const TKawalek &k) const
{
    return k.Od >= 0 ? QStringView(FTekst).sliced(k.Od, k.Dl) : QStringView(FPula).sliced(-k.Od - 1, k.Dl);
}

TPlikIni::TKawalek TPlikIni::Dopisz(QStringView tekst)
{
    TKawalek k;
    k.Od = -FPula.size() - 1;
    k.Dl = qint32(std::min<qsizetype>(tekst.size(), INT32_MAX));
    FPula += tekst.first(k.Dl);
    return k;
}

qsizetype TPlikIni::LiczbaLinii(const TSekcja &s) const
{
    return s.Do - s.Od + (s.Dodatki ? qsizetype(s.Dodatki->Linie.size()) : 0);
}

TPlikIni::TLinia &TPlikIni::Linia(TSekcja &s, qsizetype poz)
{
    return poz < s.Do - s.Od ? FLinie[size_t(s.Od + poz)] : s.Dodatki->Linie[size_t(poz - (s.Do - s.Od))];
}

const TPlikIni::TLinia &TPlikIni::Linia(const TSekcja &s, qsizetype poz) const
{
    return poz < s.Do - s.Od ? FLinie[size_t(s.Od + poz)] : s.Dodatki->Linie[size_t(poz - (s.Do - s.Od))];
}

qsizetype TPlikIni::IndeksSekcji(QStringView sekcja) const
{
    if (FIndeksSekcji.Sloty.empty())
        return -1;
    bool jest = false;
    const qsizetype i = Szukaj(FIndeksSekcji.Sloty, sekcja, [this](qint32 s) { return Widok(FSekcje[size_t(s)].Nazwa); }, &jest);
    return jest ? FIndeksSekcji.Sloty[size_t(i)].Poz : -1;
}

void TPlikIni::IndeksujSekcje()
{
    // The first live section of each name is the one found.
    qsizetype zywe = 0;
    for (const TSekcja &s : FSekcje)
        zywe += s.Usunieta ? 0 : 1;
    FIndeksSekcji.Sloty.assign(size_t(RozmiarTablicy(zywe)), TSlot());
    FIndeksSekcji.Zajete = 0;
    auto nazwa = [this](qint32 s) { return Widok(FSekcje[size_t(s)].Nazwa); };
    for (qsizetype s = 0; s < qsizetype(FSekcje.size()); ++s) {
        TSekcja &sek = FSekcje[size_t(s)];
        if (sek.Usunieta)
            continue;
        bool jest = false;
        quint32 znak = 0;
        const qsizetype i = Szukaj(FIndeksSekcji.Sloty, Widok(sek.Nazwa), nazwa, &jest, &znak);
        if (jest) {
            FSekcje[size_t(FIndeksSekcji.Sloty[size_t(i)].Poz)].Powtorzona = true;
            continue;
        }
        sek.Powtorzona = false;
        FIndeksSekcji.Sloty[size_t(i)] = {qint32(s), znak};
        ++FIndeksSekcji.Zajete;
    }
}

qsizetype TPlikIni::DodajSekcje(const TKawalek &nazwa)
{
    TSekcja s;
    s.Nazwa = nazwa;
    s.Od = s.Do = qsizetype(FLinie.size());
    FSekcje.push_back(std::move(s));
    const qsizetype nr = qsizetype(FSekcje.size()) - 1;
    if ((FIndeksSekcji.Zajete + 1) * 2 > qsizetype(FIndeksSekcji.Sloty.size())) {
        IndeksujSekcje();
        return nr;
    }
    bool jest = false;
    quint32 znak = 0;
    const qsizetype i = Szukaj(FIndeksSekcji.Sloty, Widok(nazwa), [this](qint32 s) { return Widok(FSekcje[size_t(s)].Nazwa); }, &jest, &znak);
    if (jest) {
        FSekcje[size_t(FIndeksSekcji.Sloty[size_t(i)].Poz)].Powtorzona = true;
        return nr;
    }
    if (FIndeksSekcji.Sloty[size_t(i)].Poz == -1)
        ++FIndeksSekcji.Zajete;
    FIndeksSekcji.Sloty[size_t(i)] = {qint32(nr), znak};
    return nr;
}

void TPlikIni::UsunZIndeksuSekcji(qsizetype s)
{
    // A later section of the same name now becomes the one found.
    if (FSekcje[size_t(s)].Powtorzona) {
        IndeksujSekcje();
        return;
    }
    bool jest = false;
    const qsizetype i = Szukaj(FIndeksSekcji.Sloty, Widok(FSekcje[size_t(s)].Nazwa), [this](qint32 n) {
        return Widok(FSekcje[size_t(n)].Nazwa);
    }, &jest);
    if (jest && FIndeksSekcji.Sloty[size_t(i)].Poz == s)
        FIndeksSekcji.Sloty[size_t(i)].Poz = -2;
}

qsizetype TPlikIni::PozycjaKlucza(const TSekcja &s, QStringView klucz) const
{
    if (s.Dodatki && !s.Dodatki->Indeks.Sloty.empty()) {
        bool jest = false;
        const qsizetype i = Szukaj(s.Dodatki->Indeks.Sloty, klucz, [&](qint32 p) { return Widok(Linia(s, p).Klucz); }, &jest);
        return jest ? s.Dodatki->Indeks.Sloty[size_t(i)].Poz : -1;
    }
    const qsizetype n = LiczbaLinii(s);
    for (qsizetype p = 0; p < n; ++p) {
        const TLinia &l = Linia(s, p);
        if (l.Tresc.Dodatek == rlWpis && TaSamaNazwa(Widok(l.Klucz), klucz))
            return p;
    }
    return -1;
}

void TPlikIni::IndeksujKlucze(TSekcja &s)
{
    const qsizetype n = LiczbaLinii(s);
    if (n <= PROG_INDEKSU) {
        if (s.Dodatki)
            s.Dodatki->Indeks = TTablica();
        return;
    }
    if (!s.Dodatki)
        s.Dodatki = std::make_unique<TDodatki>();
    TTablica &t = s.Dodatki->Indeks;
    t.Sloty.assign(size_t(RozmiarTablicy(n)), TSlot());
    t.Zajete = 0;
    for (qsizetype p = 0; p < n; ++p)
        DodajDoIndeksuKluczy(s, p);
}

void TPlikIni::DodajDoIndeksuKluczy(TSekcja &s, qsizetype poz)
{
    if (!s.Dodatki || s.Dodatki->Indeks.Sloty.empty()) {
        if (LiczbaLinii(s) > PROG_INDEKSU)
            IndeksujKlucze(s);
        return;
    }
    const TLinia &l = Linia(s, poz);
    if (l.Tresc.Dodatek != rlWpis)
        return;
    TTablica &t = s.Dodatki->Indeks;
    if ((t.Zajete + 1) * 2 > qsizetype(t.Sloty.size())) {
        IndeksujKlucze(s);
        return;
    }
    bool jest = false;
    quint32 znak = 0;
    const qsizetype i = Szukaj(t.Sloty, Widok(l.Klucz), [&](qint32 p) { return Widok(Linia(s, p).Klucz); }, &jest, &znak);
    if (jest) // the first of repeated keys is the one found
        return;
    if (t.Sloty[size_t(i)].Poz == -1)
        ++t.Zajete;
    t.Sloty[size_t(i)] = {qint32(poz), znak};
}

TPlikIni::TPlikIni(const QString &plik) : FPlik(plik)
{
    QByteArray dane;
    const bool przeczytany = CzytajPlikWspolny(plik, &dane, &FNieczytelny);
    FOdciskDysku = OdciskTresci(dane);
    if (przeczytany)
        Wczytaj(std::move(dane)); // the bytes go as soon as they are decoded
}

TPlikIni::TPlikIni(const QString &plik, const QByteArray &tresc) : FPlik(plik)
{
    Wczytaj(tresc);
    FOdciskDysku = OdciskTresci(tresc);
}

quint64 TPlikIni::NowyStempel()
{
    static std::atomic<quint64> licznik{0};
    return ++licznik;
}

TPlikIni::TPlikIni(const QString &plik, const QByteArray *tresc) : FPlik(plik)
{
    QByteArray dane;
    const bool przeczytany = tresc ? (dane = *tresc, true) : CzytajPlikWspolny(plik, &dane, &FNieczytelny);
    FOdciskDysku = OdciskTresci(dane);
    if (przeczytany)
        Wczytaj(std::move(dane));
}

TPlikIni::~TPlikIni()
{
    // One last attempt for changes whose save failed or was never asked for.
    if (FZmieniony && FOstatniaProba && FNieczytelny.isEmpty())
        ZapiszScalajac(nullptr);
}

void TPlikIni::Zastosuj(const TZmiana &z)
{
    switch (z.Rodzaj) {
    case TZmiana::zmPisz:
        PiszTekst(z.Sekcja, z.Klucz, z.Wartosc);
        break;
    case TZmiana::zmUsunKlucz:
        UsunKlucz(z.Sekcja, z.Klucz);
        break;
    case TZmiana::zmUsunSekcje:
        UsunSekcje(z.Sekcja);
        break;
    case TZmiana::zmUsunKazdaSekcje:
        UsunKazdaSekcje(z.Sekcja);
        break;
    }
}

bool TPlikIni::ZapiszScalajac(QString *blad)
{
    // Two stations may edit one project on a shared folder: the file is
    // re-read under its lock and this document's changes go over what the
    // other one wrote, so only a change of the same key is lost to it.
    TBlokadaPliku blokada(FPlik);
    QByteArray naDysku;
    if (!CzytajPlikWspolny(FPlik, &naDysku, blad))
        return false;
    const QByteArray odcisk = OdciskTresci(naDysku);
    if (odcisk != FOdciskDysku) {
        TPlikIni swiezy(FPlik, naDysku);
        for (const TZmiana &z : std::as_const(FZmiany))
            swiezy.Zastosuj(z);
        FBom = swiezy.FBom;
        FTekst = std::move(swiezy.FTekst);
        FPula = std::move(swiezy.FPula);
        FWstep = std::move(swiezy.FWstep);
        FLinie = std::move(swiezy.FLinie);
        FSekcje = std::move(swiezy.FSekcje);
        FIndeksSekcji = std::move(swiezy.FIndeksSekcji);
        FOdciskDysku = odcisk;
        FStempel = NowyStempel();
        swiezy.FZmieniony = false;
    }
    const QByteArray tekst = Tekst();
    if (!ZapiszAtomowo(FPlik, tekst, blad))
        return false;
    FOdciskDysku = OdciskTresci(tekst);
    FZmiany.clear();
    return true;
}

void TPlikIni::Wczytaj(QByteArray dane)
{
    // Only the three bytes at the very start are a byte-order mark.
    FBom = dane.startsWith("\xEF\xBB\xBF");
    const QByteArrayView tresc = FBom ? QByteArrayView(dane).sliced(3) : QByteArrayView(dane);
    // A decoder told to keep a leading U+FEFF: one after the mark is text.
    QStringDecoder dekoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    FTekst = dekoder.decode(tresc);
    dane = QByteArray();
    if (FTekst.size() > INT32_MAX) {
        // Pieces count in 32 bits; no project comes near this.
        FTekst.clear();
        FNieczytelny = QStringLiteral("Plik jest zbyt duży.");
        return;
    }

    // Counted first, so that the lists are allocated once at their size.
    qsizetype sekcje = 0, linie = 0, wstep = 0;
    KazdaLinia(FTekst, [&](QStringView surowa) {
        const TRozbiorLinii r = Rozbierz(surowa);
        if (r.Rodzaj == TRozbiorLinii::Sekcja)
            ++sekcje;
        else if (r.Rodzaj != TRozbiorLinii::Pusta)
            (sekcje > 0 ? linie : wstep) += 1;
    });
    FSekcje.reserve(size_t(sekcje));
    FLinie.reserve(size_t(linie));
    FWstep.reserve(size_t(wstep));
    FIndeksSekcji.Sloty.assign(size_t(RozmiarTablicy(sekcje)), TSlot());

    const QChar *poczatek = FTekst.constData();
    auto kawalek = [poczatek](QStringView v, qsizetype znaczniki = 0) {
        return TKawalek{v.data() - poczatek, qint32(v.size()), qint32(std::min<qsizetype>(znaczniki, INT32_MAX))};
    };
    TSekcja *biezaca = nullptr;
    KazdaLinia(FTekst, [&](QStringView surowa) {
        const TRozbiorLinii r = Rozbierz(surowa);
        switch (r.Rodzaj) {
        case TRozbiorLinii::Pusta:
            return;
        case TRozbiorLinii::Sekcja:
            if (biezaca)
                IndeksujKlucze(*biezaca);
            biezaca = &FSekcje[size_t(DodajSekcje(kawalek(r.Nazwa, r.Znaczniki)))];
            return;
        default:
            break;
        }
        if (!biezaca) {
            FWstep.push_back(kawalek(surowa));
            return;
        }
        TLinia l;
        if (r.Rodzaj == TRozbiorLinii::Wpis) {
            l.Klucz = kawalek(r.Klucz, r.Znaczniki);
            l.Tresc = kawalek(r.Wartosc, rlWpis);
        } else {
            l.Tresc = kawalek(surowa, rlSurowa);
        }
        FLinie.push_back(l);
        biezaca->Do = qsizetype(FLinie.size());
    });
    if (biezaca)
        IndeksujKlucze(*biezaca);
}

QByteArray TPlikIni::Tekst() const
{
    QByteArray wynik;
    wynik.reserve(FTekst.size() + FPula.size() + 64);
    if (FBom)
        wynik += "\xEF\xBB\xBF";
    const char *crlf = "\r\n";
    for (const TKawalek &l : FWstep) {
        DopiszUtf8(wynik, Widok(l));
        wynik += crlf;
    }
    bool pierwsza = FWstep.empty();
    for (const TSekcja &s : FSekcje) {
        if (s.Usunieta)
            continue;
        if (!pierwsza)
            wynik += crlf;
        pierwsza = false;
        DopiszZnaczniki(wynik, s.Nazwa.Dodatek);
        wynik += '[';
        DopiszUtf8(wynik, Widok(s.Nazwa));
        wynik += ']';
        wynik += crlf;
        const qsizetype n = LiczbaLinii(s);
        for (qsizetype p = 0; p < n; ++p) {
            const TLinia &l = Linia(s, p);
            if (l.Tresc.Dodatek == rlUsunieta)
                continue;
            if (l.Tresc.Dodatek == rlWpis) {
                DopiszZnaczniki(wynik, l.Klucz.Dodatek);
                DopiszUtf8(wynik, Widok(l.Klucz));
                wynik += '=';
            }
            DopiszUtf8(wynik, Widok(l.Tresc));
            wynik += crlf;
        }
    }
    // A U+FEFF that is text must not become the first bytes of a file
    // without a mark: it would read back as one. An empty first line keeps
    // it where it was, as it came (an empty line before it).
    if (!FBom && wynik.startsWith("\xEF\xBB\xBF"))
        wynik.prepend(crlf);
    return wynik;
}

const TPlikIni::TLinia *TPlikIni::Wpis(const QString &sekcja, const QString &klucz) const
{
    const qsizetype s = IndeksSekcji(sekcja);
    if (s < 0)
        return nullptr;
    const TSekcja &sek = FSekcje[size_t(s)];
    const qsizetype p = PozycjaKlucza(sek, klucz);
    return p < 0 ? nullptr : &Linia(sek, p);
}

QString TPlikIni::CzytajTekst(const QString &sekcja, const QString &klucz, const QString &domyslny) const
{
    const TLinia *l = Wpis(sekcja, klucz);
    return l ? Widok(l->Tresc).toString() : domyslny;
}

int TPlikIni::CzytajCalkowita(const QString &sekcja, const QString &klucz, int domyslna) const
{
    const QString t = CzytajTekst(sekcja, klucz).trimmed();
    bool ok = false;
    int v = t.toInt(&ok);
    if (!ok && t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toInt(&ok, 16);
    return ok ? v : domyslna;
}

bool TPlikIni::CzytajLogiczna(const QString &sekcja, const QString &klucz, bool domyslna) const
{
    return CzytajCalkowita(sekcja, klucz, domyslna ? 1 : 0) != 0;
}

double TPlikIni::CzytajLiczbe(const QString &sekcja, const QString &klucz, double domyslna) const
{
    return CzytajFloat(*this, sekcja, klucz, domyslna);
}

void TPlikIni::PiszTekst(const QString &sekcja, const QString &klucz, const QString &wartosc)
{
    FZmieniony = true;
    FStempel = NowyStempel();
    // A value ends at its line: a line break inside would start a new entry.
    QString w = wartosc;
    w.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    w = w.trimmed();
    FZmiany.append({TZmiana::zmPisz, sekcja, klucz, w});
    qsizetype s = IndeksSekcji(sekcja);
    if (s < 0)
        s = DodajSekcje(Dopisz(sekcja));
    TSekcja &sek = FSekcje[size_t(s)];
    const qsizetype i = PozycjaKlucza(sek, klucz);
    if (i >= 0) {
        Linia(sek, i).Tresc = Dopisz(w);
        Linia(sek, i).Tresc.Dodatek = rlWpis;
        return;
    }
    TLinia l;
    l.Klucz = Dopisz(klucz);
    l.Tresc = Dopisz(w);
    l.Tresc.Dodatek = rlWpis;
    if (!sek.Dodatki)
        sek.Dodatki = std::make_unique<TDodatki>();
    sek.Dodatki->Linie.push_back(l);
    DodajDoIndeksuKluczy(sek, LiczbaLinii(sek) - 1);
}

void TPlikIni::PiszCalkowita(const QString &sekcja, const QString &klucz, int wartosc)
{
    PiszTekst(sekcja, klucz, QString::number(wartosc));
}

void TPlikIni::PiszLogiczna(const QString &sekcja, const QString &klucz, bool wartosc)
{
    PiszTekst(sekcja, klucz, wartosc ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TPlikIni::KluczIstnieje(const QString &sekcja, const QString &klucz) const
{
    return Wpis(sekcja, klucz) != nullptr;
}

bool TPlikIni::SekcjaIstnieje(const QString &sekcja) const
{
    return IndeksSekcji(sekcja) >= 0;
}

void TPlikIni::UsunKlucz(const QString &sekcja, const QString &klucz)
{
    FZmieniony = true;
    FStempel = NowyStempel();
    FZmiany.append({TZmiana::zmUsunKlucz, sekcja, klucz, {}});
    const qsizetype s = IndeksSekcji(sekcja);
    if (s < 0)
        return;
    TSekcja &sek = FSekcje[size_t(s)];
    const qsizetype i = PozycjaKlucza(sek, klucz);
    if (i < 0)
        return;
    Linia(sek, i).Tresc.Dodatek = rlUsunieta;
    if (sek.Dodatki && !sek.Dodatki->Indeks.Sloty.empty())
        IndeksujKlucze(sek);
}

void TPlikIni::UsunSekcje(const QString &sekcja)
{
    FZmieniony = true;
    FStempel = NowyStempel();
    FZmiany.append({TZmiana::zmUsunSekcje, sekcja, {}, {}});
    const qsizetype s = IndeksSekcji(sekcja);
    if (s < 0)
        return;
    FSekcje[size_t(s)].Usunieta = true;
    UsunZIndeksuSekcji(s);
}

void TPlikIni::UsunKazdaSekcje(const QString &sekcja)
{
    FZmieniony = true;
    FStempel = NowyStempel();
    FZmiany.append({TZmiana::zmUsunKazdaSekcje, sekcja, {}, {}});
    if (IndeksSekcji(sekcja) < 0)
        return;
    for (TSekcja &s : FSekcje)
        if (!s.Usunieta && TaSamaNazwa(Widok(s.Nazwa), sekcja))
            s.Usunieta = true;
    IndeksujSekcje();
}

QStringList TPlikIni::Klucze(const QString &sekcja) const
{
    QStringList wynik;
    const qsizetype s = IndeksSekcji(sekcja);
    if (s < 0)
        return wynik;
    const TSekcja &sek = FSekcje[size_t(s)];
    const qsizetype n = LiczbaLinii(sek);
    for (qsizetype p = 0; p < n; ++p) {
        const TLinia &l = Linia(sek, p);
        if (l.Tresc.Dodatek == rlWpis)
            wynik.append(Widok(l.Klucz).toString());
    }
    return wynik;
}

QStringList TPlikIni::Sekcje() const
{
    QStringList wynik;
    for (const TSekcja &s : FSekcje)
        if (!s.Usunieta)
            wynik.append(Widok(s.Nazwa).toString());
    return wynik;
}

namespace {
const QByteArray ZNACZNIK_ZMIAN = QByteArrayLiteral("MERVO-ZMIANY-1");
}

QByteArray TPlikIni::ZmianyDoPonowienia() const
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << ZNACZNIK_ZMIAN << quint32(FZmiany.size());
    for (const TZmiana &z : FZmiany)
        s << quint8(z.Rodzaj) << z.Sekcja << z.Klucz << z.Wartosc;
    return b;
}

bool TPlikIni::PonowZmiany(const QByteArray &zmiany)
{
    QDataStream s(zmiany);
    s.setVersion(QDataStream::Qt_6_4);
    QByteArray znacznik;
    quint32 ile = 0;
    s >> znacznik >> ile;
    if (s.status() != QDataStream::Ok || znacznik != ZNACZNIK_ZMIAN)
        return false;
    // Read whole first: damaged bytes change nothing.
    QList<TZmiana> lista;
    for (quint32 i = 0; i < ile; ++i) {
        quint8 rodzaj = 0;
        TZmiana z{TZmiana::zmPisz, {}, {}, {}};
        s >> rodzaj >> z.Sekcja >> z.Klucz >> z.Wartosc;
        if (s.status() != QDataStream::Ok || rodzaj > TZmiana::zmUsunKazdaSekcje)
            return false;
        z.Rodzaj = TZmiana::TRodzaj(rodzaj);
        lista.append(z);
    }
    for (const TZmiana &z : std::as_const(lista))
        Zastosuj(z);
    return true;
}

void TPlikIni::Zapisz()
{
    if (!FZmieniony)
        return;
    // A file that exists but could not be read must not be replaced by
    // what little this document holds.
    if (!FNieczytelny.isEmpty())
        throw EBladZapisu(KomunikatBleduZapisu(FPlik, FNieczytelny));
    QString blad;
    if (!ProbujWielokrotnie([this](QString *b) { return ZapiszScalajac(b); }, &blad))
        throw EBladZapisu(KomunikatBleduZapisu(FPlik, blad));
    FZmieniony = false;
}

double CzytajFloat(const TPlikIni &ini, const QString &sekcja, const QString &klucz, double domyslna)
{
    const QString t = ini.CzytajTekst(sekcja, klucz).trimmed();
    if (t.isEmpty())
        return domyslna;
    return TekstIniNaLiczbe(t, domyslna);
}

bool WymiarIstnieje(const TPlikIni &ini, int nr)
{
    const QString s = QString::number(nr);
    return ini.KluczIstnieje(s, QStringLiteral("X")) || ini.CzytajCalkowita(s, QStringLiteral("L"), 0) != 0;
}

bool JestObliczany(const TPlikIni &ini, int nr)
{
    const QString s = QString::number(nr);
    if (ini.KluczIstnieje(s, QStringLiteral("OBLICZANY")))
        return ini.CzytajCalkowita(s, QStringLiteral("OBLICZANY"), 0) == 1;
    return !ini.CzytajTekst(s, QStringLiteral("CALC")).trimmed().isEmpty();
}
