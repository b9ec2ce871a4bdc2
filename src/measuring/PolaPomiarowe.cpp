// The entry boxes on the drawing and the caliper flow: a reading typed with
// Enter is stored, judged, the computed dimensions follow, the part's file
// is written when it is complete, and the focus moves to the next box.
#include "app/Dialogi.h"
#include "app/Panele.h"
#include "app/Unit1.h"
#include "formula/Przeliczanie.h"
#include "measuring/Dzwieki.h"
#include "measuring/OdczytPozaPolem.h"
#include "measuring/OknoWyniku.h"
#include "measuring/PodsumowanieWyniku.h"
#include "measuring/Odczyt.h"
#include "measuring/PlikPomiaru.h"
#include "measuring/PolePomiarowe.h"
#include "measuring/SesjaPomiaru.h"
#include "measuring/SkokDoWymiaru.h"
#include "measuring/Tolerancja.h"
#include "measuring/ZmianaWymiarowOkna.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "traceability/IdentyfikacjaCzesci.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"
#include "view/GeometriaZnacznika.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
// What a reading box held before a scan was typed into it.
const char *const PRZED_SKANEM = "przedSkanem";

qint64 Teraz()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void UstawKolorTekstu(QLineEdit *e, const QColor &k)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, k);
    e->setPalette(p);
}

bool MozeMiecFokus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled();
}

void Skup(TForm1 *okno, TPolePomiarowe *e, Qt::FocusReason powod)
{
    e->setFocus(powod);
    e->selectAll();
    // In a window that is not active the focus moves without a focus event,
    // yet the keys still reach this box: the current field follows it here.
    if (!e->hasFocus() && e->window()->focusWidget() == e)
        okno->PolePomiaroweEnter(e);
}

void PokazPolaWzorow(TForm1 &F, const TPolaWzorow &pola)
{
    for (int Nr = 1; Nr <= MAX_WYMIAROW; ++Nr) {
        const TPoleWzoru &p = pola[Nr];
        QLineEdit *e = F.edit_pomiar[Nr];
        if (!e)
            continue;
        if (p.MaPodpowiedz)
            e->setToolTip(p.Podpowiedz);
        if (p.MaTekst)
            e->setText(p.Tekst);
        if (p.MaKolor)
            UstawKolorTekstu(e, p.Kolor);
    }
    F.OdswiezEtykiety();
}

// The reading in box Nr (0: none is the current one) goes to the session;
// the window shows what it did. Returns what a caliper is told when the
// reading was refused, empty otherwise.
QString PrzyjmijZPola(TForm1 &F, int Nr, TZrodloOdczytu zrodlo)
{
    QPointer<TPolePomiarowe> e(Nr >= 1 && Nr <= MAX_WYMIAROW ? F.edit_pomiar[Nr] : nullptr);
    const QString tekst = e ? e->text() : QString();
    // A scanner's code typed here belongs to the strip, never to the part.
    const TSkan skan = RozpoznajSkan(tekst, PrefiksySkanu());
    if (skan.Pole >= 0) {
        UstawPoleIdentyfikacji(skan.Pole, skan.Wartosc);
        if (e) {
            e->setText(e->property(PRZED_SKANEM).toString());
            e->selectAll();
        }
        return QString();
    }
    const TWynikOdczytu w = SesjaPomiaru().Przyjmij(Nr, tekst, zrodlo, Dialogi(), [&F](const TStatusZapisu &s) {
        F.FLabelZapis->setText(s.Tekst);
        F.FLabelZapis->setToolTip(s.Podpowiedz);
        F.FLabelZapis->setStyleSheet(s.Blad ? QStringLiteral("color:red;") : QString());
    });
    switch (w.Powod) {
    case TPowodOdrzucenia::Brak:
        break;
    case TPowodOdrzucenia::NieLiczba:
        Dialogi().Komunikat(TekstNiepoprawnejWartosci(tekst, Nr), rkOstrzezenie, TYTUL_NIEPOPRAWNEJ_WARTOSCI);
        WrocAktywnosc(&F);
        if (e && MozeMiecFokus(e))
            Skup(&F, e, Qt::OtherFocusReason);
        return QString();
    case TPowodOdrzucenia::PrzyrzadNiewazny:
        if (zrodlo != TZrodloOdczytu::Klawiatura)
            return w.Tekst;
        OdczytPozaPolem().Odrzucony(TekstOdmowyPrzyrzadu(tekst, w.Przyrzad));
        if (e)
            e->selectAll();
        return QString();
    case TPowodOdrzucenia::BrakWymiaru:
        // The box keeps the reading for another Enter.
        OdczytPozaPolem().Odrzucony(w.Tekst);
        if (e)
            e->selectAll();
        return QString();
    case TPowodOdrzucenia::BrakDanychCzesci: {
        if (zrodlo == TZrodloOdczytu::Klawiatura) {
            Dialogi().Komunikat(w.Tekst, rkOstrzezenie, QStringLiteral("Dane detalu"));
            WrocAktywnosc(&F);
        }
        const QVector<int> brak = BrakujaceDoPomiaru(ModelProjektu().Dla(Dokument().FPlikIni));
        if (!brak.isEmpty())
            emit ZmianyIdentyfikacji().Wskazane(brak.first());
        return zrodlo == TZrodloOdczytu::Klawiatura ? QString() : w.Tekst;
    }
    default:
        return w.Tekst;
    }
    if (w.Zapis == zpBladFolderu || w.Zapis == zpBladZapisu)
        WrocAktywnosc(&F); // after the message box
    else if (w.Zapis != zpNic)
        emit F.CzescZapisana(Dokument().FPlikPomiaru);
    if (w.BylNOK && SygnalNOK)
        GrajNOK(PlikNOK);
    else if (w.BylOK && SygnalOK)
        GrajOK(PlikOK);
    F.OdswiezPasek();
    if (PomiarAutomatyczny && w.Kompletny)
        QMetaObject::invokeMethod(&F, [f = &F] { f->PokazWynikAsync(); }, Qt::QueuedConnection);
    else
        F.NastepnePole();
    return QString();
}
} // namespace

void TForm1::UtworzPomiar()
{
    PanelRysunek->PoRenderowaniu = [this] {
        PokazInfoZoom();
        UlozWszystkiePola();
    };
    PanelRysunek->OnKlikniecie = [this](int X, int Y) { UstawPoleWPunkcie(X, Y); };
    PanelRysunek->MaPolePierwsze = [this] { return edit_pomiar[1] != nullptr; };
    connect(FPrzPoprzedni, &TPrzycisk::clicked, this, [this] { ButtonPoprzedniClick(); });
    connect(FPrzNastepny, &TPrzycisk::clicked, this, [this] { ButtonNastepnyClick(); });
    connect(FPrzNowyPomiar, &TPrzycisk::clicked, this, [this] { Button4Click(); });
    connect(FTimerPrzypomnienia, &QTimer::timeout, this, [this] { TimerPrzypomnieniaTimer(); });
    UtworzPodswietlenie();
    UtworzSkokDoWymiaru(*this, PanelEdycji);
    FPasek->OnPaint = [this](QPainter &C) { PasekPaint(C); };
    FPostep->OnPaint = [this](QPainter &C) { PostepPaint(C); };
    // Judged: the box and the computed ones show it before a complete part
    // is stored (a message of the save paints over them).
    connect(&SesjaPomiaru(), &TSesjaPomiaru::Oceniony, this, [this](const TWynikOdczytu &w) {
        TPolePomiarowe *e = w.Nr >= 1 && w.Nr <= MAX_WYMIAROW ? edit_pomiar[w.Nr] : nullptr;
        if (e && w.Skutek != TSkutekOdczytu::Przeliczony)
            UstawKolorTekstu(e, w.Kolor);
        PokazPolaWzorow(*this, w.Pola);
    });
    // Another station's change of the project: the bar and the drawing
    // show the values readings are now judged against.
    connect(
        &ModelProjektu(), &TModelProjektu::Zmieniony, this,
        [this] {
            OdswiezPasek();
            PanelRysunek->update();
        },
        Qt::QueuedConnection);
    SluchajZmianWymiarow(*this);
    OdswiezPasek();
}

void TForm1::UtworzPolePomiarowe(int Nr)
{
    if (Nr < 1 || Nr > MAX_WYMIAROW)
        return;
    delete label_pomiar[Nr];
    delete edit_pomiar[Nr];

    auto *z = new TZnacznik(Nr, PanelRysunek);
    z->Kolor = W_AKCENT;
    z->OnMyszWcisnieta = [this](TZnacznik *s, QMouseEvent *e) { EtykietaMouseDown(s, e); };
    z->OnMyszRuch = [this](TZnacznik *s, QMouseEvent *e) { EtykietaMouseMove(s, e); };
    z->OnMyszPuszczona = [this](TZnacznik *s, QMouseEvent *e) { EtykietaMouseUp(s, e); };
    label_pomiar[Nr] = z;

    auto *e = new TPolePomiarowe(Nr, PanelRysunek);
    QFont f = e->font();
    f.setPointSize(RozmiarCzcionkiPol);
    e->setFont(f);
    e->resize(SzerokoscPola(), e->sizeHint().height());
    e->setText(FormatFloat(QStringLiteral("0.00"), 0));
    e->OnKlawisz = [this](TPolePomiarowe *s, QKeyEvent *k) { return Edit5KeyPress(s, k); };
    e->OnFokus = [this](TPolePomiarowe *s) { PolePomiaroweEnter(s); };
    edit_pomiar[Nr] = e;
    // Tab order follows the dimension numbers, whatever the creation order.
    for (int p = Nr - 1; p >= 1; --p)
        if (edit_pomiar[p]) {
            QWidget::setTabOrder(edit_pomiar[p], e);
            break;
        }
    for (int n = Nr + 1; n <= MAX_WYMIAROW; ++n)
        if (edit_pomiar[n]) {
            QWidget::setTabOrder(e, edit_pomiar[n]);
            break;
        }
    z->show();
    e->show();
    if (FNarzedzia)
        FNarzedzia->raise();
    UstawWygladPola(Nr);
    UlozPole(Nr);
}

void TForm1::UsunPolaPomiarowe()
{
    for (int Nr = 1; Nr <= MAX_WYMIAROW; ++Nr) {
        delete edit_pomiar[Nr];
        edit_pomiar[Nr] = nullptr;
        delete label_pomiar[Nr];
        label_pomiar[Nr] = nullptr;
    }
    FPrzeciagany = 0;
    Dokument().FBiezacePole = 0;
    FBlyskNr = 0;
    FLupaNr = -1;
    FPasekNr = 0;
}

void TForm1::OznaczBiezace()
{
    const bool edycja = Dokument().edycja;
    for (TZnacznik *z : label_pomiar)
        if (z)
            z->setCursor(edycja ? Qt::SizeAllCursor : Qt::ArrowCursor);
    UlozWszystkiePola();
    PodswietlBiezace();
}

void TForm1::UstawWygladPola(int Nr)
{
    if (Nr < 1 || Nr > MAX_WYMIAROW || !edit_pomiar[Nr])
        return;
    const TDokument &d = Dokument();
    TPolePomiarowe *e = edit_pomiar[Nr];
    const bool obliczany = d.Obliczany[Nr];
    e->setReadOnly(obliczany);
    e->setAttribute(Qt::WA_InputMethodEnabled, false); // read-only switches it back on
    e->setFocusPolicy(obliczany ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(obliczany ? QPalette::Button : QPalette::Base));
    e->setPalette(p);
    if (!obliczany)
        e->setToolTip(QString());
    if (!d.Zmierzony[Nr])
        e->setText(obliczany ? QString() : FormatFloat(QStringLiteral("0.00"), 0));
}

bool TForm1::Edit5KeyPress(TPolePomiarowe *Sender, QKeyEvent *Key)
{
    FOstatniKlawisz = Teraz();
    if (KlawiszEnter(Key)) {
        PrzyjmijZPola(*this, Sender->Tag, TZrodloOdczytu::Klawiatura);
        return true;
    }

    // The arrows between boxes are the window's (FormKeyDown): they never get here.
    const Qt::KeyboardModifiers mod = Key->modifiers() & ~Qt::KeypadModifier;

    // Printable characters go through the number filter one by one, so a
    // caliper's "+" or blanks are dropped without breaking the reading;
    // what the filter refuses otherwise stays visible for the warning.
    const QString tekst = Key->text();
    if (tekst.isEmpty() || std::any_of(tekst.begin(), tekst.end(), [](QChar c) { return c.unicode() < 32; }))
        return false;
    if (mod & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // A scan being typed keeps its characters as they come; the box shows
    // again what it held before once the code has gone to the strip.
    QString poWpisaniu = Sender->text();
    if (Sender->hasSelectedText())
        poWpisaniu.remove(Sender->selectionStart(), Sender->selectionLength());
    poWpisaniu.insert(Sender->hasSelectedText() ? Sender->selectionStart() : Sender->cursorPosition(), tekst);
    if (!Sender->isReadOnly() && MozeBycSkanem(poWpisaniu, PrefiksySkanu())) {
        if (!MozeBycSkanem(Sender->text(), PrefiksySkanu()))
            Sender->setProperty(PRZED_SKANEM, Sender->text());
        Sender->insert(tekst);
        return true;
    }
    for (QChar c : tekst) {
        const QChar z = ZnakPolaPomiaru(Sender->text(), Sender->selectionStart(), Sender->selectionLength(),
                                        Sender->cursorPosition(), c);
        if (!z.isNull() && !Sender->isReadOnly())
            Sender->insert(QString(z));
    }
    return true;
}

void TForm1::PolePomiaroweEnter(TPolePomiarowe *Sender)
{
    TDokument &d = Dokument();
    d.FBiezacePole = Sender->Tag;
    PanelRysunek->PokazPoleWWidoku(Sender->Tag, false);
    if (!d.edycja) {
        PodswietlBiezace();
        Sender->selectAll();
        SesjaPomiaru().PokazPrzyrzadPola(Sender->Tag);
    }
}

void TForm1::NastepnePole()
{
    const TDokument &d = Dokument();
    // The window's own focus widget: the box the keys go to even while the
    // window is not the active one.
    auto *pole = qobject_cast<TPolePomiarowe *>(focusWidget());
    int Nr = pole ? pole->Tag : d.FBiezacePole;
    if (Nr < 1 || Nr > MAX_WYMIAROW || !edit_pomiar[Nr])
        return;
    // As Tab: the next measured box in dimension order.
    const int nastepny = SasiedniePole(d, Nr, +1, [this](int n) { return MozeMiecFokus(edit_pomiar[n]); });
    if (nastepny != Nr) {
        Skup(this, edit_pomiar[nastepny], Qt::TabFocusReason);
        return;
    }
    // After the last box: the next tab stop of the window that is not a box.
    // Without one the drawing panel takes the focus, so a further reading
    // never wraps round into the first box of a finished part.
    int ostatni = Nr;
    for (int n = Nr + 1; n <= MAX_WYMIAROW; ++n)
        if (edit_pomiar[n])
            ostatni = n;
    QWidget *w = edit_pomiar[ostatni]->nextInFocusChain();
    for (; w && w != edit_pomiar[ostatni]; w = w->nextInFocusChain()) {
        if (qobject_cast<TPolePomiarowe *>(w))
            break;
        if (w->window() == this && (w->focusPolicy() & Qt::TabFocus) && MozeMiecFokus(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    PanelRysunek->setFocus(Qt::TabFocusReason);
}

QString TForm1::WpiszOdczyt(const QString &Wartosc)
{
    const TDokument &d = Dokument();
    QWidget *modalne = QApplication::activeModalWidget();
    if (modalne && modalne != this) {
        // A gauge study's run takes the reading into its own box.
        if (modalne->property("PrzyjmujeOdczyt").toBool()) {
            QString powod;
            QMetaObject::invokeMethod(modalne, "WpiszOdczyt", Q_RETURN_ARG(QString, powod), Q_ARG(QString, Wartosc));
            return powod;
        }
        // A window made for the caliper's button takes its Enter, as it
        // would from the keys; the value itself means nothing there.
        if (modalne->property("PrzyjmujeSuwmiarke").toBool()) {
            QWidget *cel = modalne->focusWidget() ? modalne->focusWidget() : modalne;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(cel, &enter);
            return QStringLiteral("otwarte było okno wyniku");
        }
        return QStringLiteral("otwarte jest inne okno");
    }
    const QWidget *aktywne = QApplication::activeWindow();
    if (aktywne && aktywne != this)
        return QStringLiteral("otwarte jest inne okno");
    // No project, editing, no box or a computed one: the session says why.
    QPointer<TPolePomiarowe> pole = qobject_cast<TPolePomiarowe *>(focusWidget());
    const bool wBoksie = pole && MozeMiecFokus(pole) && !d.nazwa_rysunku.isEmpty() && !d.edycja;
    // The reading replaces what the box holds, as typed after the focus
    // arrived; the box shows it while it is judged.
    if (wBoksie && !pole->isReadOnly()) {
        FOstatniKlawisz = Teraz();
        pole->setText(TekstPolaPoWpisaniu(pole->text(), Wartosc));
    }
    return PrzyjmijZPola(*this, pole && MozeMiecFokus(pole) ? pole->Tag : 0, TZrodloOdczytu::Port);
}

void TForm1::PrzejdzDoPola(int Kierunek)
{
    TDokument &d = Dokument();
    if (d.pozycja_max <= 0)
        return;
    if (d.FBiezacePole < 1 || d.FBiezacePole > d.pozycja_max) {
        UstawFokusNaPierwszymPolu();
        return;
    }
    const int Nr = SasiedniePole(d, d.FBiezacePole, Kierunek, [this](int n) { return edit_pomiar[n] != nullptr; });
    if (edit_pomiar[Nr] && MozeMiecFokus(edit_pomiar[Nr]))
        Skup(this, edit_pomiar[Nr], Qt::OtherFocusReason);
}

void SkoczDoWymiaru(TForm1 &F, int Nr)
{
    if (Dokument().edycja || Nr < 1 || Nr > MAX_WYMIAROW || !MozeMiecFokus(F.edit_pomiar[Nr]))
        return;
    // A grey box takes the keyboard as a click gives it.
    Skup(&F, F.edit_pomiar[Nr], Dokument().Obliczany[Nr] ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    F.PanelRysunek->PokazPoleWWidoku(Nr, true);
}

void TForm1::ButtonPoprzedniClick()
{
    PrzejdzDoPola(-1);
}

void TForm1::ButtonNastepnyClick()
{
    PrzejdzDoPola(+1);
}

void TForm1::UstawFokusNaPierwszymPolu()
{
    TDokument &d = Dokument();
    const int Nr = PierwszePole(d, [this](int n) { return edit_pomiar[n] != nullptr; });
    if (Nr == 0)
        return;
    d.FBiezacePole = Nr;
    WrocAktywnosc(this);
    if (MozeMiecFokus(edit_pomiar[Nr]))
        Skup(this, edit_pomiar[Nr], Qt::OtherFocusReason);
}

void TForm1::FokusPierwszegoPolaAsync()
{
    if (Dokument().edycja)
        return;
    UstawFokusNaPierwszymPolu();
    const int Nr = PierwszePole(Dokument(), [this](int n) { return edit_pomiar[n] != nullptr; });
    if (Nr > 0)
        PanelRysunek->PokazPoleWWidoku(Nr, true);
}

int TForm1::BiezacyNr() const
{
    const TDokument &d = Dokument();
    const int Nr = d.edycja ? d.pozycja_pomiaru : d.FBiezacePole;
    if (Nr < 1 || Nr > MAX_WYMIAROW || Nr > d.pozycja_max || !edit_pomiar[Nr])
        return 0;
    return Nr;
}

void TForm1::ZerujPomiar()
{
    const TDokument &d = Dokument();
    SesjaPomiaru().NowaCzesc();
    ListBox1->clear();
    const QColor tekstOkna = QApplication::palette().color(QPalette::Text);
    for (int Nr = 1; Nr <= std::min(d.pozycja_max, MAX_WYMIAROW); ++Nr)
        if (edit_pomiar[Nr]) {
            UstawKolorTekstu(edit_pomiar[Nr], tekstOkna);
            UstawWygladPola(Nr);
        }
    FLabelZapis->clear();
    FLabelZapis->setToolTip(QString());
    PrzeliczWzory();
    OdswiezPasek();
}

void TForm1::Button4Click()
{
    if (!ZakonczPomiar())
        return;
    CheckBox1->setChecked(false);
    if (Dokument().edycja)
        UstawTrybEdycji(false);
    ZerujPomiar();
    UstawFokusNaPierwszymPolu();
    QMetaObject::invokeMethod(this, [this] { FokusPierwszegoPolaAsync(); }, Qt::QueuedConnection);
}

void TForm1::MenuPomijanieClick()
{
    PomijaniePomiarow = MenuPomijanie->isChecked();
    ZapiszKonfiguracje();
}

void TForm1::MenuPomiarAutomatycznyClick()
{
    PomiarAutomatyczny = MenuAutomatyczny->isChecked();
    ZapiszKonfiguracje();
}

void TForm1::TimerPrzypomnieniaTimer()
{
    const TDokument &d = Dokument();
    const qint64 teraz = Teraz();
    if (d.edycja || d.nazwa_rysunku.isEmpty() || BiezacyNr() == 0 || PomiarKompletny(d)) {
        FOstatniKlawisz = teraz;
        return;
    }
    if (teraz - FOstatniKlawisz < CZAS_PRZYPOMNIENIA)
        return;
    FOstatniKlawisz = teraz;
    if (FTimerBlysku && !FTimerBlysku->isActive())
        StartBlysku(BiezacyNr());
}

void TForm1::PokazWynikAsync()
{
    ++FWynikAsyncWywolan;
    TDokument &d = Dokument();
    if (d.edycja || !PomiarKompletny(d))
        return;
    const TPodsumowanieWyniku p = PodsumujWynik(d);
    const bool nastepny
        = PokazWynikPomiaru(p.NOK(), p.IleOK, p.IleNOK, p.IlePominietych, p.WymiaryNOK, OpisDetalu(), this,
                            !PomiarNiezapisany(d), FStan->Komunikat(TWarstwaStanu::Alarm));
    WrocAktywnosc(this);
    if (nastepny) {
        Button4Click();
        return;
    }
    const int Nr = p.PierwszyNOK > 0 ? p.PierwszyNOK : d.FBiezacePole;
    if (Nr >= 1 && Nr <= MAX_WYMIAROW && MozeMiecFokus(edit_pomiar[Nr]))
        Skup(this, edit_pomiar[Nr], Qt::OtherFocusReason);
}

void TForm1::PrzeliczWzory()
{
    if (Dokument().nazwa_rysunku.isEmpty())
        return;
    PokazPolaWzorow(*this, SesjaPomiaru().Przelicz());
}
