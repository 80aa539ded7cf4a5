// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"

#include <QDeadlineTimer>
#include <QtGlobal>

class QSerialPort;

// How what is queued on a port goes out before it closes.

// The time it may take: twice its time on the line, and half a second for
// the driver to get going.
qint64 PlazoVaciadoMs(qint64 pendientes, const ConfiguracionLinea &linea);

// Bytes still to go out on an open port: Qt's queue and the driver's.
qint64 BytesPendientes(const QSerialPort &puerto);

// Waits until nothing is left, `fin` passes, or the device is gone. True
// when nothing is left.
bool EsperarVaciado(QSerialPort &puerto, const QDeadlineTimer &fin);
