#include "app/Unit1.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MERVO"));
    TForm1 okno;
    okno.show();
    return app.exec();
}
