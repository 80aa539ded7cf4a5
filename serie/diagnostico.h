// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "errorpuerto.h"

#include <QString>

#include <optional>

// After the device would not open: why, for the user; the port's operation
// throws it as an ErrorPuerto.

// What the system says about a device path that could not be opened.
struct EstadoRuta {
    bool sinPermiso = false; // the user may not read and write it
    QString grupo;           // the group it belongs to, when sinPermiso
};

// Reads it, without opening the device.
EstadoRuta ConsultarRuta(const QString &ruta);

// Why the device could not be opened: from the system's error number
// `codigo` and what it says of the path. `puerto` names the port.
Falla DiagnosticarApertura(int codigo, const EstadoRuta &ruta, const QString &puerto);

// Another program has the port; its process when it is known.
Falla EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid);
