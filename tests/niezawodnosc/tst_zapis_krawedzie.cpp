// The edges of the crash-safe write: the order of the system calls that
// makes a save survive a power cut, names that must never be overwritten,
// leftovers of interrupted saves, and a folder that takes no new files.
#include "common/Pliki.h"
#include "project/PlikiTymczasowe.h"
#include "project/SystemPlikow.h"
#include "project/ZapisBezpieczny.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
void Postarz(const QString &plik, qint64 sekundy)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-sekundy), QFileDevice::FileModificationTime));
}
QStringList Pliki(const QString &folder)
{
    QStringList l = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    l.sort();
    return l;
}
#ifdef Q_OS_UNIX
ino_t Inode(const QString &plik)
{
    struct stat s {};
    return ::stat(QFile::encodeName(plik).constData(), &s) == 0 ? s.st_ino : 0;
}
#endif

// The system's calls, recorded with paths told by role: the target "P",
// the temporary file "T", the target's folder "F", its parent "R". A call
// can be made to fail.
class TSystemZapisujacy : public TSystemPlikow {
public:
    QString Cel, Folder;
    QStringList Wywolania;
    QString Niepowodzenie; // the call that fails
    bool BezDowiazan = false;
    qint64 ZapisWMiejscuDo = -1; // an in-place write stops after this many bytes

    QString Rola(const QString &p) const
    {
        if (p == Cel)
            return "P";
        if (p == Folder)
            return "F";
        if (p == QFileInfo(Folder).absolutePath())
            return "R";
        if (JestPlikiemTymczasowym(QFileInfo(p).fileName()))
            return "T";
        return QFileInfo(p).fileName();
    }
    bool Odnotuj(const QString &wywolanie, QString *blad)
    {
        Wywolania.append(wywolanie);
        if (wywolanie.startsWith(Niepowodzenie + ' ') && !Niepowodzenie.isEmpty()) {
            if (blad)
                *blad = "wstrzyknięty błąd";
            return false;
        }
        return true;
    }
    int Utworz(const QString &plik, const QString &wzor, QString *blad) override
    {
        if (!Odnotuj("Utworz " + Rola(plik), blad))
            return -1;
        const int u = TSystemPlikow::Utworz(plik, wzor, blad);
        Uchwyty[u] = Rola(plik);
        return u;
    }
    int OtworzIstniejacy(const QString &plik, QString *blad) override
    {
        if (!Odnotuj("OtworzIstniejacy " + Rola(plik), blad))
            return -1;
        const int u = TSystemPlikow::OtworzIstniejacy(plik, blad);
        Uchwyty[u] = Rola(plik) + "!";
        return u;
    }
    bool Zapisz(int u, const QByteArray &dane, QString *blad) override
    {
        if (!Odnotuj("Zapisz " + Uchwyty[u], blad))
            return false;
        if (Uchwyty[u].endsWith('!') && ZapisWMiejscuDo >= 0) {
            TSystemPlikow::Zapisz(u, dane.left(ZapisWMiejscuDo), blad);
            if (blad)
                *blad = "przerwany zapis";
            return false;
        }
        return TSystemPlikow::Zapisz(u, dane, blad);
    }
    bool Przytnij(int u, qint64 rozmiar, QString *blad) override
    {
        return Odnotuj("Przytnij " + Uchwyty[u], blad) && TSystemPlikow::Przytnij(u, rozmiar, blad);
    }
    bool SynchronizujDane(int u, QString *blad) override
    {
        return Odnotuj("SynchronizujDane " + Uchwyty[u], blad) && TSystemPlikow::SynchronizujDane(u, blad);
    }
    bool Zamknij(int u, QString *blad) override
    {
        Wywolania.append("Zamknij " + Uchwyty[u]);
        return TSystemPlikow::Zamknij(u, blad);
    }
    bool Zamien(const QString &z, const QString &na, QString *blad) override
    {
        return Odnotuj("Zamien " + Rola(z) + " " + Rola(na), blad) && TSystemPlikow::Zamien(z, na, blad);
    }
    bool Dowiaz(const QString &z, const QString &na, QString *blad, bool *istnieje, bool *nieobslugiwane) override
    {
        if (!Odnotuj("Dowiaz " + Rola(z) + " " + Rola(na), blad))
            return false;
        if (BezDowiazan) {
            *istnieje = false;
            *nieobslugiwane = true;
            return false;
        }
        return TSystemPlikow::Dowiaz(z, na, blad, istnieje, nieobslugiwane);
    }
    bool Usun(const QString &plik) override
    {
        Wywolania.append("Usun " + Rola(plik));
        return TSystemPlikow::Usun(plik);
    }
    bool SynchronizujFolder(const QString &folder, QString *blad) override
    {
        return Odnotuj("SynchronizujFolder " + Rola(folder), blad) && TSystemPlikow::SynchronizujFolder(folder, blad);
    }
    bool UtworzFolder(const QString &folder, QString *blad) override
    {
        return Odnotuj("UtworzFolder " + Rola(folder), blad) && TSystemPlikow::UtworzFolder(folder, blad);
    }

private:
    QHash<int, QString> Uchwyty;
};

// Puts the recording system in for one test.
struct TZSystemem {
    TSystemZapisujacy System;
    TZSystemem() { UstawSystemPlikow(&System); }
    ~TZSystemem() { UstawSystemPlikow(nullptr); }
};
} // namespace

class TstZapisKrawedzie : public QObject {
    Q_OBJECT

private slots:
    void nazwyTymczasowe_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("tymczasowy");
        QTest::newRow("znacznik zapisu") << "p.mervo.mervo-tmp-aB3xY9" << true;
        QTest::newRow("plik wyniku") << "W1_2026-12-14_10-15-30.csv.mervo-tmp-000000" << true;
        QTest::newRow("sam plik") << "p.mervo" << false;
        QTest::newRow("kopia uzytkownika") << "Pomiar.csv.backup" << false;
        QTest::newRow("szesc liter uzytkownika") << "Pomiar.csv.abcdef" << false;
        QTest::newRow("piec znakow") << "p.mervo.mervo-tmp-abc12" << false;
        QTest::newRow("siedem znakow") << "p.mervo.mervo-tmp-abcdefg" << false;
        QTest::newRow("polska litera") << "p.mervo.mervo-tmp-abcdeż" << false;
        QTest::newRow("sam znacznik") << ".mervo-tmp-abcdef" << false;
        QTest::newRow("dalsze rozszerzenie") << "p.mervo.mervo-tmp-abcdef.x" << false;
    }
    void nazwyTymczasowe()
    {
        QFETCH(QString, nazwa);
        QFETCH(bool, tymczasowy);
        QCOMPARE(JestPlikiemTymczasowym(nazwa), tymczasowy);
    }

    void nazwaTymczasowaMiesciSieWSystemie()
    {
        for (const QString &cel : {QStringLiteral("p.mervo"), QString(120, QChar(0x17C)) + ".csv"}) {
            const QString t = NazwaTymczasowa(cel);
            QVERIFY2(JestPlikiemTymczasowym(t), qPrintable(t));
            QVERIFY(QFile::encodeName(t).size() <= 255);
            QVERIFY(t.startsWith(cel.left(20)));
            QVERIFY(NazwaTymczasowa(cel) != t);
        }
    }

    // What a save does, in order: the data are synced before the name
    // points at them, and the folder is synced after, so that a power cut
    // leaves either the old or the new file, never a missing one.
    void kolejnoscWywolan_data()
    {
        QTest::addColumn<bool>("nowy");
        QTest::addColumn<bool>("plikIstnieje");
        QTest::addColumn<bool>("folderIstnieje");
        QTest::addColumn<QStringList>("oczekiwane");
        const QStringList zapis = {"Utworz T", "Zapisz T", "SynchronizujDane T", "Zamknij T"};
        QTest::newRow("zamiana pliku") << false << true << true
                                       << zapis + QStringList{"Zamien T P", "SynchronizujFolder F"};
        QTest::newRow("nowy plik wyniku") << true << false << true
                                          << zapis + QStringList{"Dowiaz T P", "Usun T", "SynchronizujFolder F"};
        QTest::newRow("nowy folder")
            << true << false << false
            << QStringList{"UtworzFolder F", "SynchronizujFolder R"} + zapis
                   + QStringList{"Dowiaz T P", "Usun T", "SynchronizujFolder F"};
    }
    void kolejnoscWywolan()
    {
        QFETCH(bool, nowy);
        QFETCH(bool, plikIstnieje);
        QFETCH(bool, folderIstnieje);
        QFETCH(QStringList, oczekiwane);
        QTemporaryDir dir;
        const QString folder = dir.filePath("Measurements");
        if (folderIstnieje)
            QVERIFY(QDir().mkdir(folder));
        const QString p = folder + "/W1.csv";
        if (plikIstnieje)
            Pisz(p, "stare");
        TZSystemem s;
        s.System.Cel = p;
        s.System.Folder = folder;
        bool zajety = true;
        QVERIFY(nowy ? UtworzAtomowo(p, "nowe", nullptr, &zajety) : ZapiszAtomowo(p, "nowe"));
        QCOMPARE(s.System.Wywolania, oczekiwane);
        QCOMPARE(Czytaj(p), QByteArray("nowe"));
        QVERIFY(!zajety || !nowy);
    }

    // A step that fails leaves the old file and no temporary file behind.
    void nieudanyKrok_data()
    {
        QTest::addColumn<QString>("krok");
        QTest::addColumn<bool>("udany");
        QTest::newRow("zapis danych") << "Zapisz" << false;
        QTest::newRow("synchronizacja danych") << "SynchronizujDane" << false;
        QTest::newRow("zamiana") << "Zamien" << false;
        // The file is in place; the save is tried again until the folder is synced.
        QTest::newRow("synchronizacja folderu") << "SynchronizujFolder" << false;
    }
    void nieudanyKrok()
    {
        QFETCH(QString, krok);
        QFETCH(bool, udany);
        QTemporaryDir dir;
        const QString p = dir.filePath("p.mervo");
        Pisz(p, "stare");
        TZSystemem s;
        s.System.Cel = p;
        s.System.Folder = dir.path();
        s.System.Niepowodzenie = krok;
        QString blad;
        QCOMPARE(ZapiszAtomowo(p, "nowe", &blad), udany);
        QVERIFY(!blad.isEmpty());
        if (krok != "SynchronizujFolder")
            QCOMPARE(Czytaj(p), QByteArray("stare"));
        QCOMPARE(Pliki(dir.path()), QStringList{"p.mervo"});
    }

    // A name that is taken is never overwritten by a new file, also where
    // the file system has no hard links.
    void nowyPlikNieNadpisujeIstniejacego_data()
    {
        QTest::addColumn<bool>("bezDowiazan");
        QTest::newRow("dowiazanie") << false;
        QTest::newRow("system plikow bez dowiazan") << true;
    }
    void nowyPlikNieNadpisujeIstniejacego()
    {
        QFETCH(bool, bezDowiazan);
        QTemporaryDir dir;
        const QString zajety = dir.filePath("W1_a.csv"), wolny = dir.filePath("W1_b.csv");
        Pisz(zajety, "część stacji A");
        TZSystemem s;
        s.System.BezDowiazan = bezDowiazan;
        bool czyZajety = false;
        QString blad;
        QVERIFY(!UtworzAtomowo(zajety, "część stacji B", &blad, &czyZajety));
        QVERIFY(czyZajety);
        QCOMPARE(Czytaj(zajety), QByteArray("część stacji A"));
        QVERIFY(UtworzAtomowo(wolny, "część stacji B", &blad, &czyZajety));
        QVERIFY(!czyZajety);
        QCOMPARE(Czytaj(wolny), QByteArray("część stacji B"));
        QCOMPARE(Pliki(dir.path()), (QStringList{"W1_a.csv", "W1_b.csv"}));
    }

    // A save clears the leftovers of interrupted saves once they are old
    // enough that no other station can still be writing them, and never a
    // file of the user's.
    void zapisUsuwaTylkoStarePozostalosci()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("Pomiar.csv");
        const QStringList uzytkownika = {"Pomiar.csv.backup", "Pomiar.csv.abcdef", "Pomiar.csv.amVHZb", "inny.txt",
                                         "Pomiar.csv.mervo-tmp-abc"};
        const QStringList stare = {"Pomiar.csv.mervo-tmp-Ab12Cd", "W2_x.csv.mervo-tmp-Zz99Yy"};
        const QString swiezy = "Pomiar.csv.mervo-tmp-Fresh1";
        for (const QString &n : uzytkownika + stare + QStringList{swiezy})
            Pisz(dir.filePath(n), "stare");
        for (const QString &n : uzytkownika + stare)
            Postarz(dir.filePath(n), 3600);
        Postarz(dir.filePath(swiezy), 10);
        QVERIFY(QDir().mkdir(dir.filePath("Pomiar.csv.mervo-tmp-Folder")));
        Postarz(dir.filePath(swiezy), 10);
        QVERIFY(ZapiszAtomowo(p, "nowe"));
        QCOMPARE(Czytaj(p), QByteArray("nowe"));
        QStringList oczekiwane = uzytkownika + QStringList{"Pomiar.csv", swiezy, "Pomiar.csv.mervo-tmp-Folder"};
        oczekiwane.sort();
        QCOMPARE(Pliki(dir.path()), oczekiwane);
    }

    // Writing in place goes through a redo copy: a write cut in the middle
    // is finished from it at the next start.
    void zapisWMiejscuPrzerwany()
    {
        QTemporaryDir dir;
        const QString ponowienia = dir.filePath("ponowienia");
        UstawFolderPonowien(ponowienia);
        const QString p = dir.filePath("p.mervo");
        const QByteArray stare = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=stary-rysunek.pdf\r\n";
        const QByteArray nowe = "[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n";
        Pisz(p, stare);
        {
            TZSystemem s;
            s.System.Cel = p;
            s.System.ZapisWMiejscuDo = 8;
            QVERIFY(!ZapiszWMiejscu(p, nowe));
        }
        QCOMPARE(Czytaj(p), nowe.left(8) + stare.mid(8)); // what the cut left
        QCOMPARE(QDir(ponowienia).entryList(QDir::Files).size(), 1);
        QCOMPARE(DokonczPrzerwaneZapisy(), 1);
        QCOMPARE(Czytaj(p), nowe);
        QCOMPARE(QDir(ponowienia).entryList(QDir::Files), QStringList());
        // A whole in-place write leaves no copy.
        QVERIFY(ZapiszWMiejscu(p, stare));
        QCOMPARE(Czytaj(p), stare);
        QCOMPARE(QDir(ponowienia).entryList(QDir::Files), QStringList());
        QCOMPARE(DokonczPrzerwaneZapisy(), 0);
        UstawFolderPonowien(QString());
    }

    // Without a place for the redo copy nothing is written in place.
    void zapisWMiejscuBezKopiiOdmowiony()
    {
        QTemporaryDir dir;
        const QString p = dir.filePath("p.mervo");
        Pisz(p, "stare");
        Pisz(dir.filePath("plik"), "x");
        UstawFolderPonowien(dir.filePath("plik/ponowienia")); // under a file: cannot be made
        QString blad;
        QVERIFY(!ZapiszWMiejscu(p, "nowe", &blad));
        QVERIFY(blad.contains("kopii zabezpieczającej"));
        QCOMPARE(Czytaj(p), QByteArray("stare"));
        UstawFolderPonowien(QString());
    }

    // A copy whose target the user removed since brings nothing back.
    void kopiaBezCeluUsunieta()
    {
        QTemporaryDir dir;
        UstawFolderPonowien(dir.filePath("ponowienia"));
        const QString p = dir.filePath("p.mervo");
        Pisz(p, "stare");
        {
            TZSystemem s;
            s.System.Cel = p;
            s.System.ZapisWMiejscuDo = 2;
            QVERIFY(!ZapiszWMiejscu(p, "nowe"));
        }
        QVERIFY(QFile::remove(p));
        QCOMPARE(DokonczPrzerwaneZapisy(), 0);
        QVERIFY(!QFileInfo::exists(p));
        QCOMPARE(QDir(dir.filePath("ponowienia")).entryList(QDir::Files), QStringList());
        UstawFolderPonowien(QString());
    }

#ifdef Q_OS_UNIX
    // A folder that takes no new files: only then is an existing, writable
    // file written in place (through its redo copy); when that fails too,
    // the save reports it.
    void folderTylkoDoOdczytu_data()
    {
        QTest::addColumn<bool>("folderZapisywalny");
        QTest::addColumn<bool>("plikIstnieje");
        QTest::addColumn<bool>("plikZapisywalny");
        QTest::addColumn<bool>("jestFolderKopii");
        QTest::addColumn<bool>("udany");
        QTest::addColumn<bool>("wMiejscu");
        QTest::newRow("zwykly zapis podmienia plik") << true << true << true << true << true << false;
        QTest::newRow("folder tylko do odczytu") << false << true << true << true << true << true;
        QTest::newRow("bez miejsca na kopie") << false << true << true << false << false << false;
        QTest::newRow("oba tylko do odczytu") << false << true << false << true << false << false;
        QTest::newRow("brak pliku") << false << false << true << true << false << false;
    }
    void folderTylkoDoOdczytu()
    {
        QFETCH(bool, folderZapisywalny);
        QFETCH(bool, plikIstnieje);
        QFETCH(bool, plikZapisywalny);
        QFETCH(bool, jestFolderKopii);
        QFETCH(bool, udany);
        QFETCH(bool, wMiejscu);
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString folder = dir.filePath("projekt");
        QVERIFY(QDir().mkdir(folder));
        const QString ponowienia = dir.filePath("ponowienia");
        QVERIFY(QDir().mkdir(ponowienia));
        QVERIFY(::chmod(QFile::encodeName(ponowienia).constData(), jestFolderKopii ? 0777 : 0555) == 0);
        UstawFolderPonowien(ponowienia + "/kopie");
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

        // 0 saved, 1 failed with a reason, 2 failed without one.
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
        UstawFolderPonowien(QString());
        QCOMPARE(wynik, udany ? 0 : 1);
        QCOMPARE(Czytaj(p), udany ? nowe : plikIstnieje ? stare : QByteArray());
        if (udany)
            QCOMPARE(Inode(p) == przed, wMiejscu);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), plikIstnieje ? QStringList{"p.mervo"} : QStringList{});
        // No redo copy stays after a whole write.
        if (udany)
            QCOMPARE(QDir(ponowienia + "/kopie").entryList(QDir::Files), QStringList());
    }
#endif
};

QTEST_GUILESS_MAIN(TstZapisKrawedzie)
#include "tst_zapis_krawedzie.moc"
