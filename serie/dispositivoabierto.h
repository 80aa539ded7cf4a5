// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "configuracionlinea.h"
#include "descriptor.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

// The kernel's, from <asm/termbits.h>, which cannot share a file with the C
// library's <termios.h>: only the source that sets the line includes it.
struct termios2;

// What the driver really set on an open serial device, read back from its
// descriptor: drivers take a speed or framing they cannot do without
// complaint and keep another.
struct LineaLeida {
    quint32 velocidad = 0;
    int bitsDatos = 0;
    Paridad paridad = Paridad::Ninguna;
    bool dosBitsParada = false;
};

// The serial device that TQX has open, and its one owner. TQX opens and sets
// it up itself: what it needs is a handful of calls, each of which it must
// know exactly (how a hang-up shows, what is flushed, what waits), and a
// library in between has changed them from one version to the next.
//
// It is taken in the order that leaves a port another program holds as that
// program left it: opened without blocking and without becoming the
// controlling terminal, held with flock, then for exclusive use; only then
// may its line be set. Letting it go lifts the exclusive use that TQX set,
// and closes.
//
// What TQX leaves at release: the line as TQX found it, so that the next
// program (a getty, a line that `stty` set up) gets its own; and with
// HUPCL, whatever it had, so that the device sees DTR and RTS drop when
// TQX lets it go, as it does when a cable is pulled or a modem is hung up.
// The next open raises them again.
class DispositivoAbierto
{
public:
    DispositivoAbierto();
    ~DispositivoAbierto();
    DispositivoAbierto(DispositivoAbierto &&otro) noexcept;
    DispositivoAbierto &operator=(DispositivoAbierto &&otro) noexcept;
    DispositivoAbierto(const DispositivoAbierto &) = delete;
    DispositivoAbierto &operator=(const DispositivoAbierto &) = delete;

    // Opens `ruta` and holds it; ErrorPuerto when the device is gone, the
    // user may not use it, or another program holds it (with flock, or for
    // its own use). `puerto` names the port in the message.
    static DispositivoAbierto Tomar(const QString &ruta, const QString &puerto);

    int Numero() const { return m_descriptor.Numero(); }
    bool Abierto() const { return m_descriptor.Valido(); }

    // Asks for the speed and framing, as raw bytes with no flow control;
    // ErrorPuerto when the driver refuses the request (what it kept instead
    // is read with Linea). Afterwards a read gives what has come, or EAGAIN
    // when nothing has; only a device that hung up reads 0. More than one
    // stop bit is one flag: whether the driver then sends 1.5 or 2 is the
    // driver's.
    void Configurar(const ConfiguracionLinea &linea, const QString &puerto) const;
    std::optional<LineaLeida> Linea() const;

    // Bytes still in the driver's output queue, -1 if it cannot tell. Drivers
    // count their own queue only: what already sits in the UART's FIFO or in
    // a USB adapter's chip is not counted.
    int BytesEnSalida() const;
    // Drops what has not been sent.
    void Descartar() const;
    // A second descriptor of the same device, for a worker thread that
    // waits on it; it does not hold the device.
    Descriptor Copia() const;

    // Lets the device go now: the line as it was found, HUPCL set, then
    // flock's hold lifted (a copy of the descriptor that is still open
    // would keep it otherwise), the exclusive use lifted, and the close.
    // The kernel's last close may wait for what the UART or the adapter
    // still holds: only a worker thread calls it on a device that was
    // written to.
    void Soltar();

private:
    Descriptor m_descriptor;
    // TQX set the exclusive use, and so lifts it: another program's is not
    // TQX's to lift.
    bool m_exclusivo = false;
    // The line as TQX found it, put back at release.
    std::unique_ptr<termios2> m_anterior;
};

// Waits until the device behind `descriptor` has sent everything, the FIFO
// and the adapter's chip too, whatever signal comes meanwhile. It blocks:
// only a worker thread calls it.
void DrenarDispositivo(int descriptor);
