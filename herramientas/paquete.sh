#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Builds TQX's Debian packages with dpkg-buildpackage, the source package
# (.dsc) and the program's (.deb), from a clean copy of the source, into the
# folder given (construccion/paquete when none is). The build runs the tests
# that need neither a display nor root.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION $PAQUETES_PAQUETE

salida=${1:-$raiz/construccion/paquete}
version=$(dpkg-parsechangelog -l "$raiz/debian/changelog" -S Version)
fuente="$salida/tqx-$version"
rm -rf "$fuente"
mkdir -p "$fuente"
# The build leaves its files beside the source; a copy keeps the clone clean.
tar -C "$raiz" --exclude=./construccion --exclude=./.git -cf - . | tar -C "$fuente" -xf -
(cd "$fuente" && dpkg-buildpackage -us -uc)
rm -rf "$fuente"
ls "$salida/tqx_${version}_"*.deb
