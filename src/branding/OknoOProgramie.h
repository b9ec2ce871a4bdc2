#pragma once
// The about window.
#include "branding/Wersja.h"

#include <QDialog>
#include <QString>

class QLabel;
class TPrzycisk;

inline const QString WERSJA_PROGRAMU = QStringLiteral(MERVO_WERSJA);
inline const QString ROK_PRAW = QStringLiteral("2026");
inline const QString AUTOR_PROGRAMU = QStringLiteral("Zespół MERVO");
extern const QString OPIS_1;
extern const QString OPIS_2;

class TOknoOProgramie : public QDialog
{
    Q_OBJECT
public:
    explicit TOknoOProgramie(QWidget *Rodzic = nullptr);

    TPrzycisk *PrzyciskZamknij() const { return FZamknij; }
    // "Ustawienia: " and the settings file this run uses.
    QLabel *EtykietaUstawien() const { return FUstawienia; }
    // Esc and Enter close the window; true when the key was consumed.
    bool OknoKeyDown(QKeyEvent *e);

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int Akapit(int Gora, int Wysokosc, const QColor &Kolor, const QString &Tekst);

    TPrzycisk *FZamknij = nullptr;
    QLabel *FUstawienia = nullptr;
};

// Creates the about window, shows it modally and destroys it.
void PokazOProgramie(QWidget *Rodzic = nullptr);
