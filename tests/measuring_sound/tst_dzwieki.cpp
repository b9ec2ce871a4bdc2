#include "measuring/Dzwieki.h"
#include "measuring/ModulDzwieku.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
QByteArray Le32(quint32 v)
{
    char t[4];
    qToLittleEndian(v, t);
    return QByteArray(t, 4);
}

QByteArray Le16(quint16 v)
{
    char t[2];
    qToLittleEndian(v, t);
    return QByteArray(t, 2);
}

QByteArray Blok(const QByteArray &id, const QByteArray &tresc)
{
    QByteArray b = id + Le32(quint32(tresc.size())) + tresc;
    if (tresc.size() & 1)
        b += '\0';
    return b;
}

QByteArray Fmt(quint16 format, quint16 kanaly, quint32 czest, quint16 bity,
               const QByteArray &dodatek = QByteArray())
{
    const quint16 blok = quint16(kanaly * bity / 8);
    return Blok("fmt ", Le16(format) + Le16(kanaly) + Le32(czest) + Le32(czest * blok) + Le16(blok)
                            + Le16(bity) + dodatek);
}

QByteArray Riff(const QByteArray &bloki)
{
    return "RIFF" + Le32(quint32(bloki.size() + 4)) + "WAVE" + bloki;
}

// The extension of an extensible header: valid bits, channel mask, sub-format.
QByteArray Rozszerzenie(quint16 bity, quint16 podformat)
{
    return Le16(22) + Le16(bity) + Le32(0) + Le16(podformat)
           + QByteArray::fromHex("000000001000800000aa00389b71");
}

QByteArray Cisza(int bajtow)
{
    return QByteArray(bajtow, '\x01');
}

// "dobry.wav" in Katalog with the image W; its path.
QString ZapiszWav(const QTemporaryDir &Katalog, const QByteArray &W)
{
    const QString sciezka = Katalog.filePath("dobry.wav");
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly) || f.write(W) != W.size())
        return QString();
    return sciezka;
}

// An output that only remembers what it was asked to play.
class TOdtwarzaczTestowy : public IOdtwarzacz {
public:
    bool Odtwarzaj(const TDzwiekWav &D) override
    {
        Grane << D;
        return Przyjmuje;
    }
    void Zatrzymaj() override { ++Zatrzymania; }

    QList<TDzwiekWav> Grane;
    bool Przyjmuje = true;
    int Zatrzymania = 0;
};

// Installs a TOdtwarzaczTestowy for one test.
struct TPodstawionyOdtwarzacz {
    TPodstawionyOdtwarzacz() { UstawOdtwarzacz(&Odtwarzacz); }
    ~TPodstawionyOdtwarzacz() { UstawOdtwarzacz(nullptr); }
    TOdtwarzaczTestowy Odtwarzacz;
};
} // namespace

Q_DECLARE_METATYPE(QList<qint16>)

class TestDzwieki : public QObject {
    Q_OBJECT
private slots:
    void zrobWav_data();
    void zrobWav();
    void obwiednia_data();
    void obwiednia();
    void zbudujOK();
    void wbudowanyNOK();
    void czytajWav_data();
    void czytajWav();
    void odpornosc();
    void naInt16_data();
    void naInt16();
    void int16NaFloat();
    void zastepstwo_data();
    void zastepstwo();
    void wyjscieOdmawia();
    void zaDuzyPlik();
    void utnijDoCzasu_data();
    void utnijDoCzasu();
    void dlugiPlikWczytanyRaz();
    void konwersjaRazNaDzwiek();
    void beepBudowanyRaz();
    void zatrzymanie();
    void bezUrzadzenia();
    void bezModuluDzwieku();
};

void TestDzwieki::zrobWav_data()
{
    QTest::addColumn<QList<qint16>>("probki");
    QTest::addColumn<QByteArray>("dane");
    QTest::newRow("pusty") << QList<qint16>() << QByteArray();
    QTest::newRow("jedna") << QList<qint16>{1} << QByteArray::fromHex("0100");
    QTest::newRow("skrajne") << QList<qint16>{32767, -32768, -1, 0}
                             << QByteArray::fromHex("ff7f0080ffff0000");
}

void TestDzwieki::zrobWav()
{
    QFETCH(QList<qint16>, probki);
    QFETCH(QByteArray, dane);
    const QByteArray w = ZrobWav(probki);
    const QByteArray naglowek = "RIFF" + Le32(quint32(dane.size() + 36)) + "WAVE" + "fmt "
                                + QByteArray::fromHex("10000000" "0100" "0100" "22560000"
                                                      "44ac0000" "0200" "1000")
                                + "data" + Le32(quint32(dane.size()));
    QCOMPARE(w.size(), 44 + dane.size());
    QCOMPARE(w.left(44), naglowek);
    QCOMPARE(w.mid(44), dane);
}

void TestDzwieki::obwiednia_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("wartosc");
    QTest::newRow("start") << 0.0 << 0.0;
    QTest::newRow("narost") << 0.002 << 0.5;
    QTest::newRow("koniec narostu") << 0.004 << 1.0;
    QTest::newRow("srodek") << 0.03 << 1.0;
    QTest::newRow("poczatek wygaszania") << 0.04 << 1.0;
    QTest::newRow("wygaszanie") << 0.055 << 0.5;
    QTest::newRow("koniec") << 0.07 << 0.0;
    QTest::newRow("po koncu") << 0.09 << 0.0;
}

void TestDzwieki::obwiednia()
{
    QFETCH(double, t);
    QFETCH(double, wartosc);
    QVERIFY(qAbs(Obwiednia(t, 0.07, 0.004, 0.03) - wartosc) < 1e-9);
}

void TestDzwieki::zbudujOK()
{
    const QByteArray w = ZbudujOK();
    QCOMPARE(w.size(), 3132);
    QCOMPARE(w.left(44), ZrobWav(QList<qint16>(1544)).left(44));
    QList<qint16> s;
    for (int i = 44; i < w.size(); i += 2)
        s << qFromLittleEndian<qint16>(w.constData() + i);
    QCOMPARE(s.size(), 1544);
    // Figures worked out separately from the formula.
    QCOMPARE(s.mid(0, 5), (QList<qint16>{0, 68, 254, 504, 741}));
    QCOMPARE(s.mid(1539), (QList<qint16>{82, 81, 62, 35, 9}));
    qint16 najwiecej = 0;
    for (qint16 p : s)
        najwiecej = std::max<qint16>(najwiecej, qAbs(p));
    QCOMPARE(najwiecej, qint16(16383));
}

void TestDzwieki::wbudowanyNOK()
{
    const QByteArray w = WavNOK();
    QCOMPARE(w.size(), NOK_WAV);
    TDzwiekWav d;
    QVERIFY(CzytajWav(w, d));
    QCOMPARE(d.Kanaly, 1);
    QCOMPARE(d.Probkowanie, 22050);
    QCOMPARE(d.Bity, 16);
    QCOMPARE(d.Poczatek, qsizetype(44));
    QCOMPARE(d.Dlugosc, qsizetype(NOK_WAV - 44));
    QCOMPARE(w.left(44), ZrobWav(QList<qint16>((NOK_WAV - 44) / 2)).left(44));
    // Starts and ends silent, so it does not click.
    QCOMPARE(qFromLittleEndian<qint16>(w.constData() + 44), qint16(0));
    QCOMPARE(qFromLittleEndian<qint16>(w.constData() + NOK_WAV - 2), qint16(0));
}

void TestDzwieki::czytajWav_data()
{
    QTest::addColumn<QByteArray>("obraz");
    QTest::addColumn<bool>("dobry");
    QTest::addColumn<int>("kanaly");
    QTest::addColumn<int>("czest");
    QTest::addColumn<int>("bity");
    QTest::addColumn<int>("dlugosc");

    const QByteArray dane = Blok("data", Cisza(400));
    QTest::newRow("16 mono 22050") << Riff(Fmt(1, 1, 22050, 16) + dane) << true << 1 << 22050 << 16 << 400;
    QTest::newRow("16 stereo 44100") << Riff(Fmt(1, 2, 44100, 16) + dane) << true << 2 << 44100 << 16 << 400;
    QTest::newRow("8 mono 8000") << Riff(Fmt(1, 1, 8000, 8) + dane) << true << 1 << 8000 << 8 << 400;
    QTest::newRow("8 stereo 11025") << Riff(Fmt(1, 2, 11025, 8) + dane) << true << 2 << 11025 << 8 << 400;
    QTest::newRow("16 stereo 48000") << Riff(Fmt(1, 2, 48000, 16) + dane) << true << 2 << 48000 << 16 << 400;
    QTest::newRow("rozszerzony PCM") << Riff(Fmt(0xFFFE, 2, 44100, 16, Rozszerzenie(16, 1)) + dane)
                                     << true << 2 << 44100 << 16 << 400;
    QTest::newRow("fmt 18 bajtow") << Riff(Fmt(1, 1, 22050, 16, Le16(0)) + dane) << true << 1 << 22050 << 16 << 400;
    QTest::newRow("blok LIST nieparzysty przed fmt")
        << Riff(Blok("LIST", "abc") + Fmt(1, 1, 22050, 16) + dane) << true << 1 << 22050 << 16 << 400;
    QTest::newRow("blok po danych") << Riff(Fmt(1, 1, 22050, 16) + dane + Blok("LIST", "abcd"))
                                    << true << 1 << 22050 << 16 << 400;
    QTest::newRow("niepelna ostatnia klatka") << Riff(Fmt(1, 2, 22050, 16) + Blok("data", Cisza(402)))
                                              << true << 2 << 22050 << 16 << 400;
    {
        // A writer that counted the RIFF size wrong; every chunk is whole.
        QByteArray w = Riff(Fmt(1, 1, 22050, 16) + dane);
        w.replace(4, 4, Le32(quint32(w.size())));
        QTest::newRow("rozmiar RIFF za duzy") << w << true << 1 << 22050 << 16 << 400;
    }

    auto zly = [](const char *nazwa, const QByteArray &obraz) {
        QTest::newRow(nazwa) << obraz << false << 0 << 0 << 0 << 0;
    };
    zly("float", Riff(Fmt(3, 1, 44100, 32) + dane));
    zly("ADPCM", Riff(Fmt(2, 1, 22050, 4) + dane));
    zly("mu-law", Riff(Fmt(7, 1, 8000, 8) + dane));
    zly("rozszerzony float", Riff(Fmt(0xFFFE, 2, 44100, 32, Rozszerzenie(32, 3)) + dane));
    zly("24 bity", Riff(Fmt(1, 1, 44100, 24) + dane));
    zly("3 kanaly", Riff(Fmt(1, 3, 44100, 16) + dane));
    zly("czestotliwosc 0", Riff(Fmt(1, 1, 0, 16) + dane));
    {
        QByteArray w = Riff(Fmt(1, 2, 22050, 16) + dane);
        w.replace(12 + 8 + 12, 2, Le16(3)); // block align that fits no frame
        zly("zly blok", w);
    }
    zly("bez danych", Riff(Fmt(1, 1, 22050, 16)));
    zly("bez fmt", Riff(dane));
    zly("puste dane", Riff(Fmt(1, 1, 22050, 16) + Blok("data", QByteArray())));
    zly("fmt za krotki", Riff(Blok("fmt ", Le16(1) + Le16(1) + Le32(22050)) + dane));
    zly("ucięty w danych", Riff(Fmt(1, 1, 22050, 16) + dane).left(44 + 200));
    zly("ucięty w naglowku", Riff(Fmt(1, 1, 22050, 16) + dane).left(30));
    zly("dlugosc bloku ogromna",
        Riff(Fmt(1, 1, 22050, 16) + "data" + Le32(0xFFFFFFFFu) + Cisza(400)));
    zly("fmt ogromny", Riff("fmt " + Le32(0xFFFFFFF0u) + Cisza(40)));
    zly("dwa bloki danych", Riff(Fmt(1, 1, 22050, 16) + dane + dane));
    zly("nie WAV", QByteArray("To jest zwykły tekst, a nie dźwięk.\r\n").repeated(20));
    zly("RIFF AVI", QByteArray("RIFF") + Le32(100) + "AVI " + Cisza(100));
    zly("pusty", QByteArray());
    zly("sam RIFF", QByteArray("RIFF"));
}

void TestDzwieki::czytajWav()
{
    QFETCH(QByteArray, obraz);
    QFETCH(bool, dobry);
    TDzwiekWav d;
    QCOMPARE(CzytajWav(obraz, d), dobry);
    if (!dobry)
        return;
    QTEST(d.Kanaly, "kanaly");
    QTEST(d.Probkowanie, "czest");
    QTEST(d.Bity, "bity");
    QTEST(int(d.Dlugosc), "dlugosc");
    QVERIFY(d.Poczatek + d.Dlugosc <= obraz.size());
    QCOMPARE(d.Probki(), Cisza(int(d.Dlugosc)));
}

// Damaged files of every kind: the reader never reads past the image, and
// whatever it accepts describes whole frames inside it.
void TestDzwieki::odpornosc()
{
    const QList<QByteArray> wzory = {
        Riff(Fmt(1, 1, 22050, 16) + Blok("data", Cisza(64))),
        Riff(Blok("LIST", "abc") + Fmt(1, 2, 8000, 8) + Blok("data", Cisza(63)) + Blok("id3 ", "x")),
        Riff(Fmt(0xFFFE, 2, 44100, 16, Rozszerzenie(16, 1)) + Blok("data", Cisza(64))),
    };
    QRandomGenerator los(20261214);
    int przyjete = 0;
    for (int proba = 0; proba < 30000; ++proba) {
        QByteArray w = wzory[proba % wzory.size()];
        const int zmian = 1 + int(los.bounded(4));
        for (int z = 0; z < zmian; ++z) {
            const int poz = int(los.bounded(w.size()));
            switch (los.bounded(4)) {
            case 0: w[poz] = char(los.bounded(256)); break;
            case 1: w.truncate(poz); break;
            case 2: // a length-like value in a likely place
                if (poz + 4 <= w.size())
                    w.replace(poz, 4, Le32(los.bounded(2) ? 0xFFFFFFFFu : quint32(los.bounded(200))));
                break;
            default: w.insert(poz, Cisza(int(los.bounded(5)))); break;
            }
            if (w.isEmpty())
                break;
        }
        TDzwiekWav d;
        if (!CzytajWav(w, d))
            continue;
        ++przyjete;
        QVERIFY(d.Kanaly == 1 || d.Kanaly == 2);
        QVERIFY(d.Bity == 8 || d.Bity == 16);
        QVERIFY(d.Poczatek >= 12 && d.Dlugosc > 0);
        QVERIFY(d.Poczatek + d.Dlugosc <= w.size());
        QCOMPARE(d.Dlugosc % (d.Kanaly * d.Bity / 8), qsizetype(0));
        QVERIFY(!NaInt16(d, 2, 48000).isEmpty());
    }
    QVERIFY(przyjete > 0);
}

void TestDzwieki::naInt16_data()
{
    QTest::addColumn<QByteArray>("obraz");
    QTest::addColumn<int>("kanaly");
    QTest::addColumn<int>("czest");
    QTest::addColumn<QList<qint16>>("wynik");

    const QByteArray mono16 = Le16(0) + Le16(1000) + Le16(quint16(-1000)) + Le16(3000);
    QTest::newRow("bez zmian") << Riff(Fmt(1, 1, 8000, 16) + Blok("data", mono16)) << 1 << 8000
                               << QList<qint16>{0, 1000, -1000, 3000};
    QTest::newRow("mono na stereo") << Riff(Fmt(1, 1, 8000, 16) + Blok("data", mono16.left(4))) << 2
                                    << 8000 << QList<qint16>{0, 0, 1000, 1000};
    QTest::newRow("dwa razy gesciej") << Riff(Fmt(1, 1, 8000, 16) + Blok("data", mono16)) << 1 << 16000
                                      << QList<qint16>{0, 500, 1000, 0, -1000, 1000, 3000, 3000};
    QTest::newRow("dwa razy rzadziej") << Riff(Fmt(1, 1, 16000, 16) + Blok("data", mono16)) << 1
                                       << 8000 << QList<qint16>{0, -1000};
    QTest::newRow("8 bitow stereo na mono")
        << Riff(Fmt(1, 2, 8000, 8) + Blok("data", QByteArray::fromHex("80 80 ff 01 00 c0")))
        << 1 << 8000 << QList<qint16>{0, 0, -8192};
}

void TestDzwieki::naInt16()
{
    QFETCH(QByteArray, obraz);
    QFETCH(int, kanaly);
    QFETCH(int, czest);
    QFETCH(QList<qint16>, wynik);
    TDzwiekWav d;
    QVERIFY(CzytajWav(obraz, d));
    const QByteArray b = NaInt16(d, kanaly, czest);
    QList<qint16> s;
    for (int i = 0; i + 1 < b.size(); i += 2)
        s << qFromLittleEndian<qint16>(b.constData() + i);
    QCOMPARE(s, wynik);
}

void TestDzwieki::int16NaFloat()
{
    const QByteArray f = Int16NaFloat(Le16(0) + Le16(16384) + Le16(quint16(-32768)) + Le16(32767));
    QCOMPARE(f.size(), 16);
    QList<float> v;
    for (int i = 0; i < f.size(); i += 4)
        v << qFromLittleEndian<float>(f.constData() + i);
    QCOMPARE(v, (QList<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f}));
}

// Which sound GrajNOK and GrajOK hand to the output for each kind of user file.
void TestDzwieki::zastepstwo_data()
{
    QTest::addColumn<QString>("plik");
    QTest::addColumn<bool>("uzytkownika");
    QTest::newRow("pusta sciezka") << QString() << false;
    QTest::newRow("same spacje") << QStringLiteral("   ") << false;
    QTest::newRow("brak pliku") << QStringLiteral("brak.wav") << false;
    QTest::newRow("folder") << QStringLiteral("folder.wav") << false;
    QTest::newRow("dobry plik") << QStringLiteral("dobry.wav") << true;
    QTest::newRow("dobry plik ze spacjami") << QStringLiteral("  dobry.wav  ") << true;
    QTest::newRow("8 bitow stereo") << QStringLiteral("8bit.wav") << true;
    QTest::newRow("float") << QStringLiteral("float.wav") << false;
    QTest::newRow("ucięty") << QStringLiteral("uciety.wav") << false;
    QTest::newRow("tekst") << QStringLiteral("tekst.wav") << false;
    QTest::newRow("pusty plik") << QStringLiteral("pusty.wav") << false;
}

void TestDzwieki::zastepstwo()
{
    QFETCH(QString, plik);
    QFETCH(bool, uzytkownika);
    QTemporaryDir katalog;
    auto zapisz = [&](const QString &nazwa, const QByteArray &tresc) {
        QFile f(katalog.filePath(nazwa));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    };
    const QByteArray dobry = Riff(Fmt(1, 1, 44100, 16) + Blok("data", Cisza(800)));
    const QByteArray osmiobitowy = Riff(Fmt(1, 2, 11025, 8) + Blok("data", Cisza(800)));
    zapisz("dobry.wav", dobry);
    zapisz("8bit.wav", osmiobitowy);
    zapisz("float.wav", Riff(Fmt(3, 1, 44100, 32) + Blok("data", Cisza(800))));
    zapisz("uciety.wav", dobry.left(300));
    zapisz("tekst.wav", "RIFF? nie.");
    zapisz("pusty.wav", QByteArray());
    QVERIFY(QDir(katalog.path()).mkdir("folder.wav"));

    const QString sciezka =
        plik.trimmed().isEmpty() ? plik : plik.replace(plik.trimmed(), katalog.filePath(plik.trimmed()));
    const QByteArray oczekiwany = !uzytkownika                             ? QByteArray()
                                  : sciezka.contains(QStringLiteral("8bit")) ? osmiobitowy
                                                                             : dobry;
    for (bool nok : {true, false}) {
        TPodstawionyOdtwarzacz s;
        QCOMPARE(GrajPlik(sciezka), uzytkownika);
        s.Odtwarzacz.Grane.clear();
        nok ? GrajNOK(sciezka) : GrajOK(sciezka);
        QCOMPARE(s.Odtwarzacz.Grane.size(), 1);
        const QByteArray grany = s.Odtwarzacz.Grane.first().Obraz;
        QCOMPARE(grany, uzytkownika ? oczekiwany : nok ? WavNOK() : WavOK());
    }
}

// The output refusing the user's file is a failure like any other: the
// built-in sound is tried next.
void TestDzwieki::wyjscieOdmawia()
{
    QTemporaryDir katalog;
    const QString sciezka = ZapiszWav(katalog, Riff(Fmt(1, 1, 44100, 16) + Blok("data", Cisza(800))));
    QVERIFY(!sciezka.isEmpty());

    TPodstawionyOdtwarzacz s;
    s.Odtwarzacz.Przyjmuje = false;
    QVERIFY(!GrajPlik(sciezka));
    s.Odtwarzacz.Grane.clear();
    GrajNOK(sciezka);
    QCOMPARE(s.Odtwarzacz.Grane.size(), 2);
    QCOMPARE(s.Odtwarzacz.Grane.last().Obraz, WavNOK());
}

// A valid WAV too large to be a signal is not read at all.
void TestDzwieki::zaDuzyPlik()
{
    QTemporaryDir katalog;
    for (qint64 dane : {MAX_PLIK_WAV - 44, MAX_PLIK_WAV - 43}) {
        const QString sciezka = katalog.filePath(QString::number(dane) + ".wav");
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray naglowek = Riff(Fmt(1, 1, 22050, 8) + "data" + Le32(quint32(dane)));
        naglowek.replace(4, 4, Le32(quint32(36 + dane)));
        f.write(naglowek);
        QVERIFY(f.resize(44 + dane)); // sparse: no time spent writing
        f.close();
        TPodstawionyOdtwarzacz s;
        QCOMPARE(GrajPlik(sciezka), 44 + dane <= MAX_PLIK_WAV);
    }
}

void TestDzwieki::utnijDoCzasu_data()
{
    QTest::addColumn<int>("kanaly");
    QTest::addColumn<int>("bity");
    QTest::addColumn<int>("czest");
    QTest::addColumn<int>("bajtow");    // samples in the file
    QTest::addColumn<int>("zostaje");   // samples kept
    QTest::newRow("krotki zostaje caly") << 1 << 16 << 22050 << 22050 << 22050;
    QTest::newRow("rowno piec sekund") << 1 << 8 << 4000 << 20000 << 20000;
    QTest::newRow("dluzszy o probke") << 1 << 8 << 4000 << 20001 << 20000;
    QTest::newRow("stereo 16 bitow, cale ramki") << 2 << 16 << 44100 << 4 * 300000 << 4 * 220500;
    QTest::newRow("8 bitow 4 kHz, prawie 16 MB") << 1 << 8 << 4000 << 16 * 1024 * 1024 - 44 << 20000;
}

void TestDzwieki::utnijDoCzasu()
{
    QFETCH(int, kanaly);
    QFETCH(int, bity);
    QFETCH(int, czest);
    QFETCH(int, bajtow);
    QFETCH(int, zostaje);
    TDzwiekWav d;
    QVERIFY(CzytajWav(Riff(Fmt(1, quint16(kanaly), quint32(czest), quint16(bity)) + Blok("data", Cisza(bajtow))), d));
    const QByteArray naglowek = d.Obraz.left(d.Poczatek);
    UtnijDoCzasu(d, MAX_CZAS_WAV);
    QCOMPARE(d.Dlugosc, qsizetype(zostaje));
    // Only the header and the kept samples stay in memory.
    QCOMPARE(d.Obraz.size(), d.Poczatek + zostaje);
    QCOMPARE(d.Obraz.left(d.Poczatek), naglowek);
    QCOMPARE(d.Probki(), Cisza(zostaje));
}

// A long user file is read once and only its start is kept; a file changed
// on disk is read again.
void TestDzwieki::dlugiPlikWczytanyRaz()
{
    QTemporaryDir katalog;
    const QString sciezka = katalog.filePath("dlugi.wav");
    auto zapisz = [&](int bajtow) {
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Riff(Fmt(1, 1, 4000, 8) + Blok("data", Cisza(bajtow))));
    };
    zapisz(MAX_PLIK_WAV - 44);
    TPodstawionyOdtwarzacz s;
    QVERIFY(GrajPlik(sciezka));
    GrajNOK(sciezka);
    GrajOK(sciezka);
    QCOMPARE(s.Odtwarzacz.Grane.size(), 3);
    for (const TDzwiekWav &d : s.Odtwarzacz.Grane) {
        QCOMPARE(d.Dlugosc, qsizetype(5 * 4000));
        QCOMPARE(d.Obraz.size(), qsizetype(44 + 5 * 4000));
        // The same image each time: nothing was read again.
        QCOMPARE(d.Obraz.constData(), s.Odtwarzacz.Grane.first().Obraz.constData());
    }
    zapisz(2000);
    QVERIFY(GrajPlik(sciezka));
    QCOMPARE(s.Odtwarzacz.Grane.last().Dlugosc, qsizetype(2000));
    QFile::remove(sciezka);
    QVERIFY(!GrajPlik(sciezka));
}

// The output's conversion is made once per sound and format.
void TestDzwieki::konwersjaRazNaDzwiek()
{
    TDzwiekWav osiem, nok;
    QVERIFY(CzytajWav(Riff(Fmt(1, 1, 4000, 8) + Blok("data", Cisza(6 * 4000))), osiem));
    UtnijDoCzasu(osiem, MAX_CZAS_WAV);
    QVERIFY(CzytajWav(WavNOK(), nok));
    TPrzygotowaneDzwieki p;
    const QByteArray a = p.Probki(osiem, 2, 48000, true);
    QCOMPARE(a.size(), qsizetype(5 * 48000 * 2 * 4));
    QCOMPARE(a, ProbkiDlaWyjscia(osiem, 2, 48000, true));
    p.Probki(nok, 2, 48000, true);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(p.Probki(osiem, 2, 48000, true).constData(), p.Probki(osiem, 2, 48000, true).constData());
        p.Probki(nok, 2, 48000, true);
    }
    QCOMPARE(p.LiczbaKonwersji(), 2);
    // Another format of the output is another conversion.
    QCOMPARE(p.Probki(osiem, 1, 44100, false).size(), qsizetype(5 * 44100 * 2));
    QCOMPARE(p.LiczbaKonwersji(), 3);
    // A copy of the sound shares its image: still the same sound.
    const TDzwiekWav kopia = osiem;
    p.Probki(kopia, 2, 48000, true);
    QCOMPARE(p.LiczbaKonwersji(), 3);
}

void TestDzwieki::beepBudowanyRaz()
{
    TPodstawionyOdtwarzacz s;
    GrajOK(QString());
    GrajOK(QStringLiteral("/nie/ma/takiego.wav"));
    QCOMPARE(LiczbaBudowOK(), 1);
    QCOMPARE(s.Odtwarzacz.Grane.size(), 2);
    // The same image, not a copy.
    QCOMPARE(s.Odtwarzacz.Grane[0].Obraz.constData(), s.Odtwarzacz.Grane[1].Obraz.constData());
    QCOMPARE(s.Odtwarzacz.Grane[0].Obraz.size(), 3132);
}

void TestDzwieki::zatrzymanie()
{
    TPodstawionyOdtwarzacz s;
    ZatrzymajDzwieki();
    QCOMPARE(s.Odtwarzacz.Zatrzymania, 1);
}

// The system output, on a machine with or without sound: nothing fails,
// nothing waits, and stopping is always possible.
void TestDzwieki::bezUrzadzenia()
{
    QTemporaryDir katalog;
    const QString sciezka = ZapiszWav(katalog, Riff(Fmt(1, 2, 8000, 8) + Blok("data", Cisza(800))));
    QVERIFY(!sciezka.isEmpty());

    GrajNOK(QString());
    GrajOK(QString());
    GrajNOK(sciezka);
    // With sound output present, an 8-bit stereo file at 8 kHz plays.
    const bool jestWyjscie = !QMediaDevices::defaultAudioOutput().isNull();
    QCOMPARE(GrajPlik(sciezka), jestWyjscie);
    QCoreApplication::processEvents();
    ZatrzymajDzwieki();
    GrajOK(QString());
    ZatrzymajDzwieki();
}

// A program folder without the sound module (a broken installation):
// every signal is quietly refused, nothing fails, and the module found
// again plays as before.
void TestDzwieki::bezModuluDzwieku()
{
    QTemporaryDir katalog;
    const QString sciezka = ZapiszWav(katalog, Riff(Fmt(1, 1, 8000, 16) + Blok("data", Cisza(1600))));
    QVERIFY(!sciezka.isEmpty());

    ZatrzymajDzwieki();
    UstawFolderModuluDzwieku(katalog.path());
    ZaladujModulDzwiekuWTle();
    QVERIFY(!ModulDzwieku());
    QVERIFY(!GrajPlik(sciezka));
    GrajNOK(sciezka);
    GrajOK(QString());
    ZatrzymajDzwieki();

    UstawFolderModuluDzwieku(QString());
    QVERIFY(ModulDzwieku());
    QCOMPARE(GrajPlik(sciezka), !QMediaDevices::defaultAudioOutput().isNull());
    ZatrzymajDzwieki();
}

QTEST_MAIN(TestDzwieki)
#include "tst_dzwieki.moc"
