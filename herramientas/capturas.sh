#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Takes the README's pictures of TQX under Xvfb, into docs/capturas/.
# Port 1 is a pseudo-terminal of the picture program, never a real port.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION xvfb xauth

carpeta="$raiz/construccion/capturas"
cmake -S "$raiz" -B "$carpeta" -DCMAKE_BUILD_TYPE=Release
cmake --build "$carpeta" --parallel "$(nproc)" --target tqx-capturas
mkdir -p "$raiz/docs/capturas"
xvfb-run -a -s "-screen 0 1024x768x24" "$carpeta/pruebas/tqx-capturas" "$raiz/docs/capturas"
echo "Capturas en $raiz/docs/capturas"
