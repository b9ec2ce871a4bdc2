#include "store/BazaWynikow.h"

#include "archive/Archiwum.h"
#include "project/SystemPlikow.h"
#include "settings/Konfiguracja.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// 2: order, batch, serial, operator and machine of a result, the gauge of a row.
constexpr int WERSJA_SCHEMATU = 2;
constexpr int WERSJA_WLASNYCH = 1;

const std::initializer_list<const char *> SCHEMAT = {
    // One indexed result file; `klucz` is its archive key as the files give it.
    "CREATE TABLE IF NOT EXISTS pomiary("
    " nr INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, sciezka TEXT NOT NULL UNIQUE, folder TEXT NOT NULL, plik TEXT NOT NULL,"
    " zmieniony INTEGER NOT NULL, rozmiar INTEGER NOT NULL, wersja INTEGER NOT NULL,"
    " klucz TEXT NOT NULL, czytelny INTEGER NOT NULL, czas INTEGER, wynik TEXT,"
    " detal TEXT, nazwa TEXT, rysunek TEXT,"
    " zlecenie TEXT, partia TEXT, nr_detalu TEXT, operator TEXT, maszyna TEXT)",
    "CREATE INDEX IF NOT EXISTS pomiary_folder ON pomiary(folder)",
    "CREATE TABLE IF NOT EXISTS wymiary("
    " pomiar INTEGER NOT NULL, nr INTEGER NOT NULL, obliczany INTEGER NOT NULL,"
    " nominal REAL, tol_minus REAL, tol_plus REAL, pominiety INTEGER NOT NULL,"
    " ma_wartosc INTEGER NOT NULL, wartosc REAL, ok INTEGER NOT NULL, opis TEXT, przyrzad TEXT,"
    " PRIMARY KEY(pomiar, nr)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS kolejka(pomiar INTEGER PRIMARY KEY, wersja INTEGER NOT NULL,"
    " dodano INTEGER NOT NULL)",
    // Each folder's own stamp when its records were last found in step
    // with its files ("-": checked, but the folder was changing then).
    "CREATE TABLE IF NOT EXISTS foldery(folder TEXT PRIMARY KEY, stempel TEXT NOT NULL) WITHOUT ROWID",
    // The index's copy of the station's own files: a damaged companion
    // gets them back from here. An empty path marks the copy as begun.
    "CREATE TABLE IF NOT EXISTS wlasne_kopia(sciezka TEXT PRIMARY KEY) WITHOUT ROWID",
};
// Files this station wrote: only they go to the server.
const std::initializer_list<const char *> SCHEMAT_WLASNYCH = {
    "CREATE TABLE IF NOT EXISTS wlasne(sciezka TEXT PRIMARY KEY) WITHOUT ROWID",
};

std::atomic<int> LicznikPolaczen{0};

QString FolderSciezki(const QString &Sciezka)
{
    return Sciezka.left(Sciezka.lastIndexOf(QLatin1Char('/')) + 1);
}

qint64 Ms(const QDateTime &T)
{
    return T.isValid() ? T.toMSecsSinceEpoch() : -1;
}

// Runs one statement; false (and the error kept) when it fails.
bool Wykonaj(QSqlQuery &q, QString &Blad)
{
    if (q.exec())
        return true;
    Blad = q.lastError().text();
    return false;
}

struct TStanPliku {
    qint64 Zmieniony, Rozmiar;
};

// A writing transaction that takes the write lock at once: a plain BEGIN
// that reads first fails outright ("database is locked") when another
// connection commits in between, and the busy timeout cannot help then.
class TTransakcja
{
public:
    // `Pisanie` false: a read that sees one state of the database.
    explicit TTransakcja(QSqlDatabase Db, bool Pisanie = true) : FDb(Db)
    {
        QSqlQuery q(FDb);
        FOtwarta = q.exec(Pisanie ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    }
    ~TTransakcja()
    {
        if (FOtwarta)
            QSqlQuery(FDb).exec(QStringLiteral("ROLLBACK"));
    }
    bool Zatwierdz()
    {
        if (!FOtwarta)
            return false;
        FOtwarta = false;
        QSqlQuery q(FDb);
        if (q.exec(QStringLiteral("COMMIT")))
            return true;
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }

private:
    QSqlDatabase FDb;
    bool FOtwarta;
};
} // namespace

QString PlikBazyWynikow()
{
    return FolderDanychLokalnych() + QStringLiteral("wyniki.sqlite");
}

QString StempelFolderu(const QString &Folder, bool *Swiezy)
{
    if (Swiezy)
        *Swiezy = true;
#ifdef Q_OS_UNIX
    struct stat s;
    if (::stat(QFile::encodeName(Folder).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        return QString();
    // A change in the same tick as the stamp would leave it as it is: a
    // folder changed moments ago proves nothing yet.
    if (Swiezy)
        *Swiezy = qint64(s.st_mtim.tv_sec) >= QDateTime::currentSecsSinceEpoch() - 2;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(quint64(s.st_dev))
        .arg(quint64(s.st_ino))
        .arg(qint64(s.st_mtim.tv_sec))
        .arg(qint64(s.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'));
#else
    const QFileInfo fi(Folder);
    if (!fi.isDir())
        return QString();
    const QDateTime t = fi.lastModified();
    if (Swiezy)
        *Swiezy = t.toSecsSinceEpoch() >= QDateTime::currentSecsSinceEpoch() - 2;
    return QString::number(t.toMSecsSinceEpoch());
#endif
}

namespace {
struct TPrzygotowanie {
    int CzekanieMs = 10000;
    int Wersja = WERSJA_SCHEMATU;
    // Brings a file of an older version `Od` up to `Wersja`, inside a
    // writing transaction; the version is then written by the caller.
    std::function<bool(QSqlQuery &, int Od)> Ulepsz;
    bool Sprawdz = false;                  // a whole check of the file (a small one)
    std::function<void(QSqlDatabase)> Ratuj; // reads what it can of a damaged file
    QString Odlozony;                      // where a damaged file went
};

// The upgrade of an older file, once: the version is read again under the
// write lock, so two programs opening it at once do it one after the other.
bool UlepszPlik(QSqlDatabase Db, QSqlQuery &Q, const TPrzygotowanie &P)
{
    TTransakcja t(Db);
    int wersja = 0;
    if (!Q.exec(QStringLiteral("SELECT nr FROM wersja_schematu")) || !Q.next())
        return false;
    wersja = Q.value(0).toInt();
    Q.finish();
    if (wersja >= P.Wersja)
        return true;
    if (!P.Ulepsz(Q, wersja) || !Q.exec(QStringLiteral("UPDATE wersja_schematu SET nr = %1").arg(P.Wersja)))
        return false;
    return t.Zatwierdz();
}

// Opens one database file on a connection of its own and gives it its
// schema. A damaged file is moved aside (never deleted) and made anew: the
// result files rebuild it. False when even that fails.
bool PrzygotujPlik(const QString &Plik, const QStringList &Schemat, bool &Nowy, QString &Blad, TPrzygotowanie &P)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        Blad = QStringLiteral("Brak sterownika bazy SQLite (pakiet libqt6sql6-sqlite).");
        return false;
    }
    const QString nazwa = QStringLiteral("mervo-przygotowanie-%1").arg(LicznikPolaczen.fetch_add(1));
    Nowy = !QFileInfo::exists(Plik);
    for (int proba = 0; proba < 2; ++proba) {
        bool ok = false, nowszy = false, uszkodzona = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa);
            db.setDatabaseName(Plik);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(P.CzekanieMs));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                for (const QString &s : Schemat)
                    ok = ok && q.exec(s);
                int wersja = 0;
                if (ok && q.exec(QStringLiteral("SELECT nr FROM wersja_schematu")) && q.next())
                    wersja = q.value(0).toInt();
                q.finish();
                if (ok && wersja == 0)
                    ok = q.exec(QStringLiteral("INSERT INTO wersja_schematu(nr) VALUES (%1)").arg(P.Wersja));
                if (ok && wersja > 0 && wersja < P.Wersja && P.Ulepsz)
                    ok = UlepszPlik(db, q, P);
                nowszy = ok && wersja > P.Wersja;
                Blad = q.lastError().text();
                // Only a damaged file is moved aside; a locked or unwritable
                // one is left as it is.
                const int kod = q.lastError().nativeErrorCode().toInt() & 0xFF;
                uszkodzona = !ok && (kod == 11 /* SQLITE_CORRUPT */ || kod == 26 /* SQLITE_NOTADB */);
                if (ok && P.Sprawdz && !nowszy) {
                    // A broken page shows only when it is read: a small file
                    // is read whole once. A lock is no damage.
                    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
                        const int k = q.lastError().nativeErrorCode().toInt() & 0xFF;
                        uszkodzona = k == 11 || k == 26;
                        Blad = q.lastError().text();
                        ok = false;
                    } else if (!q.next() || q.value(0).toString() != QLatin1String("ok")) {
                        uszkodzona = true;
                        ok = false;
                    }
                    q.finish();
                }
                if (uszkodzona && P.Ratuj)
                    P.Ratuj(db);
                db.close();
            } else {
                Blad = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(nazwa);
        if (nowszy) { // made by a newer program: left alone
            Blad = QStringLiteral("Baza wyników pochodzi z nowszej wersji programu.");
            return false;
        }
        if (ok)
            return true;
        if (!uszkodzona)
            return false;
        const QString obok = Plik + QStringLiteral(".uszkodzona-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (proba > 0 || !QFile::rename(Plik, obok))
            return false;
        // Its journal goes with it: beside a new file it would be taken as
        // the new file's.
        QFile::rename(Plik + QStringLiteral("-wal"), obok + QStringLiteral("-wal"));
        QFile::remove(Plik + QStringLiteral("-wal"));
        QFile::remove(Plik + QStringLiteral("-shm"));
        P.Odlozony = obok;
        Nowy = true;
    }
    return false;
}

// Version 1 knew no order, batch, serial, operator, machine or gauge: the
// columns are added, every record is read again from its file by the next
// catch-up (no folder counts as in step until then), and this station's
// results go to the server again with them.
bool UlepszIndeks(QSqlQuery &Q, int Od)
{
    if (Od < 2) {
        for (const char *s : {"ALTER TABLE pomiary ADD COLUMN zlecenie TEXT", "ALTER TABLE pomiary ADD COLUMN partia TEXT",
                              "ALTER TABLE pomiary ADD COLUMN nr_detalu TEXT",
                              "ALTER TABLE pomiary ADD COLUMN operator TEXT", "ALTER TABLE pomiary ADD COLUMN maszyna TEXT",
                              "ALTER TABLE wymiary ADD COLUMN przyrzad TEXT", "UPDATE pomiary SET zmieniony = -1",
                              "DELETE FROM foldery"})
            if (!Q.exec(QString::fromLatin1(s)))
                return false;
    }
    return true;
}

QStringList Lista(std::initializer_list<const char *> Zdania)
{
    QStringList l{QStringLiteral("CREATE TABLE IF NOT EXISTS wersja_schematu(nr INTEGER NOT NULL)")};
    for (const char *z : Zdania)
        l.append(QString::fromLatin1(z));
    return l;
}
} // namespace

QString PlikWlasnych(const QString &PlikBazy)
{
    QString p = PlikBazy;
    if (p.endsWith(QLatin1String(".sqlite")))
        p.chop(7);
    return p + QStringLiteral("-wlasne.sqlite");
}

TBazaWynikow::TBazaWynikow(const QString &Plik, int CzekanieMs, int CzekanieOtwarciaMs)
    : FPlik(Plik), FPolaczenie(QStringLiteral("mervo-wyniki-%1").arg(LicznikPolaczen.fetch_add(1))),
      FPolaczenieWlasnych(QStringLiteral("mervo-wlasne-%1").arg(LicznikPolaczen.fetch_add(1))),
      FCzekanie(CzekanieMs), FCzekanieOtwarcia(CzekanieOtwarciaMs < 0 ? CzekanieMs : CzekanieOtwarciaMs)
{
    QDir().mkpath(QFileInfo(Plik).absolutePath());
    // The station's own files live in a file of their own, on a connection
    // of their own: a mark never waits for the index (held by another
    // program, or by the worker's long updates), and a damaged index
    // keeps them.
    if (OtworzWlasne())
        OtworzIndeks();
}

bool TBazaWynikow::OtworzWlasne()
{
    if (WlasneOtwarte())
        return true;
    const QString plik = PlikWlasnych(FPlik);
    QStringList uratowane;
    TPrzygotowanie p;
    p.CzekanieMs = FCzekanieOtwarcia;
    p.Wersja = WERSJA_WLASNYCH;
    p.Sprawdz = true;
    p.Ratuj = [&uratowane](QSqlDatabase Db) {
        QSqlQuery q(Db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT sciezka FROM wlasne")))
            while (q.next())
                uratowane.append(q.value(0).toString());
    };
    bool nowy = false;
    if (!PrzygotujPlik(plik, Lista(SCHEMAT_WLASNYCH), nowy, FBlad, p))
        return false;
    QSqlDatabase db = QSqlDatabase::contains(FPolaczenieWlasnych)
        ? QSqlDatabase::database(FPolaczenieWlasnych, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FPolaczenieWlasnych);
    db.setDatabaseName(plik);
    // Only the main threads of the station's programs write it, a row at
    // a time: a longer wait means a stranger holds it, and the mark is
    // tried again later.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::min(FCzekanie, 500)));
    QSqlQuery q(db);
    // Synced at every commit: a mark shown as saved survives a power cut.
    if (!db.open() || !q.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
        FBlad = db.lastError().text();
        db.close();
        return false;
    }
    if (nowy) // the new file's name in its folder too
        SystemPlikow().SynchronizujFolder(QFileInfo(plik).absolutePath(), nullptr);
    if (!p.Odlozony.isEmpty()) {
        Oznacz(uratowane);
        FUwaga = QStringLiteral("wyniki własne: uszkodzony plik odłożono jako %1 (odczytane z niego oznaczenia: %2)")
                     .arg(QFileInfo(p.Odlozony).fileName())
                     .arg(uratowane.size());
    }
    return true;
}

bool TBazaWynikow::OtworzIndeks()
{
    if (Otwarta())
        return true;
    if (!OtworzWlasne())
        return false;
    TPrzygotowanie p;
    p.CzekanieMs = FCzekanieOtwarcia;
    p.Ulepsz = UlepszIndeks;
    bool nowa = false;
    if (!PrzygotujPlik(FPlik, Lista(SCHEMAT), nowa, FBlad, p))
        return false;
    FNowa = nowa;
    QSqlDatabase db = QSqlDatabase::contains(FPolaczenie)
        ? QSqlDatabase::database(FPolaczenie, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FPolaczenie);
    db.setDatabaseName(FPlik);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(FCzekanieOtwarcia));
    if (!db.open()) {
        FBlad = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    // The companion only read here: a writing transaction of the index
    // would otherwise hold it too, and a mark would wait for it.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS w"));
    q.addBindValue(QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(PlikWlasnych(FPlik)).absoluteFilePath()).toEncoded())
                   + QStringLiteral("?mode=ro"));
    if (!q.exec() || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))
        // A folder of 100,000 results needs more than the default 2 MB.
        || !q.exec(QStringLiteral("PRAGMA cache_size=-32768"))
        || !q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(FCzekanie))) {
        FBlad = q.lastError().text();
        q.finish();
        db.close();
        return false;
    }
    return true;
}

TBazaWynikow::~TBazaWynikow()
{
    for (const QString &n : {FPolaczenie, FPolaczenieWlasnych})
        if (QSqlDatabase::contains(n)) {
            QSqlDatabase::database(n, false).close();
            QSqlDatabase::removeDatabase(n);
        }
}

bool TBazaWynikow::Otwarta() const
{
    return QSqlDatabase::contains(FPolaczenie) && QSqlDatabase::database(FPolaczenie, false).isOpen();
}

bool TBazaWynikow::WlasneOtwarte() const
{
    return QSqlDatabase::contains(FPolaczenieWlasnych) && QSqlDatabase::database(FPolaczenieWlasnych, false).isOpen();
}

QString TBazaWynikow::Blad() const
{
    return FBlad;
}

bool TBazaWynikow::Oznacz(const QStringList &Sciezki)
{
    if (Sciezki.isEmpty())
        return true;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenieWlasnych, false);
    TTransakcja t(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO wlasne(sciezka) VALUES (?)"));
    for (const QString &s : Sciezki) {
        q.addBindValue(s);
        if (!Wykonaj(q, FBlad))
            return false;
    }
    return t.Zatwierdz();
}

bool TBazaWynikow::OznaczWlasny(const QString &Sciezka)
{
    if (!OtworzWlasne())
        return false;
    QSqlQuery q(QSqlDatabase::database(FPolaczenieWlasnych, false));
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO wlasne(sciezka) VALUES (?)"));
    q.addBindValue(Sciezka);
    return Wykonaj(q, FBlad);
}

int TBazaWynikow::UzgodnijWlasne()
{
    if (!Otwarta())
        return -1;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // What the index knows as own (its copy, and what waits for the
    // server) and the companion lost.
    QStringList brak;
    if (!q.exec(QStringLiteral("SELECT sciezka FROM wlasne_kopia WHERE sciezka <> ''"
                               " AND sciezka NOT IN (SELECT sciezka FROM w.wlasne)"
                               " UNION SELECT p.sciezka FROM kolejka k JOIN pomiary p ON p.nr = k.pomiar"
                               " WHERE p.sciezka NOT IN (SELECT sciezka FROM w.wlasne)"))) {
        FBlad = q.lastError().text();
        return -1;
    }
    while (q.next())
        brak.append(q.value(0).toString());
    q.finish();
    if (!Oznacz(brak))
        return -1;
    TTransakcja t(db);
    // Own files the index holds but never took as own (marked after their
    // record was made, or read back from a damaged companion) go to the
    // server; with no copy begun yet (an index from before it) every record
    // was queued as it was made.
    const bool bezKopii = q.exec(QStringLiteral("SELECT 1 FROM wlasne_kopia WHERE sciezka = ''")) && !q.next();
    q.finish();
    if (!bezKopii) {
        q.prepare(QStringLiteral("INSERT OR IGNORE INTO kolejka(pomiar, wersja, dodano)"
                                 " SELECT p.nr, p.wersja, ? FROM pomiary p JOIN w.wlasne o ON o.sciezka = p.sciezka"
                                 " WHERE p.czytelny = 1 AND p.sciezka NOT IN (SELECT sciezka FROM wlasne_kopia)"));
        q.addBindValue(QDateTime::currentMSecsSinceEpoch());
        if (!Wykonaj(q, FBlad))
            return -1;
    }
    if (!q.exec(QStringLiteral("INSERT OR IGNORE INTO wlasne_kopia(sciezka)"
                               " SELECT sciezka FROM w.wlasne WHERE sciezka NOT IN (SELECT sciezka FROM wlasne_kopia)"))
        || !q.exec(QStringLiteral("INSERT OR IGNORE INTO wlasne_kopia(sciezka) VALUES ('')"))) {
        FBlad = q.lastError().text();
        return -1;
    }
    return t.Zatwierdz() ? int(brak.size()) : -1;
}

namespace {
// Stores one file's record inside the caller's transaction.
bool ZapiszRekord(QSqlDatabase db, const TPlikArchiwum &P, QString &Blad)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT nr FROM pomiary WHERE sciezka = ?"));
    q.addBindValue(P.Sciezka);
    if (!Wykonaj(q, Blad))
        return false;
    // Rows hang on the record's number, not its uuid: numbers grow, so a
    // big folder is appended, never scattered over the whole file.
    qint64 nr = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();

    TWynikCzesci w;
    const bool czytelny = WczytajWynikCzesci(P.Sciezka, w);
    const QString klucz = KluczPliku(P);
    const int ukosnik = P.Sciezka.lastIndexOf(QLatin1Char('/'));
    const bool nowy = nr < 0;
    if (nowy) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        q.prepare(QStringLiteral("INSERT INTO pomiary(id, sciezka, folder, plik, zmieniony, rozmiar, wersja, klucz,"
                                 " czytelny, czas, wynik, detal, nazwa, rysunek, zlecenie, partia, nr_detalu, operator,"
                                 " maszyna) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(P.Sciezka);
        q.addBindValue(P.Sciezka.left(ukosnik + 1));
        q.addBindValue(P.Sciezka.mid(ukosnik + 1));
    } else {
        q.prepare(QStringLiteral("UPDATE pomiary SET zmieniony = ?, rozmiar = ?, wersja = wersja + 1, klucz = ?,"
                                 " czytelny = ?, czas = ?, wynik = ?, detal = ?, nazwa = ?, rysunek = ?, zlecenie = ?,"
                                 " partia = ?, nr_detalu = ?, operator = ?, maszyna = ? WHERE nr = ?"));
    }
    q.addBindValue(P.ZmienionyMs);
    q.addBindValue(P.Rozmiar);
    q.addBindValue(klucz);
    q.addBindValue(czytelny ? 1 : 0);
    q.addBindValue(czytelny ? QVariant(Ms(w.Czas)) : QVariant());
    q.addBindValue(w.Werdykt);
    q.addBindValue(w.Detal);
    q.addBindValue(w.Nazwa);
    q.addBindValue(w.Rysunek);
    for (const QString &pole : w.Identyfikacja.Pola) // NULL when not there
        q.addBindValue(pole.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pole));
    if (!nowy)
        q.addBindValue(nr);
    if (!Wykonaj(q, Blad))
        return false;
    if (nowy)
        nr = q.lastInsertId().toLongLong();

    q.prepare(QStringLiteral("DELETE FROM wymiary WHERE pomiar = ?"));
    q.addBindValue(nr);
    if (!Wykonaj(q, Blad))
        return false;
    if (czytelny && !w.Wiersze.isEmpty()) {
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO wymiary(pomiar, nr, obliczany, nominal, tol_minus,"
                                 " tol_plus, pominiety, ma_wartosc, wartosc, ok, opis, przyrzad)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const TWierszWyniku &r : w.Wiersze) {
            q.addBindValue(nr);
            q.addBindValue(r.Nr);
            q.addBindValue(r.Obliczany ? 1 : 0);
            q.addBindValue(r.Nominal);
            q.addBindValue(r.TolMinus);
            q.addBindValue(r.TolPlus);
            q.addBindValue(r.Pominiety ? 1 : 0);
            q.addBindValue(r.MaWartosc ? 1 : 0);
            q.addBindValue(r.MaWartosc ? QVariant(r.Wartosc) : QVariant());
            q.addBindValue(r.OK ? 1 : 0);
            q.addBindValue(r.Opis);
            q.addBindValue(r.Przyrzad.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.Przyrzad));
            if (!Wykonaj(q, Blad))
                return false;
        }
    }

    // This station's readable results go (again) to the server.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO kolejka(pomiar, wersja, dodano)"
                             " SELECT p.nr, p.wersja, ? FROM pomiary p JOIN w.wlasne o ON o.sciezka = p.sciezka"
                             " WHERE p.nr = ? AND p.czytelny = 1"));
    q.addBindValue(QDateTime::currentMSecsSinceEpoch());
    q.addBindValue(nr);
    if (!Wykonaj(q, Blad))
        return false;
    q.prepare(QStringLiteral("INSERT OR IGNORE INTO wlasne_kopia(sciezka) SELECT sciezka FROM w.wlasne WHERE sciezka = ?"));
    q.addBindValue(P.Sciezka);
    return Wykonaj(q, Blad);
}

bool UsunRekord(QSqlDatabase db, const QString &Sciezka, QString &Blad)
{
    QSqlQuery q(db);
    for (const char *s : {"DELETE FROM kolejka WHERE pomiar IN (SELECT nr FROM pomiary WHERE sciezka = ?)",
                          "DELETE FROM wymiary WHERE pomiar IN (SELECT nr FROM pomiary WHERE sciezka = ?)",
                          "DELETE FROM pomiary WHERE sciezka = ?"}) {
        q.prepare(QString::fromLatin1(s));
        q.addBindValue(Sciezka);
        if (!Wykonaj(q, Blad))
            return false;
    }
    return true;
}

TPlikArchiwum StanPliku(const QString &Sciezka)
{
    const QFileInfo fi(Sciezka);
    return {Sciezka, Ms(fi.lastModified()), fi.size()};
}
} // namespace

bool TBazaWynikow::Zapisz(const QString &Sciezka)
{
    if (!Otwarta())
        return false;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    TTransakcja t(db);
    const QFileInfo fi(Sciezka);
    const bool ok = fi.isFile() ? ZapiszRekord(db, StanPliku(Sciezka), FBlad) : UsunRekord(db, Sciezka, FBlad);
    return ok && t.Zatwierdz();
}

namespace {
// What the database knows of a folder: file name → (time, size).
bool StanFolderu(QSqlDatabase db, const QString &Folder, QHash<QString, TStanPliku> &Stan, QStringList *Klucze,
                 QString &Blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(Klucze ? QStringLiteral("SELECT plik, zmieniony, rozmiar, klucz FROM pomiary WHERE folder = ?")
                     : QStringLiteral("SELECT plik, zmieniony, rozmiar FROM pomiary WHERE folder = ?"));
    q.addBindValue(Folder);
    if (!Wykonaj(q, Blad))
        return false;
    while (q.next()) {
        Stan.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toLongLong()});
        if (Klucze)
            Klucze->append(q.value(3).toString());
    }
    return true;
}

bool ZgodnyPlik(const QHash<QString, TStanPliku> &Stan, const TPlikArchiwum &P)
{
    const auto it = Stan.constFind(P.Sciezka.mid(P.Sciezka.lastIndexOf(QLatin1Char('/')) + 1));
    return it != Stan.cend() && it->Zmieniony == P.ZmienionyMs && it->Rozmiar == P.Rozmiar;
}
} // namespace

bool TBazaWynikow::KluczeFolderu(const QString &Folder, QStringList &Klucze, int *Roznice)
{
    Klucze.clear();
    if (Roznice)
        *Roznice = -1;
    if (!Otwarta() || Folder.isEmpty() || !QFileInfo(Folder).isDir())
        return false;
    const QString folder = ZUkosnikiem(Folder);
    QHash<QString, TStanPliku> stan;
    if (!StanFolderu(QSqlDatabase::database(FPolaczenie, false), folder, stan, &Klucze, FBlad))
        return false;
    const QVector<TPlikArchiwum> pliki = PlikiArchiwum(folder);
    // Files new or changed, and records without a file.
    int inne = 0, zgodne = 0;
    for (const TPlikArchiwum &p : pliki) {
        if (ZgodnyPlik(stan, p))
            ++zgodne;
        else
            ++inne;
    }
    inne += int(stan.size()) - zgodne;
    if (Roznice)
        *Roznice = inne;
    if (inne > 0) {
        Klucze.clear();
        return false;
    }
    SortujKlucze(Klucze);
    // The station's waiting results are listed with the folder's.
    DolaczOczekujace(Klucze, folder);
    return true;
}

int TBazaWynikow::Uzgodnij(const QString &Folder)
{
    if (!Otwarta() || Folder.isEmpty())
        return -1;
    const QString folder = ZUkosnikiem(Folder);
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    // Taken before the listing: a change during it leaves the stamp behind.
    bool swiezy = true;
    const QString stempel = StempelFolderu(folder, &swiezy);
    QHash<QString, TStanPliku> stan;
    if (!StanFolderu(db, folder, stan, nullptr, FBlad))
        return -1;
    const QVector<TPlikArchiwum> pliki = PlikiArchiwum(folder);
    int zmiany = 0;
    // Committed in blocks: a big folder neither holds one huge transaction
    // nor pays a commit per file.
    constexpr int BLOK = 100;
    std::unique_ptr<TTransakcja> t;
    auto zmien = [&](const std::function<bool()> &Zmiana) {
        if (!t)
            t = std::make_unique<TTransakcja>(db);
        if (!Zmiana())
            return false;
        if (++zmiany % BLOK != 0)
            return true;
        const bool ok = t->Zatwierdz();
        t.reset();
        return ok;
    };
    for (const TPlikArchiwum &p : pliki) {
        const QString nazwa = p.Sciezka.mid(folder.size());
        const bool zgodny = ZgodnyPlik(stan, p);
        stan.remove(nazwa);
        if (!zgodny && !zmien([&] { return ZapiszRekord(db, p, FBlad); }))
            return -1;
    }
    for (auto it = stan.cbegin(); it != stan.cend(); ++it)
        if (!zmien([&] { return UsunRekord(db, folder + it.key(), FBlad); }))
            return -1;
    if (t && !t->Zatwierdz())
        return -1;
    QSqlQuery q(db);
    q.prepare(stempel.isEmpty() ? QStringLiteral("DELETE FROM foldery WHERE folder = ?")
                                : QStringLiteral("INSERT OR REPLACE INTO foldery(folder, stempel) VALUES (?, ?)"));
    q.addBindValue(folder);
    if (!stempel.isEmpty())
        q.addBindValue(swiezy ? QStringLiteral("-") : stempel);
    if (!Wykonaj(q, FBlad))
        return -1;
    return zmiany;
}

bool TBazaWynikow::KluczeZBazy(const QString &Folder, QStringList &Klucze, bool &Pewne)
{
    Klucze.clear();
    Pewne = false;
    if (!Otwarta() || Folder.isEmpty())
        return false;
    const QString folder = ZUkosnikiem(Folder);
    const QString teraz = StempelFolderu(folder);
    if (teraz.isEmpty())
        return false;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    TTransakcja t(db, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT stempel FROM foldery WHERE folder = ?"));
    q.addBindValue(folder);
    if (!Wykonaj(q, FBlad) || !q.next())
        return false;
    Pewne = q.value(0).toString() == teraz;
    q.finish();
    q.prepare(QStringLiteral("SELECT klucz FROM pomiary WHERE folder = ?"));
    q.addBindValue(folder);
    if (!Wykonaj(q, FBlad))
        return false;
    while (q.next())
        Klucze.append(q.value(0).toString());
    SortujKlucze(Klucze);
    DolaczOczekujace(Klucze, folder);
    return true;
}

QStringList TBazaWynikow::Foldery()
{
    QStringList wynik;
    if (!Otwarta())
        return wynik;
    QSqlQuery q(QSqlDatabase::database(FPolaczenie, false));
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT DISTINCT folder FROM pomiary")))
        while (q.next())
            wynik.append(q.value(0).toString());
    // A file of this station never indexed (a stop right after its write)
    // names its folder too.
    if (q.exec(QStringLiteral("SELECT sciezka FROM w.wlasne WHERE sciezka NOT IN (SELECT sciezka FROM pomiary)")))
        while (q.next())
            wynik.append(FolderSciezki(q.value(0).toString()));
    wynik.removeDuplicates();
    return wynik;
}

bool TBazaWynikow::Odbuduj(const QStringList &Foldery)
{
    if (!Otwarta())
        return false;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    {
        // What still waits for the server is queued again by the files.
        TTransakcja t(db);
        QSqlQuery q(db);
        for (const char *s : {"DELETE FROM kolejka", "DELETE FROM wymiary", "DELETE FROM pomiary", "DELETE FROM foldery"})
            if (!q.exec(QString::fromLatin1(s))) {
                FBlad = q.lastError().text();
                return false;
            }
        if (!t.Zatwierdz())
            return false;
    }
    bool ok = true;
    for (const QString &f : Foldery)
        ok = Uzgodnij(f) >= 0 && ok;
    return ok;
}

int TBazaWynikow::LiczbaWynikow()
{
    if (!Otwarta())
        return 0;
    QSqlQuery q(QSqlDatabase::database(FPolaczenie, false));
    if (q.exec(QStringLiteral("SELECT count(*) FROM pomiary")) && q.next())
        return q.value(0).toInt();
    return 0;
}

int TBazaWynikow::IleCzeka()
{
    if (!Otwarta())
        return 0;
    QSqlQuery q(QSqlDatabase::database(FPolaczenie, false));
    if (q.exec(QStringLiteral("SELECT count(*) FROM kolejka")) && q.next())
        return q.value(0).toInt();
    return 0;
}

QVector<TRekordWyniku> TBazaWynikow::DoWyslania(int Najwiecej)
{
    QVector<TRekordWyniku> wynik;
    QVector<qint64> numery; // the records' numbers, beside them
    if (!Otwarta() || Najwiecej <= 0)
        return wynik;
    QSqlDatabase db = QSqlDatabase::database(FPolaczenie, false);
    TTransakcja t(db, false); // one consistent view of header and rows
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT p.id, k.wersja, p.sciezka, p.plik, p.czas, p.wynik, p.detal, p.nazwa, p.rysunek,"
                             " p.nr, p.zlecenie, p.partia, p.nr_detalu, p.operator, p.maszyna"
                             " FROM kolejka k JOIN pomiary p ON p.nr = k.pomiar ORDER BY k.dodano, p.nr LIMIT ?"));
    q.addBindValue(Najwiecej);
    if (!Wykonaj(q, FBlad))
        return wynik;
    while (q.next()) {
        TRekordWyniku r;
        r.Id = q.value(0).toString();
        r.Wersja = q.value(1).toLongLong();
        r.Sciezka = q.value(2).toString();
        r.Plik = q.value(3).toString();
        r.W.Plik = r.Sciezka;
        r.W.Czas = QDateTime::fromMSecsSinceEpoch(q.value(4).toLongLong());
        r.W.Werdykt = q.value(5).toString();
        r.W.Detal = q.value(6).toString();
        r.W.Nazwa = q.value(7).toString();
        r.W.Rysunek = q.value(8).toString();
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            r.W.Identyfikacja.Pola[i] = q.value(10 + i).toString();
        wynik.append(r);
        numery.append(q.value(9).toLongLong());
    }
    QSqlQuery w(db);
    w.setForwardOnly(true);
    w.prepare(QStringLiteral("SELECT nr, obliczany, nominal, tol_minus, tol_plus, pominiety, ma_wartosc, wartosc, ok,"
                             " opis, przyrzad FROM wymiary WHERE pomiar = ? ORDER BY nr"));
    for (int i = 0; i < wynik.size(); ++i) {
        TRekordWyniku &r = wynik[i];
        w.addBindValue(numery[i]);
        if (!Wykonaj(w, FBlad))
            return {};
        while (w.next()) {
            TWierszWyniku x;
            x.Nr = w.value(0).toInt();
            x.Obliczany = w.value(1).toInt() != 0;
            x.Nominal = w.value(2).toDouble();
            x.TolMinus = w.value(3).toDouble();
            x.TolPlus = w.value(4).toDouble();
            x.Pominiety = w.value(5).toInt() != 0;
            x.MaWartosc = w.value(6).toInt() != 0;
            x.Wartosc = w.value(7).toDouble();
            x.OK = w.value(8).toInt() != 0;
            x.Opis = w.value(9).toString();
            x.Przyrzad = w.value(10).toString();
            r.W.Wiersze.append(x);
        }
    }
    return wynik;
}

bool TBazaWynikow::Wyslano(const QString &Id, qint64 Wersja)
{
    if (!Otwarta())
        return false;
    QSqlQuery q(QSqlDatabase::database(FPolaczenie, false));
    q.prepare(QStringLiteral("DELETE FROM kolejka WHERE pomiar = (SELECT nr FROM pomiary WHERE id = ?) AND wersja <= ?"));
    q.addBindValue(Id);
    q.addBindValue(Wersja);
    return Wykonaj(q, FBlad);
}

bool TBazaWynikow::IdentyfikacjeFolderu(const QString &Folder, QHash<QString, TIdentyfikacja> &Id)
{
    Id.clear();
    if (!Otwarta() || Folder.isEmpty())
        return false;
    QSqlQuery q(QSqlDatabase::database(FPolaczenie, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT sciezka, zlecenie, partia, nr_detalu, operator, maszyna FROM pomiary"
                             " WHERE folder = ? AND coalesce(zlecenie, partia, nr_detalu, operator, maszyna) IS NOT NULL"));
    q.addBindValue(ZUkosnikiem(Folder));
    if (!Wykonaj(q, FBlad))
        return false;
    while (q.next()) {
        TIdentyfikacja id;
        for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
            id.Pola[i] = q.value(1 + i).toString();
        Id.insert(q.value(0).toString(), id);
    }
    return true;
}
