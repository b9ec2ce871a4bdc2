/*
 * Reads and writes the data typed for a first-article report as an ini document of its own beside
 * the project. Plain fields go through the POLA_GLOWNE table, materials and tests through numbered
 * sections, and numbers and notes of characteristics through keys that are the characteristic's
 * number. Reader and writer share the same tables and section names, so a field added to a table
 * is handled in both directions. The writer numbers its rows without gaps, which the reader relies
 * on to find the end.
 */
#include "reports/DaneFai.h"

#include "project/PlikIni.h"
#include "project/ZapisBezpieczny.h"
#include "settings/Konfiguracja.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString GLOWNA = QStringLiteral("FAI");
const QString NIEZGODNOSCI = QStringLiteral("NIEZGODNOSCI");
const QString UWAGI = QStringLiteral("UWAGI");
const QString MATERIAL = QStringLiteral("MATERIAL ");
const QString TEST = QStringLiteral("TEST ");
// The order must match the pointers in PoleMaterialu: one index picks the key here and the member
// there, in reading and in writing.
const QStringList POLA_MATERIALU = {QStringLiteral("NAZWA"),    QStringLiteral("SPECYFIKACJA"),
                                    QStringLiteral("KOD"),      QStringLiteral("DOSTAWCA"),
                                    QStringLiteral("ZATWIERDZENIE"), QStringLiteral("CERTYFIKAT")};

QString *PoleMaterialu(TMaterialFai &m, int i)
{
    // The pointers lead into the caller's m, so a result may be read or assigned while m lives. i
    // must be 0 to 5.
    QString *p[] = {&m.Nazwa, &m.Specyfikacja, &m.Kod, &m.Dostawca, &m.Zatwierdzenie, &m.Certyfikat};
    return p[i];
}

// A value on one line, as the file keeps it.
QString Jednowierszowy(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// A key paired with a pointer to member, so that one loop can serve all the plain text fields.
struct TPoleGlowne {
    const char *Klucz;
    QString TDaneFai::*Pole;
};
const TPoleGlowne POLA_GLOWNE[] = {
    {"NR_RAPORTU", &TDaneFai::NrRaportu},         {"DODATKOWE_ZMIANY", &TDaneFai::DodatkoweZmiany},
    {"PROCES", &TDaneFai::ProcesTechnologiczny},  {"KOD_DOSTAWCY", &TDaneFai::KodDostawcy},
    {"NR_ZAMOWIENIA", &TDaneFai::NrZamowienia},   {"POWOD_CZESCIOWEGO", &TDaneFai::PowodCzesciowego},
    {"UWAGI", &TDaneFai::Uwagi},
};

} // namespace

bool TMaterialFai::Pusty() const
{
    // Spaces alone count as empty. ZapiszDaneFai drops such rows, so a row added in the window and
    // never filled does not reach the file.
    return Nazwa.trimmed().isEmpty() && Specyfikacja.trimmed().isEmpty() && Kod.trimmed().isEmpty()
        && Dostawca.trimmed().isEmpty() && Zatwierdzenie.trimmed().isEmpty() && Certyfikat.trimmed().isEmpty();
}

bool TTestFai::Pusty() const
{
    return Procedura.trimmed().isEmpty() && Raport.trimmed().isEmpty();
}

QString PlikDanychFai(const QString &PlikProjektu)
{
    return ZmienRozszerzenie(PlikProjektu, ROZSZ_DANYCH_FAI);
}

bool CzytajDaneFai(const QString &Plik, TDaneFai &D, QString *Blad)
{
    // Cleared before anything can fail: after a missing or unreadable file D holds empty data, not
    // what the caller had in it.
    D = TDaneFai();
    if (!QFileInfo::exists(Plik))
        return true;
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Blad)
            *Blad = QStringLiteral("Nie można odczytać danych raportu FAI:\r\n") + Plik;
        return false;
    }
    const TPlikIni ini(Plik, f.readAll());
    for (const TPoleGlowne &p : POLA_GLOWNE)
        D.*p.Pole = ini.CzytajTekst(GLOWNA, QString::fromLatin1(p.Klucz));
    D.Czesciowy = ini.CzytajLogiczna(GLOWNA, QStringLiteral("CZESCIOWY"), false);
    // Rows numbered from 1; a gap ends them.
    for (int i = 1;; ++i) {
        // With sections "MATERIAL 1", "MATERIAL 2" and "MATERIAL 4" two rows are read and the last
        // is ignored.
        const QString s = MATERIAL + QString::number(i);
        if (!ini.SekcjaIstnieje(s))
            break;
        TMaterialFai m;
        for (int k = 0; k < POLA_MATERIALU.size(); ++k)
            *PoleMaterialu(m, k) = ini.CzytajTekst(s, POLA_MATERIALU[k]);
        D.Materialy.append(m);
    }
    for (int i = 1;; ++i) {
        const QString s = TEST + QString::number(i);
        if (!ini.SekcjaIstnieje(s))
            break;
        D.Testy.append({ini.CzytajTekst(s, QStringLiteral("PROCEDURA")), ini.CzytajTekst(s, QStringLiteral("RAPORT"))});
    }
    for (const QString &k : ini.Klucze(NIEZGODNOSCI)) {
        bool ok = false;
        // Keys that are not positive whole numbers, such as "0" or "abc", are passed over without
        // an error.
        const int nr = k.toInt(&ok);
        if (ok && nr > 0)
            D.Niezgodnosci.insert(nr, ini.CzytajTekst(NIEZGODNOSCI, k));
    }
    for (const QString &k : ini.Klucze(UWAGI)) {
        bool ok = false;
        const int nr = k.toInt(&ok);
        if (ok && nr > 0)
            D.UwagiCech.insert(nr, ini.CzytajTekst(UWAGI, k));
    }
    return true;
}

bool ZapiszDaneFai(const QString &Plik, const TDaneFai &D, QString *Blad)
{
    // Written afresh, so that rows removed are gone from the file.
    TPlikIni ini(Plik, QByteArray());
    for (const TPoleGlowne &p : POLA_GLOWNE)
        if (!Jednowierszowy(D.*p.Pole).isEmpty())
            ini.PiszTekst(GLOWNA, QString::fromLatin1(p.Klucz), Jednowierszowy(D.*p.Pole));
    // Written only when true, since the reader takes a missing key as false.
    if (D.Czesciowy)
        ini.PiszLogiczna(GLOWNA, QStringLiteral("CZESCIOWY"), true);
    // Counts the rows kept, not their positions: with the second of three rows blank, the third is
    // written as "MATERIAL 2". Numbering by position would leave a gap and lose it on the next
    // read.
    int n = 0;
    for (const TMaterialFai &m0 : D.Materialy) {
        if (m0.Pusty())
            continue;
        // A copy, because PoleMaterialu gives out pointers for writing and cannot take the const
        // row.
        TMaterialFai m = m0;
        const QString s = MATERIAL + QString::number(++n);
        for (int k = 0; k < POLA_MATERIALU.size(); ++k)
            ini.PiszTekst(s, POLA_MATERIALU[k], Jednowierszowy(*PoleMaterialu(m, k)));
    }
    n = 0;
    for (const TTestFai &t : D.Testy) {
        if (t.Pusty())
            continue;
        const QString s = TEST + QString::number(++n);
        ini.PiszTekst(s, QStringLiteral("PROCEDURA"), Jednowierszowy(t.Procedura));
        ini.PiszTekst(s, QStringLiteral("RAPORT"), Jednowierszowy(t.Raport));
    }
    // A QHash has no dependable order; sorting the numbers makes the same data give the same
    // sequence of keys.
    const auto numery = [](const QHash<int, QString> &h) {
        QList<int> k = h.keys();
        std::sort(k.begin(), k.end());
        return k;
    };
    for (int nr : numery(D.Niezgodnosci))
        if (!Jednowierszowy(D.Niezgodnosci.value(nr)).isEmpty())
            ini.PiszTekst(NIEZGODNOSCI, QString::number(nr), Jednowierszowy(D.Niezgodnosci.value(nr)));
    for (int nr : numery(D.UwagiCech))
        if (!Jednowierszowy(D.UwagiCech.value(nr)).isEmpty())
            ini.PiszTekst(UWAGI, QString::number(nr), Jednowierszowy(D.UwagiCech.value(nr)));
    // The text is taken out while the document is complete; from here on only these bytes matter.
    const QByteArray tekst = ini.Tekst();
    // The document is only the text to write: it must not save itself.
    ini.FZmieniony = false;
    QString blad;
    if (!ZapiszZPonowieniami(Plik, tekst, &blad)) {
        if (Blad)
            *Blad = KomunikatBleduZapisu(Plik, blad);
        return false;
    }
    return true;
}
