#include "archive/WynikiCzesci.h"

#include "archive/Archiwum.h"
#include "archive/TekstPliku.h"
#include "measuring/PisarzWynikow.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
const QString BLAD_URWANEGO = QStringLiteral("Plik wyniku jest urwany: ostatni wiersz nie ma końca linii.");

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

enum TPole { poBrak, poLiczba, poPozaZakresem };

bool PozaZakresem(double x)
{
    return !(std::fabs(x) <= NAJWIEKSZA_WARTOSC);
}

// A number of a result file as Liczba() reads it, from a view without
// copies: thousands of files make the general path felt. A number that
// overflows, "inf" or "nan", or one beyond NAJWIEKSZA_WARTOSC is out of range.
TPole PoleLiczby(QStringView S, double &V)
{
    S = BezBialych(S);
    char b[64];
    if (S.isEmpty())
        return poBrak;
    const QStringView bezZnaku = S.front() == u'+' || S.front() == u'-' ? S.mid(1) : S;
    if (bezZnaku.compare(u"inf", Qt::CaseInsensitive) == 0 || bezZnaku.compare(u"infinity", Qt::CaseInsensitive) == 0
        || bezZnaku.compare(u"nan", Qt::CaseInsensitive) == 0)
        return poPozaZakresem;
    if (S.size() >= qsizetype(sizeof b))
        return poBrak;
    qsizetype n = 0;
    for (QChar c : S) {
        const char16_t u = c.unicode();
        if (u > 0x7F)
            return poBrak;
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
        return poBrak;
    if (i < n && (b[i] == 'e' || b[i] == 'E')) {
        ++i;
        if (i < n && (b[i] == '+' || b[i] == '-'))
            ++i;
        if (cyfry() == 0)
            return poBrak;
    }
    if (i != n)
        return poBrak;
    double v = 0;
    const char *od = b + (plus ? 1 : 0);
    const auto w = std::from_chars(od, b + n, v);
    if (w.ec == std::errc::result_out_of_range)
        return poPozaZakresem; // beyond a double, or below its normal numbers
    if (w.ec != std::errc() || w.ptr != b + n)
        return poBrak;
    if (PozaZakresem(v) || std::fpclassify(v) == FP_SUBNORMAL)
        return poPozaZakresem;
    V = v;
    return poLiczba;
}

bool WierszZLinii(const QString &Linia, TWierszWyniku &W)
{
    QStringView p[12];
    int ile = 0;
    qsizetype od = 0;
    const QStringView l(Linia);
    while (ile < 12) {
        const qsizetype sr = l.indexOf(QLatin1Char(';'), od);
        // The twelfth field keeps any ";" after it, as a split would not; it is not read.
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
    const TPole pola[] = {PoleLiczby(p[2], W.Nominal), PoleLiczby(p[3], W.TolMinus), PoleLiczby(p[4], W.TolPlus)};
    for (TPole x : pola)
        if (x == poBrak)
            return false;
    for (TPole x : pola)
        if (x == poPozaZakresem)
            W.Niepoprawny = true;
    const QStringView ocena = BezBialych(p[7]);
    W.Pominiety = ocena.compare(QStringLiteral("POMINIĘTY"), Qt::CaseInsensitive) == 0;
    W.OK = ocena.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
    if (W.OK || ocena.compare(QLatin1String("NOK"), Qt::CaseInsensitive) == 0) {
        const TPole w = PoleLiczby(p[5], W.Wartosc);
        W.MaWartosc = w == poLiczba;
        if (w == poPozaZakresem)
            W.Niepoprawny = true;
    }
    if (W.Niepoprawny) {
        W.MaWartosc = false;
        W.Nominal = W.TolMinus = W.TolPlus = W.Wartosc = 0;
    }
    W.Opis = ile > 8 ? BezBialych(p[8]).left(NAJDLUZSZY_TEKST).toString() : QString();
    W.Przyrzad = ile > 10 ? BezBialych(p[10]).left(NAJDLUZSZY_TEKST).toString() : QString();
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

// The "*.csv" names of a folder packed in one buffer: a folder of a
// million results would take hundreds of megabytes as a list of paths.
struct TPlikiFolderu {
    QString Folder; // with its trailing "/"
    QByteArray Nazwy;         // names as the file system gives them, each ended by 0
    std::vector<qsizetype> Od; // where each name starts
    QStringList Oczekujace;    // the station's waiting results for it, after the names
    int size() const { return int(Od.size() + Oczekujace.size()); }
    QString operator[](int i) const
    {
        return size_t(i) < Od.size() ? Folder + QFile::decodeName(Nazwy.constData() + Od[size_t(i)])
                                     : Oczekujace[i - int(Od.size())];
    }
};

TPlikiFolderu PlikiFolderu(const QString &Folder)
{
    TPlikiFolderu pliki;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return pliki;
    pliki.Folder = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    const TOczekujaceFolderu o = OczekujaceFolderu(Folder);
    pliki.Oczekujace = o.Kopie;
    QDirIterator it(Folder, {QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isFile()) // no pipes or devices: they would block
            continue;
        if (!o.Zastapione.isEmpty() && o.Zastapione.contains(QDir::cleanPath(it.filePath())))
            continue; // its newer version waits on the station
        pliki.Od.push_back(pliki.Nazwy.size());
        pliki.Nazwy += QFile::encodeName(it.fileName());
        pliki.Nazwy += '\0';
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
    return (!F.TylkoNOK || W.Nok()) && PasujeIdentyfikacja(W.Identyfikacja, F.Identyfikacja);
}

// Reads the files `Sciezka` gives for 0..n-1, hands each readable one that
// passes the filter to `Wez`, names the others in `w`.
template <typename TSciezka>
void Czytaj(int n, const TSciezka &Sciezka, const TFiltrWynikow &F, const TPostepWczytywania &Postep,
            const TOdbiorWyniku &Wez, TWynikiCzesci &w)
{
    // Blocks of files are read by all cores at once; the progress is told
    // (and a cancel taken) between blocks, on the calling thread.
    const int watki = std::clamp(QThread::idealThreadCount(), 1, 8);
    const int blok = 16 * watki;
    // Files read at once hold their text and its parse: at most this many
    // bytes of them (one file always), so that large results do not take
    // a core's worth of memory each.
    constexpr qint64 NAJWIECEJ_NARAZ = 16 << 20;
    std::mutex zamek;
    std::condition_variable zwolnione;
    qint64 naraz = 0;
    std::vector<TWynikCzesci> wyniki;
    std::vector<char> przeczytany;
    std::vector<QString> bledy, sciezki;
    // A dimension's description is the same result after result: held once,
    // a part of hundreds of dimensions and thousands of results keeps one
    // copy of each instead of millions. Taken from the block before, read
    // only while a block is read.
    std::vector<QString> opisy;
    auto wspolneOpisy = [&opisy](TWynikCzesci &w) {
        for (TWierszWyniku &x : w.Wiersze)
            if (x.Nr >= 0 && size_t(x.Nr) < opisy.size() && !x.Opis.isEmpty() && opisy[x.Nr] == x.Opis)
                x.Opis = opisy[x.Nr];
    };
    // One file of the current block, by whichever thread takes it.
    int od = 0, doo = 0;
    std::atomic<int> nastepny{0};
    auto czytajPlik = [&](int i) {
        const qint64 rozmiar = std::max<qint64>(0, QFileInfo(sciezki[i - od]).size());
        {
            std::unique_lock<std::mutex> l(zamek);
            zwolnione.wait(l, [&] { return naraz == 0 || naraz + rozmiar <= NAJWIECEJ_NARAZ; });
            naraz += rozmiar;
        }
        if ((przeczytany[i - od] = WczytajWynikCzesci(sciezki[i - od], wyniki[i - od], &bledy[i - od])))
            wspolneOpisy(wyniki[i - od]);
        {
            const std::lock_guard<std::mutex> l(zamek);
            naraz -= rozmiar;
        }
        zwolnione.notify_all();
    };
    // The helpers live for the whole read and take each block as it is
    // posted (a thread made per block cost more than small files do).
    std::mutex zamekBloku;
    std::condition_variable nowyBlok, blokSkonczony;
    // Each helper takes part in every block and says when it is done with
    // it, so the caller never changes a block a helper still reads.
    int pokolenie = 0, skonczyli = 0;
    bool koniec = false;
    auto pomocnik = [&] {
        int widziane = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> l(zamekBloku);
                nowyBlok.wait(l, [&] { return koniec || pokolenie != widziane; });
                if (koniec)
                    return;
                widziane = pokolenie;
            }
            for (int i; (i = nastepny++) < doo;)
                czytajPlik(i);
            {
                const std::lock_guard<std::mutex> l(zamekBloku);
                ++skonczyli;
            }
            blokSkonczony.notify_all();
        }
    };
    std::vector<std::thread> pomocnicy;
    for (int k = 1; k < std::min(watki, n); ++k)
        pomocnicy.emplace_back(pomocnik);
    for (od = 0; od < n; od += blok) {
        if (Postep && !Postep(od, n)) {
            w.Przerwano = true;
            break;
        }
        {
            // No helper works between blocks: the block's tables are the caller's.
            const std::lock_guard<std::mutex> l(zamekBloku);
            doo = std::min(n, od + blok);
            wyniki.assign(doo - od, TWynikCzesci());
            przeczytany.assign(doo - od, 0);
            bledy.assign(doo - od, QString());
            sciezki.resize(doo - od);
            for (int i = od; i < doo; ++i)
                sciezki[i - od] = Sciezka[i];
            nastepny = od;
            skonczyli = 0;
            ++pokolenie;
        }
        nowyBlok.notify_all();
        for (int i; (i = nastepny++) < doo;)
            czytajPlik(i);
        {
            std::unique_lock<std::mutex> l(zamekBloku);
            blokSkonczony.wait(l, [&] { return skonczyli == int(pomocnicy.size()); });
        }
        for (int i = doo - 1; i >= od; --i)
            if (przeczytany[i - od]) {
                for (const TWierszWyniku &x : wyniki[i - od].Wiersze)
                    if (x.Nr >= 0 && x.Nr <= 100000) {
                        if (size_t(x.Nr) >= opisy.size())
                            opisy.resize(x.Nr + 1);
                        opisy[x.Nr] = x.Opis;
                    }
                break;
            }
        for (int i = od; i < doo; ++i) {
            if (!przeczytany[i - od]) {
                w.Nieczytelne.append(sciezki[i - od]);
                if (bledy[i - od] == BLAD_URWANEGO)
                    w.Urwane.append(sciezki[i - od]);
            } else if (WFiltrze(wyniki[i - od], F))
                Wez(wyniki[i - od]);
        }
    }
    {
        const std::lock_guard<std::mutex> l(zamekBloku);
        koniec = true;
    }
    nowyBlok.notify_all();
    for (std::thread &t : pomocnicy)
        t.join();
    if (Postep && !w.Przerwano)
        Postep(n, n);
}

template <typename TSciezka>
TWynikiCzesci Wczytaj(int n, const TSciezka &Sciezka, const TFiltrWynikow &F, const TPostepWczytywania &Postep)
{
    TWynikiCzesci w;
    w.Wyniki.reserve(n);
    Czytaj(n, Sciezka, F, Postep, [&](TWynikCzesci &r) { w.Wyniki.append(std::move(r)); }, w);
    Sortuj(w.Wyniki);
    OdrzucUrwane(w);
    for (const TWynikCzesci &r : w.Wyniki)
        for (const TWierszWyniku &x : r.Wiersze)
            if (WierszNiepoprawny(x))
                w.Niepoprawne.append({r.Plik, x.Nr});
    return w;
}

} // namespace

bool PasujeIdentyfikacja(const TIdentyfikacja &W, const TIdentyfikacja &Filtr)
{
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString f = Przytnij(Filtr.Pola[i]);
        if (!f.isEmpty() && Przytnij(W.Pola[i]).compare(f, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool WierszNiepoprawny(const TWierszWyniku &W)
{
    return W.Niepoprawny || PozaZakresem(W.Nominal) || PozaZakresem(W.TolMinus) || PozaZakresem(W.TolPlus)
        || (W.MaWartosc && PozaZakresem(W.Wartosc));
}

std::vector<bool> UrwaneWsrod(const std::vector<TSkrotWyniku> &W)
{
    // A result claims the part whole unless it says "NIEKOMPLETNY".
    const auto caly = [](const TSkrotWyniku &w) {
        return !w.Werdykt.startsWith(QLatin1String("NIEKOMPLETNY"), Qt::CaseInsensitive);
    };
    const size_t n = W.size();
    std::vector<int> nastepny(n + 1, 0); // highest Nr of the nearest newer whole result
    for (size_t i = n; i-- > 0;)
        nastepny[i] = caly(W[i]) ? W[i].NajwyzszyNr : nastepny[i + 1];
    std::vector<bool> urwane(n, false);
    int poprzedni = 0; // of the nearest older sound one
    for (size_t i = 0; i < n; ++i) {
        if (!caly(W[i]))
            continue;
        // At either end of the list a project's older or newer dimensions
        // cannot be told from a cut: only a result between two is judged.
        if (W[i].NajwyzszyNr < std::min(poprzedni, nastepny[i + 1]))
            urwane[i] = true;
        else
            poprzedni = W[i].NajwyzszyNr;
    }
    return urwane;
}

void OdrzucUrwane(TWynikiCzesci &W)
{
    std::vector<TSkrotWyniku> skrot;
    skrot.reserve(W.Wyniki.size());
    for (const TWynikCzesci &w : W.Wyniki)
        skrot.push_back({w.Werdykt, w.Wiersze.isEmpty() ? 0 : w.Wiersze.last().Nr});
    const std::vector<bool> urwane = UrwaneWsrod(skrot);
    QVector<TWynikCzesci> zostaja;
    zostaja.reserve(W.Wyniki.size());
    for (int i = 0; i < W.Wyniki.size(); ++i) {
        if (urwane[size_t(i)]) {
            W.Nieczytelne.append(W.Wyniki[i].Plik);
            W.Urwane.append(W.Wyniki[i].Plik);
        } else {
            zostaja.append(std::move(W.Wyniki[i]));
        }
    }
    W.Wyniki = std::move(zostaja);
}

namespace {
// A result from the bytes of its file.
bool WynikZBajtow(const QString &Plik, QByteArray dane, TWynikCzesci &W, QString *Blad)
{
    W = TWynikCzesci();
    W.Plik = Plik;
    // UTF-16 (a spreadsheet's) is read as the same text in UTF-8.
    if (ZnacznikUtf16(dane))
        dane = TekstUtf16(dane).toUtf8();
    // One line at a time from the bytes: a file's text is never held twice,
    // and of a huge header value only its start is decoded.
    const char *d = dane.constData();
    const qsizetype n = dane.size();
    qsizetype pos = dane.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool naglowek = true, tabela = false;
    QString detal, nazwa, rysunek, werdykt, data;
    bool jest[5] = {};
    const std::pair<const char *, QString *> klucze[] = {
        {"Detal;", &detal}, {"Nazwa;", &nazwa}, {"Rysunek;", &rysunek}, {"Wynik;", &werdykt}, {"Data;", &data}};
    // The start of a line part, enough for `znakow` characters, cut at a
    // letter's start.
    const auto poczatek = [&](qsizetype od, qsizetype ile, bool naKoncu, qsizetype znakow) {
        const qsizetype limit = znakow * 4;
        if (ile <= limit)
            return LiniaPliku(d + od, ile, naKoncu).left(znakow);
        qsizetype k = limit;
        while (k > 0 && (uchar(d[od + k]) & 0xC0) == 0x80)
            --k;
        return LiniaPliku(d + od, k, false).left(znakow);
    };
    while (pos < n) {
        qsizetype e = pos;
        while (e < n && d[e] != '\r' && d[e] != '\n')
            ++e;
        const qsizetype ile = e - pos;
        if (naglowek && ile == 0)
            naglowek = false;
        if (naglowek) {
            for (int k = 0; k < 5; ++k) {
                const qsizetype dl = qsizetype(std::strlen(klucze[k].first));
                if (!jest[k] && ile >= dl && qstrnicmp(d + pos, klucze[k].first, dl) == 0) {
                    *klucze[k].second = poczatek(pos + dl, ile - dl, e >= n, NAJDLUZSZY_TEKST);
                    jest[k] = true;
                }
            }
            if (ile > 0 && ile < 20 + NAJDLUZSZY_TEKST) {
                const QString linia = poczatek(pos, ile, e >= n, NAJDLUZSZY_TEKST + 20);
                const int pole = PoleLiniiNaglowka(linia);
                if (pole >= 0 && W.Identyfikacja.Pola[pole].isEmpty())
                    W.Identyfikacja.Pola[pole] = Przytnij(linia.mid(linia.indexOf(QLatin1Char(';')) + 1));
            }
        }
        if (!tabela) {
            tabela = ile >= 3 && std::memcmp(d + pos, "Nr;", 3) == 0;
        } else {
            TWierszWyniku r;
            // The fields read are short: the start of a row is enough.
            if (WierszZLinii(poczatek(pos, ile, e >= n, 2 * NAJDLUZSZY_TEKST), r)) {
                // Repeated readings follow each other oldest first: the last one counts.
                auto poz = std::lower_bound(W.Wiersze.begin(), W.Wiersze.end(), r.Nr,
                                            [](const TWierszWyniku &a, int nr) { return a.Nr < nr; });
                if (poz != W.Wiersze.end() && poz->Nr == r.Nr)
                    *poz = std::move(r);
                else
                    W.Wiersze.insert(poz, std::move(r));
            }
        }
        if (e >= n)
            break;
        pos = (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? e + 2 : e + 1;
    }
    if (!tabela) {
        W.Wiersze.clear();
        if (Blad)
            *Blad = QStringLiteral("To nie jest plik wyniku pomiaru (brak tabeli wymiarów).");
        return false;
    }
    // The program ends every line with a line end, the last one too: a file
    // that stops inside a line was cut short (a copy broken off, a full disk).
    if (n > 0 && d[n - 1] != '\n' && d[n - 1] != '\r') {
        W.Wiersze.clear();
        if (Blad)
            *Blad = BLAD_URWANEGO;
        return false;
    }
    W.Detal = Przytnij(detal);
    W.Nazwa = Przytnij(nazwa);
    W.Rysunek = Przytnij(rysunek);
    W.Werdykt = Przytnij(werdykt);
    W.Czas = CzasNaglowka(data);
    if (!W.Czas.isValid() && !CzasZNazwy(Plik, W.Czas))
        W.Czas = QFileInfo(Plik).lastModified();
    return true;
}
} // namespace

bool WczytajWynikCzesci(const QString &Plik, TWynikCzesci &W, QString *Blad)
{
    W = TWynikCzesci();
    W.Plik = Plik;
    QByteArray dane;
    return WczytajBajtyWyniku(dane, Plik, Blad) && WynikZBajtow(Plik, std::move(dane), W, Blad);
}

bool WynikCzesciZTekstu(const QString &Plik, const QString &Tekst, TWynikCzesci &W)
{
    return WynikZBajtow(Plik, Tekst.toUtf8(), W, nullptr);
}

TWynikiCzesci WczytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F,
                                  const TPostepWczytywania &Postep)
{
    const TPlikiFolderu pliki = PlikiFolderu(FolderPomiarow);
    return Wczytaj(pliki.size(), pliki, F, Postep);
}

TWynikiCzesci WczytajWynikiCzesci(const QStringList &Pliki, const TPostepWczytywania &Postep)
{
    return Wczytaj(int(Pliki.size()), Pliki, TFiltrWynikow(), Postep);
}

void CzytajWynikiCzesci(const QString &FolderPomiarow, const TFiltrWynikow &F, const TOdbiorWyniku &Wez,
                        TWynikiCzesci &W)
{
    const TPlikiFolderu pliki = PlikiFolderu(FolderPomiarow);
    Czytaj(pliki.size(), pliki, F, TPostepWczytywania(), Wez, W);
}
