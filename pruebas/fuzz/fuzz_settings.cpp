// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The reading of the settings text: any text either gives the four fields of
// the lists, or ErrorPuerto. What it accepts it can write back unchanged.

#include "serie/configuracionlinea.h"
#include "serie/errorpuerto.h"
#include "serie/parametrosserie.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Exigir(bool condicion)
{
    if (!condicion)
        std::abort();
}

QString Parada(BitsParada parada)
{
    switch (parada) {
    case BitsParada::Uno:
        return QStringLiteral("1");
    case BitsParada::UnoYMedio:
        return QStringLiteral("1.5");
    case BitsParada::Dos:
        return QStringLiteral("2");
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    const QString texto
        = QString::fromUtf8(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    ConfiguracionLinea linea;
    try {
        linea = LeerSettings(texto);
    } catch (const ErrorPuerto &error) {
        Exigir(!error.Descripcion().isEmpty());
        return 0;
    } catch (...) {
        std::abort();
    }
    Exigir(ItemsLista(ListaSerie::Velocidad).contains(QString::number(linea.velocidad)));
    Exigir(linea.bitsDatos >= 4 && linea.bitsDatos <= 8);
    const QString deNuevo
        = QStringList{QString::number(linea.velocidad), QString(LetraParidad(linea.paridad)),
                      QString::number(linea.bitsDatos), Parada(linea.bitsParada)}
              .join(QStringLiteral(", "));
    Exigir(deNuevo == texto);
    return 0;
}
