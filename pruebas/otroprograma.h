// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QtGlobal>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Another program, for its PID: alive while the object lives, or already
// gone. Started with posix_spawn, which ThreadSanitizer follows, and not
// with QProcess, whose clone() it does not.
class OtroPrograma
{
public:
    explicit OtroPrograma(bool vivo)
    {
        const char *segundos = vivo ? "60" : "0";
        char *const argumentos[] = {const_cast<char *>("sleep"), const_cast<char *>(segundos), nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argumentos, environ) != 0)
            qFatal("no arrancó sleep");
        m_pid = pid;
        if (!vivo)
            Recoger();
    }
    ~OtroPrograma()
    {
        if (m_vivo) {
            ::kill(pid_t(m_pid), SIGKILL);
            Recoger();
        }
    }
    OtroPrograma(const OtroPrograma &) = delete;
    OtroPrograma &operator=(const OtroPrograma &) = delete;

    qint64 Pid() const { return m_pid; }

private:
    void Recoger()
    {
        while (::waitpid(pid_t(m_pid), nullptr, 0) < 0 && errno == EINTR) {}
        m_vivo = false;
    }

    qint64 m_pid = 0;
    bool m_vivo = true;
};
