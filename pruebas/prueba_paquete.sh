#!/bin/sh
# Builds the Debian package from a build folder and checks what it installs.
set -eu
construccion=$1
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT

falla() {
    echo "FALLA: $*" >&2
    exit 1
}

if ! cpack -G DEB --config "$construccion/CPackConfig.cmake" -B "$temporal" >"$temporal/cpack.log" 2>&1; then
    cat "$temporal/cpack.log" >&2
    falla "cpack no pudo armar el paquete"
fi
paquete=$(ls "$temporal"/tqx_*.deb)

dpkg-deb -c "$paquete" | awk '{print $6}' >"$temporal/contenido"
for archivo in \
    ./usr/bin/tqx \
    ./usr/share/applications/ar.com.zarvel.tqx.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ar.com.zarvel.tqx.svg \
    ./usr/share/icons/hicolor/128x128/apps/ar.com.zarvel.tqx.png \
    ./usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml \
    ./usr/share/man/man1/tqx.1.gz; do
    grep -qx "$archivo" "$temporal/contenido" || falla "el paquete no trae $archivo"
done

[ "$(dpkg-deb -f "$paquete" Package)" = tqx ] || falla "nombre del paquete"
[ "$(dpkg-deb -f "$paquete" Version)" = 1.1 ] || falla "versión del paquete"
[ "$(dpkg-deb -f "$paquete" Section)" = comm ] || falla "sección del paquete"
dpkg-deb -f "$paquete" Maintainer | grep -q "Zarvel" || falla "responsable del paquete"
dependencias=$(dpkg-deb -f "$paquete" Depends)
for biblioteca in libqt6serialport6 libqt6widgets6 libc6; do
    echo "$dependencias" | grep -q "$biblioteca" || falla "Depends no nombra $biblioteca: $dependencias"
done

dpkg-deb -x "$paquete" "$temporal/raiz"
desktop-file-validate "$temporal/raiz/usr/share/applications/ar.com.zarvel.tqx.desktop"
appstreamcli validate --no-net "$temporal/raiz/usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml"
grep -qx "Exec=tqx" "$temporal/raiz/usr/share/applications/ar.com.zarvel.tqx.desktop" || falla "Exec"
grep -qx "Icon=ar.com.zarvel.tqx" "$temporal/raiz/usr/share/applications/ar.com.zarvel.tqx.desktop" || falla "Icon"
echo "paquete correcto: $(basename "$paquete")"
