// One step on an input far beyond real use, in a process of its own so that
// its peak memory is its own: writes the input into the given folder, then
// runs the step and prints "czas_ms=<wall ms>" and "pamiec_mb=<MB>", the
// growth of the peak resident memory over what the process held before the
// step (-1 where the system does not tell).
#include "app/Unit1.h"
#include "archive/Archiwum.h"
#include "archive/Protokol.h"
#include "common/DialogiTestowe.h"
#include "measuring/Dzwieki.h"
#include "common/Pamiec.h"
#include "common/Projekt.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "view/PanelRysunku.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QtEndian>

#include <cstdio>
#include <memory>

namespace {
bool Zapisz(const QString &plik, const QByteArray &dane)
{
    QFile f(plik);
    return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(dane) == dane.size();
}

// A project of a million dimension sections of one key (19 MB); `poczatek`
// replaces its "MAIN" section.
bool ProjektMilionaSekcji(const QString &plik, const QByteArray &poczatek = QByteArray())
{
    QFile::remove(plik);
    if (!Zapisz(plik, poczatek.isEmpty() ? "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=a.pdf\r\nSTRONA=1\r\n" : poczatek))
        return false;
    QByteArray kawalek;
    for (int n = 1; n <= 1000000; ++n) {
        kawalek += "\r\n[" + QByteArray::number(n) + "]\r\nX=0.5\r\n";
        if (kawalek.size() > 1024 * 1024 || n == 1000000) {
            if (!Zapisz(plik, kawalek))
                return false;
            kawalek.clear();
        }
    }
    return true;
}

// A result file whose "Detal" value is one line of 63 MB.
bool WynikZOgromnymNaglowkiem(const QString &plik)
{
    QFile::remove(plik);
    QByteArray t = "Detal;";
    t += QByteArray(63 * 1024 * 1024, 'W');
    t += "\r\nNazwa;Wałek\r\nRysunek;W.pdf\r\nData;2024-03-05 14:07:09\r\nWynik;OK\r\n\r\n"
         "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n"
         "1;pomiar;10,00;0,10;0,10;10,05;0,05;OK;opis;0,00\r\n";
    return Zapisz(plik, t);
}

// A 16 MB WAV of 8-bit mono samples at 4 kHz (over an hour of sound).
bool DlugiWav(const QString &plik)
{
    QFile::remove(plik);
    const quint32 dane = 16 * 1024 * 1024 - 44;
    QByteArray t = "RIFF";
    auto u32 = [&t](quint32 v) { char b[4]; qToLittleEndian(v, b); t.append(b, 4); };
    auto u16 = [&t](quint16 v) { char b[2]; qToLittleEndian(v, b); t.append(b, 2); };
    u32(dane + 36);
    t += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(4000);
    u32(4000);
    u16(1);
    u16(8);
    t += "data";
    u32(dane);
    QByteArray probki(dane, '\0');
    for (quint32 i = 0; i < dane; ++i)
        probki[i] = char(128 + ((i / 4) % 2 ? 60 : -60));
    return Zapisz(plik, t + probki);
}

// An output that takes only 48 kHz stereo float, as many systems' mixers do:
// every user sound needs converting.
class TWyjscieFloat : public IOdtwarzacz {
public:
    bool Odtwarzaj(const TDzwiekWav &D) override
    {
        FGrane = FPrzygotowane.Probki(D, 2, 48000, true);
        return !FGrane.isEmpty();
    }
    void Zatrzymaj() override { FGrane.clear(); }

private:
    TPrzygotowaneDzwieki FPrzygotowane;
    QByteArray FGrane;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "użycie: %s ini|ini-edycja|otwarcie|protokol|wav <folder>\n", argv[0]);
        return 2;
    }
    const QString krok = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    std::function<bool()> wykonaj;
    // The main window's step needs these; they go before the application.
    std::unique_ptr<TSrodowiskoTestowe> srodowisko;
    std::unique_ptr<TDialogiTestowe> dialogi;
    std::unique_ptr<TForm1> okno;
    bool przygotowane = false;

    if (krok == QLatin1String("ini")) {
        const QString plik = folder.filePath(QStringLiteral("milion.mervo"));
        przygotowane = ProjektMilionaSekcji(plik);
        // Reading the file as every edit does, finding the last section.
        wykonaj = [plik] {
            const TPlikIni ini(plik);
            return ini.CzytajLiczbe(QStringLiteral("1000000"), QStringLiteral("X"), 0) == 0.5;
        };
    } else if (krok == QLatin1String("ini-edycja")) {
        const QString plik = folder.filePath(QStringLiteral("milion.mervo"));
        przygotowane = ProjektMilionaSekcji(plik);
        // One edit: read, write one key, save the whole file.
        wykonaj = [plik] {
            TPlikIni ini(plik);
            ini.PiszTekst(QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("0.250000"));
            ini.Zapisz();
            return true;
        };
    } else if (krok == QLatin1String("otwarcie")) {
        // The same project opened in the main window, its drawing shown.
        srodowisko = std::make_unique<TSrodowiskoTestowe>();
        dialogi = std::make_unique<TDialogiTestowe>();
        const QString plik = ZrobProjekt(*srodowisko, QStringLiteral("Wałek"), {});
        przygotowane = ProjektMilionaSekcji(plik, "[MAIN]\r\nWERSJA=4\r\nRYSUNEK=Wałek.jpg\r\n");
        okno = std::make_unique<TForm1>();
        okno->resize(1200, 800);
        wykonaj = [plik, &okno, &dialogi] {
            okno->OtworzProjekt(plik, QString());
            okno->PanelRysunek->PrzeskalujTeraz();
            QCoreApplication::processEvents();
            return Dokument().pozycja_max == LIMIT_WYMIAROW && dialogi->Zadane.isEmpty();
        };
    } else if (krok == QLatin1String("protokol")) {
        const QString plik = folder.filePath(QStringLiteral("W_2024-03-05_14-07-09.csv"));
        przygotowane = WynikZOgromnymNaglowkiem(plik);
        // Read, count the pages and draw page 1 for the preview and for a
        // 600 dpi printer.
        wykonaj = [plik] {
            QStringList L;
            if (!WczytajCSV(L, plik))
                return false;
            QImage podglad(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
            podglad.fill(Qt::white);
            QPainter p(&podglad);
            const int n = RysujProtokol(p, L, plik, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, 0, 0);
            RysujProtokol(p, L, plik, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, 1, n);
            p.end();
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter w(&pdf);
            w.setResolution(600);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter d(&w);
            RysujProtokol(d, L, plik, w.width(), w.height(), 600, 600, 0, 0);
            RysujProtokol(d, L, plik, w.width(), w.height(), 600, 600, 1, n);
            d.end();
            return n == 1 && pdf.size() > 0;
        };
    } else if (krok == QLatin1String("wav")) {
        const QString plik = folder.filePath(QStringLiteral("dlugi.wav"));
        przygotowane = DlugiWav(plik);
        // A shift's worth of signals in a row.
        wykonaj = [plik] {
            TWyjscieFloat wyjscie;
            UstawOdtwarzacz(&wyjscie);
            bool ok = true;
            for (int i = 0; i < 100; ++i)
                ok = GrajPlik(plik) && ok;
            UstawOdtwarzacz(nullptr);
            return ok;
        };
    } else {
        std::fprintf(stderr, "nieznany krok: %s\n", argv[1]);
        return 2;
    }
    if (!przygotowane) {
        std::fprintf(stderr, "nie można zapisać pliku wejściowego\n");
        return 3;
    }

    const qint64 przed = Pamiec("VmRSS:");
    const bool zerowany = ZerujSzczyt();
    QElapsedTimer t;
    t.start();
    const bool ok = wykonaj();
    const qint64 ms = t.elapsed();
    const qint64 szczyt = Pamiec("VmHWM:");
    std::printf("czas_ms=%lld\n", ms);
    std::printf("pamiec_mb=%lld\n", zerowany && przed >= 0 && szczyt >= 0 ? (szczyt - przed) / 1024 : -1LL);
    return ok ? 0 : 1;
}
