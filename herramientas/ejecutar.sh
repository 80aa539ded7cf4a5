#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX and starts it.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
sin_argumentos "$@"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_ESCRITORIO

cmake -S "$raiz" -B "$raiz/construccion/programa" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$raiz/construccion/programa" --parallel "$(nproc)"
exec "$raiz/construccion/programa/tqx"
