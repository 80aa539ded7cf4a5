// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "lineaterminal.h"

// termios2 carries any speed in baud; it lives in the kernel's header, which
// cannot share a file with the C library's <termios.h>.
#include <asm/termbits.h>
#include <poll.h>
#include <sys/ioctl.h>

namespace LineaTerminal {

std::optional<LineaLeida> Leer(int descriptor)
{
    termios2 t{};
    if (::ioctl(descriptor, TCGETS2, &t) != 0)
        return std::nullopt;
    LineaLeida linea;
    linea.velocidad = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
    case CS5:
        linea.bitsDatos = 5;
        break;
    case CS6:
        linea.bitsDatos = 6;
        break;
    case CS7:
        linea.bitsDatos = 7;
        break;
    default:
        linea.bitsDatos = 8;
        break;
    }
    linea.paridad = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? 'o' : 'e') : 'n';
    linea.dosBitsParada = (t.c_cflag & CSTOPB) != 0;
    return linea;
}

int BytesEnSalida(int descriptor)
{
    int bytes = 0;
    return ::ioctl(descriptor, TIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

void Drenar(int descriptor)
{
    ::ioctl(descriptor, TCSBRK, 1); // tcdrain()
}

bool Colgado(int descriptor)
{
    pollfd estado{descriptor, POLLOUT, 0};
    if (::poll(&estado, 1, 0) < 0)
        return true;
    return (estado.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace LineaTerminal
