// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"
#include "errorpuerto.h"

#include <QString>

#include <optional>

// Why the stop bits asked for cannot be sent exactly on that port, and what
// it can do instead; nothing when they can. `puerto` names the port in the
// message.
std::optional<Falla> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                     const QString &puerto);
