// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "traza.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

// Recovers the line settings an emulated serial device ended up with from logged text. The trace
// file is opened afresh on each query, so answers follow it as it grows, while usbmon text is
// handed in by the caller. The mark is a byte offset that limits only the event listing; the
// settings queries scan from the start. Later matches overwrite earlier ones.
Traza::Traza(QString archivo)
    : m_archivo(std::move(archivo))
{}

QStringList Traza::Lineas(qint64 desde) const
{
    QFile archivo(m_archivo);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    // The offset counts bytes, so the seek must come before the UTF-8 decoding.
    archivo.seek(desde);
    return QString::fromUtf8(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void Traza::Marcar()
{
    // A file that does not exist yet has size 0, so everything written later counts as new.
    m_marca = QFile(m_archivo).size();
}

QStringList Traza::Eventos() const
{
    return Lineas(m_marca);
}

std::optional<LineaEmulada> Traza::Linea16550() const
{
    // serial_update_parameters baudrate=9600 parity='E' data=8 stop=2
    static const QRegularExpression evento(
        uR"(^serial_update_parameters baudrate=(\d+) parity='(.)' data=(\d+) stop=(\d+))"_s);
    std::optional<LineaEmulada> linea;
    for (const QString &texto : Lineas(0)) {
        const QRegularExpressionMatch m = evento.match(texto);
        if (m.hasMatch())
            linea = LineaEmulada{m.captured(1).toInt(), m.captured(2).at(0), m.captured(3).toInt(),
                                 m.captured(4)};
    }
    return linea;
}

std::optional<LineaEmulada> Traza::LineaFtdi() const
{
    // usb_serial_set_baud dev 0:1 baud rate 9600
    // usb_serial_set_data dev 0:1 parity N, data bits 8, stop bits 1
    static const QRegularExpression velocidad(uR"(^usb_serial_set_baud .* baud rate (\d+))"_s);
    static const QRegularExpression datos(
        uR"(^usb_serial_set_data .* parity (.), data bits (\d+), stop bits (\d+))"_s);
    // Speed and framing arrive in separate events, so each updates its own fields and keeps the
    // others.
    LineaEmulada linea;
    for (const QString &texto : Lineas(0)) {
        if (const QRegularExpressionMatch m = velocidad.match(texto); m.hasMatch())
            linea.velocidad = m.captured(1).toInt();
        if (const QRegularExpressionMatch m = datos.match(texto); m.hasMatch()) {
            linea.paridad = m.captured(1).at(0);
            linea.bits = m.captured(2).toInt();
            linea.parada = m.captured(3);
        }
    }
    // Zero means that event never came: a speed without data bits is not a full line.
    if (linea.velocidad == 0 || linea.bits == 0)
        return std::nullopt;
    return linea;
}

namespace {

// pl011_write addr 0x0000002c value 0x00000070 (and, on newer QEMU, the
// register's name after it).
const QRegularExpression &EscrituraPl011()
{
    static const QRegularExpression evento(uR"(^pl011_write addr 0x([0-9a-f]+) value 0x([0-9a-f]+))"_s);
    return evento;
}

} // namespace

QList<Traza::BytePl011> Traza::BytesPl011(int reloj) const
{
    // The PL011's registers (ARM DDI 0183): data, and the divisor and
    // frame, which hold from their last write on.
    enum : int { Datos = 0x00, Entero = 0x24, Fraccion = 0x28, Trama = 0x2c };
    const QStringList todas = Lineas(0);
    const qsizetype desde = todas.size() - Lineas(m_marca).size();
    int entero = 0;
    int fraccion = 0;
    int trama = 0;
    QList<BytePl011> bytes;
    for (qsizetype i = 0; i < todas.size(); ++i) {
        const QRegularExpressionMatch m = EscrituraPl011().match(todas[i]);
        if (!m.hasMatch())
            continue;
        const int registro = m.captured(1).toInt(nullptr, 16);
        const int valor = int(m.captured(2).toUInt(nullptr, 16));
        if (registro == Entero)
            entero = valor;
        else if (registro == Fraccion)
            fraccion = valor;
        else if (registro == Trama)
            trama = valor;
        else if (registro == Datos && i >= desde) {
            // LCR_H: WLEN in bits 6-5 (5 to 8 bits), STP2 in bit 3, EPS in
            // bit 2, PEN in bit 1; SPS, bit 7, sticks the parity to mark or
            // space.
            const QChar paridad = !(trama & 0x02) ? u'N'
                : (trama & 0x80)                  ? ((trama & 0x04) ? u'S' : u'M')
                : (trama & 0x04)                  ? u'E'
                                                  : u'O';
            const int divisor = 64 * entero + fraccion;
            bytes.append({char(valor & 0xff),
                          {divisor ? int(std::lround(4.0 * reloj / divisor)) : 0, paridad,
                           5 + ((trama >> 5) & 3), (trama & 0x08) ? u"2"_s : u"1"_s}});
        }
    }
    return bytes;
}

bool Traza::Pl011Tocado() const
{
    for (const QString &linea : Eventos()) {
        if (EscrituraPl011().match(linea).hasMatch())
            return true;
    }
    return false;
}

namespace {

// A class request from the host to the interface: "s 21 RR wValue wIndex
// wLength", then the data after "=", in words of up to 4 bytes.
const QRegularExpression &PedidoDeClase()
{
    static const QRegularExpression pedido(uR"( s 21 ([0-9a-f]{2}) \S+ \S+ \S+ \d+(?: = ([0-9a-f ]+))?)"_s);
    return pedido;
}

} // namespace

std::optional<LineaEmulada> LineaAcm(const QByteArray &usbmon)
{
    std::optional<LineaEmulada> linea;
    for (const QString &texto : QString::fromLatin1(usbmon).split(u'\n')) {
        const QRegularExpressionMatch m = PedidoDeClase().match(texto);
        if (!m.hasMatch() || m.captured(1) != u"20")
            continue;
        // dwDTERate (little-endian), bCharFormat, bParityType, bDataBits.
        const QByteArray datos = QByteArray::fromHex(m.captured(2).remove(u' ').toLatin1());
        // Requests with no data, or cut short, are skipped and leave the previous result standing.
        if (datos.size() != 7)
            continue;
        const auto byte = [&datos](int i) { return quint8(datos[i]); };
        // "80250000 000008" gives 0x2580 = 9600, parity N, 8 bits, stop "1". Parity codes above 4
        // read as S; stop codes above 2 give an empty string.
        linea = LineaEmulada{int(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24),
                             QChar(u"NOEMS"[qMin<int>(byte(5), 4)]), byte(6),
                             QStringList{u"1"_s, u"1.5"_s, u"2"_s}.value(byte(4))};
    }
    return linea;
}

bool AcmTocado(const QByteArray &usbmon)
{
    // The pattern is unanchored, so the whole text is searched at once, whatever the request code.
    return PedidoDeClase().match(QString::fromLatin1(usbmon)).hasMatch();
}
