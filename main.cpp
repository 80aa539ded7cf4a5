#include "ventana/form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tqx/tqx.png")));
    Form1 ventana;
    ventana.show();
    return QApplication::exec();
}
