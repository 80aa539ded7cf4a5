#!/bin/sh
# Builds TQX and runs every test: once as it ships, once more with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PAQUETE

nucleos=$(nproc)

probar() {
    carpeta="$raiz/construccion/$1"
    shift
    cmake -S "$raiz" -B "$carpeta" "$@"
    cmake --build "$carpeta" --parallel "$nucleos"
    ctest --test-dir "$carpeta" --output-on-failure --parallel "$nucleos"
}

probar pruebas -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    probar sanitizadores -DCMAKE_BUILD_TYPE=Debug -DTQX_SANITIZERS=ON
