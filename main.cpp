#include "ventana/form1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tqx"));
    QApplication::setApplicationVersion(QStringLiteral(TQX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ar.com.zarvel.tqx"));
    // The installed icon follows the desktop's theme; the built-in one serves
    // a program run from its build folder.
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("ar.com.zarvel.tqx"), QIcon(QStringLiteral(":/tqx/tqx.png"))));
    Form1 ventana;
    ventana.show();
    return QApplication::exec();
}
