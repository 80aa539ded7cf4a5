// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "sysfsfalso.h"

#include <QDir>
#include <QFile>

// Builds a directory tree in a temporary folder that goes away with the object. The public methods
// describe one port each and turn it into folders, attribute files and symbolic links, with paths
// given relative to the root and resolved by Ruta. Folders are made before the files and links
// inside them, since only Carpeta creates missing parents. A step that cannot be done ends the
// test program through qFatal, so callers check nothing.
SysfsFalso::SysfsFalso()
{
    if (!m_raiz.isValid())
        qFatal("no se pudo crear la carpeta del sysfs falso");
    Carpeta(QStringLiteral("class/tty"));
}

QString SysfsFalso::ClaseTty() const
{
    return Ruta(QStringLiteral("class/tty"));
}

QString SysfsFalso::Ruta(const QString &relativa) const
{
    return m_raiz.filePath(relativa);
}

void SysfsFalso::Carpeta(const QString &relativa) const
{
    if (!QDir().mkpath(Ruta(relativa)))
        qFatal("no se pudo crear %s", qPrintable(relativa));
}

void SysfsFalso::Archivo(const QString &relativa, const QString &contenido) const
{
    QFile archivo(Ruta(relativa));
    if (!archivo.open(QIODevice::WriteOnly))
        qFatal("no se pudo escribir %s", qPrintable(relativa));
    archivo.write(contenido.toUtf8() + '\n');
}

// `relativa` is the link and `destino` what it points to, both below the root. An existing name is
// not replaced, so making the same link twice is fatal.
void SysfsFalso::Enlace(const QString &relativa, const QString &destino) const
{
    if (!QFile::link(Ruta(destino), Ruta(relativa)))
        qFatal("no se pudo enlazar %s", qPrintable(relativa));
}

// Many devices may share a driver folder, as mkpath accepts one that exists, but a device can be
// bound only once.
void SysfsFalso::Vincular(const QString &dispositivo, const QString &driver) const
{
    Carpeta(dispositivo);
    Carpeta(driver);
    Enlace(dispositivo + QStringLiteral("/driver"), driver);
}

void SysfsFalso::Tty(const QString &nombre, const QString &dispositivo) const
{
    Carpeta(QStringLiteral("class/tty/") + nombre);
    Enlace(QStringLiteral("class/tty/%1/device").arg(nombre), dispositivo);
}

QString SysfsFalso::DeLaPlataforma(const QString &nombre, const QString &hardware, const QString &controlador,
                                   Nucleo nucleo) const
{
    const QString plataforma = QStringLiteral("devices/platform/") + hardware;
    Vincular(plataforma, QStringLiteral("bus/platform/drivers/") + controlador);
    if (nucleo == Nucleo::Linux61)
        return plataforma;
    const QString ctrl = QStringLiteral("%1/%2:0").arg(plataforma, hardware);
    const QString puerto = QStringLiteral("%1/%2:0.%3").arg(ctrl, hardware, nombre);
    // These two levels carry the serial core's drivers, so `controlador` is found only by climbing
    // from the port to the platform device.
    Vincular(ctrl, QStringLiteral("bus/serial-base/drivers/ctrl"));
    Vincular(puerto, QStringLiteral("bus/serial-base/drivers/port"));
    return puerto;
}

void SysfsFalso::Uart(const QString &nombre, int tipo, const QString &controlador, Nucleo nucleo)
{
    // The port's name is part of the hardware's, so two ports with one driver get separate devices
    // and their driver links do not collide.
    Tty(nombre, DeLaPlataforma(nombre, controlador + u'.' + nombre, controlador, nucleo));
    Archivo(QStringLiteral("class/tty/%1/type").arg(nombre), QString::number(tipo));
}

QString SysfsFalso::InterfazUsb(const QString &vendedor, const QString &producto, const QString &fabricante,
                                const QString &nombreProducto, const QString &numeroSerie)
{
    // The counter gives each call its own device, 1-1 and then 1-2, so adapters with equal ids
    // stay apart.
    const QString usb = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(++m_usb);
    Carpeta(usb);
    Archivo(usb + QStringLiteral("/idVendor"), vendedor);
    Archivo(usb + QStringLiteral("/idProduct"), producto);
    // An empty string leaves the attribute out altogether, instead of writing a blank file.
    if (!fabricante.isEmpty())
        Archivo(usb + QStringLiteral("/manufacturer"), fabricante);
    if (!nombreProducto.isEmpty())
        Archivo(usb + QStringLiteral("/product"), nombreProducto);
    if (!numeroSerie.isEmpty())
        Archivo(usb + QStringLiteral("/serial"), numeroSerie);
    // The interface is only named here, 1-1:1.0 for the first device; the caller's Vincular
    // creates its folder.
    return usb + QStringLiteral("/1-%1:1.0").arg(m_usb);
}

void SysfsFalso::Usb(const QString &nombre, const QString &controlador, const QString &vendedor,
                     const QString &producto, const QString &fabricante, const QString &nombreProducto,
                     const QString &numeroSerie)
{
    // The port is a folder of its own below the interface, and the driver link goes on it, not on
    // the interface as in Acm.
    const QString puerto
        = InterfazUsb(vendedor, producto, fabricante, nombreProducto, numeroSerie) + u'/' + nombre;
    Vincular(puerto, QStringLiteral("bus/usb-serial/drivers/") + controlador);
    Tty(nombre, puerto);
}

void SysfsFalso::Acm(const QString &nombre, const QString &vendedor, const QString &producto)
{
    const QString interfaz = InterfazUsb(vendedor, producto, {}, {}, {});
    Vincular(interfaz, QStringLiteral("bus/usb/drivers/cdc_acm"));
    Tty(nombre, interfaz);
}

void SysfsFalso::Incorporado(const QString &nombre, const QString &controlador, Nucleo nucleo)
{
    Tty(nombre, DeLaPlataforma(nombre, nombre, controlador, nucleo));
}

// The missing "device" link is what sets this tty apart from those with hardware.
void SysfsFalso::Virtual(const QString &nombre)
{
    Carpeta(QStringLiteral("class/tty/") + nombre);
}
