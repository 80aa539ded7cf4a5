#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# One format, kept by the machine: every C++ file as .clang-format writes it,
# and every shell script clean under shellcheck. Names each file that is not.
set -u
raiz=$1
cd "$raiz" || exit 1
falla=0
lista=$(mktemp)
trap 'rm -f "$lista"' EXIT

find . -path ./construccion -prune -o -path ./.git -prune -o \( -name '*.cpp' -o -name '*.h' \) -print \
    | sort >"$lista"
while read -r archivo; do
    if ! clang-format --dry-run -Werror "$archivo" >/dev/null 2>&1; then
        echo "FALLA: clang-format cambiaría $archivo (clang-format -i $archivo)"
        falla=1
    fi
done <"$lista"

{
    find . -path ./construccion -prune -o -path ./.git -prune -o -name '*.sh' -print
    echo ./.ci/run
    echo ./debian/tests/linea-de-ordenes
    echo ./pruebas/controladores/init
} | sort >"$lista"
while read -r script; do
    if ! shellcheck -x -s sh "$script" >/dev/null 2>&1; then
        echo "FALLA: shellcheck no aprueba $script:"
        shellcheck -x -s sh "$script" | sed 's/^/    /'
        falla=1
    fi
done <"$lista"
# The tools a user runs, each with its #!, have their run bit, all alike.
for script in ./herramientas/*; do
    if head -n 1 "$script" | grep -q '^#!' && [ ! -x "$script" ]; then
        echo "FALLA: $script empieza con #! pero no se puede ejecutar (chmod +x $script)"
        falla=1
    fi
done
[ "$falla" -eq 0 ] && echo "formato de C++ y scripts en orden"
exit "$falla"
