#pragma once
// The numbered marker beside a dimension's entry box ("kwadrat z numerem"):
// a label that paints itself as a plain or notched box. Its mouse events
// go to the main window (dragging in edit mode).
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <functional>

class QMouseEvent;

class TZnacznik : public QLabel {
    Q_OBJECT
public:
    explicit TZnacznik(int Nr, QWidget *rodzic = nullptr);

    int Tag = 0;
    QColor Kolor;
    QColor KolorTekstu = Qt::white;
    std::function<void(TZnacznik *, QMouseEvent *)> OnMyszWcisnieta, OnMyszRuch, OnMyszPuszczona;

    // The notch radius for the current style and font.
    int Promien() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    // The marker as last painted: a view in motion paints hundreds of them
    // each frame, the same picture each time.
    struct TWyglad {
        QSize Rozmiar;
        qreal Dpr = 0;
        QRgb Kolor = 0, KolorTekstu = 0;
        int Promien = 0;
        QFont Czcionka;
        QString Tekst;
        bool operator==(const TWyglad &o) const
        {
            return Rozmiar == o.Rozmiar && Dpr == o.Dpr && Kolor == o.Kolor && KolorTekstu == o.KolorTekstu
                   && Promien == o.Promien && Czcionka == o.Czcionka && Tekst == o.Tekst;
        }
    };
    QPixmap FObraz;
    TWyglad FWyglad;
    void Rysuj(QPainter &C, int W, int H);
};
