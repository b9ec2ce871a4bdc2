#pragma once
// Runs the current test function as the unprivileged user "nobody" when the
// test program runs as root (as CI does): root writes into read-only folders,
// so without this the read-only paths would never be tested there.
//
//   void folderTylkoDoOdczytu()
//   {
//       JAKO_ZWYKLY_UZYTKOWNIK();   // as root: re-run as "nobody", take its verdict
//       ...                         // the test itself, as an ordinary user
//   }
//
// As root the macro starts this test program again as "nobody" with only this
// function (and data row) of this test class, prints the child's output when
// it fails, and returns from the test function. As anyone else it does
// nothing. Everything the test creates (temporary folders included) is then
// created by "nobody" and owned by it. Files the child needs from the build
// folder must be readable by others (the usual umask 022 gives that).
#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace ZwyklyUzytkownikSzczegoly {

// The child's exit code when it could not become "nobody".
constexpr int BEZ_ZMIANY_UZYTKOWNIKA = 125;

// true when the test ran in a child: the caller returns at once, the verdict
// (pass, failure or skip) is already recorded.
inline bool UruchomJakoNobody(const char *klasa, const char *plik, int linia)
{
    if (::geteuid() != 0)
        return false;
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        QTest::qSkip("no user \"nobody\" to run the test as", plik, linia);
        return true;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    QString funkcja = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *wiersz = QTest::currentDataTag())
        funkcja += QLatin1Char(':') + QString::fromUtf8(wiersz);

    QProcess dziecko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERVO_TEST_KLASA"), QString::fromLatin1(klasa));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's, not usable by "nobody"
    dziecko.setProcessEnvironment(env);
    dziecko.setWorkingDirectory(QStringLiteral("/tmp"));
    dziecko.setProcessChannelMode(QProcess::MergedChannels);
    dziecko.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(BEZ_ZMIANY_UZYTKOWNIKA);
    });
    dziecko.start(QCoreApplication::applicationFilePath(), {funkcja});
    const bool skonczyl = dziecko.waitForFinished(300000);
    const QByteArray wyjscie = dziecko.readAll();
    if (!skonczyl) {
        dziecko.kill();
        dziecko.waitForFinished();
    }
    if (skonczyl && dziecko.exitStatus() == QProcess::NormalExit
        && dziecko.exitCode() == BEZ_ZMIANY_UZYTKOWNIKA) {
        QTest::qSkip("cannot switch to the user \"nobody\"", plik, linia);
        return true;
    }
    if (dziecko.error() == QProcess::FailedToStart) {
        QTest::qFail(qPrintable(QStringLiteral("\"nobody\" cannot start %1 (the build folder and its parents "
                                               "must be readable and searchable by others)")
                                    .arg(QCoreApplication::applicationFilePath())),
                     plik, linia);
        return true;
    }
    const bool dobrze = skonczyl && dziecko.exitStatus() == QProcess::NormalExit && dziecko.exitCode() == 0;
    if (!dobrze) {
        qWarning().noquote() << "---- run as \"nobody\":\n" + QString::fromLocal8Bit(wyjscie);
        QTest::qFail(qPrintable(QStringLiteral("%1 failed when run as \"nobody\"").arg(funkcja)), plik, linia);
    } else if (wyjscie.contains("SKIP   :")) {
        QTest::qSkip("skipped when run as \"nobody\"", plik, linia);
    }
    return true;
}

} // namespace ZwyklyUzytkownikSzczegoly

#define JAKO_ZWYKLY_UZYTKOWNIK()                                                                    \
    do {                                                                                            \
        if (ZwyklyUzytkownikSzczegoly::UruchomJakoNobody(metaObject()->className(), __FILE__,      \
                                                         __LINE__))                                 \
            return;                                                                                 \
    } while (false)
