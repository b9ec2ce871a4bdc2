// One measuring station of the two-station test: stores parts or edits the
// project on a folder another station writes at the same time.
//
//   mervo_stacja wyniki <project file> <station> <count> <fixed time>
//     stores <count> complete parts through the program's own save, with
//     the clock stopped at <fixed time> (ISO), each part named
//     "<station>-<i>" in its header;
//   mervo_stacja projekt <project file> <first> <last>
//     sets NOMINAL of dimensions <first>..<last>, one edit and save each,
//     as the edit panel does;
//   mervo_stacja ustawienia <program folder> kolor|dzwiek <count>
//     a window of the program on that folder's settings: loads them, then
//     sets the line colour (or the NOK sound file) to 1..<count>, saving
//     the settings after each change, as the menus and settings window do;
//   mervo_stacja wlasne <project file> <database file> <count> <fixed time>
//     as "wyniki" with the station's results database running on that
//     file; prints "zapisane" when the last save is reported and then
//     keeps running (the power-cut script cuts it there) until its input
//     ends;
//   mervo_stacja kolejka <database file>
//     starts the results database as the program does, lets it catch up
//     and prints how many results wait for the server.
//   mervo_stacja oczekujace <project file> <program folder> <count> <fixed time>
//     as "wyniki" (the station named as the folder) with the project's folder on a share gone away (calls on
//     it fail): the parts wait among the results of the station whose local
//     data are in <program folder>; prints "zapisane <i>" as each save is
//     reported, then waits for its input to end (the test kills it on the way);
//   mervo_stacja wyslij <program folder>
//     starts that station's result writer and waits until what it kept
//     waiting has reached its folders;
//   mervo_stacja blokada <file> <ms>
//     takes the save lock of <file>, says "zalozona" on standard output and
//     holds it for <ms> (another station in the middle of its save).
// The others wait for a line on standard input before they start, so that two
// stations begin together. With MERVO_BEZ_SYNCHRONIZACJI_FOLDERU set, saves
// leave their folder unsynced (the power-cut script's control run: it must
// then find losses).
#include "app/Dialogi.h"
#include "common/SystemUdzialu.h"
#include "measuring/PisarzWynikow.h"
#include "measuring/PlikPomiaru.h"
#include "project/BlokadaPliku.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "project/SystemPlikow.h"
#include "settings/Konfiguracja.h"
#include "store/BazaWynikow.h"
#include "store/MagazynWynikow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {
int Wyniki(const QString &projekt, const QString &stacja, int ile, const QDateTime &czas, bool mow = false)
{
    UstawZegarPomiaru([czas] { return czas; });
    for (int i = 1; i <= ile; ++i) {
        TDokument d;
        d.FPlikIni = projekt;
        d.nazwa_rysunku = QStringLiteral("rysunek.pdf");
        d.FNazwaPrzyjazna = stacja + QLatin1Char('-') + QString::number(i);
        d.pozycja_max = 1;
        d.Zmierzony[1] = true;
        d.wymiar[1] = 10.0 + i / 1000.0;
        const TWynikZapisuPomiaru w = ZapiszPomiar(d, Dialogi());
        if (w != zpZapisany) {
            std::fprintf(stderr, "zapis %d: %d\n", i, int(w));
            return 3;
        }
        if (mow) {
            std::printf("zapisane %d\n", i);
            std::fflush(stdout);
        }
    }
    return 0;
}

int Projekt(const QString &projekt, int od, int doNr)
{
    for (int nr = od; nr <= doNr; ++nr) {
        TPlikIni ini(projekt);
        ini.PiszTekst(QString::number(nr), QStringLiteral("NOMINAL"), QString::number(nr) + QStringLiteral(",5"));
        try {
            ini.Zapisz();
        } catch (const EBladMervo &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 3;
        }
    }
    return 0;
}
int Ustawienia(const QString &ktore, int ile)
{
    for (int i = 1; i <= ile; ++i) {
        if (ktore == QLatin1String("kolor"))
            KolorLinii = i;
        else
            PlikNOK = QStringLiteral("/dzwieki/nok-%1.wav").arg(i);
        if (!ZapiszKonfiguracje()) {
            std::fprintf(stderr, "zapis ustawień %d\n", i);
            return 3;
        }
    }
    return 0;
}
int Kolejka(const QString &baza)
{
    UruchomMagazynWynikow(baza);
    const bool gotowe = ZaczekajNaMagazyn(60000);
    ZatrzymajMagazynWynikow();
    if (!gotowe)
        return 3;
    std::printf("czeka %d\n", TBazaWynikow(baza).IleCzeka());
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    struct TBezSynchronizacjiFolderu : TSystemPlikow {
        bool SynchronizujFolder(const QString &, QString *) override { return true; }
    } bezSynchronizacji;
    if (qEnvironmentVariableIsSet("MERVO_BEZ_SYNCHRONIZACJI_FOLDERU"))
        UstawSystemPlikow(&bezSynchronizacji);
    const QStringList a = app.arguments();
    char linia[16];
    // The stations' folders are on this machine's disk: a loaded machine is
    // no absent share.
    UstawCzasOdpowiedziUdzialu(60000);
    if (a.size() == 6 && a[1] == QLatin1String("oczekujace")) {
        UstawFolderProgramu(a[3]);
        TSystemUdzialu udzial(QFileInfo(a[2]).absolutePath());
        udzial.Odlacz(0);
        UstawCzasOdpowiedziUdzialu(200);
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        const int kod =
            Wyniki(a[2], QFileInfo(a[3]).fileName(), a[4].toInt(), QDateTime::fromString(a[5], Qt::ISODate), true);
        while (std::fgets(linia, sizeof linia, stdin)) {
        }
        ZatrzymajPisarzaWynikow();
        return kod;
    }
    if (a.size() == 3 && a[1] == QLatin1String("wyslij")) {
        UstawFolderProgramu(a[2]);
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        const bool wyslane = PisarzWynikow().ZaczekajNaOproznienie(60000);
        ZatrzymajPisarzaWynikow();
        return wyslane ? 0 : 3;
    }
    if (a.size() == 6 && a[1] == QLatin1String("wyniki")) {
        const QDateTime czas = QDateTime::fromString(a[5], Qt::ISODate);
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        return Wyniki(a[2], a[3], a[4].toInt(), czas);
    }
    if (a.size() == 5 && a[1] == QLatin1String("projekt")) {
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        return Projekt(a[2], a[3].toInt(), a[4].toInt());
    }
    if (a.size() == 6 && a[1] == QLatin1String("wlasne")) {
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        UruchomMagazynWynikow(a[3]);
        const int kod = Wyniki(a[2], QStringLiteral("W"), a[4].toInt(), QDateTime::fromString(a[5], Qt::ISODate));
        std::printf("zapisane\n");
        std::fflush(stdout);
        while (std::fgets(linia, sizeof linia, stdin)) {
        }
        ZatrzymajMagazynWynikow();
        return kod;
    }
    if (a.size() == 3 && a[1] == QLatin1String("kolejka"))
        return Kolejka(a[2]);
    if (a.size() == 5 && a[1] == QLatin1String("ustawienia")) {
        UstawFolderProgramu(a[2]);
        WczytajKonfiguracje();
        if (!std::fgets(linia, sizeof linia, stdin))
            return 2;
        return Ustawienia(a[3], a[4].toInt());
    }
    if (a.size() == 4 && a[1] == QLatin1String("blokada")) {
        const TBlokadaPliku blokada(a[2]);
        if (!blokada.Zalozona())
            return 3;
        std::printf("zalozona\n");
        std::fflush(stdout);
        QThread::msleep(a[3].toULong());
        return 0;
    }
    std::fprintf(stderr, "mervo_stacja wyniki <projekt> <stacja> <liczba> <czas> | projekt <projekt> <od> <do> | "
                         "ustawienia <folder programu> kolor|dzwiek <liczba> | wlasne <projekt> <baza> <liczba> <czas> | "
                         "kolejka <baza> | blokada <plik> <ms> | oczekujace <projekt> <folder programu> <liczba> <czas> | "
                         "wyslij <folder programu>\n");
    return 2;
}
