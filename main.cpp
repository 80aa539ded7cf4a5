// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ventana/form1.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tqx"));
    QApplication::setApplicationVersion(QStringLiteral(TQX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ar.com.zarvel.tqx"));
    Form1 ventana;
    ventana.show();
    // Looking up the desktop theme's icon, or even decoding the built-in one,
    // takes longer than anything else at start; it waits until the window is
    // up.
    QTimer::singleShot(0, &ventana, [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ar.com.zarvel.tqx"),
                                                     QIcon(QStringLiteral(":/tqx/tqx-48.png"))));
    });
    return QApplication::exec();
}
