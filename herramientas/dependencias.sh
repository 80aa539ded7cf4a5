# Installs the Debian packages that TQX needs and are missing.
# Sourced by the other scripts; the packages come as arguments.
instalar_faltantes() {
    faltan=""
    for paquete in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$paquete" 2>/dev/null | grep -q "install ok installed"; then
            faltan="$faltan $paquete"
        fi
    done
    [ -z "$faltan" ] && return 0
    echo "Instalando paquetes de Debian:$faltan"
    if [ "$(id -u)" -eq 0 ]; then
        como=""
    else
        como="sudo"
    fi
    $como apt-get update -q
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $como apt-get install -y -q --no-install-recommends $faltan
}

PAQUETES_COMPILACION="cmake make g++ qt6-base-dev qt6-serialport-dev"
# What the package test needs besides.
PAQUETES_PAQUETE="dpkg-dev file desktop-file-utils appstream"
# libFuzzer comes with clang's runtime.
PAQUETES_FUZZ="clang libclang-rt-14-dev"
