#pragma once
// The system's audio output: one sound at a time from memory. Built into
// the sound module, not the program.
#include "measuring/ModulDzwieku.h"

#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

class TOdtwarzaczAudio : public QObject, public IOdtwarzacz {
    Q_OBJECT
public:
    explicit TOdtwarzaczAudio(TPrzygotujProbki Przygotuj);
    ~TOdtwarzaczAudio() override;

    bool Odtwarzaj(const TDzwiekWav &D) override;
    void Zatrzymaj() override;

private:
    std::unique_ptr<QAudioSink> FWyjscie;
    QBuffer FBufor;
    // The samples being played; the buffer reads them in place.
    QByteArray FProbki;
    TPrzygotujProbki FPrzygotuj;
};
