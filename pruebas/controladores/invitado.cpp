// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "invitado.h"
#include "cable.h"
#include "qemu.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A device as QEMU's -device takes it: "driver,key=value,…".
QString ComoOpcion(const QJsonObject &dispositivo)
{
    // QJsonObject iterates its keys in sorted order, so the driver is taken out and put first,
    // where -device wants it. AdaptadorFtdi() becomes
    // "usb-serial,bus=xhci.0,chardev=ftdi,id=ftdi,serial=TQX15FTDI". Values must be strings, since
    // toString() turns a number or a boolean into nothing.
    QStringList partes{dispositivo.value(u"driver"_s).toString()};
    for (auto it = dispositivo.begin(); it != dispositivo.end(); ++it) {
        if (it.key() != u"driver")
            partes << it.key() + u'=' + it.value().toString();
    }
    return partes.join(u',');
}

} // namespace

Invitado::Invitado()
{
    for (const TerminalPrueba *terminal : {&Serie0, &Serie1, &Ftdi})
        EnCrudo(*terminal);
}

// Killing suffices, since snapshot=on keeps the guest's writes out of the root image. The wait
// lets QEMU end before m_carpeta, which holds its sockets and console file, is removed.
Invitado::~Invitado()
{
    if (m_qemu.state() != QProcess::NotRunning) {
        m_qemu.kill();
        m_qemu.waitForFinished(10000);
    }
}

// Used both for the boot command line and for device_add. The id is the one device_del names, and
// the chardev outlives the device, so an adapter plugged back in is on the same pseudo-terminal.
QJsonObject Invitado::AdaptadorFtdi() const
{
    return {{u"driver"_s, u"usb-serial"_s},
            {u"id"_s, u"ftdi"_s},
            {u"bus"_s, u"xhci.0"_s},
            {u"chardev"_s, u"ftdi"_s},
            {u"serial"_s, QString::fromLatin1(kSerieFtdi)}};
}

// Goes from what needs only the host to what needs a booted guest. `porque` must not be null. A
// failure after QEMU has started leaves it running for the destructor to end.
Invitado::Resultado Invitado::Arrancar(const QString &construir, const QString &invitado,
                                       const QString &agente, const QString &programa,
                                       const QString &chipFalso, QString *porque)
{
    const QString carpeta = m_carpeta.path();
    const std::optional<QStringList> rutas
        = ArmarInvitado({construir, invitado, agente, programa, chipFalso}, 900000);
    if (!rutas) {
        *porque = u"no se pudo armar el invitado"_s;
        return Resultado::Fallo;
    }
    // The script's last two lines.
    const QString nucleo = rutas->value(rutas->size() - 2);
    const QString raiz = rutas->value(rutas->size() - 1);
    // The script does not print the initrd's path: it has to lie beside the root image under this
    // name.
    const QString arranque = QFileInfo(raiz).absolutePath() + u"/arranque.cpio"_s;
    // A path with "linux-image-6.1.0-9-amd64" in it gives "6.1.0-9-amd64"; without a match the
    // release stays empty, and the gadget's expected description would then be wrong.
    m_nucleo = QRegularExpression(uR"(linux-image-([^/]*-amd64))"_s).match(nucleo).captured(1);

    const auto serie = [](const QString &id, const TerminalPrueba &terminal) {
        return u"serial,id=%1,path=%2"_s.arg(id, terminal.Esclavo());
    };
    // The id is also the socket's file name. With wait=off QEMU starts without a client, which it
    // must, as the channels connect only after IniciarQemu.
    const auto socket = [&carpeta](const QString &id) {
        return u"socket,id=%1,path=%2/%1,server=on,wait=off"_s.arg(id, carpeta);
    };
    // Order matters among the devices: qemu-xhci has to exist before the adapter that sits on
    // xhci.0, and virtio-serial-pci before the ports on it. panic=-1 makes a panicking kernel
    // reboot at once, which -no-reboot turns into QEMU's exit.
    QStringList argumentos{u"-nodefaults"_s, u"-no-user-config"_s, u"-machine"_s, u"pc"_s,
                           // Software emulation: a nested hypervisor, where there is one, boots
                           // a stock kernel far slower.
                           u"-accel"_s, u"tcg"_s, u"-smp"_s, u"2"_s, u"-m"_s, u"1024"_s, u"-display"_s,
                           u"none"_s, u"-no-reboot"_s, u"-kernel"_s, nucleo, u"-initrd"_s, arranque,
                           u"-append"_s, u"console=hvc0 quiet panic=-1"_s, u"-drive"_s,
                           u"file=%1,format=raw,if=virtio,snapshot=on"_s.arg(raiz),
                           // The console goes to a file: ttyS0 and ttyS1 are the ports under test.
                           u"-device"_s, u"virtio-serial-pci"_s, u"-chardev"_s,
                           u"file,id=consola,path=%1/consola"_s.arg(carpeta), u"-device"_s,
                           u"virtconsole,chardev=consola"_s, u"-chardev"_s, serie(u"s0"_s, Serie0),
                           u"-device"_s, u"isa-serial,chardev=s0,index=0"_s, u"-chardev"_s,
                           serie(u"s1"_s, Serie1), u"-device"_s, u"isa-serial,chardev=s1,index=1"_s,
                           u"-device"_s, u"qemu-xhci,id=xhci"_s, u"-chardev"_s, serie(u"ftdi"_s, Ftdi),
                           u"-device"_s, ComoOpcion(AdaptadorFtdi()), u"-qmp"_s,
                           u"unix:%1/qmp,server=on,wait=off"_s.arg(carpeta)};
    // One trace serves both emulated ports: the first event is the 16550A's, the other two the
    // FTDI adapter's.
    argumentos << Trazar(carpeta, "serial_update_parameters\nusb_serial_set_baud\nusb_serial_set_data\n",
                         Eventos);
    // These names must match the ones connected to below; the guest sees each port as "tqx." and
    // the name.
    for (const QString &nombre : {u"tecnico"_s, u"otro"_s, u"ajeno"_s, u"acm"_s, u"usbmon"_s, u"ch341"_s,
                                  u"cp210x"_s, u"pl2303"_s, u"pl2303hx"_s})
        argumentos << u"-chardev"_s << socket(nombre) << u"-device"_s
                   << u"virtserialport,chardev=%1,name=tqx.%1"_s.arg(nombre);
    // Resultado is an alias of Arranque, so SinQemu passes through unchanged and initTestCase
    // skips instead of failing.
    if (const Arranque arranque
        = IniciarQemu(m_qemu, u"qemu-system-x86_64"_s, argumentos, Qmp, carpeta + u"/qmp"_s, porque);
        arranque != Arranque::Arrancado)
        return arranque;
    const std::pair<Canal *, QString> canales[] = {{&Acm, u"acm"_s},
                                                   {&Usbmon, u"usbmon"_s},
                                                   {&Tecnico, u"tecnico"_s},
                                                   {&Otro, u"otro"_s},
                                                   {&Ajeno, u"ajeno"_s}};
    // QEMU itself listens on these sockets, so connecting does not depend on the guest's boot and
    // gets a short limit.
    for (const auto &[canal, nombre] : canales) {
        if (!canal->Conectar(carpeta + u"/"_s + nombre, 5000)) {
            *porque = u"QEMU no abrió el canal %1"_s.arg(nombre);
            return Resultado::Fallo;
        }
    }
    // A lambda, so that the console is read when something fails, with what the guest has written
    // by then.
    const auto consola = [&carpeta] { return Consola(carpeta + u"/consola"_s); };
    // A booting guest is given minutes: under emulation on a loaded host
    // its start-up is slow, and a hung one ends at ctest's limit.
    const std::pair<AdaptadorFalso *, QString> chips[]
        = {{&Ch341, u"ch341"_s}, {&Cp210x, u"cp210x"_s}, {&Pl2303, u"pl2303"_s}, {&Pl2303hx, u"pl2303hx"_s}};
    for (const auto &[chip, nombre] : chips) {
        if (!chip->Conectar(carpeta + u"/"_s + nombre, 5000)) {
            *porque = u"QEMU no abrió el canal %1"_s.arg(nombre);
            return Resultado::Fallo;
        }
    }
    // Waited on only once every channel is connected. The first wait covers most of the boot,
    // which the chips share.
    for (const auto &[chip, nombre] : chips) {
        if (!chip->Listo(600000)) {
            *porque = u"el chip falso %1 no se enchufó en el invitado; su consola dice:\n%2"_s.arg(nombre,
                                                                                                   consola());
            return Resultado::Fallo;
        }
    }
    // Each window announces itself unasked. An empty answer has no "listo" and so counts as a
    // failure too.
    for (Canal *canal : {&Tecnico, &Otro, &Ajeno}) {
        if (!canal->Leer(600000).value(u"listo"_s).toBool()) {
            *porque = u"una ventana no apareció en el invitado; su consola dice:\n%1"_s.arg(consola());
            return Resultado::Fallo;
        }
    }
    return Resultado::Arrancado;
}
