#pragma once
// One test program running several test classes in turn, with the Polish
// locale set:
//   return UruchomTesty<TestA, TestB>(argc, argv);
//   return UruchomTesty(argc, argv, {NowyTestA, NowyTestB});  // factories
// MERVO_TEST_KLASA=<class> runs that class alone (a function named on the
// command line exists in one class only; ZwyklyUzytkownik.h relies on it).
//
// Without it, each class runs in a child process of its own: Qt's crash
// handler, installed a second time by another qExec in the same process,
// loops on a crash instead of ending the program, so one qExec per process.
#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace UruchomTestySzczegoly {

// The arguments that could name a test function ("nazwa" or "nazwa:wiersz").
inline QStringList NazwyFunkcji(int argc, char **argv)
{
    QStringList nazwy;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (!a.startsWith(QLatin1Char('-')))
            nazwy << a.section(QLatin1Char(':'), 0, 0);
    }
    return nazwy;
}

inline bool MaFunkcje(const QMetaObject &klasa, const QString &nazwa)
{
    for (int m = klasa.methodOffset(); m < klasa.methodCount(); ++m)
        if (QString::fromLatin1(klasa.method(m).name()) == nazwa)
            return true;
    return false;
}

// Runs this program again for one class and takes over its verdict; a child
// that crashed or hung is a failure of the whole program.
inline int UruchomKlaseOsobno(const QMetaObject &klasa, int argc, char **argv)
{
    QStringList argumenty;
    for (int i = 1; i < argc; ++i)
        argumenty << QString::fromLocal8Bit(argv[i]);
    QProcess dziecko;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MERVO_TEST_KLASA"), QString::fromLatin1(klasa.className()));
    dziecko.setProcessEnvironment(env);
    dziecko.setProcessChannelMode(QProcess::ForwardedChannels);
    dziecko.start(QCoreApplication::applicationFilePath(), argumenty);
    if (!dziecko.waitForStarted()) {
        std::fprintf(stderr, "FAIL!  : %s could not be started: %s\n", klasa.className(),
                     qPrintable(dziecko.errorString()));
        return 1;
    }
    dziecko.waitForFinished(-1);
    if (dziecko.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "FAIL!  : %s crashed (the test program stops here)\n", klasa.className());
        return -1;
    }
    return dziecko.exitCode();
}

// Runs each class (its meta-object and a way to make it) once, in a child
// process when there are several of them.
template <class Zrob>
int Uruchom(const std::vector<const QMetaObject *> &klasy, Zrob zrob, int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QByteArray wybrana = qgetenv("MERVO_TEST_KLASA");
    int wynik = 0;
    if (!wybrana.isEmpty() || klasy.size() == 1) {
        for (std::size_t i = 0; i < klasy.size(); ++i)
            if (wybrana.isEmpty() || wybrana == klasy[i]->className()) {
                const std::unique_ptr<QObject> test(zrob(i));
                wynik |= QTest::qExec(test.get(), argc, argv);
            }
        return wynik;
    }
    // A function named on the command line runs in the class that has it.
    const QStringList nazwy = NazwyFunkcji(argc, argv);
    bool ktorasMa = false;
    for (const QMetaObject *k : klasy)
        for (const QString &n : nazwy)
            ktorasMa |= MaFunkcje(*k, n);
    for (const QMetaObject *k : klasy) {
        bool ma = !ktorasMa;
        for (const QString &n : nazwy)
            ma |= MaFunkcje(*k, n);
        if (!ma)
            continue;
        const int kod = UruchomKlaseOsobno(*k, argc, argv);
        if (kod < 0)
            return 1;
        wynik |= kod;
    }
    return wynik;
}

} // namespace UruchomTestySzczegoly

template <class... Testy>
int UruchomTesty(int argc, char **argv)
{
    const std::vector<const QMetaObject *> klasy = {&Testy::staticMetaObject...};
    const std::vector<QObject *(*)()> fabryki = {[]() -> QObject * { return new Testy; }...};
    return UruchomTestySzczegoly::Uruchom(
        klasy, [&](std::size_t i) { return fabryki[i](); }, argc, argv);
}

inline int UruchomTesty(int argc, char **argv, std::initializer_list<QObject *(*)()> fabryki)
{
    // A factory's class is known only from an object it makes.
    std::vector<QObject *(*)()> lista(fabryki);
    std::vector<const QMetaObject *> klasy;
    for (auto fabryka : lista) {
        const std::unique_ptr<QObject> wzor(fabryka());
        klasy.push_back(wzor->metaObject());
    }
    return UruchomTestySzczegoly::Uruchom(
        klasy, [&](std::size_t i) { return lista[i](); }, argc, argv);
}
