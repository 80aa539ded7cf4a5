// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"
#include "errorpuerto.h"

#include <QString>

#include <optional>

// Why the data bits asked for cannot be sent on that port although its
// driver takes them, and what to choose instead; nothing when they can.
// `controlador` is the driver's name as sysfs gives it, `puerto` names the
// port in the message.
std::optional<Falla> RechazoDeDatos(const ConfiguracionLinea &linea, const QString &controlador,
                                    const QString &puerto);

// What the port's adapter can send, for a message, where its driver takes
// fewer data bits than termios offers ("7 u 8"); empty where it takes 5 to 8.
QString DatosQueAdmite(const QString &controlador);
