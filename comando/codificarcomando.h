// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "comun/falla.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <variant>

enum class ModoComando { Decimal, Hexadecimal, Texto };

// Nothing was typed: nothing changes.
struct Vacio {
};

// The outcome of one call: nothing typed, the bytes of the new pending
// command, or why the text gives none (NoEsNumero, Desbordamiento,
// ArgumentoInvalido or CaracterInvalido).
using ResultadoComando = std::variant<Vacio, QByteArray, Falla>;

// Turns the typed text into the bytes of the command. Decimal tokens are read
// as numbers of `locale`; the program passes the system's.
ResultadoComando CodificarComando(const QString &texto, ModoComando modo,
                                  const QLocale &locale = QLocale::system());
