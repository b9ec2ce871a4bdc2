#include "project/ZapisBezpieczny.h"

#include "project/PlikiTymczasowe.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace {
std::function<void(int)> &Pauza()
{
    static std::function<void(int)> pauza;
    return pauza;
}
} // namespace

void UstawPauzeProb(std::function<void(int ms)> pauza)
{
    Pauza() = std::move(pauza);
}

bool ZapiszAtomowo(const QString &plik, const QByteArray &dane, QString *blad)
{
    const QFileInfo info(plik);
    if (info.isDir()) {
        if (blad)
            *blad = QStringLiteral("Is a directory");
        return false;
    }
    QDir().mkpath(info.absolutePath());
    QSaveFile f(plik);
    // The temporary file beside the target is renamed over it only after
    // everything was written: a crash leaves the old file whole.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        // No temporary file can be made (a folder the user may not write):
        // an existing file the user may write is overwritten in place.
        if (info.isFile())
            return ZapiszWMiejscu(plik, dane, blad);
        if (blad)
            *blad = f.errorString();
        return false;
    }
    if (f.write(dane) != dane.size()) {
        if (blad)
            *blad = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (blad)
            *blad = f.errorString();
        return false;
    }
    // What a save killed between creating its temporary file and the
    // rename left behind goes with the next save of the same file.
    UsunPozostalosciZapisu(plik);
    return true;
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

QString KomunikatBleduZapisu(const QString &plik, const QString &bladSystemu)
{
    return QStringLiteral("Nie można zapisać pliku ") + plik + QStringLiteral(".\n")
        + QStringLiteral("Jest używany przez inny program (np. synchronizację w chmurze albo antywirus).")
        + QStringLiteral("\n\n") + bladSystemu;
}
