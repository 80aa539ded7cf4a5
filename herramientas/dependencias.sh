#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Installs the Debian packages that TQX needs and are missing. The other
# scripts source it and name the packages; run by itself, as root, it
# installs everything the build and the tests need, so that root never has
# to build inside a user's clone:
#
#     sh herramientas/dependencias.sh

# Qt's CMake files look for libxkbcommon's, and say «Could NOT find XKB»
# at every configure without them; TQX itself does not use it.
PAQUETES_COMPILACION="cmake make g++ qt6-base-dev libxkbcommon-dev"
# The narrow font that the window's sizes are made for (what the package
# depends on besides Qt), and Qt's own texts in Spanish and Qt on Wayland
# (what it recommends).
PAQUETES_ESCRITORIO="fonts-liberation qt6-translations-l10n qt6-wayland"
# The window's tests run it under a Wayland compositor too, and under GNOME's
# Adwaita styles and the GTK platform theme (which needs an X server); the
# format of the C++ and of the scripts is checked.
PAQUETES_PRUEBAS="$PAQUETES_ESCRITORIO weston adwaita-qt6 qt6-gtk-platformtheme xvfb xauth clang-format shellcheck"
# What building the package needs besides, with the tests that its build
# runs (the font and Qt's Spanish texts), and what its autopkgtests need.
PAQUETES_PAQUETE="build-essential dpkg-dev debhelper lintian file desktop-file-utils appstream man-db
    fonts-liberation qt6-translations-l10n xvfb xauth python3 python3-xlib"
# libFuzzer comes with clang's runtime.
PAQUETES_FUZZ="clang libclang-rt-dev"
# The real-driver tests boot a Debian guest under QEMU, made with
# debootstrap, with a busybox initramfs and an ext4 root.
PAQUETES_MAQUINA="qemu-system-x86 mmdebstrap genext2fs uidmap busybox-static cpio e2fsprogs xz-utils zstd kmod"
# The package is also built and tested in a clean root of the other Debian
# release, made with mmdebstrap.
PAQUETES_OTRA_VERSION="mmdebstrap zstd"

# Whether this user can install with sudo: sudo is there and either needs
# no password now, or the user is in a group that Debian's sudoers lets use
# it. Asked before anything is said, so that a user whom sudo would refuse
# never sees its English refusal.
puede_usar_sudo() {
    command -v sudo >/dev/null 2>&1 || return 1
    sudo -n true >/dev/null 2>&1 && return 0
    id -Gn 2>/dev/null | tr ' ' '\n' | grep -qx -e sudo -e admin -e wheel
}

instalar_faltantes() {
    faltan=""
    for paquete in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q "install ok installed"; then
            faltan="$faltan $paquete"
        fi
    done
    [ -z "$faltan" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        como=""
    elif puede_usar_sudo; then
        como="sudo"
    else
        carpeta=${raiz:-$(pwd)}
        orden="sh herramientas/dependencias.sh"
        [ "$(pwd)" = "$carpeta" ] || orden="sh '$carpeta/herramientas/dependencias.sh'"
        echo "Faltan paquetes de Debian:$faltan" >&2
        echo "Este usuario no puede usar sudo. Instálelos como root, con la contraseña de root:" >&2
        echo "    su -c \"$orden\"" >&2
        echo "(o, en una sesión de root: apt-get install --no-install-recommends$faltan)" >&2
        echo "y vuelva a correr este comando." >&2
        exit 1
    fi
    echo "Instalando paquetes de Debian:$faltan"
    $como apt-get update -q
    # sudo resets the environment: env carries the variable past it, so that
    # debconf asks nothing.
    # shellcheck disable=SC2086
    $como env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $faltan
}

if [ "$(basename "$0")" = dependencias.sh ]; then
    set -eu
    raiz=$(cd "$(dirname "$0")/.." && pwd)
    # shellcheck disable=SC2086
    instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PRUEBAS $PAQUETES_PAQUETE $PAQUETES_FUZZ $PAQUETES_MAQUINA \
        $PAQUETES_OTRA_VERSION
fi
