/*
 * Edits the gauge register in two dialogs: a table of its gauges and a form for one of them. The
 * table window owns the register object; adding, editing, withdrawing and deleting change it in
 * memory, and Odswiez then rebuilds the table from it. The form gives its entries back through
 * Pobierz once they pass its checks, and the register may still refuse them, which brings the form
 * up again. Saving writes the register and passes its gauges to the station's list; closing with
 * unsaved changes asks first.
 */
#include "traceability/OknoPrzyrzadow.h"
#include "traceability/PrzyrzadyPomiaru.h"

#include "app/Dialogi.h"
#include "project/Liczebniki.h"
#include "project/Liczby.h"
#include "settings/Konfiguracja.h"
#include "ui/Ekran.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString TYTUL = QStringLiteral("Przyrządy pomiarowe");
// The same colour is written as #B46400 in the status text of Odswiez, so a change is needed in
// both places.
constexpr QColor W_WKROTCE{0xB4, 0x64, 0x00};
constexpr QColor W_WKROTCE_TLO{0xFF, 0xF3, 0xDC};
constexpr QColor W_PO_TERMINIE_TLO{0xFB, 0xE9, 0xE9};

TPrzycisk *NowyPrzycisk(const QString &tekst, int szer, QWidget *rodzic)
{
    auto *p = new TPrzycisk(tekst, rodzic);
    p->setFixedSize(szer, 32);
    return p;
}
} // namespace

TOknoPrzyrzadu::TOknoPrzyrzadu(const TPrzyrzad &p, bool nowy, bool idStaly, QWidget *rodzic) : QDialog(rodzic)
{
    setWindowTitle(nowy ? QStringLiteral("Nowy przyrząd") : QStringLiteral("Przyrząd %1").arg(p.Id));
    auto *uklad = new QFormLayout;
    auto linia = [&](const QString &etyk, const QString &tekst) {
        auto *e = new QLineEdit(tekst, this);
        uklad->addRow(etyk, e);
        return e;
    };
    EditId = linia(QStringLiteral("Identyfikator"), p.Id);
    EditId->setPlaceholderText(QStringLiteral("np. SUW-0042"));
    EditId->setReadOnly(idStaly);
    if (idStaly)
        EditId->setToolTip(QStringLiteral("Identyfikator zapisanego przyrządu się nie zmienia: wskazują go wyniki."));
    EditNazwa = linia(QStringLiteral("Nazwa"), p.Nazwa);
    ComboTyp = new QComboBox(this);
    ComboTyp->addItems(TYPY_PRZYRZADOW);
    // A type missing from the list is added because setCurrentText ignores unknown text in a combo
    // box that cannot be typed into: the first type would stay chosen and be stored on OK.
    if (!p.Typ.isEmpty() && ComboTyp->findText(p.Typ) < 0)
        ComboTyp->addItem(p.Typ);
    if (!p.Typ.isEmpty())
        ComboTyp->setCurrentText(p.Typ);
    uklad->addRow(QStringLiteral("Typ"), ComboTyp);
    EditOd = linia(QStringLiteral("Zakres od [mm]"), TekstMm(p.ZakresOd));
    EditDo = linia(QStringLiteral("Zakres do [mm]"), TekstMm(p.ZakresDo));
    EditRozdzielczosc = linia(QStringLiteral("Rozdzielczość [mm]"), TekstMm(p.Rozdzielczosc));
    EditMiejsce = linia(QStringLiteral("Właściciel / miejsce"), p.Miejsce);
    auto data = [&](const QString &etyk, const QDate &d) {
        auto *e = new QDateEdit(d.isValid() ? d : QDate::currentDate(), this);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        uklad->addRow(etyk, e);
        return e;
    };
    DataKalibracji = data(QStringLiteral("Kalibracja"), p.Kalibracja);
    // Reads the box made just before, not p, so it has to come after it: a gauge calibrated on
    // 15.03.2024 with no due date is offered 15.03.2025.
    DataTerminu = data(QStringLiteral("Następna kalibracja"),
                       p.Termin.isValid() ? p.Termin : DataKalibracji->date().addYears(1));
    ComboStan = new QComboBox(this);
    ComboStan->addItems({QStringLiteral("w użyciu"), QStringLiteral("wycofany")});
    ComboStan->setCurrentIndex(p.Wycofany ? 1 : 0);
    uklad->addRow(QStringLiteral("Stan"), ComboStan);

    PrzyciskOK = NowyPrzycisk(QStringLiteral("OK"), 110, this);
    PrzyciskOK->SetRodzaj(rpGlowny);
    PrzyciskAnuluj = NowyPrzycisk(QStringLiteral("Anuluj"), 110, this);
    connect(PrzyciskOK, &TPrzycisk::clicked, this, &TOknoPrzyrzadu::accept);
    connect(PrzyciskAnuluj, &TPrzycisk::clicked, this, &TOknoPrzyrzadu::reject);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(PrzyciskOK);
    przyciski->addWidget(PrzyciskAnuluj);
    auto *calosc = new QVBoxLayout(this);
    calosc->addLayout(uklad);
    calosc->addSpacing(8);
    calosc->addLayout(przyciski);
    setMinimumWidth(460);
}

bool TOknoPrzyrzadu::Pobierz(TPrzyrzad &p, QString *blad) const
{
    // The entries are gathered in w and copied to p only when every check has passed, so p is
    // unchanged on false. blad is written without a test and must not be null.
    TPrzyrzad w;
    w.Id = EditId->text().trimmed();
    if (const QString b = BladIdentyfikatora(w.Id); !b.isEmpty()) {
        *blad = b;
        return false;
    }
    w.Nazwa = EditNazwa->text().trimmed();
    w.Typ = ComboTyp->currentText();
    // Each row ties a box to its field in w, so the three numbers share one check. A blank box
    // counts as 0, while "-1" or "abc" is refused with the row's name in the message.
    struct {
        QLineEdit *Pole;
        double *Cel;
        const char *Nazwa;
    } liczby[] = {{EditOd, &w.ZakresOd, "Zakres od"},
                  {EditDo, &w.ZakresDo, "Zakres do"},
                  {EditRozdzielczosc, &w.Rozdzielczosc, "Rozdzielczość"}};
    for (const auto &l : liczby) {
        const QString t = l.Pole->text().trimmed();
        double x = 0;
        if (!t.isEmpty() && (!ProbujTekstNaLiczbe(t, x) || !std::isfinite(x) || x < 0)) {
            *blad = QStringLiteral("%1: „%2” nie jest liczbą nieujemną. Wpisz liczbę, np. 0,01 (separator: przecinek "
                                   "lub kropka).")
                        .arg(QString::fromUtf8(l.Nazwa), t);
            return false;
        }
        *l.Cel = x;
    }
    // Placed after the loop because it needs both numbers. Equal limits pass, and a blank upper
    // limit is 0, so it is accepted with a lower limit of 0 but refused with 25.
    if (w.ZakresDo < w.ZakresOd) {
        *blad = QStringLiteral("Zakres do musi być nie mniejszy niż zakres od.");
        return false;
    }
    w.Miejsce = EditMiejsce->text().trimmed();
    w.Kalibracja = DataKalibracji->date();
    w.Termin = DataTerminu->date();
    if (w.Termin < w.Kalibracja) {
        *blad = QStringLiteral("Termin następnej kalibracji nie może być wcześniejszy niż data kalibracji.");
        return false;
    }
    w.Wycofany = ComboStan->currentIndex() == 1;
    p = w;
    return true;
}

void TOknoPrzyrzadu::accept()
{
    // p is thrown away, as the call only checks. On a refusal QDialog::accept is not reached, so
    // the form stays open with its entries; after a success the caller fetches them with its own
    // Pobierz.
    TPrzyrzad p;
    QString blad;
    if (!Pobierz(p, &blad)) {
        Dialogi().Komunikat(blad, rkOstrzezenie, windowTitle());
        return;
    }
    QDialog::accept();
}

void TOknoPrzyrzadu::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Goes through the same check as the OK button; other keys, such as Esc, are left to
        // QDialog.
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

TOknoPrzyrzadow::TOknoPrzyrzadow(const QString &plik, QWidget *rodzic) : QDialog(rodzic), Rejestr(plik)
{
    setWindowTitle(TYTUL);
    QPalette tlo = palette();
    tlo.setColor(QPalette::Window, W_KARTA);
    setPalette(tlo);

    auto *naglowek = new QLabel(QStringLiteral("Rejestr przyrządów biblioteki detali: %1")
                                    .arg(QDir::toNativeSeparators(plik)),
                                this);
    naglowek->setStyleSheet(QStringLiteral("color: #707070"));
    naglowek->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Tabela = new QTableWidget(0, LICZBA_KOLUMN, this);
    Tabela->setHorizontalHeaderLabels({QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("Typ"),
                                       QStringLiteral("Zakres [mm]"), QStringLiteral("Rozdz. [mm]"),
                                       QStringLiteral("Miejsce"), QStringLiteral("Kalibracja"),
                                       QStringLiteral("Termin"), QStringLiteral("Stan"),
                                       QStringLiteral("Do terminu")});
    Tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabela->verticalHeader()->hide();
    Tabela->horizontalHeader()->setStretchLastSection(true);
    Tabela->horizontalHeader()->setSectionResizeMode(kolNazwa, QHeaderView::Stretch);
    // PokazPrzyciski uses the buttons created further down, so nothing may select a row before
    // they exist. The table has no rows until Odswiez runs at the end of the constructor.
    connect(Tabela, &QTableWidget::itemSelectionChanged, this, [this] { PokazPrzyciski(); });
    connect(Tabela, &QTableWidget::cellDoubleClicked, this, [this] { EdytujClick(); });

    LabelStanu = new QLabel(this);
    CheckBlokuj = new QCheckBox(QStringLiteral("Odrzucaj na tym stanowisku odczyty przyrządem po terminie kalibracji "
                                               "lub wycofanym (bez zaznaczenia: odczyt przyjęty i oznaczony)"),
                                this);
    // Set before the signal is connected, so showing the stored state does not write the settings
    // again.
    CheckBlokuj->setChecked(BlokujNiewaznePrzyrzady);
    connect(CheckBlokuj, &QCheckBox::toggled, this, [](bool b) {
        if (BlokujNiewaznePrzyrzady == b)
            return;
        // Unlike changes to the gauges, this applies and is saved at once, without "Zapisz", and
        // stays when the window is closed with "Nie".
        BlokujNiewaznePrzyrzady = b;
        ZapiszKonfiguracje();
    });

    PrzyciskDodaj = NowyPrzycisk(QStringLiteral("Dodaj…"), 110, this);
    PrzyciskEdytuj = NowyPrzycisk(QStringLiteral("Edytuj…"), 110, this);
    PrzyciskWycofaj = NowyPrzycisk(QStringLiteral("Wycofaj"), 110, this);
    PrzyciskUsun = NowyPrzycisk(QStringLiteral("Usuń"), 110, this);
    PrzyciskUsun->setToolTip(QStringLiteral("Tylko przyrząd jeszcze niezapisany; zapisany można wycofać – zostaje w "
                                            "rejestrze dla identyfikowalności wyników."));
    PrzyciskZapisz = NowyPrzycisk(QStringLiteral("Zapisz"), 110, this);
    PrzyciskZapisz->SetRodzaj(rpGlowny);
    PrzyciskZamknij = NowyPrzycisk(QStringLiteral("Zamknij"), 110, this);
    PrzyciskZamknij->setToolTip(QStringLiteral("Esc"));
    connect(PrzyciskDodaj, &TPrzycisk::clicked, this, &TOknoPrzyrzadow::DodajClick);
    connect(PrzyciskEdytuj, &TPrzycisk::clicked, this, &TOknoPrzyrzadow::EdytujClick);
    connect(PrzyciskWycofaj, &TPrzycisk::clicked, this, &TOknoPrzyrzadow::WycofajClick);
    connect(PrzyciskUsun, &TPrzycisk::clicked, this, &TOknoPrzyrzadow::UsunClick);
    connect(PrzyciskZapisz, &TPrzycisk::clicked, this, [this] { ZapiszClick(); });
    connect(PrzyciskZamknij, &TPrzycisk::clicked, this, &TOknoPrzyrzadow::reject);

    auto *przyciski = new QHBoxLayout;
    for (TPrzycisk *p : {PrzyciskDodaj, PrzyciskEdytuj, PrzyciskWycofaj, PrzyciskUsun})
        przyciski->addWidget(p);
    przyciski->addStretch();
    przyciski->addWidget(PrzyciskZapisz);
    przyciski->addWidget(PrzyciskZamknij);
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(20, 16, 20, 16);
    uklad->addWidget(naglowek);
    uklad->addWidget(Tabela, 1);
    uklad->addWidget(LabelStanu);
    uklad->addWidget(CheckBlokuj);
    uklad->addLayout(przyciski);

    UstawRozmiaryOkna(this, QSize(760, 400), QSize(1060, 620));
    UmiescOkno(this, rodzic);
    // Comes last because Odswiez fills the table, the status label and the buttons made above. A
    // failed read is not reported here; PokazPrzyrzady asks Uszkodzony for it.
    Rejestr.Wczytaj();
    Odswiez();
}

void TOknoPrzyrzadow::Odswiez()
{
    // Taken before the rows are removed, which loses the selection. An identifier is kept, not a
    // row number, because rows may shift when gauges are added, deleted or merged.
    const QString wybrany = Wybrany();
    Tabela->setRowCount(0);
    int poTerminie = 0, wkrotce = 0;
    for (const TPrzyrzad &p : Rejestr.Przyrzady()) {
        const int w = Tabela->rowCount();
        Tabela->insertRow(w);
        // The order must follow kolId to kolDni, since k below is both the index here and the
        // table column.
        const QString komorki[LICZBA_KOLUMN] = {
            p.Id,
            p.Nazwa,
            p.Typ,
            QStringLiteral("%1–%2").arg(TekstMm(p.ZakresOd), TekstMm(p.ZakresDo)),
            p.Rozdzielczosc > 0 ? TekstMm(p.Rozdzielczosc) : QString(),
            p.Miejsce,
            p.Kalibracja.toString(QStringLiteral("dd.MM.yyyy")),
            p.Termin.toString(QStringLiteral("dd.MM.yyyy")),
            TekstStanu(p) + (Rejestr.Zapisany(p.Id) ? QString() : QStringLiteral(" (niezapisany)")),
            TekstDoTerminu(p, Dzis),
        };
        // Dzis is set once, when the window is created, so the rows and both counts refer to the
        // same day.
        const TStanTerminu s = StanTerminu(p, Dzis);
        for (int k = 0; k < LICZBA_KOLUMN; ++k) {
            auto *el = new QTableWidgetItem(komorki[k]);
            el->setToolTip(TekstTerminu(p, Dzis));
            // A gauge without a due date is marked like an overdue one. A withdrawn one changes
            // only its text colour, and the remaining states keep the table's own colours.
            if (s == TStanTerminu::PoTerminie || s == TStanTerminu::BezTerminu) {
                el->setBackground(W_PO_TERMINIE_TLO);
                el->setForeground(W_NOK);
            } else if (s == TStanTerminu::Wkrotce) {
                el->setBackground(W_WKROTCE_TLO);
                el->setForeground(W_WKROTCE);
            } else if (s == TStanTerminu::Wycofany) {
                el->setForeground(W_POMINIETY);
            }
            Tabela->setItem(w, k, el);
        }
        poTerminie += NiewaznaKalibracja(p, Dzis);
        wkrotce += s == TStanTerminu::Wkrotce;
    }
    Tabela->resizeColumnsToContents();
    Tabela->horizontalHeader()->setSectionResizeMode(kolNazwa, QHeaderView::Stretch);
    QStringList stan{Liczebnik(Rejestr.Przyrzady().size(), QStringLiteral("przyrząd"), QStringLiteral("przyrządy"),
                               QStringLiteral("przyrządów"))};
    if (poTerminie)
        stan << QStringLiteral("<span style='color:#C81E1E'>po terminie kalibracji: %1</span>").arg(poTerminie);
    if (wkrotce)
        stan << QStringLiteral("<span style='color:#B46400'>kalibracja w ciągu %1 dni: %2</span>")
                    .arg(DNI_OSTRZEZENIA_KALIBRACJI)
                    .arg(wkrotce);
    if (Rejestr.Zmieniony())
        stan << QStringLiteral("zmiany niezapisane");
    LabelStanu->setText(stan.join(QStringLiteral(" · ")));
    Zaznacz(wybrany);
    // Needed besides the selection signal: when nothing is selected before or after, no signal
    // comes, yet the "Zapisz" button must still follow Zmieniony.
    PokazPrzyciski();
}

QString TOknoPrzyrzadow::Wybrany() const
{
    // The current row can stay set after the selection has been cleared, so both are tested;
    // otherwise a row no longer highlighted would still be edited or withdrawn.
    const int w = Tabela->currentRow();
    if (w < 0 || Tabela->selectedItems().isEmpty() || !Tabela->item(w, kolId))
        return QString();
    return Tabela->item(w, kolId)->text();
}

void TOknoPrzyrzadow::Zaznacz(const QString &id)
{
    for (int w = 0; w < Tabela->rowCount(); ++w)
        if (!id.isEmpty() && Tabela->item(w, kolId)->text().compare(id, Qt::CaseInsensitive) == 0) {
            Tabela->selectRow(w);
            return;
        }
    Tabela->clearSelection();
}

void TOknoPrzyrzadow::PokazPrzyciski()
{
    // With an unreadable register all five buttons are off. Otherwise editing needs a selected
    // gauge, withdrawing one not yet withdrawn, deleting one not yet saved, and saving a pending
    // change.
    const bool czytelny = !Rejestr.Uszkodzony();
    const QString id = Wybrany();
    const TPrzyrzad *p = id.isEmpty() ? nullptr : Rejestr.Znajdz(id);
    PrzyciskDodaj->setEnabled(czytelny);
    PrzyciskEdytuj->setEnabled(czytelny && p);
    PrzyciskWycofaj->setEnabled(czytelny && p && !p->Wycofany);
    PrzyciskUsun->setEnabled(czytelny && p && !Rejestr.Zapisany(id));
    PrzyciskZapisz->setEnabled(czytelny && Rejestr.Zmieniony());
}

void TOknoPrzyrzadow::DodajClick()
{
    TPrzyrzad nowy;
    nowy.Typ = TYPY_PRZYRZADOW.first();
    nowy.Kalibracja = Dzis;
    nowy.Termin = Dzis.addYears(1);
    TOknoPrzyrzadu okno(nowy, true, false, this);
    // The same form object is shown again after a refusal, so what was typed is kept. Cancelling
    // ends the loop and leaves the register as it was.
    while (okno.exec() == QDialog::Accepted) {
        QString blad;
        if (okno.Pobierz(nowy, &blad) && Rejestr.Ustaw(nowy, true, &blad)) {
            Odswiez();
            Zaznacz(nowy.Id);
            return;
        }
        Dialogi().Komunikat(blad, rkOstrzezenie, TYTUL);
    }
}

void TOknoPrzyrzadow::EdytujClick()
{
    const TPrzyrzad *jest = Rejestr.Znajdz(Wybrany());
    if (!jest)
        return;
    // A copy, because the pointer leads into the register, which Ustaw and Usun change, while the
    // old identifier is still needed after that.
    TPrzyrzad p = *jest;
    const bool zapisany = Rejestr.Zapisany(p.Id);
    TOknoPrzyrzadu okno(p, false, zapisany, this);
    while (okno.exec() == QDialog::Accepted) {
        TPrzyrzad zmieniony;
        QString blad;
        if (okno.Pobierz(zmieniony, &blad)) {
            // A gauge never saved may still be renamed.
            const bool innyId = zmieniony.Id.compare(p.Id, Qt::CaseInsensitive) != 0;
            if (Rejestr.Ustaw(zmieniony, innyId, &blad)) {
                // The old entry goes only after the new one was accepted, so a refused identifier
                // loses nothing. Only an unsaved gauge gets here, since the form locks the
                // identifier of a saved one.
                if (innyId)
                    Rejestr.Usun(p.Id);
                Odswiez();
                Zaznacz(zmieniony.Id);
                return;
            }
        }
        Dialogi().Komunikat(blad, rkOstrzezenie, TYTUL);
    }
}

void TOknoPrzyrzadow::WycofajClick()
{
    const QString id = Wybrany();
    if (id.isEmpty()
        || !Dialogi().PytanieTakNie(QStringLiteral("Wycofać przyrząd „%1”?\nZostanie w rejestrze jako wycofany, aby "
                                                   "wyniki nim zmierzone dały się odnaleźć.")
                                        .arg(id),
                                    TYTUL))
        return;
    Rejestr.Wycofaj(id);
    Odswiez();
}

void TOknoPrzyrzadow::UsunClick()
{
    const QString id = Wybrany();
    if (!id.isEmpty() && Rejestr.Usun(id))
        Odswiez();
}

bool TOknoPrzyrzadow::ZapiszClick()
{
    QString blad;
    // On failure the station's list keeps the gauges it had, and the false result tells reject to
    // leave the window open.
    const bool ok = Rejestr.Zapisz(&blad);
    if (!ok)
        Dialogi().Komunikat(blad, rkBlad, TYTUL);
    else
        PrzyrzadyStanowiska().Przyjmij(Rejestr.Plik(), Rejestr.Przyrzady());
    // Another station's gauges show up too once merged.
    Odswiez();
    return ok;
}

void TOknoPrzyrzadow::reject()
{
    // Esc, "Zamknij" and the title bar's close button all arrive here, because QDialog closes
    // through reject.
    if (Rejestr.Zmieniony()) {
        switch (Dialogi().PytanieTakNieAnuluj(QStringLiteral("Zapisać zmiany w rejestrze przyrządów?"), TYTUL)) {
        case odTak:
            // A failed save keeps the window open so that the changes can still be saved. After
            // "Nie" they are dropped together with the register object the window owns.
            if (!ZapiszClick())
                return;
            break;
        case odNie:
            break;
        case odAnuluj:
            return;
        }
    }
    QDialog::reject();
}

void PokazPrzyrzady(QWidget *rodzic)
{
    TOknoPrzyrzadow okno(PlikRejestruPrzyrzadow(KatalogDetali), rodzic);
    // The constructor has already read the register, so the result can be tested before the window
    // is shown. exec returns only after closing, which lets okno live on the stack.
    if (okno.Rejestr.Uszkodzony()) {
        Dialogi().Komunikat(okno.Rejestr.Blad(), rkBlad, TYTUL);
        return;
    }
    okno.exec();
}
