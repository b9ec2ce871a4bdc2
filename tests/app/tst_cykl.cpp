// The project lifecycle driven through the real main window, with every
// dialog answered by a script.
#include "app/Panele.h"
#include "app/Unit1.h"

#include <QLineEdit>
#include "common/DialogiTestowe.h"
#include "common/Rysunki.h"
#include "common/OknoZProjektem.h"
#include "common/SrodowiskoTestowe.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/PamiecArkuszy.h"
#include "view/PanelRysunku.h"

#include <QtTest>
#include <filesystem>
#include <memory>

namespace {
QString Czytaj(const QString &plik, const QString &sekcja, const QString &klucz)
{
    const TPlikIni ini(plik);
    return ini.CzytajTekst(sekcja, klucz);
}
} // namespace

class TstCykl : public QObject, TOknoZProjektem {
    Q_OBJECT
    QString Obcy; // a folder outside the library

private slots:
    void init()
    {
        QVERIFY(ZrobOkno(czNic));
        Obcy = S->Folder(QStringLiteral("Rys"));
    }
    void cleanup() { ZamknijOkno(); }

    void nowyDetalKopiujeRysunekDoBiblioteki()
    {
        const QString rys = Obcy + QStringLiteral("wałek.JPG");
        ZrobJpg(rys);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzPlikiem(rys).OdpowiedzTekstem(QStringLiteral("wałek"), QStringLiteral("Nazwa detalu:"));
        F->Nowy1Click();
        const QString folder = S->Biblioteka() + QStringLiteral("wałek/");
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("wałek.jpg")));
        QVERIFY(QFileInfo::exists(rys)); // the original stays
        const QString projekt = folder + QStringLiteral("wałek.mervo");
        QCOMPARE(Dokument().FPlikIni, projekt);
        QCOMPARE(Dokument().nazwa_rysunku, folder + QStringLiteral("wałek.jpg"));
        QCOMPARE(Czytaj(projekt, "MAIN", "WERSJA"), QString("4"));
        QCOMPARE(Czytaj(projekt, "MAIN", "RYSUNEK"), QString("wałek.jpg"));
        QCOMPARE(Czytaj(projekt, "MAIN", "STRONA"), QString("1"));
        QCOMPARE(F->windowTitle(), QString("MERVO - wałek"));
        QCOMPARE(OstatnieProjekty.value(0), projekt);
        QVERIFY2(dialogi.Zadane.size() == 2, "the file and the name were not both asked for");
        QCOMPARE(dialogi.Zadane[1].Tytul, QString("Nowy detal"));
        QVERIFY(PanelRysunek()->MaRysunek());
    }

    void nazwaDetaluBezpieczna()
    {
        const QString rys = Obcy + QStringLiteral("r.jpg");
        ZrobJpg(rys);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(QStringLiteral("a/b?"));
        F->NowyDetal(rys);
        QVERIFY(QFileInfo::exists(S->Biblioteka() + QStringLiteral("a_b_/a_b_.mervo")));
    }

    // Names with Polish letters, blanks and dots make the part as typed;
    // a name too long for the file system is refused before anything is made.
    void nazwaDetaluNietypowa_data()
    {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("przyjeta");
        QTest::newRow("polskie litery i odstęp") << QStringLiteral("Wałek źródłowy ĄĘ") << true;
        QTest::newRow("kropki w środku") << QStringLiteral("BU.6050.v2") << true;
        QTest::newRow("249 znaków") << QString(249, 'a') << true;
        QTest::newRow("250 znaków") << QString(250, 'a') << false;
        QTest::newRow("124 polskie litery") << QString(124, QChar(0x0105)) << true;
        QTest::newRow("125 polskich liter") << QString(125, QChar(0x0105)) << false;
    }
    void nazwaDetaluNietypowa()
    {
        QFETCH(QString, nazwa);
        QFETCH(bool, przyjeta);
        const QString rys = Obcy + QStringLiteral("r.jpg");
        ZrobJpg(rys);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(nazwa);
        if (!przyjeta)
            dialogi.OczekujKomunikatu(QStringLiteral("Nazwa detalu jest za długa"));
        F->NowyDetal(rys);
        const QString folder = S->Biblioteka() + nazwa + QLatin1Char('/');
        QCOMPARE(QFileInfo::exists(folder), przyjeta);
        if (przyjeta) {
            QCOMPARE(Dokument().FPlikIni, folder + nazwa + QStringLiteral(".mervo"));
            QVERIFY(QFileInfo::exists(Dokument().FPlikIni));
            QVERIFY(QFileInfo::exists(folder + nazwa + QStringLiteral(".jpg")));
            QCOMPARE(F->NazwaDetalu(), nazwa);
        } else {
            QVERIFY(Dokument().FPlikIni.isEmpty());
            QVERIFY(OstatnieProjekty.isEmpty());
        }
        QCOMPARE(S->Pauzy, 0);
    }

    // A project file that cannot be written (a folder stands in its place,
    // as a read-only part folder would refuse it) makes no project: the
    // failure is told, nothing is listed and edit mode stays closed.
    void projektNieDoZapisania()
    {
        const QString rys = S->Biblioteka() + QStringLiteral("W1/W1.jpg");
        ZrobJpg(rys);
        S->Folder(QStringLiteral("Parts/W1/W1.mervo"));
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("Nie można zapisać pliku"))
            .OczekujKomunikatu(QStringLiteral("Najpierw wybierz rysunek"));
        F->NowyProjekt(rys);
        QVERIFY(Dokument().FPlikIni.isEmpty());
        QVERIFY(Dokument().nazwa_rysunku.isEmpty());
        QVERIFY(OstatnieProjekty.isEmpty());
        QCOMPARE(F->windowTitle(), QString("MERVO"));
        F->UstawTrybEdycji(true);
        QVERIFY(!Dokument().edycja);
    }

    // A drawing that does not open makes no part: the folder and the copy
    // this attempt made are gone, and what stood there before stays.
    void nieudanyNowyDetalNieZostawiaNiczego_data()
    {
        QTest::addColumn<QString>("rozszerzenie");
        QTest::addColumn<QByteArray>("tresc"); // empty: the first half of a real JPG
        QTest::addColumn<QString>("wczesniej"); // a file in the part folder beforehand
        QTest::newRow("uszkodzony JPG") << "jpg" << QByteArray("\xFF\xD8\xFF\xE0 to nie jest obraz", 22) << "";
        QTest::newRow("ucięty JPG") << "jpg" << QByteArray() << "";
        QTest::newRow("pusty plik") << "pdf" << QByteArray("") << "";
        QTest::newRow("nie PDF") << "pdf" << QByteArray("to jest zwykły tekst\n") << "";
        QTest::newRow("uszkodzony PDF") << "pdf" << QByteArray("%PDF-1.7\n1 0 obj << /Encrypt 2 0 R >>\n") << "";
        QTest::newRow("folder był") << "pdf" << QByteArray("%PDF-1.4\n") << "notatka.txt";
        QTest::newRow("rysunek był w folderze") << "jpg" << QByteArray("\xFF\xD8 zły", 6) << "W1.jpg";
    }
    void nieudanyNowyDetalNieZostawiaNiczego()
    {
        QFETCH(QString, rozszerzenie);
        QFETCH(QByteArray, tresc);
        QFETCH(QString, wczesniej);
        const QString rys = Obcy + QStringLiteral("W1.") + rozszerzenie;
        if (rozszerzenie == "jpg" && tresc.isEmpty()) {
            ZrobJpg(rys, QSize(400, 300));
            const QByteArray caly = CzytajBajty(rys);
            tresc = caly.left(caly.size() / 2);
        }
        const QString folder = S->Biblioteka() + QStringLiteral("W1/");
        if (!wczesniej.isEmpty())
            S->Plik(QStringLiteral("Parts/W1/") + wczesniej, "było");
        const QString wybrany = wczesniej == "W1.jpg" ? folder + wczesniej : rys;
        if (wybrany == rys)
            S->Plik(QStringLiteral("Rys/W1.") + rozszerzenie, tresc);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(QStringLiteral("W1")).OczekujKomunikatu();
        F->NowyDetal(wybrany);
        QVERIFY(Dokument().FPlikIni.isEmpty());
        const QStringList zostalo = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (wczesniej.isEmpty()) {
            QVERIFY2(!QFileInfo::exists(folder), qPrintable(zostalo.join(", ")));
        } else {
            QCOMPARE(zostalo, QStringList{wczesniej});
            QCOMPARE(CzytajBajty(folder + wczesniej), QByteArray("było"));
        }
        QVERIFY(QFileInfo::exists(wybrany)); // the chosen drawing itself stays
    }

    void rysunekJuzWFolderzeDetaluNieJestKopiowany()
    {
        const QString rys = S->Biblioteka() + QStringLiteral("W1/W1.jpg");
        ZrobJpg(rys);
        const QDateTime czas = QFileInfo(rys).lastModified();
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(QStringLiteral("W1"));
        F->NowyDetal(rys);
        QCOMPARE(QDir(S->Biblioteka() + "W1").entryList(QDir::Files), QStringList({"W1.jpg", "W1.mervo"}));
        QCOMPARE(QFileInfo(rys).lastModified(), czas);
    }

    // Whether the chosen drawing is already the part's own file is the file
    // system's call: reached through a link it is the same file and stays
    // as it is; "W1.JPG" is not the part's "W1.jpg" here and gets copied.
    void rysunekWFolderzeDetalu_data()
    {
        QTest::addColumn<QString>("plik");    // the drawing on disk, relative to the program
        QTest::addColumn<QString>("wybrany"); // the path chosen
        QTest::addColumn<QStringList>("pliki"); // in the part folder afterwards
        QTest::newRow("przez dowiązanie") << "Parts/W1/W1.jpg" << "Skrot/W1/W1.jpg"
                                          << QStringList{"W1.jpg", "W1.mervo"};
        QTest::newRow("wielkie litery rozszerzenia") << "Parts/W1/W1.JPG" << "Parts/W1/W1.JPG"
                                                     << QStringList{"W1.JPG", "W1.jpg", "W1.mervo"};
    }
    void rysunekWFolderzeDetalu()
    {
        QFETCH(QString, plik);
        QFETCH(QString, wybrany);
        QFETCH(QStringList, pliki);
        ZrobJpg(S->Program() + plik);
        if (TenSamPlik(S->Program() + "Parts/W1/W1.jpg", S->Program() + "Parts/W1/W1.JPG"))
            QSKIP("letter case does not tell files apart on this disk");
        QVERIFY(QFile::link(S->Biblioteka(), S->Program() + "Skrot"));
        // A second name of the drawing tells whether it was replaced.
        const std::filesystem::path trzymany = (S->Program() + "trzymany").toStdString();
        std::filesystem::create_hard_link((S->Program() + plik).toStdString(), trzymany);
        const QByteArray tresc = CzytajBajty(S->Program() + plik);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(QStringLiteral("W1"));
        F->NowyDetal(S->Program() + wybrany);
        const QString folder = S->Biblioteka() + "W1/";
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), pliki);
        QVERIFY(std::filesystem::equivalent((S->Program() + plik).toStdString(), trzymany));
        QCOMPARE(CzytajBajty(folder + "W1.jpg"), tresc);
        QCOMPARE(Dokument().FPlikIni, folder + "W1.mervo");
        QCOMPARE(Dokument().nazwa_rysunku, folder + "W1.jpg");
        QCOMPARE(Czytaj(folder + "W1.mervo", "MAIN", "RYSUNEK"), QString("W1.jpg"));
        QVERIFY(PanelRysunek()->MaRysunek());
    }

    void istniejacyDetal_data()
    {
        QTest::addColumn<bool>("otworz");
        QTest::newRow("nie") << false;
        QTest::newRow("tak") << true;
    }
    void istniejacyDetal()
    {
        QFETCH(bool, otworz);
        const QString projekt = S->Plik(QStringLiteral("Parts/W2/W2.mervo"), "[MAIN]\r\nRYSUNEK=W2.jpg\r\n\r\n[1]\r\nX=0.5\r\n");
        ZrobJpg(S->Biblioteka() + QStringLiteral("W2/W2.jpg"));
        const QString rys = Obcy + QStringLiteral("inny.jpg");
        ZrobJpg(rys);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(QStringLiteral("W2")).OdpowiedzTakNie(otworz, QStringLiteral("Detal „W2” już istnieje w bibliotece.\nOtworzyć istniejący projekt?"));
        F->NowyDetal(rys);
        QCOMPARE(Dokument().FPlikIni, otworz ? projekt : QString());
        QCOMPARE(Dokument().pozycja_max, otworz ? 1 : 0);
        QVERIFY(!QFileInfo::exists(S->Biblioteka() + QStringLiteral("W2/W2.jpg.bak")));
    }

    void otwarcieRysunkuZProjektemObok_data()
    {
        QTest::addColumn<QString>("zapisany");
        QTest::addColumn<int>("strona");
        QTest::newRow("ta sama nazwa") << "plan.pdf" << 2;
        QTest::newRow("inna nazwa") << "stary.pdf" << 1;
    }
    void otwarcieRysunkuZProjektemObok()
    {
        QFETCH(QString, zapisany);
        QFETCH(int, strona);
        const QString rys = S->Biblioteka() + QStringLiteral("P/plan.pdf");
        ZrobPdf(rys, 3);
        S->Plik(QStringLiteral("Parts/P/plan.mervo"),
                ("[MAIN]\r\nRYSUNEK=" + zapisany + "\r\nSTRONA=2\r\nNAZWA= Płyta \r\n").toUtf8());
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzPlikiem(rys);
        F->Otwrz1Click();
        QCOMPARE(Dokument().FPlikIni, S->Biblioteka() + QStringLiteral("P/plan.mervo"));
        QCOMPARE(PanelRysunek()->Pdf()->NrStrony(), strona);
        QCOMPARE(Dokument().FNazwaPrzyjazna, QString("Płyta"));
        QCOMPARE(F->windowTitle(), QString("MERVO - Płyta  [plan]"));
    }

    // Sections are read from 1 up to the first missing one, at most the limit.
    void liczbaWczytanychWymiarow_data()
    {
        QTest::addColumn<int>("sekcji");
        QTest::addColumn<int>("luka"); // a section left out, 0 = none
        QTest::addColumn<int>("wymiarow");
        QTest::newRow("20 sekcji") << 20 << 0 << 20;
        QTest::newRow("50 sekcji") << 50 << 0 << 50;
        QTest::newRow("60 sekcji") << 60 << 0 << 60;
        QTest::addRow("%d sekcji", LIMIT_WYMIAROW + 6) << LIMIT_WYMIAROW + 6 << 0 << LIMIT_WYMIAROW;
        QTest::newRow("luka w 31") << 60 << 31 << 30;
    }
    void liczbaWczytanychWymiarow()
    {
        QFETCH(int, sekcji);
        QFETCH(int, luka);
        QByteArray tresc = "[MAIN]\r\nRYSUNEK=d.jpg\r\n";
        for (int i = 1; i <= sekcji; ++i)
            if (i != luka)
                tresc += "\r\n[" + QByteArray::number(i) + "]\r\nX=0.5\r\nY=0.5\r\n";
        const QString projekt = S->Plik(QStringLiteral("Parts/D/d.mervo"), tresc);
        ZrobJpg(S->Biblioteka() + QStringLiteral("D/d.jpg"));
        F->OtworzProjekt(projekt, QString());
        QTEST(Dokument().pozycja_max, "wymiarow");
        QCOMPARE(Dokument().pozycja_pomiaru, 1); // the reset makes D1 current
        const int n = Dokument().pozycja_max;
        QVERIFY(F->edit_pomiar[n] && F->label_pomiar[n]);
        QVERIFY(n == MAX_WYMIAROW || !F->edit_pomiar[n + 1]);
        QCOMPARE(CzytajBajty(projekt), tresc); // opening writes nothing
    }

    void stronaWielostronicowegoPdf_data()
    {
        QTest::addColumn<QString>("odpowiedz");
        QTest::addColumn<int>("strona");
        QTest::newRow("za duza") << "7" << 3;
        QTest::newRow("nieczytelna") << "x" << 1;
        QTest::newRow("druga") << " 2 " << 2;
        QTest::newRow("anulowana") << QString() << 1;
    }
    void stronaWielostronicowegoPdf()
    {
        QFETCH(QString, odpowiedz);
        QFETCH(int, strona);
        const QString rys = S->Biblioteka() + QStringLiteral("T/T.pdf");
        ZrobPdf(rys, 3);
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(odpowiedz, QStringLiteral("Plik ma 3 stron(y). Którą stronę wyświetlić?"));
        F->NowyProjekt(rys);
        QCOMPARE(PanelRysunek()->Pdf()->NrStrony(), strona);
        QCOMPARE(Czytaj(Dokument().FPlikIni, "MAIN", "STRONA"), QString::number(strona));
        QVERIFY2(dialogi.Zadane.size() == 1, "the page was not asked for");
        QCOMPARE(dialogi.Zadane[0].Tytul, QString("Strona rysunku"));
    }

    void rysunekZFolderamiWNazwie()
    {
        // A project made elsewhere must not lead the program out of the part folder.
        ZrobJpg(S->Program() + QStringLiteral("sekret.jpg"));
        const QString projekt = S->Plik(QStringLiteral("Parts/Z/Z.mervo"), "[MAIN]\r\nRYSUNEK=..\\..\\sekret.jpg\r\n");
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("Nie znaleziono rysunku do projektu ") + projekt + ".\n"
                                  "Rysunek (PDF lub JPG) powinien leżeć w tym samym folderze co plik projektu .mervo.");
        F->OtworzProjekt(projekt, QString());
        QVERIFY(Dokument().nazwa_rysunku.isEmpty());
        QCOMPARE(TylkoNazwaPliku(QStringLiteral("../a/b.pdf")), QString("b.pdf"));
        QCOMPARE(TylkoNazwaPliku(QStringLiteral("..")), QString());
    }

    void staryProjektIni()
    {
        ZrobJpg(S->Biblioteka() + QStringLiteral("S/S.jpg"));
        const QString ini = S->Plik(QStringLiteral("Parts/S/S.ini"), "[MAIN]\r\nRYSUNEK=S.jpg\r\n\r\n[1]\r\nL=120\r\n");
        F->OtworzProjekt(ini, QString());
        QCOMPARE(Dokument().FPlikIni, S->Biblioteka() + QStringLiteral("S/S.mervo"));
        QVERIFY(!QFileInfo::exists(ini));
        QCOMPARE(Dokument().pozycja_max, 1);
    }

    void uszkodzonyRysunekZostawiaPoprzedniProjekt()
    {
        ZrobJpg(S->Biblioteka() + QStringLiteral("A/A.jpg"));
        const QString a = S->Plik(QStringLiteral("Parts/A/A.mervo"), "[MAIN]\r\nRYSUNEK=A.jpg\r\n\r\n[1]\r\nX=0.5\r\n");
        F->OtworzProjekt(a, QString());
        const QByteArray przed = CzytajBajty(a);
        const QString b = S->Plik(QStringLiteral("Parts/B/B.mervo"), "[MAIN]\r\nRYSUNEK=B.jpg\r\n");
        S->Plik(QStringLiteral("Parts/B/B.jpg"), QByteArray("\xFF\xD8\xFF\xE0 to nie jest obraz", 22));
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(QStringLiteral("B.jpg"));
        F->OtworzProjekt(b, QString());
        QCOMPARE(CzytajBajty(a), przed);
        QVERIFY(Dokument().nazwa_rysunku.isEmpty());
        QCOMPARE(Dokument().pozycja_max, 0);
        // The window goes on working: another project opens.
        F->OtworzProjekt(a, QString());
        QCOMPARE(Dokument().pozycja_max, 1);
    }

    // A PDF whose sheet is in the disk cache shows at once and opens in the
    // background; when it then fails to open, the project closes as when the
    // load fails at once: the same message, no drawing, no dimensions.
    void uszkodzonyPdfZPamieciZamykaProjekt()
    {
        struct TPamiec {
            TPamiec(const QString &folder)
            {
                UstawFolderPamieciArkuszy(folder);
                WlaczPamiecArkuszy(LIMIT_PAMIECI_ARKUSZY_MB_DOMYSLNY);
            }
            ~TPamiec()
            {
                UstawLimitPamieciArkuszyMB(0);
                UstawFolderPamieciArkuszy(QString());
            }
        } pamiec(S->Folder(QStringLiteral("pamiec")));
        const QString pdf = S->Plik(QStringLiteral("Parts/P/P.pdf"), "%PDF-1.7\n%\xE2\xE3\n1 0 obj << /Type /Catalog");
        const QString projekt =
            S->Plik(QStringLiteral("Parts/P/P.mervo"), "[MAIN]\r\nRYSUNEK=P.pdf\r\n\r\n[1]\r\nX=0.5\r\nY=0.5\r\n");
        QString oczekiwany;
        try {
            TPanelRysunku p;
            p.WczytajRysunek(pdf, 1, true);
        } catch (const EBladMervo &e) {
            oczekiwany = e.Komunikat;
        }
        QVERIFY(!oczekiwany.isEmpty());
        QImage arkusz(595, 842, QImage::Format_RGB32);
        arkusz.fill(Qt::white);
        QVERIFY(ZapiszArkusz(KluczArkusza(pdf, 1), TArkuszZPamieci{arkusz, QSizeF(595, 842)}));

        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu(oczekiwany);
        F->OtworzProjekt(projekt, QString());
        QVERIFY(PanelRysunek()->OtwieraPdf());
        QCOMPARE(Dokument().pozycja_max, 1);
        QTRY_COMPARE_WITH_TIMEOUT(dialogi.Zadane.size(), 1, 20000);
        QCOMPARE(dialogi.Zadane[0].RodzajKomunikatu, rkBlad);
        QVERIFY(Dokument().nazwa_rysunku.isEmpty());
        QVERIFY(Dokument().FPlikIni.isEmpty());
        QCOMPARE(Dokument().pozycja_max, 0);
        QVERIFY(!F->edit_pomiar[1]);
        QVERIFY(!PanelRysunek()->MaRysunek());
        // The window goes on working: the project opens once the drawing is whole.
        ZrobPdf(pdf, 1);
        F->OtworzProjekt(projekt, QString());
        QVERIFY(PanelRysunek()->Pdf());
        QCOMPARE(Dokument().pozycja_max, 1);
    }

    void zmianaNazwy_data()
    {
        QTest::addColumn<QString>("folder");   // of the part, relative to the program
        QTest::addColumn<QString>("nowa");
        QTest::addColumn<QString>("oczekiwany"); // new project path, relative
        QTest::newRow("w folderze detalu") << "Parts/ABC/" << "BU-6050-01" << "Parts/BU-6050-01/BU-6050-01.mervo";
        QTest::newRow("w korzeniu biblioteki") << "Parts/" << "BU-7" << "Parts/BU-7.mervo";
        QTest::newRow("tylko wielkosc liter") << "Parts/ABC/" << "abc" << "Parts/abc/abc.mervo";
        // The folder follows the part only when it is the part's own.
        QTest::newRow("w innym folderze biblioteki") << "Parts/Stary/" << "BU-8" << "Parts/BU-8/BU-8.mervo";
        QTest::newRow("folder detalu poza biblioteką") << "Inne/ABC/" << "BU-9" << "Inne/BU-9/BU-9.mervo";
        QTest::newRow("zwykły folder poza biblioteką") << "Inne/Dokumenty/" << "BU-10" << "Inne/Dokumenty/BU-10.mervo";
    }
    void zmianaNazwy()
    {
        QFETCH(QString, folder);
        QFETCH(QString, nowa);
        QFETCH(QString, oczekiwany);
        ZrobJpg(S->Program() + folder + "ABC.jpg");
        const QString projekt = S->Plik(folder + "ABC.mervo", "[MAIN]\r\nRYSUNEK=ABC.jpg\r\n\r\n[1]\r\nX=0.5\r\n");
        S->Plik(folder + "Measurements/ABC_2026-12-14_10-00-00.csv", "x");
        F->OtworzProjekt(projekt, QString());
        Dokument().edycja = true;
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(nowa, QStringLiteral("Nowa nazwa folderu i plików detalu (np. BU-6050-01):"));
        F->ZmienNazweDetaluClick();
        const QString nowy = S->Program() + oczekiwany;
        QCOMPARE(Dokument().FPlikIni, nowy);
        const QString nowyFolder = FolderPliku(nowy);
        QVERIFY(QFileInfo::exists(nowyFolder + nowa + ".jpg"));
        QCOMPARE(Czytaj(nowy, "MAIN", "RYSUNEK"), nowa + ".jpg");
        QVERIFY(QFileInfo::exists(nowyFolder + "Measurements/ABC_2026-12-14_10-00-00.csv"));
        QVERIFY(Dokument().edycja);
        QCOMPARE(OstatnieProjekty.value(0), nowy);
        QVERIFY(!OstatnieProjekty.contains(projekt));
    }

    void zmianaNazwyOdmowiona_data()
    {
        QTest::addColumn<QString>("istnieje"); // relative path made before renaming
        QTest::addColumn<QString>("nowa");
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("folder istnieje") << "Parts/NOWY/" << "NOWY" << "Folder „NOWY” już istnieje:\n";
        QTest::newRow("projekt istnieje") << "Parts/ABC/NOWY.mervo" << "NOWY"
                                          << "Plik „NOWY.mervo” już istnieje w folderze detalu.";
        // Another folder on a disk that tells letter case apart.
        QTest::newRow("folder różni się wielkością liter") << "Parts/abc/" << "abc" << "Folder „abc” już istnieje:\n";
        QTest::newRow("nazwa za długa") << "Parts/inny/" << QString(250, 'x') << "Nazwa detalu jest za długa";
    }
    void zmianaNazwyOdmowiona()
    {
        QFETCH(QString, istnieje);
        QFETCH(QString, nowa);
        QFETCH(QString, komunikat);
        ZrobJpg(S->Biblioteka() + "ABC/ABC.jpg");
        const QString projekt = S->Plik("Parts/ABC/ABC.mervo", "[MAIN]\r\nRYSUNEK=ABC.jpg\r\n");
        if (istnieje.endsWith('/'))
            S->Folder(istnieje);
        else
            S->Plik(istnieje, "[MAIN]\r\n");
        if (TenSamPlik(S->Program() + istnieje, S->Biblioteka() + "ABC/"))
            QSKIP("letter case does not tell folders apart on this disk");
        F->OtworzProjekt(projekt, QString());
        Dokument().edycja = true;
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem(nowa).OczekujKomunikatu(komunikat);
        F->ZmienNazweDetaluClick();
        QCOMPARE(Dokument().FPlikIni, projekt);
        QVERIFY(QFileInfo::exists(projekt));
        QVERIFY(QFileInfo::exists(S->Biblioteka() + "ABC/ABC.jpg"));
    }

    // The drawing cannot take the new name (a folder stands there): the
    // rename goes on and the report says what kept its old name.
    void zmianaNazwyZRaportem()
    {
        ZrobJpg(S->Biblioteka() + "ABC/ABC.jpg");
        const QString projekt = S->Plik("Parts/ABC/ABC.mervo", "[MAIN]\r\nRYSUNEK=ABC.jpg\r\n");
        S->Folder("Parts/ABC/XYZ.jpg");
        F->OtworzProjekt(projekt, QString());
        Dokument().edycja = true;
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzTekstem("XYZ").OczekujKomunikatu(
            "Nazwa zmieniona na „XYZ”, ale:\n• rysunek ma starą nazwę (nie udało się jej zmienić)");
        F->ZmienNazweDetaluClick();
        const QString nowy = S->Biblioteka() + "XYZ/XYZ.mervo";
        QCOMPARE(Dokument().FPlikIni, nowy);
        QCOMPARE(Czytaj(nowy, "MAIN", "RYSUNEK"), QString("ABC.jpg"));
        QVERIFY(QFileInfo::exists(S->Biblioteka() + "XYZ/ABC.jpg"));
        QCOMPARE(Dokument().nazwa_rysunku, S->Biblioteka() + "XYZ/ABC.jpg");
    }

    // The box being typed in is committed before the new name is asked
    // for: a value that cannot be stored is reported first.
    void zmianaNazwyZatwierdzaNajpierwPanel()
    {
        ZrobJpg(S->Biblioteka() + "ABC/ABC.jpg");
        const QString projekt =
            S->Plik("Parts/ABC/ABC.mervo", "[MAIN]\r\nRYSUNEK=ABC.jpg\r\n\r\n[1]\r\nX=0.5\r\nNOMINAL=7\r\n");
        F->show();
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        F->OtworzProjekt(projekt, QString());
        F->UstawTrybEdycji(true);
        QCoreApplication::processEvents();
        F->Edit1->setFocus();
        QVERIFY(F->Edit1->hasFocus());
        F->Edit1->setText("1,2,3");
        TDialogiTestowe dialogi;
        dialogi.OczekujKomunikatu("Niepoprawna wartość „1,2,3”").OdpowiedzTekstem("XYZ", "Nowa nazwa folderu");
        F->ZmienNazweDetaluClick();
        QCOMPARE(dialogi.Zadane.size(), 2);
        const QString nowy = S->Biblioteka() + "XYZ/XYZ.mervo";
        QCOMPARE(Dokument().FPlikIni, nowy);
        QCOMPARE(Czytaj(nowy, "1", "NOMINAL").replace(',', '.').toDouble(), 7.0);
    }

    void nazwaPrzyjaznaIOpis()
    {
        ZrobJpg(S->Biblioteka() + "N/N.jpg");
        const QString projekt = S->Plik("Parts/N/N.mervo", "[MAIN]\r\nRYSUNEK=N.jpg\r\n\r\n[1]\r\nX=0.5\r\n");
        F->OtworzProjekt(projekt, QString());
        Dokument().edycja = true;
        F->EditNazwa->setText("  Wałek zębaty ");
        F->EditNazwaExit();
        QCOMPARE(Czytaj(projekt, "MAIN", "NAZWA"), QString("Wałek zębaty"));
        QCOMPARE(F->windowTitle(), QString("MERVO - Wałek zębaty  [N]"));
        F->EditOpis->setText(" Ø8 otwór ");
        F->EditOpisExit();
        QCOMPARE(Czytaj(projekt, "1", "OPIS"), QString("Ø8 otwór"));
    }

    void automatycznePowiekszeniePoOtwarciu_data()
    {
        QTest::addColumn<bool>("wlaczone");
        QTest::addColumn<bool>("animuje");
        QTest::newRow("wlaczone") << true << true;
        QTest::newRow("wylaczone") << false << false;
    }
    void automatycznePowiekszeniePoOtwarciu()
    {
        QFETCH(bool, wlaczone);
        QFETCH(bool, animuje);
        AutoPowiekszanie = wlaczone;
        ZrobJpg(S->Biblioteka() + "Z/Z.jpg");
        const QString projekt = S->Plik("Parts/Z/Z.mervo", "[MAIN]\r\nRYSUNEK=Z.jpg\r\n\r\n[1]\r\nX=0.2\r\nY=0.3\r\n");
        F->OtworzProjekt(projekt, QString());
        QVERIFY(!PanelRysunek()->Animuje()); // posted, not run yet
        QCoreApplication::processEvents();
        QCOMPARE(PanelRysunek()->Animuje(), animuje);
    }

    void filtryDialogow()
    {
        TDialogiTestowe dialogi;
        dialogi.OdpowiedzPlikiem(QString());
        F->Otwrz1Click();
        QCOMPARE(FiltrDialogu("PDF (*.pdf)|*.pdf|JPG (*.jpg)|*.jpg;*.jpeg"),
                 QString("PDF (*.pdf) (*.pdf *.PDF);;JPG (*.jpg) (*.jpg *.jpeg *.JPG *.JPEG)"));
    }

private:
    TPanelRysunku *PanelRysunek() const { return F->PanelRysunek; }
};

QTEST_MAIN(TstCykl)
#include "tst_cykl.moc"
