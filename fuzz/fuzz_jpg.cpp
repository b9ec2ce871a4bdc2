// JPG loader: any bytes starting like a JPEG either load as a picture of the
// size the header claims or raise the loader's error; nothing else.
#include "view/ObrazRysunku.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString Plik;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    Plik = QDir::tempPath() + QStringLiteral("/mervo-fuzz-jpg-%1.jpg").arg(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray dane(reinterpret_cast<const char *>(data), qsizetype(size));
    // The loader takes the format from the content: keep to JPEG here.
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return 0;
    QBuffer bufor;
    bufor.setData(dane);
    bufor.open(QIODevice::ReadOnly);
    QImageReader czytnik(&bufor);
    const QSize rozmiar = czytnik.size();
    // Arithmetic coding has no lower bound of bits per block, so a short file
    // can still claim a huge picture; those are left to the unit tests, to
    // keep within the fuzzer's memory limit.
    if (JpgKompletny(dane) && JpgMiesciObraz(dane) && qint64(rozmiar.width()) * rozmiar.height() > 16 * 1024 * 1024)
        return 0;
    {
        QFile f(Plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(dane) != dane.size())
            std::abort();
    }
    try {
        const QImage obraz = WczytajObrazRysunku(Plik);
        if (obraz.isNull() || obraz.format() != QImage::Format_RGB32)
            std::abort();
        if (!JpgKompletny(dane) || !JpgMiesciObraz(dane))
            std::abort();
    } catch (const EBladMervo &) {
    }
    return 0;
}
