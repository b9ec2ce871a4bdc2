// The central results server against a real private PostgreSQL server:
// schema creation and upgrade, one result sent and read back, a rewritten
// file, the filters, and the Polish answers to a server that refuses or
// cannot be reached.
#include "common/KlasterPostgres.h"
#include "common/Pliki.h"
#include "project/Liczebniki.h"
#include "store/BazaWynikow.h"
#include "store/NadawcaSerwera.h"
#include "store/SerwerWynikow.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>

namespace {
// Exercises the path of a result to the central server and back, with a private cluster shared by
// the whole class and a new database for each test. The earlier tests build a result in memory,
// store it with `TPolaczenieSerwera::Wyslij` and read it back with `WczytajZSerwera`. The later
// ones write result files, queue them in a local SQLite database and let `TNadawcaSerwera` carry
// them on its own thread, so they compare the local count of waiting results with SQL counts on
// the server. Passwords for restricted users go through the process-wide PGPASSWORD, which a scope
// guard removes when the test ends. Login roles belong to the cluster and not to one database, so
// they outlive the test that made them.
TWierszWyniku Wiersz(int Nr, double Nom, double TM, double TP, double Wart, const QString &Opis = QString())
{
    TWierszWyniku w;
    w.Nr = Nr;
    w.Nominal = Nom;
    w.TolMinus = TM;
    w.TolPlus = TP;
    w.MaWartosc = true;
    w.Wartosc = Wart;
    // The 1e-9 keeps a value lying exactly on a limit from failing by binary rounding. `TM` is
    // subtracted, so a negative one puts the lower limit above the nominal: 5 with -0.01 and 0.03
    // accepts 5.01 to 5.03.
    w.OK = Wart >= Nom - TM - 1e-9 && Wart <= Nom + TP + 1e-9;
    w.Opis = Opis.isEmpty() ? QStringLiteral("Ø%1").arg(Nr) : Opis;
    return w;
}

// Gives one part with five rows, each a different case: in tolerance, over the upper limit, a
// negative lower tolerance, a skipped dimension and a calculated one. Row 2 is 20.08 against a
// limit of 20.05, so the verdict comes out NOK unless the caller replaces it.
TWynikCzesci Wynik(const QString &Plik, const QDateTime &Czas, const QString &Detal = QStringLiteral("W15"))
{
    TWynikCzesci w;
    w.Plik = Plik;
    w.Czas = Czas;
    w.Detal = Detal;
    w.Nazwa = QStringLiteral("Korpus łożyska");
    w.Rysunek = QStringLiteral("W15.pdf");
    // The second description holds a semicolon and quotation marks, characters that would break if
    // the texts were joined or quoted carelessly on the way to the server.
    w.Wiersze = {Wiersz(1, 10, 0.1, 0.1, 10.02), Wiersz(2, 20, 0.05, 0.05, 20.08, QStringLiteral("Długość; \"całk\"")),
                 Wiersz(3, 5, -0.01, 0.03, 5.011)};
    // The skipped dimension is filled in by hand because `Wiersz` always gives a row a value, and
    // this one must have none.
    TWierszWyniku pom;
    pom.Nr = 4;
    pom.Nominal = 8;
    pom.TolMinus = 0.02;
    pom.TolPlus = 0.02;
    pom.Pominiety = true;
    pom.Opis = QStringLiteral("Otwór");
    TWierszWyniku wzor = Wiersz(5, 30, 0.1, 0.1, 30.05);
    wzor.Obliczany = true;
    w.Wiersze << pom << wzor;
    bool nok = false;
    // A skipped dimension has no judgement, so it must not turn the whole part into NOK.
    for (const TWierszWyniku &r : w.Wiersze)
        nok |= !r.Pominiety && !r.OK;
    w.Werdykt = nok ? QStringLiteral("NOK") : QStringLiteral("OK");
    return w;
}

// A result file of 15 dimensions as the program writes it; `Przesuniecie`
// moves every value (a rewritten file).
QByteArray Plik15(int i, double Przesuniecie = 0)
{
    // Each index is 37 s later than the one before, so times are distinct and rise with the
    // number. Index 999 is 36,963 s after 06:00, that is 16:16:03 on the same day.
    const QDateTime czas = QDateTime(QDate(2026, 11, 2), QTime(6, 0)).addSecs(i * 37);
    QString t = QStringLiteral("Detal;W15\r\nNazwa;Korpus łożyska\r\nRysunek;W15.pdf\r\nData;%1\r\nWynik;OK\r\n\r\n"
                               "Nr;Typ;Nominał;Tol-;Tol+;Pomiar;Odchyłka;Ocena;Opis;Poza tolerancją\r\n")
                    .arg(czas.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    for (int nr = 1; nr <= 15; ++nr) {
        // The remainder gives -20 to 19 thousandths, well inside the tolerance of 0.1. For i = 7
        // and nr = 1 it is 50 % 40 - 20 = -10, so the value is 10.990. Without a shift no value
        // passes 25.019, and with a shift of 100 each one is above 110, which lets tests tell a
        // rewritten file by `wartosc > 100`.
        const double w = 10 + nr + 0.001 * ((i * 7 + nr) % 40 - 20) + Przesuniecie;
        // The verdict and deviation columns are fixed text: they stay OK and 0 even when a shift
        // puts the value far outside the tolerance. `%1` stands twice and both places take the
        // dimension's number.
        t += QStringLiteral("%1;pomiar;%2;0,1;0,1;%3;0;OK;Ø%1;0\r\n")
                 .arg(nr)
                 .arg(10 + nr)
                 .arg(QString::number(w, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    // The file starts with the UTF-8 byte order mark, ahead of the Polish letters in its header.
    return "\xEF\xBB\xBF" + t.toUtf8();
}

// The minutes and seconds are fixed at 15:30, so hour 0 gives 00:15:30 and hour 23 gives 23:15:30.
// The date filters use these two to test both ends of one day.
QDateTime Dnia(int Dzien, int Godz = 8)
{
    return QDateTime(QDate(2026, 3, Dzien), QTime(Godz, 15, 30));
}

// Results W15_0000.csv… of this station in its local queue.
bool DoKolejki(TBazaWynikow &Baza, const QString &Folder, int Od, int Do, double Przesuniecie = 0)
{
    // `Do` itself is not included: 0 and 7 give files 0000 to 0006. Calling it again for the same
    // numbers with a shift overwrites the files and queues them once more as rewritten results.
    for (int i = Od; i < Do; ++i) {
        const QString plik = Folder + QStringLiteral("/W15_%1.csv").arg(i, 4, 10, QLatin1Char('0'));
        Pisz(plik, Plik15(i, Przesuniecie));
        // The file is marked as this station's own before it is saved to the local database, since
        // a result counts as waiting to be sent only for own files.
        if (!Baza.OznaczWlasny(plik) || !Baza.Zapisz(plik))
            return false;
    }
    return true;
}

// Poses as a PostgreSQL server: takes TLS when asked (with a certificate
// of its own), then asks for the password in clear text and keeps what
// comes.
class TPodstawionySerwer : public QTcpServer
{
public:
    // The TLS settings and `ZTls` are read when a client connects, so a test has to set them
    // before the first connection comes in.
    QSslConfiguration Tls;
    bool ZTls = true;
    QByteArray Haslo;
    // Kept apart from `Haslo` so that the arrival of a password message is known even if its text
    // were empty.
    bool HasloPrzyszlo = false;

protected:
    // Runs a small part of the PostgreSQL start-up exchange on each connection: answer requests
    // for encryption, ask for the password, store it and hang up. It works from the event loop of
    // the thread that owns the server, so that thread must keep processing events while a client
    // connects.
    void incomingConnection(qintptr Gniazdo) override
    {
        auto *s = new QSslSocket(this);
        s->setSocketDescriptor(Gniazdo);
        s->setSslConfiguration(Tls);
        // The buffer and the stage outlive this method: the `readyRead` handler below holds copies
        // of the shared pointers for as long as the socket exists.
        auto bufor = std::make_shared<QByteArray>();
        auto etap = std::make_shared<int>(0); // 0 before start-up, 1 start-up, 2 asked for the password
        // Numbers in the protocol are big-endian. The caller has to make sure that four bytes are
        // there from offset `Od`.
        auto int32 = [](const QByteArray &B, int Od) { return qint32(qFromBigEndian<quint32>(B.constData() + Od)); };
        auto wyslij = [s](char Typ, const QByteArray &Tresc) {
            QByteArray m(1, Typ);
            // The length field counts itself but not the type byte in front. A request with 4
            // bytes of content therefore says 8 and takes 9 bytes on the wire.
            quint32 n = qToBigEndian<quint32>(quint32(Tresc.size() + 4));
            m.append(reinterpret_cast<const char *>(&n), 4).append(Tresc);
            s->write(m);
        };
        connect(s, &QSslSocket::readyRead, s, [=] {
            bufor->append(s->readAll());
            // One read may bring part of a message or several at once, so the loop goes on until
            // what is left in the buffer is not a whole message.
            for (;;) {
                if (*etap < 2) {
                    // Messages before start-up have no type byte. They begin with a length and a
                    // code of four bytes each, so fewer than 8 bytes cannot be judged yet.
                    if (bufor->size() < 8)
                        return;
                    const int dlugosc = int32(*bufor, 0), kod = int32(*bufor, 4);
                    if (dlugosc < 8 || bufor->size() < dlugosc)
                        return;
                    bufor->remove(0, dlugosc);
                    if (kod == 80877103) { // SSLRequest
                        // The answer is a single bare byte without type or length, so it does not
                        // go through `wyslij`.
                        s->write(ZTls ? "S" : "N");
                        // The client needs the S in plain text before it begins the handshake, so
                        // it is pushed out before encryption is switched on.
                        s->flush();
                        if (ZTls)
                            s->startServerEncryption();
                        // The stage stays at 0, because after this answer the client sends its
                        // next request in the same form, over TLS if that was agreed.
                        continue;
                    }
                    // A client library built with GSSAPI may ask for this encryption first. The N
                    // makes it carry on with the ordinary exchange.
                    if (kod == 80877104) { // GSSENCRequest
                        s->write("N");
                        continue;
                    }
                    // The start-up message: ask for the password in clear text.
                    QByteArray r(4, 0);
                    // In the protocol an authentication request with code 3 asks for a clear-text
                    // password.
                    qToBigEndian<quint32>(3, r.data());
                    wyslij('R', r);
                    *etap = 2;
                    // From here on messages carry a type byte, so the loop takes the branch below
                    // for whatever else is in the buffer.
                    continue;
                }
                // One byte of type and four of length make up the header.
                if (bufor->size() < 5)
                    return;
                const int dlugosc = int32(*bufor, 1);
                // The length leaves out the type byte, hence the one added. The 13-character
                // password used below plus its closing zero gives a length of 18 and a message of
                // 19 bytes.
                if (bufor->size() < dlugosc + 1)
                    return;
                const char typ = bufor->at(0);
                const QByteArray tresc = bufor->mid(5, dlugosc - 4);
                bufor->remove(0, dlugosc + 1);
                if (typ == 'p') {
                    HasloPrzyszlo = true;
                    // The password ends with a zero byte, which is cut off so that the test can
                    // compare the plain text.
                    Haslo = tresc.left(tresc.indexOf('\0'));
                    // The login is never confirmed, so a connection attempt fails even where the
                    // password was handed over. The test relies on that when it expects a closed
                    // connection in every row.
                    s->disconnectFromHost();
                    return;
                }
            }
        });
        // Keeps this side from breaking off the handshake, so that a refusal comes from the
        // client's own checks.
        connect(s, &QSslSocket::sslErrors, s, [s] { s->ignoreSslErrors(); });
        connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    }
};

// A self-signed certificate and its key for `Nazwa` ("cert.pem", "klucz.pem"
// with the given prefix); false without openssl.
bool Certyfikat(const QString &Folder, const QString &Przedrostek, const QString &Nazwa)
{
    // Runs `openssl req` to write two files: the prefix "jego-" gives "jego-klucz.pem" and
    // "jego-cert.pem". The key is left without a passphrase, because the test loads it without
    // giving one.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), Folder + QLatin1Char('/') + Przedrostek + QStringLiteral("klucz.pem"),
             QStringLiteral("-out"), Folder + QLatin1Char('/') + Przedrostek + QStringLiteral("cert.pem"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + Nazwa});
    // False covers a program that cannot be started, one still running after 30 s and one that
    // ends with an error, so the caller needs just this one check.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

// Qt Test calls `init` before every data row too, so each row of a table-driven test works on a
// database without results from the row before. What a test changes on the cluster itself, such as
// a role or a stopped server, is not undone by this.
class TestSerwer : public QObject, TKlasterTestu {
    Q_OBJECT

private slots:
    void initTestCase() { UruchomKlaster(); }
    void init() { NowaBazaTestu(QStringLiteral("test")); }
    void cleanupTestCase() { K.reset(); }

    void schematOdZeraIBezZmian()
    {
        {
            TPolaczenieSerwera p(K->Ustawienia(Baza));
            QVERIFY2(p.Otwarte(), qPrintable(p.Blad()));
            QVERIFY(p.Schemat());
            // An empty id is accepted here, so a result can be stored without the caller naming
            // one.
            QVERIFY(p.Wyslij(QStringLiteral("S1"), Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);
        // One row in the version table after creation is the reference for the second connection
        // below, which must not add another.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
        // The constraints the issue names.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'pomiary' AND "
                                                "indexdef LIKE '%(detal, czas)%'")),
                 1);
        // A database already at this version: nothing changes, nothing is lost.
        {
            TPolaczenieSerwera p(K->Ustawienia(Baza));
            QVERIFY2(p.Otwarte() && p.Schemat(), qPrintable(p.Blad()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1);
        // The five rows made by `Wynik`, all still there after the schema was checked again.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 5);
        // Deleting a result takes its dimensions along.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("DELETE FROM pomiary")));
        // Only `pomiary` was deleted from, so an empty `wymiary` shows that the foreign key
        // cascades.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 0);
    }

    void schematNaRazZWieluStanowisk()
    {
        // Stations started together build the schema at the same moment.
        constexpr int N = 6;
        // Shared with the threads: one that hangs is left running.
        auto udane = std::make_shared<std::atomic<int>>(0);
        QVector<QThread *> watki;
        // The settings are taken on this thread and copied into each lambda, so the threads never
        // touch `K`.
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        for (int i = 0; i < N; ++i)
            watki << QThread::create([u, udane] {
                // The connection is made inside the thread because a Qt SQL connection may be used
                // only from the thread that created it.
                TPolaczenieSerwera p(u);
                if (p.Otwarte() && p.Schemat())
                    ++*udane;
                else
                    qWarning() << p.Blad();
            });
        for (QThread *t : watki)
            t->start();
        for (QThread *t : watki) {
            // A failed check leaves the test function at once while threads may still run. That is
            // why they hold copies and a shared counter rather than references to locals.
            QVERIFY2(t->wait(QDeadlineTimer(15000)), "a station building the schema did not end within 15 s");
            // Deleted only after `wait` succeeded, since destroying a running `QThread` ends the
            // program.
            delete t;
        }
        QCOMPARE(udane->load(), N);
        // Six successful schema builds must leave a single version row, so the stations that came
        // later found the first one's work instead of repeating it.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wersja_schematu")), 1);
    }

    void wyslanyWynikWracaTakiSam()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza, QStringLiteral("Tokarka 2"));
        const TWynikCzesci w = Wynik(QStringLiteral("W15_2026-03-01_08-15-30.csv"), Dnia(1));
        {
            TPolaczenieSerwera p(u);
            // The id is passed in braces, as `QUuid` writes it, and is looked up further down
            // without them as the key of the row.
            QVERIFY2(p.Wyslij(u.Stanowisko, w, QStringLiteral("{6f1c0a52-3b7e-4d5c-9a51-0c2b8f0e9d11}")),
                     qPrintable(p.Blad()));
        }
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        const TWynikCzesci &x = r.Wyniki[0];
        QCOMPARE(x.Stanowisko, QStringLiteral("Tokarka 2"));
        QCOMPARE(x.Plik, w.Plik);
        QCOMPARE(x.Czas, w.Czas);
        QCOMPARE(x.Werdykt, QStringLiteral("NOK"));
        QCOMPARE(x.Detal, w.Detal);
        QCOMPARE(x.Nazwa, w.Nazwa);
        QCOMPARE(x.Rysunek, w.Rysunek);
        QCOMPARE(x.Wiersze.size(), w.Wiersze.size());
        for (int i = 0; i < w.Wiersze.size(); ++i) {
            const TWierszWyniku &a = w.Wiersze[i], &b = x.Wiersze[i];
            QCOMPARE(b.Nr, a.Nr);
            QCOMPARE(b.Obliczany, a.Obliczany);
            QCOMPARE(b.Nominal, a.Nominal);
            QCOMPARE(b.TolMinus, a.TolMinus);
            QCOMPARE(b.TolPlus, a.TolPlus);
            QCOMPARE(b.Pominiety, a.Pominiety);
            QCOMPARE(b.MaWartosc, a.MaWartosc);
            // A dimension without a value is stored as NULL and reads back as 0.0 with `MaWartosc`
            // false, so the expected value depends on the flag of the row sent.
            QCOMPARE(b.Wartosc, a.MaWartosc ? a.Wartosc : 0.0);
            QCOMPARE(b.OK, a.OK);
            QCOMPARE(b.Opis, a.Opis);
        }
        // The columns as other programs see them.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE id = "
                                                "'6f1c0a52-3b7e-4d5c-9a51-0c2b8f0e9d11'")),
                 1);
        QVariant v;
        // `concat_ws` leaves NULLs out, which would shift the fields of a skipped dimension, so
        // each nullable column is turned into "-" first. The casts to `numeric` are needed because
        // PostgreSQL has no `round` with a number of places for double precision.
        QVERIFY(K->Wykonaj(Baza,
                           QStringLiteral("SELECT string_agg(concat_ws('/', nr, typ, ocena, coalesce(round(odchylka::numeric, 4)::text, '-'), "
                                          "coalesce(round(poza::numeric, 4)::text, '-'), coalesce(wartosc::text, '-')), ' ' ORDER BY nr) "
                                          "FROM wymiary"),
                           &v));
        // The third number is how far the value lies outside the tolerance. Row 2 deviates by 0.08
        // with 0.05 allowed, which leaves 0.03; row 3 deviates by 0.011 inside its range of 0.01
        // to 0.03, which leaves 0.
        QCOMPARE(v.toString(), QStringLiteral("1/pomiar/OK/0.0200/0.0000/10.02 2/pomiar/NOK/0.0800/0.0300/20.08 "
                                              "3/pomiar/OK/0.0110/0.0000/5.011 4/pomiar/POMINIĘTY/-/-/- "
                                              "5/wzór/OK/0.0500/0.0000/30.05"));
    }

    void przepisanyPlikZmieniaSwojWiersz()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        TWynikCzesci w = Wynik(QStringLiteral("a.csv"), Dnia(2));
        TPolaczenieSerwera p(u);
        QString id1, id2;
        // `id1` receives the id of the row on the server, which the second send is compared with.
        QVERIFY2(p.Wyslij(u.Stanowisko, w, QUuid::createUuid().toString(), &id1), qPrintable(p.Blad()));
        // A later reading of the same part, and a local id that changed
        // (the local database rebuilt): the same row, new values.
        w.Wiersze[1].Wartosc = 20.01;
        // The judgement is a plain field and does not follow the value, so it is set by hand:
        // 20.01 lies inside 19.95 to 20.05.
        w.Wiersze[1].OK = true;
        // A shorter result checks that a dimension stored by the first send does not stay behind
        // after the second.
        w.Wiersze.removeLast();
        w.Werdykt = QStringLiteral("OK");
        QVERIFY2(p.Wyslij(u.Stanowisko, w, QUuid::createUuid().toString(), &id2), qPrintable(p.Blad()));
        // The second call passed a new local id, yet the row keeps its first one: station and file
        // name decide which result it is.
        QCOMPARE(id2, id1);
        // The same file name of another station is another result.
        QVERIFY(p.Wyslij(QStringLiteral("S2"), w, QString()));
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 2);
        // Two results of four dimensions each. A leftover fifth dimension of the first send would
        // make it 9.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 8);
        TWynikiCzesci r;
        QString blad;
        QVERIFY(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad));
        QCOMPARE(r.Wyniki.size(), 2);
        for (const TWynikCzesci &x : r.Wyniki) {
            QCOMPARE(x.Werdykt, QStringLiteral("OK"));
            QCOMPARE(x.Wiersze.size(), 4);
            QCOMPARE(x.Wiersze[1].Wartosc, 20.01);
        }
    }

    void filtryISzyk_data()
    {
        QTest::addColumn<QDate>("od");
        QTest::addColumn<QDate>("do_");
        QTest::addColumn<bool>("nok");
        QTest::addColumn<QString>("pliki");
        // The expected lists are in order of time, which differs from the order of sending, so
        // each row also tests the sorting.
        QTest::newRow("wszystko") << QDate() << QDate() << false << "S1:d1 S2:d2 S1:d3 S2:d3b S1:d5";
        QTest::newRow("od dnia") << QDate(2026, 3, 3) << QDate() << false << "S1:d3 S2:d3b S1:d5";
        // The end date counts as a whole day: d3b was measured at 23:15:30 on 3 March and still
        // belongs to it.
        QTest::newRow("do dnia włącznie") << QDate() << QDate(2026, 3, 3) << false << "S1:d1 S2:d2 S1:d3 S2:d3b";
        QTest::newRow("jeden dzień") << QDate(2026, 3, 3) << QDate(2026, 3, 3) << false << "S1:d3 S2:d3b";
        // The stored verdict is "NOK (2)", so a filter comparing with plain "NOK" would find
        // nothing here.
        QTest::newRow("tylko NOK") << QDate() << QDate() << true << "S2:d2 S2:d3b";
        QTest::newRow("nic") << QDate(2027, 1, 1) << QDate() << false << "";
    }
    void filtryISzyk()
    {
        QFETCH(QDate, od);
        QFETCH(QDate, do_);
        QFETCH(bool, nok);
        QFETCH(QString, pliki);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            // Sent out of time order; another part in between.
            auto wyslij = [&](const QString &st, const QString &plik, const QDateTime &czas, bool nok,
                              const QString &detal = QStringLiteral("W15")) {
                // `Wynik` gives NOK by its own rows, so the verdict is overwritten to make the
                // filter depend on the text this row asks for.
                TWynikCzesci w = Wynik(plik, czas, detal);
                w.Werdykt = nok ? QStringLiteral("NOK (2)") : QStringLiteral("OK");
                QVERIFY2(p.Wyslij(st, w, QString()), qPrintable(p.Blad()));
            };
            wyslij(QStringLiteral("S1"), QStringLiteral("d5"), Dnia(5), false);
            wyslij(QStringLiteral("S1"), QStringLiteral("d1"), Dnia(1), false);
            wyslij(QStringLiteral("S2"), QStringLiteral("d3b"), Dnia(3, 23), true);
            wyslij(QStringLiteral("S1"), QStringLiteral("d3"), Dnia(3, 0), false);
            wyslij(QStringLiteral("S2"), QStringLiteral("d2"), Dnia(2), true);
            // The other part is NOK and has the same time as d2. Only the filter on the part can
            // keep it out of the lists.
            wyslij(QStringLiteral("S2"), QStringLiteral("inny"), Dnia(2), true, QStringLiteral("X1"));
        }
        TFiltrWynikow f;
        f.Od = od;
        f.Do = do_;
        f.TylkoNOK = nok;
        // The filters and the order must be the same with and without dimensions; without them a
        // result comes back with no rows at all.
        for (bool zWymiarami : {false, true}) {
            TWynikiCzesci r;
            QString blad;
            QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), f, zWymiarami, r, blad), qPrintable(blad));
            QStringList l;
            for (const TWynikCzesci &x : r.Wyniki) {
                l << x.Stanowisko + QLatin1Char(':') + x.Plik;
                QCOMPARE(x.Wiersze.size(), zWymiarami ? 5 : 0);
            }
            QCOMPARE(l.join(QLatin1Char(' ')), pliki);
        }
    }

    void serwerBezTabelIStarySchemat()
    {
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        // A server no station has sent to yet: reading finds nothing and
        // leaves the schema made.
        TWynikiCzesci r;
        QString blad;
        // No result was sent and no connection was opened by the test before this, so the schema
        // found below was made by the read itself.
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, false, r, blad), qPrintable(blad));
        QVERIFY(r.Wyniki.isEmpty());
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);

        // A server set up by the first version, with a result: brought up
        // to date, the result kept, the index carrying the list's headers.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP INDEX pomiary_detal_czas")));
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE INDEX pomiary_detal_czas ON pomiary (detal, czas)")));
        // The version is set back by hand together with the old form of the index, so the next
        // connection sees a database that needs upgrading.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("UPDATE wersja_schematu SET wersja = 1")));
        {
            // Nothing else connects between the changes above and the checks below, so this
            // connection has to do the upgrade, although it is made with `false` here.
            TPolaczenieSerwera p(u, false);
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT max(wersja) FROM wersja_schematu")), WERSJA_SCHEMATU);
        // The index must carry the added columns, not just exist: the upgrade has to replace one
        // of the same name that covers only (detal, czas).
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'pomiary' AND "
                                                "indexdef LIKE '%(detal, czas) INCLUDE (plik, stanowisko, wynik, "
                                                "nazwa, rysunek)'")),
                 1);
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(r.Wyniki[0].Wiersze.size(), 5);
    }

    void odczytBezPrawaZapisu()
    {
        // A user who may only read (an office computer) reads the results,
        // also of a server whose schema waits for a station to upgrade it.
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            // Stored with the rights of the owner, who also gets the schema made before the
            // version is set back.
            QVERIFY(p.Wyslij(u.Stanowisko, Wynik(QStringLiteral("a.csv"), Dnia(1)), QString()));
        }
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("UPDATE wersja_schematu SET wersja = 1")));
        // The database's name is part of the role's name because roles are shared by the whole
        // cluster.
        const QString lektor = QStringLiteral("lektor_") + Baza;
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'czyta-7'").arg(lektor)));
        // The right covers `pomiary` alone, not `wymiary` or the version table. Reading must work
        // without these, and the five dimensions expected below have to come from the row of
        // `pomiary`.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("GRANT SELECT ON pomiary TO %1").arg(lektor)));
        // The guard is set before the variable, so the password is removed from the environment
        // even when a check fails and the function returns early.
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        qputenv("PGPASSWORD", "czyta-7");
        u.Uzytkownik = lektor;
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        QCOMPARE(r.Wyniki[0].Wiersze.size(), 5);
    }

    // Rows other programs wrote: missing texts and time, odd packed
    // dimensions ('|' stands for the field separator, '/' for the
    // dimension separator). Damaged dimensions are left out, never fatal.
    void wierszeInnychProgramow_data()
    {
        QTest::addColumn<QString>("wiersze");
        QTest::addColumn<QString>("wymiary");
        // A null string stands for SQL NULL and the empty string in the next row for an empty
        // text. Both must give a result without dimensions.
        QTest::newRow("brak wierszy") << QString() << "";
        QTest::newRow("puste wiersze") << "" << "";
        // The fields are number, type, nominal, lower and upper tolerance, value, judgement and
        // description. An empty value means that there is none, which differs from 0.
        QTest::newRow("bez wartości i opisu") << "1|p|10|0.1|0.1||O|" << "1 p 10 0.1 0.1 - 0 O ";
        // A value given with a skipped dimension is dropped: 5.2 goes in and the row comes back
        // without a value.
        QTest::newRow("pominięty z wartością") << "2|w|5|-0.01|0.03|5.2|P|Ø5 „x”"
                                               << "2 w 5 -0.01 0.03 - 0 P Ø5 „x”";
        // An unreadable nominal or tolerance becomes 0, while an unreadable value counts as no
        // value. A judgement of N is kept all the same.
        QTest::newRow("liczby nie do odczytu") << "3|p|1,5|x|0.2|1.5e-3x|N|a"
                                               << "3 p 0 0 0.2 - 0 N a";
        // The first dimension has seven fields and the second nine, and the next two have a number
        // that is not numeric. These four are left out whole, and reading goes on to the good
        // sixth.
        QTest::newRow("uszkodzone wymiary pominięte")
            << "4|p|1|0|0|1|O/5|p|1|0|0|1|O|b|c/x|p|1|0|0|1|O|d/ł|p|1|0|0|1|O|e/6|p|2|0.1|0.1|2.05|N|f"
            << "6 p 2 0.1 0.1 2.05 1 N f";
        // Equal descriptions on two dimensions must not make one of them vanish or replace the
        // other.
        QTest::newRow("opis powtarza się") << "1|p|1|0|0|1|O|Otwór/2|p|1|0|0|1|O|Otwór"
                                          << "1 p 1 0 0 1 1 O Otwór; 2 p 1 0 0 1 1 O Otwór";
    }
    void wierszeInnychProgramow()
    {
        QFETCH(QString, wiersze);
        QFETCH(QString, wymiary);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        {
            TPolaczenieSerwera p(u);
            QVERIFY(p.Otwarte());
        }
        const QString spakowane = wiersze.isNull() ? QStringLiteral("NULL")
                                                   : QStringLiteral("replace(replace('%1', '|', chr(31)), '/', chr(30))")
                                                         .arg(wiersze);
        // The time, verdict, name and drawing are not given and stay NULL, which the checks below
        // expect as an invalid time and empty texts.
        QVERIFY2(K->Wykonaj(Baza, QStringLiteral("INSERT INTO pomiary (id, stanowisko, detal, plik, wiersze) VALUES "
                                                 "(gen_random_uuid(), 'Obcy', 'W15', 'obcy.csv', %1)")
                                      .arg(spakowane)),
                 qPrintable(K->Wyjscie()));
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(u, QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        QCOMPARE(r.Wyniki.size(), 1);
        const TWynikCzesci &x = r.Wyniki[0];
        QCOMPARE(x.Stanowisko, QStringLiteral("Obcy"));
        QCOMPARE(x.Plik, QStringLiteral("obcy.csv"));
        QVERIFY(!x.Czas.isValid());
        QVERIFY(x.Werdykt.isEmpty() && x.Nazwa.isEmpty() && x.Rysunek.isEmpty());
        QStringList l;
        // Each dimension is flattened into one line for comparison. After the value comes 1 or 0
        // for whether there is one, so "2.05 1 N" is a value judged NOK.
        for (const TWierszWyniku &w : x.Wiersze)
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(w.Nr)
                     .arg(w.Obliczany ? QLatin1Char('w') : QLatin1Char('p'))
                     .arg(w.Nominal)
                     .arg(w.TolMinus)
                     .arg(w.TolPlus)
                     .arg(w.MaWartosc ? QString::number(w.Wartosc) : QStringLiteral("-"))
                     .arg(w.MaWartosc ? 1 : 0)
                     .arg(w.Pominiety ? QLatin1Char('P') : w.OK ? QLatin1Char('O') : QLatin1Char('N'))
                     .arg(w.Opis);
        QCOMPARE(l.join(QStringLiteral("; ")), wymiary);
    }

    void odmowyIBrakSerwera_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<QString>("tekst");
        // True where a server answered, even with a refusal, and false only where nothing could be
        // reached. The caller can thus tell a wrong setting from an outage.
        QTest::addColumn<bool>("osiagalny");
        QTest::newRow("złe hasło") << "haslo" << "serwer: błędne hasło lub użytkownik „intruz”" << true;
        QTest::newRow("bez hasła") << "bez hasla" << "serwer: brak hasła – zapisz je w pliku haseł PostgreSQL (.pgpass)"
                                   << true;
        QTest::newRow("brak bazy") << "baza" << "serwer: nie ma bazy „nie_ma_takiej”" << true;
        QTest::newRow("zamknięty port") << "port" << "serwer niedostępny" << false;
        QTest::newRow("SSL wymagane") << "ssl" << "serwer: serwer nie obsługuje SSL, a połączenie go wymaga" << true;
    }
    void odmowyIBrakSerwera()
    {
        QFETCH(QString, co);
        QFETCH(QString, tekst);
        QFETCH(bool, osiagalny);
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        if (co.startsWith(QLatin1String("haslo")) || co == QLatin1String("bez hasla")) {
            // A user the password file has no password for; a wrong one in the environment.
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP ROLE IF EXISTS intruz")));
            // The role stays on the cluster after the test, so it is dropped first if an earlier
            // row made it. Its password differs from the one put into the environment below.
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE intruz LOGIN PASSWORD 'inne'")));
            u.Uzytkownik = QStringLiteral("intruz");
            if (co == QLatin1String("haslo"))
                qputenv("PGPASSWORD", "zle-haslo");
        } else if (co == QLatin1String("baza")) {
            u.Baza = QStringLiteral("nie_ma_takiej");
        } else if (co == QLatin1String("port")) {
            u.Port = 1; // nothing listens there
        } else {
            // The private cluster runs without TLS, so demanding it has to end in a refusal rather
            // than in an unencrypted connection.
            u.Ssl = QStringLiteral("require");
        }
        TPolaczenieSerwera p(u);
        QVERIFY(!p.Otwarte());
        QCOMPARE(p.Blad(), tekst);
        QCOMPARE(p.Osiagalny(), osiagalny);
        // An error text may reach a window or a log, so it must not carry the password that was
        // tried.
        QVERIFY(!p.Blad().contains(QLatin1String("zle-haslo")));
        // The check behind the settings gives the same words as the connection itself, so both
        // places tell the user the same thing.
        QCOMPARE(SprawdzPolaczenie(u), tekst);
        QVERIFY(!SprawdzPolaczenie(u).contains(QLatin1String("zle-haslo")));
    }

    void trzyStanowiskaPrzezPrzerwySerwera()
    {
        // Three stations write 1,000 results each while the server is
        // stopped and started again twice: every result arrives once.
        constexpr int STACJE = 3, WYNIKI = 1000;
        // Declared first so that it is destroyed last, after the databases and senders whose files
        // lie in the folder.
        QTemporaryDir tmp;
        QVector<std::shared_ptr<TBazaWynikow>> bazy;
        QVector<std::shared_ptr<TNadawcaSerwera>> nadawcy;
        QStringList foldery;
        for (int s = 0; s < STACJE; ++s) {
            const QString plikBazy = tmp.filePath(QStringLiteral("s%1.sqlite").arg(s));
            bazy << std::make_shared<TBazaWynikow>(plikBazy);
            QVERIFY2(bazy.last()->Otwarta(), qPrintable(bazy.last()->Blad()));
            foldery << tmp.filePath(QStringLiteral("S%1/Measurements/").arg(s));
            QDir().mkpath(foldery.last());
            // The sender is given the path of the SQLite file and not the object above, so this
            // thread and the sender's both work on the same file during the test.
            nadawcy << std::make_shared<TNadawcaSerwera>(K->Ustawienia(Baza, QStringLiteral("S%1").arg(s)), plikBazy);
            nadawcy.last()->Start();
        }
        // Only the first station's messages are recorded. The outages hit all stations alike, so
        // one is enough to see how they are told.
        QSignalSpy stany(nadawcy[0].get(), &TNadawcaSerwera::Status);
        // The sender marks results sent while the station writes: every
        // local write must succeed the first time.
        auto zapisz = [&](int s, int i, double przes = 0) {
            const QString plik = foldery[s] + QStringLiteral("W15_%1.csv").arg(i, 4, 10, QLatin1Char('0'));
            Pisz(plik, Plik15(i, przes));
            // A local write that fails because the sender is using the file at that moment counts
            // as an error here and is not tried again.
            return bazy[s]->OznaczWlasny(plik) && bazy[s]->Zapisz(plik);
        };
        auto czeka = [&] {
            int n = 0;
            for (auto &b : bazy)
                n += b->IleCzeka();
            return n;
        };
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < WYNIKI; ++i) {
            // The server is down for numbers 250 to 449 and 700 to 849, so each station writes 350
            // of its results with nowhere to send them.
            if (i == 250 || i == 700)
                QVERIFY2(K->Stop(), qPrintable(K->Wyjscie()));
            if (i == 450 || i == 850)
                QVERIFY2(K->Start(), qPrintable(K->Wyjscie() + K->Dziennik()));
            for (int s = 0; s < STACJE; ++s) {
                QVERIFY2(zapisz(s, i), qPrintable(QStringLiteral("%1 %2 ").arg(s).arg(i) + bazy[s]->Blad()));
                // Called after every result, also while the server is down, so waking the sender
                // has to be harmless at any moment.
                nadawcy[s]->Obudz();
            }
        }
        // The longest pause between tries is 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(czeka() == 0, 30000);
        qInfo("written and sent in %.1f s", t.elapsed() / 1000.0);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), STACJE * WYNIKI);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), STACJE * WYNIKI * 15);
        // Together with the plain count above this shows that no result is missing and none was
        // stored twice under one station and file.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(DISTINCT (stanowisko, plik)) FROM pomiary")),
                 STACJE * WYNIKI);
        // Every station must have its full 1,000. The totals alone would also fit if results were
        // filed under the wrong station.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM (SELECT stanowisko FROM pomiary GROUP BY "
                                                "stanowisko HAVING count(*) = %1) x")
                                     .arg(WYNIKI)),
                 STACJE);
        QTRY_COMPARE(nadawcy[0]->Stan(), QStringLiteral("serwer: połączono"));
        // The outages were seen, and told with the count waiting.
        bool niedostepny = false;
        // In the form the count takes: "1 wynik czeka", "4 wyniki czekają", "5 wyników czeka".
        const QRegularExpression wzor(
            QStringLiteral("^serwer niedostępny – (\\d+) (wynik czeka|wyniki czekają|wyników czeka)$"));
        for (const QList<QVariant> &st : stany) {
            const QRegularExpressionMatch m = wzor.match(st.at(0).toString());
            if (!m.hasMatch())
                continue;
            // The count differs from run to run, so the expected wording is worked out from the
            // number in the message instead of being fixed.
            const int n = m.captured(1).toInt();
            // `Liczebnik` returns the number with its noun, and `mid` cuts off the digits and the
            // space. For "4 wyniki czekają" that is two characters, which leaves "wyniki czekają".
            QCOMPARE(m.captured(2), Liczebnik(n, QStringLiteral("wynik czeka"), QStringLiteral("wyniki czekają"),
                                              QStringLiteral("wyników czeka"))
                                        .mid(m.captured(1).size() + 1));
            niedostepny = true;
        }
        QVERIFY(niedostepny);

        // A rewritten file: its row changes, no new row.
        const qint64 przed = K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary w JOIN pomiary p ON "
                                                            "p.id = w.pomiar_id WHERE p.stanowisko = 'S1' AND "
                                                            "p.plik = 'W15_0123.csv' AND w.wartosc > 100"));
        QCOMPARE(przed, 0);
        // Number 123 of station 1 is written again with each value raised by 100, so all 15
        // dimensions pass the limit of 100 that none passed before.
        QVERIFY(zapisz(1, 123, 100));
        nadawcy[1]->Obudz();
        QTRY_VERIFY_WITH_TIMEOUT(czeka() == 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary w JOIN pomiary p ON "
                                                                 "p.id = w.pomiar_id WHERE p.stanowisko = 'S1' AND "
                                                                 "p.plik = 'W15_0123.csv' AND w.wartosc > 100")),
                                  15, 5000);
        // The total is unchanged, so the rewritten file updated its row.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), STACJE * WYNIKI);

        // Read back for the windows: all of them, in time order.
        TWynikiCzesci r;
        QString blad;
        QVERIFY2(WczytajZSerwera(K->Ustawienia(Baza), QStringLiteral("W15"), {}, true, r, blad), qPrintable(blad));
        // Read without a filter on the station, so the results of all three stations come back
        // mixed.
        QCOMPARE(r.Wyniki.size(), STACJE * WYNIKI);
        // The stations share the same times, since these depend only on the number. Neighbours may
        // therefore be equal, and only a step backwards is wrong.
        for (int i = 1; i < r.Wyniki.size(); ++i)
            QVERIFY(r.Wyniki[i - 1].Czas <= r.Wyniki[i].Czas);
        for (const TWynikCzesci &w : r.Wyniki)
            QCOMPARE(w.Wiersze.size(), 15);
        for (auto &n : nadawcy)
            n->Zatrzymaj();
    }

    void odmowaINiedostepnoscNicNieGubi_data()
    {
        QTest::addColumn<QString>("co");
        QTest::addColumn<QString>("status");
        QTest::newRow("złe hasło") << "haslo" << "serwer: błędne hasło lub użytkownik „intruz”";
        QTest::newRow("nieosiągalny") << "port" << "serwer niedostępny – 4 wyniki czekają";
    }
    void odmowaINiedostepnoscNicNieGubi()
    {
        QFETCH(QString, co);
        QFETCH(QString, status);
        QTemporaryDir tmp;
        const QString plikBazy = tmp.filePath(QStringLiteral("s.sqlite"));
        TBazaWynikow baza(plikBazy);
        for (int i = 0; i < 4; ++i) {
            const QString plik = tmp.filePath(QStringLiteral("W15_%1.csv").arg(i));
            Pisz(plik, Plik15(i));
            QVERIFY(baza.OznaczWlasny(plik) && baza.Zapisz(plik));
        }
        QCOMPARE(baza.IleCzeka(), 4);
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        // The schema is made with working settings first, because the sender below never gets
        // through and the last check still counts rows in `pomiary`.
        QVERIFY(TPolaczenieSerwera(u).Otwarte()); // the schema
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        if (co == QLatin1String("haslo")) {
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("DROP ROLE IF EXISTS intruz")));
            QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE intruz LOGIN PASSWORD 'inne'")));
            u.Uzytkownik = QStringLiteral("intruz");
            qputenv("PGPASSWORD", "zle-haslo");
        } else {
            u.Port = 1;
        }
        TNadawcaSerwera n(u, plikBazy);
        // With 50 ms between tries, the 300 ms wait below leaves room for several failures.
        n.MinPrzerwa = 50;
        // The spy is attached before `Start`, so the first message cannot slip past it.
        QSignalSpy spy(&n, &TNadawcaSerwera::Status);
        n.Start();
        // `Stan` is asked directly, while the same text reaches the spy as a signal from another
        // thread, so the two are checked separately.
        QTRY_COMPARE(n.Stan(), status);
        // The status reached this thread through its event loop.
        QTRY_VERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toString(), status);
        // Tried again, told once, lost nothing.
        QTest::qWait(300);
        // The state did not change between the tries, so it is announced once and not at each
        // failure.
        QCOMPARE(spy.count(), 1);
        QElapsedTimer t;
        t.start();
        n.Zatrzymaj();
        QVERIFY(t.elapsed() < 5000);
        // A failed try must leave the results waiting, since this queue is the only record of what
        // is still to be sent.
        QCOMPARE(baza.IleCzeka(), 4);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 0);
    }

    // One result the server will not take (a trigger, a constraint on one
    // row) is set aside and told, and the rest of the queue goes on; once
    // the server takes it, it is sent on demand.
    void odrzuconyWynikNieWstrzymujeKolejki_data()
    {
        QTest::addColumn<QStringList>("regula");
        QTest::addColumn<QString>("zdejmij");
        QTest::addColumn<QString>("status");
        QTest::newRow("wyzwalacz")
            << QStringList{QStringLiteral("CREATE FUNCTION odmowa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                          "IF NEW.plik = 'W15_0007.csv' THEN RAISE EXCEPTION 'wynik zablokowany "
                                          "przez kontrolę jakości'; END IF; RETURN NEW; END $$"),
                           QStringLiteral("CREATE TRIGGER odmowa BEFORE INSERT OR UPDATE ON pomiary FOR EACH ROW "
                                          "EXECUTE FUNCTION odmowa()")}
            << "DROP TRIGGER odmowa ON pomiary" << "serwer odrzucił 1 wynik: wynik zablokowany przez kontrolę jakości";
        // Here the refusal comes from the table of dimensions and not from the result's own row,
        // so the whole result has to be withdrawn with it. The empty status means that the text is
        // compared separately below.
        QTest::newRow("ograniczenie")
            << QStringList{QStringLiteral("ALTER TABLE wymiary ADD CONSTRAINT rozsadne CHECK (wartosc < 100)")}
            << "ALTER TABLE wymiary DROP CONSTRAINT rozsadne" << "";
    }
    void odrzuconyWynikNieWstrzymujeKolejki()
    {
        QFETCH(QStringList, regula);
        QFETCH(QString, zdejmij);
        QFETCH(QString, status);
        constexpr int N = 300;
        QTemporaryDir tmp;
        const QString plikBazy = tmp.filePath(QStringLiteral("s.sqlite"));
        TBazaWynikow baza(plikBazy);
        // W15_0007.csv holds values beyond 100.
        QVERIFY(DoKolejki(baza, tmp.path(), 0, 7) && DoKolejki(baza, tmp.path(), 7, 8, 100)
                && DoKolejki(baza, tmp.path(), 8, N));
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        QVERIFY(TPolaczenieSerwera(u).Otwarte()); // the schema
        for (const QString &sql : regula)
            QVERIFY2(K->Wykonaj(Baza, sql), qPrintable(K->Wyjscie()));
        TNadawcaSerwera n(u, plikBazy);
        n.MinPrzerwa = 50;
        n.Start();
        // The counts below are read as soon as this text shows, so the refusal may be announced
        // only after the rest of the queue went through.
        QTRY_VERIFY_WITH_TIMEOUT(n.Stan().startsWith(QStringLiteral("serwer odrzucił 1 wynik: ")), 20000);
        if (!status.isEmpty())
            QCOMPARE(n.Stan(), status);
        else // a check constraint, in the server's words
            QCOMPARE(n.Stan(), QStringLiteral("serwer odrzucił 1 wynik: new row for relation \"wymiary\" violates "
                                              "check constraint \"rozsadne\""));
        const qint64 naSerwerze = K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary"));
        qInfo("with one result refused, %lld of %d reached the server", naSerwerze, N);
        // All but one of the 300 arrive, including those queued after the refused one.
        QCOMPARE(naSerwerze, N - 1);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary WHERE plik = 'W15_0007.csv'")), 0);
        QCOMPARE(n.Odrzucone(), 1);
        QCOMPARE(baza.IleCzeka(), 1); // kept
        // A later result goes through; the refused one stays aside.
        QVERIFY(DoKolejki(baza, tmp.path(), N, N + 1));
        n.Obudz();
        // The 299 results from before and the new W15_0300.csv make 300. The refused file is still
        // missing from them.
        QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), N);
        // The one still waiting is the refused file, which stays in the local queue although the
        // sender has put it aside.
        QTRY_COMPARE(baza.IleCzeka(), 1);
        QVERIFY(n.Stan().startsWith(QStringLiteral("serwer odrzucił 1 wynik: ")));
        // The server takes it now: asked again, it goes.
        QVERIFY2(K->Wykonaj(Baza, zdejmij), qPrintable(K->Wyjscie()));
        // Removing the rule on the server does not bring the result back by itself. It is tried
        // again only because it is asked for here.
        n.PonowOdrzucone();
        QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), N + 1);
        QTRY_COMPARE(baza.IleCzeka(), 0);
        QTRY_COMPARE(n.Stan(), QStringLiteral("serwer: połączono"));
        QCOMPARE(n.Odrzucone(), 0);
    }

    // Closing while the server does not answer (its backend stopped, or
    // the table locked by someone else) takes at most 2 s; what was being
    // sent stays queued and goes at the next start. The status says the
    // server does not answer.
    void zamkniecieGdySerwerStoi_data()
    {
        QTest::addColumn<bool>("zatrzymany");
        QTest::newRow("zatrzymany proces serwera") << true;
        QTest::newRow("zablokowana tabela") << false;
    }
    void zamkniecieGdySerwerStoi()
    {
        QFETCH(bool, zatrzymany);
        QTemporaryDir tmp;
        const QString plikBazy = tmp.filePath(QStringLiteral("s.sqlite"));
        TBazaWynikow baza(plikBazy);
        const TUstawieniaSerwera u = K->Ustawienia(Baza);
        // Held by pointer so that the sender can be destroyed at a chosen moment and the time this
        // takes can be measured.
        auto n = std::make_unique<TNadawcaSerwera>(u, plikBazy);
        n->MinPrzerwa = 50;
        // With the process stopped, the short limit lets the sender notice the silence within the
        // 5 s allowed below. With the table locked, the limit is far longer than the test, so the
        // statement is still waiting when the sender is closed.
        n->LimitZapytaniaMs = zatrzymany ? 1500 : 60000;
        n->Start();
        // Waits for an open connection before disturbing the server, because the test is about a
        // server that falls silent later and not about one that cannot be reached.
        QTRY_COMPARE(n->Stan(), QStringLiteral("serwer: połączono"));
        const QString zablokowana = QStringLiteral("blokada-") + Baza;
        // Covers the ways out through a failed check, where the lock would otherwise outlive the
        // test. On the normal path the connection is closed by hand and the guard is dismissed.
        auto odblokuj = qScopeGuard([&] {
            if (QSqlDatabase::contains(zablokowana)) {
                QSqlDatabase::database(zablokowana, false).close();
                QSqlDatabase::removeDatabase(zablokowana);
            }
        });
        std::unique_ptr<TZatrzymanyProces> proces;
        if (zatrzymany) {
            // Stops the server process that serves the sender's connection. The socket stays open,
            // so the client gets no error and simply waits.
            proces = std::make_unique<TZatrzymanyProces>(K->ProcesProgramu(Baza));
            QVERIFY(proces->Zatrzymany());
        } else {
            {
                // The handle and the query live in a block of their own, because a Qt connection
                // must not be removed while objects still use it.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), zablokowana);
                db.setHostName(u.Host);
                db.setPort(u.Port);
                db.setDatabaseName(u.Baza);
                db.setUserName(u.Uzytkownik);
                QVERIFY2(db.open(), qPrintable(db.lastError().text()));
                QSqlQuery q(db);
                // Should the close wait for it, the lock goes after 20 s.
                QVERIFY(q.exec(QStringLiteral("SET idle_in_transaction_session_timeout = '20s'")));
                QVERIFY(db.transaction());
                // The lock lasts as long as its transaction, which is left open on purpose.
                // Closing this connection rolls it back and frees the table.
                QVERIFY(q.exec(QStringLiteral("LOCK TABLE pomiary IN ACCESS EXCLUSIVE MODE")));
            }
        }
        QVERIFY(DoKolejki(baza, tmp.path(), 0, 1));
        n->Obudz();
        // Each case waits until the sender is really stuck: the first by its status, the second by
        // the server reporting that the statement waits for a lock. Closing earlier would measure
        // an idle sender.
        if (zatrzymany)
            QTRY_COMPARE_WITH_TIMEOUT(n->Stan(), QStringLiteral("serwer nie odpowiada – 1 wynik czeka"), 5000);
        else
            QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                        "application_name = 'MERVO' AND wait_event_type = 'Lock'")),
                         1);
        QElapsedTimer t;
        t.start();
        // Destroying the sender has to end its thread as well, so a statement that waits for the
        // server must be broken off here.
        n.reset();
        qInfo("closed in %.2f s", t.elapsed() / 1000.0);
        QVERIFY2(t.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
        // Broken off in the middle of sending, the result still counts as waiting, since the
        // server did not confirm it.
        QCOMPARE(baza.IleCzeka(), 1);
        // The server back: the next start sends it.
        proces.reset();
        odblokuj.dismiss();
        QSqlDatabase::database(zablokowana, false).close();
        QSqlDatabase::removeDatabase(zablokowana);
        TNadawcaSerwera drugi(u, plikBazy);
        drugi.MinPrzerwa = 50;
        drugi.Start();
        QTRY_COMPARE_WITH_TIMEOUT(baza.IleCzeka(), 0, 15000);
        // One row, although the same result was tried by two senders.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), 1);
    }

    // A server on the station's network poses as the real one and asks for
    // the password in clear text: with TLS on it never gets it (SCRAM bound
    // to the channel, or a certificate that does not check out).
    void podstawionySerwerNieDostajeHasla_data()
    {
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("haslo");
        QTest::addColumn<QString>("tekst");
        const QString wiazanie = QStringLiteral("serwer: serwer nie potwierdził tożsamości (wymagane SCRAM z "
                                                "powiązaniem kanału TLS) – hasło nie zostało wysłane");
        // The fake itself: without TLS it does get it.
        QTest::newRow("disable (bez szyfrowania)") << "disable" << "" << false << true << "";
        QTest::newRow("prefer") << "prefer" << "" << true << false << wiazanie;
        QTest::newRow("require") << "require" << "" << true << false << wiazanie;
        QTest::newRow("verify-ca, obcy certyfikat")
            << "verify-ca" << "inny" << true << false
            << "serwer: certyfikat serwera nie jest potwierdzony certyfikatem głównym";
        QTest::newRow("verify-ca, bez certyfikatu głównego")
            << "verify-ca" << "brak" << true << false
            << "serwer: brak pliku certyfikatu głównego serwera – wskaż go w ustawieniach";
        // Here the fake's own certificate is the trusted root, so the certificate check passes and
        // only the demand for channel binding keeps the password back.
        QTest::newRow("verify-ca, jego certyfikat") << "verify-ca" << "jego" << true << false << wiazanie;
        // The certificate is trusted but names another computer, which only verify-full looks at,
        // so it is refused before any login.
        QTest::newRow("verify-full, inna nazwa")
            << "verify-full" << "jego" << true << false
            << "serwer: certyfikat serwera wystawiono dla innej nazwy komputera";
    }
    void podstawionySerwerNieDostajeHasla()
    {
        QFETCH(QString, ssl);
        QFETCH(QString, ca);
        QFETCH(bool, tls);
        QFETCH(bool, haslo);
        QFETCH(QString, tekst);
        if (!QSslSocket::supportsSsl())
            POMIN_POZA_CI(QStringLiteral("no TLS in Qt here"));
        QTemporaryDir tmp;
        // "jego" is the certificate the fake shows, and "inny" is an unrelated one that serves as
        // a root which did not issue it.
        if (!Certyfikat(tmp.path(), QStringLiteral("jego-"), QStringLiteral("serwer.zaklad.example"))
            || !Certyfikat(tmp.path(), QStringLiteral("inny-"), QStringLiteral("Zaklad CA")))
            POMIN_POZA_CI(QStringLiteral("openssl cannot make a certificate here"));
        TPodstawionySerwer falszywy;
        falszywy.ZTls = tls;
        falszywy.Tls = QSslConfiguration::defaultConfiguration();
        falszywy.Tls.setLocalCertificate(QSslCertificate(Czytaj(tmp.filePath(QStringLiteral("jego-cert.pem")))));
        falszywy.Tls.setPrivateKey(QSslKey(Czytaj(tmp.filePath(QStringLiteral("jego-klucz.pem"))), QSsl::Ec));
        falszywy.Tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        // No port is given, so the system picks a free one. The settings can take it over only
        // after this call.
        QVERIFY(falszywy.listen(QHostAddress::LocalHost));
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        u.Port = falszywy.serverPort();
        u.Ssl = ssl;
        // A root certificate file that is not there stands for none at all.
        u.CertyfikatCA = ca == QLatin1String("brak") ? tmp.filePath(QStringLiteral("nie-ma.pem"))
                         : ca.isEmpty()              ? QString()
                                                     : tmp.filePath(ca + QStringLiteral("-cert.pem"));
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        qputenv("PGPASSWORD", "Tajne-Haslo-9");
        // Starts as true, so a thread that never stored its answer would fail the check below.
        bool otwarte = true;
        QString blad;
        // Connecting blocks its thread until the server answers, and the fake answers from this
        // thread's event loop. On one thread the two would wait for each other, so the client gets
        // its own.
        std::unique_ptr<QThread> watek(QThread::create([&] {
            TPolaczenieSerwera p(u, false);
            otwarte = p.Otwarte();
            blad = p.Blad();
        }));
        watek->start();
        // The waiting macro also runs the event loop that the fake server depends on.
        QTRY_VERIFY_WITH_TIMEOUT(watek->isFinished(), 20000);
        QVERIFY(!otwarte);
        // The fake itself says whether a password message arrived, so the check does not depend on
        // what the client reports.
        QCOMPARE(falszywy.HasloPrzyszlo, haslo);
        if (haslo)
            QCOMPARE(falszywy.Haslo, QByteArray("Tajne-Haslo-9"));
        else
            QCOMPARE(blad, tekst);
        QVERIFY(!blad.contains(QLatin1String("Tajne")));
    }

    // A sending station needs only INSERT, UPDATE and SELECT on the three
    // tables (none to create); a station without them waits, told why,
    // and sets nothing aside.
    void prawaStanowiska_data()
    {
        QTest::addColumn<QString>("prawa");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("wyslane");
        QTest::newRow("INSERT, UPDATE, SELECT") << "INSERT, UPDATE, SELECT" << "serwer: połączono" << 3;
        QTest::newRow("tylko SELECT") << "SELECT" << "serwer: brak uprawnień do tabel wyników" << 0;
    }
    void prawaStanowiska()
    {
        QFETCH(QString, prawa);
        QFETCH(QString, status);
        QFETCH(int, wyslane);
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        // The sending role cannot create tables, so the owner's connection has to make them first.
        QVERIFY(TPolaczenieSerwera(u).Otwarte()); // the schema, made by its owner
        const QString rola = QStringLiteral("stanowisko_") + Baza;
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'wysyla-7'").arg(rola)));
        // DELETE is not among the rights in either row, so sending a result a second time must
        // work without removing rows.
        QVERIFY(K->Wykonaj(Baza, QStringLiteral("GRANT %1 ON pomiary, wymiary, wersja_schematu TO %2").arg(prawa, rola)));
        auto sprzatanie = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        qputenv("PGPASSWORD", "wysyla-7");
        u.Uzytkownik = rola;
        QTemporaryDir tmp;
        const QString plikBazy = tmp.filePath(QStringLiteral("s.sqlite"));
        TBazaWynikow baza(plikBazy);
        QVERIFY(DoKolejki(baza, tmp.path(), 0, 3));
        TNadawcaSerwera n(u, plikBazy);
        n.MinPrzerwa = 50;
        n.Start();
        QTRY_COMPARE_WITH_TIMEOUT(n.Stan(), status, 10000);
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM pomiary")), wyslane);
        // Missing rights concern every result alike, so none may be put aside as refused. They all
        // stay in the queue until the rights are given.
        QCOMPARE(n.Odrzucone(), 0);
        QCOMPARE(baza.IleCzeka(), 3 - wyslane);
        if (!wyslane)
            return;
        // A rewritten result updates its row and its dimensions in place.
        QVERIFY(DoKolejki(baza, tmp.path(), 1, 2, 100));
        n.Obudz();
        QTRY_COMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary w JOIN pomiary p ON p.id = "
                                                    "w.pomiar_id WHERE p.plik = 'W15_0001.csv' AND w.wartosc > 100")),
                     15);
        QTRY_COMPARE(baza.IleCzeka(), 0);
        // Three results of 15 dimensions. More than 45 would mean that the second send added rows
        // next to the old ones.
        QCOMPARE(K->Liczba(Baza, QStringLiteral("SELECT count(*) FROM wymiary")), 45);
        QCOMPARE(n.Stan(), QStringLiteral("serwer: połączono"));
        // The check runs as the restricted role too, and the count takes the Polish form for
        // three.
        QCOMPARE(SprawdzPolaczenie(u),
                 QStringLiteral("Połączono z serwerem 127.0.0.1, baza „%1”: 3 wyniki w bazie.").arg(Baza));
    }

    void sprawdzeniePolaczenia()
    {
        TUstawieniaSerwera u = K->Ustawienia(Baza);
        QCOMPARE(SprawdzPolaczenie(u),
                 QStringLiteral("Połączono z serwerem 127.0.0.1, baza „%1”: 0 wyników w bazie.").arg(Baza));
        // "prefer" with a server without TLS: reached without it.
        u.Ssl = QStringLiteral("prefer");
        QCOMPARE(SprawdzPolaczenie(u),
                 QStringLiteral("Połączono z serwerem 127.0.0.1, baza „%1”: 0 wyników w bazie.").arg(Baza));
        // Settings as they are by default, without a server. That is a valid state with a message
        // of its own and not an error.
        TUstawieniaSerwera brak;
        QCOMPARE(SprawdzPolaczenie(brak), QStringLiteral("Nie podano serwera – wyniki zostają tylko na tym stanowisku."));
    }
};

// No window is needed, but the tests do need an event loop for signals from the sender's thread
// and for the fake server's sockets. This macro sets up a `QCoreApplication` for that.
QTEST_GUILESS_MAIN(TestSerwer)
#include "tst_serwer.moc"
