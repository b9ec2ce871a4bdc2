#include "TestyWygladu.h"
#include "ui/PasekStanu.h"
#include "ui/Wyglad.h"

#include <QtTest>

#include <algorithm>
#include <climits>

namespace {
// How many pixels of the image in the columns [x0, end) are such.
template <class F> int Piksele(const QImage &obraz, int x0, int x1, F Taki)
{
    int n = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = x0; x < std::min(x1, obraz.width()); ++x)
            n += Taki(obraz.pixelColor(x, y));
    return n;
}
int Piksele(const QImage &obraz, const QColor &k, int x0 = 0, int x1 = INT_MAX)
{
    return Piksele(obraz, x0, x1, [&k](const QColor &c) { return c == k; });
}
// Thin text is antialiased: its pixels are told by their hue.
int Czerwone(const QImage &obraz, int x0)
{
    return Piksele(obraz, x0, INT_MAX,
                   [](const QColor &c) { return c.red() - c.green() > 100 && c.red() - c.blue() > 100; });
}
int Szare(const QImage &obraz, int x0)
{
    return Piksele(obraz, x0, INT_MAX, [](const QColor &c) {
        return qAbs(c.red() - c.green()) < 10 && qAbs(c.green() - c.blue()) < 10 && c.red() < 0xB0;
    });
}
} // namespace

Q_DECLARE_METATYPE(TRolaStanu)

void TestPasekStanu::pierwszenstwo_data()
{
    QTest::addColumn<QStringList>("teksty"); // Odczyt, Przyrzad, Alarm, Pomiar
    QTest::addColumn<QString>("ukryte");     // letters of the hidden sources: o, p, a
    QTest::addColumn<QString>("widoczny");
    QTest::addColumn<TRolaStanu>("rola");
    const QStringList wszystkie{"odczyt", "przyrząd", "alarm", "pomiar"};
    QTest::newRow("odczyt przed wszystkim") << wszystkie << "" << "odczyt" << TRolaStanu::Podpowiedz;
    QTest::newRow("przyrząd przed alarmem") << QStringList{"", "przyrząd", "alarm", "pomiar"} << ""
                                            << "przyrząd" << TRolaStanu::Podpowiedz;
    QTest::newRow("alarm przed pomiarem") << QStringList{"", "", "alarm", "pomiar"} << "" << "alarm"
                                          << TRolaStanu::Ostrzezenie;
    QTest::newRow("sam pomiar") << QStringList{"", "", "", "pomiar"} << "" << "pomiar" << TRolaStanu::Podpowiedz;
    // Editing: the swallowed reading and the alarm wait, the instrument speaks.
    QTest::newRow("edycja") << wszystkie << "oa" << "przyrząd" << TRolaStanu::Podpowiedz;
    QTest::newRow("edycja bez przyrządu") << QStringList{"odczyt", "", "alarm", "pomiar"} << "oa" << "pomiar"
                                          << TRolaStanu::Podpowiedz;
    QTest::newRow("nic") << QStringList{"", "", "", ""} << "" << "" << TRolaStanu::Podpowiedz;
}

void TestPasekStanu::pierwszenstwo()
{
    QFETCH(QStringList, teksty);
    QFETCH(QString, ukryte);
    QFETCH(QString, widoczny);
    QFETCH(TRolaStanu, rola);
    TPasekStanu p;
    p.UstawKomunikat(TWarstwaStanu::Odczyt, teksty[0]);
    p.UstawKomunikat(TWarstwaStanu::Przyrzad, teksty[1]);
    p.UstawKomunikat(TWarstwaStanu::Alarm, teksty[2], TRolaStanu::Ostrzezenie);
    p.UstawKomunikat(TWarstwaStanu::Pomiar, teksty[3]);
    p.UkryjWarstwe(TWarstwaStanu::Odczyt, ukryte.contains('o'));
    p.UkryjWarstwe(TWarstwaStanu::Przyrzad, ukryte.contains('p'));
    p.UkryjWarstwe(TWarstwaStanu::Alarm, ukryte.contains('a'));
    QCOMPARE(p.Tekst(), widoczny);
    QCOMPARE(p.Rola(), rola);
    // Hidden sources keep what they were told and come back.
    p.UkryjWarstwe(TWarstwaStanu::Odczyt, false);
    p.UkryjWarstwe(TWarstwaStanu::Alarm, false);
    QCOMPARE(p.Komunikat(TWarstwaStanu::Alarm), teksty[2]);
    if (!teksty[0].isEmpty())
        QCOMPARE(p.Tekst(), teksty[0]);
}

// The main text in the accent colour, a warning in the NOK colour; the
// segments at the right end grey, red when they report an error.
void TestPasekStanu::kolory_data()
{
    QTest::addColumn<TRolaStanu>("rola");
    QTest::addColumn<bool>("bladSerwera");
    QTest::addColumn<QColor>("glowny");
    QTest::newRow("podpowiedź, serwer połączony") << TRolaStanu::Podpowiedz << false << QColor(W_AKCENT);
    QTest::newRow("ostrzeżenie, serwer niedostępny") << TRolaStanu::Ostrzezenie << true << QColor(W_NOK);
}

void TestPasekStanu::kolory()
{
    QFETCH(TRolaStanu, rola);
    QFETCH(bool, bladSerwera);
    QFETCH(QColor, glowny);
    TPasekStanu p;
    p.resize(900, 26);
    p.UstawKomunikat(TWarstwaStanu::Pomiar, QStringLiteral("Kliknij pole wymiaru"), rola);
    p.UstawSegment(TSegmentStanu::Serwer, QStringLiteral("serwer: połączono"), bladSerwera);
    p.UstawWskazowki(QStringLiteral("kółko – powiększenie"));
    const QImage obraz = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(Piksele(obraz, W_PASEK_STANU) > 0);
    QVERIFY(Piksele(obraz, glowny, 0, 300) > 10);
    QCOMPARE(Czerwone(obraz, 600) > 10, bladSerwera);
    QCOMPARE(Szare(obraz, 600) > 10, !bladSerwera);
}

// On a narrow line a segment that does not fit leaves the main text alone.
void TestPasekStanu::segmentNieZaslaniaTekstu()
{
    TPasekStanu p;
    p.resize(320, 26);
    p.UstawKomunikat(TWarstwaStanu::Pomiar, QStringLiteral("Suwmiarka: czekam na odczyt pola D12 i jeszcze dalej"));
    p.UstawSegment(TSegmentStanu::Serwer, QStringLiteral("serwer niedostępny"), true);
    const QImage obraz = p.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(Czerwone(obraz, 0), 0);
    QVERIFY(Piksele(obraz, W_AKCENT) > 10);
}
