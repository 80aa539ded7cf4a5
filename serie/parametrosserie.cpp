// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "parametrosserie.h"

#include <algorithm>
#include <array>

namespace {

// Turns the positions held in ParametrosSerie into the texts shown to the user and the settings
// text for the line. One static table ties each list to its items and its field, and the functions
// that store, check and format choices go through it. A 0-based pick becomes 1-based in
// GuardarItem, FaltaElegir looks for fields still at 0, and ArmarSettings joins the tokens of four
// lists.
struct Lista {
    ListaSerie lista;
    const char *nombre; // as the messages name it
    // A pointer to member: the same code reads or writes whichever field the row names.
    qint16 ParametrosSerie::*campo;
    QList<QString> items;
    QList<QString> tokens; // in the settings text; empty: the item itself
};

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// FaltaElegir reports in row order.
const std::array<Lista, 5> &Listas()
{
    static const std::array<Lista, 5> listas{{
        {ListaSerie::Puerto,
         "Puerto",
         &ParametrosSerie::Puerto,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {}},
        {ListaSerie::Velocidad,
         "Velocidad",
         &ParametrosSerie::Velocidad,
         {"1200", "2400", "4800", "7200", "9600", "14400", "19200", "38400", "57600", "115200", "128000"},
         {}},
        {ListaSerie::BitsDatos, "BitsDatos", &ParametrosSerie::BitsDatos, {"4", "5", "6", "7", "8"}, {}},
        {ListaSerie::Paridad,
         "Paridad",
         &ParametrosSerie::Paridad,
         {"Par", "Impar", "Ninguno"},
         {"e", "o", "n"}},
        {ListaSerie::BitParada, "BitParada", &ParametrosSerie::BitParada, {"1", "1.5", "2"}, {}},
    }};
    return listas;
}

// Found by its own field, so that the table's order is free.
const Lista &DatosDe(ListaSerie lista)
{
    const std::array<Lista, 5> &listas = Listas();
    // Dereferenced without a test against end(): each ListaSerie value must have its row.
    return *std::find_if(listas.begin(), listas.end(),
                         [lista](const Lista &datos) { return datos.lista == lista; });
}

QString Token(const ParametrosSerie &parametros, ListaSerie lista)
{
    const Lista &datos = DatosDe(lista);
    const qint16 posicion = parametros.*datos.campo;
    // Velocidad has 11 items: position 5 gives "9600", while 0 or 12 gives an empty text.
    if (posicion < 1 || posicion > datos.items.size())
        return {};
    // Position 3 of Paridad gives "n", not "Ninguno". The range was checked against the items, so
    // a token list must be as long as they are.
    const QList<QString> &tokens = datos.tokens.isEmpty() ? datos.items : datos.tokens;
    return tokens.at(posicion - 1);
}

} // namespace

QList<QString> ItemsLista(ListaSerie lista)
{
    return DatosDe(lista).items;
}

std::optional<Falla> GuardarItem(ParametrosSerie &parametros, ListaSerie lista, qint16 posicion)
{
    const Lista &datos = DatosDe(lista);
    const qint16 valor = static_cast<qint16>(posicion + 1);
    // Stored before the check, so that -1 becomes 0 and clears an earlier choice.
    parametros.*datos.campo = valor;
    if (valor >= 1 && valor <= datos.items.size())
        return std::nullopt;
    return Falla{TipoFalla::FueraDeLista,
                 QStringLiteral("Error Carga de %1").arg(QLatin1StringView(datos.nombre)),
                 QStringLiteral("Error Fatal")};
}

std::optional<Falla> FaltaElegir(const ParametrosSerie &parametros)
{
    for (const Lista &datos : Listas()) {
        // Only 0 counts as missing; a position past the end was already reported by GuardarItem.
        if (parametros.*datos.campo == 0) {
            const QLatin1StringView nombre(datos.nombre);
            return Falla{TipoFalla::SinElegir, QStringLiteral("No se configuro el %1").arg(nombre),
                         QStringLiteral("Error %1").arg(nombre)};
        }
    }
    return std::nullopt;
}

QString ArmarSettings(const ParametrosSerie &parametros)
{
    // Positions 5, 3, 5 and 1 give "9600, n, 8, 1". Puerto stays out: PuertoSerie takes it as a
    // number in FijarPuerto.
    return QStringList{Token(parametros, ListaSerie::Velocidad), Token(parametros, ListaSerie::Paridad),
                       Token(parametros, ListaSerie::BitsDatos), Token(parametros, ListaSerie::BitParada)}
        .join(QStringLiteral(", "));
}

void ReiniciarParametros(ParametrosSerie &parametros)
{
    parametros = ParametrosSerie{};
}
