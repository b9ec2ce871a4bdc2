// Recalculation of computed dimensions on the dimension table alone.
#include "common/Projekt.h"
#include "formula/Przeliczanie.h"
#include "measuring/Odczyt.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/PlikIni.h"

#include <QtTest>
#include <memory>

class TestPrzeliczania : public QObject {
    Q_OBJECT
    std::unique_ptr<TSrodowiskoTestowe> S;
    TDokument D;
    TPolaWzorow Pola;

    // A project of `wymiary` loaded into D with no values.
    void Projekt(const QList<TWymiarTestowy> &wymiary)
    {
        D = TDokument();
        D.FPlikIni = ZrobProjekt(*S, QStringLiteral("P"), wymiary);
        D.nazwa_rysunku = S->Biblioteka() + QStringLiteral("P/P.jpg");
        D.pozycja_max = int(wymiary.size());
        for (int i = 0; i < wymiary.size(); ++i)
            D.Obliczany[i + 1] = !wymiary[i].Wzor.isEmpty();
    }
    void Odczyt(int nr, double v, bool pomijanie = true)
    {
        const TPlikIni ini(D.FPlikIni);
        PrzyjmijOdczyt(D, nr, v, CzytajTolerancjeWymiaru(ini, nr), pomijanie, false);
    }
    int Przelicz()
    {
        Pola = TPolaWzorow();
        const TPlikIni ini(D.FPlikIni);
        return PrzeliczWzory(D, ini, false, Pola);
    }
    const TWynik *Wiersz(int nr) const
    {
        const int i = D.FWierszListy[nr];
        return i >= 0 && i < D.FWyniki.size() ? &D.FWyniki[i] : nullptr;
    }
private slots:
    void init()
    {
        S = std::make_unique<TSrodowiskoTestowe>();
        Pola = TPolaWzorow();
    }
    void cleanup() { S.reset(); }

    void czekaNaBrakujacyPotemLiczyIOcenia()
    {
        Projekt({W(), W(), W(QStringLiteral("D1/2+D2"), 8)});
        Odczyt(1, 10);
        Przelicz();
        QCOMPARE(Pola[3].Podpowiedz, QStringLiteral("Wzór: D1/2+D2\nCzeka na pomiar: D2"));
        QVERIFY(!Pola[3].MaTekst);
        QVERIFY(!D.Zmierzony[3]);

        Odczyt(2, 3);
        QCOMPARE(Przelicz(), 1);
        QCOMPARE(Pola[3].Tekst, QStringLiteral("8,00"));
        QCOMPARE(Pola[3].Podpowiedz, QStringLiteral("Wzór: D1/2+D2"));
        QCOMPARE(Pola[3].Kolor, KOLOR_WYNIKU_OK);
        QCOMPARE(D.wymiar[3], 8.0);
        QVERIFY(Wiersz(3) && Wiersz(3)->OK && Wiersz(3)->Obliczany);
        QCOMPARE(D.pozycja_pomiaru, 2); // kept
    }

    void lancuchWyzszegoNumeruWKolejnymPrzejsciu()
    {
        Projekt({W(), W(QStringLiteral("D5+1"), 9), W(), W(), W(QStringLiteral("D1*2"), 8)});
        Odczyt(1, 4);
        Przelicz();
        QCOMPARE(D.wymiar[5], 8.0);
        QCOMPARE(D.wymiar[2], 9.0);
        QCOMPARE(Pola[2].Tekst, QStringLiteral("9,00"));
        QVERIFY(D.Zmierzony[2] && D.Zmierzony[5]);
    }

    // Each pass settles one more link of D1 = D2+1, D2 = D3+1, D3 = 5: a
    // chain as long as the project needs every pass of the one call.
    void lancuchDlugosciProjektuWJednymWywolaniu()
    {
        Projekt({W(QStringLiteral("D2+1"), 7), W(QStringLiteral("D3+1"), 6), W(QStringLiteral("5"), 5)});
        QCOMPARE(Przelicz(), 3);
        QVERIFY(D.Zmierzony[1] && D.Zmierzony[2] && D.Zmierzony[3]);
        QCOMPARE(D.wymiar[3], 5.0);
        QCOMPARE(D.wymiar[2], 6.0);
        QCOMPARE(D.wymiar[1], 7.0);
        QCOMPARE(Pola[1].Tekst, QStringLiteral("7,00"));
        QCOMPARE(Pola[1].Podpowiedz, QStringLiteral("Wzór: D2+1"));
        QVERIFY(Wiersz(1) && Wiersz(1)->OK);
    }

    void wlasnyWymiarICyklCzekajaZawsze()
    {
        Projekt({W(), W(), W(QStringLiteral("D4")), W(QStringLiteral("D4+1")), W(QStringLiteral("D3"))});
        Odczyt(1, 1);
        Odczyt(2, 1);
        Przelicz();
        QCOMPARE(Pola[4].Podpowiedz, QStringLiteral("Wzór: D4+1\nCzeka na pomiar: D4 (własny wymiar!)"));
        QCOMPARE(Pola[3].Podpowiedz, QStringLiteral("Wzór: D4\nCzeka na pomiar: D4"));
        QCOMPARE(Pola[5].Podpowiedz, QStringLiteral("Wzór: D3\nCzeka na pomiar: D3"));
        QVERIFY(!D.Zmierzony[3] && !D.Zmierzony[4] && !D.Zmierzony[5]);
    }

    void pominietyPrzenosiSieIZnika()
    {
        Projekt({W(), W(), W(QStringLiteral("D1+D2"))});
        Odczyt(1, 10);
        Odczyt(2, 0.01);
        QVERIFY(D.Pominiety[2]);
        Przelicz();
        QCOMPARE(Pola[3].Tekst, QStringLiteral("---"));
        QCOMPARE(Pola[3].Kolor, KOLOR_WYNIKU_POMINIETY);
        QVERIFY(D.Zmierzony[3] && D.Pominiety[3]);
        QVERIFY(Wiersz(3) && Wiersz(3)->Pominiety);
        QCOMPARE(Przelicz(), 0); // already skipped: nothing new

        Odczyt(2, 5);
        QCOMPARE(Przelicz(), 1);
        QCOMPARE(Pola[3].Tekst, QStringLiteral("15,00"));
        QVERIFY(D.Zmierzony[3] && !D.Pominiety[3]);
        QVERIFY(Wiersz(3) && !Wiersz(3)->Pominiety);
    }

    void bladWzoruWPoluIPodpowiedzi()
    {
        Projekt({W(), W(), W(QStringLiteral("D1/D2")), W(QStringLiteral("D1*2"), 20)});
        Odczyt(1, 10, false);
        Odczyt(2, 0, false);
        Przelicz();
        QCOMPARE(Pola[3].Tekst, QStringLiteral("błąd"));
        QCOMPARE(Pola[3].Podpowiedz, QStringLiteral("Wzór: D1/D2\nBłąd: dzielenie przez zero"));
        QVERIFY(!D.Zmierzony[3]);
        QCOMPARE(D.wymiar[4], 20.0); // the others go on
    }

    void bezWzoruPodpowiedz()
    {
        Projekt({W(), W(QStringLiteral(" "))});
        Odczyt(1, 10);
        Przelicz();
        QCOMPARE(Pola[2].Podpowiedz, QStringLiteral("Wymiar wyliczany bez wzoru - wpisz wzór w trybie edycji."));
        QVERIFY(!Pola[2].MaTekst);
    }

    void stalaCzekaNaWczesniejszeMierzone()
    {
        Projekt({W(), W(), W(), W(QStringLiteral("12,5"), 12.5)});
        Przelicz();
        QCOMPARE(Pola[4].Podpowiedz, QStringLiteral("Wzór: 12,5\nCzeka na pomiar: D1 D2 D3"));
        Odczyt(1, 10);
        Odczyt(3, 10);
        Przelicz();
        QCOMPARE(Pola[4].Podpowiedz, QStringLiteral("Wzór: 12,5\nCzeka na pomiar: D2"));
        Odczyt(2, 10);
        Przelicz();
        QCOMPARE(Pola[4].Tekst, QStringLiteral("12,50"));
        QCOMPARE(D.wymiar[4], 12.5);
    }

    void tenSamOdczytNieOceniaPonownie()
    {
        Projekt({W(), W(QStringLiteral("D1+0,0000000001"), 10)});
        Odczyt(1, 10);
        QCOMPARE(Przelicz(), 1);
        const int wiersze = D.FWyniki.size();
        Odczyt(1, 10);
        QCOMPARE(Przelicz(), 0);
        QVERIFY(!Pola[2].MaTekst);
        QCOMPARE(D.FWyniki.size(), wiersze);
    }

    void wartoscZaokraglonaDoTysiecznych()
    {
        Projekt({W(), W(QStringLiteral("D1/3"), 3.333)});
        Odczyt(1, 10);
        Przelicz();
        QCOMPARE(D.wymiar[2], 3.333);
        QCOMPARE(Pola[2].Tekst, QStringLiteral("3,33"));
    }

    void bezRysunkuNicSieNieDzieje()
    {
        Projekt({W(), W(QStringLiteral("D1"))});
        D.nazwa_rysunku.clear();
        Odczyt(1, 10);
        QCOMPARE(Przelicz(), 0);
        QVERIFY(!Pola[2].MaPodpowiedz);
    }
};

QObject *NowyTestPrzeliczania()
{
    return new TestPrzeliczania;
}

#include "tst_Przeliczanie.moc"
