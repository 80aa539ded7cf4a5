// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"

#include <QtGlobal>

// How long what is queued on a port may take to go out before it closes:
// twice its time on the line, and half a second for the driver to get going.
qint64 PlazoVaciadoMs(qint64 pendientes, const ConfiguracionLinea &linea);
