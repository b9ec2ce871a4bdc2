#include "start/Podglad.h"

#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "settings/Konfiguracja.h"
#include "view/PdfRender.h"
#include "view/WatekRenderu.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <memory>

QSize RozmiarMiniatury(double Szer, double Wys, int W, int H)
{
    const double skala = std::min(W / Szer, H / Wys);
    return QSize(std::max(1, int(ZaokraglijDoParzystej(Szer * skala))),
                 std::max(1, int(ZaokraglijDoParzystej(Wys * skala))));
}

bool RysunekPdf(const QString &Rysunek)
{
    return QFileInfo(Rysunek).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

namespace {
QSize Dopasuj(double Szer, double Wys, int W, int H)
{
    return RozmiarMiniatury(Szer, Wys, W, H);
}

QImage MiniaturaObrazu(const QString &Rysunek, int W, int H)
{
    QImageReader czytnik(Rysunek);
    czytnik.setAutoTransform(true);
    QSize rozmiar = czytnik.size();
    if (!rozmiar.isValid() || rozmiar.isEmpty())
        return QImage();
    const bool obrocony = czytnik.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize naEkranie = obrocony ? rozmiar.transposed() : rozmiar;
    const QSize cel = Dopasuj(naEkranie.width(), naEkranie.height(), W, H);
    // A large scan is decoded straight at about the thumbnail's size.
    if (czytnik.supportsOption(QImageIOHandler::ScaledSize))
        czytnik.setScaledSize(obrocony ? cel.transposed() : cel);
    QImage obraz = czytnik.read();
    if (obraz.isNull())
        return QImage();
    QImage wynik(cel, QImage::Format_RGB32);
    wynik.fill(Qt::white);
    QPainter C(&wynik);
    C.setRenderHint(QPainter::SmoothPixmapTransform);
    C.drawImage(QRect(QPoint(0, 0), cel), obraz);
    return wynik;
}

QImage MiniaturaPdf(const QString &Rysunek, int Strona, int W, int H)
{
    if (!PdfDostepny())
        return QImage();
    TPdfRysunek pdf;
    pdf.Otworz(Rysunek);
    if (Strona > 0 && Strona <= pdf.LiczbaStron())
        pdf.UstawStrone(Strona);
    if (pdf.SzerokoscPt() <= 0 || pdf.WysokoscPt() <= 0)
        return QImage();
    const QSize cel = Dopasuj(pdf.SzerokoscPt(), pdf.WysokoscPt(), W, H);
    QImage wynik;
    pdf.Renderuj(wynik, cel.width(), cel.height());
    return wynik;
}
} // namespace

QString NazwaProjektu(const QString &PlikIni)
{
    const QString baza = QFileInfo(PlikIni).completeBaseName();
    QString nazwa;
    try {
        const TPlikIni ini(PlikIni);
        nazwa = ini.CzytajTekst(QStringLiteral("MAIN"), QStringLiteral("NAZWA")).trimmed();
    } catch (...) {
        nazwa.clear();
    }
    return nazwa.isEmpty() ? baza : nazwa + QStringLiteral("  [") + baza + QLatin1Char(']');
}

void StatystykaPomiarow(const QString &PlikIni, qint32 &Ile, QDateTime &Ostatni)
{
    Ile = 0;
    Ostatni = QDateTime();
    const QDir folder(FolderPomiarowProjektu(PlikIni));
    if (!folder.exists())
        return;
    const QFileInfoList pliki = folder.entryInfoList({QStringLiteral("*.csv")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : pliki) {
        ++Ile;
        const QDateTime t = f.lastModified();
        if (!Ostatni.isValid() || t > Ostatni)
            Ostatni = t;
    }
}

QImage Miniatura(const QString &Rysunek, int Strona, int W, int H)
{
    if (W <= 9 || H <= 9 || Rysunek.isEmpty() || !QFileInfo(Rysunek).isFile())
        return QImage();
    try {
        if (RysunekPdf(Rysunek)) {
            // The engine is called on the render thread only; a file it does
            // not come back from leaves the thumbnail empty.
            auto m = std::make_shared<QImage>();
            if (!TWatekRenderu::Wspolny().WykonajNajwyzej(TWatekRenderu::CZAS_OTWARCIA_MS, [m, Rysunek, Strona, W, H] {
                    *m = MiniaturaPdf(Rysunek, Strona, W, H);
                }))
                return QImage();
            return *m;
        }
        return MiniaturaObrazu(Rysunek, W, H);
    } catch (...) {
        // A thumbnail is cosmetic: a drawing that cannot be shown leaves it empty.
        return QImage();
    }
}

QString OpisPodgladu(const QString &Rysunek, qint32 Ile, const QDateTime &Ostatni)
{
    QString t = Rysunek.isEmpty() ? QStringLiteral("Nie znaleziono rysunku do tego projektu.")
                                  : QStringLiteral("Rysunek: ") + QFileInfo(Rysunek).fileName();
    t += QStringLiteral("\r\n");
    if (Ile < 1)
        t += QStringLiteral("Brak zapisanych pomiarów.");
    else
        t += QStringLiteral("Pomiarów w archiwum: %1, ostatni: %2")
                 .arg(Ile)
                 .arg(Ostatni.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return t;
}

void UsunZOstatnich(const QString &Plik)
{
    for (qsizetype i = OstatnieProjekty.size() - 1; i >= 0; --i)
        if (OstatnieProjekty[i].compare(Plik, Qt::CaseInsensitive) == 0)
            OstatnieProjekty.removeAt(i);
    ZapiszKonfiguracje();
}
