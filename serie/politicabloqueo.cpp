// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "politicabloqueo.h"

#include "cuentas.h"
#include "diagnostico.h"

#include <cerrno>
#include <cstring>

namespace {

// The command that removes it, for the user to run.
QString OrdenParaBorrar(const Bloqueo &bloqueo)
{
    // A folder this user may not remove gives "sudo rm -r" and its path; a removable file, plain
    // "rm".
    const QString orden = bloqueo.carpeta ? QStringLiteral("rm -r %1") : QStringLiteral("rm %1");
    return (bloqueo.borrable ? QString() : QStringLiteral("sudo ")) + orden.arg(bloqueo.archivo);
}

QString Proceso(qint64 pid, const QString &nombre)
{
    return nombre.isEmpty() ? QStringLiteral("proceso %1").arg(pid)
                            : QStringLiteral("proceso %1, %2").arg(pid).arg(nombre);
}

// What stands in the way of any program, whoever holds it.
std::optional<QString> Obstaculo(const Bloqueo &bloqueo, const QString &puerto)
{
    switch (bloqueo.tipo) {
    case Bloqueo::Tipo::Vivo:
    case Bloqueo::Tipo::Abandonado:
        // The type alone does not settle these two: RechazoPorBloqueo refuses Vivo before asking
        // here, and a stale lock counts only by its place and whether it can be removed.
        return std::nullopt;
    case Bloqueo::Tipo::Zombi:
        // Each arg() fills the lowest markers left, so the calls must keep this order: port and
        // file, then the process number, then the parent and the command.
        return QStringLiteral("El puerto %1 está tomado por el archivo de bloqueo %2 del "
                              "proceso %3, que ya terminó pero su proceso padre (%4) todavía "
                              "no lo recogió. Cierre ese programa, o borre el archivo con "
                              "«%5», y vuelva a intentar.")
            .arg(puerto, bloqueo.archivo)
            .arg(bloqueo.pid)
            .arg(Proceso(bloqueo.padre, bloqueo.nombrePadre), OrdenParaBorrar(bloqueo));
    case Bloqueo::Tipo::SinNumero:
        return QStringLiteral("El puerto %1 está bloqueado por el archivo %2, que no tiene "
                              "número de proceso: no se sabe qué programa lo dejó. Si ningún "
                              "programa usa el puerto, borre el archivo con «%3» y vuelva a "
                              "intentar.")
            .arg(puerto, bloqueo.archivo, OrdenParaBorrar(bloqueo));
    case Bloqueo::Tipo::Ilegible:
        // With no process number to give, the file's owner is the only lead for the user.
        return QStringLiteral("El puerto %1 está bloqueado por el archivo %2, que este usuario "
                              "no puede leer (es de «%3»): no se sabe qué programa lo dejó. Si "
                              "ningún programa usa el puerto, borre el archivo con «%4» y "
                              "vuelva a intentar.")
            .arg(puerto, bloqueo.archivo, NombreDeUsuario(bloqueo.dueno), OrdenParaBorrar(bloqueo));
    case Bloqueo::Tipo::NoEsArchivo:
        return QStringLiteral("En el lugar del archivo de bloqueo del puerto %1 (%2) hay %3, "
                              "no un archivo. TQX no lo abre ni abre el puerto mientras esté "
                              "ahí: bórrelo con «%4» y vuelva a intentar.")
            .arg(puerto, bloqueo.archivo, bloqueo.clase, OrdenParaBorrar(bloqueo));
    }
    // Not a default case, so that the compiler can warn when a new Tipo has no case above.
    return std::nullopt;
}

} // namespace

// The first lock that refuses, in list order, gives the message. TomarBloqueo asks again on each
// attempt, after a fresh look at the files; on nullopt it removes the stale lock at `propio` and
// makes its own there.
std::optional<Falla> RechazoPorBloqueo(const QList<Bloqueo> &bloqueos, const QString &propio,
                                       const QString &puerto)
{
    for (const Bloqueo &bloqueo : bloqueos) {
        // Without a positive process number the port is still refused, only without saying who
        // holds it.
        if (bloqueo.tipo == Bloqueo::Tipo::Vivo)
            return EnUsoPorOtro(puerto, bloqueo.pid > 0 ? std::optional<qint64>(bloqueo.pid) : std::nullopt);
        // All three conditions are needed. A stale file at `propio` would make the creation fail
        // with EEXIST, so one that cannot be removed must stop the opening here; a removable one
        // is left for BorrarAbandonado, and one at another path does not collide with TQX's own.
        if (bloqueo.tipo == Bloqueo::Tipo::Abandonado && bloqueo.archivo == propio && !bloqueo.borrable)
            return Falla{TipoFalla::Bloqueado,
                         QStringLiteral("Ningún programa usa el puerto %1, pero su archivo de "
                                        "bloqueo %2 quedó de un proceso que ya no existe "
                                        "(proceso %3). El archivo es de «%4» y este usuario no "
                                        "puede borrarlo: bórrelo con «%5» y vuelva a intentar.")
                             .arg(puerto, bloqueo.archivo)
                             .arg(bloqueo.pid)
                             .arg(NombreDeUsuario(bloqueo.dueno), OrdenParaBorrar(bloqueo))};
        // A stale lock that passed the test above gets nullopt here too, and the loop goes on to
        // the next file.
        if (std::optional<QString> obstaculo = Obstaculo(bloqueo, puerto))
            return Falla{TipoFalla::Bloqueado, *obstaculo};
    }
    return std::nullopt;
}

// `codigo` is the errno value from CrearBloqueo. EEXIST does not come this way from TomarBloqueo,
// which looks at the files again instead.
Falla SinBloqueo(int codigo, const QString &archivo, const QString &puerto)
{
    // A full disk and a used-up quota have the same cure, freeing space, so they share a message
    // that also says no other program is to blame.
    if (codigo == ENOSPC || codigo == EDQUOT)
        return {TipoFalla::SinBloqueo,
                QStringLiteral("TQX no pudo crear el archivo de bloqueo %1 del puerto %2: la "
                               "carpeta está llena. Ningún programa tiene el puerto por eso; "
                               "libere lugar en la carpeta y vuelva a intentar.")
                    .arg(archivo, puerto)};
    // Any other code is told in the system's own words, such as the text for EACCES when the
    // folder denies writing.
    return {TipoFalla::SinBloqueo,
            QStringLiteral("TQX no pudo crear el archivo de bloqueo %1 del puerto %2: %3")
                .arg(archivo, puerto, QString::fromLocal8Bit(std::strerror(codigo)))};
}
