// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QList>
#include <QString>

#include <QtGlobal>

#include <functional>
#include <optional>

// A serial port as sysfs tells it, without opening the device.
struct DispositivoSerie {
    QString ruta;        // "/dev/ttyUSB0"
    QString controlador; // the driver's name ("pl2303", "uart-pl011"); "8250" for a UART it drives as such
    bool incorporado = false;
    int tipoUart = 0; // the serial core's type of a ttyS UART: 4 is a 16550A
    // Of the USB device behind an adapter; empty for built-in ports.
    QString fabricante;
    QString producto;
    QString numeroSerie;
    QString idVendedor;
    QString idProducto;
};

// The serial ports of the system in the order that gives them their numbers:
// built-in UARTs (ttyS, then other families such as ttyAMA), then USB
// adapters (ttyUSB), then USB CDC devices (ttyACM), each by number. It only
// reads sysfs: opening a device would toggle DTR and RTS on whatever is
// attached.
QList<DispositivoSerie> ListarDispositivosSerie(const QString &raizSysfs = QStringLiteral("/sys/class/tty"),
                                                const QString &raizDev = QStringLiteral("/dev"));

// Where the program looks for ports; tests give their own pseudo-terminals.
using FuenteDispositivos = std::function<QList<DispositivoSerie>()>;

// Port n (from 1) is the n-th device of the list.
std::optional<DispositivoSerie> DispositivoDePuerto(qint16 numero,
                                                    const QList<DispositivoSerie> &dispositivos);

// What tells one port from another: "/dev/ttyUSB0 (Prolific Technology Inc.
// USB-Serial Controller, n.º de serie A1, USB 067b:2303)", "/dev/ttyS0
// (puerto incorporado, UART 16550A)", or the path alone.
QString DescribirDispositivo(const DispositivoSerie &dispositivo);

// "1 = …; 2 = …", or a sentence saying there is none.
QString DescribirDispositivos(const QList<DispositivoSerie> &dispositivos);
