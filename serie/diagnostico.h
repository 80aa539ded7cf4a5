// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"
#include "errorpuerto.h"

#include <QSerialPort>
#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

// What the system says about a device path that Qt could not open.
struct EstadoRuta {
    QList<Bloqueo> bloqueos; // the lock files at its lock path
    bool sinPermiso = false; // the user may not read and write it
    QString grupo;           // the group it belongs to
};

// Reads it, without opening the device.
EstadoRuta ConsultarRuta(const QString &ruta, const QStringList &carpetasBloqueo);

// Why the port could not be opened, for the user: from what Qt reported
// (`error`, and its own `motivo`) and what the system says of the path.
// `puerto` names the port, `settings` the line asked for.
ErrorPuerto DiagnosticarApertura(QSerialPort::SerialPortError error, const QString &motivo,
                                 const EstadoRuta &ruta, const QString &puerto, const QString &settings);

// Another program has the port; its process when it is known.
ErrorPuerto EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid);

// Why the lock files at the port's lock path keep it from being opened,
// judged before Qt reads or removes any of them: another program's process,
// one that ended but is not reaped, a file with no process number, or
// anything that is no regular file. A lock of this process, and a stale one,
// are left to Qt.
std::optional<ErrorPuerto> RechazoPorBloqueo(const QList<Bloqueo> &bloqueos, const QString &puerto);
