// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "adaptadorfalso.h"

#include <QDeadlineTimer>
#include <QFileInfo>

using namespace Qt::StringLiterals;

template <typename Condicion>
void AdaptadorFalso::Leer(int ms, Condicion hasta)
{
    QDeadlineTimer plazo(ms);
    for (;;) {
        m_texto += m_canal.Bytes(0, 0);
        for (qsizetype fin; (fin = m_texto.indexOf('\n')) >= 0;) {
            const QList<QByteArray> campos = m_texto.left(fin).split(' ');
            m_texto.remove(0, fin + 1);
            if (campos.value(0) == "pedido" && campos.size() >= 6) {
                PedidoUsb pedido{quint8(campos[1].toUInt(nullptr, 16)),
                                 quint8(campos[2].toUInt(nullptr, 16)),
                                 quint16(campos[3].toUInt(nullptr, 16)),
                                 quint16(campos[4].toUInt(nullptr, 16)),
                                 {},
                                 campos.last() == "rechazado"};
                if (campos.size() >= 7 && campos[6] != "rechazado")
                    pedido.datos = QByteArray::fromHex(campos[6]);
                m_pedidos << pedido;
            } else if (campos.value(0) == "datos" && campos.size() == 2) {
                m_llegada += QByteArray::fromHex(campos[1]);
            } else if (campos.value(0) == "hecho" || campos.value(0) == "listo") {
                m_hechos << QString::fromUtf8(campos.join(' '));
            }
        }
        if (hasta() || plazo.hasExpired())
            return;
        m_texto += m_canal.Bytes(1, int(qMin<qint64>(plazo.remainingTime(), 100)));
    }
}

bool AdaptadorFalso::Conectar(const QString &ruta, int ms)
{
    m_nombre = QFileInfo(ruta).fileName();
    return m_canal.Conectar(ruta, ms);
}

bool AdaptadorFalso::Listo(int ms)
{
    Leer(ms, [this] { return m_hechos.contains(u"listo"_s); });
    return m_hechos.removeAll(u"listo"_s) > 0;
}

bool AdaptadorFalso::Ordenar(const QString &orden)
{
    m_canal.EnviarBytes(orden.toUtf8() + '\n');
    const QString hecho = u"hecho "_s + orden;
    Leer(30000, [&] { return m_hechos.contains(hecho); });
    return m_hechos.removeAll(hecho) > 0;
}

QList<PedidoUsb> AdaptadorFalso::Pedidos()
{
    Leer(0, [] { return true; });
    return m_pedidos;
}

void AdaptadorFalso::Marcar()
{
    m_marca = Pedidos().size();
}

QByteArray AdaptadorFalso::Llegada(qsizetype cantidad, int ms)
{
    Leer(ms, [&] { return m_llegada.size() >= cantidad; });
    return std::exchange(m_llegada, {});
}

std::optional<LineaEmulada> LineaCh341(const QList<PedidoUsb> &pedidos)
{
    // WRITE_REG (0x9a, vendor, to the device): wValue names two registers,
    // low byte first, and wIndex holds their values in the same order.
    std::optional<quint16> divisor;
    std::optional<quint8> control;
    for (const PedidoUsb &pedido : pedidos) {
        if (pedido.tipo != 0x40 || pedido.pedido != 0x9a || pedido.rechazado)
            continue;
        if (pedido.valor == 0x1312)
            divisor = pedido.indice;
        else if (pedido.valor == 0x2518)
            control = quint8(pedido.indice & 0xff);
    }
    if (!divisor || !control)
        return std::nullopt;
    // Register 0x12: the prescaler (bits 0-1) and the base clock's factor
    // (bit 2); 0x13: 256 less the divisor. The chip's 48 MHz clock is
    // divided by 2^(12 - 3 * prescaler - factor) and then by the divisor.
    const int prescaler = *divisor & 0x03;
    const int factor = (*divisor >> 2) & 0x01;
    const int division = 0x100 - (*divisor >> 8);
    const double velocidad = 48e6 / double((1 << (12 - 3 * prescaler - factor)) * division);
    // 0x18, as a 16550's line control: the size (bits 0-1, 5 to 8), one
    // stop bit more (bit 2), parity on (bit 3), even (bit 4), mark or space
    // (bit 5).
    QChar paridad = u'N';
    if (*control & 0x08)
        paridad = (*control & 0x20) ? ((*control & 0x10) ? u'S' : u'M') : ((*control & 0x10) ? u'E' : u'O');
    return LineaEmulada{int(velocidad + 0.5), paridad, 5 + (*control & 0x03),
                        (*control & 0x04) ? u"2"_s : u"1"_s};
}

std::optional<LineaEmulada> LineaCp210x(const QList<PedidoUsb> &pedidos)
{
    // Both to the interface (0x41).
    std::optional<quint16> control;
    std::optional<quint32> velocidad;
    for (const PedidoUsb &pedido : pedidos) {
        if (pedido.tipo != 0x41 || pedido.rechazado)
            continue;
        if (pedido.pedido == 0x03)
            control = pedido.valor;
        else if (pedido.pedido == 0x1e && pedido.datos.size() == 4)
            velocidad = quint32(quint8(pedido.datos[0])) | quint32(quint8(pedido.datos[1])) << 8
                | quint32(quint8(pedido.datos[2])) << 16 | quint32(quint8(pedido.datos[3])) << 24;
    }
    if (!control || !velocidad)
        return std::nullopt;
    // wValue: the stop bits in bits 0-3 (0 is 1, 1 is 1.5, 2 is 2), the
    // parity in bits 4-7 (none, odd, even, mark, space), the word length in
    // bits 8-15.
    return LineaEmulada{int(*velocidad), QChar(u"NOEMS?"[qMin(*control >> 4 & 0x0f, 5)]), *control >> 8,
                        QStringList{u"1"_s, u"1.5"_s, u"2"_s}.value(*control & 0x0f, u"?"_s)};
}

namespace {

std::optional<LineaEmulada> LineaProlific(const QList<PedidoUsb> &pedidos, bool divisorTa)
{
    QByteArray linea;
    for (const PedidoUsb &pedido : pedidos) {
        if (pedido.tipo == 0x21 && pedido.pedido == 0x20 && !pedido.rechazado && pedido.datos.size() == 7)
            linea = pedido.datos;
    }
    if (linea.isEmpty())
        return std::nullopt;
    const auto byte = [&linea](int i) { return quint32(quint8(linea[i])); };
    // The divisors as pl2303.c writes them: 12 MHz × 32 over a mantissa,
    // over 4 to an exponent (HX and older), or over 2 to it (TA, TB).
    double velocidad = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (byte(3) == 0x80) {
        const double base = 12e6 * 32;
        if (divisorTa) {
            const quint32 mantisa = byte(0) | (byte(1) & 0x07) << 8;
            const int exponente = int((byte(1) >> 4 & 0x0e) | (byte(2) & 0x01));
            velocidad = base / mantisa / double(1 << exponente);
        } else {
            const quint32 mantisa = byte(0) | (byte(1) & 0x01) << 8;
            const int exponente = int(byte(1) >> 1 & 0x07);
            velocidad = base / mantisa / double(1 << (2 * exponente));
        }
    }
    return LineaEmulada{int(velocidad + 0.5), QChar(u"NOEMS"[qMin<quint32>(byte(5), 4)]), int(byte(6)),
                        QStringList{u"1"_s, u"1.5"_s, u"2"_s}.value(int(byte(4)))};
}

} // namespace

std::optional<LineaEmulada> LineaPl2303(const QList<PedidoUsb> &pedidos)
{
    return LineaProlific(pedidos, false);
}

std::optional<LineaEmulada> LineaPl2303Ta(const QList<PedidoUsb> &pedidos)
{
    return LineaProlific(pedidos, true);
}
