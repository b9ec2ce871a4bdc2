// The main window's way into the archive: the menu items and the top bar's
// "Archiwum" button.
#include "TestyArchiwum.h"
#include "app/Unit1.h"
#include "archive/Archiwum.h"
#include "archive/OknoArchiwum.h"
#include "common/DialogiTestowe.h"
#include "common/SrodowiskoTestowe.h"
#include "project/Dokument.h"
#include "ui/Przycisk.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QtTest>

void TestMenuArchiwum::init()
{
    Dokument() = TDokument();
}

void TestMenuArchiwum::cleanup()
{
    UstawOtwieranie({});
    Dokument() = TDokument();
}

void TestMenuArchiwum::bezProjektu()
{
    TSrodowiskoTestowe s;
    TForm1 f;
    TDialogiTestowe dialogi;
    dialogi.OczekujKomunikatu("Najpierw otwórz projekt detalu.");
    f.MenuArchiwum->trigger();
    dialogi.OczekujKomunikatu("Najpierw otwórz projekt detalu.");
    emit f.FPrzArchiwum->clicked();
    dialogi.OczekujKomunikatu("Najpierw otwórz projekt detalu.");
    f.MenuFolderPomiarow->trigger();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestMenuArchiwum::zProjektem()
{
    TSrodowiskoTestowe s;
    Dokument().FPlikIni = s.Plik("Parts/W1/W1.mervo", "[MAIN]\r\n");
    Dokument().FNazwaPrzyjazna = QStringLiteral("Wałek");
    const QDateTime czas(QDate::currentDate(), QTime(0, 0, 0));
    s.Plik("Parts/W1/Measurements/" + NazwaWyniku("W1", czas),
           TekstWyniku("W1", "Wałek", czas.toString("yyyy-MM-dd HH:mm:ss"), "OK", WierszeWyniku(3)));
    TForm1 f;
    for (int sposob = 0; sposob < 2; ++sposob) {
        QString tytul;
        int wierszy = -1;
        QTimer::singleShot(0, [&] {
            auto *okno = qobject_cast<TOknoArchiwum *>(QApplication::activeModalWidget());
            if (okno) {
                tytul = okno->windowTitle();
                wierszy = okno->Lista->model()->rowCount();
                okno->reject();
            }
        });
        if (sposob == 0)
            f.MenuArchiwum->trigger();
        else
            emit f.FPrzArchiwum->clicked();
        QCOMPARE(tytul, QString("Archiwum pomiarów: Wałek  [W1]"));
        QCOMPARE(wierszy, 1);
    }

    QStringList otwarte;
    UstawOtwieranie([&](const QString &p) {
        otwarte << p;
        return true;
    });
    f.MenuFolderPomiarow->trigger();
    QCOMPARE(otwarte, QStringList{s.Biblioteka() + "W1/Measurements/"});
}
