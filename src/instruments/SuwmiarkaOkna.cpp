#include "instruments/SuwmiarkaOkna.h"

#include "app/Unit1.h"
#include "settings/Konfiguracja.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {
int KodKlawisza(const QString &Nazwa)
{
    const int i = KLAWISZE_ZAPYTANIA.indexOf(Nazwa);
    return i < 0 ? 0 : Qt::Key_F2 + i;
}

// As the box shows what the keys typed.
QString JakWPolu(QString Wartosc)
{
    return Wartosc.replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

TSuwmiarkaOkna::TSuwmiarkaOkna(TForm1 &Okno) : QObject(&Okno), FOkno(Okno)
{
    FKoniecKomunikatu.setSingleShot(true);
    FKoniecKomunikatu.setInterval(CZAS_KOMUNIKATU);
    connect(&FKoniecKomunikatu, &QTimer::timeout, this, [this] { UstawKomunikat(QString()); });
    connect(&FPort, &TPortSuwmiarki::Odczyt, this, [this](const TOdczytLinii &o) { Przyjmij(o); });
    connect(&FPort, &TPortSuwmiarki::StanZmieniony, this, [this] { OdswiezStan(); });
    qApp->installEventFilter(this);
}

TSuwmiarkaOkna::~TSuwmiarkaOkna() = default;

void TSuwmiarkaOkna::Zastosuj()
{
    FKlawisz = KodKlawisza(KlawiszZapytania);
    FPort.Ustaw({PortSuwmiarki, PredkoscPortu, FormatPortu, ZapytaniePortu});
    OdswiezStan();
}

void TSuwmiarkaOkna::Przyjmij(const TOdczytLinii &Odczyt)
{
    // One reading per turn of the event loop: what the one before started
    // (the focus moving on, the result window) comes first.
    FKolejka.append(Odczyt);
    if (FKolejka.size() == 1 && !FWToku)
        QMetaObject::invokeMethod(this, [this] { NastepnyOdczyt(); }, Qt::QueuedConnection);
}

void TSuwmiarkaOkna::NastepnyOdczyt()
{
    if (FWToku || FKolejka.isEmpty())
        return;
    const TOdczytLinii o = FKolejka.takeFirst();
    FWToku = true;
    if (!o.Liczba) {
        UstawKomunikat(QStringLiteral("Odczyt z suwmiarki „") + o.Pokaz + QStringLiteral("” nie jest liczbą – pominięty"));
    } else {
        // A message box shown on the way runs the event loop: further
        // readings wait in the queue meanwhile.
        const QString powod = FOkno.WpiszOdczyt(o.Wartosc);
        if (!powod.isEmpty())
            UstawKomunikat(QStringLiteral("Odczyt z suwmiarki „") + JakWPolu(o.Wartosc)
                           + QStringLiteral("” nie został przyjęty – ") + powod);
        else if (!FKomunikat.isEmpty()) {
            FKoniecKomunikatu.stop();
            UstawKomunikat(QString());
        }
    }
    FWToku = false;
    if (!FKolejka.isEmpty())
        QMetaObject::invokeMethod(this, [this] { NastepnyOdczyt(); }, Qt::QueuedConnection);
}

void TSuwmiarkaOkna::UstawKomunikat(const QString &Tekst)
{
    if (!Tekst.isEmpty())
        FKoniecKomunikatu.start();
    FKomunikat = Tekst;
    emit KomunikatZmieniony(FKomunikat);
}

void TSuwmiarkaOkna::OdswiezStan()
{
    emit StanZmieniony(TekstPortu(), Polaczona());
}

bool TSuwmiarkaOkna::eventFilter(QObject *o, QEvent *e)
{
    // The key that asks the instrument for a reading, in the main window.
    if (e->type() == QEvent::KeyPress && FKlawisz != 0 && FPort.Stan() == spOtwarty
        && !ZapytaniePortu.isEmpty()) {
        auto *k = static_cast<QKeyEvent *>(e);
        auto *w = qobject_cast<QWidget *>(o);
        if (k->key() == FKlawisz && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && w
            && w->window() == &FOkno && !QApplication::activeModalWidget()) {
            FPort.WyslijZapytanie();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

TSuwmiarkaOkna &SuwmiarkaOkna(TForm1 &Okno)
{
    // One main window at a time; its link goes with it.
    static QPointer<TSuwmiarkaOkna> link;
    if (!link || link->parent() != &Okno)
        link = new TSuwmiarkaOkna(Okno);
    return *link;
}

TSuwmiarkaOkna &UstawSuwmiarke(TForm1 &Okno)
{
    TSuwmiarkaOkna &s = SuwmiarkaOkna(Okno);
    s.Zastosuj();
    return s;
}
