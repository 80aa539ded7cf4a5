// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "vaciado.h"

// Gives the closing time limit in whole milliseconds: 960 bytes at speed 9600, 8 data bits, no
// parity, get 2700.
qint64 PlazoVaciadoMs(qint64 pendientes, const ConfiguracionLinea &linea)
{
    const qint64 bitsPorByte = 1 + linea.bitsDatos + (linea.paridad != Paridad::Ninguna ? 1 : 0) + 2;
    return 500 + pendientes * bitsPorByte * 2000 / linea.velocidad;
}
