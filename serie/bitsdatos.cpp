// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "bitsdatos.h"

#include <QLatin1StringView>

namespace {

// What each driver's set_termios in the Linux sources does with CS5, CS6
// and CS7:
// - 8250 (ttyS): serial8250_compute_lcr() sets the UART's word length from
//   the character size, 5 to 8: the line carries what termios says.
// - pl2303: pl2303_set_termios() sends the size, 5 to 8, in the line coding.
// - cp210x: cp210x_set_termios() sends BITS_DATA_5 to BITS_DATA_8; on a
//   CP2101, which has only 8, it sets CS8 in termios, which the read-back
//   after opening then shows.
// - ch341-uart: ch341_set_termios() sets CH341_LCR_CS5 to CS8.
// - cdc_acm: acm_tty_set_termios() sends bDataBits from the size, 5 to 8.
// - ftdi_sio: ftdi_set_termios() takes 7 and 8 only. It puts back the old
//   size for CS6, which the read-back shows; but it keeps CS5 in termios and
//   sends the chip a data-bits value of 0, for some smartcard readers, and
//   ("Original FTDI chips fall back to eight data bits") the line carries 8.
//   Nothing read back tells that apart: it is refused before opening.
struct Controlador {
    QLatin1StringView nombre;
    QLatin1StringView admite; // in words for the user
    QLatin1StringView adaptador;
};
constexpr Controlador Ftdi{QLatin1StringView("ftdi_sio"), QLatin1StringView("7 u 8"),
                           QLatin1StringView("FTDI")};

} // namespace

std::optional<Falla> RechazoDeDatos(const ConfiguracionLinea &linea, const QString &controlador,
                                    const QString &puerto)
{
    if (controlador != Ftdi.nombre || linea.bitsDatos != 5)
        return std::nullopt;
    return Falla{TipoError::LineaNoAdmitida,
                 QStringLiteral(
                     "El puerto %1 no puede enviar 5 bits de datos: su controlador (%2) los acepta, "
                     "pero el adaptador %3 envía 8 en su lugar. Los adaptadores %3 solo envían %4 "
                     "bits de datos: elija %4.")
                     .arg(puerto, controlador, Ftdi.adaptador, Ftdi.admite)};
}

QString DatosQueAdmite(const QString &controlador)
{
    return controlador == Ftdi.nombre ? QString(Ftdi.admite) : QString();
}
