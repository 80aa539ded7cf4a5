#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# The parts of TQX use one another one way only: comando/ and serie/ use
# comun/, and ventana/ uses them all. The build keeps it: each library sees,
# as "parte/…", only its own folder and those of the libraries it links.
# This asks the compiler, with each library's own include folders, which
# parts' headers it finds; and it looks for the one way around the build,
# an include by a relative path ("../serie/…"), in the program's sources.
#
#     sh prueba_capas.sh FUENTES COMPILADOR PARTE=CARPETA|CARPETA… …
set -eu
fuentes=$1
compilador=$2
shift 2
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
fallas=""

# What each part may see, itself included.
permitidas() {
    case $1 in
    comun) echo "comun" ;;
    comando) echo "comun comando" ;;
    serie) echo "comun serie" ;;
    ventana) echo "comun comando serie ventana" ;;
    esac
}
# A header of each part.
encabezado() {
    case $1 in
    comun) echo "comun/falla.h" ;;
    comando) echo "comando/codificarcomando.h" ;;
    serie) echo "serie/puertoserie.h" ;;
    ventana) echo "ventana/form1.h" ;;
    esac
}

for capa in "$@"; do
    parte=${capa%%=*}
    banderas=$(printf '%s' "${capa#*=}" | tr '|' '\n' | sed '/^$/d; s/^/-I/' | tr '\n' ' ')
    for otra in comun comando serie ventana; do
        debe=no
        case " $(permitidas "$parte") " in *" $otra "*) debe=si ;; esac
        printf '#if __has_include("%s")\nvisible\n#endif\n' "$(encabezado "$otra")" >"$temporal/prueba.cpp"
        # shellcheck disable=SC2086 # one word a flag
        ve=$("$compilador" -E -P $banderas "$temporal/prueba.cpp" | grep -c visible || true)
        if [ "$debe" = si ] && [ "$ve" -eq 0 ]; then
            fallas="$fallas
FALLA: $parte/ no encuentra $(encabezado "$otra"), de una parte que usa"
        elif [ "$debe" = no ] && [ "$ve" -ne 0 ]; then
            fallas="$fallas
FALLA: $parte/ encuentra $(encabezado "$otra"), de $otra/, que no debe usar"
        fi
    done
done

cd "$fuentes"
relativas=$(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' \
    comun comando serie ventana main.cpp || true)
[ -z "$relativas" ] || fallas="$fallas
FALLA: inclusiones por ruta relativa, que el compilador no filtra por capa:
$relativas"

[ -z "$fallas" ] || {
    printf '%s\n' "$fallas" >&2
    exit 1
}
echo "cada parte encuentra solo los encabezados de las partes que usa"
