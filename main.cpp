// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "comun/version.h"
#include "serie/dispositivosserie.h"
#include "ventana/form1.h"
#include "ventana/pantalla.h"
#include "ventana/traduccionqt.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <optional>

int main(int argc, char *argv[])
{
    std::optional<GuardiaPantalla> guardia(std::in_place);
    QApplication aplicacion(argc, argv);
    guardia.reset();
    CargarTextosDeQt(aplicacion);
    QApplication::setApplicationName(QStringLiteral("tqx"));
    QApplication::setApplicationVersion(VersionTqx);
    QApplication::setDesktopFileName(QStringLiteral("ar.com.zarvel.tqx"));
    Form1 ventana([] { return ListarDispositivosSerie(); });
    ventana.show();
    // The built-in picture, after the first paint: looking the icon up in
    // the desktop's theme took most of the time between map and paint, and
    // the desktop finds the theme's icon through the desktop entry anyway.
    QTimer::singleShot(0, &ventana, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/tqx/tqx-48.png")));
    });
    return QApplication::exec();
}
