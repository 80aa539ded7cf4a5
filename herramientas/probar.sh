#!/bin/sh
# Builds TQX and runs every test: once as it ships, once more with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and then
# the libFuzzer targets for a short while.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PAQUETE $PAQUETES_FUZZ

nucleos=$(nproc)

probar() {
    carpeta="$raiz/construccion/$1"
    shift
    cmake -S "$raiz" -B "$carpeta" "$@"
    cmake --build "$carpeta" --parallel "$nucleos"
    ctest --test-dir "$carpeta" --output-on-failure --parallel "$nucleos"
}

probar pruebas -DCMAKE_BUILD_TYPE=RelWithDebInfo

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$raiz/pruebas/lsan.supp":print_suppressions=0 \
    probar sanitizadores -DCMAKE_BUILD_TYPE=Debug -DTQX_SANITIZERS=ON

if command -v clang++ >/dev/null 2>&1; then
    probar fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQX_FUZZ=ON
else
    echo "clang++ no está: no se corren los objetivos de libFuzzer"
fi
