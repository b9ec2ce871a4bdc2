// The Debian package as a machine receives it: made by CPack from this build
// folder, unpacked with dpkg-deb into a temporary root, its files checked
// with the tools a desktop uses on them, and the unpacked program started
// under Xvfb as an ordinary user with a project as its argument.
#include "branding/Logo.h"
#include "branding/OknoOProgramie.h"
#include "common/Pliki.h"
#include "common/Pominiecie.h"
#include "common/Rysunki.h"
#include "common/SerwerX.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Kod stays -1 until the program has ended normally, so a check for 0 fails on a crash and a
// timeout as well as on a bad exit code.
struct TWynik {
    int Kod = -1;
    QByteArray Wyjscie, Bledy;
};

// Runs a program to its end, blocking the test, and keeps both output streams apart so that
// callers can demand an empty stderr. After ms milliseconds the program is killed and the result
// carries Kod -1, with a message in Bledy in place of the program's own errors.
TWynik Uruchom(const QString &program, const QStringList &argumenty, int ms = 120000,
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, argumenty);
    TWynik w;
    if (!p.waitForFinished(ms)) {
        p.kill();
        // Reaps the killed process before p is destroyed.
        p.waitForFinished();
        w.Bledy = "nie skończył się w czasie: " + program.toUtf8();
        return w;
    }
    // exitCode() means something only after a normal exit; a crash is turned into -1 so that it
    // can't pass for success.
    w.Kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.Wyjscie = p.readAllStandardOutput();
    w.Bledy = p.readAllStandardError();
    return w;
}

// Polls warunek about ten times a second until it holds or ms has passed. The condition is checked
// before the clock, so it is tried at least once, even with ms 0, and once more after the last
// sleep. Time spent inside the condition counts too, so a slow one can overrun the limit.
bool Czekaj(const std::function<bool()> &warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > ms)
            return false;
        // Sleeps without running an event loop; a condition that watches a QProcess has to make it
        // look at its child itself.
        QTest::qSleep(100);
    }
    return true;
}

// The target of a symbolic link as it is written in the link.
QString CelLinku(const QString &link)
{
    char cel[4096];
    // readlink() writes no terminating zero, so the text is cut by the returned length. On an
    // error n is -1 and the result is an empty string.
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), cel, sizeof cel);
    return QFile::decodeName(QByteArray(cel, n > 0 ? int(n) : 0));
}

// "key=value" lines of a desktop entry's main group.
QMap<QString, QString> WpisyPulpitu(const QByteArray &tekst)
{
    // Group headers are not tracked: lines of all groups land in one map, and the later of two
    // equal keys wins.
    QMap<QString, QString> w;
    for (const QString &l : QString::fromUtf8(tekst).split(QLatin1Char('\n'))) {
        const qsizetype i = l.indexOf(QLatin1Char('='));
        // i > 0 drops lines without "=" and those with an empty key. The cut is at the first "=",
        // so "A=b=c" gives key "A" and value "b=c". Nothing is trimmed, so stray spaces show up in
        // the comparisons.
        if (i > 0 && !l.startsWith(QLatin1Char('#')))
            w.insert(l.left(i), l.mid(i + 1));
    }
    return w;
}
} // namespace

// Qt Test runs initTestCase() first and skips the other slots if it fails, so they may rely on
// FDeb and FKorzen being set. They treat the unpacked tree as read-only and put their working
// copies elsewhere in FTemp, which is removed with the object.
class TstPakiet : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    // FDeb is the path of the built package, FKorzen the root it was unpacked into. FKorzen ends
    // with "/", so paths joined to it must not start with one: "usr/bin/mervo", not
    // "/usr/bin/mervo".
    QString FDeb, FKorzen;

    QString Korzen(const QString &wzgledna) const { return FKorzen + wzgledna; }

private slots:
    void initTestCase()
    {
        // dpkg-shlibdeps and file are not started by this test itself: CPack's DEB generator uses
        // them to work out the shared library dependencies.
        for (const char *narzedzie : {"dpkg-deb", "dpkg-shlibdeps", "file", "desktop-file-validate", "update-desktop-database",
                                      "xmllint", "update-mime-database", "Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(narzedzie)).isEmpty())
                POMIN_POZA_CI(QStringLiteral("brak %1 (scripts/test instaluje potrzebne pakiety)").arg(narzedzie));
        QVERIFY(FTemp.isValid());
        // An ordinary user must reach the unpacked program.
        QVERIFY(QFile::setPermissions(FTemp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                        | QFile::ExeOther));
        const QString wyjscie = FTemp.filePath(QStringLiteral("pakiet"));
        // CPACK and KONFIG_CPACK must be string literals defined by the build. The output goes to
        // a fresh folder in FTemp, so a package left in the build folder can't be picked up by
        // mistake. Packing gets twice the usual time limit.
        const TWynik cpack = Uruchom(QStringLiteral(CPACK), {"--config", KONFIG_CPACK, "-G", "DEB", "-B", wyjscie}, 240000);
        QVERIFY2(cpack.Kod == 0, (cpack.Wyjscie + cpack.Bledy).constData());
        const QStringList deb = QDir(wyjscie).entryList({QStringLiteral("*.deb")}, QDir::Files);
        // Exactly one package: with more, deb.first() would be an arbitrary choice, and with none
        // it would have nothing to return.
        QCOMPARE(deb.size(), 1);
        FDeb = wyjscie + QLatin1Char('/') + deb.first();
        FKorzen = FTemp.filePath(QStringLiteral("korzen")) + QLatin1Char('/');
        const TWynik x = Uruchom(QStringLiteral("dpkg-deb"), {"-x", FDeb, FKorzen});
        QVERIFY2(x.Kod == 0, x.Bledy.constData());
    }

    void nazwaIZaleznosci()
    {
        // The architecture is asked of the machine, so the expected name follows it: on amd64 it
        // ends with "_amd64.deb". trimmed() removes the newline that dpkg prints.
        const TWynik arch = Uruchom(QStringLiteral("dpkg"), {"--print-architecture"});
        QCOMPARE(QFileInfo(FDeb).fileName(),
                 QStringLiteral("mervo_%1_%2.deb").arg(WERSJA_PROGRAMU, QString::fromUtf8(arch.Wyjscie.trimmed())));
        // Asked for several fields, dpkg-deb puts the name before each value; the checks below
        // rely on those "Package: " and "Depends: " prefixes.
        const TWynik pola = Uruchom(QStringLiteral("dpkg-deb"), {"-f", FDeb, "Package", "Version", "Depends"});
        QCOMPARE(pola.Kod, 0);
        // The text is kept whole, newlines included, because the patterns below need a delimiter
        // on both sides of a name. In "Depends: libc6 (>= 2.34), libqt6pdf6\n" the first name is
        // found between ": " and a space, the second between ", " and the newline. A longer name
        // that merely begins the same doesn't count.
        const QString t = QString::fromUtf8(pola.Wyjscie);
        QVERIFY2(t.contains(QStringLiteral("Package: mervo\n")), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("Version: ") + WERSJA_PROGRAMU + QLatin1Char('\n')), qPrintable(t));
        // Computed from the executables and the module, plus what is loaded at run time.
        for (const char *zalezy : {"libc6", "libqt6widgets6", "libqt6pdf6", "libqt6multimedia6", "libqt6printsupport6",
                                   "qt6-translations-l10n", "fonts-liberation2", "libqt6sql6-sqlite",
                                   "libqt6sql6-psql", "libpoppler-qt6-3", "tesseract-ocr-eng", "tesseract-ocr-pol",
                                   "libtesseract5"})
            QVERIFY2(QRegularExpression(QStringLiteral("[:,] %1[ ,\n]").arg(QLatin1String(zalezy))).match(t).hasMatch(),
                     qPrintable(QLatin1String(zalezy) + QStringLiteral(" nie ma w:\n") + t));
    }

    // Every file of the package, nothing more: the program folder under
    // /usr/lib/mervo, links to it in /usr/bin, the desktop's files; all of
    // them root's, folders and programs 755, the rest 644.
    void plikiPakietu()
    {
        // " -> " marks a link with its target, "*" an executable. The entries must stay in the
        // order sort() gives, by character code: "mervo*" comes before "mervo-dane*" because "*"
        // sorts before "-", and "LICENSES.txt" before "lib..." because capitals come first.
        const QStringList oczekiwane = {
            "usr/bin/mervo -> ../lib/mervo/mervo",
            "usr/bin/mervo-dane -> ../lib/mervo/mervo-dane",
            "usr/lib/mervo/LICENSES.txt",
            "usr/lib/mervo/libmervo_dzwiek.so",
            "usr/lib/mervo/libmervo_ocr_modul.so",
            "usr/lib/mervo/libpdfium.so",
            "usr/lib/mervo/mervo*",
            "usr/lib/mervo/mervo-dane*",
            "usr/share/applications/mervo.desktop",
            "usr/share/doc/mervo/copyright",
            "usr/share/icons/hicolor/256x256/apps/mervo.png",
            "usr/share/icons/hicolor/32x32/apps/mervo.png",
            "usr/share/mime/packages/mervo.xml",
        };
        QStringList pliki;
        // Hidden and System bring in dot files, broken links and special files, so a stray one of
        // these also breaks the comparison. Empty folders are not listed.
        QDirIterator it(FKorzen, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            QString w = f.filePath().mid(FKorzen.size());
            // The link test must come first: isExecutable() follows the link, so "usr/bin/mervo"
            // would otherwise be listed as a program and its target never checked.
            if (f.isSymLink())
                w += QStringLiteral(" -> ") + CelLinku(f.filePath());
            else if (f.isExecutable())
                w += QLatin1Char('*');
            pliki.append(w);
        }
        pliki.sort();
        QCOMPARE(pliki, oczekiwane);

        // Owners and modes are read from the archive's own listing, since files unpacked by an
        // ordinary user belong to that user.
        const TWynik lista = Uruchom(QStringLiteral("dpkg-deb"), {"-c", FDeb});
        QCOMPARE(lista.Kod, 0);
        for (const QString &l : QString::fromUtf8(lista.Wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The second column is owner/group. Links are checked here too, before they are left
            // out of the mode check.
            QVERIFY2(l.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty) == QLatin1String("root/root"), qPrintable(l));
            // One character for the type and nine for the permissions, as in "-rw-r--r--".
            const QString tryb = l.left(10);
            // The path fragment fits both mervo and mervo-dane in the program folder. The
            // libraries there, such as "/usr/lib/mervo/libpdfium.so", don't contain it and so must
            // be 644.
            const bool wykonywalny = tryb.startsWith(QLatin1Char('d')) || l.contains(QLatin1String("/usr/lib/mervo/mervo"));
            // A link is listed with mode rwxrwxrwx, which says nothing about its target.
            if (tryb.startsWith(QLatin1Char('l')))
                continue;
            QVERIFY2(tryb.mid(1) == (wykonywalny ? QLatin1String("rwxr-xr-x") : QLatin1String("rw-r--r--")), qPrintable(l));
        }
    }

    // The menu entry as the desktop reads it, and MERVO as the program of
    // its project files.
    void wpisMenu()
    {
        const QString wpis = Korzen(QStringLiteral("usr/share/applications/mervo.desktop"));
        const TWynik w = Uruchom(QStringLiteral("desktop-file-validate"), {wpis});
        // The validator can print warnings and still exit with 0, so its silence is required as
        // well.
        QVERIFY2(w.Kod == 0 && w.Wyjscie.isEmpty() && w.Bledy.isEmpty(), (w.Wyjscie + w.Bledy).constData());
        const QMap<QString, QString> k = WpisyPulpitu(Czytaj(wpis));
        QCOMPARE(k.value("Type"), QStringLiteral("Application"));
        QCOMPARE(k.value("Name"), QStringLiteral("MERVO"));
        QCOMPARE(k.value("GenericName"), QStringLiteral("Pomiary suwmiarką"));
        QVERIFY(k.value("Comment").startsWith(QStringLiteral("Pomiary detali suwmiarką według rysunku")));
        // %f stands for a single file path, the same way programZwyklegoUzytkownika() passes its
        // project.
        QCOMPARE(k.value("Exec"), QStringLiteral("mervo %f"));
        // A bare name, looked up in the icon theme; it has to match the mervo.png files under
        // hicolor that ikony() checks.
        QCOMPARE(k.value("Icon"), QStringLiteral("mervo"));
        // Must be the same type that mervo.xml defines, or project files would not lead to this
        // entry.
        QCOMPARE(k.value("MimeType"), QStringLiteral("application/x-mervo-project;"));
        QCOMPARE(k.value("Categories"), QStringLiteral("Education;Engineering;"));

        // update-desktop-database writes mimeinfo.cache into the folder it is given, so it works
        // on a copy and the unpacked tree keeps only the package's files.
        const QString aplikacje = FTemp.filePath(QStringLiteral("aplikacje"));
        QVERIFY(QDir().mkpath(aplikacje));
        QVERIFY(QFile::copy(wpis, aplikacje + QStringLiteral("/mervo.desktop")));
        const TWynik baza = Uruchom(QStringLiteral("update-desktop-database"), {aplikacje});
        QVERIFY2(baza.Kod == 0, baza.Bledy.constData());
        QVERIFY(Czytaj(aplikacje + QStringLiteral("/mimeinfo.cache")).contains("\napplication/x-mervo-project=mervo.desktop;\n"));
    }

    // The project files' type: well-formed XML that the MIME database takes
    // as "*.mervo" with the logo as its icon.
    void typPlikowProjektu()
    {
        const QString xml = Korzen(QStringLiteral("usr/share/mime/packages/mervo.xml"));
        // --noout suppresses the document itself, leaving only error messages. This checks that
        // the XML is well formed, not what it means.
        const TWynik w = Uruchom(QStringLiteral("xmllint"), {"--noout", xml});
        QVERIFY2(w.Kod == 0 && w.Bledy.isEmpty(), w.Bledy.constData());
        QVERIFY(Czytaj(xml).contains("<comment>Projekt MERVO</comment>"));
        // update-mime-database reads the "packages" subfolder and writes its results beside it,
        // hence this layout and the copy.
        const QString mime = FTemp.filePath(QStringLiteral("mime"));
        QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
        QVERIFY(QFile::copy(xml, mime + QStringLiteral("/packages/mervo.xml")));
        // Its data folder is the search path here: no note about it on stderr.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), FTemp.path());
        const TWynik baza = Uruchom(QStringLiteral("update-mime-database"), {mime}, 120000, env);
        QVERIFY2(baza.Kod == 0 && baza.Bledy.isEmpty(), baza.Bledy.constData());
        // A globs2 line is weight:type:pattern. The search starts at the first colon, so the
        // weight is left open.
        QVERIFY(Czytaj(mime + QStringLiteral("/globs2")).contains(":application/x-mervo-project:*.mervo\n"));
        QVERIFY(Czytaj(mime + QStringLiteral("/icons")).contains("application/x-mervo-project:mervo\n"));
        QVERIFY(Czytaj(mime + QStringLiteral("/subclasses")).contains("application/x-mervo-project text/plain\n"));
    }

    // Each row pairs an icon size, which also names its hicolor folder, with the index of the
    // picture Logo::Obraz() must give for it.
    void ikony_data()
    {
        QTest::addColumn<int>("bok");
        QTest::addColumn<int>("logo");
        QTest::newRow("32") << 32 << 0;
        QTest::newRow("256") << 256 << 2;
    }
    void ikony()
    {
        QFETCH(int, bok);
        QFETCH(int, logo);
        const QImage ikona(Korzen(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/mervo.png").arg(bok)));
        // A missing or unreadable file gives a null image of size 0x0 and fails here.
        QCOMPARE(ikona.size(), QSize(bok, bok));
        // Both sides are brought to one pixel format first, so that only the picture is compared
        // and not how each image happens to be stored.
        QCOMPARE(ikona.convertToFormat(QImage::Format_RGB32), Logo::Obraz(logo).convertToFormat(QImage::Format_RGB32));
    }

    // The copyright file carries the licence's whole text.
    void prawaAutorskie()
    {
        const QString tekst = QString::fromUtf8(Czytaj(Korzen(QStringLiteral("usr/share/doc/mervo/copyright"))));
        QVERIFY(tekst.startsWith(QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
        QVERIFY(tekst.contains(QStringLiteral("\nFiles: *\nCopyright: 2026 Zespół MERVO\nLicense: GPL-3+\n")));
        // The blank line before it tells the licence's own paragraph from the "License: GPL-3+"
        // line in the "Files: *" paragraph, which follows a single newline.
        const qsizetype akapit = tekst.indexOf(QStringLiteral("\n\nLicense: GPL-3+\n"));
        QVERIFY(akapit > 0);
        QStringList tresc;
        // 18 is the length of the text searched for above: two newlines, the 15 characters of
        // "License: GPL-3+" and one more newline. It must change with that text. Everything after
        // it has to be indented, so no other paragraph may follow this one.
        for (const QString &l : tekst.mid(akapit + 18).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(l.startsWith(QLatin1Char(' ')), qPrintable(l));
            // Undoes the format's escaping: " ." stands for an empty line, and other lines lose
            // just their one leading space, which keeps the licence's own indentation.
            tresc.append(l == QLatin1String(" .") ? QString() : l.mid(1));
        }
        // Trimming removes the indentation of the title and the final newline, so that the text
        // can be matched against the end of the unescaped paragraph.
        const QString licencja = QString::fromUtf8(Czytaj(QStringLiteral(LICENCJA))).trimmed();
        QVERIFY(licencja.startsWith(QStringLiteral("GNU GENERAL PUBLIC LICENSE")));
        QVERIFY(tresc.join(QLatin1Char('\n')).endsWith(licencja));
        // Joined with spaces instead of newlines, so the notice is recognised wherever its lines
        // are wrapped.
        QVERIFY(tresc.join(QLatin1Char(' ')).startsWith(QStringLiteral(
            "This program is free software: you can redistribute it and/or modify it under the terms of the GNU "
            "General Public License as published by the Free Software Foundation, either version 3 of the License, "
            "or (at your option) any later version.")));
    }

    // The unpacked program, started through /usr/bin/mervo by an ordinary
    // user (as root: "nobody") with a temporary home and a project with a
    // PDF drawing: the window shows the project (so the engine module was
    // found beside the program), the settings and the library land in the
    // user's folders, and the program folder stays as installed.
    void programZwyklegoUzytkownika()
    {
        const QString dom = FTemp.filePath(QStringLiteral("dom"));
        const QString folderDetalu = dom + QStringLiteral("/Rysunki/BU-6050-01/");
        const QString projekt = folderDetalu + QStringLiteral("BU-6050-01.mervo");
        ZrobPdf(folderDetalu + QStringLiteral("BU-6050-01.pdf"), 1);
        // The project names its drawing without a folder; the PDF made above lies beside it.
        Pisz(projekt, "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=BU-6050-01.pdf\r\n\r\n[1]\r\nX=0.3\r\nY=0.3\r\nNOMINAL=10\r\n"
                      "TOL_MINUS=0.1\r\nTOL_PLUS=0.1\r\n");
        const QString program = Korzen(QStringLiteral("usr/lib/mervo"));
        // Taken before the start and compared by name at the end, to show that the program added
        // and removed nothing here.
        const QStringList zainstalowane = QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // As installed: nobody but root may write there (an ordinary user
        // running the test owns the unpacked files).
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                   | QFile::ReadOther | QFile::ExeOther));
        // Gives the owner write access back however the slot ends, since a failed QVERIFY returns
        // at once. Without it an ordinary user's FTemp could not delete the files in this folder.
        const auto przywroc = qScopeGuard([&] {
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        });
        // Without root the program simply runs as the current user, and the switch below is
        // skipped.
        uid_t uid = ::getuid();
        gid_t gid = ::getgid();
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody)
                POMIN_POZA_CI(QStringLiteral("brak użytkownika \"nobody\""));
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            // The iterator below doesn't return the folder it starts from, so the home folder
            // itself is handed over here; the program has to create its settings in it.
            QVERIFY(::chown(QFile::encodeName(dom).constData(), uid, gid) == 0);
            QDirIterator it(dom, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                QVERIFY(::chown(QFile::encodeName(it.next()).constData(), uid, gid) == 0);
        }

        // Declared before mervo, so it is destroyed after it: the program is stopped while its
        // display still exists.
        TSerwerX x;
        QVERIFY2(x.Uruchom(), qPrintable(x.Powod()));
        const QString ekran = x.Ekran();
        QProcess mervo;
        // Must follow the declaration of mervo, which it captures by reference. It stops the
        // program when a check fails and the slot returns early.
        const auto zakoncz = qScopeGuard([&] {
            if (mervo.state() != QProcess::NotRunning) {
                mervo.kill();
                mervo.waitForFinished(5000);
            }
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these removed, the folders follow from HOME alone. Otherwise settings would go to
        // the folders of whoever runs the test, and the checks under dom would fail.
        for (const char *zmienna : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                                    "XDG_CONFIG_DIRS", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(zmienna));
        env.insert(QStringLiteral("HOME"), dom);
        env.insert(QStringLiteral("DISPLAY"), ekran);
        // The program needs the real X11 plugin, because xdotool looks for its window on the X
        // server.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        mervo.setProcessEnvironment(env);
        mervo.setWorkingDirectory(dom);
        // Runs in the child between fork and exec. The order matters: groups and gid have to be
        // changed while the process is still root, as setuid() gives up that right. If any step
        // fails, _exit() ends the child before the program starts, without running the test's own
        // exit handlers.
        mervo.setChildProcessModifier([uid, gid] {
            if (::getuid() != uid && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(125);
        });
        // Started through the link, as from a menu or a shell. The unknown argument must not stop
        // the project from opening; the message about it is checked at the end.
        mervo.start(Korzen(QStringLiteral("usr/bin/mervo")), {projekt, QStringLiteral("--nieznany")});
        QVERIFY2(mervo.waitForStarted(10000), qPrintable(mervo.errorString()));

        // Returns the output as lines without empty ones. The exit code is not looked at: a search
        // that finds nothing gives an empty list.
        const auto xdo = [&](const QStringList &argumenty) {
            QProcess p;
            p.setProcessEnvironment(x.Srodowisko());
            p.start(QStringLiteral("xdotool"), argumenty);
            p.waitForFinished(15000);
            return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        QString tytul;
        const bool otwarty = Czekaj([&] {
            const QStringList okna = xdo({"search", "--onlyvisible", "--name", "^MERVO"});
            // value(0) gives an empty string if the window disappears between the two xdotool
            // calls.
            tytul = okna.isEmpty() ? QString() : xdo({"getwindowname", okna.first()}).value(0);
            // Ends the wait early when the program has exited, instead of spending the whole 30
            // seconds. waitForFinished(0) is what makes QProcess notice the exit, as no event loop
            // runs while Czekaj() sleeps.
            return tytul == QLatin1String("MERVO - BU-6050-01") || mervo.waitForFinished(0)
                   || mervo.state() == QProcess::NotRunning;
        }, 30000);
        // Read once and kept: the message below is built on success too.
        QByteArray bledy = mervo.readAllStandardError();
        // otwarty is also true when the program exited, so its state has to be checked separately.
        QVERIFY2(otwarty && mervo.state() == QProcess::Running,
                 qPrintable(QStringLiteral("tytuł okna: \"%1\"; błędy programu:\n%2")
                                .arg(tytul, QString::fromLocal8Bit(bledy))));
        // Leaves time for a second window to appear before they are counted.
        QTest::qSleep(500);
        QCOMPARE(xdo({"search", "--onlyvisible", "--name", "^MERVO"}).size(), 1); // no start screen

        const QString ustawienia = dom + QStringLiteral("/.config/MERVO/MERVO.cfg");
        QVERIFY(QFileInfo(ustawienia).isFile());
        // Shows that the program really ran under the chosen user.
        QCOMPARE(QFileInfo(ustawienia).ownerId(), uid);
        // The line ends on both sides demand that the project's full path is entry 1, directly
        // below the section header.
        QVERIFY2(Czytaj(ustawienia).contains("\r\n[OSTATNIE]\r\n1=" + projekt.toUtf8() + "\r\n"),
                 Czytaj(ustawienia).constData());
        QVERIFY(QFileInfo(dom + QStringLiteral("/Documents/MERVO")).isDir());
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), zainstalowane);

        // Asks the program to quit; only its ending within ten seconds is required, not a
        // particular exit code.
        mervo.terminate();
        QVERIFY(mervo.waitForFinished(10000));
        // Appended, because the earlier read already emptied the buffer and the message may be in
        // either part.
        bledy += mervo.readAllStandardError();
        QVERIFY(QString::fromLocal8Bit(bledy)
                    .contains(QStringLiteral("mervo: nieznany argument pominięty: --nieznany\n")));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstPakiet)
#include "tst_pakiet.moc"
