// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

enum class ModoComando { Decimal, Hexadecimal, Texto };

enum class TipoFallo {
    NoEsNumero,         // the token is no number at all
    Desbordamiento,     // beyond what a signed 16-bit value holds
    ArgumentoInvalido,  // a number, but no byte (outside 0-255)
    CaracterInvalido,   // Texto: a character the code page has no byte for
};

struct ResultadoComando {
    enum class Estado { Vacio, Correcto, Fallo };

    Estado estado = Estado::Vacio;
    QByteArray bytes;     // the new pending command, on Correcto
    TipoFallo tipoFallo = TipoFallo::NoEsNumero;
    QString descripcion;  // Spanish, for the user, on Fallo
};

// Turns the typed text into the bytes of the command. Decimal tokens are read
// as numbers of `locale`; the program passes the system's.
ResultadoComando CodificarComando(const QString &texto, ModoComando modo,
                                  const QLocale &locale = QLocale::system());
