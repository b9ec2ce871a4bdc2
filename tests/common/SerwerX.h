#pragma once
// A private virtual X server for the tests that run the real program: Xvfb
// picks a free display itself, and the server counts as started only once a
// client has been answered on it. Stopped with SIGTERM, so that it removes
// its sockets, when the object goes.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

class TSerwerX {
public:
    TSerwerX() = default;
    TSerwerX(const TSerwerX &) = delete;
    TSerwerX &operator=(const TSerwerX &) = delete;
    ~TSerwerX() { Zatrzymaj(); }

    static bool Dostepny()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Up to three servers in turn; false with the reason in Powod().
    bool Uruchom()
    {
        for (int proba = 1; proba <= 3; ++proba) {
            if (UruchomRaz())
                return true;
            Zatrzymaj();
        }
        return false;
    }

    // ":N" while it runs.
    QString Ekran() const { return FEkran; }
    QString Powod() const { return FPowod; }

    // The environment with DISPLAY set to this server.
    QProcessEnvironment Srodowisko(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const
    {
        env.insert(QStringLiteral("DISPLAY"), FEkran);
        return env;
    }

    // Whether the server still answers a client.
    bool Odpowiada() const
    {
        if (FX.state() != QProcess::Running || FEkran.isEmpty())
            return false;
        QProcess p;
        p.setProcessEnvironment(Srodowisko());
        p.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    void Zatrzymaj()
    {
        if (FX.state() != QProcess::NotRunning) {
            FX.terminate();
            if (!FX.waitForFinished(5000)) {
                FX.kill();
                FX.waitForFinished(5000);
            }
        }
        FEkran.clear();
    }

private:
    mutable QProcess FX;
    QString FEkran, FPowod;

    bool UruchomRaz()
    {
        FX.setProcessChannelMode(QProcess::SeparateChannels);
        FX.setStandardErrorFile(QProcess::nullDevice());
        FX.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
        if (!FX.waitForStarted(10000)) {
            FPowod = QStringLiteral("Xvfb nie wystartował: ") + FX.errorString();
            return false;
        }
        // The number comes with a newline once the server is ready.
        QByteArray numer;
        QElapsedTimer t;
        t.start();
        while (!numer.endsWith('\n')) {
            if (FX.state() != QProcess::Running || t.elapsed() > 20000) {
                FPowod = QStringLiteral("Xvfb nie podał numeru ekranu");
                return false;
            }
            FX.waitForReadyRead(100);
            numer += FX.readAllStandardOutput();
        }
        FEkran = QLatin1Char(':') + QString::fromLatin1(numer.trimmed());
        t.restart();
        while (!Odpowiada()) {
            if (FX.state() != QProcess::Running || t.elapsed() > 10000) {
                FPowod = QStringLiteral("Xvfb na ekranie %1 nie odpowiada").arg(FEkran);
                return false;
            }
            QThread::msleep(100);
        }
        return true;
    }
};
