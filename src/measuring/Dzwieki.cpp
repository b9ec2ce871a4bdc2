#include "measuring/Dzwieki.h"

#include "measuring/ModulDzwieku.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {
IOdtwarzacz *zastepczy = nullptr;
IOdtwarzacz *systemowy = nullptr;

// Without the sound module the program measures on in silence.
class TBezDzwieku : public IOdtwarzacz {
public:
    bool Odtwarzaj(const TDzwiekWav &) override { return false; }
    void Zatrzymaj() override {}
};

const QByteArray &Przygotuj(const TDzwiekWav &D, int Kanaly, int Probkowanie, bool Float)
{
    static TPrzygotowaneDzwieki przygotowane;
    return przygotowane.Probki(D, Kanaly, Probkowanie, Float);
}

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
        const TUtworzOdtwarzacz utworz = ModulDzwieku();
        systemowy = utworz ? utworz(Przygotuj) : nullptr;
        if (!systemowy)
            systemowy = new TBezDzwieku;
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
    const TDzwiekWav *d = WczytanyDzwiek(sciezka);
    return d && Odtwarzacz().Odtwarzaj(*d);
}

const TDzwiekWav *WczytanyDzwiek(const QString &Plik)
{
    // The user's files as last read: a signal after every reading must not
    // read and convert the file each time. A changed file is read again.
    struct TWczytany {
        QString Sciezka;
        qint64 Rozmiar;
        QDateTime Zmiana;
        bool Dobry;
        TDzwiekWav Dzwiek;
    };
    static QList<TWczytany> wczytane; // the latest first
    const QFileInfo info(Plik);
    if (!info.isFile() || info.size() > MAX_PLIK_WAV)
        return nullptr;
    const QDateTime zmiana = info.lastModified();
    for (qsizetype i = 0; i < wczytane.size(); ++i) {
        const TWczytany &w = wczytane[i];
        if (w.Sciezka == Plik && w.Rozmiar == info.size() && w.Zmiana == zmiana) {
            if (i > 0)
                wczytane.move(i, 0);
            return wczytane.first().Dobry ? &wczytane.first().Dzwiek : nullptr;
        }
    }
    QFile f(Plik);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    TWczytany w{Plik, info.size(), zmiana, false, {}};
    w.Dobry = CzytajWav(f.readAll(), w.Dzwiek);
    if (w.Dobry)
        UtnijDoCzasu(w.Dzwiek, MAX_CZAS_WAV);
    // NOK and OK, and the one just chosen in the settings.
    if (wczytane.size() >= 3)
        wczytane.removeLast();
    wczytane.prepend(std::move(w));
    return wczytane.first().Dobry ? &wczytane.first().Dzwiek : nullptr;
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
