/*
 * Builds the gauge and prefix boxes on a settings page and carries their values to and from the
 * shared settings PrzyrzadPortu and PrefiksySkanu(). The constructor leaves the boxes empty, so
 * Wczytaj has to run before they show what is in force. Zastosuj stores the entries unchecked, so
 * Blad must have returned an empty string first. The boxes and this object are children of the
 * same widget and are deleted with it.
 */
#include "traceability/UstawieniaSkanera.h"

#include "traceability/PrzyrzadyPomiaru.h"
#include "ui/Wyglad.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
QLabel *Etykieta(QWidget *rodzic, const QString &tekst, const QRect &r)
{
    auto *l = new QLabel(tekst, rodzic);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, W_TEKST_2);
    l->setPalette(p);
    QFont f = l->font();
    UstawWysokoscCzcionki(f, -11);
    l->setFont(f);
    return l;
}
} // namespace

TUstawieniaSkanera::TUstawieniaSkanera(QWidget *tresc, const QRect &przyrzad, const QRect &prefiksy)
    : QObject(tresc)
{
    Etykieta(tresc, QStringLiteral("Przyrząd"), QRect(przyrzad.x(), przyrzad.y(), przyrzad.width(), 16));
    ComboPrzyrzadu = new QComboBox(tresc);
    ComboPrzyrzadu->setObjectName(QStringLiteral("ComboPrzyrzadPortu"));
    ComboPrzyrzadu->setEditable(true);
    ComboPrzyrzadu->setInsertPolicy(QComboBox::NoInsert);
    ComboPrzyrzadu->setGeometry(przyrzad.x(), przyrzad.y() + 16, przyrzad.width(), 28);
    ComboPrzyrzadu->lineEdit()->setPlaceholderText(QStringLiteral("z wymiaru"));
    ComboPrzyrzadu->setToolTip(QStringLiteral("Przyrząd z rejestru podłączony tym kablem (np. SUW-0042): odczyty z "
                                              "portu zapisują go\nzamiast przyrządu wymiaru. Puste pole – przyrząd "
                                              "wymiaru, jak przy klawiaturze."));

    Etykieta(tresc, QStringLiteral("Prefiksy kodów skanera (pasek danych detalu, F5–F9)"),
             QRect(prefiksy.x(), prefiksy.y(), prefiksy.width(), 16));
    const int n = LICZBA_POL_IDENTYFIKACJI, odstep = 6;
    // The gaps come off before the division: five boxes in 524 pixels get (524 - 4 * 6) / 5 = 100
    // each. The division rounds down, so a few pixels may stay free at the right.
    const int w = (prefiksy.width() - (n - 1) * odstep) / n;
    for (int i = 0; i < n; ++i) {
        const int x = prefiksy.x() + i * (w + odstep);
        Etykieta(tresc, NazwaPolaIdentyfikacji(i), QRect(x, prefiksy.y() + 18, w, 16));
        auto *e = new QLineEdit(tresc);
        e->setObjectName(QStringLiteral("EditPrefiks") + QString::number(i));
        e->setMaxLength(10);
        e->setGeometry(x, prefiksy.y() + 34, w, 28);
        e->setPlaceholderText(PrefiksDomyslny(i));
        e->setToolTip(QStringLiteral("Kod zaczynający się tym tekstem trafia do pola „%1”, w którymkolwiek polu "
                                     "zostanie zeskanowany.\nPuste pole – %2")
                          .arg(NazwaPolaIdentyfikacji(i), PrefiksDomyslny(i)));
        EditPrefiks[i] = e;
    }
}

void TUstawieniaSkanera::Wczytaj()
{
    ComboPrzyrzadu->clear();
    for (const TPrzyrzad &p : PrzyrzadyStanowiska().Przyrzady())
        if (!p.Wycofany)
            ComboPrzyrzadu->addItem(p.Id);
    // Set after the list is filled, because the first item added to an empty combo becomes current
    // and puts its text in the edit. A withdrawn or unlisted gauge still shows here, though the
    // list does not offer it.
    ComboPrzyrzadu->setEditText(PrzyrzadPortu);
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i)
        EditPrefiks[i]->setText(PrefiksySkanu().value(i));
}

QString TUstawieniaSkanera::Blad() const
{
    const QString id = ComboPrzyrzadu->currentText().trimmed();
    // Blank means the dimension's own gauge, so it must skip BladIdentyfikatora, which rejects
    // blank identifiers.
    if (!id.isEmpty())
        if (const QString b = BladIdentyfikatora(id); !b.isEmpty())
            return QStringLiteral("Przyrząd na porcie: ") + b;
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString p = EditPrefiks[i]->text().trimmed();
        if (!p.isEmpty())
            if (const QString b = BladPrefiksu(i, p); !b.isEmpty())
                return b;
    }
    return QString();
}

void TUstawieniaSkanera::Zastosuj()
{
    PrzyrzadPortu = ComboPrzyrzadu->currentText().trimmed();
    for (int i = 0; i < LICZBA_POL_IDENTYFIKACJI; ++i) {
        const QString p = EditPrefiks[i]->text().trimmed();
        // A blank box stores the field's default, which the next Wczytaj then shows as ordinary
        // text.
        PrefiksySkanu()[i] = p.isEmpty() ? PrefiksDomyslny(i) : p;
    }
    // Emitted last, so that directly connected slots read the complete new set.
    emit ZmianyIdentyfikacji().Zmienione();
}
