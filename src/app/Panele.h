#pragma once
// A plain panel or paint box whose painting, resizing and clicks are given
// by its owner, as the main window builds its areas in code.
#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;
class QMouseEvent;

class TPanelMalowany : public QWidget {
    Q_OBJECT
public:
    explicit TPanelMalowany(QWidget *rodzic = nullptr, const QColor &kolor = Qt::white);

    QColor Kolor;
    std::function<void(QPainter &)> OnPaint;
    std::function<void()> OnResize;
    std::function<void(QMouseEvent *)> OnMouseUp;
    // The part being painted (all of it outside a paint event): a long
    // content skips what is not in it.
    QRect Malowany() const { return FMalowany.isValid() ? FMalowany : rect(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QRect FMalowany;
};
