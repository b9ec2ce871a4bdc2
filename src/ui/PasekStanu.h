#pragma once
// The main window's status line: a main text on the left, the view's key
// hints after it and state segments at the right end. Each part is set by
// the one that owns it (through a connection the window makes); the line
// repaints itself when what it shows changes.
#include <QString>
#include <QWidget>

// How a text reads: guidance in the accent colour, a warning in the NOK
// colour, an error in red (at the right end the normal text is grey).
enum class TRolaStanu { Podpowiedz, Ostrzezenie, Blad };

// The main text's sources, the first one that says something wins.
enum class TWarstwaStanu {
    Odczyt,   // a reading that was not taken
    Przyrzad, // a message of the instrument on a serial port
    Kalibracja, // the calibration of the last reading's gauge
    Alarm,    // the trend alarm of the stored parts
    Pomiar,   // what to do next
};

// The segments at the right end, from the edge inwards.
enum class TSegmentStanu { Przyrzad, Serwer, Projekt };

class TPasekStanu : public QWidget {
    Q_OBJECT
public:
    explicit TPasekStanu(QWidget *Rodzic = nullptr);

    void UstawKomunikat(TWarstwaStanu W, const QString &Tekst, TRolaStanu Rola = TRolaStanu::Podpowiedz);
    // A hidden source keeps its text but yields to the next one.
    void UkryjWarstwe(TWarstwaStanu W, bool Ukryta);
    // Empty: the segment is not shown.
    void UstawSegment(TSegmentStanu S, const QString &Tekst, bool Blad = false);
    void UstawWskazowki(const QString &Tekst);

    QString Komunikat(TWarstwaStanu W) const { return FWarstwy[int(W)].Tekst; }
    QString Segment(TSegmentStanu S) const { return FSegmenty[int(S)].Tekst; }
    bool BladSegmentu(TSegmentStanu S) const { return FSegmenty[int(S)].Blad; }
    // The main text as shown (before elision) and its role.
    QString Tekst() const;
    TRolaStanu Rola() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct TWarstwa {
        QString Tekst;
        TRolaStanu Rola = TRolaStanu::Podpowiedz;
        bool Ukryta = false;
    };
    struct TSegment {
        QString Tekst;
        bool Blad = false;
    };
    const TWarstwa *Widoczna() const;

    TWarstwa FWarstwy[int(TWarstwaStanu::Pomiar) + 1];
    TSegment FSegmenty[int(TSegmentStanu::Projekt) + 1];
    QString FWskazowki;
};
