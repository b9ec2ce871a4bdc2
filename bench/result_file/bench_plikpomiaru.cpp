// From a judged reading to the rewritten result file of a part of 15 and of
// 999 dimensions: the text is built and written crash-safely (temporary
// file, flush to disk, atomic rename). Prints the first save, the median of
// many rewrites, and the halves apart.
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStorageInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double Percentyl(std::vector<qint64> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))] / 1e6;
}

void Drukuj(const char *nazwa, const std::vector<qint64> &v)
{
    std::printf("%-34s median %8.3f ms   p10 %8.3f ms   p90 %8.3f ms   (n = %zu)\n", nazwa, Percentyl(v, 0.5),
                Percentyl(v, 0.1), Percentyl(v, 0.9), v.size());
}

// A part of `ile` dimensions, measured and stored once, then rewritten
// after each of n readings; false when a save went wrong.
bool Zmierz(int ile, int n)
{
    TSrodowiskoTestowe s(true);
    const QString nazwa = QStringLiteral("W%1").arg(ile);
    QByteArray projekt = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=" + nazwa.toUtf8() + ".pdf\r\nSTRONA=1\r\nNAZWA=Korpus łożyska\r\n";
    for (int nr = 1; nr <= ile; ++nr)
        projekt += QStringLiteral("\r\n[%1]\r\nX=0.%1\r\nY=0.5\r\nNOMINAL=%2,5\r\nTOL_MINUS=0,05\r\nTOL_PLUS=0,1\r\n"
                                  "OPIS=Ø%1 otwór; \"fazka\" 0,5x45°\r\n")
                       .arg(nr)
                       .arg(10 + nr)
                       .toUtf8();
    Dokument() = TDokument();
    TDokument &d = Dokument();
    d.FPlikIni = s.Plik(QStringLiteral("Parts/%1/%1.mervo").arg(nazwa), projekt);
    d.nazwa_rysunku = s.Plik(QStringLiteral("Parts/%1/%1.pdf").arg(nazwa), "%PDF-1.4");
    d.FNazwaPrzyjazna = QStringLiteral("Korpus łożyska");
    d.pozycja_max = ile;

    auto zmierz = [&](int nr, double wartosc) {
        d.pozycja_pomiaru = nr;
        d.odczyt = Zaokraglij(wartosc, 3);
        d.wymiar[nr] = d.odczyt;
        d.Zmierzony[nr] = true;
        pomiar(d, 10 + nr + 0.5, 0.05, 0.1, false);
    };
    for (int nr = 1; nr <= ile; ++nr)
        zmierz(nr, 10 + nr + 0.52);
    TDialogiTestowe dialogi;
    QElapsedTimer t;
    t.start();
    if (ZapiszPomiar(d, dialogi) != zpZapisany) {
        std::fprintf(stderr, "first save failed\n");
        return false;
    }
    const double pierwszy = t.nsecsElapsed() / 1e6;

    std::vector<qint64> calosc, budowa, budowaWPamieci, zapis;
    for (int i = 0; i < n; ++i) {
        const int nr = i % ile + 1;
        zmierz(nr, 10 + nr + 0.5 + 0.001 * (i % 200)); // the judged reading
        t.start();
        if (ZapiszPomiar(d, dialogi) != zpZaktualizowany) {
            std::fprintf(stderr, "rewrite failed\n");
            return false;
        }
        calosc.push_back(t.nsecsElapsed());
    }
    // The project in memory, as the program holds it while measuring.
    const TPlikIni &wPamieci = ModelProjektu().Dla(d.FPlikIni);
    for (int i = 0; i < n; ++i) {
        const int nr = i % ile + 1;
        zmierz(nr, 10 + nr + 0.5 + 0.001 * (i % 200));
        t.start();
        const QString tekst = TekstPlikuPomiaru(d, &wPamieci);
        budowaWPamieci.push_back(t.nsecsElapsed());
        t.start();
        ZapiszTekst(d.FPlikPomiaru, tekst);
        zapis.push_back(t.nsecsElapsed());
    }
    for (int i = 0; i < n; ++i) {
        t.start();
        const TPlikIni ini(d.FPlikIni);
        TekstPlikuPomiaru(d, &ini);
        budowa.push_back(t.nsecsElapsed());
    }

    const QStorageInfo dysk(s.Program());
    std::printf("Result file of a %d-dimension part (%lld bytes) on %s (%s)\n", ile,
                static_cast<long long>(QFileInfo(d.FPlikPomiaru).size()), qPrintable(dysk.rootPath()),
                dysk.fileSystemType().constData());
    std::printf("%-34s %8.3f ms\n", "first save (every row new)", pierwszy);
    Drukuj("reading judged -> file rewritten", calosc);
    Drukuj("  build text (project in memory)", budowaWPamieci);
    Drukuj("  build text (project read)", budowa);
    Drukuj("  write crash-safely", zapis);
    Dokument() = TDokument();
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    for (int ile : {15, 999})
        if (!Zmierz(ile, smoke ? 5 : ile > 50 ? 500 : 2000))
            return 1;
    return 0;
}
