// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "comprobacionlinea.h"

#include <QStringList>

namespace {

// Compares the line asked for with the one read back, field by field, and gathers a phrase for
// each mismatch, so that one message can name several at once. An empty list becomes nullopt, so
// callers test the optional and not the text.
QString NombreParidad(char paridad)
{
    switch (paridad) {
    case 'e':
        return QStringLiteral("paridad par");
    case 'o':
        return QStringLiteral("paridad impar");
    default:
        return QStringLiteral("sin paridad");
    }
}

} // namespace

std::optional<QString> DiferenciasDeLinea(const ConfiguracionLinea &pedida,
                                          const std::optional<LineaLeida> &leida)
{
    if (!leida)
        return QStringLiteral("no se pudo leer su configuración");
    QStringList diferencias;
    if (leida->velocidad != quint32(pedida.velocidad))
        diferencias
            << QStringLiteral("velocidad %1 en lugar de %2").arg(leida->velocidad).arg(pedida.velocidad);
    if (leida->bitsDatos != pedida.bitsDatos)
        diferencias
            << QStringLiteral("%1 bits de datos en lugar de %2").arg(leida->bitsDatos).arg(pedida.bitsDatos);
    if (leida->paridad != pedida.paridad)
        diferencias << QStringLiteral("%1 en lugar de %2")
                           .arg(NombreParidad(leida->paridad), NombreParidad(pedida.paridad));
    // The line read back only tells one stop bit from more than one, so 1.5 and 2 both expect true
    // here: 1.5 asked for and the flag set is no difference.
    if (leida->dosBitsParada != (pedida.bitsParada != BitsParada::Uno))
        diferencias << QStringLiteral("otros bits de parada");
    if (diferencias.isEmpty())
        return std::nullopt;
    return diferencias.join(QStringLiteral(", "));
}
