// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"
#include "errorpuerto.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <span>

// Termios has one flag for more than one stop bit (CSTOPB). With 5 data
// bits, drivers read it two ways: 1.5 stop bits, as a 16550 UART does, or 2.
enum class ParadaConCincoBits { UnoYMedio, Dos, Desconocida };

// How the speed the chip runs at relates to the one termios asked for.
enum class VelocidadDelChip {
    Exacta,     // the speed itself goes to the device
    Informada,  // the chip's nearest, which the driver puts back in termios
    Redondeada, // the chip's nearest, while termios keeps the one asked for
};

// What a Linux serial driver does with the line it is given, from its
// set_termios in the Linux sources (`fuentes` names the functions).
struct Controlador {
    QLatin1StringView nombre;    // as sysfs names the driver; kUart8250 for any other ttyS port with a UART
    QLatin1StringView puerto;    // what a port on it is, in the README's words
    QLatin1StringView chip;      // what sends the line, as a message names it: "el adaptador FTDI"
    QLatin1StringView uart = {}; // a built-in port's UART in the port list, where sysfs's type cannot tell it
    int menosBitsDatos;          // the fewest data bits its chip sends, up to 8
    bool cincoComoOcho;          // takes CS5 in termios while the chip sends 8
    bool paridad;                // its chip sends a parity bit
    bool masDeUnaParada;         // its chip sends more than one stop bit
    ParadaConCincoBits parada;
    VelocidadDelChip velocidad;
    QLatin1StringView fuentes;
};

// The row of every ttyS port whose UART is not known otherwise: the 8250
// driver and its 16550-type UARTs.
inline constexpr QLatin1StringView kUart8250{"8250"};

// Every driver whose behaviour TQX knows, in the order the README lists them.
std::span<const Controlador> Controladores();

// The row of the driver named `nombre`, or nothing for a driver not known.
const Controlador *BuscarControlador(const QString &nombre);

// The data bits a row's chip sends, in words for the user: "5 a 8", "7 u 8".
QString TextoBitsDatos(const Controlador &fila);

// How far a chip's speed may be from the one asked for and still be taken
// as it: a UART's receiver takes a frame whose bits drift less than half a
// bit over its 11 bits, some 4 %, which both ends share; TQX takes a
// quarter of that.
inline constexpr double kToleranciaVelocidad = 0.01;

// Why the data bits asked for cannot be sent on that port although its
// driver may take them, and what to choose instead; nothing when they can.
// `controlador` is the driver's name as sysfs gives it, `puerto` names the
// port in the message.
std::optional<Falla> RechazoDeDatos(const ConfiguracionLinea &linea, const QString &controlador,
                                    const QString &puerto);

// Why the parity asked for cannot be sent on that port; nothing when it can.
std::optional<Falla> RechazoDeParidad(const ConfiguracionLinea &linea, const QString &controlador,
                                      const QString &puerto);

// Why the stop bits asked for cannot be sent exactly on that port, and what
// it can do instead; nothing when they can.
std::optional<Falla> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                     const QString &puerto);
