// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"

#include <QString>

#include <optional>

// Termios has one flag for more than one stop bit (CSTOPB). With 5 data
// bits, drivers read it two ways: 1.5 stop bits, as a 16550 UART does, or 2.
enum class ParadaConCincoBits { UnoYMedio, Dos, Desconocida };

// What the driver of a port does with CSTOPB and 5 data bits. `controlador`
// is the driver's name as sysfs gives it ("pl2303", "cdc_acm"), or "8250"
// for a ttyS port with a UART behind it.
ParadaConCincoBits ParadaDelControlador(const QString &controlador);

// Why the stop bits asked for cannot be sent exactly on that port, and what
// it can do instead; nothing when they can. `puerto` names the port in the
// message.
std::optional<QString> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                       const QString &puerto);
