#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds the Debian packages as herramientas/paquete.sh does, the source
# package and the program's, and checks them with lintian, by what they
# hold, and with the package's own autopkgtests, run against the package as
# built: unpacked in a folder of this test's, never installed.
set -eu
raiz=$1
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT

falla() {
    echo "FALLA: $*" >&2
    exit 1
}

# The upstream tarball holds no debian/: from it, there is no package.
if [ ! -d "$raiz/debian" ]; then
    echo "OMITIDA: el árbol no tiene debian/ (el tarball original no lo trae)"
    exit 77
fi

if ! sh "$raiz/herramientas/paquete.sh" --sin-instalar "$temporal" >"$temporal/armado.log" 2>&1; then
    tail -n 40 "$temporal/armado.log" >&2
    falla "dpkg-buildpackage no pudo armar el paquete"
fi
version=$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)
grep -q "project(TQX VERSION ${version%-*} " "$raiz/CMakeLists.txt" || falla "la versión de debian/changelog no es la del programa"
paquete=$(ls "$temporal/tqx_${version}_"*.deb)

[ -f "$temporal/tqx_${version}.dsc" ] || falla "no se armó el paquete fuente (.dsc)"
# The upstream tarball holds what git tracks and nothing of debian/.
tar -tJf "$temporal/tqx_${version%-*}.orig.tar.xz" >"$temporal/original"
grep -q "^tqx-${version%-*}/debian/" "$temporal/original" && falla "el tarball original trae debian/"
grep -q "^tqx-${version%-*}/construccion/" "$temporal/original" && falla "el tarball original trae construccion/"
grep -qx "tqx-${version%-*}/CMakeLists.txt" "$temporal/original" || falla "el tarball original no trae CMakeLists.txt"
# The .changes names the .dsc and the .deb: lintian looks at all three.
sh "$raiz/herramientas/revisionlintian.sh" "$temporal/tqx_${version}_"*.changes >"$temporal/lintian.txt" 2>&1 || {
    cat "$temporal/lintian.txt" >&2
    falla "$(tail -n 1 "$temporal/lintian.txt")"
}

dpkg-deb -c "$paquete" | awk '{print $6}' >"$temporal/contenido"
for archivo in \
    ./usr/bin/tqx \
    ./usr/share/applications/ar.com.zarvel.tqx.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ar.com.zarvel.tqx.svg \
    ./usr/share/icons/hicolor/128x128/apps/ar.com.zarvel.tqx.png \
    ./usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml \
    ./usr/share/man/man1/tqx.1.gz \
    ./usr/share/man/es/man1/tqx.1.gz \
    ./usr/share/doc/tqx/copyright \
    ./usr/share/doc/tqx/changelog.Debian.gz; do
    grep -qx "$archivo" "$temporal/contenido" || falla "el paquete no trae $archivo"
done

[ "$(dpkg-deb -f "$paquete" Package)" = tqx ] || falla "nombre del paquete"
[ "$(dpkg-deb -f "$paquete" Version)" = "$version" ] || falla "versión del paquete"
[ "$(dpkg-deb -f "$paquete" Section)" = comm ] || falla "sección del paquete"
dpkg-deb -f "$paquete" Maintainer | grep -q "Zarvel" || falla "responsable del paquete"
dependencias=$(dpkg-deb -f "$paquete" Depends)
for biblioteca in libqt6widgets6 libc6 "fonts-liberation-sans-narrow | fonts-liberation (<< 1:2)"; do
    echo "$dependencias" | grep -qF "$biblioteca" || falla "Depends no nombra $biblioteca: $dependencias"
done
recomendados=$(dpkg-deb -f "$paquete" Recommends)
for recomendado in qt6-wayland qt6-translations-l10n; do
    echo "$recomendados" | grep -q "$recomendado" || falla "Recommends no nombra $recomendado"
done

dpkg-deb -x "$paquete" "$temporal/raiz"
if readelf -d "$temporal/raiz/usr/bin/tqx" | grep -qE 'R(UN)?PATH'; then
    falla "el programa instalado trae RUNPATH o RPATH"
fi
grep -q GPL-3 "$temporal/raiz/usr/share/doc/tqx/copyright" || falla "copyright sin la licencia"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$temporal/raiz/usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml" || falla "licencia en AppStream"
# The version and the release's date come from the upstream tree, next to
# each other, and nowhere else.
metainfo="$temporal/raiz/usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml"
fecha=$(sed -n 's/^set(TQX_FECHA \([0-9-]*\))$/\1/p' "$raiz/CMakeLists.txt")
[ -n "$fecha" ] || falla "CMakeLists.txt no dice la fecha de la versión"
grep -q "<release version=\"${version%-*}\" date=\"$fecha\"" "$metainfo" \
    || falla "la versión y la fecha de AppStream no son ${version%-*} y $fecha"
# The upstream tarball builds by itself, with no debian/ beside it.
mkdir "$temporal/solo"
tar -C "$temporal/solo" -xJf "$temporal/tqx_${version%-*}.orig.tar.xz"
if ! { cmake -S "$temporal/solo/tqx-${version%-*}" -B "$temporal/solo/obj" -DBUILD_TESTING=OFF \
    && cmake --build "$temporal/solo/obj" --parallel "$(nproc)"; } >"$temporal/solo.log" 2>&1; then
    tail -n 20 "$temporal/solo.log" >&2
    falla "el tarball original no se compila solo"
fi
grep -q "<release version=\"${version%-*}\" date=\"$fecha\"" "$temporal/solo/obj/ar.com.zarvel.tqx.metainfo.xml" \
    || falla "el tarball original solo no da la versión y la fecha"
# Untranslated fields are in English, with their Spanish beside them.
grep -q '<summary>Send commands' "$metainfo" || falla "el resumen de AppStream no está en inglés"
grep -q '<summary xml:lang="es">' "$metainfo" || falla "el resumen de AppStream no tiene su traducción"
for manual in man1 es/man1; do
    zcat "$temporal/raiz/usr/share/man/$manual/tqx.1.gz" | grep -q "\"TQX ${version%-*}\"" \
        || falla "la versión del manual $manual no es ${version%-*}"
done
entrada="$temporal/raiz/usr/share/applications/ar.com.zarvel.tqx.desktop"
desktop-file-validate "$entrada"
grep -qx "Exec=tqx" "$entrada" || falla "Exec"
grep -qx "Icon=ar.com.zarvel.tqx" "$entrada" || falla "Icon"
grep -qx "StartupNotify=true" "$entrada" || falla "StartupNotify"
for palabra in serie RS-232 impresora ticket balanza ESC/POS; do
    grep "^Keywords\[es\]=" "$entrada" | tr '=' ';' | tr ';' '\n' | grep -qx "$palabra" || falla "Keywords[es] sin $palabra"
done
appstreamcli validate --no-net "$temporal/raiz/usr/share/metainfo/ar.com.zarvel.tqx.metainfo.xml"
# The man page says it is UTF-8, and prints without groff's complaints
# about its characters, whatever the locale.
for manual in "$temporal"/raiz/usr/share/man/man1/tqx.1.gz "$temporal"/raiz/usr/share/man/es/man1/tqx.1.gz; do
    zcat "$manual" | head -n 1 | grep -q 'coding: UTF-8' || falla "el manual $manual no declara su codificación"
    avisos=$(zcat "$manual" | LC_ALL=C groff -k -man -Tutf8 -ww 2>&1 >/dev/null || true)
    [ -z "$avisos" ] || falla "el manual $manual da avisos: $avisos"
    # mandoc's look, down to its notes on style: no input line over 80
    # bytes, as it counts them, each accented letter as its escape.
    avisos=$(zcat "$manual" | mandoc -T lint -W style 2>&1 || true)
    [ -z "$avisos" ] || falla "mandoc -T lint ve en $manual: $avisos"
done
# autopkgtest's tests, as debian/tests/control lists them, from the source
# tree, with the unpacked program first on PATH.
sed -n 's/^Tests: *//p' "$raiz/debian/tests/control" >"$temporal/pruebas"
while read -r prueba; do
    (cd "$raiz" && PATH="$temporal/raiz/usr/bin:$PATH" sh "debian/tests/$prueba") \
        || falla "autopkgtest: $prueba"
done <"$temporal/pruebas"
sed -n 's/^Test-Command: *//p' "$raiz/debian/tests/control" >"$temporal/ordenes"
mkdir "$temporal/tmp"
while read -r orden; do
    (cd "$raiz" && PATH="$temporal/raiz/usr/bin:$PATH" TMPDIR="$temporal/tmp" sh -c "$orden") \
        || falla "autopkgtest: $orden"
done <"$temporal/ordenes"
# What a test made for itself, it takes away.
[ -z "$(ls -A "$temporal/tmp")" ] || falla "autopkgtest dejó en la carpeta temporal: $(ls -A "$temporal/tmp")"

# apt would install it, and with what it depends on.
apt-get install -s "$paquete" >"$temporal/apt.log" 2>&1 || { cat "$temporal/apt.log" >&2; falla "apt no lo instalaría"; }
echo "paquete correcto: $(basename "$paquete")"
