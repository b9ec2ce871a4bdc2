// The main window's way into the statistics.
#include "stats/StatystykaForm1.h"

#include "app/Dialogi.h"
#include "app/Unit1.h"
#include "measuring/Odczyt.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/SesjaPomiaru.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "stats/MonitorAlarmu.h"
#include "stats/OknoStatystyki.h"
#include "stats/Statystyka.h"
#include "store/BazaWynikow.h"
#include "store/MagazynWynikow.h"
#include "app/Panele.h"

#include <QFileInfo>

void MenuStatystykaClick(TForm1 &F)
{
    if (F.PlikIni().isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Najpierw otwórz projekt detalu."));
        return;
    }
    PokazStatystyke(F.FolderPomiarow(), F.OpisDetalu(), &F);
    if (!Dokument().edycja)
        F.UstawFokusNaPierwszymPolu();
}

namespace {
// While the station's database runs, the newest files come from its index
// of the folder, read on the worker over a connection of its own; only
// when that index is in step with the folder.
TMonitorAlarmu::TNajnowsze NajnowszeZBazy()
{
    const QString plik = PlikMagazynuWynikow();
    if (plik.isEmpty())
        return {};
    return [plik](const QString &Folder, int Ile, QStringList &Pliki) {
        if (!QFileInfo(plik).isFile())
            return false;
        TBazaWynikow baza(plik, 500);
        QStringList klucze;
        bool pewne = false;
        if (!baza.Otwarta() || !baza.KluczeZBazy(Folder, klucze, pewne) || !pewne)
            return false;
        // "yyyymmddhhnnss|verdict|path", oldest first.
        Pliki.clear();
        for (qsizetype i = std::max<qsizetype>(0, klucze.size() - Ile); i < klucze.size(); ++i)
            Pliki.append(klucze[i].section(QLatin1Char('|'), 2));
        return true;
    };
}

// The descriptions come from the project only when there is something to
// say: a part without a warning reads nothing.
void Opisz(QVector<TAlarmWymiaru> &A, const QString &Projekt)
{
    if (A.isEmpty())
        return;
    const TPlikIni ini(Projekt);
    for (TAlarmWymiaru &a : A) {
        TWymiarZPliku w;
        const QString opis = WymiarDoOceny(ini, a.Nr, w) ? OczyscOpis(w.Opis).trimmed() : QString();
        if (!opis.isEmpty())
            a.Opis = opis;
    }
}
} // namespace

void PodlaczAlarmTrendu(TForm1 &F)
{
    auto *m = new TMonitorAlarmu(&F);
    m->UstawZrodlo(NajnowszeZBazy);
    QObject::connect(&F, &TForm1::ProjektOtwarty, m, [m] {
        const TDokument &d = Dokument();
        m->Zasiej(d.FPlikIni.isEmpty() ? QString() : FolderPomiarowProjektu(d.FPlikIni), true);
    });
    QObject::connect(&F, &TForm1::CzescZapisana, m, [m](const QString &Plik) {
        const TDokument &d = Dokument();
        if (d.FPlikIni.isEmpty() || Plik.isEmpty())
            return;
        // The values as the file just written reads, from memory.
        TWynikCzesci w;
        if (WynikCzesciZTekstu(Plik, TekstPlikuPomiaru(d, nullptr), w))
            m->Zapisano(FolderPomiarowProjektu(d.FPlikIni), w);
    });
    QObject::connect(m, &TMonitorAlarmu::Ocena, m, [m](const QString &Plik, const QVector<TAlarmWymiaru> &A) {
        const TDokument &d = Dokument();
        // Judged late (the reading came after the part): the part has gone.
        if (Plik != d.FPlikPomiaru)
            return;
        QVector<TAlarmWymiaru> a = OstrzezeniaTrendu ? A : QVector<TAlarmWymiaru>();
        Opisz(a, d.FPlikIni);
        m->UstawKomunikat(TekstAlarmu(a));
    });
    QObject::connect(&SesjaPomiaru(), &TSesjaPomiaru::NowaCzescZaczeta, m, [m] { m->UstawKomunikat(QString()); });
}

TMonitorAlarmu *MonitorAlarmu(TForm1 &F)
{
    return F.findChild<TMonitorAlarmu *>(QString(), Qt::FindDirectChildrenOnly);
}
