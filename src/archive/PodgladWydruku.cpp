#include "archive/PodgladWydruku.h"

#include "app/Dialogi.h"
#include "archive/Archiwum.h"
#include "archive/Protokol.h"
#include "archive/Wydruk.h"
#include "ui/Ekran.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

int WysokoscPodgladu(int WysObszaru)
{
    return std::min(1000, WysObszaru - 40);
}

TPodgladWydruku::TPodgladWydruku(const QString &Plik, const QStringList &L, QWidget *Rodzic)
    : QDialog(Rodzic), FPlik(Plik), FL(L)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku - ") + QFileInfo(Plik).fileName());
    const QRect obszar = ObszarEkranu(Rodzic ? Rodzic : this);
    const int wysObszaru = obszar.isEmpty() ? 1080 : obszar.height();
    UstawRozmiaryOkna(this, QSize(), QSize(1000, WysokoscPodgladu(wysObszaru)));
    // Placed by hand, so inside the screen by hand too: the buttons are on top.
    UmiescOkno(this, Rodzic);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    auto *gora = new QWidget(this);
    gora->setFixedHeight(44);
    uklad->addWidget(gora);

    BPoprz = new QPushButton(QStringLiteral("◀"), gora);
    BPoprz->setGeometry(10, 7, 40, 30);
    LabelStrona = new QLabel(gora);
    LabelStrona->setGeometry(58, 14, 110, 18);
    BNast = new QPushButton(QStringLiteral("▶"), gora);
    BNast->setGeometry(170, 7, 40, 30);
    BDrukuj = new QPushButton(QStringLiteral("Drukuj…"), gora);
    BDrukuj->setGeometry(230, 7, 130, 30);
    BDrukuj->setDefault(true);
    BZamknij = new QPushButton(QStringLiteral("Zamknij"), gora);
    for (QPushButton *b : {BPoprz, BNast, BZamknij})
        b->setAutoDefault(false);
    auto *ulozZamknij = new QHBoxLayout(gora);
    ulozZamknij->setContentsMargins(7, 7, 7, 7);
    ulozZamknij->addStretch();
    BZamknij->setFixedSize(100, 30);
    ulozZamknij->addWidget(BZamknij);
    connect(BPoprz, &QPushButton::clicked, this, [this] { PoprzClick(); });
    connect(BNast, &QPushButton::clicked, this, [this] { NastClick(); });
    connect(BDrukuj, &QPushButton::clicked, this, [this] { DrukujClick(); });
    connect(BZamknij, &QPushButton::clicked, this, &QDialog::reject);

    Przewijanie = new QScrollArea(this);
    Przewijanie->setFrameShape(QFrame::NoFrame);
    auto *tlo = new QWidget;
    tlo->setAutoFillBackground(true);
    QPalette pal = tlo->palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    tlo->setPalette(pal);
    Przewijanie->viewport()->setAutoFillBackground(true);
    Przewijanie->viewport()->setPalette(pal);
    tlo->setFixedSize(SZER_PODGLADU + 40, WYS_PODGLADU + 40);
    Kartka = new QLabel(tlo);
    Kartka->setGeometry(20, 20, SZER_PODGLADU, WYS_PODGLADU);
    Przewijanie->setWidget(tlo);
    uklad->addWidget(Przewijanie, 1);

    {
        QImage kartka(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
        kartka.fill(Qt::white);
        QPainter C(&kartka);
        FLiczbaStron = RysujProtokol(C, FL, FPlik, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, 0, 0);
    }
    FStrona = 1;
    Pokaz();
}

void TPodgladWydruku::Pokaz()
{
    QImage kartka(SZER_PODGLADU, WYS_PODGLADU, QImage::Format_RGB32);
    kartka.fill(Qt::white);
    {
        QPainter C(&kartka);
        RysujProtokol(C, FL, FPlik, SZER_PODGLADU, WYS_PODGLADU, DPI_PODGLADU, DPI_PODGLADU, FStrona, FLiczbaStron);
    }
    Kartka->setPixmap(QPixmap::fromImage(kartka));
    LabelStrona->setText(QStringLiteral("strona %1 z %2").arg(FStrona).arg(FLiczbaStron));
    BPoprz->setEnabled(FStrona > 1);
    BNast->setEnabled(FStrona < FLiczbaStron);
}

void TPodgladWydruku::PoprzClick()
{
    if (FStrona >= 2) {
        --FStrona;
        Pokaz();
    }
}

void TPodgladWydruku::NastClick()
{
    if (FStrona < FLiczbaStron) {
        ++FStrona;
        Pokaz();
    }
}

void TPodgladWydruku::DrukujClick()
{
    if (WybierzDrukarkeIDrukuj(FPlik))
        accept();
}

void PokazPodgladWydruku(const QString &Plik, QWidget *Rodzic)
{
    QStringList L;
    if (!WczytajCSV(L, Plik)) {
        Dialogi().Komunikat(QStringLiteral("Nie można odczytać pliku pomiaru:\r\n") + Plik, rkBlad);
        return;
    }
    auto okno = std::make_unique<TPodgladWydruku>(Plik, L, Rodzic);
    okno->exec();
}
