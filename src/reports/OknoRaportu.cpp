/*
 * Runs the window in which the user picks a kind of report, completes the data for its forms and
 * saves or prints it. RodzajeRaportow describes each kind by its file types and functions, and the
 * window works from that list, finding the chosen kind by the combo box's index. Saving and
 * printing both begin with Przygotuj, which collects the fields and stores them beside the project
 * when the kind uses them. Printing draws from the data read when the window opened, while saving
 * hands the project and result paths to the kind's own function.
 */
#include "reports/OknoRaportu.h"

#include "app/Dialogi.h"
#include "archive/Wydruk.h"
#include "project/Liczebniki.h"
#include "reports/Raport.h"
#include "reports/RysunekZBalonami.h"
#include "reports/ZapisRaportu.h"
#include "settings/Konfiguracja.h"
#include "ui/Przycisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString TYP_PDF = QStringLiteral("Dokument PDF (*.pdf)");
// Also compared with the type the file dialog returns, so the dialog must be offered this very
// text.
const QString TYP_XLSX = QStringLiteral("Skoroszyt Excel (*.xlsx)");

// The path shared by the form reports: read the data, build the report with the given function,
// write the file. The function is called only once there is at least one piece.
bool ZapiszZDanych(const QString &projekt, const QStringList &wyniki, const QString &plik, QString *blad,
                   const std::function<TRaport(const TDaneRaportu &)> &raport)
{
    TDaneRaportu d;
    if (!CzytajDaneRaportu(projekt, wyniki, d, blad))
        return false;
    if (d.Sztuki.isEmpty()) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać zaznaczonych pomiarów.");
        return false;
    }
    return ZapiszRaport(plik, raport(d), blad);
}

// A cell nobody has filled has no item at all, as in rows from "Dodaj wiersz", and reads as empty
// text.
QString Komorka(const QTableWidget *t, int w, int k)
{
    const QTableWidgetItem *i = t->item(w, k);
    return i ? i->text().trimmed() : QString();
}

QTableWidget *Tabela(QWidget *rodzic, const QStringList &kolumny)
{
    auto *t = new QTableWidget(0, int(kolumny.size()), rodzic);
    t->setHorizontalHeaderLabels(kolumny);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setVisible(false);
    return t;
}

void Wstaw(QTableWidget *t, const QStringList &wartosci)
{
    const int w = t->rowCount();
    t->insertRow(w);
    // Values beyond the last column are dropped; columns without a value get no item, so an empty
    // list adds a blank row.
    for (int k = 0; k < wartosci.size() && k < t->columnCount(); ++k)
        t->setItem(w, k, new QTableWidgetItem(wartosci[k]));
}

// A table with "Dodaj wiersz" and "Usuń wiersz" under it.
QWidget *ZPrzyciskami(QWidget *rodzic, QTableWidget *t, const QString &tytul)
{
    auto *w = new QWidget(rodzic);
    auto *u = new QVBoxLayout(w);
    u->setContentsMargins(0, 0, 0, 0);
    u->addWidget(new QLabel(tytul, w));
    u->addWidget(t, 1);
    auto *dol = new QHBoxLayout();
    auto *dodaj = new TPrzycisk(QStringLiteral("Dodaj wiersz"), w);
    auto *usun = new TPrzycisk(QStringLiteral("Usuń wiersz"), w);
    for (TPrzycisk *p : {dodaj, usun}) {
        p->setFixedSize(130, 30);
        dol->addWidget(p);
    }
    dol->addStretch();
    u->addLayout(dol);
    // The table is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    QObject::connect(dodaj, &TPrzycisk::clicked, t, [t] {
        Wstaw(t, {});
        t->setCurrentCell(t->rowCount() - 1, 0);
    });
    QObject::connect(usun, &TPrzycisk::clicked, t, [t] {
        // The current row is -1 when no cell is current, for instance in an empty table.
        if (t->currentRow() >= 0)
            t->removeRow(t->currentRow());
    });
    return w;
}

} // namespace

// The order here is the order in the combo box, whose index later picks the entry. A new kind
// needs Formularze to be printable and Zapisz to be saved.
QVector<TRodzajRaportuOkna> RodzajeRaportow()
{
    const auto zFormularzy = [](const QString &nazwa, bool fai,
                                std::function<TRaport(const TDaneRaportu &, const TDaneFai &)> formularze) {
        TRodzajRaportuOkna r;
        r.Nazwa = nazwa;
        r.Typy = TYP_PDF + QStringLiteral(";;") + TYP_XLSX;
        r.Fai = fai;
        r.Formularze = formularze;
        // `formularze` is captured by value because this function outlives the call that made it.
        // The inner one may hold references, since ZapiszZDanych uses it before returning.
        r.Zapisz = [formularze](const QString &p, const QStringList &w, const TDaneFai &f, const QString &plik,
                                QString *blad) {
            return ZapiszZDanych(p, w, plik, blad, [&](const TDaneRaportu &d) { return formularze(d, f); });
        };
        return r;
    };
    // The ballooned drawing is the part's own: the results chosen do not
    // change it; for the quality office it comes with its characteristics.
    TRodzajRaportuOkna balony;
    // Formularze is left unset, which is what turns the print button off for this kind.
    balony.Nazwa = QStringLiteral("Rysunek z balonami");
    balony.Typy = QStringLiteral("Rysunek z balonami i wykaz charakterystyk (*.pdf)");
    balony.Zapisz = [](const QString &p, const QStringList &, const TDaneFai &, const QString &plik, QString *blad) {
        return ZapiszRysunekZBalonami(p, plik, true, blad);
    };
    return {
        zFormularzy(QStringLiteral("Raport pierwszej sztuki AS9102 (FAI)"), true, RaportFai),
        zFormularzy(QStringLiteral("Wyniki wymiarowe PPAP"), false,
                    [](const TDaneRaportu &d, const TDaneFai &) { return RaportPpap(d); }),
        balony,
    };
}

TOknoRaportu::TOknoRaportu(const QString &Projekt, const QStringList &Wyniki, QWidget *Rodzic)
    : QDialog(Rodzic), FProjekt(Projekt), FWyniki(Wyniki), FRodzaje(RodzajeRaportow())
{
    setWindowTitle(QStringLiteral("Raport dla klienta"));
    QString blad;
    CzytajDaneFai(PlikDanychFai(Projekt), FFai, &blad);
    // Read once for the window: the count of pieces, the table of non-conformances, the suggested
    // names and the printout all come from FDane.
    CzytajDaneRaportu(Projekt, Wyniki, FDane);

    auto *uklad = new QVBoxLayout(this);
    auto *gora = new QFormLayout();
    ComboRodzaj = new QComboBox(this);
    for (const TRodzajRaportuOkna &r : FRodzaje)
        ComboRodzaj->addItem(r.Nazwa);
    gora->addRow(QStringLiteral("Rodzaj raportu:"), ComboRodzaj);
    LabelPomiary = new QLabel(this);
    // The count is of the pieces actually read; files that could not be read are mentioned only
    // when there are some.
    LabelPomiary->setText(Liczebnik(FDane.Sztuki.size(), QStringLiteral("pomiar"), QStringLiteral("pomiary"),
                                    QStringLiteral("pomiarów"))
                          + QStringLiteral(" części ") + FDane.NrCzesci
                          + (FDane.Nieczytelne.isEmpty() ? QString()
                                                         : QStringLiteral(" (nieczytelne pominięto: %1)")
                                                               .arg(FDane.Nieczytelne.size())));
    gora->addRow(QStringLiteral("Pomiary:"), LabelPomiary);
    uklad->addLayout(gora);

    Zakladki = new QTabWidget(this);
    // Form 1.
    auto *f1 = new QWidget(Zakladki);
    auto *u1 = new QFormLayout(f1);
    // Adds one labelled field to the first form, filled with the stored value, and returns it for
    // DaneFai to read later.
    const auto pole = [&](const QString &etykieta, const QString &wartosc) {
        auto *e = new QLineEdit(wartosc, f1);
        u1->addRow(etykieta, e);
        return e;
    };
    EditNrRaportu = pole(QStringLiteral("Nr raportu FAI:"), FFai.NrRaportu);
    // The number made from the data is only a placeholder. A field left empty is stored as empty,
    // so the number is not frozen in the file.
    EditNrRaportu->setPlaceholderText(NumerRaportuFai(FDane));
    EditZamowienie = pole(QStringLiteral("Nr zamówienia:"), FFai.NrZamowienia);
    EditKodDostawcy = pole(QStringLiteral("Kod dostawcy:"), FFai.KodDostawcy);
    EditZmiany = pole(QStringLiteral("Dodatkowe zmiany:"), FFai.DodatkoweZmiany);
    EditProces = pole(QStringLiteral("Proces wytwarzania:"), FFai.ProcesTechnologiczny);
    CheckCzesciowy = new QCheckBox(QStringLiteral("FAI częściowy"), f1);
    CheckCzesciowy->setChecked(FFai.Czesciowy);
    u1->addRow(QString(), CheckCzesciowy);
    EditPowod = pole(QStringLiteral("Powód częściowego FAI:"), FFai.PowodCzesciowego);
    EditUwagi = pole(QStringLiteral("Uwagi:"), FFai.Uwagi);
    Zakladki->addTab(f1, QStringLiteral("Formularz 1"));

    // Form 2.
    auto *f2 = new QWidget(Zakladki);
    auto *u2 = new QVBoxLayout(f2);
    TabelaMaterialow = Tabela(f2, {QStringLiteral("Materiał lub proces"), QStringLiteral("Nr normy"),
                                   QStringLiteral("Kod"), QStringLiteral("Kod dostawcy procesu"),
                                   QStringLiteral("Zatwierdzenie klienta"), QStringLiteral("Nr świadectwa")});
    // The values go in the order of the columns, and DaneFai reads them back by the same
    // positions.
    for (const TMaterialFai &m : FFai.Materialy)
        Wstaw(TabelaMaterialow, {m.Nazwa, m.Specyfikacja, m.Kod, m.Dostawca, m.Zatwierdzenie, m.Certyfikat});
    TabelaTestow = Tabela(f2, {QStringLiteral("Nr procedury badania"), QStringLiteral("Nr raportu odbioru")});
    for (const TTestFai &t : FFai.Testy)
        Wstaw(TabelaTestow, {t.Procedura, t.Raport});
    u2->addWidget(ZPrzyciskami(f2, TabelaMaterialow, QStringLiteral("Materiały i procesy specjalne:")), 2);
    u2->addWidget(ZPrzyciskami(f2, TabelaTestow, QStringLiteral("Badania funkcjonalne:")), 1);
    Zakladki->addTab(f2, QStringLiteral("Formularz 2"));

    // Form 3: a non-conformance number for each characteristic out of
    // tolerance in the chosen pieces, and a note.
    auto *f3 = new QWidget(Zakladki);
    auto *u3 = new QVBoxLayout(f3);
    TabelaNiezgodnosci = Tabela(f3, {QStringLiteral("Nr"), QStringLiteral("Wymaganie"),
                                     QStringLiteral("Nr niezgodności"), QStringLiteral("Uwagi")});
    for (int k = 0; k < FDane.Cechy.size(); ++k) {
        // One measured piece out of tolerance is enough. Skipped and missing values do not count,
        // since only Zmierzony has a verdict to go by.
        bool nok = false;
        for (const TSztukaRaportu &s : FDane.Sztuki)
            nok = nok || (s.Wartosci[k].Stan == TStanWartosci::Zmierzony && !s.Wartosci[k].OK);
        const int nr = FDane.Cechy[k].Nr;
        // A characteristic that already has a number or a note is listed even when these pieces
        // are in tolerance, so that the entry can be seen and cleared.
        if (!nok && !FFai.UwagiCech.contains(nr) && !FFai.Niezgodnosci.contains(nr))
            continue;
        Wstaw(TabelaNiezgodnosci, {QString::number(nr), FDane.Cechy[k].Wymaganie, FFai.Niezgodnosci.value(nr),
                                   FFai.UwagiCech.value(nr)});
        const int w = TabelaNiezgodnosci->rowCount() - 1;
        // The first two columns cannot be edited: DaneFai takes the characteristic's number from
        // column 0 as the key, and a changed one would move the entry to another characteristic.
        for (int c = 0; c < 2; ++c)
            TabelaNiezgodnosci->item(w, c)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    auto *opis3 = new QLabel(TabelaNiezgodnosci->rowCount() == 0
                                 ? QStringLiteral("Wszystkie cechy zaznaczonych pomiarów są w tolerancji.")
                                 : QStringLiteral("Cechy poza tolerancją: wpisz numer niezgodności."),
                             f3);
    u3->addWidget(opis3);
    u3->addWidget(TabelaNiezgodnosci, 1);
    Zakladki->addTab(f3, QStringLiteral("Niezgodności"));
    uklad->addWidget(Zakladki, 1);

    auto *dol = new QHBoxLayout();
    dol->addStretch();
    PrzZapisz = new TPrzycisk(QStringLiteral("Zapisz raport…"), this);
    PrzZapisz->SetRodzaj(rpGlowny);
    PrzDrukuj = new TPrzycisk(QStringLiteral("Drukuj…"), this);
    PrzAnuluj = new TPrzycisk(QStringLiteral("Anuluj"), this);
    for (TPrzycisk *p : {PrzDrukuj, PrzZapisz, PrzAnuluj}) {
        p->setFixedSize(150, 34);
        dol->addWidget(p);
    }
    uklad->addLayout(dol);
    // The window closes only after a finished save. A cancelled file choice or an error leaves it
    // open with the entries as typed.
    connect(PrzZapisz, &TPrzycisk::clicked, this, [this] {
        if (ZapiszClick())
            accept();
    });
    connect(PrzDrukuj, &TPrzycisk::clicked, this, [this] {
        if (DrukujClick())
            accept();
    });
    connect(PrzAnuluj, &TPrzycisk::clicked, this, &QDialog::reject);
    connect(ComboRodzaj, &QComboBox::currentIndexChanged, this, [this] { RodzajChange(); });
    // The combo box was filled before its signal was connected, so the first state has to be set
    // by hand.
    RodzajChange();
    resize(820, 560);
}

void TOknoRaportu::RodzajChange()
{
    // The index is -1 with nothing selected, hence the range checks. The tabs show only for kinds
    // that use the first-article data, the print button works only for kinds with forms.
    const int i = ComboRodzaj->currentIndex();
    Zakladki->setVisible(i >= 0 && i < FRodzaje.size() && FRodzaje[i].Fai);
    PrzDrukuj->setEnabled(i >= 0 && i < FRodzaje.size() && FRodzaje[i].Formularze);
}

// Gives the chosen kind and the current entries to both buttons. Rodzaj points into FRodzaje, so
// that list must stay unchanged while it is used. False means the caller must stop; a failed write
// has been reported by then.
bool TOknoRaportu::Przygotuj(const TRodzajRaportuOkna *&Rodzaj, TDaneFai &Fai)
{
    const int i = ComboRodzaj->currentIndex();
    if (i < 0 || i >= FRodzaje.size())
        return false;
    Rodzaj = &FRodzaje[i];
    Fai = DaneFai();
    QString blad;
    // Kept with the part whatever becomes of the report.
    if (Rodzaj->Fai && !ZapiszDaneFai(PlikDanychFai(FProjekt), Fai, &blad)) {
        Dialogi().Komunikat(blad, rkBlad);
        return false;
    }
    return true;
}

bool TOknoRaportu::DrukujClick()
{
    const TRodzajRaportuOkna *rodzaj = nullptr;
    TDaneFai fai;
    // The entries are stored first, so they are kept even if there turns out to be no printer or
    // the user cancels the choice of one.
    if (!Przygotuj(rodzaj, fai) || !rodzaj->Formularze)
        return false;
    const TRodzajRaportuOkna &r = *rodzaj;
    // The forms are built for at least one piece; saving has the same check in ZapiszZDanych.
    if (FDane.Sztuki.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Nie można odczytać zaznaczonych pomiarów."), rkBlad);
        return false;
    }
    if (!JestDrukarka()) {
        Dialogi().Komunikat(QStringLiteral("Nie znaleziono żadnej drukarki."));
        return false;
    }
    QPrinter p(QPrinter::HighResolution);
    // The layout is set before the printer dialog is given the printer, and before painting
    // starts.
    p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    if (!Dialogi().WybierzDrukarke(p))
        return false;
    // Built from the entries just collected, not from FFai, which still holds what was read when
    // the window opened.
    const TRaport raport = r.Formularze(FDane, fai);
    p.setDocName(raport.Tytul);
    bool ok = false;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QPainter C;
        // begin() fails when the printer cannot be started; ok then stays false and the message
        // below is shown.
        if (C.begin(&p)) {
            ok = RysujRaport(C, p, raport) > 0;
            // end() stands first so that it runs even when drawing gave nothing: with the operands
            // swapped, a false ok would skip it. The job succeeds only if both did.
            ok = C.end() && ok;
        }
        // The normal cursor returns before any message is shown, so the user does not face a
        // dialog with the wait cursor.
        QGuiApplication::restoreOverrideCursor();
    }
    if (!ok)
        Dialogi().Komunikat(QStringLiteral("Nie udało się wydrukować raportu."), rkBlad);
    return ok;
}

TDaneFai TOknoRaportu::DaneFai() const
{
    // Starts from the stored data, because the third table lists only some characteristics:
    // numbers and notes for the others have to survive the next write of the whole file.
    TDaneFai d = FFai;
    d.NrRaportu = EditNrRaportu->text().trimmed();
    d.NrZamowienia = EditZamowienie->text().trimmed();
    d.KodDostawcy = EditKodDostawcy->text().trimmed();
    d.DodatkoweZmiany = EditZmiany->text().trimmed();
    d.ProcesTechnologiczny = EditProces->text().trimmed();
    d.Czesciowy = CheckCzesciowy->isChecked();
    d.PowodCzesciowego = EditPowod->text().trimmed();
    d.Uwagi = EditUwagi->text().trimmed();
    // Materials and tests are shown in full, so their lists are rebuilt from the tables; a row
    // removed there is gone. Blank rows may remain and are dropped when the file is written.
    d.Materialy.clear();
    for (int w = 0; w < TabelaMaterialow->rowCount(); ++w)
        d.Materialy.append({Komorka(TabelaMaterialow, w, 0), Komorka(TabelaMaterialow, w, 1),
                            Komorka(TabelaMaterialow, w, 2), Komorka(TabelaMaterialow, w, 3),
                            Komorka(TabelaMaterialow, w, 4), Komorka(TabelaMaterialow, w, 5)});
    d.Testy.clear();
    for (int w = 0; w < TabelaTestow->rowCount(); ++w)
        d.Testy.append({Komorka(TabelaTestow, w, 0), Komorka(TabelaTestow, w, 1)});
    for (int w = 0; w < TabelaNiezgodnosci->rowCount(); ++w) {
        const int nr = Komorka(TabelaNiezgodnosci, w, 0).toInt();
        // Removed first and put back only when the cell has text. If characteristic 7 had a number
        // and its cell is now empty, the entry disappears instead of keeping the old number.
        d.Niezgodnosci.remove(nr);
        d.UwagiCech.remove(nr);
        if (!Komorka(TabelaNiezgodnosci, w, 2).isEmpty())
            d.Niezgodnosci.insert(nr, Komorka(TabelaNiezgodnosci, w, 2));
        if (!Komorka(TabelaNiezgodnosci, w, 3).isEmpty())
            d.UwagiCech.insert(nr, Komorka(TabelaNiezgodnosci, w, 3));
    }
    return d;
}

bool TOknoRaportu::ZapiszClick()
{
    const TRodzajRaportuOkna *rodzaj = nullptr;
    TDaneFai fai;
    // The entries are on disk before the file dialog opens, so cancelling the choice of a file
    // does not lose them.
    if (!Przygotuj(rodzaj, fai))
        return false;
    const TRodzajRaportuOkna &r = *rodzaj;
    QString blad;
    // Suggested beside the project: part number A1 with the first-article report gives
    // "A1_FAI.pdf". The part number is free text, so it goes through BezpiecznaNazwaPliku before
    // becoming a file name.
    const QString propozycja = FolderPliku(FProjekt) + BezpiecznaNazwaPliku(FDane.NrCzesci)
        + (r.Fai ? QStringLiteral("_FAI") : QStringLiteral("_PPAP")) + QStringLiteral(".pdf");
    QString typ;
    QString plik = Dialogi().WybierzPlikDoZapisu(QStringLiteral("Zapisz raport"), propozycja, r.Typy, &typ);
    // An empty path means the choice was cancelled, which needs no message.
    if (plik.isEmpty())
        return false;
    // A name typed without its extension gets that of the chosen type.
    if (FormatPlikuRaportu(plik) == TFormatRaportu::Nieznany)
        plik += typ == TYP_XLSX ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
    bool ok;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The form reports read the project and the results again here, so the saved file follows
        // what is on disk now; only the typed entries come from the window.
        ok = r.Zapisz(FProjekt, FWyniki, fai, plik, &blad);
        QGuiApplication::restoreOverrideCursor();
    }
    if (!ok) {
        Dialogi().Komunikat(blad, rkBlad);
        return false;
    }
    Dialogi().Komunikat(QStringLiteral("Zapisano raport:\r\n") + plik);
    return true;
}

// Both checks come before the window is made, because its constructor reads the project and the
// results at once.
void PokazOknoRaportu(const QString &Projekt, const QStringList &Wyniki, QWidget *Rodzic)
{
    if (Projekt.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Najpierw otwórz projekt detalu."));
        return;
    }
    if (Wyniki.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Zaznacz pomiar na liście."));
        return;
    }
    // The window lives on the stack and exec() blocks until it closes. Its result is not needed,
    // as saving and printing are done inside.
    TOknoRaportu okno(Projekt, Wyniki, Rodzic);
    okno.exec();
}
