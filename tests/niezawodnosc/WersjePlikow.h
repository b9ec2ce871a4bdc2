#pragma once
// The versions the crash-safety writer saves, one per counter value, and how
// a file on disk is told back to its version. Shared by the writer program
// and the test that kills it, so both know every byte of every version.
#include "project/Linie.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"

#include <QRegularExpression>

namespace Wersje {

inline QString Projekt(const QString &folder) { return folder + QStringLiteral("/Parts/W1/W1.mervo"); }
inline QString Ustawienia(const QString &folder) { return folder + QStringLiteral("/") + NAZWA_PLIKU_USTAWIEN; }
inline QString Wynik(const QString &folder) { return folder + QStringLiteral("/Parts/W1/Measurements/W1_wynik.csv"); }
// Where the writer keeps the redo copies of in-place writes.
inline QString Ponowienia(const QString &folder) { return folder + QStringLiteral("/ponowienia"); }

// Version k of the project, written into `ini` (which is emptied first).
// Sizes vary with k, so a file cut short cannot pass for a whole one.
inline void PiszProjekt(TPlikIni &ini, qint64 k)
{
    for (const QString &s : ini.Sekcje())
        ini.UsunSekcje(s);
    ini.PiszCalkowita(QStringLiteral("MAIN"), QStringLiteral("WERSJA"), 4);
    ini.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("LICZNIK"), QString::number(k));
    ini.PiszTekst(QStringLiteral("MAIN"), QStringLiteral("RYSUNEK"), QStringLiteral("wałek.pdf"));
    const int wymiary = int(k % 13) + 1;
    for (int n = 1; n <= wymiary; ++n) {
        const QString s = QString::number(n);
        ini.PiszTekst(s, QStringLiteral("NOMINAL"), QStringLiteral("%1,%2").arg(n * 3).arg(k % 100));
        ini.PiszTekst(s, QStringLiteral("OPIS"), QStringLiteral("Ø%1 otwór, szerokość rowka").arg(k % 1000));
        ini.PiszTekst(s, QStringLiteral("X"), QStringLiteral("0.%1").arg((k * n) % 1000000, 6, 10, QLatin1Char('0')));
    }
    QList<TLinia> linie;
    for (int i = 0; i < int(k % 5); ++i)
        linie.append(TLinia{0.1 * i, 0.2, 0.3, 0.05 * i, i % 3});
    ZapiszLinie(ini, linie);
}

inline QByteArray TrescProjektu(qint64 k)
{
    TPlikIni ini(QStringLiteral("/nie-ma-takiego-folderu/wersja.mervo"));
    PiszProjekt(ini, k);
    const QByteArray t = ini.Tekst();
    ini.FZmieniony = false; // a document with no file: nothing to save
    return t;
}

// Version k of the settings: the program-wide variables set for it.
inline void UstawUstawienia(qint64 k)
{
    UstawDomyslneUstawienia();
    KolorLinii = int(k % 16777216);
    RozmiarCzcionkiPol = ROZMIAR_CZCIONKI_MIN + int(k % 13);
    ZapisujPowtorzone = k % 2;
    OstatnieProjekty.clear();
    for (int i = 0; i < int(k % (MAX_OSTATNICH + 1)); ++i)
        OstatnieProjekty.append(QStringLiteral("/dane/części/W%1/W%1.mervo").arg(i + k % 7));
}

inline QByteArray TrescUstawien(qint64 k)
{
    UstawUstawienia(k);
    return TekstKonfiguracji();
}

inline QString TekstWyniku(qint64 k)
{
    QString t = QStringLiteral("LICZNIK;%1\r\nWymiar;Nominał;Odczyt;Wynik\r\n").arg(k);
    for (int i = 0; i <= int(k % 17); ++i)
        t += QStringLiteral("D%1;%2,35;%3,351;%4\r\n").arg(i + 1).arg(i + 10).arg(i + 10).arg(i % 4 ? "OK" : "NOK");
    return t;
}

inline QByteArray TrescWyniku(qint64 k)
{
    return QByteArray("\xEF\xBB\xBF") + TekstWyniku(k).toUtf8();
}

// The counter a file's text names; -1 when none can be found. The kind is
// told by the pattern: "LICZNIK=", "KolorLinii=" or "LICZNIK;".
inline qint64 Licznik(const QByteArray &dane, const QString &wzor)
{
    const QRegularExpression re(QRegularExpression::escape(wzor) + QStringLiteral("(\\d+)"));
    const auto m = re.match(QString::fromUtf8(dane));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace Wersje
