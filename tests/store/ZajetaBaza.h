#pragma once
// A station database held by another program (a backup tool, a second copy
// of the program): a connection of its own holds it locked, readers and
// writers alike, until it is let go.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QtTest>

class TZajetaBaza
{
public:
    explicit TZajetaBaza(const QString &Plik)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNazwa);
            db.setDatabaseName(Plik);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            FTrzyma = db.open();
            QSqlQuery q(db);
            FTrzyma = FTrzyma && q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
                && q.exec(QStringLiteral("BEGIN EXCLUSIVE")) && q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        // Another connection is refused even a read.
        {
            QSqlDatabase inna = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNazwa + QStringLiteral("-proba"));
            inna.setDatabaseName(Plik);
            inna.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            FTrzyma = FTrzyma && inna.open() && !QSqlQuery(inna).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            inna.close();
        }
        QSqlDatabase::removeDatabase(FNazwa + QStringLiteral("-proba"));
    }
    ~TZajetaBaza() { Zwolnij(); }
    // The lock really holds.
    bool Trzyma() const { return FTrzyma; }
    void Zwolnij()
    {
        if (!QSqlDatabase::contains(FNazwa))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(FNazwa, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(FNazwa);
    }

private:
    const QString FNazwa = QStringLiteral("zajeta-baza");
    bool FTrzyma = false;
};
