// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "terminalprueba.h"

#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <asm/termbits.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Opens a pseudo-terminal whose master end the test uses as the device, and keeps a write-only
// descriptor of the slave for setting and inspecting the program's side of the line. What the
// program writes is drained by LeerDisponible(), which LeerMientras() repeats from an event loop
// for Leer() and LeerHasta(). Enviar() goes the other way and also runs an event loop when the
// line is full, so the port has to live in the calling thread's loop or read by itself. Setup
// failures end the test program through qFatal().
TerminalPrueba::TerminalPrueba()
{
    // Close-on-exec: a child, QEMU or a script, would keep the line from
    // hanging up when the test closes it.
    m_maestro = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The slave of a new pair is locked: the open() below fails unless unlockpt() has run first.
    if (m_maestro < 0 || ::grantpt(m_maestro) != 0 || ::unlockpt(m_maestro) != 0)
        qFatal("no se pudo crear un pseudoterminal");
    // ptsname() answers in a static buffer that a later call overwrites, so the path is copied at
    // once.
    m_esclavo = QString::fromLocal8Bit(::ptsname(m_maestro));
    // Opened now: once the program has the slave for its own use, nobody
    // else may open it. It stops and restarts the slave's output, and reads
    // its line.
    m_relleno
        = ::open(QFile::encodeName(m_esclavo).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_relleno < 0)
        qFatal("no se pudo abrir el esclavo");
}

TerminalPrueba::~TerminalPrueba()
{
    ::close(m_relleno);
    Cerrar();
}

DispositivoSerie TerminalPrueba::Dispositivo() const
{
    DispositivoSerie dispositivo;
    dispositivo.ruta = m_esclavo;
    return dispositivo;
}

void TerminalPrueba::Cerrar()
{
    if (m_maestro >= 0)
        ::close(m_maestro);
    // With -1 here a second call does nothing, as when the destructor runs after a test has
    // already unplugged the line. Closing the old number again could close an unrelated file that
    // has since received it.
    m_maestro = -1;
}

QByteArray TerminalPrueba::LeerDisponible()
{
    QByteArray leidos;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::read(m_maestro, bloque, sizeof bloque);
        // The master is non-blocking, so an empty queue gives -1 with EAGAIN, the normal way out
        // of the loop.
        if (n <= 0)
            break;
        leidos.append(bloque, n);
    }
    return leidos;
}

// `falta` gets everything read so far and returns true while more is needed.
QByteArray TerminalPrueba::LeerMientras(const std::function<bool(const QByteArray &)> &falta, int ms)
{
    // Bytes that arrived before the call count too, and may be enough without entering the loop.
    QByteArray leidos = LeerDisponible();
    if (!falta(leidos))
        return leidos;
    QEventLoop bucle;
    QSocketNotifier llega(m_maestro, QSocketNotifier::Read);
    QObject::connect(&llega, &QSocketNotifier::activated, &bucle, [&] {
        leidos += LeerDisponible();
        // With 3 bytes wanted, 1 read before the loop and 2 now, `falta` tests 3 < 3 and the loop
        // ends.
        if (!falta(leidos))
            bucle.quit();
    });
    // `bucle` is the timer's context: if the bytes come first, its destruction cancels the pending
    // shot. On a timeout the caller gets what did arrive, with no error.
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
    return leidos;
}

QByteArray TerminalPrueba::Leer(qsizetype cantidad, int ms)
{
    return LeerMientras([cantidad](const QByteArray &leidos) { return leidos.size() < cantidad; }, ms);
}

QByteArray TerminalPrueba::LeerHasta(const QByteArray &final, int ms)
{
    // The end of all the gathered bytes is compared, so "#F#x" does not satisfy a `final` of "#F#"
    // and the wait goes on.
    return LeerMientras([&final](const QByteArray &leidos) { return !leidos.endsWith(final); }, ms);
}

void TerminalPrueba::Enviar(const QByteArray &bytes)
{
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        // A write may take just a part: of 10 bytes, if 6 fit, the next pass sends 4 from offset
        // 6.
        const ssize_t n = ::write(m_maestro, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n > 0) {
            hecho += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            qFatal("el equipo no pudo enviar: %s", strerror(errno));
        // Full: the port reads from the event loop, which then makes room.
        QEventLoop bucle;
        // This wait has no time limit; it ends when the slave's reader makes room.
        QSocketNotifier lugar(m_maestro, QSocketNotifier::Write);
        QObject::connect(&lugar, &QSocketNotifier::activated, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
}

qsizetype TerminalPrueba::SinLeer() const
{
    int bytes = 0;
    // What the master writes is the slave's input, so the count is asked of the slave's
    // descriptor. -1 keeps a failed query apart from an empty queue.
    return ::ioctl(m_relleno, FIONREAD, &bytes) == 0 ? bytes : -1;
}

quint32 TerminalPrueba::Velocidad() const
{
    // termios2 carries the speed as a plain number, so rates without a B constant can be read as
    // well.
    termios2 t{};
    ::ioctl(m_maestro, TCGETS2, &t);
    return t.c_ospeed;
}

bool TerminalPrueba::DosBitsParada() const
{
    termios2 t{};
    ::ioctl(m_maestro, TCGETS2, &t);
    return (t.c_cflag & CSTOPB) != 0;
}

QString TerminalPrueba::LineaCompleta() const
{
    termios2 t{};
    if (::ioctl(m_relleno, TCGETS2, &t) != 0)
        return QStringLiteral("(no se pudo leer)");
    // Flag words are in octal, control characters in hex pairs and speeds in decimal.
    return QStringLiteral("iflag %1 oflag %2 cflag %3 lflag %4 cc %5 ispeed %6 ospeed %7")
        .arg(t.c_iflag, 0, 8)
        .arg(t.c_oflag, 0, 8)
        .arg(t.c_cflag, 0, 8)
        .arg(t.c_lflag, 0, 8)
        .arg(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(t.c_cc), sizeof t.c_cc).toHex(' ')))
        .arg(t.c_ispeed)
        .arg(t.c_ospeed);
}

void TerminalPrueba::FijarLineaCocida(bool hupcl)
{
    termios2 t{};
    if (::ioctl(m_relleno, TCGETS2, &t) != 0)
        qFatal("no se pudo leer la línea del esclavo");
    t.c_iflag = ICRNL | IXON;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    // BOTHER makes the kernel take the speed from the numeric fields set below. HUPCL is cleared
    // first, so that false really turns it off; character size and parity stay as they were.
    t.c_cflag = (t.c_cflag & ~tcflag_t(CBAUD | HUPCL)) | BOTHER | (hupcl ? HUPCL : 0);
    t.c_ispeed = t.c_ospeed = 4800;
    if (::ioctl(m_relleno, TCSETS2, &t) != 0)
        qFatal("no se pudo fijar la línea del esclavo");
}

void TerminalPrueba::DejarDeLeer()
{
    // The slave's output stopped, as tcflow(TCOOFF) stops it: its writes
    // take nothing and it never polls writable, at once, with no bytes of
    // the test's own in the way.
    if (::ioctl(m_relleno, TCXONC, TCOOFF) != 0)
        qFatal("no se pudo detener la salida del esclavo");
}

void TerminalPrueba::VolverALeer()
{
    if (::ioctl(m_relleno, TCXONC, TCOON) != 0)
        qFatal("no se pudo reanudar la salida del esclavo");
}
