#pragma once

#include <QList>
#include <QString>

#include <QtGlobal>

#include <functional>
#include <optional>

struct DispositivoSerie {
    QString ruta;                 // "/dev/ttyUSB0"
    bool admiteUnoYMedio = false; // an 8250-type UART: 2 stop bits with 5 data bits are 1.5

    bool operator==(const DispositivoSerie &) const = default;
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

// "1 = /dev/ttyS0, 2 = /dev/ttyUSB0", or a sentence saying there is none.
QString DescribirDispositivos(const QList<DispositivoSerie> &dispositivos);
