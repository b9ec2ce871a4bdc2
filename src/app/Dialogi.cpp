#include "app/Dialogi.h"

#include <cstdio>

namespace {
// Used only when nothing was installed: never blocks, never decides for the user.
class TDialogiZastepcze : public IDialogi {
protected:
    void PokazKomunikat(const QString &tekst, TRodzajKomunikatu, const QString &) override
    {
        std::fprintf(stderr, "MERVO: %s\n", tekst.toLocal8Bit().constData());
    }
    bool PokazPytanieTakNie(const QString &tekst, const QString &) override
    {
        std::fprintf(stderr, "MERVO (Nie): %s\n", tekst.toLocal8Bit().constData());
        return false;
    }
    TOdpowiedz PokazPytanieTakNieAnuluj(const QString &tekst, const QString &) override
    {
        std::fprintf(stderr, "MERVO (Anuluj): %s\n", tekst.toLocal8Bit().constData());
        return odAnuluj;
    }
    bool PokazWprowadzanieTekstu(const QString &, const QString &, QString &) override { return false; }
    QString PokazWyborPliku(const QString &, const QString &, const QString &) override { return QString(); }
    QString PokazWyborFolderu(const QString &, const QString &) override { return QString(); }
    bool PokazWyborKoloru(const QString &, QColor &) override { return false; }
};

IDialogi *&Biezace()
{
    static IDialogi *biezace = nullptr;
    return biezace;
}
} // namespace

IDialogi &Dialogi()
{
    static TDialogiZastepcze zastepcze;
    IDialogi *d = Biezace();
    return d ? *d : zastepcze;
}

IDialogi *UstawDialogi(IDialogi *nowe)
{
    IDialogi *poprzednie = Biezace();
    Biezace() = nowe;
    return poprzednie;
}
