# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Sourced by the scripts that build a guest, which loads its modules with
# busybox's insmod, without modprobe.

# copiar_modulos RAÍZ VERSIÓN DESTINO MÓDULO...
# Copies into DESTINO each MÓDULO of the kernel VERSIÓN unpacked in RAÍZ,
# after the ones it needs, as plain .ko (busybox's insmod reads no
# compressed one), and writes their names to DESTINO/orden in the order
# Debian's modprobe (kmod) would load them. One built into the kernel needs
# nothing; one that is missing is said, and fails.
copiar_modulos() {
    raiz_modulos=$1
    version_modulos=$2
    destino=$3
    shift 3
    mkdir -p "$destino"
    for modulo in "$@"; do
        modprobe -d "$raiz_modulos" -S "$version_modulos" --show-depends "$modulo" 2>/dev/null ||
            echo "falta $modulo"
    done | awk '$1 == "falta" { print; next } $1 == "insmod" && !visto[$2]++ { print $2 }' >"$destino/lista"
    if grep '^falta ' "$destino/lista" >&2; then
        echo "Faltan módulos en el núcleo $version_modulos" >&2
        return 1
    fi
    while read -r ruta; do
        nombre=$(basename "$ruta")
        case $nombre in
        *.ko.xz) xz -dc "$ruta" >"$destino/${nombre%.xz}" ;;
        *.ko.zst) zstd -dcq "$ruta" >"$destino/${nombre%.zst}" ;;
        *) cp "$ruta" "$destino/" ;;
        esac
        nombre=${nombre%.xz}
        echo "${nombre%.zst}"
    done <"$destino/lista" >"$destino/orden"
    rm -f "$destino/lista"
}
