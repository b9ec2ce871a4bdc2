// The open project in memory: read once, edits saved byte for byte as the
// project file always was, another station's change taken in, and a file
// gone for a while changing nothing of what readings are judged against.
#include "common/Pliki.h"
#include "common/SrodowiskoTestowe.h"
#include "common/ZwyklyUzytkownik.h"
#include "measuring/Odczyt.h"
#include "measuring/PisarzWynikow.h"
#include "project/BlokadaPliku.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/SystemPlikow.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
const QByteArray PROJEKT = "\xEF\xBB\xBF[MAIN]\r\nWERSJA=4\r\nNAZWA=Wałek\r\n\r\n"
                           "[1]\r\nX=0.1\r\nY=0.2\r\nNOMINAL=10,05\r\nTOL_MINUS=0,02\r\nTOL_PLUS=0,03\r\n"
                           "OPIS=czop\r\n; a comment the program never wrote\r\n\r\n"
                           "[2]\r\nX=0.3\r\nY=0.2\r\nNOMINAL=20\r\nTOL_MINUS=0,1\r\nTOL_PLUS=0,1\r\n";

double Nominal(const QString &plik, int nr)
{
    TWymiarZPliku w;
    return WymiarProjektu(plik, nr, w) ? w.Tolerancja.Nominal : -1;
}

// Another station's write: a document of its own, saved.
void InnaStacja(const QString &plik, const QString &sekcja, const QString &klucz, const QString &wartosc)
{
    TPlikIni ini(plik);
    ini.PiszTekst(sekcja, klucz, wartosc);
    ini.Zapisz();
}

// A share that answers slowly and refuses every write in `Folder`.
class TOdmowaZapisu : public TSystemPlikow {
public:
    explicit TOdmowaZapisu(const QString &Folder) : FFolder(Folder) { UstawSystemPlikow(this); }
    ~TOdmowaZapisu() override { UstawSystemPlikow(nullptr); }
    int Utworz(const QString &plik, const QString &wzor, QString *blad) override
    {
        return Odmowa(plik, blad) ? -1 : TSystemPlikow::Utworz(plik, wzor, blad);
    }
    int OtworzIstniejacy(const QString &plik, QString *blad) override
    {
        return Odmowa(plik, blad) ? -1 : TSystemPlikow::OtworzIstniejacy(plik, blad);
    }
    std::atomic<bool> FOdmowa{true};

private:
    bool Odmowa(const QString &plik, QString *blad)
    {
        if (!FOdmowa || !plik.startsWith(FFolder))
            return false;
        QThread::msleep(300);
        if (blad)
            *blad = QStringLiteral("Input/output error");
        return true;
    }
    QString FFolder;
};

// One edit as the program makes it.
using TEdycja = void (*)(TPlikIni &);
} // namespace
Q_DECLARE_METATYPE(TEdycja)

class TstModelProjektu : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> FDir;
    QString FPlik;

    // Waits for a check of the file's time to come back.
    static void PoSprawdzeniu()
    {
        ModelProjektu().SprawdzZmiane();
        ModelProjektu().CzekajNaSprawdzenie();
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        FPlik = FDir->filePath(QStringLiteral("Wałek.mervo"));
        Pisz(FPlik, PROJEKT);
        // A change within the file system's tick keeps the time; another
        // station's write comes later than that.
        Postarz(FPlik);
        ZapomnijWymiary();
        UstawCzasOdpowiedziUdzialu(60000); // a loaded machine's disk is no absent share
        ModelProjektu().Otworz(FPlik);
    }
    void cleanup()
    {
        ModelProjektu().Zamknij();
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS);
        QFile::setPermissions(FPlik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FDir.reset();
    }

    // Read when the project opens and then only from memory: the file
    // changed behind the model's back (no check yet) is not seen by reads.
    void czytanyRazPrzyOtwarciu()
    {
        QCOMPARE(ModelProjektu().Ini().Tekst(), PROJEKT);
        Pisz(FPlik, QByteArray("[1]\r\nNOMINAL=99\r\n"));
        QCOMPARE(&ModelProjektu().Dla(FPlik), &ModelProjektu().Ini());
        QCOMPARE(ModelProjektu().Ini().CzytajTekst(QStringLiteral("1"), QStringLiteral("OPIS")),
                 QStringLiteral("czop"));
        QCOMPARE(Nominal(FPlik, 1), 10.05);
        // Another project's name opens that one.
        const QString inny = FDir->filePath(QStringLiteral("Inny.mervo"));
        Pisz(inny, QByteArray("[1]\r\nX=0.5\r\nNOMINAL=7\r\n"));
        QCOMPARE(Nominal(inny, 1), 7.0);
        QCOMPARE(ModelProjektu().Plik(), inny);
    }

    // An edit saved through the model leaves the very bytes the project
    // file always got, and the model holds what was written, also when
    // another station wrote the file since it was read.
    void edycjaZapisujeTeSameBajty_data()
    {
        QTest::addColumn<TEdycja>("edycja");
        QTest::addColumn<bool>("innaStacja");
        const TEdycja nominal = [](TPlikIni &i) { i.PiszTekst(QStringLiteral("2"), QStringLiteral("NOMINAL"), QStringLiteral("20,5")); };
        const TEdycja usuniecie = [](TPlikIni &i) { i.UsunKlucz(QStringLiteral("1"), QStringLiteral("OPIS")); };
        const TEdycja nowy = [](TPlikIni &i) {
            i.PiszTekst(QStringLiteral("3"), QStringLiteral("X"), QStringLiteral("0.5"));
            i.PiszTekst(QStringLiteral("3"), QStringLiteral("CALC"), QStringLiteral("D1+D2"));
        };
        const TEdycja sekcja = [](TPlikIni &i) { i.UsunSekcje(QStringLiteral("2")); };
        for (bool inna : {false, true}) {
            const char *s = inna ? " po innej stacji" : "";
            QTest::addRow("nominał%s", s) << nominal << inna;
            QTest::addRow("usunięty klucz%s", s) << usuniecie << inna;
            QTest::addRow("nowy wymiar%s", s) << nowy << inna;
            QTest::addRow("usunięta sekcja%s", s) << sekcja << inna;
        }
    }
    void edycjaZapisujeTeSameBajty()
    {
        QFETCH(TEdycja, edycja);
        QFETCH(bool, innaStacja);
        const QString wzor = FDir->filePath(QStringLiteral("wzór.mervo"));
        Pisz(wzor, PROJEKT);
        if (innaStacja) {
            InnaStacja(wzor, QStringLiteral("MAIN"), QStringLiteral("NAZWA"), QStringLiteral("Tuleja"));
            InnaStacja(FPlik, QStringLiteral("MAIN"), QStringLiteral("NAZWA"), QStringLiteral("Tuleja"));
        }
        {
            TPlikIni ini(wzor);
            edycja(ini);
            ini.Zapisz();
        }
        QSignalSpy zmiany(&ModelProjektu(), &TModelProjektu::Zmieniony);
        {
            TPlikIni ini(FPlik);
            edycja(ini);
            ModelProjektu().Zapisz(ini);
        }
        QCOMPARE(Czytaj(FPlik), Czytaj(wzor));
        QCOMPARE(ModelProjektu().Ini().Tekst(), Czytaj(FPlik));
        QCOMPARE(zmiany.size(), 1);
    }

    // A save that fails leaves the model as it was.
    void nieudanyZapisNicNieZmienia()
    {
        TSrodowiskoTestowe srodowisko; // no pauses between the attempts
        QVERIFY(QFile::remove(FPlik));
        QVERIFY(QDir().mkpath(FPlik));
        TPlikIni ini(FPlik);
        ini.PiszTekst(QStringLiteral("1"), QStringLiteral("NOMINAL"), QStringLiteral("11"));
        QVERIFY_THROWS_EXCEPTION(EBladZapisu, ModelProjektu().Zapisz(ini));
        ini.FZmieniony = false;
        QCOMPARE(ModelProjektu().Ini().Tekst(), PROJEKT);
    }

    // Another station's change is noticed by the file's time and taken in;
    // a file not changed gives no change.
    void zmianaInnejStacjiPrzyjeta()
    {
        QSignalSpy zmiany(&ModelProjektu(), &TModelProjektu::Zmieniony);
        PoSprawdzeniu();
        QCOMPARE(zmiany.size(), 0);
        InnaStacja(FPlik, QStringLiteral("2"), QStringLiteral("NOMINAL"), QStringLiteral("20,4"));
        QCOMPARE(Nominal(FPlik, 2), 20.0); // not before the check
        PoSprawdzeniu();
        QCOMPARE(zmiany.size(), 1);
        QCOMPARE(Nominal(FPlik, 2), 20.4);
        QCOMPARE(ModelProjektu().Ini().Tekst(), Czytaj(FPlik));
        PoSprawdzeniu();
        QCOMPARE(zmiany.size(), 1);
    }

    // Held (a part measured on the dimensions it began with): the project
    // as before the last change serves the reads, and neither a check nor
    // a dimension the file has and memory has not takes the file in, until
    // it is let go.
    void wstrzymanyDoPuszczenia()
    {
        InnaStacja(FPlik, QStringLiteral("2"), QStringLiteral("NOMINAL"), QStringLiteral("20,4"));
        PoSprawdzeniu();
        QCOMPARE(Nominal(FPlik, 2), 20.4);
        QSignalSpy zmiany(&ModelProjektu(), &TModelProjektu::Zmieniony);
        ModelProjektu().Wstrzymaj();
        QVERIFY(ModelProjektu().Wstrzymany());
        QCOMPARE(zmiany.size(), 1);
        QCOMPARE(Nominal(FPlik, 2), 20.0);
        InnaStacja(FPlik, QStringLiteral("3"), QStringLiteral("X"), QStringLiteral("0.5"));
        InnaStacja(FPlik, QStringLiteral("3"), QStringLiteral("NOMINAL"), QStringLiteral("30"));
        PoSprawdzeniu();
        QCOMPARE(Nominal(FPlik, 3), -1.0);
        QCOMPARE(zmiany.size(), 1);
        ModelProjektu().Pusc();
        QVERIFY(!ModelProjektu().Wstrzymany());
        QCOMPARE(zmiany.size(), 2);
        QCOMPARE(Nominal(FPlik, 2), 20.4);
        QCOMPARE(Nominal(FPlik, 3), 30.0);
        QCOMPARE(ModelProjektu().Ini().Tekst(), Czytaj(FPlik));
    }

    // A check that read the file before this station saved an edit must
    // not put the older content back.
    void sprawdzenieStarszeOdZapisuPominiete()
    {
        InnaStacja(FPlik, QStringLiteral("2"), QStringLiteral("NOMINAL"), QStringLiteral("20,4"));
        ModelProjektu().SprawdzZmiane();
        ModelProjektu().CzekajNaSprawdzenie(); // read, its delivery waits
        {
            TPlikIni ini(FPlik);
            ini.PiszTekst(QStringLiteral("1"), QStringLiteral("OPIS"), QStringLiteral("czop fi 10"));
            ModelProjektu().Zapisz(ini);
        }
        QCoreApplication::processEvents();
        QCOMPARE(ModelProjektu().Ini().Tekst(), Czytaj(FPlik));
        QCOMPARE(ModelProjektu().Ini().CzytajTekst(QStringLiteral("1"), QStringLiteral("OPIS")),
                 QStringLiteral("czop fi 10"));
        QCOMPARE(Nominal(FPlik, 2), 20.4);
    }

    // An edit the share does not take within the bound shows at once and
    // waits; a check that takes in another station's change of another
    // dimension keeps it over that change, and both reach the file.
    void czekajacaZmianaPrzetrwaSprawdzenie()
    {
        // The attempts pause as in the program: another station gets the lock.
        UstawCzasOdpowiedziUdzialu(CZAS_ODPOWIEDZI_UDZIALU_MS);
        QTemporaryDir stanowisko;
        ModelProjektu().UstawFolderZmian(stanowisko.path() + QStringLiteral("/"));
        TOdmowaZapisu udzial(FDir->path());
        {
            TEdycjaProjektu ini(FPlik);
            ini.PiszTekst(QStringLiteral("1"), QStringLiteral("NOMINAL"), QStringLiteral("11"));
            ModelProjektu().Zapisz(ini);
        }
        QCOMPARE(Nominal(FPlik, 1), 11.0);
        // The program ending before the bound keeps it on the station too.
        QVERIFY(!QFileInfo::exists(ModelProjektu().PlikZmian(FPlik)));
        ModelProjektu().ZachowajCzekajace();
        QVERIFY(QFileInfo::exists(ModelProjektu().PlikZmian(FPlik)));
        QTRY_COMPARE(ModelProjektu().StanZapisu(), TEKST_ZMIAN_CZEKAJACYCH);
        QCOMPARE(Czytaj(FPlik), PROJEKT);
        QVERIFY(QFileInfo::exists(ModelProjektu().PlikZmian(FPlik)));
        QByteArray inny = PROJEKT;
        inny.replace("NOMINAL=20\r\n", "NOMINAL=20,4\r\n");
        {
            TBlokadaPliku blokada(FPlik); // another station, its own way to the server
            Pisz(FPlik, inny);
        }
        PoSprawdzeniu();
        QCOMPARE(Nominal(FPlik, 2), 20.4);
        QCOMPARE(Nominal(FPlik, 1), 11.0);
        QCOMPARE(ModelProjektu().CzekajaceZmiany(), 1);
        udzial.FOdmowa = false; // the attempt still going takes it
        QTRY_COMPARE_WITH_TIMEOUT(ModelProjektu().CzekajaceZmiany(), 0, 15000);
        QCOMPARE(ModelProjektu().StanZapisu(), TEKST_ZMIAN_ZAPISANYCH);
        QCOMPARE(Czytaj(FPlik), QByteArray(inny).replace("NOMINAL=10,05\r\n", "NOMINAL=11\r\n"));
        QCOMPARE(ModelProjektu().Ini().Tekst(), Czytaj(FPlik));
        QVERIFY(!QFileInfo::exists(ModelProjektu().PlikZmian(FPlik)));
        ModelProjektu().UstawFolderZmian(QString());
        UstawCzasOdpowiedziUdzialu(60000);
    }

    // The file away (deleted, a folder in its place, no right to read):
    // readings are judged against the project as it was, a check changes
    // nothing, and the file back is taken in again.
    void plikNiedostepny_data()
    {
        QTest::addColumn<QString>("jak");
        QTest::newRow("usunięty") << "usunięty";
        QTest::newRow("folder w jego miejscu") << "folder";
        QTest::newRow("bez prawa odczytu") << "chmod";
    }
    void plikNiedostepny()
    {
        JAKO_ZWYKLY_UZYTKOWNIK();
        QFETCH(QString, jak);
        if (jak == QStringLiteral("chmod")) {
            QVERIFY(QFile::setPermissions(FPlik, QFileDevice::Permissions()));
        } else {
            QVERIFY(QFile::remove(FPlik));
            if (jak == QStringLiteral("folder"))
                QVERIFY(QDir().mkpath(FPlik));
        }
        QSignalSpy zmiany(&ModelProjektu(), &TModelProjektu::Zmieniony);
        PoSprawdzeniu();
        QVERIFY(!ModelProjektu().Odswiez());
        QCOMPARE(zmiany.size(), 0);
        TWymiarZPliku w;
        QVERIFY(WymiarProjektu(FPlik, 1, w));
        QCOMPARE(w.Tolerancja.Nominal, 10.05);
        QCOMPARE(w.Tolerancja.TolMinus, 0.02);
        QCOMPARE(w.Opis, QStringLiteral("czop"));
        QCOMPARE(ModelProjektu().Ini().Tekst(), PROJEKT);

        if (jak == QStringLiteral("folder"))
            QVERIFY(QDir(FPlik).removeRecursively());
        QFile::setPermissions(FPlik, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray zmieniony = PROJEKT;
        zmieniony.replace("NOMINAL=20\r\n", "NOMINAL=21\r\n");
        Pisz(FPlik, zmieniony);
        PoSprawdzeniu();
        QCOMPARE(zmiany.size(), 1);
        QCOMPARE(Nominal(FPlik, 2), 21.0);
    }

    // Nothing in memory for a dimension: the file is read again at that
    // reading, so a file back in place is judged against at once.
    void brakWymiaruCzytaPlikPonownie()
    {
        const QByteArray tresc = Czytaj(FPlik);
        QVERIFY(QFile::remove(FPlik));
        ZapomnijWymiary();
        TWymiarZPliku w;
        QVERIFY(!WymiarProjektu(FPlik, 2, w));
        Pisz(FPlik, tresc);
        QVERIFY(WymiarProjektu(FPlik, 2, w));
        QCOMPARE(w.Tolerancja.Nominal, 20.0);
    }
};

QTEST_GUILESS_MAIN(TstModelProjektu)
#include "tst_model_projektu.moc"
