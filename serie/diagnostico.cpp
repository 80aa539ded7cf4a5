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
    struct stat datos {
    };
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    const group *grupo = ::getgrgid(datos.st_gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(datos.st_gid);
}

bool SinPermiso(const QString &ruta)
{
    return ::access(QFile::encodeName(ruta).constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

// The command that removes it, for the user to run.
QString OrdenParaBorrar(const Bloqueo &bloqueo)
{
    const QString orden = bloqueo.carpeta ? QStringLiteral("rm -r %1") : QStringLiteral("rm %1");
    return (bloqueo.borrable ? QString() : QStringLiteral("sudo ")) + orden.arg(bloqueo.archivo);
}

QString Proceso(qint64 pid, const QString &nombre)
{
    return nombre.isEmpty() ? QStringLiteral("proceso %1").arg(pid)
                            : QStringLiteral("proceso %1, %2").arg(pid).arg(nombre);
}

// What stands in the way of any program, whoever holds it.
std::optional<ErrorPuerto> Obstaculo(const Bloqueo &bloqueo, const QString &puerto)
{
    switch (bloqueo.tipo) {
    case Bloqueo::Tipo::Vivo:
    case Bloqueo::Tipo::Abandonado:
        return std::nullopt;
    case Bloqueo::Tipo::Zombi:
        return ErrorPuerto(QStringLiteral("El puerto %1 está tomado por el archivo de bloqueo %2 del "
                                          "proceso %3, que ya terminó pero su proceso padre (%4) todavía "
                                          "no lo recogió. Cierre ese programa, o borre el archivo con "
                                          "«%5», y vuelva a intentar.")
                               .arg(puerto, bloqueo.archivo)
                               .arg(bloqueo.pid)
                               .arg(Proceso(bloqueo.padre, bloqueo.nombrePadre), OrdenParaBorrar(bloqueo)));
    case Bloqueo::Tipo::SinNumero:
        return ErrorPuerto(QStringLiteral("El puerto %1 está bloqueado por el archivo %2, que no tiene "
                                          "número de proceso: no se sabe qué programa lo dejó. Si ningún "
                                          "programa usa el puerto, borre el archivo con «%3» y vuelva a "
                                          "intentar.")
                               .arg(puerto, bloqueo.archivo, OrdenParaBorrar(bloqueo)));
    case Bloqueo::Tipo::Ilegible:
        return ErrorPuerto(QStringLiteral("El puerto %1 está bloqueado por el archivo %2, que este usuario "
                                          "no puede leer (es de «%3»): no se sabe qué programa lo dejó. Si "
                                          "ningún programa usa el puerto, borre el archivo con «%4» y "
                                          "vuelva a intentar.")
                               .arg(puerto, bloqueo.archivo, bloqueo.dueno, OrdenParaBorrar(bloqueo)));
    case Bloqueo::Tipo::NoEsArchivo:
        return ErrorPuerto(QStringLiteral("En el lugar del archivo de bloqueo del puerto %1 (%2) hay %3, "
                                          "no un archivo. TQX no lo abre ni abre el puerto mientras esté "
                                          "ahí: bórrelo con «%4» y vuelva a intentar.")
                               .arg(puerto, bloqueo.archivo, bloqueo.clase, OrdenParaBorrar(bloqueo)));
    }
    return std::nullopt;
}

} // namespace

EstadoRuta ConsultarRuta(const QString &ruta, const QStringList &carpetasBloqueo)
{
    return {LeerBloqueos(ruta, carpetasBloqueo), SinPermiso(ruta), GrupoDe(ruta)};
}

std::optional<ErrorPuerto> RechazoPorBloqueo(const QList<Bloqueo> &bloqueos, const QString &puerto)
{
    for (const Bloqueo &bloqueo : bloqueos) {
        // Qt's own lock class judges another program's lock stale, and
        // deletes it when it may.
        if (bloqueo.tipo == Bloqueo::Tipo::Vivo && bloqueo.pid != ::getpid())
            return EnUsoPorOtro(puerto, bloqueo.pid);
        if (std::optional<ErrorPuerto> error = Obstaculo(bloqueo, puerto))
            return error;
    }
    return std::nullopt;
}

ErrorPuerto EnUsoPorOtro(const QString &puerto, std::optional<qint64> pid)
{
    const QString quien = pid ? QStringLiteral(" (proceso %1)").arg(*pid) : QString();
    return ErrorPuerto(QStringLiteral("El puerto %1 está en uso por otro programa%2. Ciérrelo y vuelva "
                                      "a intentar.")
                           .arg(puerto, quien));
}

ErrorPuerto DiagnosticarApertura(QSerialPort::SerialPortError error, const QString &motivo,
                                 const EstadoRuta &ruta, const QString &puerto, const QString &settings)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return ErrorPuerto(QStringLiteral("No se encontró el dispositivo del puerto %1: ¿se "
                                          "desconectó el adaptador?")
                               .arg(puerto));
    case QSerialPort::PermissionError:
        // Qt says the same for a port held by another program, for a stale
        // lock that it could not remove, and for a port the user may not open.
        for (const Bloqueo &bloqueo : ruta.bloqueos) {
            if (bloqueo.tipo == Bloqueo::Tipo::Vivo)
                return EnUsoPorOtro(puerto, bloqueo.pid);
            if (std::optional<ErrorPuerto> error = Obstaculo(bloqueo, puerto))
                return *error;
        }
        for (const Bloqueo &bloqueo : ruta.bloqueos) {
            if (bloqueo.tipo == Bloqueo::Tipo::Abandonado && !bloqueo.borrable)
                return ErrorPuerto(QStringLiteral("Ningún programa usa el puerto %1, pero su archivo de "
                                                  "bloqueo %2 quedó de un proceso que ya no existe "
                                                  "(proceso %3). El archivo es de «%4» y este usuario no "
                                                  "puede borrarlo: bórrelo con «%5» y vuelva a intentar.")
                                       .arg(puerto, bloqueo.archivo)
                                       .arg(bloqueo.pid)
                                       .arg(bloqueo.dueno, OrdenParaBorrar(bloqueo)));
        }
        if (ruta.sinPermiso)
            return ErrorPuerto(QStringLiteral("No tiene permiso para usar el puerto %1. El "
                                              "dispositivo pertenece al grupo «%2»: agregue su "
                                              "usuario a ese grupo (sudo usermod -aG %2 $USER) "
                                              "y vuelva a iniciar la sesión.")
                                   .arg(puerto, ruta.grupo));
        return EnUsoPorOtro(puerto, std::nullopt);
    case QSerialPort::UnsupportedOperationError:
        return ErrorPuerto(
            QStringLiteral("El puerto %1 no admite la configuración «%2»: %3").arg(puerto, settings, motivo));
    default:
        return ErrorPuerto(QStringLiteral("No se pudo abrir el puerto %1: %2").arg(puerto, motivo));
    }
}
