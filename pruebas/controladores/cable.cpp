// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "cable.h"

#include <QFile>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Opens the slave only long enough to switch its termios settings to raw; O_NOCTTY keeps it from
// becoming the process's controlling terminal, and a failed open aborts through qFatal.
void EnCrudo(const TerminalPrueba &terminal)
{
    const int fd = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        qFatal("no se pudo abrir %s", qPrintable(terminal.Esclavo()));
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    ::close(fd);
}
