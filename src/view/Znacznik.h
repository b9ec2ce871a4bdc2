#pragma once
// The numbered marker beside a dimension's entry box ("kwadrat z numerem"):
// a label that paints itself as a plain or notched box. Its mouse events
// go to the main window (dragging in edit mode).
#include <QLabel>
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
};
