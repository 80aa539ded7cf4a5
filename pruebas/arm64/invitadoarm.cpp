// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "invitadoarm.h"
#include "../controladores/cable.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

InvitadoArm::InvitadoArm()
{
    EnCrudo(Serie);
    EnCrudo(m_lineaTecnico);
}

InvitadoArm::~InvitadoArm()
{
    if (m_qemu.state() != QProcess::NotRunning) {
        m_qemu.kill();
        m_qemu.waitForFinished(10000);
    }
}

InvitadoArm::Resultado InvitadoArm::Arrancar(const QString &construir, const QString &invitado, Placa placa,
                                             QString *porque)
{
    if (QStandardPaths::findExecutable(u"qemu-system-aarch64"_s).isEmpty()) {
        *porque = u"no está qemu-system-aarch64 (paquete qemu-system-arm)"_s;
        return Resultado::SinQemu;
    }
    const QString carpeta = m_carpeta.path();
    const std::optional<QStringList> rutas = ArmarInvitado({construir, invitado}, 1800000);
    if (!rutas) {
        *porque = u"no se pudo armar el invitado arm64"_s;
        return Resultado::Fallo;
    }
    // The script's last four lines.
    const QString nucleo = rutas->value(rutas->size() - 4);
    const QString inicial = rutas->value(rutas->size() - 3);
    const QString arbol = rutas->value(rutas->size() - 2);
    m_paquete = rutas->value(rutas->size() - 1);

    const QString serie = u"serial,id=serie,path=%1"_s.arg(Serie.Esclavo());
    // The window's channel: a virtio port's socket on virt; on raspi3b, with
    // no virtio, the PL011, wired to a pseudo-terminal of its own.
    const QString tecnico = placa == Placa::Virt
        ? u"socket,id=tecnico,path=%1/tecnico,server=on,wait=off"_s.arg(carpeta)
        : u"serial,id=tecnico,path=%1"_s.arg(m_lineaTecnico.Esclavo());
    QStringList argumentos{u"-nodefaults"_s,
                           u"-no-user-config"_s,
                           u"-display"_s,
                           u"none"_s,
                           u"-no-reboot"_s,
                           u"-kernel"_s,
                           nucleo,
                           u"-initrd"_s,
                           inicial,
                           u"-chardev"_s,
                           serie,
                           u"-chardev"_s,
                           tecnico,
                           u"-qmp"_s,
                           u"unix:%1/qmp,server=on,wait=off"_s.arg(carpeta)};
    if (placa == Placa::Virt) {
        // The PL011 under test, written register by register. On raspi3b
        // the PL011 is the channel: nothing there is read from the trace.
        argumentos << Trazar(carpeta, "pl011_write\n", Eventos);
        // The console goes to a file: the PL011 is the port under test.
        argumentos << u"-machine"_s << u"virt"_s << u"-cpu"_s << u"cortex-a57"_s << u"-smp"_s << u"2"_s
                   << u"-m"_s << u"2048"_s << u"-append"_s << u"console=hvc0 quiet panic=-1"_s << u"-device"_s
                   << u"virtio-serial-device"_s << u"-chardev"_s
                   << u"file,id=consola,path=%1/consola"_s.arg(carpeta) << u"-device"_s
                   << u"virtconsole,chardev=consola"_s << u"-serial"_s << u"chardev:serie"_s << u"-device"_s
                   << u"virtserialport,chardev=tecnico,name=tqx.tecnico"_s;
    } else {
        // The board's first UART is the PL011, its second the mini UART. The
        // kernel's console goes to the screen, which nobody sees: its device
        // tree would give it the mini UART.
        argumentos << u"-machine"_s << u"raspi3b"_s << u"-dtb"_s << arbol << u"-append"_s
                   << u"console=tty0 tqx.placa=raspi3b quiet panic=-1"_s << u"-serial"_s
                   << u"chardev:tecnico"_s << u"-serial"_s << u"chardev:serie"_s;
    }
    if (const Arranque arranque
        = IniciarQemu(m_qemu, u"qemu-system-aarch64"_s, argumentos, Qmp, carpeta + u"/qmp"_s, porque);
        arranque != Arranque::Arrancado)
        return arranque;
    if (placa == Placa::Raspi3b)
        Tecnico.SobreLinea(m_lineaTecnico);
    else if (!Tecnico.Conectar(carpeta + u"/tecnico"_s, 5000)) {
        *porque = u"QEMU no abrió el canal tecnico"_s;
        return Resultado::Fallo;
    }
    // Minutes for a guest emulated on a loaded host; a hung one ends at
    // ctest's limit.
    if (!Tecnico.Leer(600000).value(u"listo"_s).toBool()) {
        *porque = u"la ventana no apareció en el invitado arm64; su consola dice:\n%1"_s.arg(
            placa == Placa::Virt ? Consola(carpeta + u"/consola"_s) : u"(esta placa no tiene)"_s);
        return Resultado::Fallo;
    }
    return Resultado::Arrancado;
}

void ArrancarOSaltar(InvitadoArm &invitado, InvitadoArm::Placa placa)
{
    QString porque;
    switch (invitado.Arrancar(QStringLiteral(TQX_CONSTRUIR_INVITADO), QStringLiteral(TQX_CARPETA_INVITADO),
                              placa, &porque)) {
    case Arranque::Arrancado:
        return;
    case Arranque::SinQemu:
        QSKIP(qPrintable(u"QEMU no arranca en esta máquina: "_s + porque));
    case Arranque::Fallo:
        QFAIL(qPrintable(porque));
    }
}
