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
    QLatin1StringView nombre; // as sysfs names the driver; "8250" for a ttyS port with a UART
    QLatin1StringView puerto; // what a port on it is, in words for the user
    QLatin1StringView datos;  // the data bits its chip sends: "5 a 8", "7 y 8"
    bool cincoComoOcho;       // keeps CS5 in termios while the chip sends 8
    ParadaConCincoBits parada;
    VelocidadDelChip velocidad;
    QLatin1StringView fuentes;
};

// Every driver whose behaviour TQX knows, in the order the README lists them.
std::span<const Controlador> Controladores();

// The row of the driver named `nombre`, or nothing for a driver not known.
const Controlador *BuscarControlador(const QString &nombre);

// How far a chip's speed may be from the one asked for and still be taken
// as it: a UART's receiver takes a frame whose bits drift less than half a
// bit over its 11 bits, some 4 %, which both ends share; TQX takes a
// quarter of that.
inline constexpr double kToleranciaVelocidad = 0.01;

// Why the data bits asked for cannot be sent on that port although its
// driver takes them, and what to choose instead; nothing when they can.
// `controlador` is the driver's name as sysfs gives it, `puerto` names the
// port in the message.
std::optional<Falla> RechazoDeDatos(const ConfiguracionLinea &linea, const QString &controlador,
                                    const QString &puerto);

// What the port's adapter can send, for a message, where its driver takes
// fewer data bits than termios offers ("7 u 8"); empty where it takes 5 to 8.
QString DatosQueAdmite(const QString &controlador);

// Why the stop bits asked for cannot be sent exactly on that port, and what
// it can do instead; nothing when they can.
std::optional<Falla> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                     const QString &puerto);
