// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "comprobacionlinea.h"

#include "controladores.h"

#include <QStringList>

#include <cstdlib>

namespace {

QString NombreParidad(Paridad paridad)
{
    switch (paridad) {
    case Paridad::Par:
        return QStringLiteral("paridad par");
    case Paridad::Impar:
        return QStringLiteral("paridad impar");
    case Paridad::Ninguna:
        break;
    }
    return QStringLiteral("sin paridad");
}

} // namespace

std::optional<QString> DiferenciasDeLinea(const ConfiguracionLinea &pedida,
                                          const std::optional<LineaLeida> &leida, VelocidadDelChip velocidad)
{
    if (!leida)
        return QStringLiteral("no se pudo leer su configuración");
    QStringList diferencias;
    // A driver that puts back the speed its chip makes (a CP2102N's 115384
    // for 115200) tells the line that goes; any other keeps the one asked
    // for, unless it could not set it.
    const double tolerancia = velocidad == VelocidadDelChip::Informada ? kToleranciaVelocidad : 0;
    if (std::abs(qint64(leida->velocidad) - pedida.velocidad) > pedida.velocidad * tolerancia)
        diferencias
            << QStringLiteral("velocidad %1 en lugar de %2").arg(leida->velocidad).arg(pedida.velocidad);
    if (leida->bitsDatos != pedida.bitsDatos)
        diferencias
            << QStringLiteral("%1 bits de datos en lugar de %2").arg(leida->bitsDatos).arg(pedida.bitsDatos);
    if (leida->paridad != pedida.paridad)
        diferencias << QStringLiteral("%1 en lugar de %2")
                           .arg(NombreParidad(leida->paridad), NombreParidad(pedida.paridad));
    if (leida->dosBitsParada != (pedida.bitsParada != BitsParada::Uno))
        diferencias << QStringLiteral("otros bits de parada");
    if (diferencias.isEmpty())
        return std::nullopt;
    return diferencias.join(QStringLiteral(", "));
}
