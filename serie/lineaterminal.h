// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The serial device as the kernel offers it, through its descriptor. TQX
// opens and sets it up itself: what it needs is a handful of calls, each of
// which it must know exactly (how a hang-up shows, what is flushed, what
// waits), and a library in between has changed them from one version to the
// next.

// What the driver really set on an open serial device, read back from its
// descriptor: drivers take a speed or framing they cannot do without
// complaint and keep another.
struct LineaLeida {
    quint32 velocidad = 0;
    int bitsDatos = 0;
    char paridad = 'n';
    bool dosBitsParada = false;
};

namespace LineaTerminal {

// Opens the device for reading and writing, without blocking and without
// making it the controlling terminal; -1 with errno set when it cannot.
int Abrir(const QString &ruta);

// Asks for the speed and framing, as raw bytes with no flow control; true
// when the driver took the request (what it kept is read with Leer).
// More than one stop bit is one flag: whether the driver then sends 1.5 or
// 2 is the driver's.
bool Configurar(int descriptor, const ConfiguracionLinea &linea);

std::optional<LineaLeida> Leer(int descriptor);

// Bytes still in the driver's output queue, -1 if it cannot tell. Drivers
// count their own queue only: what already sits in the UART's FIFO or in a
// USB adapter's chip is not counted.
int BytesEnSalida(int descriptor);

// Waits until the device has sent everything, the FIFO and the adapter's
// chip too. It blocks: only a worker thread calls it.
void Drenar(int descriptor);

// Drops what has not been sent.
void Descartar(int descriptor);

} // namespace LineaTerminal
