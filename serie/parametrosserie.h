// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "comun/falla.h"

#include <QList>
#include <QString>

#include <QtGlobal>

#include <optional>

// What the user chose for the line: the 1-based position of the picked item
// of each list, 0 while nothing is picked.
struct ParametrosSerie {
    qint16 Puerto = 0;
    qint16 Velocidad = 0;
    qint16 BitsDatos = 0;
    qint16 Paridad = 0;
    qint16 BitParada = 0;

    bool operator==(const ParametrosSerie &) const = default;
};

enum class ListaSerie { Puerto, Velocidad, BitsDatos, Paridad, BitParada };

// The items of a list, in list order.
QList<QString> ItemsLista(ListaSerie lista);

// Stores the user's pick (`posicion` is 0-based, -1 for none); a position
// outside the list is stored all the same, and gives the message for it.
std::optional<Falla> GuardarItem(ParametrosSerie &parametros, ListaSerie lista, qint16 posicion);

// The message for the first choice missing, in list order; nothing when all
// five are chosen.
std::optional<Falla> FaltaElegir(const ParametrosSerie &parametros);

// The settings text for the port, "9600, n, 8, 1": speed, parity, data
// bits, stop bits. A position outside its list gives an empty field.
QString ArmarSettings(const ParametrosSerie &parametros);

void ReiniciarParametros(ParametrosSerie &parametros);
