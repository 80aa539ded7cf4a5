// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"
#include "controladores.h"
#include "dispositivoabierto.h"

#include <QString>

#include <optional>

// How the line the driver kept differs from the one asked for, in words for
// the user ("sin paridad en lugar de paridad par"); nothing when it is the
// same. Its speed is the one asked for, but where the driver puts back the
// speed its chip makes (`velocidad` Informada, as for a driver TQX does not
// know): then within kToleranciaVelocidad of it. No line read back is a
// difference too.
std::optional<QString> DiferenciasDeLinea(const ConfiguracionLinea &pedida,
                                          const std::optional<LineaLeida> &leida, VelocidadDelChip velocidad);
