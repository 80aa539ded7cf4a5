// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "dispositivosserie.h"
#include "controladores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

struct Entrada {
    int clase;
    QString familia;
    qulonglong numero;
    DispositivoSerie dispositivo;
};

int ClaseDeFamilia(const QString &familia)
{
    if (familia == u"ttyS")
        return 0;
    if (familia == u"ttyUSB")
        return 2;
    if (familia == u"ttyACM")
        return 3;
    return 1;
}

QString LeerAtributo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(archivo.readAll()).trimmed();
}

// The name of the driver of a tty's hardware: its device's "driver" link
// points into /sys/bus/*/drivers/NAME. Since Linux 6.5 a serial-core port's
// tty hangs below the core's own devices, bound to its drivers "port" and
// "ctrl" (drivers/tty/serial/serial_base_bus.c), and the hardware is above
// them.
QString ControladorDe(const QString &dispositivo)
{
    QDir carpeta(QFileInfo(dispositivo).canonicalFilePath());
    for (int nivel = 0; nivel < 3 && !carpeta.isRoot(); ++nivel, carpeta.cdUp()) {
        const QFileInfo enlace(carpeta.filePath(QStringLiteral("driver")));
        if (!enlace.isSymLink())
            return {};
        const QString nombre = QFileInfo(enlace.symLinkTarget()).fileName();
        if (nombre != u"port" && nombre != u"ctrl")
            return nombre;
    }
    return {};
}

// An adapter's tty hangs below a USB interface, which hangs below the USB
// device that holds the maker's strings and ids.
void LeerUsb(const QString &dispositivo, DispositivoSerie &puerto)
{
    QDir carpeta(QFileInfo(dispositivo).canonicalFilePath());
    for (int nivel = 0; nivel < 4 && !carpeta.isRoot(); ++nivel, carpeta.cdUp()) {
        if (!carpeta.exists(QStringLiteral("idVendor")))
            continue;
        puerto.fabricante = LeerAtributo(carpeta.filePath(QStringLiteral("manufacturer")));
        puerto.producto = LeerAtributo(carpeta.filePath(QStringLiteral("product")));
        puerto.numeroSerie = LeerAtributo(carpeta.filePath(QStringLiteral("serial")));
        puerto.idVendedor = LeerAtributo(carpeta.filePath(QStringLiteral("idVendor")));
        puerto.idProducto = LeerAtributo(carpeta.filePath(QStringLiteral("idProduct")));
        return;
    }
}

// The serial core's names for the 8250 family's UART types.
QString NombreUart(int tipo)
{
    static const std::array<const char *, 15> nombres{"",       "8250",  "16450",   "16550", "16550A",
                                                      "Cirrus", "16650", "16650V2", "16750", "Startech",
                                                      "16C950", "16654", "16850",   "RSA",   "NS16550A"};
    if (tipo > 0 && tipo < int(nombres.size()))
        return QString::fromLatin1(nombres[std::size_t(tipo)]);
    return QStringLiteral("tipo %1").arg(tipo);
}

// What the device says of itself, in a bidirectional isolate: a right-to-left
// mark in its name must not run on into the fields after it, the very ones
// that tell adapters apart.
QString Aislado(const QString &texto)
{
    return u'\u2068' + texto + u'\u2069';
}

} // namespace

QList<DispositivoSerie> ListarDispositivosSerie(const QString &raizSysfs, const QString &raizDev)
{
    static const QRegularExpression nombreTty(QStringLiteral("^(tty[A-Za-z]+)([0-9]+)$"));
    QList<Entrada> entradas;
    const QDir raiz(raizSysfs);
    const QStringList nombres = raiz.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &nombre : nombres) {
        const QRegularExpressionMatch partes = nombreTty.match(nombre);
        const QString dispositivo = raiz.filePath(nombre + QStringLiteral("/device"));
        // Only nodes backed by hardware have a device; virtual consoles and
        // pseudo-terminals have none.
        if (!partes.hasMatch() || !QFileInfo::exists(dispositivo))
            continue;
        const QString familia = partes.captured(1);
        DispositivoSerie puerto;
        puerto.ruta = raizDev + u'/' + nombre;
        const int clase = ClaseDeFamilia(familia);
        puerto.incorporado = clase < 2;
        if (familia == u"ttyS") {
            // The 8250 driver registers every ttyS it reserves; type 0 is a
            // slot with no UART behind it. Its UARTs sit on many buses and
            // drivers (pnp's "serial", "serial8250", PCI cards), all driven
            // as an 8250; only a driver with a row of its own is told
            // apart: the Raspberry Pi's mini UART.
            puerto.tipoUart = LeerAtributo(raiz.filePath(nombre + QStringLiteral("/type"))).toInt();
            if (puerto.tipoUart <= 0)
                continue;
            const QString controlador = ControladorDe(dispositivo);
            puerto.controlador = BuscarControlador(controlador) ? controlador : QString(kUart8250);
        } else {
            puerto.controlador = ControladorDe(dispositivo);
            if (!puerto.incorporado)
                LeerUsb(dispositivo, puerto);
        }
        entradas.append({clase, familia, partes.captured(2).toULongLong(), puerto});
    }
    std::sort(entradas.begin(), entradas.end(), [](const Entrada &a, const Entrada &b) {
        return std::tie(a.clase, a.familia, a.numero) < std::tie(b.clase, b.familia, b.numero);
    });
    QList<DispositivoSerie> dispositivos;
    for (const Entrada &entrada : entradas)
        dispositivos.append(entrada.dispositivo);
    return dispositivos;
}

std::optional<DispositivoSerie> DispositivoDePuerto(qint16 numero,
                                                    const QList<DispositivoSerie> &dispositivos)
{
    if (numero < 1 || numero > dispositivos.size())
        return std::nullopt;
    return dispositivos.at(numero - 1);
}

QString DescribirDispositivo(const DispositivoSerie &dispositivo)
{
    QStringList datos;
    if (dispositivo.incorporado) {
        datos << QStringLiteral("puerto incorporado");
        const Controlador *fila = BuscarControlador(dispositivo.controlador);
        if (fila && !fila->uart.isEmpty())
            datos << QString(fila->uart);
        else if (dispositivo.tipoUart > 0)
            datos << QStringLiteral("UART %1").arg(NombreUart(dispositivo.tipoUart));
    }
    const QString nombre = (dispositivo.fabricante + u' ' + dispositivo.producto).trimmed();
    if (!nombre.isEmpty())
        datos << Aislado(nombre);
    if (!dispositivo.numeroSerie.isEmpty())
        datos << QStringLiteral("n.º de serie %1").arg(Aislado(dispositivo.numeroSerie));
    if (!dispositivo.idVendedor.isEmpty())
        datos << QStringLiteral("USB %1:%2").arg(dispositivo.idVendedor, dispositivo.idProducto);
    if (datos.isEmpty())
        return dispositivo.ruta;
    return QStringLiteral("%1 (%2)").arg(dispositivo.ruta, datos.join(QStringLiteral(", ")));
}

QString DescribirDispositivos(const QList<DispositivoSerie> &dispositivos)
{
    if (dispositivos.isEmpty())
        return QStringLiteral("Este sistema no tiene puertos serie.");
    QStringList lista;
    for (qsizetype i = 0; i < dispositivos.size(); ++i)
        lista << QStringLiteral("%1 = %2").arg(i + 1).arg(DescribirDispositivo(dispositivos[i]));
    return QStringLiteral("Puertos serie de este sistema: %1.").arg(lista.join(QStringLiteral("; ")));
}
