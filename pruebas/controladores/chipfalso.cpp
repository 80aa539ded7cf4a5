// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// A USB serial chip, faked in the guest on FunctionFS, so that Linux's own
// driver for it runs: the gadget (configfs) already carries the chip's
// vendor and product; this program gives its interface and endpoints,
// answers every control request the driver sends as the chip would, and
// binds the gadget to its controller.
//
//     chipfalso CHIP FUNCIONFS CANAL GADGET UDC
//
// CHIP is the chip it starts as (kModelos): "ch341", "cp2102", "cp2101",
// "cp2102n", "pl2303ta" or "pl2303h"; FUNCIONFS where the function is
// mounted; CANAL the virtio port to the test; GADGET the gadget's configfs
// folder, which holds the chip's vendor and product; UDC the dummy
// controller it binds to.
//
// Over CANAL, a line each, to the test:
//   pedido TT RR VVVV IIII LLLL [DATOS] [rechazado]   each control request
//   datos HEX                                         what the host sent
//   evento NOMBRE                                     FunctionFS's own
// and from the test:
//   rechazar RR VVVV    stall request RR with value VVVV ("*": any) from now
//   aceptar             stall nothing
//   hablar HEX          send those bytes to the host (bulk IN)
//   desenchufar         unbind the gadget, as an adapter pulled out
//   enchufar            bind it again
//   ser CHIP            become another chip of the same driver: unplugged,
//                       its device descriptor set, and plugged back
//
// The descriptors go in FunctionFS's second format with
// FUNCTIONFS_ALL_CTRL_RECIP: the drivers' requests are to the device, not
// to the interface, and without it the composite layer stalls them.

#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>

#include <endian.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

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
    for (std::size_t i = 0; i + 1 < texto.size(); i += 2)
        bytes.push_back(std::uint8_t(std::stoul(texto.substr(i, 2), nullptr, 16)));
    return bytes;
}

bool EscribirTodo(int fd, const void *datos, std::size_t cantidad)
{
    const auto *p = static_cast<const std::uint8_t *>(datos);
    while (cantidad > 0) {
        const ssize_t n = write(fd, p, cantidad);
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
class Canal
{
public:
    explicit Canal(const char *ruta)
        : m_fd(open(ruta, O_RDWR | O_CLOEXEC))
    {}
    ~Canal()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Descriptor() const { return m_fd; }

    void Decir(const std::string &linea)
    {
        const std::lock_guard cerrojo(m_escritura);
        const std::string entera = linea + '\n';
        EscribirTodo(m_fd, entera.data(), entera.size());
    }

    // The lines that came complete, after a read.
    std::vector<std::string> Leer()
    {
        char bloque[4096];
        const ssize_t n = read(m_fd, bloque, sizeof bloque);
        if (n > 0)
            m_entrada.append(bloque, std::size_t(n));
        std::vector<std::string> lineas;
        for (std::size_t fin; (fin = m_entrada.find('\n')) != std::string::npos;) {
            lineas.push_back(m_entrada.substr(0, fin));
            m_entrada.erase(0, fin + 1);
        }
        return lineas;
    }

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

// Silicon Labs' CP210x, as drivers/usb/serial/cp210x.c and the chips'
// interface specification (Silicon Labs AN571) have it: requests to the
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

// The chips each fake can be, and what their device descriptor says that
// the driver reads: bcdDevice and bDeviceClass tell a PL2303's types apart.
struct Modelo {
    const char *nombre;
    const char *bcdDevice;
    const char *bDeviceClass;
    std::unique_ptr<Chip> (*crear)();
};

constexpr Modelo kModelos[] = {
    {"ch341", "0x0264", "0xff", []() -> std::unique_ptr<Chip> { return std::make_unique<Ch341>(0x31); }},
    {"cp2102", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x02); }},
    {"cp2101", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x01); }},
    {"cp2102n", "0x0100", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Cp210x>(0x20); }},
    // A TA answers the status register 0x8080; the legacy H has the CDC class.
    {"pl2303ta", "0x0300", "0x00", []() -> std::unique_ptr<Chip> { return std::make_unique<Pl2303>(); }},
    {"pl2303h", "0x0300", "0x02", []() -> std::unique_ptr<Chip> { return std::make_unique<Pl2303>(); }},
};

const Modelo *BuscarModelo(const std::string &nombre)
{
    for (const Modelo &modelo : kModelos) {
        if (nombre == modelo.nombre)
            return &modelo;
    }
    return nullptr;
}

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

bool EscribirArchivo(const std::string &ruta, const std::string &texto)
{
    const int fd = open(ruta.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bien = EscribirTodo(fd, texto.data(), texto.size());
    close(fd);
    return bien;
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

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "uso: chipfalso CHIP FUNCIONFS CANAL GADGET UDC\n");
        return 2;
    }
    const Modelo *modelo = BuscarModelo(argv[1]);
    const std::string funcion = argv[2];
    Canal canal(argv[3]);
    const std::string gadget = argv[4];
    const std::string udc = gadget + "/UDC";
    const std::string controlador = argv[5];
    if (!modelo || canal.Descriptor() < 0) {
        std::fprintf(stderr, "chipfalso: no hay chip %s o no se abre %s\n", argv[1], argv[3]);
        return 1;
    }
    // What the driver reads of the device, written while it is unbound.
    const auto volverse = [&gadget](const Modelo &nuevo) {
        EscribirArchivo(gadget + "/bcdDevice", nuevo.bcdDevice);
        EscribirArchivo(gadget + "/bDeviceClass", nuevo.bDeviceClass);
        return nuevo.crear();
    };
    std::unique_ptr<Chip> chip = volverse(*modelo);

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

    std::map<std::pair<unsigned, int>, bool> rechazos; // (request, value or -1)
    const auto rechazado = [&rechazos](const usb_ctrlrequest &pedido) {
        return rechazos.count({pedido.bRequest, -1})
            || rechazos.count({pedido.bRequest, le16toh(pedido.wValue)});
    };

    if (!EscribirArchivo(udc, controlador)) {
        std::perror("chipfalso: UDC");
        return 1;
    }
    canal.Decir("listo");

    for (;;) {
        pollfd vigilados[2] = {{ep0, POLLIN, 0}, {canal.Descriptor(), POLLIN, 0}};
        if (poll(vigilados, 2, -1) < 0)
            continue;
        if (vigilados[1].revents & POLLIN) {
            for (const std::string &linea : canal.Leer()) {
                unsigned pedido = 0;
                char valor[8] = {};
                if (std::sscanf(linea.c_str(), "rechazar %x %7s", &pedido, valor) == 2)
                    rechazos[{pedido, std::strcmp(valor, "*") == 0 ? -1 : int(std::stoul(valor, nullptr, 16))}]
                        = true;
                else if (linea == "aceptar")
                    rechazos.clear();
                else if (linea.rfind("hablar ", 0) == 0)
                    cola.Poner(DeHex(linea.substr(7)));
                else if (linea == "desenchufar")
                    EscribirArchivo(udc, "\n");
                else if (linea == "enchufar")
                    EscribirArchivo(udc, controlador);
                else if (linea.rfind("ser ", 0) == 0) {
                    // Only a chip of the same driver: the interface stays.
                    const Modelo *otro = BuscarModelo(linea.substr(4));
                    if (otro && otro != modelo && std::strcmp(otro->crear()->Nombre(), chip->Nombre()) == 0) {
                        EscribirArchivo(udc, "\n");
                        chip = volverse(*otro);
                        modelo = otro;
                        EscribirArchivo(udc, controlador);
                    }
                }
                canal.Decir("hecho " + linea);
            }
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
            char cabeza[64];
            std::snprintf(cabeza, sizeof cabeza, "pedido %02x %02x %04x %04x %04x", pedido.bRequestType,
                          pedido.bRequest, le16toh(pedido.wValue), le16toh(pedido.wIndex), largo);
            std::string linea = cabeza;
            bool bien = false;
            if (pedido.bRequestType & USB_DIR_IN) {
                const std::optional<Bytes> respuesta
                    = rechazado(pedido) ? std::nullopt : chip->Responder(pedido);
                if (respuesta) {
                    Bytes enviada = *respuesta;
                    if (enviada.size() > largo)
                        enviada.resize(largo);
                    bien = EscribirTodo(ep0, enviada.data(), enviada.size());
                    linea += ' ' + Hex(enviada);
                } else {
                    // A read in the wrong direction stalls the request.
                    [[maybe_unused]] const ssize_t parada = read(ep0, nullptr, 0);
                }
            } else {
                Bytes datos(largo);
                if (!rechazado(pedido) && chip->Toma(pedido)) {
                    const ssize_t leidos = read(ep0, datos.data(), datos.size());
                    datos.resize(leidos > 0 ? std::size_t(leidos) : 0);
                    bien = leidos >= 0;
                    if (bien)
                        chip->Recibir(pedido, datos);
                    if (!datos.empty())
                        linea += ' ' + Hex(datos);
                } else {
                    // A write in the wrong direction stalls it.
                    [[maybe_unused]] const ssize_t parada = write(ep0, nullptr, 0);
                }
            }
            if (!bien)
                linea += " rechazado";
            canal.Decir(linea);
        }
    }
}
