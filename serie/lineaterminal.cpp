// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "lineaterminal.h"

#include <QFile>

// termios2 carries any speed in baud; it lives in the kernel's header, which
// cannot share a file with the C library's <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>

namespace LineaTerminal {

int Abrir(const QString &ruta)
{
    return ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

bool Configurar(int descriptor, const ConfiguracionLinea &linea)
{
    termios2 t{};
    if (::ioctl(descriptor, TCGETS2, &t) != 0)
        return false;
    // Raw bytes both ways, as cfmakeraw() leaves them, and nothing that
    // pauses the line: no XON/XOFF, no RTS/CTS, modem lines ignored.
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY
                           | INPCK);
    t.c_iflag |= IGNPAR;
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    switch (linea.bitsDatos) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    default:
        t.c_cflag |= CS8;
        break;
    }
    if (linea.paridad != 'n')
        t.c_cflag |= PARENB | (linea.paridad == 'o' ? PARODD : 0);
    if (linea.bitsParada != BitsParada::Uno)
        t.c_cflag |= CSTOPB;
    // BOTHER takes the speed in baud, standard or not; with CIBAUD clear the
    // input follows the output.
    t.c_cflag |= CLOCAL | CREAD | BOTHER;
    t.c_ospeed = t.c_ispeed = static_cast<speed_t>(linea.velocidad);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return ::ioctl(descriptor, TCSETS2, &t) == 0;
}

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

void Descartar(int descriptor)
{
    ::ioctl(descriptor, TCFLSH, TCOFLUSH);
}

} // namespace LineaTerminal
