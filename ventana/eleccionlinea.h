// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "serie/parametrosserie.h"

// The window's two checks of the line settings: the core decides, and these
// show what it has to say.

// Stores the user's pick and reports a position outside the list, titled
// "Error Fatal"; the value is stored all the same.
void ElegirItem(ParametrosSerie &parametros, ListaSerie lista, qint16 posicion);

// True when all five are chosen; otherwise tells the first one missing.
bool ValidarParametros(const ParametrosSerie &parametros);
