// The edges of the crash-safe write: leftovers of interrupted saves and a
// folder that takes no new files.
#include "project/PlikiTymczasowe.h"
#include "project/ZapisBezpieczny.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
QByteArray Czytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Pisz(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dane);
}
#ifdef Q_OS_UNIX
ino_t Inode(const QString &plik)
{
    struct stat s {};
    return ::stat(QFile::encodeName(plik).constData(), &s) == 0 ? s.st_ino : 0;
}
#endif
} // namespace

class TstZapisKrawedzie : public QObject {
    Q_OBJECT

private slots:
    void nazwyTymczasowe_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("tymczasowy");
        QTest::newRow("litery") << "p.mervo.amVHZb" << true;
        QTest::newRow("wielkie") << "p.mervo.ABCDEF" << true;
        QTest::newRow("sam plik") << "p.mervo" << false;
        QTest::newRow("piec liter") << "p.mervo.abcde" << false;
        QTest::newRow("siedem liter") << "p.mervo.abcdefg" << false;
        QTest::newRow("cyfra") << "p.mervo.abcde1" << false;
        QTest::newRow("bez kropki") << "p.mervoXabcdef" << false;
        QTest::newRow("inny plik") << "q.mervo.abcdef" << false;
        QTest::newRow("dalsze rozszerzenie") << "p.mervo.abcdef.x" << false;
        QTest::newRow("polska litera") << "p.mervo.abcdeż" << false;
        QTest::newRow("przed nazwa") << "x.p.mervo.abcdef" << false;
    }
    void nazwyTymczasowe()
    {
        QFETCH(QString, nazwa);
        QFETCH(bool, tymczasowy);
        QCOMPARE(JestPlikiemTymczasowym(nazwa, "p.mervo"), tymczasowy);
    }

    // A save clears what interrupted saves of the same file left, and
    // nothing else.
    void zapisUsuwaPozostalosci()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("p.mervo");
        const QStringList pozostalosci = {"p.mervo.amVHZb", "p.mervo.QWErty", ".p.mervo.x"};
        const QStringList obce = {"p.mervo.abcde1", "q.mervo.abcdef", "p.mervo.abcdefg", "p.mervo.bak", "inny.txt",
                                  ".p.mervo.x"};
        for (const QString &n : pozostalosci + obce)
            Pisz(dir.filePath(n), "stare");
        QDir().mkdir(dir.filePath("p.mervo.Folder"));
        QVERIFY(ZapiszAtomowo(p, "nowe"));
        QCOMPARE(Czytaj(p), QByteArray("nowe"));
        QStringList zostaly = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QStringList oczekiwane = obce;
        oczekiwane << "p.mervo" << "p.mervo.Folder";
        zostaly.sort();
        oczekiwane.removeDuplicates();
        oczekiwane.sort();
        QCOMPARE(zostaly, oczekiwane);
    }

#ifdef Q_OS_UNIX
    // A folder that takes no new files: only then is an existing, writable
    // file written in place; when that fails too, the save reports it.
    void folderTylkoDoOdczytu_data()
    {
        QTest::addColumn<bool>("folderZapisywalny");
        QTest::addColumn<bool>("plikIstnieje");
        QTest::addColumn<bool>("plikZapisywalny");
        QTest::addColumn<bool>("udany");
        QTest::addColumn<bool>("wMiejscu");
        QTest::newRow("zwykly zapis podmienia plik") << true << true << true << true << false;
        QTest::newRow("folder tylko do odczytu") << false << true << true << true << true;
        QTest::newRow("oba tylko do odczytu") << false << true << false << false << false;
        QTest::newRow("brak pliku") << false << false << true << false << false;
    }
    void folderTylkoDoOdczytu()
    {
        QFETCH(bool, folderZapisywalny);
        QFETCH(bool, plikIstnieje);
        QFETCH(bool, plikZapisywalny);
        QFETCH(bool, udany);
        QFETCH(bool, wMiejscu);
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString folder = dir.filePath("projekt");
        QVERIFY(QDir().mkdir(folder));
        const QString p = folder + "/p.mervo";
        // The old text is longer: writing in place must cut the rest off.
        const QByteArray stare = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=stary-rysunek.pdf\r\n";
        const QByteArray nowe = "[MAIN]\r\nWERSJA=4\r\n";
        if (plikIstnieje) {
            Pisz(p, stare);
            QVERIFY(::chmod(QFile::encodeName(p).constData(), plikZapisywalny ? 0666 : 0444) == 0);
        }
        const ino_t przed = Inode(p);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), folderZapisywalny ? 0777 : 0555) == 0);

        // 0 saved, 1 failed with the system's reason, 2 failed without one.
        const auto zapisz = [&] {
            QString blad;
            return ZapiszAtomowo(p, nowe, &blad) ? 0 : blad.isEmpty() ? 2 : 1;
        };
        int wynik = 0;
        if (::geteuid() != 0) {
            wynik = zapisz();
        } else {
            // The superuser may write anywhere: the save runs as "nobody".
            const pid_t dziecko = ::fork();
            QVERIFY(dziecko >= 0);
            if (dziecko == 0)
                ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? zapisz() : 3);
            int status = 0;
            QCOMPARE(::waitpid(dziecko, &status, 0), dziecko);
            QVERIFY(WIFEXITED(status));
            wynik = WEXITSTATUS(status);
        }
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(wynik, udany ? 0 : 1);
        QCOMPARE(Czytaj(p), udany ? nowe : plikIstnieje ? stare : QByteArray());
        if (udany)
            QCOMPARE(Inode(p) == przed, wMiejscu);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), plikIstnieje ? QStringList{"p.mervo"} : QStringList{});
    }
#endif
};

QTEST_GUILESS_MAIN(TstZapisKrawedzie)
#include "tst_zapis_krawedzie.moc"
