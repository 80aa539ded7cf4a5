#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds the Debian guest, of the host's own suite, in which the real-driver tests run TQX:
#
#     sh invitado.sh CARPETA AGENTE PROGRAMA CHIPFALSO
#
# In CARPETA it keeps, each rebuilt only when a package it comes from
# changes:
#   - Debian's own kernel, fetched with apt-get download and unpacked, never
#     installed: its uncompressed image (booting the ELF skips the
#     decompression, seconds under emulation) and the modules the tests use;
#   - a minbase root with TQX's run-time libraries, made by mmdebstrap
#     without root (in a user namespace) where this user is not root, as an
#     ext2 image that the guest opens with snapshot=on, so that it starts
#     clean.
# Then it writes arranque.cpio, the initramfs of this run: busybox, those
# modules, the guest's start-up, PROGRAMA (tqx as built from this tree),
# AGENTE, which drives TQX's window in the guest, and CHIPFALSO, the USB
# serial chips it fakes. Last, it prints the
# kernel's and the root's paths.
set -eu
# depmod, modprobe and the ext2 tools are in sbin, which a user's PATH on
# Debian does not have.
PATH="$PATH:/usr/sbin:/sbin"
carpeta=$1
agente=$2
programa=$3
chipfalso=$4
fuentes=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pruebas/controladores/modulos.sh
. "$fuentes/modulos.sh"
mkdir -p "$carpeta"
carpeta=$(cd "$carpeta" && pwd)

# What the guest runs on besides TQX: Qt's libraries and the setpriv of
# util-linux, which minbase has; an X server and xdotool, for the program
# itself driven by its keys.
PAQUETES_RAIZ="libqt6widgets6 libqt6test6 fonts-liberation xvfb xauth xdotool"
# The drivers under test and what they need: the 16550A is built in; the
# FTDI adapter sits on xhci; the CDC ACM device is the kernel's own serial
# gadget on its dummy controller; the fake chips are gadgets too, on
# configfs and FunctionFS, each with its own driver; virtio carries the
# disk, the console and the channels to the test.
# The guest loads them with insmod, in the order worked out here, so what
# the kernel would ask for by name is named too: ext4's checksum and the
# gadget's ACM function.
MODULOS="virtio_pci virtio_blk virtio_console crc32c_generic ext4 xhci_pci usbserial ftdi_sio cdc_acm
    dummy_hcd usb_f_acm g_serial usbmon configfs usb_f_fs ch341 cp210x pl2303 vhci-hcd"

version() { apt-cache policy "$1" | awk '/Candidate:/ { print $2; exit }'; }

# The guest is of the host's own suite, so that the TQX built here runs in it.
# shellcheck disable=SC1091 # the host's, not this tree's
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || {
    echo "/etc/os-release no nombra la versión de Debian (VERSION_CODENAME)" >&2
    exit 1
}

# The kernel: the image package, and, where Debian splits it (sid), the
# packages of its binary and its modules.
paquete=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
if [ -z "$paquete" ] || [ -z "$(version "$paquete")" ]; then
    echo "apt no conoce el núcleo de Debian (linux-image-amd64): falta «apt-get update»" >&2
    exit 1
fi
partes=$(apt-cache depends "$paquete" 2>/dev/null | awk '/Depends: linux-(binary|modules)-/ { print $2 }')
nucleo="$carpeta/nucleo-$paquete-$(version "$paquete")-$( (echo "$MODULOS"; cat "$0" "$fuentes/modulos.sh") | sha256sum | cut -c 1-8)"
if [ ! -s "$nucleo/vmlinux" ]; then
    rm -rf "$carpeta"/nucleo-*
    temporal="$nucleo.tmp"
    mkdir -p "$temporal"
    # Where apt's own download user may write, as root too.
    chmod 777 "$temporal"
    for p in "$paquete" $partes; do
        (cd "$temporal" && apt-get download -q "$p=$(version "$p")") >&2
    done
    for deb in "$temporal"/*.deb; do
        dpkg-deb -x "$deb" "$temporal/deb"
    done
    imagen=$(ls "$temporal"/deb/boot/vmlinuz-*)
    # The bzImage holds the kernel's ELF compressed, after its own start-up
    # code: with xz up to Debian 12, with zstd since 13. Each stops with an
    # error at the padding past the end.
    inicio=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$imagen" | head -n 1 | cut -d: -f1)
    if [ -n "$inicio" ]; then
        tail -c "+$((inicio + 1))" "$imagen" | xz -dcq >"$temporal/vmlinux" 2>/dev/null || true
    else
        inicio=$(LC_ALL=C grep -obUaP '\x28\xb5\x2f\xfd' "$imagen" | head -n 1 | cut -d: -f1)
        tail -c "+$((inicio + 1))" "$imagen" | zstd -dcq >"$temporal/vmlinux" 2>/dev/null || true
    fi
    [ "$(head -c 4 "$temporal/vmlinux" | od -An -c | tr -d ' ')" = '177ELF' ] || {
        echo "No se pudo descomprimir el núcleo $imagen" >&2
        exit 1
    }
    # /lib/modules up to Debian 12, /usr/lib/modules since 13: depmod and
    # modprobe look in the first.
    if [ ! -d "$temporal/deb/lib/modules" ]; then
        mkdir -p "$temporal/deb/lib"
        ln -s ../usr/lib/modules "$temporal/deb/lib/modules"
    fi
    version_nucleo=$(ls "$temporal/deb/lib/modules")
    # The package leaves modules.dep to its installation.
    depmod -b "$temporal/deb" "$version_nucleo"
    # shellcheck disable=SC2086 # a word a module
    copiar_modulos "$temporal/deb" "$version_nucleo" "$temporal/modulos" $MODULOS
    rm -rf "$temporal/deb" "$temporal"/*.deb
    mv "$temporal" "$nucleo"
fi

# The root, keyed by the versions of what it is made of and by how: this
# script.
clave=$( (cat "$0"; echo "$suite"; for p in $PAQUETES_RAIZ; do echo "$p $(version "$p")"; done) | sha256sum | cut -c 1-16)
raiz="$carpeta/raiz-$clave.ext2"
if [ ! -s "$raiz" ]; then
    rm -f "$carpeta"/raiz-*.ext*
    nueva="$carpeta/nueva.ext2"
    # The technician is in dialout, as Debian puts serial users; someone
    # else is not.
    # shellcheck disable=SC2016 # expanded by mmdebstrap's hooks
    if ! mmdebstrap --mode=auto --variant=minbase --format=ext2 --include="$(echo "$PAQUETES_RAIZ" | tr ' ' ,)" \
        --customize-hook='chroot "$1" useradd -m -u 1000 -G dialout tecnico' \
        --customize-hook='chroot "$1" useradd -m -u 1001 ajeno' \
        --customize-hook='rm -rf "$1"/usr/share/doc "$1"/usr/share/man "$1"/usr/share/locale "$1"/usr/share/info' \
        --customize-hook='mkdir -p "$1/opt/tqx"' \
        "$suite" "$nueva" http://deb.debian.org/debian >"$carpeta/raiz.log" 2>&1; then
        echo "No se pudo armar la raíz del invitado; ver $carpeta/raiz.log" >&2
        exit 1
    fi
    # No more room than the guest needs, and some to write in.
    e2fsck -fy "$nueva" >>"$carpeta/raiz.log" 2>&1 || true
    bloques=""
    if resize2fs -M "$nueva" >>"$carpeta/raiz.log" 2>&1; then
        bloques=$(dumpe2fs -h "$nueva" 2>>"$carpeta/raiz.log" | sed -n 's/^Block count: *//p')
    fi
    if [ -z "$bloques" ] || ! resize2fs "$nueva" "$((bloques + 65536))" >>"$carpeta/raiz.log" 2>&1; then
        echo "No se pudo ajustar el tamaño de la raíz del invitado; ver $carpeta/raiz.log" >&2
        exit 1
    fi
    mv "$nueva" "$raiz"
fi

# This run's initramfs.
arbol=$(mktemp -d)
trap 'rm -rf "$arbol"' EXIT
mkdir -p "$arbol/bin" "$arbol/modulos" "$arbol/tqx" "$arbol/dev" "$arbol/proc" "$arbol/sys" "$arbol/raiz"
cp /bin/busybox "$arbol/bin/busybox"
cp "$nucleo"/modulos/* "$arbol/modulos/"
cp "$fuentes/init" "$arbol/init"
cp "$agente" "$arbol/tqx/agente"
cp "$programa" "$arbol/tqx/tqx"
cp "$chipfalso" "$arbol/tqx/chipfalso"
chmod 755 "$arbol/init"
(cd "$arbol" && find . | cpio -o -H newc --quiet) >"$carpeta/arranque.cpio"

echo "$nucleo/vmlinux"
echo "$raiz"
