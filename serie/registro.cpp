// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "registro.h"

Q_LOGGING_CATEGORY(RegistroSerie, "tqx.serie", QtWarningMsg)
