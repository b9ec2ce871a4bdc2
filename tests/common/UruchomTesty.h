#pragma once
// One test program running several test classes in turn, with the Polish
// locale set:
//   return UruchomTesty<TestA, TestB>(argc, argv);
//   return UruchomTesty(argc, argv, {NowyTestA, NowyTestB});  // factories
// MERVO_TEST_KLASA=<class> runs that class alone (a function named on the
// command line exists in one class only; ZwyklyUzytkownik.h relies on it).
#include <QLocale>
#include <QtTest>
#include <initializer_list>
#include <memory>

inline int UruchomTest(QObject &test, int argc, char **argv)
{
    const QByteArray klasa = qgetenv("MERVO_TEST_KLASA");
    if (!klasa.isEmpty() && klasa != test.metaObject()->className())
        return 0;
    return QTest::qExec(&test, argc, argv);
}

template <class... Testy>
int UruchomTesty(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    auto uruchom = [&](auto &&test) { wynik |= UruchomTest(test, argc, argv); };
    (uruchom(Testy()), ...);
    return wynik;
}

inline int UruchomTesty(int argc, char **argv, std::initializer_list<QObject *(*)()> fabryki)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    for (auto fabryka : fabryki) {
        const std::unique_ptr<QObject> test(fabryka());
        wynik |= UruchomTest(*test, argc, argv);
    }
    return wynik;
}
