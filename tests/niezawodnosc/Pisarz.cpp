// The writer the crash-safety test kills: saves the project file, the
// settings and a result file, version after version, as the program does.
//
//   mervo_pisarz <folder> <first counter>
// Saves version <first> of all three files, prints "gotowe <first>", waits
// for a line on standard input, then saves <first>+1, +2, ... for ever,
// printing each counter after its three files are saved.
#include "WersjePlikow.h"

#include "project/PlikiTymczasowe.h"
#include "project/ZapisBezpieczny.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool Runda(const QString &folder, qint64 k)
{
    TPlikIni ini(Wersje::Projekt(folder));
    Wersje::PiszProjekt(ini, k);
    try {
        ini.Zapisz();
    } catch (const EBladMervo &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    Wersje::UstawUstawienia(k);
    QString blad;
    if (!ZapiszPlikProby(PlikKonfiguracji(), TekstKonfiguracji(), blad)
        || !ZapiszTekst(Wersje::Wynik(folder), Wersje::TekstWyniku(k), &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "mervo_pisarz <folder> <licznik>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    qint64 k = std::atoll(argv[2]);
    UstawFolderProgramu(folder);
    // As the program's start: an in-place write cut by the last kill is
    // finished before anything is read.
    UstawFolderPonowien(Wersje::Ponowienia(folder));
    DokonczPrzerwaneZapisy();
    if (!Runda(folder, k))
        return 3;
    std::printf("gotowe %lld\n", static_cast<long long>(k));
    std::fflush(stdout);
    char linia[16];
    if (!std::fgets(linia, sizeof linia, stdin))
        return 0;
    for (;;) {
        ++k;
        if (!Runda(folder, k))
            return 3;
        std::printf("%lld\n", static_cast<long long>(k));
        std::fflush(stdout);
    }
}
