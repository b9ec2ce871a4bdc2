#include "app/Tlumaczenie.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool InstalujTlumaczenieQt()
{
    static QPointer<QTranslator> tlumacz;
    if (tlumacz)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto *t = new QTranslator(QCoreApplication::instance());
    // The program speaks Polish whatever the system's language is.
    if (!t->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    tlumacz = t;
    return true;
}
