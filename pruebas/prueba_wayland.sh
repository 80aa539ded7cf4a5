#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Runs TQX's window under Weston's headless backend with Qt's platform forced
# to wayland. Skipped (77), saying why, only where the compositor does not
# start on this machine.
set -u
programa=$1
if ! command -v weston >/dev/null 2>&1; then
    echo "OMITIDA: no está weston"
    exit 77
fi
carpeta=$(mktemp -d)
chmod 700 "$carpeta"
compositor=""
terminar() {
    [ -n "$compositor" ] && kill "$compositor" 2>/dev/null && wait "$compositor" 2>/dev/null
    rm -rf "$carpeta"
}
trap terminar EXIT
XDG_RUNTIME_DIR=$carpeta weston --backend=headless-backend.so --socket=tqx-prueba --idle-time=0 \
    >"$carpeta/weston.log" 2>&1 &
compositor=$!
esperas=0
while [ ! -S "$carpeta/tqx-prueba" ]; do
    esperas=$((esperas + 1))
    if [ "$esperas" -gt 100 ] || ! kill -0 "$compositor" 2>/dev/null; then
        echo "OMITIDA: weston no arrancó en esta máquina: $(tail -n 1 "$carpeta/weston.log")"
        exit 77
    fi
    sleep 0.1
done
# Under the sanitizers: Qt's Wayland libraries and Mesa have no frame
# pointers, and the full unwind lets the suppressions name them.
[ -n "${ASAN_OPTIONS:-}" ] && ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" && export ASAN_OPTIONS
env -u DISPLAY XDG_RUNTIME_DIR="$carpeta" WAYLAND_DISPLAY=tqx-prueba QT_QPA_PLATFORM=wayland \
    timeout 60 "$programa"
