#include "editing/OperacjeWymiarow.h"

#include "formula/OdwolaniaWzoru.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
QString S(int n)
{
    return QString::number(n);
}
} // namespace

void WstawWymiar(TPlikIni &ini, int Ile, int Nowy, double X, double Y, const QString &Zero)
{
    if (Nowy < 1 || Nowy > Ile + 1 || Ile + 1 > LIMIT_WYMIAROW)
        return;
    for (int i = Ile; i >= Nowy; --i)
        KopiujSekcjeWymiaru(ini, i, i + 1);
    // Emptied in place, so the sections keep their order in the file.
    for (const QString &k : ini.Klucze(S(Nowy)))
        ini.UsunKlucz(S(Nowy), k);
    if (Nowy <= Ile)
        PrzenumerujWzory(ini, Ile + 1, Nowy, +1, 0);
    // A section left behind past the old end would become a dimension again.
    // Past the limit nothing is read back, so such sections stay as they are.
    if (Ile + 2 <= LIMIT_WYMIAROW && WymiarIstnieje(ini, Ile + 2))
        ini.UsunSekcje(S(Ile + 2));
    const QString s = S(Nowy);
    ini.PiszTekst(s, QStringLiteral("X"), LiczbaDoIni(std::clamp(X, 0.0, 1.0)));
    ini.PiszTekst(s, QStringLiteral("Y"), LiczbaDoIni(std::clamp(Y, 0.0, 1.0)));
    ini.PiszTekst(s, QStringLiteral("TOL_PLUS"), Zero);
    ini.PiszTekst(s, QStringLiteral("TOL_MINUS"), Zero);
    ini.PiszTekst(s, QStringLiteral("NOMINAL"), Zero);
}

QStringList UzytkownicyWymiaru(const TPlikIni &ini, int Ile, int Nr)
{
    QStringList wynik;
    for (int i = 1; i <= Ile; ++i)
        if (i != Nr && OdwolaniaWzoru(ini.CzytajTekst(S(i), QStringLiteral("CALC"))).contains(Nr))
            wynik.append(QStringLiteral("D") + S(i));
    return wynik;
}

void UsunWymiar(TPlikIni &ini, int Ile, int Nr)
{
    if (Nr < 1 || Nr > Ile)
        return;
    for (int i = Nr; i <= Ile - 1; ++i)
        KopiujSekcjeWymiaru(ini, i + 1, i);
    ini.UsunSekcje(S(Ile));
    PrzenumerujWzory(ini, Ile - 1, Nr + 1, -1, Nr);
}

QString TekstLimituWymiarow(int Ile)
{
    return QStringLiteral("Ten detal ma już ") + S(Ile)
        + QStringLiteral(" wymiarów - tyle obsługuje obecna wersja programu.\r\n\r\n")
        + QStringLiteral("MERVO jest w fazie rozwoju. Obsługa większej liczby wymiarów ")
        + QStringLiteral("pojawi się w kolejnych wersjach.");
}

QString PytanieUsunieciaWymiaru(int Nr, const QStringList &Uzytkownicy)
{
    return QStringLiteral("Wymiar D") + S(Nr) + QStringLiteral(" jest używany we wzorach: ")
        + Uzytkownicy.join(QStringLiteral(", ")) + QStringLiteral(".\n")
        + QStringLiteral("Po usunięciu w tych wzorach pojawi się „D?” do poprawienia.\n")
        + QStringLiteral("Usunąć mimo to?");
}

QString PytanieUsunieciaWymiaru(int Nr)
{
    return QStringLiteral("Usunąć wymiar D") + S(Nr) + QStringLiteral("?");
}

bool WymiarPusty(const TPlikIni &ini, int Nr)
{
    const QString s = S(Nr);
    for (const char *k : {"NOMINAL", "TOL_MINUS", "TOL_PLUS"}) {
        const QString t = ini.CzytajTekst(s, QLatin1String(k)).trimmed();
        double v = 0;
        if (!t.isEmpty() && (!ProbujTekstNaLiczbe(t, v) || v != 0))
            return false;
    }
    for (const char *k : {"CALC", "OPIS", "PASOWANIE"})
        if (!ini.CzytajTekst(s, QLatin1String(k)).trimmed().isEmpty())
            return false;
    return true;
}

QString TekstGranic(const QString &Nominal, const QString &TolMinus, const QString &TolPlus)
{
    double n = 0, m = 0, p = 0;
    if (!ProbujTekstNaLiczbe(Nominal, n) || !ProbujTekstNaLiczbe(TolMinus, m) || !ProbujTekstNaLiczbe(TolPlus, p))
        return QStringLiteral("granice\n—");
    const QString wz = QStringLiteral("0.00##");
    return QStringLiteral("granice\n") + FormatFloat(wz, n - m) + QStringLiteral(" … ") + FormatFloat(wz, n + p);
}

bool WartoscDoZapisu(const QString &Tekst)
{
    double v = 0;
    return ProbujTekstNaLiczbe(Tekst, v) && v >= 0 && !Tekst.contains(QLatin1Char('e'), Qt::CaseInsensitive);
}

bool RozbierzNominal(const QString &Tekst, QString &Liczba, QString &Kod)
{
    static const QRegularExpression wzor(
        QStringLiteral("^\\s*(?:[ØøΦφ⌀]\\s*)?([0-9]+(?:[.,][0-9]*)?)\\s*([A-Za-z]{1,2}[0-9]{1,2})?\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = wzor.match(Tekst);
    if (!m.hasMatch() || !WartoscDoZapisu(m.captured(1)))
        return false;
    Liczba = m.captured(1);
    Kod = m.captured(2);
    return true;
}
