#include "app/Unit1.h"

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("MERVO"));
    resize(1280, 800);
}
