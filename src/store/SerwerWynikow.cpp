#include "store/SerwerWynikow.h"

#include "measuring/Tolerancja.h"
#include "project/Liczebniki.h"
#include "settings/Konfiguracja.h"
#include "store/Libpq.h"

#include <QAtomicInteger>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {
// Any constant: every station takes the same lock while it builds the schema.
constexpr qint64 BLOKADA_SCHEMATU = 0x4D4552564F5343LL;

// Reading a row per dimension through the driver costs far more than the
// server's work, so a result's dimensions are also kept packed in one text
// with the result ("wiersze"): fields split by the unit separator,
// dimensions by the record separator. Texts sent are cleaned of control
// characters, so neither occurs inside a field.
const QChar SEP_POLA(0x1F);    // fields of a dimension
const QChar SEP_WYMIARU(0x1E); // dimensions of a result

QString Czysty(const QString &S)
{
    QString t = S;
    for (QChar &c : t)
        if (c.unicode() < 0x20 && c.unicode() != 0x09)
            c = QLatin1Char(' ');
    return t;
}

QVariant Tekst(const QString &S)
{
    return QVariant(Czysty(S));
}

// The wall-clock time of the file, as the files keep it (no zone).
QVariant Czas(const QDateTime &C)
{
    if (!C.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(C.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

// Array literals for unnest(): numbers as round-trip text, NULL for none.
QString Liczba(double V, const QString &Brak = QStringLiteral("NULL"))
{
    if (!std::isfinite(V))
        return Brak;
    // The shortest text that reads back as the same number.
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, V);
    return QString::fromLatin1(b, r.ptr - b);
}

QString TablicaLiczb(const QStringList &L)
{
    return QLatin1Char('{') + L.join(QLatin1Char(',')) + QLatin1Char('}');
}

// `PustyNull`: an empty text is stored as NULL (nothing named).
QString TablicaTekstow(const QStringList &L, bool PustyNull = false)
{
    QStringList t;
    t.reserve(L.size());
    for (QString s : L) {
        s = Czysty(s);
        if (PustyNull && s.trimmed().isEmpty()) {
            t.append(QStringLiteral("NULL"));
            continue;
        }
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        t.append(QLatin1Char('"') + s + QLatin1Char('"'));
    }
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString NowaNazwaPolaczenia()
{
    static QAtomicInteger<quint64> licznik;
    return QStringLiteral("mervo-serwer-%1-%2")
        .arg(quintptr(QThread::currentThreadId()))
        .arg(licznik.fetchAndAddRelaxed(1));
}

bool Zawiera(const QString &T, const char *S)
{
    return T.contains(QLatin1String(S), Qt::CaseInsensitive);
}

// The quoted name after `Po` in a message: role "x" does not exist -> x.
QString Nazwa(const QString &T, const QString &Po)
{
    const QRegularExpression re(Po + QStringLiteral(" \"([^\"]*)\""));
    const auto m = re.match(T);
    return m.hasMatch() ? m.captured(1) : QString();
}

PGconn *Uchwyt(const QString &Nazwa);
} // namespace

TUstawieniaSerwera UstawieniaSerweraZKonfiguracji()
{
    TUstawieniaSerwera u;
    u.Host = SerwerBazy.trimmed();
    u.Port = PortBazy;
    u.Baza = NazwaBazy;
    u.Uzytkownik = UzytkownikBazy;
    u.Ssl = SslBazy;
    u.CertyfikatCA = CertyfikatBazy;
    u.Stanowisko = Stanowisko.trimmed().isEmpty() ? StanowiskoDomyslne() : Stanowisko.trimmed();
    return u;
}

bool SerwerNieosiagalny(const QString &T)
{
    for (const char *s : {"could not connect", "connection refused", "timeout expired", "timed out",
                          "could not translate host name", "network is unreachable", "no route to host",
                          "server closed the connection", "the database system is starting up",
                          "the database system is shutting down", "the database system is in recovery",
                          "terminating connection", "no connection to the server",
                          "could not send data", "could not receive data", "connection reset",
                          "broken pipe", "server conn crashed", "Name or service not known"})
        if (Zawiera(T, s))
            return true;
    return false;
}

bool BladPrzejsciowy(const QString &Kod, const QString &T)
{
    if (Kod.size() != 5)
        return true;
    // Connection, resources, operator (shutdown, cancel, timeout), system,
    // transaction rollback (deadlock, serialization), object in use or
    // locked, a transaction already failed, internal, configuration.
    for (const char *klasa : {"08", "53", "57", "58", "40", "55", "25", "XX", "F0", "HV"})
        if (Kod.startsWith(QLatin1String(klasa)))
            return true;
    // The tables gone or closed to this user: every result alike.
    if (Kod == QLatin1String("42P01") || Kod == QLatin1String("42703") || Kod == QLatin1String("42883")
        || Kod == QLatin1String("3F000") || Kod == QLatin1String("3D000") || Kod == QLatin1String("28000")
        || Kod == QLatin1String("28P01"))
        return true;
    if (Kod == QLatin1String("42501") && Zawiera(T, "permission denied for"))
        return true;
    return false;
}

QString BladSerweraPoPolsku(const QString &T)
{
    if (Zawiera(T, "password authentication failed") || Zawiera(T, "authentication failed"))
        return QStringLiteral("serwer: błędne hasło lub użytkownik „%1”").arg(Nazwa(T, QStringLiteral("user")));
    if (Zawiera(T, "no password supplied") || Zawiera(T, "password is required"))
        return QStringLiteral("serwer: brak hasła – zapisz je w pliku haseł PostgreSQL (.pgpass)");
    if (Zawiera(T, "does not exist") && Zawiera(T, "database"))
        return QStringLiteral("serwer: nie ma bazy „%1”").arg(Nazwa(T, QStringLiteral("database")));
    if (Zawiera(T, "does not exist") && Zawiera(T, "role"))
        return QStringLiteral("serwer: nie ma użytkownika „%1”").arg(Nazwa(T, QStringLiteral("role")));
    if (Zawiera(T, "does not support SSL"))
        return QStringLiteral("serwer: serwer nie obsługuje SSL, a połączenie go wymaga");
    if (Zawiera(T, "pg_hba.conf") && (Zawiera(T, "no encryption") || Zawiera(T, "SSL off")))
        return QStringLiteral("serwer: wymagane połączenie SSL");
    if (Zawiera(T, "pg_hba.conf"))
        return QStringLiteral("serwer: brak dostępu dla tego stanowiska (pg_hba.conf)");
    if (Zawiera(T, "channel binding"))
        return QStringLiteral("serwer: serwer nie potwierdził tożsamości (wymagane SCRAM z powiązaniem kanału TLS) "
                              "– hasło nie zostało wysłane");
    if (Zawiera(T, "root certificate file"))
        return QStringLiteral("serwer: brak pliku certyfikatu głównego serwera – wskaż go w ustawieniach");
    if (Zawiera(T, "does not match host name"))
        return QStringLiteral("serwer: certyfikat serwera wystawiono dla innej nazwy komputera");
    if (Zawiera(T, "certificate verify failed"))
        return QStringLiteral("serwer: certyfikat serwera nie jest potwierdzony certyfikatem głównym");
    if (Zawiera(T, "certificate") || Zawiera(T, "SSL error") || Zawiera(T, "SSL SYSCALL"))
        return QStringLiteral("serwer: błąd połączenia SSL");
    if (Zawiera(T, "permission denied"))
        return QStringLiteral("serwer: brak uprawnień do tabel wyników");
    if (Zawiera(T, "too many connections") || Zawiera(T, "remaining connection slots"))
        return QStringLiteral("serwer: zbyt wiele połączeń");
    if (Zawiera(T, "could not translate host name") || Zawiera(T, "Name or service not known"))
        return QStringLiteral("serwer: nieznana nazwa komputera serwera");
    if (Zawiera(T, "timeout expired") || Zawiera(T, "timed out"))
        return QStringLiteral("serwer: brak odpowiedzi (przekroczony czas)");
    if (SerwerNieosiagalny(T))
        return QStringLiteral("serwer niedostępny");
    if (Zawiera(T, "Driver not loaded"))
        return QStringLiteral("serwer: brak sterownika PostgreSQL (pakiet libqt6sql6-psql)");
    QString t = T.trimmed();
    t = t.left(t.indexOf(QLatin1Char('\n')) < 0 ? t.size() : t.indexOf(QLatin1Char('\n')));
    return QStringLiteral("serwer: błąd – ") + t.left(200);
}

TPolaczenieSerwera::TPolaczenieSerwera(const TUstawieniaSerwera &U, bool Schemat, int LimitZapytaniaMs)
    : FNazwa(NowaNazwaPolaczenia())
{
    if (!U.Jest()) {
        FBlad = QStringLiteral("serwer: nie podano adresu serwera");
        return;
    }
    const QString ssl = TRYBY_SSL.contains(U.Ssl) ? U.Ssl : QStringLiteral("prefer");
    // "prefer" with TLS is "require" (the password bound to the channel);
    // only a server without TLS at all is reached without it.
    if (ssl == QLatin1String("prefer")) {
        if (!Polacz(U, QStringLiteral("require"), LimitZapytaniaMs) && FOsiagalny
            && Zawiera(FBladSerwera, "does not support SSL"))
            Polacz(U, QStringLiteral("disable"), LimitZapytaniaMs);
    } else {
        Polacz(U, ssl, LimitZapytaniaMs);
    }
    if (FOtwarte && Schemat)
        this->Schemat();
}

bool TPolaczenieSerwera::Polacz(const TUstawieniaSerwera &U, const QString &Ssl, int LimitZapytaniaMs)
{
    if (QSqlDatabase::contains(FNazwa))
        QSqlDatabase::removeDatabase(FNazwa);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FNazwa);
    if (!db.isValid()) {
        FBlad = QStringLiteral("serwer: brak sterownika PostgreSQL (pakiet libqt6sql6-psql)");
        return false;
    }
    db.setHostName(U.Host.trimmed());
    db.setPort(U.Port);
    db.setDatabaseName(U.Baza.trimmed());
    db.setUserName(U.Uzytkownik.trimmed());
    // A dead network must not hold the sender (nor the program's exit) for
    // long: a short connect timeout, and keep-alives and a send timeout for
    // a connection whose other end vanished.
    QString opcje = QStringLiteral("connect_timeout=4;sslmode=%1;keepalives=1;keepalives_idle=5;"
                                   "keepalives_interval=2;keepalives_count=2;tcp_user_timeout=5000;"
                                   "application_name=MERVO;options='-c client_min_messages=warning -c jit=off%2'")
                        .arg(Ssl, LimitZapytaniaMs > 0
                                      ? QStringLiteral(" -c statement_timeout=%1").arg(LimitZapytaniaMs)
                                      : QString());
    if (Ssl != QLatin1String("disable")) {
        // libpq 15 answers a request for a cleartext or MD5 password even
        // inside TLS with an unchecked certificate; bound to the channel it
        // answers SCRAM only, which proves the password without giving it.
        opcje += QStringLiteral(";channel_binding=require");
        const QString ca = U.CertyfikatCA.trimmed();
        if (!ca.isEmpty()) {
            QString c = ca;
            c.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
            opcje += QStringLiteral(";sslrootcert='%1'").arg(c);
        }
    }
    db.setConnectOptions(opcje);
    if (!db.open()) {
        FBladSerwera = db.lastError().text();
        FOsiagalny = !SerwerNieosiagalny(FBladSerwera);
        FBlad = BladSerweraPoPolsku(FBladSerwera);
        return false;
    }
    FBladSerwera.clear();
    FBlad.clear();
    FOtwarte = FOsiagalny = true;
    if (const TLibpq *pq = Libpq())
        if (PGconn *c = Uchwyt(FNazwa))
            FPrzerwanie = std::shared_ptr<void>(pq->GetCancel(c), [pq](void *P) {
                if (P)
                    pq->FreeCancel(static_cast<PGcancel *>(P));
            });
    return true;
}

std::function<void()> TPolaczenieSerwera::Przerwanie() const
{
    std::shared_ptr<void> p = FPrzerwanie;
    return [p] {
        const TLibpq *pq = Libpq();
        if (p && pq) {
            char blad[256];
            pq->Cancel(static_cast<PGcancel *>(p.get()), blad, int(sizeof blad));
        }
    };
}

TPolaczenieSerwera::~TPolaczenieSerwera()
{
    FWstaw.reset();
    FNadmiar.reset();
    FUsun.reset();
    FWymiary.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(FNazwa, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(FNazwa))
        QSqlDatabase::removeDatabase(FNazwa);
}

bool TPolaczenieSerwera::Niepowodzenie(const QSqlError &E)
{
    const QString t = E.text();
    FBlad = BladSerweraPoPolsku(t);
    FBladSerwera = t;
    const bool przejsciowy = BladPrzejsciowy(E.nativeErrorCode(), t);
    FOdrzucony = false;
    if (SerwerNieosiagalny(t) || !QSqlDatabase::database(FNazwa, false).isOpen()) {
        FOsiagalny = false;
        FOtwarte = false;
    } else if (!przejsciowy) {
        FOdrzucony = true;
        // The server's own words, first line, without its "ERROR:".
        QString p = E.databaseText().trimmed();
        p = p.left(p.indexOf(QLatin1Char('\n')) < 0 ? p.size() : p.indexOf(QLatin1Char('\n'))).trimmed();
        static const QRegularExpression przedrostek(QStringLiteral("^(ERROR|BŁĄD|FATAL):\\s*"));
        p.remove(przedrostek);
        FPowod = Zawiera(t, "permission denied") ? QStringLiteral("brak uprawnień do tabel wyników")
                 : p.isEmpty()                   ? FBlad
                                                 : p.left(200);
    }
    // The schema may have been taken away under us: looked at again.
    if (E.nativeErrorCode() == QLatin1String("42P01") || E.nativeErrorCode() == QLatin1String("42703"))
        FSchemat = false;
    return false;
}

bool TPolaczenieSerwera::Schemat()
{
    if (!FOtwarte)
        return false;
    if (FSchemat)
        return true;
    QSqlDatabase db = QSqlDatabase::database(FNazwa, false);
    QSqlQuery q(db);
    auto wykonaj = [&](const QString &Sql) { return q.exec(Sql); };
    // A schema already current is only read: a station that may not create
    // tables still sends.
    if (wykonaj(QStringLiteral("SELECT coalesce(max(wersja), 0) FROM wersja_schematu")) && q.next()) {
        FWersja = q.value(0).toInt();
        if (FWersja >= WERSJA_SCHEMATU) {
            FSchemat = true;
            return true;
        }
    } else if (q.lastError().nativeErrorCode() != QLatin1String("42P01")) {
        return Niepowodzenie(q.lastError());
    }
    q.finish();
    if (!db.transaction())
        return Niepowodzenie(db.lastError());
    auto porazka = [&](const QSqlError &E) {
        const bool r = Niepowodzenie(E);
        db.rollback();
        return r;
    };
    // Stations that start together wait here for each other; the lock ends
    // with the transaction.
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    q.addBindValue(BLOKADA_SCHEMATU);
    if (!q.exec())
        return porazka(q.lastError());
    if (!wykonaj(QStringLiteral("CREATE TABLE IF NOT EXISTS wersja_schematu (wersja integer NOT NULL)")))
        return porazka(q.lastError());
    if (!wykonaj(QStringLiteral("SELECT coalesce(max(wersja), 0) FROM wersja_schematu")) || !q.next())
        return porazka(q.lastError());
    const int wersja = q.value(0).toInt();
    FWersja = std::max(wersja, WERSJA_SCHEMATU);
    if (wersja < 1) {
        const char *kroki[] = {
            "CREATE TABLE IF NOT EXISTS pomiary ("
            " id uuid PRIMARY KEY,"
            " stanowisko text NOT NULL,"
            " detal text NOT NULL DEFAULT '',"
            " nazwa text,"
            " rysunek text,"
            " czas timestamp,"
            " wynik text,"
            " plik text NOT NULL,"
            // The dimensions of the result packed for fast reading (the
            // program reads these, other programs the table "wymiary").
            " wiersze text,"
            " UNIQUE (stanowisko, plik))",
            "CREATE TABLE IF NOT EXISTS wymiary ("
            " pomiar_id uuid NOT NULL REFERENCES pomiary (id) ON DELETE CASCADE,"
            " nr integer NOT NULL,"
            " typ text,"
            " nominal double precision,"
            " tol_minus double precision,"
            " tol_plus double precision,"
            " wartosc double precision,"
            " odchylka double precision,"
            " poza double precision,"
            " ocena text,"
            " opis text,"
            " PRIMARY KEY (pomiar_id, nr))",
            // A part's results by time, of every station or of one.
            "CREATE INDEX IF NOT EXISTS pomiary_detal_czas ON pomiary (detal, czas)",
            "CREATE INDEX IF NOT EXISTS pomiary_stanowisko_detal_czas ON pomiary (stanowisko, detal, czas)",
        };
        for (const char *k : kroki)
            if (!wykonaj(QString::fromUtf8(k)))
                return porazka(q.lastError());
    }
    if (wersja < 2) {
        // The archive list of a part reads its headers from this index
        // alone, without the rows' packed dimensions.
        const char *kroki[] = {
            "DROP INDEX IF EXISTS pomiary_detal_czas",
            "CREATE INDEX pomiary_detal_czas ON pomiary (detal, czas) INCLUDE (plik, stanowisko, wynik, nazwa, rysunek)",
        };
        for (const char *k : kroki)
            if (!wykonaj(QString::fromUtf8(k)))
                return porazka(q.lastError());
    }
    if (wersja < 3) {
        // Who measured what: order, batch, serial, operator and machine of a
        // result, the gauge of each dimension (packed with the result too,
        // beside the dimensions, which older programs read as they were).
        // Older rows get them when their station sends them again.
        const char *kroki[] = {
            "ALTER TABLE pomiary ADD COLUMN IF NOT EXISTS zlecenie text, ADD COLUMN IF NOT EXISTS partia text,"
            " ADD COLUMN IF NOT EXISTS nr_detalu text, ADD COLUMN IF NOT EXISTS operator text,"
            " ADD COLUMN IF NOT EXISTS maszyna text, ADD COLUMN IF NOT EXISTS przyrzady text",
            "ALTER TABLE wymiary ADD COLUMN IF NOT EXISTS przyrzad text",
            // Every result of an order, a batch or one piece.
            "CREATE INDEX IF NOT EXISTS pomiary_detal_zlecenie ON pomiary (detal, lower(zlecenie))",
            "CREATE INDEX IF NOT EXISTS pomiary_detal_partia ON pomiary (detal, lower(partia))",
            "CREATE INDEX IF NOT EXISTS pomiary_detal_nr_detalu ON pomiary (detal, lower(nr_detalu))",
        };
        for (const char *k : kroki)
            if (!wykonaj(QString::fromUtf8(k)))
                return porazka(q.lastError());
    }
    if (wersja < WERSJA_SCHEMATU) {
        if (!wykonaj(QStringLiteral("DELETE FROM wersja_schematu")))
            return porazka(q.lastError());
        q.prepare(QStringLiteral("INSERT INTO wersja_schematu (wersja) VALUES (?)"));
        q.addBindValue(WERSJA_SCHEMATU);
        if (!q.exec())
            return porazka(q.lastError());
    }
    if (!db.commit())
        return porazka(db.lastError());
    FSchemat = true;
    return true;
}

bool TPolaczenieSerwera::ZmienDetal(const QString &Stanowisko, const QString &Stara, const QString &Nowa)
{
    if (!FOtwarte || !Schemat())
        return false;
    QSqlQuery q(QSqlDatabase::database(FNazwa, false));
    q.prepare(QStringLiteral("UPDATE pomiary SET detal = ? WHERE stanowisko = ? AND detal = ?"));
    q.addBindValue(Tekst(Nowa));
    q.addBindValue(Tekst(Stanowisko));
    q.addBindValue(Tekst(Stara));
    if (!q.exec())
        return Niepowodzenie(q.lastError());
    FBlad.clear();
    FOdrzucony = false;
    return true;
}

bool TPolaczenieSerwera::Zyje()
{
    if (!FOtwarte)
        return false;
    QSqlQuery q(QSqlDatabase::database(FNazwa, false));
    if (!q.exec(QStringLiteral("SELECT 1")))
        return Niepowodzenie(q.lastError());
    return true;
}

bool TPolaczenieSerwera::Wyslij(const QString &Stanowisko, const TWynikCzesci &W, const QString &IdLokalny,
                                QString *Id)
{
    if (!FOtwarte || !Schemat())
        return false;
    QSqlDatabase db = QSqlDatabase::database(FNazwa, false);
    if (!FWstaw) {
        FWstaw = std::make_unique<QSqlQuery>(db);
        FNadmiar = std::make_unique<QSqlQuery>(db);
        FUsun = std::make_unique<QSqlQuery>(db);
        FWymiary = std::make_unique<QSqlQuery>(db);
        // The row of a file sent before keeps its id: a result whose local
        // id changed (a rebuilt local database) still updates that row.
        // Nothing is deleted on the way (a station needs no right to): the
        // dimensions are updated in place, and only a rewritten result with
        // fewer dimensions than before removes the rest.
        const bool ok =
            FWstaw->prepare(QStringLiteral(
                "INSERT INTO pomiary (id, stanowisko, detal, nazwa, rysunek, czas, wynik, plik, wiersze, zlecenie, "
                "partia, nr_detalu, operator, maszyna, przyrzady) "
                "VALUES (CAST(? AS uuid), ?, ?, ?, ?, CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (stanowisko, plik) DO UPDATE SET detal = EXCLUDED.detal, nazwa = EXCLUDED.nazwa, "
                "rysunek = EXCLUDED.rysunek, czas = EXCLUDED.czas, wynik = EXCLUDED.wynik, "
                "wiersze = EXCLUDED.wiersze, zlecenie = EXCLUDED.zlecenie, partia = EXCLUDED.partia, "
                "nr_detalu = EXCLUDED.nr_detalu, operator = EXCLUDED.operator, maszyna = EXCLUDED.maszyna, "
                "przyrzady = EXCLUDED.przyrzady "
                "RETURNING id, xmax::text <> '0'"))
            && FNadmiar->prepare(QStringLiteral("SELECT count(*) FROM wymiary WHERE pomiar_id = CAST(? AS uuid) "
                                                "AND nr <> ALL (CAST(? AS integer[]))"))
            && FUsun->prepare(QStringLiteral("DELETE FROM wymiary WHERE pomiar_id = CAST(? AS uuid) "
                                             "AND nr <> ALL (CAST(? AS integer[]))"))
            && FWymiary->prepare(QStringLiteral(
                "INSERT INTO wymiary (pomiar_id, nr, typ, nominal, tol_minus, tol_plus, wartosc, odchylka, poza, "
                "ocena, opis, przyrzad) SELECT CAST(? AS uuid), * FROM unnest(CAST(? AS integer[]), CAST(? AS text[]), "
                "CAST(? AS float8[]), CAST(? AS float8[]), CAST(? AS float8[]), CAST(? AS float8[]), "
                "CAST(? AS float8[]), CAST(? AS float8[]), CAST(? AS text[]), CAST(? AS text[]), CAST(? AS text[])) "
                "ON CONFLICT (pomiar_id, nr) DO UPDATE SET typ = EXCLUDED.typ, nominal = EXCLUDED.nominal, "
                "tol_minus = EXCLUDED.tol_minus, tol_plus = EXCLUDED.tol_plus, wartosc = EXCLUDED.wartosc, "
                "odchylka = EXCLUDED.odchylka, poza = EXCLUDED.poza, ocena = EXCLUDED.ocena, opis = EXCLUDED.opis, "
                "przyrzad = EXCLUDED.przyrzad"));
        if (!ok) {
            QSqlError e = FWstaw->lastError().isValid()     ? FWstaw->lastError()
                          : FNadmiar->lastError().isValid() ? FNadmiar->lastError()
                          : FUsun->lastError().isValid()    ? FUsun->lastError()
                                                            : FWymiary->lastError();
            FWstaw.reset();
            return Niepowodzenie(e);
        }
    }
    QUuid uuid = QUuid::fromString(IdLokalny);
    if (uuid.isNull())
        uuid = QUuid::createUuid();

    QStringList nr, typ, nom, tm, tp, wart, odch, poza, ocena, opis, przyrzad, spakowane, przyrzady;
    for (const TWierszWyniku &w : W.Wiersze) {
        nr << QString::number(w.Nr);
        typ << (w.Obliczany ? QStringLiteral("wzór") : QStringLiteral("pomiar"));
        nom << Liczba(w.Nominal);
        tm << Liczba(w.TolMinus);
        tp << Liczba(w.TolPlus);
        const bool wartosc = !w.Pominiety && w.MaWartosc && std::isfinite(w.Wartosc);
        wart << (wartosc ? Liczba(w.Wartosc) : QStringLiteral("NULL"));
        odch << (wartosc ? Liczba(w.Wartosc - w.Nominal) : QStringLiteral("NULL"));
        poza << (wartosc ? Liczba(OdchylkaPozaTolerancja(w.Nominal, w.TolMinus, w.TolPlus, w.Wartosc))
                         : QStringLiteral("NULL"));
        ocena << (w.Pominiety ? QStringLiteral("POMINIĘTY") : w.OK ? QStringLiteral("OK") : QStringLiteral("NOK"));
        opis << w.Opis;
        przyrzad << w.Przyrzad;
        if (!Czysty(w.Przyrzad).trimmed().isEmpty())
            przyrzady << nr.last() + SEP_POLA + Czysty(w.Przyrzad);
        spakowane << QStringList{nr.last(), w.Obliczany ? QStringLiteral("w") : QStringLiteral("p"),
                                 Liczba(w.Nominal, QStringLiteral("0")), Liczba(w.TolMinus, QStringLiteral("0")),
                                 Liczba(w.TolPlus, QStringLiteral("0")),
                                 wartosc ? Liczba(w.Wartosc) : QString(),
                                 w.Pominiety ? QStringLiteral("P") : w.OK ? QStringLiteral("O") : QStringLiteral("N"),
                                 Czysty(w.Opis)}
                         .join(SEP_POLA);
    }

    if (!db.transaction())
        return Niepowodzenie(db.lastError());
    auto porazka = [&](const QSqlError &E) {
        Niepowodzenie(E);
        if (FOtwarte)
            db.rollback();
        return false;
    };
    FWstaw->addBindValue(uuid.toString(QUuid::WithoutBraces));
    FWstaw->addBindValue(Tekst(Stanowisko));
    FWstaw->addBindValue(Tekst(W.Detal));
    FWstaw->addBindValue(Tekst(W.Nazwa));
    FWstaw->addBindValue(Tekst(W.Rysunek));
    FWstaw->addBindValue(Czas(W.Czas));
    FWstaw->addBindValue(Tekst(W.Werdykt));
    FWstaw->addBindValue(Tekst(W.Plik));
    FWstaw->addBindValue(spakowane.join(SEP_WYMIARU));
    for (const QString &pole : W.Identyfikacja.Pola)
        FWstaw->addBindValue(pole.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : Tekst(pole));
    FWstaw->addBindValue(przyrzady.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                             : QVariant(przyrzady.join(SEP_WYMIARU)));
    if (!FWstaw->exec() || !FWstaw->next())
        return porazka(FWstaw->lastError());
    const QString id = FWstaw->value(0).toString();
    const bool bylWczesniej = FWstaw->value(1).toBool();
    FWstaw->finish();
    const QString numery = TablicaLiczb(nr);
    if (bylWczesniej) {
        FNadmiar->addBindValue(id);
        FNadmiar->addBindValue(numery);
        if (!FNadmiar->exec() || !FNadmiar->next())
            return porazka(FNadmiar->lastError());
        const bool nadmiar = FNadmiar->value(0).toLongLong() > 0;
        FNadmiar->finish();
        if (nadmiar) {
            FUsun->addBindValue(id);
            FUsun->addBindValue(numery);
            if (!FUsun->exec())
                return porazka(FUsun->lastError());
        }
    }
    if (!W.Wiersze.isEmpty()) {
        FWymiary->addBindValue(id);
        FWymiary->addBindValue(numery);
        FWymiary->addBindValue(TablicaTekstow(typ));
        for (const QStringList *l : {&nom, &tm, &tp, &wart, &odch, &poza})
            FWymiary->addBindValue(TablicaLiczb(*l));
        FWymiary->addBindValue(TablicaTekstow(ocena));
        FWymiary->addBindValue(TablicaTekstow(opis));
        FWymiary->addBindValue(TablicaTekstow(przyrzad, true));
        if (!FWymiary->exec())
            return porazka(FWymiary->lastError());
    }
    if (!db.commit())
        return porazka(db.lastError());
    if (Id)
        *Id = id;
    FBlad.clear();
    FOdrzucony = false;
    return true;
}

namespace {
// The packed texts as the server hands them (UTF-8): the separators are
// ASCII, so they split the bytes as they would the characters.
constexpr char BAJT_POLA = 0x1F;
constexpr char BAJT_WYMIARU = 0x1E;

// Hands each dimension of a packed text to `Fn` as its fields (at most 8
// kept, the count as found), in one pass over the bytes.
template <class F>
void Wymiary(std::string_view S, F &&Fn)
{
    std::string_view p[8];
    int n = 0;
    std::size_t od = 0;
    for (std::size_t i = 0; i <= S.size(); ++i) {
        const char c = i < S.size() ? S[i] : BAJT_WYMIARU;
        if (c != BAJT_POLA && c != BAJT_WYMIARU)
            continue;
        if (n < 8)
            p[n] = S.substr(od, i - od);
        ++n;
        od = i + 1;
        if (c == BAJT_WYMIARU) {
            Fn(p, n);
            n = 0;
        }
    }
}

bool Ascii(std::string_view S)
{
    for (const char c : S)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

// Numbers as the server and this program write them (ASCII), without the
// locale machinery. A text that is not wholly a number leaves `V` as it was.
bool LiczbaZ(std::string_view S, double &V)
{
    if (S.empty() || S.size() >= 64 || !Ascii(S))
        return false;
    double v = 0;
    const auto r = std::from_chars(S.data(), S.data() + S.size(), v);
    if (r.ec != std::errc() || r.ptr != S.data() + S.size())
        return false;
    V = v;
    return true;
}

bool CalkowitaZ(std::string_view S, qint64 &V)
{
    if (S.empty() || S.size() >= 32 || !Ascii(S))
        return false;
    const auto r = std::from_chars(S.data(), S.data() + S.size(), V);
    return r.ec == std::errc() && r.ptr == S.data() + S.size();
}

// The same text as the result before shares its memory: a part's
// descriptions, station and names repeat in every result. The bytes stay
// valid as long as the server's answer.
class TWspolny
{
public:
    const QString &operator()(std::string_view V)
    {
        if (V != FBajty) {
            FTekst = QString::fromUtf8(V.data(), qsizetype(V.size()));
            FBajty = V;
        }
        return FTekst;
    }

private:
    std::string_view FBajty;
    QString FTekst;
};

// One dimension from its fields: nr, type, nominal, tol-, tol+, value,
// verdict, description.
bool CzytajWymiar(const std::string_view *p, int n, TWierszWyniku &W, TWspolny &Opis)
{
    if (n != 8)
        return false;
    qint64 nr = 0;
    if (!CalkowitaZ(p[0], nr))
        return false;
    W.Nr = int(nr);
    W.Obliczany = p[1] == "w";
    LiczbaZ(p[2], W.Nominal);
    LiczbaZ(p[3], W.TolMinus);
    LiczbaZ(p[4], W.TolPlus);
    W.Pominiety = p[6] == "P";
    W.OK = p[6] == "O";
    W.MaWartosc = !W.Pominiety && LiczbaZ(p[5], W.Wartosc);
    if (!W.MaWartosc)
        W.Wartosc = 0;
    W.Opis = Opis(p[7]);
    return true;
}

// A timestamp in the binary form: microseconds since 2000-01-01 (seconds
// in a double on servers built with float times), as milliseconds since
// 1970 of the same wall-clock time. Infinite times have none.
bool CzasBinarny(std::string_view S, bool Calkowity, qint64 &Ms)
{
    constexpr qint64 OD_1970 = 946684800000LL;
    if (S.size() != 8)
        return false;
    const quint64 u = qFromBigEndian<quint64>(S.data());
    if (Calkowity) {
        const qint64 us = qint64(u);
        if (us == std::numeric_limits<qint64>::max() || us == std::numeric_limits<qint64>::min())
            return false;
        // Rounded to the nearest millisecond, as the files keep it.
        const qint64 m = us >= -500 ? (us + 500) / 1000 : -((-us + 499) / 1000);
        Ms = m + OD_1970;
        return true;
    }
    double s;
    std::memcpy(&s, &u, sizeof s);
    if (!std::isfinite(s) || std::fabs(s) > 1e13)
        return false;
    Ms = std::llround(s * 1000) + OD_1970;
    return true;
}

// The stored wall-clock time as this computer's local time. Working out
// the zone for every result is slow: its offset is kept per hour.
class TCzasLokalny
{
public:
    QDateTime operator()(qint64 Ms)
    {
        const qint64 godzina = Ms >= 0 ? Ms / 3600000 : (Ms - 3599999) / 3600000;
        auto it = FPrzesuniecia.find(godzina);
        if (it == FPrzesuniecia.end()) {
            const QDateTime utc = QDateTime::fromMSecsSinceEpoch(Ms, QTimeZone::utc());
            const QDateTime lok(utc.date(), utc.time());
            // A time that does not exist locally (the hour skipped in
            // spring) is not kept: its offset may differ within the hour.
            const int o = lok.isValid() ? lok.offsetFromUtc() : INT_MIN;
            it = FPrzesuniecia.emplace(godzina, o).first;
        }
        if (it->second == INT_MIN) {
            const QDateTime utc = QDateTime::fromMSecsSinceEpoch(Ms, QTimeZone::utc());
            return QDateTime(utc.date(), utc.time());
        }
        return QDateTime::fromMSecsSinceEpoch(Ms - qint64(it->second) * 1000, Qt::OffsetFromUTC, it->second);
    }

private:
    std::unordered_map<qint64, int> FPrzesuniecia;
};

// libpq's own connection under the driver: the driver's per-value work
// costs more than the server's whole answer.
PGconn *Uchwyt(const QString &Nazwa)
{
    const QSqlDatabase db = QSqlDatabase::database(Nazwa, false);
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // Qt names the type after the struct behind the typedef.
    if (v.isValid() && (qstrcmp(v.typeName(), "pg_conn*") == 0 || qstrcmp(v.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn *const *>(v.constData());
    return nullptr;
}

struct TZwolnijWynik {
    void operator()(PGresult *R) const { Libpq()->Clear(R); }
};
using TOdpowiedz = std::unique_ptr<PGresult, TZwolnijWynik>;

bool BrakTabeli(const TLibpq &Pq, const PGresult *R)
{
    const char *kod = Pq.ResultErrorField(R, PG_DIAG_SQLSTATE);
    return kod && qstrcmp(kod, "42P01") == 0;
}

bool BrakKolumny(const TLibpq &Pq, const PGresult *R)
{
    const char *kod = Pq.ResultErrorField(R, PG_DIAG_SQLSTATE);
    return kod && qstrcmp(kod, "42703") == 0;
}

// The gauges packed beside the dimensions ("nr<US>gauge", dimensions
// apart by <RS>) onto the rows read, by number.
void PrzyrzadyWymiarow(std::string_view S, QVector<TWierszWyniku> &Wiersze)
{
    if (S.empty() || Wiersze.isEmpty())
        return;
    Wymiary(S, [&](const std::string_view *p, int n) {
        qint64 nr = 0;
        if (n != 2 || !CalkowitaZ(p[0], nr))
            return;
        const auto it = std::lower_bound(Wiersze.begin(), Wiersze.end(), nr,
                                         [](const TWierszWyniku &a, qint64 b) { return a.Nr < b; });
        if (it != Wiersze.end() && it->Nr == nr)
            it->Przyrzad = QString::fromUtf8(p[1].data(), qsizetype(p[1].size()));
    });
}
} // namespace

namespace {
// A part's results as the filter picks them; given `Jeden` (station, file),
// only that one result.
bool Czytaj(const TUstawieniaSerwera &U, const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami,
            const QPair<QString, QString> *Jeden, TWynikiCzesci &Wynik, QString &Blad)
{
    Wynik = TWynikiCzesci();
    Blad.clear();
    // Sending keeps the schema up to date; reading makes it only on a
    // server no station has sent to yet.
    TPolaczenieSerwera p(U, false);
    if (!p.Otwarte()) {
        Blad = p.Blad();
        return false;
    }
    PGconn *c = Uchwyt(p.Nazwa());
    const TLibpq *pq = Libpq();
    if (!c || !pq) {
        Blad = BladSerweraPoPolsku(QStringLiteral("no connection to the server"));
        return false;
    }
    // The answer in binary: texts as they are stored, the time as a number
    // the server need not format. A schema before the order, batch and
    // gauge columns (a reader that may not upgrade it) is read without them.
    static const char *const KOLUMNY_IDENTYFIKACJI[LICZBA_POL_IDENTYFIKACJI] = {"zlecenie", "partia", "nr_detalu",
                                                                                "operator", "maszyna"};
    bool zIdentyfikacja = true;
    std::vector<QByteArray> wartosci;
    QByteArray sql;
    auto zbuduj = [&] {
        sql = "SELECT stanowisko, plik, czas, wynik, detal, nazwa, rysunek";
        if (ZWymiarami)
            sql += ", wiersze";
        if (zIdentyfikacja) {
            for (const char *k : KOLUMNY_IDENTYFIKACJI)
                sql += QByteArray(", ") + k;
            if (ZWymiarami)
                sql += ", przyrzady";
        }
        sql += " FROM pomiary WHERE detal = $1";
        wartosci = {Czysty(Detal).toUtf8()};
        if (F.Od.isValid()) {
            wartosci.push_back(F.Od.toString(Qt::ISODate).toUtf8());
            sql += " AND czas >= CAST($" + QByteArray::number(qsizetype(wartosci.size())) + " AS timestamp)";
        }
        if (F.Do.isValid()) {
            wartosci.push_back(F.Do.addDays(1).toString(Qt::ISODate).toUtf8());
            sql += " AND czas < CAST($" + QByteArray::number(qsizetype(wartosci.size())) + " AS timestamp)";
        }
        if (F.TylkoNOK)
            sql += " AND wynik LIKE 'NOK%'";
        if (zIdentyfikacja)
            for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
                const QString t = Czysty(F.Identyfikacja.Pola[i]).trimmed();
                if (t.isEmpty())
                    continue;
                wartosci.push_back(t.toUtf8());
                sql += QByteArray(" AND lower(") + KOLUMNY_IDENTYFIKACJI[i] + ") = lower($"
                    + QByteArray::number(qsizetype(wartosci.size())) + ")";
            }
        if (Jeden) {
            wartosci.push_back(Jeden->first.toUtf8());
            sql += " AND stanowisko = $" + QByteArray::number(qsizetype(wartosci.size()));
            wartosci.push_back(Jeden->second.toUtf8());
            sql += " AND plik = $" + QByteArray::number(qsizetype(wartosci.size()));
        }
        sql += " ORDER BY czas, plik, stanowisko";
    };
    std::vector<const char *> w;
    auto zapytaj = [&] {
        zbuduj();
        w.clear();
        for (const QByteArray &b : wartosci)
            w.push_back(b.constData());
        return TOdpowiedz(pq->ExecParams(c, sql.constData(), int(w.size()), nullptr, w.data(), nullptr, nullptr, 1));
    };
    TOdpowiedz r = zapytaj();
    if (r && pq->ResultStatus(r.get()) == PGRES_FATAL_ERROR && BrakTabeli(*pq, r.get())) {
        if (!p.Schemat()) {
            Blad = p.Blad();
            return false;
        }
        r = zapytaj();
    }
    if (r && pq->ResultStatus(r.get()) == PGRES_FATAL_ERROR && BrakKolumny(*pq, r.get())) {
        // No result of such a server names an order, batch or serial.
        if (!F.Identyfikacja.Pusta())
            return true;
        zIdentyfikacja = false;
        r = zapytaj();
    }
    if (!r || pq->ResultStatus(r.get()) != PGRES_TUPLES_OK) {
        Blad = BladSerweraPoPolsku(QString::fromUtf8(r ? pq->ResultErrorMessage(r.get()) : pq->ErrorMessage(c)));
        return false;
    }
    const PGresult *o = r.get();
    const int pola = (ZWymiarami ? 8 : 7) + (zIdentyfikacja ? LICZBA_POL_IDENTYFIKACJI + (ZWymiarami ? 1 : 0) : 0);
    const int kolumnaId = ZWymiarami ? 8 : 7;
    if (pq->Nfields(o) != pola) {
        Blad = BladSerweraPoPolsku(QStringLiteral("unexpected answer"));
        return false;
    }
    auto pole = [o, pq](int Wiersz, int Kolumna) {
        return std::string_view(pq->Getvalue(o, Wiersz, Kolumna), std::size_t(pq->Getlength(o, Wiersz, Kolumna)));
    };
    const bool calkowity = qstrcmp(pq->ParameterStatus(c, "integer_datetimes"), "off") != 0;
    const int n = pq->Ntuples(o);
    Wynik.Wyniki.reserve(n);
    TCzasLokalny czas;
    TWspolny stanowisko, werdykt, detal, nazwa, rysunek;
    TWspolny identyfikacja[LICZBA_POL_IDENTYFIKACJI];
    std::vector<TWspolny> opisy;
    for (int i = 0; i < n; ++i) {
        TWynikCzesci x;
        x.Stanowisko = stanowisko(pole(i, 0));
        const std::string_view plik = pole(i, 1);
        x.Plik = QString::fromUtf8(plik.data(), qsizetype(plik.size()));
        qint64 ms = 0;
        if (CzasBinarny(pole(i, 2), calkowity, ms))
            x.Czas = czas(ms);
        x.Werdykt = werdykt(pole(i, 3));
        x.Detal = detal(pole(i, 4));
        x.Nazwa = nazwa(pole(i, 5));
        x.Rysunek = rysunek(pole(i, 6));
        const std::string_view wiersze = ZWymiarami ? pole(i, 7) : std::string_view();
        if (!wiersze.empty()) {
            x.Wiersze.reserve(qsizetype(std::count(wiersze.begin(), wiersze.end(), BAJT_WYMIARU)) + 1);
            Wymiary(wiersze, [&](const std::string_view *d, int ile) {
                const std::size_t k = std::size_t(x.Wiersze.size());
                if (opisy.size() <= k)
                    opisy.resize(k + 1);
                TWierszWyniku y;
                if (CzytajWymiar(d, ile, y, opisy[k]))
                    x.Wiersze.append(std::move(y));
            });
        }
        if (zIdentyfikacja) {
            for (int k = 0; k < LICZBA_POL_IDENTYFIKACJI; ++k)
                x.Identyfikacja.Pola[k] = identyfikacja[k](pole(i, kolumnaId + k));
            if (ZWymiarami)
                PrzyrzadyWymiarow(pole(i, kolumnaId + LICZBA_POL_IDENTYFIKACJI), x.Wiersze);
        }
        Wynik.Wyniki.append(std::move(x));
    }
    return true;
}
} // namespace

bool WczytajZSerwera(const TUstawieniaSerwera &U, const QString &Detal, const TFiltrWynikow &F, bool ZWymiarami,
                     TWynikiCzesci &Wynik, QString &Blad)
{
    return Czytaj(U, Detal, F, ZWymiarami, nullptr, Wynik, Blad);
}

bool WczytajWynikZSerwera(const TUstawieniaSerwera &U, const QString &Detal, const QString &Stanowisko,
                          const QString &Plik, TWynikCzesci &Wynik, QString &Blad)
{
    TWynikiCzesci w;
    const QPair<QString, QString> jeden(Stanowisko, Plik);
    if (!Czytaj(U, Detal, TFiltrWynikow(), true, &jeden, w, Blad))
        return false;
    if (w.Wyniki.isEmpty()) {
        Blad = QStringLiteral("Tego wyniku nie ma już na serwerze.");
        return false;
    }
    Wynik = std::move(w.Wyniki.first());
    return true;
}

QString SprawdzPolaczenie(const TUstawieniaSerwera &U)
{
    if (!U.Jest())
        return QStringLiteral("Nie podano serwera – wyniki zostają tylko na tym stanowisku.");
    TPolaczenieSerwera p(U);
    if (!p.Otwarte())
        return p.Blad().isEmpty() ? QStringLiteral("Nie udało się połączyć z serwerem.") : p.Blad();
    QSqlQuery q(QSqlDatabase::database(p.Nazwa(), false));
    int ile = 0;
    if (q.exec(QStringLiteral("SELECT count(*) FROM pomiary")) && q.next())
        ile = q.value(0).toInt();
    return QStringLiteral("Połączono z serwerem %1, baza „%2”: %3 w bazie.")
        .arg(U.Host.trimmed(), U.Baza.trimmed(),
             Liczebnik(ile, QStringLiteral("wynik"), QStringLiteral("wyniki"), QStringLiteral("wyników")));
}
