#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
"""Times TQX's start against a minimal Qt window and against its own window
in plain Qt, under one X server.

For each run: from process start to its first window being mapped, and the
resident memory at that moment. The three programs take turns, so that all
see the same machine, and each ratio is taken within a round.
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
    veces = int(sys.argv[1])
    tqx, piso, llana = sys.argv[2:5]
    nombres = {tqx: "TQX", piso: "piso Qt", llana: "llana"}
    pantalla = display.Display()
    resultados = {programa: [] for programa in nombres}
    for programa in nombres:  # warms the caches for all
        medir(programa, pantalla)
    # Each round runs all three, one after the other: each ratio is the
    # median of its round's, so that a busy moment weighs on both sides.
    for _ in range(veces):
        for programa in nombres:
            resultados[programa].append(medir(programa, pantalla))
    for programa, nombre in nombres.items():
        ms = statistics.median(t for t, _ in resultados[programa])
        kib = statistics.median(r for _, r in resultados[programa])
        print(f"{nombre:8s} arranque {ms:7.1f} ms   memoria {kib / 1024:6.1f} MiB   ({veces} veces)")
    for referencia in (piso, llana):
        tiempos = [t / r for (t, _), (r, _) in zip(resultados[tqx], resultados[referencia])]
        memorias = [m / r for (_, m), (_, r) in zip(resultados[tqx], resultados[referencia])]
        print(f"TQX / {nombres[referencia]:8s} arranque {statistics.median(tiempos):.2f}x   "
              f"memoria {statistics.median(memorias):.2f}x")


if __name__ == "__main__":
    main()
