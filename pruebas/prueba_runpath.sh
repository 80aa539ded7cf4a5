#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# No built program may look for libraries in the current folder: an empty
# or relative RUNPATH or RPATH entry would load whatever lies there first.
set -eu
construccion=$1
malos=0
revisados=0
lista=$(mktemp)
trap 'rm -f "$lista"' EXIT
find "$construccion" -type f -perm -u+x ! -name '*.sh' ! -name '*.so*' >"$lista"
while read -r programa; do
    readelf -h "$programa" >/dev/null 2>&1 || continue
    revisados=$((revisados + 1))
    rutas=$(readelf -d "$programa" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
    [ -n "$rutas" ] || continue
    # Every entry must be an absolute folder.
    if printf '%s:' "$rutas" | tr ':' '\n' | sed '$d' | grep -qv '^/'; then
        echo "FALLA: $programa busca bibliotecas en [$rutas]" >&2
        malos=$((malos + 1))
    fi
done <"$lista"
[ "$revisados" -gt 0 ] || { echo "FALLA: no se encontró ningún programa en $construccion" >&2; exit 1; }
echo "$revisados programas revisados"
[ "$malos" -eq 0 ]
