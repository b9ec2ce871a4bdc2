/*
 * Keeps the latest gauge register handed over in memory and writes it to the PostgreSQL table
 * przyrzady when a sending pass asks for it. A handover replaces the waiting list under a mutex
 * and then calls the registered callback; the pass copies that list, sends it without holding the
 * mutex and clears it only after a successful commit. The upload is one transaction, so a failure
 * at one gauge leaves none of them written and the whole list still waiting.
 */
#include "store/PrzyrzadySerwera.h"

#include "store/SerwerWynikow.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {
// Stations that create the table at once wait for each other.
constexpr qint64 BLOKADA_PRZYRZADOW = 0x4D45525650525aLL;

// Guards the three variables below; held only for copying and assigning, not during a query or the
// callback.
QMutex Zamek;
std::optional<QList<TPrzyrzad>> Czekajace;
// Counts handovers, so a pass can tell whether its copy is still the newest: if it copied number 4
// and number 5 arrives during the upload, the numbers differ and list 5 stays waiting.
quint64 Pokolenie = 0;
std::function<void()> Budzik;

// Never NULL: an empty field is an empty text.
QString Tekst(const QString &t)
{
    // A null QString would be bound as SQL NULL, which the NOT NULL columns refuse; their DEFAULT
    // does not replace an explicit NULL.
    return t.isNull() ? QStringLiteral("") : t;
}

QVariant Data(const QDate &d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}
} // namespace

void ZglosPrzyrzadyDoSerwera(const QList<TPrzyrzad> &Przyrzady)
{
    std::function<void()> b;
    {
        QMutexLocker z(&Zamek);
        Czekajace = Przyrzady;
        ++Pokolenie;
        b = Budzik;
    }
    // Called after the mutex is released, since a callback that came back into these functions
    // would deadlock on it.
    if (b)
        b();
}

void UstawBudzikPrzyrzadow(std::function<void()> B)
{
    QMutexLocker z(&Zamek);
    Budzik = std::move(B);
}

bool WyslijZgloszonePrzyrzady(TPolaczenieSerwera &S, const QString &Stanowisko)
{
    QList<TPrzyrzad> p;
    quint64 pokolenie = 0;
    {
        QMutexLocker z(&Zamek);
        if (!Czekajace)
            return true;
        p = *Czekajace;
        pokolenie = Pokolenie;
    }
    if (!WyslijPrzyrzady(S, p, Stanowisko))
        return false;
    QMutexLocker z(&Zamek);
    // A newer one handed over meanwhile still waits.
    if (Pokolenie == pokolenie)
        Czekajace.reset();
    return true;
}

bool WyslijPrzyrzady(TPolaczenieSerwera &S, const QList<TPrzyrzad> &Przyrzady, const QString &Stanowisko,
                     QString *Blad)
{
    if (!S.Otwarte())
        return false;
    QSqlDatabase db = QSqlDatabase::database(S.Nazwa(), false);
    // Ends the transaction on failure, which also frees the advisory lock; the error text is read
    // before the rollback.
    auto porazka = [&](const QSqlError &e) {
        if (Blad)
            *Blad = BladSerweraPoPolsku(e.text());
        db.rollback();
        return false;
    };
    if (!db.transaction())
        return porazka(db.lastError());
    QSqlQuery q(db);
    // Taken before the table is looked for, so a station that waited here finds the table the
    // other one has just committed.
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
    q.addBindValue(BLOKADA_PRZYRZADOW);
    if (!q.exec())
        return porazka(q.lastError());
    // Only a missing table asks for the right to create one.
    if (!q.exec(QStringLiteral("SELECT to_regclass('przyrzady') IS NULL")) || !q.next())
        return porazka(q.lastError());
    if (q.value(0).toBool()
        && !q.exec(QStringLiteral("CREATE TABLE przyrzady ("
                                  "id text PRIMARY KEY, nazwa text NOT NULL DEFAULT '', typ text NOT NULL DEFAULT '', "
                                  "zakres_od double precision, zakres_do double precision, "
                                  "rozdzielczosc double precision, miejsce text NOT NULL DEFAULT '', "
                                  "kalibracja date, termin date, wycofany boolean NOT NULL DEFAULT false, "
                                  "stanowisko text NOT NULL DEFAULT '', zmieniono timestamptz NOT NULL DEFAULT now())")))
        return porazka(q.lastError());
    q.finish();
    // IS DISTINCT FROM treats two NULLs as equal, so a missing date is no change. The station is
    // left out of the comparison: the same gauge data from another station does not touch the row.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO przyrzady AS p (id, nazwa, typ, zakres_od, zakres_do, rozdzielczosc, miejsce, kalibracja, "
            "termin, wycofany, stanowisko) VALUES (?, ?, ?, ?, ?, ?, ?, CAST(? AS date), CAST(? AS date), ?, ?) "
            "ON CONFLICT (id) DO UPDATE SET nazwa = EXCLUDED.nazwa, typ = EXCLUDED.typ, "
            "zakres_od = EXCLUDED.zakres_od, zakres_do = EXCLUDED.zakres_do, rozdzielczosc = EXCLUDED.rozdzielczosc, "
            "miejsce = EXCLUDED.miejsce, kalibracja = EXCLUDED.kalibracja, termin = EXCLUDED.termin, "
            "wycofany = EXCLUDED.wycofany, stanowisko = EXCLUDED.stanowisko, zmieniono = now() "
            "WHERE (p.nazwa, p.typ, p.zakres_od, p.zakres_do, p.rozdzielczosc, p.miejsce, p.kalibracja, p.termin, "
            "p.wycofany) IS DISTINCT FROM (EXCLUDED.nazwa, EXCLUDED.typ, EXCLUDED.zakres_od, EXCLUDED.zakres_do, "
            "EXCLUDED.rozdzielczosc, EXCLUDED.miejsce, EXCLUDED.kalibracja, EXCLUDED.termin, EXCLUDED.wycofany)")))
        return porazka(q.lastError());
    for (const TPrzyrzad &p : Przyrzady) {
        // One statement runs per gauge, so of two entries with the same trimmed id the later one
        // wins. The binds follow the order of the placeholders.
        q.addBindValue(p.Id.trimmed());
        q.addBindValue(Tekst(p.Nazwa));
        q.addBindValue(Tekst(p.Typ));
        q.addBindValue(p.ZakresOd);
        q.addBindValue(p.ZakresDo);
        q.addBindValue(p.Rozdzielczosc);
        q.addBindValue(Tekst(p.Miejsce));
        q.addBindValue(Data(p.Kalibracja));
        q.addBindValue(Data(p.Termin));
        q.addBindValue(p.Wycofany);
        q.addBindValue(Tekst(Stanowisko));
        if (!q.exec())
            return porazka(q.lastError());
    }
    if (!db.commit())
        return porazka(db.lastError());
    return true;
}
