// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

#include <QtGlobal>

enum class Paridad { Ninguna, Par, Impar };
enum class BitsParada { Uno, UnoYMedio, Dos };

// The four fields of a settings text such as "9600, n, 8, 1".
struct ConfiguracionLinea {
    qint32 velocidad = 0;
    int bitsDatos = 0;
    Paridad paridad = Paridad::Ninguna;
    BitsParada bitsParada = BitsParada::Uno;
    QString texto; // as it was given, for messages
};

// The parity's letter in a settings text: "e", "o" or "n".
QChar LetraParidad(Paridad paridad);

// Reads the text strictly: the speeds, parities, data and stop bits of the
// lists, four fields joined by ", ". Anything else throws ErrorPuerto.
ConfiguracionLinea LeerSettings(const QString &texto);
