/*
 * Connects the ballooned drawing to the main window: pointing at callouts, showing their leaders
 * and exporting the PDF. PodlaczRysunekZBalonami creates a TObslugaBalonow owned by the form, and
 * the other functions find it there by its object name. Its application-wide event filter leads
 * from a field's context menu to a click on the drawing, whose place Zapisz stores in the project;
 * the model's change signal then repaints the overlay. The export commits pending edits first and
 * then runs in the background from the project file.
 */
#include "reports/RysunekZBalonamiOkno.h"

#include "app/Dialogi.h"
#include "app/Unit1.h"
#include "measuring/PolePomiarowe.h"
#include "project/CyklProjektu.h"
#include "project/Dokument.h"
#include "project/ModelProjektu.h"
#include "project/PlikIni.h"
#include "project/Tlo.h"
#include "reports/RysunekZBalonami.h"
#include "ui/Wyglad.h"
#include "view/PanelRysunku.h"
#include "view/Znacznik.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

const QString TYTUL = QStringLiteral("Rysunek z balonami");
const QString TYP_ARKUSZ = QStringLiteral("Rysunek z balonami (*.pdf)");
// The save dialog returns the chosen filter as text, and comparing it with this constant decides
// whether the table is added. The two filter texts must therefore stay different.
const QString TYP_Z_TABELA = QStringLiteral("Rysunek z balonami i wykaz charakterystyk (*.pdf)");

// In edit mode, the leaders the balloons will have: from each field to the
// place of its callout, over the sheet and under the fields (made before them).
class TNakladkaOdnosnikow : public QWidget {
public:
    TNakladkaOdnosnikow(TForm1 &F) : QWidget(F.PanelRysunek), F(F)
    {
        setObjectName(QStringLiteral("nakladkaOdnosnikow"));
        // The overlay covers the whole panel, so clicks have to pass through it to the drawing
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(F.PanelRysunek->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const TDokument &d = Dokument();
        const TWidok &v = F.PanelRysunek->Widok;
        // Nothing is drawn outside edit mode, before the view has a width, or while the model
        // holds a different project than the document, whose places would not belong to these
        // fields.
        if (!d.edycja || d.FPlikIni.isEmpty() || v.FRysW <= 0 || !ModelProjektu().Jest(d.FPlikIni))
            return;
        const TPlikIni &ini = ModelProjektu().Ini();
        const int n = std::min(d.pozycja_max, int(MAX_WYMIAROW));
        QPainter c(this);
        c.setRenderHint(QPainter::Antialiasing);
        for (int nr = 1; nr <= n; ++nr) {
            double x = 0, y = 0;
            // Skips numbers without a field on screen and those whose callout is absent or
            // unreadable.
            if (!F.edit_pomiar[nr] || !CzytajOdnosnik(ini, nr, x, y))
                continue;
            const QPointF pole(v.PunktX(d.PozX[nr]), v.PunktY(d.PozY[nr])), cel(v.PunktX(x), v.PunktY(y));
            c.setPen(QPen(W_AKCENT, 1.5, Qt::DashLine));
            c.drawLine(pole, cel);
            c.setPen(Qt::NoPen);
            c.setBrush(W_AKCENT);
            c.drawEllipse(cel, 3, 3);
        }
    }

private:
    TForm1 &F;
};

// The main window's part of the ballooned drawing: the pointing of a
// callout's place and the write in progress.
class TObslugaBalonow : public QObject {
public:
    explicit TObslugaBalonow(TForm1 &F) : QObject(&F), F(F)
    {
        setObjectName(QStringLiteral("obslugaBalonow"));
        // Installed on the application because the events go to the fields and markers, not to the
        // form. The filter therefore sees events of every widget and must return false for
        // whatever is not its own.
        qApp->installEventFilter(this);
        if (F.PanelRysunek) {
            FNakladka = new TNakladkaOdnosnikow(F);
            // The overlay is also the connection's context object, so the connection ends with it
            // when the panel is destroyed first.
            connect(&ModelProjektu(), &TModelProjektu::Zmieniony, FNakladka, [n = FNakladka] { n->update(); });
        }
    }
    // Ends a pointing still in progress, or the cross cursor would stay over the whole
    // application.
    ~TObslugaBalonow() override { Zakoncz(); }

    void Wskaz(int Nr)
    {
        // Override cursors form a stack. Ending an earlier pointing first keeps one cursor set for
        // one restored when the user picks another dimension without clicking.
        Zakoncz();
        FWskazywany = Nr;
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("Kliknij na rysunku miejsce wymiaru D%1 (Esc - rezygnacja)").arg(Nr),
                           F.PanelRysunek);
    }
    void Zakoncz()
    {
        // Safe to call when nothing is being pointed at: the cursor is restored only if Wskaz has
        // set it.
        if (FWskazywany) {
            QGuiApplication::restoreOverrideCursor();
            QToolTip::hideText();
        }
        FWskazywany = 0;
    }

    TForm1 &F;
    int FWskazywany = 0;
    // Set when a press was consumed, so that the release belonging to it is consumed as well, even
    // though FWskazywany is already 0 by then.
    bool FPolknijPuszczenie = false;
    TZadanieTla FZapis;
    QPointer<TNakladkaOdnosnikow> FNakladka; // on the drawing panel, which may go first

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::ContextMenu:
            if (const int nr = NumerPola(o)) {
                Menu(nr, static_cast<QContextMenuEvent *>(e)->globalPos());
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click arrives in place of the second press, so both are handled alike.
            // Presses outside the drawing pass through and leave the pointing active.
            if (!FWskazywany || !NaRysunku(o))
                return false;
            // The left button stores the place; any other one cancels.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                Ustaw(static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
            else
                Zakoncz();
            FPolknijPuszczenie = true;
            return true;
        case QEvent::MouseButtonRelease:
            // The press was ours: the panel's click must not move a field.
            if (FPolknijPuszczenie && NaRysunku(o)) {
                FPolknijPuszczenie = false;
                return true;
            }
            return false;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // A field moved (dragged, the view zoomed): its leader follows.
            if (FNakladka && o->isWidgetType() && static_cast<QWidget *>(o)->parentWidget() == F.PanelRysunek
                && o != FNakladka)
                FNakladka->update();
            // The overlay is not in a layout, so it has to take over the panel's new size here or
            // leaders would be cut off at the old edge.
            if (FNakladka && o == F.PanelRysunek && e->type() == QEvent::Resize)
                FNakladka->setGeometry(F.PanelRysunek->rect());
            return false;
        case QEvent::KeyPress:
            // Esc is consumed just during pointing; otherwise it goes on to the widget that has
            // the focus.
            if (FWskazywany && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
                Zakoncz();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // The dimension whose field or marker `o` is (edit mode only), else 0.
    int NumerPola(QObject *o) const
    {
        const TDokument &d = Dokument();
        if (!d.edycja)
            return 0;
        // The count is capped at MAX_WYMIAROW, as in the overlay, to bound the index into the
        // form's arrays.
        for (int nr = 1; nr <= std::min(d.pozycja_max, int(MAX_WYMIAROW)); ++nr)
            if (o && (o == F.label_pomiar[nr] || o == F.edit_pomiar[nr]))
                return nr;
        return 0;
    }
    bool NaRysunku(QObject *o) const
    {
        auto *w = qobject_cast<QWidget *>(o);
        // Fields lying on the panel count as the drawing too, so a callout hidden under a field
        // can still be pointed at.
        return w && F.PanelRysunek && (w == F.PanelRysunek || F.PanelRysunek->isAncestorOf(w));
    }

    void Menu(int Nr, const QPoint &Gdzie)
    {
        QMenu m(&F);
        QAction *wskaz = m.addAction(QStringLiteral("Wskaż miejsce wymiaru na rysunku"));
        connect(wskaz, &QAction::triggered, this, [this, Nr] { Wskaz(Nr); });
        double x = 0, y = 0;
        // Removal is offered when a readable place is stored. Its action passes an empty text,
        // which Zapisz takes as a request to delete the key.
        if (CzytajOdnosnik(ModelProjektu().Dla(Dokument().FPlikIni), Nr, x, y))
            connect(m.addAction(QStringLiteral("Usuń miejsce wymiaru (balon bez linii odniesienia)")),
                    &QAction::triggered, this, [this, Nr] { Zapisz(Nr, QString()); });
        m.exec(Gdzie);
    }

    void Ustaw(const QPoint &Ekran)
    {
        // The number is taken before Zakoncz, which resets it to 0.
        const int nr = FWskazywany;
        Zakoncz();
        const TWidok &w = F.PanelRysunek->Widok;
        if (w.FRysW <= 0 || w.FRysH <= 0)
            return;
        const QPoint p = F.PanelRysunek->mapFromGlobal(Ekran);
        // From panel pixels to a fraction of the sheet: with the sheet starting at 100 and 800
        // wide, a click at 300 gives 0.25. A click beside the sheet lands on its nearest edge.
        const double u = std::clamp(double(p.x() - w.FRysX) / w.FRysW, 0.0, 1.0);
        const double v = std::clamp(double(p.y() - w.FRysY) / w.FRysH, 0.0, 1.0);
        Zapisz(nr, TekstOdnosnika(u, v));
    }

    // An empty place removes the key. An undo step as for any value of the dimension.
    void Zapisz(int Nr, const QString &Miejsce)
    {
        const TDokument &d = Dokument();
        if (!d.edycja || Nr < 1 || Nr > d.pozycja_max || d.FPlikIni.isEmpty())
            return;
        ZKomunikatem([&] {
            TEdycjaProjektu ini(d.FPlikIni);
            // Stands before the key is changed, since an undo step has to hold the state from
            // before the edit.
            F.ZapamietajWymiar(ini, Nr);
            if (Miejsce.isEmpty())
                ini.UsunKlucz(QString::number(Nr), KLUCZ_ODNOSNIKA);
            else
                ini.PiszTekst(QString::number(Nr), KLUCZ_ODNOSNIKA, Miejsce);
            ModelProjektu().Zapisz(ini);
        });
    }
};

// Null when the form has no handler attached. The class has no Q_OBJECT, so Qt cannot find it by
// type: it is looked up by name and then checked with dynamic_cast.
TObslugaBalonow *Obsluga(const TForm1 &F)
{
    return dynamic_cast<TObslugaBalonow *>(F.findChild<QObject *>(QStringLiteral("obslugaBalonow"),
                                                                  Qt::FindDirectChildrenOnly));
}

} // namespace

void ZapiszRysunekZBalonamiZOkna(TForm1 &F)
{
    const TDokument &d = Dokument();
    TObslugaBalonow *o = Obsluga(F);
    if (!o || !d.edycja || d.FPlikIni.isEmpty() || d.nazwa_rysunku.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Rysunek z balonami powstaje w trybie edycji otwartego projektu."),
                            rkInformacja, TYTUL);
        return;
    }
    if (o->FZapis.Trwa())
        return; // the one asked for is still being written
    // The export reads the project's file, so a value still being typed has to be committed before
    // it starts.
    F.ZatwierdzEdycje();
    const QFileInfo projekt(d.FPlikIni);
    QString typ;
    QString plik = Dialogi().WybierzPlikDoZapisu(
        TYTUL, projekt.absolutePath() + QLatin1Char('/') + projekt.completeBaseName() + QStringLiteral(" - balony.pdf"),
        TYP_ARKUSZ + QStringLiteral(";;") + TYP_Z_TABELA, &typ);
    if (plik.isEmpty())
        return;
    if (!plik.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        plik += QStringLiteral(".pdf");
    const bool tabela = typ == TYP_Z_TABELA;
    // A share the file goes to must not stop the window.
    o->FZapis = UruchomWTle(
        o, QStringLiteral("rysunek z balonami"),
        [projekt = d.FPlikIni, plik, tabela] {
            QString blad;
            const bool ok = ZapiszRysunekZBalonami(projekt, plik, tabela, &blad);
            return std::make_pair(ok, blad);
        },
        [plik](std::pair<bool, QString> w) {
            if (w.first)
                Dialogi().Komunikat(QStringLiteral("Zapisano rysunek z balonami:\r\n") + plik, rkInformacja, TYTUL);
            else
                Dialogi().Komunikat(w.second, rkBlad, TYTUL);
        });
}

void WskazMiejsceWymiaru(TForm1 &F, int Nr)
{
    if (TObslugaBalonow *o = Obsluga(F))
        o->Wskaz(Nr);
}

// Gives 0 when no dimension is being pointed at, and also when the form has no handler.
int WskazywanyWymiar(const TForm1 &F)
{
    const TObslugaBalonow *o = Obsluga(F);
    return o ? o->FWskazywany : 0;
}

void PodlaczRysunekZBalonami(TForm1 &F)
{
    // The form becomes the parent and deletes it, so the pointer is not kept.
    new TObslugaBalonow(F);
    // In the menu of the recognition tool, right after it.
    auto *rozpoznaj = F.findChild<QAction *>(QStringLiteral("menuRozpoznaj"));
    QMenu *menu = nullptr;
    // The action may sit in several places, such as a toolbar; the first one that is a menu is
    // taken. Without the action or a menu the new entry is left out, while the handler above stays
    // attached.
    for (QObject *o : rozpoznaj ? rozpoznaj->associatedObjects() : QList<QObject *>())
        if ((menu = qobject_cast<QMenu *>(o)))
            break;
    if (!menu)
        return;
    const QList<QAction *> pozycje = menu->actions();
    const qsizetype i = pozycje.indexOf(rozpoznaj);
    auto *a = new QAction(QStringLiteral("Rysunek z balonami…"), menu);
    a->setObjectName(QStringLiteral("menuRysunekZBalonami"));
    a->setToolTip(QStringLiteral("Rysunek z numerowanym balonem przy każdym wymiarze, do PDF"));
    QObject::connect(a, &QAction::triggered, &F, [f = &F] { ZapiszRysunekZBalonamiZOkna(*f); });
    // Inserted before the entry that follows the recognition tool; when there is none, a null
    // pointer makes Qt append it at the end.
    menu->insertAction(i + 1 < pozycje.size() ? pozycje[i + 1] : nullptr, a);
    // Checked each time the menu opens, so the entry follows edit mode without a signal for its
    // changes.
    QObject::connect(menu, &QMenu::aboutToShow, &F, [a] { a->setEnabled(Dokument().edycja); });
}
