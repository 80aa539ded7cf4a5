#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX and runs every test: once as it ships, Orca's reading of the
# window included, once more with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, the core's with
# ThreadSanitizer, then the libFuzzer targets for a short while, then
# the build as it ships on Linux's real serial drivers, in Debian guests
# under QEMU (x86, and arm64 cross-built), and last the Debian package built and tested in a clean root
# of the other Debian release, and of sid, which is only reported; the
# build as Debian's packages optimise it (Release, -O3) is only compiled,
# without a warning. It ends with one line that counts the test programs
# and checks of all eight runs, and apart QTest's cases, after the name and
# run of each test that failed or could not run.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
sin_argumentos "$@"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PRUEBAS $PAQUETES_LECTOR $PAQUETES_PAQUETE $PAQUETES_FUZZ \
    $PAQUETES_MAQUINA $PAQUETES_OTRA_VERSION

nucleos=$(nproc)
resumen=$(mktemp)
trap 'rm -f "$resumen" "$resumen.otra"' EXIT
aprobadas=0
fallidas=0
omitidas=0
casos_aprobados=0
casos_fallidos=0
casos_omitidos=0

# Adds one build's results to the totals, from ctest's JUnit report. Test
# programs and QTest's cases are counted apart, each as what it was: a
# program passed, failed, or was skipped (ctest's skip, or a QTest program
# whose initTestCase skipped: none of its cases ran); the cases as QTest's
# own "Totals" line says, and each skipped case, with its reason, in the
# summary.
contar() {
    nombre=$1
    informe=$2
    if [ ! -s "$informe" ]; then
        echo "FALLÓ ($nombre): ctest no terminó" >>"$resumen"
        fallidas=$((fallidas + 1))
        return
    fi
    resultados=$(awk '
        function texto(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        { sub(/^[ \t]*<system-out>/, "") }
        /<testcase / {
            prueba = $0; sub(/.*<testcase name="/, "", prueba); sub(/".*/, "", prueba)
            estado = "aprobada"; motivo = ""; casos = ""
            if ($0 ~ /status="notrun"/ || $0 ~ /status="disabled"/) estado = "omitida"
            next
        }
        /<failure/ { estado = "fallida" }
        /<skipped/ { estado = "omitida" }
        /^OMITIDA: / && motivo == "" { motivo = texto(substr($0, 10)) }
        /^SKIP   : [^ ]*::initTestCase\(\)/ { if (estado == "aprobada") estado = "omitida"; motivo = texto(substr($0, 10)); next }
        /^SKIP   : / { casos = casos "caso " prueba ": " texto(substr($0, 10)) "\n" }
        /^Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ {
            split($0, t, /[ ,]+/); print "totales " t[2] " " t[4] " " t[6]
        }
        /<\/testcase>/ {
            if (estado == "omitida") print "omitida " prueba ": " (motivo == "" ? "sin motivo dado" : motivo)
            else print estado " " prueba
            printf "%s", casos
        }' "$informe")
    a=$(printf '%s\n' "$resultados" | grep -c '^aprobada ' || true)
    f=$(printf '%s\n' "$resultados" | grep -c '^fallida ' || true)
    o=$(printf '%s\n' "$resultados" | grep -c '^omitida ' || true)
    printf '%s\n' "$resultados" | sed -n "s/^fallida /FALLÓ ($nombre): /p" >>"$resumen"
    printf '%s\n' "$resultados" | sed -n -e "s/^omitida /OMITIDA ($nombre): /p" -e "s/^caso /OMITIDA ($nombre, un caso): /p" >>"$resumen"
    aprobadas=$((aprobadas + a))
    fallidas=$((fallidas + f))
    omitidas=$((omitidas + o))
    totales=$(printf '%s\n' "$resultados" | awk '$1 == "totales" { a += $2; f += $3; o += $4 } END { print a + 0, f + 0, o + 0 }')
    casos_aprobados=$((casos_aprobados + ${totales%% *}))
    totales=${totales#* }
    casos_fallidos=$((casos_fallidos + ${totales%% *}))
    casos_omitidos=$((casos_omitidos + ${totales#* }))
}

# Runs the tests of a build that ctest picks with $4..., and counts them;
# $antes, when set, is the command ctest runs under.
correr() {
    nombre=$1
    carpeta=$2
    informe="$carpeta/$3"
    shift 3
    rm -f "$informe"
    # The report keeps each program's whole output, where its skipped cases
    # and their reasons are.
    # shellcheck disable=SC2086
    ${antes:-} ctest --test-dir "$carpeta" --output-on-failure --parallel "$nucleos" "$@" \
        --output-junit "$informe" \
        --test-output-size-passed 4000000 --test-output-size-failed 4000000 || true
    contar "$nombre" "$informe"
}

probar() {
    nombre=$1
    carpeta="$raiz/construccion/$2"
    shift 2
    if cmake -S "$raiz" -B "$carpeta" -DTQX_WERROR=ON "$@" && cmake --build "$carpeta" --parallel "$nucleos"; then
        correr "$nombre" "$carpeta" ctest.xml -LE 'maquina|lector'
    else
        echo "FALLÓ ($nombre): no compila" >>"$resumen"
        fallidas=$((fallidas + 1))
    fi
}

probar normal pruebas -DCMAKE_BUILD_TYPE=RelWithDebInfo

# GCC warns of some things only at -O3: the build is made once that way,
# warnings as errors, and counts as one check. Its tests are the normal
# build's, which differs only in optimisation.
optimizado="$raiz/construccion/optimizado"
if cmake -S "$raiz" -B "$optimizado" -DTQX_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    && cmake --build "$optimizado" --parallel "$nucleos"; then
    aprobadas=$((aprobadas + 1))
else
    echo "FALLÓ (optimizado): no compila sin avisos con -O3" >>"$resumen"
    fallidas=$((fallidas + 1))
fi

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$raiz/pruebas/lsan.supp":print_suppressions=0 \
    probar sanitizadores sanitizadores -DCMAKE_BUILD_TYPE=Debug -DTQX_SANITIZERS=ON

# The core's threads: any report of ThreadSanitizer fails its test, and
# its suppressions (pruebas/tsan.supp) are Qt's frames only, each with its
# reason. Where the kernel spreads memory wider than its runtime expects,
# the tests run without address randomisation.
antes=""
setarch "$(uname -m)" -R true 2>/dev/null && antes="setarch $(uname -m) -R"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$raiz/pruebas/tsan.supp" \
    probar hilos hilos -DCMAKE_BUILD_TYPE=Debug -DTQX_TSAN=ON
antes=""

if command -v clang++ >/dev/null 2>&1; then
    # Its own time each run, whatever a longer run by hand left in the cache.
    probar fuzz fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQX_FUZZ=ON \
        -DTQX_SEGUNDOS_FUZZ=20
else
    echo "OMITIDA (fuzz): no está clang++, no se compilan los objetivos de libFuzzer" >>"$resumen"
    omitidas=$((omitidas + 1))
fi

# Orca reads the window built by the first, in a desktop session of its own.
if [ -x "$raiz/construccion/pruebas/pruebas/tqx-lector" ]; then
    correr lector "$raiz/construccion/pruebas" ctest-lector.xml -L lector
else
    echo "FALLÓ (lector): no se compiló" >>"$resumen"
    fallidas=$((fallidas + 1))
fi

# The virtual machines' run, with the program built by the first (and for
# arm64, from the same tree); the guests are kept in construccion/invitado
# and construccion/invitado-arm64 from one run to the next.
if [ -x "$raiz/construccion/pruebas/pruebas/controladores/prueba_controladores" ]; then
    correr controladores "$raiz/construccion/pruebas" ctest-maquina.xml -L maquina
else
    echo "FALLÓ (controladores): no se compiló" >>"$resumen"
    fallidas=$((fallidas + 1))
fi

# The package built and tested in a clean root of the other Debian release.
rc=0
sh "$raiz/herramientas/otraversion.sh" >"$resumen.otra" 2>&1 || rc=$?
cat "$resumen.otra"
case $rc in
0)
    aprobadas=$((aprobadas + 1))
    o=$(grep -c '^OMITIDA (Orca' "$resumen.otra" || true)
    grep '^OMITIDA (Orca' "$resumen.otra" >>"$resumen" || true
    omitidas=$((omitidas + o))
    ;;
77)
    echo "OMITIDA (otra versión de Debian): $(tail -n 1 "$resumen.otra")" >>"$resumen"
    omitidas=$((omitidas + 1))
    ;;
*)
    echo "FALLÓ (otra versión de Debian): $(tail -n 1 "$resumen.otra")" >>"$resumen"
    fallidas=$((fallidas + 1))
    ;;
esac
rm -f "$resumen.otra"

# sid, the next release as it stands today: what it will break is
# reported, and never fails the run.
rc=0
sh "$raiz/herramientas/otraversion.sh" sid >"$resumen.otra" 2>&1 || rc=$?
{
    case $rc in
    0) echo "INFORME (sid, no cuenta): $(tail -n 1 "$resumen.otra")" ;;
    *) echo "INFORME (sid, no cuenta): falló, y no cuenta en el resumen: $(tail -n 1 "$resumen.otra")" ;;
    esac
    # What sid's lintian, and its autopkgtest, say that the stable ones do not.
    grep -E '^([EWP]: tqx|(lintian|autopkgtest): )' "$resumen.otra" | sort -u | sed 's/^/INFORME (sid, no cuenta): /'
} >>"$resumen"
rm -f "$resumen.otra"

echo
cat "$resumen"
linea="$aprobadas passed, $fallidas failed"
[ "$omitidas" -eq 0 ] || linea="$linea, $omitidas skipped"
echo "Resumen: $linea; casos de QTest: $casos_aprobados passed, $casos_fallidos failed, $casos_omitidos skipped"
[ "$fallidas" -eq 0 ]
