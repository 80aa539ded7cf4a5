// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// What every fake USB serial chip of the guest shares, whichever way it
// reaches the host's driver (FunctionFS or USB/IP): its channel to the
// test, the chips it can be, and the test's orders.

#pragma once

#include <linux/usb/ch9.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

std::string Hex(const Bytes &bytes);
Bytes DeHex(const std::string &texto);
bool EscribirTodo(int fd, const void *datos, std::size_t cantidad);
bool EscribirArchivo(const std::string &ruta, const std::string &texto);

// The test's end: lines out from any thread, lines in from the main one.
class Canal
{
public:
    explicit Canal(const char *ruta);
    ~Canal();
    Canal(const Canal &) = delete;
    Canal &operator=(const Canal &) = delete;
    int Descriptor() const { return m_fd; }

    void Decir(const std::string &linea);
    // The lines that came complete, after a read.
    std::vector<std::string> Leer();

private:
    int m_fd;
    std::mutex m_escritura;
    std::string m_entrada;
};

// What a chip is on the bus and how it answers.
class Chip
{
public:
    virtual ~Chip() = default;
    // bInterfaceClass, bInterfaceSubClass, bInterfaceProtocol.
    virtual std::array<std::uint8_t, 3> Interfaz() const = 0;
    virtual const char *Nombre() const = 0;
    // The answer to a request from the device (IN); nothing stalls it.
    virtual std::optional<Bytes> Responder(const usb_ctrlrequest &pedido) = 0;
    // Whether the chip takes a request to it (OUT); one it does not is
    // stalled before its data.
    virtual bool Toma(const usb_ctrlrequest &pedido) const = 0;
    // A request that it takes, with its data.
    virtual void Recibir(const usb_ctrlrequest &pedido, const Bytes &datos) = 0;
};

// The chips each fake can be, and what their device descriptor says that
// the driver reads: bcdDevice and bDeviceClass tell a PL2303's types apart.
struct Modelo {
    const char *nombre;
    const char *bcdDevice;
    const char *bDeviceClass;
    std::unique_ptr<Chip> (*crear)();
};

const Modelo *BuscarModelo(const std::string &nombre);

// The requests the test told the chip to stall ("rechazar RR VVVV",
// "aceptar").
class Rechazos
{
public:
    // Takes the order if it is one of these two.
    bool Ordenar(const std::string &orden);
    bool Rechazado(const usb_ctrlrequest &pedido) const;

private:
    std::set<std::pair<unsigned, int>> m_pedidos; // (request, value or -1 for any)
};

// The line that tells the test of a request and what went with it.
std::string LineaDePedido(const usb_ctrlrequest &pedido, const Bytes &datos, bool bien);

// The chip as a FunctionFS function of the gadget in `gadget` (configfs),
// mounted at `funcion`, bound to the controller `udc`.
int CorrerFunctionFs(const Modelo &modelo, Canal &canal, const std::string &funcion,
                     const std::string &gadget, const std::string &udc);
// The chip as a USB/IP device on the guest's own vhci_hcd, with its device
// descriptor's vendor, product and bcdUSB.
int CorrerUsbip(const Modelo &modelo, Canal &canal, std::uint16_t vendedor, std::uint16_t producto,
                std::uint16_t bcdUsb);
