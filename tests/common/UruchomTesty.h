#pragma once
// One test program running several test classes in turn, with the Polish
// locale set:  return UruchomTesty<TestA, TestB>(argc, argv);
// MERVO_TEST_KLASA=<class> runs that class alone (a function named on the
// command line exists in one class only; ZwyklyUzytkownik.h relies on it).
#include <QLocale>
#include <QtTest>

template <class... Testy>
int UruchomTesty(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    const QByteArray klasa = qgetenv("MERVO_TEST_KLASA");
    auto uruchom = [&](auto &&test) {
        if (klasa.isEmpty() || klasa == test.metaObject()->className())
            wynik |= QTest::qExec(&test, argc, argv);
    };
    (uruchom(Testy()), ...);
    return wynik;
}
