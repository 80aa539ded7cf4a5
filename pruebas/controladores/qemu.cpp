// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "qemu.h"

#include <QFile>

using namespace Qt::StringLiterals;

// Builds and runs an emulated guest for a test, and reads its console back from a file. Trazar
// must come before IniciarQemu, as the arguments it returns go on QEMU's command line. A failed
// build or start is returned to the caller; an unwritable event list aborts.
std::optional<QStringList> ArmarInvitado(const QStringList &argumentos, int ms)
{
    QProcess armado;
    armado.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    armado.start(u"sh"_s, argumentos);
    // Also false when sh cannot start; after a timeout, the destructor of armado kills the script.
    if (!armado.waitForFinished(ms) || armado.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(armado.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

Arranque IniciarQemu(QProcess &qemu, const QString &programa, const QStringList &argumentos, Monitor &monitor,
                     const QString &qmp, QString *porque)
{
    qemu.setProcessChannelMode(QProcess::ForwardedChannels);
    qemu.start(programa, argumentos);
    if (!qemu.waitForStarted(10000)) {
        *porque = u"no se pudo ejecutar %1: %2"_s.arg(programa, qemu.errorString());
        return Arranque::SinQemu;
    }
    if (!monitor.Conectar(qmp, 20000)) {
        // Gives a QEMU that is already exiting time to end, so that state() below tells an early
        // death from a monitor that never opened.
        qemu.waitForFinished(1000);
        *porque = qemu.state() == QProcess::NotRunning
            ? u"QEMU terminó al arrancar, con estado %1"_s.arg(qemu.exitCode())
            : u"QEMU no abrió su monitor"_s;
        return Arranque::SinQemu;
    }
    return Arranque::Arrancado;
}

QStringList Trazar(const QString &carpeta, const QByteArray &eventos, std::unique_ptr<Traza> &traza)
{
    // Flushed and closed on return, before the caller can start QEMU on it.
    QFile lista(carpeta + u"/eventos"_s);
    if (!lista.open(QIODevice::WriteOnly) || lista.write(eventos) != eventos.size())
        qFatal("no se pudo escribir la lista de eventos");
    traza = std::make_unique<Traza>(carpeta + u"/traza"_s);
    return {u"-trace"_s, u"events=%1/eventos"_s.arg(carpeta), u"-D"_s, carpeta + u"/traza"_s};
}

QString Consola(const QString &archivo)
{
    QFile consola(archivo);
    // An empty console gives an empty string; "(nada)" means the file could not be opened.
    return QString::fromUtf8(consola.open(QIODevice::ReadOnly) ? consola.readAll() : "(nada)");
}
