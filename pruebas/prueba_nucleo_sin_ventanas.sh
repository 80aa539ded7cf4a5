#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Fails when a program built on the core alone needs Qt Gui or Qt Widgets:
# then the core, or what links it, reached for a window.
set -eu
malos=0
for programa in "$@"; do
    if readelf -d "$programa" | grep -E 'NEEDED.*libQt6(Gui|Widgets)' >/dev/null; then
        echo "FALLA: $(basename "$programa") necesita: $(readelf -d "$programa" | grep -oE 'libQt6(Gui|Widgets)[^]]*' | tr '\n' ' ')" >&2
        malos=$((malos + 1))
    fi
done
[ "$malos" -eq 0 ] && echo "$# programas del núcleo, ninguno carga Qt Gui ni Qt Widgets"
[ "$malos" -eq 0 ]
