#include "start/StartOkno.h"

#include "view/PamiecArkuszy.h"

#include "branding/Logo.h"
#include "project/SystemPlikow.h"
#include "project/Tlo.h"
#include "settings/Konfiguracja.h"
#include "ui/Ekran.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"
#include "view/WatekRenderu.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {
constexpr int SZER_OKNA = 1000;
// How long the preview's text may keep the window (a disk answers by then),
// and how long a project's folder has before it counts as away.
constexpr int CZAS_OD_RAZU_MS = 100;
constexpr int CZAS_SPRAWDZENIA_MS = 500;
const QString TEKST_FOLDER_NIEDOSTEPNY =
    QStringLiteral("Folder projektu jest niedostępny (udział sieciowy nie odpowiada).");

// A recent project as the list offers it.
struct TOstatni {
    QString Plik, Nazwa;
    bool Jest = true;
};

// The recent projects asked all at once, each on a thread of its own, at
// most CZAS_SPRAWDZENIA_MS: one on a share gone away is offered under its
// file's name (opening it says why), one that is not there is not.
QVector<TOstatni> SprawdzOstatnie(const QStringList &Pliki)
{
    struct TStan {
        std::mutex M;
        std::condition_variable Gotowe;
        QVector<TOstatni> Lista;
        qsizetype Zostalo = 0;
    };
    const auto s = std::make_shared<TStan>();
    for (const QString &p : Pliki)
        s->Lista.append({p, QFileInfo(p).completeBaseName(), true});
    s->Zostalo = Pliki.size();
    WykonajZGranica(
        [s, Pliki] {
            for (qsizetype i = 0; i < Pliki.size(); ++i)
                std::thread([s, i, plik = Pliki[i]] {
                    const bool jest = QFileInfo(plik).isFile();
                    const QString nazwa = jest ? NazwaProjektu(plik) : QString();
                    std::lock_guard<std::mutex> l(s->M);
                    s->Lista[i].Jest = jest;
                    if (jest)
                        s->Lista[i].Nazwa = nazwa;
                    --s->Zostalo;
                    s->Gotowe.notify_all();
                }).detach();
            std::unique_lock<std::mutex> l(s->M);
            s->Gotowe.wait(l, [&] { return s->Zostalo == 0; });
        },
        CZAS_SPRAWDZENIA_MS);
    std::lock_guard<std::mutex> l(s->M);
    return s->Lista;
}
constexpr int WYS_OKNA = 640;
constexpr int WYS_POZYCJI = 54;

// The busy cursor for the length of one thumbnail, restored on every path.
struct TKursorZajety {
    TKursorZajety() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TKursorZajety() { QApplication::restoreOverrideCursor(); }
};

void UstawKolorTekstu(QLabel *L, const QColor &Kolor)
{
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, Kolor);
    L->setPalette(p);
}

// Elided single-line text in the box (x1, y1)-(x2, y2).
void TekstWPolu(QPainter &C, int x1, int y1, int x2, int y2, const QString &Tekst, const QColor &Kolor)
{
    const QRect r(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
    C.setPen(Kolor);
    C.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               C.fontMetrics().elidedText(Tekst, Qt::ElideRight, r.width()));
}
// A changed drawing file gets a new thumbnail.
QString KluczMiniatury(const QString &Rysunek, int Strona)
{
    const QFileInfo f(Rysunek);
    return Rysunek + QLatin1Char('|') + QString::number(Strona) + QLatin1Char('|')
        + QString::number(f.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|') + QString::number(f.size());
}
} // namespace

class TRysownikListy : public QStyledItemDelegate {
public:
    TRysownikListy(TOknoStartowe *Okno) : QStyledItemDelegate(Okno), FOkno(Okno) {}
    void paint(QPainter *C, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        C->save();
        FOkno->ListaDrawItem(*C, o.rect, i.row(), o.state & QStyle::State_Selected);
        C->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        return QSize(o.rect.width(), WYS_POZYCJI);
    }

private:
    TOknoStartowe *FOkno;
};

TOknoStartowe::TOknoStartowe(QWidget *Rodzic)
    : QDialog(Rodzic, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    FMiniaturyWTle = std::make_unique<TKolejkaTla>(QStringLiteral("miniatura okna startowego"), this);
    setWindowTitle(QStringLiteral("MERVO"));
    UstawStalyRozmiar(this, QSize(SZER_OKNA, WYS_OKNA));
    move(WysrodkowaneWObszarze(size() + RamkaPrzewidywana(this), QRect(), ObszarEkranu(Rodzic)).topLeft());

    ButtonOtworzZazn = Przycisk(QStringLiteral("Otwórz zaznaczony"), 16, 190, true, &TOknoStartowe::OtworzZaznClick,
                                QStringLiteral("Enter albo dwuklik na liście"));
    Przycisk(QStringLiteral("Otwórz…"), 216, 130, false, &TOknoStartowe::OtworzClick,
             QStringLiteral("Otwórz projekt (.mervo) albo rysunek (PDF/JPG)"));
    Przycisk(QStringLiteral("Nowy detal…"), 356, 140, false, &TOknoStartowe::NowyClick,
             QStringLiteral("Załóż nowy detal z rysunku PDF/JPG w folderze z detalami"));
    Przycisk(QStringLiteral("Usuń z listy"), 506, 130, false, &TOknoStartowe::UsunZListyClick,
             QStringLiteral("Usuwa zaznaczony projekt tylko z listy ostatnich (pliki zostają). Klawisz Delete"));
    Przycisk(QStringLiteral("Zamknij"), width() - 126, 110, false, &TOknoStartowe::ZamknijClick,
             QStringLiteral("Esc"));

    Lista = new QListWidget(this);
    Lista->setGeometry(28, 120, 420, 430);
    Lista->setFrameShape(QFrame::NoFrame);
    Lista->setUniformItemSizes(true);
    Lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Lista->setItemDelegate(new TRysownikListy(this));
    QPalette pl = Lista->palette();
    pl.setColor(QPalette::Base, W_KARTA);
    Lista->setPalette(pl);
    connect(Lista, &QListWidget::itemClicked, this, [this] { ListaClick(); });
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this] { ListaDblClick(); });
    // Arrows move the selection; the preview follows it.
    connect(Lista, &QListWidget::currentRowChanged, this, [this] { PokazPodglad(); });

    LabelPusto = new QLabel(QStringLiteral("Brak ostatnio otwieranych projektów.\nUżyj „Otwórz…” albo „Nowy detal…”."),
                            this);
    LabelPusto->setGeometry(40, 130, 390, 60);
    LabelPusto->setWordWrap(true);
    LabelPusto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UstawKolorTekstu(LabelPusto, W_TEKST_2);
    LabelPusto->hide();

    Podglad = new QLabel(this);
    Podglad->setGeometry(492, 120, 480, 360);
    Podglad->setAlignment(Qt::AlignCenter);

    LabelInfo = new QLabel(this);
    LabelInfo->setGeometry(492, 490, 480, 60);
    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UstawKolorTekstu(LabelInfo, W_TEKST_2);

    FTimerMiniatury = new QTimer(this);
    FTimerMiniatury->setSingleShot(true);
    FTimerMiniatury->setInterval(ZWLOKA_MINIATURY);
    connect(FTimerMiniatury, &QTimer::timeout, this, [this] { RysujMiniature(); });
    FKlient = new TKlientRenderu(this);

    {
        const QSignalBlocker cicho(Lista);
        for (const TOstatni &o : SprawdzOstatnie(OstatnieProjekty)) {
            if (!o.Jest)
                continue; // stays in the recent list, only not offered
            FPliki.append(o.Plik);
            Lista->addItem(o.Nazwa);
        }
        if (!FPliki.isEmpty())
            Lista->setCurrentRow(0);
    }
    if (FPliki.isEmpty())
        PokazPusty();
    Lista->setFocus();

    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TOknoStartowe::~TOknoStartowe()
{
    // A thumbnail being made uses the window's hooks: it ends first.
    FMiniaturyWTle.reset();
}

TPrzycisk *TOknoStartowe::Przycisk(const QString &Tekst, int X, int W, bool Glowny, void (TOknoStartowe::*Klik)(),
                                   const QString &Podpowiedz)
{
    auto *p = new TPrzycisk(Tekst, this);
    p->SetRodzaj(Glowny ? rpGlowny : rpZwykly);
    p->setGeometry(X, height() - 50, W, 36);
    p->setFocusPolicy(Qt::NoFocus);
    p->setToolTip(Podpowiedz);
    connect(p, &TPrzycisk::clicked, this, [this, Klik] { (this->*Klik)(); });
    return p;
}

void TOknoStartowe::PokazPusty()
{
    FCzeka = false;
    FTimerMiniatury->stop();
    Podglad->clear();
    LabelInfo->clear();
    LabelPusto->show();
    ButtonOtworzZazn->setEnabled(false);
}

void TOknoStartowe::PokazPodglad()
{
    ++FNrZlecenia;
    Podglad->clear();
    LabelInfo->clear();
    FCzeka = false;
    // A thumbnail render not started yet is no longer wanted; one running
    // still comes and is kept for coming back.
    FWDrodze = false;
    if (FKlient)
        FKlient->PorzucCzekajacy();
    FTimerMiniatury->stop();
    const int i = Lista->currentRow();
    if (i < 0 || i >= FPliki.size())
        return;
    const QString plik = FPliki[i];
    const quint64 nr = FNrZlecenia;
    // The project's folder is asked on a thread of its own: a share gone
    // away leaves the list usable, the preview says so.
    WTleZGranica(
        this,
        [this, plik, nr]() -> std::function<void()> {
            int strona = 1;
            const QString rysunek = ZnajdzRysunekProjektu(plik, strona);
            qint32 ile = 0;
            QDateTime ostatni;
            StatystykaPomiarow(plik, ile, ostatni);
            return [=] {
                if (nr == FNrZlecenia)
                    PokazOpis(rysunek, strona, ile, ostatni);
            };
        },
        CZAS_OD_RAZU_MS, CZAS_SPRAWDZENIA_MS,
        [this, nr] {
            if (nr == FNrZlecenia)
                LabelInfo->setText(TEKST_FOLDER_NIEDOSTEPNY);
        });
}

void TOknoStartowe::PokazOpis(const QString &rysunek, int strona, qint32 ile, const QDateTime &ostatni)
{
    LabelInfo->setText(OpisPodgladu(rysunek, ile, ostatni).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (rysunek.isEmpty())
        return;
    // One made before (the list was clicked again, or the user came back) shows at once.
    const QString klucz = KluczMiniatury(rysunek, strona);
    if (FMiniatury.contains(klucz)) {
        const QImage zrobiona = FMiniatury.value(klucz);
        PrzyjmijMiniature(FNrZlecenia, klucz, zrobiona);
        return;
    }
    FRysunekCzeka = rysunek;
    FStronaCzeka = strona;
    FCzeka = true;
    // Nothing is rendered before the window is on the screen (showEvent).
    if (isVisible())
        FTimerMiniatury->start();
}

void TOknoStartowe::RysujMiniature()
{
    FTimerMiniatury->stop();
    if (!FCzeka)
        return;
    FCzeka = false;
    const QString klucz = KluczMiniatury(FRysunekCzeka, FStronaCzeka);
    if (FMiniatury.contains(klucz)) {
        const QImage zrobiona = FMiniatury.value(klucz);
        PrzyjmijMiniature(FNrZlecenia, klucz, zrobiona);
        return;
    }
    // The request number lets a result that arrives late be dropped.
    const quint64 nr = FNrZlecenia;
    if (RysunekPdf(FRysunekCzeka) && !PamiecArkuszyWlaczona()) {
        ZlecMiniaturePdf(nr, klucz, FRysunekCzeka, FStronaCzeka);
        return;
    }
    ZlecMiniatureWTle(nr, klucz, FRysunekCzeka, FStronaCzeka);
}

void TOknoStartowe::ZlecMiniatureWTle(quint64 Nr, const QString &Klucz, const QString &Rysunek, int Strona)
{
    // A drawing opened before comes from the sheet cache; a picture is
    // decoded at about the thumbnail's size. Both on a worker: the window
    // never stands still for them.
    FWDrodze = true;
    const QSize pole = Podglad->size();
    const bool pdf = RysunekPdf(Rysunek);
    const auto miniatura = FMiniatura;
    FMiniaturyWTle->Dodaj([=, okno = this](const TPracaWTle &p) {
        QImage m;
        bool gotowa = false;
        try {
            TArkuszZPamieci a;
            if (CzytajArkusz(KluczArkusza(Rysunek, Strona), a)) {
                const QSize r = RozmiarMiniatury(a.Zrodlo.width(), a.Zrodlo.height(), pole.width(), pole.height());
                m = a.Obraz.scaled(r, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
                gotowa = true;
            } else if (!pdf) {
                m = miniatura ? miniatura(Rysunek, Strona, pole.width(), pole.height()) : QImage();
                gotowa = true;
            }
        } catch (...) {
            m = QImage();
            gotowa = !pdf;
        }
        p.Dostarcz([okno, Nr, Klucz, Rysunek, Strona, m, gotowa] {
            if (gotowa)
                okno->PrzyjmijMiniature(Nr, Klucz, m);
            else if (Nr == okno->FNrZlecenia)
                okno->ZlecMiniaturePdf(Nr, Klucz, Rysunek, Strona); // not cached: the engine makes it
            else
                okno->FWDrodze = false;
        });
    });
}

void TOknoStartowe::ZlecMiniaturePdf(quint64 Nr, const QString &Klucz, const QString &Rysunek, int Strona)
{
    // Opened and rendered on the render thread; the window never waits. A
    // later selection supersedes: its open drops this one's document, and
    // its render request replaces this one's if not started yet.
    ++FZleconePdf;
    FWDrodze = true;
    const QSize pole = Podglad->size();
    TWatekRenderu::Wspolny().OtworzPozniej(
        Rysunek, Strona, this, [this, Nr, Klucz, pole](const TPdf &Pdf, const QString &) {
            if (Nr != FNrZlecenia)
                return; // the document closes when let go
            if (!Pdf || Pdf->SzerokoscPt() <= 0 || Pdf->WysokoscPt() <= 0) {
                PrzyjmijMiniature(Nr, Klucz, QImage());
                return;
            }
            const QSize r = RozmiarMiniatury(Pdf->SzerokoscPt(), Pdf->WysokoscPt(), pole.width(), pole.height());
            const quint64 zlecenie =
                FKlient->Zlec(Pdf, TObszarRenderu{r.width(), r.height(), 0, 0, r.width(), r.height()},
                              [this, Nr, Klucz](const TWynikRenderu &W) { PrzyjmijMiniature(Nr, Klucz, W.Obraz); });
            if (zlecenie == 0) // the render thread has stopped
                FWDrodze = false;
        });
}

void TOknoStartowe::PrzyjmijMiniature(quint64 Nr, const QString &Klucz, const QImage &Obraz)
{
    if (Nr == FNrZlecenia)
        FWDrodze = false;
    FMiniatury.insert(Klucz, Obraz);
    if (Nr != FNrZlecenia || Obraz.isNull())
        return;
    Podglad->setPixmap(QPixmap::fromImage(Obraz));
}

void TOknoStartowe::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (FCzeka)
        FTimerMiniatury->start();
}

void TOknoStartowe::ListaClick()
{
    PokazPodglad();
}

void TOknoStartowe::ListaDblClick()
{
    OtworzZaznClick();
}

void TOknoStartowe::OtworzZaznClick()
{
    const int i = Lista->currentRow();
    if (i < 0 || i >= FPliki.size())
        return;
    FWybor = wsOstatni;
    accept();
}

void TOknoStartowe::OtworzClick()
{
    FWybor = wsOtworz;
    accept();
}

void TOknoStartowe::NowyClick()
{
    FWybor = wsNowy;
    accept();
}

void TOknoStartowe::ZamknijClick()
{
    reject();
}

void TOknoStartowe::UsunZListyClick()
{
    const int i = Lista->currentRow();
    if (i < 0 || i >= FPliki.size())
        return;
    UsunZOstatnich(FPliki[i]);
    FPliki.removeAt(i);
    {
        const QSignalBlocker cicho(Lista);
        delete Lista->takeItem(i);
        if (!FPliki.isEmpty())
            Lista->setCurrentRow(std::min(i, int(FPliki.size()) - 1));
    }
    if (FPliki.isEmpty())
        PokazPusty();
    else
        PokazPodglad();
}

bool TOknoStartowe::OknoKeyDown(int Klawisz)
{
    switch (Klawisz) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!ButtonOtworzZazn->isEnabled())
            return false;
        OtworzZaznClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Delete:
        UsunZListyClick();
        return true;
    default:
        return false;
    }
}

void TOknoStartowe::keyPressEvent(QKeyEvent *e)
{
    if (OknoKeyDown(e->key()))
        e->accept();
    else
        QDialog::keyPressEvent(e);
}

bool TOknoStartowe::eventFilter(QObject *o, QEvent *e)
{
    // The window sees the keys before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && w->window() == this && OknoKeyDown(static_cast<QKeyEvent *>(e)->key()))
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void TOknoStartowe::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    const int w = width(), h = height();
    C.fillRect(rect(), W_PULPIT);
    C.fillRect(0, 0, w, 72, Qt::white);
    Pioro(C, W_RAMKA);
    Linia(C, 0, 72, w, 72);
    RysujLogo(C, 16, 16, 40);
    C.setFont(font());
    RysujNazweProgramu(C, 68, 19, -30);
    C.setFont(font());
    RysujKarteW(C, QRect(16, 88, 460 - 16, 562 - 88), W_PULPIT, 8);
    RysujKarteW(C, QRect(476, 88, w - 16 - 476, 562 - 88), W_PULPIT, 8);
    C.setFont(font());
    RysujSekcje(C, 28, 98, 448, QStringLiteral("OSTATNIO OTWIERANE PROJEKTY"));
    C.setFont(font());
    RysujSekcje(C, 492, 98, w - 28, QStringLiteral("PODGLĄD"));
    C.fillRect(0, h - 64, w, 64, Qt::white);
    Pioro(C, W_RAMKA);
    Linia(C, 0, h - 64, w, h - 64);
    PioroIPedzelPelne(C);
}

void TOknoStartowe::ListaDrawItem(QPainter &C, const QRect &R, int Indeks, bool Zaznaczony)
{
    const int l = R.left(), t = R.top(), r = R.left() + R.width(), b = R.top() + R.height();
    C.fillRect(R, W_KARTA);
    if (Zaznaczony) {
        PedzelPelny(C, W_AKCENT_JASNY);
        Pioro(C, W_AKCENT_JASNY);
        ZaokraglonyProstokat(C, l, t + 2, r, b - 2, 10);
        C.fillRect(QRect(l, t + 10, 4, b - 10 - (t + 10)), W_AKCENT);
    }
    QFont f = Lista->font();
    f.setBold(true);
    UstawWysokoscCzcionki(f, -15);
    C.setFont(f);
    TekstWPolu(C, l + 14, t + 7, r - 8, t + 28, Lista->item(Indeks) ? Lista->item(Indeks)->text() : QString(),
               Zaznaczony ? W_AKCENT : W_TEKST);
    f.setBold(false);
    UstawWysokoscCzcionki(f, -11);
    C.setFont(f);
    TekstWPolu(C, l + 14, t + 30, r - 8, b - 4, Indeks < FPliki.size() ? FPliki[Indeks] : QString(), W_NAGLOWEK);
    PioroIPedzelPelne(C);
}

TWyborStartu PokazEkranStartowy(QString &Plik, QWidget *Rodzic)
{
    Plik.clear();
    TOknoStartowe okno(Rodzic);
    okno.PokazPodglad();
    if (okno.exec() != QDialog::Accepted)
        return wsNic;
    const TWyborStartu wybor = okno.FWybor;
    const int i = okno.Lista->currentRow();
    if (wybor == wsOstatni && i >= 0 && i < okno.FPliki.size())
        Plik = okno.FPliki[i];
    return wybor;
}
