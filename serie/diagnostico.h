// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "errorpuerto.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <optional>

// What the system says about a device path that Qt could not open.
struct EstadoRuta {
    std::optional<qint64> duenoBloqueo;  // the live process whose lock file holds it
    bool sinPermiso = false;             // the user may not read and write it
    QString grupo;                       // the group it belongs to
};

// Reads it, without opening the device.
EstadoRuta ConsultarRuta(const QString &ruta, const QStringList &carpetasBloqueo);

// Why the port could not be opened, for the user: from what Qt reported
// (`error`, and its own `motivo`) and what the system says of the path.
// `puerto` names the port, `settings` the line asked for.
ErrorPuerto DiagnosticarApertura(QSerialPort::SerialPortError error, const QString &motivo,
                                 const EstadoRuta &ruta, const QString &puerto,
                                 const QString &settings);

// Another program has the port; its process when it is known.
ErrorPuerto EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid);
