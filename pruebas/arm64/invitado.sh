#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds the arm64 guest in which TQX runs on the Raspberry Pi's UARTs:
#
#     sh invitado.sh CARPETA
#
# TQX and tqx-agente are built for arm64 from this tree, with Debian's cross
# compiler: under emulation a native build takes minutes, and this machine
# may have no binfmt_misc to run arm64 programs at all. In CARPETA it keeps,
# made again only when this script or the release changes:
#   - a root of the host's release for building (amd64, with the arm64
#     architecture added): crossbuild-essential-arm64, Qt for arm64 to link
#     with and the host's Qt tools to run; made by mmdebstrap, without root
#     where this user is not root, and unpacked in cruce/;
#   - the guest's arm64 system, unpacked and never installed, since nothing
#     of arm64 can run here: Debian's own kernel and modules, busybox, and
#     TQX's run-time libraries with what they need, in invitado/.
# Then it builds TQX in compilado/ (incrementally) and its Debian package for
# arm64, which the guest installs, and writes
# arranque.cpio, the guest's whole root as its initramfs: that system, less
# what TQX does not use, the guest's start-up and the two programs; and
# raspi3b.dtb, the Raspberry Pi 3 B's device tree for QEMU's raspi3b board.
# Last, it prints the paths of the kernel, the initramfs, that tree and the
# package.
# shellcheck disable=SC2086 # $mapeo holds options, each a word
set -eu
PATH="$PATH:/usr/sbin:/sbin"
carpeta=$1
fuentes=$(cd "$(dirname "$0")/../.." && pwd)
aqui="$fuentes/pruebas/arm64"
# shellcheck source=pruebas/controladores/modulos.sh
. "$fuentes/pruebas/controladores/modulos.sh"
mkdir -p "$carpeta"
carpeta=$(cd "$carpeta" && pwd)
espejo=http://deb.debian.org/debian

# shellcheck disable=SC1091 # the host's, not this tree's
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || {
    echo "/etc/os-release no nombra la versión de Debian (VERSION_CODENAME)" >&2
    exit 1
}

# What the guest runs on: Qt's libraries, the narrow font TQX is drawn
# with, busybox for its start-up, and the kernel; an X server, Qt's
# platform for it and xdotool, for the program itself driven by its keys;
# dpkg, which installs TQX's package.
PAQUETES_INVITADO="linux-image-arm64 busybox-static libqt6widgets6 libqt6network6 libqt6test6 fonts-liberation
    qt6-qpa-plugins xvfb xauth xdotool dpkg"
# What the cross build needs: the compiler, CMake, and Qt twice; and
# debhelper, for the Debian package.
PAQUETES_CRUCE="crossbuild-essential-arm64 build-essential debhelper cmake make qt6-base-dev:arm64
    libxkbcommon-dev:arm64 qt6-base-dev qt6-base-dev-tools"

# As root or as this user mapped to root, with its subordinate IDs.
mapeo=""
[ "$(id -u)" -eq 0 ] || mapeo="--map-root-user --map-auto"

clave=$( (cat "$0"; echo "$suite $PAQUETES_INVITADO $PAQUETES_CRUCE") | sha256sum | cut -c 1-16)
if [ ! -e "$carpeta/listo-$clave" ]; then
    # What an earlier key left: files of subordinate IDs, which only the
    # same mapping may remove.
    unshare $mapeo rm -rf "$carpeta/cruce" "$carpeta/invitado" "$carpeta/compilado"
    rm -f "$carpeta"/listo-* "$carpeta"/*.tar
    # shellcheck disable=SC2016 # expanded by mmdebstrap's hook
    if ! mmdebstrap --mode=auto --variant=apt --architectures=amd64,arm64 \
        --include="$(echo $PAQUETES_CRUCE | tr ' ' ,)" \
        --customize-hook='rm -rf "$1"/usr/share/doc "$1"/usr/share/man "$1"/usr/share/locale' \
        "$suite" "$carpeta/cruce.tar" "$espejo" >"$carpeta/cruce.log" 2>&1; then
        echo "No se pudo armar la raíz de la compilación para arm64; ver $carpeta/cruce.log" >&2
        exit 1
    fi
    if ! mmdebstrap --mode=auto --variant=extract --architectures=arm64 \
        --include="$(echo $PAQUETES_INVITADO | tr ' ' ,)" \
        "$suite" "$carpeta/invitado.tar" "$espejo" >"$carpeta/invitado.log" 2>&1; then
        echo "No se pudo bajar el sistema arm64 del invitado; ver $carpeta/invitado.log" >&2
        exit 1
    fi
    # Unpacked by this user: what it unpacks is its own, and root inside
    # the mapping. No device nodes: the build binds the few it needs.
    mkdir "$carpeta/cruce" "$carpeta/invitado"
    tar -C "$carpeta/cruce" --exclude='./dev/*' -xf "$carpeta/cruce.tar"
    tar -C "$carpeta/invitado" --exclude='./dev/*' -xf "$carpeta/invitado.tar"
    rm -f "$carpeta/cruce.tar" "$carpeta/invitado.tar"
    : >"$carpeta/listo-$clave"
fi

# TQX for arm64, from this tree as it is now: bound into the build root,
# read-only, with the build folder beside it. Then TQX's Debian package for
# arm64, from the source package that herramientas/paquete.sh makes (of
# this tree's last commit), cross-built as Debian's own cross builds are:
# the arm64 build dependencies, without the tests' (nocheck), which could
# not run here. The package is built again only when its source changed:
# the upstream tarball is the same for the same commit, byte for byte, and
# the two guests' tests each run this script.
mkdir -p "$carpeta/compilado" "$carpeta/cruce/fuentes" "$carpeta/cruce/compilado"
fuente="$carpeta/cruce/fuente"
unshare $mapeo rm -rf "$fuente"
if ! sh "$fuentes/herramientas/paquete.sh" --solo-fuente "$fuente" >"$carpeta/paquete.log" 2>&1; then
    cat "$carpeta/paquete.log" >&2
    echo "No se armó el paquete fuente; ver $carpeta/paquete.log" >&2
    exit 1
fi
clave_paquete=$( (cat "$fuente"/*.orig.tar.xz; cd "$fuente"/tqx-*/ && find debian -type f -print0 | LC_ALL=C sort -z |
    xargs -0 cat) | sha256sum | cut -c 1-16)
armar_paquete=no
if [ -e "$carpeta/cruce/paquete/clave-$clave_paquete" ]; then
    unshare $mapeo rm -rf "$fuente"
else
    unshare $mapeo rm -rf "$carpeta/cruce/paquete"
    mv "$fuente" "$carpeta/cruce/paquete"
    armar_paquete=si
fi
# shellcheck disable=SC2016 # expanded by the shell in the namespace
if ! unshare $mapeo --mount --pid --fork --propagation private sh -euc '
    r=$1
    for nodo in null zero urandom; do
        : >"$r/dev/$nodo"
        mount --bind "/dev/$nodo" "$r/dev/$nodo"
    done
    mount -t proc proc "$r/proc"
    mount --bind -o ro "$2" "$r/fuentes"
    mount --bind "$3" "$r/compilado"
    chroot "$r" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp LC_ALL=C.UTF-8 sh -euc "
        cmake -S /fuentes -B /compilado -DCMAKE_TOOLCHAIN_FILE=/fuentes/pruebas/arm64/aarch64-linux-gnu.cmake \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTQX_WERROR=ON
        cmake --build /compilado -j$(nproc) --target tqx tqx-agente
        [ $4 = no ] || {
            cd /paquete/tqx-*/
            DEB_BUILD_OPTIONS=\"nocheck parallel=$(nproc)\" dpkg-buildpackage -aarm64 -Pnocheck -b -us -uc
        }"
' sh "$carpeta/cruce" "$fuentes" "$carpeta/compilado" "$armar_paquete" >"$carpeta/compilacion.log" 2>&1; then
    tail -n 30 "$carpeta/compilacion.log" >&2
    echo "TQX no se compiló para arm64; ver $carpeta/compilacion.log" >&2
    exit 1
fi
: >"$carpeta/cruce/paquete/clave-$clave_paquete"
paquete=$(ls "$carpeta"/cruce/paquete/tqx_*_arm64.deb)

# The kernel's release, and its modules: /lib/modules up to Debian 12,
# /usr/lib/modules since 13.
invitado="$carpeta/invitado"
modulos="$invitado/lib/modules"
[ -d "$modulos" ] || modulos="$invitado/usr/lib/modules"
version=$(ls "$modulos")
nucleo=$(ls "$invitado"/boot/vmlinuz-*)
[ -e "$modulos/$version/modules.dep" ] || depmod -b "$(dirname "$(dirname "$modulos")")" "$version"

# This run's initramfs: the system less what TQX does not use (the other
# drivers and device trees, Mesa's and LLVM's hundreds of MB: the window is
# drawn without OpenGL), so that it fits twice in the Raspberry Pi 3 B's
# 1 GB, packed and unpacked,
# with users, the modules of virtio's channels in the order modprobe would
# load them, the start-up, and TQX.
arbol=$(mktemp -d)
trap 'rm -rf "$arbol"' EXIT
tar -C "$invitado" --exclude=./boot --exclude=./lib/modules --exclude=./usr/lib/modules \
    --exclude=./usr/share/doc --exclude=./usr/share/man --exclude=./usr/share/locale \
    --exclude='./usr/lib/aarch64-linux-gnu/libLLVM*' --exclude='./usr/lib/aarch64-linux-gnu/libz3*' \
    --exclude=./usr/lib/aarch64-linux-gnu/dri --exclude=./usr/lib/aarch64-linux-gnu/gconv \
    --exclude='./usr/lib/aarch64-linux-gnu/libgallium*' --exclude='./usr/lib/linux-image-*' \
    --exclude=./usr/lib/udev/hwdb.d --exclude=./usr/share/info -cf - . |
    tar -C "$arbol" -xf -
mkdir -p "$arbol/opt/tqx" "$arbol/dev" "$arbol/proc" "$arbol/sys" "$arbol/tmp" "$arbol/run"
copiar_modulos "$(dirname "$(dirname "$modulos")")" "$version" "$arbol/modulos" virtio_mmio virtio_console
# Nothing was installed: since Debian 13 nothing made the links of the
# merged /usr, where the loader (/lib/ld-linux-aarch64.so.1) and busybox
# are looked for; and no shell is /bin/sh, which the X server runs xkbcomp
# with: busybox's is.
for carpeta_usr in bin sbin lib; do
    [ -e "$arbol/$carpeta_usr" ] || ln -s "usr/$carpeta_usr" "$arbol/$carpeta_usr"
done
[ -e "$arbol/bin/sh" ] || ln -s busybox "$arbol/bin/sh"
# The technician is in dialout, as Debian puts serial users.
printf 'root:x:0:0::/root:/busybox/sh\ntecnico:x:1000:1000::/tmp:/busybox/sh\n' >"$arbol/etc/passwd"
printf 'root:x:0:\ndialout:x:20:tecnico\ntecnico:x:1000:\n' >"$arbol/etc/group"
cp "$aqui/init" "$arbol/init"
chmod 755 "$arbol/init"
cp "$carpeta/compilado/tqx" "$carpeta/compilado/pruebas/controladores/tqx-agente" "$arbol/opt/tqx/"
cp "$paquete" "$arbol/opt/tqx/tqx_arm64.deb"
(cd "$arbol" && find . | cpio -o -H newc --quiet) >"$carpeta/arranque.cpio"

# The Raspberry Pi 3 B's device tree, as Debian ships it, less its
# Bluetooth: that node makes the PL011 the Bluetooth chip's serdev
# controller, with no tty, as on a real Pi.
cp "$(ls "$invitado"/usr/lib/linux-image-*/broadcom/bcm2837-rpi-3-b.dtb)" "$carpeta/raspi3b.dtb"
fdtput -r "$carpeta/raspi3b.dtb" /soc/serial@7e201000/bluetooth

echo "$nucleo"
echo "$carpeta/arranque.cpio"
echo "$carpeta/raspi3b.dtb"
echo "$paquete"
