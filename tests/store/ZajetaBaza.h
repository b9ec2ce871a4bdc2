#pragma once
// A station database held by another program (a backup tool, a second copy
// of the program): a connection of its own holds it locked until it is let
// go: writers always, readers too with `Wylacznie` (it takes the whole file,
// so no other connection may have it open then).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QtTest>

class TZajetaBaza
{
public:
    explicit TZajetaBaza(const QString &Plik, bool Wylacznie = true)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNazwa);
            db.setDatabaseName(Plik);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            FTrzyma = db.open();
            QSqlQuery q(db);
            FTrzyma = FTrzyma && (!Wylacznie || q.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
                && q.exec(QStringLiteral("BEGIN EXCLUSIVE")) && q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        {
            QSqlDatabase inna = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNazwa + QStringLiteral("-proba"));
            inna.setDatabaseName(Plik);
            inna.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            QSqlQuery q(inna);
            FTrzyma = FTrzyma && inna.open() && !q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            FBezOdczytu = FTrzyma && !q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            q.finish();
            inna.close();
        }
        QSqlDatabase::removeDatabase(FNazwa + QStringLiteral("-proba"));
    }
    ~TZajetaBaza() { Zwolnij(); }
    // The lock really holds: another connection cannot write.
    bool Trzyma() const { return FTrzyma; }
    // Nor read.
    bool BezOdczytu() const { return FBezOdczytu; }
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
    bool FTrzyma = false, FBezOdczytu = false;
};
