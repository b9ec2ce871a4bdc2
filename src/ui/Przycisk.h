#pragma once
// The program's own flat push button.
#include <QWidget>

enum TRodzajPrzycisku { rpZwykly = 0, rpGlowny = 1, rpNarzedzie = 2 };

class TPrzycisk : public QWidget
{
    Q_OBJECT
public:
    explicit TPrzycisk(QWidget *Wlasciciel = nullptr);
    TPrzycisk(const QString &Tekst, QWidget *Wlasciciel = nullptr);

    TRodzajPrzycisku Rodzaj() const { return FRodzaj; }
    void SetRodzaj(TRodzajPrzycisku Wartosc);
    // Latched pressed-in look of tool buttons.
    bool Wcisniety() const { return FWcisniety; }
    void SetWcisniety(bool Wartosc);
    // Caption font height: negative = character height in pixels, 0 = the
    // widget's own font.
    int RozmiarTekstu() const { return FRozmiarTekstu; }
    void SetRozmiarTekstu(int Wartosc);

    QString text() const { return FTekst; }
    void setText(const QString &Tekst);

    // As a click of the mouse: clicked() when the button is enabled.
    void click();

    bool PodKursorem() const { return FPodKursorem; }
    bool Naciskany() const { return FNaciskany; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void MouseLeave();

    TRodzajPrzycisku FRodzaj = rpZwykly;
    bool FWcisniety = false;
    bool FPodKursorem = false;
    bool FNaciskany = false;
    // The left button went down here; a release over the button then clicks.
    bool FKlikMozliwy = false;
    int FRozmiarTekstu = -13;
    QString FTekst;
};
