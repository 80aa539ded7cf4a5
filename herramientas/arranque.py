#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
"""Times TQX's start against a minimal Qt window, under one X server.

For each run: from process start to its first window being mapped, and the
resident memory at that moment. TQX and the floor program alternate, so that
both see the same machine.
"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def medir(programa, pantalla):
    raiz = pantalla.screen().root
    raiz.change_attributes(event_mask=X.SubstructureNotifyMask)
    pantalla.sync()
    while pantalla.pending_events():
        pantalla.next_event()
    entorno = dict(os.environ, QT_QPA_PLATFORM="xcb")
    inicio = time.monotonic()
    proceso = subprocess.Popen([programa], env=entorno, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while True:
            evento = pantalla.next_event()
            if evento.type == X.MapNotify:
                transcurrido = time.monotonic() - inicio
                break
        with open(f"/proc/{proceso.pid}/status") as estado:
            rss = next(int(linea.split()[1]) for linea in estado if linea.startswith("VmRSS:"))
    finally:
        proceso.terminate()
        proceso.wait(timeout=10)
    return transcurrido * 1000.0, rss


def main():
    tqx, piso, veces = sys.argv[1], sys.argv[2], int(sys.argv[3])
    pantalla = display.Display()
    resultados = {tqx: [], piso: []}
    medir(tqx, pantalla)  # warms the caches for both
    medir(piso, pantalla)
    for _ in range(veces):
        for programa in (tqx, piso):
            resultados[programa].append(medir(programa, pantalla))
    medianas = {}
    for programa, nombre in ((tqx, "TQX"), (piso, "piso Qt")):
        ms = statistics.median(t for t, _ in resultados[programa])
        kib = statistics.median(r for _, r in resultados[programa])
        medianas[nombre] = (ms, kib)
        print(f"{nombre:8s} arranque {ms:7.1f} ms   memoria {kib / 1024:6.1f} MiB   ({veces} veces)")
    (t_tqx, r_tqx), (t_piso, r_piso) = medianas["TQX"], medianas["piso Qt"]
    print(f"razón    arranque {t_tqx / t_piso:.2f}x   memoria {r_tqx / r_piso:.2f}x")


if __name__ == "__main__":
    main()
