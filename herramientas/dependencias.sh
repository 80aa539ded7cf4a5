#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Installs the Debian packages that TQX needs and are missing. The other
# scripts source it and name the packages; run by itself, as root, it
# installs everything the build and the tests need, so that root never has
# to build inside a user's clone:
#
#     sh herramientas/dependencias.sh

# Run by itself, the tree is the one this script is in; sourced, the
# caller says.
: "${raiz:=$(cd "$(dirname "$0")/.." && pwd)}"

# The packages that a field of one of the package's files in debian/ names,
# so that each is said in one place: architectures, build profiles,
# substitutions and "@", the package itself, are left out. Alternatives stay
# as one word, "a|b(<<1:2)", with their versions: which of them a release
# has is looked at when installing. With "para-compilar", only what building
# the program needs: not debhelper, which only the package's build uses, nor
# what a build profile marks.
paquetes_de() {
    awk -v campo="$2:" '
        /^#/ { next }
        /^[^ \t]/ { dentro = index($0, campo) == 1; if (dentro) $0 = substr($0, length(campo) + 1) }
        dentro' "$raiz/debian/$1" | tr ',' '\n' |
        if [ "${3:-}" = para-compilar ]; then grep -v -e '<[!a-z]' -e 'debhelper-compat'; else cat; fi |
        sed -e 's/<[!a-z][^>]*>//g' -e 's/\[[^]]*\]//g' -e 's/[[:space:]]//g' -e 's/(=13)//' \
            -e 's/^debhelper-compat$/debhelper/' |
        grep -v -e '^$' -e '^@$' -e '^\$' | tr '\n' ' '
}

# Whether version $1 meets what alternative $2 asks, "paquete(<<1:2)";
# any version meets a bare "paquete".
cumple() {
    case $2 in *"("*) ;; *) return 0 ;; esac
    condicion=${2#*(}
    condicion=${condicion%)}
    relacion=$(printf '%s' "$condicion" | sed 's/[^<>=].*//')
    dpkg --compare-versions "$1" "$relacion" "${condicion#"$relacion"}"
}

# Whether an alternative, "paquete" or "paquete(<<1:2)", is installed.
instalado() {
    estado=$(dpkg-query -W -f='${Status} ${Version}' "${1%%(*}" 2>/dev/null) || return 1
    case $estado in "install ok installed "*) ;; *) return 1 ;; esac
    cumple "${estado##* }" "$1"
}

# The packages given, "a" or "b|c(<<1:2)", as one dependency line in apt's
# own form, "a, b | c (<<1:2)": apt-get satisfy picks among alternatives
# itself, by what the release has, on a machine that has no package lists
# yet and in any language.
linea_apt() {
    printf '%s\n' "$@" | awk '{ gsub(/\|/, " | "); gsub(/\(/, " ("); s = s (NR > 1 ? ", " : "") $0 } END { print s }'
}

# What debian/control's Build-Depends names for the program itself, and a
# compiler. Qt's CMake files look for libxkbcommon's, and say «Could NOT
# find XKB» at every configure without them; TQX itself does not use it.
PAQUETES_COMPILACION="$(paquetes_de control Build-Depends para-compilar)make g++ libxkbcommon-dev"
# What the package depends on besides Qt (the narrow font that the window's
# sizes are made for) and what it recommends (Qt's own texts in Spanish,
# and Qt on Wayland).
PAQUETES_ESCRITORIO="$(paquetes_de control Depends)$(paquetes_de control Recommends)"
# The window's tests run it under a Wayland compositor too, and under GNOME's
# Adwaita styles and the GTK platform theme (which needs an X server); the
# format of the C++ and of the scripts is checked. A Spanish locale, made
# by the tests themselves, needs the C library's definitions and messages.
PAQUETES_PRUEBAS="$PAQUETES_ESCRITORIO weston adwaita-qt6 qt6-gtk-platformtheme xvfb xauth clang-format shellcheck
    locales libc-l10n"
# What building the package needs, as debian/control says, and its
# autopkgtests, as debian/tests/control says; and the tools that build and
# check it.
PAQUETES_PAQUETE="$(paquetes_de control Build-Depends)$(paquetes_de tests/control Depends)build-essential
    dpkg-dev lintian file desktop-file-utils appstream man-db mandoc"
# What a blind user hears: Orca, with a speech server, a window manager, an
# X server, a D-Bus session with its accessibility bus, and the keys sent
# through the X server's test extension.
PAQUETES_LECTOR="orca speech-dispatcher metacity xvfb xauth dbus-daemon at-spi2-core python3-xlib locales util-linux"
# libFuzzer comes with clang's runtime.
PAQUETES_FUZZ="clang libclang-rt-dev"
# The real-driver tests boot a Debian guest under QEMU, with a busybox
# initramfs and an ext2 root that mmdebstrap makes, without root where the
# user is not (genext2fs and uidmap), and an arm64 one, whose TQX is
# cross-built in a root that mmdebstrap makes too, on QEMU's virt board and
# on its Raspberry Pi 3 B, whose device tree fdtput mends.
PAQUETES_MAQUINA="qemu-system-x86 qemu-system-arm device-tree-compiler mmdebstrap genext2fs uidmap busybox-static cpio e2fsprogs xz-utils zstd kmod"
# The package is also built and tested in a clean root of the other Debian
# release, made with mmdebstrap.
PAQUETES_OTRA_VERSION="mmdebstrap zstd"

# Whether this user can install with sudo: sudo itself says it needs no
# password now, or the user is in group sudo, which Debian's sudoers lets
# in, and the terminal where sudo asks for the password can be opened
# (sudo opens /dev/tty, whatever standard input is; a test names another).
# The look is made in a subshell: a redirection of `:` that fails ends the
# shell that runs it.
# Asked before anything is said, so that a user whom sudo would refuse
# never sees its English refusal.
: "${TERMINAL_SUDO:=/dev/tty}"
puede_usar_sudo() {
    command -v sudo >/dev/null 2>&1 || return 1
    sudo -n true >/dev/null 2>&1 && return 0
    id -Gn 2>/dev/null | tr ' ' '\n' | grep -qx sudo && (: <"$TERMINAL_SUDO") 2>/dev/null
}

# On a desktop just started, the automatic updates (unattended-upgrades,
# PackageKit) may hold apt's locks for minutes: the script waits for them
# this long, and says so. apt-get install waits by itself, with its option;
# apt-get update does not, so the script waits first. A test names its own
# lock files.
ESPERA_APT=600
: "${CANDADOS_APT:=/var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock}"

# Whether another program holds one of apt's lock files now: the kernel's
# table of locks names each locked file by its device and inode.
apt_ocupado() {
    for candado in $CANDADOS_APT; do
        nodo=$(stat -c %i "$candado" 2>/dev/null) || continue
        awk -v nodo="$nodo" '
            { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) { split($i, c, ":"); if (c[3] == nodo) hallado = 1 } }
            END { exit !hallado }' /proc/locks && return 0
    done
    return 1
}

esperar_apt() {
    apt_ocupado || return 0
    echo "Otro programa está instalando paquetes (quizás las actualizaciones automáticas); se espera a que termine, hasta $((ESPERA_APT / 60)) minutos."
    esperado=0
    while apt_ocupado && [ "$esperado" -lt "$ESPERA_APT" ]; do
        sleep 1
        esperado=$((esperado + 1))
    done
}

# Ctrl-C, or a closed terminal, while packages are installed ends the
# script there: nothing after it would find what it needs.
interrumpida() {
    echo "Se interrumpió la instalación de paquetes de Debian; vuelva a correr este comando." >&2
    exit 130
}

# The packages of the list given that are not installed, each once: an
# alternative none of which is there stays whole, for apt to choose.
faltantes() {
    faltan=""
    for paquete in "$@"; do
        hay=false
        for alternativa in $(printf '%s' "$paquete" | tr '|' ' '); do
            instalado "$alternativa" && hay=true && break
        done
        [ "$hay" = true ] && continue
        case " $faltan " in *" $paquete "*) continue ;; esac
        faltan="$faltan $paquete"
    done
}

# A check in the middle of the test run installs nothing: what the tests
# need is installed once, before they start.
exigir_instalados() {
    faltantes "$@"
    [ -z "$faltan" ] && return 0
    # shellcheck disable=SC2086 # one package a word
    echo "Faltan paquetes de Debian: $(linea_apt $faltan). Los instala herramientas/probar.sh antes de las pruebas." >&2
    exit 1
}

instalar_faltantes() {
    faltantes "$@"
    [ -z "$faltan" ] && return 0
    # shellcheck disable=SC2086 # one package a word
    dependencias=$(linea_apt $faltan)
    if [ "$(id -u)" -eq 0 ]; then
        como=""
    elif puede_usar_sudo; then
        como="sudo"
    else
        echo "Faltan paquetes de Debian: $dependencias" >&2
        echo "Este usuario no puede usar sudo. Instálelos como root, con la contraseña de root:" >&2
        echo "    su -c \"apt-get update && apt-get satisfy --no-install-recommends '$dependencias'\"" >&2
        echo "y vuelva a correr este comando." >&2
        exit 1
    fi
    echo "Instalando paquetes de Debian: $dependencias"
    trap interrumpida INT TERM HUP
    esperar_apt
    $como apt-get update -q || exit 1
    # sudo resets the environment: env carries the variable past it, so that
    # debconf asks nothing.
    $como env DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout="$ESPERA_APT" "$dependencias" || exit 1
    trap - INT TERM HUP
}

# For a script that takes no arguments: it refuses any, with its usage,
# before it installs or builds anything (`--help` is no order to install).
sin_argumentos() {
    [ "$#" -eq 0 ] && return 0
    echo "Uso: sh herramientas/$(basename "$0")" >&2
    echo "$(basename "$0") no toma argumentos, y se le dio: $*" >&2
    exit 2
}

# For a script that takes at most how many times to measure.
a_lo_sumo_veces() {
    if [ "$#" -eq 0 ]; then
        return 0
    fi
    if [ "$#" -eq 1 ]; then
        case $1 in
        *[!0-9]* | '' | 0*) ;;
        *) return 0 ;;
        esac
    fi
    echo "Uso: sh herramientas/$(basename "$0") [veces]" >&2
    echo "$(basename "$0") toma a lo sumo un número de veces, y se le dio: $*" >&2
    exit 2
}

if [ "$(basename "$0")" = dependencias.sh ]; then
    set -eu
    sin_argumentos "$@"
    # shellcheck disable=SC2086
    instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PRUEBAS $PAQUETES_LECTOR $PAQUETES_PAQUETE $PAQUETES_FUZZ \
        $PAQUETES_MAQUINA $PAQUETES_OTRA_VERSION
fi
