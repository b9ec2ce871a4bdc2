#pragma once
// A one-line label that ends with "…" where its width cuts the text and
// then shows the whole text as its tooltip. text() keeps the whole text.
#include <QLabel>

class TEtykietaSkrocona : public QLabel {
public:
    using QLabel::QLabel;
    // The text as drawn at the current width.
    QString WidocznyTekst() const;

protected:
    void paintEvent(QPaintEvent *e) override;
};
