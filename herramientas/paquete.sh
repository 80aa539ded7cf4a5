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
# The upstream tarball holds what git tracks, as it stands in the working
# tree, never debian/ nor untracked files; from a tree without git, the
# whole tree but construccion/ and debian/.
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
    # The list read from git's index, never written: git stash create locks
    # it, and fails without a word while anything else holds the lock. The
    # files as they stand, in a tarball that the same tree makes the same.
    fecha=$(git -C "$raiz" log -1 --format=%ct)
    git -C "$raiz" ls-files -z -- . ':(exclude)debian' \
        | tar -C "$raiz" --null -T - --ignore-failed-read --sort=name --mtime="@$fecha" --owner=0 --group=0 \
            --numeric-owner --transform "s,^,tqx-$upstream/," -cJf "$original"
else
    tar -C "$raiz" --exclude=./construccion --exclude=./debian --transform "s,^\.,tqx-$upstream," -cJf "$original" .
fi
tar -C "$salida" -xJf "$original"
# debian/ as git tracks it too, where there is git: nothing a run left there.
if git -C "$raiz" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$raiz" ls-files -z -- debian | tar -C "$raiz" --null -T - -cf - | tar -C "$fuente" -xf -
else
    cp -R "$raiz/debian" "$fuente/debian"
fi
[ "$solo_fuente" = true ] && exit 0
(cd "$fuente" && dpkg-buildpackage -us -uc)
rm -rf "$fuente"
ls "$salida/tqx_${version}_"*.deb
