// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>
#include <QTemporaryDir>

// A sysfs tree of the test's own, shaped like the real one: class/tty/NAME
// with its device link into devices/, and each device's driver link into
// bus/*/drivers/. Nothing in it is a device.
class SysfsFalso
{
public:
    SysfsFalso();

    // /class/tty of the tree, for the port listing.
    QString ClaseTty() const;

    // How the serial core hangs a built-in port's tty: below its hardware's
    // device (Linux 6.1), or below the core's own "port" and "ctrl" devices
    // under it (since 6.5).
    enum class Nucleo { Linux61, Linux65 };
    // A ttyS of the 8250 family; type 0 is a slot with no UART. Its
    // hardware is a platform device bound to `controlador`.
    void Uart(const QString &nombre, int tipo, const QString &controlador = QStringLiteral("serial8250"),
              Nucleo nucleo = Nucleo::Linux65);
    // A ttyUSB below a USB interface and device; `controlador` names the
    // usb-serial driver.
    void Usb(const QString &nombre, const QString &controlador, const QString &vendedor,
             const QString &producto, const QString &fabricante = {}, const QString &nombreProducto = {},
             const QString &numeroSerie = {});
    // A ttyACM: the tty's device is the interface, bound to cdc_acm.
    void Acm(const QString &nombre, const QString &vendedor, const QString &producto);
    // A built-in UART of another family (ttyAMA), bound to `controlador`.
    void Incorporado(const QString &nombre, const QString &controlador, Nucleo nucleo = Nucleo::Linux61);
    // A tty with no hardware: a virtual console, a pseudo-terminal.
    void Virtual(const QString &nombre);

private:
    QString Ruta(const QString &relativa) const;
    void Carpeta(const QString &relativa) const;
    void Archivo(const QString &relativa, const QString &contenido) const;
    void Enlace(const QString &relativa, const QString &destino) const;
    // A device's "driver" link into bus/*/drivers/.
    void Vincular(const QString &dispositivo, const QString &driver) const;
    // class/tty/NAME and its "device" link.
    void Tty(const QString &nombre, const QString &dispositivo) const;
    // The device a built-in port's tty hangs from, below the platform device
    // `hardware` bound to `controlador`.
    QString DeLaPlataforma(const QString &nombre, const QString &hardware, const QString &controlador,
                           Nucleo nucleo) const;
    // A USB device with its ids and strings; returns its first interface.
    QString InterfazUsb(const QString &vendedor, const QString &producto, const QString &fabricante,
                        const QString &nombreProducto, const QString &numeroSerie);

    QTemporaryDir m_raiz;
    int m_usb = 0;
};
