#include "archive/WynikiCzesci.h"

#include "archive/Archiwum.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <atomic>
#include <thread>
#include <vector>

namespace {
// "yyyy-MM-dd HH:mm:ss" read digit by digit: the general parser costs
// ten times as much, which thousands of files feel.
QDateTime CzasWprost(const QString &S)
{
    if (S.size() != 19 || S[4] != QLatin1Char('-') || S[7] != QLatin1Char('-') || S[10] != QLatin1Char(' ')
        || S[13] != QLatin1Char(':') || S[16] != QLatin1Char(':'))
        return QDateTime();
    auto liczba = [&](int od, int ile) {
        int v = 0;
        for (int i = od; i < od + ile; ++i) {
            if (S[i] < QLatin1Char('0') || S[i] > QLatin1Char('9'))
                return -1;
            v = v * 10 + (S[i].unicode() - '0');
        }
        return v;
    };
    const QDate d(liczba(0, 4), liczba(5, 2), liczba(8, 2));
    const int h = liczba(11, 2), n = liczba(14, 2), s = liczba(17, 2);
    if (!d.isValid() || !QTime::isValid(h, n, s))
        return QDateTime();
    return QDateTime(d, QTime(h, n, s));
}

QDateTime CzasNaglowka(const QString &S)
{
    QDateTime c = CzasWprost(Przytnij(S));
    if (!c.isValid())
        c = QDateTime::fromString(Przytnij(S), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!c.isValid()) // another time separator of the regional settings
        c = QDateTime::fromString(Przytnij(S).left(10), QStringLiteral("yyyy-MM-dd"));
    return c;
}

QStringView BezBialych(QStringView S)
{
    while (!S.isEmpty() && S.front().unicode() <= 0x20)
        S = S.mid(1);
    while (!S.isEmpty() && S.back().unicode() <= 0x20)
        S.chop(1);
    return S;
}

// A number of a result file as Liczba() reads it, from a view without
// copies: thousands of files make the general path felt.
bool LiczbaPola(QStringView S, double &V)
{
    S = BezBialych(S);
    char b[64];
    if (S.isEmpty() || S.size() >= qsizetype(sizeof b))
        return false;
    qsizetype n = 0;
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if (u > 0x7F)
            return false;
        b[n++] = u == u',' ? '.' : char(u);
    }
    // sign? (digits [. digits*] | . digits) ([eE] sign? digits)?
    qsizetype i = 0;
    auto cyfry = [&] {
        const qsizetype od = i;
        while (i < n && b[i] >= '0' && b[i] <= '9')
            ++i;
        return i - od;
    };
    const bool plus = b[0] == '+';
    if (b[0] == '+' || b[0] == '-')
        ++i;
    qsizetype ile = cyfry();
    if (i < n && b[i] == '.') {
        ++i;
        ile += cyfry();
    }
    if (ile == 0)
        return false;
    if (i < n && (b[i] == 'e' || b[i] == 'E')) {
        ++i;
        if (i < n && (b[i] == '+' || b[i] == '-'))
            ++i;
        if (cyfry() == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    const char *od = b + (plus ? 1 : 0);
    const auto w = std::from_chars(od, b + n, v);
    if (w.ec != std::errc() || w.ptr != b + n || !std::isfinite(v))
        return false;
    V = v;
    return true;
}

bool WierszZLinii(const QString &Linia, TWierszWyniku &W)
{
    QStringView p[10];
    int ile = 0;
    qsizetype od = 0;
    const QStringView l(Linia);
    while (ile < 10) {
        const qsizetype sr = l.indexOf(QLatin1Char(';'), od);
        // The tenth field keeps any ";" after it, as a split would not; it is not read.
        p[ile++] = sr < 0 ? l.mid(od) : l.mid(od, sr - od);
        if (sr < 0)
            break;
        od = sr + 1;
    }
    if (ile < 8)
        return false;
    bool ok = false;
    W.Nr = BezBialych(p[0]).toInt(&ok);
    if (!ok || W.Nr < 1)
        return false;
    W.Obliczany = BezBialych(p[1]).compare(QStringLiteral("wzór"), Qt::CaseInsensitive) == 0;
    if (!LiczbaPola(p[2], W.Nominal) || !LiczbaPola(p[3], W.TolMinus) || !LiczbaPola(p[4], W.TolPlus))
        return false;
    const QStringView ocena = BezBialych(p[7]);
    W.Pominiety = ocena.compare(QStringLiteral("POMINIĘTY"), Qt::CaseInsensitive) == 0;
    W.OK = ocena.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
    W.MaWartosc = (W.OK || ocena.compare(QLatin1String("NOK"), Qt::CaseInsensitive) == 0) && LiczbaPola(p[5], W.Wartosc);
    W.Opis = ile > 8 ? BezBialych(p[8]).toString() : QString();
    return true;
}

void Sortuj(QVector<TWynikCzesci> &W)
{
    std::stable_sort(W.begin(), W.end(), [](const TWynikCzesci &a, const TWynikCzesci &b) {
        if (a.Czas != b.Czas)
            return a.Czas < b.Czas;
        return a.Plik < b.Plik;
    });
}

QStringList PlikiFolderu(const QString &Folder)
{
    QStringList pliki;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return pliki;
    QDirIterator it(Folder, {QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile()) // no pipes or devices: they would block
            pliki.append(it.filePath());
    }
    return pliki;
}

bool WFiltrze(const TWynikCzesci &W, const TFiltrWynikow &F)
{
    const QDate d = W.Czas.date();
    if (F.Od.isValid() && d < F.Od)
        return false;
    if (F.Do.isValid() && d > F.Do)
        return false;
    return !F.TylkoNOK || W.Nok();
}

TWynikiCzesci Wczytaj(const QStringList &Pliki, const TFiltrWynikow &F, const TPostepWczytywania &Postep)
{
    TWynikiCzesci w;
    w.Wyniki.reserve(Pliki.size());
    // Blocks of files are read by all cores at once; the progress is told
    // (and a cancel taken) between blocks, on the calling thread.
    const int n = Pliki.size();
    const int watki = std::clamp(QThread::idealThreadCount(), 1, 8);
    const int blok = 64 * watki;
    std::vector<TWynikCzesci> wyniki;
    std::vector<char> przeczytany;
    for (int od = 0; od < n; od += blok) {
        if (Postep && !Postep(od, n)) {
            w.Przerwano = true;
            break;
        }
        const int doo = std::min(n, od + blok);
        wyniki.assign(doo - od, TWynikCzesci());
        przeczytany.assign(doo - od, 0);
        std::atomic<int> nastepny{od};
        auto praca = [&] {
            for (int i; (i = nastepny++) < doo;)
                przeczytany[i - od] = WczytajWynikCzesci(Pliki[i], wyniki[i - od]);
        };
        std::vector<std::thread> pomocnicy;
        for (int k = 1; k < std::min(watki, doo - od); ++k)
            pomocnicy.emplace_back(praca);
        praca();
        for (std::thread &t : pomocnicy)
            t.join();
        for (int i = od; i < doo; ++i) {
            if (!przeczytany[i - od])
                w.Nieczytelne.append(Pliki[i]);
            else if (WFiltrze(wyniki[i - od], F))
                w.Wyniki.append(std::move(wyniki[i - od]));
        }
    }
    if (Postep && !w.Przerwano)
        Postep(Pliki.size(), Pliki.size());
    Sortuj(w.Wyniki);
    return w;
}

bool WynikZLinii(const QString &Plik, const QStringList &L, TWynikCzesci &W, QString *Blad)
{
    const int start = PoczatekTabeli(L);
    if (start < 0) {
        if (Blad)
            *Blad = QStringLiteral("To nie jest plik wyniku pomiaru (brak tabeli wymiarów).");
        return false;
    }
    W.Detal = Przytnij(WartoscNaglowka(L, QStringLiteral("Detal")));
    W.Nazwa = Przytnij(WartoscNaglowka(L, QStringLiteral("Nazwa")));
    W.Rysunek = Przytnij(WartoscNaglowka(L, QStringLiteral("Rysunek")));
    W.Werdykt = Przytnij(WartoscNaglowka(L, QStringLiteral("Wynik")));
    W.Czas = CzasNaglowka(WartoscNaglowka(L, QStringLiteral("Data")));
    if (!W.Czas.isValid() && !CzasZNazwy(Plik, W.Czas))
        W.Czas = QFileInfo(Plik).lastModified();
    for (int i = start; i < L.size(); ++i) {
        TWierszWyniku r;
        if (!WierszZLinii(L[i], r))
            continue;
        // Repeated readings follow each other oldest first: the last one counts.
        auto poz = std::lower_bound(W.Wiersze.begin(), W.Wiersze.end(), r.Nr,
                                    [](const TWierszWyniku &a, int nr) { return a.Nr < nr; });
        if (poz != W.Wiersze.end() && poz->Nr == r.Nr)
            *poz = std::move(r);
        else
            W.Wiersze.insert(poz, std::move(r));
    }
    return true;
}
} // namespace

bool WczytajWynikCzesci(const QString &Plik, TWynikCzesci &W, QString *Blad)
{
    W = TWynikCzesci();
    W.Plik = Plik;
    QStringList L;
    if (!WczytajCSV(L, Plik, Blad))
        return false;
    return WynikZLinii(Plik, L, W, Blad);
}

bool WynikCzesciZTekstu(const QString &Plik, const QString &Tekst, TWynikCzesci &W)
{
    W = TWynikCzesci();
    W.Plik = Plik;
    return WynikZLinii(Plik, LinieTekstu(Tekst.toUtf8()), W, nullptr);
}


TWynikiCzesci WczytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F,
                                  const TPostepWczytywania &Postep)
{
    return Wczytaj(PlikiFolderu(FolderPomiarow), F, Postep);
}

TWynikiCzesci WczytajWynikiCzesci(const QStringList &Pliki, const TPostepWczytywania &Postep)
{
    return Wczytaj(Pliki, TFiltrWynikow(), Postep);
}
