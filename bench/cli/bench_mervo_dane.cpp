// mervo-dane over a million stored results of ten dimensions: the wall time
// and the peak resident memory of `statystyka --json`, `eksport --format dfq`
// and `eksport --format csv`, each run as the real program (its own process,
// its peak taken from the kernel when it ends). The result files are written
// once into a temporary folder (about 4 GB on disk for a million; kept with
// MERVO_BENCH_FOLDER=<folder> to time again without writing them).
// Arguments: [results] [dimensions]; the CI smoke run takes 2,000.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char **environ;
#endif

namespace {

// One result as the measuring side writes it; values wander inside the field.
QByteArray Tresc(qint64 i, int wymiarow, const QDateTime &czas)
{
    QByteArray t = "\xEF\xBB\xBF" "Detal;W10\r\nNazwa;Korpus \xC5\x82o\xC5\xBCyska\r\nRysunek;W10.pdf\r\nData;"
        + czas.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()
        + "\r\nWynik;OK\r\n\r\nNr;Typ;Nomina\xC5\x82;Tol-;Tol+;Pomiar;Odchy\xC5\x82ka;Ocena;Opis;Poza tolerancj\xC4\x85\r\n";
    char b[160];
    for (int nr = 1; nr <= wymiarow; ++nr) {
        const int odchylka = int((i * 7919 + nr * 104729) % 181) - 90; // µm, within ±0,1
        const int n = std::snprintf(b, sizeof b, "%d;pomiar;%d,00;0,10;0,10;%d,%03d;%s0,%03d;OK;\xC3\x98%d otw\xC3\xB3r;0,00\r\n",
                                    nr, 10 + nr, 10 + nr + (odchylka < 0 ? -1 : 0),
                                    odchylka < 0 ? 1000 + odchylka : odchylka, odchylka < 0 ? "-" : "",
                                    odchylka < 0 ? -odchylka : odchylka, nr);
        t.append(b, n);
    }
    return t;
}

bool Przygotuj(const QString &folder, qint64 n, int wymiarow)
{
    const QString pomiary = folder + QStringLiteral("/Measurements/");
    if (QFileInfo::exists(pomiary + QStringLiteral(".gotowe")))
        return true;
    QDir().mkpath(pomiary);
    QFile p(folder + QStringLiteral("/W10.mervo"));
    if (!p.open(QIODevice::WriteOnly) || p.write("[MAIN]\r\nRYSUNEK=W10.pdf\r\n") < 0)
        return false;
    // A part every 2,6 s, day and night: a million take a month.
    const QDateTime start(QDate(2026, 1, 1), QTime(6, 0));
    for (qint64 i = 0; i < n; ++i) {
        const QDateTime czas = start.addMSecs(i * 2600);
        const QByteArray nazwa =
            QFile::encodeName(pomiary + QStringLiteral("W10_") + czas.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
                              + QStringLiteral(".csv"));
        const QByteArray t = Tresc(i, wymiarow, czas);
#ifdef Q_OS_UNIX
        const int f = ::open(nazwa.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (f < 0 || ::write(f, t.constData(), size_t(t.size())) != t.size())
            return false;
        ::close(f);
#else
        QFile f(QFile::decodeName(nazwa));
        if (!f.open(QIODevice::WriteOnly) || f.write(t) != t.size())
            return false;
#endif
        if (i % 100000 == 99999)
            std::fprintf(stderr, "  zapisano %lld plików\n", i + 1);
    }
    QFile gotowe(pomiary + QStringLiteral(".gotowe"));
    return gotowe.open(QIODevice::WriteOnly);
}

// Runs the program; its wall seconds and peak resident memory in MB.
bool Uruchom(const QString &program, const QStringList &argumenty, double &sekundy, double &szczytMB)
{
#ifdef Q_OS_UNIX
    QList<QByteArray> a{QFile::encodeName(program)};
    for (const QString &s : argumenty)
        a.append(s.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &akcje, nullptr, argv.data(), environ) != 0)
        return false;
    posix_spawn_file_actions_destroy(&akcje);
    int stan = 0;
    struct rusage u {};
    if (::wait4(pid, &stan, 0, &u) != pid)
        return false;
    sekundy = t.nsecsElapsed() / 1e9;
    szczytMB = u.ru_maxrss / 1024.0;
    return WIFEXITED(stan) && WEXITSTATUS(stan) == 0;
#else
    Q_UNUSED(program);
    Q_UNUSED(argumenty);
    sekundy = szczytMB = 0;
    return false;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool dym = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const qint64 n = argc > 1 ? QByteArray(argv[1]).toLongLong() : (dym ? 2000 : 1000000);
    const int wymiarow = argc > 2 ? QByteArray(argv[2]).toInt() : 10;
    if (n <= 0 || wymiarow <= 0) {
        std::fprintf(stderr, "użycie: bench_mervo_dane [wyników] [wymiarów]\n");
        return 2;
    }
    QTemporaryDir tymczasowy;
    const QString folder = qEnvironmentVariableIsSet("MERVO_BENCH_FOLDER") ? qEnvironmentVariable("MERVO_BENCH_FOLDER")
                                                                            : tymczasowy.path();
    std::printf("mervo-dane: %lld wyników po %d wymiarów w %s\n", n, wymiarow, qPrintable(folder));
    QElapsedTimer t;
    t.start();
    if (!Przygotuj(folder, n, wymiarow)) {
        std::fprintf(stderr, "nie udało się zapisać plików wyników\n");
        return 1;
    }
    std::printf("  pliki gotowe po %.1f s\n", t.nsecsElapsed() / 1e9);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/mervo-dane");
    const QString projekt = folder + QStringLiteral("/W10.mervo");
    const struct {
        const char *Nazwa;
        QStringList Argumenty;
    } polecenia[] = {
        {"statystyka --json", {QStringLiteral("statystyka"), projekt, QStringLiteral("--json")}},
        {"eksport --format dfq", {QStringLiteral("eksport"), projekt, QStringLiteral("--format"), QStringLiteral("dfq"),
                                  QStringLiteral("-o"), folder + QStringLiteral("/W10.dfq")}},
        {"eksport --format csv", {QStringLiteral("eksport"), projekt, QStringLiteral("--format"), QStringLiteral("csv"),
                                  QStringLiteral("-o"), folder + QStringLiteral("/W10.csv")}},
    };
    int kod = 0;
    for (const auto &p : polecenia) {
        double s = 0, mb = 0;
        if (!Uruchom(program, p.Argumenty, s, mb)) {
            std::fprintf(stderr, "  %s: program zakończył się błędem\n", p.Nazwa);
            kod = 1;
            continue;
        }
        std::printf("  %-22s %8.2f s   szczyt pamięci %7.1f MB\n", p.Nazwa, s, mb);
    }
    QFile::remove(folder + QStringLiteral("/W10.dfq"));
    QFile::remove(folder + QStringLiteral("/W10.csv"));
    return kod;
}
