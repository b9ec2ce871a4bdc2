#pragma once
// The part being measured and the one way a reading enters it: whatever
// its source, a reading is judged, the computed dimensions follow and a
// complete part is stored here; the window only shows what happened.
#include "formula/Przeliczanie.h"
#include "measuring/PlikPomiaru.h"
#include "traceability/PrzyrzadyPomiaru.h"

#include <QColor>
#include <QObject>
#include <QString>

struct TDokument;
class IDialogi;

enum class TZrodloOdczytu { Klawiatura, Port, Badanie };

enum class TSkutekOdczytu {
    Oceniony,    // judged OK or NOK
    Pominiety,   // 0..0,02 with skipping on: recorded as skipped
    Przeliczony, // Enter in a computed box: nothing read, formulas recalculated
    Odrzucony    // nothing recorded; Powod and Tekst say why
};

enum class TPowodOdrzucenia {
    Brak,
    BrakProjektu,  // no project open
    TrybEdycji,    // the project is being edited
    BrakPola,      // no measured box is the current one
    PoleWyliczane, // the dimension is computed from a formula
    NieLiczba,     // the text is no number
    BrakWymiaru,   // nothing to judge against (the project file away, never read)
    BrakDanychCzesci, // the project requires order, operator … not yet set (a part's first reading)
    PrzyrzadNiewazny  // the gauge is past its date or withdrawn, and such readings are refused
};

// What one reading did.
struct TWynikOdczytu {
    TSkutekOdczytu Skutek = TSkutekOdczytu::Odrzucony;
    TPowodOdrzucenia Powod = TPowodOdrzucenia::Brak;
    // Refused: the reason as the operator reads it (for the caliper: after
    // "… nie został przyjęty – "; the status line's text when nothing can be
    // judged); empty where the window tells it its own way.
    QString Tekst;
    int Nr = 0;
    QColor Kolor; // of the reading's box, judged or skipped
    // A verdict of this reading or of a computed dimension that followed.
    bool BylOK = false, BylNOK = false;
    TPolaWzorow Pola; // what the computed boxes show now
    bool Kompletny = false;
    TWynikZapisuPomiaru Zapis = zpNic; // the part's file, when complete
    TOcenaPrzyrzadu Przyrzad; // the gauge the reading was (or would have been) taken with
};

class TSesjaPomiaru : public QObject {
    Q_OBJECT
public:
    explicit TSesjaPomiaru(TDokument &d) : FD(d) {}

    // The reading `wartosc` (as typed or sent) of dimension Nr (0 = no box
    // is the current one). Keys reach only a shown box of the open project;
    // readings from elsewhere are refused without a project, while editing,
    // without a current box and for a computed dimension. The gauge is the
    // port's (for a port's reading) or the dimension's; one whose
    // calibration does not hold marks the row, or refuses the reading when
    // the settings or the project say so (OdrzucajNiewazne). A complete part
    // is stored (messages through `dialogi`, the save's status to
    // `pokazStatus`) after Oceniony has been told.
    TWynikOdczytu Przyjmij(int Nr, const QString &wartosc, TZrodloOdczytu zrodlo, IDialogi &dialogi,
                           const TPokazStatusu &pokazStatus = {});
    // Every computed dimension recalculated (after a reset or an edit).
    TPolaWzorow Przelicz();
    // A new part: no values, no result rows, no result file yet.
    void NowaCzesc();
    // Dimension Nr became the current one: its gauge's state (the port's
    // when a port is set) is told before the reading; a reading of this
    // part already marked for its gauge stays told instead.
    void PokazPrzyrzadPola(int Nr);

    TDokument &Dokument() const { return FD; }

signals:
    // Judged and recalculated, before a complete part is stored: what the
    // window shows goes up before any message of the save.
    void Oceniony(const TWynikOdczytu &wynik);
    // The part's file was written (created or rewritten): its path.
    void CzescZapisana(const QString &plik);
    // A new part has begun (what was said of the last one no longer holds).
    void NowaCzescZaczeta();

private:
    TDokument &FD;
};

// The session of the one shared part, Dokument().
TSesjaPomiaru &SesjaPomiaru();

// The text a measurement box holding `tekst` (all of it selected, as when
// the focus arrives) holds after the characters of `wartosc` were typed
// into it one by one through the box's key filter (ZnakPolaPomiaru).
QString TekstPolaPoWpisaniu(const QString &tekst, const QString &wartosc);
