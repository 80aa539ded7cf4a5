// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <variant>

enum class ModoComando { Decimal, Hexadecimal, Texto };

enum class TipoFallo {
    NoEsNumero,        // the token is no number at all
    Desbordamiento,    // beyond a signed 16-bit value in decimal, beyond FFFF in
                       // hexadecimal
    ArgumentoInvalido, // a number within those, but no byte (not 0-255, 00-FF)
    CaracterInvalido,  // Texto: a character the code page has no byte for
};

// Nothing was typed: nothing changes.
struct Vacio {
};

// Why the text gives no command: a kind and a description, in Spanish, for
// the user.
struct FalloComando {
    TipoFallo tipo;
    QString descripcion;
};

// The outcome of one call: nothing typed, the bytes of the new pending
// command, or a failure.
using ResultadoComando = std::variant<Vacio, QByteArray, FalloComando>;

// Turns the typed text into the bytes of the command. Decimal tokens are read
// as numbers of `locale`; the program passes the system's.
ResultadoComando CodificarComando(const QString &texto, ModoComando modo,
                                  const QLocale &locale = QLocale::system());
