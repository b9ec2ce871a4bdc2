#include "project/PlikIni.h"

#include "project/Liczby.h"
#include "project/ZapisBezpieczny.h"

#include <QFile>
#include <QFileInfo>

const QStringList KLUCZE_WYMIARU = {
    QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("L"), QStringLiteral("T"),
    QStringLiteral("NOMINAL"), QStringLiteral("TOL_MINUS"), QStringLiteral("TOL_PLUS"),
    QStringLiteral("CALC"), QStringLiteral("OBLICZANY"), QStringLiteral("OPIS"),
};

namespace {
bool Rowne(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

TPlikIni::TPlikIni(const QString &plik) : FPlik(plik)
{
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly))
        Wczytaj(f.readAll());
    else if (QFileInfo(plik).isFile())
        FNieczytelny = f.errorString();
}

TPlikIni::~TPlikIni()
{
    // One last attempt for changes whose save failed or was never asked for.
    if (FZmieniony && FNieczytelny.isEmpty())
        ZapiszAtomowo(FPlik, Tekst());
}

void TPlikIni::Wczytaj(const QByteArray &dane)
{
    QByteArray tresc = dane;
    if (tresc.startsWith("\xEF\xBB\xBF")) {
        FBom = true;
        tresc.remove(0, 3);
    }
    const QString tekst = QString::fromUtf8(tresc);
    TSekcja *biezaca = nullptr;
    qsizetype poczatek = 0;
    const qsizetype n = tekst.size();
    while (poczatek <= n) {
        qsizetype koniec = poczatek;
        while (koniec < n && tekst[koniec] != QLatin1Char('\r') && tekst[koniec] != QLatin1Char('\n'))
            ++koniec;
        const QString surowa = tekst.mid(poczatek, koniec - poczatek);
        if (koniec < n && tekst[koniec] == QLatin1Char('\r') && koniec + 1 < n && tekst[koniec + 1] == QLatin1Char('\n'))
            ++koniec;
        poczatek = koniec + 1;

        const QString linia = surowa.trimmed();
        if (linia.isEmpty())
            continue;
        if (linia.startsWith(QLatin1Char('[')) && linia.endsWith(QLatin1Char(']'))) {
            FSekcje.append(TSekcja{linia.mid(1, linia.size() - 2).trimmed(), {}});
            biezaca = &FSekcje.last();
            continue;
        }
        TLinia l;
        l.Surowa = surowa;
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (!linia.startsWith(QLatin1Char(';')) && rowna > 0) {
            l.Wpis = true;
            l.Klucz = linia.left(rowna).trimmed();
            l.Wartosc = linia.mid(rowna + 1).trimmed();
        }
        if (biezaca)
            biezaca->Linie.append(l);
        else
            FWstep.append(surowa);
    }
}

QByteArray TPlikIni::Tekst() const
{
    QString t;
    const QString crlf = QStringLiteral("\r\n");
    for (const QString &l : FWstep)
        t += l + crlf;
    for (int i = 0; i < FSekcje.size(); ++i) {
        if (i > 0 || !FWstep.isEmpty())
            t += crlf;
        const TSekcja &s = FSekcje[i];
        t += QLatin1Char('[') + s.Nazwa + QLatin1Char(']') + crlf;
        for (const TLinia &l : s.Linie)
            t += (l.Wpis ? l.Klucz + QLatin1Char('=') + l.Wartosc : l.Surowa) + crlf;
    }
    QByteArray wynik = t.toUtf8();
    if (FBom)
        wynik.prepend("\xEF\xBB\xBF");
    return wynik;
}

int TPlikIni::IndeksSekcji(const QString &sekcja) const
{
    for (int i = 0; i < FSekcje.size(); ++i)
        if (Rowne(FSekcje[i].Nazwa, sekcja))
            return i;
    return -1;
}

const TPlikIni::TLinia *TPlikIni::Wpis(const QString &sekcja, const QString &klucz) const
{
    const int s = IndeksSekcji(sekcja);
    if (s < 0)
        return nullptr;
    for (const TLinia &l : FSekcje[s].Linie)
        if (l.Wpis && Rowne(l.Klucz, klucz))
            return &l;
    return nullptr;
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
    int s = IndeksSekcji(sekcja);
    if (s < 0) {
        FSekcje.append(TSekcja{sekcja, {}});
        s = FSekcje.size() - 1;
    }
    for (TLinia &l : FSekcje[s].Linie)
        if (l.Wpis && Rowne(l.Klucz, klucz)) {
            l.Wartosc = w;
            return;
        }
    TLinia l;
    l.Wpis = true;
    l.Klucz = klucz;
    l.Wartosc = w;
    FSekcje[s].Linie.append(l);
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
    const int s = IndeksSekcji(sekcja);
    if (s < 0)
        return;
    auto &linie = FSekcje[s].Linie;
    for (int i = 0; i < linie.size(); ++i)
        if (linie[i].Wpis && Rowne(linie[i].Klucz, klucz)) {
            linie.removeAt(i);
            return;
        }
}

void TPlikIni::UsunSekcje(const QString &sekcja)
{
    FZmieniony = true;
    const int s = IndeksSekcji(sekcja);
    if (s >= 0)
        FSekcje.removeAt(s);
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
    if (!ZapiszZPonowieniami(FPlik, Tekst(), &blad))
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
