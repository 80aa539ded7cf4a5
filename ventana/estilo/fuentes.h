// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QFont>

// The windows were laid out for "MS Sans Serif"; where it is missing, a font
// of the same widths if there is one, else the system's sans font.
QFont FuenteSans(qreal puntos, bool negrita = false);

// The standard font of TQX's windows: the stand-in at 8.25 points.
QFont FuenteEstandar();
