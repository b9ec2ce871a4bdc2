/*
 * Carries out the file operations behind a crash-safe save, once for Windows and once for POSIX
 * systems, and runs slow work with a time bound. Callers reach the operations through
 * SystemPlikow(), which yields a substituted object when one is set and a shared default
 * otherwise. A handle from Utworz or OtworzIstniejacy goes through Zapisz, Przytnij,
 * SynchronizujDane and Zamknij; Zamien or Dowiaz then gives the file its final name, and
 * SynchronizujFolder makes that name durable. The bounded helpers run their work on a detached
 * thread and share its state by shared_ptr, so work that outlasts the wait still has valid memory
 * to write to.
 */
#include "project/SystemPlikow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Holds the substitute, not owned here; it must outlive its use, including by detached workers
// still running after their caller gave up.
TSystemPlikow *&Ustawiony()
{
    static TSystemPlikow *system = nullptr;
    return system;
}

// The system's own words; messages put them in a Polish sentence.
QString Powod(int kod)
{
    return QString::fromLocal8Bit(std::strerror(kod));
}

// Reads errno, so nothing that may change errno can run between the failed call and this one. The
// constant false lets callers write "call succeeded || Blad(blad)" and return the outcome in one
// expression.
bool Blad(QString *blad)
{
    if (blad)
        *blad = Powod(errno);
    return false;
}

#ifdef Q_OS_WIN
// Returns a temporary: the pointer taken from it is valid only until the end of the full
// expression, which is why each system call converts its path inside its own argument list.
std::wstring Sciezka(const QString &p)
{
    return QDir::toNativeSeparators(p).toStdWString();
}
#else
QByteArray Sciezka(const QString &p)
{
    return QFile::encodeName(p);
}
#endif

TSystemPlikow &Systemowy()
{
    static TSystemPlikow system;
    return system;
}
} // namespace

TSystemPlikow &SystemPlikow()
{
    return Ustawiony() ? *Ustawiony() : Systemowy();
}

void UstawSystemPlikow(TSystemPlikow *system)
{
    Ustawiony() = system;
}

bool TSystemPlikow::Czytaj(const QString &plik, QByteArray *dane, QString *blad)
{
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly)) {
        *dane = f.readAll();
        // readAll returns whatever it got even when reading broke off, so only the error state
        // tells a whole file from a partial one. After such a failure the caller's buffer may hold
        // the partial bytes.
        if (f.error() == QFileDevice::NoError)
            return true;
    }
    if (blad)
        *blad = f.errorString();
    return false;
}

// Returns 1 when read, 0 when the read failed and -1 when the bound passed. With -1 neither output
// is touched, because the worker writes only to its own shared copy, which is copied out after it
// has finished.
int CzytajZGranica(const QString &plik, QByteArray *dane, QString *blad, int ms)
{
    struct TOdczyt {
        bool Przeczytany = false;
        QByteArray Dane;
        QString Blad;
    };
    const auto o = std::make_shared<TOdczyt>();
    if (!WykonajZGranica([o, plik] { o->Przeczytany = SystemPlikow().Czytaj(plik, &o->Dane, &o->Blad); }, ms))
        return -1;
    *dane = o->Dane;
    if (blad)
        *blad = o->Blad;
    return o->Przeczytany ? 1 : 0;
}

// True means the work finished; false means only that the wait ended, and the work keeps running.
// Whatever it captures must therefore stay valid after this returns.
bool WykonajZGranica(std::function<void()> praca, int ms)
{
    struct TStan {
        std::mutex M;
        std::condition_variable Gotowe;
        bool Koniec = false;
    };
    const auto s = std::make_shared<TStan>();
    std::thread([s, praca = std::move(praca)] {
        praca();
        // The flag changes under the mutex; otherwise the notification could fall between the
        // waiter's check and its sleep and be lost.
        std::lock_guard<std::mutex> l(s->M);
        s->Koniec = true;
        s->Gotowe.notify_all();
    }).detach();
    // Only the application's own thread may paint between waits; other threads just wait.
    const bool gui = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    QElapsedTimer t;
    t.start();
    // A moment no one sees as a freeze, then in short steps with the
    // windows painting between them.
    int krok = std::min(ms, 30);
    for (;;) {
        {
            // The lock ends with this block, so the worker can report completion while events are
            // processed.
            std::unique_lock<std::mutex> l(s->M);
            if (s->Gotowe.wait_for(l, std::chrono::milliseconds(std::max(0, krok)), [&] { return s->Koniec; }))
                return true;
        }
        // With ms = 100 the first wait takes 30 ms, about 70 remain, and the following waits last
        // at most 10 ms each. With ms of 0 or less there is one check without waiting.
        const qint64 zostalo = ms - t.elapsed();
        if (zostalo <= 0)
            return false;
        if (gui)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        krok = int(std::min<qint64>(zostalo, 10));
    }
}

// The work runs off-thread and returns a second function, the delivery, which runs at most once:
// directly in the caller if ready within odRazuMs, else later on the application's thread. Passing
// granicaMs cancels nothing: poGranicy is called, and a late result is still delivered.
void WTleZGranica(QObject *kontekst, std::function<std::function<void()>()> praca, int odRazuMs, int granicaMs,
                  std::function<void()> poGranicy)
{
    struct TStan {
        std::mutex M;
        std::condition_variable Gotowe;
        std::function<void()> Dostawa;
        bool Koniec = false;
        std::atomic<bool> Dostarczona{false}, PoGranicy{false};
    };
    const auto s = std::make_shared<TStan>();
    const QPointer<QObject> k(kontekst);
    std::thread([s, k, praca = std::move(praca)] {
        std::function<void()> d = praca();
        {
            std::lock_guard<std::mutex> l(s->M);
            s->Dostawa = d;
            s->Koniec = true;
            s->Gotowe.notify_all();
        }
        // Unless the caller took it at once.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [s, k] {
                    s->PoGranicy = true; // answered: nothing to say about the bound
                    // The exchange lets just one of the two paths deliver. A context destroyed
                    // meanwhile drops the result.
                    if (k && !s->Dostarczona.exchange(true) && s->Dostawa)
                        s->Dostawa();
                },
                Qt::QueuedConnection);
    }).detach();
    {
        std::unique_lock<std::mutex> l(s->M);
        if (s->Gotowe.wait_for(l, std::chrono::milliseconds(std::max(0, odRazuMs)), [&] { return s->Koniec; })) {
            const std::function<void()> d = s->Dostawa;
            // Unlocked first, so the mutex is not held while the caller's code runs for an unknown
            // time.
            l.unlock();
            if (!s->Dostarczona.exchange(true) && d)
                d();
            return;
        }
    }
    // The bound counts from the start of the call: with odRazuMs = 50 and granicaMs = 2000 the
    // timer gets the remaining 1950 ms. Being tied to the context, it does not fire once that is
    // destroyed.
    QTimer::singleShot(std::max(0, granicaMs - odRazuMs), kontekst, [s, poGranicy = std::move(poGranicy)] {
        if (!s->PoGranicy.exchange(true) && poGranicy)
            poGranicy();
    });
}

#ifdef Q_OS_WIN

int TSystemPlikow::Utworz(const QString &plik, const QString &, QString *blad)
{
    // _O_EXCL makes an existing name an error, so another writer's file is never overwritten.
    // _O_BINARY keeps line ends as given.
    const int u = ::_wopen(Sciezka(plik).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (u < 0)
        Blad(blad);
    return u;
}

int TSystemPlikow::OtworzIstniejacy(const QString &plik, QString *blad)
{
    // Opens without truncating: writing 60 bytes over a 100-byte file leaves the old last 40 until
    // Przytnij cuts it to 60.
    const int u = ::_wopen(Sciezka(plik).c_str(), _O_WRONLY | _O_BINARY);
    if (u < 0)
        Blad(blad);
    return u;
}

bool TSystemPlikow::Zapisz(int uchwyt, const QByteArray &dane, QString *blad)
{
    qint64 zapisane = 0;
    while (zapisane < dane.size()) {
        // _write returns an int, so a single request stays at 1 GiB; larger data goes out in
        // several turns.
        const unsigned kawalek = unsigned(std::min<qint64>(dane.size() - zapisane, 1 << 30));
        const int n = ::_write(uchwyt, dane.constData() + zapisane, kawalek);
        if (n <= 0)
            return Blad(blad);
        zapisane += n;
    }
    return true;
}

bool TSystemPlikow::Przytnij(int uchwyt, qint64 rozmiar, QString *blad)
{
    return ::_chsize_s(uchwyt, rozmiar) == 0 || Blad(blad);
}

bool TSystemPlikow::SynchronizujDane(int uchwyt, QString *blad)
{
    return ::_commit(uchwyt) == 0 || Blad(blad);
}

bool TSystemPlikow::Zamknij(int uchwyt, QString *blad)
{
    return ::_close(uchwyt) == 0 || Blad(blad);
}

bool TSystemPlikow::Zamien(const QString &z, const QString &na, QString *blad)
{
    if (::MoveFileExW(Sciezka(z).c_str(), Sciezka(na).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Win32 calls report through GetLastError, not errno, so errno is set by hand for Blad to have
    // a reason to show.
    errno = EACCES;
    return Blad(blad);
}

// Unlike Zamien, a hard link never replaces an existing target. The two flags let the caller tell
// a taken name from a file system without links; both pointers must be non-null, while blad may be
// null.
bool TSystemPlikow::Dowiaz(const QString &z, const QString &na, QString *blad, bool *istnieje, bool *nieobslugiwane)
{
    *istnieje = false;
    *nieobslugiwane = false;
    if (::CreateHardLinkW(Sciezka(na).c_str(), Sciezka(z).c_str(), nullptr))
        return true;
    const DWORD kod = ::GetLastError();
    *istnieje = kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS;
    *nieobslugiwane = kod == ERROR_INVALID_FUNCTION || kod == ERROR_NOT_SUPPORTED;
    errno = *istnieje ? EEXIST : EACCES;
    return Blad(blad);
}

bool TSystemPlikow::Usun(const QString &plik)
{
    return ::DeleteFileW(Sciezka(plik).c_str()) != 0;
}

bool TSystemPlikow::SynchronizujFolder(const QString &, QString *)
{
    // Renames with MOVEFILE_WRITE_THROUGH reach the disk already.
    return true;
}

bool TSystemPlikow::UtworzFolder(const QString &folder, QString *blad)
{
    if (::CreateDirectoryW(Sciezka(folder).c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    errno = EACCES;
    return Blad(blad);
}

#else

namespace {
int Otworz(const QString &sciezka, int flagi, QString *blad)
{
    int u;
    // A signal can interrupt the open before it completes, so it is repeated. O_CLOEXEC keeps the
    // handle out of programs started later.
    do
        u = ::open(Sciezka(sciezka).constData(), flagi | O_CLOEXEC, 0666);
    while (u < 0 && errno == EINTR);
    if (u < 0)
        Blad(blad);
    return u;
}
} // namespace

int TSystemPlikow::Utworz(const QString &plik, const QString &wzor, QString *blad)
{
    const int u = Otworz(plik, O_WRONLY | O_CREAT | O_EXCL, blad);
    if (u < 0)
        return -1;
    // A replaced file keeps its permissions.
    struct stat s {};
    // The mode given at creation is narrowed by the umask; fchmod is not, so the pattern's bits
    // carry over exactly. If this fails, the file keeps its default mode and the save goes on.
    if (!wzor.isEmpty() && ::stat(Sciezka(wzor).constData(), &s) == 0)
        (void)::fchmod(u, s.st_mode & 07777);
    return u;
}

int TSystemPlikow::OtworzIstniejacy(const QString &plik, QString *blad)
{
    return Otworz(plik, O_WRONLY, blad);
}

bool TSystemPlikow::Zapisz(int uchwyt, const QByteArray &dane, QString *blad)
{
    qint64 zapisane = 0;
    while (zapisane < dane.size()) {
        const ssize_t n = ::write(uchwyt, dane.constData() + zapisane, size_t(dane.size() - zapisane));
        // Interrupted before any byte was written: the same range is tried again. A short write
        // instead advances the offset, and the loop sends the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A zero result sets no errno, so one is supplied for the message.
            if (n == 0)
                errno = EIO;
            return Blad(blad);
        }
        zapisane += n;
    }
    return true;
}

bool TSystemPlikow::Przytnij(int uchwyt, qint64 rozmiar, QString *blad)
{
    return ::ftruncate(uchwyt, off_t(rozmiar)) == 0 || Blad(blad);
}

bool TSystemPlikow::SynchronizujDane(int uchwyt, QString *blad)
{
#if defined(Q_OS_LINUX)
    // Flushes the data and the metadata needed to read it back, such as the size, but not the
    // timestamps.
    return ::fdatasync(uchwyt) == 0 || Blad(blad);
#else
    return ::fsync(uchwyt) == 0 || Blad(blad);
#endif
}

bool TSystemPlikow::Zamknij(int uchwyt, QString *blad)
{
    // After EINTR the handle is gone on Linux: closing again could hit another.
    return ::close(uchwyt) == 0 || errno == EINTR || Blad(blad);
}

bool TSystemPlikow::Zamien(const QString &z, const QString &na, QString *blad)
{
    // Replaces an existing target in one step: other processes see either the old file or the new
    // one.
    return ::rename(Sciezka(z).constData(), Sciezka(na).constData()) == 0 || Blad(blad);
}

bool TSystemPlikow::Dowiaz(const QString &z, const QString &na, QString *blad, bool *istnieje, bool *nieobslugiwane)
{
    *istnieje = false;
    *nieobslugiwane = false;
    if (::link(Sciezka(z).constData(), Sciezka(na).constData()) == 0)
        return true;
    *istnieje = errno == EEXIST;
    // Shares and memory cards without hard links.
    *nieobslugiwane = errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == ENOSYS || errno == EXDEV
        || errno == EMLINK;
    return Blad(blad);
}

bool TSystemPlikow::Usun(const QString &plik)
{
    return ::unlink(Sciezka(plik).constData()) == 0;
}

bool TSystemPlikow::SynchronizujFolder(const QString &folder, QString *blad)
{
    const int u = Otworz(folder, O_RDONLY | O_DIRECTORY, blad);
    if (u < 0)
        return false;
    int r;
    do
        r = ::fsync(u);
    while (r != 0 && errno == EINTR);
    // Kept because close may overwrite errno before the result is judged.
    const int kod = errno;
    ::close(u);
    // Some network file systems cannot sync a folder at all; their server
    // keeps its own order.
    if (r != 0 && kod != EINVAL && kod != ENOTSUP && kod != EOPNOTSUPP && kod != EROFS) {
        errno = kod;
        return Blad(blad);
    }
    return true;
}

bool TSystemPlikow::UtworzFolder(const QString &folder, QString *blad)
{
    if (::mkdir(Sciezka(folder).constData(), 0777) == 0)
        return true;
    if (errno == EEXIST) {
        struct stat s {};
        if (::stat(Sciezka(folder).constData(), &s) == 0 && S_ISDIR(s.st_mode))
            return true; // another station made it first
        // The stat call may have changed errno; the reason to report is that the name is taken by
        // something other than a folder.
        errno = EEXIST;
    }
    return Blad(blad);
}

#endif

namespace {
// Atomic, so that the bound can be changed while other threads read it.
std::atomic<int> &CzasOdpowiedzi()
{
    static std::atomic<int> ms{CZAS_ODPOWIEDZI_UDZIALU_MS};
    return ms;
}
} // namespace

int CzasOdpowiedziUdzialu()
{
    return CzasOdpowiedzi();
}

void UstawCzasOdpowiedziUdzialu(int ms)
{
    CzasOdpowiedzi() = ms;
}
