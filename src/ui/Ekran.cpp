#include "ui/Ekran.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QSize OgraniczDoObszaru(const QSize &rozmiar, const QSize &obszar)
{
    return QSize(std::min(rozmiar.width(), std::max(0, obszar.width())),
                 std::min(rozmiar.height(), std::max(0, obszar.height())));
}

QRect WObszarze(const QRect &okno, const QRect &obszar)
{
    if (obszar.isEmpty())
        return okno;
    QRect r(okno.topLeft(), OgraniczDoObszaru(okno.size(), obszar.size()));
    // Right and bottom first: when the window is as large as the area, its
    // top-left corner (the title bar, the first buttons) stays reachable.
    if (r.right() > obszar.right())
        r.moveRight(obszar.right());
    if (r.bottom() > obszar.bottom())
        r.moveBottom(obszar.bottom());
    if (r.left() < obszar.left())
        r.moveLeft(obszar.left());
    if (r.top() < obszar.top())
        r.moveTop(obszar.top());
    return r;
}

QRect WysrodkowaneWObszarze(const QSize &rozmiar, const QRect &wzgledem, const QRect &obszar)
{
    QRect r(QPoint(0, 0), rozmiar);
    r.moveCenter(wzgledem.isEmpty() ? obszar.center() : wzgledem.center());
    return WObszarze(r, obszar);
}

QRect ObszarEkranu(const QWidget *w)
{
    QScreen *ekran = w ? w->screen() : nullptr;
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    return ekran ? ekran->availableGeometry() : QRect();
}

QSize RamkaOkna(const QWidget *okno)
{
    QSize r = okno->frameGeometry().size() - okno->geometry().size();
    // Before the first show the frame is known only to the platform window.
    if (r.isEmpty() && okno->windowHandle()) {
        const QMargins m = okno->windowHandle()->frameMargins();
        r = QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    return QSize(std::max(0, r.width()), std::max(0, r.height()));
}

namespace {
// A window manager's usual borders and title bar, kept free for a window
// that has no frame yet: sized to the whole area before it, the window
// would come up with its bottom row below the screen.
const QSize RAMKA_ZAKLADANA(16, 40);
} // namespace

QSize RamkaPrzewidywana(const QWidget *okno)
{
    const QSize r = RamkaOkna(okno);
    if (r != QSize(0, 0) || !okno->isWindow() || (okno->windowFlags() & Qt::FramelessWindowHint))
        return r;
    return RAMKA_ZAKLADANA;
}

namespace {

QSize Miejsce(const QWidget *okno)
{
    const QRect obszar = ObszarEkranu(okno);
    if (obszar.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return obszar.size() - RamkaPrzewidywana(okno);
}

// The frame exists only once the window is shown: the bounds are applied
// again then, with the real frame.
class TStrazEkranu : public QObject {
public:
    explicit TStrazEkranu(QWidget *okno) : QObject(okno), Okno(okno)
    {
        setObjectName(NAZWA);
        okno->installEventFilter(this);
    }
    static TStrazEkranu *Dla(QWidget *okno)
    {
        // Found by name: the class has no meta-object of its own to cast by.
        QObject *s = okno->findChild<QObject *>(NAZWA, Qt::FindDirectChildrenOnly);
        return s ? static_cast<TStrazEkranu *>(s) : new TStrazEkranu(okno);
    }
    inline static const QString NAZWA = QStringLiteral("TStrazEkranu");
    // The minimum always; size and place only the first time the window
    // comes up, as later ones are the user's.
    void Zastosuj(bool Pierwszy)
    {
        Ramka = RamkaOkna(Okno);
        const QSize miejsce = Miejsce(Okno);
        if (Minimum.isValid())
            Okno->setMinimumSize(OgraniczDoObszaru(Minimum, miejsce));
        // A maximised window is the platform's to size.
        if (!Pierwszy || (Okno->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        Pokazane = true;
        if (Staly.isValid())
            Okno->setFixedSize(OgraniczDoObszaru(Staly, miejsce));
        else if (Ogranicz)
            Okno->resize(OgraniczDoObszaru(Okno->size(), miejsce));
        if (Umiesc) {
            const QRect obszar = ObszarEkranu(Okno);
            const QRect r = WObszarze(QRect(Okno->pos(), Okno->size() + RamkaOkna(Okno)), obszar);
            if (r.topLeft() != Okno->pos())
                Okno->move(r.topLeft());
        }
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == Okno && (e->type() == QEvent::Show || e->type() == QEvent::WindowStateChange))
            Zastosuj(!Pokazane);
        // Some window managers frame a window only after it shows: the
        // bounds are applied again with the frame they gave.
        else if (o == Okno && Pokazane && (e->type() == QEvent::Move || e->type() == QEvent::Resize)
                 && RamkaOkna(Okno) != Ramka)
            PoRamce();
        return false;
    }

    void PoRamce()
    {
        Zastosuj(false);
        if (Okno->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const QRect obszar = ObszarEkranu(Okno);
        const QRect ramka(Okno->pos(), Okno->size() + Ramka);
        if (obszar.isEmpty() || obszar.contains(ramka))
            return;
        if (Staly.isValid())
            Okno->setFixedSize(OgraniczDoObszaru(Staly, Miejsce(Okno)));
        else
            Okno->resize(OgraniczDoObszaru(Okno->size(), Miejsce(Okno)));
        const QRect r = WObszarze(QRect(Okno->pos(), Okno->size() + Ramka), obszar);
        if (r.topLeft() != Okno->pos())
            Okno->move(r.topLeft());
    }

    QWidget *Okno;
    QSize Minimum, Staly;
    QSize Ramka; // the frame the bounds were last applied with
    bool Ogranicz = false, Umiesc = false;
    bool Pokazane = false; // sized and placed at its first normal show
};
} // namespace

void UstawRozmiaryOkna(QWidget *okno, const QSize &minimum, const QSize &poczatkowy)
{
    const QSize miejsce = Miejsce(okno);
    if (minimum.isValid())
        okno->setMinimumSize(OgraniczDoObszaru(minimum, miejsce));
    okno->resize(OgraniczDoObszaru(poczatkowy, miejsce));
    TStrazEkranu *s = TStrazEkranu::Dla(okno);
    s->Minimum = minimum;
    s->Ogranicz = true;
}

void UstawStalyRozmiar(QWidget *okno, const QSize &rozmiar)
{
    okno->setFixedSize(OgraniczDoObszaru(rozmiar, Miejsce(okno)));
    TStrazEkranu::Dla(okno)->Staly = rozmiar;
}

void UmiescOkno(QWidget *okno, const QWidget *rodzic)
{
    const QRect obszar = ObszarEkranu(rodzic ? rodzic : okno);
    const QRect wzgledem = rodzic ? rodzic->window()->frameGeometry() : QRect();
    const QSize ramka = RamkaPrzewidywana(okno);
    const QRect r = WysrodkowaneWObszarze(okno->size() + ramka, wzgledem, obszar);
    // move() places the frame's corner.
    okno->move(r.topLeft());
    TStrazEkranu::Dla(okno)->Umiesc = true;
}
