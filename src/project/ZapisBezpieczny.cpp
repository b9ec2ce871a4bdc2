#include "project/ZapisBezpieczny.h"

#include "project/PlikiTymczasowe.h"
#include "project/SystemPlikow.h"
#include "project/TekstBleduSystemu.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {
std::function<void(int)> &Pauza()
{
    static std::function<void(int)> pauza;
    return pauza;
}

enum TPublikacja { puZamien, puNowy };

void Ustaw(QString *blad, const QString &tekst)
{
    if (blad)
        *blad = tekst;
}

// Writes `dane` to a new temporary file in `folder` and syncs them; returns
// its path, or an empty text when no temporary file could be created.
QString ZapiszTymczasowy(const QString &folder, const QString &cel, const QString &wzor, const TZrodloDanych &dane,
                         QString *blad, bool *utworzony)
{
    TSystemPlikow &sys = SystemPlikow();
    const QString tymczasowy = folder + QLatin1Char('/') + NazwaTymczasowa(cel);
    const int u = sys.Utworz(tymczasowy, wzor, blad);
    *utworzony = u >= 0;
    if (u < 0)
        return QString();
    // The data must be on the disk before the name points at them.
    const bool ok = dane([&](const QByteArray &kawalek) { return sys.Zapisz(u, kawalek, blad); })
        && sys.SynchronizujDane(u, blad);
    if (!sys.Zamknij(u, ok ? blad : nullptr) || !ok) {
        sys.Usun(tymczasowy);
        return QString();
    }
    return tymczasowy;
}

bool Opublikuj(const QString &tymczasowy, const QString &plik, TPublikacja jak, QString *blad, bool *zajety)
{
    TSystemPlikow &sys = SystemPlikow();
    if (jak == puZamien) {
        if (sys.Zamien(tymczasowy, plik, blad))
            return true;
        sys.Usun(tymczasowy);
        return false;
    }
    bool istnieje = false, nieobslugiwane = false;
    if (sys.Dowiaz(tymczasowy, plik, blad, &istnieje, &nieobslugiwane)) {
        sys.Usun(tymczasowy);
        return true;
    }
    if (nieobslugiwane) {
        // No hard links here: the name is reserved by creating it, then
        // the whole file is renamed over the empty reservation.
        const int u = sys.Utworz(plik, QString(), blad);
        if (u >= 0) {
            sys.Zamknij(u, nullptr);
            if (sys.Zamien(tymczasowy, plik, blad))
                return true;
            sys.Usun(plik);
        } else {
            istnieje = QFileInfo::exists(plik);
        }
    }
    sys.Usun(tymczasowy);
    if (istnieje && zajety)
        *zajety = true;
    return false;
}

bool Zapisz(const QString &plik, const TZrodloDanych &dane, TPublikacja jak, QString *blad, bool *zajety)
{
    const QFileInfo info(plik);
    if (info.isDir()) {
        Ustaw(blad, QStringLiteral("Is a directory"));
        return false;
    }
    const QString folder = info.absolutePath();
    if (!UtworzFolderTrwale(folder, blad))
        return false;
    bool utworzony = false;
    const QString tymczasowy =
        ZapiszTymczasowy(folder, info.fileName(), jak == puZamien ? plik : QString(), dane, blad, &utworzony);
    if (tymczasowy.isEmpty()) {
        // No temporary file can be made (a folder the user may not write):
        // an existing file the user may write is written in place.
        if (!utworzony && jak == puZamien && info.isFile()) {
            QByteArray calosc;
            if (!dane([&](const QByteArray &kawalek) { return calosc += kawalek, true; }))
                return false;
            return ZapiszWMiejscu(plik, calosc, blad);
        }
        return false;
    }
    if (!Opublikuj(tymczasowy, plik, jak, blad, zajety))
        return false;
    // The new name must survive a power cut as well as the data.
    QString bladFolderu;
    const bool zsynchronizowany = SystemPlikow().SynchronizujFolder(folder, &bladFolderu);
    // What saves killed between creating their temporary file and the
    // rename left behind goes, once it is old enough.
    UsunPozostalosciZapisu(folder);
    if (!zsynchronizowany && jak == puZamien) {
        // Replacing again is harmless; a new file is ours now and stays.
        Ustaw(blad, bladFolderu);
        return false;
    }
    return true;
}
} // namespace

void UstawPauzeProb(std::function<void(int ms)> pauza)
{
    Pauza() = std::move(pauza);
}

bool UtworzFolderTrwale(const QString &folder, QString *blad)
{
    if (QFileInfo(folder).isDir())
        return true;
    // The missing folders, outermost first.
    QStringList brakujace;
    QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(f).isDir()) {
        brakujace.prepend(f);
        const QString rodzic = QFileInfo(f).absolutePath();
        if (rodzic == f)
            break;
        f = rodzic;
    }
    TSystemPlikow &sys = SystemPlikow();
    for (const QString &nowy : brakujace) {
        if (!sys.UtworzFolder(nowy, blad))
            return false;
        if (!sys.SynchronizujFolder(QFileInfo(nowy).absolutePath(), blad))
            return false;
    }
    return true;
}

bool UtrwalNazwe(const QString &sciezka)
{
    const QString czysta = QDir::cleanPath(QFileInfo(sciezka).absoluteFilePath());
    return SystemPlikow().SynchronizujFolder(QFileInfo(czysta).absolutePath(), nullptr);
}

namespace {
TZrodloDanych Calosc(const QByteArray &dane)
{
    return [&dane](const std::function<bool(const QByteArray &)> &pisz) { return pisz(dane); };
}
} // namespace

bool ZapiszAtomowo(const QString &plik, const QByteArray &dane, QString *blad)
{
    return Zapisz(plik, Calosc(dane), puZamien, blad, nullptr);
}

bool UtworzAtomowo(const QString &plik, const QByteArray &dane, QString *blad, bool *zajety)
{
    if (zajety)
        *zajety = false;
    return Zapisz(plik, Calosc(dane), puNowy, blad, zajety);
}

bool ProbujWielokrotnie(const std::function<bool(QString *)> &proba, QString *blad, bool pauzaPoOstatniej)
{
    QString ostatni;
    for (int i = 1; i <= LICZBA_PROB; ++i) {
        ostatni.clear();
        if (proba(&ostatni))
            return true;
        if (i < LICZBA_PROB || pauzaPoOstatniej) {
            if (Pauza())
                Pauza()(ODSTEP_PROB);
            else
                QThread::msleep(ODSTEP_PROB);
        }
    }
    if (blad)
        *blad = ostatni;
    return false;
}

bool ZapiszZPonowieniami(const QString &plik, const QByteArray &dane, QString *blad, bool pauzaPoOstatniej)
{
    return ProbujWielokrotnie([&](QString *b) { return ZapiszAtomowo(plik, dane, b); }, blad, pauzaPoOstatniej);
}

bool ZapiszStrumienZPonowieniami(const QString &plik, const TZrodloDanych &zrodlo, QString *blad)
{
    return ProbujWielokrotnie([&](QString *b) { return Zapisz(plik, zrodlo, puZamien, b, nullptr); }, blad);
}

QString KomunikatBleduZapisu(const QString &plik, const QString &bladSystemu)
{
    QString t = QStringLiteral("Nie można zapisać pliku ") + plik + QStringLiteral(".\n")
        + QStringLiteral("Jest używany przez inny program (np. synchronizację w chmurze albo antywirus).");
    // The system's words may be English: they follow inside a Polish sentence.
    const QString zdanie = ZdanieBleduSystemu(bladSystemu);
    if (!zdanie.isEmpty())
        t += QStringLiteral("\n\n") + zdanie;
    return t;
}
