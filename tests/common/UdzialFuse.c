/* A network share for the tests, as a FUSE pass-through: everything under
 * the mount point is the source folder, and every call can be slowed (each
 * call, and each sync more) or made to hang and then fail with EIO, as a
 * share gone away does. Steered by a control file, read every few
 * milliseconds (written whole, by a rename):
 *
 *     wywolanie=2 synchronizacja=40 nieobecny=0 zawieszenie=60000
 *
 * and acknowledged by "<control file>.stan", which gets the same text once
 * it applies. Back from away, hanging calls fail at once (a reconnect does
 * that). It dies with its parent (the test), and auto_unmount then
 * unmounts the share.
 *
 *     mervo_udzial_fuse <source> <mount point> <control file> <parent pid>
 */
#define FUSE_USE_VERSION 35
#define _GNU_SOURCE

#include <fuse.h>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

/* Absolute path of the source folder, filled by realpath() in main before any call is served; read
   without the mutex because nothing changes it afterwards. */
static char zrodlo[4096];
static const char *plik_sterujacy;

/* Guards the settings and `pokolenie` below: the control thread writes them while the FUSE worker
   threads read them in przejdz(). */
static pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
/* Has no static initializer because main() sets it to CLOCK_MONOTONIC; the deadlines in przejdz()
   are taken from that same clock and would be meaningless on another. */
static pthread_cond_t zmiana;
/* `pokolenie` goes up each time the share comes back, which is how hanging calls learn that they
   should end. */
static int wywolanie_ms, synchronizacja_ms, nieobecny, zawieszenie_ms, pokolenie;

/* 1500 ms becomes 1 s and 500000000 ns. When a signal interrupts it, nanosleep() leaves the
   remaining time in `t`, so the loop sleeps only the rest. */
static void czekaj_ms(int ms)
{
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) < 0 && errno == EINTR) {
    }
}

/* Delays or hangs one call; -EIO when the share is away. */
static int przejdz(int synchronizacja)
{
    pthread_mutex_lock(&m);
    if (nieobecny) {
        /* Waiting for a change of this number, not for `nieobecny` to clear, also releases the
           call when the share comes back and goes away again before this thread wakes. */
        const int moje = pokolenie;
        struct timespec koniec;
        clock_gettime(CLOCK_MONOTONIC, &koniec);
        koniec.tv_sec += zawieszenie_ms / 1000;
        koniec.tv_nsec += (long)(zawieszenie_ms % 1000) * 1000000L;
        /* Carry into seconds: a tv_nsec of 1000000000 or more is invalid for
           pthread_cond_timedwait(), which would fail at once instead of waiting. */
        if (koniec.tv_nsec >= 1000000000L) {
            koniec.tv_sec++;
            koniec.tv_nsec -= 1000000000L;
        }
        /* In short steps: a caller killed meanwhile interrupts its call,
         * and cannot die before the call returns. */
        for (;;) {
            struct timespec krok;
            clock_gettime(CLOCK_MONOTONIC, &krok);
            krok.tv_nsec += 20000000L;
            if (krok.tv_nsec >= 1000000000L) {
                krok.tv_sec++;
                krok.tv_nsec -= 1000000000L;
            }
            /* True when the next 20 ms step would reach the final deadline, so the wait is cut to
               `koniec`. With a hang time of 0 this holds in the first round, and the call fails
               without a noticeable delay. */
            const int ostatni = krok.tv_sec > koniec.tv_sec
                || (krok.tv_sec == koniec.tv_sec && krok.tv_nsec >= koniec.tv_nsec);
            pthread_cond_timedwait(&zmiana, &m, ostatni ? &koniec : &krok);
            /* The result of the wait is not needed: a timeout of a short step, a spurious wakeup
               and a broadcast for a mere change of speed all go round again. */
            if (pokolenie != moje || ostatni)
                break;
            if (fuse_interrupted()) {
                pthread_mutex_unlock(&m);
                return -EINTR;
            }
        }
        pthread_mutex_unlock(&m);
        return -EIO;
    }
    /* Added up under the lock but slept after it is released, so slowed calls run side by side and
       the control thread is not held up. With 2 and 40, a sync takes 42 ms and any other call 2
       ms. */
    const int ms = wywolanie_ms + (synchronizacja ? synchronizacja_ms : 0);
    pthread_mutex_unlock(&m);
    if (ms > 0)
        czekaj_ms(ms);
    return 0;
}

/* Returns from the operation that uses it, so it stands before anything is opened or changed: a
   call that fails here has not touched the source folder. */
#define PRZEJDZ(sync)                                                                                                  \
    do {                                                                                                               \
        const int r_ = przejdz(sync);                                                                                  \
        if (r_)                                                                                                        \
            return r_;                                                                                                 \
    } while (0)

/* FUSE paths start with "/", so source "/tmp/a" and path "/x" give "/tmp/a/x". */
static void sciezka(char *wynik, const char *p)
{
    snprintf(wynik, 4096, "%s%s", zrodlo, p);
}

/* Declares the buffer in the caller's scope, hence no do/while wrapper; the name is a parameter so
   that rename and link can build two paths. */
#define SCIEZKA(nazwa, p)                                                                                              \
    char nazwa[4096];                                                                                                  \
    sciezka(nazwa, p)

/* libfuse expects a negated errno. The system call is made as the argument, so errno is read right
   after it. */
static int wynik(int r)
{
    return r < 0 ? -errno : r;
}

static void *zacznij(struct fuse_conn_info *conn, struct fuse_config *cfg)
{
    (void)conn;
    /* Nothing cached: every call reaches the share, as it is now. */
    cfg->entry_timeout = 0;
    /* Without these zeros the kernel could answer stat calls and lookups from its cache, and they
       would be neither slowed nor made to hang. */
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    /* An open file that is deleted is really unlinked, not renamed to a hidden file by libfuse. */
    cfg->hard_remove = 1;
    /* Lets libfuse pass a null path to operations that have an open handle; those must work from
       `fi->fh` and leave the path alone. */
    cfg->nullpath_ok = 1;
    cfg->use_ino = 1;
    /* Bypasses the page cache, so reads and writes of the program under test arrive here as
       separate calls. */
    cfg->direct_io = 1;
    return NULL;
}

static int u_getattr(const char *p, struct stat *st, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    /* With a handle the path may be null or already unlinked, so the descriptor is asked. The path
       branch uses lstat() to describe a symbolic link itself and not its target. */
    if (fi)
        return wynik(fstat((int)fi->fh, st));
    SCIEZKA(s, p);
    return wynik(lstat(s, st));
}

static int u_access(const char *p, int maska)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(access(s, maska));
}

static int u_readlink(const char *p, char *bufor, size_t rozmiar)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    /* readlink() adds no terminator, so one byte is kept for it; libfuse wants 0 on success, not
       the length. */
    const ssize_t n = readlink(s, bufor, rozmiar - 1);
    if (n < 0)
        return -errno;
    bufor[n] = 0;
    return 0;
}

static int u_opendir(const char *p, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    DIR *d = opendir(s);
    if (!d)
        return -errno;
    /* The directory stream travels as an integer in the handle until u_releasedir() closes it. */
    fi->fh = (uint64_t)(uintptr_t)d;
    return 0;
}

static int u_readdir(const char *p, void *bufor, fuse_fill_dir_t wypelnij, off_t od, struct fuse_file_info *fi,
                     enum fuse_readdir_flags flagi)
{
    (void)p;
    (void)od;
    (void)flagi;
    PRZEJDZ(0);
    DIR *d = (DIR *)(uintptr_t)fi->fh;
    /* Each listing is given whole, with offset 0 for every entry, so a repeated read on the same
       handle has to start from the beginning. */
    rewinddir(d);
    struct dirent *e;
    while ((e = readdir(d)) != NULL) {
        struct stat st;
        memset(&st, 0, sizeof st);
        st.st_ino = e->d_ino;
        st.st_mode = (mode_t)DTTOIF(e->d_type);
        if (wypelnij(bufor, e->d_name, &st, 0, 0))
            break;
    }
    return 0;
}

static int u_releasedir(const char *p, struct fuse_file_info *fi)
{
    (void)p;
    /* No przejdz() here: the stream is freed even while the share is away. */
    closedir((DIR *)(uintptr_t)fi->fh);
    return 0;
}

static int u_fsyncdir(const char *p, int tylkoDane, struct fuse_file_info *fi)
{
    (void)p;
    (void)tylkoDane;
    PRZEJDZ(1);
    return wynik(fsync(dirfd((DIR *)(uintptr_t)fi->fh)));
}

static int u_mkdir(const char *p, mode_t tryb)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(mkdir(s, tryb));
}

static int u_unlink(const char *p)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(unlink(s));
}

static int u_rmdir(const char *p)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(rmdir(s));
}

static int u_symlink(const char *cel, const char *p)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(symlink(cel, s));
}

static int u_rename(const char *z, const char *na, unsigned int flagi)
{
    PRZEJDZ(0);
    SCIEZKA(sz, z);
    SCIEZKA(sna, na);
    /* renameat2() carries the flags through, so a rename that must not replace an existing target
       keeps that guarantee. */
    return wynik(renameat2(AT_FDCWD, sz, AT_FDCWD, sna, flagi));
}

static int u_link(const char *z, const char *na)
{
    PRZEJDZ(0);
    SCIEZKA(sz, z);
    SCIEZKA(sna, na);
    return wynik(link(sz, sna));
}

static int u_chmod(const char *p, mode_t tryb, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    if (fi)
        return wynik(fchmod((int)fi->fh, tryb));
    SCIEZKA(s, p);
    return wynik(chmod(s, tryb));
}

static int u_chown(const char *p, uid_t u, gid_t g, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    if (fi)
        return wynik(fchown((int)fi->fh, u, g));
    SCIEZKA(s, p);
    return wynik(lchown(s, u, g));
}

static int u_truncate(const char *p, off_t rozmiar, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    if (fi)
        return wynik(ftruncate((int)fi->fh, rozmiar));
    SCIEZKA(s, p);
    return wynik(truncate(s, rozmiar));
}

static int u_utimens(const char *p, const struct timespec tv[2], struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    if (fi)
        return wynik(futimens((int)fi->fh, tv));
    SCIEZKA(s, p);
    return wynik(utimensat(AT_FDCWD, s, tv, AT_SYMLINK_NOFOLLOW));
}

static int otworz(const char *p, mode_t tryb, struct fuse_file_info *fi)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    /* The flags come from the caller's open; the mode matters only when a file is created, so
       u_open() passes 0. */
    const int u = open(s, fi->flags, tryb);
    if (u < 0)
        return -errno;
    fi->fh = (uint64_t)u;
    return 0;
}

static int u_create(const char *p, mode_t tryb, struct fuse_file_info *fi)
{
    return otworz(p, tryb, fi);
}

static int u_open(const char *p, struct fuse_file_info *fi)
{
    return otworz(p, 0, fi);
}

static int u_read(const char *p, char *bufor, size_t rozmiar, off_t od, struct fuse_file_info *fi)
{
    (void)p;
    PRZEJDZ(0);
    /* The offset is given explicitly, so parallel reads on one handle do not disturb each other
       through a shared file position. */
    const ssize_t n = pread((int)fi->fh, bufor, rozmiar, od);
    return n < 0 ? -errno : (int)n;
}

static int u_write(const char *p, const char *bufor, size_t rozmiar, off_t od, struct fuse_file_info *fi)
{
    (void)p;
    PRZEJDZ(0);
    const ssize_t n = pwrite((int)fi->fh, bufor, rozmiar, od);
    return n < 0 ? -errno : (int)n;
}

static int u_statfs(const char *p, struct statvfs *st)
{
    PRZEJDZ(0);
    SCIEZKA(s, p);
    return wynik(statvfs(s, st));
}

static int u_flush(const char *p, struct fuse_file_info *fi)
{
    (void)p;
    PRZEJDZ(0);
    /* Closing a duplicate brings out errors that the source file system reports on close, while
       the handle stays open; flush can come several times for one open. */
    return wynik(close(dup((int)fi->fh)));
}

static int u_release(const char *p, struct fuse_file_info *fi)
{
    (void)p;
    /* Like u_releasedir(), skips the delay and the hang so that the descriptor is always given
       back. */
    close((int)fi->fh);
    return 0;
}

static int u_fsync(const char *p, int tylkoDane, struct fuse_file_info *fi)
{
    (void)p;
    PRZEJDZ(1);
    return wynik(tylkoDane ? fdatasync((int)fi->fh) : fsync((int)fi->fh));
}

static const struct fuse_operations operacje = {
    .init = zacznij,
    .getattr = u_getattr,
    .access = u_access,
    .readlink = u_readlink,
    .opendir = u_opendir,
    .readdir = u_readdir,
    .releasedir = u_releasedir,
    .fsyncdir = u_fsyncdir,
    .mkdir = u_mkdir,
    .unlink = u_unlink,
    .rmdir = u_rmdir,
    .symlink = u_symlink,
    .rename = u_rename,
    .link = u_link,
    .chmod = u_chmod,
    .chown = u_chown,
    .truncate = u_truncate,
    .utimens = u_utimens,
    .create = u_create,
    .open = u_open,
    .read = u_read,
    .write = u_write,
    .statfs = u_statfs,
    .flush = u_flush,
    .release = u_release,
    .fsync = u_fsync,
};

/* The key includes its "=": in "wywolanie=2 nieobecny=1", "nieobecny=" gives 1, and a key that is
   absent gives the default. */
static int liczba(const char *tekst, const char *klucz, int domyslna)
{
    const char *p = strstr(tekst, klucz);
    return p ? atoi(p + strlen(klucz)) : domyslna;
}

/* Reads the control file every few milliseconds and applies what changed. */
static void *sterowanie(void *arg)
{
    (void)arg;
    char poprzedni[512] = "";
    for (;;) {
        char tekst[512] = "";
        FILE *f = fopen(plik_sterujacy, "r");
        if (f) {
            const size_t n = fread(tekst, 1, sizeof tekst - 1, f);
            tekst[n] = 0;
            fclose(f);
        }
        /* A missing or empty file leaves the current settings in force, and the same text is not
           applied or acknowledged twice. */
        if (tekst[0] && strcmp(tekst, poprzedni) != 0) {
            pthread_mutex_lock(&m);
            const int byl = nieobecny;
            wywolanie_ms = liczba(tekst, "wywolanie=", 0);
            synchronizacja_ms = liczba(tekst, "synchronizacja=", 0);
            nieobecny = liczba(tekst, "nieobecny=", 0);
            zawieszenie_ms = liczba(tekst, "zawieszenie=", 0);
            /* Only the step from away to back counts; a change of speed or of hang time does not
               end the calls already hanging. */
            if (byl && !nieobecny)
                ++pokolenie;
            pthread_cond_broadcast(&zmiana);
            pthread_mutex_unlock(&m);
            strcpy(poprzedni, tekst);
            char stan[4200], tymczasowy[4300];
            /* Written after the new values are in place, so a test that has read its own text back
               knows that later calls obey it. The rename keeps it from seeing half a text. */
            snprintf(stan, sizeof stan, "%s.stan", plik_sterujacy);
            snprintf(tymczasowy, sizeof tymczasowy, "%s.tmp", stan);
            FILE *s = fopen(tymczasowy, "w");
            if (s) {
                fputs(tekst, s);
                fclose(s);
                rename(tymczasowy, stan);
            }
        }
        czekaj_ms(3);
    }
    return NULL;
}

int main(int argc, char *argv[])
{
    if (argc != 5) {
        fprintf(stderr, "użycie: %s <źródło> <punkt montowania> <plik sterujący> <pid rodzica>\n", argv[0]);
        return 2;
    }
    /* Gone with the test, however it ends. */
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    /* The parent may have died before prctl() took effect, and then no signal would come; a
       changed parent pid shows that. */
    if (getppid() != (pid_t)atoi(argv[4]))
        return 1;
    if (!realpath(argv[1], zrodlo)) {
        perror(argv[1]);
        return 1;
    }
    plik_sterujacy = argv[3];
    /* The modes passed to mkdir and create are used as they come, not narrowed again by this
       process's own mask. */
    umask(0);
    pthread_condattr_t a;
    pthread_condattr_init(&a);
    pthread_condattr_setclock(&a, CLOCK_MONOTONIC);
    pthread_cond_init(&zmiana, &a);
    pthread_t w;
    pthread_create(&w, NULL, sterowanie, NULL);
    pthread_detach(w);
    char opcje[256];
    /* Each hanging call holds a worker thread, hence the raised limit. The parent's pid in fsname
       is what TUdzialFuse reads from the mount table to find mounts whose test is gone. */
    snprintf(opcje, sizeof opcje, "auto_unmount,max_threads=64,fsname=mervo-udzial:%s,subtype=mervo", argv[4]);
    /* "-f" keeps the process in the foreground: going to the background forks, which would lose
       the control thread and the parent-death signal. */
    char *args[] = {argv[0], argv[2], "-f", "-o", opcje, NULL};
    return fuse_main(5, args, &operacje, NULL);
}
