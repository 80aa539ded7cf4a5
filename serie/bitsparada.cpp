// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "bitsparada.h"

#include <QLatin1StringView>

#include <array>
#include <utility>

namespace {

// Termios has one flag for more than one stop bit (CSTOPB). With 5 data
// bits, drivers read it two ways: 1.5 stop bits, as a 16550 UART does, or 2.
enum class ParadaConCincoBits { UnoYMedio, Dos, Desconocida };

// Each row rests on the driver's set_termios in the Linux sources:
// - 8250 (ttyS): serial8250_compute_lcr() sets UART_LCR_STOP for CSTOPB;
//   on a 16550-type UART that bit means 1.5 stop bits with 5-bit words.
// - pl2303: pl2303_set_termios() asks the chip for 1.5 ("Comply with 'real'
//   UARTs / RS232: use 1.5 instead of 2 stop bits with 5 data bits").
// - cp210x: cp210x_set_termios() sends BITS_STOP_2; the chip's 1.5 code is
//   never used.
// - ftdi_sio: ftdi_set_termios() sends FTDI_SIO_SET_DATA_STOP_BITS_2, not
//   the chip's STOP_BITS_15.
// - cdc_acm: acm_tty_set_termios() sets bCharFormat 2, which the CDC line
//   coding defines as 2 stop bits (1 would be 1.5).
// Not here, so not known: ch341-uart sets a 16550-style stop bit whose
// meaning with 5 bits the chip leaves undocumented, and every other driver.
constexpr std::array<std::pair<QLatin1StringView, ParadaConCincoBits>, 5> Controladores{{
    {QLatin1StringView("8250"), ParadaConCincoBits::UnoYMedio},
    {QLatin1StringView("pl2303"), ParadaConCincoBits::UnoYMedio},
    {QLatin1StringView("cp210x"), ParadaConCincoBits::Dos},
    {QLatin1StringView("ftdi_sio"), ParadaConCincoBits::Dos},
    {QLatin1StringView("cdc_acm"), ParadaConCincoBits::Dos},
}};

QString NombreControlador(const QString &controlador)
{
    return controlador.isEmpty() ? QStringLiteral("desconocido") : controlador;
}

// What the driver of a port does with CSTOPB and 5 data bits. `controlador`
// is the driver's name as sysfs gives it ("pl2303", "cdc_acm"), or "8250"
// for a ttyS port with a UART behind it.
ParadaConCincoBits ParadaDelControlador(const QString &controlador)
{
    for (const auto &[nombre, parada] : Controladores) {
        if (controlador == nombre)
            return parada;
    }
    return ParadaConCincoBits::Desconocida;
}

} // namespace

std::optional<Falla> RechazoDeParada(const ConfiguracionLinea &linea, const QString &controlador,
                                     const QString &puerto)
{
    const auto rechazo = [](const QString &descripcion) {
        return std::optional<Falla>(Falla{TipoError::LineaNoAdmitida, descripcion});
    };
    if (linea.bitsParada == BitsParada::Uno)
        return std::nullopt;
    if (linea.bitsDatos != 5) {
        if (linea.bitsParada == BitsParada::Dos)
            return std::nullopt;
        return rechazo(QStringLiteral("El puerto %1 no admite 1.5 bits de parada con %2 bits de datos: "
                                      "solo existen con 5 bits de datos. Elija 1 o 2 bits de parada.")
                           .arg(puerto)
                           .arg(linea.bitsDatos));
    }
    const ParadaConCincoBits parada = ParadaDelControlador(controlador);
    const QString nombre = NombreControlador(controlador);
    switch (parada) {
    case ParadaConCincoBits::UnoYMedio:
        if (linea.bitsParada == BitsParada::UnoYMedio)
            return std::nullopt;
        return rechazo(QStringLiteral("El puerto %1 no puede enviar 2 bits de parada con 5 bits de datos: su "
                                      "controlador (%2) envía 1.5 en su lugar. Elija 1.5 bits de parada, o 6 "
                                      "bits de datos o más.")
                           .arg(puerto, nombre));
    case ParadaConCincoBits::Dos:
        if (linea.bitsParada == BitsParada::Dos)
            return std::nullopt;
        return rechazo(
            QStringLiteral("El puerto %1 no admite 1.5 bits de parada: su controlador (%2) envía 2 "
                           "bits de parada con 5 bits de datos. Elija 1 o 2 bits de parada.")
                .arg(puerto, nombre));
    case ParadaConCincoBits::Desconocida:
        break;
    }
    return rechazo(
        QStringLiteral("El puerto %1 no admite %2 bits de parada con 5 bits de datos: no se sabe si "
                       "su controlador (%3) envía 1.5 o 2. Elija 1 bit de parada, o 6 bits de "
                       "datos o más.")
            .arg(puerto, linea.bitsParada == BitsParada::Dos ? QStringLiteral("2") : QStringLiteral("1.5"),
                 nombre));
}
