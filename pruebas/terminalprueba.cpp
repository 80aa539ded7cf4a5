// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "terminalprueba.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <asm/termbits.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

TerminalPrueba::TerminalPrueba()
{
    // Close-on-exec: a child, QEMU or a script, would keep the line from
    // hanging up when the test closes it.
    m_maestro = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_maestro < 0 || ::grantpt(m_maestro) != 0 || ::unlockpt(m_maestro) != 0)
        qFatal("no se pudo crear un pseudoterminal");
    m_esclavo = QString::fromLocal8Bit(::ptsname(m_maestro));
    // Opened now: once the program has the slave for its own use, nobody
    // else may open it.
    m_relleno
        = ::open(QFile::encodeName(m_esclavo).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_relleno < 0)
        qFatal("no se pudo abrir el esclavo para llenarlo");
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
    m_maestro = -1;
}

QByteArray TerminalPrueba::LeerDisponible()
{
    QByteArray leidos;
    char bloque[4096];
    for (;;) {
        const ssize_t n = ::read(m_maestro, bloque, sizeof bloque);
        if (n <= 0)
            break;
        leidos.append(bloque, n);
    }
    return leidos;
}

QByteArray TerminalPrueba::Leer(qsizetype cantidad, int ms)
{
    QByteArray leidos;
    QDeadlineTimer plazo(ms);
    while (leidos.size() < cantidad && !plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        leidos += LeerDisponible();
        if (leidos.size() < cantidad)
            QTest::qSleep(1);
    }
    return leidos + LeerDurante(50);
}

QByteArray TerminalPrueba::LeerDurante(int ms)
{
    QByteArray leidos;
    QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        leidos += LeerDisponible();
        QTest::qSleep(1);
    }
    return leidos;
}

quint32 TerminalPrueba::Velocidad() const
{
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

void TerminalPrueba::Llenar()
{
    // The kernel moves what was written on to the master's buffers a little
    // later, so the line is full only once it stays full for a while.
    const QByteArray bloque(4096, 'x');
    QDeadlineTimer quieto(200);
    while (!quieto.hasExpired()) {
        if (::write(m_relleno, bloque.constData(), bloque.size()) > 0)
            quieto.setRemainingTime(200);
        else
            QTest::qSleep(5);
    }
}
