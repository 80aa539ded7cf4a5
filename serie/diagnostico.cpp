// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "diagnostico.h"

#include "cuentas.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Follows symbolic links, so the group is that of the device itself; empty when stat() fails.
QString GrupoDe(const QString &ruta)
{
    struct stat datos = {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    return NombreDeGrupo(datos.st_gid);
}

// access() judges by the real user, not the effective one. errno is read only after it fails, and
// only EACCES counts: a path that is gone (ENOENT) gives false.
bool SinPermiso(const QString &ruta)
{
    return ::access(QFile::encodeName(ruta).constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

} // namespace

// These calls may overwrite errno, so a caller saves the open's error first, as Tomar does.
EstadoRuta ConsultarRuta(const QString &ruta)
{
    EstadoRuta estado;
    estado.sinPermiso = SinPermiso(ruta);
    // Looked up only for the message that needs it.
    if (estado.sinPermiso)
        estado.grupo = GrupoDe(ruta);
    return estado;
}

// Without a pid `quien` is empty and %2 leaves no trace; with 812 the text reads "otro programa
// (proceso 812)".
Falla EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid)
{
    const QString quien = pid ? QStringLiteral(" (proceso %1)").arg(*pid) : QString();
    return {TipoFalla::EnUso,
            QStringLiteral("El puerto %1 está en uso por otro programa%2. Ciérrelo y "
                           "vuelva a intentar.")
                .arg(puerto, quien)};
}

Falla DiagnosticarApertura(int codigo, const EstadoRuta &ruta, const QString &puerto)
{
    switch (codigo) {
    // ENODEV and ENXIO can come from a node that is still there with no device behind it.
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {TipoFalla::NoExiste,
                QStringLiteral("No se encontró el dispositivo del puerto %1: ¿se "
                               "desconectó el adaptador?")
                    .arg(puerto)};
    case EBUSY:
        // Another program holds it for its own use (TIOCEXCL).
        return EnUsoPorOtro(puerto, std::nullopt);
    case EACCES:
    case EPERM:
        // The error number alone does not decide: the advice on groups needs access() to have been
        // denied too.
        if (ruta.sinPermiso)
            return {TipoFalla::SinPermiso,
                    QStringLiteral("No tiene permiso para usar el puerto %1. El "
                                   "dispositivo pertenece al grupo «%2»: agregue su "
                                   "usuario a ese grupo (sudo usermod -aG %2 $USER) "
                                   "y vuelva a iniciar la sesión.")
                        .arg(puerto, ruta.grupo)};
        return EnUsoPorOtro(puerto, std::nullopt);
    // strerror() answers in the locale's encoding, hence fromLocal8Bit.
    default:
        return {TipoFalla::Sistema,
                QStringLiteral("No se pudo abrir el puerto %1: %2")
                    .arg(puerto, QString::fromLocal8Bit(std::strerror(codigo)))};
    }
}
