// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

// Every kind of failure TQX tells the user of, so that whoever must tell one
// from another, the tests today, does it by its kind, never by its words.
enum class TipoFalla {
    // A pick in the lists.
    FueraDeLista, // a position outside the list's items
    SinElegir,    // a list with nothing chosen when the line is accepted
    // The command typed.
    NoEsNumero,        // the token is no number at all
    Desbordamiento,    // beyond a signed 16-bit value in decimal, beyond FFFF in hexadecimal
    ArgumentoInvalido, // a number within those, but no byte (not 0-255, 00-FF)
    CaracterInvalido,  // Texto: a character the code page has no byte for
    // The port.
    ConfiguracionInvalida, // the settings text is not one the lists make
    NoPreparado,           // the line or the port was not chosen, or the port is open already
    NoExiste,              // no port has that number, or its device went away before opening
    SinPermiso,            // the user is not in the device's group
    EnUso,                 // another program has the port
    Bloqueado,             // a lock file, or what stands in its place, that the user must look at
    SinBloqueo,            // TQX could not make its own lock file
    LineaNoAdmitida,       // the port cannot send that line: refused before opening
    LineaRechazada,        // the driver kept another line than the one asked for
    Cerrandose,            // the device closed a moment ago is still being let go
    Sistema,               // any other reason the system gave
    NoAbierto,             // the port is not open
    Perdido,               // the device went away while open
    NoEnviado,             // bytes that did not go out in time when the port closed
    Descartado,            // bytes the user chose to drop when the port closed
};

// A failure, wherever it is found: its kind, what to tell the user, in
// Spanish, and the title of the box that tells it. A check returns it; a
// port operation throws it inside ErrorPuerto; the window shows it with
// MostrarFalla.
struct Falla {
    TipoFalla tipo;
    QString descripcion;
    QString titulo = QStringLiteral("Error");

    bool operator==(const Falla &) const = default;
};
