// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "diagnostico.h"

#include "bloqueo.h"

#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

QString GrupoDe(const QString &ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    const group *grupo = ::getgrgid(datos.st_gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(datos.st_gid);
}

bool SinPermiso(const QString &ruta)
{
    return ::access(QFile::encodeName(ruta).constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

} // namespace

EstadoRuta ConsultarRuta(const QString &ruta, const QStringList &carpetasBloqueo)
{
    return {DuenoDelBloqueo(ruta, carpetasBloqueo, true), SinPermiso(ruta), GrupoDe(ruta)};
}

ErrorPuerto EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid)
{
    const QString quien = pid ? QStringLiteral(" (proceso %1)").arg(*pid) : QString();
    return ErrorPuerto(QStringLiteral("El puerto %1 está en uso por otro programa%2. Ciérrelo y vuelva "
                                      "a intentar.")
                           .arg(puerto, quien));
}

ErrorPuerto DiagnosticarApertura(QSerialPort::SerialPortError error, const QString &motivo,
                                 const EstadoRuta &ruta, const QString &puerto,
                                 const QString &settings)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return ErrorPuerto(QStringLiteral("No se encontró el dispositivo del puerto %1: ¿se "
                                          "desconectó el adaptador?")
                               .arg(puerto));
    case QSerialPort::PermissionError:
        // Qt says the same for a port held by another program and for one
        // the user may not open.
        if (ruta.duenoBloqueo)
            return EnUsoPorOtro(puerto, ruta.duenoBloqueo);
        if (ruta.sinPermiso)
            return ErrorPuerto(QStringLiteral("No tiene permiso para usar el puerto %1. El "
                                              "dispositivo pertenece al grupo «%2»: agregue su "
                                              "usuario a ese grupo (sudo usermod -aG %2 $USER) "
                                              "y vuelva a iniciar la sesión.")
                                   .arg(puerto, ruta.grupo));
        return EnUsoPorOtro(puerto, std::nullopt);
    case QSerialPort::UnsupportedOperationError:
        return ErrorPuerto(QStringLiteral("El puerto %1 no admite la configuración «%2»: %3")
                               .arg(puerto, settings, motivo));
    default:
        return ErrorPuerto(QStringLiteral("No se pudo abrir el puerto %1: %2").arg(puerto, motivo));
    }
}
