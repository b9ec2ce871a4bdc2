#pragma once
// A real network share for a test: the FUSE pass-through of UdzialFuse.c
// mounted over a folder, every call of every program (Qt's own stat and
// directory listing too) going through it, slowed or hanging as the test
// says. The mount goes with the object, with the test program when it is
// killed (the pass-through dies with it and auto_unmount unmounts), and
// mounts left by a killed earlier run are unmounted at the start.
//
//   TUdzialFuse udzial(S->Program() + "serwer/", S->Biblioteka());
//   if (!udzial.Dziala()) POMIN_POZA_CI(udzial.Powod());
//   udzial.Spowolnij(2, 40);  udzial.Odlacz(30000);  udzial.Przywroc();
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <csignal>

#ifndef MERVO_UDZIAL_FUSE
#define MERVO_UDZIAL_FUSE ""
#endif

class TUdzialFuse {
public:
    TUdzialFuse(const QString &Zrodlo, const QString &Punkt)
        : FPunkt(QDir::cleanPath(QFileInfo(Punkt).absoluteFilePath())),
          FSterowanie(QDir::cleanPath(QFileInfo(Zrodlo).absoluteFilePath()) + QStringLiteral(".sterowanie"))
    {
        SprzatnijPozostale();
        const QString program = QStringLiteral(MERVO_UDZIAL_FUSE);
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            FPowod = QStringLiteral("the FUSE pass-through was not built (libfuse3-dev missing)");
            return;
        }
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            FPowod = QStringLiteral("/dev/fuse is missing");
            return;
        }
        QDir().mkpath(Zrodlo);
        QDir().mkpath(FPunkt);
        Steruj(QStringLiteral("wywolanie=0 synchronizacja=0 nieobecny=0 zawieszenie=0"), false);
        FProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProces.start(program, {Zrodlo, FPunkt, FSterowanie, QString::number(QCoreApplication::applicationPid())});
        QElapsedTimer t;
        t.start();
        while (!Zamontowany(FPunkt) && t.elapsed() < 10000 && FProces.state() != QProcess::NotRunning)
            QThread::msleep(10);
        if (!Zamontowany(FPunkt)) {
            FPowod = QStringLiteral("the FUSE pass-through did not mount: ") + FProces.errorString();
            Zakoncz();
        }
    }
    ~TUdzialFuse() { Zakoncz(); }
    TUdzialFuse(const TUdzialFuse &) = delete;
    TUdzialFuse &operator=(const TUdzialFuse &) = delete;

    bool Dziala() const { return FPowod.isEmpty(); }
    QString Powod() const { return FPowod; }

    bool Spowolnij(int NaWywolanieMs, int NaSynchronizacjeMs)
    {
        return Steruj(QStringLiteral("wywolanie=%1 synchronizacja=%2 nieobecny=0 zawieszenie=0")
                          .arg(NaWywolanieMs)
                          .arg(NaSynchronizacjeMs));
    }
    // Gone: each call hangs up to `ZawieszenieMs`, then fails with EIO.
    bool Odlacz(int ZawieszenieMs)
    {
        return Steruj(QStringLiteral("wywolanie=0 synchronizacja=0 nieobecny=1 zawieszenie=%1").arg(ZawieszenieMs));
    }
    // Back at full speed; hanging calls fail at once.
    bool Przywroc() { return Steruj(QStringLiteral("wywolanie=0 synchronizacja=0 nieobecny=0 zawieszenie=0")); }

    static bool Zamontowany(const QString &Punkt)
    {
        QFile f(QStringLiteral("/proc/self/mountinfo"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &linia : f.readAll().split('\n')) {
            const QList<QByteArray> pola = linia.split(' ');
            if (pola.size() > 4 && Odkoduj(pola[4]) == Punkt)
                return true;
        }
        return false;
    }

private:
    // Octal escapes of /proc/self/mountinfo (a space is "\040").
    static QString Odkoduj(const QByteArray &b)
    {
        QByteArray w;
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] == '\\' && i + 3 < b.size()) {
                w += char(b.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                w += b[i];
            }
        }
        return QString::fromUtf8(w);
    }
    // The control file is written whole; the pass-through acknowledges it.
    bool Steruj(const QString &Tekst, bool Czekaj = true)
    {
        QSaveFile f(FSterowanie);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(Tekst.toUtf8());
        if (!f.commit())
            return false;
        if (!Czekaj)
            return true;
        QElapsedTimer t;
        t.start();
        QFile stan(FSterowanie + QStringLiteral(".stan"));
        while (t.elapsed() < 5000) {
            if (stan.open(QIODevice::ReadOnly)) {
                const bool zastosowany = stan.readAll() == Tekst.toUtf8();
                stan.close();
                if (zastosowany)
                    return true;
            }
            QThread::msleep(2);
        }
        return false;
    }
    static void Odmontuj(const QString &Punkt)
    {
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), Punkt});
    }
    void Zakoncz()
    {
        if (FProces.state() == QProcess::NotRunning)
            return;
        Przywroc(); // nothing hangs while it goes
        FProces.terminate(); // it unmounts as it ends
        if (!FProces.waitForFinished(3000)) {
            FProces.kill();
            FProces.waitForFinished(3000);
        }
        if (Zamontowany(FPunkt))
            Odmontuj(FPunkt);
    }
    // Mounts of an earlier run whose test program is gone.
    static void SprzatnijPozostale()
    {
        QFile f(QStringLiteral("/proc/self/mountinfo"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &linia : f.readAll().split('\n')) {
            const qsizetype kreska = linia.indexOf(" - ");
            const QList<QByteArray> pola = linia.split(' ');
            if (kreska < 0 || pola.size() < 5)
                continue;
            const QList<QByteArray> dalej = linia.mid(kreska + 3).split(' ');
            if (dalej.size() < 2 || !dalej[1].startsWith("mervo-udzial:"))
                continue;
            const qint64 pid = dalej[1].mid(13).toLongLong();
            if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                Odmontuj(Odkoduj(pola[4]));
        }
    }

    const QString FPunkt, FSterowanie;
    QString FPowod;
    QProcess FProces;
};
