#include "app/Argumenty.h"
#include "app/Dialogi.h"
#include "app/DialogiQt.h"
#include "app/Tlumaczenie.h"
#include "app/Unit1.h"
#include "instruments/SuwmiarkaOkna.h"
#include "measuring/ModulDzwieku.h"
#include "measuring/PisarzWynikow.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/PlikiTymczasowe.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "view/PamiecArkuszy.h"
#include "store/MagazynWynikow.h"
#include "app/PasekStanuOkna.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

namespace {
// The standard error dialog: a failure nobody caught is shown, not fatal.
class TAplikacja : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *o, QEvent *e) override
    {
        try {
            return QApplication::notify(o, e);
        } catch (const EBladMervo &b) {
            Dialogi().Komunikat(b.Komunikat, rkBlad);
        } catch (const std::exception &b) {
            Dialogi().Komunikat(QString::fromUtf8(b.what()), rkBlad);
        }
        return false;
    }
};

// The window's logo. Decoding it loads every image plugin, so it is set
// once the window is up.
void UstawIkone()
{
    QIcon ikona;
    for (const char *logo : {":/logo/logo_32.png", ":/logo/logo_256.png"})
        ikona.addFile(QString::fromLatin1(logo));
    QApplication::setWindowIcon(ikona);
}
} // namespace

int main(int argc, char *argv[])
{
    // The menu bar stays in the window, as on every station: looking for a
    // desktop's global menu would also cost the start a bus round trip.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    TAplikacja app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MERVO"));
    // The menu entry's name and logo, also for the window's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("mervo"));
    const TArgumenty argumenty = RozbierzArgumenty(QApplication::arguments().mid(1));
    for (const QString &linia : argumenty.Pominiete)
        std::fprintf(stderr, "%s\n", linia.toLocal8Bit().constData());
    // Beside the program or in the user's folders: settled before anything is read.
    MiejsceDanych();
    // An in-place write the last run did not finish is finished before
    // any file is read.
    DokonczPrzerwaneZapisy();
    InstalujTlumaczenieQt();
    InstalujDialogiQt();
    TForm1::EkranStartowyPrzyStarcie = argumenty.Plik.isEmpty();
    int kod = 0;
    {
        TForm1 okno; // reads the settings
        WlaczPamiecArkuszy(PamiecRysunkowMB);
        UstawSuwmiarke(okno);
        if (!argumenty.Plik.isEmpty())
            QMetaObject::invokeMethod(
                &okno, [&okno, plik = argumenty.Plik] { OtworzPlikStartowy(okno, plik); }, Qt::QueuedConnection);
        // The logo, the results database and the sound output come once the
        // window is up: neither the database's first catching up with the files
        // nor loading the sound libraries delays the first frame.
        QTimer::singleShot(0, &okno, [&okno] {
            UstawIkone();
            UruchomMagazynWynikow();
            // Results the last run kept on the station go to their folders now,
            // the database listening.
            UruchomPisarzaWynikow();
            // So do project edits it kept waiting for a share.
            ModelProjektu().PonowZalegle();
            PokazStatusSerwera(okno);
            ZaladujModulDzwiekuWTle();
        });
        kod = app.exec();
        ModelProjektu().ZachowajCzekajace();
        // Before the results database, which hears of every part it sends.
        ZatrzymajPisarzaWynikow();
    }
    // The background work and the long-lived workers (results database and
    // server sender, render thread) end here, each bounded, once the window
    // is gone and before the statics are destroyed.
    return ZakonczPoTle(kod);
}
