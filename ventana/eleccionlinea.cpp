// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "eleccionlinea.h"

#include "mensaje.h"

// Hands the line settings to functions that may return a notice and shows the user any that comes
// back; validation succeeds only when there is none.
void ElegirItem(ParametrosSerie &parametros, ListaSerie lista, qint16 posicion)
{
    if (const std::optional<Aviso> aviso = GuardarItem(parametros, lista, posicion))
        MostrarMensaje(aviso->mensaje, aviso->titulo);
}

bool ValidarParametros(const ParametrosSerie &parametros)
{
    const std::optional<Aviso> aviso = FaltaElegir(parametros);
    if (aviso)
        MostrarMensaje(aviso->mensaje, aviso->titulo);
    return !aviso;
}
