#pragma once
// The project file: an INI document bound to one path, changed in memory
// and written back whole (crash-safely, with retries) by Zapisz.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

inline const QString ROZSZ_PROJEKTU = QStringLiteral(".mervo");
inline const QString ROZSZ_PROJEKTU_STARE = QStringLiteral(".ini");

// The ten per-dimension keys, in this order; copying and shifting of
// dimensions works over exactly these.
extern const QStringList KLUCZE_WYMIARU;

// A failure whose message is the final Polish text for the user.
class EBladMervo : public std::runtime_error {
public:
    explicit EBladMervo(const QString &komunikat)
        : std::runtime_error(komunikat.toStdString()), Komunikat(komunikat) {}
    QString Komunikat;
};

// Raised by Zapisz after the last failed attempt.
class EBladZapisu : public EBladMervo {
public:
    using EBladMervo::EBladMervo;
};

class TPlikIni {
public:
    // Reads the file if it exists; a missing or unreadable file is empty.
    explicit TPlikIni(const QString &plik);
    // The document as if the file held `tresc` (tests and fuzzing).
    TPlikIni(const QString &plik, const QByteArray &tresc);
    // Of `tresc` when given (a copy held in memory), else of the file.
    TPlikIni(const QString &plik, const QByteArray *tresc);
    // Unsaved changes get one more silent write attempt.
    ~TPlikIni();
    TPlikIni(const TPlikIni &) = delete;
    TPlikIni &operator=(const TPlikIni &) = delete;

    const QString &NazwaPliku() const { return FPlik; }

    QString CzytajTekst(const QString &sekcja, const QString &klucz, const QString &domyslny = QString()) const;
    int CzytajCalkowita(const QString &sekcja, const QString &klucz, int domyslna) const;
    bool CzytajLogiczna(const QString &sekcja, const QString &klucz, bool domyslna) const;
    double CzytajLiczbe(const QString &sekcja, const QString &klucz, double domyslna) const;

    void PiszTekst(const QString &sekcja, const QString &klucz, const QString &wartosc);
    void PiszCalkowita(const QString &sekcja, const QString &klucz, int wartosc);
    void PiszLogiczna(const QString &sekcja, const QString &klucz, bool wartosc);

    bool KluczIstnieje(const QString &sekcja, const QString &klucz) const;
    bool SekcjaIstnieje(const QString &sekcja) const;
    void UsunKlucz(const QString &sekcja, const QString &klucz);
    void UsunSekcje(const QString &sekcja);
    // Erases every section of that name (a damaged file may repeat one), in
    // one pass.
    void UsunKazdaSekcje(const QString &sekcja);
    QStringList Klucze(const QString &sekcja) const;
    QStringList Sekcje() const;

    // Writes the document when changed: LICZBA_PROB attempts ODSTEP_PROB
    // apart, then EBladZapisu with the user's message. The document stays
    // in memory on failure.
    void Zapisz();
    // The whole document as it is written (UTF-8, CR LF).
    QByteArray Tekst() const;

    // This document's changes since it was read or saved, as bytes that
    // PonowZmiany replays (edits waiting for their file are kept so).
    QByteArray ZmianyDoPonowienia() const;
    // Replays such changes over this document; false when the bytes are none.
    bool PonowZmiany(const QByteArray &zmiany);

    bool FZmieniony = false;
    // Whether the destructor makes its silent attempt (a copy whose changes
    // were handed on makes none).
    bool FOstatniaProba = true;

    // Another number after every change of the content, never the same for
    // two documents: what was read from one holds while its stamp does.
    quint64 Stempel() const { return FStempel; }

private:
    static quint64 NowyStempel();
    quint64 FStempel = NowyStempel();

    // A piece of text: in the text read from the file (Od >= 0) or in the
    // pool of text written since (at -Od - 1). Pieces instead of strings:
    // a file of a million sections must not cost a million allocations.
    struct TKawalek {
        qsizetype Od = 0;
        qint32 Dl = 0;
        qint32 Dodatek = 0; // names: the U+FEFFs before them; lines: their kind
    };
    enum TRodzaj : qint32 { rlSurowa = 0, rlWpis = 1, rlUsunieta = 2 };
    struct TLinia {
        TKawalek Klucz;   // entries only; Dodatek = U+FEFFs the line began with
        TKawalek Tresc;   // the value, or the whole line kept as it was; Dodatek = TRodzaj
    };
    // Open addressing over positions: -1 free, -2 freed. Only sections with
    // many keys (and the section list) get one; a few keys are scanned.
    struct TSlot {
        qint32 Poz = -1;
        quint32 Skrot = 0; // high half of the name's hash
    };
    struct TTablica {
        std::vector<TSlot> Sloty;
        qsizetype Zajete = 0;
    };
    // Lines added after reading, and the key index of a large section.
    struct TDodatki {
        std::vector<TLinia> Linie;
        TTablica Indeks;
    };
    // Lines read from the file are FLinie[Od, Do); later ones follow in
    // Dodatki. Erased lines and sections stay as tombstones until the
    // document is gone, so that nothing shifts.
    struct TSekcja {
        TKawalek Nazwa;
        qsizetype Od = 0, Do = 0;
        std::unique_ptr<TDodatki> Dodatki;
        bool Usunieta = false;
        bool Powtorzona = false; // a later section has the same name
    };

    // One change this document made, replayed over what another station
    // wrote to the file since it was read.
    struct TZmiana {
        enum TRodzaj { zmPisz, zmUsunKlucz, zmUsunSekcje, zmUsunKazdaSekcje } Rodzaj;
        QString Sekcja, Klucz, Wartosc;
    };
    void Zastosuj(const TZmiana &z);
    // One save attempt: under the file's lock, the changes go over the
    // file as it is on disk now.
    bool ZapiszScalajac(QString *blad);
    void Wczytaj(QByteArray dane);
    QStringView Widok(const TKawalek &k) const;
    TKawalek Dopisz(QStringView tekst);
    qsizetype LiczbaLinii(const TSekcja &s) const;
    TLinia &Linia(TSekcja &s, qsizetype poz);
    const TLinia &Linia(const TSekcja &s, qsizetype poz) const;
    qsizetype IndeksSekcji(QStringView sekcja) const;
    qsizetype PozycjaKlucza(const TSekcja &s, QStringView klucz) const;
    void IndeksujSekcje();
    void IndeksujKlucze(TSekcja &s);
    void DodajDoIndeksuKluczy(TSekcja &s, qsizetype poz);
    qsizetype DodajSekcje(const TKawalek &nazwa);
    void UsunZIndeksuSekcji(qsizetype s);
    const TLinia *Wpis(const QString &sekcja, const QString &klucz) const;

    QString FPlik;
    QString FNieczytelny; // error text when the file exists but could not be read
    bool FBom = false;
    QString FTekst; // the file's text, as read
    QString FPula;  // text written since
    std::vector<TKawalek> FWstep; // lines before the first section
    std::vector<TLinia> FLinie;
    std::vector<TSekcja> FSekcje;
    TTablica FIndeksSekcji; // first live section of each name
    QList<TZmiana> FZmiany;   // since the last read or save
    QByteArray FOdciskDysku;  // of the file as last read or written
};

// Number readers of the project file: both "." and "," are accepted.
double CzytajFloat(const TPlikIni &ini, const QString &sekcja, const QString &klucz, double domyslna);

// Dimension N exists when it has "X", or an "L" that reads as a non-zero integer.
bool WymiarIstnieje(const TPlikIni &ini, int nr);
// Dimension N is computed: "OBLICZANY" = 1, or (without it) a non-blank "CALC".
bool JestObliczany(const TPlikIni &ini, int nr);
