// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"

#include <QList>
#include <QString>

#include <optional>

// What the system says about a device path that could not be opened.
struct EstadoRuta {
    bool sinPermiso = false; // the user may not read and write it
    QString grupo;           // the group it belongs to, when sinPermiso
};

// Reads it, without opening the device.
EstadoRuta ConsultarRuta(const QString &ruta);

// Each says what keeps a port from opening, for the user; the port's
// operation throws it as an ErrorPuerto.

// Why the device could not be opened: from the system's error number
// `codigo` and what it says of the path. `puerto` names the port.
QString DiagnosticarApertura(int codigo, const EstadoRuta &ruta, const QString &puerto);

// Another program has the port; its process when it is known.
QString EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid);

// Why the lock files at the port's lock path keep it from being opened:
// another process, one being made, one that ended but is not reaped, a file
// with no process number, anything that is no regular file, or a stale
// lock at `propio`, where TQX makes its own, that this user may not remove.
// A stale lock elsewhere holds nobody back.
std::optional<QString> RechazoPorBloqueo(const QList<Bloqueo> &bloqueos, const QString &propio,
                                         const QString &puerto);

// The folder where TQX makes its lock cannot take it: `codigo` says why.
QString SinBloqueo(int codigo, const QString &archivo, const QString &puerto);
