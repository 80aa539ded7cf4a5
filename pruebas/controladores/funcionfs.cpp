// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// A fake chip as a FunctionFS function of a USB gadget (configfs) on a
// dummy controller: the gadget already carries the chip's vendor and
// product; this gives its interface and endpoints, answers every control
// request the driver sends, and binds the gadget to its controller.
//
// The descriptors go in FunctionFS's second format with
// FUNCTIONFS_ALL_CTRL_RECIP: the drivers' requests are to the device, not
// to the interface, and without it the composite layer stalls them.

#include "chipfalso.h"

#include <linux/usb/functionfs.h>

#include <endian.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

namespace {

// FunctionFS's descriptors for one interface with a bulk IN, a bulk OUT and
// an interrupt IN endpoint (ep1, ep2, ep3), at full and high speed.
Bytes Descriptores(const Chip &chip)
{
    Bytes bytes;
    const auto le32 = [&bytes](std::uint32_t valor) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(valor >> (8 * i)));
    };
    const auto velocidad = [&bytes, &chip](std::uint16_t masa, std::uint8_t intervalo) {
        const auto interfaz = chip.Interfaz();
        bytes.insert(bytes.end(),
                     {USB_DT_INTERFACE_SIZE, USB_DT_INTERFACE, 0, 0, 3, interfaz[0], interfaz[1], interfaz[2],
                      1});
        const auto extremo
            = [&bytes](std::uint8_t direccion, std::uint8_t tipo, std::uint16_t tamano, std::uint8_t cada) {
                  bytes.insert(bytes.end(),
                               {USB_DT_ENDPOINT_SIZE, USB_DT_ENDPOINT, direccion, tipo,
                                std::uint8_t(tamano & 0xff), std::uint8_t(tamano >> 8), cada});
              };
        extremo(USB_DIR_IN | 1, USB_ENDPOINT_XFER_BULK, masa, 0);
        extremo(USB_DIR_OUT | 2, USB_ENDPOINT_XFER_BULK, masa, 0);
        extremo(USB_DIR_IN | 3, USB_ENDPOINT_XFER_INT, 8, intervalo);
    };
    le32(FUNCTIONFS_DESCRIPTORS_MAGIC_V2);
    le32(0); // the length, below
    le32(FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC | FUNCTIONFS_ALL_CTRL_RECIP);
    le32(4); // descriptors at full speed
    le32(4); // and at high speed
    velocidad(64, 1);
    velocidad(512, 4);
    const std::uint32_t largo = std::uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = std::uint8_t(largo >> (8 * i));
    return bytes;
}

Bytes Cadenas(const Chip &chip)
{
    const std::string nombre = chip.Nombre();
    Bytes bytes;
    const auto le32 = [&bytes](std::uint32_t valor) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(valor >> (8 * i)));
    };
    le32(FUNCTIONFS_STRINGS_MAGIC);
    le32(std::uint32_t(16 + 2 + nombre.size() + 1));
    le32(1); // strings
    le32(1); // languages
    bytes.insert(bytes.end(), {0x09, 0x04});
    bytes.insert(bytes.end(), nombre.begin(), nombre.end());
    bytes.push_back(0);
    return bytes;
}

// What the test asked to send, for the thread that writes bulk IN.
class Cola
{
public:
    void Poner(Bytes bytes)
    {
        const std::lock_guard cerrojo(m_cerrojo);
        m_bloques.push_back(std::move(bytes));
        m_hay.notify_one();
    }
    Bytes Sacar()
    {
        std::unique_lock cerrojo(m_cerrojo);
        m_hay.wait(cerrojo, [this] { return !m_bloques.empty(); });
        Bytes bytes = std::move(m_bloques.front());
        m_bloques.pop_front();
        return bytes;
    }

private:
    std::mutex m_cerrojo;
    std::condition_variable m_hay;
    std::deque<Bytes> m_bloques;
};

const char *NombreEvento(std::uint8_t tipo)
{
    switch (tipo) {
    case FUNCTIONFS_BIND:
        return "bind";
    case FUNCTIONFS_UNBIND:
        return "unbind";
    case FUNCTIONFS_ENABLE:
        return "enable";
    case FUNCTIONFS_DISABLE:
        return "disable";
    case FUNCTIONFS_SUSPEND:
        return "suspend";
    case FUNCTIONFS_RESUME:
        return "resume";
    default:
        return "otro";
    }
}

} // namespace

int CorrerFunctionFs(const Modelo &modelo, Canal &canal, const std::string &funcion,
                     const std::string &gadget, const std::string &udc)
{
    const Modelo *actual = &modelo;
    const std::string archivoUdc = gadget + "/UDC";
    // What the driver reads of the device, written while it is unbound.
    const auto volverse = [&gadget](const Modelo &nuevo) {
        EscribirArchivo(gadget + "/bcdDevice", nuevo.bcdDevice);
        EscribirArchivo(gadget + "/bDeviceClass", nuevo.bDeviceClass);
        return nuevo.crear();
    };
    std::unique_ptr<Chip> chip = volverse(*actual);

    const int ep0 = open((funcion + "/ep0").c_str(), O_RDWR | O_CLOEXEC);
    const Bytes descriptores = Descriptores(*chip);
    const Bytes cadenas = Cadenas(*chip);
    if (ep0 < 0 || !EscribirTodo(ep0, descriptores.data(), descriptores.size())
        || !EscribirTodo(ep0, cadenas.data(), cadenas.size())) {
        std::perror("chipfalso: ep0");
        return 1;
    }
    const int entrada = open((funcion + "/ep1").c_str(), O_WRONLY | O_CLOEXEC);
    const int salida = open((funcion + "/ep2").c_str(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0 || salida < 0) {
        std::perror("chipfalso: ep1/ep2");
        return 1;
    }

    // What the host sends: read whenever the endpoint is enabled; a read
    // that fails while the gadget is unbound waits for the next bind.
    std::jthread lector([&canal, salida] {
        std::array<std::uint8_t, 4096> bloque;
        for (;;) {
            const ssize_t n = read(salida, bloque.data(), bloque.size());
            if (n > 0)
                canal.Decir("datos " + Hex(Bytes(bloque.begin(), bloque.begin() + n)));
        }
    });
    Cola cola;
    std::jthread escritor([&cola, entrada] {
        for (;;) {
            const Bytes bytes = cola.Sacar();
            EscribirTodo(entrada, bytes.data(), bytes.size());
        }
    });

    Rechazos rechazos;
    // This transport's own orders; whether it took `linea`.
    const auto ordenar = [&](const std::string &linea) {
        if (linea.rfind("hablar ", 0) == 0) {
            cola.Poner(DeHex(linea.substr(7)));
        } else if (linea == "desenchufar") {
            EscribirArchivo(archivoUdc, "\n");
        } else if (linea == "enchufar") {
            EscribirArchivo(archivoUdc, udc);
        } else if (linea.rfind("ser ", 0) == 0) {
            // Only a chip of the same driver: the interface stays.
            const Modelo *otro = BuscarModelo(linea.substr(4));
            if (!otro || std::strcmp(otro->crear()->Nombre(), chip->Nombre()) != 0)
                return false;
            if (otro != actual) {
                EscribirArchivo(archivoUdc, "\n");
                chip = volverse(*otro);
                actual = otro;
                EscribirArchivo(archivoUdc, udc);
            }
        } else {
            return false;
        }
        return true;
    };

    if (!EscribirArchivo(archivoUdc, udc)) {
        std::perror("chipfalso: UDC");
        return 1;
    }
    canal.Decir("listo");

    for (;;) {
        pollfd vigilados[2] = {{ep0, POLLIN, 0}, {canal.Descriptor(), POLLIN, 0}};
        if (poll(vigilados, 2, -1) < 0)
            continue;
        if (vigilados[1].revents & POLLIN) {
            for (const std::string &linea : canal.Leer())
                canal.Decir((rechazos.Ordenar(linea) || ordenar(linea) ? "hecho " : "no ") + linea);
        }
        if (!(vigilados[0].revents & POLLIN))
            continue;
        usb_functionfs_event eventos[4];
        const ssize_t n = read(ep0, eventos, sizeof eventos);
        if (n <= 0)
            continue;
        for (std::size_t i = 0; i < std::size_t(n) / sizeof *eventos; ++i) {
            const usb_functionfs_event &evento = eventos[i];
            if (evento.type != FUNCTIONFS_SETUP) {
                canal.Decir(std::string("evento ") + NombreEvento(evento.type));
                continue;
            }
            const usb_ctrlrequest &pedido = evento.u.setup;
            const unsigned largo = le16toh(pedido.wLength);
            Bytes datos;
            bool bien = false;
            if (pedido.bRequestType & USB_DIR_IN) {
                const std::optional<Bytes> respuesta
                    = rechazos.Rechazado(pedido) ? std::nullopt : chip->Responder(pedido);
                if (respuesta) {
                    datos = *respuesta;
                    if (datos.size() > largo)
                        datos.resize(largo);
                    bien = EscribirTodo(ep0, datos.data(), datos.size());
                } else {
                    // A read in the wrong direction stalls the request.
                    [[maybe_unused]] const ssize_t parada = read(ep0, nullptr, 0);
                }
            } else if (!rechazos.Rechazado(pedido) && chip->Toma(pedido)) {
                datos.resize(largo);
                const ssize_t leidos = read(ep0, datos.data(), datos.size());
                datos.resize(leidos > 0 ? std::size_t(leidos) : 0);
                bien = leidos >= 0;
                if (bien)
                    chip->Recibir(pedido, datos);
            } else {
                // A write in the wrong direction stalls it.
                [[maybe_unused]] const ssize_t parada = write(ep0, nullptr, 0);
            }
            canal.Decir(LineaDePedido(pedido, datos, bien));
        }
    }
}
