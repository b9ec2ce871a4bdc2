/*
 * Runs the band that narrows the archive list by order, batch and serial number, and the extra
 * list columns showing such fields. Text typed or scanned into a box reaches SledzenieChange,
 * which sorts out scan prefixes and has the list filtered again. FiltrujSledzenie then looks up
 * each path in FSledzenie->Id; fields not known yet come from the database, from server records or
 * from file headers read in the background. Znane records which paths are settled, including those
 * that name nothing, so that a header is not read twice.
 */
#include "archive/FiltrArchiwumOkno.h"

#include "archive/FiltrArchiwum.h"
#include "archive/PasekOkresu.h"
#include "archive/SiatkiArchiwum.h"
#include "store/MagazynWynikow.h"
#include "ui/Wyglad.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

void TOknoArchiwum::UtworzPasekSledzenia(QBoxLayout *Uklad)
{
    FSledzenie = std::make_unique<TSledzenie>();
    TSledzenie &s = *FSledzenie;
    s.Pasek = new QWidget(this);
    s.Pasek->setAutoFillBackground(true);
    QPalette pal = s.Pasek->palette();
    pal.setColor(QPalette::Window, Qt::white);
    s.Pasek->setPalette(pal);
    auto *uklad = new QHBoxLayout(s.Pasek);
    uklad->setContentsMargins(20, 4, 20, 8);
    uklad->setSpacing(6);
    s.Zwloka = new QTimer(s.Pasek);
    s.Zwloka->setSingleShot(true);
    s.Zwloka->setInterval(400);
    connect(s.Zwloka, &QTimer::timeout, this, [this] { SledzenieChange(); });
    for (int k = 0; k < 3; ++k) {
        const int pole = POLA_FILTRA_ARCHIWUM[k];
        auto *etykieta = new QLabel(NazwaPolaIdentyfikacji(pole) + QLatin1Char(':'), s.Pasek);
        KolorTekstu(etykieta, W_TEKST);
        auto *e = s.Pola[k] = new QLineEdit(s.Pasek);
        e->setFixedWidth(150);
        e->setClearButtonEnabled(true);
        e->setPlaceholderText(QStringLiteral("wszystkie"));
        e->setToolTip(QStringLiteral("Tylko wyniki o tej wartości (wpisz albo zeskanuj kod)"));
        // Each keystroke starts the 400 ms again, so a code typed with 100 ms between keys filters
        // once, 400 ms after its last character. Text set by the program does not emit textEdited.
        connect(e, &QLineEdit::textEdited, s.Zwloka, qOverload<>(&QTimer::start));
        // The clear button changes the text without an edit.
        connect(e, &QLineEdit::textChanged, this, [this](const QString &t) {
            if (t.isEmpty())
                FSledzenie->Zwloka->start();
        });
        // A scanner's Enter, or the operator's: at once.
        connect(e, &QLineEdit::returnPressed, this, [this] { SledzenieChange(); });
        if (k > 0)
            uklad->addSpacing(12);
        uklad->addWidget(etykieta);
        uklad->addWidget(e);
    }
    uklad->addStretch();
    Uklad->addWidget(s.Pasek);
}

// Gives null for a field that has no box in the band. The band must have been created before the
// call.
QLineEdit *TOknoArchiwum::PoleFiltra(int Pole) const
{
    for (int k = 0; k < 3; ++k)
        if (POLA_FILTRA_ARCHIWUM[k] == Pole)
            return FSledzenie->Pola[k];
    return nullptr;
}

// Fields without a box stay empty and so never narrow the list; without the band the whole filter
// is empty.
TIdentyfikacja TOknoArchiwum::FiltrSledzenia() const
{
    TIdentyfikacja f;
    if (FSledzenie)
        for (int k = 0; k < 3; ++k)
            f.Pola[POLA_FILTRA_ARCHIWUM[k]] = FSledzenie->Pola[k]->text().trimmed();
    return f;
}

void TOknoArchiwum::SledzenieChange()
{
    TSledzenie &s = *FSledzenie;
    // Enter may come while the delay still runs; left running, it would filter a second time.
    s.Zwloka->stop();
    // A scan with a field's prefix ("P:P-7") lands in that field's box,
    // whichever box had the focus.
    for (int k = 0; k < 3; ++k) {
        const TSkan skan = RozpoznajSkan(s.Pola[k]->text(), PrefiksySkanu());
        if (skan.Pole < 0)
            continue;
        for (int j = 0; j < 3; ++j)
            if (POLA_FILTRA_ARCHIWUM[j] == skan.Pole) {
                // Both boxes are silenced because clearing one would start the delay again through
                // textChanged. When the scan was made in its own box, k equals j, and clearing
                // before setting is what keeps the value.
                const QSignalBlocker b1(s.Pola[k]), b2(s.Pola[j]);
                s.Pola[k]->clear();
                s.Pola[j]->setText(skan.Wartosc);
            }
    }
    FiltrChange();
}

// Needs FKlucze filled already, since its paths are the ones marked as known. When the database
// gives no fields nothing is marked, and UzupelnijSledzenie reads the headers instead.
void TOknoArchiwum::SledzenieZMagazynu()
{
    QHash<QString, TIdentyfikacja> id;
    if (!FSledzenie || !IdentyfikacjeZMagazynu(FFolder, id))
        return;
    // Every listed result is a record of the database: one naming none is known too.
    for (const QString &k : FKlucze)
        FSledzenie->Znane.insert(SciezkaKlucza(k));
    for (auto it = id.cbegin(); it != id.cend(); ++it)
        FSledzenie->Id.insert(it.key(), it.value());
}

void TOknoArchiwum::UzupelnijSledzenie()
{
    TSledzenie &s = *FSledzenie;
    QStringList doOdczytu;
    for (const QString &k : FKlucze) {
        const QString p = SciezkaKlucza(k);
        if (s.Znane.contains(p))
            continue;
        // A server result carries its fields in its record, so no file is needed for them.
        const auto z = FZSerwera.constFind(p);
        if (z != FZSerwera.cend()) {
            s.Znane.insert(p);
            if (!z->Identyfikacja.Pusta())
                s.Id.insert(p, z->Identyfikacja);
        } else if (!p.isEmpty()) {
            doOdczytu.append(p);
        }
    }
    // One read at a time: paths that turn up during a read wait for the refresh at its end, which
    // comes through here again and starts the next one.
    if (doOdczytu.isEmpty() || s.Czyta)
        return;
    s.Czyta = true;
    // The headers of files the list came without: read off the window's
    // thread, the list shown again when they are in.
    s.Odczyt = UruchomWTle(
        this, QStringLiteral("odczyt zleceń i partii archiwum"),
        [doOdczytu](const TPracaWTle &p) {
            QHash<QString, TIdentyfikacja> w;
            TIdentyfikacja id;
            for (const QString &plik : doOdczytu) {
                if (p.Przerwana())
                    break;
                if (IdentyfikacjaPliku(plik, id))
                    w.insert(plik, id);
            }
            return std::make_pair(doOdczytu, w);
        },
        [this](const std::pair<QStringList, QHash<QString, TIdentyfikacja>> &w) {
            // Cleared before the refresh below, or that refresh could not start a read for paths
            // added meanwhile.
            FSledzenie->Czyta = false;
            for (const QString &p : w.first)
                FSledzenie->Znane.insert(p);
            for (auto it = w.second.cbegin(); it != w.second.cend(); ++it)
                FSledzenie->Id.insert(it.key(), it.value());
            OdswiezZaznaczenie();
        });
}

// A result whose header is still being read counts as naming nothing, so a set filter hides it
// until the refresh after the read.
void TOknoArchiwum::FiltrujSledzenie(TWynikFiltra &W)
{
    if (!FSledzenie)
        return;
    UzupelnijSledzenie();
    FiltrujIdentyfikacje(W, FKlucze, FiltrSledzenia(), FSledzenie->Id);
}

bool TOknoArchiwum::SledzenieWczytywane() const
{
    return FSledzenie && FSledzenie->Czyta;
}

void TOknoArchiwum::PokazKolumnySledzenia()
{
    TSledzenie &s = *FSledzenie;
    const QVector<int> kolumny = PolaDoPokazania(FPlikiListy, s.Id);
    if (kolumny == s.Kolumny)
        return;
    // Stored before the model gets its function, which looks columns up here at each call. Kolumna
    // counts from the first extra column, so with Kolumny {0, 2} column 1 shows field 2.
    s.Kolumny = kolumny;
    QStringList naglowki;
    for (int pole : kolumny)
        naglowki << NazwaPolaIdentyfikacji(pole).toUpper();
    FModel->UstawDodatkowe(naglowki, [this](const QString &Sciezka, int Kolumna) {
        const auto it = FSledzenie->Id.constFind(Sciezka);
        return it == FSledzenie->Id.cend() || Kolumna >= FSledzenie->Kolumny.size()
            ? QString()
            : it->Pola[FSledzenie->Kolumny[Kolumna]];
    });
    for (int k = 0; k < kolumny.size(); ++k)
        Lista->setColumnWidth(FModel->KolumnyPodstawowe() + k, 110);
    // Beside them date, time and verdict give up their spare room, as they
    // do for the station's column.
    if (FModel->KolumnyPodstawowe() == 3) {
        // The first row is used without extra columns, the second with them: 350 px shrink to 238,
        // which frees 112 px, about one column of 110. With a station column the widths set by
        // StanowiskaChange stay.
        const int szerokosci[2][3] = {{120, 90, 140}, {92, 70, 76}};
        for (int k = 0; k < 3; ++k)
            Lista->setColumnWidth(k, szerokosci[!kolumny.isEmpty()][k]);
    }
    // The list's own width stays: the new columns are scrolled to.
    Lista->setHorizontalScrollBarPolicy(kolumny.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

QStringList TOknoArchiwum::ListaDoStatystyki() const
{
    // Every result of the period and of the order, batch or piece,
    // whatever "tylko NOK" the list shows.
    TWynikFiltra w = FiltrujKlucze(FKlucze, ProgOkresu(ComboOkres->currentIndex(), QDate::currentDate()), false);
    // Without the band the filter is empty as well, so the empty table drops no result.
    FiltrujIdentyfikacje(w, FKlucze, FiltrSledzenia(), FSledzenie ? FSledzenie->Id : QHash<QString, TIdentyfikacja>());
    return w.Pliki;
}

QString OpisSledzenia(const QStringList &L)
{
    QString t;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        // The length limit is applied per field, so one huge value cannot crowd out the others.
        const QString w = Przytnij(WartoscNaglowka(L, NazwaPolaIdentyfikacji(i), 200));
        if (!w.isEmpty())
            t += QStringLiteral("   ") + NazwaPolaIdentyfikacji(i).toLower() + QStringLiteral(": ") + w;
    }
    return t;
}
