// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// A fake chip as a USB/IP device on the guest's own vhci_hcd, for what a
// gadget cannot be: a USB 1.1 device (bcdUSB 1.10), which is how pl2303
// tells a PL2303HX. One end of a socket pair goes to vhci_hcd's attach;
// on the other, this answers every URB the host sends, the enumeration's
// standard requests included, in the protocol of
// Documentation/usb/usbip_protocol.rst: a 48-byte header, big-endian,
// then the data of an OUT transfer or of an IN answer.

#include "chipfalso.h"

#include <arpa/inet.h>
#include <endian.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr std::uint32_t kCmdSubmit = 1;
constexpr std::uint32_t kCmdUnlink = 2;
constexpr std::uint32_t kRetSubmit = 3;
constexpr std::uint32_t kRetUnlink = 4;
constexpr std::uint32_t kDirIn = 1;
constexpr std::size_t kCabecera = 48;

// The endpoints, as the configuration descriptor below gives them.
constexpr std::uint32_t kInterrupcion = 1; // IN
constexpr std::uint32_t kSalida = 2;       // bulk OUT, from the host
constexpr std::uint32_t kEntrada = 3;      // bulk IN, to the host

bool LeerTodo(int fd, void *datos, std::size_t cantidad)
{
    auto *p = static_cast<std::uint8_t *>(datos);
    while (cantidad > 0) {
        const ssize_t n = read(fd, p, cantidad);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        cantidad -= std::size_t(n);
    }
    return true;
}

std::uint32_t Palabra(const std::uint8_t *p)
{
    std::uint32_t valor;
    std::memcpy(&valor, p, 4);
    return ntohl(valor);
}

void PonerPalabra(Bytes &bytes, std::size_t en, std::uint32_t valor)
{
    const std::uint32_t red = htonl(valor);
    std::memcpy(bytes.data() + en, &red, 4);
}

// RET_SUBMIT for `secuencia`, with `estado` (0, or a negative errno) and
// the data of an IN answer.
Bytes Respuesta(std::uint32_t secuencia, std::int32_t estado, const Bytes &datos, std::uint32_t largo)
{
    // Made whole, then filled: GCC 12 at -O3 takes an insert at the end of
    // a vector this short for a write past it (-Warray-bounds), which it
    // is not.
    Bytes bytes(kCabecera + datos.size(), 0);
    PonerPalabra(bytes, 0, kRetSubmit);
    PonerPalabra(bytes, 4, secuencia);
    PonerPalabra(bytes, 20, std::uint32_t(estado));
    PonerPalabra(bytes, 24, largo);
    std::copy(datos.begin(), datos.end(), bytes.begin() + kCabecera);
    return bytes;
}

Bytes Cadena(const std::string &texto)
{
    Bytes bytes{std::uint8_t(2 + 2 * texto.size()), USB_DT_STRING};
    for (char c : texto)
        bytes.insert(bytes.end(), {std::uint8_t(c), 0});
    return bytes;
}

// The standard requests of the enumeration, which a gadget's controller
// answers by itself and a USB/IP device must answer here.
std::optional<Bytes> Estandar(const usb_ctrlrequest &pedido, const Chip &chip, const Modelo &modelo,
                              std::uint16_t vendedor, std::uint16_t producto, std::uint16_t bcdUsb)
{
    const std::string serie = std::string("TQX") + modelo.nombre;
    const auto bcdDevice = std::uint16_t(std::stoul(modelo.bcdDevice, nullptr, 16));
    const auto clase = std::uint8_t(std::stoul(modelo.bDeviceClass, nullptr, 16));
    const unsigned valor = le16toh(pedido.wValue);
    switch (pedido.bRequest) {
    case USB_REQ_GET_STATUS:
        return Bytes{0, 0};
    case USB_REQ_SET_CONFIGURATION:
    case USB_REQ_SET_INTERFACE:
    case USB_REQ_CLEAR_FEATURE:
        return Bytes{};
    case USB_REQ_GET_DESCRIPTOR:
        break;
    default:
        return std::nullopt;
    }
    switch (valor >> 8) {
    case USB_DT_DEVICE:
        return Bytes{USB_DT_DEVICE_SIZE,
                     USB_DT_DEVICE,
                     std::uint8_t(bcdUsb & 0xff),
                     std::uint8_t(bcdUsb >> 8),
                     clase,
                     0x00,
                     0x00,
                     64,
                     std::uint8_t(vendedor & 0xff),
                     std::uint8_t(vendedor >> 8),
                     std::uint8_t(producto & 0xff),
                     std::uint8_t(producto >> 8),
                     std::uint8_t(bcdDevice & 0xff),
                     std::uint8_t(bcdDevice >> 8),
                     1,
                     2,
                     3,
                     1};
    case USB_DT_CONFIG: {
        const auto interfaz = chip.Interfaz();
        // One list, the configuration, its interface and its three
        // endpoints: GCC 12 at -O3 takes inserts at its end for writes past
        // it (-Wstringop-overflow), which they are not.
        Bytes bytes{USB_DT_CONFIG_SIZE,
                    USB_DT_CONFIG,
                    0,
                    0,
                    1,
                    1,
                    0,
                    0x80,
                    50,
                    USB_DT_INTERFACE_SIZE,
                    USB_DT_INTERFACE,
                    0,
                    0,
                    3,
                    interfaz[0],
                    interfaz[1],
                    interfaz[2],
                    0,
                    USB_DT_ENDPOINT_SIZE,
                    USB_DT_ENDPOINT,
                    USB_DIR_IN | kInterrupcion,
                    USB_ENDPOINT_XFER_INT,
                    10,
                    0,
                    1,
                    USB_DT_ENDPOINT_SIZE,
                    USB_DT_ENDPOINT,
                    kSalida,
                    USB_ENDPOINT_XFER_BULK,
                    64,
                    0,
                    0,
                    USB_DT_ENDPOINT_SIZE,
                    USB_DT_ENDPOINT,
                    USB_DIR_IN | kEntrada,
                    USB_ENDPOINT_XFER_BULK,
                    64,
                    0,
                    0};
        bytes[2] = std::uint8_t(bytes.size());
        return bytes;
    }
    case USB_DT_STRING:
        switch (valor & 0xff) {
        case 0:
            return Bytes{4, USB_DT_STRING, 0x09, 0x04};
        case 1:
            return Cadena("TQX");
        case 2:
            return Cadena("chip falso " + serie.substr(3));
        case 3:
            return Cadena(serie);
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

// An IN transfer the host waits on, answered when there is something.
struct Pendiente {
    std::uint32_t secuencia;
    std::uint32_t extremo;
    std::uint32_t largo;
};

} // namespace

int CorrerUsbip(const Modelo &modelo, Canal &canal, std::uint16_t vendedor, std::uint16_t producto,
                std::uint16_t bcdUsb)
{
    std::unique_ptr<Chip> chip = modelo.crear();
    int par[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        std::perror("chipfalso: socketpair");
        return 1;
    }
    const int red = par[0];
    // Port 0 of vhci_hcd's USB 2.0 hub; any device id; full speed (2).
    if (!EscribirArchivo("/sys/devices/platform/vhci_hcd.0/attach",
                         "0 " + std::to_string(par[1]) + " 65538 2")) {
        std::perror("chipfalso: vhci_hcd attach");
        return 1;
    }
    // vhci_hcd holds its own reference to its end.
    close(par[1]);
    canal.Decir("listo");

    Rechazos rechazos;
    std::deque<Pendiente> pendientes;
    Bytes porEnviar;
    const auto enviar = [red](const Bytes &bytes) { return EscribirTodo(red, bytes.data(), bytes.size()); };
    // What the test gave to send goes to the bulk IN transfers waiting.
    const auto entregar = [&] {
        for (auto it = pendientes.begin(); it != pendientes.end() && !porEnviar.empty();) {
            if (it->extremo != kEntrada) {
                ++it;
                continue;
            }
            const std::size_t cantidad = std::min<std::size_t>(it->largo, porEnviar.size());
            const Bytes parte(porEnviar.begin(), porEnviar.begin() + cantidad);
            porEnviar.erase(porEnviar.begin(), porEnviar.begin() + cantidad);
            enviar(Respuesta(it->secuencia, 0, parte, std::uint32_t(cantidad)));
            it = pendientes.erase(it);
        }
    };

    for (;;) {
        pollfd vigilados[2] = {{red, POLLIN, 0}, {canal.Descriptor(), POLLIN, 0}};
        if (poll(vigilados, 2, -1) < 0)
            continue;
        if (vigilados[1].revents & POLLIN) {
            for (const std::string &linea : canal.Leer()) {
                // Of this transport's own, only bytes to send.
                const bool hablar = linea.rfind("hablar ", 0) == 0;
                if (hablar) {
                    const Bytes bytes = DeHex(linea.substr(7));
                    porEnviar.insert(porEnviar.end(), bytes.begin(), bytes.end());
                    entregar();
                }
                canal.Decir((hablar || rechazos.Ordenar(linea) ? "hecho " : "no ") + linea);
            }
        }
        if (!(vigilados[0].revents & (POLLIN | POLLHUP)))
            continue;
        std::uint8_t cabecera[kCabecera];
        if (!LeerTodo(red, cabecera, sizeof cabecera)) {
            canal.Decir("evento desconectado");
            return 0;
        }
        const std::uint32_t orden = Palabra(cabecera);
        const std::uint32_t secuencia = Palabra(cabecera + 4);
        const std::uint32_t direccion = Palabra(cabecera + 12);
        const std::uint32_t extremo = Palabra(cabecera + 16);
        if (orden == kCmdUnlink) {
            const std::uint32_t cual = Palabra(cabecera + 20);
            std::int32_t estado = 0;
            for (auto it = pendientes.begin(); it != pendientes.end(); ++it) {
                if (it->secuencia == cual) {
                    pendientes.erase(it);
                    estado = -ECONNRESET;
                    break;
                }
            }
            Bytes bytes(kCabecera, 0);
            PonerPalabra(bytes, 0, kRetUnlink);
            PonerPalabra(bytes, 4, secuencia);
            PonerPalabra(bytes, 20, std::uint32_t(estado));
            enviar(bytes);
            continue;
        }
        if (orden != kCmdSubmit)
            continue;
        const std::uint32_t largo = Palabra(cabecera + 24);
        Bytes datos;
        if (direccion != kDirIn && largo > 0) {
            datos.resize(largo);
            if (!LeerTodo(red, datos.data(), datos.size()))
                return 0;
        }
        if (extremo == kSalida) {
            canal.Decir("datos " + Hex(datos));
            enviar(Respuesta(secuencia, 0, {}, largo));
            continue;
        }
        if (extremo != 0) {
            pendientes.push_back({secuencia, extremo, largo});
            entregar();
            continue;
        }
        usb_ctrlrequest pedido;
        std::memcpy(&pedido, cabecera + 40, sizeof pedido);
        std::optional<Bytes> respuesta;
        bool bien = false;
        if ((pedido.bRequestType & USB_TYPE_MASK) == USB_TYPE_STANDARD) {
            respuesta = Estandar(pedido, *chip, modelo, vendedor, producto, bcdUsb);
        } else if (!rechazos.Rechazado(pedido)) {
            if (pedido.bRequestType & USB_DIR_IN) {
                respuesta = chip->Responder(pedido);
            } else if (chip->Toma(pedido)) {
                chip->Recibir(pedido, datos);
                respuesta = Bytes{};
            }
        }
        if (respuesta) {
            bien = true;
            if (pedido.bRequestType & USB_DIR_IN) {
                if (respuesta->size() > largo)
                    respuesta->resize(largo);
                datos = *respuesta;
                enviar(Respuesta(secuencia, 0, datos, std::uint32_t(datos.size())));
            } else {
                enviar(Respuesta(secuencia, 0, {}, largo));
            }
        } else {
            // A stall.
            enviar(Respuesta(secuencia, -EPIPE, {}, 0));
        }
        if ((pedido.bRequestType & USB_TYPE_MASK) != USB_TYPE_STANDARD)
            canal.Decir(LineaDePedido(pedido, datos, bien));
    }
}
