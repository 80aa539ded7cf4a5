#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# The parts of TQX use one another one way only: comando/ and serie/ use
# comun/, and ventana/ uses them all. The source root is the include folder
# of every part, so the compiler would take a header of a part above; this
# names each file that includes one.
set -eu
cd "$1"
fallas=$(
    for parte in comun comando serie; do
        find "$parte" -name '*.cpp' -o -name '*.h' -o -name '*.h.in' | sort | while read -r archivo; do
            sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)/.*|\1|p' "$archivo" \
                | while read -r carpeta; do
                    case $carpeta in
                    comun | "$parte") ;;
                    *) echo "FALLA: $archivo incluye un archivo de $carpeta/, que está por encima de $parte/" ;;
                    esac
                done
        done
    done
)
[ -z "$fallas" ] || {
    printf '%s\n' "$fallas" >&2
    exit 1
}
