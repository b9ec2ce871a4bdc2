#include "project/PlikIni.h"

#include "project/BlokadaPliku.h"
#include "project/Liczby.h"
#include "project/ZapisBezpieczny.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

const QStringList KLUCZE_WYMIARU = {
    QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("L"), QStringLiteral("T"),
    QStringLiteral("NOMINAL"), QStringLiteral("TOL_MINUS"), QStringLiteral("TOL_PLUS"),
    QStringLiteral("CALC"), QStringLiteral("OBLICZANY"), QStringLiteral("OPIS"),
};

size_t qHash(const TPlikIni::TNazwa &n, size_t seed) noexcept
{
    // Over case-folded code points, as the case-insensitive comparison
    // folds them, so that names equal to it hash alike.
    quint64 h = seed ^ 0x9E3779B97F4A7C15ull;
    const QString &t = n.Tekst;
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), t[++i].unicode());
        h = (h ^ QChar::toCaseFolded(c)) * 0x100000001B3ull;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return size_t(h);
}

namespace {
TPlikIni::TNazwa Klucz(const QString &nazwa)
{
    return {nazwa};
}

// A U+FEFF anywhere but at byte 0 is text, not a byte-order mark. It stays
// where it was, but at the start of a line it does not hide what the line
// is (a file glued from two files with marks has one before a section).
constexpr char16_t ZWNBSP = 0xFEFF;
} // namespace

void TPlikIni::TSekcja::Indeksuj()
{
    Indeks.clear();
    // Backwards, so that the first of repeated keys is the one found.
    for (int i = int(Linie.size()) - 1; i >= 0; --i)
        if (Linie[i].Wpis)
            Indeks.insert(Klucz(Linie[i].Klucz), i);
}

void TPlikIni::IndeksujSekcje()
{
    FIndeksSekcji.clear();
    for (int i = int(FSekcje.size()) - 1; i >= 0; --i)
        FIndeksSekcji.insert(Klucz(FSekcje[i].Nazwa), i);
}

TPlikIni::TPlikIni(const QString &plik) : FPlik(plik)
{
    QByteArray dane;
    if (CzytajPlikWspolny(plik, &dane, &FNieczytelny))
        Wczytaj(dane);
    FOdciskDysku = OdciskTresci(dane);
}

TPlikIni::TPlikIni(const QString &plik, const QByteArray &tresc) : FPlik(plik)
{
    Wczytaj(tresc);
    FOdciskDysku = OdciskTresci(tresc);
}

TPlikIni::~TPlikIni()
{
    // One last attempt for changes whose save failed or was never asked for.
    if (FZmieniony && FNieczytelny.isEmpty())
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
        FWstep = std::move(swiezy.FWstep);
        FSekcje = std::move(swiezy.FSekcje);
        FIndeksSekcji = std::move(swiezy.FIndeksSekcji);
        FOdciskDysku = odcisk;
        swiezy.FZmieniony = false;
    }
    const QByteArray tekst = Tekst();
    if (!ZapiszAtomowo(FPlik, tekst, blad))
        return false;
    FOdciskDysku = OdciskTresci(tekst);
    FZmiany.clear();
    return true;
}

void TPlikIni::Wczytaj(const QByteArray &dane)
{
    // Only the three bytes at the very start are a byte-order mark.
    FBom = dane.startsWith("\xEF\xBB\xBF");
    const QByteArrayView tresc = FBom ? QByteArrayView(dane).sliced(3) : QByteArrayView(dane);
    // A decoder told to keep a leading U+FEFF: one after the mark is text.
    QStringDecoder dekoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString tekst = dekoder.decode(tresc);
    TSekcja *biezaca = nullptr;
    qsizetype poczatek = 0;
    const qsizetype n = tekst.size();
    const QChar *znaki = tekst.constData();
    while (poczatek <= n) {
        qsizetype koniec = poczatek;
        while (koniec < n && znaki[koniec] != QLatin1Char('\r') && znaki[koniec] != QLatin1Char('\n'))
            ++koniec;
        // Views into the text: only what is kept gets its own string.
        const QStringView surowa(znaki + poczatek, koniec - poczatek);
        if (koniec < n && znaki[koniec] == QLatin1Char('\r') && koniec + 1 < n && znaki[koniec + 1] == QLatin1Char('\n'))
            ++koniec;
        poczatek = koniec + 1;

        QStringView linia = surowa.trimmed();
        if (linia.isEmpty())
            continue;
        qsizetype znaczniki = 0;
        while (znaczniki < linia.size() && linia[znaczniki] == QChar(ZWNBSP))
            ++znaczniki;
        const QStringView przedrostek = linia.first(znaczniki);
        if (znaczniki > 0)
            linia = linia.sliced(znaczniki).trimmed();
        if (linia.startsWith(QLatin1Char('[')) && linia.endsWith(QLatin1Char(']'))) {
            FSekcje.append(TSekcja{linia.sliced(1, linia.size() - 2).trimmed().toString(), przedrostek.toString(), {}, {}});
            biezaca = &FSekcje.last();
            const TNazwa k = Klucz(biezaca->Nazwa);
            if (!FIndeksSekcji.contains(k)) // the first of repeated names is found
                FIndeksSekcji.insert(k, int(FSekcje.size()) - 1);
            continue;
        }
        TLinia l;
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (!linia.startsWith(QLatin1Char(';')) && rowna > 0) {
            l.Wpis = true;
            l.Klucz = linia.first(rowna).trimmed().toString();
            l.Wartosc = linia.sliced(rowna + 1).trimmed().toString();
            if (znaczniki > 0)
                l.Przedrostek = przedrostek.toString();
        } else {
            l.Surowa = surowa.toString();
        }
        if (biezaca) {
            if (l.Wpis) {
                const TNazwa k = Klucz(l.Klucz);
                if (!biezaca->Indeks.contains(k))
                    biezaca->Indeks.insert(k, int(biezaca->Linie.size()));
            }
            biezaca->Linie.append(std::move(l));
        } else {
            FWstep.append(surowa.toString());
        }
    }
}

QByteArray TPlikIni::Tekst() const
{
    QByteArray wynik;
    if (FBom)
        wynik += "\xEF\xBB\xBF";
    const char *crlf = "\r\n";
    for (const QString &l : FWstep)
        wynik += l.toUtf8() + crlf;
    for (int i = 0; i < FSekcje.size(); ++i) {
        if (i > 0 || !FWstep.isEmpty())
            wynik += crlf;
        const TSekcja &s = FSekcje[i];
        wynik += s.Przedrostek.toUtf8() + '[' + s.Nazwa.toUtf8() + ']' + crlf;
        for (const TLinia &l : s.Linie) {
            if (l.Wpis)
                wynik += l.Przedrostek.toUtf8() + l.Klucz.toUtf8() + '=' + l.Wartosc.toUtf8() + crlf;
            else
                wynik += l.Surowa.toUtf8() + crlf;
        }
    }
    // A U+FEFF that is text must not become the first bytes of a file
    // without a mark: it would read back as one. An empty first line keeps
    // it where it was, as it came (an empty line before it).
    if (!FBom && wynik.startsWith("\xEF\xBB\xBF"))
        wynik.prepend(crlf);
    return wynik;
}

int TPlikIni::IndeksSekcji(const QString &sekcja) const
{
    return FIndeksSekcji.value(Klucz(sekcja), -1);
}

const TPlikIni::TLinia *TPlikIni::Wpis(const QString &sekcja, const QString &klucz) const
{
    const int s = IndeksSekcji(sekcja);
    if (s < 0)
        return nullptr;
    const int i = FSekcje[s].Indeks.value(Klucz(klucz), -1);
    return i < 0 ? nullptr : &FSekcje[s].Linie[i];
}

QString TPlikIni::CzytajTekst(const QString &sekcja, const QString &klucz, const QString &domyslny) const
{
    const TLinia *l = Wpis(sekcja, klucz);
    return l ? l->Wartosc : domyslny;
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
    // A value ends at its line: a line break inside would start a new entry.
    QString w = wartosc;
    w.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    w = w.trimmed();
    FZmiany.append({TZmiana::zmPisz, sekcja, klucz, w});
    int s = IndeksSekcji(sekcja);
    if (s < 0) {
        FSekcje.append(TSekcja{sekcja, {}, {}, {}});
        s = int(FSekcje.size()) - 1;
        FIndeksSekcji.insert(Klucz(sekcja), s);
    }
    TSekcja &sek = FSekcje[s];
    const TNazwa k = Klucz(klucz);
    const int i = sek.Indeks.value(k, -1);
    if (i >= 0) {
        sek.Linie[i].Wartosc = w;
        return;
    }
    TLinia l;
    l.Wpis = true;
    l.Klucz = klucz;
    l.Wartosc = w;
    sek.Indeks.insert(k, int(sek.Linie.size()));
    sek.Linie.append(l);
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
    FZmiany.append({TZmiana::zmUsunKlucz, sekcja, klucz, {}});
    const int s = IndeksSekcji(sekcja);
    if (s < 0)
        return;
    TSekcja &sek = FSekcje[s];
    const int i = sek.Indeks.value(Klucz(klucz), -1);
    if (i < 0)
        return;
    sek.Linie.removeAt(i);
    sek.Indeksuj();
}

void TPlikIni::UsunSekcje(const QString &sekcja)
{
    FZmieniony = true;
    FZmiany.append({TZmiana::zmUsunSekcje, sekcja, {}, {}});
    const int s = IndeksSekcji(sekcja);
    if (s < 0)
        return;
    FSekcje.removeAt(s);
    IndeksujSekcje();
}

void TPlikIni::UsunKazdaSekcje(const QString &sekcja)
{
    FZmieniony = true;
    FZmiany.append({TZmiana::zmUsunKazdaSekcje, sekcja, {}, {}});
    if (IndeksSekcji(sekcja) < 0)
        return;
    const TNazwa nazwa{sekcja};
    FSekcje.removeIf([&](const TSekcja &s) { return TNazwa{s.Nazwa} == nazwa; });
    IndeksujSekcje();
}

QStringList TPlikIni::Klucze(const QString &sekcja) const
{
    QStringList wynik;
    const int s = IndeksSekcji(sekcja);
    if (s >= 0)
        for (const TLinia &l : FSekcje[s].Linie)
            if (l.Wpis)
                wynik.append(l.Klucz);
    return wynik;
}

QStringList TPlikIni::Sekcje() const
{
    QStringList wynik;
    for (const TSekcja &s : FSekcje)
        wynik.append(s.Nazwa);
    return wynik;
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
