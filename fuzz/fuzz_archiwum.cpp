// Result-file reader: any bytes saved as a result file read into lines with
// no line break left in them; the header values, the verdict the key list
// shows and the verdict of the whole read agree; every row, however broken,
// gives fields, numbers and a place in the tolerance field that the windows
// can draw. A time stamp taken from a name reads back the same; keys carry
// any verdict and path unchanged.
#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"
#include "export/Eksport.h"
#include "stats/Statystyka.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString Folder;
QString Plik;
// The time stamp in the file's name.
const QString CZAS_PLIKU = QStringLiteral("20240305140709");

QString BezKreski(QString s)
{
    s.replace(QLatin1Char('|'), QChar(0x00A6));
    return s;
}

void SprawdzNaglowek(const QStringList &L)
{
    for (const char *k : {"Detal", "Nazwa", "Rysunek", "Data", "Wynik"}) {
        const QString klucz = QString::fromLatin1(k);
        const QString v = WartoscNaglowka(L, klucz);
        // The key is matched without regard to case.
        if (WartoscNaglowka(L, klucz.toUpper()) != v || WartoscNaglowka(L, klucz.toLower()) != v)
            std::abort();
        if (v.isEmpty())
            continue;
        bool jest = false;
        for (const QString &s : L) {
            if (s.isEmpty())
                break;
            if (s.size() == klucz.size() + 1 + v.size() && s.endsWith(v)
                && s.at(klucz.size()) == QLatin1Char(';')) {
                jest = true;
                break;
            }
        }
        if (!jest)
            std::abort();
    }
}

void SprawdzWiersz(const QString &Wiersz)
{
    const QString t = Przytnij(Wiersz);
    if (!t.isEmpty() && (t.front().unicode() <= 0x20 || t.back().unicode() <= 0x20))
        std::abort();
    if (!Wiersz.contains(t))
        std::abort();
    const QStringList p = Wiersz.split(QLatin1Char(';'));
    double v[4];
    bool liczby = p.size() >= 6;
    for (int k = 0; k < p.size(); ++k) {
        double x = 0;
        const bool ok = Liczba(p[k], x);
        if (ok && !std::isfinite(x))
            std::abort();
        if (k >= 2 && k <= 5) {
            liczby = liczby && ok;
            if (ok)
                v[k - 2] = x;
        }
    }
    const QString poza = PozaZPol(p);
    const bool pominiety = p.size() > 7 && p[7] == QStringLiteral("POMINIĘTY");
    if (liczby && !pominiety) {
        if (!(poza == QStringLiteral("\u2014") || poza.startsWith(QLatin1Char('+'))
              || poza.startsWith(QChar(0x2212))))
            std::abort();
        // The windows clamp the place and turn it into pixels.
        if (std::isnan(PozycjaWPolu(v[0], v[1], v[2], v[3])))
            std::abort();
    } else if (!poza.isEmpty()) {
        std::abort();
    }
}

void SprawdzCzas(const QString &Nazwa)
{
    QDateTime czas;
    if (!CzasZNazwy(Nazwa, czas))
        return;
    if (!czas.isValid() || czas.date().year() < 1900)
        std::abort();
    QDateTime drugi;
    const QString nazwa = QStringLiteral("x_") + czas.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral(".csv");
    if (!CzasZNazwy(nazwa, drugi) || drugi != czas)
        std::abort();
}

void SprawdzKlucze(const QStringList &Klucze, const QString &Prog, bool TylkoNOK)
{
    const TWynikFiltra f = FiltrujKlucze(Klucze, Prog, TylkoNOK);
    if (f.Ile != f.Indeksy.size() || f.Pliki.size() != f.Indeksy.size() || f.IleNOK > f.Ile
        || f.Ile > Klucze.size())
        std::abort();
    for (qsizetype i = 0; i < f.Indeksy.size(); ++i) {
        const int k = f.Indeksy[i];
        if (k < 0 || k >= Klucze.size() || (i > 0 && k >= f.Indeksy[i - 1]))
            std::abort();
        if (f.Pliki[i] != SciezkaKlucza(Klucze[k]))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Time stamps of names are local times: keep them free of daylight saving.
    qputenv("TZ", "UTC");
    static QCoreApplication app(*argc, *argv);
    Folder = QDir::tempPath() + QStringLiteral("/mervo-fuzz-archiwum-%1/").arg(::getpid());
    QDir().mkpath(Folder);
    std::atexit([] { QDir(Folder).removeRecursively(); });
    Plik = Folder + QStringLiteral("Wałek_2024-03-05_14-07-09.csv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray dane(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(Plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size())
            std::abort();
    }
    QStringList L;
    QString blad;
    if (!WczytajCSV(L, Plik, &blad))
        std::abort();
    if (L != LinieTekstu(dane))
        std::abort();
    for (const QString &s : L)
        if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
            std::abort();

    SprawdzNaglowek(L);
    const QString werdykt = WartoscNaglowka(L, QStringLiteral("Wynik"));
    if (WerdyktPliku(Plik) != werdykt)
        std::abort();

    const int start = PoczatekTabeli(L);
    if (start != -1 && (start < 1 || start > L.size() || !L[start - 1].startsWith(QStringLiteral("Nr;"))))
        std::abort();
    // Every line as a row: a foreign file may have no column heading at all.
    for (const QString &s : L)
        SprawdzWiersz(s);

    // Names made from the input, with and without a folder and an extension.
    const QString tekst = QString::fromUtf8(dane);
    SprawdzCzas(tekst);
    for (const QString &s : L) {
        SprawdzCzas(s);
        SprawdzCzas(Folder + s + QStringLiteral(".csv"));
    }

    // Read as data: nothing out of range reaches statistics or export, and
    // the export writes no "inf" or "nan".
    TWynikCzesci w;
    if (WczytajWynikCzesci(Plik, w)) {
        for (const TWierszWyniku &r : w.Wiersze)
            if (!WierszNiepoprawny(r)
                && !(std::fabs(r.Nominal) <= NAJWIEKSZA_WARTOSC && std::fabs(r.TolMinus) <= NAJWIEKSZA_WARTOSC
                     && std::fabs(r.TolPlus) <= NAJWIEKSZA_WARTOSC
                     && (!r.MaWartosc || std::fabs(r.Wartosc) <= NAJWIEKSZA_WARTOSC)))
                std::abort();
        TWynikiCzesci W;
        for (int i = 0; i < 30; ++i)
            W.Wyniki.append(w);
        const TStatystykaCzesci c = ObliczStatystyke(W);
        for (const TStatystykaWymiaru &s : c.Wymiary)
            if (!std::isfinite(s.L.Srednia) || !std::isfinite(s.L.S) || !std::isfinite(s.Dolna) || !std::isfinite(s.Gorna))
                std::abort();
        for (const QByteArray &b : {TekstDfq(W.Wyniki, keUtf8), TekstTabeli(W.Wyniki)}) {
            const QByteArray liczby = b.toLower();
            for (const char *zle : {" inf", " nan", ";inf", ";nan", "-inf", "-nan"})
                if (liczby.contains(zle) && !dane.toLower().contains(zle))
                    std::abort();
        }
    }

    const QStringList klucze = WczytajKlucze(Folder);
    if (klucze.size() != 1 || !klucze[0].startsWith(CZAS_PLIKU + QLatin1Char('|'))
        || SciezkaKlucza(klucze[0]) != Plik || WerdyktKlucza(klucze[0]) != BezKreski(werdykt))
        std::abort();

    // Verdicts and paths of any text survive the key; lines as keys of a
    // foreign list sort and filter without losing any.
    QDateTime czas;
    CzasZNazwy(Plik, czas);
    QStringList obce;
    for (qsizetype i = 0; i < L.size(); ++i) {
        const QString &w = L[i];
        const QString &s = L[L.size() - 1 - i];
        const QString k = KluczArchiwum(czas, w, s);
        if (WerdyktKlucza(k) != BezKreski(w) || SciezkaKlucza(k) != s)
            std::abort();
        obce << k << w;
    }
    SortujKlucze(obce);
    for (qsizetype i = 1; i < obce.size(); ++i)
        if (obce[i].left(14) < obce[i - 1].left(14))
            std::abort();
    SprawdzKlucze(obce, QString(), false);
    SprawdzKlucze(obce, CZAS_PLIKU, true);
    SprawdzKlucze(obce, L.isEmpty() ? QString() : L[0], false);
    return 0;
}
