// The INI store on files far beyond real projects: a million dimension
// sections of one key (19 MB), a "LINIE" section of 100 000 entries and
// 50 MB project files (one huge "LINIE" section, and tens of thousands of
// dimension sections). Damaged or crafted projects must open in time linear
// in their size. Prints the median of a few runs, and where the system tells
// it, the peak memory the first case adds.
#include "common/Mediana.h"
#include "common/Pamiec.h"
#include "project/Linie.h"
#include "project/PlikIni.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {
QByteArray SekcjaLinii(int wpisy)
{
    QByteArray t = "[LINIE]\r\nLiczba=" + QByteArray::number(wpisy) + "\r\n";
    t.reserve(t.size() + qsizetype(wpisy) * 48);
    for (int i = 1; i <= wpisy; ++i)
        t += QByteArray::number(i) + "=0." + QByteArray::number(100000 + i % 900000) + ";0.250000;0."
             + QByteArray::number(300000 + i % 600000) + ";0.750000;" + QByteArray::number(i % 3) + "\r\n";
    return t;
}

// Dimension sections of ten keys each, until the text reaches `bajty`.
QByteArray SekcjeWymiarow(qsizetype bajty, int &sekcje)
{
    QByteArray t = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=wałek.pdf\r\nSTRONA=1\r\n";
    t.reserve(bajty + 4096);
    sekcje = 0;
    while (t.size() < bajty) {
        const QByteArray n = QByteArray::number(++sekcje);
        t += "\r\n[" + n + "]\r\nX=0.412500\r\nY=0.305000\r\nL=0\r\nT=0\r\nNOMINAL=12,35\r\nTOL_MINUS=0,1\r\n"
             "TOL_PLUS=0,2\r\nCALC=D1/2+D" + n + "\r\nOBLICZANY=0\r\nOPIS=Ø8 otwór, szerokość rowka\r\n";
    }
    return t;
}

// Sections "[n]" with the one key "X=0.5", n = 1 .. sekcje.
QByteArray SekcjeJednegoKlucza(int sekcje)
{
    QByteArray t = "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=a.pdf\r\nSTRONA=1\r\n";
    t.reserve(qsizetype(sekcje) * 20 + 64);
    for (int n = 1; n <= sekcje; ++n)
        t += "\r\n[" + QByteArray::number(n) + "]\r\nX=0.5\r\n";
    return t;
}

void Zapisz(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size())
        std::abort();
}

// Median wall time and median processor time of the runs, in ms: on a busy
// machine the second is the steadier figure.
struct TCzas {
    double Sciana, Procesor;
};

TCzas Zmierz(int powtorzenia, const std::function<void()> &krok)
{
    std::vector<double> sciana, procesor;
    for (int i = 0; i < powtorzenia; ++i) {
        QElapsedTimer t;
        t.start();
        const std::clock_t c = std::clock();
        krok();
        procesor.push_back((std::clock() - c) * 1000.0 / CLOCKS_PER_SEC);
        sciana.push_back(t.nsecsElapsed() / 1e6);
    }
    return {Mediana(sciana), Mediana(procesor)};
}

void Wiersz(const char *co, TCzas czas)
{
    std::printf("  %-52s %10.1f ms  (processor %.1f ms)\n", co, czas.Sciana, czas.Procesor);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool smoke = qEnvironmentVariableIsSet("MERVO_BENCH_SMOKE");
    const int powtorzenia = smoke ? 1 : 3;
    const int wpisy = smoke ? 5000 : 100000;
    const qsizetype duzy = smoke ? 2 * 1024 * 1024 : 50 * 1024 * 1024;
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("projekt.mervo"));

    {
        const int sekcje = smoke ? 50000 : 1000000;
        Zapisz(plik, SekcjeJednegoKlucza(sekcje));
        std::printf("%d dimension sections of one key (%.1f MB):\n", sekcje, QFileInfo(plik).size() / 1048576.0);
        const qint64 przed = Pamiec("VmRSS:");
        const bool zerowany = ZerujSzczyt();
        Wiersz("open the file (read and index)", Zmierz(powtorzenia, [&] { TPlikIni ini(plik); }));
        const qint64 szczyt = Pamiec("VmHWM:");
        if (zerowany && przed >= 0 && szczyt >= 0)
            std::printf("  %-52s %10.1f MB\n", "peak memory added by one open", (szczyt - przed) / 1024.0);
        Wiersz("open + one key written + Zapisz", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   ini.PiszTekst(QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("0.250000"));
                   ini.Zapisz();
               }));
    }
    {
        const QByteArray tekst = "[MAIN]\r\nWERSJA=4\r\n\r\n" + SekcjaLinii(wpisy);
        Zapisz(plik, tekst);
        std::printf("\"LINIE\" of %d entries (%.1f KB):\n", wpisy, tekst.size() / 1024.0);
        Wiersz("open the file (read and index)", Zmierz(powtorzenia, [&] { TPlikIni ini(plik); }));
        qsizetype linie = 0;
        Wiersz("open + WczytajLinie", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   linie = WczytajLinie(ini).size();
               }));
        if (linie != wpisy)
            std::abort();
        Wiersz("open + WczytajLinie + ZapiszLinie + Zapisz", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   ZapiszLinie(ini, WczytajLinie(ini));
                   ini.Zapisz();
               }));
    }
    {
        const QByteArray tekst = "[MAIN]\r\nWERSJA=4\r\n\r\n" + SekcjaLinii(int(duzy / 48));
        Zapisz(plik, tekst);
        std::printf("%.1f MB project file, one \"LINIE\" section of %d entries:\n", tekst.size() / 1048576.0,
                    int(duzy / 48));
        Wiersz("open + WczytajLinie", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   WczytajLinie(ini);
               }));
        Wiersz("open + WczytajLinie + ZapiszLinie + Zapisz", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   ZapiszLinie(ini, WczytajLinie(ini));
                   ini.Zapisz();
               }));
    }
    {
        // A crafted file repeating the section: a line edit erases them all.
        QByteArray tekst = "[MAIN]\r\nWERSJA=4\r\n";
        for (int i = 0; i < wpisy; ++i)
            tekst += "\r\n[LINIE]\r\nLiczba=1\r\n1=0.1;0.2;0.3;0.4;1\r\n";
        Zapisz(plik, tekst);
        std::printf("\"LINIE\" repeated as %d sections (%.1f KB):\n", wpisy, tekst.size() / 1024.0);
        // The text is made but not saved: the file must stay as it is.
        Wiersz("open + WczytajLinie + ZapiszLinie + the text", Zmierz(powtorzenia, [&] {
                   TPlikIni ini(plik);
                   ZapiszLinie(ini, WczytajLinie(ini));
                   ini.Tekst();
                   ini.FZmieniony = false;
               }));
    }
    {
        int sekcje = 0;
        const QByteArray tekst = SekcjeWymiarow(duzy, sekcje);
        Zapisz(plik, tekst);
        std::printf("%.1f MB project file, %d dimension sections of ten keys:\n", tekst.size() / 1048576.0, sekcje);
        Wiersz("open the file (read and index)", Zmierz(powtorzenia, [&] { TPlikIni ini(plik); }));
        TPlikIni ini(plik);
        Wiersz("read every key of every section", Zmierz(powtorzenia, [&] {
                   qsizetype suma = 0;
                   for (int n = 1; n <= sekcje; ++n)
                       for (const QString &k : KLUCZE_WYMIARU)
                           suma += ini.CzytajTekst(QString::number(n), k).size();
                   if (suma == 0)
                       std::abort();
               }));
        Wiersz("write one key in every section, then the text", Zmierz(powtorzenia, [&] {
                   for (int n = 1; n <= sekcje; ++n)
                       ini.PiszTekst(QString::number(n), QStringLiteral("X"), QStringLiteral("0.500000"));
                   ini.Tekst();
               }));
        ini.FZmieniony = false;
    }
    return 0;
}
