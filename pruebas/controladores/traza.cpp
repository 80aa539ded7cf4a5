// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "traza.h"

#include <QFile>
#include <QRegularExpression>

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
