// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QLoggingCategory>

// What the serial line did: each open and why it was refused, the line that
// the driver kept, each close and what it left, a device that went away.
// Silent unless asked for, as a technician does for a bug report:
//     QT_LOGGING_RULES="tqx.serie=true" tqx
Q_DECLARE_LOGGING_CATEGORY(RegistroSerie)
