// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <functional>

// Whether the window's thread ever waits: a heartbeat on its event loop.

// What the kernel's schedstat says of this thread, in nanoseconds: how long
// it has run, and how long it waited for a processor while it could run.
struct Planificacion {
    qint64 corrio = 0;
    qint64 esperoProcesador = 0;
};

inline Planificacion LeerPlanificacion()
{
    QFile estadisticas(QStringLiteral("/proc/thread-self/schedstat"));
    if (!estadisticas.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> campos = estadisticas.readLine(128).split(' ');
    if (campos.size() < 2)
        return {};
    return {campos.at(0).toLongLong(), campos.at(1).toLongLong()};
}

// The longest time between two beats of a 1 ms timer while it lives, less
// what the thread spent waiting for a processor meanwhile: a busy machine
// delays the beats, but only TQX's own work or waits are TQX's. Less its
// own work too, what is left is how long it was blocked: in a slow machine,
// such as an emulated one, that alone tells a wait from work.
class Latido
{
public:
    Latido()
    {
        m_reloj.setTimerType(Qt::PreciseTimer);
        m_reloj.setInterval(1);
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { Medir(true); });
        m_antes = LeerPlanificacion();
        m_desde.start();
        m_reloj.start();
    }
    qint64 PeorMs()
    {
        Medir(false);
        return m_peor / 1000000;
    }
    // The same, with the processor's wait left in: what a user would feel.
    qint64 PeorCrudoMs()
    {
        Medir(false);
        return m_peorCrudo / 1000000;
    }
    qint64 PeorBloqueoMs()
    {
        Medir(false);
        return m_peorBloqueo / 1000000;
    }

private:
    void Medir(bool reiniciar)
    {
        const Planificacion ahora = LeerPlanificacion();
        const qint64 crudo = m_desde.nsecsElapsed();
        const qint64 hueco = crudo - (ahora.esperoProcesador - m_antes.esperoProcesador);
        m_peorCrudo = qMax(m_peorCrudo, crudo);
        m_peor = qMax(m_peor, hueco);
        m_peorBloqueo = qMax(m_peorBloqueo, hueco - (ahora.corrio - m_antes.corrio));
        if (reiniciar) {
            m_desde.start();
            m_antes = ahora;
        }
    }

    QTimer m_reloj;
    QElapsedTimer m_desde;
    Planificacion m_antes;
    qint64 m_peorCrudo = 0;
    qint64 m_peor = 0;
    qint64 m_peorBloqueo = 0;
};

// Runs the event loop until `listo` holds, looking at every turn, or until
// `ms` passed. QTest's own waits sleep 10 ms between turns, which the
// heartbeat would take for a stall.
inline bool Girar(int ms, const std::function<bool()> &listo = nullptr)
{
    QEventLoop bucle;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
        if (listo && listo())
            bucle.quit();
    });
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    mirar.start(1);
    bucle.exec();
    return listo && listo();
}
