#pragma once
// The program's own two-state control: segment selector, on/off switch or
// two-caption switch.
#include <QColor>
#include <QWidget>

class TPrzelacznik : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SZER_TORU = 36;
    static constexpr int WYS_TORU = 18;
    static constexpr int ODSTEP = 6;
    static constexpr QColor KOLOR_TORU{0xA0, 0xA0, 0xA0};
    static constexpr QColor KOLOR_TORU_WL{0x60, 0x60, 0x60};
    static constexpr QColor KOLOR_TORU_WYL{0xD0, 0xD0, 0xD0};
    static constexpr QColor KOLOR_NIEAKTYWNY{0xA0, 0xA0, 0xA0};

    explicit TPrzelacznik(QWidget *Wlasciciel = nullptr);

    // false = left caption / off, true = right caption / on. Setting it from
    // code raises no OnChange.
    bool Wlaczony() const { return FWlaczony; }
    void SetWlaczony(bool Wartosc);
    QString OpisLewy() const { return FOpisLewy; }
    void SetOpisLewy(const QString &Wartosc);
    QString OpisPrawy() const { return FOpisPrawy; }
    void SetOpisPrawy(const QString &Wartosc);
    // On/off look: caption on the left, track on the right.
    bool TrybWlWyl() const { return FTrybWlWyl; }
    void SetTrybWlWyl(bool Wartosc);
    // Two-segment selector look.
    bool Segment() const { return FSegment; }
    void SetSegment(bool Wartosc);

    // Flips the state of an enabled control and raises OnChange.
    void Przelacz();

signals:
    // Raised after each flip by the user.
    void OnChange();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void changeEvent(QEvent *) override;

private:
    void Click();
    void RysujSegment(class QPainter &C);
    void RysujTor(class QPainter &C);

    bool FWlaczony = false;
    QString FOpisLewy;
    QString FOpisPrawy;
    bool FTrybWlWyl = false;
    bool FSegment = false;
    int FKlikX = 0;
    bool FKlikMozliwy = false;
};
