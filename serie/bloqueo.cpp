// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "bloqueo.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

std::optional<qint64> PidDelArchivo(const QString &archivo)
{
    QFile bloqueo(archivo);
    if (!bloqueo.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool numero = false;
    const qint64 pid = bloqueo.readLine(64).trimmed().toLongLong(&numero);
    if (!numero || pid <= 0)
        return std::nullopt;
    return pid;
}

bool Vive(qint64 pid)
{
    // EPERM: it lives, and belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QStringList CarpetasBloqueoQt()
{
    return {QStringLiteral("/var/lock"),         QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),  QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),              QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString NombreBloqueo(const QString &ruta)
{
    QString nombre = ruta;
    if (nombre.startsWith(u"/dev/"))
        nombre.remove(0, 5);
    nombre.replace(u'/', u'_');
    return QStringLiteral("LCK..") + nombre;
}

std::optional<qint64> DuenoDelBloqueo(const QString &ruta, const QStringList &carpetas,
                                      bool incluirPropio)
{
    const QString nombre = NombreBloqueo(ruta);
    for (const QString &carpeta : carpetas) {
        const std::optional<qint64> pid = PidDelArchivo(QDir(carpeta).filePath(nombre));
        if (pid && Vive(*pid) && (incluirPropio || *pid != ::getpid()))
            return pid;
    }
    return std::nullopt;
}
