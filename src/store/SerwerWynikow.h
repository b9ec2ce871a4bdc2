#pragma once
// The central results server (PostgreSQL): connection, schema, sending one
// result and reading a part's results of every station. No window here;
// every function may run on any thread (each call makes its own connection
// unless given one). The password is never handled here: libpq reads it
// from the password file (~/.pgpass, PGPASSFILE) or PGPASSWORD.
#include "archive/WynikiCzesci.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

struct TUstawieniaSerwera {
    QString Host; // empty: no server
    int Port = 5432;
    QString Baza;
    QString Uzytkownik;
    QString Ssl = QStringLiteral("prefer"); // one of TRYBY_SSL
    QString CertyfikatCA;                   // the server's root certificate (PEM); empty: libpq's default
    QString Stanowisko;
    bool Jest() const { return !Host.trimmed().isEmpty(); }
};

// With TLS on the password goes only by SCRAM bound to the channel, so a
// server that is not the one it claims to be never learns it; "disable"
// (and "prefer" with a server without TLS) may send it in the clear.
inline const QStringList TRYBY_SSL = {QStringLiteral("disable"), QStringLiteral("prefer"),
                                      QStringLiteral("require"), QStringLiteral("verify-ca"),
                                      QStringLiteral("verify-full")};
constexpr int PORT_BAZY_DOMYSLNY = 5432;
// The schema this program creates; an older one is brought up to it.
constexpr int WERSJA_SCHEMATU = 3;

// From the program's settings (MERVO.cfg).
TUstawieniaSerwera UstawieniaSerweraZKonfiguracji();

// One open connection on the thread that made it; closed and removed with it.
class TPolaczenieSerwera
{
public:
    // Connects (a few seconds at most) and, once per connection, brings the
    // schema up to date.
    // `LimitZapytaniaMs`: the server gives up a statement after that long
    // (a locked table); 0: no limit.
    explicit TPolaczenieSerwera(const TUstawieniaSerwera &U, bool Schemat = true, int LimitZapytaniaMs = 0);
    ~TPolaczenieSerwera();
    TPolaczenieSerwera(const TPolaczenieSerwera &) = delete;
    TPolaczenieSerwera &operator=(const TPolaczenieSerwera &) = delete;

    bool Otwarte() const { return FOtwarte; }
    // Polish, for the user; empty while all is well.
    QString Blad() const { return FBlad; }
    // The server answered at all (false: unreachable, refused, timed out).
    bool Osiagalny() const { return FOsiagalny; }
    QString Nazwa() const { return FNazwa; }

    // Creates or upgrades the schema when it is not current (a schema
    // already current needs no right to create); safe when several
    // stations do it at once.
    bool Schemat();
    // The last failure was the server refusing that one result (a
    // constraint, a trigger, a row's permission), not a lost connection or
    // the server's state: the next result may well go through.
    bool Odrzucony() const { return FOdrzucony; }
    // The server's reason for it, short.
    QString Powod() const { return FPowod; }
    // The version of the schema found on the server (0 before Schemat()).
    int WersjaSchematu() const { return FWersja; }
    // Cancels the statement running on this connection; callable from any
    // thread, also after the connection is gone. Blocks while it reaches
    // the server: call it off the thread that must not wait.
    std::function<void()> Przerwanie() const;
    // Stores one result of `Stanowisko` (its file name is the key): a new
    // row or, for a file sent before, its row updated and its dimensions
    // replaced, in one transaction. The server's id of the row goes to `Id`.
    bool Wyslij(const QString &Stanowisko, const TWynikCzesci &W, const QString &IdLokalny,
                QString *Id = nullptr);
    // The part `Stara` of `Stanowisko` is now `Nowa`: its rows follow.
    bool ZmienDetal(const QString &Stanowisko, const QString &Stara, const QString &Nowa);
    // The connection still works (a cheap query).
    bool Zyje();

private:
    bool Niepowodzenie(const QSqlError &E);

    bool Polacz(const TUstawieniaSerwera &U, const QString &Ssl, int LimitZapytaniaMs);

    QString FNazwa, FBlad, FPowod, FBladSerwera;
    bool FOtwarte = false, FOsiagalny = false, FSchemat = false, FOdrzucony = false;
    int FWersja = 0;
    std::shared_ptr<void> FPrzerwanie;
    std::unique_ptr<QSqlQuery> FWstaw, FNadmiar, FUsun, FWymiary;
};

// A part's results of every station, oldest first; period and "NOK only"
// are applied by the server. Without `ZWymiarami` only the headers.
bool WczytajZSerwera(const TUstawieniaSerwera &U, const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami,
                     TWynikiCzesci &Wynik, QString &Blad);
// One result of a part (the station's file of that name) with its
// dimensions.
bool WczytajWynikZSerwera(const TUstawieniaSerwera &U, const QString &Detal, const QString &Stanowisko,
                          const QString &Plik, TWynikCzesci &Wynik, QString &Blad);
// Tries the settings: the answer for the settings window, in Polish.
QString SprawdzPolaczenie(const TUstawieniaSerwera &U);
// A libpq / server message as a short Polish text (never with the password).
QString BladSerweraPoPolsku(const QString &Tekst);
// The server was not reached at all (as opposed to refusing us).
bool SerwerNieosiagalny(const QString &Tekst);
// A failed statement's SQLSTATE (empty: no answer) says the connection or
// the server's state is at fault (lost connection, resources, shutdown,
// cancelled, a deadlock, a lock, the tables themselves missing or closed
// to this user): trying later may succeed for every result alike.
bool BladPrzejsciowy(const QString &Kod, const QString &Tekst);
