// A system error text inside a Polish sentence.
#include "project/TekstBleduSystemu.h"

#include <QtTest>

class TstTekstBledu : public QObject {
    Q_OBJECT
private slots:
    void zdanie_data()
    {
        QTest::addColumn<QString>("blad");
        QTest::addColumn<QString>("zdanie");
        QTest::newRow("brak uprawnień") << "Permission denied"
                                        << "Przyczyna: brak uprawnień do zapisu (Permission denied).";
        QTest::newRow("pełny dysk, tekst Qt") << "Cannot write: No space left on device"
                                              << "Przyczyna: brak miejsca na dysku (Cannot write: No space left on device).";
        QTest::newRow("tylko do odczytu") << "Read-only file system"
                                          << "Przyczyna: dysk jest tylko do odczytu (Read-only file system).";
        QTest::newRow("zajęty, Windows")
            << "The process cannot access the file because it is being used by another process."
            << "Przyczyna: plik jest używany przez inny program (The process cannot access the file because it is "
               "being used by another process.).";
        QTest::newRow("folder zamiast pliku") << "Is a directory" << "Przyczyna: w tym miejscu jest folder, nie plik (Is a directory).";
        QTest::newRow("nieznany") << "Unknown error 1234" << "System zgłosił błąd (Unknown error 1234).";
        QTest::newRow("pusty") << "  " << "";
        QTest::newRow("własny, po polsku")
            << "folder jest tylko do odczytu, a nie ma gdzie zapisać kopii zabezpieczającej"
            << "Przyczyna: folder jest tylko do odczytu, a nie ma gdzie zapisać kopii zabezpieczającej.";
    }
    void zdanie()
    {
        QFETCH(QString, blad);
        QFETCH(QString, zdanie);
        QCOMPARE(ZdanieBleduSystemu(blad), zdanie);
    }

    // A short error text on its own line of a message reads as a sentence.
    void jakoZdanie_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("zdanie");
        QTest::newRow("mała litera, bez kropki") << "serwer niedostępny" << "Serwer niedostępny.";
        QTest::newRow("z kropką") << "Brak połączenia." << "Brak połączenia.";
        QTest::newRow("blanki") << "  serwer: nie ma bazy „x”  " << "Serwer: nie ma bazy „x”.";
        QTest::newRow("wielokropek") << "czekam…" << "Czekam…";
        QTest::newRow("pusty") << "" << "";
    }
    void jakoZdanie()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, zdanie);
        QCOMPARE(JakoZdanie(tekst), zdanie);
    }
};

QTEST_MAIN(TstTekstBledu)
#include "tst_tekst_bledu.moc"
