/*
 * Turns a folder of CSV measurement results into a list that can be sorted, filtered and counted
 * without opening the files again. PlikiArchiwum finds the files, KluczPliku packs the time,
 * verdict and path of each into one text key, SortujKlucze puts the keys oldest first and
 * FiltrujKlucze walks them backwards to give the newest first. Results still waiting on the
 * station are merged in as files or as keys. A second group of functions reads one file into lines
 * and interprets its header, table fields and numbers. The one state kept here between calls is
 * the replaceable function that opens a path.
 */
#include "archive/Archiwum.h"

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#endif
#include <cstring>

#include "archive/TekstPliku.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/Tolerancja.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// A result file is a few kilobytes; anything this large is no result file
// and would only exhaust the memory.
constexpr qint64 NAJWIEKSZY_PLIK = 64 * 1024 * 1024;

// Holds the replacement for opening a path. It is empty until UstawOtwieranie fills it, and
// OtworzWEksploratorze then falls back to the desktop's own handler.
std::function<bool(const QString &)> &Otwieranie()
{
    static std::function<bool(const QString &)> f;
    return f;
}

// Space and all control characters below it, tabs and line ends included; a no-break space
// (U+00A0) does not count.
bool ZnakBialy(QChar c)
{
    return c.unicode() <= 0x20;
}

// Byte offset of the first empty line, or the size when there is none.
qsizetype KoniecNaglowka(const QByteArray &d, qsizetype od)
{
    const qsizetype n = d.size();
    qsizetype pos = od;
    while (pos < n) {
        qsizetype e = pos;
        while (e < n && d[e] != '\r' && d[e] != '\n')
            ++e;
        // A line of no length is the empty line. In "Wynik;OK\r\n\r\n" the first line ends at 8,
        // the next starts at 10 and is empty, so 10 is returned.
        if (e == pos)
            return pos;
        if (e >= n)
            return n;
        // CR LF is stepped over as one line end; taken singly, the LF would look like an empty
        // line and end the header after its first line.
        pos = (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? e + 2 : e + 1;
    }
    return n;
}

// Appends the rest of the file to `d`, at most until it holds Limit bytes.
// In small pieces: reading the limit at once reserves the limit's memory
// for every small file.
void DoczytajDo(QFile &f, QByteArray &d, qint64 Limit)
{
    while (d.size() < Limit) {
        const QByteArray kawalek = f.read(std::min<qint64>(64 * 1024, Limit - d.size()));
        if (kawalek.isEmpty())
            return;
        d += kawalek;
    }
}

// Skips the UTF-8 byte order mark. Left in, it would stand before the first key and
// WartoscNaglowka would not match that line.
qsizetype PoczatekDanych(const QByteArray &d)
{
    return d.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

// Optional sign then decimal digits; anything else gives -1.
int LiczbaCalkowita(QStringView s)
{
    // Overflow is not checked: callers must pass short pieces, as CzasZNazwy does with at most
    // four characters. A text "-1" gives the same result as an error, which suits a caller that
    // refuses negative values anyway.
    if (s.isEmpty())
        return -1;
    int i = 0;
    bool minus = false;
    if (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) {
        minus = s[0] == QLatin1Char('-');
        i = 1;
    }
    if (i >= s.size())
        return -1;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return -1;
        v = v * 10 + (s[i].unicode() - '0');
    }
    return minus ? -v : v;
}

bool MniejszyKlucz(const QString &a, const QString &b)
{
    // The time stamp has no letters: plain comparison there is the same.
    const int c = QStringView(a).left(14).compare(QStringView(b).left(14));
    if (c != 0)
        return c < 0;
    // Same second: the rest of the key decides, so the verdict comes before the path, both without
    // regard to case.
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

// Splits at CR, LF or CR LF. Empty lines inside the text are kept, because the header ends at one,
// but a line end at the very end of the data adds no extra empty line: "a\n\nb\n" gives "a", "",
// "b".
QStringList LinieTekstu(const QByteArray &Dane)
{
    QStringList L;
    if (ZnacznikUtf16(Dane)) {
        const QString t = TekstUtf16(Dane);
        const qsizetype n = t.size();
        qsizetype pos = 0;
        while (pos < n) {
            qsizetype e = pos;
            while (e < n && t[e] != QLatin1Char('\r') && t[e] != QLatin1Char('\n'))
                ++e;
            L.append(t.mid(pos, e - pos));
            if (e >= n)
                break;
            pos = (t[e] == QLatin1Char('\r') && e + 1 < n && t[e + 1] == QLatin1Char('\n')) ? e + 2 : e + 1;
        }
        return L;
    }
    // CR and LF bytes are never part of a UTF-8 or Windows-1250 letter.
    const char *d = Dane.constData();
    const qsizetype n = Dane.size();
    qsizetype pos = PoczatekDanych(Dane);
    while (pos < n) {
        qsizetype e = pos;
        while (e < n && d[e] != '\r' && d[e] != '\n')
            ++e;
        // The last argument is true just for a final line that no line end closes.
        L.append(LiniaPliku(d + pos, e - pos, e >= n));
        if (e >= n)
            break;
        pos = (d[e] == '\r' && e + 1 < n && d[e + 1] == '\n') ? e + 2 : e + 1;
    }
    return L;
}

// On failure returns false with dane empty, so a partly read file cannot be taken for a whole one.
// The error text is optional.
bool WczytajBajtyWyniku(QByteArray &dane, const QString &Plik, QString *blad)
{
    dane.clear();
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly)) {
        if (blad)
            *blad = f.errorString();
        return false;
    }
    if (f.size() > NAJWIEKSZY_PLIK) {
        if (blad)
            *blad = QStringLiteral("Plik jest zbyt duży.");
        return false;
    }
    // The size known: one allocation, not a doubling per piece.
    dane.reserve(qsizetype(std::min<qint64>(f.size(), NAJWIEKSZY_PLIK) + 1));
    // One byte over the limit is asked for, so that a file which grew after the size check, or
    // reported too small a size, is told apart from one of exactly the limit.
    DoczytajDo(f, dane, NAJWIEKSZY_PLIK + 1);
    if (f.error() != QFileDevice::NoError || dane.size() > NAJWIEKSZY_PLIK) {
        if (blad)
            *blad = f.errorString();
        dane.clear();
        return false;
    }
    // A result waiting on the station reads as the file it will be.
    if (JestOczekujacymWynikiem(Plik)) {
        QByteArray wynik;
        if (DaneOczekujacegoWyniku(dane, &wynik))
            dane = wynik;
    }
    return true;
}

// L is emptied first and stays empty when reading fails.
bool WczytajCSV(QStringList &L, const QString &Plik, QString *blad)
{
    L.clear();
    QByteArray dane;
    if (!WczytajBajtyWyniku(dane, Plik, blad))
        return false;
    L = LinieTekstu(dane);
    return true;
}

// Searches the header alone, that is up to the first empty line; the first matching key wins, in
// any letter case. The value is all that follows the first semicolon after the key, further
// semicolons included, cut to Najwiecej characters. A missing key and an empty value both give an
// empty string.
QString WartoscNaglowka(const QStringList &L, const QString &Klucz, qsizetype Najwiecej)
{
    const QString wzor = Klucz + QLatin1Char(';');
    for (const QString &s : L) {
        if (s.isEmpty())
            break;
        if (s.size() >= wzor.size()
            && QStringView(s).left(wzor.size()).compare(wzor, Qt::CaseInsensitive) == 0)
            return s.mid(wzor.size(), Najwiecej);
    }
    return QString();
}

// Takes the time from the last 19 characters of the name without its extension:
// "D1_2024-03-05_14-07-09.csv" gives 5 March 2024, 14:07:09. Czas is left untouched when the name
// holds no valid time.
bool CzasZNazwy(const QString &Plik, QDateTime &Czas)
{
    QString n = QFileInfo(Plik).fileName();
    const qsizetype kropka = n.lastIndexOf(QLatin1Char('.'));
    if (kropka >= 0)
        n.truncate(kropka);
    if (n.size() < 19)
        return false;
    const QStringView s = QStringView(n).right(19);
    // The characters between the numbers (positions 4, 7, 10, 13 and 16) are not checked, so any
    // separators will do.
    const int r = LiczbaCalkowita(s.mid(0, 4)), m = LiczbaCalkowita(s.mid(5, 2)),
              d = LiczbaCalkowita(s.mid(8, 2)), g = LiczbaCalkowita(s.mid(11, 2)),
              mi = LiczbaCalkowita(s.mid(14, 2)), se = LiczbaCalkowita(s.mid(17, 2));
    if (r < 1900 || m < 1 || m > 12 || d < 1 || d > 31 || g < 0 || g > 23 || mi < 0 || mi > 59 || se < 0
        || se > 59)
        return false;
    // The range check above lets 31 February through; the calendar check stops it.
    if (!QDate::isValid(r, m, d))
        return false;
    Czas = QDateTime(QDate(r, m, d), QTime(g, mi, se));
    return true;
}

QString Przytnij(const QString &S)
{
    qsizetype a = 0, b = S.size();
    while (a < b && ZnakBialy(S[a]))
        ++a;
    while (b > a && ZnakBialy(S[b - 1]))
        --b;
    // With nothing to cut, the string itself is returned, which shares its data instead of copying
    // it.
    return (a == 0 && b == S.size()) ? S : S.mid(a, b - a);
}

// Accepts a decimal comma or point. The form is checked by hand before the conversion, so words
// such as "inf" or "nan" are refused, and so is "1,234.5", which becomes "1.234.5" and leaves a
// second point unread. V is written only on success.
bool Liczba(const QString &S, double &V)
{
    QString t = Przytnij(S);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // sign? (digits [. digits*] | . digits) ([eE] sign? digits)?
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto cyfry = [&] {
        const qsizetype od = i;
        while (i < n && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'))
            ++i;
        return i - od;
    };
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    qsizetype ile = cyfry();
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        ile += cyfry();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass this check, a lone "." or
    // "+" does not.
    if (ile == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        if (cyfry() == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // A well-formed number can still be too large for a double, such as 1e999.
    if (!ok || !std::isfinite(v))
        return false;
    V = v;
    return true;
}

// Text for how far a table row's reading lies outside its tolerance. Fields 2 to 5 are the
// nominal, the lower tolerance, the upper tolerance and the reading, counted from 0. A skipped
// dimension, a short row or a field that is no number gives an empty string.
QString PozaZPol(const QStringList &Pola)
{
    if (Pola.size() > 7 && Pola[7] == QStringLiteral("POMINIĘTY"))
        return QString();
    if (Pola.size() < 6)
        return QString();
    double nom, tm, tp, w;
    if (!Liczba(Pola[2], nom) || !Liczba(Pola[3], tm) || !Liczba(Pola[4], tp) || !Liczba(Pola[5], w))
        return QString();
    return TekstPozaTolerancja(OdchylkaPozaTolerancja(nom, tm, tp, w));
}

// Place of a reading in its tolerance field: -1 at the lower limit Nom - TM, 0 in the middle, 1 at
// the upper limit Nom + TP, and beyond these outside the field. With Nom 10, TM 0.1 and TP 0.3 the
// middle is 10.1 and the half width 0.2, so 10.2 gives 0.5.
double PozycjaWPolu(double Nom, double TM, double TP, double Wart)
{
    // Signed tolerances: the field may lie wholly off the nominal.
    const double srodek = Nom + (TP - TM) * 0.5;
    const double pol = (TP + TM) * 0.5;
    if (pol > 1e-9) {
        const double p = (Wart - srodek) / pol;
        if (!std::isnan(p))
            return p;
        // Centre and half width both overflowed (numbers near the limit of
        // double in a foreign file): the same ratio on a sixteenth, which
        // cannot overflow. The windows turn the place into pixels.
        return (Wart * 0.125 - Nom * 0.125 - (TP - TM) * 0.0625) / (TP * 0.0625 + TM * 0.0625);
    }
    // A field without width cannot be divided by, so just the side of the reading is told.
    if (Wart > srodek)
        return 1;
    if (Wart < srodek)
        return -1;
    return 0;
}

// Index of the first row below the "Nr;" heading, or -1 without a heading. If the heading is the
// last line, the result equals L.size(), so check it before reading a row.
int PoczatekTabeli(const QStringList &L)
{
    for (int i = 0; i < L.size(); ++i)
        if (L[i].startsWith(QStringLiteral("Nr;")))
            return i + 1;
    return -1;
}

// Builds a key such as "20240305140709|OK|/wyniki/a.csv". The time is padded to 14 digits so that
// text order is time order, and MniejszyKlucz and FiltrujKlucze compare exactly those 14
// characters. The path goes last because it may itself contain "|".
QString KluczArchiwum(const QDateTime &Czas, const QString &Werdykt, const QString &Sciezka)
{
    const QDate d = Czas.date();
    const QTime t = Czas.time();
    QString w = Werdykt;
    // A "|" of a foreign file would shift the path out of the key.
    w.replace(QLatin1Char('|'), QChar(0x00A6));
    return QString::asprintf("%04d%02d%02d%02d%02d%02d|", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second())
        + w + QLatin1Char('|') + Sciezka;
}

// The part between the first two bars; with no second bar, everything after the first.
QString WerdyktKlucza(const QString &Klucz)
{
    const qsizetype a = Klucz.indexOf(QLatin1Char('|'));
    if (a < 0)
        return QString();
    const qsizetype b = Klucz.indexOf(QLatin1Char('|'), a + 1);
    return b < 0 ? Klucz.mid(a + 1) : Klucz.mid(a + 1, b - a - 1);
}

// Everything after the second bar, so a path that contains "|" comes back whole. A key with fewer
// than two bars gives an empty path.
QString SciezkaKlucza(const QString &Klucz)
{
    const qsizetype a = Klucz.indexOf(QLatin1Char('|'));
    const qsizetype b = a < 0 ? -1 : Klucz.indexOf(QLatin1Char('|'), a + 1);
    return b < 0 ? QString() : Klucz.mid(b + 1);
}

// Gives "?" for a file that cannot be read or is too large, and an empty string for a readable one
// whose header names no result. A waiting result goes through WczytajCSV, since its raw bytes may
// first have to be unwrapped.
QString WerdyktPliku(const QString &Plik)
{
    if (JestOczekujacymWynikiem(Plik)) {
        QStringList L;
        return WczytajCSV(L, Plik) ? WartoscNaglowka(L, QStringLiteral("Wynik")) : QStringLiteral("?");
    }
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // A file the reader would refuse to show is not judged by its header
    // either: the list must not say "OK" for what cannot be opened.
    const qint64 rozmiar = f.size();
    if (rozmiar > NAJWIEKSZY_PLIK)
        return QStringLiteral("?");
    // Only the header is needed; a huge foreign file is not read to its end.
    QByteArray dane = f.read(rozmiar > 0 ? std::min<qint64>(rozmiar, 64 * 1024) : 64 * 1024);
    qsizetype start = PoczatekDanych(dane);
    // UTF-16 text has no single-byte line ends: the header's end is found
    // in the decoded text.
    const bool utf16 = ZnacznikUtf16(dane);
    qsizetype koniec = utf16 ? dane.size() : KoniecNaglowka(dane, start);
    // The first piece usually holds the whole header. The rest is read when no empty line was
    // found in it, or when the text is UTF-16, where the end is not looked for in the bytes.
    if (koniec >= dane.size() && !f.atEnd()) {
        DoczytajDo(f, dane, NAJWIEKSZY_PLIK + 1);
        koniec = utf16 ? dane.size() : KoniecNaglowka(dane, start);
    }
    // Still no end of the header within the limit: the file grew past it while being read.
    if (f.error() != QFileDevice::NoError || (koniec >= dane.size() && dane.size() > NAJWIEKSZY_PLIK))
        return QStringLiteral("?");
    return WartoscNaglowka(LinieTekstu(dane.left(koniec)), QStringLiteral("Wynik"));
}

// Oldest first, the order FiltrujKlucze relies on. Keys that differ in letter case alone keep
// their earlier order.
void SortujKlucze(QStringList &Klucze)
{
    std::stable_sort(Klucze.begin(), Klucze.end(), MniejszyKlucz);
}

#ifdef Q_OS_UNIX
namespace {
// Straight from the system: a folder of 100,000 results is listed in a
// tenth of the time QDirIterator and QFileInfo take over it.
bool ListaSystemu(const QString &Folder, QVector<TPlikArchiwum> &Pliki)
{
    // Folder must end with "/", as names are appended to it directly. False means the folder could
    // not be opened, and PlikiArchiwum then lists it through Qt.
    const QByteArray nazwa = QFile::encodeName(Folder);
    DIR *d = ::opendir(nazwa.constData());
    if (!d)
        return false;
    // With the folder's descriptor each entry is looked up by its bare name, without resolving the
    // full path again.
    const int fd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        const size_t n = std::strlen(e->d_name);
        if (n < 4 || ::strcasecmp(e->d_name + n - 4, ".csv") != 0)
            continue;
        struct stat st;
        // Looks at the entry itself first, not at what a link points to. A file deleted since it
        // was listed is dropped here.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // For a link, the second call replaces st with the target's data, so the checks and the
        // size below are those of the target.
        if (S_ISLNK(st.st_mode) && ::fstatat(fd, e->d_name, &st, 0) != 0) {
            // A dangling link is listed as unreadable.
            Pliki.append({Folder + QFile::decodeName(e->d_name), -1, 0});
            continue;
        }
        // Pipes, sockets and devices would block or never end.
        if (!S_ISREG(st.st_mode))
            continue;
        // Seconds and nanoseconds become milliseconds: 5 s and 250,000,000 ns give 5250.
        Pliki.append({Folder + QFile::decodeName(e->d_name),
                      qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, qint64(st.st_size)});
    }
    ::closedir(d);
    return true;
}
} // namespace
#endif

// Lists the folder itself, not its subfolders, in no particular order. An empty name or a missing
// folder gives an empty list.
QVector<TPlikArchiwum> PlikiArchiwum(const QString &Folder)
{
    QVector<TPlikArchiwum> pliki;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return pliki;
    QString folder = Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
#ifdef Q_OS_UNIX
    if (ListaSystemu(folder, pliki))
        return pliki;
    pliki.clear();
#endif
    // Hidden and system entries are asked for as well, since Qt would otherwise leave out dot
    // files and dangling links, which the direct listing includes.
    QDirIterator it(folder, {QStringLiteral("*.csv")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        // Pipes, sockets and devices would block or never end; a dangling
        // link is listed as unreadable.
        const QFileInfo &fi = it.fileInfo();
        if (!fi.isFile() && !(fi.isSymLink() && !fi.exists()))
            continue;
        const QDateTime t = fi.lastModified();
        pliki.append({folder + it.fileName(), t.isValid() ? t.toMSecsSinceEpoch() : -1, fi.size()});
    }
    return pliki;
}

namespace {
// Describes a waiting copy in the same form as a listed file, with -1 for an unknown time.
TPlikArchiwum StanKopii(const QString &Sciezka)
{
    const QFileInfo fi(Sciezka);
    const QDateTime t = fi.lastModified();
    return {Sciezka, t.isValid() ? t.toMSecsSinceEpoch() : -1, fi.size()};
}
} // namespace

QVector<TPlikArchiwum> PlikiArchiwumZOczekujacymi(const QString &Folder)
{
    QVector<TPlikArchiwum> pliki = PlikiArchiwum(Folder);
    const TOczekujaceFolderu o = OczekujaceFolderu(Folder);
    // Files that a waiting copy replaces go out before the copies come in, so a result is not
    // shown twice. Paths are cleaned first because the folder may be written with doubled slashes
    // or dots.
    if (!o.Zastapione.isEmpty())
        pliki.removeIf([&](const TPlikArchiwum &p) { return o.Zastapione.contains(QDir::cleanPath(p.Sciezka)); });
    for (const QString &k : o.Kopie)
        pliki.append(StanKopii(k));
    return pliki;
}

// Does for finished keys what PlikiArchiwumZOczekujacymi does for files, reading the waiting
// copies alone. Klucze must not hold those copies yet, or they would be added a second time.
void DolaczOczekujace(QStringList &Klucze, const QString &Folder)
{
    const TOczekujaceFolderu o = OczekujaceFolderu(Folder);
    if (o.Kopie.isEmpty() && o.Zastapione.isEmpty())
        return;
    if (!o.Zastapione.isEmpty())
        Klucze.removeIf([&](const QString &k) { return o.Zastapione.contains(QDir::cleanPath(SciezkaKlucza(k))); });
    for (const QString &k : o.Kopie)
        Klucze.append(KluczPliku(StanKopii(k)));
    SortujKlucze(Klucze);
}

QString KluczPliku(const TPlikArchiwum &P)
{
    QDateTime czas;
    // The time in the name comes first; the modification time is the fallback. With neither, the
    // key gets a zero date and sorts before all dated results.
    if (!CzasZNazwy(P.Sciezka, czas) && P.ZmienionyMs >= 0)
        czas = QDateTime::fromMSecsSinceEpoch(P.ZmienionyMs);
    return KluczArchiwum(czas, WerdyktPliku(P.Sciezka), P.Sciezka);
}

// Opens each file for its verdict, so the cost grows with the number of files.
QStringList WczytajKlucze(const QString &Folder)
{
    QStringList klucze;
    for (const TPlikArchiwum &p : PlikiArchiwumZOczekujacymi(Folder))
        klucze.append(KluczPliku(p));
    SortujKlucze(klucze);
    return klucze;
}

// Gives the earliest time stamp of a period in the form the keys begin with. Today counts as one
// of the days: seven days up to 2024-03-10 start at "20240304000000". Any other index gives an
// empty string, which FiltrujKlucze takes as no limit.
QString ProgOkresu(int Indeks, const QDate &Dzis)
{
    QDate od;
    switch (Indeks) {
    case okDzisiaj:
        od = Dzis;
        break;
    case ok7Dni:
        od = Dzis.addDays(-6);
        break;
    case ok30Dni:
        od = Dzis.addDays(-29);
        break;
    default:
        return QString();
    }
    return QString::asprintf("%04d%02d%02d000000", od.year(), od.month(), od.day());
}

// Indeksy and Pliki run in parallel, and each index points into Klucze, so it is valid only while
// that list is unchanged.
TWynikFiltra FiltrujKlucze(const QStringList &Klucze, const QString &Prog, bool TylkoNOK)
{
    TWynikFiltra w;
    const QLatin1String nok("NOK");
    for (int i = int(Klucze.size()) - 1; i >= 0; --i) {
        const QString &k = Klucze[i];
        // A result from exactly the threshold second is kept.
        if (!Prog.isEmpty() && QStringView(k).left(14).compare(Prog) < 0)
            continue;
        const qsizetype a = k.indexOf(QLatin1Char('|'));
        const qsizetype b = a < 0 ? -1 : k.indexOf(QLatin1Char('|'), a + 1);
        const QStringView werdykt = a < 0 ? QStringView() : QStringView(k).mid(a + 1, (b < 0 ? k.size() : b) - a - 1);
        // The start of the verdict decides, so "NOK" followed by more text counts too; the letter
        // case must match.
        const bool jestNOK = werdykt.startsWith(nok);
        if (TylkoNOK && !jestNOK)
            continue;
        w.Indeksy.append(i);
        // An incomplete key adds an empty path, which keeps both lists the same length.
        w.Pliki.append(b < 0 ? QString() : k.mid(b + 1));
        ++w.Ile;
        if (jestNOK)
            ++w.IleNOK;
    }
    return w;
}

QString TekstLiczby(int Ile, int IleNOK)
{
    return QStringLiteral("Pomiarów: %1   (NOK: %2)").arg(Ile).arg(IleNOK);
}

bool OtworzWEksploratorze(const QString &Sciezka)
{
    if (Otwieranie())
        return Otwieranie()(Sciezka);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Sciezka));
}

// Passing an empty function brings back opening through the desktop.
void UstawOtwieranie(std::function<bool(const QString &)> Otworz)
{
    Otwieranie() = std::move(Otworz);
}
