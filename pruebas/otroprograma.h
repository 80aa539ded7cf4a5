// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QProcess>
#include <QString>

// Another program, for its PID: alive while the object lives, or already
// gone.
class OtroPrograma
{
public:
    explicit OtroPrograma(bool vivo)
    {
        m_proceso.start(QStringLiteral("sleep"), {vivo ? QStringLiteral("60") : QStringLiteral("0")});
        if (!m_proceso.waitForStarted())
            qFatal("no arrancó sleep");
        m_pid = m_proceso.processId();
        if (!vivo)
            m_proceso.waitForFinished();
    }
    ~OtroPrograma()
    {
        m_proceso.kill();
        m_proceso.waitForFinished();
    }
    qint64 Pid() const { return m_pid; }

private:
    QProcess m_proceso;
    qint64 m_pid = 0;
};
