#pragma once
// The memory a process holds, for bounds on huge inputs (Linux only).
#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// Resident memory in kB ("VmRSS:", or the peak "VmHWM:"); -1 where the
// system does not tell.
inline qint64 Pamiec(const char *pole)
{
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith(pole))
                return l.mid(qstrlen(pole) + 1).trimmed().split(' ').value(0).toLongLong();
#else
    Q_UNUSED(pole);
#endif
    return -1;
}

// Starts the peak over from what is resident now.
inline bool ZerujSzczyt()
{
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
#else
    return false;
#endif
}
