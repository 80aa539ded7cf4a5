#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX's Debian package, and runs the tests that its build runs, in a
# clean root of the other supported Debian release (Debian 13 on a Debian 12
# machine, Debian 12 on any other), as a Debian maintainer's sbuild does for
# each release; then lintian of that release looks at it, and autopkgtest,
# the real runner, runs the package's own tests on it, installed there.
#
#     sh herramientas/otraversion.sh
#
# The root, with what the package's build needs as debian/control says, is
# made with mmdebstrap (without root where the machine allows it) and kept
# in construccion/otraversion as a tarball compressed with zstd, made again
# only when that release of the archive, debian/control or this script
# changes. Each run unpacks it anew. It exits 77, saying why, when the archive cannot be
# reached.
set -eu
# chroot is in sbin, which a user's PATH on Debian does not have.
PATH="$PATH:/usr/sbin:/sbin"
raiz=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_OTRA_VERSION

# shellcheck disable=SC1091 # the machine's, not this tree's
propia=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case $propia in
bookworm) otra=trixie nombre="Debian 13" ;;
*) otra=bookworm nombre="Debian 12" ;;
esac
espejo=http://deb.debian.org/debian
carpeta="$raiz/construccion/otraversion"
mkdir -p "$carpeta"

# The release file says whether the archive answers, and when that release
# last changed.
if ! /usr/lib/apt/apt-helper download-file "$espejo/dists/$otra/InRelease" "$carpeta/InRelease" \
    >"$carpeta/InRelease.log" 2>&1; then
    echo "no se alcanza el archivo de Debian ($espejo) para armar la raíz de $nombre"
    exit 77
fi
# Keyed by that release's date, by what debian/control and
# debian/tests/control ask for, and by how the root is made: this script.
clave=$( (sed -n 's/^Date: //p' "$carpeta/InRelease"; cat "$raiz/debian/control" "$raiz/debian/tests/control" "$0") |
    sha256sum | cut -c 1-16)
tarball="$carpeta/raiz-$otra-$clave.tar.zst"
if [ ! -s "$tarball" ]; then
    # mmdebstrap compresses by the name's ending.
    nueva="$carpeta/nueva.tar.zst"
    rm -f "$carpeta"/raiz-*.tar* "$nueva"
    echo "Armando la raíz de $nombre ($otra) con mmdebstrap"
    # shellcheck disable=SC2016 # expanded by mmdebstrap's hooks
    if ! mmdebstrap --mode=auto --format=tar --variant=apt \
        --include="build-essential,dpkg-dev,lintian,autopkgtest,$(paquetes_de tests/control Depends | tr -s ' ' ',' | sed 's/,$//')" \
        --customize-hook='mkdir -p "$1/tmp/tqx/debian"' \
        --customize-hook="copy-in $raiz/debian/control $raiz/debian/changelog /tmp/tqx/debian" \
        --customize-hook='chroot "$1" apt-get build-dep -y -q /tmp/tqx' \
        --customize-hook='rm -rf "$1/tmp/tqx" "$1"/var/cache/apt/archives/*.deb' \
        "$otra" "$nueva" "$espejo" >"$carpeta/raiz.log" 2>&1; then
        echo "No se pudo armar la raíz de $nombre; ver $carpeta/raiz.log" >&2
        exit 1
    fi
    mv "$nueva" "$tarball"
fi

trabajo=$(mktemp -d "$carpeta/trabajo.XXXXXX")
trap 'rm -rf "$trabajo"' EXIT
mkdir "$trabajo/raiz"
# Its device nodes are not made here: the few a build needs are bound in.
tar -C "$trabajo/raiz" --zstd --exclude=./dev/* -xf "$tarball"
version=$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)
# The source as paquete.sh makes it: the upstream tarball and debian/.
sh "$raiz/herramientas/paquete.sh" --solo-fuente "$trabajo/raiz/build"

# In a mount namespace of its own, as root or as this user mapped to root,
# and a process namespace, whose /proc a user may mount: the mounts go with
# them. No serial device of this machine is in there.
# shellcheck disable=SC2016 # expanded by the shell that runs it
dentro='
    r=$1
    for nodo in null zero full random urandom tty; do
        : >"$r/dev/$nodo"
        mount --bind "/dev/$nodo" "$r/dev/$nodo"
    done
    mkdir -p "$r/dev/pts" "$r/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$r/dev/pts"
    ln -sf pts/ptmx "$r/dev/ptmx"
    mount -t proc proc "$r/proc"
    mount -t tmpfs tmpfs "$r/tmp"
    mount -t tmpfs tmpfs "$r/dev/shm"
    # autopkgtest installs the package with apt, which may look up the archive.
    : >"$r/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$r/etc/resolv.conf"
    chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LC_ALL=C.UTF-8 \
        DEB_BUILD_OPTIONS="parallel=$2" sh -euc "
        cd /build/tqx-${3%-*}
        dpkg-buildpackage -us -uc
        lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 ../tqx_$3_*.changes
        echo lintian: sin observaciones
        autopkgtest --output-dir /tmp/autopkgtest ../tqx_$3_*.changes -- null
        echo autopkgtest: sin fallas"
'
como="unshare --mount --pid --fork --propagation private"
# Without root: this user as root, and its subordinate IDs (/etc/subuid) as
# the others, so that apt can become _apt and a test can give a file away.
[ "$(id -u)" -eq 0 ] || como="unshare --map-root-user --map-auto --mount --pid --fork --propagation private"
echo "Armando y probando el paquete en $nombre ($otra)"
if $como sh -euc "$dentro" sh "$trabajo/raiz" "$(nproc)" "$version" >"$carpeta/registro.txt" 2>&1; then
    grep -E 'tests passed|lintian: sin observaciones|autopkgtest: sin fallas' "$carpeta/registro.txt" || true
    echo "El paquete se armó y pasó sus pruebas, lintian y autopkgtest en $nombre"
else
    tail -n 40 "$carpeta/registro.txt" >&2
    echo "El paquete no se armó o no pasó en $nombre; ver $carpeta/registro.txt" >&2
    exit 1
fi
