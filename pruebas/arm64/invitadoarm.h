// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "../controladores/canal.h"
#include "../controladores/monitor.h"
#include "../controladores/qemu.h"
#include "../controladores/traza.h"
#include "../terminalprueba.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The arm64 guest under QEMU, with TQX's window, built for arm64 from this
// tree, running in it as the technician. The UART under test is wired to a
// pseudo-terminal that this fixture opened, Serie, and to nothing else:
//   - on the "virt" board, its one PL011, ttyAMA0; the console is a virtio
//     one, to a file, and the window's channel a virtio port;
//   - on "raspi3b", the Raspberry Pi 3 B, its mini UART, ttyS1; its PL011,
//     ttyAMA0, is the window's channel, since the board has no virtio, and
//     is wired to another pseudo-terminal of this fixture.
class InvitadoArm
{
public:
    enum class Placa { Virt, Raspi3b };

    // The clock QEMU's virt board gives its PL011 ("apb-pclk" in its
    // device tree), which the driver divides.
    static constexpr int kRelojPl011 = 24000000;

    InvitadoArm();
    ~InvitadoArm();
    InvitadoArm(const InvitadoArm &) = delete;
    InvitadoArm &operator=(const InvitadoArm &) = delete;

    using Resultado = Arranque;
    // Builds the guest in `carpeta` with `construir` (its script), boots it
    // on `placa` and waits for the window; if not, says why.
    Resultado Arrancar(const QString &construir, const QString &carpeta, Placa placa, QString *porque);

    // TQX's Debian package for arm64, cross-built, which the guest installed.
    QString Paquete() const { return m_paquete; }

    TerminalPrueba Serie;
    Canal Tecnico;
    Monitor Qmp;
    std::unique_ptr<Traza> Eventos; // the PL011 under test, on virt only

private:
    QTemporaryDir m_carpeta;
    QProcess m_qemu;
    QString m_paquete;
    TerminalPrueba m_lineaTecnico; // the channel's line on raspi3b
};

// For a test's initTestCase, as its last step: boots `invitado` on `placa`
// from this tree's guest, or skips the test, saying why, where QEMU cannot
// start here, or fails it.
void ArrancarOSaltar(InvitadoArm &invitado, InvitadoArm::Placa placa);
