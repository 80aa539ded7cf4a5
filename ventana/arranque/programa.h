// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "serie/bloqueo.h"
#include "serie/dispositivosserie.h"

#include <QStringList>

// The program once its application object runs: the window on the ports
// of `fuente`, closed by a logout, a shutdown, Ctrl-C or a closed terminal
// as the user would close it, and the event loop until it has closed and
// let its port go. Returns the loop's status.
int CorrerVentana(FuenteDispositivos fuente, QStringList carpetasBloqueo = CarpetasBloqueoQt());
