// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "canal.h"
#include "traza.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A control request that a driver sent a fake chip in the guest, as the
// chip logged it.
struct PedidoUsb {
    quint8 tipo = 0; // bmRequestType
    quint8 pedido = 0;
    quint16 valor = 0;
    quint16 indice = 0;
    QByteArray datos; // what went either way
    bool rechazado = false;
};

// A USB serial chip faked in the guest (tqx-chipfalso), seen through its
// channel: the requests its driver sent, the bytes the host sent it, and
// orders for it (stall a request, send bytes, unplug).
class AdaptadorFalso
{
public:
    // The channel is named as the chip's gadget ("cp210x"), whose serial
    // number is "TQX" and that name.
    bool Conectar(const QString &ruta, int ms);
    QString Nombre() const { return m_nombre; }

    // Waits up to `ms` for the chip to bind its gadget.
    bool Listo(int ms);
    // Gives the chip an order and waits until it took it.
    bool Ordenar(const QString &orden);

    // Every request since the guest booted; those since Marcar(), and
    // whether any came.
    QList<PedidoUsb> Pedidos();
    void Marcar();
    QList<PedidoUsb> Nuevos() { return Pedidos().mid(m_marca); }
    bool Tocado() { return !Nuevos().isEmpty(); }

    // What the host sent, waiting up to `ms` for `cantidad` bytes; each byte
    // is given once.
    QByteArray Llegada(qsizetype cantidad, int ms);

private:
    // Reads what came, waiting up to `ms` until `hasta` is true.
    template <typename Condicion>
    void Leer(int ms, Condicion hasta);

    Canal m_canal;
    QString m_nombre;
    QByteArray m_texto; // what came, up to its last whole line
    QList<PedidoUsb> m_pedidos;
    QByteArray m_llegada;
    QStringList m_hechos;
    qsizetype m_marca = 0;
};

// The line that the CH341 driver set on a fake CH340: its last writes of
// the divisor and prescaler (registers 0x12 and 0x13) and of the line
// control (0x18), decoded as WCH's chip reads them.
std::optional<LineaEmulada> LineaCh341(const QList<PedidoUsb> &pedidos);
// The line that the cp210x driver set on a fake CP210x: its last
// SET_LINE_CTL and SET_BAUDRATE, as Silicon Labs' AN571 defines them.
std::optional<LineaEmulada> LineaCp210x(const QList<PedidoUsb> &pedidos);
// The line that the pl2303 driver set on a fake PL2303: its last SET_LINE,
// a CDC line coding whose speed is a divisor when its top byte is 0x80, in
// the layout of the H and HX, or of the TA and TB.
std::optional<LineaEmulada> LineaPl2303(const QList<PedidoUsb> &pedidos);
std::optional<LineaEmulada> LineaPl2303Ta(const QList<PedidoUsb> &pedidos);
