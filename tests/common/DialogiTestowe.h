#pragma once
// Scripted dialogs for tests. Installed for the object's lifetime; every
// dialog the code shows is recorded in `Zadane` and answered from the
// queue. A dialog with no queued answer, of another kind than queued, or
// whose text lacks the queued fragment fails the running test; a queued
// answer left unused at the end fails it too.
//
//   TDialogiTestowe dialogi;
//   dialogi.OdpowiedzTakNieAnuluj(odTak, "nie jest kompletny");
//   QVERIFY(ZakonczPomiar(d, dialogi, zeruj));
//   QCOMPARE(dialogi.Zadane.size(), 1);
#include "app/Dialogi.h"

#include <QList>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QTest>

class TDialogiTestowe : public IDialogi {
public:
    enum TRodzaj { rdKomunikat, rdTakNie, rdTakNieAnuluj, rdTekst, rdPlik, rdFolder, rdKolor, rdDrukarka, rdZapis, rdLista };

    struct TZapytanie {
        TRodzaj Rodzaj;
        QString Tekst;  // message or question text, the label of an input box
        QString Tytul;
        TRodzajKomunikatu RodzajKomunikatu = rkInformacja;
        // Save chooser: the proposed path (Tekst holds the types); list:
        // the item selected at first (Tekst holds the label).
        QString Propozycja;
    };

    // The dialogs shown, in order. Reading one that was not shown fails the
    // test with a message and gives an empty record, instead of reading
    // past the list's end.
    class TZadane : public QList<TZapytanie> {
    public:
        const TZapytanie &operator[](qsizetype i) const { return Pozycja(i); }
        const TZapytanie &at(qsizetype i) const { return Pozycja(i); }
        const TZapytanie &first() const { return Pozycja(0); }
        const TZapytanie &front() const { return Pozycja(0); }
        const TZapytanie &last() const { return Pozycja(size() - 1); }
        const TZapytanie &back() const { return Pozycja(size() - 1); }

    private:
        const TZapytanie &Pozycja(qsizetype i) const
        {
            if (i >= 0 && i < size())
                return QList<TZapytanie>::at(i);
            static const TZapytanie brak{rdKomunikat, QString(), QString()};
            QTest::qFail(qPrintable(QStringLiteral("okno nr %1 nie zostało pokazane (pokazano %2)").arg(i + 1).arg(size())),
                         __FILE__, __LINE__);
            return brak;
        }
    };

    TDialogiTestowe() : FPoprzednie(UstawDialogi(this)) {}
    ~TDialogiTestowe() override
    {
        UstawDialogi(FPoprzednie);
        if (!FOdpowiedzi.isEmpty() && !QTest::currentTestFailed())
            Blad(QStringLiteral("nie pokazano oczekiwanego okna (%1 odpowiedzi niewykorzystanych; pierwsza: \"%2\")")
                     .arg(FOdpowiedzi.size())
                     .arg(FOdpowiedzi.first().Fragment));
    }
    TDialogiTestowe(const TDialogiTestowe &) = delete;
    TDialogiTestowe &operator=(const TDialogiTestowe &) = delete;

    // The script: one entry per expected dialog, in order. `fragment`
    // (optional) must occur in the dialog's text.
    TDialogiTestowe &OczekujKomunikatu(const QString &fragment = QString())
    {
        return Dodaj({rdKomunikat, fragment});
    }
    TDialogiTestowe &OdpowiedzTakNie(bool tak, const QString &fragment = QString())
    {
        TOdp o{rdTakNie, fragment};
        o.Odpowiedz = tak ? odTak : odNie;
        return Dodaj(o);
    }
    TDialogiTestowe &OdpowiedzTakNieAnuluj(TOdpowiedz odpowiedz, const QString &fragment = QString())
    {
        TOdp o{rdTakNieAnuluj, fragment};
        o.Odpowiedz = odpowiedz;
        return Dodaj(o);
    }
    // A null text cancels the input box.
    TDialogiTestowe &OdpowiedzTekstem(const QString &tekst, const QString &fragment = QString())
    {
        TOdp o{rdTekst, fragment};
        o.Tekst = tekst;
        return Dodaj(o);
    }
    // An empty path cancels the chooser.
    TDialogiTestowe &OdpowiedzPlikiem(const QString &plik) { return Dodaj(TOdp{rdPlik, QString(), odTak, plik}); }
    TDialogiTestowe &OdpowiedzFolderem(const QString &folder) { return Dodaj(TOdp{rdFolder, QString(), odTak, folder}); }
    // An invalid colour cancels the chooser.
    TDialogiTestowe &OdpowiedzKolorem(const QColor &kolor)
    {
        TOdp o{rdKolor};
        o.Kolor = kolor;
        return Dodaj(o);
    }

    // The print dialog answered with "print to this PDF file" (A4); an empty
    // path cancels it.
    TDialogiTestowe &OdpowiedzDrukarka(const QString &pdf)
    {
        return Dodaj(TOdp{rdDrukarka, QString(), odTak, pdf});
    }

    // The save chooser answered with `plik` and the first type whose text
    // holds `typ` (any type when empty); an empty path cancels it.
    TDialogiTestowe &OdpowiedzZapisem(const QString &plik, const QString &typ = QString())
    {
        TOdp o{rdZapis, QString(), odTak, plik};
        o.Typ = typ;
        return Dodaj(o);
    }
    // A drop-down list answered with item `indeks`; -1 cancels it.
    TDialogiTestowe &OdpowiedzPozycja(int indeks, const QString &fragment = QString())
    {
        TOdp o{rdLista, fragment};
        o.Indeks = indeks;
        return Dodaj(o);
    }

    int Pozostale() const { return int(FOdpowiedzi.size()); }

    TZadane Zadane;
    QStringList Bledy;

protected:
    void PokazKomunikat(const QString &tekst, TRodzajKomunikatu rodzaj, const QString &tytul) override
    {
        Zadane.append({rdKomunikat, tekst, tytul, rodzaj});
        Nastepna(rdKomunikat, tekst);
    }
    bool PokazPytanieTakNie(const QString &tekst, const QString &tytul) override
    {
        Zadane.append({rdTakNie, tekst, tytul});
        return Nastepna(rdTakNie, tekst).Odpowiedz == odTak;
    }
    TOdpowiedz PokazPytanieTakNieAnuluj(const QString &tekst, const QString &tytul) override
    {
        Zadane.append({rdTakNieAnuluj, tekst, tytul});
        return Nastepna(rdTakNieAnuluj, tekst).Odpowiedz;
    }
    bool PokazWprowadzanieTekstu(const QString &tytul, const QString &etykieta, QString &tekst) override
    {
        Zadane.append({rdTekst, etykieta, tytul});
        const TOdp o = Nastepna(rdTekst, etykieta);
        if (o.Tekst.isNull())
            return false;
        tekst = o.Tekst;
        return true;
    }
    QString PokazWyborPliku(const QString &tytul, const QString &, const QString &) override
    {
        Zadane.append({rdPlik, QString(), tytul});
        return Nastepna(rdPlik, QString()).Tekst;
    }
    QString PokazWyborFolderu(const QString &tytul, const QString &) override
    {
        Zadane.append({rdFolder, QString(), tytul});
        return Nastepna(rdFolder, QString()).Tekst;
    }
    bool PokazWyborKoloru(const QString &tytul, QColor &kolor) override
    {
        Zadane.append({rdKolor, QString(), tytul});
        const TOdp o = Nastepna(rdKolor, QString());
        if (!o.Kolor.isValid())
            return false;
        kolor = o.Kolor;
        return true;
    }

    bool PokazWyborDrukarki(QPrinter &drukarka) override
    {
        Zadane.append({rdDrukarka, QString(), QString()});
        const TOdp o = Nastepna(rdDrukarka, QString());
        if (o.Tekst.isEmpty())
            return false;
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(o.Tekst);
        drukarka.setPageSize(QPageSize(QPageSize::A4));
        return true;
    }

    QString PokazZapisPliku(const QString &tytul, const QString &plik, const QString &filtr,
                            QString *wybranyFiltr) override
    {
        Zadane.append({rdZapis, filtr, tytul, rkInformacja, plik});
        const TOdp o = Nastepna(rdZapis, filtr);
        if (o.Tekst.isEmpty())
            return QString();
        const QStringList typy = filtr.split(QStringLiteral(";;"));
        QString typ = typy.value(0);
        for (const QString &t : typy)
            if (!o.Typ.isEmpty() && t.contains(o.Typ)) {
                typ = t;
                break;
            }
        if (!o.Typ.isEmpty() && !typ.contains(o.Typ))
            Blad(QStringLiteral("brak typu \"%1\" w oknie zapisu: \"%2\"").arg(o.Typ, filtr));
        if (wybranyFiltr)
            *wybranyFiltr = typ;
        return o.Tekst;
    }
    bool PokazWyborZListy(const QString &tytul, const QString &etykieta, const QStringList &pozycje,
                          int &wybrana) override
    {
        Zadane.append({rdLista, etykieta, tytul, rkInformacja, pozycje.value(wybrana)});
        const TOdp o = Nastepna(rdLista, etykieta);
        if (o.Indeks < 0 || o.Indeks >= pozycje.size())
            return false;
        wybrana = o.Indeks;
        return true;
    }

private:
    struct TOdp {
        TRodzaj Rodzaj;
        QString Fragment;
        TOdpowiedz Odpowiedz = odAnuluj;
        QString Tekst; // null: cancel
        QColor Kolor;  // invalid: cancel
        QString Typ;   // save chooser: fragment of the chosen type
        int Indeks = -1; // list: -1 cancels
    };

    TDialogiTestowe &Dodaj(const TOdp &o)
    {
        FOdpowiedzi.append(o);
        return *this;
    }

    // An unexpected dialog gets the answer that changes nothing.
    TOdp Nastepna(TRodzaj rodzaj, const QString &tekst)
    {
        if (FOdpowiedzi.isEmpty()) {
            Blad(QStringLiteral("nieoczekiwane okno dialogowe: \"%1\"").arg(tekst));
            return TOdp{rodzaj};
        }
        const TOdp o = FOdpowiedzi.takeFirst();
        if (o.Rodzaj != rodzaj) {
            Blad(QStringLiteral("oczekiwano okna rodzaju %1, pokazano rodzaj %2: \"%3\"").arg(o.Rodzaj).arg(rodzaj).arg(tekst));
            return TOdp{rodzaj};
        }
        if (!o.Fragment.isEmpty() && !tekst.contains(o.Fragment)) {
            Blad(QStringLiteral("okno bez tekstu \"%1\": \"%2\"").arg(o.Fragment, tekst));
            return TOdp{rodzaj};
        }
        return o;
    }

    void Blad(const QString &opis)
    {
        Bledy.append(opis);
        QTest::qFail(qPrintable(QStringLiteral("Dialogi: ") + opis), __FILE__, __LINE__);
    }

    IDialogi *FPoprzednie = nullptr;
    QList<TOdp> FOdpowiedzi;
};
