#pragma once
// One test program running several test classes in turn, with the Polish
// locale set:  return UruchomTesty<TestA, TestB>(argc, argv);
#include <QLocale>
#include <QtTest>

template <class... Testy>
int UruchomTesty(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    int wynik = 0;
    auto uruchom = [&](auto &&test) { wynik |= QTest::qExec(&test, argc, argv); };
    (uruchom(Testy()), ...);
    return wynik;
}
