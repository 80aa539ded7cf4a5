#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
"""Starts the installed TQX, waits for its window and its title, and closes
it as a window manager does (WM_DELETE_WINDOW): it must end with status 0."""
import os
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display, protocol


def ventanas(pantalla, raiz):
    for hija in raiz.query_tree().children:
        yield hija
        yield from ventanas(pantalla, hija)


def titulo(pantalla, ventana):
    propiedad = ventana.get_full_property(pantalla.intern_atom("_NET_WM_NAME"), 0) \
        or ventana.get_full_property(Xatom.WM_NAME, 0)
    if not propiedad:
        return ""
    valor = propiedad.value
    return valor.decode("utf-8", "replace") if isinstance(valor, bytes) else str(valor)


def main():
    pantalla = display.Display()
    raiz = pantalla.screen().root
    # A runtime folder of its own, 0700 as Qt wants it: the test runner gives
    # none, and Qt would say so on standard error. It goes with the test.
    with tempfile.TemporaryDirectory(prefix="tqx-runtime-") as runtime:
        probar(pantalla, raiz, dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime))


def probar(pantalla, raiz, entorno):
    tqx = subprocess.Popen(["tqx"], env=entorno)
    limite = time.monotonic() + 60
    encontrada = None
    while encontrada is None and time.monotonic() < limite:
        if tqx.poll() is not None:
            sys.exit(f"tqx terminó con {tqx.returncode} antes de mostrar su ventana")
        for ventana in ventanas(pantalla, raiz):
            try:
                if titulo(pantalla, ventana).startswith("TQX ") \
                        and ventana.get_attributes().map_state == X.IsViewable:
                    encontrada = ventana
                    break
            except Exception:  # a window that went away meanwhile
                continue
        time.sleep(0.1)
    if encontrada is None:
        tqx.kill()
        sys.exit("la ventana de TQX no apareció")
    print(f"ventana: {titulo(pantalla, encontrada)}")
    protocolos = pantalla.intern_atom("WM_PROTOCOLS")
    cerrar = pantalla.intern_atom("WM_DELETE_WINDOW")
    evento = protocol.event.ClientMessage(window=encontrada, client_type=protocolos,
                                          data=(32, [cerrar, X.CurrentTime, 0, 0, 0]))
    encontrada.send_event(evento)
    pantalla.flush()
    try:
        estado = tqx.wait(timeout=30)
    except subprocess.TimeoutExpired:
        tqx.kill()
        sys.exit("tqx no se cerró")
    if estado != 0:
        sys.exit(f"tqx terminó con {estado}")
    print("se cerró con estado 0")


if __name__ == "__main__":
    main()
