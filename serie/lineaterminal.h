// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QtGlobal>

#include <optional>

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

std::optional<LineaLeida> Leer(int descriptor);

// Bytes still in the driver's output queue, -1 if it cannot tell.
int BytesEnSalida(int descriptor);

// Waits until the device has sent its queue. Only called once that queue is
// empty, so the wait is the last character or so.
void Drenar(int descriptor);

// True when the device is gone: unplugged, or the other end of a
// pseudo-terminal closed. A busy or full device is not gone.
bool Colgado(int descriptor);

} // namespace LineaTerminal
