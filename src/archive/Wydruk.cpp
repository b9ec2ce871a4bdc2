#include "archive/Wydruk.h"

#include "app/Dialogi.h"
#include "archive/Archiwum.h"
#include "archive/Protokol.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

std::function<bool()> &Dostepnosc()
{
    static std::function<bool()> d;
    return d;
}

struct TKursorZajety {
    TKursorZajety() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TKursorZajety() { QGuiApplication::restoreOverrideCursor(); }
};

QString BladOdczytu(const QString &plik)
{
    return QStringLiteral("Nie można odczytać pliku pomiaru:\r\n") + plik;
}

} // namespace

bool DrukujPomiar(QPrinter &Drukarka, const QString &Plik, QString *Blad)
{
    QStringList L;
    if (!WczytajCSV(L, Plik)) {
        if (Blad)
            *Blad = BladOdczytu(Plik);
        return false;
    }
    Drukarka.setDocName(QStringLiteral("Pomiar ") + WartoscNaglowka(L, QStringLiteral("Detal")));
    QPainter C;
    if (!C.begin(&Drukarka)) {
        if (Blad)
            *Blad = QStringLiteral("Nie udało się rozpocząć wydruku.");
        return false;
    }
    // The page canvas is the printable area, at the printer's resolution.
    const int n = RysujProtokol(C, L, Plik, Drukarka.width(), Drukarka.height(), Drukarka.logicalDpiX(),
                                Drukarka.logicalDpiY(), 0, 0);
    bool ok = true;
    for (int i = 1; i <= n && ok; ++i) {
        if (i > 1)
            ok = Drukarka.newPage();
        if (ok)
            RysujProtokol(C, L, Plik, Drukarka.width(), Drukarka.height(), Drukarka.logicalDpiX(),
                          Drukarka.logicalDpiY(), i, n);
    }
    ok = C.end() && ok;
    if (!ok && Blad)
        *Blad = QStringLiteral("Nie udało się wydrukować protokołu.");
    return ok;
}

bool DrukujPomiar(const QString &Plik)
{
    QPrinter p(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QString blad;
    bool ok;
    {
        TKursorZajety kursor;
        ok = DrukujPomiar(p, Plik, &blad);
    }
    if (!ok)
        Dialogi().Komunikat(blad, rkBlad);
    return ok;
}

bool JestDrukarka()
{
    if (Dostepnosc())
        return Dostepnosc()();
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return true;
#ifdef Q_OS_WIN
    return false; // the native dialog has no PDF output of its own
#else
    return true; // Qt's dialog always offers a PDF file
#endif
}

bool WybierzDrukarkeIDrukuj(const QString &Plik)
{
    if (!JestDrukarka()) {
        Dialogi().Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki."));
        return false;
    }
    QPrinter p(QPrinter::HighResolution);
    if (!Dialogi().WybierzDrukarke(p))
        return false;
    QString blad;
    bool ok;
    {
        TKursorZajety kursor;
        ok = DrukujPomiar(p, Plik, &blad);
    }
    if (!ok)
        Dialogi().Komunikat(blad, rkBlad);
    return ok;
}

void UstawDostepnoscDrukarek(std::function<bool()> Jest)
{
    Dostepnosc() = std::move(Jest);
}
