// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "programa.h"

#include "ventana/arranque/terminacion.h"
#include "ventana/form1.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <utility>

int CorrerVentana(FuenteDispositivos fuente, QStringList carpetasBloqueo)
{
    Form1 ventana(std::move(fuente), std::move(carpetasBloqueo));
    // A logout, a shutdown or Ctrl-C close the window as the user would, so
    // that nothing queued for the device is lost, whatever box is open.
    AvisoDeTerminar aviso;
    QObject::connect(&aviso, &AvisoDeTerminar::Pedido, &ventana, &Form1::PedirFin);
    ventana.show();
    // The built-in picture, after the first paint: looking the icon up in
    // the desktop's theme took most of the time between map and paint, and
    // the desktop finds the theme's icon through the desktop entry anyway.
    QTimer::singleShot(0, &ventana,
                       [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/tqx/tqx-48.png"))); });
    return QApplication::exec();
}
