#include "view/PamiecArkuszy.h"

#include "project/Tlo.h"
#include "project/ZapisBezpieczny.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {
const QByteArray ZNACZNIK = QByteArrayLiteral("MERVO-ARKUSZ-2\n");
const QString ROZSZERZENIE = QStringLiteral(".arkusz");
// No sheet image is larger than this (the view's own limit is 12 MP).
constexpr qint64 NAJWIEKSZY_OBRAZ_PX = 40'000'000;

// Pixels are packed in runs, not with zlib: a sheet must read back in a few
// milliseconds, and inflating a dense drawing's 10 MB took 100+ ms. Words of
// the packed stream: bit 31 set = the next pixel repeated (bits 0..30)
// times; clear = that many pixels follow as they are.
constexpr quint32 BIT_SERII = 0x80000000u;
constexpr int NAJKROTSZA_SERIA = 4;

QByteArray Spakuj(const quint32 *p, qint64 n)
{
    QByteArray wynik;
    wynik.reserve(int(std::min<qint64>(n * 4 + 64, 64 * 1024 * 1024)));
    auto dopisz = [&](const void *d, qint64 bajty) { wynik.append(static_cast<const char *>(d), bajty); };
    qint64 i = 0, doslowne = 0; // pixels since the last run, not yet written
    while (i < n) {
        qint64 j = i + 1;
        while (j < n && p[j] == p[i] && j - i < qint64(BIT_SERII - 1))
            ++j;
        if (j - i >= NAJKROTSZA_SERIA) {
            if (doslowne) {
                const quint32 s = quint32(doslowne);
                dopisz(&s, 4);
                dopisz(p + i - doslowne, doslowne * 4);
                doslowne = 0;
            }
            const quint32 s = BIT_SERII | quint32(j - i);
            dopisz(&s, 4);
            dopisz(p + i, 4);
        } else {
            doslowne += j - i;
            if (doslowne >= qint64(BIT_SERII - 1) - NAJKROTSZA_SERIA) {
                const quint32 s = quint32(doslowne);
                dopisz(&s, 4);
                dopisz(p + j - doslowne, doslowne * 4);
                doslowne = 0;
            }
        }
        i = j;
    }
    if (doslowne) {
        const quint32 s = quint32(doslowne);
        dopisz(&s, 4);
        dopisz(p + n - doslowne, doslowne * 4);
    }
    return wynik;
}

// False when the stream does not fill exactly n pixels.
bool Rozpakuj(const uchar *d, qint64 bajty, quint32 *p, qint64 n)
{
    const uchar *koniec = d + bajty;
    qint64 i = 0;
    while (d + 4 <= koniec) {
        quint32 s;
        std::memcpy(&s, d, 4);
        d += 4;
        const qint64 ile = s & ~BIT_SERII;
        if (ile == 0 || ile > n - i)
            return false;
        if (s & BIT_SERII) {
            if (d + 4 > koniec)
                return false;
            quint32 kolor;
            std::memcpy(&kolor, d, 4);
            d += 4;
            std::fill(p + i, p + i + ile, kolor);
        } else {
            if (ile * 4 > koniec - d)
                return false;
            std::memcpy(p + i, d, size_t(ile) * 4);
            d += ile * 4;
        }
        i += ile;
    }
    return d == koniec && i == n;
}

// A 64-bit check of the packed bytes (a damaged entry must not show as a
// wrong sheet); word-wise, so it costs little next to reading them.
quint64 Suma(const uchar *d, qint64 bajty)
{
    quint64 h = 0xcbf29ce484222325ull;
    qint64 i = 0;
    for (; i + 8 <= bajty; i += 8) {
        quint64 w;
        std::memcpy(&w, d + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < bajty; ++i)
        h = (h ^ d[i]) * 0x100000001b3ull;
    return h ^ quint64(bajty);
}

QMutex Blokada; // folder and bound settings, and trimming
QString Folder;
std::atomic<bool> Wlaczona{false};
std::atomic<int> Limit{LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY};
struct TLimit {
    int load() const { return Wlaczona.load() ? Limit.load() : 0; }
} LimitMB;

// One store at a time: they are large. At exit main's stop of the
// background work waits for them (bounded), so no store outlives the
// statics it reads.
TKolejkaTla &Kolejka()
{
    static TKolejkaTla *k = new TKolejkaTla(QStringLiteral("zapis rysunku do pamięci podręcznej"));
    return *k;
}

// The folder; Blokada held by the caller.
QString FolderBezBlokady()
{
    if (!Folder.isEmpty())
        return Folder;
    QString f = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (f.isEmpty())
        f = QDir::tempPath() + QStringLiteral("/mervo-cache");
    return f + QStringLiteral("/arkusze/");
}

QString PlikWpisu(const QString &Klucz)
{
    return FolderPamieciArkuszy() + Klucz + ROZSZERZENIE;
}

bool KluczPoprawny(const QString &Klucz)
{
    if (Klucz.size() != 40)
        return false;
    for (QChar c : Klucz)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

void Przytnij(const QString &Zostaw)
{
    const qint64 limit = qint64(LimitMB.load()) * 1024 * 1024;
    struct TWpis {
        QString Plik;
        qint64 Rozmiar;
        QDateTime Czas;
    };
    std::vector<TWpis> wpisy;
    qint64 razem = 0;
    QDirIterator it(FolderBezBlokady(), {QStringLiteral("*") + ROZSZERZENIE}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QFileInfo &fi = it.fileInfo();
        wpisy.push_back({fi.filePath(), fi.size(), fi.lastModified()});
        razem += fi.size();
    }
    if (razem <= limit)
        return;
    std::sort(wpisy.begin(), wpisy.end(), [](const TWpis &a, const TWpis &b) { return a.Czas < b.Czas; });
    for (const TWpis &w : wpisy) {
        if (razem <= limit)
            break;
        if (w.Plik == Zostaw && razem - w.Rozmiar > 0)
            continue;
        if (QFile::remove(w.Plik))
            razem -= w.Rozmiar;
    }
}
} // namespace

QString FolderPamieciArkuszy()
{
    QMutexLocker l(&Blokada);
    return FolderBezBlokady();
}

void UstawFolderPamieciArkuszy(const QString &F)
{
    QMutexLocker l(&Blokada);
    Folder = F.isEmpty() || F.endsWith(QLatin1Char('/')) ? F : F + QLatin1Char('/');
}

int LimitPamieciArkuszyMB() { return Limit.load(); }
void UstawLimitPamieciArkuszyMB(int MB) { Limit.store(std::max(0, MB)); }

void WlaczPamiecArkuszy(int MB)
{
    UstawLimitPamieciArkuszyMB(MB);
    Wlaczona.store(true);
}

bool PamiecArkuszyWlaczona() { return Wlaczona.load() && Limit.load() > 0; }

QString KluczArkusza(const QString &Plik, int Strona)
{
    const QFileInfo fi(Plik);
    const QString kanoniczna = fi.canonicalFilePath();
    if (kanoniczna.isEmpty() || !fi.isFile())
        return QString();
    const QString opis = kanoniczna + QLatin1Char('\n') + QString::number(fi.size()) + QLatin1Char('\n')
        + QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n') + QString::number(Strona)
        + QLatin1Char('\n') + WERSJA_RENDERU_ARKUSZY;
    return QString::fromLatin1(QCryptographicHash::hash(opis.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool CzytajArkusz(const QString &Klucz, TArkuszZPamieci &Arkusz)
{
    Arkusz = TArkuszZPamieci();
    if (!KluczPoprawny(Klucz) || !PamiecArkuszyWlaczona())
        return false;
    const QString plik = PlikWpisu(Klucz);
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Read, not mapped: a file cut short by someone else while mapped
    // would bring the program down.
    const QByteArray tresc = f.readAll();
    const qint64 rozmiar = tresc.size();
    const uchar *dane = reinterpret_cast<const uchar *>(tresc.constData());
    auto zamknij = [&] { f.close(); };
    auto zly = [&] {
        zamknij();
        QFile::remove(plik);
        return false;
    };
    if (rozmiar < ZNACZNIK.size() || std::memcmp(dane, ZNACZNIK.constData(), size_t(ZNACZNIK.size())) != 0)
        return zly();
    const QByteArray naglowek =
        QByteArray::fromRawData(reinterpret_cast<const char *>(dane), int(std::min<qint64>(rozmiar, 4096)));
    QDataStream s(naglowek);
    s.skipRawData(ZNACZNIK.size());
    QString klucz;
    qint32 w = 0, h = 0;
    double zw = 0, zh = 0;
    quint64 suma = 0;
    qint64 bajty = 0;
    s >> klucz >> w >> h >> zw >> zh >> suma >> bajty;
    const qint64 poczatek = s.device()->pos();
    if (s.status() != QDataStream::Ok || klucz != Klucz || w <= 0 || h <= 0 || qint64(w) * h > NAJWIEKSZY_OBRAZ_PX
        || !(zw > 0) || !(zh > 0) || bajty < 0 || poczatek + bajty != rozmiar)
        return zly();
    const uchar *piksele = dane + poczatek;
    if (Suma(piksele, bajty) != suma)
        return zly();
    QImage obraz(w, h, QImage::Format_RGB32);
    if (obraz.isNull()) {
        zamknij();
        return false;
    }
    // 32-bit lines are whole words: the image is one run of w x h pixels.
    if (!Rozpakuj(piksele, bajty, reinterpret_cast<quint32 *>(obraz.bits()), qint64(w) * h))
        return zly();
    zamknij();
    Arkusz.Obraz = std::move(obraz);
    Arkusz.Zrodlo = QSizeF(zw, zh);
    // A use: the size bound removes the least recently used first.
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return true;
}

bool ZapiszArkusz(const QString &Klucz, const TArkuszZPamieci &Arkusz)
{
    if (!KluczPoprawny(Klucz) || Arkusz.Obraz.isNull() || LimitMB.load() <= 0)
        return false;
    QImage obraz = Arkusz.Obraz.convertToFormat(QImage::Format_RGB32);
    const int w = obraz.width(), h = obraz.height();
    if (obraz.bytesPerLine() != qsizetype(w) * 4)
        obraz = obraz.copy(); // lines without padding
    if (qint64(w) * h > NAJWIEKSZY_OBRAZ_PX)
        return false;
    const QByteArray spakowane =
        Spakuj(reinterpret_cast<const quint32 *>(obraz.constBits()), qint64(w) * h);
    QByteArray dane;
    {
        QDataStream s(&dane, QIODevice::WriteOnly);
        s.writeRawData(ZNACZNIK.constData(), ZNACZNIK.size());
        s << Klucz << qint32(w) << qint32(h) << double(Arkusz.Zrodlo.width()) << double(Arkusz.Zrodlo.height())
          << quint64(Suma(reinterpret_cast<const uchar *>(spakowane.constData()), spakowane.size()))
          << qint64(spakowane.size());
        s.writeRawData(spakowane.constData(), int(spakowane.size()));
    }
    if (dane.size() > qint64(LimitMB.load()) * 1024 * 1024)
        return false;
    const QString plik = PlikWpisu(Klucz);
    if (!ZapiszAtomowo(plik, dane))
        return false;
    QMutexLocker l(&Blokada);
    Przytnij(plik);
    return true;
}

void ZapiszArkuszWTle(const QString &Klucz, const TArkuszZPamieci &Arkusz)
{
    if (!KluczPoprawny(Klucz) || Arkusz.Obraz.isNull() || LimitMB.load() <= 0)
        return;
    Kolejka().Dodaj([Klucz, Arkusz](const TPracaWTle &) { ZapiszArkusz(Klucz, Arkusz); });
}

void ZapiszArkuszWTle(const QString &Klucz, std::function<TArkuszZPamieci()> Przygotuj)
{
    if (!KluczPoprawny(Klucz) || !Przygotuj || LimitMB.load() <= 0)
        return;
    Kolejka().Dodaj([Klucz, Przygotuj = std::move(Przygotuj)](const TPracaWTle &) { ZapiszArkusz(Klucz, Przygotuj()); });
}

bool ZaczekajNaZapisyArkuszy(int Ms)
{
    return Kolejka().Zaczekaj(Ms);
}

void UsunArkusz(const QString &Klucz)
{
    if (KluczPoprawny(Klucz))
        QFile::remove(PlikWpisu(Klucz));
}

bool WyczyscPamiecArkuszy()
{
    ZaczekajNaZapisyArkuszy();
    QMutexLocker l(&Blokada);
    bool ok = true;
    QDirIterator it(FolderBezBlokady(), QDir::Files | QDir::Hidden);
    while (it.hasNext())
        ok = QFile::remove(it.next()) && ok;
    return ok;
}

qint64 RozmiarPamieciArkuszy()
{
    qint64 n = 0;
    QDirIterator it(FolderPamieciArkuszy(), {QStringLiteral("*") + ROZSZERZENIE}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}
