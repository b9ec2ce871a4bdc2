/*
 * Runs a gauge study on screen from planning to the printed report. MenuBadaniePrzyrzaduClick
 * opens the plan window, which leaves a study and its file path for a new, or a resumed, study.
 * The run window works on the caller's study by reference, asks for one cell at a time and saves
 * the whole study after each accepted reading, so stopping loses nothing already taken. A complete
 * study goes to the results window; finished ones can also be opened from the plan window. Screen
 * and print share RysujWynikBadania, which computes the figures afresh from the readings.
 */
#include "msa/OknaMsa.h"

#include "app/Dialogi.h"
#include "app/Unit1.h"
#include "measuring/Odczyt.h"
#include "measuring/SesjaPomiaru.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/ModelProjektu.h"
#include "settings/Konfiguracja.h"
#include "tolerances/TolerancjeWymiaru.h"
#include "traceability/RejestrPrzyrzadow.h"
#include "ui/Podzialka.h"
#include "ui/Przycisk.h"
#include "ui/Wyglad.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {
// A figure that is not defined shows as a dash; the number otherwise follows the user's locale, so
// the decimal sign may be a comma.
QString L(double v, int miejsca = 4)
{
    if (!std::isfinite(v))
        return QStringLiteral("–");
    return QLocale().toString(v, 'f', miejsca);
}
QString Pct(double v)
{
    return std::isfinite(v) ? L(v, 1) + QStringLiteral(" %") : QStringLiteral("–");
}

// The program's own button, as wide as its caption needs.
TPrzycisk *NowyPrzycisk(const QString &Tekst, QWidget *Rodzic, TRodzajPrzycisku Rodzaj = rpZwykly)
{
    auto *p = new TPrzycisk(Tekst, Rodzic);
    p->SetRodzaj(Rodzaj);
    // The caption is measured in the size the button draws it in, not the widget's default font. A
    // caption 100 px wide gives a button of 132 px, one of 50 px the minimum of 96.
    QFont f = p->font();
    UstawWysokoscCzcionki(f, p->RozmiarTekstu());
    p->setFixedSize(qMax(96, QFontMetrics(f).horizontalAdvance(Tekst) + 32), 32);
    return p;
}

QLabel *Objasnienie(const QString &Tekst, QWidget *Rodzic)
{
    auto *l = new QLabel(Tekst, Rodzic);
    l->setWordWrap(true);
    // The palette is changed in a copy, so it has to be set back on the label to take effect.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, W_TEKST_2);
    l->setPalette(pal);
    return l;
}

QString TekstWymiaru(int Nr, const TTolerancjaWymiaru &t)
{
    return QStringLiteral("D%1   %2  %3 / %4")
        .arg(Nr)
        .arg(L(t.Nominal, 2), TekstTolerancjiDolnej(QStringLiteral("0.00"), t.TolMinus),
             TekstTolerancjiGornej(QStringLiteral("0.00"), t.TolPlus));
}
} // namespace

// ---- The plan ----

TOknoNowegoBadania::TOknoNowegoBadania(const QString &PlikProjektu, const QString &Detal, QWidget *parent)
    : QDialog(parent), FPlikProjektu(PlikProjektu), FDetal(Detal)
{
    setWindowTitle(QStringLiteral("Badanie przyrządu"));
    auto *uklad = new QVBoxLayout(this);
    Opis = Objasnienie(
        QStringLiteral("Typ 1 – jeden operator mierzy wzorzec o znanej wartości xm 25–50 razy; przyrząd jest "
                       "zdolny, gdy Cg i Cgk ≥ 1,33.\n"
                       "GRR – 2–3 operatorów mierzy te same 5–10 ponumerowanych części po 2–3 razy; w każdej "
                       "próbie program podaje części w losowej kolejności. Wynik: %GRR i ndc.\n"
                       "Odczyt przychodzi z suwmiarki lub klawiatury, jak przy pomiarze. Każdy zapisuje się od "
                       "razu w folderze MSA detalu – przerwane badanie można wznowić, zakończone obejrzeć "
                       "i wydrukować ponownie."),
        this);
    uklad->addWidget(Opis);
    uklad->addSpacing(8);
    auto *forma = new QFormLayout;
    uklad->addLayout(forma);

    Rodzaj = new QComboBox(this);
    // The order matters: index 0 is read as type 1 and the other as R&R in RodzajZmieniony and
    // RozpocznijClick.
    Rodzaj->addItems({QStringLiteral("Typ 1 – zdolność przyrządu (Cg, Cgk)"),
                      QStringLiteral("Powtarzalność i odtwarzalność (GRR)")});
    Rodzaj->setCurrentIndex(1);
    forma->addRow(QStringLiteral("Badanie:"), Rodzaj);

    Wymiar = new QComboBox(this);
    const TPlikIni &ini = ModelProjektu().Dla(PlikProjektu);
    for (int nr = 1; nr <= Dokument().pozycja_max; ++nr) {
        TWymiarZPliku w;
        if (!WymiarProjektu(PlikProjektu, nr, w) || !w.Wzor.isEmpty())
            continue; // a computed dimension is not measured
        Q_UNUSED(ini);
        // The dimension's number is kept as item data, because skipped dimensions make the list
        // index differ from it.
        Wymiar->addItem(TekstWymiaru(nr, w.Tolerancja), nr);
    }
    forma->addRow(QStringLiteral("Wymiar:"), Wymiar);

    // The gauge studied, from the register (withdrawn ones left out).
    Przyrzad = new QComboBox(this);
    // The empty id is what the study gets when no gauge is chosen; the report then leaves the
    // gauge out.
    Przyrzad->addItem(QStringLiteral("(nie podano)"), QString());
    TRejestrPrzyrzadow rejestr(PlikRejestruPrzyrzadow(KatalogDetali));
    // A register that cannot be read does not stop the study: the list just keeps the entry above.
    if (rejestr.Wczytaj())
        for (const TPrzyrzad &p : rejestr.Przyrzady())
            if (!p.Wycofany)
                Przyrzad->addItem(p.Id + QStringLiteral(" – ") + p.Nazwa, p.Id);
    forma->addRow(QStringLiteral("Przyrząd:"), Przyrzad);

    Wzorzec = new QLineEdit(this);
    forma->addRow(QStringLiteral("Wartość wzorca xm:"), Wzorzec);
    Pomiary = new QSpinBox(this);
    // The spin boxes hold the same ranges the plan check demands for a new study.
    Pomiary->setRange(25, 50);
    Pomiary->setValue(POMIARY_TYP1);
    forma->addRow(QStringLiteral("Liczba pomiarów:"), Pomiary);
    Operatorzy = new QLineEdit(QStringLiteral("A, B, C"), this);
    forma->addRow(QStringLiteral("Operatorzy (2–3, po przecinku):"), Operatorzy);
    Czesci = new QSpinBox(this);
    // Narrower than the 2 to 10 parts ObliczGrr accepts: the wider range is for computing, this
    // one for planning.
    Czesci->setRange(5, 10);
    Czesci->setValue(10);
    forma->addRow(QStringLiteral("Części:"), Czesci);
    Proby = new QSpinBox(this);
    Proby->setRange(2, 3);
    Proby->setValue(3);
    forma->addRow(QStringLiteral("Próby:"), Proby);

    // The part's studies, newest first: unfinished ones to resume, finished
    // ones to view again.
    Niedokonczone = new QComboBox(this);
    Zakonczone = new QComboBox(this);
    QDir folder(FolderBadan(PlikProjektu));
    for (const QString &n : folder.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::Reversed)) {
        TBadanieMsa b;
        QString blad;
        const QString plik = folder.filePath(n);
        // A file that is not a readable study is passed over without a message, so one stray csv
        // does not block the window.
        if (!TBadanieMsa::CzytajPlik(plik, b, &blad))
            continue;
        if (!b.Kompletne()) {
            // The path list and the combo box grow together, one entry each, because the click
            // handlers find the path by the combo box's current index. Sorting or filtering one of
            // them alone would open the wrong study.
            FPlikiNiedokonczone << plik;
            Niedokonczone->addItem(QStringLiteral("%1  (%2 z %3)").arg(n).arg(b.Wykonane()).arg(b.Wszystkie()));
        } else {
            FPlikiZakonczone << plik;
            Zakonczone->addItem(QStringLiteral("D%1 · %2 · %3")
                                    .arg(b.Wymiar)
                                    .arg(b.Rodzaj == TRodzajBadania::Typ1 ? QStringLiteral("typ 1")
                                                                          : QStringLiteral("GRR"))
                                    .arg(QLocale().toString(b.Data, QStringLiteral("dd.MM.yyyy HH:mm"))));
            // The caption shows dimension, type and date, so the file name is given as a tooltip.
            Zakonczone->setItemData(Zakonczone->count() - 1, n, Qt::ToolTipRole);
        }
    }
    Wznow = NowyPrzycisk(QStringLiteral("Wznów badanie"), this);
    PokazWynik = NowyPrzycisk(QStringLiteral("Pokaż wynik"), this);
    // Both lists are treated alike: a combo box, its button, its paths and its label. With no
    // paths the widgets are hidden and get no row; they are children of the window already and
    // would otherwise show at its corner.
    for (auto [lista, przycisk, pliki, etykieta] :
         {std::tuple{Niedokonczone, Wznow, &FPlikiNiedokonczone, QStringLiteral("Niedokończone:")},
          std::tuple{Zakonczone, PokazWynik, &FPlikiZakonczone, QStringLiteral("Zakończone:")}}) {
        if (pliki->isEmpty()) {
            lista->hide();
            przycisk->hide();
            continue;
        }
        auto *wiersz = new QHBoxLayout;
        wiersz->addWidget(lista, 1);
        wiersz->addWidget(przycisk);
        forma->addRow(etykieta, wiersz);
    }

    auto *przyciski = new QHBoxLayout;
    uklad->addSpacing(6);
    uklad->addLayout(przyciski);
    Rozpocznij = NowyPrzycisk(QStringLiteral("Rozpocznij"), this, rpGlowny);
    auto *anuluj = NowyPrzycisk(QStringLiteral("Anuluj"), this);
    przyciski->addStretch();
    przyciski->addWidget(Rozpocznij);
    przyciski->addWidget(anuluj);
    // Connected after the boxes are filled, since adding the first item already changes the
    // current index. The two handlers are therefore called once by hand at the end to set the
    // starting state.
    connect(Rodzaj, &QComboBox::currentIndexChanged, this, [this] { RodzajZmieniony(); });
    connect(Wymiar, &QComboBox::currentIndexChanged, this, [this] { WymiarZmieniony(); });
    connect(Rozpocznij, &TPrzycisk::clicked, this, [this] { RozpocznijClick(); });
    connect(Wznow, &TPrzycisk::clicked, this, [this] { WznowClick(); });
    connect(PokazWynik, &TPrzycisk::clicked, this, [this] { PokazWynikClick(); });
    connect(anuluj, &TPrzycisk::clicked, this, &QDialog::reject);
    setMinimumWidth(660);
    WymiarZmieniony();
    RodzajZmieniony();
}

// Greys out the fields the chosen type does not use. The operators' field stays open for both, as
// type 1 takes its first name from it.
void TOknoNowegoBadania::RodzajZmieniony()
{
    const bool typ1 = Rodzaj->currentIndex() == 0;
    Wzorzec->setEnabled(typ1);
    Pomiary->setEnabled(typ1);
    Czesci->setEnabled(!typ1);
    Proby->setEnabled(!typ1);
}

// Offers the nominal as the reference value. Choosing another dimension replaces whatever was
// typed there before.
void TOknoNowegoBadania::WymiarZmieniony()
{
    TWymiarZPliku w;
    if (WymiarProjektu(FPlikProjektu, Wymiar->currentData().toInt(), w))
        Wzorzec->setText(L(w.Tolerancja.Nominal, 3));
}

void TOknoNowegoBadania::RozpocznijClick()
{
    // Without an item the data is invalid and converts to 0, which the next check turns into the
    // message.
    const int nr = Wymiar->currentData().toInt();
    TWymiarZPliku w;
    if (nr <= 0 || !WymiarProjektu(FPlikProjektu, nr, w)) {
        Dialogi().Komunikat(QStringLiteral("Projekt nie ma wymiaru do zmierzenia."), rkOstrzezenie);
        return;
    }
    TBadanieMsa b;
    b.Rodzaj = Rodzaj->currentIndex() == 0 ? TRodzajBadania::Typ1 : TRodzajBadania::Grr;
    b.Detal = FDetal;
    b.Wymiar = nr;
    b.Nominal = w.Tolerancja.Nominal;
    b.TolMinus = w.Tolerancja.TolMinus;
    b.TolPlus = w.Tolerancja.TolPlus;
    b.Przyrzad = Przyrzad->currentData().toString();
    const QDateTime teraz = QDateTime::currentDateTime();
    // The file stores whole seconds, and the random order of parts depends on the date. Cutting
    // 13:05:00.417 to 13:05:00 now makes the study read back from disk go on in the same order as
    // the running one.
    b.Data = teraz.addMSecs(-teraz.time().msec());
    QStringList ops;
    // Blanks around the names and empty entries are dropped: "A, B,,C" gives A, B and C.
    for (const QString &o : Operatorzy->text().split(QLatin1Char(',')))
        if (!o.trimmed().isEmpty())
            ops << o.trimmed();
    if (b.Rodzaj == TRodzajBadania::Typ1) {
        double xm = 0;
        if (!ProbujTekstNaLiczbe(Wzorzec->text(), xm)) {
            Dialogi().Komunikat(QStringLiteral("Wartość wzorca „") + Wzorzec->text().trimmed()
                                    + QStringLiteral("” nie jest liczbą."),
                                rkOstrzezenie, TYTUL_NIEPOPRAWNEJ_WARTOSCI);
            return;
        }
        b.Wzorzec = xm;
        // One operator is enough here: the first name counts, further ones are ignored, and an
        // empty field gives "A".
        b.UstawTyp1(ops.value(0, QStringLiteral("A")), Pomiary->value());
    } else {
        b.Operatorzy = ops;
        b.Czesci = Czesci->value();
        b.Proby = Proby->value();
    }
    QString blad;
    // Checks what the fields cannot, such as the number of operators and repeated names.
    if (!b.PlanPoprawny(&blad)) {
        Dialogi().Komunikat(blad, rkOstrzezenie);
        return;
    }
    // The results are set only after every check has passed. The caller reads them when the window
    // was accepted; nothing is written to disk yet.
    Badanie = b;
    Plik = QDir(FolderBadan(FPlikProjektu)).filePath(b.NazwaPliku());
    accept();
}

void TOknoNowegoBadania::keyPressEvent(QKeyEvent *e)
{
    // Enter starts the study, as the main button says; a focused button
    // takes its own Enter first.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // Returning without the base class keeps QDialog from also pressing a default button for
        // the same key.
        RozpocznijClick();
        return;
    }
    // Other keys go on to QDialog, so Esc still closes the window without a study.
    QDialog::keyPressEvent(e);
}

void TOknoNowegoBadania::PokazWynikClick()
{
    // value() gives an empty path when the index is out of range, for example -1 with nothing
    // selected.
    const QString plik = FPlikiZakonczone.value(Zakonczone->currentIndex());
    QString blad;
    TBadanieMsa b;
    if (plik.isEmpty() || !TBadanieMsa::CzytajPlik(plik, b, &blad)) {
        Dialogi().Komunikat(blad, rkBlad);
        return;
    }
    // Shown over the plan window, which stays open, so another study can be viewed or started
    // afterwards.
    TOknoWynikuBadania wynik(b, this);
    wynik.exec();
}

// Reads the study again from its file instead of keeping the one loaded for the list. The path is
// kept as it is, so new readings go into the same file and NazwaPliku() is not used.
void TOknoNowegoBadania::WznowClick()
{
    const QString plik = FPlikiNiedokonczone.value(Niedokonczone->currentIndex());
    QString blad;
    TBadanieMsa b;
    if (plik.isEmpty() || !TBadanieMsa::CzytajPlik(plik, b, &blad)) {
        Dialogi().Komunikat(blad, rkBlad);
        return;
    }
    Badanie = b;
    Plik = plik;
    accept();
}

// ---- The run ----

TOknoPrzebieguBadania::TOknoPrzebieguBadania(TBadanieMsa &b, const QString &plik, QWidget *parent)
    : QDialog(parent), FB(b), FPlik(plik)
{
    setWindowTitle(QStringLiteral("Badanie przyrządu – D%1").arg(b.Wymiar));
    // The caliper's readings come here while the window is open.
    setProperty("PrzyjmujeOdczyt", true);
    auto *uklad = new QVBoxLayout(this);
    Pasek = new QLabel(this);
    QFont f = Pasek->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    Pasek->setFont(f);
    Pasek->setStyleSheet(QStringLiteral("color: #0078D7"));
    uklad->addWidget(Pasek);
    Postep = new QLabel(this);
    uklad->addWidget(Postep);
    Pole = new QLineEdit(this);
    QFont fp = Pole->font();
    fp.setPointSize(fp.pointSize() * 2);
    Pole->setFont(fp);
    // Lets eventFilter see Enter before the box and the dialog do.
    Pole->installEventFilter(this);
    uklad->addWidget(Pole);
    auto *przyciski = new QHBoxLayout;
    uklad->addLayout(przyciski);
    Cofnij = NowyPrzycisk(QStringLiteral("Cofnij pomiar"), this);
    Przerwij = NowyPrzycisk(QStringLiteral("Przerwij (dokończ później)"), this);
    for (TPrzycisk *p : {Cofnij, Przerwij})
        p->setFocusPolicy(Qt::NoFocus); // the reading box keeps the caliper's Enter
    przyciski->addWidget(Cofnij);
    przyciski->addStretch();
    przyciski->addWidget(Przerwij);
    connect(Cofnij, &TPrzycisk::clicked, this, [this] { CofnijPomiar(); });
    // Stopping needs no saving, as each accepted reading is in the file already.
    connect(Przerwij, &TPrzycisk::clicked, this, &QDialog::reject);
    resize(560, 220);
    // Comes last because it uses all the widgets above and sets FKrok for the first reading.
    Odswiez();
}

// Brings the window in line with the study after a reading is taken or withdrawn. FKrok is derived
// anew from the readings, so no separate position has to be kept in step.
void TOknoPrzebieguBadania::Odswiez()
{
    if (!FB.NastepnyKrok(FKrok)) {
        Pasek->setText(QStringLiteral("Badanie zakończone"));
        Pole->setEnabled(false);
    } else {
        Pasek->setText(FB.OpisKroku(FKrok));
        Pole->setEnabled(true);
    }
    Postep->setText(QStringLiteral("Wymiar D%1 · pomiar %2 z %3")
                        .arg(FB.Wymiar)
                        .arg(qMin(FB.Wykonane() + 1, FB.Wszystkie()))
                        .arg(FB.Wszystkie()));
    Cofnij->setEnabled(FB.Wykonane() > 0);
    Pole->clear();
    Pole->setFocus();
}

// The single way into the study for typed and caliper readings. It goes text, number, rounding,
// cell, file, and a failure at any step leaves the study without the new reading and the window
// open. True means the reading is both in the study and on disk.
bool TOknoPrzebieguBadania::Przyjmij()
{
    // Cleaned as a measuring box takes keys: a caliper's blanks and "+" go.
    const QString tekst = TekstPolaPoWpisaniu(QString(), Pole->text());
    // Enter in an empty box is ignored without a message.
    if (tekst.trimmed().isEmpty())
        return false;
    double v = 0;
    // Asking for the step again makes sure the value goes to the first free cell of the order.
    if (!ProbujTekstNaLiczbe(tekst, v) || !FB.NastepnyKrok(FKrok)) {
        Dialogi().Komunikat(QStringLiteral("Wartość „") + tekst.trimmed() + QStringLiteral("” nie jest liczbą.")
                                + QStringLiteral("\r\n\r\n")
                                + QStringLiteral("Wpisz liczbę, np. 12,35 (separator: przecinek lub kropka)."),
                            rkOstrzezenie, TYTUL_NIEPOPRAWNEJ_WARTOSCI);
        Pole->selectAll();
        Pole->setFocus();
        return false;
    }
    // As a measured reading: to 0,001 mm.
    v = std::round(v * 1000.0) / 1000.0;
    // Zapisz refuses a value outside its range, so a number that parses can still end here; the
    // text stays selected to be typed over.
    if (!FB.Zapisz(FKrok, v)) {
        Dialogi().Komunikat(QStringLiteral("Odczyt „") + tekst.trimmed() + QStringLiteral("” jest poza zakresem."),
                            rkOstrzezenie, TYTUL_NIEPOPRAWNEJ_WARTOSCI);
        Pole->selectAll();
        return false;
    }
    QString blad;
    // The whole study is rewritten each time, not just the new row appended, so the file on disk
    // is always a study that can be resumed.
    if (!FB.ZapiszPlik(FPlik, &blad)) {
        // Not on disk: not taken, asked again.
        FB.Usun(FKrok);
        Dialogi().Komunikat(blad, rkBlad);
        Pole->selectAll();
        return false;
    }
    // After the last reading the window closes itself; there is no further step to show.
    if (FB.Kompletne()) {
        accept();
        return true;
    }
    Odswiez();
    return true;
}

// Withdraws the last entry in the list of readings and saves the study without it. Odswiez then
// asks for the first cell left without a reading.
void TOknoPrzebieguBadania::CofnijPomiar()
{
    if (FB.Odczyty().isEmpty())
        return;
    const TOdczytMsa &o = FB.Odczyty().last();
    // The indices are copied before the removal: o refers into the very list Usun changes and must
    // not be used after it.
    const TKrokBadania k{o.Operator, o.Czesc, o.Proba};
    FB.Usun(k);
    QString blad;
    if (!FB.ZapiszPlik(FPlik, &blad))
        Dialogi().Komunikat(blad, rkBlad);
    Odswiez();
}

// Entry point for a reading that is handed over by the program instead of typed. It follows the
// same path as Enter. The answer is empty when the reading was taken and otherwise the reason in
// Polish.
QString TOknoPrzebieguBadania::WpiszOdczyt(const QString &Wartosc)
{
    // The box is disabled only when no cell is left to ask for.
    if (!Pole->isEnabled())
        return QStringLiteral("badanie jest zakończone");
    Pole->setText(Wartosc);
    return Przyjmij() ? QString() : QStringLiteral("odczyt nie został zapisany w badaniu");
}

bool TOknoPrzebieguBadania::eventFilter(QObject *o, QEvent *e)
{
    if (o == Pole && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Przyjmij();
            // True ends the event here. Otherwise Enter would travel on to the dialog, which could
            // press a button or close the window in the middle of a study.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- The results ----

QStringList LinieWynikuBadania(const TBadanieMsa &b)
{
    // Each entry is "label;value" and is split at its first semicolon by RysujWynikBadania. A
    // label must therefore not contain one, while a value such as a note may.
    QStringList w;
    const QString mm = QStringLiteral(" mm");
    if (b.Rodzaj == TRodzajBadania::Typ1) {
        const TWynikTyp1 r = b.WynikTyp1();
        w << QStringLiteral("n;%1").arg(r.N) << QStringLiteral("xm;") + L(r.Wzorzec) + mm
          << QStringLiteral("x̄;") + L(r.Srednia) + mm << QStringLiteral("s;") + L(r.S, 5) + mm
          << QStringLiteral("Bias x̄ − xm;") + L(r.Bias, 5) + mm << QStringLiteral("t;") + L(r.BiasT, 3)
          << QStringLiteral("p;") + L(r.BiasP, 4)
                 + (r.BiasIstotny ? QStringLiteral(" (bias istotny)") : QStringLiteral(" (bias nieistotny)"))
          << QStringLiteral("Cg;") + L(r.Cg, 2) << QStringLiteral("Cgk;") + L(r.Cgk, 2)
          << QStringLiteral("Ocena;")
                 + (r.Zdolny ? QStringLiteral("przyrząd zdolny (Cg i Cgk ≥ 1,33)")
                             : QStringLiteral("przyrząd niezdolny (Cg lub Cgk < 1,33)"));
        for (const QString &u : r.Uwagi)
            w << QStringLiteral("Uwaga;") + u;
        return w;
    }
    const TWynikGrr r = b.WynikGrr();
    // A study that cannot be evaluated gives this one line and no figures, because the rest of the
    // result is not filled in.
    if (!r.Blad.isEmpty())
        return {QStringLiteral("Błąd;") + r.Blad};
    // These are the average and range figures; those of the ANOVA are drawn separately under its
    // table.
    const TSkladowe &s = r.Sk;
    w << QStringLiteral("EV;") + L(s.EV) + mm << QStringLiteral("AV;") + L(s.AV) + mm
      << QStringLiteral("GRR;") + L(s.GRR) + mm << QStringLiteral("PV;") + L(s.PV) + mm
      << QStringLiteral("TV;") + L(s.TV) + mm << QStringLiteral("%EV;") + Pct(s.PctEV)
      << QStringLiteral("%AV;") + Pct(s.PctAV) << QStringLiteral("%GRR;") + Pct(s.PctGRR)
      << QStringLiteral("%PV;") + Pct(s.PctPV) << QStringLiteral("%tolerancji;") + Pct(s.PctTol)
      << QStringLiteral("ndc;") + (s.Ndc < 0 ? QStringLiteral("–") : QString::number(s.Ndc))
             + (s.Ndc >= MIN_NDC ? QStringLiteral(" (≥ 5)") : QStringLiteral(" (< 5)"))
      << QStringLiteral("Ocena;") + TekstOcenyGrr(OcenaGrr(s.PctGRR));
    for (const QString &u : r.Uwagi)
        w << QStringLiteral("Uwaga;") + u;
    return w;
}

namespace {
// One chart: a frame, a title, the series as polylines with dots, and
// horizontal limit lines.
struct TLiniaGraniczna {
    // In the units of the values, not in pixels. A line whose Y is not finite is neither drawn nor
    // counted in the scale.
    double Y;
    QColor Kolor;
    QString Opis;
};

// PodpisyX: a label under each point (empty ones skipped); Grupa > 0
// draws a divider after every Grupa points (one operator's parts).
void RysujWykres(QPainter &C, const QColor &Tlo, const QRect &R, const QString &Tytul, const QVector<QVector<double>> &Serie,
                 const QVector<TLiniaGraniczna> &Granice, const QStringList &Nazwy, const QStringList &PodpisyX = {},
                 int Grupa = 0)
{
    RysujKarteW(C, R, Tlo, 6);
    C.setPen(W_TEKST);
    C.drawText(R.adjusted(10, 4, -10, 0), Qt::AlignLeft | Qt::AlignTop, Tytul);
    // The bottom margin grows by the height of one label row only when there are labels under the
    // points. The left margin of 60 px holds the axis values, the top one the title.
    const int podX = PodpisyX.isEmpty() ? 0 : 13;
    const QRect P = R.adjusted(60, 26, -14, -18 - podX);
    // Starting from the infinities lets the first finite value set both ends; if none comes, lo
    // stays infinite and the check below leaves just the frame and title.
    double lo = INFINITY, hi = -INFINITY;
    int n = 0;
    for (const auto &s : Serie) {
        n = qMax(n, int(s.size()));
        for (double v : s)
            if (std::isfinite(v))
                lo = qMin(lo, v), hi = qMax(hi, v);
    }
    // The limits count towards the scale, so a limit far from the readings is still visible.
    for (const auto &g : Granice)
        if (std::isfinite(g.Y))
            lo = qMin(lo, g.Y), hi = qMax(hi, g.Y);
    if (!std::isfinite(lo) || n == 0)
        return;
    // Equal values would make the scale's height 0 and y() divide by it. A flat series at 12.000
    // is shown between 11.999 and 12.001, before the margin of 8 % is added.
    if (hi - lo < 1e-9)
        lo -= 0.001, hi += 0.001;
    const double zapas = (hi - lo) * 0.08;
    lo -= zapas;
    hi += zapas;
    // Pixels grow downwards, so lo lies at the bottom edge and hi at the top.
    auto y = [&](double v) { return P.bottom() - (v - lo) / (hi - lo) * P.height(); };
    // A single point goes to the middle, where the general formula would divide by 0. Otherwise
    // the first and last points lie on the frame's edges.
    auto x = [&](int i) { return P.left() + (n == 1 ? P.width() / 2.0 : i * double(P.width()) / (n - 1)); };
    // The value axis as a ruler: round ticks with a hairline across.
    const QVector<double> podzialka = PodzialkaOsi(lo, hi, qBound(2, P.height() / 22, 6));
    const int miejsca = MiejscaPodzialki(podzialka);
    for (double v : podzialka) {
        C.setPen(W_LINIA);
        C.drawLine(QPointF(P.left(), y(v)), QPointF(P.right(), y(v)));
        C.setPen(W_TEKST_2);
        C.drawText(QRectF(R.left() + 2, y(v) - 8, 52, 16), Qt::AlignRight | Qt::AlignVCenter, L(v, miejsca));
    }
    C.setPen(W_RAMKA);
    C.drawRect(P);
    C.setPen(W_TEKST_2);
    const double krokX = n > 1 ? double(P.width()) / (n - 1) : P.width();
    // As many labels as fit: one that would touch the last drawn is left out.
    double wolneOd = -INFINITY;
    for (int i = 0; i < PodpisyX.size() && i < n; ++i) {
        const double szer = C.fontMetrics().horizontalAdvance(PodpisyX[i]);
        if (PodpisyX[i].isEmpty() || x(i) - szer / 2 < wolneOd)
            continue;
        C.drawText(QRectF(x(i) - 20, P.bottom() + 1, 40, 13), Qt::AlignHCenter | Qt::AlignTop, PodpisyX[i]);
        // The next label must start at least 4 px after the end of this one.
        wolneOd = x(i) + szer / 2 + 4;
    }
    if (Grupa > 0) {
        C.setPen(QPen(W_RAMKA, 1, Qt::DotLine));
        // The divider lies half a step before the next group's first point: with 10 parts and 30
        // points at 9.5 and 19.5.
        for (int g = Grupa; g < n; g += Grupa)
            C.drawLine(QPointF(x(g) - krokX / 2, P.top()), QPointF(x(g) - krokX / 2, P.bottom()));
    }
    for (const auto &g : Granice) {
        if (!std::isfinite(g.Y))
            continue;
        C.setPen(QPen(g.Kolor, 1, Qt::DashLine));
        C.drawLine(QPointF(P.left(), y(g.Y)), QPointF(P.right(), y(g.Y)));
        C.drawText(QRectF(P.right() - 200, y(g.Y) - 15, 198, 14), Qt::AlignRight | Qt::AlignBottom, g.Opis);
    }
    // One colour per series, repeating from the fourth on. An R&R study has at most three
    // operators, so theirs differ.
    static const QColor kolory[] = {W_AKCENT, QColor(0xE0, 0x80, 0x10), QColor(0x60, 0x40, 0xB0)};
    C.setRenderHint(QPainter::Antialiasing, true);
    for (int s = 0; s < Serie.size(); ++s) {
        const QColor k = kolory[s % 3];
        C.setPen(QPen(k, 1.5));
        QPainterPath sciezka;
        bool pierwszy = true;
        for (int i = 0; i < Serie[s].size(); ++i) {
            // Skipped points do not break the line: it joins the finite neighbours on both sides.
            // The R&R charts rely on the gaps lying before or after an operator's own block.
            if (!std::isfinite(Serie[s][i]))
                continue;
            const QPointF p(x(i), y(Serie[s][i]));
            pierwszy ? sciezka.moveTo(p) : sciezka.lineTo(p);
            pierwszy = false;
        }
        // A path drawn with a brush would be filled as an area; the dots afterwards need the brush
        // back.
        C.setBrush(Qt::NoBrush);
        C.drawPath(sciezka);
        C.setBrush(k);
        for (int i = 0; i < Serie[s].size(); ++i)
            if (std::isfinite(Serie[s][i]))
                C.drawEllipse(QPointF(x(i), y(Serie[s][i])), 2.5, 2.5);
        if (s < Nazwy.size()) {
            C.drawText(QRect(R.left() + 10 + s * 90, R.bottom() - 16, 88, 14), Qt::AlignLeft, Nazwy[s]);
        }
    }
    // The painter is shared with the next chart, so its state is put back.
    C.setRenderHint(QPainter::Antialiasing, false);
    C.setBrush(Qt::NoBrush);
}

// The run chart's readings numbered 1, 5, 10, … as a ruler counts them.
QStringList PodpisyPomiarow(int n)
{
    // The list has one entry per reading, empty where no number is shown, so that label i stays
    // under point i. For 12 readings the numbers are 1, 5 and 10.
    QStringList w;
    for (int i = 1; i <= n; ++i)
        w << (i == 1 || i % 5 == 0 ? QString::number(i) : QString());
    return w;
}

void RysujSlupki(QPainter &C, const QColor &Tlo, const QRect &R, const QString &Tytul, const QStringList &Nazwy,
                 const QVector<double> &Wartosci)
{
    RysujKarteW(C, R, Tlo, 6);
    C.setPen(W_TEKST);
    C.drawText(R.adjusted(10, 4, -10, 0), Qt::AlignLeft | Qt::AlignTop, Tytul);
    const QRect P = R.adjusted(40, 26, -14, -20);
    const int n = int(Wartosci.size());
    const double szer = double(P.width()) / n;
    for (int i = 0; i < n; ++i) {
        // The bar's height is held between 0 and 100 so that it stays inside the card. The caption
        // above it shows the value itself, or a dash where it is not defined.
        const double v = std::isfinite(Wartosci[i]) ? qBound(0.0, Wartosci[i], 100.0) : 0;
        const QRectF s(P.left() + i * szer + szer * 0.2, P.bottom() - v / 100.0 * P.height(), szer * 0.6,
                       v / 100.0 * P.height());
        // The first bar alone gets the strong colour, so the caller puts the main figure first.
        C.fillRect(s, i == 0 ? W_AKCENT : W_AKCENT_RAMKA);
        C.setPen(W_TEKST);
        C.drawText(QRectF(P.left() + i * szer, P.bottom() + 2, szer, 16), Qt::AlignCenter, Nazwy[i]);
        C.drawText(QRectF(P.left() + i * szer, s.top() - 16, szer, 14), Qt::AlignCenter, Pct(Wartosci[i]));
    }
    C.setPen(W_LINIA);
    C.drawLine(P.bottomLeft(), P.bottomRight());
}
} // namespace

// Lays the report out in fixed pixels, meant for an area of 1060 × 600: figures and ANOVA on the
// left in 450 px, charts in the rest. Window and print both come through here with a different
// ground colour.
void RysujWynikBadania(QPainter &C, const QRect &R, const TBadanieMsa &b, const QColor &Tlo)
{
    C.fillRect(R, Tlo);
    QFont f = C.font();
    // The size is in pixels, not points, so that the text fits the fixed row heights whatever the
    // device's resolution.
    f.setPixelSize(13);
    C.setFont(f);
    // Left: what was studied and the figures.
    const QRect lewa(R.left() + 10, R.top() + 10, 450, R.height() - 20);
    RysujKarteW(C, lewa, Tlo, 6);
    // The running top of the next row; each block below moves it on by its own height.
    int y = lewa.top() + 10;
    QFont fb = f;
    fb.setBold(true);
    fb.setPixelSize(15);
    C.setFont(fb);
    C.setPen(W_TEKST);
    C.drawText(lewa.left() + 12, y + 14,
               (b.Rodzaj == TRodzajBadania::Typ1 ? QStringLiteral("Badanie typu 1") : QStringLiteral("Badanie GRR"))
                   + QStringLiteral(" · ") + b.Detal + QStringLiteral(" · D") + QString::number(b.Wymiar));
    C.setFont(f);
    y += 24;
    C.setPen(W_TEKST_2);
    C.drawText(lewa.left() + 12, y + 12,
               QStringLiteral("Nominał %1, tolerancja %2 / %3 (T = %4)")
                   .arg(L(b.Nominal, 3), TekstTolerancjiDolnej(QStringLiteral("0.00"), b.TolMinus),
                        TekstTolerancjiGornej(QStringLiteral("0.00"), b.TolPlus), L(b.Tolerancja(), 3)));
    y += 18;
    C.drawText(lewa.left() + 12, y + 12,
               QStringLiteral("Operatorzy: ") + b.Operatorzy.join(QStringLiteral(", "))
                   + (b.Przyrzad.isEmpty() ? QString() : QStringLiteral(" · przyrząd ") + b.Przyrzad)
                   + QStringLiteral(" · ") + QLocale().toString(b.Data, QStringLiteral("yyyy-MM-dd HH:mm")));
    y += 26;
    for (const QString &l : LinieWynikuBadania(b)) {
        // The second part takes everything after the first semicolon, including further ones in a
        // note.
        const QString nazwa = l.section(QLatin1Char(';'), 0, 0), wart = l.section(QLatin1Char(';'), 1);
        const bool ocena = nazwa == QStringLiteral("Ocena");
        C.setPen(W_TEKST_2);
        C.drawText(lewa.left() + 12, y + 12, nazwa);
        QColor k = W_TEKST;
        // The colour follows the verdict's words. The order matters for wordings that contain one
        // another: "nieakceptowalny" and "warunkowo akceptowalny" both include "akceptowalny", so
        // the refusing and conditional ones are looked for and the rest falls through.
        if (ocena)
            k = wart.contains(QStringLiteral("niezdolny")) || wart.contains(QStringLiteral("nieakceptowalny"))
                ? W_NOK
                : wart.contains(QStringLiteral("warunkowo")) ? QColor(0xC0, 0x70, 0x00) : W_OK;
        C.setPen(k);
        QFont fw = f;
        fw.setBold(ocena);
        C.setFont(fw);
        C.drawText(QRect(lewa.left() + 120, y, lewa.width() - 130, 40), Qt::TextWordWrap, wart);
        C.setFont(f);
        // The verdict and the notes may wrap onto a second line and get 34 px; a plain figure
        // takes 19.
        y += nazwa == QStringLiteral("Uwaga") || ocena ? 34 : 19;
    }
    const QRect prawa(lewa.right() + 12, R.top() + 10, R.right() - lewa.right() - 22, R.height() - 20);
    if (b.Rodzaj == TRodzajBadania::Typ1) {
        const TWynikTyp1 r = b.WynikTyp1();
        RysujWykres(C, Tlo, prawa, QStringLiteral("Przebieg pomiarów, xm ± 0,1·T"), {r.Wartosci},
                    {{r.Wzorzec, W_OK, QStringLiteral("xm")},
                     {r.GranicaDolna, W_NOK, QStringLiteral("xm − 0,1·T")},
                     {r.GranicaGorna, W_NOK, QStringLiteral("xm + 0,1·T")}},
                    {}, PodpisyPomiarow(int(r.Wartosci.size())));
        return;
    }
    const TWynikGrr r = b.WynikGrr();
    // The reason already stands among the lines on the left; without figures there is nothing to
    // put in the table or the charts.
    if (!r.Blad.isEmpty())
        return;
    // ANOVA under the figures.
    y += 8;
    C.setPen(W_TEKST);
    C.setFont(fb);
    C.drawText(lewa.left() + 12, y + 12,
               QStringLiteral("ANOVA") + (r.Anova.Polaczona ? QStringLiteral(" · interakcja dołączona do powtarzalności")
                                                          : QStringLiteral(" · z interakcją")));
    C.setFont(f);
    y += 22;
    // The left edge of each of the six columns, measured from the card's edge; the same offsets
    // serve the header and the rows.
    const int kol[] = {12, 122, 202, 237, 327, 387};
    const QStringList nag = {QStringLiteral("Źródło"), QStringLiteral("SS"), QStringLiteral("df"),
                             QStringLiteral("MS"), QStringLiteral("F"), QStringLiteral("p")};
    C.setPen(W_TEKST_2);
    for (int i = 0; i < 6; ++i)
        C.drawText(lewa.left() + kol[i], y + 12, nag[i]);
    y += 18;
    // The rows point into r, which lives until the end of the function, so nothing is copied.
    const struct {
        QString Nazwa;
        const TWierszAnovy *W;
    } wiersze[] = {{QStringLiteral("Części"), &r.Anova.Czesci},
                   {QStringLiteral("Operatorzy"), &r.Anova.Operatorzy},
                   {QStringLiteral("Interakcja"), &r.Anova.Interakcja},
                   {QStringLiteral("Powtarzalność"), &r.Anova.Powtarzalnosc},
                   {QStringLiteral("Razem"), &r.Anova.Razem}};
    C.setPen(W_TEKST);
    for (const auto &w : wiersze) {
        // Once pooled, the interaction is no longer a source of its own. The repeatability row
        // still shows its own MS, so the F of parts and operators is not the quotient of the
        // printed MS values: its denominator is the pooled error.
        if (r.Anova.Polaczona && w.W == &r.Anova.Interakcja)
            continue;
        const QStringList t = {w.Nazwa, L(w.W->SS, 5), QString::number(w.W->DF), L(w.W->MS, 6), L(w.W->F, 2),
                               L(w.W->P, 4)};
        for (int i = 0; i < 6; ++i)
            C.drawText(lewa.left() + kol[i], y + 12, t[i]);
        y += 17;
    }
    C.drawText(lewa.left() + 12, y + 14,
               QStringLiteral("ANOVA: %GRR %1, ndc %2").arg(Pct(r.Anova.Sk.PctGRR)).arg(r.Anova.Sk.Ndc));

    // Right: three charts.
    const int h = (prawa.height() - 20) / 3;
    const QRect w1(prawa.left(), prawa.top(), prawa.width(), h);
    const QRect w2(prawa.left(), w1.bottom() + 10, prawa.width(), h);
    // The third chart takes what is left, including the pixels lost when the height is divided by
    // three.
    const QRect w3(prawa.left(), w2.bottom() + 10, prawa.width(), prawa.bottom() - w2.bottom() - 10);
    // Each operator's parts one after another, as the sheet has them.
    QVector<double> rozstepy, srednie;
    for (int o = 0; o < r.Rozstepy.size(); ++o) {
        rozstepy += r.Rozstepy[o];
        srednie += r.Srednie[o];
    }
    QVector<QVector<double>> serieR, serieX;
    for (int o = 0; o < r.Rozstepy.size(); ++o) {
        // Every series spans all operators' points and is NaN outside its own block. With 10
        // parts, operator index 1 and part index 2 land at position 12. This gives each operator
        // its own colour and leaves the lines unjoined between operators.
        QVector<double> sr(rozstepy.size(), NAN), sx(rozstepy.size(), NAN);
        for (int c = 0; c < r.Rozstepy[o].size(); ++c) {
            sr[o * r.N + c] = r.Rozstepy[o][c];
            sx[o * r.N + c] = r.Srednie[o][c];
        }
        serieR << sr;
        serieX << sx;
    }
    // Under each point its part's number; a divider between operators.
    QStringList czesci;
    for (int o = 0; o < r.Rozstepy.size(); ++o)
        for (int c = 0; c < r.N; ++c)
            czesci << QString::number(c + 1);
    // The divider after every r.N points falls between two operators, matching the blocks laid out
    // above.
    RysujWykres(C, Tlo, w1, QStringLiteral("Rozstępy wg operatorów"), serieR,
                {{r.RBis, W_OK, QStringLiteral("R̄")}, {r.GornaR, W_NOK, QStringLiteral("GGK")}}, b.Operatorzy, czesci,
                r.N);
    RysujWykres(C, Tlo, w2, QStringLiteral("Średnie wg operatorów"), serieX,
                {{r.SrodekX, W_OK, QStringLiteral("x̄̄")},
                 {r.DolnaX, W_NOK, QStringLiteral("DGK")},
                 {r.GornaX, W_NOK, QStringLiteral("GGK")}},
                b.Operatorzy, czesci, r.N);
    // GRR comes first to get the strong colour. The bars are ratios of σ's and so need not add up
    // to 100 %.
    RysujSlupki(C, Tlo, w3, QStringLiteral("Składowe zmienności (% zmienności całkowitej)"),
                {QStringLiteral("GRR"), QStringLiteral("EV"), QStringLiteral("AV"), QStringLiteral("PV")},
                {r.Sk.PctGRR, r.Sk.PctEV, r.Sk.PctAV, r.Sk.PctPV});
}

TPanelWynikuBadania::TPanelWynikuBadania(const TBadanieMsa &b, QWidget *parent) : QWidget(parent), FB(b)
{
    // The size the report is laid out for; a smaller panel would cut off rows or squeeze the
    // charts.
    setMinimumSize(1060, 600);
}

// Each repaint computes and draws the report anew, so no picture has to be kept up to date.
void TPanelWynikuBadania::paintEvent(QPaintEvent *)
{
    QPainter C(this);
    RysujWynikBadania(C, rect(), FB, W_PULPIT);
}

TOknoWynikuBadania::TOknoWynikuBadania(const TBadanieMsa &b, QWidget *parent) : QDialog(parent), FB(b)
{
    setWindowTitle(QStringLiteral("Wynik badania przyrządu – D%1").arg(b.Wymiar));
    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 8);
    Panel = new TPanelWynikuBadania(FB, this);
    uklad->addWidget(Panel);
    auto *przyciski = new QHBoxLayout;
    uklad->addLayout(przyciski);
    Drukuj = NowyPrzycisk(QStringLiteral("Drukuj…"), this, rpGlowny);
    Zamknij = NowyPrzycisk(QStringLiteral("Zamknij"), this);
    przyciski->addStretch();
    przyciski->addWidget(Drukuj);
    przyciski->addWidget(Zamknij);
    przyciski->addSpacing(10);
    connect(Drukuj, &TPrzycisk::clicked, this, [this] { DrukujClick(); });
    connect(Zamknij, &TPrzycisk::clicked, this, &QDialog::accept);
    resize(1060, 650);
}

// True means the page was sent to the printer; false covers both a cancelled choice of printer and
// a failed start.
bool TOknoWynikuBadania::DrukujClick()
{
    QPrinter p(QPrinter::HighResolution);
    p.setPageOrientation(QPageLayout::Landscape);
    if (!Dialogi().WybierzDrukarke(p))
        return false;
    p.setDocName(QStringLiteral("Badanie przyrządu ") + FB.Detal);
    // The report as on screen, drawn twice as fine and fitted to the page.
    QImage obraz(2120, 1200, QImage::Format_RGB32);
    // With the ratio of 2 the painter still works in 1060 × 600 units, so the layout is that of
    // the screen while each unit gets two pixels.
    obraz.setDevicePixelRatio(2);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is drawn on the page.
        QPainter c(&obraz);
        RysujWynikBadania(c, QRect(0, 0, 1060, 600), FB, Qt::white);
    }
    QPainter C;
    // Started by hand, because begin() tells whether the printer accepted the job, which the
    // constructor cannot return.
    if (!C.begin(&p)) {
        Dialogi().Komunikat(QStringLiteral("Nie udało się wydrukować raportu."), rkBlad);
        return false;
    }
    // The painter's origin is already the corner of the printable area, so the rectangle is moved
    // to 0,0 and only its size counts.
    const QRect strona = p.pageLayout().paintRectPixels(p.resolution()).translated(
        -p.pageLayout().paintRectPixels(p.resolution()).topLeft());
    // The largest size with the report's proportions: a printable area of 3300 × 2300 px gives
    // 3300 × 1867, placed at the top left.
    const QSize rozmiar = QSize(1060, 600).scaled(strona.size(), Qt::KeepAspectRatio);
    C.drawImage(QRect(QPoint(0, 0), rozmiar), obraz);
    C.end();
    return true;
}

// ---- The menu item ----

void MenuBadaniePrzyrzaduClick(TForm1 &F)
{
    // The study needs a project file, since its folder is derived from that path, and a drawing
    // that is loaded.
    const QString projekt = ModelProjektu().Plik();
    if (projekt.isEmpty() || Dokument().nazwa_rysunku.isEmpty()) {
        Dialogi().Komunikat(QStringLiteral("Najpierw otwórz projekt detalu."));
        return;
    }
    if (Dokument().edycja) {
        Dialogi().Komunikat(QStringLiteral("Badanie przyrządu prowadzi się w trybie pomiaru."));
        return;
    }
    TOknoNowegoBadania plan(projekt, F.NazwaDetalu(), &F);
    if (plan.exec() != QDialog::Accepted)
        return;
    // A copy owned by this function: the run window fills it by reference, and it is still here
    // for the results after that window is gone.
    TBadanieMsa b = plan.Badanie;
    // Done before the first reading, as the run window saves into this folder at once. A folder
    // that exists already counts as success.
    if (!QDir().mkpath(QFileInfo(plan.Plik).absolutePath())) {
        Dialogi().Komunikat(QStringLiteral("Nie udało się utworzyć folderu ") + QFileInfo(plan.Plik).absolutePath(),
                            rkBlad);
        return;
    }
    {
        // The block ends the run window's life before the results open.
        TOknoPrzebieguBadania przebieg(b, plan.Plik, &F);
        przebieg.exec();
    }
    F.OdzyskajAktywacje();
    // The readings decide, not how the window was closed.
    if (!b.Kompletne())
        return; // left to be resumed
    TOknoWynikuBadania wynik(b, &F);
    wynik.exec();
    F.OdzyskajAktywacje();
}
