#pragma once
// The project file: an INI document bound to one path, changed in memory
// and written back whole (crash-safely, with retries) by Zapisz.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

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

    bool FZmieniony = false;

    // A section or key name as the indexes hold it: the name itself (shared,
    // not copied), compared and hashed without regard to letter case.
    struct TNazwa {
        QString Tekst;
        friend bool operator==(const TNazwa &a, const TNazwa &b)
        {
            return a.Tekst.compare(b.Tekst, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const TNazwa &n, size_t seed) noexcept;
    };

private:
    struct TLinia {
        bool Wpis = false; // key=value; otherwise a comment or other line kept as is
        QString Klucz, Wartosc;
        QString Surowa;      // the whole line, for lines that are not entries
        QString Przedrostek; // zero-width no-break spaces the line began with
    };
    // Names are looked up through indexes (name -> position of its first
    // occurrence), so a large file reads and writes in linear time.
    struct TSekcja {
        QString Nazwa;
        QString Przedrostek;
        QList<TLinia> Linie;
        QHash<TNazwa, int> Indeks;
        void Indeksuj();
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
    void Wczytaj(const QByteArray &dane);
    void IndeksujSekcje();
    int IndeksSekcji(const QString &sekcja) const;
    const TLinia *Wpis(const QString &sekcja, const QString &klucz) const;

    QString FPlik;
    QString FNieczytelny; // error text when the file exists but could not be read
    bool FBom = false;
    QStringList FWstep; // lines before the first section
    QList<TSekcja> FSekcje;
    QHash<TNazwa, int> FIndeksSekcji;
    QList<TZmiana> FZmiany;   // since the last read or save
    QByteArray FOdciskDysku;  // of the file as last read or written
};

// Number readers of the project file: both "." and "," are accepted.
double CzytajFloat(const TPlikIni &ini, const QString &sekcja, const QString &klucz, double domyslna);

// Dimension N exists when it has "X", or an "L" that reads as a non-zero integer.
bool WymiarIstnieje(const TPlikIni &ini, int nr);
// Dimension N is computed: "OBLICZANY" = 1, or (without it) a non-blank "CALC".
bool JestObliczany(const TPlikIni &ini, int nr);
