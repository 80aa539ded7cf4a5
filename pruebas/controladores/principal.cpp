// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// A USB serial chip, faked in the guest so that Linux's own driver for it
// runs: it answers every control request the driver sends as the chip
// would, and tells the test of each.
//
//     chipfalso CHIP CANAL ffs FUNCIONFS GADGET UDC
//     chipfalso CHIP CANAL usbip VENDEDOR PRODUCTO BCDUSB
//
// CHIP is the chip it starts as (kModelos in chips.cpp): "ch341",
// "cp2102", "cp2101", "cp2102n", "pl2303ta", "pl2303h" or "pl2303hx";
// CANAL the virtio port to the test. As a FunctionFS function
// (funcionfs.cpp): FUNCIONFS where it is mounted, GADGET the gadget's
// configfs folder, which holds the chip's vendor and product, and UDC the
// dummy controller it binds to. As a USB/IP device (usbip.cpp): the
// vendor, product and bcdUSB of its device descriptor.
//
// Over CANAL, a line each, to the test:
//   listo                                             plugged in
//   pedido TT RR VVVV IIII LLLL [DATOS] [rechazado]   each control request
//   datos HEX                                         what the host sent
//   evento NOMBRE                                     the transport's own
//   hecho ORDEN, or no ORDEN                          an order taken or not
// and from the test:
//   rechazar RR VVVV    stall request RR with value VVVV ("*": any) from now
//   aceptar             stall nothing
//   hablar HEX          send those bytes to the host (bulk IN)
// and, on FunctionFS only:
//   desenchufar         unbind the gadget, as an adapter pulled out
//   enchufar            bind it again
//   ser CHIP            become another chip of the same driver: unplugged,
//                       its device descriptor set, and plugged back

#include "chipfalso.h"

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    const Modelo *modelo = argc > 3 ? BuscarModelo(argv[1]) : nullptr;
    const std::string modo = argc > 3 ? argv[3] : "";
    if (!modelo || !((modo == "ffs" && argc == 7) || (modo == "usbip" && argc == 7))) {
        std::fprintf(stderr,
                     "uso: chipfalso CHIP CANAL ffs FUNCIONFS GADGET UDC\n"
                     "     chipfalso CHIP CANAL usbip VENDEDOR PRODUCTO BCDUSB\n");
        return 2;
    }
    Canal canal(argv[2]);
    if (canal.Descriptor() < 0) {
        std::perror(argv[2]);
        return 1;
    }
    if (modo == "ffs")
        return CorrerFunctionFs(*modelo, canal, argv[4], argv[5], argv[6]);
    const auto numero = [](const char *texto) { return std::uint16_t(std::stoul(texto, nullptr, 16)); };
    return CorrerUsbip(*modelo, canal, numero(argv[4]), numero(argv[5]), numero(argv[6]));
}
