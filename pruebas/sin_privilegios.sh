#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Runs a test program as the unprivileged user "nobody": root opens any
# device and ignores exclusive use, so the permission and busy-port paths
# only show as another user. The program is copied to a folder that nobody
# can read, since the clone may sit in a private home folder. Skipped (77),
# with the reason, where there is no such user, and where it is not root
# that runs the tests: they have run unprivileged already.
set -eu
programa=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "OMITIDA: las pruebas ya corren como un usuario sin privilegios, no como root"
    exit 77
fi
if ! id nobody >/dev/null 2>&1 || ! command -v runuser >/dev/null 2>&1; then
    echo "OMITIDA: no hay usuario nobody o no hay runuser en este sistema"
    exit 77
fi
carpeta=$(mktemp -d)
trap 'rm -rf "$carpeta"' EXIT
chmod 755 "$carpeta"
cp "$programa" "$carpeta/"
copia="$carpeta/$(basename "$programa")"
chmod 755 "$copia"
if ! runuser -u nobody -- test -x "$copia"; then
    echo "OMITIDA: nobody no puede leer $carpeta"
    exit 77
fi
# LeakSanitizer must read its suppressions there too.
supresiones=$(printf '%s' "${LSAN_OPTIONS:-}" | tr ':' '\n' | sed -n 's/^suppressions=//p')
if [ -n "$supresiones" ]; then
    cp "$supresiones" "$carpeta/lsan.supp"
    LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | sed "s|\(^\|:\)suppressions=[^:]*|\1suppressions=$carpeta/lsan.supp|")
    export LSAN_OPTIONS
fi
cd "$carpeta"
runuser -u nobody -- env HOME="$carpeta" QT_QPA_PLATFORM=offscreen "$copia"
