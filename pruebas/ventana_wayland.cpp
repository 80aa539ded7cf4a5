// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX's main window on a Wayland compositor: it must be mapped with its
// title, and then close. Port 1 is a pseudo-terminal of this program: no
// serial device of the machine is listed or opened.

#include "terminalprueba.h"
#include "ventana/form1.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    if (QGuiApplication::platformName() != u"wayland") {
        std::fprintf(stderr, "FALLA: la plataforma es %s, no wayland\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    TerminalPrueba linea;
    Form1 ventana([dispositivo = linea.Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; },
                  linea.CarpetasBloqueo());
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana, 10000)) {
        std::fputs("FALLA: la ventana no apareció en el compositor\n", stderr);
        return 1;
    }
    const QString titulo = ventana.windowHandle()->title();
    if (!titulo.startsWith(u"TQX ")) {
        std::fprintf(stderr, "FALLA: la ventana se llama «%s»\n", qPrintable(titulo));
        return 1;
    }
    std::printf("ventana «%s» en Wayland (%dx%d)\n", qPrintable(titulo), ventana.width(), ventana.height());
    ventana.close();
    return 0;
}
