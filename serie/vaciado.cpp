// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "vaciado.h"

#include "lineaterminal.h"

#include <QSerialPort>
#include <QThread>

qint64 PlazoVaciadoMs(qint64 pendientes, const ConfiguracionLinea &linea)
{
    const qint64 bitsPorByte = 1 + linea.bitsDatos + (linea.paridad != 'n' ? 1 : 0) + 2;
    return 500 + pendientes * bitsPorByte * 2000 / linea.velocidad;
}

qint64 BytesPendientes(const QSerialPort &puerto)
{
    if (!puerto.isOpen())
        return 0;
    return puerto.bytesToWrite() + qMax(0, LineaTerminal::BytesEnSalida(puerto.handle()));
}

bool EsperarVaciado(QSerialPort &puerto, const QDeadlineTimer &fin)
{
    if (!puerto.isOpen())
        return true;
    const int descriptor = puerto.handle();
    while (puerto.bytesToWrite() > 0 && !fin.hasExpired()) {
        const int espera = int(qMax<qint64>(1, fin.remainingTime()));
        if (!puerto.waitForBytesWritten(espera) && LineaTerminal::Colgado(descriptor))
            break;
    }
    // The driver's queue says nothing when it empties: it is looked at.
    while (puerto.bytesToWrite() == 0 && LineaTerminal::BytesEnSalida(descriptor) > 0 && !fin.hasExpired()
           && !LineaTerminal::Colgado(descriptor))
        QThread::msleep(2);
    return BytesPendientes(puerto) == 0;
}
