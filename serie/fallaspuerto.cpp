// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "fallaspuerto.h"

#include <cstring>

namespace {

// Builds the Falla values for a port operation that fails, pairing a TipoFalla with a Spanish
// sentence for the user. Nothing here touches the device or throws: PuertoSerie wraps a refusal in
// ErrorPuerto, while losses found after opening (ConexionPerdida, Descartados, NoEnviados) travel
// in its signals or return values. Where the system gave the reason, the caller passes the errno
// value it saved and Sistema turns it into text.
QString Sistema(int codigo)
{
    // Copied into a QString at once, since a later strerror() may reuse its buffer; the text comes
    // in the locale's encoding.
    return QString::fromLocal8Bit(std::strerror(codigo));
}

} // namespace

Falla YaAbierto()
{
    return {TipoFalla::NoPreparado, QStringLiteral("El puerto ya está abierto.")};
}

Falla SinLinea()
{
    return {TipoFalla::NoPreparado, QStringLiteral("No se fijó la configuración de la línea.")};
}

Falla SinPuerto()
{
    return {TipoFalla::NoPreparado, QStringLiteral("No se eligió el puerto.")};
}

Falla NoExistePuerto(qint16 numero, const QList<DispositivoSerie> &dispositivos)
{
    return {TipoFalla::NoExiste,
            QStringLiteral("No existe el puerto %1. %2").arg(numero).arg(DescribirDispositivos(dispositivos))};
}

Falla TodaviaSeCierra(const QString &puerto)
{
    // Serves two stages: bytes still going out, and a device already sent or dropped but not yet
    // let go.
    return {TipoFalla::Cerrandose,
            QStringLiteral("El puerto %1 todavía se está cerrando: el dispositivo está "
                           "terminando de enviar lo último. Vuelva a intentar en un "
                           "momento.")
                .arg(puerto)};
}

Falla SinCuatroBits(const QString &puerto)
{
    return {TipoFalla::LineaNoAdmitida,
            QStringLiteral("El puerto %1 no admite 4 bits de datos: Linux solo "
                           "maneja de 5 a 8 bits de datos.")
                .arg(puerto)};
}

Falla SinReserva(const QString &puerto, int codigo)
{
    // The two-argument arg() fills both markers in one pass, so a percent sign in the port's name
    // or the system's text is not taken for a marker.
    return {TipoFalla::Sistema,
            QStringLiteral("No se pudo reservar el puerto %1 para TQX: %2").arg(puerto, Sistema(codigo))};
}

Falla ConfiguracionNoAdmitida(const QString &puerto, const QString &texto, int codigo)
{
    return {TipoFalla::LineaRechazada,
            QStringLiteral("El puerto %1 no admite la configuración «%2»: %3")
                .arg(puerto, texto, Sistema(codigo))};
}

Falla LineaNoAceptada(const QString &puerto, const QString &texto, const QString &diferencias)
{
    // Same kind as ConfiguracionNoAdmitida, but without an errno: ComprobarLinea found the
    // difference by reading the line back.
    return {TipoFalla::LineaRechazada,
            QStringLiteral("El puerto %1 no aceptó la configuración «%2»: %3. TQX no envía con "
                           "otra configuración que la elegida.")
                .arg(puerto, texto, diferencias)};
}

Falla NoAbierto()
{
    return {TipoFalla::NoAbierto, QStringLiteral("El puerto no está abierto.")};
}

Falla ConexionPerdida(const QString &puerto, qint64 sinEnviar)
{
    QString descripcion = QStringLiteral("Se perdió la conexión con el puerto %1: el dispositivo ya no "
                                         "responde (¿se desconectó?).")
                              .arg(puerto);
    // Perder counts both TQX's own queue and the driver's; with 0 pending the second sentence is
    // left out.
    if (sinEnviar > 0)
        descripcion += QStringLiteral(" No se enviaron %1 bytes.").arg(sinEnviar);
    return {TipoFalla::Perdido, descripcion};
}

Falla Descartados(const QString &puerto, qint64 bytes)
{
    // The number goes in first and the port last, so the port's text is never searched for
    // markers.
    return {TipoFalla::Descartado,
            QStringLiteral("Se descartaron %1 bytes que no se habían enviado al puerto "
                           "%2. El puerto se cerró.")
                .arg(bytes)
                .arg(puerto)};
}

Falla NoEnviados(const QString &puerto, qint64 bytes)
{
    return {TipoFalla::NoEnviado,
            QStringLiteral("No se enviaron %1 bytes al puerto %2: el dispositivo no los "
                           "recibió a tiempo. El puerto se cerró.")
                .arg(bytes)
                .arg(puerto)};
}
