// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "canal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// QEMU's monitor (QMP), to plug and unplug the guest's devices.
class Monitor
{
public:
    bool Conectar(const QString &ruta, int ms);
    // The command's answer: its "return", or its "error".
    QJsonObject Ejecutar(const QString &orden, const QJsonObject &argumentos = {});
    // Whether `evento` came, now or within `ms`.
    bool Esperar(const QString &evento, int ms);

private:
    Canal m_canal;
    QList<QJsonObject> m_eventos;
};
