#include "branding/Logo.h"
#include "branding/OknoOProgramie.h"
#include "common/Zrzuty.h"
#include "settings/Konfiguracja.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>

class TestBranding : public QObject {
    Q_OBJECT
private slots:
    void plikiPng_data();
    void plikiPng();
    void obrazyZPamieci();
    void dekodowanieRaz();
    void logoBezSkalowania_data();
    void logoBezSkalowania();
    void logoPomniejszone_data();
    void logoPomniejszone();
    void oknoUklad();
    void jednaWersja();
    void oknoPlikUstawien_data();
    void oknoPlikUstawien();
    void oknoRysunek();
    void oknoZamykanie_data();
    void oknoZamykanie();
    void oknoInneKlawisze();
};

void TestBranding::plikiPng_data()
{
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<int>("bok");
    QTest::newRow("32") << QString::fromLatin1(Logo::LOGO_32) << 32;
    QTest::newRow("40") << QString::fromLatin1(Logo::LOGO_40) << 40;
    QTest::newRow("256") << QString::fromLatin1(Logo::LOGO_256) << 256;
}

// Plain PNG: signature, IHDR, one IDAT, IEND; 8-bit RGB without alpha.
void TestBranding::plikiPng()
{
    QFETCH(QString, sciezka);
    QFETCH(int, bok);
    QFile plik(sciezka);
    QVERIFY(plik.open(QIODevice::ReadOnly));
    const QByteArray d = plik.readAll();
    QVERIFY(d.startsWith("\x89PNG\r\n\x1a\n"));
    QStringList bloki;
    int poz = 8;
    while (poz + 8 <= d.size()) {
        const quint32 dl = qFromBigEndian<quint32>(d.constData() + poz);
        const QByteArray typ = d.mid(poz + 4, 4);
        bloki << QString::fromLatin1(typ);
        if (typ == "IHDR") {
            QCOMPARE(qFromBigEndian<quint32>(d.constData() + poz + 8), quint32(bok));
            QCOMPARE(qFromBigEndian<quint32>(d.constData() + poz + 12), quint32(bok));
            QCOMPARE(int(d.at(poz + 16)), 8);   // bits per channel
            QCOMPARE(int(d.at(poz + 17)), 2);   // RGB, no alpha
        }
        poz += 12 + int(dl);
    }
    QCOMPARE(poz, d.size());
    QCOMPARE(bloki, QStringList({"IHDR", "IDAT", "IEND"}));
}

void TestBranding::obrazyZPamieci()
{
    const int boki[3] = {32, 40, 256};
    for (int nr = 0; nr < 3; ++nr) {
        const QImage o = Logo::Obraz(nr);
        QVERIFY(!o.isNull());
        QCOMPARE(o.size(), QSize(boki[nr], boki[nr]));
        QVERIFY(!o.hasAlphaChannel());
    }
    QVERIFY(Logo::Obraz(3).isNull());
    QVERIFY(Logo::Obraz(-1).isNull());
}

void TestBranding::dekodowanieRaz()
{
    Logo::Zwolnij();
    QImage o(300, 300, QImage::Format_RGB32);
    QPainter c(&o);
    RysujLogo(c, 0, 0, 40);
    const qint64 klucz = Logo::Obraz(1).cacheKey();
    RysujLogo(c, 50, 0, 40);
    QCOMPARE(Logo::Obraz(1).cacheKey(), klucz);
    RysujLogo(c, 0, 0, 88);
    const qint64 klucz256 = Logo::Obraz(2).cacheKey();
    RysujLogo(c, 0, 100, 120);
    QCOMPARE(Logo::Obraz(2).cacheKey(), klucz256);
    // Freed at the end of the run; a later use decodes again.
    Logo::Zwolnij();
    QVERIFY(Logo::Obraz(1).cacheKey() != klucz);
}

void TestBranding::logoBezSkalowania_data()
{
    QTest::addColumn<int>("rozmiar");
    QTest::addColumn<int>("nr");
    QTest::newRow("32") << 32 << 0;
    QTest::newRow("40") << 40 << 1;
}

void TestBranding::logoBezSkalowania()
{
    QFETCH(int, rozmiar);
    QFETCH(int, nr);
    const QColor tlo(Qt::magenta);
    QImage o(100, 100, QImage::Format_RGB32);
    o.fill(tlo);
    {
        QPainter c(&o);
        RysujLogo(c, 14, 12, rozmiar);
    }
    const QImage wzor = Logo::Obraz(nr);
    QCOMPARE(o.copy(14, 12, rozmiar, rozmiar), wzor);
    QCOMPARE(QColor(o.pixel(13, 12)), tlo);
    QCOMPARE(QColor(o.pixel(14, 11)), tlo);
    QCOMPARE(QColor(o.pixel(14 + rozmiar, 12 + rozmiar - 1)), tlo);
    QCOMPARE(QColor(o.pixel(14 + rozmiar - 1, 12 + rozmiar)), tlo);
}

void TestBranding::logoPomniejszone_data()
{
    QTest::addColumn<int>("rozmiar");
    QTest::newRow("okno O programie") << 88;
    QTest::newRow("wydruk 14 mm przy 600 dpi") << 331;
    QTest::newRow("mały") << 16;
}

void TestBranding::logoPomniejszone()
{
    QFETCH(int, rozmiar);
    const QColor tlo(Qt::magenta);
    QImage o(400, 400, QImage::Format_RGB32);
    o.fill(tlo);
    {
        QPainter c(&o);
        RysujLogo(c, 32, 28, rozmiar);
    }
    // Exactly the square, opaque, no magenta left inside.
    for (int y = 27; y <= 28 + rozmiar; ++y)
        for (int x = 31; x <= 32 + rozmiar; ++x) {
            const bool wewnatrz = x >= 32 && x < 32 + rozmiar && y >= 28 && y < 28 + rozmiar;
            QCOMPARE(QColor(o.pixel(x, y)) == tlo, !wewnatrz);
        }
    // The 256-px image reduced smoothly to exactly that square.
    const QImage duzy = Logo::Obraz(2);
    const QImage maly = o.copy(32, 28, rozmiar, rozmiar);
    const QImage odniesienie =
        duzy.scaled(rozmiar, rozmiar, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(maly, odniesienie);
}

void TestBranding::oknoUklad()
{
    TOknoOProgramie okno;
    QCOMPARE(okno.windowTitle(), QStringLiteral("O programie MERVO"));
    QCOMPARE(okno.size(), QSize(600, 540));
    QCOMPARE(okno.minimumSize(), okno.maximumSize());
    TPrzycisk *z = okno.PrzyciskZamknij();
    QCOMPARE(z->text(), QStringLiteral("Zamknij"));
    QCOMPARE(z->Rodzaj(), rpGlowny);
    QCOMPARE(z->geometry(), QRect(448, 484, 120, 36));

    QList<QLabel *> akapity = okno.findChildren<QLabel *>();
    akapity.removeOne(okno.EtykietaUstawien());
    QCOMPARE(akapity.size(), 2);
    QLabel *a1 = akapity[0]->y() < akapity[1]->y() ? akapity[0] : akapity[1];
    QLabel *a2 = a1 == akapity[0] ? akapity[1] : akapity[0];
    QCOMPARE(a1->text(), OPIS_1);
    QCOMPARE(a2->text(), OPIS_2);
    QCOMPARE(a1->geometry(), QRect(32, 150, 536, 74));
    QCOMPARE(a2->geometry(), QRect(32, 236, 536, 132));
    QVERIFY(a1->wordWrap());
    QCOMPARE(a1->font().pixelSize(), 14);
    QCOMPARE(a1->palette().color(QPalette::WindowText), W_TEKST);
    QCOMPARE(a2->palette().color(QPalette::WindowText), W_TEKST_2);
    QVERIFY(OPIS_1.startsWith(QStringLiteral("MERVO przyspiesza i ułatwia pomiary suwmiarką.")));
    QVERIFY(OPIS_2.endsWith(QStringLiteral("lecz ją uzupełnia.")));
}

// One version number: project(VERSION) of the build gives the about
// window's, and the README's example package name follows it.
void TestBranding::jednaWersja()
{
    QFile cmake(QStringLiteral(PLIK_CMAKE));
    QVERIFY(cmake.open(QIODevice::ReadOnly));
    const QRegularExpression wzor(QStringLiteral("\\nproject\\(mervo VERSION ([0-9.]+) "));
    const QRegularExpressionMatch m = wzor.match(QString::fromUtf8(cmake.readAll()));
    QVERIFY(m.hasMatch());
    QCOMPARE(WERSJA_PROGRAMU, m.captured(1));
    QCOMPARE(WERSJA_PROGRAMU, QStringLiteral("37.1"));
    QFile readme(QStringLiteral(PLIK_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(readme.readAll());
    QVERIFY(tekst.contains(QStringLiteral("build/mervo_%1_amd64.deb").arg(WERSJA_PROGRAMU)));
    QVERIFY(!tekst.contains(QRegularExpression(QStringLiteral("mervo_(?!%1_)[0-9.]+_amd64").arg(
        QRegularExpression::escape(WERSJA_PROGRAMU)))));
}

// The settings file this run uses, whole when it fits, shortened in its
// middle when not, never under the button; the whole path in the tooltip.
void TestBranding::oknoPlikUstawien_data()
{
    QTest::addColumn<int>("glebokosc"); // nested folders of the program folder
    QTest::newRow("krótka ścieżka") << 0;
    QTest::newRow("długa ścieżka") << 12;
}

void TestBranding::oknoPlikUstawien()
{
    QFETCH(int, glebokosc);
    QTemporaryDir dir;
    QString program = dir.path();
    for (int i = 0; i < glebokosc; ++i)
        program += QStringLiteral("/folder-programu-%1").arg(i);
    QVERIFY(QDir().mkpath(program));
    UstawFolderProgramu(program);
    const QString plik = QDir::toNativeSeparators(PlikKonfiguracji());
    QCOMPARE(plik, QDir::toNativeSeparators(program + QStringLiteral("/MERVO.cfg")));
    {
        TOknoOProgramie okno;
        const QLabel *e = okno.EtykietaUstawien();
        QCOMPARE(e->toolTip(), plik);
        QVERIFY(e->text().startsWith(QStringLiteral("Ustawienia: ")));
        QCOMPARE(e->text() == QStringLiteral("Ustawienia: ") + plik, glebokosc == 0);
        QVERIFY(e->text().endsWith(QStringLiteral("MERVO.cfg")));
        QVERIFY(e->fontMetrics().horizontalAdvance(e->text()) <= e->width());
        QVERIFY(e->geometry().right() < okno.PrzyciskZamknij()->x());
        QVERIFY(e->geometry().top() > 540 - 54 + 11); // below the last painted line
        QVERIFY(e->geometry().bottom() < 540);
        ZapiszZrzut(&okno, QStringLiteral("o_programie_%1.png").arg(glebokosc));
    }
    UstawFolderProgramu(QString());
}

void TestBranding::oknoRysunek()
{
    TOknoOProgramie okno;
    const QImage o = okno.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(o.size(), QSize(600, 540));
    // The logo at (32, 28), 88 x 88.
    QImage logo(88, 88, QImage::Format_RGB32);
    {
        QPainter c(&logo);
        RysujLogo(c, 0, 0, 88);
    }
    QCOMPARE(o.copy(32, 28, 88, 88), logo);
    // Two hairlines from x = 32 to w - 33.
    for (int y : {132, 540 - 150}) {
        QCOMPARE(QColor(o.pixel(32, y)), W_LINIA);
        QCOMPARE(QColor(o.pixel(567, y)), W_LINIA);
        QCOMPARE(QColor(o.pixel(568, y)), QColor(Qt::white));
        QCOMPARE(QColor(o.pixel(31, y)), QColor(Qt::white));
    }
    // The program name's accent letters right of the logo.
    bool akcent = false;
    for (int y = 40; y < 110 && !akcent; ++y)
        for (int x = 140; x < 220 && !akcent; ++x)
            akcent = QColor(o.pixel(x, y)) == W_AKCENT;
    QVERIFY(akcent);
    QCOMPARE(QColor(o.pixel(300, 10)), QColor(Qt::white));
}

void TestBranding::oknoZamykanie_data()
{
    QTest::addColumn<QString>("sposob");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Enter na przycisku") << "enter-przycisk";
    QTest::newRow("Esc na przycisku") << "esc-przycisk";
    QTest::newRow("przycisk Zamknij") << "klik";
    QTest::newRow("pole zamknięcia") << "close";
}

void TestBranding::oknoZamykanie()
{
    QFETCH(QString, sposob);
    TOknoOProgramie okno;
    QSignalSpy klik(okno.PrzyciskZamknij(), &TPrzycisk::clicked);
    QSignalSpy koniec(&okno, &QDialog::finished);
    okno.open();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    if (sposob == "esc")
        QTest::keyClick(&okno, Qt::Key_Escape);
    else if (sposob == "enter")
        QTest::keyClick(&okno, Qt::Key_Return);
    else if (sposob == "enter-przycisk")
        QTest::keyClick(okno.PrzyciskZamknij(), Qt::Key_Return);
    else if (sposob == "esc-przycisk")
        QTest::keyClick(okno.PrzyciskZamknij(), Qt::Key_Escape);
    else if (sposob == "klik")
        QTest::mouseClick(okno.PrzyciskZamknij(), Qt::LeftButton, {}, QPoint(60, 18));
    else
        okno.close();
    QTRY_VERIFY(!okno.isVisible());
    QCOMPARE(koniec.count(), 1);
    // The window takes the keys first: Enter never reaches the button.
    if (sposob.endsWith("przycisk"))
        QCOMPARE(klik.count(), 0);
}

void TestBranding::oknoInneKlawisze()
{
    TOknoOProgramie okno;
    okno.open();
    QVERIFY(QTest::qWaitForWindowExposed(&okno));
    QTest::keyClick(&okno, Qt::Key_A);
    QVERIFY(okno.isVisible());
    QTest::keyClick(okno.PrzyciskZamknij(), Qt::Key_Space);   // the button's own key
    QTRY_VERIFY(!okno.isVisible());
}

QTEST_MAIN(TestBranding)
#include "tst_branding.moc"
