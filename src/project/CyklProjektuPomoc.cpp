#include "project/CyklProjektu.h"

#include "app/Dialogi.h"
#include "project/PlikIni.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <system_error>

QString FiltrDialogu(const QString &filtr)
{
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2) {
        QStringList wzorce = czesci[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList male = wzorce;
        for (const QString &w : male)
            if (w.toUpper() != w)
                wzorce.append(w.toUpper());
        wynik.append(czesci[i] + QStringLiteral(" (") + wzorce.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return wynik.join(QStringLiteral(";;"));
}

QString TylkoNazwaPliku(const QString &nazwa)
{
    QString n = nazwa.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.mid(n.lastIndexOf(QLatin1Char('/')) + 1);
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        return QString();
    return n;
}

bool TaSamaSciezkaBezWielkosci(const QString &a, const QString &b)
{
    auto norm = [](QString s) {
        s = QDir::cleanPath(QDir::fromNativeSeparators(s));
        while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
            s.chop(1);
        return s;
    };
    return norm(a).compare(norm(b), Qt::CaseInsensitive) == 0;
}

bool TenSamPlik(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code blad;
    const bool ten =
        std::filesystem::equivalent(QFileInfo(a).filesystemFilePath(), QFileInfo(b).filesystemFilePath(), blad);
    return !blad && ten;
}

bool NazwaDetaluZaDluga(const QString &Nazwa)
{
    const QString plik = Nazwa + QStringLiteral(".mervo");
    return plik.size() > 255 || plik.toUtf8().size() > 255;
}

namespace {
std::function<void(const QString &, const QString &)> &PoZmianieNazwy()
{
    static std::function<void(const QString &, const QString &)> f;
    return f;
}
} // namespace

void UstawPoZmianieNazwyDetalu(std::function<void(const QString &Stara, const QString &Nowa)> Powiadom)
{
    PoZmianieNazwy() = std::move(Powiadom);
}

void PowiadomOZmianieNazwyDetalu(const QString &Stara, const QString &Nowa)
{
    if (PoZmianieNazwy())
        PoZmianieNazwy()(Stara, Nowa);
}

bool ZKomunikatem(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const EBladMervo &e) {
        Dialogi().Komunikat(e.Komunikat, rkBlad);
    } catch (const std::exception &e) {
        Dialogi().Komunikat(QString::fromUtf8(e.what()), rkBlad);
    }
    return false;
}
