#pragma once
// The start screen: recent projects with a preview of the selected one's
// drawing and results. It only reports the choice; the main window acts on it.
#include "start/Podglad.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TKolejkaTla;

class QLabel;
class QListWidget;
class QTimer;
class TPrzycisk;
class TKlientRenderu;

enum TWyborStartu { wsNic = 0, wsOstatni = 1, wsOtworz = 2, wsNowy = 3 };

class TOknoStartowe : public QDialog {
    Q_OBJECT
public:
    // Pause between showing the window or moving the selection and making
    // the thumbnail: the window appears and the list follows the arrows at
    // once, and skimming through the list renders nothing on the way.
    static constexpr int ZWLOKA_MINIATURY = 120; // ms

    // Builds the window and fills the list from the recent projects.
    explicit TOknoStartowe(QWidget *Rodzic = nullptr);
    ~TOknoStartowe() override;

    // The preview of the selected project: the text at once, the thumbnail
    // after a pause once the window is shown.
    void PokazPodglad();
    // Makes the thumbnail that is due now instead of after the pause.
    void RysujMiniature();
    // A finished thumbnail; shown only when no newer request has been made
    // since (a later selection supersedes it), kept for coming back.
    void PrzyjmijMiniature(quint64 Nr, const QString &Klucz, const QImage &Obraz);
    bool MiniaturaOczekuje() const { return FCzeka; }
    // A thumbnail is being made on the render thread or a worker.
    bool MiniaturaWDrodze() const { return FWDrodze; }

    void ListaClick();
    void ListaDblClick();
    void OtworzZaznClick();
    void OtworzClick();
    void NowyClick();
    void UsunZListyClick();
    void ZamknijClick();
    // Enter, Esc and Delete; true when the key was consumed.
    bool OknoKeyDown(int Klawisz);

    QStringList FPliki;   // full paths, parallel to the list items
    TWyborStartu FWybor = wsNic;
    QListWidget *Lista = nullptr;
    QLabel *Podglad = nullptr;
    QLabel *LabelInfo = nullptr;
    QLabel *LabelPusto = nullptr;
    TPrzycisk *ButtonOtworzZazn = nullptr;
    // Makes a thumbnail of a picture (Miniatura), on a worker thread;
    // replaceable, e.g. to count them. A PDF's thumbnail is asked from the
    // render thread instead.
    std::function<QImage(const QString &Rysunek, int Strona, int W, int H)> FMiniatura = Miniatura;
    // PDF thumbnails asked from the render thread (tests).
    int FZleconePdf = 0;

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    friend class TRysownikListy;
    void ListaDrawItem(QPainter &C, const QRect &R, int Indeks, bool Zaznaczony);
    TPrzycisk *Przycisk(const QString &Tekst, int X, int W, bool Glowny, void (TOknoStartowe::*Klik)(),
                        const QString &Podpowiedz);
    void PokazPusty();
    // The preview's text and thumbnail, once the project's folder answered.
    void PokazOpis(const QString &Rysunek, int Strona, qint32 Ile, const QDateTime &Ostatni);
    void ZlecMiniaturePdf(quint64 Nr, const QString &Klucz, const QString &Rysunek, int Strona);
    void ZlecMiniatureWTle(quint64 Nr, const QString &Klucz, const QString &Rysunek, int Strona);

    QTimer *FTimerMiniatury = nullptr;
    bool FCzeka = false;
    QString FRysunekCzeka;
    int FStronaCzeka = 1;
    quint64 FNrZlecenia = 0; // the latest preview request
    bool FWDrodze = false;
    TKlientRenderu *FKlient = nullptr; // PDF thumbnails on the render thread
    std::unique_ptr<TKolejkaTla> FMiniaturyWTle; // pictures and cached sheets, off the GUI thread
    // Thumbnails made while the window is open (a null image: none could be made).
    QHash<QString, QImage> FMiniatury;
};

// Shows the start screen modally. `Plik` gets the selected project for
// wsOstatni, else it is empty; closing without a choice gives wsNic.
TWyborStartu PokazEkranStartowy(QString &Plik, QWidget *Rodzic = nullptr);
