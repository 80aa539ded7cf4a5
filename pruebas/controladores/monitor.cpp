// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "monitor.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

// Runs QMP commands over a Canal, one at a time, and keeps events apart from answers. Conectar
// comes first: it reads the greeting and sends qmp_capabilities, before which QEMU takes no other
// command. Ejecutar stores in m_eventos whatever arrives ahead of the answer, and Esperar searches
// there before it reads more.
bool Monitor::Conectar(const QString &ruta, int ms)
{
    if (!m_canal.Conectar(ruta, ms) || !m_canal.Leer(ms).contains(u"QMP"_s))
        return false;
    return Ejecutar(u"qmp_capabilities"_s).contains(u"return"_s);
}

QJsonObject Monitor::Ejecutar(const QString &orden, const QJsonObject &argumentos)
{
    QJsonObject pedido{{u"execute"_s, orden}};
    if (!argumentos.isEmpty())
        pedido.insert(u"arguments"_s, argumentos);
    m_canal.Escribir(pedido);
    for (;;) {
        const QJsonObject respuesta = m_canal.Leer(30000);
        if (respuesta.isEmpty() || respuesta.contains(u"return"_s) || respuesta.contains(u"error"_s))
            return respuesta;
        m_eventos.append(respuesta);
    }
}

bool Monitor::Esperar(const QString &evento, int ms)
{
    QDeadlineTimer plazo(ms);
    for (;;) {
        for (qsizetype i = 0; i < m_eventos.size(); ++i) {
            if (m_eventos[i].value(u"event"_s).toString() == evento) {
                // Earlier events go as well: waiting for B among A, B, C leaves only C, so a later
                // wait for A needs a new one.
                m_eventos.remove(0, i + 1);
                return true;
            }
        }
        if (plazo.hasExpired())
            return false;
        const QJsonObject llegado = m_canal.Leer(int(plazo.remainingTime()));
        if (!llegado.isEmpty())
            m_eventos.append(llegado);
    }
}
