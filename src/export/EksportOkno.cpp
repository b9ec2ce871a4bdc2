#include "export/EksportOkno.h"

#include "app/Dialogi.h"
#include "archive/Archiwum.h"
#include "archive/WynikiCzesci.h"
#include "export/Eksport.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace {

// Beside the measurements folder, named after the part: "W-1_pomiary.dfq".
QString ProponowanyPlik(const QStringList &Pliki, const QString &Folder)
{
    QString czesc;
    QDateTime czas;
    if (!Pliki.isEmpty() && CzasZNazwy(Pliki.first(), czas)) {
        const QString nazwa = QFileInfo(Pliki.first()).completeBaseName();
        czesc = nazwa.left(nazwa.size() - 20); // "_yyyy-mm-dd_hh-nn-ss"
    }
    czesc = BezpiecznaNazwaPliku(czesc);
    if (czesc.isEmpty())
        czesc = QStringLiteral("pomiary");
    else
        czesc += QStringLiteral("_pomiary");
    QDir gdzie(Folder);
    if (!gdzie.cdUp())
        gdzie = QDir(Folder);
    return gdzie.absoluteFilePath(czesc + QStringLiteral(".dfq"));
}

// The progress window of one export; it owns the export's end. While the
// file is written it cannot be closed: the file is written whole or not at all.
class TPostepEksportu : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    ~TPostepEksportu() override { Odczyt.Przerwij(); } // its window closed: nothing more comes

    TZadanieTla Odczyt;
    std::function<void(bool)> Koniec;
    bool Zapis = false;
    bool Skonczony = false;

    // Hidden for good (its own timer would show it once the set time
    // passed); what the work still delivers comes to nothing.
    void Schowaj()
    {
        Skonczony = true;
        reset();
        hide();
    }
    void Zakoncz(bool Zapisano)
    {
        deleteLater();
        if (Koniec)
            Koniec(Zapisano);
    }
    void Przerwany()
    {
        if (Skonczony || Zapis)
            return;
        Odczyt.Przerwij();
        Schowaj();
        Dialogi().Komunikat(QStringLiteral("Eksport przerwany. Plik nie został zapisany."));
        Zakoncz(false);
    }
    void reject() override { Przerwany(); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (Zapis)
            e->ignore();
        else
            Przerwany();
    }
};

// The results read, then the file written, on the background helper; each
// step is delivered to the progress window and dropped with it. The work
// owns copies: the archive's list may change meanwhile.
void EksportujWTle(const QStringList &Pliki, const QString &Plik, TFormatEksportu Format,
                   TKodowanieEksportu Kodowanie, QWidget *Rodzic, std::function<void(bool)> Koniec)
{
    auto *postep = new TPostepEksportu(QStringLiteral("Wczytywanie pomiarów…"), QStringLiteral("Anuluj"), 0,
                                       int(Pliki.size()), Rodzic);
    postep->setObjectName(QStringLiteral("PostepEksportu"));
    postep->setWindowTitle(QStringLiteral("Eksport pomiarów"));
    postep->setWindowModality(Qt::WindowModal);
    postep->setMinimumDuration(500);
    postep->setAutoReset(false);
    postep->setAutoClose(false);
    postep->Koniec = std::move(Koniec);
    postep->setValue(0);
    QObject::connect(postep, &QProgressDialog::canceled, postep, [postep] { postep->Przerwany(); });
    postep->Odczyt = UruchomWTle(
        postep, QStringLiteral("odczyt pomiarów do eksportu"),
        [Pliki, postep](const TPracaWTle &p) {
            return WczytajWynikiCzesci(Pliki, [&p, postep](int zrobione, int) {
                p.Dostarcz([postep, zrobione] {
                    if (postep->wasCanceled())
                        postep->Przerwany();
                    else if (!postep->Skonczony)
                        postep->setValue(zrobione);
                });
                return !p.Przerwana();
            });
        },
        [postep, Plik, Format, Kodowanie](TWynikiCzesci wyniki) {
            if (postep->Skonczony)
                return;
            if (wyniki.Przerwano || postep->wasCanceled()) {
                postep->Przerwany();
                return;
            }
            if (wyniki.Wyniki.isEmpty()) {
                postep->Schowaj();
                Dialogi().Komunikat(
                    QStringLiteral("Żadnego z plików wyników nie udało się odczytać. Plik nie został zapisany."),
                    rkOstrzezenie);
                postep->Zakoncz(false);
                return;
            }
            postep->Zapis = true;
            postep->setLabelText(QStringLiteral("Zapisywanie pliku…"));
            postep->setCancelButton(nullptr);
            UruchomWTle(
                postep, QStringLiteral("zapis eksportu"),
                [wyniki = std::move(wyniki), Plik, Format, Kodowanie] {
                    return ZapiszEksport(Plik, wyniki, Format, Kodowanie);
                },
                [postep, Plik](const TRaportEksportu &raport) {
                    postep->Schowaj();
                    if (!raport.Zapisano)
                        Dialogi().Komunikat(BladEksportu(raport, Plik), rkBlad);
                    else
                        Dialogi().Komunikat(OpisEksportu(raport, Plik),
                                            raport.Zmienione.isEmpty() ? rkInformacja : rkOstrzezenie);
                    postep->Zakoncz(raport.Zapisano);
                });
        });
}

} // namespace

bool EksportujWyniki(const QStringList &Pliki, const QString &Folder, QWidget *Rodzic,
                     std::function<void(bool)> Koniec)
{
    if (Pliki.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Brak pomiarów do eksportu. Zmień okres albo filtr listy."));
        return false;
    }
    QString typ = TYP_DFQ;
    QString plik = Dialogi().WybierzPlikDoZapisu(QStringLiteral("Eksport pomiarów"), ProponowanyPlik(Pliki, Folder),
                                                 TYP_DFQ + QStringLiteral(";;") + TYP_CSV, &typ);
    if (plik.isEmpty())
        return false;
    // A typed extension decides; without one, the chosen type gives it.
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    TFormatEksportu format = typ == TYP_CSV ? feCsv : feDfq;
    if (rozszerzenie == QLatin1String("dfq"))
        format = feDfq;
    else if (rozszerzenie == QLatin1String("csv"))
        format = feCsv;
    else
        plik += QLatin1Char('.') + RozszerzenieEksportu(format);

    TKodowanieEksportu kodowanie = keCp1250;
    if (format == feDfq) {
        const QStringList pozycje = {QStringLiteral("Windows-1250 (polskie programy jakości)"),
                                     QStringLiteral("UTF-8")};
        int wybrana = KodowanieEksportu == QLatin1String("utf8") ? 1 : 0;
        if (!Dialogi().WybierzZListy(QStringLiteral("Eksport AQDEF"), QStringLiteral("Kodowanie znaków w pliku:"),
                                     pozycje, wybrana))
            return false;
        kodowanie = wybrana == 1 ? keUtf8 : keCp1250;
        const QString nowe = wybrana == 1 ? QStringLiteral("utf8") : KODOWANIE_EKSPORTU_DOMYSLNE;
        if (nowe != KodowanieEksportu) {
            KodowanieEksportu = nowe;
            ZapiszKonfiguracje();
        }
    }

    EksportujWTle(Pliki, plik, format, kodowanie, Rodzic, std::move(Koniec));
    return true;
}
