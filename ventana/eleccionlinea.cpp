// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "eleccionlinea.h"

#include "mensaje.h"

// Hands a Falla returned by the core to MostrarFalla; an empty optional shows nothing.
void ElegirItem(ParametrosSerie &parametros, ListaSerie lista, qint16 posicion)
{
    if (const std::optional<Falla> falla = GuardarItem(parametros, lista, posicion))
        MostrarFalla(*falla);
}

bool ValidarParametros(const ParametrosSerie &parametros)
{
    const std::optional<Falla> falla = FaltaElegir(parametros);
    if (falla)
        MostrarFalla(*falla);
    // Reached after MostrarFalla too: a missing choice is both reported and refused.
    return !falla;
}
