#pragma once
// Whole files in and out, for tests that set up or check file contents.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

// The file's bytes; empty when it cannot be read.
inline QByteArray Czytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file (replacing it); fails the running test when it cannot.
inline void Pisz(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dane), dane.size());
}

#ifdef Q_OS_UNIX
#include <sys/time.h>

// Sets a file's or folder's modification time an hour back, as if nothing
// had touched it lately.
inline void Postarz(const QString &sciezka)
{
    struct timeval t[2];
    ::gettimeofday(&t[0], nullptr);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    QCOMPARE(::utimes(QFile::encodeName(sciezka).constData(), t), 0);
}
#endif
