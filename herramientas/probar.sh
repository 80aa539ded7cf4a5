#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX and runs every test: once as it ships, once more with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and then
# the libFuzzer targets for a short while. It ends with one line that counts
# the tests of all three builds, after the name and build of each test that
# failed or could not run.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PRUEBAS $PAQUETES_PAQUETE $PAQUETES_FUZZ

nucleos=$(nproc)
resumen=$(mktemp)
trap 'rm -f "$resumen"' EXIT
aprobadas=0
fallidas=0
omitidas=0

# Adds one build's results to the totals; $1 names the build.
contar() {
    nombre=$1
    carpeta=$2
    registro="$carpeta/ctest.log"
    total=$(sed -n 's/.*tests passed, [0-9]* tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$registro" | tail -n 1)
    if [ -z "$total" ]; then
        echo "FALLÓ ($nombre): ctest no terminó" >>"$resumen"
        fallidas=$((fallidas + 1))
        return
    fi
    f=$(sed -n '/The following tests FAILED:/,$p' "$registro" | grep -c ' - .*(' || true)
    o=$(sed -n '/The following tests did not run:/,/^$/p' "$registro" | grep -c '(Skipped)' || true)
    sed -n '/The following tests FAILED:/,$p' "$registro" | sed -n "s/.* - \(.*\) (.*/FALLÓ ($nombre): \1/p" >>"$resumen"
    for prueba in $(sed -n '/The following tests did not run:/,/^$/p' "$registro" | sed -n 's/.* - \(.*\) (Skipped).*/\1/p'); do
        motivo=$(sed -n "/Testing: $prueba\$/,/end time/p" "$carpeta/Testing/Temporary/LastTest.log" 2>/dev/null \
            | sed -n 's/^OMITIDA: //p' | head -n 1)
        echo "OMITIDA ($nombre): $prueba: ${motivo:-sin motivo dado}" >>"$resumen"
    done
    aprobadas=$((aprobadas + total - f - o))
    fallidas=$((fallidas + f))
    omitidas=$((omitidas + o))
}

probar() {
    nombre=$1
    carpeta="$raiz/construccion/$2"
    shift 2
    if cmake -S "$raiz" -B "$carpeta" -DTQX_WERROR=ON "$@" && cmake --build "$carpeta" --parallel "$nucleos"; then
        ctest --test-dir "$carpeta" --output-on-failure --parallel "$nucleos" >"$carpeta/ctest.log" 2>&1 || true
        cat "$carpeta/ctest.log"
        contar "$nombre" "$carpeta"
    else
        echo "FALLÓ ($nombre): no compila" >>"$resumen"
        fallidas=$((fallidas + 1))
    fi
}

probar normal pruebas -DCMAKE_BUILD_TYPE=RelWithDebInfo

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$raiz/pruebas/lsan.supp":print_suppressions=0 \
    probar sanitizadores sanitizadores -DCMAKE_BUILD_TYPE=Debug -DTQX_SANITIZERS=ON

if command -v clang++ >/dev/null 2>&1; then
    probar fuzz fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQX_FUZZ=ON
else
    echo "OMITIDA (fuzz): no está clang++, no se compilan los objetivos de libFuzzer" >>"$resumen"
    omitidas=$((omitidas + 1))
fi

echo
cat "$resumen"
linea="$aprobadas passed, $fallidas failed"
[ "$omitidas" -eq 0 ] || linea="$linea, $omitidas skipped"
echo "Resumen: $linea"
[ "$fallidas" -eq 0 ]
