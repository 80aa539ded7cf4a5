// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "chipfalso.h"

#include <endian.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Holds what the fake chips share: hex conversion, complete writes, the line channel to the test
// and the stalls it orders. Lines from Canal::Leer go to Rechazos::Ordenar, which takes its own
// orders and leaves the rest to the caller. Rechazado then checks each request against them, and
// LineaDePedido words the report sent back.
std::string Hex(const Bytes &bytes)
{
    std::string texto;
    char par[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(par, sizeof par, "%02x", byte);
        texto += par;
    }
    return texto;
}

Bytes DeHex(const std::string &texto)
{
    Bytes bytes;
    // An odd last digit is dropped: "0a1" gives the single byte 0x0a.
    for (std::size_t i = 0; i + 1 < texto.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoul(texto.substr(i, 2), nullptr, 16)));
    return bytes;
}

bool EscribirTodo(int fd, const void *datos, std::size_t cantidad)
{
    const auto *p = static_cast<const std::uint8_t *>(datos);
    while (cantidad > 0) {
        const ssize_t n = write(fd, p, cantidad);
        // A signal before any byte was written is no failure, so the same write is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        cantidad -= std::size_t(n);
    }
    return true;
}

// The test's end: lines out from two threads, lines in from the main one.
bool EscribirArchivo(const std::string &ruta, const std::string &texto)
{
    // Without O_CREAT the file must already exist, as gadget attributes do.
    const int fd = open(ruta.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bien = EscribirTodo(fd, texto.data(), texto.size());
    close(fd);
    return bien;
}

Canal::Canal(const char *ruta)
    : m_fd(open(ruta, O_RDWR | O_CLOEXEC))
{}

Canal::~Canal()
{
    if (m_fd >= 0)
        close(m_fd);
}

void Canal::Decir(const std::string &linea)
{
    // Held for the whole write, so lines from different threads cannot mix even when one takes
    // several writes.
    const std::lock_guard cerrojo(m_escritura);
    const std::string entera = linea + '\n';
    EscribirTodo(m_fd, entera.data(), entera.size());
}

std::vector<std::string> Canal::Leer()
{
    char bloque[4096];
    const ssize_t n = read(m_fd, bloque, sizeof bloque);
    if (n > 0)
        m_entrada.append(bloque, std::size_t(n));
    std::vector<std::string> lineas;
    // An unfinished last line stays in m_entrada until a later read completes it.
    for (std::size_t fin; (fin = m_entrada.find('\n')) != std::string::npos;) {
        lineas.push_back(m_entrada.substr(0, fin));
        m_entrada.erase(0, fin + 1);
    }
    return lineas;
}

bool Rechazos::Ordenar(const std::string &orden)
{
    unsigned pedido = 0;
    char valor[8] = {};
    if (std::sscanf(orden.c_str(), "rechazar %x %7s", &pedido, valor) == 2) {
        // "rechazar 9a 2518" stores (0x9a, 0x2518); "*" stores -1, which no 16-bit wValue can
        // equal.
        m_pedidos.insert({pedido, std::strcmp(valor, "*") == 0 ? -1 : int(std::stoul(valor, nullptr, 16))});
        return true;
    }
    if (orden == "aceptar") {
        m_pedidos.clear();
        return true;
    }
    return false;
}

bool Rechazos::Rechazado(const usb_ctrlrequest &pedido) const
{
    // wValue is little-endian on the bus and must be converted before it is compared.
    return m_pedidos.count({pedido.bRequest, -1})
        || m_pedidos.count({pedido.bRequest, le16toh(pedido.wValue)});
}

std::string LineaDePedido(const usb_ctrlrequest &pedido, const Bytes &datos, bool bien)
{
    char cabeza[64];
    std::snprintf(cabeza, sizeof cabeza, "pedido %02x %02x %04x %04x %04x", pedido.bRequestType,
                  pedido.bRequest, le16toh(pedido.wValue), le16toh(pedido.wIndex), le16toh(pedido.wLength));
    std::string linea = cabeza;
    if (!datos.empty())
        linea += ' ' + Hex(datos);
    if (!bien)
        linea += " rechazado";
    return linea;
}
