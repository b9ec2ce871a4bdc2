#include "measuring/OdtwarzaczAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace {
QAudioFormat Format(int Kanaly, int Probkowanie, int Bity)
{
    QAudioFormat f;
    f.setChannelCount(Kanaly);
    f.setSampleRate(Probkowanie);
    f.setSampleFormat(Bity == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return f;
}
} // namespace

extern "C" Q_DECL_EXPORT IOdtwarzacz *mervo_utworz_odtwarzacz(TPrzygotujProbki Przygotuj)
{
    return new TOdtwarzaczAudio(Przygotuj);
}

TOdtwarzaczAudio::TOdtwarzaczAudio(TPrzygotujProbki Przygotuj)
    : FPrzygotuj(Przygotuj)
{
}

TOdtwarzaczAudio::~TOdtwarzaczAudio()
{
    Zatrzymaj();
}

bool TOdtwarzaczAudio::Odtwarzaj(const TDzwiekWav &D)
{
    Zatrzymaj();
    const QAudioDevice wyjscie = QMediaDevices::defaultAudioOutput();
    if (wyjscie.isNull())
        return false;

    // The file's own format when the output takes it, else converted to the
    // output's preferred rate and channel count: 16-bit, or float for
    // outputs that take nothing else.
    QAudioFormat format = Format(D.Kanaly, D.Probkowanie, D.Bity);
    QByteArray probki;
    if (wyjscie.isFormatSupported(format)) {
        probki = D.Obraz.mid(D.Poczatek, D.Dlugosc);
    } else {
        const QAudioFormat zalecany = wyjscie.preferredFormat();
        const int kanaly = qBound(1, zalecany.channelCount(), 2);
        const int czestotliwosc = zalecany.sampleRate() > 0 ? zalecany.sampleRate() : 48000;
        format = Format(kanaly, czestotliwosc, 16);
        bool zmiennoprzecinkowe = false;
        if (!wyjscie.isFormatSupported(format)) {
            format.setSampleFormat(QAudioFormat::Float);
            if (!wyjscie.isFormatSupported(format))
                return false;
            zmiennoprzecinkowe = true;
        }
        // Converted once per sound and output, not on every signal.
        probki = FPrzygotuj(D, kanaly, czestotliwosc, zmiennoprzecinkowe);
    }

    FProbki = probki;
    FBufor.setData(FProbki);
    if (!FBufor.open(QIODevice::ReadOnly))
        return false;
    FWyjscie = std::make_unique<QAudioSink>(wyjscie, format);
    QAudioSink *sink = FWyjscie.get();
    connect(sink, &QAudioSink::stateChanged, this, [sink](QAudio::State s) {
        // Played to the end: let the output go quiet.
        if (s == QAudio::IdleState)
            sink->stop();
    });
    FWyjscie->start(&FBufor);
    if (FWyjscie->error() != QAudio::NoError) {
        Zatrzymaj();
        return false;
    }
    return true;
}

void TOdtwarzaczAudio::Zatrzymaj()
{
    if (FWyjscie) {
        FWyjscie->disconnect(this);
        FWyjscie->stop();
        FWyjscie.reset();
    }
    FBufor.close();
    FProbki.clear();
}
