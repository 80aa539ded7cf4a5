// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "dispositivoabierto.h"

#include "diagnostico.h"
#include "errorpuerto.h"
#include "fallaspuerto.h"

#include <QFile>

// termios2 carries any speed in baud; it lives in the kernel's header, which
// cannot share a file with the C library's <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <array>
#include <cerrno>
#include <memory>
#include <utility>

namespace {

// The speeds that termios names. Those go as their name, as plain termios
// and stty read them; any other goes as BOTHER with the speed in baud, which
// a program that reads the line with plain termios sees as "38400" or as a
// speed that is not there.
struct VelocidadConNombre {
    speed_t nombre;
    quint32 baudios;
};
constexpr std::array<VelocidadConNombre, 30> VelocidadesConNombre{{
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},         {B150, 150},
    {B200, 200},         {B300, 300},         {B600, 600},         {B1200, 1200},       {B1800, 1800},
    {B2400, 2400},       {B4800, 4800},       {B9600, 9600},       {B19200, 19200},     {B38400, 38400},
    {B57600, 57600},     {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000}, {B1500000, 1500000},
    {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000}, {B3500000, 3500000}, {B4000000, 4000000},
}};

speed_t NombreDeVelocidad(quint32 baudios)
{
    for (const VelocidadConNombre &velocidad : VelocidadesConNombre) {
        if (velocidad.baudios == baudios)
            return velocidad.nombre;
    }
    return BOTHER;
}

quint32 Baudios(const termios2 &t)
{
    const speed_t nombre = t.c_cflag & CBAUD;
    if (nombre == BOTHER)
        return t.c_ospeed;
    for (const VelocidadConNombre &velocidad : VelocidadesConNombre) {
        if (velocidad.nombre == nombre)
            return velocidad.baudios;
    }
    return 0;
}

} // namespace

DispositivoAbierto::DispositivoAbierto() = default;

DispositivoAbierto::~DispositivoAbierto()
{
    Soltar();
}

DispositivoAbierto::DispositivoAbierto(DispositivoAbierto &&otro) noexcept
    : m_descriptor(std::move(otro.m_descriptor))
    , m_exclusivo(std::exchange(otro.m_exclusivo, false))
    , m_anterior(std::move(otro.m_anterior))
{}

DispositivoAbierto &DispositivoAbierto::operator=(DispositivoAbierto &&otro) noexcept
{
    if (this != &otro) {
        Soltar();
        m_descriptor = std::move(otro.m_descriptor);
        m_exclusivo = std::exchange(otro.m_exclusivo, false);
        m_anterior = std::move(otro.m_anterior);
    }
    return *this;
}

DispositivoAbierto DispositivoAbierto::Tomar(const QString &ruta, const QString &puerto)
{
    DispositivoAbierto dispositivo;
    dispositivo.m_descriptor
        = Descriptor(::open(QFile::encodeName(ruta).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!dispositivo.Abierto()) {
        const int codigo = errno;
        throw ErrorPuerto(DiagnosticarApertura(codigo, ConsultarRuta(ruta), puerto));
    }
    const int numero = dispositivo.Numero();
    // picocom, tio and others hold a port with flock() alone. Holding it too
    // lets them see TQX; it goes with the descriptor.
    if (::flock(numero, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        throw ErrorPuerto(EnUsoPorOtro(puerto, std::nullopt));
    // Another program's exclusive use keeps out all but root; root is told
    // by asking, before anything is changed.
    int exclusivo = 0;
    if (::ioctl(numero, TIOCGEXCL, &exclusivo) == 0 && exclusivo != 0)
        throw ErrorPuerto(EnUsoPorOtro(puerto, std::nullopt));
    // Nobody else may open it while TQX has it (root still may).
    if (::ioctl(numero, TIOCEXCL) != 0) {
        const int codigo = errno;
        throw ErrorPuerto(SinReserva(puerto, codigo));
    }
    dispositivo.m_exclusivo = true;
    auto anterior = std::make_unique<termios2>();
    if (::ioctl(numero, TCGETS2, anterior.get()) == 0)
        dispositivo.m_anterior = std::move(anterior);
    return dispositivo;
}

void DispositivoAbierto::Configurar(const ConfiguracionLinea &linea, const QString &puerto) const
{
    termios2 t{};
    if (::ioctl(Numero(), TCGETS2, &t) == 0) {
        // Raw bytes both ways, as cfmakeraw() leaves them, and nothing that
        // pauses the line: no XON/XOFF, no RTS/CTS, modem lines ignored.
        t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF
                               | IXANY | INPCK);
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
        if (linea.paridad != Paridad::Ninguna)
            t.c_cflag |= PARENB | (linea.paridad == Paridad::Impar ? PARODD : 0);
        if (linea.bitsParada != BitsParada::Uno)
            t.c_cflag |= CSTOPB;
        // With CIBAUD clear the input follows the output.
        t.c_cflag |= CLOCAL | CREAD | HUPCL | NombreDeVelocidad(quint32(linea.velocidad));
        t.c_ospeed = t.c_ispeed = static_cast<speed_t>(linea.velocidad);
        // A read waits for one byte, as cfmakeraw() leaves it: without
        // blocking it then gives EAGAIN while nothing came, and 0 only on a
        // device that hung up. With VMIN 0 it would give 0 for "nothing now"
        // too (n_tty_read() in drivers/tty/n_tty.c breaks on `!timeout`
        // before it looks at O_NONBLOCK).
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        if (::ioctl(Numero(), TCSETS2, &t) == 0)
            return;
    }
    const int codigo = errno;
    throw ErrorPuerto(ConfiguracionNoAdmitida(puerto, linea.texto, codigo));
}

std::optional<LineaLeida> DispositivoAbierto::Linea() const
{
    termios2 t{};
    if (::ioctl(Numero(), TCGETS2, &t) != 0)
        return std::nullopt;
    LineaLeida linea;
    linea.velocidad = Baudios(t);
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
    linea.paridad
        = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? Paridad::Impar : Paridad::Par) : Paridad::Ninguna;
    linea.dosBitsParada = (t.c_cflag & CSTOPB) != 0;
    return linea;
}

int DispositivoAbierto::BytesEnSalida() const
{
    int bytes = 0;
    return ::ioctl(Numero(), TIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

void DispositivoAbierto::Descartar() const
{
    ::ioctl(Numero(), TCFLSH, TCOFLUSH);
}

Descriptor DispositivoAbierto::Copia() const
{
    return Descriptor(::fcntl(Numero(), F_DUPFD_CLOEXEC, 0));
}

void DispositivoAbierto::Soltar()
{
    if (!m_descriptor.Valido())
        return;
    // Nothing of TQX's is left to send by now, so the line changes at once
    // (TCSETS2, not TCSETSW2, which would wait without end for a device
    // that stopped taking bytes).
    if (const std::unique_ptr<termios2> anterior = std::move(m_anterior)) {
        anterior->c_cflag |= HUPCL;
        ::ioctl(Numero(), TCSETS2, anterior.get());
    }
    // picocom, too, unlocks before it closes: the hold belongs to the open
    // file, which a copy of the descriptor still being closed elsewhere
    // keeps open, and a new open of the port in between would be refused.
    ::flock(Numero(), LOCK_UN);
    // Exclusive use lasts as long as the terminal: lifted, or the next open
    // of this device would be refused while anybody else has it.
    if (std::exchange(m_exclusivo, false))
        ::ioctl(Numero(), TIOCNXCL);
    m_descriptor.Cerrar();
}

void DrenarDispositivo(int descriptor)
{
    // tcdrain(). The kernel ends it with EINTR at any signal, which
    // SA_RESTART does not restart (TCSBRK in tty_ioctl(), drivers/tty).
    while (::ioctl(descriptor, TCSBRK, 1) != 0 && errno == EINTR) {}
}
