// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The chips that the fakes can be, each as its Linux driver drives it.

#include "chipfalso.h"

#include <endian.h>

#include <map>

namespace {

// WCH's CH340/CH341, as drivers/usb/serial/ch341.c drives it: vendor
// requests to the device, READ_VERSION (0x5f), SERIAL_INIT (0xa1),
// MODEM_CTRL (0xa4), and registers written two at a time (0x9a: wValue
// names them, wIndex holds their values) and read two at a time (0x95).
// Versions from 0x30 take the line control in registers 0x18/0x25.
class Ch341 : public Chip
{
public:
    explicit Ch341(std::uint8_t version)
        : m_version(version)
    {
        // The modem status the driver reads at 0x06/0x07: no line asserted.
        m_registros[0x06] = 0xff;
        m_registros[0x07] = 0xee;
    }
    std::array<std::uint8_t, 3> Interfaz() const override { return {0xff, 0x01, 0x02}; }
    const char *Nombre() const override { return "CH340 falso de TQX"; }

    std::optional<Bytes> Responder(const usb_ctrlrequest &pedido) override
    {
        switch (pedido.bRequest) {
        case 0x5f:
            return Bytes{m_version, 0x00};
        case 0x95: {
            const unsigned valor = le16toh(pedido.wValue);
            return Bytes{m_registros[valor & 0xff], m_registros[valor >> 8]};
        }
        default:
            return std::nullopt;
        }
    }

    bool Toma(const usb_ctrlrequest &pedido) const override
    {
        return pedido.bRequest == 0x9a || pedido.bRequest == 0xa1 || pedido.bRequest == 0xa4;
    }

    void Recibir(const usb_ctrlrequest &pedido, const Bytes &) override
    {
        if (pedido.bRequest != 0x9a)
            return;
        const unsigned registros = le16toh(pedido.wValue);
        const unsigned valores = le16toh(pedido.wIndex);
        m_registros[registros & 0xff] = std::uint8_t(valores & 0xff);
        m_registros[registros >> 8] = std::uint8_t(valores >> 8);
    }

private:
    std::uint8_t m_version;
    std::map<unsigned, std::uint8_t> m_registros;
};

// Silicon Labs' CP210x, as drivers/usb/serial/cp210x.c and Silicon Labs'
// application note AN571 for its chips have it: requests to the
// interface, the line control in SET_LINE_CTL's wValue and the speed as a
// 32-bit number in SET_BAUDRATE's data; the part number answers a vendor
// request to the device (0xff, wValue 0x370b).
class Cp210x : public Chip
{
public:
    explicit Cp210x(std::uint8_t parte)
        : m_parte(parte)
    {}
    std::array<std::uint8_t, 3> Interfaz() const override { return {0xff, 0x00, 0x00}; }
    const char *Nombre() const override { return "CP210x falso de TQX"; }

    std::optional<Bytes> Responder(const usb_ctrlrequest &pedido) override
    {
        switch (pedido.bRequest) {
        case 0xff: // vendor specific
            if (le16toh(pedido.wValue) == 0x370b)
                return Bytes{m_parte, 0x00};
            // The CP2102N's firmware version, one that has flow control.
            if (le16toh(pedido.wValue) == 0x0010 && m_parte >= 0x20)
                return Bytes{0x01, 0x00, 0x05};
            return std::nullopt;
        case 0x04: // GET_LINE_CTL
            return Bytes{std::uint8_t(m_lineaCtl & 0xff), std::uint8_t(m_lineaCtl >> 8)};
        case 0x08: // GET_MDMSTS
            return Bytes{0x00};
        case 0x0e: // GET_CHARS
            return Bytes(6, 0);
        case 0x10: // GET_COMM_STATUS: nothing waits in either queue
            return Bytes(19, 0);
        case 0x14: // GET_FLOW
            return Bytes(16, 0);
        case 0x1d: // GET_BAUDRATE
            return m_velocidad;
        default:
            return std::nullopt;
        }
    }

    bool Toma(const usb_ctrlrequest &pedido) const override
    {
        switch (pedido.bRequest) {
        case 0x00: // IFC_ENABLE
        case 0x03: // SET_LINE_CTL
        case 0x05: // SET_BREAK
        case 0x07: // SET_MHS
        case 0x12: // PURGE
        case 0x13: // SET_FLOW
        case 0x15: // EMBED_EVENTS
        case 0x19: // SET_CHARS
        case 0x1e: // SET_BAUDRATE
            return true;
        default:
            return false;
        }
    }

    void Recibir(const usb_ctrlrequest &pedido, const Bytes &datos) override
    {
        if (pedido.bRequest == 0x03)
            m_lineaCtl = le16toh(pedido.wValue);
        else if (pedido.bRequest == 0x1e && datos.size() == 4)
            m_velocidad = datos;
    }

private:
    std::uint8_t m_parte;
    std::uint16_t m_lineaCtl = 0x0800;         // 8N1
    Bytes m_velocidad{0x80, 0x25, 0x00, 0x00}; // 9600
};

// Prolific's PL2303, as drivers/usb/serial/pl2303.c drives it: vendor
// registers read (0xc0, 0x01) and written (0x40, 0x01) one at a time, and
// the line as the CDC line coding, SET_LINE (0x21, 0x20) and GET_LINE
// (0xa1, 0x21), whose speed field holds a divisor when its top byte is
// 0x80. The driver tells the types apart by the device descriptor and, for
// a TA, by the status register 0x8080 answering.
class Pl2303 : public Chip
{
public:
    std::array<std::uint8_t, 3> Interfaz() const override { return {0xff, 0x00, 0x00}; }
    const char *Nombre() const override { return "PL2303 falso de TQX"; }

    std::optional<Bytes> Responder(const usb_ctrlrequest &pedido) override
    {
        if (pedido.bRequestType == 0xc0 && pedido.bRequest == 0x01)
            return Bytes{m_registros[le16toh(pedido.wValue)]};
        if (pedido.bRequestType == 0xa1 && pedido.bRequest == 0x21)
            return m_linea;
        return std::nullopt;
    }

    bool Toma(const usb_ctrlrequest &pedido) const override
    {
        if (pedido.bRequestType == 0x40)
            return pedido.bRequest == 0x01;
        // SET_LINE, SET_CONTROL, BREAK
        return pedido.bRequestType == 0x21 && pedido.bRequest >= 0x20 && pedido.bRequest <= 0x23;
    }

    void Recibir(const usb_ctrlrequest &pedido, const Bytes &datos) override
    {
        if (pedido.bRequestType == 0x40)
            m_registros[le16toh(pedido.wValue) | 0x80] = std::uint8_t(le16toh(pedido.wIndex));
        else if (pedido.bRequest == 0x20 && datos.size() == 7)
            m_linea = datos;
    }

private:
    std::map<unsigned, std::uint8_t> m_registros;
    Bytes m_linea{0x80, 0x25, 0x00, 0x00, 0x00, 0x00, 0x08}; // 9600 8N1
};

} // namespace

const Modelo kModelos[] = {
    {"ch341", "0x0264", "0xff", []() -> std::unique_ptr<Chip> { return std::make_unique<Ch341>(0x31); }},
    {"cp2102", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x02); }},
    {"cp2101", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x01); }},
    {"cp2102n", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x20); }},
    // A TA answers the status register 0x8080; the legacy H has the CDC class.
    {"pl2303ta", "0x0300", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Pl2303>(); }},
    {"pl2303h", "0x0300", "0x02", []() -> std::unique_ptr<Chip> { return std::make_unique<Pl2303>(); }},
    // Over USB/IP, with bcdUSB 1.10: an HX.
    {"pl2303hx", "0x0300", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Pl2303>(); }},
};

const Modelo *BuscarModelo(const std::string &nombre)
{
    for (const Modelo &modelo : kModelos) {
        if (nombre == modelo.nombre)
            return &modelo;
    }
    return nullptr;
}
