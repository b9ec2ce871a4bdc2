#include "measuring/Dzwieki.h"

#include "measuring/OdtwarzaczAudio.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
IOdtwarzacz *zastepczy = nullptr;
TOdtwarzaczAudio *systemowy = nullptr;

void ZwolnijSystemowy()
{
    delete systemowy;
    systemowy = nullptr;
}

IOdtwarzacz &Odtwarzacz()
{
    if (zastepczy)
        return *zastepczy;
    if (!systemowy) {
        systemowy = new TOdtwarzaczAudio;
        // The output must go before the application object does.
        static const bool zgloszony = (qAddPostRoutine(ZwolnijSystemowy), true);
        Q_UNUSED(zgloszony);
    }
    return *systemowy;
}
} // namespace

IOdtwarzacz *UstawOdtwarzacz(IOdtwarzacz *Nowy)
{
    IOdtwarzacz *poprzedni = zastepczy;
    zastepczy = Nowy;
    return poprzedni;
}

bool GrajPlik(const QString &Plik)
{
    const QString sciezka = Plik.trimmed();
    if (sciezka.isEmpty())
        return false;
    QFile f(sciezka);
    const QFileInfo info(sciezka);
    if (!info.isFile() || info.size() > MAX_PLIK_WAV || !f.open(QIODevice::ReadOnly))
        return false;
    TDzwiekWav d;
    if (!CzytajWav(f.readAll(), d))
        return false;
    return Odtwarzacz().Odtwarzaj(d);
}

void Graj(const QByteArray &W)
{
    TDzwiekWav d;
    if (CzytajWav(W, d))
        Odtwarzacz().Odtwarzaj(d);
}

void GrajNOK(const QString &Plik)
{
    if (!GrajPlik(Plik))
        Graj(WavNOK());
}

void GrajOK(const QString &Plik)
{
    if (!GrajPlik(Plik))
        Graj(WavOK());
}

void ZatrzymajDzwieki()
{
    if (zastepczy)
        zastepczy->Zatrzymaj();
    ZwolnijSystemowy();
}
