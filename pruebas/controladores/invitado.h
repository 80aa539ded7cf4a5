// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "../terminalprueba.h"
#include "adaptadorfalso.h"
#include "canal.h"
#include "monitor.h"
#include "qemu.h"
#include "traza.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The Debian guest under QEMU, with TQX's window running in it. Its ports
// are wired to pseudo-terminals that this fixture opened, and only to them:
//   ttyS0, ttyS1  16550A UARTs             Serie0, Serie1
//   ttyUSB0       an FTDI adapter on xhci  Ftdi (serial number kSerieFtdi)
//   ttyACM0       the kernel's serial gadget on its dummy controller, seen
//                 through the channels Acm (the bytes) and Usbmon
//   ttyUSB1..3    fake chips on FunctionFS, one a driver: a CH340 on
//                 ch341, a CP210x on cp210x (a CP2102, or a CP2101 or a
//                 CP2102N when asked), a PL2303 on pl2303 (a TA, or a
//                 legacy H)                              Ch341, Cp210x, Pl2303
//   ttyUSB4       a fake PL2303HX over USB/IP on vhci_hcd  Pl2303hx
class Invitado
{
public:
    static constexpr const char *kSerieFtdi = "TQX15FTDI";

    Invitado();
    ~Invitado();
    Invitado(const Invitado &) = delete;
    Invitado &operator=(const Invitado &) = delete;

    using Resultado = Arranque;
    // Builds the guest in `carpeta` with `construir` (its script), with
    // `agente`, `programa` and `chipFalso` in it, boots it and waits for the
    // fake chips and the three windows; if not, says why.
    Resultado Arrancar(const QString &construir, const QString &carpeta, const QString &agente,
                       const QString &programa, const QString &chipFalso, QString *porque);

    TerminalPrueba Serie0;
    TerminalPrueba Serie1;
    TerminalPrueba Ftdi;
    Canal Tecnico; // the technician, in dialout
    Canal Otro;    // a second TQX, same user
    Canal Ajeno;   // a user outside dialout
    Canal Acm;
    Canal Usbmon;
    AdaptadorFalso Ch341;
    AdaptadorFalso Cp210x;
    AdaptadorFalso Pl2303;
    AdaptadorFalso Pl2303hx;
    Monitor Qmp;
    std::unique_ptr<Traza> Eventos;

    // The guest's kernel release, which its USB gadget puts in its
    // manufacturer's name.
    QString Nucleo() const { return m_nucleo; }
    // The monitor's device_add for the FTDI adapter, to plug it back.
    QJsonObject AdaptadorFtdi() const;

private:
    QTemporaryDir m_carpeta;
    QProcess m_qemu;
    QString m_nucleo;
};
