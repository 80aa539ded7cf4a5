// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "controladores.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Each row rests on the driver's set_termios in the Linux sources:
// - 8250 (ttyS): serial8250_compute_lcr() sets the word length, 5 to 8,
//   and UART_LCR_STOP for CSTOPB, which on a 16550-type UART means 1.5 stop
//   bits with 5-bit words. uart_get_divisor() divides the UART's clock and
//   termios keeps the speed asked for.
// - uart-pl011 (amba-pl011.c, ttyAMA): pl011_set_termios() sets
//   UART01x_LCRH_WLEN_5 to _8, UART01x_LCRH_STP2 for CSTOPB (two stop bits
//   with any word, the PL011's manual says), and a parity bit. It divides
//   the UART's clock in 64ths, up to a sixteenth of it; termios keeps the
//   speed asked for, unless uart_get_baud_rate() could not reach it.
// - bcm2835-aux-uart (8250_bcm2835aux.c, the Raspberry Pi's mini UART on
//   ttyS): its port has UART_CAP_MINI, for which serial8250_do_set_termios()
//   drops CSTOPB, PARENB, PARODD and CMSPAR and turns CS5 and CS6 into CS7,
//   silently. Its clock is divided as an 8250's.
// - pl2303: pl2303_set_termios() sends the size, 5 to 8, and asks for 1.5
//   stop bits with 5 ("Comply with 'real' UARTs / RS232"). A speed of its
//   table goes as it is; any other as the divisor nearest to it,
//   pl2303_encode_baud_rate() puts back in termios.
// - cp210x: cp210x_set_termios() sends BITS_DATA_5 to BITS_DATA_8 and
//   BITS_STOP_2, never the chip's 1.5. On a CP2101, which has only 8, it
//   sets CS8 in termios. cp210x_change_speed() puts back in termios the
//   speed of its table, or on newer chips the one its divisor makes.
// - ch341-uart: ch341_set_termios() sets CH341_LCR_CS5 to CS8 and a
//   16550-style stop bit, whose meaning with 5 bits the chip leaves
//   undocumented. ch341_get_divisor() rounds; termios keeps the speed.
// - ftdi_sio: ftdi_set_termios() takes 7 and 8 only. It puts back the old
//   size for CS6; but it keeps CS5 in termios and sends the chip a
//   data-bits value of 0, for some smartcard readers, and ("Original FTDI
//   chips fall back to eight data bits") the line carries 8. It sends
//   FTDI_SIO_SET_DATA_STOP_BITS_2, not the chip's STOP_BITS_15.
//   change_speed() rounds to the chip's eighths; termios keeps the speed.
// - cdc_acm: acm_tty_set_termios() sends bDataBits from the size, 5 to 8,
//   bCharFormat 2, which the CDC line coding defines as 2 stop bits (1 would
//   be 1.5), and the speed itself as dwDTERate.
constexpr std::array kControladores{
    Controlador{.nombre = kUart8250,
                .puerto = "incorporado `ttyS` (UART 8250/16550)"_L1,
                .chip = "el UART"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::UnoYMedio,
                .velocidad = VelocidadDelChip::Redondeada,
                .fuentes = "serial8250_compute_lcr(), uart_get_divisor()"_L1},
    Controlador{.nombre = "uart-pl011"_L1,
                .puerto = "incorporado `ttyAMA` (UART PL011: el principal del Raspberry Pi)"_L1,
                .chip = "el UART PL011"_L1,
                .uart = "UART PL011, el principal del Raspberry Pi"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::Dos,
                .velocidad = VelocidadDelChip::Redondeada,
                .fuentes = "pl011_set_termios()"_L1},
    Controlador{.nombre = "bcm2835-aux-uart"_L1,
                .puerto = "incorporado `ttyS` (UART mini del Raspberry Pi)"_L1,
                .chip = "el UART mini del Raspberry Pi"_L1,
                .uart = "UART mini del Raspberry Pi"_L1,
                .menosBitsDatos = 7,
                .cincoComoOcho = false,
                .paridad = false,
                .masDeUnaParada = false,
                .parada = ParadaConCincoBits::Desconocida,
                .velocidad = VelocidadDelChip::Redondeada,
                .fuentes = "serial8250_do_set_termios()"_L1},
    Controlador{.nombre = "pl2303"_L1,
                .puerto = "adaptador Prolific"_L1,
                .chip = "el adaptador Prolific"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::UnoYMedio,
                .velocidad = VelocidadDelChip::Informada,
                .fuentes = "pl2303_set_termios(), pl2303_encode_baud_rate()"_L1},
    Controlador{.nombre = "cp210x"_L1,
                .puerto = "adaptador Silicon Labs"_L1,
                .chip = "el adaptador Silicon Labs"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::Dos,
                .velocidad = VelocidadDelChip::Informada,
                .fuentes = "cp210x_set_termios(), cp210x_change_speed()"_L1},
    Controlador{.nombre = "ch341-uart"_L1,
                .puerto = "adaptador WCH (CH340/CH341)"_L1,
                .chip = "el adaptador WCH"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::Desconocida,
                .velocidad = VelocidadDelChip::Redondeada,
                .fuentes = "ch341_set_termios(), ch341_get_divisor()"_L1},
    Controlador{.nombre = "ftdi_sio"_L1,
                .puerto = "adaptador FTDI"_L1,
                .chip = "el adaptador FTDI"_L1,
                .menosBitsDatos = 7,
                .cincoComoOcho = true,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::Dos,
                .velocidad = VelocidadDelChip::Redondeada,
                .fuentes = "ftdi_set_termios(), change_speed()"_L1},
    Controlador{.nombre = "cdc_acm"_L1,
                .puerto = "dispositivo USB CDC `ttyACM`"_L1,
                .chip = "el dispositivo USB CDC"_L1,
                .menosBitsDatos = 5,
                .cincoComoOcho = false,
                .paridad = true,
                .masDeUnaParada = true,
                .parada = ParadaConCincoBits::Dos,
                .velocidad = VelocidadDelChip::Exacta,
                .fuentes = "acm_tty_set_termios()"_L1},
};

QString NombreControlador(const QString &controlador)
{
    return controlador.isEmpty() ? u"desconocido"_s : controlador;
}

std::optional<Falla> Rechazo(const QString &descripcion)
{
    return Falla{TipoFalla::LineaNoAdmitida, descripcion};
}

} // namespace

std::span<const Controlador> Controladores()
{
    return kControladores;
}

const Controlador *BuscarControlador(const QString &nombre)
{
    for (const Controlador &controlador : kControladores) {
        if (nombre == controlador.nombre)
            return &controlador;
    }
    return nullptr;
}

QString TextoBitsDatos(const Controlador &fila)
{
    // "u" before "ocho", as Spanish has it.
    return fila.menosBitsDatos == 7 ? u"7 u 8"_s : u"%1 a 8"_s.arg(fila.menosBitsDatos);
}

std::optional<Falla> RechazoDeDatos(const ConfiguracionLinea &linea, const QString &controlador,
                                    const QString &puerto)
{
    const Controlador *fila = BuscarControlador(controlador);
    if (!fila || linea.bitsDatos >= fila->menosBitsDatos)
        return std::nullopt;
    const QString admite = TextoBitsDatos(*fila);
    if (fila->cincoComoOcho && linea.bitsDatos == 5)
        return Rechazo(
            u"El puerto %1 no puede enviar 5 bits de datos: su controlador (%2) los acepta, "
            u"pero %3 envía 8 en su lugar. Solo envía %4 bits de datos: elija %4."_s.arg(puerto, controlador,
                                                                                         fila->chip, admite));
    return Rechazo(u"El puerto %1 no puede enviar %2 bits de datos: %3 solo envía %4 bits de datos. "
                   u"Elija %4."_s.arg(puerto)
                       .arg(linea.bitsDatos)
                       .arg(fila->chip, admite));
}

std::optional<Falla> RechazoDeParidad(const ConfiguracionLinea &linea, const QString &controlador,
                                      const QString &puerto)
{
    const Controlador *fila = BuscarControlador(controlador);
    if (!fila || fila->paridad || linea.paridad == Paridad::Ninguna)
        return std::nullopt;
    return Rechazo(u"El puerto %1 no puede enviar paridad: %2 no tiene bit de paridad. Elija la paridad "
                   u"«Ninguno»."_s.arg(puerto, fila->chip));
}

std::optional<Falla> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                     const QString &puerto)
{
    if (linea.bitsParada == BitsParada::Uno)
        return std::nullopt;
    const Controlador *fila = BuscarControlador(controlador);
    if (fila && !fila->masDeUnaParada)
        return Rechazo(u"El puerto %1 solo envía 1 bit de parada: %2 no envía más. Elija 1 bit de "
                       u"parada."_s.arg(puerto, fila->chip));
    if (linea.bitsDatos != 5) {
        if (linea.bitsParada == BitsParada::Dos)
            return std::nullopt;
        return Rechazo(u"El puerto %1 no admite 1.5 bits de parada con %2 bits de datos: "
                       u"solo existen con 5 bits de datos. Elija 1 o 2 bits de parada."_s.arg(puerto)
                           .arg(linea.bitsDatos));
    }
    const QString nombre = NombreControlador(controlador);
    switch (fila ? fila->parada : ParadaConCincoBits::Desconocida) {
    case ParadaConCincoBits::UnoYMedio:
        if (linea.bitsParada == BitsParada::UnoYMedio)
            return std::nullopt;
        return Rechazo(u"El puerto %1 no puede enviar 2 bits de parada con 5 bits de datos: su "
                       u"controlador (%2) envía 1.5 en su lugar. Elija 1.5 bits de parada, o 6 "
                       u"bits de datos o más."_s.arg(puerto, nombre));
    case ParadaConCincoBits::Dos:
        if (linea.bitsParada == BitsParada::Dos)
            return std::nullopt;
        return Rechazo(
            u"El puerto %1 no admite 1.5 bits de parada: su controlador (%2) envía 2 "
            u"bits de parada con 5 bits de datos. Elija 1 o 2 bits de parada."_s.arg(puerto, nombre));
    case ParadaConCincoBits::Desconocida:
        break;
    }
    return Rechazo(
        u"El puerto %1 no admite %2 bits de parada con 5 bits de datos: no se sabe si "
        u"su controlador (%3) envía 1.5 o 2. Elija 1 bit de parada, o 6 bits de "
        u"datos o más."_s.arg(puerto, linea.bitsParada == BitsParada::Dos ? u"2"_s : u"1.5"_s, nombre));
}
