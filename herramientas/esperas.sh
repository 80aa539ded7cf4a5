#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Measures the longest stall of the window's event loop while it starts,
# while it sends and while it closes a port whose device stopped reading,
# as prueba_sinesperas does, and prints the worst of each over several runs:
# as felt, and with the time the thread waited for a processor taken out,
# which is TQX's own.
# Usage: sh herramientas/esperas.sh [veces]
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
veces=${1:-10}
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
a_lo_sumo_veces "$@"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PRUEBAS

carpeta="$raiz/construccion/esperas"
cmake -S "$raiz" -B "$carpeta" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$carpeta" --parallel "$(nproc)" --target prueba_sinesperas >/dev/null

registro="$carpeta/registro.txt"
: >"$registro"
n=0
while [ "$n" -lt "$veces" ]; do
    QT_QPA_PLATFORM=offscreen "$carpeta/pruebas/prueba_sinesperas" alEmpezar alEnviar alCerrarConLaLineaLlena \
        >>"$registro" 2>&1 || true
    n=$((n + 1))
done
awk -v veces="$veces" '
    /^QINFO  : .*espera más larga:/ {
        caso = $3; sub(/^PruebaSinEsperas::/, "", caso); sub(/\(\)$/, "", caso)
        crudo = $(NF - 8); propio = $(NF - 6)
        if (!(caso in peorCrudo)) orden[++casos] = caso
        if (crudo + 0 > peorCrudo[caso] + 0) peorCrudo[caso] = crudo
        if (propio + 0 > peorPropio[caso] + 0) peorPropio[caso] = propio
    }
    /^FAIL!  :/ { fallas++ }
    END {
        printf "%-26s %10s %26s\n", "caso (" veces " veces)", "peor", "sin la espera del procesador"
        for (i = 1; i <= casos; i++)
            printf "%-26s %7d ms %23d ms\n", orden[i], peorCrudo[orden[i]], peorPropio[orden[i]]
        if (fallas) printf "%d casos pasaron de 20 ms; ver %s\n", fallas, ARGV[1]
    }' "$registro"
