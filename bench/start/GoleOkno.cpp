// The floor for the program's start-up on this machine: a Qt Widgets window
// with a menu bar and nothing else, shown maximized as the program's is.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow okno;
    okno.setWindowTitle(QStringLiteral("MERVO"));
    okno.menuBar()->addMenu(QStringLiteral("Plik"));
    okno.showMaximized();
    return app.exec();
}
