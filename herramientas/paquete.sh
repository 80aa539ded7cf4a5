#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX's Debian packages with dpkg-buildpackage, the source package
# (.dsc, with the upstream tarball and debian/) and the program's (.deb),
# into the folder given (construccion/paquete when none is). The build runs
# the tests that need neither a display nor root.
#
#     sh herramientas/paquete.sh [CARPETA]
#     sh herramientas/paquete.sh --solo-fuente CARPETA
#     sh herramientas/paquete.sh --sin-instalar CARPETA
#
# The upstream tarball is a commit's, HEAD's, as git archive gives it, never
# the working tree's: the same version is always the same tarball, and an
# edit not committed is said, and left out. It holds neither debian/ nor
# untracked files. From a tree without git (an unpacked tarball), the whole
# tree but construccion/ and debian/.
# With --solo-fuente it leaves the tarball and the unpacked source, with
# debian/, in CARPETA and builds nothing. With --sin-instalar, as the test
# run's own check uses it, it installs nothing: a missing package is an
# error, and said so.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
solo_fuente=false
instalar=true
case ${1:-} in
--solo-fuente)
    solo_fuente=true
    shift
    ;;
--sin-instalar)
    instalar=false
    shift
    ;;
esac
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
if [ "$solo_fuente" = false ]; then
    # shellcheck disable=SC2086
    if [ "$instalar" = true ]; then
        instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PAQUETE
    else
        exigir_instalados $PAQUETES_COMPILACION $PAQUETES_PAQUETE
    fi
fi

salida=${1:-$raiz/construccion/paquete}
mkdir -p "$salida"
version=$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)
upstream=${version%-*}
original="$salida/tqx_$upstream.orig.tar.xz"
fuente="$salida/tqx-$upstream"
rm -rf "$fuente" "$original"
if git -C "$raiz" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    commit=$(git -C "$raiz" rev-parse HEAD)
    # The index is never written: a status that writes it fails without a
    # word while anything else holds its lock.
    if [ -n "$(git -C "$raiz" --no-optional-locks status --porcelain --untracked-files=no)" ]; then
        echo "aviso: el tarball es del commit $commit; los cambios sin commit no van en él" >&2
    fi
    # git archive keeps the commit in the tarball (git get-tar-commit-id
    # reads it back) and dates every file by it; xz on one thread packs the
    # same whatever the cores. Each step apart, so that a failed one stops.
    git -C "$raiz" archive --format=tar --prefix="tqx-$upstream/" -o "${original%.xz}" "$commit" -- . ':(exclude)debian'
    xz -6 -T1 -f "${original%.xz}"
    tar -C "$salida" -xJf "$original"
    git -C "$raiz" archive --format=tar --prefix="tqx-$upstream/" "$commit" -- debian | tar -C "$salida" -xf -
else
    tar -C "$raiz" --exclude=./construccion --exclude=./debian --transform "s,^\.,tqx-$upstream," -cJf "$original" .
    tar -C "$salida" -xJf "$original"
    cp -R "$raiz/debian" "$fuente/debian"
fi
[ "$solo_fuente" = true ] && exit 0
(cd "$fuente" && dpkg-buildpackage -us -uc)
rm -rf "$fuente"
ls "$salida/tqx_${version}_"*.deb
