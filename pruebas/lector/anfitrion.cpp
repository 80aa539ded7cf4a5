// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX as it starts and runs, for a screen reader to read: the same window,
// texts and names as the program's, with port 1 a pseudo-terminal of this
// program and a lock folder of its own. No serial device of the machine is
// listed or opened. The device reads everything it is sent, except while the
// file TQX_LECTOR_PARADA names exists, as a printer out of paper; it goes
// away, as an adapter pulled out, once the file TQX_LECTOR_CORTE names exists.

#include "../terminalprueba.h"
#include "comun/version.h"
#include "ventana/arranque/programa.h"
#include "ventana/arranque/traduccionqt.h"

#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QTimer>

#include <clocale>

int main(int argc, char *argv[])
{
    std::setlocale(LC_ALL, "");
    QApplication aplicacion(argc, argv);
    CargarTextosDeQt(aplicacion);
    QApplication::setApplicationName(QStringLiteral("tqx"));
    QApplication::setApplicationVersion(VersionTqx);
    QApplication::setDesktopFileName(QStringLiteral("ar.com.zarvel.tqx"));
    TerminalPrueba linea;
    const QString corte = qEnvironmentVariable("TQX_LECTOR_CORTE");
    const QString parada = qEnvironmentVariable("TQX_LECTOR_PARADA");
    bool cortada = false;
    bool parado = false;
    QTimer lectura;
    QObject::connect(&lectura, &QTimer::timeout, [&] {
        if (cortada)
            return;
        if (!parada.isEmpty() && QFileInfo::exists(parada) != parado) {
            parado = !parado;
            if (parado)
                linea.DejarDeLeer();
            else
                linea.VolverALeer();
        }
        linea.LeerDisponible();
        if (!corte.isEmpty() && QFileInfo::exists(corte)) {
            cortada = true;
            linea.Cerrar();
        }
    });
    lectura.start(50);
    return CorrerVentana([dispositivo = linea.Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; },
                         linea.CarpetasBloqueo());
}
