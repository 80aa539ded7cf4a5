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

# The C++ is written as clang-format 14 writes it, Debian 12's: Debian 13's
# clang-format 19 joins short functions of a class that 14 keeps apart, and
# neither takes the other's output, so one version is the judge. Where it
# is missing, that part is skipped, and the run says why.
formato=""
for candidato in clang-format-14 clang-format; do
    if command -v "$candidato" >/dev/null 2>&1 \
        && "$candidato" --version | grep -q 'clang-format version 14\.'; then
        formato=$candidato
        break
    fi
done
omitida=""
if [ -z "$formato" ]; then
    omitida="el formato de C++ se juzga con clang-format 14 (el de Debian 12), que esta máquina no tiene: $(clang-format --version 2>/dev/null || echo 'no hay clang-format')"
else
    find . -path ./construccion -prune -o -path ./.git -prune -o \( -name '*.cpp' -o -name '*.h' \) -print \
        | sort >"$lista"
    while read -r archivo; do
        if ! "$formato" --dry-run -Werror "$archivo" >/dev/null 2>&1; then
            echo "FALLA: clang-format cambiaría $archivo ($formato -i $archivo)"
            falla=1
        fi
    done <"$lista"
fi

{
    find . -path ./construccion -prune -o -path ./.git -prune -o -name '*.sh' -print
    echo ./.ci/run
    # The upstream tarball holds no debian/.
    [ ! -d ./debian ] || echo ./debian/tests/linea-de-ordenes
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
[ "$falla" -eq 0 ] || exit 1
if [ -n "$omitida" ]; then
    echo "scripts en orden"
    echo "OMITIDA: $omitida"
    exit 77
fi
echo "formato de C++ y scripts en orden"
