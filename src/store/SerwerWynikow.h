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

#include <memory>

class QSqlError;
class QSqlQuery;

struct TUstawieniaSerwera {
    QString Host; // empty: no server
    int Port = 5432;
    QString Baza;
    QString Uzytkownik;
    QString Ssl = QStringLiteral("prefer"); // "disable", "prefer" or "require"
    QString Stanowisko;
    bool Jest() const { return !Host.trimmed().isEmpty(); }
};

inline const QStringList TRYBY_SSL = {QStringLiteral("disable"), QStringLiteral("prefer"),
                                      QStringLiteral("require")};
constexpr int PORT_BAZY_DOMYSLNY = 5432;
// The schema this program creates; an older one is brought up to it.
constexpr int WERSJA_SCHEMATU = 2;

// From the program's settings (MERVO.cfg).
TUstawieniaSerwera UstawieniaSerweraZKonfiguracji();

// One open connection on the thread that made it; closed and removed with it.
class TPolaczenieSerwera
{
public:
    // Connects (a few seconds at most) and, once per connection, brings the
    // schema up to date.
    explicit TPolaczenieSerwera(const TUstawieniaSerwera &U, bool Schemat = true);
    ~TPolaczenieSerwera();
    TPolaczenieSerwera(const TPolaczenieSerwera &) = delete;
    TPolaczenieSerwera &operator=(const TPolaczenieSerwera &) = delete;

    bool Otwarte() const { return FOtwarte; }
    // Polish, for the user; empty while all is well.
    QString Blad() const { return FBlad; }
    // The server answered at all (false: unreachable, refused, timed out).
    bool Osiagalny() const { return FOsiagalny; }
    QString Nazwa() const { return FNazwa; }

    // Creates or upgrades the schema; safe when several stations do it at once.
    bool Schemat();
    // Stores one result of `Stanowisko` (its file name is the key): a new
    // row or, for a file sent before, its row updated and its dimensions
    // replaced, in one transaction. The server's id of the row goes to `Id`.
    bool Wyslij(const QString &Stanowisko, const TWynikCzesci &W, const QString &IdLokalny,
                QString *Id = nullptr);
    // The connection still works (a cheap query).
    bool Zyje();

private:
    bool Niepowodzenie(const QSqlError &E);

    QString FNazwa, FBlad;
    bool FOtwarte = false, FOsiagalny = false, FSchemat = false;
    std::unique_ptr<QSqlQuery> FWstaw, FUsun, FWymiary;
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
