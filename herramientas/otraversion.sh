#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX's Debian package, and runs the tests that its build runs, in a
# clean root of another Debian release, as a Debian maintainer's sbuild
# does: as an ordinary user, in a root that holds only build-essential,
# fakeroot and what debian/control asks for to build. Then, in a fresh root
# of that release, that release's lintian looks at the result, its info
# tags too (an override that no longer matches is one), and autopkgtest,
# the real runner, runs the package's own tests on it, installed there.
# In a stable release, Orca then reads the window there, as
# pruebas/lector/escucha.py has it read on this machine.
#
#     sh herramientas/otraversion.sh [VERSIÓN]
#
# VERSIÓN is a Debian codename; by default the other supported release:
# Debian 13 on a Debian 12 machine, Debian 12 on any other. herramientas/
# probar.sh also looks at sid, the next release as it stands today.
#
# The roots are made with mmdebstrap (without root where the machine allows
# it) and kept in construccion/otraversion/ as tarballs compressed with
# zstd, made again only when that release of the archive, what debian/ asks
# for, or this script changes. Each run unpacks them anew. It exits 77,
# saying why, when the archive cannot be reached.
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
otra=${1:-}
if [ -z "$otra" ]; then
    case $propia in
    bookworm) otra=trixie ;;
    *) otra=bookworm ;;
    esac
fi
case $otra in
bookworm) nombre="Debian 12" ;;
trixie) nombre="Debian 13" ;;
*) nombre="Debian $otra" ;;
esac
espejo=http://deb.debian.org/debian
carpeta="$raiz/construccion/otraversion/$otra"
mkdir -p "$carpeta"
# The archive's copy of sid may be a snapshot older than its Release file
# allows; a stable release's file does not expire. It goes to apt as an
# option, not as a file: without root, mmdebstrap looks for a file from
# inside its own namespace, which cannot read a home of mode 0700, and then
# takes the file's name for an option and forgets the setting.
vigente=true
[ "$otra" = sid ] && vigente=false
# The one root of each release that earlier runs kept, before the build and
# the look at it had one each, and the apt settings once kept in a file.
rm -f "$raiz/construccion/otraversion"/raiz-*.tar.zst "$carpeta/apt.conf"

# The release file says whether the archive answers, and when that release
# last changed.
if ! /usr/lib/apt/apt-helper -o "Acquire::Check-Valid-Until=$vigente" download-file "$espejo/dists/$otra/InRelease" \
    "$carpeta/InRelease" >"$carpeta/InRelease.log" 2>&1; then
    echo "no se alcanza el archivo de Debian ($espejo) para armar la raíz de $nombre"
    exit 77
fi

# A root of that release in a tarball, kept while its key holds: the
# release's date, what debian/control and debian/tests/control ask for, and
# this script.
clave=$( (sed -n 's/^Date: //p' "$carpeta/InRelease"; cat "$raiz/debian/control" "$raiz/debian/tests/control" "$0") |
    sha256sum | cut -c 1-16)
raiz_de() {
    tipo=$1
    shift
    tarball="$carpeta/$tipo-$clave.tar.zst"
    if [ ! -s "$tarball" ]; then
        rm -f "$carpeta/$tipo"-*.tar.zst
        echo "Armando la raíz de $nombre ($otra) para $tipo con mmdebstrap" >&2
        # mmdebstrap compresses by the name's ending.
        if ! mmdebstrap --mode=auto --format=tar --variant=apt --aptopt="Acquire::Check-Valid-Until \"$vigente\"" "$@" \
            "$otra" "$carpeta/nueva.tar.zst" "$espejo" >"$carpeta/$tipo.log" 2>&1; then
            echo "No se pudo armar la raíz de $nombre para $tipo; ver $carpeta/$tipo.log" >&2
            exit 1
        fi
        mv "$carpeta/nueva.tar.zst" "$tarball"
    fi
    echo "$tarball"
}
# To build: build-essential, fakeroot and the Build-Depends, and the user
# who builds, 1000, as a maintainer's machine has it.
# shellcheck disable=SC2016 # expanded by mmdebstrap's hooks
armado=$(raiz_de armado --include=build-essential,fakeroot \
    --customize-hook='mkdir -p "$1/tmp/tqx/debian"' \
    --customize-hook="copy-in $raiz/debian/control $raiz/debian/changelog /tmp/tqx/debian" \
    --customize-hook='chroot "$1" apt-get build-dep -y -q /tmp/tqx' \
    --customize-hook='echo "constructor:x:1000:1000::/build:/bin/sh" >>"$1/etc/passwd"' \
    --customize-hook='echo "constructor:x:1000:" >>"$1/etc/group"' \
    --customize-hook='rm -rf "$1/tmp/tqx" "$1"/var/cache/apt/archives/*.deb')
# To look at the result: lintian, autopkgtest and what the package's tests
# need, and nothing the build needed; in a stable release, Orca and its
# desktop session too. sid's Orca is no release's yet.
lector=""
[ "$otra" = sid ] || lector=$PAQUETES_LECTOR
# shellcheck disable=SC2016 # expanded by mmdebstrap's hooks
revision=$(raiz_de revision \
    --include="lintian,autopkgtest,$(echo "$(paquetes_de tests/control Depends) $lector" | tr -s ' \n' ',' |
        sed 's/^,//; s/,$//')" \
    --customize-hook='rm -rf "$1"/var/cache/apt/archives/*.deb')

# In a mount namespace of its own, as root or as this user mapped to root,
# and a process namespace, whose /proc a user may mount: the mounts go with
# them. Without root: this user as root, and its subordinate IDs
# (/etc/subuid) as the others, so that the builder is another user, apt can
# become _apt and a test can give a file away.
mapeo=""
[ "$(id -u)" -eq 0 ] || mapeo="--map-root-user --map-auto"
como="unshare $mapeo --mount --pid --fork --propagation private"

trabajo=$(mktemp -d "$carpeta/trabajo.XXXXXX")
# What the builder made belongs to a subordinate ID, which only the same
# mapping may remove.
trap 'unshare $mapeo rm -rf "$trabajo"' EXIT
mkdir "$trabajo/armado" "$trabajo/revision"
# Their device nodes are not made here: the few a build needs are bound in.
tar -C "$trabajo/armado" --zstd --exclude=./dev/* -xf "$armado"
tar -C "$trabajo/revision" --zstd --exclude=./dev/* -xf "$revision"
version=$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)
# The source as paquete.sh makes it: the upstream tarball and debian/.
sh "$raiz/herramientas/paquete.sh" --solo-fuente "$trabajo/armado/build"

# No serial device of this machine is in the namespace. $1 is the root, $2
# the user that runs $3 there.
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
    mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
    mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
    # autopkgtest installs the package with apt, which may look up the archive.
    : >"$r/etc/resolv.conf"
    mount --bind /etc/resolv.conf "$r/etc/resolv.conf"
    chroot --userspec="$2" "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp LC_ALL=C.UTF-8 \
        DEB_BUILD_OPTIONS="parallel=$(nproc)" sh -euc "$3"
'

echo "Armando el paquete en $nombre ($otra), como un usuario sin privilegios"
# shellcheck disable=SC2016 # expanded in the root
construir='
    [ "$(id -u)" -ne 0 ] || { echo "el paquete no se arma como root"; exit 1; }
    cd /build/tqx-'"${version%-*}"'
    dpkg-buildpackage -us -uc'
if ! $como sh -euc "chown -R 1000:1000 \"\$1/build\"; $dentro" sh "$trabajo/armado" 1000:1000 "$construir" \
    >"$carpeta/armado.txt" 2>&1; then
    tail -n 40 "$carpeta/armado.txt" >&2
    echo "El paquete no se armó en $nombre; ver $carpeta/armado.txt" >&2
    exit 1
fi
grep -E 'tests passed' "$carpeta/armado.txt" || true

mkdir "$trabajo/revision/resultado"
# What the build left: the source package, the program's and its debug
# symbols, and the .changes that names them all.
cp "$trabajo/armado/build/"tqx*_"${version}"* "$trabajo/armado/build/tqx_${version%-*}.orig.tar.xz" \
    "$trabajo/revision/resultado/"
# Orca's window, as that release's build made it, and the steps it is read by.
if [ -n "$lector" ]; then
    mkdir "$trabajo/revision/lector"
    cp "$trabajo/armado/build/tqx-${version%-*}/obj-tqx/pruebas/tqx-lector" \
        "$raiz/pruebas/lector/escucha.py" "$raiz/pruebas/lector/pasos.py" "$trabajo/revision/lector/"
fi
# lintian by TQX's rules (revisionlintian.sh), with that release's lintian.
cp "$raiz/herramientas/revisionlintian.sh" "$trabajo/revision/revisionlintian.sh"
sid=""
[ "$otra" != sid ] || sid="--sid"
# shellcheck disable=SC2016 # expanded in the root
revisar='
    cd /resultado
    falla=0
    sh /revisionlintian.sh '"$sid"' tqx_'"$version"'_*.changes || falla=1
    # The root keeps no list of the archive: autopkgtest gets it first
    # (--apt-upgrade), to install the package and what it depends on.
    if autopkgtest --apt-upgrade --output-dir /tmp/autopkgtest tqx_'"$version"'_*.changes -- null; then
        echo autopkgtest: sin fallas
    else
        echo autopkgtest: falló
        falla=1
    fi
    if [ -d /lector ]; then
        # What autopkgtest installed, the libraries the window needs, stays;
        # the package is installed again should it not have.
        apt-get install -y -q --no-install-recommends ./tqx_'"$version"'_*.deb >/tmp/apt-lector.txt 2>&1 ||
            cat /tmp/apt-lector.txt
        estado=0
        /lector/escucha.py /lector/tqx-lector || estado=$?
        case $estado in
        0) echo "lector: Orca dijo lo que debe" ;;
        77) echo "lector: omitido" ;;
        *)
            echo "lector: falló"
            falla=1
            ;;
        esac
    fi
    exit "$falla"'
hecho="lintian y autopkgtest"
[ -z "$lector" ] || hecho="lintian, autopkgtest y la lectura de Orca"
echo "Revisando el paquete en una raíz nueva de $nombre: $hecho"
if $como sh -euc "$dentro" sh "$trabajo/revision" 0:0 "$revisar" >"$carpeta/revision.txt" 2>&1; then
    grep -E '^(lintian|autopkgtest|lector): ' "$carpeta/revision.txt" || true
    # A reading that could not be had is said, for probar.sh to count.
    if grep -q '^lector: omitido' "$carpeta/revision.txt"; then
        echo "OMITIDA (Orca en $nombre): $(sed -n 's/^OMITIDA: //p' "$carpeta/revision.txt" | head -n 1)"
        hecho="lintian y autopkgtest"
    fi
    echo "El paquete se armó y pasó sus pruebas, $hecho en $nombre"
else
    tail -n 40 "$carpeta/revision.txt" >&2
    grep -E '^([EWP]: tqx|(lintian|autopkgtest|lector): |OMITIDA)' "$carpeta/revision.txt" >&2 || true
    echo "El paquete no pasó $hecho en $nombre; ver $carpeta/revision.txt" >&2
    exit 1
fi
