#!/bin/sh
# Builds TQX's Debian package into construccion/paquete/.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION dpkg-dev file

carpeta="$raiz/construccion/paquete"
cmake -S "$raiz" -B "$carpeta" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$carpeta" --parallel "$(nproc)"
(cd "$carpeta" && cpack -G DEB)
ls "$carpeta"/tqx_*.deb
