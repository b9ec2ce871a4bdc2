#pragma once
// A private PostgreSQL server for a test: initdb into a temporary folder,
// password (scram) login on 127.0.0.1 at a free port, its socket in that
// folder. Run by root (as CI does) the server runs as the user "postgres".
// The client finds the password through a PGPASSFILE in the folder. Stopped
// (immediately) and removed with the object, also when the test fails.
#include "common/Pominiecie.h"
#include "store/SerwerWynikow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class TKlasterPostgres
{
public:
    inline static const QString UZYTKOWNIK = QStringLiteral("mervo");
    inline static const QString HASLO = QStringLiteral("Haslo-Testowe-7");

    // `Fsync` off makes a test faster; an immediate stop still loses
    // nothing committed (the system keeps the written pages).
    explicit TKlasterPostgres(bool Fsync = false) : FFsync(Fsync)
    {
        if (!FFolder.isValid()) {
            FPowod = QStringLiteral("no temporary folder");
            return;
        }
        FBin = Programy();
        if (FBin.isEmpty()) {
            FPowod = QStringLiteral("PostgreSQL server programs not found (/usr/lib/postgresql/*/bin)");
            return;
        }
        if (::geteuid() == 0) {
            if (!Uruchom(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), FFolder.path()}, false)) {
                FPowod = QStringLiteral("no user \"postgres\" to run the server as root");
                return;
            }
        }
        QFile pw(FFolder.filePath(QStringLiteral("haslo")));
        pw.open(QIODevice::WriteOnly);
        pw.write(HASLO.toUtf8() + "\n");
        pw.close();
        if (::geteuid() == 0)
            Uruchom(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), pw.fileName()}, false);
        if (!Uruchom(FBin + QStringLiteral("initdb"),
                     {QStringLiteral("-D"), Dane(), QStringLiteral("-U"), UZYTKOWNIK,
                      QStringLiteral("--pwfile=") + pw.fileName(), QStringLiteral("--auth-host=scram-sha-256"),
                      QStringLiteral("--auth-local=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                      QStringLiteral("--locale=C"), QStringLiteral("--no-sync")})) {
            FPowod = QStringLiteral("initdb failed: ") + FWyjscie;
            return;
        }
        QFile::remove(pw.fileName());
        FPort = WolnyPort();
        // The client (this process) reads the password from here.
        QFile pass(FFolder.filePath(QStringLiteral("pgpass")));
        pass.open(QIODevice::WriteOnly);
        pass.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(FPort).arg(UZYTKOWNIK, HASLO).toUtf8());
        pass.close();
        pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", pass.fileName().toLocal8Bit());
        if (!Start()) {
            FPowod = QStringLiteral("the server did not start: ") + FWyjscie + Dziennik();
            return;
        }
        FDziala = true;
    }

    ~TKlasterPostgres()
    {
        if (!FBin.isEmpty() && QFileInfo::exists(Dane() + QStringLiteral("/postmaster.pid")))
            Stop();
        if (::geteuid() == 0)
            Uruchom(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("root:root"), FFolder.path()},
                    false);
    }

    bool Dziala() const { return FDziala; }
    QString Powod() const { return FPowod; }
    int Port() const { return FPort; }

    // Settings of a station for database `Baza` (made by NowaBaza).
    TUstawieniaSerwera Ustawienia(const QString &Baza, const QString &Stanowisko = QStringLiteral("S1")) const
    {
        TUstawieniaSerwera u;
        u.Host = QStringLiteral("127.0.0.1");
        u.Port = FPort;
        u.Baza = Baza;
        u.Uzytkownik = UZYTKOWNIK;
        u.Ssl = QStringLiteral("disable");
        u.Stanowisko = Stanowisko;
        return u;
    }

    // A fresh, empty database.
    bool NowaBaza(const QString &Baza)
    {
        return Wykonaj(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(Baza))
               && Wykonaj(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(Baza));
    }

    // One statement on a connection of its own; a single value of the
    // answer goes to `Wartosc`.
    bool Wykonaj(const QString &Baza, const QString &Sql, QVariant *Wartosc = nullptr)
    {
        const QString nazwa = QStringLiteral("klaster-testowy");
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nazwa);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(FPort);
            db.setDatabaseName(Baza);
            db.setUserName(UZYTKOWNIK);
            db.setPassword(HASLO);
            db.setConnectOptions(QStringLiteral("options='-c client_min_messages=warning'"));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(Sql);
                if (!ok)
                    FWyjscie = q.lastError().text();
                if (ok && Wartosc)
                    *Wartosc = q.next() ? q.value(0) : QVariant();
            } else {
                FWyjscie = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(nazwa);
        return ok;
    }
    qint64 Liczba(const QString &Baza, const QString &Sql)
    {
        QVariant v;
        return Wykonaj(Baza, Sql, &v) ? v.toLongLong() : -1;
    }
    // The server process serving the program's one connection to `Baza`.
    qint64 ProcesProgramu(const QString &Baza)
    {
        return Liczba(Baza, QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = 'MERVO' "
                                           "AND datname = current_database()"));
    }

    // As a crash: no shutdown checkpoint, connections cut.
    bool Stop()
    {
        return Uruchom(FBin + QStringLiteral("pg_ctl"),
                       {QStringLiteral("stop"), QStringLiteral("-D"), Dane(), QStringLiteral("-m"),
                        QStringLiteral("immediate"), QStringLiteral("-w")});
    }
    bool Start()
    {
        const QString opcje = QStringLiteral("-c listen_addresses=127.0.0.1 -c port=%1 -c unix_socket_directories=%2 "
                                             "-c fsync=%3 -c max_connections=60 -c shared_buffers=64MB")
                                  .arg(FPort)
                                  .arg(FFolder.path(), FFsync ? QStringLiteral("on") : QStringLiteral("off"));
        return Uruchom(FBin + QStringLiteral("pg_ctl"),
                       {QStringLiteral("start"), QStringLiteral("-D"), Dane(), QStringLiteral("-w"),
                        QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-l"),
                        FFolder.filePath(QStringLiteral("dziennik.txt")), QStringLiteral("-o"), opcje});
    }
    QString Wyjscie() const { return FWyjscie; }
    QString Dziennik() const
    {
        QFile f(FFolder.filePath(QStringLiteral("dziennik.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(2000)) : QString();
    }

private:
    static QString Programy()
    {
        const QDir d(QStringLiteral("/usr/lib/postgresql"));
        QStringList wersje = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        std::sort(wersje.begin(), wersje.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &w : wersje) {
            const QString bin = d.filePath(w) + QStringLiteral("/bin/");
            if (QFileInfo::exists(bin + QStringLiteral("initdb")) && QFileInfo::exists(bin + QStringLiteral("pg_ctl")))
                return bin;
        }
        return QString();
    }
    static int WolnyPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port ? port : 54329;
    }
    QString Dane() const { return FFolder.filePath(QStringLiteral("dane")); }
    // As "postgres" when run by root.
    bool Uruchom(const QString &Program, const QStringList &Argumenty, bool JakoPostgres = true)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (JakoPostgres && ::geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), Program}
                                                   + Argumenty);
        else
            p.start(Program, Argumenty);
        if (!p.waitForFinished(120000)) {
            FWyjscie = p.errorString();
            p.kill();
            p.waitForFinished();
            return false;
        }
        FWyjscie = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir FFolder;
    QString FBin, FPowod, FWyjscie;
    int FPort = 0;
    bool FDziala = false;
    bool FFsync = false;
};

// A second base of a test class that needs a server: its initTestCase
// calls UruchomKlaster() (the class is skipped where PostgreSQL cannot
// run, and fails in CI) and its init NowaBazaTestu(), which gives each test function an
// empty database `Baza`.
struct TKlasterTestu {
    std::unique_ptr<TKlasterPostgres> K;
    QString Baza;
    int FBaza = 0;

    void UruchomKlaster()
    {
        K = std::make_unique<TKlasterPostgres>();
        if (!K->Dziala())
            POMIN_POZA_CI(QStringLiteral("PostgreSQL cannot run here: ") + K->Powod());
    }
    void NowaBazaTestu(const QString &Przedrostek)
    {
        Baza = Przedrostek + QString::number(++FBaza);
        QVERIFY2(K->NowaBaza(Baza), qPrintable(K->Wyjscie()));
    }
};

// A server process stopped (SIGSTOP), as a server that hangs: continued by
// Wznow(), on destruction, and at the latest after `LimitMs`, so a test
// that waits for it fails instead of hanging.
class TZatrzymanyProces
{
public:
    explicit TZatrzymanyProces(qint64 Pid, int LimitMs = 20000) : FPid(pid_t(Pid))
    {
        FZatrzymany = FPid > 0 && ::kill(FPid, SIGSTOP) == 0;
        if (FZatrzymany)
            FStraz = std::thread([this, LimitMs] {
                for (int i = 0; i < LimitMs / 50 && !FKoniec; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ::kill(FPid, SIGCONT);
            });
    }
    ~TZatrzymanyProces() { Wznow(); }
    bool Zatrzymany() const { return FZatrzymany; }
    void Wznow()
    {
        FKoniec = true;
        if (FStraz.joinable())
            FStraz.join();
    }

private:
    pid_t FPid;
    bool FZatrzymany = false;
    std::atomic<bool> FKoniec{false};
    std::thread FStraz;
};
