#pragma once
// The floating help panel: a frameless tool window holding one help text.
// It never hides by itself and never takes the focus, so a caliper keeps
// typing into the entry box while the help is up.
#include <QWidget>

class TOknoPomocy : public QWidget {
    Q_OBJECT
public:
    static constexpr int MAKS_SZEROKOSC = 800; // the text is laid out for this width
    static constexpr int MARGINES = 8;

    explicit TOknoPomocy(QWidget *rodzic);

    // Sets the text (lines separated by CR LF) and sizes the window to it.
    void UstawTekst(const QString &Tekst);
    QString Tekst() const { return FTekst; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;

private:
    QString FTekst, FWyswietlany;
    QRect ProstokatTekstu() const;
};

// Where the panel of the given size stands: 4 px below the button, right
// edges aligned, then kept on the desktop (up, right, down, in that order).
QRect PolozeniePomocy(const QRect &PrzyciskGlobalnie, const QSize &Rozmiar, const QRect &Pulpit);
